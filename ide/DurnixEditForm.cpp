#include "ide/DurnixEditForm.h"
#include "ide/Forms.h"

#include "ide/AboutForm.h"
#include "ide/CodesHelpForm.h"
#include "ide/PreferencesForm.h"

#include "ide/EditCommands.h"
#include "ide/FindForm.h"
#include "ide/IdeDialogs.h"
#include "ide/editor/BasicScheme.h"
#include "ide/editor/SxEditor.h"
#include "interpreter/Codes_class.h"
#include "interpreter/RunHooks.h"
#include "platform/MessageBoxes.h"
#include "platform/gui/QtText.h"
#include "platform/gui/WindowWatch.h"
#include "runner/ExecutableImage.h"
#include "runner/ProgramRunner.h"
#include "screen/ScreenForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

#include <unistd.h>

// Global pointer to the live form, set by the constructor; the destructor clears it only while it
// still points at that instance.
TDurnixEditForm* DurnixEditForm = nullptr;

namespace {

// BuildMenus reads the kind of each row: Separator adds a menu separator, Check and CheckedOnStart
// make checkable actions (only the latter checked at first), and Disabled greys the action out.
enum class Kind { Plain, Check, CheckedOnStart, Disabled, Separator };
// These values index the menus array in BuildMenus, so their order must stay File, Edit, Run,
// View, Help, the order in which the menus are added.
enum class MenuId { File, Edit, Run, View, Help };

// A menu caption as the form resource writes it, the key text set off by
// spaces, becomes the text and the key text separated by a tab; the key text
// is only shown, since the editor's key tables act on the keys.
QString MenuText(const char* caption)
{
    const std::string text(caption);
    // Example: "&New                         Ctrl+N" finds its gap right after "&New", skips the
    // spaces to "Ctrl+N" and yields "&New\tCtrl+N"; "Close All O&thers" has no double space and
    // comes back unchanged; a caption ending only in spaces keeps the text before them.
    const size_t gap = text.find("  ");
    if (gap == std::string::npos) return platform::toQString(text);
    const size_t key = text.find_first_not_of(' ', gap);
    if (key == std::string::npos) return platform::toQString(text.substr(0, gap));
    return platform::toQString(text.substr(0, gap) + "\t" + text.substr(key));
}

} // namespace

// One table row; a null handler leaves the action unconnected, so only its checked state is read
// elsewhere, and an empty toolHint keeps the row off the toolbar.
struct TDurnixEditForm::MenuRow {
    MenuId menu;
    const char* caption;
    void (TDurnixEditForm::*handler)();
    Kind kind;
    // The hint of the tool button that repeats the entry; none when empty.
    const char* toolHint;
};

namespace {
using F = TDurnixEditForm;
} // namespace

// Every menu entry, in menu order, each with the handler it runs; every entry
// is enabled from the start (help, preferences, debugger, variables, printing
// and the about box included).
#define ROW(menu, caption, handler, kind, hint)                                                                        \
    {                                                                                                                  \
        MenuId::menu, caption, handler, Kind::kind, hint                                                               \
    }
