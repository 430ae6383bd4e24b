#include "platform/StackLimit.h"

#include <pthread.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// The main thread's stack as the C library finds it below, without reading
// the process's whole memory map (a good part of a short run's start): the
// kernel puts the executable's file name at the very top of the stack, just
// below one null pointer, and the stack may grow down by its limit from the
// end of that page. 0 on another thread, or when the limit is so large (or
// none) that the mapping below could bound the stack first.
uintptr_t MainStackLow()
{
    if (getpid() != gettid()) return 0;
    rlimit limit {};
    constexpr rlim_t largestKnownFree = rlim_t { 1 } << 30;
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > largestKnownFree)
        return 0;
    const auto* fileName = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (fileName == nullptr) return 0;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t top = reinterpret_cast<uintptr_t>(fileName) + std::strlen(fileName) + 1 + sizeof(void*);
    const uintptr_t end = (top + page - 1) & ~(page - 1);
    const uintptr_t size = static_cast<uintptr_t>(limit.rlim_cur) & ~(page - 1);
    const auto frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (size >= end || frame >= end || frame <= end - size) return 0;
    return end - size;
}

// The lowest usable address of the calling thread's stack; 0 when unknown.
uintptr_t FindStackLow()
{
    if (const uintptr_t low = MainStackLow()) return low;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
    void* low = nullptr;
    size_t size = 0;
    const bool found = pthread_attr_getstack(&attributes, &low, &size) == 0;
    size_t guard = 0;
    pthread_attr_getguardsize(&attributes, &guard);
    pthread_attr_destroy(&attributes);
    if (!found || low == nullptr) return 0;
    return reinterpret_cast<uintptr_t>(low) + guard;
}

} // namespace

thread_local constinit std::uintptr_t detail::stackLow = 0;

std::uintptr_t detail::FindStackLowOnce()
{
    const uintptr_t low = FindStackLow();
    stackLow = low == 0 ? 1 : low;
    return stackLow;
}

} // namespace platform
