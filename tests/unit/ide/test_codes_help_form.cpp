#include "ide/CodesHelpForm.h"
#include "ide/FindForm.h"
#include "platform/MessageBoxes.h"
#include "platform/gui/QtText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <vector>

namespace {

AnsiString Lower(AnsiString text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The help window on the real document, shown off screen.
class CodesHelpFormTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setMessageBoxes(&boxes); }
    void TearDown() override { platform::setMessageBoxes(nullptr); }

    void Open(const AnsiString& file = QV_HELP_FILE)
    {
        form = std::make_unique<TCodesHelpForm>(file, find);
        form->show();
    }

    int SelectionStart() const { return form->HelpPage->textCursor().selectionStart(); }

    platform::RecordingMessageBoxes boxes;
    TFindForm find;
    std::unique_ptr<TCodesHelpForm> form;
};

TEST_F(CodesHelpFormTest, EveryTopicSelectsItsOwnTitleInTreeOrder)
{
    Open();
    ASSERT_TRUE(form->DocumentLoaded());
    EXPECT_TRUE(boxes.shown.empty());
    // The first topic is selected at the first showing.
    EXPECT_EQ(form->SelectedText(), "The Integrated Development Environment");

    int previous = -1;
    int nodes = 0;
    for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it) {
        ++nodes;
        form->TreeView1->setCurrentItem(*it);
        const AnsiString title = platform::fromQString((*it)->text(0));
        EXPECT_EQ(form->SelectedText(), title);
        // Topics follow the tree, so a title under several parents finds the
        // section of its own parent.
        EXPECT_GT(SelectionStart(), previous) << title;
        previous = SelectionStart();
    }
    EXPECT_EQ(nodes, 192);
    EXPECT_EQ(form->TreeView1->topLevelItemCount(), 22);
}

// A name lands on its own entry, also where a topic's title starts with the
// same word in other case ("Sound Output & Input" before the command sound,
// "ErrMsg() Dialog Icon Codes And Return Values" before the function errmsg).
TEST_F(CodesHelpFormTest, EveryListItemSelectsExactlyItsName)
{
    Open();
    std::set<QString> titles;
    for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it)
        titles.insert(QChar(0x2022) + (*it)->text(0));
    for (QComboBox* box : { form->CommandsBox, form->FunctionsBox, form->ConstantsBox, form->AllVerbsBox }) {
        ASSERT_GT(box->count(), 0);
        for (int k = 0; k < box->count(); ++k) {
            AnsiString name = platform::fromQString(box->itemText(k));
            if (box == form->AllVerbsBox) name = name.substr(0, name.size() - 3);
            form->ListChoice(box, k);
            const QString line = form->HelpPage->textCursor().block().text();
            EXPECT_EQ(form->SelectedText(), name) << box->toolTip().toStdString() << " " << name;
            EXPECT_FALSE(titles.count(line))
                << box->toolTip().toStdString() << " " << name << " lands on the topic " << line.toStdString();
        }
    }
    // The bullet marks keys only: one per topic and one per listed name.
    size_t names = 0;
    for (QComboBox* box : { form->CommandsBox, form->FunctionsBox, form->ConstantsBox }) {
        std::set<QString> unique;
        for (int k = 0; k < box->count(); ++k)
            unique.insert(box->itemText(k));
        names += unique.size();
    }
    EXPECT_EQ(static_cast<size_t>(form->HelpPage->toPlainText().count(QChar(0x2022))), 192 + names);

    // A name that starts a longer one is found by its closing character.
    const int print = form->CommandsBox->findText("print");
    ASSERT_GE(print, 0);
    form->ListChoice(form->CommandsBox, print);
    const QTextCursor selection = form->HelpPage->textCursor();
    EXPECT_EQ(form->HelpPage->document()->characterAt(selection.selectionEnd()), QChar(' '));
    EXPECT_EQ(form->AllVerbsBox->findText("print   ") >= 0, true);
    EXPECT_EQ(form->CommandsBox->findText("#include") >= 0, true);
}

