// The editor window's file tabs and file commands.
// The interpreter's tables name members "slots", which Qt's headers define as
// a macro: they come first.
#include "interpreter/Durnix_class.h"

#include "ide/DurnixEditForm.h"
#include "ide/Forms.h"

#include "ide/EditCommands.h"
#include "ide/IdeDialogs.h"
#include "ide/editor/SxEditor.h"
#include "interpreter/ProgramFiles.h"
#include "interpreter/ProtectedPrograms.h"
#include "platform/AnsiText.h"
#include "platform/FileReplace.h"
#include "platform/MessageBoxes.h"
#include "runner/ExecutableImage.h"
#include "screen/ScreenForm.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

constexpr const char* openFilter = "Durnix (*.BAS *.bas);;Text Files (*.TXT *.txt);;All Files (*)";
constexpr const char* saveFilter = "Quorvatine (*.BAS *.bas);;Text Files (*.TXT *.txt);;All Files (*)";
constexpr const char* errorCaption = "Quorvatine...Error...";

namespace MessageAnswer = platform::MessageAnswer;
namespace MessageFlags = platform::MessageFlags;

int Box(const AnsiString& text, const char* caption, int flags)
{
    return platform::messageBoxes().show(text, caption, flags);
}

// File names are file-system bytes; widgets show them decoded, with '&'
// doubled so that no mnemonic is made of it.
QString Shown(const AnsiString& name)
{
    // decodeName turns the file-system bytes into a QString, and each '&' is doubled so that a
    // widget shows it as it is. For example, "R&D.bas" is set as "R&&D.bas" and appears as
    // "R&D.bas". TabCaption undoes the doubling.
    return QFile::decodeName(QByteArray::fromStdString(name)).replace('&', "&&");
}

AnsiString CurrentDirectory()
{
    // When getcwd fails (the path is longer than the buffer, or the directory is gone), "." is
    // returned, so callers still get a relative directory to use.
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? AnsiString(buffer) : AnsiString(".");
}

AnsiString Absolute(const AnsiString& name)
{
    // An empty name and a name starting with '/' come back unchanged; any other name is joined to
    // the working directory, e.g. "prog.bas" in /home/u becomes "/home/u/prog.bas".
    if (name.empty() || name[0] == '/') return name;
    return CurrentDirectory() + "/" + name;
}

// A text kept in a record (lines joined by CR LF) as a file holds it.
AnsiString FileTextOf(const AnsiString& text)
{
    // An empty text stays empty; any other text gets one closing CR LF, so a record text "A\r\nB"
    // is written as "A\r\nB\r\n".
    return text.empty() ? text : text + "\r\n";
}

// These lines stand in the editor in place of a binary program's text; ShowProgramInEditor joins
// them with CR LF and makes the editor read-only.
const char* const hiddenProgramNotice[] = {
    "/*****************************************************************************",
    "The Quorvatine file you have loaded is a binary file created by the",
    "program's author. It will run exactly like a normal file except you",
    "cannot view or change the source code.",
    "",
    "Just press the RUN PROGRAM Speed Button or choose the 'Run Program' menu",
    "option under the 'Run' main menu, or press Ctrl+R.",
    "",
    "This feature of Quorvatine allows programmers to distribute their programs",
    "to end-users without revealing the source code. There are many reasons a",
    "programmer may wish to not share the source code. However, we suggest you",
    "share programs using standard files so that others can learn from your code.",
    "",
    "If the program causes an error, it will indicate the nature of the error",
    "and the line number, but you will not be able to see the offending line, ",
    "since this is a binary file. Report the error message and line number to ",
    "the author of the program. Authors should study the Quorvatine HELP pages",
    "to see how to create binary files as well as how to prevent run-time errors",
    "such as missing or misplaced bitmaps or sound files.",
    "",
    "The Quorvatine HELP file describes how to setup the Microsoft Windows OS",
    "so that programs can be run directly from the .BAS files without having to",
    "load and run them from within the IDE.",
    "*****************************************************************************/",
};

} // namespace

int TDurnixEditForm::TabCount() const
{
    // The tab bar's count is taken as the number of tabs; records grows and shrinks alongside it.
    return TabControl1->count();
}

AnsiString TDurnixEditForm::TabPath(int i) const
{
    // The current tab's record is out of date until StoreTabState runs, so its path comes from
    // currentPath; every other tab's path comes from its record.
    return i == current ? currentPath : records[static_cast<size_t>(i)].path;
}

