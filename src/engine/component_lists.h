// Whether an object's component list may differ from a copy taken earlier, without
// reading it: the count below rises whenever a component is attached anywhere, and
// every removal shortens its list. The physics world keeps, per touching pair, the
// components it tells.
#pragma once

#include <cstdint>

namespace engine {

inline std::uint64_t component_lists_epoch = 0;

}  // namespace engine
