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
// a clean-up that hangs never keeps it alive against the user. So does the
// first one by itself when the process still lives a few seconds after it
// (a state nobody thought of that waits for an answer). Either waits only for
// a whole-file write under way (WriteUnderway): cut in half, it would leave
// the file neither old nor new, and its time is bounded by its size.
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

// In a child made by fork that shows something of its own (a box in a
// process of its own): the termination signals take their default action
// again (one ignored stays ignored), and the child ends when its parent
// does, however the parent ends.
void EndWithParent();

// Marks a whole-file write on this thread: while one lives, an end that a
// second signal (or the wait for a clean close) asks for waits until the
// write has finished or put the old bytes back, and comes the moment it has.
// The first signal never interrupts a write: the run stops after it.
class WriteUnderway {
public:
    WriteUnderway();
    ~WriteUnderway();
    WriteUnderway(const WriteUnderway&) = delete;
    WriteUnderway& operator=(const WriteUnderway&) = delete;
};

// How long the process may go on after the first signal before it ends by
// it without a clean close (seconds).
constexpr unsigned CleanCloseSeconds = 5;

} // namespace platform
