// A termination signal ends the environment in every state it can be in,
// with a question or a dialog on the screen as much as idle: the real
// program is brought into the state by a driver inside it (a user's input
// reaches no off-screen window from outside), then signalled. It must end by
// that signal at once, by its clean close (the settings saved, the files
// whose edits it gave up named), and leave no process of its own behind.

#include "platform/Termination.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/ProgramCopy.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The environment started in a process group of its own, its settings in
// `home`, with the given settings added to the test's own environment. The
// descriptor 3 of the program is a pipe whose other end the test reads.
class Environment {
public:
    Environment(
        const std::string& executable, const std::vector<std::string>& arguments, std::vector<std::string> settings)
    {
        int report[2];
        int errors[2];
        if (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(errors, O_CLOEXEC) != 0) return;
        for (char** setting = environ; *setting; ++setting) {
            const std::string_view name(*setting, std::strcspn(*setting, "="));
            bool replaced = false;
            for (const std::string& mine : settings)
                replaced = replaced || std::string_view(mine).substr(0, mine.find('=')) == name;
            if (!replaced) settings.emplace_back(*setting);
        }
        // Made before the fork: the child of a program with threads may only
        // call what is safe in a signal handler until it execs.
        std::vector<char*> environment;
        for (std::string& setting : settings)
            environment.push_back(setting.data());
        environment.push_back(nullptr);
        std::vector<std::string> words = { executable };
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            for (const int number : { SIGTERM, SIGHUP, SIGINT })
                ::signal(number, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::dup2(report[1], 3);
            ::dup2(errors[1], 2);
            ::execve(argv[0], argv.data(), environment.data());
            ::_exit(127);
        }
        ::setpgid(pid, pid);
        ::close(report[1]);
        ::close(errors[1]);
        reportPipe = report[0];
        errorPipe = errors[0];
    }
    ~Environment()
    {
        if (pid > 0) {
            ::kill(-pid, SIGKILL);
            if (!ended) ::waitpid(pid, nullptr, 0);
        }
        if (reportPipe >= 0) ::close(reportPipe);
        if (errorPipe >= 0) ::close(errorPipe);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    pid_t Pid() const { return pid; }

    // Whether the driver said "ready" within `bound`.
    bool AwaitReady(Clock::duration bound)
    {
        pollfd watch { reportPipe, POLLIN, 0 };
        const int milliseconds = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(bound).count());
        if (::poll(&watch, 1, milliseconds) != 1) return false;
        char bytes[16] = {};
        return ::read(reportPipe, bytes, sizeof bytes - 1) > 0 && std::string_view(bytes).starts_with("ready");
    }

    // The wait status, or -1 when it had not ended within `bound`.
    int Wait(Clock::duration bound)
    {
        const Clock::time_point end = Clock::now() + bound;
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() >= end) return -1;
            std::this_thread::sleep_for(10ms);
        }
        ended = true;
        return status;
    }

    // What it wrote to standard error, once it has ended.
    std::string Errors()
    {
        std::string text;
        char bytes[512];
        ssize_t got = 0;
        while ((got = ::read(errorPipe, bytes, sizeof bytes)) > 0)
            text.append(bytes, static_cast<size_t>(got));
        return text;
    }

    // Whether any process of its group still lives (its boxes' among them);
    // one that has ended and waits to be reaped by whoever adopted it does
    // not count.
    bool GroupLives() const
    {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            // pid (name) state ppid pgrp ...; the name may hold anything.
            const size_t close = line.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream fields(line.substr(close + 1));
            char state = 0;
            long parent = 0;
            long group = 0;
            if (fields >> state >> parent >> group && group == pid && state != 'Z') return true;
        }
        return false;
    }

private:
    pid_t pid = -1;
    int reportPipe = -1;
    int errorPipe = -1;
    bool ended = false;
};

