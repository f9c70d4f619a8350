// Close combat of the battle soldier: starting and ending a swing, what the swinging
// weapon touched this frame and what each touch does, taking a blow and its stagger,
// the guard and the weapon parry, warning the opponent, the couched lance, and the
// body's own contacts (trampling horses, hurting scenery, steps, the gate).
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/battle_layers.h"
#include "battle/scene/sc_bomb.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_unit.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_bot_town.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "battle/soldier/sc_weapon_controller.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Runs close combat from both ends. Kick chooses an attack direction, StartKick and EndKick switch
// the weapon's collider on and off, HitWeapon turns the collected touches into a single outcome,
// and KickFalse resets the swing. On the receiving end, Hit applies the damage and may pass
// through HitVisual to a stagger, which cancels swing and guard. These steps share the flags kick,
// kick_index, kick_hit, shielding, hit and knight_spear, and several of them clear flags that
// others set, so the order of calls matters.
constexpr float kRadToDeg = 57.29578f;

// Compass heading of a direction in the ground plane, degrees (0 along +z, 90 along +x).
float Heading(Vec3 v) {
    return std::atan2(v.x, v.z) * kRadToDeg;
}

}  // namespace

// ---- a swing -------------------------------------------------------------------------

void sc_man::Kick(int _kick) {
    // A nonzero kick_index marks a swing in progress, so a second one can't start until KickFalse
    // has zeroed it.
    if (kick_index != 0 || hit || doing != EnumDoing::none || stamina <= 0) {
        return;
    }
    if (const sc_game* g = script_game.get(); g && current_take_object >= 0 &&
                                              static_cast<std::size_t>(current_take_object) < g->take_object.size() &&
                                              g->take_object[static_cast<std::size_t>(current_take_object)].doing) {
        return;  // the carried object has its own carry animation
    }
    const ClassKickType& kind = current_weapon.kick_type;
    const int count = static_cast<int>(kind.direction.size());
    int index = _kick;
    // An explicit _kick wins. With 0, the chosen attack_direction is mapped through the weapon's
    // table, and failing that the direction is drawn at random.
    if (index == 0 && attack_direction > 0 && static_cast<std::size_t>(attack_direction) < kind.attack_direction.size()) {
        index = kind.attack_direction[static_cast<std::size_t>(attack_direction)];
    } else if (index == 0 && count > 1) {
        index = engine().random().range(1, count);  // direction 0 is never drawn
    }
    // Index 0 means no swing, so a weapon with 4 directions can use 1 to 3, and one with a single
    // direction can't swing at all.
    if (index < 1 || index >= count) {
        return;  // no such attack direction for this weapon
    }
    // The guard must drop before `kick` is set: Shield calls KickFalse when it finds a swing
    // running and would cancel this one. For a parrying weapon it also switches the collider off
    // until StartKick.
    Shield(false, false);
    kick = true;
    kick_hit = false;
    kick_touched = false;
    shoot = false;
    if (!fight && doing == EnumDoing::none) {
        fight = true;
        fight_timer = 0;
    }
    if (doing_local == EnumDoingLocal::cheer) {
        DoingLocalFalse();
    }
    kick_index = index;
    if (engine::Animator* a = animator.get()) {
        a->set_integer("kick", kind.direction[static_cast<std::size_t>(index)].animation);
    }
}

void sc_man::StartKick() {
    // Stamina is spent here and not in Kick, so a swing cancelled before this point costs none. At
    // the baked animation level AnimationManUpdate makes this call on the clip's event.
    if (shielding || hit) {
        return;
    }
    AttackSound();
    StaminaWeapon();
    if (engine::Collider* c = current_weapon.weapon_collider.get()) {
        c->set_enabled(true);
        weapon_controller_enabled = true;
    }
}

void sc_man::EndKick() {
    if (engine::Collider* c = current_weapon.weapon_collider.get()) {
        c->set_enabled(false);
        weapon_controller_enabled = false;
    }
}

// Ends the swing at any stage and leaves the weapon's collider off. It also clears kick_hit, so a
// caller that wants later touches ignored must set that flag afterwards.
void sc_man::KickFalse() {
    kick = false;
    kick_hit = false;
    lod_kicked = false;
    lod_kick_timer = 0;  // the next far swing times itself from its own start
    // For a soldier that is not is_mine, kick_index and the animator's value stay as they are.
    if (is_mine) {
        kick_index = 0;
        if (engine::Animator* a = animator.get()) {
            a->set_integer("kick", 0);
        }
    }
    EndKick();
}

