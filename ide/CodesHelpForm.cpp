/*
 * The reference-manual window: a topic tree built from the HelpTopics.inc outline beside a
 * read-only rich-text document, and drop-down lists of command, function and constant names taken
 * from the vocabulary. The document is loaded only on the first showing. Choosing a topic or a
 * name builds a key, the bullet byte followed by the title or name, and selects its match in the
 * document; free searches go through the shared find dialog, which calls back into this window
 * through two callbacks that the destructor clears. The first form constructed while none is
 * registered becomes the global CodesHelpForm.
 */
#include "ide/CodesHelpForm.h"

#include "ide/FindForm.h"
#include "interpreter/Codes_class.h"
#include "platform/MessageBoxes.h"
#include "platform/gui/QtText.h"
#include "platform/gui/RtfDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

// Set by the first form constructed while it is null, and cleared by that same form's destructor.
TCodesHelpForm* CodesHelpForm = nullptr;

namespace {

// One line of the topic outline: its depth (0 for a top-level topic) and its Latin-1 title.
struct TreeNode {
    int level;
    const char* title;
};

// Each HELP_TOPIC entry of the include file expands to one { level, title } initialiser, in the
// order the outline lists them.
const TreeNode tree[] = {
#define HELP_TOPIC(level, title) { level, title },
#include "ide/HelpTopics.inc"
#undef HELP_TOPIC
};

// The byte that starts every topic title and keyword entry in the help document; every search key
// begins with it.
const AnsiString bullet(1, static_cast<char>(149));

// Splits the vocabulary's CRLF-separated list for one kind into names, dropping empty pieces.
// Example "a\r\nb\r\n": "a" from 0 to 1, "b" from 3 to 4, then start 6 equals the size and the
// loop ends; without the last CRLF, end is the size and start jumps past it.
std::vector<AnsiString> KeywordNames(int kind)
{
    AnsiString text;
    Vocabulary::instance().KeywordList(kind, text);
    std::vector<AnsiString> names;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == AnsiString::npos) end = text.size();
        if (end > start) names.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return names;
}

QToolButton* ToolButton(QWidget* parent, const char* text, const char* hint)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

QComboBox* ListBox(QWidget* parent, const char* hint)
{
    auto* box = new QComboBox(parent);
    box->setToolTip(hint);
    // Narrow lists keep the window's smallest width modest; the drop-down
    // shows the names in full.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(9);
    box->setMaxVisibleItems(30);
    return box;
}

} // namespace

TCodesHelpForm::TCodesHelpForm(const AnsiString& path, TFindForm& findForm, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , helpFile(path)
    , find(findForm)
{
    setWindowTitle("Quorvatine Reference Manual");
    auto* bar = new QWidget(this);
    SearchButton = ToolButton(bar, "Find", "Find A Text");
    CopyButton = ToolButton(bar, "Copy", "Copy Current Selection To ClipBoard");
    CommandsBox = ListBox(bar, "Commands List");
    FunctionsBox = ListBox(bar, "Functions List");
    ConstantsBox = ListBox(bar, "Constants List");
    AllVerbsBox = ListBox(bar, "Commands And Functions List");
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(2, 2, 2, 2);
    barLayout->addWidget(SearchButton);
    barLayout->addWidget(CopyButton);
    const std::pair<const char*, QComboBox*> lists[] = { { "Cmnds:", CommandsBox }, { "Fnctns:", FunctionsBox },
        { "Cnstnts:", ConstantsBox }, { "All:", AllVerbsBox } };
    for (const auto& [label, box] : lists) {
        barLayout->addWidget(new QLabel(label, bar));
        barLayout->addWidget(box);
    }
    barLayout->addStretch(1);

    Splitter1 = new QSplitter(this);
    TreeView1 = new QTreeWidget(Splitter1);
    TreeView1->setHeaderHidden(true);
    HelpPage = new QTextEdit(Splitter1);
    HelpPage->setReadOnly(true);
    HelpPage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont bold = HelpPage->font();
    bold.setBold(true);
    HelpPage->setFont(bold);
    // Shown until FirstActivation loads the document into the same page.
    const AnsiString missing = "The file Quorvatine_HelpFile.RTF \ncould not be found.\n\nYou need this file to reside "
                               "in the same \nfolder as the\nQuorvatine.exe to be able to get help.\n\nYou can "
                               "download the file from:\n"
        + helpFile + "\n";
    HelpPage->setPlainText(platform::toQString(missing));
    Splitter1->addWidget(TreeView1);
    Splitter1->addWidget(HelpPage);
    // The page takes any width the window gains; 260 and 800 are only the starting split.
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({ 260, 800 });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(Splitter1, 1);

    PopupMenu = new QMenu(this);
    connect(PopupMenu->addAction("Copy"), &QAction::triggered, this, [this] { CopyButtonClick(); });
    connect(PopupMenu->addAction("Find..."), &QAction::triggered, this, [this] { SearchButtonClick(); });
    connect(PopupMenu->addAction("Find Again"), &QAction::triggered, this, [this] { FindAgainClick(); });
    connect(PopupMenu->addAction("Select All"), &QAction::triggered, this, [this] { SelectAllClick(); });
    // Both panes share one popup menu and the key handling in eventFilter.
    for (QWidget* widget : { static_cast<QWidget*>(HelpPage), static_cast<QWidget*>(TreeView1) }) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint& at) { PopupMenu->popup(widget->mapToGlobal(at)); });
        widget->installEventFilter(this);
    }

    BuildTree();
    connect(SearchButton, &QToolButton::clicked, this, [this] { SearchButtonClick(); });
    connect(CopyButton, &QToolButton::clicked, this, [this] { CopyButtonClick(); });
    for (QComboBox* box : { CommandsBox, FunctionsBox, ConstantsBox, AllVerbsBox })
        connect(box, &QComboBox::activated, this, [this, box](int index) { ListChoice(box, index); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* item, QTreeWidgetItem*) { TopicSelected(item); });
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { TreeClicked(item); });

    // The find dialog reaches this window only through these two callbacks; the destructor resets
    // them so the dialog never calls a destroyed form.
    find.helpFindAgain = [this] { FindAgainClick(); };
    find.helpToStart = [this] {
        QTextCursor cursor(HelpPage->document());
        HelpPage->setTextCursor(cursor);
    };
    if (!CodesHelpForm) CodesHelpForm = this;
}

