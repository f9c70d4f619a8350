// Asking for memory ahead of use. A soldier's frame reads a few fields spread over a
// large record and over the objects its handles reach; in a battle of thousands none
// of it is still in the cache from the last frame. Asked for a few components before
// the soldier's turn (engine/update_prefetch.h) the waits overlap instead of queueing
// one behind another. A prefetch never faults, so an empty handle costs nothing.
#pragma once

#include <cstdint>

#include "engine/handle.h"
#include "engine/prefetch.h"

namespace soldier_memory {

/// Every cache line from `from` to the last byte of `to` (a field that starts at the end
/// of one line may end in the next: a handle's shared block sits in its second half).
template <class A, class B>
inline void Lines(const A* from, const B* to) {
    const auto first = reinterpret_cast<std::uintptr_t>(from);
    engine::fetch_lines(from, reinterpret_cast<std::uintptr_t>(to) + sizeof(B) - first);
}

/// The handle's shared block (read by every `get`) and the first line of its target.
template <class T>
inline void Target(const engine::Handle<T>& h) {
    __builtin_prefetch(h.lifeline().get());
    __builtin_prefetch(h.raw_unchecked());
}

}  // namespace soldier_memory