std::string Describe(int status)
{
    if (status == -1) return "still running";
    if (WIFSIGNALED(status)) return std::string("killed by ") + ::strsignal(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

// The process group is gone, give or take the moment its last members take
// to be reaped by whoever adopted them.
bool GroupGone(const Environment& run)
{
    const Clock::time_point end = Clock::now() + 2s;
    while (run.GroupLives() && Clock::now() < end)
        std::this_thread::sleep_for(20ms);
    return !run.GroupLives();
}

// Each must end by its clean close, well before the limit that ends a
// process whose clean close hangs.
constexpr auto CleanCloseBound = std::chrono::seconds(platform::CleanCloseSeconds - 1);

class SignalStates : public ScratchFolderTest {
protected:
    // A copy of the program with its modules, in the test's folder: its
    // settings are kept beside it there, not beside the built one.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        fs::create_directory(Path("bin"));
        ASSERT_EQ(CopyBuiltProgram(QV_IDE_EXECUTABLE, Path("bin")), Program());
    }
    std::vector<std::string> Settings(const std::string& steps) const
    {
        std::vector<std::string> settings
            = { "QT_QPA_PLATFORM=offscreen", "HOME=" + folder, "XDG_CONFIG_HOME=" + folder + "/config",
                  "LD_PRELOAD=" QV_GUI_DRIVER, "QV_TEST_DRIVE=" + steps, "QV_TEST_DRIVE_FD=3" };
        // The sanitizer's run-time must otherwise come first of all.
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        settings.push_back(std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") + ":verify_asan_link_order=0");
        return settings;
    }
    std::string SettingsFile() const { return Path("bin/Quorvatine.INI"); }
    std::string Program() const { return Path("bin/quorvatine"); }
};

// The states a user can leave the environment in, each reached as the user
// reaches it, then a signal.
TEST_F(SignalStates, EveryStateEndsOnTheFirstSignal)
{
    const std::string program = Write("boxes.bas", "a = errmsg(\"Carry on?\")\nprint a\n");
    struct Case {
        const char* what;
        const char* steps;
        int signal;
        // A file whose unsaved edits are given up, or none.
        const char* givenUp;
        // The program run at start, or none.
        bool runsProgram = false;
    };
    const Case cases[] = {
        { "the close question after a close from the window manager", "type:x;close;modal;ready", SIGTERM,
            "NoName.BAS" },
        { "the close question after F12", "type:x;key:F12;modal;ready", SIGTERM, "NoName.BAS" },
        { "the close question after Yes, in the save dialog", "type:x;close;modal;key:Return;modal:QFileDialog;ready",
            SIGTERM, "NoName.BAS" },
        { "the tab's close question", "type:x;action:Close;modal;ready", SIGHUP, "NoName.BAS" },
        { "the question before saving all", "type:x;action:Save All;modal;ready", SIGTERM, "NoName.BAS" },
        { "the open dialog", "action:Open...;modal;ready", SIGTERM, nullptr },
        { "the preferences", "action:Preferences...;modal;ready", SIGINT, nullptr },
        { "the about box", "action:About Quorvatine;modal;ready", SIGTERM, nullptr },
        { "a menu", "type:x;menu:File;popup;ready", SIGTERM, "NoName.BAS" },
        { "idle", "action:About Quorvatine;modal;key:Escape;ready", SIGTERM, nullptr },
        { "a run's box", "modal;ready", SIGTERM, nullptr, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", then " + ::strsignal(c.signal));
        fs::remove(SettingsFile());
        std::vector<std::string> arguments;
        if (c.runsProgram) arguments.push_back(program);
        Environment run(Program(), arguments, Settings(c.steps));
        ASSERT_GT(run.Pid(), 0);
        ASSERT_TRUE(run.AwaitReady(60s)) << "the state was not reached: " << run.Errors();
        const Clock::time_point signalled = Clock::now();
        ::kill(run.Pid(), c.signal);
        const int status = run.Wait(60s);
        const Clock::duration took = Clock::now() - signalled;
        EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << Describe(status);
        EXPECT_LT(took, CleanCloseBound) << "ended only by the limit on a clean close";
        EXPECT_TRUE(GroupGone(run)) << "a process of its own lives on";
        const std::string errors = run.Errors();
        const std::string givenUp = c.givenUp ? std::string("the changes to ") + c.givenUp + " were not saved" : "";
        EXPECT_EQ(errors.find(c.givenUp ? givenUp : "were not saved") != std::string::npos, c.givenUp != nullptr)
            << errors;
        // A program run at start keeps no settings, as at any close.
        if (!c.runsProgram) {
            EXPECT_TRUE(fs::exists(SettingsFile()));
        }
    }
}

// A copy of the program without its window module, started on a display,
// says in a box of its own (in a process of its own) that it cannot start.
// A signal ends it at once, and the box's process with it.
TEST_F(SignalStates, TheCannotStartBoxEndsWithTheProgram)
{
    const std::string xvfb = OnPath("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "no Xvfb to show the box on";
    OwnXServer server(xvfb);
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    // The program alone, without its modules.
    const std::string copy = Path("alone");
    fs::copy_file(QV_IDE_EXECUTABLE, copy);
    for (const int signal : { SIGTERM, SIGHUP }) {
        SCOPED_TRACE(::strsignal(signal));
        Environment run(copy, {}, { "DISPLAY=" + server.display, "QT_QPA_PLATFORM=xcb", "HOME=" + folder });
        ASSERT_GT(run.Pid(), 0);
        // The box is up once its process is there and has had time to show it.
        const std::string children
            = "/proc/" + std::to_string(run.Pid()) + "/task/" + std::to_string(run.Pid()) + "/children";
        const Clock::time_point end = Clock::now() + 60s;
        std::string box;
        while (box.empty() && Clock::now() < end) {
            std::ifstream(children) >> box;
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_FALSE(box.empty()) << "no box was shown";
        std::this_thread::sleep_for(500ms);
        const Clock::time_point signalled = Clock::now();
        ::kill(run.Pid(), signal);
        const int status = run.Wait(60s);
        EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << Describe(status) << ": " << run.Errors();
        EXPECT_LT(Clock::now() - signalled, CleanCloseBound);
        EXPECT_TRUE(GroupGone(run)) << "the box's process lives on";
        const std::string errors = run.Errors();
        EXPECT_NE(errors.find("cannot start"), std::string::npos) << errors;
    }
}

} // namespace
