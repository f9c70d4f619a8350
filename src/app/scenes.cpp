// Scene registration. Scenes not built yet are empty; their subsystems fill them.
#include "app/scenes.h"

#include "battle/scene/battle_scene.h"
#include "campaign/global_map_scene.h"
#include "dialogue/town/town_scene.h"
#include "engine/engine.h"
#include "menu/menu_scene.h"

namespace ravenmarch {

void register_scenes(engine::Engine& engine) {
    RegisterTownScene(engine);
    RegisterMenuScene(engine);
    RegisterLoadingScene(engine);
    RegisterGlobalMapScene(engine);
    RegisterBattleScenes(engine);
    // Developer tools: reached only with --scene DevTools.
    engine.register_scene("DevTools", {"scenes/DevTools.json"});
}

}  // namespace ravenmarch
