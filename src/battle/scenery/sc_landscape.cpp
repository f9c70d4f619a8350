/*
 * Builds the battlefield's landscape from a table row and keeps it in step with the look stored in
 * the game's level_info. on_update starts a build when the landscape number there changes, and
 * passes later changes of material and trees to the terrain piece. A build replaces the old piece,
 * draws a random material and tree setting, then places the camera and sets the weather. The
 * terrain piece and sc_landscape hold handles to each other, and through that link the piece
 * dresses the castle backdrop.
 */
#include "battle/scenery/sc_landscape.h"

#include <algorithm>
#include <string>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scenery/sc_fog.h"
#include "battle/scenery/sc_ls_castle.h"
#include "battle/scenery/sc_weather_new.h"
#include "battle/scenery/scenery.h"
#include "campaign/sc_fight_info.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"

ENGINE_COMPONENT(sc_landscape);
ENGINE_COMPONENT(sc_landscape_fon);
ENGINE_COMPONENT(sc_terrain_fight);
ENGINE_COMPONENT(sc_fon_castle);

namespace {

constexpr float kBackdropScale = 1.5f;
constexpr int kBackdropWithoutCampaign = 2;  // the castle kind a battle without "FightInfo" shows

void Put(engine::Renderer* r, const engine::MaterialRef& m) {
    if (r && m) {
        r->set_shared_material(m);
    }
}

}  // namespace

// ---- the castle backdrop ----------------------------------------------------------------

void sc_fon_castle::Activate(int _castle, engine::MaterialRef _ground, float _scale) {
    if (engine::GameObject* c = child.get()) {
        c->transform().set_local_scale({_scale, _scale, _scale});
    }
    // A random turn about the vertical axis, so the backdrop does not face the same way in every
    // battle.
    transform().rotate(engine::Vec3{0, 1, 0}, static_cast<float>(engine().random().range(0, 360)));
    Put(scenery::RendererOf(mesh_ground), _ground);
    if (engine::Renderer* r = scenery::RendererOf(mesh_castle)) {
        const int kinds = static_cast<int>(tex_castle.path.size());
        if (_castle < 0 || _castle >= kinds) {
            engine::log_once("sc_fon_castle: castle kind " + std::to_string(_castle) + " is outside its " +
                             std::to_string(kinds) + " pictures; the first is shown");
            _castle = 0;
        }
        if (auto tex = tex_castle.LoadAsync(_castle)) {
            if (engine::MaterialRef m = scenery::OwnMaterial(r)) {
                m->main_texture = tex->texture();
            }
        }
    }
    // Comes last, so the backdrop is switched on with its scale, ground and picture already set.
    object().set_active(true);
}

// ---- a terrain piece --------------------------------------------------------------------

engine::MaterialRef sc_terrain_fight::Material(ResourcesMaterials& _set, std::vector<engine::MaterialRef>& _made,
                                               int _i) {
    // Creates materials on first use and keeps them in _made, which runs parallel to the set's
    // paths. With three paths, a first request for 1 fills slot 1 and leaves 0 and 2 null. A
    // failed load leaves its slot null, so the next request tries again, though the message is
    // logged once.
    if (_i < 0 || static_cast<std::size_t>(_i) >= _set.path.size()) {
        return nullptr;
    }
    _made.resize(_set.path.size());
    engine::MaterialRef& m = _made[static_cast<std::size_t>(_i)];
    if (!m) {
        if (auto asset = _set.LoadAsync(_i)) {
            m = engine::Material::from_asset(*asset);
        } else {
            engine::log_once("sc_terrain_fight: no material at \"" + _set.path[static_cast<std::size_t>(_i)] + "\"");
        }
    }
    return m;
}

