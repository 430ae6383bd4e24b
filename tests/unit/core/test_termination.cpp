#include "platform/FileReplace.h"
#include "platform/Termination.h"
#include "platform/Waits.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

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

// A clean-up that hangs after the first signal, with no second one: the
// process ends by the first all the same, a few seconds later.
[[noreturn]] void HangAfterTheSignal()
{
    platform::InstallTerminationHandlers();
    ::raise(SIGTERM);
    std::this_thread::sleep_for(std::chrono::seconds(4 * platform::CleanCloseSeconds));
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
        { "a clean-up that hangs", &HangAfterTheSignal, SIGTERM },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (const int number : { SIGTERM, SIGHUP, SIGINT })
                ::signal(number, SIG_DFL);
            c.child();
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3 * platform::CleanCloseSeconds));
        if (c.endsBy != 0)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.endsBy) << Describe(status);
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Describe(status);
    }
}

// A second signal that comes while a whole file is written ends the process
// only once the write is over: the file is then wholly new (or, when the write
// fails, wholly old), under each of its names, with no scratch file beside it.
class SecondSignalInAWrite : public ScratchFolderTest {
protected:
    static constexpr size_t Chunk = 64 * 1024;
    static constexpr int Chunks = 24;

    // The new bytes: Chunks chunks of 'n'. Both signals come as chunk
    // `signalledAt` is asked for (Chunks: as the end is); the bytes fail
    // after that chunk when `failing`.
    [[noreturn]] static void WriteUnderSignals(const std::string& target, int signalledAt, bool failing)
    {
        for (const int number : { SIGTERM, SIGHUP, SIGINT })
            ::signal(number, SIG_DFL);
        platform::InstallTerminationHandlers();
        const std::string chunk(Chunk, 'n');
        int asked = 0;
        const platform::ChunkReader next = [&]() -> std::optional<std::string_view> {
            const int now = asked++;
            if (failing && now > signalledAt) return std::nullopt;
            if (now == signalledAt) {
                ::raise(SIGTERM);
                ::raise(SIGHUP);
            }
            if (now >= Chunks) return std::string_view();
            return std::string_view(chunk);
        };
        platform::ReplaceFileFrom(target, next, Chunks * Chunk);
        ::_exit(static_cast<int>(Step::NotEnded));
    }
};

TEST_F(SecondSignalInAWrite, EndsOnlyOnceTheFileIsWhole)
{
    const std::string oldBytes(Chunks * Chunk * 3 / 4, 'o');
    const std::string newBytes(Chunks * Chunk, 'n');
    for (const bool twoNames : { false, true }) {
        for (const int signalledAt : { 0, Chunks / 2, Chunks }) {
            for (const bool failing : { false, true }) {
                if (failing && signalledAt == Chunks) continue;
                SCOPED_TRACE(std::string(twoNames ? "two names" : "one name") + ", signals at chunk "
                    + std::to_string(signalledAt) + (failing ? ", then the bytes fail" : ""));
                for (const std::string& name : Names())
                    std::filesystem::remove(Path(name));
                const std::string target = Write("target.txt", oldBytes);
                if (twoNames) {
                    ASSERT_EQ(::link(target.c_str(), Path("other.txt").c_str()), 0);
                }
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) WriteUnderSignals(target, signalledAt, failing);
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << Describe(status);
                const std::string& expected = failing ? oldBytes : newBytes;
                EXPECT_TRUE(Read(target) == expected) << Read(target).size() << " bytes";
                if (twoNames) {
                    EXPECT_TRUE(Read(Path("other.txt")) == Read(target));
                }
                const std::vector<std::string> left = twoNames ? std::vector<std::string> { "other.txt", "target.txt" }
                                                               : std::vector<std::string> { "target.txt" };
                EXPECT_EQ(Names(), left);
            }
        }
    }
}

} // namespace
