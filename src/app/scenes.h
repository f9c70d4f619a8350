// The game's scenes by name, registered with the engine at start-up.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace ravenmarch {

/// Registers every scene of the game ("MenuNew", "Loading", "GlobalMap_2", ...).
void register_scenes(engine::Engine& engine);

/// Before a campaign battle scene opened by name in the Battle mode: the practice
/// armies of the content, unless a map encounter handed its own over.
void give_practice_armies(engine::Engine& engine, const std::string& scene);

}  // namespace ravenmarch
