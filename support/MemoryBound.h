#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Keeps a run from taking the machine's memory. A runaway recursion that
// passes a long text down every level, or a loop that keeps growing arrays,
// would otherwise grow until the system kills the whole environment with it.
//
// Two guards share the bound of the process's resident size:
// - Every large allocation (an array's store, a matrix, a picture, a text of
//   a megabyte or more, a copy of one) asks first whether it fits. The room
//   left at the last look at the resident size is kept; an allocation that
//   fits in it only takes its size off, and only one that does not looks
//   afresh (a few microseconds, far less than filling a megabyte). Frees are
//   not counted, so the room only errs on the side of looking. A run starts
//   with no room: its first large allocation looks. This holds from a run's
//   first statement, and within a single statement that allocates many times.
// - While a program runs, the event ticker samples the resident size (a few
//   microseconds every tick), which catches memory grown in many small
//   pieces; the run reads the alarm only when it lets the window catch up,
//   once a tick after a keyword statement.
// Past the bound the run meets error 73 ("Could Not Create Memory for
// Operation"), as an allocation that fails does; the ticker's alarm at most
// once a tick, so that an error handler still gets to run. While the alarm
// stands no large allocation is made. Once the program has met the ticker's
// error, a later alarm with no sample within the bound in between, or one
// past half as much again, ends the run with that error even when the program
// traps errors: a handler that carries on cannot keep it alive.
class MemoryBound {
public:
    enum class Alarm : int { None, Passed, FarPassed };

    // The bound of the process's resident size while a program runs, in
    // bytes; 0 restores the default.
    static void SetLimit(std::size_t bytes);
    static std::size_t Limit();
    // Half the machine's memory, at most 4 GiB.
    static std::size_t DefaultLimit();

    // The process's resident size now, in bytes (0 when it cannot be read).
    static std::size_t ResidentBytes();

    // The ticker's side: compares the resident size with the bound.
    static void Sample();
    // Forgets an alarm left from an earlier run.
    static void Reset()
    {
        alarm.store(static_cast<int>(Alarm::None), std::memory_order_relaxed);
        recovered.store(false, std::memory_order_relaxed);
        room.store(0, std::memory_order_relaxed);
    }
    // Whether a sample found the memory within the bound since the last
    // call; clears it.
    static bool TakeRecovered() { return recovered.exchange(false, std::memory_order_relaxed); }

    // The run's side: one relaxed load.
    static bool Raised() { return alarm.load(std::memory_order_relaxed) != 0; }

    // From this size on an allocation counts as large.
    static constexpr std::size_t LargeAllocation = std::size_t { 1 } << 20;
    // Asked before `bytes` are allocated at once: whether a large allocation
    // would take the process past its bound (or the alarm stands). The caller
    // then fails as on an allocation that failed. A smaller one always passes.
    static bool RefusesAllocation(std::size_t bytes)
    {
        if (bytes < LargeAllocation) return false;
        if (Raised()) return true;
        const std::int64_t asked = bytes < maxAsked ? static_cast<std::int64_t>(bytes) : maxAsked;
        if (room.fetch_sub(asked, std::memory_order_relaxed) >= asked) return false;
        return RefusesAfterLook(bytes);
    }
    // The alarm, cleared: the next needs a new sample past the bound.
    static Alarm Take() { return static_cast<Alarm>(alarm.exchange(0, std::memory_order_relaxed)); }

private:
    // Looks at the resident size: whether `bytes` more pass the bound; renews
    // the room.
    [[gnu::cold]] static bool RefusesAfterLook(std::size_t bytes);
    // Raises the alarm for a resident size past the bound.
    static void Judge(std::size_t resident, std::size_t bound);
    static constexpr std::int64_t maxAsked = std::int64_t { 1 } << 62;

    static inline std::atomic<int> alarm { 0 };
    static inline std::atomic<bool> recovered { false };
    // Bytes that large allocations may still take before the next look; below
    // zero once they have taken more.
    static inline std::atomic<std::int64_t> room { 0 };
};
