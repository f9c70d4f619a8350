// Asking the memory ahead for what a walk over objects far apart on the heap will read:
// the waits then overlap instead of queueing one behind another. A prefetch never
// faults, so a stale or empty address costs a wasted fetch at most.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

inline constexpr std::size_t kCacheLine = 64;

/// Every cache line of the `bytes` from `p` on (the first one holding `p` itself).
/// Written as an instruction the compiler keeps: a helper made only of
/// __builtin_prefetch can be taken for one with no effect and its calls dropped.
inline void fetch_lines(const void* p, std::size_t bytes) {
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{kCacheLine - 1};
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(p) + bytes;
    for (; at < end; at += kCacheLine) {
#if defined(__x86_64__)
        asm volatile("prefetcht0 (%0)" : : "r"(at));
#else
        __builtin_prefetch(reinterpret_cast<const void*>(at));
#endif
    }
}

}  // namespace engine
