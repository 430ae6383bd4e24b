// The interpreter's tables name members "slots", which Qt's headers define as
// a macro: they come first.
#include "interpreter/Durnix_class.h"

#include "ide/DebugForm.h"
#include "ide/DurnixEditForm.h"
#include "ide/FindForm.h"
#include "ide/Forms.h"
#include "ide/IdeDialogs.h"
#include "ide/IdeSettings.h"
#include "ide/VTableForm.h"
#include "ide/editor/SxEditor.h"
#include "interpreter/ProgramFiles.h"
#include "interpreter/RunHooks.h"
#include "platform/AnsiText.h"
#include "platform/MessageBoxes.h"
#include "screen/ScreenForm.h"
#include "tests/support/FullDisk.h"
#include "tests/support/QtTestApplication.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace Answer = platform::MessageAnswer;

// The run-time screen of these tests. Like the application object it is never
// destroyed: a shown window torn down from a static destructor at exit, after
// Qt's own statics are gone, crashes inside Qt.
TScreenForm& Screen()
{
    // Built once, on first use. TestApplication runs first so the application object exists before
    // any widget is made, and the screen gets a fixed 1024 by 768 desktop instead of the real one.
    static TScreenForm* screen = [] {
        TestApplication();
        auto* form = new TScreenForm;
        form->SetDesktopSize(QSize(1024, 768));
        return form;
    }();
    // The global is set on every call, so code that reads ScreenForm always finds this screen.
    ScreenForm = screen;
    return *screen;
}

std::string Slurp(const std::string& path)
{
    AnsiString bytes;
    // The result of ReadBytes is not checked; callers compare the returned bytes with what they
    // expect.
    ProgramFiles::ReadBytes(path, bytes);
    return bytes;
}

// The editor window over a temporary folder, with scripted dialogs and
// recorded message boxes, on the off-screen run-time screen.
class EditFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Program output and input go to two temporary files instead of a window; Output reads the
        // first one back.
        Screen().SetHeadless(out = std::tmpfile(), in = std::tmpfile());
        platform::setMessageBoxes(&boxes);
        folder = dir.path().toStdString();
        char buffer[4096];
        // The old working folder is saved for TearDown, falling back to the root if getcwd fails,
        // and the test then moves into the temporary folder so relative names land there.
        oldDirectory = ::getcwd(buffer, sizeof buffer) ? buffer : "/";
        (void)::chdir(folder.c_str());
    }

    void Start(const AnsiString& commandLine = {}, const AnsiString& executable = {})
    {
        // Unless a test names an executable, the environment takes itself to live in the temporary
        // folder.
        const AnsiString own = executable.empty() ? folder + "/quorvatine" : executable;
        IdePaths paths = IdePaths::ForExecutable(own);
        // The settings file is placed in the temporary folder, whatever IdePaths chose, so tests
        // read and write only their own settings.
        paths.settingsFile = folder + "/Quorvatine.INI";
        form = std::make_unique<TDurnixEditForm>(paths, dialogs);
        // Set before the window is shown and events are processed; by the time Start returns, a
        // command-line program has run, as the command-line tests check.
        form->SetCommandLine(commandLine);
        form->show();
        Process();
    }

    void TearDown() override
    {
        // The window is destroyed before the message boxes are unregistered and the files it wrote
        // into are closed; the screen is hidden but kept, as Screen requires.
        form.reset();
        platform::setMessageBoxes(nullptr);
        Screen().SetHeadless(nullptr, nullptr);
        Screen().hide();
        std::fclose(out);
        std::fclose(in);
        (void)::chdir(oldDirectory.c_str());
    }

    // Commands started by keys run once the key has been handled.
    static void Process()
    {
        // Several rounds, so a command that a key handler queues, and anything that command queues
        // in turn, gets to run before the test looks.
        for (int k = 0; k < 5; ++k)
            QCoreApplication::processEvents();
    }

    void Key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
        // Sent straight to the editor widget, so no focus or visible window is needed; Process
        // afterwards makes sure the key's command has run when Key returns.
        QApplication::sendEvent(form->Editor(), &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
        QApplication::sendEvent(form->Editor(), &release);
        Process();
    }

    void Type(const QString& s)
    {
        // Letters map onto Qt's key codes, which run in alphabet order from Key_A; anything else
        // goes as Key_Space carrying its own text, so "x" arrives as Key_X with text "x" and "1"
        // as Key_Space with text "1".
        for (QChar c : s)
            Key(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_Space, Qt::NoModifier, QString(c));
    }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string Output()
    {
        // Reading starts from the beginning of the file each time, so every call returns all
        // output so far, not just the newest.
        std::fflush(out);
        std::rewind(out);
        std::string text;
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, out)) > 0)
            text.append(buffer, got);
        return text;
    }

    // Lines are joined with CRLF, as the expected texts show.
    AnsiString Text() const { return form->Editor()->Lines().GetText(); }

    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (const auto& shown : boxes.shown)
            captions.push_back(shown.caption);
        return captions;
    }

    QTemporaryDir dir;
    std::string folder;
    std::string oldDirectory;
    ScriptedIdeDialogs dialogs;
    platform::RecordingMessageBoxes boxes;
    FILE* out = nullptr;
    FILE* in = nullptr;
    std::unique_ptr<TDurnixEditForm> form;
};

