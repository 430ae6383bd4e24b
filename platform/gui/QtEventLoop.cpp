#include "platform/gui/QtEventLoop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

namespace platform {

namespace {

class QtLoopTimer : public LoopTimer {
public:
    explicit QtLoopTimer(std::function<void()> onTimeout)
    {
        // Timers fire on the application's thread, whichever thread made them.
        timer.moveToThread(QCoreApplication::instance()->thread());
        QObject::connect(&timer, &QTimer::timeout, &timer, std::move(onTimeout));
    }

    void Start(int milliseconds) override
    {
        Apply([this, milliseconds] { timer.start(milliseconds); });
    }

    void Stop() override
    {
        Apply([this] { timer.stop(); });
    }

private:
    QTimer timer;

    template <typename Change> void Apply(Change change)
    {
        if (QThread::currentThread() == timer.thread())
            change();
        else
            QMetaObject::invokeMethod(&timer, change, Qt::QueuedConnection);
    }
};

class QtReadWatch : public ReadWatch {
public:
    QtReadWatch(int descriptor, std::function<void()> onReadable)
        : notifier(descriptor, QSocketNotifier::Read)
    {
        QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, std::move(onReadable));
    }

private:
    QSocketNotifier notifier;
};

// Processes what is pending, window system events included. Under X, Qt's
// glib dispatcher reads the queue of X events (which a reader thread fills)
// only in a pass that sees a wake-up not yet consumed, and its posted-events
// source consumes every wake-up when it dispatches, whether or not the X
// source ran in that pass. When posted events were judged due with no new
// wake-up (posted from another thread, or left behind a deferred deletion),
// an X event whose reader woke the loop between that judgement and their
// dispatch stays unread until some later wake-up. A window waiting on that
// expose to repaint posts nothing meanwhile, so nothing may ever come. A
// pass woken by us runs the X source whatever the posted events consume, and
// a pass that swallowed a wake-up always ends the blocking call it ran in:
// such a pass as every non-blocking call and after every blocking one leaves
// no X event that came before it unread.
void PassWithWindowEvents()
{
    if (QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher()) dispatcher->wakeUp();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

class QtLoop : public EventLoop {
public:
    bool Running() override { return QCoreApplication::instance() != nullptr; }

    void ProcessPending() override { PassWithWindowEvents(); }

    void WaitForEvents(std::chrono::milliseconds timeout) override
    {
        // The timer only wakes the blocking call; its timeout does nothing. A
        // coarse timer may fire 5% late, which a 40 ms slice would notice.
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        wake.start(timeout);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        PassWithWindowEvents();
    }

    std::unique_ptr<LoopTimer> MakeTimer(std::function<void()> onTimeout) override
    {
        return std::make_unique<QtLoopTimer>(std::move(onTimeout));
    }

    std::unique_ptr<ReadWatch> WatchReadable(int descriptor, std::function<void()> onReadable) override
    {
        return std::make_unique<QtReadWatch>(descriptor, std::move(onReadable));
    }
};

} // namespace

EventLoop& QtEventLoop()
{
    static QtLoop loop;
    return loop;
}

struct IdleWakeUps::Timer : QObject {
    QTimer timer;
    int ticksLeft = 0;

    void Burst()
    {
        ticksLeft = BurstTicks;
        if (!timer.isActive()) timer.start(IntervalMs);
    }

    void Tick()
    {
        if (QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher()) dispatcher->wakeUp();
        if (--ticksLeft <= 0) timer.stop();
    }

    // A window shown or hidden waits on its map or unmap from the X server.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && object->isWindowType()) Burst();
        return false;
    }
};

namespace {
IdleWakeUps::Timer* activeWakeUps = nullptr;
} // namespace

IdleWakeUps::IdleWakeUps()
{
    // Only Qt's glib dispatcher under X reads the X queue on wake-ups alone;
    // its other dispatchers watch the X connection itself.
    QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher();
    if (!dispatcher || QGuiApplication::platformName() != "xcb" || !dispatcher->inherits("QEventDispatcherGlib"))
        return;
    timer = std::make_unique<Timer>();
    timer->timer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&timer->timer, &QTimer::timeout, timer.get(), [wakeUps = timer.get()] { wakeUps->Tick(); });
    QCoreApplication::instance()->installEventFilter(timer.get());
    activeWakeUps = timer.get();
}

IdleWakeUps::~IdleWakeUps()
{
    if (activeWakeUps == timer.get()) activeWakeUps = nullptr;
}

void IdleWakeUps::Kick()
{
    if (activeWakeUps) activeWakeUps->Burst();
}

} // namespace platform
