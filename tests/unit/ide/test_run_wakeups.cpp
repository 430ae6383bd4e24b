// Runs after runs of a short drawing program in the shown windows, each
// started from the event loop (as Ctrl+R starts it, or from a timer), with
// nothing but the event loop going afterwards: every run's last frame must
// reach the run-time screen and the Run command must be drawn enabled again
// without any input event to wake the loop. Under an X server (one the tests
// start themselves when Xvfb is there) the same runs go through the X queue,
// which Qt reads only on a wake-up; and a pass of the loop that swallows the
// X reader's wake-up is made to happen on purpose.
//
// The interpreter's tables name members "slots", which Qt's headers define as
// a macro: they come first.
#include "interpreter/Durnix_class.h"

#include "ide/DurnixEditForm.h"
#include "ide/Forms.h"
#include "ide/IdeDialogs.h"
#include "platform/EventLoop.h"
#include "platform/gui/QtEventLoop.h"
#include "screen/ScreenForm.h"
#include "screen/ScreenWidgets.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/QtTestApplication.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <glib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Fewer rounds in the sanitizer build, which CI runs on two busy cores.
// QV_WAKEUP_ROUNDS sets another count for a soak (bench/wakeups/soak.sh).
#if defined(__SANITIZE_ADDRESS__)
constexpr int Rounds = 200;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int Rounds = 200;
#else
constexpr int Rounds = 500;
#endif
#else
constexpr int Rounds = 500;
#endif

constexpr auto Allowed = std::chrono::milliseconds(500);

// Records, on the GUI thread, what the windows last painted, for a watcher
// on another thread to read: the watcher must never wake the GUI thread while
// it judges.
class PaintRecorder : public QObject {
public:
    PaintRecorder(ScreenImageView* image, QToolButton* run)
        : imageView(image)
        , runButton(run)
    {
        image->installEventFilter(this);
        run->installEventFilter(this);
    }

    std::atomic<unsigned> changes { 0 };
    std::atomic<unsigned> paintedChanges { 0 };
    std::atomic<bool> runPaintedEnabled { false };
    std::atomic<bool> runEnded { false };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint) return false;
        if (watched == imageView) paintedChanges.store(changes.load());
        if (watched == runButton) runPaintedEnabled.store(runButton->isEnabled());
        return false;
    }

private:
    ScreenImageView* imageView;
    QToolButton* runButton;
};

// Set in the test program that the tests start under their own X server.
constexpr const char* UnderXVariable = "QV_WAKEUP_UNDER_X";

bool UnderX()
{
    return std::getenv(UnderXVariable) != nullptr;
}

