#include "platform/MessageBoxes.h"
#include "platform/widgets/QtInputBox.h"
#include "platform/widgets/QtMessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The boxes that show a program's text, given a text far longer than the
// screen (errmsg, the boxes of errors, strinput's prompt): the box stays on
// the screen with its buttons in sight and the whole text reachable by
// scrolling, while a text that fits shows exactly as before.

using namespace platform;

namespace {

void WhenShown(std::function<void()> action)
{
    QTimer::singleShot(0, [action = std::move(action)] { action(); });
}

void Press(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

std::string Repeated(const std::string& piece, size_t length)
{
    std::string text;
    while (text.size() < length)
        text += piece;
    text.resize(length);
    return text;
}

QRect Free()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Paragraphs each a little wider than half the screen, fewer than the
// screen's height holds as lines: a bound that takes every paragraph for one
// line lets them through, but the box wraps each in two and grows taller than
// the screen.
std::string WrappingPastTheScreen()
{
    const QFontMetrics metrics(QApplication::font());
    std::string paragraph;
    while (metrics.horizontalAdvance(QString::fromStdString(paragraph)) < Free().width() * 7 / 10)
        paragraph += "word ";
    std::string text;
    for (int k = 0; k < Free().height() * 9 / 10 / metrics.height(); ++k)
        text += paragraph + "\r\n";
    return text;
}

// The box keeps to the screen with its buttons in sight, and its view, which
// holds the whole text, scrolls to the text's end.
void ExpectOnScreenAndScrolled(
    QWidget* box, const std::vector<QWidget*>& controls, QPlainTextEdit* view, const QString& text, const char* how)
{
    EXPECT_TRUE(Free().contains(box->frameGeometry())) << how;
    for (QWidget* control : controls) {
        EXPECT_TRUE(control->isVisible()) << how;
        EXPECT_TRUE(box->rect().contains(QRect(control->mapTo(box, QPoint(0, 0)), control->size()))) << how;
    }
    ASSERT_NE(view, nullptr) << how;
    EXPECT_TRUE(view->isVisible()) << how;
    EXPECT_TRUE(box->rect().contains(QRect(view->mapTo(box, QPoint(0, 0)), view->size()))) << how;
    EXPECT_EQ(view->document()->characterCount() - 1, text.size()) << how;
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << how;
    QScrollBar* bar = view->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0) << how;
    bar->setValue(bar->maximum());
    const QRect shown = view->viewport()->rect();
    EXPECT_GT(view->cursorForPosition(shown.bottomRight()).position(), text.size() - 200) << how;
}

} // namespace

TEST(LongTextBoxes, AMessageBoxScrollsALongText)
{
    const struct {
        const char* how;
        std::string text;
        // What the view's wrap breaks the text at.
        QTextOption::WrapMode wrap;
        int key;
        int answer;
    } cases[] = {
        { "a megabyte of words", Repeated("the quick brown fox jumps over the lazy dog ", 1 << 20),
            QTextOption::WrapAtWordBoundaryOrAnywhere, Qt::Key_Return, MessageAnswer::Yes },
        { "one run without a blank", std::string(1 << 18, 'a'), QTextOption::WrapAnywhere, Qt::Key_Escape,
            MessageAnswer::No },
        { "many short lines", Repeated("line of the report\r\n", 1 << 16), QTextOption::WrapAtWordBoundaryOrAnywhere,
            Qt::Key_Escape, MessageAnswer::No },
        { "paragraphs wrapping past the screen", WrappingPastTheScreen(), QTextOption::WrapAtWordBoundaryOrAnywhere,
            Qt::Key_Return, MessageAnswer::Yes },
    };
    QtMessageBoxes boxes;
    for (const auto& c : cases) {
        const QString text = QString::fromStdString(c.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        bool inspected = false;
        WhenShown([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << c.how;
            inspected = true;
            std::vector<QWidget*> buttons;
            for (QAbstractButton* button : box->buttons())
                buttons.push_back(button);
            EXPECT_EQ(buttons.size(), 2u) << c.how;
            auto* view = box->findChild<QPlainTextEdit*>();
            ExpectOnScreenAndScrolled(box, buttons, view, text, c.how);
            if (!view) {
                box->close();
                return;
            }
            EXPECT_EQ(view->wordWrapMode(), c.wrap) << c.how;
            EXPECT_EQ(box->windowTitle(), "Long") << c.how;
            // The keys reach the box also from the view: Enter presses the
            // default button, Esc the one that cancels.
            view->setFocus();
            Press(view, c.key);
        });
        EXPECT_EQ(boxes.show(c.text, "Long", MessageFlags::YesNo | MessageFlags::IconQuestion), c.answer) << c.how;
        EXPECT_TRUE(inspected) << c.how;
    }
}

// A text that fits is the box's label, in the box QMessageBox makes for it.
TEST(LongTextBoxes, AMessageBoxOfAShortTextIsAsBefore)
{
    const std::string texts[] = {
        "line one\r\nline two",
        Repeated("The quick brown fox jumps over the lazy dog. ", 500),
        Repeated("line of the report\r\n", 400),
    };
    QtMessageBoxes boxes;
    for (const std::string& each : texts) {
        const QString text = QString::fromStdString(each).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QMessageBox plain(
            QMessageBox::Warning, "Short", text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        plain.show();
        const QLabel* plainLabel = plain.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(plainLabel, nullptr);
        bool inspected = false;
        WhenShown([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            inspected = true;
            EXPECT_EQ(box->findChild<QPlainTextEdit*>(), nullptr) << each;
            EXPECT_EQ(box->text(), text);
            EXPECT_EQ(box->size(), plain.size()) << each;
            const QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(label->isVisible());
            EXPECT_EQ(label->geometry(), plainLabel->geometry()) << each;
            box->defaultButton()->click();
        });
        boxes.show(each, "Short", MessageFlags::YesNoCancel | MessageFlags::IconWarning);
        EXPECT_TRUE(inspected);
    }
}

TEST(LongTextBoxes, AnInputBoxScrollsALongPrompt)
{
    const std::string prompt = Repeated("the quick brown fox jumps over the lazy dog ", 1 << 18);
    for (const int key : { Qt::Key_Return, Qt::Key_Escape }) {
        bool inspected = false;
        WhenShown([&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            inspected = true;
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), "fallback");
            EXPECT_EQ(box->focusWidget(), edit);
            std::vector<QWidget*> controls { edit };
            for (QPushButton* button : box->findChildren<QPushButton*>())
                controls.push_back(button);
            EXPECT_EQ(controls.size(), 3u);
            ExpectOnScreenAndScrolled(
                box, controls, box->findChild<QPlainTextEdit*>(), QString::fromStdString(prompt), "prompt");
            edit->setText("typed");
            Press(edit, key);
        });
        EXPECT_EQ(QtInputBox("Long", prompt, "fallback"), key == Qt::Key_Return ? "typed" : "fallback");
        EXPECT_TRUE(inspected);
    }

    // A prompt that fits is the label of the input dialog.
    WhenShown([] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->labelText(), "Name?\r\nfirst and last");
        EXPECT_EQ(box->findChild<QPlainTextEdit*>(), nullptr);
        box->setTextValue("typed");
        box->accept();
    });
    EXPECT_EQ(QtInputBox("Short", "Name?\r\nfirst and last", "fallback"), "typed");
}
