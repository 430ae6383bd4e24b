#pragma once

#include <cstdint>

// The waits of the ports service. Each ends early once `stop` (the run-time
// screen's stop flag, may be null) is set, and each long one keeps the
// windows painting and answering meanwhile.
namespace Delays {

// A tone's or a delay's pump argument, as the program gave it. Both kinds of
// wait process window events: one that held them would leave the windows dead
// and the run unstoppable for as long as it lasts. What holding them meant
// still holds for both: no program code runs before the wait is over.
enum class Pump { No, Yes };

// Waits ms milliseconds, never less (platform::WaitMs), blocking on window
// events and processing them. Nothing for ms <= 0.
void WaitMs(int64_t ms, Pump pump, const bool* stop);

// Waits count units of 15 microseconds on the steady clock; a fractional
// count waits its next whole unit, a count <= 0 nothing. The last stretch is
// spun out for precision; what lies before it is an event wait like WaitMs.
void MicroDelay(double count, const bool* stop);

} // namespace Delays
