/*
 * Dresses a walled scene's ground, terrain piece, trees and weather from the table row chosen by a
 * landscape index. on_update compares the game's level_info with the state held here and rebuilds
 * on a difference, so the scene is changed by writing to level_info. A new index goes through
 * CreateLandscape, which also draws the trees anew; a change of trees alone goes to CreateTrees.
 * SetLight stands apart: neither on_update nor a rebuild calls it.
 */
#include "battle/scenery/sc_ls_castle.h"

#include <string>

#include "battle/scene/sc_game.h"
#include "battle/scenery/scenery.h"
#include "battle/scenery/sc_weather_new.h"
#include "dialogue/town/sc_town.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/settings.h"

ENGINE_COMPONENT(sc_ls_castle);

// Falls back to the first row for an index outside the table: with three rows, -1 and 3 both give
// row 0. Null comes back only for an empty table.
const ClassLSCastle* sc_ls_castle::Row() const {
    if (land_scape.empty()) {
        return nullptr;
    }
    const bool inside = landscape_index >= 0 && static_cast<std::size_t>(landscape_index) < land_scape.size();
    return &land_scape[inside ? static_cast<std::size_t>(landscape_index) : 0];
}

void sc_ls_castle::CreateLandscape(int _landscape) {
    // Stored before the checks, even when the index has no row; otherwise on_update would see a
    // difference and call this again every frame.
    landscape_index = _landscape;
    if (land_scape.empty()) {
        engine::log_once("sc_ls_castle: the scene has no landscape table; its own look stays");
        return;
    }
    if (_landscape < 0 || static_cast<std::size_t>(_landscape) >= land_scape.size()) {
        engine::log_once("sc_ls_castle: landscape " + std::to_string(_landscape) + " is outside 0.." +
                         std::to_string(land_scape.size() - 1) + "; the first is dressed");
    }
    const ClassLSCastle& row = *Row();
    const engine::MaterialRef ground = scenery::LoadMaterial(row.material_name);
    if (engine::Renderer* m = scenery::RendererOf(mesh)) {
        // A material that did not load leaves the present one in place.
        if (ground) {
            m->set_shared_material(ground);
        }
        if (engine::Collider* c = m->object().get_component<engine::Collider>(); c && !row.physic_material.empty()) {
            c->set_material(row.physic_material);
        }
    }
    if (engine::Renderer* f = scenery::RendererOf(fon); f && ground) {
        f->set_shared_material(ground);
    }
    if (engine::Renderer* f = scenery::RendererOf(floor)) {
        if (engine::MaterialRef m = scenery::LoadMaterial(row.floor_name)) {
            f->set_shared_material(m);
        }
    }
    if (engine::GameObject* old = landscape.get()) {
        engine().destroy(old);
    }
    landscape.reset();
    if (engine::GameObject* piece = scenery::Create(engine(), row.terrain_name, &object())) {
        piece->transform().set_local_position({0, 0, 0});
        landscape = piece->handle();
    }
    // Has to follow the creation of the new piece, since CreateTrees shows or hides children of
    // landscape.
    RandomTrees();
    sc_game* game = script_game.get();
    scenery::LandscapeWeather(engine(), script_weather.get(), row.weather_type,
                              game && game->game_mod == EnumGameMod::Battle);
}

void sc_ls_castle::CreateTrees(bool _trees) {
    if (sc_game* game = script_game.get()) {
        // Written back so that on_update finds level_info and trees equal and does not undo a
        // random draw.
        game->level_info.trees = _trees;
    }
    trees = _trees;
    if (engine::GameObject* old = tree.get()) {
        engine().destroy(old);
    }
    tree.reset();
    const ClassLSCastle* row = Row();
    if (_trees && row && !row->trees_name.empty() && engine().has_template(row->trees_name)) {
        if (engine::GameObject* group =
                engine().instantiate(row->trees_name, transform().position(), engine::Quat(1, 0, 0, 0))) {
            tree = group->handle();
        }
    }
    if (engine::GameObject* piece = landscape.get()) {
        for (const char* name : {"Trees", "fon_trees_1"}) {
            if (engine::GameObject* t = piece->find_child(name)) {
                t->set_active(_trees);
            }
        }
    }
}

void sc_ls_castle::RandomTrees() { CreateTrees(scenery::DrawTrees(engine())); }

void sc_ls_castle::SetLight() {
    // An active town interior takes over the light completely, whatever edit_light_intensity says.
    sc_town* town = script_town.get();
    if (town && town->interior_activate) {
        town->SetLight();
        return;
    }
    engine::Light* sun = direction_light.get();
    const ClassLSCastle* row = Row();
    if (!edit_light_intensity || !sun || !row) {
        return;
    }
    float intensity = row->light_intensity;
    // Rain dims the row's light: 1.3 becomes 0.65 in rain and 0.325 in rain_hight.
    if (const sc_weather_new* w = script_weather.get()) {
        if (w->weather == sc_weather_new::EnumWeather::rain_hight) {
            intensity *= 0.25f;
        } else if (w->weather == sc_weather_new::EnumWeather::rain) {
            intensity *= 0.5f;
        }
    }
    sun->intensity = intensity;
}

void sc_ls_castle::on_update() {
    sc_game* game = script_game.get();
    if (!game) {
        return;
    }
    if (game->level_info.landscape != landscape_index) {
        CreateLandscape(game->level_info.landscape);
    }
    // Comes after the rebuild, whose draw has already made both flags equal. Without a terrain
    // piece a change of level_info.trees is not followed.
    if (landscape && game->level_info.trees != trees) {
        CreateTrees(game->level_info.trees);
    }
}
