#include "platform/Termination.h"

#include "platform/EventLoop.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int TerminationSignals[] = { SIGTERM, SIGHUP, SIGINT };

// Lock-free, so that the handler may store it and the run may read it.
std::atomic<int> signalNumber { 0 };
static_assert(std::atomic<int>::is_always_lock_free);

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

void OnTerminationSignal(int number)
{
    int none = 0;
    if (!signalNumber.compare_exchange_strong(none, number)) {
        // The first signal is being handled and the process still lives: the
        // clean-up may hang, so this one ends it. The signal is held while
        // the handler runs and delivered, to its default action, on return.
        EndWithDefaultAction(number);
        ::raise(number);
        return;
    }
    const int saved = errno;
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
    struct sigaction action { };
    action.sa_handler = &OnTerminationSignal;
    // The handler runs with all three held, so that a second signal of
    // another kind is seen as the second.
    sigemptyset(&action.sa_mask);
    for (const int number : TerminationSignals)
        sigaddset(&action.sa_mask, number);
    // Interrupted reads and writes resume: the code they interrupt need not
    // expect EINTR, and the waits look at the signal within a slice anyway.
    action.sa_flags = SA_RESTART;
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
    EndWithDefaultAction(number);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(number);
    // Not reached unless the signal could not end the process.
    ::_exit(128 + number);
}

} // namespace platform