AnsiString TDurnixEditForm::TabCaption(int i) const
{
    // Reverses Shown: the doubled '&' becomes single again and the text is encoded back to
    // file-system bytes, keeping any modified mark that Caption put in.
    return QFile::encodeName(TabControl1->tabText(i).replace("&&", "&")).toStdString();
}

void TDurnixEditForm::SetCurrentPath(const AnsiString& path)
{
    currentPath = path;
    panels[4]->setText(QFile::decodeName(QByteArray::fromStdString(path)));
}

AnsiString TDurnixEditForm::CurrentFileText() const
{
    // For a hidden program the editor holds the notice, so the real text comes from
    // hiddenProgramText.
    return hiddenProgram ? hiddenProgramText : EditCommands::FileText(*Memo1);
}

void TDurnixEditForm::EditorChanged()
{
    // Only the first change after a load or save does anything; loadingText keeps text that a
    // command sets from counting as an edit.
    if (loadingText || modified) return;
    modified = true;
    panels[3]->setText("Modified");
    TabControl1->setTabText(current, Shown(TabNames::Caption(currentPath, true)));
}

void TDurnixEditForm::MarkUnmodified()
{
    modified = false;
    // The editor's own modified flag is cleared as well, so the two flags agree.
    Memo1->SetModified(false);
    panels[3]->setText(QString());
    TabControl1->setTabText(current, Shown(TabNames::Caption(currentPath, false)));
}

void TDurnixEditForm::ShowProgramInEditor(const AnsiString& text)
{
    // loadingText covers the whole replacement so EditorChanged ignores it. Read-only is lifted
    // before the text changes and set again afterwards from hiddenProgram.
    loadingText = true;
    Memo1->SetReadOnly(false);
    if (hiddenProgram) {
        AnsiString notice;
        for (const char* line : hiddenProgramNotice)
            notice += AnsiString(line) + "\r\n";
        Memo1->SetText(notice);
    } else {
        Memo1->SetText(text);
    }
    Memo1->SetReadOnly(hiddenProgram);
    // The undo list is cleared so undo cannot bring back another tab's text, and the caret goes to
    // the start.
    Memo1->UndoList().Clear();
    Memo1->SetModified(false);
    Memo1->SetBlockBegin({ 0, 0 });
    Memo1->FullUpdate();
    loadingText = false;
}

// --- Tab records ---

void TDurnixEditForm::StoreTabState()
{
    // This must run before current changes; otherwise the outgoing tab's edits, which exist only
    // in the editor, are lost.
    OpenFiles_S& record = records[static_cast<size_t>(current)];
    record.path = currentPath;
    // A hidden program's record keeps the program text, not the notice the editor shows.
    record.text = hiddenProgram ? hiddenProgramText : Memo1->Lines().GetText();
    record.caretX = Memo1->CaretX();
    record.caretY = Memo1->CaretY();
    record.selStart = Memo1->SelStart();
    record.selLength = Memo1->SelLength();
    record.modified = modified;
    record.hidden = hiddenProgram;
    record.diskTime = diskTime;
}

void TDurnixEditForm::RestoreTabState(int index)
{
    const OpenFiles_S& record = records[static_cast<size_t>(index)];
    SetCurrentPath(record.path);
    // hiddenProgram is set before ShowProgramInEditor, because that method uses it to choose
    // between the notice and the text.
    hiddenProgram = record.hidden;
    hiddenProgramText = record.hidden ? record.text : AnsiString();
    ShowProgramInEditor(record.text);
    modified = record.modified;
    panels[3]->setText(modified ? "Modified" : "");
    // A saved selection takes priority; without one, only the caret position is restored.
    if (record.selLength > 0) {
        Memo1->SetSelStart(record.selStart);
        Memo1->SetSelLength(record.selLength);
    } else {
        Memo1->SetBlockBegin({ record.caretX, record.caretY });
    }
    diskTime = record.diskTime;
    // The caption is rebuilt so that its modified mark matches the record.
    TabControl1->setTabText(index, Shown(TabNames::Caption(record.path, modified)));
}

void TDurnixEditForm::TabChanged(int index)
{
    // Returns on -1, which an empty bar reports, and on the tab already showing; reloading that
    // tab would reset its undo list.
    if (index < 0 || index == current) return;
    StoreTabState();
    current = index;
    RestoreTabState(index);
    Memo1->setFocus();
}

