#include "platform/Termination.h"

#include "platform/EventLoop.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int TerminationSignals[] = { SIGTERM, SIGHUP, SIGINT };

// Lock-free, so that the handler may store it and the run may read it.
std::atomic<int> signalNumber { 0 };
static_assert(std::atomic<int>::is_always_lock_free);

// The whole-file writes under way, on every thread, and the signal whose end
// waits for them to finish (0 while none does). Both are sequentially
// consistent: a handler that stores the end and then finds no write, and a
// write that ends and then finds no end, cannot both miss the other.
std::atomic<int> writesUnderway { 0 };
std::atomic<int> endAfterWrites { 0 };

// The pipe that wakes an event loop: the handler writes, a watch reads.
int wakeRead = -1;
int wakeWrite = -1;

void EndWithDefaultAction(int number)
{
    struct sigaction byDefault { };
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(number, &byDefault, nullptr);
}

// An action that runs `handler` with the three termination signals held, so
// that a signal coming meanwhile is seen as the next one. Interrupted reads
// and writes resume: the code they interrupt need not expect EINTR, and the
// waits look at the signal within a slice anyway. Safe in a signal handler.
struct sigaction HandledBy(void (*handler)(int))
{
    struct sigaction action { };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int number : TerminationSignals)
        sigaddset(&action.sa_mask, number);
    action.sa_flags = SA_RESTART;
    return action;
}

// Ends the process by `number` on the spot, also from a handler that holds
// it. Safe in a signal handler.
void EndNow(int number)
{
    EndWithDefaultAction(number);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(number);
}

// Ends the process by `number`, at once unless a whole-file write is under
// way; then the write's end ends it. Safe in a signal handler.
void EndOnceWritesFinish(int number)
{
    endAfterWrites.store(number);
    if (writesUnderway.load() == 0) EndNow(number);
}

// The first signal's clean close took too long: it ends the process as a
// second signal would.
void OnCleanCloseOverdue(int)
{
    const int saved = errno;
    EndOnceWritesFinish(signalNumber.load());
    errno = saved;
}

// Arms the end that comes when the clean close is overdue. Only what is safe
// in a signal handler.
void ArmCleanCloseLimit()
{
    const struct sigaction overdue = HandledBy(&OnCleanCloseOverdue);
    ::sigaction(SIGALRM, &overdue, nullptr);
    ::alarm(CleanCloseSeconds);
}

void OnTerminationSignal(int number)
{
    int none = 0;
    const int saved = errno;
    if (!signalNumber.compare_exchange_strong(none, number)) {
        // The first signal is being handled and the process still lives: the
        // clean-up may hang, so this one ends it, once a write under way has
        // finished.
        EndOnceWritesFinish(number);
        errno = saved;
        return;
    }
    ArmCleanCloseLimit();
    if (wakeWrite >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
    }
    errno = saved;
}

void DrainWakePipe()
{
    char bytes[64];
    while (::read(wakeRead, bytes, sizeof bytes) > 0) { }
}

} // namespace

void InstallTerminationHandlers()
{
    if (wakeWrite >= 0) return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = ends[0];
        wakeWrite = ends[1];
    }
    const struct sigaction action = HandledBy(&OnTerminationSignal);
    for (const int number : TerminationSignals) {
        struct sigaction current { };
        if (::sigaction(number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        ::sigaction(number, &action, nullptr);
    }
}

int TerminationSignal()
{
    return signalNumber.load(std::memory_order_relaxed);
}

std::unique_ptr<ReadWatch> WatchTermination(std::function<void()> onSignal)
{
    EventLoop* loop = applicationLoop();
    if (!loop || wakeRead < 0) return nullptr;
    // A signal that came before the watch is answered from the loop, like one
    // that comes after it.
    if (TerminationSignal() != 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
    }
    return loop->WatchReadable(wakeRead, [onSignal = std::move(onSignal)] {
        DrainWakePipe();
        if (TerminationSignal() != 0) onSignal();
    });
}

void EndIfTerminated()
{
    const int number = TerminationSignal();
    if (number == 0) return;
    std::fflush(nullptr);
    EndNow(number);
    // Not reached unless the signal could not end the process.
    ::_exit(128 + number);
}

void EndWithParent()
{
    for (const int number : TerminationSignals) {
        struct sigaction current { };
        if (::sigaction(number, nullptr, &current) == 0 && current.sa_handler == &OnTerminationSignal)
            EndWithDefaultAction(number);
    }
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    // The parent that is gone before the request took hold is seen by its
    // pid no longer being the parent's.
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
}

WriteUnderway::WriteUnderway()
{
    writesUnderway.fetch_add(1);
}

WriteUnderway::~WriteUnderway()
{
    if (writesUnderway.fetch_sub(1) != 1) return;
    if (const int number = endAfterWrites.load(); number != 0) EndNow(number);
}

} // namespace platform
