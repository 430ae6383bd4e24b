#include "tests/support/PtyPeer.h"
#include "tests/support/RunHarness.h"
#include "tests/support/SilentWave.h"

#include "interpreter/ProgramFiles.h"
#include "platform/Dialogs.h"
#include "platform/KeyMap.h"
#include "screen/ScreenForm.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Every statement and function that waits, given an absurdly long wait, on
// the run-time screen in a window: the Stop button and the close box end it
// within 0.3 s, which they can only if the wait processes the window's events;
// and a statement budget ends it too, each millisecond of waiting counting as
// a statement.

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How the run is ended while it waits.
enum class Ending { StopButton, CloseBox, Budget };

// When the stop is given, and how long after it the run may still go on.
constexpr milliseconds StopAfter { 150 };
constexpr milliseconds Promptly { 300 };
// The budget of the runs that a budget ends: 150 ms of waiting.
constexpr long long Budget = 150;
// A fault that keeps the events from the window would keep the run waiting for
// hours: past this the test stops it itself (from another thread, as nothing
// else can reach it) and the case fails.
constexpr milliseconds GiveUpAfter { 8000 };
// The virtual-key code of the A key, held down through every run.
constexpr int KeyA = 65;

// Sets the screen's stop flag from a thread of its own unless the run ended
// first, and does what else a stuck wait needs to see it (ends the input that
// a blocking read waits for).
class Rescue {
public:
    explicit Rescue(bool& flag, std::function<void()> alsoOnRescue = {})
        : thread([this, &flag, alsoOnRescue] {
            std::unique_lock lock(mutex);
            if (!ended.wait_for(lock, GiveUpAfter, [this] { return done; })) {
                rescued = true;
                flag = true;
                if (alsoOnRescue) alsoOnRescue();
            }
        })
    { }
    ~Rescue()
    {
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        ended.notify_one();
        thread.join();
    }
    bool Rescued()
    {
        const std::lock_guard lock(mutex);
        return rescued;
    }

private:
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool rescued = false;
    std::thread thread;
};

struct RunEnd {
    // From the stop (or the start, for a budget) to the run's end.
    Clock::duration afterStop {};
    bool stopGiven = false;
    bool budgetExhausted = false;
    bool rescued = false;
    std::string failure;
};

RunEnd RunUntilEnded(const std::string& program, Ending ending)
{
    TScreenForm& screen = TestScreen();
    screen.SetHeadless(nullptr, nullptr);
    platform::RecordingMessageBoxes boxes;
    platform::setMessageBoxes(&boxes);
    screen.PrepareForRun();
    screen.show();

    RunEnd outcome;
    Clock::time_point stopAt = Clock::now();
    // The A key goes down once the run has started (a run forgets the keys
    // pressed before it) and stays down.
    QTimer pressKey;
    pressKey.setSingleShot(true);
    QObject::connect(&pressKey, &QTimer::timeout, [] { platform::SetKeyDown(KeyA, true); });
    pressKey.start(0);
    QTimer stopper;
    stopper.setSingleShot(true);
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        stopAt = Clock::now();
        outcome.stopGiven = true;
        if (ending == Ending::StopButton)
            screen.HoltProgram->click();
        else
            screen.close();
    });
    if (ending != Ending::Budget) stopper.start(StopAfter);
    {
        Durnix_Class interpreter(screen);
        if (ending == Ending::Budget) interpreter.statementBudget = Budget;
        Rescue rescue(*screen.stopFlag);
        const int ended = interpreter.Run(ProgramFiles::NormaliseLineEnds(program));
        outcome.afterStop = Clock::now() - stopAt;
        outcome.budgetExhausted = interpreter.budgetExhausted;
        outcome.rescued = rescue.Rescued();
        if (!ended) outcome.failure = "error " + std::to_string(interpreter.expression.lastErrorNumber);
    }
    stopper.stop();
    platform::ReleaseAllKeys();
    screen.AfterRun();
    platform::setMessageBoxes(nullptr);
    return outcome;
}

// A port on the loopback address that nothing listens on now.
int FreePort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    close(probe);
    return ntohs(address.sin_port);
}

struct WaitCase {
    const char* name;
    std::string program;
};

} // namespace

