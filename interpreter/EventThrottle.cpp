#include "interpreter/EventThrottle.h"
#include "support/MemoryBound.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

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

// The runs in progress and the ticker they share. The ticker starts at the
// first catch-up past one tick into the first run (startAt, a steady-clock
// time in nanoseconds; 0 once it runs or while nothing runs): until then the
// flag stays up, and each keyword statement reads the clock instead of the
// flag alone, which costs a few nanoseconds for those first milliseconds.
struct Runs {
    std::mutex mutex;
    int count = 0;
    std::unique_ptr<Ticker> ticker;
    std::atomic<int64_t> startAt { 0 };
    bool firstCatchUpDone = false;
};

Runs& runs()
{
    // Never destroyed: a run still going when the process exits keeps it.
    static Runs* const all = new Runs;
    return *all;
}

int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool EventThrottle::TakeDue()
{
    Runs& all = runs();
    const int64_t startAt = all.startAt.load(std::memory_order_relaxed);
    if (startAt != 0) {
        std::lock_guard<std::mutex> lock(all.mutex);
        if (all.startAt.load(std::memory_order_relaxed) != 0) {
            if (SteadyNanoseconds() < startAt) {
                // The first statement of a run lets the window catch up at
                // once; the next catch-up waits for the tick.
                return !std::exchange(all.firstCatchUpDone, true);
            }
            all.startAt.store(0, std::memory_order_relaxed);
            all.ticker = std::make_unique<Ticker>(due);
            MemoryBound::SampleOnLargeTexts(false);
        }
    }
    due.store(false, std::memory_order_relaxed);
    return true;
}

EventThrottle::Running::Running()
{
    Runs& all = runs();
    std::lock_guard<std::mutex> lock(all.mutex);
    if (all.count++ == 0) {
        due.store(true, std::memory_order_relaxed);
        MemoryBound::Reset();
        MemoryBound::SampleOnLargeTexts(true);
        all.firstCatchUpDone = false;
        all.startAt.store(SteadyNanoseconds() + std::chrono::nanoseconds(tick).count(), std::memory_order_relaxed);
    }
}

EventThrottle::Running::~Running()
{
    Runs& all = runs();
    std::lock_guard<std::mutex> lock(all.mutex);
    if (--all.count == 0) {
        all.startAt.store(0, std::memory_order_relaxed);
        MemoryBound::SampleOnLargeTexts(false);
        all.ticker.reset();
    }
}