// The caption is also the lookup key that BuildMenus stores in each action, so changing a caption
// here means changing every Action() call that names it: the context menus, ApplyPreferences,
// ApplySettings, CollectSettings, SmartTabbing and AutoIndent.
static const TDurnixEditForm::MenuRow menuRows[] = {
    ROW(File, "&New                         Ctrl+N", &F::NewClick, Plain, "New File"),
    ROW(File, "&Open...                   Ctrl+O", &F::OpenClick, Plain, "Open an Existing File"),
    ROW(File, "&Save...                    Ctrl+S", &F::SaveMenuClick, Plain, "Save Current File"),
    ROW(File, "Sa&ve All                    F10", &F::SaveAllClick, Plain, "Save All Files"),
    ROW(File, "&Close                       Ctrl+Q", &F::CloseClick, Plain, "Close Current File and Remove its Tab"),
    ROW(File, "Close &All                   F11", &F::CloseAllClick, Plain, "Close All Files"),
    ROW(File, "Close All O&thers", &F::CloseAllOthersClick, Plain, ""),
    ROW(File, "-", nullptr, Separator, ""),
    ROW(File, "Save as &Binary", &F::SaveBinaryClick, Plain, ""),
    ROW(File, "Create E&XE", &F::CreateEXEClick, Plain, ""),
    ROW(File, "-", nullptr, Separator, ""),
    ROW(File, "Set &Directory", &F::SetDirectoryClick, Plain, ""),
    ROW(File, "Auto Load Newer &File", nullptr, CheckedOnStart, ""),
    ROW(File, "-", nullptr, Separator, ""),
    ROW(File, "&Merge To End...       Ctrl+G", &F::MergeToEndClick, Plain, ""),
    ROW(File, "Mer&ge At Cursor...", &F::MergeAtCursorClick, Plain, ""),
    ROW(File, "-", nullptr, Separator, ""),
    ROW(File, "&Print...                     Ctrl+P", &F::PrintClick, Plain, "Print The Program Text"),
    ROW(File, "P&rinter Setup...", &F::PrinterSetupClick, Plain, "Printer Setup"),
    ROW(File, "-", nullptr, Separator, ""),
    ROW(File, "&Exit                           F12", &F::ExitClick, Plain, ""),

    ROW(Edit, "&Undo                    Ctrl+Z", &F::UndoClick, Plain, ""),
    ROW(Edit, "-", nullptr, Separator, ""),
    ROW(Edit, "&Copy                    Ctrl+C", &F::CopyClick, Plain, ""),
    ROW(Edit, "C&ut                       Ctrl+X", &F::CutClick, Plain, ""),
    ROW(Edit, "&Paste                    Ctrl+V", &F::PasteClick, Plain, ""),
    ROW(Edit, "&Delete                   <Del>", &F::DeleteClick, Plain, ""),
    ROW(Edit, "&Select All              Ctrl+A", &F::SelectAllClick, Plain, ""),
    ROW(Edit, "-", nullptr, Separator, ""),
    ROW(Edit, "&Find...                  Ctrl+F", &F::FindClick, Plain, "Find A Text"),
    ROW(Edit, "Find &Next              F3", &F::FindNextClick, Plain, ""),
    ROW(Edit, "&Replace...           Ctrl+F3", &F::ReplaceClick, Plain, "Find And Replace Text"),
    ROW(Edit, "Repl&ace Next      Shift+F3", &F::ReplaceNextClick, Plain, ""),
    ROW(Edit, "-", nullptr, Separator, ""),
    ROW(Edit, "Un-Indent &Block  F7", &F::UnindentBlockClick, Plain, ""),
    ROW(Edit, "&Indent Block        F8", &F::IndentBlockClick, Plain, ""),
    ROW(Edit, "-", nullptr, Separator, ""),
    ROW(Edit, "Smart Tabbin&g    F4", &F::ToggleSmartTabbing, CheckedOnStart, ""),
    ROW(Edit, "Auto Inden&t        F5", nullptr, CheckedOnStart, ""),
    ROW(Edit, "Selection Goes to &Help Screen", nullptr, Check, ""),
    ROW(Edit, "-", nullptr, Separator, ""),
    ROW(Edit, "Pr&eferences...    F6", &F::PreferencesClick, Plain, ""),

    ROW(Run, "&Run Program               Ctrl+R", &F::Run1Click, Plain, "Run Program"),

    ROW(View, "&View Terminal              Ctrl+T", &F::ViewTerminalClick, Plain, ""),
    ROW(View, "View Variables &Table   Ctrl+B", &F::ViewVariablesClick, Plain, ""),
    ROW(View, "Bring Up &Debug           Ctrl+D", &F::BringUpDebugClick, Plain, ""),
    ROW(View, "-", nullptr, Separator, ""),
    ROW(View, "Co&lors...                   Ctrl+L", &F::ColorsClick, Plain, ""),
    ROW(View, "Fo&nts...                    Ctrl+K", &F::FontsClick, Plain, ""),

    ROW(Help, "&Commands Syntax    F1", &F::CommandsSyntaxClick, Plain, "View Quorvatine Commands Syntax"),
    ROW(Help, "&About Quorvatine", &F::AboutClick, Plain, ""),
};
#undef ROW

