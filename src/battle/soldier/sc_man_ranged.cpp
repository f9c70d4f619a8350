// A bow's swing: the animation's events put an arrow in the hand, release it and
// play the string. Every copy plays the events; only the soldier's owner shoots.
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/random.h"

using engine::Vec3;

namespace {

// Added to the soldier's position in Shoot: from (0, 0, 0) the arrow starts at (0, 1.5, 0).
constexpr Vec3 kReleaseHeight{0, 1.5f, 0};

}  // namespace

// Without a held object nothing changes, the animator's flag included, so the flag and the visible
// arrow move together.
void sc_man::ActivateArrow() {
    engine::GameObject* held = current_weapon.temp_object.get();
    if (!held) {
        return;
    }
    if (engine::Animator* a = animator.get()) {
        a->set_bool("have_projectile", true);
    }
    held->set_active(true);
    held->transform().set_local_euler_angles({-90, 0, 0});
}

void sc_man::ActivateArrowFalse() {
    engine::GameObject* held = current_weapon.temp_object.get();
    if (!held) {
        return;
    }
    if (engine::Animator* a = animator.get()) {
        a->set_bool("have_projectile", false);
    }
    held->set_active(false);
}

// The product is cut to a whole number before the sum: skill 50, a worn value of 33 and agility 20
// give 50 + 92 + 20 = 162. A weapon without info entries counts as 0 before wear is applied.
int sc_man::ShotPower() const {
    const std::vector<float>& info = current_weapon.info.info;
    const int worn = GetItemConditionInfo(current_weapon.info.type, info.empty() ? 0.0f : info[0]);
    return weapon_skill + static_cast<int>(static_cast<float>(worn) * 2.8f) + agility;
}

void sc_man::Shoot() {
    if (current_weapon.kick_type.type != EnumWeaponType::bow) {
        return;
    }
    shoot = true;
    ActivateArrowFalse();
    StaminaWeapon();
    const std::vector<ClassAudio>& release = current_weapon.kick_type.sound_shot;
    if (!release.empty()) {
        // The index relies on range leaving out its upper bound, here the number of clips.
        PlaySoundEffect(release[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(release.size())))]);
    }
    sc_game* game = script_game.get();
    if (!is_mine || !game) {
        return;  // a copy only shows the shot: its owner launches it
    }
    // A bot's target is worked out at the moment of release; without a bot, target_position is
    // used as it stands.
    if (sc_bot* bot = script_bot.get()) {
        target_position = bot->CalculateTargetPos();
    }
    const Vec3 from = transform().position() + kReleaseHeight;
    // Measured from the raised starting point, not from the feet, so a target at that same height
    // gives a level shot.
    const Vec3 aim = target_position - from;
    // A target exactly at the starting point gives no direction to look along, so the soldier's
    // own facing is used instead.
    const Vec3 rotation =
        engine::magnitude(aim) > 0 ? engine::to_euler(engine::look_rotation(aim)) : transform().euler_angles();
    const std::vector<float>& info = current_weapon.info.info;
    // The second info entry picks the projectile, the first feeds ShotPower. A missing second
    // entry means projectile 0.
    const int kind = info.size() > 1 ? static_cast<int>(info[1]) : 0;
    game->AttackArcher(this, from, rotation, ShotPower(), weapon_skill, static_cast<EnumProjectile>(kind));
}

// With no clips in the bank PickAny returns an empty path, which Start ignores.
void sc_man::BowReleaseSound() {
    if (const sc_game* game = script_game.get()) {
        PlaySoundEffect(soldier_sounds::PickAny(engine().random(), game->sound_release_bow), 0.4f);
    }
}
