// The squad marker's side mark in its side's look, and the townsperson control's
// registration.
#include "battle/soldier/sc_scuad_soldier.h"

#include <memory>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot_town.h"
#include "engine/assets.h"
#include "engine/fields.h"
#include "engine/render.h"

ENGINE_COMPONENT(sc_bot_town);

namespace {

// The side's material when the scene names one, else its colour on the surface.
void Paint(engine::GameObject* o, const engine::Handle<engine::MaterialAsset>& material, engine::Color colour) {
    engine::Renderer* r = o ? o->get_component<engine::Renderer>() : nullptr;
    if (!r) {
        return;
    }
    if (const engine::MaterialAsset* m = material.get()) {
        r->set_shared_material(engine::Material::from_asset(*m));
    } else if (colour.a > 0) {
        if (!r->material()) {
            r->set_shared_material(std::make_shared<engine::Material>());
        }
        r->material()->color = colour;
    }
}

}  // namespace

void sc_scuad_soldier::SetTeam(sc_game* game, int team, bool team_point_shown) {
    // The side mark is a battle option: the settings switch it off for every soldier.
    engine::GameObject* mark = team_point.get();
    if (mark) {
        mark->set_active(team_point_shown && game && game->team_points);
    }
    if (!game || team < 0 || static_cast<std::size_t>(team) >= game->team_info.size()) {
        return;
    }
    // The campaign battle dresses its sides apart; every other mode has its own look.
    const ClassTeamInfo& side = game->team_info[static_cast<std::size_t>(team)];
    const bool campaign = game->game_mod == EnumGameMod::Battle;
    const engine::Color colour = campaign ? side.color : side.all_mod.color;
    Paint(mark, campaign ? side.mat_team_point : side.all_mod.mat_team_point, colour);
    Paint(plane_select.get(), campaign ? side.mat_select_point : side.all_mod.mat_select_point, colour);
}