TEST_F(EditFormTest, OpenTypeAndSave)
{
    const std::string path = Write("prog.bas", "a = 1\n\tprint a\n");
    Start();
    // A new window starts with one untitled, untouched tab.
    EXPECT_EQ(form->TabCaption(0), "NoName.BAS");
    dialogs.fileNames = { path };
    // Ctrl+O takes its file name from the scripted dialog.
    Key(Qt::Key_O, Qt::ControlModifier);
    // The untouched start tab takes the file.
    ASSERT_EQ(form->TabCount(), 1);
    EXPECT_EQ(form->TabCaption(0), "prog.bas");
    // Panel 4 shows the file's path and panel 3 its modified state, which is empty while the tab
    // is unmodified.
    EXPECT_EQ(form->Panel(4), path);
    EXPECT_EQ(form->Panel(3), "");
    EXPECT_EQ(form->RecentFiles(), (std::vector<AnsiString> { path }));

    Type("x");
    // The star in the caption marks unsaved edits.
    EXPECT_EQ(form->TabCaption(0), "*prog.bas");
    EXPECT_EQ(form->Panel(3), "Modified");
    // An already open file is only selected.
    dialogs.fileNames = { path };
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(form->TabCount(), 1);
    EXPECT_EQ(form->TabCaption(0), "*prog.bas");

    dialogs.fileNames = { path };
    Key(Qt::Key_S, Qt::ControlModifier);
    // The tab character in the file became spaces on loading, as many as the tab width, and lines
    // are written with CRLF: a width of 4 would give "xa = 1\r\n    print a\r\n".
    const int tab = form->Editor()->Lines().TabWidth();
    const std::string saved = Slurp(path);
    EXPECT_EQ(saved, "xa = 1\r\n" + std::string(static_cast<size_t>(tab), ' ') + "print a\r\n");
    EXPECT_EQ(form->TabCaption(0), "prog.bas");
    EXPECT_EQ(form->Panel(3), "");

    // A write that fails keeps the old file and the tab's mark.
    Type("y");
    // This folder does not exist, so the file cannot be created.
    dialogs.fileNames = { folder + "/missing/prog.bas" };
    EXPECT_FALSE(form->SaveClick());
    EXPECT_EQ(boxes.shown.back().text, "Could not create the file " + folder + "/missing/prog.bas");
    EXPECT_EQ(boxes.shown.back().caption, "Quorvatine...Error...");
    EXPECT_EQ(form->TabCaption(0), "*prog.bas");
}

// Records what the window looks like while a program runs.
class RunObserver : public DebugHook {
public:
    TDurnixEditForm* form = nullptr;
    std::vector<bool> runEnabled;
    bool stepping = true;
    bool SteppingOn() const override { return stepping; }
    // Called at each statement while stepping. It records whether the Run command is enabled, and
    // calls Run1Click to check that a second run started from inside the first does nothing.
    void StepAt(int, int, int, const AnsiString&, Variables_Class*, Expression_Class*, const bool&) override
    {
        runEnabled.push_back(form->Action("&Run Program               Ctrl+R")->isEnabled());
        // A second Run while one is on the stack does nothing.
        form->Run1Click();
    }
    int postMortems = 0;
    // Counts post mortems, which the editor asks for after a run ends in an error.
    void PostMortem(Variables_Class*, Expression_Class*) override { ++postMortems; }
};

TEST_F(EditFormTest, RunPrintsAndListsVariables)
{
    const std::string path = Write("run.bas", "a = 5\nb = 2.5\nc = \"x\"\nprint \"hi\"\n");
    Start();
    ASSERT_TRUE(form->OpenFile(path, false));
    RunObserver observer;
    observer.form = form.get();
    RunHooks::SetDebugger(&observer);
    Key(Qt::Key_R, Qt::ControlModifier);
    RunHooks::SetDebugger(nullptr);
    EXPECT_EQ(Output(), "hi\n");
    // Each of the four statements stops here, so at least four states are recorded, and none may
    // show Run enabled.
    ASSERT_GE(observer.runEnabled.size(), 4u);
    EXPECT_EQ(std::count(observer.runEnabled.begin(), observer.runEnabled.end(), true), 0);
    EXPECT_TRUE(form->Action("&Run Program               Ctrl+R")->isEnabled());
    EXPECT_FALSE(form->Running());
    // The list is kept after the run; string values carry quotes.
    EXPECT_EQ(form->VariablesTable(),
        (std::vector<AnsiString> {
            "Integer   a   ___________________________  5",
            "Float     b   ___________________________  2.5",
            "String    c   ___________________________  \"x\"",
        }));
    EXPECT_TRUE(boxes.shown.empty());

    // Ctrl+B shows that list, texts quoted, in the variables window, modally.
    TVTableForm variablesWindow;
    bool modal = false;
    AnsiString shown;
    // The command runs once the key is handled: answer when the window is up.
    QTimer answer;
    // Ctrl+B opens the window modally, so Key does not return until it closes. The timer fires
    // inside that modal loop, records what it sees once the window is visible, and closes it with
    // reject.
    QObject::connect(&answer, &QTimer::timeout, &variablesWindow, [&] {
        if (!variablesWindow.isVisible()) return;
        modal = variablesWindow.isModal();
        shown = variablesWindow.ListText();
        variablesWindow.reject();
    });
    // Fires every 5 ms for the rest of the test; ticks before the window is up do nothing.
    answer.start(5);
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(modal);
    EXPECT_EQ(shown,
        "Integer   a   ___________________________  5\nFloat     b   ___________________________  2.5\n"
        "String    c   ___________________________  \"x\"");
}

TEST_F(EditFormTest, RunErrorSelectsTheLine)
{
    const AnsiString program = "print 1\r\nprint 2\r\nx = 1 + * 2\r\nprint 3\r\n";
    Durnix_Class reference(Screen());
    // The program is run directly first, so the editor's selection can be compared with the error
    // column the interpreter reports for it.
    ASSERT_EQ(reference.Run(program), 0);
    ASSERT_EQ(reference.outcome, 3);
    Start();
    ASSERT_TRUE(form->OpenFile(Write("err.bas", program), false));
    RunObserver observer;
    observer.form = form.get();
    RunHooks::SetDebugger(&observer);
    form->Run1Click();
    RunHooks::SetDebugger(nullptr);
    // The failing statement is on the program's third line: the selection starts at column 0 of
    // row 2 and is as long as the reported error column.
    EXPECT_EQ(form->Editor()->BlockBegin(), (TqzPoint { 0, 2 }));
    EXPECT_EQ(form->Editor()->SelLength(), reference.errorColumn);
    EXPECT_EQ(observer.postMortems, 1);
    // The direct run's box is recorded as well, since SetUp installed the recorder before it ran.
    EXPECT_EQ(Captions(), (std::vector<std::string> { "ERROR----", "ERROR----" }));

    // An error in an included file lies past the editor's last line.
    Write("inc.bas", "sub boom(n)\r\ny = 2 + * n\r\nreturn n\r\n");
    boxes.shown.clear();
    // The error lies in a line of the included file, which has no line in the editor to select.
    ASSERT_TRUE(form->OpenFile(Write("main.bas", "#include \"inc.bas\"\r\ncall boom(1)\r\n"), false));
    form->Run1Click();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text,
        "The error line is within an Include File that cannot be seen\r\nReport the error to the Author of the "
        "Include file you used");
    EXPECT_EQ(boxes.shown[1].caption, "Quorvatine...Error...");
    // Nothing is selected.
    EXPECT_FALSE(form->Editor()->BlockNotEmpty());
}