TDurnixEditForm::TDurnixEditForm(const IdePaths& idePaths, IdeDialogs& ideDialogs, QWidget* parent)
    : QMainWindow(parent)
    , paths(idePaths)
    , dialogs(ideDialogs)
{
    DurnixEditForm = this;
    setWindowTitle("Quorvatine IDE V4.2.1 [Editor Screen]");
    // One record for the single start tab, so record k matches tab k from the start.
    records.resize(1);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    TabControl1 = new QTabBar(central);
    TabControl1->setExpanding(false);
    TabControl1->setDocumentMode(true);
    TabControl1->addTab(TabNames::StartName);
    Memo1 = new TsxEditor(central);
    layout->addWidget(TabControl1);
    layout->addWidget(Memo1, 1);
    setCentralWidget(central);

    SetupBasicScheme(sxPainter1);
    Memo1->SetPainter(&sxPainter1);
    Memo1->SetUndoLimit(100);
    Memo1->SetTabScale(4);
    Memo1->TabBehavior = tbSmart;
    Memo1->KeysCopy = ShortCut('C', ShiftState::Ctrl);
    Memo1->KeysPaste = ShortCut('V', ShiftState::Ctrl);
    Memo1->KeysCut = ShortCut('X', ShiftState::Ctrl);
    Memo1->KeysUndo = ShortCut('Z', ShiftState::Ctrl);
    Memo1->KeysAll = ShortCut('A', ShiftState::Ctrl);
    // The statement a stepping run stopped at stays visible while the debug
    // window has the focus.
    Memo1->HideSelection = false;
    // The hint text is loaded and then its undo entry and modified flag are dropped, so it can be
    // neither undone nor counted as an unsaved edit.
    Memo1->SetText("' Type your new program here or use \r\n' the menu to load an existing one");
    Memo1->UndoList().Clear();
    Memo1->SetModified(false);

    // These handlers are installed only after the hint text is set, and they reach panels, which
    // BuildStatusBar creates later in this constructor.
    Memo1->OnChange = [this](void*) { EditorChanged(); };
    // y is zero-based and shown plus one while x is shown as given: a caret at x 0, y 0 reads
    // "L:1" and "C:0", the texts BuildStatusBar starts with.
    Memo1->OnCaretXY = [this](void*, int x, int y, int) {
        panels[0]->setText(QString("L:%1").arg(y + 1));
        panels[1]->setText(QString("C:%1").arg(x));
    };
    Memo1->OnIsertChange = [this](void*) { panels[2]->setText(Memo1->InsertMode() ? "Ins" : "Ovr"); };
    // When EditorKeyDown reports the key handled, zeroing it keeps the editor from acting on it a
    // second time.
    Memo1->OnKeyDown = [this](void*, int& key, int shift) {
        if (EditorKeyDown(key, shift)) key = 0;
    };
    Memo1->OnKeyUp = [this](void*, int& key, int shift) { EditorKeyUp(key, shift); };
    Memo1->installEventFilter(this);

    findForm = new TFindForm(this);
    findForm->findInEditor = [this](const AnsiString& text, bool matchCase) {
        return EditCommands::FindInEditor(*Memo1, text, matchCase);
    };
    // Moving the block start to 0,0 lets the find dialog restart its search from the top of the
    // text.
    findForm->editorToStart = [this] { Memo1->SetBlockBegin({ 0, 0 }); };
    replaceForm = new TReplaceForm(this);
    // The replace dialog's text and case go to the find dialog as well, so a later Find Next
    // carries on with the same search.
    replaceForm->onFindNext = [this] {
        findForm->SetEditorSearchText(replaceForm->FindText());
        findForm->SetMatchCase(replaceForm->MatchCaseChecked());
        EditCommands::FindInEditor(*Memo1, replaceForm->FindText(), replaceForm->MatchCaseChecked());
    };
    replaceForm->onReplace = [this] { ReplaceNextClick(); };
    replaceForm->onReplaceAll = [this] {
        // Replace All does nothing while the read-only program taken from the executable is shown.
        if (hiddenProgram) return;
        findForm->SetEditorSearchText(replaceForm->FindText());
        findForm->SetMatchCase(replaceForm->MatchCaseChecked());
        EditCommands::ReplaceNext(*Memo1, replaceForm->FindText(), replaceForm->ReplaceText(),
            replaceForm->MatchCaseChecked(), EditCommands::ReplaceMode::All);
    };

    // Order matters: the toolbar and the later lookups need the actions BuildMenus makes, and
    // ApplyPreferences and ApplySettings need the lineNumbersButton that BuildToolBar makes.
    preferencesForm = new TPreferencesForm(*this, dialogs, this);
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    SetCurrentPath(TabNames::StartName);
    connect(TabControl1, &QTabBar::currentChanged, this, [this](int index) { TabChanged(index); });
    // The first callback hands over the native window id, or 0 while no native window exists yet;
    // the second runs WindowDestroyed when the watch reports that window gone.
    platform::WatchForeignDestroy(
        this, [this] { return testAttribute(Qt::WA_WState_Created) ? internalWinId() : WId(0); },
        [this] { WindowDestroyed(); });
}

TDurnixEditForm::~TDurnixEditForm()
{
    // sxPainter1 is a member and is destroyed before the base class deletes the child editor, so
    // the editor is detached here to hold no pointer to it.
    Memo1->SetPainter(nullptr);
    if (DurnixEditForm == this) DurnixEditForm = nullptr;
}

