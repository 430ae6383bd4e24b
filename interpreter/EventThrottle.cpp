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

// The runs in progress and the ticker they share. The ticker starts at the
// first catch-up past one tick into the first run (startAt, a steady-clock
// time in nanoseconds; 0 once it runs or while nothing runs). Until then the
// flag stays up, so every keyword statement comes to TakeDue: that reads the
// clock on every sixteenth call only and takes no lock until it is time to
// start the ticker, which keeps those first milliseconds nearly as fast as
// the rest of the run.
struct Runs {
    std::mutex mutex;
    int count = 0;
    std::unique_ptr<Ticker> ticker;
    std::atomic<int64_t> startAt { 0 };
    // The first tick's calls and whether its one catch-up was given. Plain
    // loads and stores: two runs on two threads at once may only lose a
    // count, or both catch up once.
    std::atomic<unsigned> firstTickCalls { 0 };
    std::atomic<bool> firstCatchUpDone { false };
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
    constexpr unsigned clockEvery = 16;
    Runs& all = runs();
    const int64_t startAt = all.startAt.load(std::memory_order_relaxed);
    if (startAt != 0) {
        const unsigned calls = all.firstTickCalls.load(std::memory_order_relaxed);
        all.firstTickCalls.store(calls + 1, std::memory_order_relaxed);
        if (calls % clockEvery != 0 || SteadyNanoseconds() < startAt) {
            // The first statement of a run lets the window catch up at once;
            // the next catch-up waits for the tick.
            if (all.firstCatchUpDone.load(std::memory_order_relaxed)) return false;
            all.firstCatchUpDone.store(true, std::memory_order_relaxed);
            return true;
        }
        std::lock_guard<std::mutex> lock(all.mutex);
        if (all.startAt.load(std::memory_order_relaxed) != 0) {
            all.startAt.store(0, std::memory_order_relaxed);
            all.ticker = std::make_unique<Ticker>(due);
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
        all.firstTickCalls.store(0, std::memory_order_relaxed);
        all.firstCatchUpDone.store(false, std::memory_order_relaxed);
        all.startAt.store(SteadyNanoseconds() + std::chrono::nanoseconds(tick).count(), std::memory_order_relaxed);
    }
}

EventThrottle::Running::~Running()
{
    Runs& all = runs();
    std::lock_guard<std::mutex> lock(all.mutex);
    if (--all.count == 0) {
        all.startAt.store(0, std::memory_order_relaxed);
        all.ticker.reset();
    }
}