void TDurnixEditForm::SelectTab(int index)
{
    if (index < 0 || index >= TabCount()) return;
    {
        // Signals are blocked so TabChanged does not swap the tabs a second time. With index equal
        // to current, the call only moves the bar, which close commands rely on after removing
        // tabs.
        const QSignalBlocker blocker(TabControl1);
        TabControl1->setCurrentIndex(index);
    }
    if (index != current) {
        StoreTabState();
        current = index;
        RestoreTabState(index);
    }
}

void TDurnixEditForm::AddTab(const AnsiString& path)
{
    // The new record is blank and is filled by StoreTabState at the next switch; blocked signals
    // keep the added tab away from TabChanged.
    OpenFiles_S record;
    record.path = path;
    records.push_back(record);
    const QSignalBlocker blocker(TabControl1);
    TabControl1->addTab(Shown(TabNames::WithoutFolder(path)));
}

int TDurnixEditForm::TabShowing(const AnsiString& path) const
{
    // Uses an exact string comparison, so a path matches only as Absolute spelled it.
    for (int i = 0; i < TabCount(); ++i)
        if (TabPath(i) == path) return i;
    return -1;
}

bool TDurnixEditForm::RoomForAnotherTab()
{
    // Every command that adds a tab asks this first; once TabNames::MaxTabs tabs are open, a box
    // shows and false is returned.
    if (TabCount() < TabNames::MaxTabs) return true;
    Box("Too many open files...close some files and try again...", "Quorvatine Error...", MessageFlags::IconError);
    return false;
}

void TDurnixEditForm::ResetStartTab()
{
    // One blank record named StartName is left, which OpenFile recognises as a start tab it may
    // reuse.
    records.assign(1, OpenFiles_S());
    current = 0;
    hiddenProgram = false;
    hiddenProgramText.clear();
    loadingText = true;
    Memo1->SetReadOnly(false);
    Memo1->Clear();
    Memo1->UndoList().Clear();
    loadingText = false;
    diskTime = 0;
    SetCurrentPath(TabNames::StartName);
    MarkUnmodified();
    Memo1->SetBlockBegin({ 0, 0 });
}

// --- New, Open ---

void TDurnixEditForm::NewClick()
{
    if (!RoomForAnotherTab()) return;
    std::vector<AnsiString> names;
    for (int i = 0; i < TabCount(); ++i)
        names.push_back(TabPath(i));
    // NewTabName is given every tab's path and the tab count.
    const AnsiString name = TabNames::NewTabName(names, TabCount());
    // The outgoing tab is stored before AddTab; only then does current move to the new last index.
    StoreTabState();
    AddTab(name);
    current = TabCount() - 1;
    {
        const QSignalBlocker blocker(TabControl1);
        TabControl1->setCurrentIndex(current);
    }
    hiddenProgram = false;
    hiddenProgramText.clear();
    loadingText = true;
    Memo1->SetReadOnly(false);
    Memo1->Clear();
    Memo1->UndoList().Clear();
    loadingText = false;
    diskTime = 0;
    SetCurrentPath(name);
    MarkUnmodified();
    Memo1->setFocus();
}

bool TDurnixEditForm::OpenFile(const AnsiString& given, bool fromRecent)
{
    AnsiString name = given;
    if (name.empty()) {
        // Refused before the dialog: a file chosen there could not be opened.
        if (!RoomForAnotherTab()) return false;
        name = dialogs.OpenFileName("Quorvatine--File Open", openFilter, CurrentDirectory());
        if (name.empty()) return false;
    }
    name = Absolute(name);
    // A file that is already open is only brought forward and is not read again.
    const int showing = TabShowing(name);
    if (showing >= 0) {
        SelectTab(showing);
        Memo1->setFocus();
        return true;
    }
    // A start tab that was never edited takes the opened file instead of staying beside it. It
    // must be at index 0, unmodified, and still named StartName. For example, opening a.bas at
    // start-up leaves one tab.
    const bool untouchedStart = current == 0 && !modified && currentPath == TabNames::StartName;
    if (!untouchedStart) {
        if (!RoomForAnotherTab()) return false;
        StoreTabState();
        AddTab(name);
        current = TabCount() - 1;
        const QSignalBlocker blocker(TabControl1);
        TabControl1->setCurrentIndex(current);
    }
    // A failed read still leaves the tab carrying the name; false tells the caller.
    const bool read = LoadEditorFile(name, fromRecent);
    Memo1->setFocus();
    return read;
}