TCodesHelpForm::~TCodesHelpForm()
{
    find.helpFindAgain = nullptr;
    find.helpToStart = nullptr;
    if (CodesHelpForm == this) CodesHelpForm = nullptr;
}

// parents holds the chain of open items, indexed by level: cutting it to a node's level leaves
// that node's parent last. Levels 0, 1, 1, 0 give A at the top, B under A ([A] then [A, B]), C
// under A (cut to [A]), and D at the top again (cut to []).
void TCodesHelpForm::BuildTree()
{
    std::vector<QTreeWidgetItem*> parents;
    for (const TreeNode& node : tree) {
        parents.resize(static_cast<size_t>(node.level));
        auto* item = parents.empty() ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(parents.back());
        item->setText(0, QString::fromLatin1(node.title));
        parents.push_back(item);
    }
}

// Marks the bounds as set so that FirstActivation does not fill the screen. The page gets the rest
// of the width, but at least 100: bounds 900 wide with a tree of 300 give {300, 600}, a tree of
// 850 gives {850, 100}; a width of 0 or less keeps the current split.
void TCodesHelpForm::SetBoundsFromSettings(const QRect& bounds, int treeWidth)
{
    boundsFromSettings = true;
    setGeometry(bounds);
    if (treeWidth > 0) Splitter1->setSizes({ treeWidth, std::max(100, bounds.width() - treeWidth) });
}

int TCodesHelpForm::TreeWidth() const
{
    // value(0) answers 0 when the splitter has no sizes.
    return Splitter1->sizes().value(0);
}

// Loading waits for the first showing, by which time stored bounds have had their chance to be
// applied.
void TCodesHelpForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (firstActivation) {
        firstActivation = false;
        FirstActivation();
    }
}

void TCodesHelpForm::FillScreen()
{
    // A window not yet placed on a screen uses the primary one; with no screen at all nothing is
    // changed.
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn) return;
    const QRect area = shownOn->availableGeometry();
    // Available geometry leaves out the desktop's panels: an area of 1920 by 1040 at (0, 0) gives
    // 1915 by 1035 at (2, 2).
    resize(area.width() - 5, area.height() - 5);
    move(area.left() + 2, area.top() + 2);
    // Under a window manager the frame comes on top of that size, and its
    // title bar would end up above the screen's edge, out of reach; a
    // maximised window fills the desktop frame and all.
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Sizes the window unless stored bounds were applied, loads the document, reports a failed load,
// shows the first topic, fills the lists and gives the page the focus.
void TCodesHelpForm::FirstActivation()
{
    if (!boundsFromSettings) {
        FillScreen();
    }
    loaded = rtf::LoadFile(helpFile, *HelpPage->document());
    if (!loaded)
        platform::messageBoxes().show(
            "The Quorvatine Help File Is Not Found\r    You can down load a copy from\r        " + helpFile,
            "ERRROR----", platform::MessageFlags::IconError);
    // The outline may be empty, and then no topic is shown.
    if (QTreeWidgetItem* first = TreeView1->topLevelItem(0)) {
        // The first topic is shown even when it was already the current item.
        if (TreeView1->currentItem() == first)
            TopicSelected(first);
        else
            TreeView1->setCurrentItem(first);
    }
    FillLists();
    HelpPage->setFocus();
}

