// Operations of battle classes whose behaviour a later part of the game brings:
// until then a call leaves one developer line and changes nothing.
#pragma once

#include <string>
#include <string_view>

#include "engine/log.h"

namespace battle {

inline void Unbuilt(std::string_view operation) {
    engine::log(std::string(operation) + ": not built yet");
}

}  // namespace battle
