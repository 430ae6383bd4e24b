#include "devices/Delays.h"

#include "platform/Waits.h"

#include <chrono>
#include <cmath>

namespace Delays {

namespace {

using Clock = platform::WaitClock;

// How much of a microdelay is spun out at its end: the event wait before it
// may end a millisecond late, a spin ends within a microsecond. Shorter
// delays are spun out whole, as the hardware toggle they stand for was.
constexpr Clock::duration SpunTail = std::chrono::milliseconds(2);

bool Stopped(const bool* stop)
{
    return stop != nullptr && *stop;
}

// Nanoseconds to wait for count 15-us units, saturated at about 290 years.
int64_t UnitsToNanoseconds(double count)
{
    const double units = std::ceil(count);
    constexpr double limit = 9.0e18 / 15000.0;
    if (!(units < limit)) return static_cast<int64_t>(9.0e18);
    return static_cast<int64_t>(units) * 15000;
}

} // namespace

void WaitMs(int64_t ms, Pump, const bool* stop)
{
    platform::WaitMs(ms, stop);
}

void MicroDelay(double count, const bool* stop)
{
    if (!(count > 0)) return;
    const Clock::time_point end = platform::DeadlineAfter(std::chrono::nanoseconds(UnitsToNanoseconds(count)));
    if (end - Clock::now() > SpunTail) {
        if (platform::WaitUntil(end - SpunTail, [stop] { return Stopped(stop); })) return;
    }
    while (!Stopped(stop) && Clock::now() < end) { }
}

} // namespace Delays
