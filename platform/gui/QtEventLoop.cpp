#include "platform/gui/QtEventLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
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

class QtLoop : public EventLoop {
public:
    bool Running() override { return QCoreApplication::instance() != nullptr; }

    void ProcessPending() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }

    void WaitForEvents(std::chrono::milliseconds timeout) override
    {
        // The timer only wakes the blocking call; its timeout does nothing. A
        // coarse timer may fire 5% late, which a 40 ms slice would notice.
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        wake.start(timeout);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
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

} // namespace platform