void sc_man::FightFalse() {
    if (fight) {
        fight = false;
        fight_timer = 0;
    }
}

// ---- the guard -----------------------------------------------------------------------

void sc_man::Shield(bool _shield, bool _toggle) {
    if ((!have_shield && !current_weapon.kick_type.defence) || doing != EnumDoing::none) {
        return;
    }
    // With _toggle set, _shield is ignored.
    const bool raise = _toggle ? !shielding : _shield;
    // A stagger blocks raising the guard but not lowering it.
    if (raise && hit) {
        return;
    }
    // This has to precede the collider changes below: KickFalse switches the weapon's collider off
    // and clears kick_hit, which would undo a parry just raised.
    if (kick) {
        KickFalse();
    }
    old_shielding = shielding = raise;
    if (!raise) {
        direction_defend = Vec2(0, 0);
    }
    if (have_shield) {
        if (engine::Collider* c = shield_collider.get()) {
            c->set_enabled(raise);
        }
    } else if (engine::Collider* c = current_weapon.weapon_collider.get()) {
        // A parrying weapon meets the attackers' weapons but never strikes itself.
        c->set_enabled(raise);
        weapon_controller_enabled = raise;
        kick_hit = raise;
    }
    if (raise && !fight && doing == EnumDoing::none) {
        fight = true;
        fight_timer = 0;
    }
}

void sc_man::DefenceEnemy() {
    sc_man* other = script_enemy.get();
    if (hit || !other) {
        return;
    }
    const Vec3 to_me = transform().position() - other->transform().position();
    // Measures how far the enemy's facing is off the line to this soldier. For an enemy at the
    // origin with yaw 0, a soldier at (1, 0, 1) is 45 degrees off and the enemy gets the warning;
    // at (1, 0, 0) it is 90 and he gets none.
    const float off = Functions::AngleSingle180Abs(other->transform().euler_angles().y - Heading(to_me));
    const auto& dirs = current_weapon.kick_type.direction;
    if (off < 60 && kick_index >= 0 && static_cast<std::size_t>(kick_index) < dirs.size()) {
        other->DefenceEnemyTrue(dirs[static_cast<std::size_t>(kick_index)].direction);
    }
}

void sc_man::DefenceEnemyTrue(engine::Vec2 _direction) {
    sc_bot* bot = script_bot.get();
    if (!bot) {
        return;
    }
    direction_defend = _direction;
    // Level 10 gives 50; from level 27 the chance is 101 and every roll passes.
    const int chance = unit.level * 3 + 20;
    if (engine().random().range(0, 100) < chance) {
        Shield(true, false);
        // The timer is set even if Shield refused to raise the guard. When the first roll fails, a
        // guard that is already up earns a second roll for the timer alone.
        bot->SetKickTimer(2);
    } else if (shielding && engine().random().range(0, 100) < chance) {
        bot->SetKickTimer(2);
    }
}

// ---- the couched lance ------------------------------------------------------------------

void sc_man::Knight() {
    // A couched lance has no swing: the collider goes on here and stays on until KnightFalse or
    // KnightKickFalse. kick_hit is cleared because HitWeapon would otherwise discard the touches.
    if (knight_spear) {
        return;
    }
    knight_spear = true;
    kick_hit = false;
    doing_local = EnumDoingLocal::knight;
    if (engine::Animator* a = animator.get()) {
        a->set_integer("doing", 3);
    }
    if (engine::Collider* c = current_weapon.weapon_collider.get()) {
        c->set_enabled(true);
    }
    weapon_controller_enabled = true;
}

void sc_man::KnightFalse() {
    if (!knight_spear) {
        return;
    }
    knight_spear = false;
    doing_local = EnumDoingLocal::none;
    if (engine::Animator* a = animator.get()) {
        a->set_integer("doing", 0);
    }
    EndKick();
}

void sc_man::KnightKickFalse() {
    // HitWeapon calls this after every outcome, so it must do nothing when no lance is couched.
    // Unlike KnightFalse it also sets knight_timer and lowers the guard.
    if (!knight_spear) {
        return;
    }
    knight_timer = 2;
    knight_spear = false;
    doing_local = EnumDoingLocal::none;
    if (engine::Animator* a = animator.get()) {
        a->set_integer("doing", 0);
    }
    EndKick();
    if (shielding) {
        Shield(false, false);
    }
}