bool TDurnixEditForm::LoadEditorFile(const AnsiString& name, bool fromRecent)
{
    const bool read = ReadProgramFile(name, fromRecent);
    // The file's age is recorded even when the read failed.
    diskTime = ExecutableImage::FileAgeAsDateTime(name);
    SetCurrentPath(name);
    MarkUnmodified();
    Memo1->SetBlockBegin({ 0, 0 });
    return read;
}

bool TDurnixEditForm::ReadProgramFile(const AnsiString& name, bool fromRecent)
{
    AnsiString text;
    bool binary = false;
    if (ProgramFiles::ReadProgram(name, text, binary) != ProgramFiles::ReadResult::Ok) {
        Box("Could not open the file " + name, errorCaption, MessageFlags::IconError);
        // On a failed read the editor shows "End". When a program was named on the command line,
        // every tab closes and the environment quits instead.
        hiddenProgramText = "End";
        hiddenProgram = false;
        Memo1->SetReadOnly(false);
        if (!commandLine.empty()) {
            CloseAllTabsAndQuit();
        } else {
            ShowProgramInEditor("End");
        }
        return false;
    }
    // A binary file becomes a hidden program: its text is kept in hiddenProgramText and never
    // shown.
    hiddenProgram = binary;
    hiddenProgramText = binary ? text : AnsiString();
    ShowProgramInEditor(text);
    // A file opened from the recent menu leaves the list as it is.
    if (!fromRecent) AddRecentFile(name);
    return true;
}

// --- Save ---

bool TDurnixEditForm::WriteFile(const AnsiString& path, const AnsiString& text)
{
    if (platform::ReplaceFile(path, text)) return true;
    Box("Could not create the file " + path, errorCaption, MessageFlags::IconError);
    return false;
}

void TDurnixEditForm::SaveSettings()
{
    // The old file stays whole (a full disk, a folder gone read-only); the
    // user learns that this session's settings are not kept, once, and the
    // close goes on when the box is closed. A close that a signal asked for
    // says it on standard error instead: nobody may be there to close a box.
    if (IdeSettingsFile::Save(paths.settingsFile, CollectSettings())) return;
    const AnsiString message = "Could not create the file " + paths.settingsFile;
    if (closingOnSignal)
        std::fprintf(stderr, "quorvatine: %s\n", message.c_str());
    else
        Box(message, errorCaption, MessageFlags::IconError);
}

bool TDurnixEditForm::SaveClick()
{
    // A hidden program's text is never written; false also makes CloseCurrentTab keep the tab.
    if (hiddenProgram) return false;
    // The dialog is always shown, starting at the current path; a cancel returns false, which
    // CloseCurrentTab takes as a refused close.
    AnsiString name = dialogs.SaveFileName("Quorvatine--Save File", saveFilter, currentPath);
    if (name.empty()) return false;
    name = Absolute(name);
    // .BAS is added only when the bare file name has no dot: "/x.y/prog" becomes "/x.y/prog.BAS",
    // while "/u/prog.txt" stays as it is.
    if (TabNames::WithoutFolder(name).find('.') == AnsiString::npos) name += ".BAS";
    const int other = TabShowing(name);
    if (other >= 0 && other != current) {
        if (records[static_cast<size_t>(other)].modified) {
            Box(name + "\r\nis open in another tab with unsaved changes; close that tab first.", errorCaption,
                MessageFlags::IconError);
            return false;
        }
        // The other tab shows what is about to be overwritten: it goes.
        records.erase(records.begin() + other);
        const QSignalBlocker blocker(TabControl1);
        TabControl1->removeTab(other);
        // Removing a tab to the left shifts the current index; for example, with current at 3 and
        // other at 1, current becomes 2.
        if (other < current) --current;
        TabControl1->setCurrentIndex(current);
    }
    // The text comes from the editor, because the current tab's record is out of date.
    if (!WriteFile(name, EditCommands::FileText(*Memo1))) return false;
    AddRecentFile(name);
    SetCurrentPath(name);
    MarkUnmodified();
    diskTime = ExecutableImage::FileAgeAsDateTime(name);
    return true;
}