void RunRoundsAndCheckEachEndIsShown()
{
    TestApplication();
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string path = folder + "/draw.bas";
    // A control that each next run's start destroys (deferred), the robot's
    // pauses (waits on events) and plain drawing, with no timer to wake the
    // loop after the run.
    std::ofstream(path) << "addbutton \"Quit\", 670, 520, 90, 28\n"
                           "circle 10, 10, 200, 200, 4, 4\n"
                           "rlocate 400, 300, 90\n"
                           "rspeed 1\n"
                           "for k = 1 to 3\n"
                           "    rforward 2\n"
                           "next\n"
                           "line 0, 599, 799, 0\n";

    auto* screen = new TScreenForm;
    screen->SetDesktopSize(QSize(1024, 768));
    ScreenForm = screen;
    IdePaths paths = IdePaths::ForExecutable(folder + "/quorvatine");
    paths.settingsFile = folder + "/Quorvatine.INI";
    QtIdeDialogs dialogs;
    TDurnixEditForm form(paths, dialogs);
    form.show();
    ASSERT_TRUE(form.OpenFile(path, false));

    QAction* runAction = form.Action("&Run Program               Ctrl+R");
    QToolButton* runButton = nullptr;
    for (QToolButton* button : form.findChildren<QToolButton*>())
        if (button->defaultAction() == runAction) runButton = button;
    ASSERT_NE(runButton, nullptr);

    PaintRecorder recorder(screen->Image1, runButton);
    const auto shown = screen->imageCanvas.onChanged;
    screen->imageCanvas.onChanged = [&recorder, shown](const QRect& rect) {
        recorder.changes.fetch_add(1);
        shown(rect);
    };
    form.onRunFinished = [&recorder] { recorder.runEnded.store(true); };

    QEventLoop loop;
    int late = 0;
    int firstLate = -1;
    const char* soakRounds = std::getenv("QV_WAKEUP_ROUNDS");
    const int rounds = soakRounds ? std::atoi(soakRounds) : Rounds;
    for (int round = 0; round < rounds; ++round) {
        recorder.runEnded.store(false);
        recorder.runPaintedEnabled.store(false);
        // As Ctrl+R starts it (a call posted once the key is handled), and
        // from a timer's dispatch.
        QTimer::singleShot(round % 2, &form, [&form] { form.Run1Click(); });
        bool inTime = false;
        std::thread watcher([&] {
            const auto started = std::chrono::steady_clock::now();
            // The run is short; what counts is the time after it ended.
            while (!recorder.runEnded.load()) {
                if (std::chrono::steady_clock::now() - started > std::chrono::seconds(20)) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            const auto deadline = std::chrono::steady_clock::now() + Allowed;
            while (recorder.runEnded.load() && std::chrono::steady_clock::now() < deadline) {
                if (recorder.runPaintedEnabled.load() && recorder.paintedChanges.load() == recorder.changes.load()) {
                    inTime = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // Judged: only now may the loop be woken.
            QMetaObject::invokeMethod(
                &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        });
        loop.exec();
        watcher.join();
        if (!inTime) {
            ++late;
            if (firstLate < 0) firstLate = round;
        }
    }
    EXPECT_EQ(late, 0) << "first late round: " << firstLate;
    form.onRunFinished = nullptr;
    screen->imageCanvas.onChanged = shown;
    screen->hide();
}

TEST(RunWakeups, EveryRunShowsItsLastFrameAndRunComesBackWithoutInput)
{
    RunRoundsAndCheckEachEndIsShown();
}

// --- Under X ---

// Counts a window's paint events.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& window) { window.installEventFilter(this); }

    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A source of the glib loop, prepared after Qt's own: when armed, it closes
// and shows the window again, as a run's start does with the run-time
// screen, and gives the X reader thread time to queue the map and wake the
// loop, all between the moment the posted events' source judged itself due
// and its dispatch in the same pass.
struct ReshowInPass {
    GSource source;
    QWidget* window;
    bool armed;
};

gboolean ReshowWhenArmed(GSource* source, gint* timeout)
{
    *timeout = -1;
    auto* trap = reinterpret_cast<ReshowInPass*>(source);
    if (!trap->armed) return FALSE;
    trap->armed = false;
    trap->window->close();
    trap->window->show();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return FALSE;
}

gboolean NeverDue(GSource*)
{
    return FALSE;
}

gboolean NothingToDo(GSource*, GSourceFunc, gpointer)
{
    return TRUE;
}

GSourceFuncs reshowFuncs = { ReshowWhenArmed, NeverDue, NothingToDo, nullptr, nullptr, nullptr };

void ShowAndSettle(QWidget& window, platform::EventLoop& events)
{
    window.resize(200, 100);
    window.show();
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 300)
        events.WaitForEvents(std::chrono::milliseconds(20));
}

// A trap on the loop, not armed yet.
ReshowInPass* AttachTrap(QWidget& window)
{
    auto* trap = reinterpret_cast<ReshowInPass*>(g_source_new(&reshowFuncs, sizeof(ReshowInPass)));
    trap->window = &window;
    trap->armed = false;
    g_source_attach(&trap->source, g_main_context_default());
    return trap;
}

// Takes the trap off the loop; answers whether it ran.
bool DetachTrap(ReshowInPass* trap)
{
    const bool ran = !trap->armed;
    g_source_destroy(&trap->source);
    g_source_unref(&trap->source);
    return ran;
}

TEST(RunWakeupsUnderX, AWindowShownAgainRepaintsThoughThePassSwallowedTheWakeUpOfItsMap)
{
    if (!UnderX()) GTEST_SKIP() << "runs in the program that RunWakeups.UnderAnXServer starts";
    TestApplication();
    platform::EventLoop* events = platform::applicationLoop();
    ASSERT_NE(events, nullptr);
    QWidget window;
    ShowAndSettle(window, *events);
    PaintCounter painted(window);
    ReshowInPass* trap = AttachTrap(window);

    QObject context;
    QEventLoop loop;
    qint64 waited = -1;
    // Inside a posted call, as a run is.
    QTimer::singleShot(0, &context, [&] {
        // A control deleted in a run goes only once the run has ended: its
        // deletion stays posted through the run's passes...
        (new QObject)->deleteLater();
        events->ProcessPending();
        // ...and a call for one object's posted events then leaves the loop
        // taking the others for due, with no wake-up of its own.
        QCoreApplication::sendPostedEvents(&context, 0);
        trap->armed = true;
        QElapsedTimer waiting;
        waiting.start();
        while (painted.paints == 0 && waiting.elapsed() < 1000)
            events->WaitForEvents(std::chrono::milliseconds(20));
        waited = waiting.elapsed();
        loop.quit();
    });
    loop.exec();
    const bool trapRan = DetachTrap(trap);
    EXPECT_TRUE(trapRan) << "the loop never ran the trap";
    EXPECT_GT(painted.paints, 0) << "the window was still unpainted after " << waited << " ms of waits";
}

// A pass of a loop of Qt's own (a modal dialog's, say) swallows the wake-up
// of a window's map; then only the loop between runs is left going, with
// nothing posted: the idle wake-ups must get the window painted.
TEST(RunWakeupsUnderX, AnXEventLeftUnreadByQtsOwnLoopIsReadWhileIdle)
{
    if (!UnderX()) GTEST_SKIP() << "runs in the program that RunWakeups.UnderAnXServer starts";
    TestApplication();
    platform::EventLoop* events = platform::applicationLoop();
    ASSERT_NE(events, nullptr);
    QWidget window;
    ShowAndSettle(window, *events);
    PaintCounter painted(window);
    ReshowInPass* trap = AttachTrap(window);

    const platform::IdleWakeUps wakeUps;
    QObject context;
    QEventLoop loop;
    QElapsedTimer idle;
    QTimer::singleShot(0, &context, [&] {
        (new QObject)->deleteLater();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(&context, 0);
        trap->armed = true;
        QTimer slices;
        slices.start(20);
        QElapsedTimer nested;
        nested.start();
        while (nested.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        idle.start();
    });
    // A timer wakes no X reading: it only ends the test.
    QTimer::singleShot(1000, &context, [&] { loop.quit(); });
    loop.exec();
    const bool trapRan = DetachTrap(trap);
    EXPECT_TRUE(trapRan) << "the loop never ran the trap";
    EXPECT_GT(painted.paints, 0) << "the window was still unpainted after " << idle.elapsed() << " ms idle";
}

TEST(RunWakeupsUnderX, EveryRunShowsItsLastFrameAndRunComesBackWithoutInput)
{
    if (!UnderX()) GTEST_SKIP() << "runs in the program that RunWakeups.UnderAnXServer starts";
    RunRoundsAndCheckEachEndIsShown();
}

// Runs the tests above in a program of their own on an X server of their own:
// this program's application object is made for the off-screen platform.
TEST(RunWakeups, UnderAnXServer)
{
    if (UnderX()) GTEST_SKIP() << "already under X";
    const std::string xvfb = OnPath("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "no Xvfb to run the windows under X";
    OwnXServer server(xvfb);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    std::vector<std::string> settings
        = { std::string(UnderXVariable) + "=1", "DISPLAY=" + server.display, "QT_QPA_PLATFORM=xcb" };
    for (char** setting = environ; *setting; ++setting) {
        const std::string_view name(*setting, std::strcspn(*setting, "="));
        if (name != UnderXVariable && name != "DISPLAY" && name != "QT_QPA_PLATFORM") settings.emplace_back(*setting);
    }
    std::vector<char*> environment;
    for (std::string& setting : settings)
        environment.push_back(setting.data());
    environment.push_back(nullptr);
    char program[] = "test_ide";
    char filter[] = "--gtest_filter=RunWakeupsUnderX.*";
    char* arguments[] = { program, filter, nullptr };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execve("/proc/self/exe", arguments, environment.data());
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the program under X ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "its failures are printed above";
}

} // namespace
