// The soldier's companions as far as the battle needs them today: the team top-up
// of horses. Their remaining operations leave a developer line until their own
// parts arrive.
#include <algorithm>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/scene_scripts.h"
#include "battle/soldier/gui_attack_area.h"
#include "battle/soldier/sc_arrow.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "battle/soldier/sc_squad_soldiers.h"
#include "battle/unbuilt.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"

ENGINE_COMPONENT(sc_horse);
ENGINE_COMPONENT(sc_bot);
ENGINE_COMPONENT(sc_player);
ENGINE_COMPONENT(sc_arrow);
ENGINE_COMPONENT(sc_squad_soldiers);
ENGINE_COMPONENT(gui_attack_area);

using battle::Unbuilt;

namespace {

// Removes `item` (and dead entries) from a list of handles.
template <class T>
void Forget(std::vector<engine::Handle<T>>& list, const T* item) {
    std::erase_if(list, [item](const engine::Handle<T>& h) { return !h || h.get() == item; });
}

}  // namespace

// ---- sc_horse ----

void sc_horse::SetTeam(int _team) {
    team = _team;
}

void sc_horse::SetTeamSpawn(int _team) {
    team_spawn = _team;
    sc_game* game = script_game.get();
    if (!game || _team < 0 || _team >= static_cast<int>(game->team_controll.size())) {
        engine::log("sc_horse: no top-up list for team " + std::to_string(_team));
        return;
    }
    game->team_controll[static_cast<std::size_t>(_team)].horse.push_back(engine::handle_of(this));
}

void sc_horse::on_destroy() {
    if (sc_game* game = script_game.get()) {
        Forget(game->horse, this);
        for (ClassTeamControll& t : game->team_controll) {
            Forget(t.horse, this);
        }
    }
}

void sc_horse::SetThrottle(float, float) { Unbuilt("sc_horse.SetThrottle"); }
void sc_horse::DestroyObject() { Unbuilt("sc_horse.DestroyObject"); }
void sc_horse::SetOwner() { Unbuilt("sc_horse.SetOwner"); }
void sc_horse::SetViewID(engine::NetView*) { Unbuilt("sc_horse.SetViewID"); }
void sc_horse::Dismount() { Unbuilt("sc_horse.Dismount"); }
void sc_horse::ManDeath() { Unbuilt("sc_horse.ManDeath"); }
void sc_horse::Damage(float, int, sc_man*) { Unbuilt("sc_horse.Damage"); }

// ---- sc_bot ----

void sc_bot::SetKickTimer(float) { Unbuilt("sc_bot.SetKickTimer"); }
engine::Vec3 sc_bot::CalculateTargetPos() {
    Unbuilt("sc_bot.CalculateTargetPos");
    return target_position;
}
void sc_bot::SetEnemy(sc_man*) { Unbuilt("sc_bot.SetEnemy"); }
void sc_bot::GoToSiege(sc_siege*) { Unbuilt("sc_bot.GoToSiege"); }
void sc_bot::VoiceAttack() { Unbuilt("sc_bot.VoiceAttack"); }

// ---- sc_player ----

void sc_player::SetPlayer(sc_man*) { Unbuilt("sc_player.SetPlayer"); }
void sc_player::UpdateWeaponIcon() { Unbuilt("sc_player.UpdateWeaponIcon"); }
void sc_player::SetHorse(bool) { Unbuilt("sc_player.SetHorse"); }
void sc_player::ResetPlayer() { Unbuilt("sc_player.ResetPlayer"); }
void sc_player::AddExperience(int) { Unbuilt("sc_player.AddExperience"); }
void sc_player::ExperienceEffect() { Unbuilt("sc_player.ExperienceEffect"); }
void sc_player::PlayerDeath() { Unbuilt("sc_player.PlayerDeath"); }
void sc_player::OpenLevel() { Unbuilt("sc_player.OpenLevel"); }
void sc_player::NextCameraTarget() { Unbuilt("sc_player.NextCameraTarget"); }
void sc_player::PrevCameraTarget() { Unbuilt("sc_player.PrevCameraTarget"); }

// ---- the rest ----

void sc_arrow::SetVelocity() { Unbuilt("sc_arrow.SetVelocity"); }
