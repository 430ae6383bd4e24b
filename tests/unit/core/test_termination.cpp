#include "platform/Termination.h"
#include "platform/Waits.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

// The rules of ending on a signal that a run killed from outside does not
// reach: a second signal while the first is handled, and a signal the
// process was started with ignored. Each case runs in a child of its own, as
// a signal once taken stays taken for the whole process; the child calls only
// what is safe after a fork and reports a broken step by its exit status.

namespace {

enum class Step { Ok = 0, NotNoted = 3, RunNotStopped, NotEnded, Noted };

// Installs the handlers, takes SIGTERM, tells the run, and ends.
[[noreturn]] void OneSignal()
{
    platform::InstallTerminationHandlers();
    bool stopped = false;
    platform::setRunStopFlag(&stopped);
    ::raise(SIGTERM);
    if (platform::TerminationSignal() != SIGTERM) ::_exit(static_cast<int>(Step::NotNoted));
    platform::StopRunOnTermination();
    if (!stopped) ::_exit(static_cast<int>(Step::RunNotStopped));
    platform::EndIfTerminated();
    ::_exit(static_cast<int>(Step::NotEnded));
}

// A clean-up that hangs: the second signal, of another kind, ends it.
[[noreturn]] void SecondSignal()
{
    platform::InstallTerminationHandlers();
    ::raise(SIGINT);
    if (platform::TerminationSignal() != SIGINT) ::_exit(static_cast<int>(Step::NotNoted));
    ::raise(SIGTERM);
    ::_exit(static_cast<int>(Step::NotEnded));
}

// Started under nohup: the hang-up goes on being ignored.
[[noreturn]] void IgnoredAtStart()
{
    ::signal(SIGHUP, SIG_IGN);
    platform::InstallTerminationHandlers();
    ::raise(SIGHUP);
    if (platform::TerminationSignal() != 0) ::_exit(static_cast<int>(Step::Noted));
    platform::EndIfTerminated();
    ::_exit(static_cast<int>(Step::Ok));
}

std::string Describe(int status)
{
    if (WIFSIGNALED(status)) return std::string("killed by ") + ::strsignal(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

TEST(Termination, SignalsEndTheProcessByTheirOwnStatus)
{
    struct Case {
        const char* what;
        void (*child)();
        // The signal that ends the child, 0 for a plain exit 0.
        int endsBy;
    };
    const Case cases[] = {
        { "one signal", &OneSignal, SIGTERM },
        { "a second signal", &SecondSignal, SIGTERM },
        { "a signal ignored at start", &IgnoredAtStart, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (const int number : { SIGTERM, SIGHUP, SIGINT })
                ::signal(number, SIG_DFL);
            c.child();
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (c.endsBy != 0)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.endsBy) << Describe(status);
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Describe(status);
    }
}

} // namespace