void TDurnixEditForm::BuildMenus()
{
    QMenu* menus[5] = { menuBar()->addMenu("&File"), menuBar()->addMenu("&Edit"), menuBar()->addMenu("&Run"),
        menuBar()->addMenu("&View"), menuBar()->addMenu("&Help") };
    fileMenu = menus[0];
    editMenu = menus[1];
    for (const MenuRow& row : menuRows) {
        QMenu* menu = menus[static_cast<int>(row.menu)];
        if (row.kind == Kind::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(MenuText(row.caption));
        // The untranslated caption, not the shown text with its tab, is the key Action() compares
        // against.
        action->setData(QString::fromLatin1(row.caption));
        action->setEnabled(row.kind != Kind::Disabled);
        if (row.kind == Kind::Check || row.kind == Kind::CheckedOnStart) {
            action->setCheckable(true);
            action->setChecked(row.kind == Kind::CheckedOnStart);
        }
        if (row.handler) {
            const auto handler = row.handler;
            // The member-function pointer is captured by value and called on this form when the
            // action fires.
            connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        }
        actions.push_back(action);
    }
    // The editor's context menu repeats the edit commands.
    auto* popup = new QMenu(this);
    // Each caption here must match a menuRows caption exactly, since Action() must find its
    // source; the copy shows only the text before the tab and simply triggers the menu action.
    for (const char* caption :
        { "&Undo                    Ctrl+Z", "C&ut                       Ctrl+X", "&Copy                    Ctrl+C",
            "&Paste                    Ctrl+V", "&Delete                   <Del>", "&Select All              Ctrl+A",
            "&Find...                  Ctrl+F", "Find &Next              F3", "&Replace...           Ctrl+F3",
            "Repl&ace Next      Shift+F3", "&Indent Block        F8", "Un-Indent &Block  F7" }) {
        QAction* source = Action(caption);
        QAction* copy = popup->addAction(caption == std::string("Repl&ace Next      Shift+F3")
                ? QString("Repolace Next")
                : source->text().section('\t', 0, 0));
        connect(copy, &QAction::triggered, source, &QAction::trigger);
    }
    Memo1->SetPopupMenu(popup);

    // The tab strip's own menu.
    auto* tabMenu = new QMenu(this);
    // Pairs of the text shown in the tab strip's menu and the caption of the menu action it
    // triggers.
    const std::pair<const char*, const char*> tabEntries[] = {
        { "New", "&New                         Ctrl+N" },
        { "Open...", "&Open...                   Ctrl+O" },
        { "Save...", "&Save...                    Ctrl+S" },
        { "Save All", "Sa&ve All                    F10" },
        { "Close", "&Close                       Ctrl+Q" },
        { "Close All", "Close &All                   F11" },
        { "Close All Others", "Close All O&thers" },
    };
    for (const auto& [caption, source] : tabEntries)
        connect(tabMenu->addAction(caption), &QAction::triggered, Action(source), &QAction::trigger);
    TabControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    // With the custom policy the tab bar emits a point in its own coordinates, which is mapped to
    // the screen before the menu pops up.
    connect(TabControl1, &QWidget::customContextMenuRequested, this,
        [this, tabMenu](const QPoint& at) { tabMenu->popup(TabControl1->mapToGlobal(at)); });
}

void TDurnixEditForm::BuildToolBar()
{
    QToolBar* bar = addToolBar("Tools");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const MenuRow& row : menuRows) {
        // Rows with an empty hint, separators included, get no button.
        if (!*row.toolHint) continue;
        QAction* action = Action(row.caption);
        auto* button = new QToolButton(bar);
        // Button text is the caption before the tab, with "&" and "..." removed:
        // "&Open...\tCtrl+O" becomes "Open"; the button shares its action's enabled state and
        // trigger.
        action->setIconText(action->text().section('\t', 0, 0).remove('&').remove("..."));
        button->setDefaultAction(action);
        button->setToolTip(row.toolHint);
        bar->addWidget(button);
    }
    bar->addSeparator();
    lineNumbersButton = new QToolButton(bar);
    lineNumbersButton->setCheckable(true);
    // Three spaces mean line numbers off; ApplyPreferences and ApplySettings switch the text to
    // "Ln#" when they are on.
    lineNumbersButton->setText("   ");
    lineNumbersButton->setToolTip("Push Down (on) or Up (off) to Toggle Line Numbers On/Off");
    connect(lineNumbersButton, &QToolButton::clicked, this, [this] { LineNumbersClick(); });
    bar->addWidget(lineNumbersButton);
}

void TDurnixEditForm::BuildStatusBar()
{
    // Panels 0 to 2 show line, column and insert mode; panel 3 gets no text here; panel 4 is wider
    // and takes the spare width of the bar.
    for (int i = 0; i < 5; ++i) {
        panels[i] = new QLabel(this);
        panels[i]->setMinimumWidth(i < 4 ? 60 : 200);
        statusBar()->addWidget(panels[i], i == 4 ? 1 : 0);
    }
    panels[0]->setText("L:1");
    panels[1]->setText("C:0");
    panels[2]->setText("Ins");
}

QAction* TDurnixEditForm::Action(const char* caption) const
{
    // Linear search on the stored caption; nullptr when no row matches, and the callers in this
    // file use the result directly.
    for (QAction* action : actions)
        if (action->data().toString() == QString::fromLatin1(caption)) return action;
    return nullptr;
}

