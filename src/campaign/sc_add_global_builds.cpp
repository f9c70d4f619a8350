// Registration of the map's authored buildings: each active marker of each active
// clan group enters the campaign's map units and its clan's building list.
#include "campaign/sc_add_global_builds.h"

#include <string>

#include "campaign/sc_global_game.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"

// Turns the building markers under the map's building set into campaign records. AddBuilds finds
// the campaign data and the controller by object name, walks the two levels of children below its
// own object, and hands each active marker to AddBuild. That call numbers the marker's record and
// copies it into the shared lists. The numbers are list positions, so the child order of the set
// decides them.
ENGINE_COMPONENT(sc_global_build_set);
ENGINE_COMPONENT(sc_add_global_builds);

void sc_add_global_builds::methods(engine::Methods<sc_add_global_builds>& m) {
    m.add("AddBuilds", &sc_add_global_builds::AddBuilds);
}

void sc_global_build_set::AddBuild(sc_info& _info, sc_global_game& _game) {
    // Refused before anything is written, so a marker with a bad clan leaves no gap in the
    // numbering.
    if (unit.clan < 0 || static_cast<std::size_t>(unit.clan) >= _info.clan.size()) {
        engine::log("sc_global_build_set.AddBuild: building " + object().name() + " names clan " +
                    std::to_string(unit.clan) + ", which does not exist; not registered");
        return;
    }
    ClassClan& clan = _info.clan[static_cast<std::size_t>(unit.clan)];
    if (clan.global_unit.size() < 2) {
        clan.global_unit.resize(2);  // armies, buildings
    }
    std::vector<ClassGlobalMapUnit>& buildings = clan.global_unit[1].global_unit;
    unit.transform_point = object().handle();
    // Each number is the list's size just before the push, so it equals the slot the entry lands
    // in: with 12 points present, `point` becomes 12. All numbers must be set before `unit` is
    // pushed, because both lists receive copies that later changes to the marker do not reach.
    unit.point = static_cast<int>(_game.building_points.size());
    unit.index_clan = unit.clan;
    unit.index_type = 1;
    unit.index_unit = static_cast<int>(buildings.size());
    _game.building_points.push_back(object().handle());
    unit.index = static_cast<int>(_info.global_unit.size());
    _info.global_unit.push_back(unit);
    buildings.push_back(unit);
}

void sc_add_global_builds::AddBuilds() {
    engine::GameObject* info_ob = engine().find("Info").get();
    engine::GameObject* game_ob = engine().find("GlobalGame").get();
    sc_info* info = info_ob ? info_ob->get_component<sc_info>() : nullptr;
    sc_global_game* game = game_ob ? game_ob->get_component<sc_global_game>() : nullptr;
    if (!info || !game) {
        engine::log(
            "sc_add_global_builds.AddBuilds: no campaign data or controller; no buildings registered");
        return;
    }
    info->AddGlobalUnits();
    for (int g = 0; g < object().child_count(); ++g) {
        engine::GameObject* group = object().child(g);
        if (!group || !group->active_self()) {
            continue;
        }
        for (int k = 0; k < group->child_count(); ++k) {
            engine::GameObject* marker = group->child(k);
            if (!marker || !marker->active_self()) {
                continue;
            }
            if (sc_global_build_set* set = marker->get_component<sc_global_build_set>()) {
                set->AddBuild(*info, *game);
            }
        }
    }
    info->SetGlobalOwners();
}
