#include "platform/WindowModule.h"

#include "platform/MessageBoxes.h"
#include "platform/ModuleFiles.h"
#include "platform/Termination.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

WindowInstaller installer = nullptr;
bool installed = false;

// Global: the module's parts and the modules loaded later (media) share the
// libraries' one copy of Qt Gui's state.
WindowInstaller LoadInstaller()
{
    return reinterpret_cast<WindowInstaller>(FindModuleEntry(windowModuleFile, windowModuleEntry, true));
}

// The folders looked in, and the loader's reason `why` when a module was
// there but could not be loaded (null or empty for none).
AnsiString MissingWindowModuleText(const char* why)
{
    AnsiString text = AnsiString("This program cannot start: it needs the window module of Quorvatine, ")
        + windowModuleFile + ", and none of these folders holds one it can load:";
    for (const std::string& folder : ModuleFolders())
        text += "\r\n    " + folder;
    text += "\r\nInstall Quorvatine on this machine, or copy its modules beside the program.";
    if (why && *why) text += AnsiString("\r\n(") + why + ")";
    return text;
}

} // namespace

void setWindowInstaller(WindowInstaller install)
{
    installer = install;
}

void RequireWindowModule()
{
    if (installed) return;
    // A failure of an earlier load (an optional library) is no reason of this one.
    (void)dlerror();
    WindowInstaller install = installer ? installer : LoadInstaller();
    if (!install) {
        messageBoxes().show(MissingWindowModuleText(dlerror()), "Quorvatine...Error...", MessageFlags::IconError);
        // A signal that closed the box ends the program by that signal.
        EndIfTerminated();
        std::fflush(nullptr);
        std::_Exit(2);
    }
    // Set first: what the installer itself asks for finds the parts there.
    installed = true;
    install();
}

} // namespace platform