// ---- what the weapon touched ----------------------------------------------------------

void sc_man::HitWeapon() {
    // Touches are judged in two passes, so a weapon or shield beats a body met in the same frame
    // whatever their order in the list. With [man, shield] the first pass finds the shield, and
    // the man isn't struck through this list. One touch decides the outcome and the rest are
    // dropped.
    sc_weapon_controller* trigger = weapon_controller.get();
    if (!trigger || trigger->hit_objects.empty()) {
        return;
    }
    auto& touched = trigger->hit_objects;
    if (kick_hit) {
        touched.clear();  // a landed swing or a parry never strikes twice
        return;
    }
    const engine::GameObject* self = &object();
    // Blocked or glancing: the swing is cut short. Landed: it plays on, harmless.
    const auto blocked = [&] {
        kick_touched = true;
        touched.clear();
        KnightKickFalse();
        KickFalse();
        // KickFalse has just cleared this flag, so it is set last. While it is up, later touches
        // are discarded.
        kick_hit = true;
    };
    const auto landed = [&] {
        kick_touched = true;
        touched.clear();
        KnightKickFalse();
        // EndKick alone leaves kick_index and the animator untouched, which lets the swing play to
        // its end.
        EndKick();
        kick_hit = true;
    };
    for (std::size_t i = 0; i < touched.size(); ++i) {
        engine::GameObject* o = touched[i].get();
        // Handles may have gone empty since the touch, and the soldier's own parts are passed
        // over.
        if (!o || &o->root() == self) {
            continue;
        }
        if (!knight_spear) {
            if (const sc_weapon_controller* other = o->get_component<sc_weapon_controller>(); other && other != trigger) {
                const sc_man* owner = other->script_man.get();
                const int theirs = owner ? static_cast<int>(owner->current_weapon.info.physic_material2) : 0;
                HitWeaponVisual(EnumWeaponHit::weapon, static_cast<int>(current_weapon.info.physic_material2), theirs);
                blocked();
                return;
            }
        }
        if (o->compare_tag("shield")) {
            // A shield whose root carries no soldier is not a block here and goes on to the second
            // pass.
            if (sc_man* bearer = o->root().get_component<sc_man>()) {
                HitShield(bearer);
                blocked();
                return;
            }
        }
    }
    for (std::size_t i = 0; i < touched.size(); ++i) {
        engine::GameObject* o = touched[i].get();
        // A weapon met here is one a couched lance goes through: not scenery.
        if (!o || &o->root() == self || o->get_component<sc_weapon_controller>()) {
            continue;
        }
        // A soldier is recognised by the touched object itself, a horse or unit by the root of
        // what was touched.
        if (sc_man* man = o->get_component<sc_man>()) {
            HitMan(man);
            // The blow comes before landed(): that call drops knight_spear, and ClosingFactor
            // needs it for the lance's fourfold factor.
            landed();
        } else if (sc_horse* horse = o->root().get_component<sc_horse>()) {
            HitHorse(horse, o);
            landed();
        } else if (sc_unit* u = o->root().get_component<sc_unit>()) {
            HitUnit(u);
            landed();
        } else {
            HitOther(o);
            blocked();
        }
        return;
    }
    // Reached when no touch counted, for example only the soldier's own parts; kick_hit stays down
    // and the swing can still land.
    touched.clear();
}

float sc_man::CalculateDamage(float factor) {
    const auto& dirs = current_weapon.kick_type.direction;
    // An index outside the table counts as 1. With a base of 30, skill 5 and power 10 the sum is
    // 50; a multiplier of 1.2 and a factor of 1.5 make it 90. Outside a swing kick_index is 0, so
    // a couched lance uses entry 0 if there is one.
    const float multiplier =
        kick_index >= 0 && static_cast<std::size_t>(kick_index) < dirs.size() ? dirs[static_cast<std::size_t>(kick_index)].damage
                                                                              : 1.0f;
    const std::vector<float>& info = current_weapon.info.info;
    const int base = GetItemConditionInfo(current_weapon.info.type, info.empty() ? 0.0f : info[0]);
    const int sum = base + 2 * weapon_skill + power;
    return multiplier * static_cast<float>(sum) * factor;
}

