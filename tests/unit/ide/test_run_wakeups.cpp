// Runs after runs of a short drawing program in the shown windows, each
// started from the event loop (as Ctrl+R starts it, or from a timer), with
// nothing but the event loop going afterwards: every run's last frame must
// reach the run-time screen and the Run command must be drawn enabled again
// without any input event to wake the loop.
//
// The interpreter's tables name members "slots", which Qt's headers define as
// a macro: they come first.
#include "interpreter/Durnix_class.h"

#include "ide/DurnixEditForm.h"
#include "ide/Forms.h"
#include "ide/IdeDialogs.h"
#include "screen/ScreenForm.h"
#include "screen/ScreenWidgets.h"
#include "tests/support/QtTestApplication.h"

#include <QAction>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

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

TEST(RunWakeups, EveryRunShowsItsLastFrameAndRunComesBackWithoutInput)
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

} // namespace