TEST_F(EditFormTest, TabSwitchingKeepsEachTabsState)
{
    const std::string path = Write("one.bas", "print 1\nprint 11\n");
    Start();
    ASSERT_TRUE(form->OpenFile(path, false));
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(form->TabCount(), 2);
    EXPECT_EQ(form->TabPath(1), "NoName1.BAS");
    Type("abc def");
    // Selects columns 1 to 5 of "abc def", that is "bc d".
    form->Editor()->SetBlockBegin({ 1, 0 });
    form->Editor()->SetBlockEnd({ 5, 0 });

    // Switching tabs brings each tab's text, panels, selection and modified mark along with it.
    form->Tabs()->setCurrentIndex(0);
    EXPECT_EQ(form->CurrentTab(), 0);
    EXPECT_EQ(Text(), "print 1\r\nprint 11");
    EXPECT_EQ(form->Panel(3), "");
    EXPECT_EQ(form->Panel(4), path);

    form->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(Text(), "abc def");
    EXPECT_EQ(form->TabCaption(1), "*NoName1.BAS");
    EXPECT_EQ(form->Panel(3), "Modified");
    EXPECT_EQ(form->Editor()->SelText(), "bc d");
    // The undo list is empty on returning to the tab.
    EXPECT_EQ(form->Editor()->UndoList().Count(), 0);
    Key(Qt::Key_N, Qt::ControlModifier);
    // Untitled names keep counting up, so the next is NoName2.BAS.
    EXPECT_EQ(form->TabPath(2), "NoName2.BAS");

    // Close All Others keeps the selected tab with its state; the other
    // modified tab is asked about.
    form->SelectTab(0);
    // Only the modified untitled tab asks; the untouched one closes silently, so one box and one
    // No are enough.
    boxes.answers = { Answer::No };
    form->CloseAllOthersClick();
    ASSERT_EQ(form->TabCount(), 1);
    EXPECT_EQ(form->TabPath(0), path);
    EXPECT_EQ(Text(), "print 1\r\nprint 11");
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(EditFormTest, TabLimitAndClosing)
{
    Start();
    // Fifty tabs is the limit, reached without a box.
    while (form->TabCount() < 50)
        form->NewClick();
    EXPECT_TRUE(boxes.shown.empty());
    form->NewClick();
    EXPECT_EQ(form->TabCount(), 50);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Too many open files...close some files and try again...");
    EXPECT_EQ(boxes.shown[0].caption, "Quorvatine Error...");
    // Open is refused before its dialog: a file chosen there could not open.
    Key(Qt::Key_O, Qt::ControlModifier);
    // No dialog was shown: the limit is checked before the dialog is opened.
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "Too many open files...close some files and try again...");
    // Close All leaves one fresh untitled tab rather than none.
    form->CloseAllClick();
    EXPECT_EQ(form->TabCount(), 1);
    EXPECT_EQ(form->TabPath(0), "NoName.BAS");

    // Cancel on Close keeps the tab and its text.
    Type("keep");
    boxes.shown.clear();
    boxes.answers = { Answer::Cancel };
    // Ctrl+Q closes the current tab, asking first because it is modified.
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(Text(), "keep");
    EXPECT_EQ(boxes.shown.at(0).text, "NoName.BAS\r\nhas been modified... Do you want to save it?");

    // Three modified tabs: No closes the first asked, Cancel at the second
    // keeps the window open with what is left.
    form->NewClick();
    Type("two");
    form->NewClick();
    Type("three");
    boxes.shown.clear();
    boxes.answers = { Answer::No, Answer::Cancel };
    // close returns false once Cancel is given: the tab answered No is gone, and the others stay,
    // with the window open and NoName1.BAS current.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(form->TabCount(), 2);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->TabPath(form->CurrentTab()), "NoName1.BAS");
    EXPECT_EQ(Text(), "two");
}

TEST_F(EditFormTest, SettingsLoadedAtStartAndSavedAtClose)
{
    IdeSettings stored;
    // Filled from a freshly made painter, then a few values are changed so each can be seen after
    // loading.
    IdeSettingsFile::ReadFromPainter(TsxPainter(), stored);
    stored.SetFlag(IdeSettings::SmartTabbing, false);
    stored.SetFlag(IdeSettings::AutoIndent, true);
    stored.Set(IdeSettings::TabWidth, 3);
    stored.Set(IdeSettings::RecentLimit, 2);
    stored.Set(IdeSettings::FontSize, 12);
    stored.Set(IdeSettings::GutterWidth, 40);
    stored.Set(IdeSettings::HelpTreeWidth, 77);
    // Newest first.
    stored.recentFiles = { "/new.bas", "/mid.bas", "/old.bas" };
    ASSERT_TRUE(IdeSettingsFile::Save(folder + "/Quorvatine.INI", stored));
    Start();
    EXPECT_FALSE(form->SmartTabbing());
    EXPECT_EQ(form->Editor()->TabBehavior, tbFixed);
    EXPECT_EQ(form->Editor()->TabScale(), 3);
    EXPECT_EQ(form->Painter().Font().Size, 12);
    // More names than the limit: the newest ones.
    EXPECT_EQ(form->RecentFiles(), (std::vector<AnsiString> { "/new.bas", "/mid.bas" }));
    // A name with '&' is shown as it is and opens the file it names.
    const std::string odd = Write("R&D.bas", "print 9\n");
    // Added to the recent list, and so to the File menu.
    form->AddRecentFile(odd);
    // The new entry sits second from the end of the File menu's actions.
    QAction* entry = form->FileMenu()->actions().at(form->FileMenu()->actions().size() - 2);
    // The '&' is doubled in the menu text, so it is shown as itself rather than marking a
    // shortcut.
    EXPECT_EQ(entry->text().toStdString(), folder + "/R&&D.bas");
    entry->trigger();
    EXPECT_EQ(form->Panel(4), odd);
    EXPECT_EQ(form->RecentFiles().front(), odd); // opened from the list: not entered again
    EXPECT_EQ(form->RecentFiles().size(), 2u);

    // F4 toggles smart tabbing, which was off since loading.
    Key(Qt::Key_F4);
    EXPECT_TRUE(form->SmartTabbing());
    // Closing writes the settings back to the same file.
    EXPECT_TRUE(form->close());
    IdeSettings written;
    ASSERT_TRUE(IdeSettingsFile::Load(folder + "/Quorvatine.INI", written));
    EXPECT_TRUE(written.Flag(IdeSettings::SmartTabbing));
    EXPECT_EQ(written[IdeSettings::TabWidth], 3);
    EXPECT_EQ(written[IdeSettings::HelpTreeWidth], 77); // belongs to another window: kept
    // With a limit of 2, adding the new file pushed out /mid.bas, and opening it from the list did
    // not add it a second time.
    EXPECT_EQ(written.recentFiles, (std::vector<AnsiString> { odd, "/new.bas" }));
}