namespace {

// How hard attacker and target close: 1 standing, more the faster they meet.
float ClosingFactor(const sc_man& attacker, Vec3 target, Vec3 target_velocity) {
    const Vec3 towards = engine::normalized(target - attacker.transform().position());
    // Only the speed along the line to the target counts, and moving apart is cut to 0, so the
    // factor never falls below 1. Closing at 6 gives 4, or 16 with a couched lance.
    const float v = std::max(0.0f, glm::dot(towards, attacker.current_velocity - target_velocity));
    const float factor = v * 0.5f + 1;
    return attacker.knight_spear ? factor * 4 : factor;
}

void MaybeLaugh(sc_man& m, bool killed) {
    if (killed && m.engine().random().range(0, 3) == 0) {
        m.Action(sc_man::EnumAction::laugh);
    }
}

}  // namespace

void sc_man::HitMan(sc_man* man) {
    if (!man) {
        return;
    }
    const float blow = CalculateDamage(ClosingFactor(*this, man->transform().position(), man->current_velocity));
    const sc_weapon_controller* trigger = weapon_controller.get();
    const engine::GameObject* point = trigger ? trigger->hit_point.get() : nullptr;
    // Hit derives the stagger's height from this point, so the weapon's hit point is preferred,
    // then the weapon itself, then the target's position.
    const Vec3 where = point ? point->transform().position()
                             : (trigger ? trigger->transform().position() : man->transform().position());
    const auto& dirs = current_weapon.kick_type.direction;
    const Vec2 side = kick_index >= 0 && static_cast<std::size_t>(kick_index) < dirs.size()
                          ? dirs[static_cast<std::size_t>(kick_index)].hit_direction
                          : Vec2(0, 0);
    // The stagger's side comes from the swing's own hit_direction, hence the final false: Hit must
    // not work it out from the point.
    man->Hit(blow, where, -1, this, side, false);
    MaybeLaugh(*this, man->death);
    HitWeaponVisual(EnumWeaponHit::man, man->material, static_cast<int>(current_weapon.info.physic_material));
}

void sc_man::HitShield(sc_man* man) {
    if (!man) {
        return;
    }
    const float blow = CalculateDamage(ClosingFactor(*this, man->transform().position(), man->current_velocity));
    // The fraction is cut off: a blow of 14.8 costs the shield 14.
    man->ShieldDamage(static_cast<int>(blow), -1, this);
    int shield_material = 0;
    if (const sc_info* info = script_info.get();
        info && man->current_shield >= 0 && static_cast<std::size_t>(man->current_shield) < info->objects.size()) {
        shield_material = static_cast<int>(info->objects[static_cast<std::size_t>(man->current_shield)].physic_material2);
    }
    HitWeaponVisual(EnumWeaponHit::shield, shield_material, static_cast<int>(current_weapon.info.physic_material));
}

void sc_man::HitHorse(sc_horse* horse, engine::GameObject* collider) {
    if (!horse) {
        return;
    }
    float blow = CalculateDamage(ClosingFactor(*this, horse->transform().position(), horse->velocity));
    // The head is told by its object's name, so renaming that collider loses the triple damage.
    if (collider && collider->name() == "collider_head") {
        blow *= 3;
    }
    const int weapon_material = static_cast<int>(current_weapon.info.physic_material);
    horse->Damage(blow, weapon_material, this);
    // The death flag is read after Damage so that it reflects this blow.
    MaybeLaugh(*this, horse->death);
    HitWeaponVisual(EnumWeaponHit::horse, horse->material, weapon_material);
}

void sc_man::HitUnit(sc_unit* target) {
    if (!target) {
        return;
    }
    const int weapon_material = static_cast<int>(current_weapon.info.physic_material);
    // A unit closed to melee damage still gives the hit effect, and HitWeapon still counts the
    // swing as landed.
    if (target->damage_melee) {
        const float blow = CalculateDamage(ClosingFactor(*this, target->transform().position(), target->velocity));
        target->Damage(blow, Vec3(0), weapon_material, this);
        MaybeLaugh(*this, target->death);
    }
    HitWeaponVisual(EnumWeaponHit::siege, target->material, weapon_material);
}

void sc_man::HitOther(engine::GameObject* scenery) {
    const engine::Collider* c = scenery ? scenery->get_component<engine::Collider>() : nullptr;
    const int code = c ? soldier_sounds::MaterialCode(c->material(), {"stone", "wood", "metal"}) : 0;
    HitWeaponVisual(EnumWeaponHit::other, code, static_cast<int>(current_weapon.info.physic_material));
}

