#include "interpreter/EventThrottle.h"
#include "support/MemoryBound.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

constexpr auto tick = std::chrono::milliseconds(5);

// A thread of its own, made with the C library directly: a small stack, and
// nothing allocated on its side (its first allocation would give it an arena
// of its own), so that starting and ending it costs a short run little.
class Ticker {
public:
    explicit Ticker(std::atomic<bool>& flag)
        : due(flag)
    {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, stackSize);
        started = pthread_create(&thread, &attributes, &Ticker::Main, this) == 0;
        pthread_attr_destroy(&attributes);
        // Named from here, so that the name is there as soon as a run starts.
        if (started) pthread_setname_np(thread, EventThrottle::threadName);
    }
    ~Ticker()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (started) pthread_join(thread, nullptr);
    }

private:
    static constexpr size_t stackSize = 64 * 1024;
    std::atomic<bool>& due;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool started = false;
    pthread_t thread {};

    static void* Main(void* self)
    {
        static_cast<Ticker*>(self)->Tick();
        return nullptr;
    }

    void Tick()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping) {
            wake.wait_for(lock, tick);
            // A stop wakes it early: that is no tick.
            if (stopping) return;
            due.store(true, std::memory_order_relaxed);
            MemoryBound::Sample();
        }
    }
};

// The runs in progress and the ticker they share.
struct Runs {
    std::mutex mutex;
    int count = 0;
    std::unique_ptr<Ticker> ticker;
};

Runs& runs()
{
    // Never destroyed: a run still going when the process exits keeps it.
    static Runs* const all = new Runs;
    return *all;
}

} // namespace

EventThrottle::Running::Running()
{
    Runs& all = runs();
    std::lock_guard<std::mutex> lock(all.mutex);
    if (all.count++ == 0) {
        // The first statement of a run lets the window catch up at once.
        due.store(true, std::memory_order_relaxed);
        MemoryBound::Reset();
        all.ticker = std::make_unique<Ticker>(due);
    }
}

EventThrottle::Running::~Running()
{
    Runs& all = runs();
    std::lock_guard<std::mutex> lock(all.mutex);
    if (--all.count == 0) all.ticker.reset();
}
