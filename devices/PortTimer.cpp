/*
 * Each setter stores its value and calls Update, which makes the event-loop timer once and then
 * starts or stops it.
 */
#include "devices/PortTimer.h"

#include "platform/EventLoop.h"

TqzTimer::TqzTimer() = default;

TqzTimer::~TqzTimer() = default;

void TqzTimer::SetInterval(int ms)
{
    // A negative interval becomes 0, which stops the timer.
    interval = ms < 0 ? 0 : ms;
    Update();
}

void TqzTimer::SetEnabled(bool on)
{
    enabled = on;
    Update();
}

void TqzTimer::SetOnTimer(std::function<void()> handler)
{
    onTimer = std::move(handler);
    Update();
}

void TqzTimer::Update()
{
    const bool run = enabled && interval > 0 && onTimer;
    platform::LoopTimer* target = nullptr;
    {
        // The lock keeps two threads calling setters at once from both making a timer; Start and
        // Stop run after it is released.
        std::lock_guard<std::mutex> guard(timerMaking);
        if (!timer && run) {
            if (platform::EventLoop* loop = platform::applicationLoop()) timer = loop->MakeTimer([this] { Fire(); });
        }
        target = timer.get();
    }
    if (!target) return;
    if (run)
        target->Start(interval);
    else
        target->Stop();
}

void TqzTimer::Fire()
{
    if (!onTimer) return;
    try {
        onTimer();
    } catch (...) { }
}
