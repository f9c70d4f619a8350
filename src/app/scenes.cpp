// Scene registration. Scenes not built yet are empty; their subsystems fill them.
#include "app/scenes.h"

#include <string>

#include "battle/scene/battle_scene.h"
#include "campaign/global_map_scene.h"
#include "campaign/practice_armies.h"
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
    // The older siege pieces at a castle gate: reached only with --scene SiegeOldYard.
    engine.register_scene("SiegeOldYard", {"scenes/SiegeOldYard.json"});
}

// A campaign battle scene opened straight from the command line has no armies handed
// over by the map: the content's practice armies stand in, so the player's soldier leads
// his side out as after a map encounter.
void give_practice_armies(engine::Engine& engine, const std::string& scene) {
    GivePracticeArmies(engine, scene);
}

}  // namespace ravenmarch