// Strikes without the weapon's collider, for swings that are far away or made from horseback. It
// checks only direction and distance, so the shield and weapon tests of HitWeapon don't apply.
void sc_man::HitEnemy() {
    sc_man* other = script_enemy.get();
    if (!other) {
        return;
    }
    const Vec3 to = other->transform().position() - transform().position();
    const std::vector<float>& info = current_weapon.info.info;
    // A value of 1.2 in info[1] gives a reach of 2.9: an enemy at 2.5 in the front half is struck,
    // one at 3 is not.
    const float reach = (info.size() > 1 ? info[1] : 0.0f) * 2 + 0.5f;
    if (Functions::AngleSingle180Abs(transform().euler_angles().y - Heading(to)) < 90 && engine::magnitude(to) < reach) {
        kick_touched = true;
        HitMan(other);
    }
}

// ---- taking a blow -----------------------------------------------------------------------

void sc_man::Hit(float _power, engine::Vec3 _position, int _material, sc_man* _killer, engine::Vec2 _direction,
                 bool _calculate_direcion) {
    if (death) {
        return;
    }
    // Townspeople are told of the attack before the damage is known, so even a harmless blow
    // alerts them.
    if (sc_bot_town* townsperson = script_bot_town.get()) {
        townsperson->Attacked();
    }
    const float d = Damage(_power, _position, _material, _killer, EnumDamageType::none);
    // The expression is the damage as a percentage of health_max. With 200 health, 20 damage is 10
    // and staggers, 19 is 9.5 and doesn't. Testing d first keeps the division away from zero.
    if (d <= 0 || health_max <= 0 || 100.0f / (static_cast<float>(health_max) / d) < 10) {
        return;  // hurt, but not enough to stagger
    }
    const Vec3 here = transform().position();
    const float facing = transform().euler_angles().y;
    const Vec3 source = _killer ? _killer->transform().position() : _position;
    // 1 is a blow from the front half, 2 one from behind, judged by where the attacker stands, or
    // by the contact point when there is none.
    const int kind = Functions::AngleSingle180Abs(facing - Heading(source - here)) < 90 ? 1 : 2;
    const engine::CapsuleCollider* capsule = capsule_collider.get();
    // Height splits the body into bands 0 to 4: at 1.8 tall, a point 0.9 above the soldier's
    // position gives band 2. The 1.8 also serves when there is no usable capsule.
    const float height = capsule && capsule->height() > 0 ? capsule->height() : 1.8f;
    // Halves round to the even band; a point beyond the body counts as its end.
    const float band = std::clamp(std::nearbyint(4 * (_position.y - here.y) / height), 0.0f, 4.0f);
    float side = _direction.x;
    if (_calculate_direcion) {
        const float s = Functions::AngleSingle180(Heading(_position - here) - facing);
        // The sign is opposite to the side struck: facing 0, a point along +x lies at 90 and gives
        // -1. Within 30 degrees either way the side is 0.
        side = s > 30 ? -1.0f : (s < -30 ? 1.0f : 0.0f);
    }
    // The damage above stands even when the soldier is busy; only the stagger is left out.
    if (doing == EnumDoing::none) {
        HitVisual(kind, Vec2(side, band));
    }
}

void sc_man::HitVisual(int _hit, engine::Vec2 _dir) {
    // With a network view the message to all replaces the direct call; the direct call serves a
    // soldier without one.
    if (engine::NetView* v = net_view.get()) {
        v->rpc("HitVisualNet", engine::NetTarget::All, {_hit, _dir});
        return;
    }
    HitVisualNet(_hit, _dir);
}

void sc_man::HitVisualNet(int _hit, engine::Vec2 _dir) {
    // The values can arrive by message and go straight into the animator, so they are checked
    // here. NaN passes both range comparisons, hence isfinite.
    if ((_hit != 1 && _hit != 2) || !std::isfinite(_dir.x) || !std::isfinite(_dir.y) || _dir.y < 0 || _dir.y > 4) {
        engine::log("sc_man.HitVisualNet: stagger " + std::to_string(_hit) + " at band " + std::to_string(_dir.y) +
                    " dropped");
        return;
    }
    if (death) {
        return;
    }
    // Ending the swing also switches the weapon's collider off, so a staggered soldier stops
    // striking.
    if (kick) {
        KickFalse();
    }
    if (shielding) {
        Shield(false, false);
    }
    engine::Animator* a = animator_enabled ? animator.get() : nullptr;
    if (a) {
        a->set_integer("hit", _hit);
        a->set_float("direction_hit_x", _dir.x);
        a->set_float("direction_hit_y", _dir.y);
    } else {
        // With the animator off no animation event will end the stagger, so a timer does. It calls
        // HitFalse by name, so the string must follow any renaming.
        engine().invoke(handle(), "HitFalse", 0.5f);
    }
    hit = true;
}

