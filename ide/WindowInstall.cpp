#include "ide/WindowInstall.h"

#include "canvas/ImagePartsInstaller.h"
#include "devices/widgets/CommConfigForm.h"
#include "ide/Forms.h"
#include "ide/IdeMain.h"
#include "platform/SystemQueries.h"
#include "platform/gui/QtEventLoop.h"
#include "platform/gui/QtKeys.h"
#include "platform/gui/QtPluginFolders.h"
#include "runner/DeferredScreen.h"
#include "runner/WindowParts.h"
#include "screen/ScreenForm.h"
#include "screen/robot/RobotParts.h"

#include <QApplication>
#include <QSize>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt's own diagnostics would mix with the program's standard error, which a
// headless run reserves for message boxes.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        std::abort();
    }
}

class HeadlessApplication : public platform::ApplicationHandle {
public:
    HeadlessApplication(int& argc, char** argv)
        : application(platform::MakeQtApplication<QApplication>(argc, argv))
    { }

private:
    std::unique_ptr<QApplication> application;
};

std::unique_ptr<platform::ApplicationHandle> MakeApplication(int& argc, char** argv, const char* name)
{
    qInstallMessageHandler(QuietMessages);
    if (name) QCoreApplication::setApplicationName(name);
    auto application = std::make_unique<HeadlessApplication>(argc, argv);
    platform::InstallKeyTracking();
    return application;
}

// The headless run's window is the global run-time screen while it lives.
class HeadlessScreenForm : public TScreenForm {
public:
    ~HeadlessScreenForm() override
    {
        if (ScreenForm == this) ScreenForm = nullptr;
    }
};

std::unique_ptr<HeadlessWindow> MakeHeadlessWindow(FILE* out, FILE* in)
{
    // The screen exists off screen, sized as on a 1024 x 768 desktop, so that
    // its image is 800 x 600.
    auto form = std::make_unique<HeadlessScreenForm>();
    ScreenForm = form.get();
    form->SetDesktopSize(QSize(DeferredScreen::desktopWidth, DeferredScreen::desktopHeight));
    form->SetHeadless(out, in);
    // Nobody sees the off-screen window: painting it would only copy the
    // image into a backing store that nothing reads.
    form->setUpdatesEnabled(false);
    return form;
}

} // namespace

void InstallWindowParts()
{
    platform::setDesktopQueries(&platform::QtDesktopQueries());
    platform::setEventLoop(&platform::QtEventLoop());
    InstallImageParts();
    InstallRobotParts();
    // The serial component's line settings are edited in a dialog.
    InstallCommConfigDialog();
    SetWindowParts({ &EnvironmentMain, &MakeApplication, &MakeHeadlessWindow });
}