TEST(WaitsEnd, OnStopCloseAndBudgetWhateverTheirLength)
{
    QTemporaryDir folder;
    const std::string wave = folder.filePath("long.wav").toStdString();
    WriteSilentWave(wave, 20 * 60 * 1000);
    // A serial port that never answers: the slave of a pseudo-terminal.
    PtyPeer serial;
    serial.MapAsCom(7);
    const std::string mailPort = std::to_string(FreePort());

    const std::vector<WaitCase> cases = {
        { "tone, pump 0", "sound 440, 100000000, 0\n" },
        { "tone", "sound 440, 100000000\n" },
        { "rest, pump 0", "sound 0, 100000000, 0\n" },
        { "tune", "playsong \"T100000000000C1\"\n" },
        { "delay", "delay 100000000\n" },
        { "microdelay", "microdelay 1000000000\n" },
        { "waitkey", "waitkey \"key?\", k\n" },
        // The key goes down during the delay and is never let go.
        { "waitnokey", "delay 50\nwaitnokey 0\n" },
        { "waitnokeye", "delay 50\nwaitnokeye 65, 0\n" },
        { "input", "input \"line?\", a\n" },
        { "serial read", "setcommport 7, 6\nsettimeout 2000000000\nserbytesin 10, s, n\n" },
        { "synchronous wave", "playwav \"" + wave + "\", 0\n" },
        // The robot's step delay: half a second for each of a million pixels.
        { "robot", "rlocate 400, 300\nrspeed 500\nrforward 1000000\n" },
        // The program's own server takes the connection and never greets.
        { "mail reply",
            "x = tcps_serve(" + mailPort + ")\ndim s[9]\ndim b[1]\ns[1] = \"127.0.0.1\"\n"
                + "s[2] = \"a@example.org\"\ns[3] = \"b@example.org\"\ns[8] = " + mailPort
                + "\nb[0] = \"hi\"\nsendemail s, b, 0\n" },
    };
    const struct {
        const char* name;
        Ending ending;
    } endings[]
        = { { "Stop button", Ending::StopButton }, { "close box", Ending::CloseBox }, { "budget", Ending::Budget } };

    for (const WaitCase& c : cases) {
        for (const auto& ending : endings) {
            SCOPED_TRACE(std::string(c.name) + ", " + ending.name);
            const RunEnd outcome = RunUntilEnded(c.program + "print \"never\"\n", ending.ending);
            EXPECT_FALSE(outcome.rescued);
            EXPECT_EQ(outcome.failure, "");
            const auto took = std::chrono::duration_cast<milliseconds>(outcome.afterStop).count();
            if (ending.ending == Ending::Budget) {
                EXPECT_TRUE(outcome.budgetExhausted);
                // The wait itself spends the budget: 150 statements, 150 ms.
                EXPECT_GE(took, Budget - 20);
                EXPECT_LT(took, Budget + Promptly.count());
            } else {
                EXPECT_TRUE(outcome.stopGiven);
                EXPECT_LT(took, Promptly.count());
            }
        }
    }
}

TEST(WaitsEnd, HeadlessReadsOfInputNotTypedYetEndOnTheBudget)
{
    FILE* out = std::tmpfile();
    FILE* errors = std::tmpfile();
    TScreenForm& screen = TestScreen();

    const char* const programs[] = {
        "input \"line?\", a\n",
        "waitkey \"key?\", k\n",
        "a = strinput(\"caption\", \"text?\", \"\")\n",
        "xyinput a, 10, 10, \"Height?\", 0, 50\n",
        "f = fileprompt()\n",
        "c = promptcolor(255)\n",
    };
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        // Standard input that stays open and silent, as a terminal nobody
        // types at.
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        FILE* silent = fdopen(ends[0], "r");
        bool writerClosed = false;
        screen.SetHeadless(out, silent);
        platform::HeadlessDialogs dialogs(silent, errors);
        platform::setDialogs(&dialogs);
        screen.PrepareForRun();
        {
            Durnix_Class interpreter(screen);
            interpreter.statementBudget = Budget;
            Rescue rescue(*screen.stopFlag, [&] {
                writerClosed = true;
                close(ends[1]);
            });
            const Clock::time_point start = Clock::now();
            EXPECT_EQ(interpreter.Run(ProgramFiles::NormaliseLineEnds(std::string(program) + "print \"never\"\n")), 1);
            const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
            EXPECT_TRUE(interpreter.budgetExhausted);
            EXPECT_LT(took, Budget + Promptly.count());
        }
        // The rescue's thread has ended with the run.
        if (!writerClosed) close(ends[1]);
        screen.AfterRun();
        platform::setDialogs(nullptr);
        screen.SetHeadless(nullptr, nullptr);
        std::fclose(silent);
    }
    std::fclose(errors);
    std::fclose(out);
}
