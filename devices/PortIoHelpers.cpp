/*
 * Serial-port helpers over POSIX descriptors: a numbered COM port is opened raw and exclusive, and
 * blocking reads and writes are timed with poll. WriteSync and ReadSync spend a single deadline
 * across partial transfers through Left and Ready. WriteAsync, FinishWrite, WaitForIOCompletion
 * and qzCancelIO share the one PendingWrite under its mutex. WriteAsync tries a direct write and
 * hands any rest to a worker thread, which clears busy and records completed when it ends. Waiters
 * join the worker once busy drops, and a new WriteAsync first waits for the previous write to end.
 */
#include "devices/PortIoHelpers.h"

#include "devices/ComPortMap.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// What is left of a wait of ms (-1: no limit) that started at `start`.
int Left(int ms, Clock::time_point start)
{
    // Example: with ms 500 and 620 ms spent the result is 0, which makes poll return at once
    // instead of waiting.
    if (ms < 0) return -1;
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    return spent >= ms ? 0 : static_cast<int>(ms - spent);
}

// Waits for the descriptor to take or give bytes; false on time-out or failure.
bool Ready(int fd, short events, int ms)
{
    pollfd p { fd, events, 0 };
    for (;;) {
        const int n = poll(&p, 1, ms);
        // A signal restarts the wait with the same ms, not with the time remaining.
        if (n < 0 && errno == EINTR) continue;
        return n > 0 && (p.revents & events) && !(p.revents & (POLLERR | POLLNVAL));
    }
}

// The one write under way.
struct PendingWrite {
    std::mutex lock;
    std::condition_variable changed;
    std::thread worker;
    // The descriptor of the last write started, which qzCancelIO compares against.
    int fd = -1;
    // True while the worker still has bytes to send; every waiter waits on changed for it to drop.
    bool busy = false;
    // Set by qzCancelIO or by destruction, and checked by the worker between slices.
    bool cancelled = false;
    // Result of the last write. It starts true, so WaitForIOCompletion answers true before any
    // write has been made.
    bool completed = true;
    // At process exit this stops a running worker and joins it, since destroying a joinable
    // std::thread calls std::terminate.
    ~PendingWrite()
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            cancelled = true;
        }
        if (worker.joinable()) worker.join();
    }
};

PendingWrite& Pending()
{
    // Made on first use and shared by every caller in the process.
    static PendingWrite pending;
    return pending;
}

// Runs on the worker thread with its own copy of the unsent bytes, so the caller's buffer may be
// gone by then.
void FinishWrite(int fd, std::string bytes)
{
    PendingWrite& pending = Pending();
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        {
            std::lock_guard<std::mutex> guard(pending.lock);
            if (pending.cancelled) {
                ok = false;
                break;
            }
        }
        // Short slices, so that a cancel is seen soon.
        if (!Ready(fd, POLLOUT, 10)) {
            // After a time-out, a zero-wait poll tells a dead line (error, invalid or hung up)
            // from one that is only full; only a dead line ends the write.
            pollfd p { fd, POLLOUT, 0 };
            if (poll(&p, 1, 0) >= 0 && (p.revents & (POLLERR | POLLNVAL | POLLHUP))) {
                ok = false;
                break;
            }
            continue;
        }
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // busy is cleared and waiters are woken under the lock, so a waiter cannot miss the change
    // between its check and its wait.
    std::lock_guard<std::mutex> guard(pending.lock);
    pending.busy = false;
    pending.completed = ok;
    pending.changed.notify_all();
}

} // namespace

AnsiString ComPortToStr(unsigned number)
{
    return "COM" + std::to_string(number);
}

int OpenPort(int number)
{
    // An empty path means the COM map has no device for the number.
    const std::string path = ComPortPath(number);
    if (path.empty()) return -1;
    // O_NOCTTY keeps the port from becoming the controlling terminal. O_NONBLOCK lets the helpers
    // wait in poll rather than block in read or write.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    // TIOCEXCL makes later opens of the tty fail for anyone but root until ClosePort clears it.
    ioctl(fd, TIOCEXCL);
    // A port passes bytes as they are: no line editing, no echo back to the
    // device, no translations. The speed stays as it was.
    termios line {};
    if (tcgetattr(fd, &line) == 0) {
        cfmakeraw(&line);
        // CREAD enables the receiver, and CLOCAL makes the line ignore the modem-control signals.
        line.c_cflag |= CREAD | CLOCAL;
        tcsetattr(fd, TCSANOW, &line);
    }
    return fd;
}