TEST_F(EditFormTest, ForeignSettingsFileIsIgnored)
{
    IdeSettings stored;
    stored.Set(IdeSettings::TabWidth, 3);
    AnsiString bytes = IdeSettingsFile::Serialise(stored);
    // Only the first byte is changed; Load then refuses the whole file, so the defaults stay:
    // smart tabbing on and a tab scale of 4.
    bytes[0] = static_cast<char>(0x69); // 4201
    Write("Quorvatine.INI", bytes);
    Start();
    EXPECT_TRUE(form->SmartTabbing());
    EXPECT_EQ(form->Editor()->TabScale(), 4);
}

TEST_F(EditFormTest, KeysAreOneUndoStepEach)
{
    Start();
    // SetText followed by Clear leaves an empty undo list, so each key below is measured alone.
    form->Editor()->SetText("    if x");
    form->Editor()->UndoList().Clear();
    form->Editor()->SetBlockBegin({ 6, 0 });
    // Enter at column 6 splits before " x"; auto-indent copies the line's four spaces, giving five
    // before x.
    Key(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(Text(), "    if\r\n     x");
    // One Ctrl+Z undoes the whole Enter, indent included.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "    if x");

    form->Editor()->SelectAll();
    // F8 indents the selected line by one space.
    Key(Qt::Key_F8);
    EXPECT_EQ(Text(), "     if x");
    // Auto-repeat does not indent again.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_F8, Qt::NoModifier, QString(), true);
    // A release marked as auto-repeat, sent alone, must not indent again.
    QApplication::sendEvent(form->Editor(), &repeat);
    EXPECT_EQ(Text(), "     if x");
    Key(Qt::Key_Z, Qt::ControlModifier);
    // One undo step removes the indent.
    EXPECT_EQ(Text(), "    if x");
}

// Every printable character typed right after an editor command arrives, whichever way the
// command took its own key (an edit action, the window's key handler, a dialog it opened).
TEST_F(EditFormTest, NoTypedCharacterIsLostAfterACommand)
{
    const std::string path = Write("loaded.bas", "' loaded\r\n");
    Start();
    // Hidden, the window spends no time painting the thousands of edits.
    form->hide();
    TsxEditor& editor = *form->Editor();
    // Selects columns 2 to 7 of the first line, "alpha", so copy, cut, find and indent have
    // something to work on.
    auto select = [&] {
        editor.SetBlockBegin({ 2, 0 });
        editor.SetBlockEnd({ 7, 0 });
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        { "select all", [&] { Key(Qt::Key_A, ctrl); } },
        { "copy", [&] { select(), Key(Qt::Key_C, ctrl); } },
        { "cut", [&] { select(), Key(Qt::Key_X, ctrl); } },
        { "paste", [&] { Key(Qt::Key_V, ctrl); } },
        { "undo", [&] { Key(Qt::Key_Z, ctrl); } },
        { "find", [&] { select(), Key(Qt::Key_F, ctrl), form->FindForm()->hide(); } },
        { "find next", [&] { Key(Qt::Key_F3); } },
        { "replace", [&] { select(), Key(Qt::Key_F3, ctrl), form->ReplaceForm()->hide(); } },
        { "replace next", [&] { select(), Key(Qt::Key_F3, Qt::ShiftModifier); } },
        { "indent", [&] { select(), Key(Qt::Key_F8); } },
        { "un-indent", [&] { select(), Key(Qt::Key_F7); } },
        { "enter", [&] { Key(Qt::Key_Return, Qt::NoModifier, "\r"); } },
        { "open a file", [&] { dialogs.fileNames = { path }, Key(Qt::Key_O, ctrl); } },
    };
    // "pha" gives find next and replace next a hit inside alpha.
    form->FindForm()->SetEditorSearchText("pha");
    for (const auto& [name, command] : commands) {
        // Every byte from space up to 0xFF, except DEL and the bytes whose character is a C1
        // control code, is typed after every command.
        for (int code = 0x20; code <= 0xFF; ++code) {
            const char32_t character = platform::byteToCharacter(static_cast<unsigned char>(code));
            if (code == 0x7F || (character >= 0x80 && character < 0xA0)) continue;
            // Reset for each character, so every command starts from the same text with the caret
            // at column 4 of the second line.
            editor.SetText("  alpha beta\r\n  gamma");
            editor.SetBlockBegin({ 4, 1 });
            command();
            // The key code is the character's upper case where that fits in a byte; other
            // characters go as Key_unknown and rely on the event's text.
            const char32_t upper = QChar::toUpper(character);
            const QString text = QString::fromUcs4(&character, 1);
            Key(upper <= 0xFF ? static_cast<int>(upper) : Qt::Key_unknown, Qt::NoModifier, text);
            // The character just left of the caret must be the typed byte, whatever the command
            // moved or replaced.
            const AnsiString& line = editor.Lines()[editor.CaretY()];
            ASSERT_TRUE(
                editor.CaretX() >= 1 && line[static_cast<size_t>(editor.CaretX() - 1)] == static_cast<char>(code))
                << name << ", then " << text.toStdString() << ": " << line;
        }
    }
}

TEST_F(EditFormTest, FindAndReplaceThroughTheDialogs)
{
    Start();
    form->Editor()->SetText("cat dog cat");
    form->Editor()->SetBlockBegin({ 0, 0 });
    form->FindForm()->SetEditorSearchText("CAT");
    // The search ignores case: "CAT" is found at 0.
    Key(Qt::Key_F3);
    EXPECT_EQ(form->Editor()->SelStart(), 0);
    Key(Qt::Key_F3, Qt::AltModifier);
    EXPECT_EQ(form->Editor()->SelStart(), 0);
    // Alt+F3 left the selection at 0; F3 again moves on to the second cat at 8.
    Key(Qt::Key_F3);
    EXPECT_EQ(form->Editor()->SelStart(), 8);

    form->Editor()->SetBlockBegin({ 0, 0 });
    form->ReplaceForm()->SetFindText("cat");
    form->ReplaceForm()->SetReplaceText("bird");
    // The first Shift+F3 only selects the hit; the second replaces it and selects the next cat,
    // now at 9 because "bird" is one letter longer.
    Key(Qt::Key_F3, Qt::ShiftModifier); // finds
    Key(Qt::Key_F3, Qt::ShiftModifier); // replaces the hit, finds the next
    EXPECT_EQ(Text(), "bird dog cat");
    EXPECT_EQ(form->Editor()->SelStart(), 9);
    form->ReplaceForm()->onReplaceAll();
    EXPECT_EQ(Text(), "bird dog bird");
    // The replace dialog's find text has become the editor's search text.
    EXPECT_EQ(form->FindForm()->EditorSearchText(), "cat");

    // The find dialog keeps the editor's and the help window's texts apart.
    form->Editor()->SetBlockBegin({ 0, 0 });
    form->Editor()->SetBlockEnd({ 3, 0 });
    // Ctrl+F takes the selection, "bir", as its search text.
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(form->FindForm()->EditorSearchText(), "bir");
    EXPECT_TRUE(form->FindForm()->isVisible());
    form->FindForm()->FindFirstClick();
    EXPECT_EQ(form->Editor()->SelStart(), 0);
    form->FindForm()->SetMode(TFindForm::Mode::Help);
    form->FindForm()->SetHelpSearchText("help");
    form->FindForm()->hide();
    form->FindForm()->show();
    // Reshown in help mode, the dialog shows the help search text, not the editor's.
    EXPECT_EQ(form->FindForm()->FindTextt->text(), "help");
    form->FindForm()->CancelClick();
}

TEST_F(EditFormTest, BinaryProgramIsHiddenAndRuns)
{
    const std::string path = Write("secret.bas", "print \"secret\"\n");
    Start();
    ASSERT_TRUE(form->OpenFile(path, false));
    dialogs.fileNames = { folder + "/secret_.bas" };
    // Saved under the name from the scripted dialog; the dialog's title is recorded.
    form->SaveBinaryClick();
    EXPECT_EQ(dialogs.shown.back(), "Quorvatine--Save File " + folder + "/secret_.bas");
    form->CloseClick();
    ASSERT_TRUE(form->OpenFile(folder + "/secret_.bas", false));
    // Reopened, the binary is shown as a read-only hidden program of 24 lines that does not
    // contain the source text.
    EXPECT_TRUE(form->HiddenProgramShown());
    EXPECT_TRUE(form->Editor()->ReadOnly());
    EXPECT_EQ(form->Editor()->Lines().Count(), 24);
    EXPECT_EQ(Text().find("secret"), AnsiString::npos);
    // A hidden program cannot be saved.
    EXPECT_FALSE(form->SaveClick());
    // The hidden program survives a visit to another tab.
    form->NewClick();
    EXPECT_FALSE(form->Editor()->ReadOnly());
    form->SelectTab(0);
    EXPECT_TRUE(form->Editor()->ReadOnly());
    EXPECT_EQ(form->Editor()->Lines().Count(), 24);
    // The hidden program still runs its original code.
    form->Run1Click();
    EXPECT_EQ(Output(), "secret\n");
}

TEST_F(EditFormTest, CommandLineFileRunsAtStart)
{
    const std::string path = Write("auto.bas", "print \"started\"\n");
    // The file named on the command line opens and runs at start; the command line is then cleared
    // and the window stays up.
    Start(path);
    EXPECT_EQ(Output(), "started\n");
    EXPECT_EQ(form->Panel(4), path);
    EXPECT_TRUE(form->CommandLine().empty());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(EditFormTest, CommandLineFileEntersTheRecentFilesAboveTheStoredOnes)
{
    IdeSettings stored;
    IdeSettingsFile::ReadFromPainter(TsxPainter(), stored);
    stored.Set(IdeSettings::RecentLimit, 5);
    stored.recentFiles = { "/new.bas", "/old.bas" };
    ASSERT_TRUE(IdeSettingsFile::Save(folder + "/Quorvatine.INI", stored));
    const std::string path = Write("auto.bas", "print 1\n");
    Start(path);
    // The command-line file goes in front of the stored names.
    EXPECT_EQ(form->RecentFiles(), (std::vector<AnsiString> { path, "/new.bas", "/old.bas" }));
}

TEST_F(EditFormTest, CommandLineFileWithAnErrorEndsTheProgram)
{
    const std::string path = Write("bad.bas", "print 1\nx = 1 + * 2\n");
    // An error in the command-line program closes the window; only the error box is shown.
    Start(path);
    Process();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Captions(), std::vector<std::string> { "ERROR----" });

    // A file that cannot be read ends it too, after saying so.
    form.reset();
    boxes.shown.clear();
    Start(folder + "/missing.bas");
    Process();
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(boxes.shown.size(), 1u);
    // A missing command-line file is reported, then the window closes.
    EXPECT_EQ(boxes.shown[0].text, "Could not open the file " + folder + "/missing.bas");
}

TEST_F(EditFormTest, CreateExeRunsItsProgram)
{
    Write("lib.bas", "sub twice(n)\r\nreturn n * 2\r\n");
    const std::string path = Write("made.bas", "#include \"lib.bas\"\r\ncall twice(21)\r\nprint twice__Result\r\n");
    // Started with the real built executable instead of the made-up path in the temporary folder.
    Start({}, QV_IDE_EXECUTABLE);
    ASSERT_TRUE(form->OpenFile(path, false));
    dialogs.fileNames = { folder + "/made" };
    form->CreateEXEClick();
    // ".Exe" is added to the name typed in the dialog, as its title shows.
    EXPECT_EQ(dialogs.shown.back(), "Quorvatine--Save File " + folder + "/made.Exe");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The EXE has been successfully created");
    EXPECT_EQ(boxes.shown[0].caption, "Quorvatine...Compiler...");
    const std::string made = folder + "/made.Exe";

    // The includes went in when it was made: it runs anywhere, headless too.
    (void)::unlink((folder + "/lib.bas").c_str());
    QProcess process;
    // The extra argument is ignored; the output is the 42 of twice(21), with nothing on the error
    // stream and exit code 0.
    process.start(QString::fromStdString(made), { "--headless", "other-arguments-are-ignored" });
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "42\n");
    EXPECT_EQ(process.readAllStandardError().toStdString(), "");
    EXPECT_EQ(process.exitCode(), 0);

    // Making an executable onto one that runs fails and leaves it alone.
    Write("wait.bas", "input a\r\nprint a\r\n");
    ASSERT_TRUE(form->OpenFile(folder + "/wait.bas", false));
    dialogs.fileNames = { folder + "/wait" };
    form->CreateEXEClick();
    QProcess waiting;
    waiting.start(QString::fromStdString(folder + "/wait.Exe"), { "--headless" });
    // The second executable is left running, waiting for input, while the same file is made again.
    ASSERT_TRUE(waiting.waitForStarted(30000));
    boxes.shown.clear();
    dialogs.fileNames = { folder + "/wait.Exe" };
    form->CreateEXEClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The running file is not replaced; the box names it, and the running program then answers its
    // input as before.
    EXPECT_EQ(boxes.shown[0].text, "Could not create the file " + folder + "/wait.Exe");
    waiting.write("7\n");
    waiting.closeWriteChannel();
    ASSERT_TRUE(waiting.waitForFinished(30000));
    EXPECT_EQ(waiting.readAllStandardOutput().toStdString(), "7\n");

    // Started as the environment, a stand-alone executable runs its own
    // program at once and ends with it.
    form.reset();
    // A one-space command line with the made executable as its own path: the window runs the
    // program inside it, shows it as hidden, and closes.
    Start(" ", made);
    EXPECT_EQ(Output(), "42\n");
    Process();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->HiddenProgramShown());
}

