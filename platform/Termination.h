#pragma once

#include <functional>
#include <memory>

// Ending the process on a termination signal: SIGTERM (a supervisor, `kill`),
// SIGHUP (the terminal closed) and SIGINT (Ctrl+C). Left to their default
// action they would end the process on the spot, and what a run holds would
// be let go only as far as the kernel does it: a serial line stays exclusive
// while its other end is open, and written data waiting in a run's file
// buffers is lost. So the handler only records the signal; the run in
// progress is stopped as Stop stops it (the event pump sets its stop flag,
// which every wait watches), the run unwinds and releases its ports and
// files, and the process then ends by the same signal with its default
// action, so that shells and supervisors see how it ended.
//
// A second signal while the first is being handled ends the process at once:
// a clean-up that hangs never keeps it alive against the user.
//
// The handler does only what is safe in a signal handler: it stores the
// number in a lock-free atomic and writes a byte to a pipe, which wakes an
// event loop watching it (the environment when no program runs).
namespace platform {

class ReadWatch;

// Installs the handlers, once per process. A signal the process was started
// with ignored stays ignored, as `nohup` and background jobs expect.
void InstallTerminationHandlers();

// The signal that asked the process to end, 0 while none did.
int TerminationSignal();

// Calls `onSignal` on the application's thread when a termination signal
// arrives (at once when one already did). Null when there is no event loop or
// the handlers are not installed.
std::unique_ptr<ReadWatch> WatchTermination(std::function<void()> onSignal);

// Ends the process by the signal that asked it to end, with the signal's
// default action, after flushing the standard streams. Returns only when no
// signal came.
void EndIfTerminated();

} // namespace platform