TEST_F(CodesHelpFormTest, FindAndFindAgainSearchTheDocument)
{
    Open();
    find.SetMode(TFindForm::Mode::Help);
    find.show();
    find.FindTextt->setText("debug window");
    find.FindFirstClick();
    EXPECT_EQ(Lower(form->SelectedText()), "debug window");
    const int first = SelectionStart();
    find.FindNextClick();
    EXPECT_EQ(Lower(form->SelectedText()), "debug window");
    EXPECT_GT(SelectionStart(), first);

    // Match case finds only the exact spelling; a text that does not occur
    // leaves the selection where it was.
    find.SetMatchCase(true);
    find.FindTextt->setText("DEBUG WINDOW");
    const int before = SelectionStart();
    find.FindNextClick();
    EXPECT_EQ(SelectionStart(), before);

    // Search takes the selection over as the help search text.
    form->SearchButtonClick();
    EXPECT_EQ(Lower(find.HelpSearchText()), "debug window");
    EXPECT_EQ(find.GetMode(), TFindForm::Mode::Help);
}

// A hit of the search shows near the top of the view, with the text
// after it in sight, and the find dialog, which stays on top, never covers it:
// neither where it was first centred nor where the user left it over the text.
TEST_F(CodesHelpFormTest, ASearchHitShowsNearTheTopWithTheDialogOffIt)
{
    Open();
    QCoreApplication::processEvents();
    find.SetMode(TFindForm::Mode::Help);
    find.show();
    QWidget* viewport = form->HelpPage->viewport();
    const QPoint origin = viewport->mapToGlobal(QPoint(0, 0));
    const int lineHeight = QFontMetrics(form->HelpPage->font()).lineSpacing();
    auto hitOnScreen = [&] {
        QTextCursor from(form->HelpPage->document());
        from.setPosition(SelectionStart());
        QTextCursor to(form->HelpPage->document());
        to.setPosition(form->HelpPage->textCursor().selectionEnd());
        return form->HelpPage->cursorRect(from).united(form->HelpPage->cursorRect(to)).translated(origin);
    };
    const QSize dialog = find.frameGeometry().size();
    const QPoint places[] = {
        find.frameGeometry().topLeft(), // centred on the screen, as at its first showing
        origin + QPoint(0, lineHeight / 2), // over the first lines of the text
        origin + QPoint(viewport->width() / 3, 0),
    };
    // Texts of topics in the document's middle, far below its start: found by
    // Find First, then again by Find Next.
    for (const char* text : { "functions read", "headings between two positions" }) {
        for (const QPoint& place : places) {
            form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(0));
            find.move(place);
            find.FindTextt->setText(text);
            find.FindFirstClick();
            for (int turn = 0; turn < 3; ++turn) {
                ASSERT_EQ(Lower(form->SelectedText()), Lower(text));
                const QRect hit = hitOnScreen();
                const int top = hit.top() - origin.y();
                EXPECT_GE(top, 0) << text;
                EXPECT_LE(top, 3 * lineHeight) << text << ": the hit is " << top << " px below the view's top";
                EXPECT_FALSE(find.frameGeometry().intersects(hit)) << text << " at " << place.x() << "," << place.y();
                EXPECT_TRUE(find.screen()->availableGeometry().contains(find.frameGeometry()));
                EXPECT_EQ(find.frameGeometry().size(), dialog);
                find.move(hit.topLeft()); // the next one starts from a dialog over this hit
                const int before = SelectionStart();
                find.FindNextClick();
                if (SelectionStart() == before) break;
            }
        }
    }
}

TEST_F(CodesHelpFormTest, KeysAndTheContextMenuCopyPlainTextAndSearchAgain)
{
    Open();
    auto key = [this](QWidget* target, int code, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers);
        QApplication::sendEvent(target, &release);
    };
    QStringList entries;
    for (const QAction* action : form->PopupMenu->actions())
        entries << action->text();
    EXPECT_EQ(entries, (QStringList { "Copy", "Find...", "Find Again", "Select All" }));

    // The titles are bold and coloured: what reaches the clipboard is their
    // text alone, from the document and from the tree alike.
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(2));
    QApplication::clipboard()->clear();
    key(form->TreeView1, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), "Flow Control Statements");
    EXPECT_FALSE(copied->hasHtml());
    key(form->HelpPage, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form->HelpPage->textCursor().selectionEnd(), form->HelpPage->document()->characterCount() - 1);
    EXPECT_EQ(form->HelpPage->textCursor().selectionStart(), 0);

    // Ctrl+F takes the selection over; F3, on its release, finds the next one.
    form->ListChoice(form->CommandsBox, form->CommandsBox->findText("print"));
    key(form->HelpPage, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(find.HelpSearchText(), "print");
    EXPECT_TRUE(find.isVisible());
    const int first = SelectionStart();
    key(form->HelpPage, Qt::Key_F3, Qt::NoModifier);
    EXPECT_GT(SelectionStart(), first);
    EXPECT_EQ(Lower(form->SelectedText()), "print");

    // Closing the help window takes the find dialog along.
    form->close();
    EXPECT_FALSE(find.isVisible());
}

