#include "platform/gui/QtPluginFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

// Qt's table of hooks for tools that inspect a running program (debuggers,
// object browsers). It is versioned, and its layout kept, so that such tools,
// built apart from Qt, may rely on it.
extern Q_DECL_IMPORT quintptr qtHookData[];

// The qt.conf compiled in (QtPluginFolders.qrc). Qt looks for ":/qt/etc/qt.conf"
// before it looks beside the executable, and takes the first it finds; the
// registration is named here so that the linker keeps it in every library
// that makes an application.
static void RegisterCompiledQtConf()
{
    Q_INIT_RESOURCE(QtPluginFolders);
}

namespace platform {

namespace {

// Indexes into qtHookData: the number of entries, and the function called at
// the end of every QObject's construction.
constexpr int hookCount = 1;
constexpr int objectAddedHook = 3;
using ObjectAddedHook = void (*)(QObject*);

// The folders plugins are taken from: those of QT_PLUGIN_PATH, in their
// order, then Qt's own, each once and only when it exists. This is the list
// Qt makes itself, less the executable's folder.
QStringList OwnFolders()
{
    QStringList folders;
    const auto add = [&folders](const QString& folder) {
        const QString canonical = QDir(folder).canonicalPath();
        if (!canonical.isEmpty() && !folders.contains(canonical)) folders.append(canonical);
    };
    for (const QString& folder :
        qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        add(folder);
    add(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    return folders;
}

QStringList folders;
quintptr previousHook = 0;
bool hooked = false;
// Set on the thread that makes the application, and only while it does.
thread_local bool making = false;
thread_local bool settled = false;

// An application object adds the executable's folder to its plugin folders
// early in its construction, and the same construction makes the platform
// plugin, its theme and their own plugins before any routine of the program
// could run (a startup function runs after them): folders set before the
// construction are taken as changes to Qt's list and the executable's folder
// survives them. The first object made once the application is known to Qt
// (the platform plugins' loader, made to look for the platform) sets the
// folders, before anything is looked for.
//
// No object may be made while Qt computes its list (the hook would change
// the list under it): the one Qt could make there is the settings object of
// a qt.conf, which the compiled one, read in OwnFolders() before the
// construction, keeps it from making.
void ObjectAdded(QObject* object)
{
    if (const auto previous = reinterpret_cast<ObjectAddedHook>(previousHook)) previous(object);
    if (!making || settled || !QCoreApplication::instance()) return;
    settled = true;
    QCoreApplication::setLibraryPaths(folders);
}

} // namespace

QtPluginFolders::QtPluginFolders()
{
    // Registered first: the plugin folder as built is read through it, and a
    // qt.conf beside the executable could say otherwise.
    RegisterCompiledQtConf();
    folders = OwnFolders();
    making = true;
    settled = false;
    hooked = qtHookData[hookCount] > objectAddedHook;
    if (hooked) {
        previousHook = qtHookData[objectAddedHook];
        qtHookData[objectAddedHook] = reinterpret_cast<quintptr>(&ObjectAdded);
    }
}

QtPluginFolders::~QtPluginFolders()
{
    if (hooked && qtHookData[objectAddedHook] == reinterpret_cast<quintptr>(&ObjectAdded))
        qtHookData[objectAddedHook] = previousHook;
    hooked = false;
    making = false;
    // Again, for whatever the construction might have added after the hook
    // (and in case no hook could be set): the plugins made later look only
    // here.
    if (QCoreApplication::instance() && QCoreApplication::libraryPaths() != folders)
        QCoreApplication::setLibraryPaths(folders);
}

} // namespace platform