// The environment started in another folder: the includes and the names
// typed in the save dialogs are taken beside the program, as a run takes them.
TEST_F(EditFormTest, ProtectedFormsAreMadeBesideTheProgram)
{
    ASSERT_EQ(::mkdir((folder + "/app").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((folder + "/elsewhere").c_str(), 0755), 0);
    Write("app/lib.bas", "sub twice(n)\r\nreturn n * 2\r\n");
    const std::string path = Write("app/app.bas", "#include \"LIB.BAS\"\r\ncall twice(21)\r\nprint twice__Result\r\n");
    Start({}, QV_IDE_EXECUTABLE);
    (void)::chdir((folder + "/elsewhere").c_str());
    dialogs.fileNames = { path };
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(form->Panel(4), path);

    // A bare name: the executable is made beside the program, not in the current folder.
    dialogs.fileNames = { "app.Exe" };
    form->CreateEXEClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The EXE has been successfully created");
    QProcess process;
    // Run from the app folder, it prints 42, so the include was found beside the program.
    process.start(QString::fromStdString(folder + "/app/app.Exe"), { "--headless" });
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "42\n");

    (void)::chdir((folder + "/elsewhere").c_str());
    dialogs.fileNames = { "app_.bas" };
    form->SaveBinaryClick();
    // The binary's bare name also resolves beside the program.
    EXPECT_EQ(dialogs.shown.back(), "Quorvatine--Save File " + folder + "/app/app_.bas");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "/app/app_.bas")));
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(EditFormTest, SaveOntoAnotherTabsFile)
{
    const std::string a = Write("a.bas", "a\n");
    const std::string b = Write("b.bas", "b\n");
    Start();
    ASSERT_TRUE(form->OpenFile(a, false));
    ASSERT_TRUE(form->OpenFile(b, false));
    Type("x");
    // Saving b's tab onto a's file closes a's unmodified tab.
    dialogs.fileNames = { a };
    // Saving b's text onto a.bas replaces a's unmodified tab, leaving one tab on a.bas.
    ASSERT_TRUE(form->SaveClick());
    ASSERT_EQ(form->TabCount(), 1);
    EXPECT_EQ(form->TabPath(0), a);
    EXPECT_EQ(Slurp(a), "xb\r\n");

    // A modified tab on the target refuses the save.
    ASSERT_TRUE(form->OpenFile(b, false));
    Type("y");
    form->SelectTab(0);
    Type("z");
    boxes.shown.clear();
    dialogs.fileNames = { b };
    // The other tab on b.bas is modified, so the save onto it is refused with one box and nothing
    // written.
    EXPECT_FALSE(form->SaveClick());
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(form->TabCount(), 2);
    EXPECT_EQ(Slurp(b), "b\n");
}

