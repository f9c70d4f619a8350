// The squad marker under a soldier or an engine.
#include "battle/soldier/sc_scuad_soldier.h"

#include "battle/scene/sc_game.h"
#include "battle/soldier/squad_view_records.h"  // the squad views' records, compiled with the marker
#include "engine/assets.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/render.h"

// Colours a marker's renderers from the game's team records and toggles its highlight. SetTeam
// settles whether the team point shows, then picks materials by game mode and hands them to Paint.
// Select works apart from this and only switches `plane_select`.
ENGINE_COMPONENT(sc_scuad_soldier);

namespace {

// A missing renderer or material leaves the look as it was.
void Paint(engine::MeshRenderer* r, const engine::Handle<engine::MaterialAsset>& m) {
    if (r && m) {
        r->set_shared_material(engine::Material::from_asset(*m));
    }
}

}  // namespace

void sc_scuad_soldier::SetTeam(sc_game* _script_game, int _team, bool _team_point) {
    if (engine::MeshRenderer* point = team_point.get()) {
        // Set before the team check, so the point's visibility is updated even for an invalid
        // team.
        point->object().set_active(_team_point && _script_game && _script_game->team_points);
    }
    if (!_script_game || _team < 0 || static_cast<std::size_t>(_team) >= _script_game->team_info.size()) {
        engine::log("sc_scuad_soldier.SetTeam: no look for team " + std::to_string(_team) + "; the marker keeps its own");
        return;
    }
    const ClassTeamInfo& info = _script_game->team_info[static_cast<std::size_t>(_team)];
    // Battle mode uses the team's own materials; the other modes take those in `all_mod`.
    if (_script_game->game_mod == EnumGameMod::Battle) {
        Paint(plane.get(), info.mat_select_point);
        Paint(team_point.get(), info.mat_team_point);
    } else {
        Paint(plane.get(), info.all_mod.mat_select_point);
        Paint(team_point.get(), info.all_mod.mat_team_point);
    }
}

void sc_scuad_soldier::Select(bool _select) {
    if (engine::GameObject* p = plane_select.get()) {
        p->set_active(_select);
    }
}