AnsiString TDurnixEditForm::Panel(int i) const
{
    // Panel 4 reports the current path kept by the form rather than the label's text.
    if (i == 4) return currentPath;
    return platform::fromQString(panels[i]->text());
}

void TDurnixEditForm::AboutClick()
{
    TAboutForm::ShowFor(*this);
}

void TDurnixEditForm::PreferencesClick()
{
    preferencesForm->exec();
}

void TDurnixEditForm::ClearRecentFiles()
{
    recentFiles.clear();
    RebuildRecentMenu();
}

void TDurnixEditForm::ApplyPreferences(const IdeSettings& s)
{
    // Unlike ApplySettings, this leaves the window bounds and recent files alone, copies only the
    // help-bounds flag and print options into keptSettings, shows the gutter from its own flag
    // alone, and repaints the editor fully.
    Action("Smart Tabbin&g    F4")->setChecked(s.Flag(IdeSettings::SmartTabbing));
    Memo1->TabBehavior = s.Flag(IdeSettings::SmartTabbing) ? tbSmart : tbFixed;
    Action("Auto Load Newer &File")->setChecked(s.Flag(IdeSettings::AutoLoadNewer));
    Memo1->SetTabScale(s[IdeSettings::TabWidth]);
    Action("Auto Inden&t        F5")->setChecked(s.Flag(IdeSettings::AutoIndent));
    rememberEditorBounds = s.Flag(IdeSettings::RememberEditorBounds);
    keptSettings.SetFlag(IdeSettings::RememberHelpBounds, s.Flag(IdeSettings::RememberHelpBounds));
    Action("Selection Goes to &Help Screen")->setChecked(s.Flag(IdeSettings::SelectionToHelp));
    recentLimit = s[IdeSettings::RecentLimit];
    keptSettings.Set(IdeSettings::PrintOptions, s[IdeSettings::PrintOptions]);
    marginAlwaysOn = s.Flag(IdeSettings::MarginAlwaysOn);
    Memo1->SetGutter(s.Flag(IdeSettings::GutterShown));
    Memo1->SetGutterShowLines(s.Flag(IdeSettings::GutterLineNumbers));
    lineNumbersButton->setChecked(Memo1->GutterShowLines());
    lineNumbersButton->setText(Memo1->GutterShowLines() ? "Ln#" : "   ");
    IdeSettingsFile::ApplyToPainter(s, sxPainter1);
    Memo1->SetGutterWidth(s[IdeSettings::GutterWidth]);
    Memo1->FullUpdate();
}

bool TDurnixEditForm::SmartTabbing() const
{
    // The checked menu action is the only store of this option; the editor's TabBehavior follows
    // it when settings are applied.
    return Action("Smart Tabbin&g    F4")->isChecked();
}

bool TDurnixEditForm::AutoIndent() const
{
    return Action("Auto Inden&t        F5")->isChecked();
}

// --- Start-up and close ---

void TDurnixEditForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The sizing and deferred start-up below happen on the first show only.
    if (!firstShow) return;
    firstShow = false;
    // A program named at start runs before the editor first shows: the
    // bounds the settings kept then stand.
    const QScreen* screen = boundsRestored ? nullptr : QGuiApplication::primaryScreen();
    // Example for a 1920x1080 screen: width min(1900, 1024) is 1024 and height min(972, 768) is
    // 768, placed at 448, 156.
    if (screen) {
        const QRect area = screen->geometry();
        const int width = std::min(area.width() * 99 / 100, 1024);
        const int height = std::min(area.height() * 90 / 100, 768);
        setGeometry(area.width() / 2 - width / 2, area.height() / 2 - height / 2, width, height);
    }
    // The rest of the start-up may run a program, which needs the event loop:
    // it runs once the window is up, never inside a paint.
    QTimer::singleShot(0, this, [this] { StartUp(); });
}

void TDurnixEditForm::FillWordGroups()
{
    // Five keyword kinds fill the painter's word groups by index; group 0 also gets "include" on a
    // new line, and a group the painter lacks is skipped.
    const Vocabulary& vocabulary = Vocabulary::instance();
    for (int kind = 0; kind < 5; ++kind) {
        AnsiString list;
        vocabulary.KeywordList(kind, list);
        if (TsxWords* words = sxPainter1.FindWords(BasicWordGroups[kind])) {
            if (kind == 0) list += "\r\ninclude";
            words->SetWordsText(list);
        }
    }
}

// Without a command line the window shows and showEvent starts up; with one, start-up runs without
// showing first, and the startedUp flag keeps it to one run.
void TDurnixEditForm::Start()
{
    if (commandLine.empty()) {
        show();
        return;
    }
    // Shown and hidden again at once for the run, the window would race the
    // window manager, which may leave it unmapped for good.
    QTimer::singleShot(0, this, [this] { StartUp(); });
}