void sc_man::HitFalse() {
    hit = false;
    if (engine::Animator* a = animator.get()) {
        a->set_integer("hit", 0);
    }
}

// ---- the body's contacts ------------------------------------------------------------------

void sc_man::on_collision_enter(const engine::Collision& c) {
    if (death) {
        return;
    }
    const float speed = engine::magnitude(c.relative_velocity);
    const Vec3 point = c.contacts.empty() ? transform().position() : c.contacts.front().point;
    const engine::GameObject* other = c.object.get();
    if (speed > 5) {
        const engine::GameObject* root = c.root.get();
        sc_horse* horse = root ? root->get_component<sc_horse>() : nullptr;
        // An enemy horse at 12 deals a blow of 120, while a friendly one at that speed does
        // nothing. Between 5 and 10 a horse is treated like any other object and hurts only with
        // the damage tag.
        if (speed > 10 && horse) {
            if (battle_layers::IsEnemy(horse->team, team)) {
                Hit(speed * 10, point, 2, horse->script_man.get(), Vec2(0, 0), false);
            }
        } else if (other && other->compare_tag("damage_object")) {
            Damage(speed * 2000, point, 2, nullptr, EnumDamageType::none);
        }
    }
    if (sc_bot* bot = script_bot.get(); bot && !bot->enemy_bomb) {
        // A defender who runs into the enemy's bomb takes it for his target.
        const sc_game* g = script_game.get();
        sc_bomb* bomb = g ? g->game_setting.bomb.get() : nullptr;
        if (bomb && !bomb->death && c.root.get() == &bomb->object() && bomb->team != team) {
            bot->enemy_bomb = engine::handle_of(bomb);
        }
    }
    // death is tested again because the blow above may have killed him. Contacts within 0.3 of his
    // position count as underfoot.
    if (is_mine && !death && !(other && other->compare_tag("none_foot_step")) &&
        engine::distance(point, transform().position()) < 0.3f) {
        SetFootMaterial(c);
    }
}

void sc_man::on_collision_stay(const engine::Collision& c) {
    if (death) {
        return;
    }
    // Every touching pair calls this each step, thousands in a melee: what only some
    // branches need is read in those branches, the soldier's own fields first.
    const auto point = [this, &c] { return c.contacts.empty() ? transform().position() : c.contacts.front().point; };
    if (optimize_grounded) {
        // Lifts the timer to 0.05 short of its maximum and never lowers it.
        grounded_ray_timer = std::max(grounded_ray_timer, grounded_ray_timer_max - 0.05f);
    } else {
        const engine::Rigidbody* rb = rigid_body.get();
        const Vec3 ahead = point() + (rb ? rb->velocity() : Vec3(0)) / 20.0f;
        // Only the height matters: the contact's own plus the vertical travel of 1/20 second. A
        // contact 0.1 up while rising at 0.4 gives 0.12, which is within the step range.
        const float h = ahead.y - transform().position().y;
        if (h > 0.01f && h < 0.15f) {
            contact_height = h;
            timer_force = 0;  // a step to climb
        }
    }
    if (current_weapon.kick_type.type == EnumWeaponType::sword) {
        const sc_game* g = script_game.get();
        const sc_gate* gate = g ? g->game_setting.gate.get() : nullptr;
        if (gate && c.root.get() == &gate->object() && script_bot) {
            hit_gate = true;
            // Time adds up over contact calls, and past 3 a bot strikes the gate in a direction
            // left to Kick. The timer restarts even if Kick refuses.
            kick_timer += Dt();
            if (kick_timer > 3) {
                Kick(0);
                kick_timer = 0;
            }
        }
    }
    if (is_mine && update_foot_steps && engine::distance(point(), transform().position()) < 0.3f) {
        SetFootMaterial(c);
    }
}
