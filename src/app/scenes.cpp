// Scene registration. Scenes not built yet are empty; their subsystems fill them.
#include "app/scenes.h"

#include "campaign/global_map_scene.h"
#include "engine/engine.h"
#include "menu/menu_scene.h"

namespace ravenmarch {

void register_scenes(engine::Engine& engine) {
    for (const char* name : {"Loading", "Fight_forest", "FightCastleNew", "FightVillageNew",
                             "FightBigTownTower", "Fight_sea", "Fight_port", "TownInteriorNew", "NewArena"}) {
        engine.register_scene(name, engine::Engine::SceneBuilder{});
    }
    RegisterMenuScene(engine);
    RegisterGlobalMapScene(engine);
}

}  // namespace ravenmarch