void sc_terrain_fight::SetMaterial(int _material) {
    const int count = MaterialCount();
    // With 4 materials, 7 becomes 3 and -1 becomes 0. The inner max keeps the upper bound from
    // falling below the lower one when there are none; index 0 then yields a null material and the
    // meshes stay as they are.
    material_index = std::clamp(_material, 0, std::max(0, count - 1));
    Put(scenery::RendererOf(mesh_terrain), Material(res_mat_terrain, terrain_made_, material_index));
    // The flat ground models and the backdrop's ground share this one material, so the terrain's
    // surroundings match each other.
    const engine::MaterialRef plane = Material(res_mat_terrain_plane, plane_made_, material_index);
    for (const auto* model : {&mesh_terrain_plane, &mesh_terrain_plane2, &mesh_terrain_fon_back}) {
        Put(scenery::RendererOf(*model), plane);
    }
    // The backdrop is reached through the owner, so a piece whose script_landscape is unset
    // dresses only itself.
    sc_landscape* owner = script_landscape.get();
    sc_fon_castle* backdrop = owner ? owner->fon_castle.get() : nullptr;
    if (backdrop) {
        sc_game* game = owner->script_game.get();
        const sc_fight_info* info =
            game ? engine::Linked(engine(), game->script_fight_info, "FightInfo") : nullptr;
        backdrop->Activate(info ? info->fon_castle : kBackdropWithoutCampaign, plane, kBackdropScale);
    }
}

void sc_terrain_fight::SetTrees(bool _trees) {
    if (engine::GameObject* t = trees.get()) {
        t->set_active(_trees);
    }
}

// ---- the field scene's landscape --------------------------------------------------------

const ClassLandscape* sc_landscape::Row() const {
    // Null only for an empty table. An index outside the table falls back to row 0, as
    // CreateLandscape announces in its log.
    if (landscape.empty()) {
        return nullptr;
    }
    const bool inside = landscape_index >= 0 && static_cast<std::size_t>(landscape_index) < landscape.size();
    return &landscape[inside ? static_cast<std::size_t>(landscape_index) : 0];
}

void sc_landscape::CreateLandscape(int _landscape) {
    engine::log("CreateLandscape");
    // Stores the requested number even when it is out of range. With 4 rows and a request for 9,
    // row 0 is built but 9 is kept, so on_update finds it equal to level_info and does not rebuild
    // every frame.
    landscape_index = _landscape;
    if (landscape.empty()) {
        engine::log_once("sc_landscape: the scene has no landscape table; nothing is built");
        return;
    }
    if (_landscape < 0 || static_cast<std::size_t>(_landscape) >= landscape.size()) {
        engine::log_once("sc_landscape: landscape " + std::to_string(_landscape) + " is outside 0.." +
                         std::to_string(landscape.size() - 1) + "; the first is built");
    }
    const ClassLandscape& row = *Row();
    if (sc_terrain_fight* old = script_landscape.get()) {
        // Switched off first, so the old piece is already inactive while its successor is built,
        // whenever the destruction takes effect.
        old->object().set_active(false);
        engine().destroy(&old->object());
    }
    // Cleared before the new piece is created: if that fails, the handle stays empty and the
    // material and tree steps below are skipped.
    script_landscape.reset();
    if (engine::GameObject* old = extra_trees_.get()) {
        engine().destroy(old);  // one extra group per built row, not one more per match
    }
    extra_trees_.reset();
    if (!row.material_name.empty()) {
        scenery::LoadMaterial(row.material_name);
    }
    if (engine::GameObject* piece = scenery::Create(engine(), row.landscape_name, nullptr)) {
        if (sc_terrain_fight* t = piece->get_component_in_children<sc_terrain_fight>(true)) {
            script_landscape = engine::handle_of(t);
            // The back link must be set before SetMaterial below, which uses it to find the
            // backdrop and the battle record.
            t->script_landscape = engine::handle_of(this);
        } else {
            engine::log_once("sc_landscape: \"" + row.landscape_name + "\" has no terrain piece");
        }
    }
    if (sc_terrain_fight* t = script_landscape.get()) {
        const int count = t->MaterialCount();
        // Goes through this class's own SetMaterial so that the drawn number also lands in
        // level_info; otherwise on_update would see a difference and undo the draw.
        SetMaterial(count > 0 ? engine().random().range(0, count) : 0);
        RandomTrees();
    }
    if (!row.trees_name.empty()) {
        if (engine::GameObject* group =
                engine().instantiate(row.trees_name, engine::Vec3{0, 0, 0}, engine::Quat(1, 0, 0, 0))) {
            extra_trees_ = group->handle();
        }
    }
    sc_game* game = script_game.get();
    // A camera that already follows something is left alone.
    if (sc_camera2* cam = script_camera.get(); cam && !cam->target && !cam->target_man) {
        // Measured from the start position and not from the present one, so repeated builds do not
        // add up their heights.
        cam->transform().set_position(cam->start_position + engine::Vec3{0, static_cast<float>(row.camera_height), 0});
        cam->transform().rotate(engine::Vec3{0, 1, 0}, static_cast<float>(engine().random().range(0, 360)),
                                engine::Transform::Space::World);
    }
    scenery::LandscapeWeather(engine(), script_weather.get(), row.weather_type,
                              game && game->game_mod == EnumGameMod::Battle);
    if (game && game->game_setting.update_game_settings) {
        game->UpdateGameSettings();
    }
}

