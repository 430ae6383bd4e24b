#include "platform/Waits.h"
#include "platform/Application.h"
#include "platform/EventLoop.h"
#include "platform/Termination.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#include <poll.h>

namespace platform {

namespace {

using std::chrono::milliseconds;

// The last stretch before a deadline is slept out, not waited on events: an
// event wait counts whole milliseconds and its timer fires up to one late.
constexpr WaitClock::duration SleptTail = milliseconds(2);
// An event wait is asked to wake this much before the deadline.
constexpr WaitClock::duration EventWakeMargin = milliseconds(1);

bool* runStopFlag = nullptr;

bool RunStopped()
{
    return runStopFlag != nullptr && *runStopFlag;
}

// Whether the stream holds bytes read ahead from its file.
bool BytesBuffered(FILE* in)
{
#ifdef __GLIBC__
    return in->_IO_read_ptr < in->_IO_read_end;
#else
    (void)in;
    return false;
#endif
}

// Whether a read of the file would return at once: a byte, the end, an error.
bool ReadWouldNotBlock(int descriptor)
{
    pollfd request { descriptor, POLLIN, 0 };
    const int answer = poll(&request, 1, 0);
    return answer > 0 || (answer < 0 && errno != EINTR);
}

WaitMeter waitMeter = nullptr;
void* waitMeterContext = nullptr;

// Tells the meter how long the scope blocked: the meter that was set when it
// began, and only while that one is still set (a run that began or ended
// meanwhile is not charged for the time before or after it).
class Metered {
public:
    Metered()
        : meter(waitMeter)
        , context(waitMeterContext)
        , start(meter ? WaitClock::now() : WaitClock::time_point())
    { }
    ~Metered()
    {
        if (meter && meter == waitMeter && context == waitMeterContext) meter(context, WaitClock::now() - start);
    }
    Metered(const Metered&) = delete;
    Metered& operator=(const Metered&) = delete;

private:
    WaitMeter meter;
    void* context;
    WaitClock::time_point start;
};

class RealWaitServices : public WaitServices {
public:
    WaitClock::time_point Now() override { return WaitClock::now(); }

    void WaitForEvents(milliseconds timeout) override
    {
        DoIdleWork();
        const Metered metered;
        if (EventLoop* loop = applicationLoop())
            loop->WaitForEvents(std::max<milliseconds>(timeout, milliseconds(1)));
        else
            std::this_thread::sleep_for(timeout);
        StopRunOnTermination();
    }

    void ProcessPending() override
    {
        DoIdleWork();
        if (EventLoop* loop = applicationLoop()) loop->ProcessPending();
        StopRunOnTermination();
    }

    void Sleep(WaitClock::duration span) override
    {
        const Metered metered;
        std::this_thread::sleep_for(span);
    }
};

} // namespace

void setWaitMeter(WaitMeter meter, void* context)
{
    waitMeter = meter;
    waitMeterContext = context;
}

WaitServices& realWaitServices()
{
    static RealWaitServices services;
    return services;
}

bool WaitUntil(
    WaitClock::time_point deadline, const std::function<bool()>& done, WaitOptions options, WaitServices& services)
{
    const WaitClock::duration slice = std::max<WaitClock::duration>(options.slice, milliseconds(1));
    // Set while the last stretch was slept out with the events held back.
    bool eventsBehind = false;
    for (;;) {
        if (done && done()) return true;
        const WaitClock::time_point now = services.Now();
        if (now >= deadline) {
            if (!eventsBehind) return false;
            // What arrived during that stretch (a byte, a close) still counts.
            services.ProcessPending();
            return done && done();
        }
        const WaitClock::duration left = deadline - now;
        if (left > SleptTail) {
            const auto wake = std::chrono::floor<milliseconds>(std::min(left - EventWakeMargin, slice));
            services.WaitForEvents(std::max(wake, milliseconds(1)));
        } else {
            services.ProcessPending();
            if (done && done()) return true;
            const WaitClock::time_point later = services.Now();
            if (later >= deadline) return false;
            services.Sleep(deadline - later);
            eventsBehind = true;
        }
    }
}

bool WaitUntil(WaitClock::time_point deadline, const std::function<bool()>& done, WaitOptions options)
{
    // Processing events needs the application; a headless run makes it here.
    RequireApplication();
    return WaitUntil(deadline, done, options, realWaitServices());
}

WaitClock::time_point DeadlineAfter(WaitClock::duration span, WaitServices& services)
{
    const WaitClock::time_point now = services.Now();
    if (span <= WaitClock::duration::zero()) return now;
    if (span >= WaitClock::time_point::max() - now) return WaitClock::time_point::max();
    return now + span;
}

WaitClock::time_point DeadlineAfterMs(int64_t ms, WaitServices& services)
{
    const int64_t longest = std::chrono::duration_cast<milliseconds>(WaitClock::duration::max()).count();
    return DeadlineAfter(milliseconds(std::min(ms, longest)), services);
}

bool WaitMs(int64_t ms, const bool* stop, WaitOptions options)
{
    if (ms <= 0) return true;
    const auto stopped = [stop] { return stop != nullptr && *stop; };
    return !WaitUntil(DeadlineAfterMs(ms), stopped, options);
}

void setRunStopFlag(bool* flag)
{
    runStopFlag = flag;
}

void StopRunOnTermination()
{
    if (runStopFlag && TerminationSignal() != 0) *runStopFlag = true;
}

int ReadByteWaiting(FILE* in)
{
    if (!in) return EOF;
    if (!BytesBuffered(in)) {
        const int descriptor = fileno(in);
        if (descriptor >= 0 && !ReadWouldNotBlock(descriptor)) {
            WaitUntil(WaitClock::time_point::max(),
                [descriptor] { return RunStopped() || ReadWouldNotBlock(descriptor); }, { .slice = milliseconds(20) });
            if (!ReadWouldNotBlock(descriptor)) return EOF;
        }
    }
    return std::fgetc(in);
}

} // namespace platform