void TDurnixEditForm::SaveAllClick()
{
    if (Box("Are you sure you want to save All files?\r\nAll changed files will be saved without a prompt\r\nDo you "
            "want to proceed?",
            "Quorvatine...", MessageFlags::YesNo | MessageFlags::IconQuestion)
        != MessageAnswer::Yes)
        return;
    // The current tab's edits go into its record first, so the loop writes them too.
    StoreTabState();
    for (int i = 0; i < TabCount(); ++i) {
        OpenFiles_S& record = records[static_cast<size_t>(i)];
        // Untitled tabs wait for Save, which asks for a name; a hidden
        // program's plain text is never written.
        if (!record.modified || record.hidden || TabNames::IsUntitled(record.path)) continue;
        // A failed write has already shown its box; the tab stays modified and the loop goes on.
        if (!WriteFile(record.path, FileTextOf(record.text))) continue;
        record.modified = false;
        record.diskTime = ExecutableImage::FileAgeAsDateTime(record.path);
        AddRecentFile(record.path);
        TabControl1->setTabText(i, Shown(TabNames::Caption(record.path, false)));
    }
    const OpenFiles_S& now = records[static_cast<size_t>(current)];
    // The current tab's own flag and status panel follow its record only when it was saved.
    if (!now.modified && modified) {
        modified = false;
        Memo1->SetModified(false);
        panels[3]->setText(QString());
    }
    diskTime = now.diskTime;
    Memo1->setFocus();
}

// --- Close ---

bool TDurnixEditForm::CloseCurrentTab()
{
    // A hidden program is closed without a question. Yes runs SaveClick, and a cancel in its
    // dialog stops the close.
    if (modified && !hiddenProgram) {
        const int answer = Box(currentPath + "\r\nhas been modified... Do you want to save it?", "Quorvatine...",
            MessageFlags::YesNoCancel | MessageFlags::IconQuestion);
        if (answer == MessageAnswer::Cancel) return false;
        if (answer == MessageAnswer::Yes && !SaveClick()) return false;
    }
    // The last tab is never removed; it is reset to the start tab.
    if (TabCount() == 1) {
        ResetStartTab();
        return true;
    }
    records.erase(records.begin() + current);
    {
        const QSignalBlocker blocker(TabControl1);
        TabControl1->removeTab(current);
        // The tab to the left becomes current, except at index 0, where the former tab 1 slides
        // into place. For example, with three tabs and current at 2, current becomes 1.
        if (current > 0) --current;
        TabControl1->setCurrentIndex(current);
    }
    // The new current tab's record is complete, since it was stored when it stopped being current.
    RestoreTabState(current);
    return true;
}

void TDurnixEditForm::CloseClick()
{
    // SelectTab with the current index only brings the bar in line.
    if (CloseCurrentTab()) SelectTab(current);
    Memo1->setFocus();
}

void TDurnixEditForm::CloseAllClick()
{
    // The count is taken once, so the last close resets the start tab; the loop stops at the first
    // refusal.
    for (int n = TabCount(); n > 0; --n)
        if (!CloseCurrentTab()) break;
    SelectTab(current);
    Memo1->setFocus();
}

void TDurnixEditForm::CloseAllOthersClick()
{
    int keep = current;
    // Closing goes from right to left, skipping keep, and keep moves down for each tab closed to
    // its left. For example, with keep 2 of 4, closing 3, 1 and 0 leaves keep at 0. The loop stops
    // when one tab is left.
    for (int k = TabCount() - 1; k >= 0 && TabCount() > 1; --k) {
        if (k == keep) continue;
        SelectTab(k);
        if (!CloseCurrentTab()) break;
        if (k < keep) --keep;
    }
    SelectTab(keep);
    Memo1->setFocus();
}

// --- Protected forms ---

void TDurnixEditForm::SaveBinaryClick()
{
    if (hiddenProgram) return;
    const AnsiString folder = TabNames::Folder(currentPath);
    // The working directory moves to the program's folder and stays there; a failing chdir is
    // ignored.
    if (!folder.empty()) (void)::chdir(folder.c_str());
    AnsiString name = dialogs.SaveFileName("Quorvatine--Save File", saveFilter, TabNames::BinaryFileName(currentPath));
    if (name.empty()) return;
    name = Absolute(name);
    const AnsiString bytes
        = ProtectedPrograms::BinaryFileBytes(EditCommands::FileText(*Memo1), static_cast<unsigned>(std::time(nullptr)));
    if (!platform::ReplaceFile(name, bytes))
        Box("Could not create the file " + name, errorCaption, MessageFlags::IconError);
}