// The topics on running, closing and sharing programs say what the
// environment does (test_edit_form.cpp and test_process_lifetime.cpp hold it
// to that): a program from the command line leaves the editor open unless an
// error or exit ended it, and a binary file's text can be had back.
TEST_F(CodesHelpFormTest, TheTopicsOnRunningAndSharingTellWhatTheEnvironmentDoes)
{
    Open();
    auto topic = [this](const char* title) {
        const QString text = form->HelpPage->toPlainText();
        const qsizetype start = text.indexOf(QChar(0x2022) + QString::fromLatin1(title));
        EXPECT_GE(start, 0) << title;
        return text.mid(start, text.indexOf(QChar(0x2022), start + 1) - start).simplified();
    };
    const struct {
        const char* title;
        std::vector<const char*> says;
        std::vector<const char*> never;
    } cases[] = {
        { "Directly From Windows OS",
            { "the editor stays open on its text", "with a run-time error or with exit closes the environment",
                "a binary program file whenever it ends" },
            { "the environment closes when it ends normally", "with no environment at all" } },
        { "Running from within the OS",
            { "with exit (status 0) or with a run-time error (status 1",
                "After end, terminate or its last line, the editor stays open" },
            { "with terminate or exit" } },
        { "Sharing a binary .Bas file", { "anyone who wants the text can get it back" }, { "cannot be turned back" } },
        { "Sharing a compiled Executable", { "It is not self-contained", "ends with status 2" }, { "does not start" } },
    };
    for (const auto& each : cases) {
        const QString text = topic(each.title);
        for (const char* phrase : each.says)
            EXPECT_TRUE(text.contains(QString::fromLatin1(phrase))) << each.title << ": " << text.toStdString();
        for (const char* phrase : each.never)
            EXPECT_FALSE(text.contains(QString::fromLatin1(phrase))) << each.title << ": " << text.toStdString();
    }
}

TEST_F(CodesHelpFormTest, AMissingDocumentLeavesTheWindowUsable)
{
    Open("/nonexistent/folder/Quorvatine_HelpFile.rtf");
    EXPECT_FALSE(form->DocumentLoaded());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "ERRROR----");
    EXPECT_EQ(boxes.shown[0].text,
        "The Quorvatine Help File Is Not Found\r    You can down load a copy from\r        "
        "/nonexistent/folder/Quorvatine_HelpFile.rtf");
    EXPECT_EQ(platform::fromQString(form->HelpPage->toPlainText()).substr(0, 53),
        "The file Quorvatine_HelpFile.RTF \ncould not be found.");
    // Showing again asks nothing more; the lists are there all the same.
    form->hide();
    form->show();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_GT(form->FunctionsBox->count(), 0);
    form->ListChoice(form->FunctionsBox, 0);
}

TEST_F(CodesHelpFormTest, StoredBoundsAreKept)
{
    form = std::make_unique<TCodesHelpForm>(QV_HELP_FILE, find);
    form->SetBoundsFromSettings(QRect(30, 40, 1000, 500), 150);
    form->show();
    EXPECT_EQ(form->geometry().size(), QSize(1000, 500));

    // Without them it fills the desktop's free area, frame included.
    Open();
    const QRect area = form->screen()->availableGeometry();
    QCoreApplication::processEvents(); // the window state changes on its own turn
    EXPECT_TRUE(area.contains(form->frameGeometry()));
    EXPECT_GE(form->frameGeometry().width(), area.width() - 5);
}

} // namespace
