#pragma once

#include "platform/EventLoop.h"

#include <memory>

namespace platform {

// The event loop of Qt's application object, for setEventLoop: it runs while
// that object exists.
EventLoop& QtEventLoop();

// Under X, Qt's loop can leave an X event unread until its next wake-up (see
// QtEventLoop.cpp). A run's waits read the X queue at every pass; the loop
// between runs and the loops of modal dialogs are Qt's own, and a window
// whose expose went unread there posts nothing that would wake them. While
// one of these lives, a window shown or hidden and the end of a run (Kick)
// start a burst of wake-ups, four a second for two seconds, so that such an
// event waits a quarter of a second at most; an idle environment is not woken
// at all. Elsewhere than under Qt's glib dispatcher on X it does nothing.
// Made on the application's thread once the application exists.
class IdleWakeUps {
public:
    IdleWakeUps();
    ~IdleWakeUps();
    IdleWakeUps(const IdleWakeUps&) = delete;
    IdleWakeUps& operator=(const IdleWakeUps&) = delete;

    // Starts a burst, or lengthens the one going.
    static void Kick();

    static constexpr int IntervalMs = 250;
    static constexpr int BurstTicks = 8;

    struct Timer;

private:
    std::unique_ptr<Timer> timer;
};

} // namespace platform