void ClosePort(int fd)
{
    if (fd < 0) return;
    // The hold belongs to the tty, not to this descriptor: a pseudo-terminal
    // whose master is still open keeps it past the close, and every later open
    // of the line by anyone but root would fail.
    ioctl(fd, TIOCNXCL);
    ::close(fd);
}

bool WriteSync(int fd, const char* buffer, size_t n, int ms)
{
    // A null buffer is accepted only with n of 0, which returns true without any wait.
    if (fd < 0 || (buffer == nullptr && n > 0)) return false;
    const auto start = Clock::now();
    size_t done = 0;
    while (done < n) {
        // One deadline covers the whole call; each partial write spends from it.
        if (!Ready(fd, POLLOUT, Left(ms, start))) return false;
        const ssize_t written = ::write(fd, buffer + done, n - done);
        if (written < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

bool ReadSync(int fd, char* buffer, size_t n, size_t& got, int ms)
{
    // got is reset first, so on false it still counts the bytes that arrived before the time-out
    // or failure.
    got = 0;
    if (fd < 0 || (buffer == nullptr && n > 0)) return false;
    const auto start = Clock::now();
    while (got < n) {
        if (!Ready(fd, POLLIN, Left(ms, start))) return false;
        const ssize_t read = ::read(fd, buffer + got, n - got);
        if (read < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        // A read of 0 (end of file) counts as failure.
        if (read <= 0) return false;
        got += static_cast<size_t>(read);
    }
    return true;
}

bool WriteAsync(int fd, const char* buffer, size_t n)
{
    if (fd < 0 || (buffer == nullptr && n > 0)) return false;
    PendingWrite& pending = Pending();
    std::unique_lock<std::mutex> lock(pending.lock);
    // Waits without limit for any earlier background write, then joins its thread so that worker
    // can be reassigned without std::terminate.
    pending.changed.wait(lock, [&] { return !pending.busy; });
    if (pending.worker.joinable()) pending.worker.join();
    ssize_t written = ::write(fd, buffer, n);
    if (written < 0 && errno != EAGAIN && errno != EINTR) return false;
    // EAGAIN or EINTR means nothing was sent, so the whole buffer goes to the worker.
    if (written < 0) written = 0;
    pending.fd = fd;
    pending.cancelled = false;
    // Example: with n 100 and 100 written, the write completes with no thread. With 60 written, a
    // worker gets the last 40 bytes.
    if (static_cast<size_t>(written) == n) {
        pending.completed = true;
        return true;
    }
    pending.busy = true;
    pending.completed = false;
    // The worker starts while this lock is held. Because it locks the same mutex before its first
    // write, it waits until this call returns.
    pending.worker = std::thread(FinishWrite, fd, std::string(buffer + written, n - static_cast<size_t>(written)));
    return true;
}

bool WaitForIOCompletion(int ms)
{
    PendingWrite& pending = Pending();
    std::unique_lock<std::mutex> lock(pending.lock);
    const auto idle = [&] { return !pending.busy; };
    // Any negative ms waits without limit. On time-out the worker keeps running and false is
    // answered.
    if (ms < 0)
        pending.changed.wait(lock, idle);
    else if (!pending.changed.wait_for(lock, std::chrono::milliseconds(ms), idle))
        return false;
    // The join is brief, since clearing busy is the worker's last step.
    if (pending.worker.joinable()) pending.worker.join();
    return pending.completed;
}

int qzCancelIO(int fd)
{
    PendingWrite& pending = Pending();
    std::unique_lock<std::mutex> lock(pending.lock);
    // Only a running write on the same descriptor is cancelled; one that has already finished
    // gives 0.
    if (!pending.busy || pending.fd != fd) return 0;
    pending.cancelled = true;
    // The worker checks the flag between its 10 ms poll slices, then clears busy with completed
    // false.
    pending.changed.wait(lock, [&] { return !pending.busy; });
    if (pending.worker.joinable()) pending.worker.join();
    return 1;
}
