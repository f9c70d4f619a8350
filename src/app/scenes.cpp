// Scene registration. Scenes not built yet are empty; their subsystems fill them.
#include "app/scenes.h"

#include <string>

#include "battle/scene/battle_scene.h"
#include "campaign/global_map_scene.h"
#include "campaign/sc_fight_info.h"
#include "dialogue/town/town_scene.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/settings.h"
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
    const bool battle_scene = scene.rfind("Fight", 0) == 0;
    if (!battle_scene || engine.settings().get_int("game_mod", 0) != 0 || engine.find("FightInfo")) {
        return;
    }
    // A scene may bring its own practice (the castle: a gate, defenders and the attackers' catapult).
    std::filesystem::path file = engine.content_dir() / "battle" / ("practice_" + scene + ".json");
    if (!std::filesystem::exists(file)) {
        file = engine.content_dir() / "battle" / "practice_fight.json";
    }
    engine::GameObject& holder = engine.create_object("FightInfo");
    engine.dont_destroy_on_load(&holder);
    sc_fight_info& record = holder.add_component<sc_fight_info>();
    engine::FieldReport report;
    if (!engine::load_record_file(file, record, report)) {
        engine::log("practice armies: " + file.string() + " could not be read; the battle has no armies");
        return;
    }
    engine::log(scene + ": opened without a map encounter; the practice armies fight");
}

}  // namespace ravenmarch