// Each list is sorted before it is filled. The All list joins commands padded with three spaces
// and functions followed by "( )", which ListChoice turns back into a command or function key by
// cutting the last two characters.
void TCodesHelpForm::FillLists()
{
    auto fill = [](QComboBox* box, std::vector<AnsiString> names) {
        std::sort(names.begin(), names.end());
        box->clear();
        for (const AnsiString& name : names)
            box->addItem(platform::toQString(name));
    };
    const std::vector<AnsiString> commands = KeywordNames(0);
    const std::vector<AnsiString> functions = KeywordNames(1);
    fill(CommandsBox, commands);
    fill(FunctionsBox, functions);
    fill(ConstantsBox, KeywordNames(3));
    std::vector<AnsiString> all;
    for (const AnsiString& name : commands)
        all.push_back(name + "   ");
    for (const AnsiString& name : functions)
        all.push_back(name + "( )");
    fill(AllVerbsBox, all);
}

// The start is clamped to 0, and skips longer than the text leave an empty selection at the hit.
// Example: the key of bullet, "sound" and a space is 7 characters; skips of 1 and 1 select the 5
// characters of "sound".
bool TCodesHelpForm::FindInHelp(const AnsiString& text, bool matchCase, int start, int skipBefore, int skipAfter)
{
    const QString key = platform::toQString(text);
    const QTextCursor hit = HelpPage->document()->find(
        key, std::max(0, start), matchCase ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags());
    if (hit.isNull()) return false;
    HelpPage->setFocus();
    QTextCursor selection(HelpPage->document());
    const int from = hit.selectionStart() + skipBefore;
    selection.setPosition(from);
    selection.setPosition(
        from + std::max(0, static_cast<int>(key.size()) - skipBefore - skipAfter), QTextCursor::KeepAnchor);
    HelpPage->setTextCursor(selection);
    HelpPage->ensureCursorVisible();
    return true;
}

// With the view at the document's end, making a later hit visible scrolls upward, which puts the
// hit at the top of the view. A search that finds nothing leaves the caret here.
void TCodesHelpForm::CaretToEnd()
{
    QTextCursor cursor(HelpPage->document());
    cursor.movePosition(QTextCursor::End);
    HelpPage->setTextCursor(cursor);
    HelpPage->ensureCursorVisible();
}

// path runs from the top-level ancestor down to the item; each ancestor's key is searched from
// where its parent's was found, so each title is matched inside its parent's section. When any key
// along the path is missing, the search stops and the caret stays at the end. With skips of 1 and
// 0 the title is selected without its bullet, and that selection becomes lastTopic.
void TCodesHelpForm::TopicSelected(QTreeWidgetItem* item)
{
    if (!item) return;
    // A title under several parents ("General Information") is searched from
    // its parent's topic on, so each finds its own section.
    std::vector<QTreeWidgetItem*> path;
    for (QTreeWidgetItem* node = item; node; node = node->parent())
        path.insert(path.begin(), node);
    CaretToEnd();
    int start = 0;
    for (QTreeWidgetItem* node : path) {
        const AnsiString key = bullet + platform::fromQString(node->text(0).trimmed());
        const QTextCursor hit
            = HelpPage->document()->find(platform::toQString(key), start, QTextDocument::FindCaseSensitively);
        if (hit.isNull()) break;
        if (node == item) {
            FindInHelp(key, true, start, 1, 0);
            break;
        }
        start = hit.selectionStart();
    }
    lastTopic = SelectedText();
    TreeView1->setFocus();
}

// A click on the item that is already current emits no currentItemChanged; the topic is searched
// again when the selection has moved off it or the item's title is not the last topic shown.
void TCodesHelpForm::TreeClicked(QTreeWidgetItem* item)
{
    if (!item) return;
    if (SelectedText() != lastTopic || platform::fromQString(item->text(0).trimmed()) != lastTopic) TopicSelected(item);
}

