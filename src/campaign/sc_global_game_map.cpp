// The campaign map's landscape and building set, and its grid of sectors.
#include <string>

#include "campaign/sc_add_global_builds.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_sector.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"

// Builds the campaign map from the current setting and lays a square grid of sectors over it.
// CreateMap and CreateSectors both get their map through SettingMap, which checks the index before
// use. CreateMap places the templates under global_map_point, while CreateSectors needs no placed
// objects and works from the map's numbers alone.
bool ClassGlobalSector::Contains(engine::Vec3 pos, float size) const {
    return Functions::HitArea(pos, _position, size / 2, size / 2);
}

namespace {

// The setting's map; nullptr and a log line when the setting names none.
const ClassMap* SettingMap(sc_info* info, const char* caller) {
    if (!info) {
        engine::log(std::string("sc_global_game.") + caller + ": no campaign data");
        return nullptr;
    }
    const int m = info->current_mod.global_map;
    if (m < 0 || static_cast<std::size_t>(m) >= info->global_map.size()) {
        engine::log(std::string("sc_global_game.") + caller + ": no map " + std::to_string(m));
        return nullptr;
    }
    // The pointer leads into info->global_map, so it must not be kept across a change to that
    // vector.
    return &info->global_map[static_cast<std::size_t>(m)];
}

engine::GameObject* PlaceUnder(engine::Engine& e, const std::string& path, engine::GameObject* parent) {
    engine::GameObject* made = e.instantiate(path, parent);
    if (!made) {
        engine::log("sc_global_game.CreateMap: no template " + path);
        return nullptr;
    }
    // A zero local position puts the new object exactly at its parent's origin.
    made->transform().set_local_position({0, 0, 0});
    return made;
}

}  // namespace

void sc_global_game::CreateMap() {
    sc_info* info = Info();
    if (!info || !info->current_mod.load_map) {
        return;  // the scene holds the map and its buildings itself
    }
    engine::GameObject* point = global_map_point.get();
    if (const ClassMap* map = SettingMap(info, "CreateMap")) {
        PlaceUnder(engine(), map->global_map, point);
    }
    // The building set is placed even if the map itself could not be, and script_global_builds
    // keeps its old value when the set's template is missing.
    if (engine::GameObject* set = PlaceUnder(engine(), info->current_mod.buildings, point)) {
        script_global_builds = engine::handle_of(set->get_component<sc_add_global_builds>());
    }
}

void sc_global_game::CreateSectors() {
    const ClassMap* map = SettingMap(Info(), "CreateSectors");
    if (!map) {
        return;
    }
    const int n = map->sector_count;
    const float s = static_cast<float>(map->sector_size);
    sector_size = s;
    // Clearing first lets the grid be rebuilt without doubled cells; a count of zero leaves it
    // empty.
    sector.clear();
    // Offset of the first cell's centre, which centres the grid on sector_position. With 4 sectors
    // of size 100 it is 50 - 200 = -150, so the centres lie at -150, -50, 50 and 150.
    const float first = s / 2 - s * static_cast<float>(n) / 2;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            ClassGlobalSector cell;
            cell.draw = true;
            cell.activate = true;
            cell._position = map->sector_position + engine::Vec3(first + s * static_cast<float>(i), 0,
                                                                 first + s * static_cast<float>(j));
            // Cells are stored with x as the outer step, so cell (i, j) sits at index i * n + j.
            sector.push_back(std::move(cell));
        }
    }
}
