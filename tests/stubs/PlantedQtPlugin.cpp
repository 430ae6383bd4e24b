// A Qt plugin that another user put where Qt may look for plugins. It is
// built once for each kind of plugin (QV_PLANTED_KIND names the folder Qt
// looks in), with the interface and keys Qt asks that kind for, so that Qt
// takes it for one of its own. Its code runs as soon as Qt loads it, before
// Qt asks it for anything: it appends its kind to the file that
// QV_PLANTED_MARKER names, so that a test sees whether and where it ran.

#include <QObject>

#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void LeaveMarker()
{
    const char* marker = std::getenv("QV_PLANTED_MARKER");
    if (!marker) return;
    if (std::FILE* file = std::fopen(marker, "a")) {
        std::fputs(QV_PLANTED_KIND "\n", file);
        std::fclose(file);
    }
}

} // namespace

// Qt finds no interface it knows in the object, takes the plugin for a
// broken one and goes on without it.
class PlantedQtPlugin : public QObject {
    Q_OBJECT
#if defined(QV_PLANTED_PLATFORMS)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE "PlantedQtPlugin.json")
#elif defined(QV_PLANTED_PLATFORMTHEMES)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformThemeFactoryInterface.5.1" FILE "PlantedQtPlugin.json")
#elif defined(QV_PLANTED_STYLES)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QStyleFactoryInterface" FILE "PlantedQtPlugin.json")
#elif defined(QV_PLANTED_ACCESSIBLEBRIDGE)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QAccessibleBridgeFactoryInterface" FILE "PlantedQtPlugin.json")
#elif defined(QV_PLANTED_IMAGEFORMATS)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "PlantedQtPlugin.json")
#elif defined(QV_PLANTED_MULTIMEDIA)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPlatformMediaPlugin" FILE "PlantedQtPlugin.json")
#endif
};

#include "PlantedQtPlugin.moc"