void TDurnixEditForm::StartUp()
{
    if (startedUp) return;
    startedUp = true;
    // A command line of a single space means the program is appended to the executable itself; it
    // is shown read-only and never saved.
    if (commandLine == " ") {
        AnsiString program;
        const auto result = ExecutableImage::LoadAppendedProgram(paths.executable, program);
        hiddenProgram = true;
        Memo1->SetReadOnly(true);
        if (result != ExecutableImage::AppendedResult::Found) {
            // Only an unreadable executable reports an error; any other result that is not Found
            // quits without a message.
            if (result == ExecutableImage::AppendedResult::Unreadable)
                platform::messageBoxes().show("Could not open the file " + paths.executable, "Quorvatine...Error...",
                    platform::MessageFlags::IconError);
            hiddenProgramText = "End";
            CloseAllTabsAndQuit();
            return;
        }
        hiddenProgramText = program;
        compiledProgram = true;
        ShowProgramInEditor(program);
        modified = false;
        SetCurrentPath(TabNames::WithoutFolder(paths.executable));
        TabControl1->setTabText(0, platform::toQString(currentPath));
        autoRunPending = true;
    } else if (commandLine.empty()) {
        Memo1->SelectAll();
        SetCurrentPath(TabNames::StartName);
    } else {
        AnsiString name = commandLine;
        // Any quote makes the first and last characters drop: "\"a b.bas\"" becomes "a b.bas".
        if (name.find('"') != AnsiString::npos && name.size() >= 2) name = name.substr(1, name.size() - 2);
        if (!name.empty() && name[0] != '/') {
            char buffer[4096];
            // A relative name gets the working folder in front; if getcwd fails it stays relative.
            if (::getcwd(buffer, sizeof buffer)) name = AnsiString(buffer) + "/" + name;
        }
        const AnsiString folder = TabNames::Folder(name);
        // Moving into the file's folder lets the program reach files named relative to it; a
        // failed chdir is ignored.
        if (!folder.empty()) (void)::chdir(folder.c_str());
        // A file that does not load stops start-up here, with no settings applied and no run.
        if (!LoadEditorFile(name, false)) return;
        autoRunPending = true;
    }
    // Keyword groups and settings are loaded for every start except the appended program.
    if (commandLine != " ") {
        FillWordGroups();
        IdeSettings settings;
        if (IdeSettingsFile::Load(paths.settingsFile, settings)) ApplySettings(settings);
        Memo1->FullUpdate();
    }
    if (autoRunPending) {
        autoRunPending = false;
        Run1Click();
        // Clearing the command line afterwards lets CloseWindowQuery save the settings at close,
        // which it skips while a command line is set.
        commandLine.clear();
    }
    if (!quitting) Memo1->setFocus();
}

void TDurnixEditForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Restoring the environment while a program runs brings the run-time
    // screen up with it at the next activation.
    if (event->type() == QEvent::WindowStateChange && !isMinimized() && ScreenForm && !ScreenForm->stopped)
        bringScreenToFront = true;
    // The flag is used up by the first activation after the restore, so the run-time screen is
    // raised once.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && bringScreenToFront && ScreenForm) {
        bringScreenToFront = false;
        ScreenForm->raise();
    }
}

void TDurnixEditForm::closeEvent(QCloseEvent* event)
{
    if (running) {
        // The run ends at its next statement; the window closes, with its
        // questions, once the Run command has returned.
        closeAfterRun = true;
        if (ScreenForm) ScreenForm->stopped = true;
        // A run waiting in the debug window goes on, to its end.
        RunHooks::Debugger().CloseWindow();
        event->ignore();
        return;
    }
    // While the flag is set, CloseOnSignal does not call close() again, since a question from this
    // close may be on the screen.
    closeUnderWay = true;
    const bool agreed = CloseWindowQuery();
    closeUnderWay = false;
    if (!agreed) {
        event->ignore();
        return;
    }
    event->accept();
    // endStatus is 0 unless CloseAllTabsAndQuit set it, and goes to onEnd when set, otherwise to
    // the event loop's exit.
    if (onEnd)
        onEnd(endStatus);
    else
        QCoreApplication::exit(endStatus);
}

namespace {

// Once a signal ends the environment, a dialog that a run or the close
// opens afterwards is dismissed as soon as it shows: nobody may be there to
// answer it.
class DismissNewDialogs : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only modal dialogs are rejected, and through a zero timer, so the dialog finishes
        // showing first; returning false lets the Show event through.
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isModal())
                QTimer::singleShot(0, dialog, &QDialog::reject);
        return false;
    }
};

} // namespace