void TCodesHelpForm::ListChoice(QComboBox* box, int index)
{
    // An index of -1 comes when the list is empty.
    if (index < 0 || index >= box->count()) return;
    AnsiString item = platform::fromQString(box->itemText(index));
    AnsiString key;
    // Each list's entries end differently in the document: a command is followed by a space, a
    // function by "(", a constant by a tab. The skips of 1 and 1 in FindInHelp leave only the name
    // selected.
    if (box == CommandsBox)
        key = bullet + item + " ";
    else if (box == FunctionsBox)
        key = bullet + item + "(";
    else if (box == ConstantsBox)
        key = bullet + item + "\t";
    else
        key = bullet + item.substr(0, item.size() >= 2 ? item.size() - 2 : 0);
    CaretToEnd();
    // The lists' names are the entries' own spelling, but a topic's title
    // may start with the same word in other case ("Sound Output & Input"
    // before the command sound) and comes first in the document: the exact
    // spelling is looked for first, any case only when that finds nothing.
    if (!FindInHelp(key, true, 0, 1, 1)) FindInHelp(key, false, 0, 1, 1);
}

AnsiString TCodesHelpForm::SelectedText() const
{
    QString text = HelpPage->textCursor().selectedText();
    // selectedText marks paragraph and line breaks with Unicode separators, not newlines; both
    // become "\n" so that copies and search texts hold ordinary line ends.
    text.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
    return platform::fromQString(text);
}

void TCodesHelpForm::SearchButtonClick()
{
    // A selection becomes the dialog's search text; without one the dialog keeps its previous
    // text.
    if (HelpPage->textCursor().hasSelection()) find.SetHelpSearchText(SelectedText());
    find.SetMode(TFindForm::Mode::Help);
    find.show();
    find.raise();
}

void TCodesHelpForm::FindAgainClick()
{
    const QTextCursor cursor = HelpPage->textCursor();
    // Searching from the end of the current selection moves on to the next hit on each press. Past
    // the last hit nothing changes: the search does not wrap.
    const int start = cursor.hasSelection() ? cursor.selectionEnd() : cursor.position();
    if (FindInHelp(find.HelpSearchText(), find.MatchCaseChecked(), start, 0, 0)) ShowSearchHit();
}

void TCodesHelpForm::ShowSearchHit()
{
    // Scrolling just far enough would leave a hit on the last visible line,
    // with the text that explains it out of sight: a hit goes two lines below
    // the top of the view instead, under the title of its topic, as far as
    // the document's end allows.
    const QTextCursor selection = HelpPage->textCursor();
    QTextCursor from(HelpPage->document());
    from.setPosition(selection.selectionStart());
    QTextCursor to(HelpPage->document());
    to.setPosition(selection.selectionEnd());
    QScrollBar* bar = HelpPage->verticalScrollBar();
    const int margin = 2 * QFontMetrics(HelpPage->font()).lineSpacing();
    // cursorRect is in viewport coordinates, so adding its top less the margin to the scroll value
    // puts the hit margin pixels below the view's top. Example: a line spacing of 16 gives a
    // margin of 32; a hit at 500 with the bar at 1000 sets 1468, and the bar stops at its maximum.
    bar->setValue(bar->value() + HelpPage->cursorRect(from).top() - margin);

    QRect hit = HelpPage->cursorRect(from).united(HelpPage->cursorRect(to));
    const QRect view = HelpPage->viewport()->rect();
    // A hit that wraps onto a further line takes the lines' whole width.
    if (HelpPage->cursorRect(from).top() != HelpPage->cursorRect(to).top()) {
        hit.setLeft(view.left());
        hit.setRight(view.right());
    }
    // The find dialog is a separate window, so the hit and the view are passed in screen
    // coordinates.
    const QPoint origin = HelpPage->viewport()->mapToGlobal(QPoint(0, 0));
    find.KeepOff(hit.translated(origin), view.translated(origin));
}

void TCodesHelpForm::CopyButtonClick()
{
    // Plain text only: the document's formats stay behind.
    if (HelpPage->textCursor().hasSelection()) QApplication::clipboard()->setText(platform::toQString(SelectedText()));
    HelpPage->setFocus();
}

void TCodesHelpForm::SelectAllClick()
{
    HelpPage->selectAll();
}

// Closing the help window also hides the find dialog.
void TCodesHelpForm::closeEvent(QCloseEvent* event)
{
    find.hide();
    QWidget::closeEvent(event);
}

// Events of other objects pass straight to the base class. The Ctrl shortcuts need Ctrl alone,
// with no other modifier held.
bool TCodesHelpForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != HelpPage && watched != TreeView1) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::ControlModifier) {
            switch (key->key()) {
            case Qt::Key_A:
                SelectAllClick();
                return true;
            case Qt::Key_C:
                CopyButtonClick();
                return true;
            case Qt::Key_F:
                SearchButtonClick();
                return true;
            default:
                break;
            }
        }
    } else if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // F3 acts on release, and auto-repeated releases are ignored, so holding the key finds
        // once.
        if (key->key() == Qt::Key_F3 && !key->isAutoRepeat()) {
            FindAgainClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
