// Memory asked for ahead of the update pass. In a scene of thousands of components
// each update waits on memory its component touched a frame ago and that has left
// the cache since. A class whose update reads fields spread over a large record, or
// over the objects its handles reach, may register a function that asks for them:
// the pass calls it with stage 0 a few components before the component's turn (its
// own fields: addresses only, nothing read) and with stage 1 two components before
// (what stage 0 brought in may be read to reach further). The function must not
// change anything; a prefetch never faults.
#pragma once

#include "engine/scene.h"

namespace engine {

using UpdatePrefetch = void (*)(const Component&, int stage);

/// Registers `fn` for components of `type` (replacing an earlier one); nullptr removes it.
void set_update_prefetch(const ComponentType& type, UpdatePrefetch fn);

/// The update pass's distances, in components, of the two stages.
inline constexpr std::size_t kUpdatePrefetchOwn = 4;
inline constexpr std::size_t kUpdatePrefetchLinked = 2;

}  // namespace engine