void TDurnixEditForm::CloseOnSignal()
{
    // The filter is installed once, on the first signal, and belongs to the form.
    if (!closingOnSignal) qApp->installEventFilter(new DismissNewDialogs(this));
    closingOnSignal = true;
    // A menu or a box on the screen (the run's or the editor's) would hold
    // the close until someone answered it, and nobody may be there to: each
    // is dismissed as by Escape. A run that asked gets no answer and stops
    // at its next statement.
    for (int open = 0; open < 16 && QApplication::activePopupWidget(); ++open)
        QApplication::activePopupWidget()->close();
    // Rejecting a modal dialog returns its exec() with a rejected result, as Escape would.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
    // A close already deciding (its question was on the screen) goes on:
    // the question it asked now counts as giving the edits up. Qt would
    // ignore a second close meanwhile.
    if (!closeUnderWay) close();
}

bool TDurnixEditForm::CloseWindowQuery()
{
    if (!quitting) {
        // Unsaved edits are given up without a question when a signal ends
        // the environment: whoever sent it wants the process gone and may
        // not be at the screen, and a question would keep the process (and
        // anything it holds) alive until answered. A question the signal
        // found on the screen gives them up too.
        for (int k = TabCount() - 1; k >= 0 && !closingOnSignal; --k) {
            // Each pass closes the current tab, TabCount() passes in all; when one is refused the
            // form returns to the current tab and reports the close refused, unless a signal
            // arrived meanwhile.
            if (!CloseCurrentTab() && !closingOnSignal) {
                SelectTab(current);
                Memo1->setFocus();
                return false;
            }
        }
        if (closingOnSignal) ReportGivenUpEdits();
        // Settings are written only when no command line is left, so a start with a file that
        // failed to load does not save them.
        if (commandLine.empty()) SaveSettings();
    }
    modified = false;
    loadingText = true;
    Memo1->Clear();
    loadingText = false;
    SetCurrentPath({});
    // The run-time screen is stopped and closed with its close request cleared.
    if (ScreenForm) {
        ScreenForm->closeMode = 0;
        ScreenForm->closeRequested = false;
        ScreenForm->stopped = true;
        ScreenForm->close();
    }
    RunHooks::Debugger().CloseWindow();
    findForm->hide();
    replaceForm->hide();
    return true;
}

void TDurnixEditForm::ReportGivenUpEdits() const
{
    // Whoever ended the process from a terminal learns what it cost.
    for (int k = 0; k < TabCount(); ++k) {
        const OpenFiles_S& record = records[static_cast<size_t>(k)];
        // The current tab's state lives in the form's own members, not in its record, so it is
        // read from those; the hidden appended program is never reported.
        const bool changed = k == current ? modified && !hiddenProgram : record.modified && !record.hidden;
        if (changed)
            std::fprintf(stderr, "quorvatine: ended by a signal; the changes to %s were not saved\n",
                (k == current ? currentPath : record.path).c_str());
    }
}

void TDurnixEditForm::CloseAllTabsAndQuit()
{
    // A program that cannot run ends the environment without questions.
    quitting = true;
    // The status goes to onEnd or the event loop from closeEvent; quitting makes CloseWindowQuery
    // skip the tab questions.
    endStatus = static_cast<int>(ProgramRunner::Status::CannotRun);
    // Deferred so the close happens from the event loop, after the caller has returned.
    QTimer::singleShot(0, this, [this] { close(); });
}

void TDurnixEditForm::WindowDestroyed()
{
    // Qt does not notice by itself: the widget would stay "visible" with no
    // window behind it. A new window is made when it shows again.
    hide();
    // destroy() drops the dead native window; if CloseWindowQuery refuses the close and the form
    // is not quitting, show() makes a new one.
    destroy();
    if (!close() && !quitting) show();
}

void TDurnixEditForm::ExitClick()
{
    close();
}

// --- Settings ---

IdeSettings TDurnixEditForm::CollectSettings() const
{
    // Starting from keptSettings carries over the values this form does not hold itself, such as
    // the print options and the help-bounds flag.
    IdeSettings s = keptSettings;
    s.SetFlag(IdeSettings::SmartTabbing, SmartTabbing());
    s.SetFlag(IdeSettings::AutoLoadNewer, Action("Auto Load Newer &File")->isChecked());
    s.Set(IdeSettings::TabWidth, Memo1->TabScale());
    s.SetFlag(IdeSettings::AutoIndent, AutoIndent());
    s.SetFlag(IdeSettings::RememberEditorBounds, rememberEditorBounds);
    s.SetFlag(IdeSettings::SelectionToHelp, Action("Selection Goes to &Help Screen")->isChecked());
    s.Set(IdeSettings::RecentLimit, recentLimit);
    s.SetFlag(IdeSettings::MarginAlwaysOn, marginAlwaysOn);
    s.SetFlag(IdeSettings::GutterShown, Memo1->Gutter());
    s.SetFlag(IdeSettings::GutterLineNumbers, Memo1->GutterShowLines());
    s.Set(IdeSettings::GutterWidth, Memo1->GutterWidth());
    IdeSettingsFile::ReadFromPainter(sxPainter1, s);
    const QRect bounds = geometry();
    s.Set(IdeSettings::EditorTop, bounds.top());
    s.Set(IdeSettings::EditorLeft, bounds.left());
    s.Set(IdeSettings::EditorWidth, bounds.width());
    s.Set(IdeSettings::EditorHeight, bounds.height());
    s.SetFlag(IdeSettings::EditorMaximised, isMaximized());
    // Help window bounds are written only while that window exists and its bounds are to be
    // remembered; otherwise the kept values stand.
    if (CodesHelpForm && s.Flag(IdeSettings::RememberHelpBounds)) {
        const QRect help = CodesHelpForm->geometry();
        s.Set(IdeSettings::HelpTop, help.top());
        s.Set(IdeSettings::HelpLeft, help.left());
        s.Set(IdeSettings::HelpWidth, help.width());
        s.Set(IdeSettings::HelpHeight, help.height());
        s.Set(IdeSettings::HelpTreeWidth, CodesHelpForm->TreeWidth());
    }
    s.recentFiles = recentFiles;
    return s;
}

