// The campaign-map object of one army or building: its title markers.
#include "campaign/sc_global_unit.h"

#include <string>

#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"

void sc_global_unit::ActivateKing() {
    if (!script_info) {
        if (engine::GameObject* o = engine().find("Info").get()) {
            script_info = engine::handle_of(o->get_component<sc_info>());
        }
    }
    sc_info* info = script_info.get();
    if (!info || index < 0 || static_cast<std::size_t>(index) >= info->global_unit.size()) {
        engine::log("sc_global_unit.ActivateKing: no map unit " + std::to_string(index));
        return;
    }
    const ClassGlobalMapUnit& record = info->global_unit[static_cast<std::size_t>(index)];
    bool owns_buildings = record.clan >= 0 && static_cast<std::size_t>(record.clan) < info->clan.size() &&
                          !info->clan[static_cast<std::size_t>(record.clan)].building.empty();
    bool crown = record.king == 1 && owns_buildings;
    if (engine::GameObject* o = king_ob.get()) {
        o->set_active(crown);
    }
    if (engine::GameObject* o = star_ob.get()) {
        o->set_active(!crown && record.king == 2);
    }
}
