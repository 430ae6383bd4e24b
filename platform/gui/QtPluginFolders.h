#pragma once

#include <memory>
#include <utility>

// Where Qt may load plugins from. Left to itself, Qt looks for them in the
// folder it was built with, the folders of QT_PLUGIN_PATH and the running
// executable's own folder, and reads a qt.conf beside the executable, which
// may point its plugin folder anywhere. A program kept in a folder that
// others may write (a shared folder, a stand-alone executable in /tmp) would
// then run, as the user who starts it, whatever platform, theme, style,
// accessibility or picture format plugin another user put beside it. Every
// application object is made here instead: Qt takes its plugins from its own
// folder and the folders of QT_PLUGIN_PATH (the user's own choice) alone, and
// reads no qt.conf but the one compiled into this file's library, which
// keeps the folders Qt was built with.
namespace platform {

// While it lives, the application object that the thread which made it
// constructs never looks into the executable's folder; once it is gone the
// application's plugin folders are those above. Make the application in its
// lifetime, on the same thread (as MakeQtApplication does).
class QtPluginFolders {
public:
    QtPluginFolders();
    ~QtPluginFolders();
    QtPluginFolders(const QtPluginFolders&) = delete;
    QtPluginFolders& operator=(const QtPluginFolders&) = delete;
};

// Makes the application object (QApplication, or a class derived from it)
// with `arguments`, on the plugin folders above.
template <class Application, class... Arguments>
std::unique_ptr<Application> MakeQtApplication(Arguments&&... arguments)
{
    const QtPluginFolders folders;
    return std::make_unique<Application>(std::forward<Arguments>(arguments)...);
}

} // namespace platform
