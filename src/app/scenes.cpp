// Scene registration. Scenes not built yet are empty; their subsystems fill them.
#include "app/scenes.h"

#include "battle/scene/battle_scene.h"
#include "campaign/global_map_scene.h"
#include "engine/engine.h"
#include "menu/menu_scene.h"

namespace ravenmarch {

void register_scenes(engine::Engine& engine) {
    engine.register_scene("TownInteriorNew", engine::Engine::SceneBuilder{});
    RegisterMenuScene(engine);
    RegisterLoadingScene(engine);
    RegisterGlobalMapScene(engine);
    RegisterBattleScenes(engine);
}

}  // namespace ravenmarch
