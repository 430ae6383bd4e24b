#pragma once

#include <chrono>
#include <functional>
#include <memory>

// The application's event loop as the core sees it. The core links no GUI
// library: the loop, its timers and its watches on file descriptors come from
// the window module, which installs its loop when it is installed. Until an
// application object exists there is no loop: waits sleep, timers never fire
// and nothing is watched.
namespace platform {

// A repeating timer on the application's thread. Start and Stop may be called
// from any thread: the change reaches the timer through the event loop.
class LoopTimer {
public:
    virtual ~LoopTimer() = default;
    virtual void Start(int milliseconds) = 0;
    virtual void Stop() = 0;
};

// Calls its handler on the application's thread whenever the descriptor has
// data to read, until it is destroyed.
class ReadWatch {
public:
    virtual ~ReadWatch() = default;
};

class EventLoop {
public:
    virtual ~EventLoop() = default;
    // Whether the application object exists, so that the loop runs.
    virtual bool Running() = 0;
    // Processes the events pending now and returns.
    virtual void ProcessPending() = 0;
    // Blocks until an event arrives or about `timeout` passed (woken by a
    // precise timer), processing the events.
    virtual void WaitForEvents(std::chrono::milliseconds timeout) = 0;
    virtual std::unique_ptr<LoopTimer> MakeTimer(std::function<void()> onTimeout) = 0;
    virtual std::unique_ptr<ReadWatch> WatchReadable(int descriptor, std::function<void()> onReadable) = 0;
};

// Set by whoever makes application objects (the window module, test
// programs); null takes it away.
void setEventLoop(EventLoop* loop);
// The loop while an application object exists, null otherwise.
EventLoop* applicationLoop();

} // namespace platform
