// The game's scenes by name, registered with the engine at start-up.
#pragma once

namespace engine {
class Engine;
}

namespace ravenmarch {

/// Registers every scene of the game ("MenuNew", "Loading", "GlobalMap_2", ...).
void register_scenes(engine::Engine& engine);

}  // namespace ravenmarch