TEST_F(EditFormTest, SaveAllWritesTitledModifiedTabs)
{
    const std::string a = Write("a.bas", "a\n");
    const std::string b = Write("b.bas", "b\n");
    Start();
    ASSERT_TRUE(form->OpenFile(a, false));
    Type("1");
    ASSERT_TRUE(form->OpenFile(b, false));
    form->NewClick();
    Type("new");
    form->SelectTab(1);
    Type("2");
    boxes.answers = { Answer::Yes };
    // F10 saves all; the one box shown is answered Yes.
    Key(Qt::Key_F10);
    EXPECT_EQ(Slurp(a), "1a\r\n");
    EXPECT_EQ(Slurp(b), "2b\r\n");
    EXPECT_EQ(form->TabCaption(0), "a.bas");
    EXPECT_EQ(form->TabCaption(1), "b.bas");
    // The untitled tab is left modified, and no name is asked for it.
    EXPECT_EQ(form->TabCaption(2), "*NoName2.BAS");
    EXPECT_EQ(form->Panel(3), "");
    EXPECT_EQ(boxes.shown.size(), 1u);
    // Unasked for the untitled tab's name: it keeps its text and mark.
    form->SelectTab(2);
    EXPECT_EQ(Text(), "new");
}

TEST_F(EditFormTest, AFullDiskLosesNothing)
{
    const std::string prog = Write("prog.bas", "print 1\r\n");
    const std::string other = Write("other.bas", "print 2\r\n");
    const std::string binary = Write("prog_.bas", "old binary");
    const std::string executable = Write("made.Exe", "old executable");
    IdeSettings stored;
    stored.recentFiles = { "/kept.bas" };
    ASSERT_TRUE(IdeSettingsFile::Save(folder + "/Quorvatine.INI", stored));
    const std::string settings = Slurp(folder + "/Quorvatine.INI");
    Start({}, QV_IDE_EXECUTABLE);
    ASSERT_TRUE(form->OpenFile(other, false));
    Type("x");
    ASSERT_TRUE(form->OpenFile(prog, false));
    Type("y");

    // Room for a few bytes: every write starts, none can end.
    FullDisk disk(3);
    // Checks that the last box names the path and caption of a failed write, then clears the list
    // so each step starts with none.
    const auto failed = [&](const std::string& path) {
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown.back().text, "Could not create the file " + path);
        EXPECT_EQ(boxes.shown.back().caption, "Quorvatine...Error...");
        boxes.shown.clear();
    };
    dialogs.fileNames = { prog };
    EXPECT_FALSE(form->SaveClick());
    failed(prog);
    EXPECT_EQ(form->Panel(3), "Modified");

    boxes.answers = { Answer::Yes };
    form->SaveAllClick();
    // Three boxes: the one answered Yes, then one failure for each titled modified tab, in tab
    // order.
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[1].text, "Could not create the file " + other);
    failed(prog);
    EXPECT_EQ(form->TabCaption(0), "*other.bas");
    EXPECT_EQ(form->TabCaption(1), "*prog.bas");
    // Failed writes leave both files as they were.
    EXPECT_EQ(Slurp(prog), "print 1\r\n");
    EXPECT_EQ(Slurp(other), "print 2\r\n");

    dialogs.fileNames = { binary };
    form->SaveBinaryClick();
    failed(binary);
    EXPECT_EQ(Slurp(binary), "old binary");

    dialogs.fileNames = { executable };
    form->CreateEXEClick();
    failed(executable);
    EXPECT_EQ(Slurp(executable), "old executable");

    // Closing without saving the tabs: the settings file stays as it was,
    // and the close, which goes on, says so as a failed save does.
    boxes.answers = { Answer::No, Answer::No };
    // No to both tabs; the close still goes ahead.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(Slurp(folder + "/Quorvatine.INI"), settings);
    // Two questions and then the failed settings write.
    ASSERT_EQ(boxes.shown.size(), 3u);
    failed(folder + "/Quorvatine.INI");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The failed writes left no extra files: only the five that were there before remain.
    EXPECT_EQ(names, (std::vector<std::string> { "Quorvatine.INI", "made.Exe", "other.bas", "prog.bas", "prog_.bas" }));
}