void TDurnixEditForm::ApplySettings(const IdeSettings& s)
{
    // Kept first, so CollectSettings writes back any value this method does not apply.
    keptSettings = s;
    Action("Smart Tabbin&g    F4")->setChecked(s.Flag(IdeSettings::SmartTabbing));
    Memo1->TabBehavior = s.Flag(IdeSettings::SmartTabbing) ? tbSmart : tbFixed;
    Action("Auto Load Newer &File")->setChecked(s.Flag(IdeSettings::AutoLoadNewer));
    Memo1->SetTabScale(s[IdeSettings::TabWidth]);
    Action("Auto Inden&t        F5")->setChecked(s.Flag(IdeSettings::AutoIndent));
    rememberEditorBounds = s.Flag(IdeSettings::RememberEditorBounds);
    Action("Selection Goes to &Help Screen")->setChecked(s.Flag(IdeSettings::SelectionToHelp));
    recentLimit = s[IdeSettings::RecentLimit];
    marginAlwaysOn = s.Flag(IdeSettings::MarginAlwaysOn);
    Memo1->SetGutterShowLines(s.Flag(IdeSettings::GutterLineNumbers));
    // The gutter is forced on when the margin is always on or line numbers are shown, since the
    // numbers appear in it.
    Memo1->SetGutter(s.Flag(IdeSettings::GutterShown) || marginAlwaysOn || Memo1->GutterShowLines());
    lineNumbersButton->setChecked(Memo1->GutterShowLines());
    lineNumbersButton->setText(Memo1->GutterShowLines() ? "Ln#" : "   ");
    IdeSettingsFile::ApplyToPainter(s, sxPainter1);
    Memo1->SetGutterWidth(s[IdeSettings::GutterWidth]);
    if (rememberEditorBounds) {
        const QRect bounds(s[IdeSettings::EditorLeft], s[IdeSettings::EditorTop], s[IdeSettings::EditorWidth],
            s[IdeSettings::EditorHeight]);
        // Bounds that no screen shows would put the window out of reach.
        bool visible = false;
        for (const QScreen* screen : QGuiApplication::screens())
            visible = visible || screen->geometry().intersects(bounds);
        // Example: bounds at 5000, 5000 meet no screen of a single 1920x1080 display and are
        // dropped, as is any width or height under 100.
        if (visible && bounds.width() >= 100 && bounds.height() >= 100) {
            setGeometry(bounds);
            // This stops showEvent from centring the window over the bounds just restored.
            boundsRestored = true;
        }
    }
    if (CodesHelpForm && s.Flag(IdeSettings::RememberHelpBounds) && s[IdeSettings::HelpWidth] >= 100
        && s[IdeSettings::HelpHeight] >= 100)
        CodesHelpForm->SetBoundsFromSettings(QRect(s[IdeSettings::HelpLeft], s[IdeSettings::HelpTop],
                                                 s[IdeSettings::HelpWidth], s[IdeSettings::HelpHeight]),
            s[IdeSettings::HelpTreeWidth]);
    // A file opened before the settings came (the one named on the command
    // line) stays in the list, as its newest entry.
    const std::vector<AnsiString> openedBefore = recentFiles;
    recentFiles.clear();
    // Both lists are added oldest-first, the file opened before last: settings [a, b] and opened
    // [c] add b, a, then c.
    for (auto name = s.recentFiles.rbegin(); name != s.recentFiles.rend(); ++name)
        AddRecentFile(*name);
    for (auto name = openedBefore.rbegin(); name != openedBefore.rend(); ++name)
        AddRecentFile(*name);
    // Set only after every value, the recent list included, is applied.
    settingsLoaded = true;
}