void TDurnixEditForm::CreateEXEClick()
{
    // Nothing happens for a hidden program, or when there is no screen window to build the run on.
    if (hiddenProgram || !ScreenForm) return;
    // The includes are found beside the program, as a run finds them.
    const AnsiString folder = TabNames::Folder(currentPath);
    if (!folder.empty()) (void)::chdir(folder.c_str());
    // The run object is freed on every return.
    auto run = std::make_unique<Durnix_Class>(*ScreenForm);
    if (!run->PrepareCompile(EditCommands::FileText(*Memo1))) {
        Box("Could not compile due to not finding one of the include files", errorCaption, MessageFlags::IconError);
        return;
    }
    const AnsiString name = dialogs.SaveFileName(
        "Quorvatine--Save File", "Executable Files (*.exe *.EXE)", TabNames::ExecutableName(currentPath));
    if (name.empty()) return;
    // The chosen name goes through ExecutableName, as the suggested name did.
    const AnsiString target = TabNames::ExecutableName(Absolute(name));
    if (ExecutableImage::CreateExecutable(
            paths.executable, target, run->programText, static_cast<unsigned>(std::time(nullptr))))
        Box("The EXE has been successfully created", "Quorvatine...Compiler...", MessageFlags::IconInformation);
    else
        Box("Could not create the file " + target, errorCaption, MessageFlags::IconError);
}

// --- Directory and merging ---

void TDurnixEditForm::SetDirectoryClick()
{
    const AnsiString chosen = dialogs.Directory(CurrentDirectory());
    // A cancelled dialog leaves the working directory as it was.
    if (!chosen.empty()) (void)::chdir(chosen.c_str());
}

namespace {
// The lines of a file to merge, as they are on disk: a binary program file's
// plain text is never revealed this way.
bool ReadMergeText(const AnsiString& name, AnsiString& text)
{
    AnsiString bytes;
    // ReadBytes, not ReadProgram, is used, so a binary program is merged as its stored bytes, with
    // only the line ends normalised.
    if (ProgramFiles::ReadBytes(name, bytes) != ProgramFiles::ReadResult::Ok) {
        Box("Could not open the file " + name, errorCaption, MessageFlags::IconError);
        return false;
    }
    text = ProgramFiles::NormaliseLineEnds(bytes);
    return true;
}
} // namespace

void TDurnixEditForm::MergeToEndClick()
{
    if (hiddenProgram) return;
    const AnsiString directory = CurrentDirectory();
    const AnsiString name = dialogs.OpenFileName("Select A File To Merge To The Current File", openFilter, directory);
    AnsiString text;
    if (!name.empty() && ReadMergeText(name, text)) EditCommands::MergeToEnd(*Memo1, text);
    (void)::chdir(directory.c_str());
    Memo1->setFocus();
}

void TDurnixEditForm::MergeAtCursorClick()
{
    if (hiddenProgram) return;
    const AnsiString directory = CurrentDirectory();
    const AnsiString name = dialogs.OpenFileName("Select A File To Merge To The Current File", openFilter, directory);
    AnsiString text;
    if (!name.empty() && ReadMergeText(name, text)) EditCommands::MergeAtCursor(*Memo1, text);
    (void)::chdir(directory.c_str());
    Memo1->setFocus();
}

// --- Recent files ---

void TDurnixEditForm::AddRecentFile(const AnsiString& name)
{
    // A limit of zero or less keeps no list at all. Otherwise the name goes in front and the
    // oldest entries beyond the limit are dropped; for example, a sixth name with a limit of 5
    // pushes out the last one.
    if (recentLimit <= 0) return;
    recentFiles.insert(recentFiles.begin(), name);
    if (static_cast<int>(recentFiles.size()) > recentLimit) recentFiles.resize(static_cast<size_t>(recentLimit));
    RebuildRecentMenu();
}

void TDurnixEditForm::RebuildRecentMenu()
{
    for (QAction* action : recentActions) {
        fileMenu->removeAction(action);
        // deleteLater is used because the action whose trigger led here may still be inside its
        // signal.
        action->deleteLater();
    }
    recentActions.clear();
    if (recentFiles.empty()) return;
    // The separator is kept in recentActions so that the next rebuild removes it too.
    recentActions.push_back(fileMenu->addSeparator());
    for (const AnsiString& name : recentFiles) {
        QAction* action = fileMenu->addAction(Shown(name));
        // The path comes from the list, never back from the caption.
        connect(action, &QAction::triggered, this, [this, name] { OpenFile(name, true); });
        recentActions.push_back(action);
    }
}
