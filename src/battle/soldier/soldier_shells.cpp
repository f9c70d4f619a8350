// The soldier's companions as far as the battle needs them today: the squad
// marker's selection and the animation event relay. Their remaining operations leave a developer line until their own parts arrive.
#include <algorithm>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/scene_scripts.h"
#include "battle/soldier/gui_attack_area.h"
#include "battle/soldier/sc_animation_man.h"
#include "battle/soldier/sc_animator.h"
#include "battle/soldier/sc_arrow.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "battle/soldier/sc_scuad_soldier.h"
#include "battle/soldier/sc_squad_soldiers.h"
#include "battle/unbuilt.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"

ENGINE_COMPONENT(sc_bot);
ENGINE_COMPONENT(sc_player);
ENGINE_COMPONENT(sc_animator);
ENGINE_COMPONENT(sc_animation_man);
ENGINE_COMPONENT(sc_arrow);
ENGINE_COMPONENT(sc_scuad_soldier);
ENGINE_COMPONENT(sc_squad_soldiers);
ENGINE_COMPONENT(gui_attack_area);

using battle::Unbuilt;

namespace {

constexpr double kAnimatorRepeat = 0.1;  // an event repeated sooner is the same event

}  // namespace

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
void sc_player::ExperienceEffect() { Unbuilt("sc_player.ExperienceEffect"); }
void sc_player::PlayerDeath() { Unbuilt("sc_player.PlayerDeath"); }
void sc_player::OpenLevel() { Unbuilt("sc_player.OpenLevel"); }
void sc_player::NextCameraTarget() { Unbuilt("sc_player.NextCameraTarget"); }
void sc_player::PrevCameraTarget() { Unbuilt("sc_player.PrevCameraTarget"); }

// ---- sc_animator ----

void sc_animator::methods(engine::Methods<sc_animator>& m) {
    m.add("StartKick", &sc_animator::StartKick).add("EndKick", &sc_animator::EndKick);
    m.add("KickFalse", &sc_animator::KickFalse).add("DefenceEnemy", &sc_animator::DefenceEnemy);
    m.add("Shoot", &sc_animator::Shoot).add("ActivateArrow", &sc_animator::ActivateArrow);
    m.add("HitFalse", &sc_animator::HitFalse).add("SelectWeaponSound", &sc_animator::SelectWeaponSound);
    m.add("SelectWeaponFalse", &sc_animator::SelectWeaponFalse);
    m.add("ActivateArrowFalse", &sc_animator::ActivateArrowFalse);
    m.add("BowReleaseSound", &sc_animator::BowReleaseSound).add("DoingLocalFalse", &sc_animator::DoingLocalFalse);
    m.add("Mount", &sc_animator::Mount).add("Dismount", &sc_animator::Dismount);
}

void sc_animator::Relay(const char* event, bool debounce) {
    if (debounce) {
        const double now = engine().time().time;
        auto [it, fresh] = last_.try_emplace(event, now);
        if (!fresh) {
            if (now - it->second < kAnimatorRepeat) {
                return;
            }
            it->second = now;
        }
    }
    if (sc_man* man = script_man.get()) {
        man->call(event);
    }
}

void sc_animator::StartKick() { Relay("StartKick", true); }
void sc_animator::EndKick() { Relay("EndKick", true); }
void sc_animator::KickFalse() { Relay("KickFalse", true); }
void sc_animator::DefenceEnemy() { Relay("DefenceEnemy", true); }
void sc_animator::Shoot() { Relay("Shoot", true); }
void sc_animator::ActivateArrow() { Relay("ActivateArrow", true); }
void sc_animator::HitFalse() { Relay("HitFalse", true); }
void sc_animator::SelectWeaponSound() { Relay("SelectWeaponSound", true); }
void sc_animator::SelectWeaponFalse() { Relay("SelectWeaponFalse", true); }
void sc_animator::ActivateArrowFalse() { Relay("ActivateArrowFalse", false); }
void sc_animator::BowReleaseSound() { Relay("BowReleaseSound", false); }
void sc_animator::DoingLocalFalse() { Relay("DoingLocalFalse", false); }
void sc_animator::Mount() { Relay("Mount", false); }
void sc_animator::Dismount() { Relay("Dismount", false); }

// ---- the rest ----

void sc_animation_man::PlayAnimation(int) { Unbuilt("sc_animation_man.PlayAnimation"); }
void sc_arrow::SetVelocity() { Unbuilt("sc_arrow.SetVelocity"); }
void sc_scuad_soldier::SetTeam(sc_game*, int, bool) { Unbuilt("sc_scuad_soldier.SetTeam"); }

void sc_scuad_soldier::Select(bool _select) {
    if (engine::GameObject* p = plane_select.get()) {
        p->set_active(_select);
    }
}
