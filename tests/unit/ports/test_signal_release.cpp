#include "tests/support/ProgramCopy.h"
#include "tests/support/PtyPeer.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr uid_t Nobody = 65534;

// How the built program runs a program: headless, or in the environment's
// window (off screen), or the environment with no program at all.
enum class Mode { Headless, Window, IdleEnvironment };

// A copy of the built program (`executable`) run as a user without root's
// rights (root passes the exclusive hold of a line, so only another user
// meets it), with COM1 on the test's pseudo-terminal and its settings in
// `home`. Its standard input is a pipe the test holds open and never writes,
// so that an input waits.
class ProgramRun {
public:
    ProgramRun(Mode mode, const std::string& executable, const std::string& program, const std::string& slave,
        const std::string& home)
    {
        int out[2];
        int in[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0) return;
        // Everything the child needs is made before the fork: the child of a
        // program with threads may only call what is safe in a signal handler.
        std::vector<std::string> settings = { "QUORVATINE_COM1=" + slave, "QT_QPA_PLATFORM=offscreen", "HOME=" + home,
            "XDG_CONFIG_HOME=" + home + "/config" };
        for (char** setting = environ; *setting; ++setting) {
            const std::string_view name(*setting, std::strcspn(*setting, "="));
            if (!name.starts_with("QUORVATINE_COM") && name != "QT_QPA_PLATFORM" && name != "HOME"
                && name != "XDG_CONFIG_HOME" && name != "XDG_RUNTIME_DIR")
                settings.emplace_back(*setting);
        }
        std::vector<char*> environment;
        for (std::string& setting : settings)
            environment.push_back(setting.data());
        environment.push_back(nullptr);
        std::string command = executable;
        std::string headless = "--headless";
        std::string file = program;
        std::vector<char*> arguments = { command.data() };
        if (mode == Mode::Headless) arguments.push_back(headless.data());
        if (mode != Mode::IdleEnvironment) arguments.push_back(file.data());
        arguments.push_back(nullptr);
        pid = ::fork();
        if (pid == 0) {
            if (::geteuid() == 0
                && (::setgroups(0, nullptr) != 0 || ::setresgid(Nobody, Nobody, Nobody) != 0
                    || ::setresuid(Nobody, Nobody, Nobody) != 0))
                ::_exit(126);
            // As from an interactive shell, whatever the test's own runner
            // ignores or holds.
            for (const int number : { SIGTERM, SIGHUP, SIGINT })
                ::signal(number, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::execve(command.c_str(), arguments.data(), environment.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(in[0]);
        output = out[0];
        input = in[1];
    }
    ~ProgramRun()
    {
        if (pid > 0 && !ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (output >= 0) ::close(output);
        if (input >= 0) ::close(input);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return pid > 0; }
    void Signal(int number) const { ::kill(pid, number); }

    // All the run printed, once it has ended.
    std::string ReadToEnd()
    {
        char bytes[256];
        ssize_t got = 0;
        while ((got = ::read(output, bytes, sizeof bytes)) > 0)
            printed.append(bytes, static_cast<size_t>(got));
        return printed;
    }

    // The wait status, or -1 when the run had not ended within `bound` (it
    // is killed then).
    int Wait(Clock::duration bound)
    {
        const Clock::time_point end = Clock::now() + bound;
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() >= end) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                ended = true;
                return -1;
            }
            std::this_thread::sleep_for(10ms);
        }
        ended = true;
        return status;
    }

private:
    pid_t pid = -1;
    int output = -1;
    int input = -1;
    bool ended = false;
    std::string printed;
};

std::string Describe(int status)
{
    if (status == -1) return "still running";
    if (WIFSIGNALED(status)) return std::string("killed by ") + ::strsignal(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

class SignalRelease : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(peer.SlavePath().empty());
        ASSERT_EQ(::chmod(peer.SlavePath().c_str(), 0666), 0);
        char name[] = "/tmp/qv-signal-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        // The runs write into the folder as the other user.
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
        const std::string runtime = folder + "/runtime";
        ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
        ASSERT_EQ(::chown(runtime.c_str(), Nobody, Nobody), 0);
        // The other user cannot reach the build folder when the checkout lies
        // in a folder closed to others: he runs a copy, in a folder of its own
        // that only its owner may write (else its modules are not trusted).
        ASSERT_EQ(::chmod(programFolder.Path().c_str(), 0755), 0);
        executable = CopyBuiltProgram(QV_IDE_EXECUTABLE, programFolder.Path());
        ASSERT_FALSE(executable.empty());
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    std::string Program(const std::string& name, const std::string& text) const
    {
        const std::string path = folder + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    bool Exists(const std::string& name) const { return ::access((folder + "/" + name).c_str(), F_OK) == 0; }

    // Whether `name` came to be within `bound`.
    bool AwaitFile(const std::string& name, Clock::duration bound) const
    {
        const Clock::time_point end = Clock::now() + bound;
        while (!Exists(name) && Clock::now() < end)
            std::this_thread::sleep_for(20ms);
        return Exists(name);
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream file(folder + "/" + name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    PtyPeer peer;
    std::string folder;
    const ScratchFolder programFolder { "qv-signal-program", ScratchReach::OtherUsers };
    std::string executable;
};

// Each signal that ends a run from outside, headless and in the window, while
// the run holds the line exclusively and waits in each way a run waits (or
// computes): the run stops as Stop stops it, the file it was writing is
// closed with what it wrote, the line is free for the next run, and the
// process ends by the signal.
TEST_F(SignalRelease, ARunEndedBySignalLetsGoOfTheLine)
{
    struct Case {
        const char* what;
        Mode mode;
        int signal;
        const char* wait;
    };
    const char* serialRead = "settimeout 600000\nserbytesin 10, s, n\n";
    const char* loop = "k = 0\nwhile k >= 0\nk = k + 1\nwend\n";
    const Case cases[] = {
        { "a headless serial read", Mode::Headless, SIGTERM, serialRead },
        { "a headless delay", Mode::Headless, SIGTERM, "delay 600000\n" },
        { "a headless input", Mode::Headless, SIGHUP, "input a\n" },
        { "a headless loop", Mode::Headless, SIGINT, loop },
        { "a serial read in the window", Mode::Window, SIGTERM, serialRead },
        { "an input in the window", Mode::Window, SIGHUP, "input a\n" },
        { "a loop in the window", Mode::Window, SIGINT, loop },
    };
    const std::string next = Program("next.bas", "setcommport 1\nprint \"open again\"\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " ended by " + ::strsignal(c.signal));
        std::remove((folder + "/kept.txt").c_str());
        std::remove((folder + "/open.txt").c_str());
        // The run says that it holds the line by making a file (a window run
        // prints into its window), before the write that waits in its buffer.
        const std::string program = Program("held.bas",
            std::string("setcommport 1\no = filecreate(\"open.txt\")\nw = fileclose(o)\n"
                        "h = filecreate(\"kept.txt\")\nw = filewrite(h, \"written\")\n")
                + c.wait + "print \"not stopped\"\n");
        ProgramRun run(c.mode, executable, program, peer.SlavePath(), folder);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(AwaitFile("open.txt", 60s)) << "the run did not open the line";
        std::this_thread::sleep_for(1s);
        run.Signal(c.signal);
        const int status = run.Wait(60s);
        EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << Describe(status);
        EXPECT_EQ(run.ReadToEnd(), "");
        EXPECT_NE(Read("kept.txt").find("written"), std::string::npos) << "the file holds: " << Read("kept.txt");

        ProgramRun second(Mode::Headless, executable, next, peer.SlavePath(), folder);
        ASSERT_TRUE(second.Started());
        const int secondStatus = second.Wait(60s);
        EXPECT_EQ(second.ReadToEnd(), "open again\n");
        EXPECT_TRUE(secondStatus != -1 && WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0)
            << Describe(secondStatus);
    }
}

// With no program running, a signal closes the environment as a plain quit
// does (its settings are saved) and asks nothing; the process ends by it.
TEST_F(SignalRelease, AnIdleEnvironmentClosesOnASignal)
{
    for (const int signal : { SIGTERM, SIGHUP }) {
        SCOPED_TRACE(::strsignal(signal));
        std::system(("rm -rf '" + folder + "/config'").c_str());
        ProgramRun run(Mode::IdleEnvironment, executable, {}, peer.SlavePath(), folder);
        ASSERT_TRUE(run.Started());
        // The settings folder is made as the environment starts.
        ASSERT_TRUE(AwaitFile("config/Quorvatine", 60s));
        std::this_thread::sleep_for(1s);
        EXPECT_FALSE(Exists("config/Quorvatine/Quorvatine.INI"));
        run.Signal(signal);
        const int status = run.Wait(60s);
        EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == signal) << Describe(status);
        EXPECT_TRUE(Exists("config/Quorvatine/Quorvatine.INI"));
    }
}

} // namespace
