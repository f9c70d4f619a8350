// Scene registration. Scenes not built yet are empty; their subsystems fill them.
#include "app/scenes.h"

#include "battle/scene/battle_scene.h"
#include "campaign/global_map_scene.h"
#include "engine/engine.h"

namespace ravenmarch {

void register_scenes(engine::Engine& engine) {
    for (const char* name : {"MenuNew", "Loading", "TownInteriorNew"}) {
        engine.register_scene(name, engine::Engine::SceneBuilder{});
    }
    RegisterGlobalMapScene(engine);
    RegisterBattleScenes(engine);
}

}  // namespace ravenmarch