TEST_F(EditFormTest, SavingThroughALinkKeepsTheLink)
{
    const std::string real = Write("real.bas", "print 1\r\n");
    std::filesystem::create_symlink(real, folder + "/link.bas");
    Start();
    ASSERT_TRUE(form->OpenFile(folder + "/link.bas", false));
    Type("x");
    dialogs.fileNames = { folder + "/link.bas" };
    ASSERT_TRUE(form->SaveClick());
    // The save writes through the link to its target instead of replacing the link.
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/link.bas"));
    EXPECT_EQ(Slurp(real), "xprint 1\r\n");
}

TEST_F(EditFormTest, NewerFileOnDiskAtRun)
{
    const std::string path = Write("disk.bas", "print 1\n");
    Start();
    ASSERT_TRUE(form->OpenFile(path, false));
    // Newer on disk, unmodified, auto load on: reloaded without a question.
    Write("disk.bas", "print 2\n");
    // The file is newer on disk and the tab unmodified, so Run reloads it without a question and
    // prints 2.
    form->Run1Click();
    EXPECT_EQ(Output(), "2\n");
    EXPECT_TRUE(boxes.shown.empty());

    // Modified in the editor: asked even with auto load on; Cancel runs nothing.
    Type("'");
    Write("disk.bas", "print 3\n");
    boxes.answers = { Answer::Cancel };
    // Cancel runs nothing, and the editor keeps "'print 2".
    form->Run1Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "File on Disk is newer than file in Editor.\nDo you want to load newer file?");
    EXPECT_EQ(boxes.shown[0].caption, "Quorvatine Message...");
    EXPECT_EQ(Output(), "2\n");
    EXPECT_EQ(Text(), "'print 2");
    // Yes reloads and clears the undo list.
    boxes.answers = { Answer::Yes };
    form->Run1Click();
    // Output accumulates: 2 from the first run, then 3.
    EXPECT_EQ(Output(), "2\n3\n");
    EXPECT_EQ(Text(), "print 3");
    EXPECT_EQ(form->Editor()->UndoList().Count(), 0);
}