// Writes the same number to level_info and material_index, which keeps on_update from applying it
// again. The number is stored unclamped; the terrain piece clamps its own copy, so 7 of 4
// materials stays 7 here and shows as 3 there.
void sc_landscape::SetMaterial(int _material) {
    if (sc_game* game = script_game.get()) {
        game->level_info.landscape_material = _material;
    }
    material_index = _material;
    if (sc_terrain_fight* t = script_landscape.get()) {
        t->SetMaterial(_material);
    }
}

// Follows the same pattern as SetMaterial: the shared value, the local copy, then the terrain
// piece if there is one.
void sc_landscape::SetTrees(bool _trees) {
    if (sc_game* game = script_game.get()) {
        game->level_info.trees = _trees;
    }
    trees = _trees;
    if (sc_terrain_fight* t = script_landscape.get()) {
        t->SetTrees(_trees);
    }
}

void sc_landscape::RandomTrees() { SetTrees(scenery::DrawTrees(engine())); }

void sc_landscape::SetLight() {
    // The sign is tested before Row(), which would otherwise answer a negative index with row 0
    // and light a landscape nobody chose.
    const ClassLandscape* row = landscape_index >= 0 ? Row() : nullptr;
    engine::Light* sun = direction_light.get();
    if (!row || !sun) {
        return;
    }
    // Dims the row's light by a random amount up to 1. A row value of 1.2 with a draw of 0.4 gives
    // 0.8, which rain halves to 0.4 and rain_hight quarters to 0.2. A draw larger than the row's
    // value goes negative and is raised to 0 below.
    float intensity = row->light_intensity - engine().random().range(0.0f, 1.0f);
    if (const sc_weather_new* w = script_weather.get()) {
        if (w->weather == sc_weather_new::EnumWeather::rain) {
            intensity *= 0.5f;
        } else if (w->weather == sc_weather_new::EnumWeather::rain_hight) {
            intensity *= 0.25f;
        }
    }
    sun->intensity = std::max(0.0f, intensity);
}

void sc_landscape::on_update() {
    sc_game* game = script_game.get();
    if (!game) {
        return;
    }
    // Waits until the game reports its start as done, then builds when the number differs from the
    // one last requested.
    if (create_landscape && game->start_game_done() && game->level_info.landscape != landscape_index) {
        CreateLandscape(game->level_info.landscape);
    }
    // The look the host chose reaches the other players through these two values.
    if (script_landscape) {
        // Compared only while a terrain piece exists. Each setter copies the value into its local
        // field, so one change is applied once.
        if (game->level_info.landscape_material != material_index) {
            SetMaterial(game->level_info.landscape_material);
        }
        if (game->level_info.trees != trees) {
            SetTrees(game->level_info.trees);
        }
    }
}
