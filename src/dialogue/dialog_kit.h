// Small helpers shared by the dialogue panel's files: seeded draws, one log line per
// bad content value, and 64-bit sums pinned to int.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"

namespace dialog_kit {

/// A whole number of min .. max_exclusive - 1 from the engine's seeded source; min
/// when the range is empty.
inline int Random(int min, int max_exclusive) {
    if (max_exclusive <= min) {
        return min;
    }
    engine::Engine* e = engine::Engine::current();
    return e ? e->random().range(min, max_exclusive) : min;
}

/// Logs `line` the first time it is said in this run.
inline void WarnOnce(const std::string& line) { engine::log_once(line); }

inline int Pin(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace dialog_kit