TEST_F(EditFormTest, ClosingDuringARunStopsItFirst)
{
    const std::string path = Write("loop.bas", "n = 0\nwhile 1\nn = n + 1\nwend\n");
    Start();
    ASSERT_TRUE(form->OpenFile(path, false));
    // The timer fires while the endless loop runs; the close is held back until Run1Click returns.
    QTimer::singleShot(50, form.get(), [this] { form->close(); });
    form->Run1Click();
    EXPECT_TRUE(form->isVisible());
    Process();
    // The close, held back during the run, now takes place.
    EXPECT_FALSE(form->isVisible());
}

// A termination signal closes the editor with no question, whether idle or
// running a program (the run stops first), even with unsaved edits and a box
// on the screen; the settings are saved as at any close.
TEST_F(EditFormTest, ASignalClosesWithoutAQuestion)
{
    const std::string path = Write("loop.bas", "n = 0\nwhile 1\nn = n + 1\nwend\n");
    // Tried idle and running, each with a fresh window and the settings file removed, so its
    // return shows the close wrote it.
    for (const bool running : { false, true }) {
        SCOPED_TRACE(running ? "running" : "idle");
        std::remove((folder + "/Quorvatine.INI").c_str());
        Start();
        Type("unsaved");
        ASSERT_TRUE(form->OpenFile(path, false));
        boxes.shown.clear();
        if (running) {
            QTimer::singleShot(50, form.get(), [this] { form->CloseOnSignal(); });
            form->Run1Click();
            Process();
        } else {
            form->CloseOnSignal();
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_TRUE(std::filesystem::exists(folder + "/Quorvatine.INI"));
    }
    // A settings save that fails then shows no box either: the close goes on.
    Start();
    {
        FullDisk disk(3);
        boxes.shown.clear();
        // With the settings write failing, the close still goes on without a box.
        form->CloseOnSignal();
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST_F(EditFormTest, ClosingEndsAWaitInTheDebugWindow)
{
    const std::string path = Write("steps.bas", "stepping\nprint 1\nprint 2\n");
    Start();
    ASSERT_TRUE(form->OpenFile(path, false));
    TVTableForm variablesWindow;
    TDebugForm debugWindow(variablesWindow);
    DebugWindowHook hook(debugWindow);
    RunHooks::SetDebugger(&hook);
    int waits = 0;
    debugWindow.onWait = [&] {
        ++waits;
        // Closing at the stop ends the wait and the run.
        form->close();
    };
    form->Run1Click();
    RunHooks::SetDebugger(nullptr);
    // The statement it waited at still runs; the run stops before the next.
    EXPECT_EQ(waits, 1);
    // print 1 still runs; print 2 does not.
    EXPECT_EQ(Output(), "1\n");
    EXPECT_FALSE(debugWindow.isVisible());
    Process();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(EditFormTest, AnOpenVariablesWindowShowsHowTheRunEnded)
{
    const std::string path = Write("steps.bas", "stepping\nx = 3\nx = 15\ns = \"end\"\n");
    Start();
    ASSERT_TRUE(form->OpenFile(path, false));
    TVTableForm variablesWindow;
    ASSERT_EQ(VTableForm, &variablesWindow);
    TDebugForm debugWindow(variablesWindow);
    DebugWindowHook hook(debugWindow);
    RunHooks::SetDebugger(&hook);
    AnsiString atStop;
    int waits = 0;
    debugWindow.onWait = [&] {
        // Stopped before x = 15: look at the variables, then stop stepping.
        if (++waits < 2) return debugWindow.StepBtnClick();
        // At the second stop x is still 3; the variables window opened here is left open.
        debugWindow.ViewVTableClick();
        atStop = variablesWindow.ListText();
        debugWindow.DebugOffBtnClick();
    };
    form->Run1Click();
    RunHooks::SetDebugger(nullptr);
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(atStop, "Integer   x   ___________________________  3");
    EXPECT_TRUE(variablesWindow.isVisible());
    // Once the run ends, the open window shows the final values, strings quoted.
    EXPECT_EQ(variablesWindow.ListText(),
        "Integer   x   ___________________________  15\nString    s   ___________________________  \"end\"");
    variablesWindow.hide();
}

TEST_F(EditFormTest, PrintGoesThroughThePrintDialogToThePrinter)
{
    std::string program;
    for (int k = 1; k <= 200; ++k)
        program += "print " + std::to_string(k) + "\r\n";
    const std::string path = Write("long.bas", program);
    Start();
    ASSERT_TRUE(form->OpenFile(path, false));
    const QString pdf = QString::fromStdString(folder + "/out.pdf");
    // The text keeps clear of the paper's edge by the page layout's margins.
    const QMarginsF margins = form->Printer().pageLayout().margins(QPageLayout::Millimeter);
    // 20 mm on every side.
    EXPECT_EQ(margins, QMarginsF(20, 20, 20, 20));
    form->Printer().setOutputFormat(QPrinter::PdfFormat);
    form->Printer().setOutputFileName(pdf);
    auto pages = [&] {
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly)) return -1;
        // Counts page objects, "/Type /Page" but not "/Pages", and returns -1 when no PDF was
        // written.
        return static_cast<int>(QString::fromLatin1(file.readAll()).count(QRegularExpression("/Type\\s*/Page[^s]")));
    };

    // Cancelled, nothing is printed.
    Key(Qt::Key_P, Qt::ControlModifier);
    // With no scripted choice the print dialog is recorded but nothing is printed, so no PDF
    // exists.
    EXPECT_EQ(dialogs.shown, (std::vector<AnsiString> { "Print" }));
    EXPECT_EQ(pages(), -1);

    dialogs.printChoices = { PrintChoice {} };
    Key(Qt::Key_P, Qt::ControlModifier);
    // A default choice prints everything: 200 lines take at least two pages.
    const int all = pages();
    EXPECT_GE(all, 2);

    PrintChoice second;
    second.range = PrintChoice::Range::Pages;
    // Only page 2 is asked for, giving a one-page PDF.
    second.fromPage = second.toPage = 2;
    dialogs.printChoices = { second };
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(pages(), 1);
}

} // namespace
