#include "platform/ProcessStart.h"
#include "platform/ArgumentSplit.h"
#include "platform/Events.h"
#include "platform/RegularFiles.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {
ChildOutput childOutput = ChildOutput::Discarded;
bool startAllowed = true;

// While a run waits for its child, window events are processed at least this
// often; the child's end is noticed at once.
constexpr int eventSliceMs = 20;

// The argument vector of exec: the program's path first, as the program
// expects to find its own name. Made before the child exists, since a child
// forked from this (threaded) process may not allocate.
class ArgumentVector {
public:
    ArgumentVector(const AnsiString& program, const AnsiString& parameters)
        : texts(splitArguments(parameters))
    {
        // The path goes to exec as its bytes: it names a file that was found
        // by those bytes.
        texts.insert(texts.begin(), program);
        for (std::string& text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
    }
    const char* Path() const { return texts.front().c_str(); }
    char* const* Get() const { return pointers.data(); }

private:
    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

// The child starts clean whatever this process did to its own signals: none
// blocked, and a broken pipe ends it as it ends any program (a library here may
// ignore the signal for its sockets). Other ignored signals stay ignored, as a
// shell's nohup expects. In a forked child, with every signal still blocked,
// the handlers go to their defaults before the mask is cleared (exec would
// reset them anyway), so that none of this process's handlers runs there.
void ResetSignalsInChild()
{
    struct sigaction byDefault { };
    byDefault.sa_handler = SIG_DFL;
    for (int number = 1; number < NSIG; ++number) {
        struct sigaction current { };
        if (::sigaction(number, nullptr, &current) != 0) continue;
        if (number == SIGPIPE || (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN))
            ::sigaction(number, &byDefault, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
}

// The same for a spawned child: the signals it starts with at their defaults
// are all but those this process ignores, the broken pipe excepted. The set
// is filled bytewise: the C library's own fill leaves out the two signals it
// reserves for itself, and its spawn leaves those ignored in the child unless
// they are named here.
sigset_t SignalsAtDefault()
{
    sigset_t set;
    std::memset(&set, 0xff, sizeof set);
    for (int number = 1; number < NSIG; ++number) {
        struct sigaction current { };
        if (number != SIGPIPE && ::sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            sigdelset(&set, number);
    }
    return set;
}

// fork in a child of a threaded process: without the handlers that libraries
// registered to run around a fork, which may take locks that another thread
// held at the first fork.
pid_t ForkInChild()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    return ::_Fork();
#else
    return ::fork();
#endif
}

// A pipe whose ends close on exec and never take the numbers of the standard
// streams, which the child sets up over them.
bool MakePipe(int ends[2])
{
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    for (int k = 0; k < 2; ++k) {
        if (ends[k] > STDERR_FILENO) continue;
        const int moved = ::fcntl(ends[k], F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(ends[k]);
        ends[k] = moved;
    }
    if (ends[0] >= 0 && ends[1] >= 0) return true;
    if (ends[0] >= 0) ::close(ends[0]);
    if (ends[1] >= 0) ::close(ends[1]);
    return false;
}

// Reads exactly size bytes; false at an end of file before them.
bool ReadAll(int fd, void* data, size_t size)
{
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Puts the null device on one of the standard streams; in a forked child,
// so only async-signal-safe calls.
void NullDeviceOn(int stream, int flags)
{
    const int fd = ::open("/dev/null", flags);
    if (fd < 0 || fd == stream) return;
    ::dup2(fd, stream);
    ::close(fd);
}

// The program started by the grandchild of a detached start: it reports a
// failed exec through `report` (closed on a successful one).
[[noreturn]] void ExecDetached(const ArgumentVector& arguments, ChildOutput output, int report)
{
    NullDeviceOn(STDIN_FILENO, O_RDONLY);
    if (output == ChildOutput::Discarded) {
        NullDeviceOn(STDOUT_FILENO, O_WRONLY);
        NullDeviceOn(STDERR_FILENO, O_WRONLY);
    }
    ResetSignalsInChild();
    ::execve(arguments.Path(), arguments.Get(), environ);
    const int error = errno;
    platform::WriteAll(report, &error, sizeof error);
    ::_exit(127);
}

// A detached child belongs to no one here: started from a child of ours that
// made a new session and ended at once, it is the init process's to reap, is
// no session leader (so a terminal it opens never becomes its controlling
// one), and outlives the environment. The intermediate child passes on the
// program's process id, or -1 when exec failed.
int64_t StartDetached(const ArgumentVector& arguments)
{
    int result[2];
    int execReport[2];
    if (!MakePipe(result)) return -1;
    if (!MakePipe(execReport)) {
        ::close(result[0]);
        ::close(result[1]);
        return -1;
    }
    // No handler of this process may run in the children before exec.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t intermediate = ::fork();
    if (intermediate == 0) {
        ::close(result[0]);
        ::setsid();
        const pid_t program = ForkInChild();
        if (program == 0) ExecDetached(arguments, childOutput, execReport[1]);
        ::close(execReport[1]);
        int64_t id = program;
        int error = 0;
        if (program > 0 && ReadAll(execReport[0], &error, sizeof error)) id = -1;
        platform::WriteAll(result[1], &id, sizeof id);
        ::_exit(0);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(result[1]);
    ::close(execReport[0]);
    ::close(execReport[1]);
    int64_t id = -1;
    if (intermediate > 0) {
        if (!ReadAll(result[0], &id, sizeof id)) id = -1;
        while (::waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) { }
    }
    ::close(result[0]);
    return id;
}

// A child that ran on after its run stopped waiting is reaped when it ends,
// on a thread of its own, so that it never lingers as a zombie.
void ReapLater(pid_t child)
{
    try {
        std::thread([child] {
            while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) { }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child stays a zombie until this process ends.
    }
}

// The end of a child being waited for, seen through a descriptor that becomes
// readable then, so that a wait that processes window events still notices it
// at once: a process descriptor where the kernel has them, else a pipe that a
// thread blocked in waitpid closes.
class ChildEnd {
public:
    explicit ChildEnd(pid_t child)
        : pid(child)
    {
#ifdef SYS_pidfd_open
        fd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
#endif
        if (fd < 0) WatchOnThread();
    }
    ~ChildEnd()
    {
        if (fd >= 0) ::close(fd);
    }
    ChildEnd(const ChildEnd&) = delete;
    ChildEnd& operator=(const ChildEnd&) = delete;

    // Waits up to ms for the child to end; true with its wait status then.
    bool Wait(int ms, int& status)
    {
        if (fd < 0) return Poll(ms, status);
        pollfd watched { fd, POLLIN, 0 };
        const int ready = ::poll(&watched, 1, ms);
        if (ready == 0 || (ready < 0 && errno == EINTR)) return false;
        if (reaper) {
            status = reaper->status.load();
            return true;
        }
        return Reap(status);
    }

    // The child runs on unwatched; it is reaped when it ends.
    void Abandon()
    {
        // The watching thread reaps it by itself.
        if (!reaper) ReapLater(pid);
    }

private:
    struct Reaper {
        std::atomic<int> status { -1 };
    };

    bool Reap(int& status)
    {
        while (::waitpid(pid, &status, 0) < 0) {
            if (errno == EINTR) continue;
            status = -1;
            break;
        }
        return true;
    }

    // With neither a process descriptor nor a thread: a look now and then.
    bool Poll(int ms, int& status)
    {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == 0) {
            ::poll(nullptr, 0, ms);
            return false;
        }
        if (ended < 0 && errno == EINTR) return false;
        if (ended < 0) status = -1;
        return true;
    }

    void WatchOnThread()
    {
        int ends[2];
        if (!MakePipe(ends)) return;
        auto shared = std::make_shared<Reaper>();
        try {
            std::thread([child = pid, shared, writeEnd = ends[1]] {
                int status = 0;
                while (::waitpid(child, &status, 0) < 0) {
                    if (errno == EINTR) continue;
                    status = -1;
                    break;
                }
                shared->status = status;
                // Closing (rather than writing) wakes the reader without a
                // broken pipe when it has stopped reading.
                ::close(writeEnd);
            }).detach();
        } catch (const std::system_error&) {
            ::close(ends[0]);
            ::close(ends[1]);
            return;
        }
        fd = ends[0];
        reaper = std::move(shared);
    }

    pid_t pid;
    int fd = -1;
    // Set when a thread watches; its status is read once the pipe closed,
    // which the thread does after writing it.
    std::shared_ptr<Reaper> reaper;
};

int ExitCodeOf(int status)
{
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int64_t StartAndWait(const ArgumentVector& arguments, const bool& stopped)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (childOutput == ChildOutput::Discarded) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    const sigset_t byDefault = SignalsAtDefault();
    posix_spawnattr_setsigdefault(&attributes, &byDefault);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    // The C library reports a failed exec (a missing or non-executable
    // program) as the spawn's own failure.
    const int failed = ::posix_spawn(&child, arguments.Path(), &actions, &attributes, arguments.Get(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return -1;

    ChildEnd end(child);
    int status = -1;
    for (;;) {
        if (end.Wait(eventSliceMs, status)) return ExitCodeOf(status);
        ProcessMessages();
        if (stopped) {
            end.Abandon();
            return -1;
        }
    }
}

} // namespace

void setProgramStartAllowed(bool allowed)
{
    startAllowed = allowed;
}

void setChildOutput(ChildOutput output)
{
    childOutput = output;
}

int64_t startProgram(const AnsiString& program, const AnsiString& parameters, StartMode mode, const bool& stopped)
{
    if (!startAllowed) return -1;
    const ArgumentVector arguments(program, parameters);
    return mode == StartMode::NoWait ? StartDetached(arguments) : StartAndWait(arguments, stopped);
}

} // namespace platform
