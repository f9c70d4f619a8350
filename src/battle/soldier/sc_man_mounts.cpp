// Horses, engine seats and body activities: getting on and off a horse (also a
// horse another client drives), the soldier's own starting horse, a hero's horse
// reports, taking and leaving a crew place, and the townspeople's activities.
#include <cmath>
#include <string>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "battle/soldier/sc_weapon_controller.h"
#include "data/functions.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "engine/random.h"

using engine::Vec3;

namespace {

// Zero-based, so a unit needs at least seven items before this slot exists; CreateHorse and
// HorseDamage both test the size before they index with it.
constexpr std::size_t kHorseSlot = 6;  // a unit's equipment slot of its horse
// The comparison is strict: a hero's horse at 29 stays behind and one at 30 is created. Soldiers
// who are not heroes are not held to it.
constexpr int kHorseHomeBelow = 30;    // a hero's horse weaker than this stays in camp

// Relies on the order of EnumDoing: eat_table_left and whatever has a higher value counts as an
// activity, and that blocks both Mounting and Dismounting. A new state placed after it would block
// them too.
bool Activity(sc_man::EnumDoing d) {
    return d >= sc_man::EnumDoing::eat_table_left;
}

// A missing view gives false, so a soldier without one skips the ownership requests in Mounting
// and SetHorse.
bool OwnedHere(const engine::Handle<engine::NetView>& view) {
    const engine::NetView* v = view.get();
    return v && v->is_mine();
}

void SetDoing(sc_man& m, int value) {
    if (engine::Animator* a = m.animator.get()) {
        a->set_integer("doing", value);
    }
}

// The soldier's body rides along: a trigger capsule and a kinematic body, or solid again.
void Carried(sc_man& m, bool carried) {
    if (engine::CapsuleCollider* c = m.capsule_collider.get()) {
        c->set_trigger(carried);
    }
    if (engine::Rigidbody* rb = m.rigid_body.get()) {
        rb->set_kinematic(carried);
    }
}

// Keeps the heading and clears pitch and roll, so a tilt picked up on the horse or at the engine
// does not stay with him on foot.
void StandUpright(sc_man& m) {
    m.transform().set_euler_angles({0, m.transform().euler_angles().y, 0});
}

// The swing, the stance and the guard end.
void StopFighting(sc_man& m) {
    m.KickFalse();
    m.FightFalse();
    m.Shield(false, false);
}

// The weapon trigger meets the horse's body and head, or stops meeting them.
void IgnoreHorse(sc_man& m, sc_horse& h, bool ignore) {
    const sc_weapon_controller* trigger = m.weapon_controller.get();
    const engine::Collider* weapon = trigger ? trigger->collision.get() : nullptr;
    if (!weapon) {
        return;
    }
    engine::PhysicsWorld& world = m.engine().service<engine::PhysicsWorld>();
    for (const engine::Collider* part : {h.collision.get(), h.collision_head.get()}) {
        if (part) {
            world.ignore_collision(*weapon, *part, ignore);
        }
    }
}

}  // namespace

// ---- a horse -------------------------------------------------------------------------------

void sc_man::Mounting(sc_horse* _horse) {
    if (!_horse || script_siege || Activity(doing) || doing == EnumDoing::force_siege) {
        return;
    }
    if (OwnedHere(net_view) && _horse->net_view && !_horse->net_view->is_mine()) {
        // Another client drives it: ask for it and get on once it is ours.
        script_horse_network = engine::handle_of(_horse);
        // Nothing else changes on this path: doing, script_horse and the colliders stay as they
        // were, and only script_horse_network remembers which horse he wants.
        _horse->SetOwner();
        return;
    }
    StopFighting(*this);
    const Vec3 from_horse = transform().position() - _horse->transform().position();
    // atan2 takes x before z, so 0 degrees points along +z, and 57.29578 turns radians into
    // degrees. With the soldier at +x of a horse whose yaw is 0, the heading is 90 and the
    // difference is 90, which is not negative, so he mounts from the right.
    const float heading = std::atan2(from_horse.x, from_horse.z) * 57.29578f;
    mount_horse_right = Functions::AngleSingle180(heading - _horse->transform().euler_angles().y) >= 0;
    script_horse_network = {};
    doing = EnumDoing::mounting_pos;
    script_horse = engine::handle_of(_horse);
    _horse->SetThrottle(0, 0);
    // Both handles point at him from here on, so the horse is already linked to him during the
    // approach. SetHorse later clears script_man_busy and keeps script_man.
    _horse->script_man = _horse->script_man_busy = engine::handle_of(this);
    Carried(*this, true);
}

void sc_man::Mount() {
    sc_horse* h = script_horse.get();
    if (!h) {
        return;
    }
    SetDoing(*this, 0);
    doing = EnumDoing::mounting_lerp_pos;
    SetHorse(h, true);
}

// Joins soldier and horse, or parts them when given null. Both ways it brings the use state, the
// horse's side, ignored collisions, speed, the player's flag, the body and the animator into line.
// While he holds an engine seat it does nothing. The second parameter is not read.
void sc_man::SetHorse(sc_horse* _horse, bool) {
    if (script_siege) {
        return;
    }
    if (_horse) {
        use = EnumUse::horse;
        _horse->script_man = engine::handle_of(this);
        _horse->script_man_busy = {};
        _horse->SetTeam(team);
        if (OwnedHere(net_view) && _horse->net_view) {
            // Ownership is requested before the soldier's view is handed to the horse. This also
            // covers callers that did not come through Mounting, such as CreateHorse.
            if (!_horse->net_view->is_mine()) {
                _horse->SetOwner();
            }
            _horse->SetViewID(net_view.get());
        }
        IgnoreHorse(*this, *_horse, true);
        potencial_speed = _horse->speed / 10;
    } else {
        use = EnumUse::none;
        // The horse being left is still read from script_horse here, which is why that field is
        // only overwritten near the end of the function.
        if (sc_horse* old = script_horse.get()) {
            // The rider link is cleared only if it still names this soldier, so another man who
            // has taken the horse since then keeps it.
            if (old->script_man.get() == this) {
                old->script_man = {};
            }
            old->script_man_busy = {};
            old->SetTeam(-1);  // riderless: no side
            if (is_mine) {
                old->man_id = 0;
            }
            IgnoreHorse(*this, *old, false);
        }
        if (knight_spear) {
            KnightFalse();
        }
        potencial_speed = speed_max;
    }
    const bool mounted = _horse != nullptr;
    if (player) {
        if (sc_game* g = script_game.get(); g && g->script_player) {
            g->script_player->SetHorse(mounted);
        }
    }
    Carried(*this, mounted);
    if (engine::Animator* a = animator.get()) {
        a->set_bool("horse", mounted);
    }
    script_horse = _horse ? engine::handle_of(_horse) : engine::Handle<sc_horse>{};
    KickFalse();
}

// First step of getting off, only for a soldier who is riding. With animation the sequence goes on
// through Dismount to DismountEnd; without it DismountEnd is called at once.
void sc_man::Dismounting() {
    sc_horse* h = script_horse.get();
    if (Activity(doing) || !h || use != EnumUse::horse) {
        return;
    }
    StopFighting(*this);
    doing = EnumDoing::dismounting;
    SetDoing(*this, 1);
    h->SetThrottle(0, 0);
    if (!animator_enabled) {
        // No animation to carry him down: he steps off where it would have set him.
        transform().set_position(h->transform().position() + h->transform().rotation() * Vec3(-0.8f, 0, 0));
        DismountEnd();
    }
}

void sc_man::Dismount() {
    SetDoing(*this, 0);
    doing = EnumDoing::dismounting_lerp_pos;
}

void sc_man::DismountEnd() {
    doing = EnumDoing::none;
    // The horse is told first, because HorseFalse ends in SetHorse(nullptr), which empties
    // script_horse.
    if (sc_horse* h = script_horse.get()) {
        h->Dismount();
    }
    HorseFalse();
}

void sc_man::HorseFalse() {
    doing = EnumDoing::none;
    SetDoing(*this, 0);
    StandUpright(*this);
    SetHorse(nullptr, true);
}

void sc_man::MountHorseDeath() {
    doing = EnumDoing::none;
    SetDoing(*this, 0);
    Carried(*this, false);
}

// Gives a soldier his own horse at the start. Index 0 means none. A horse is made only in the
// arena or in a fight without a castle where both horse switches of the game are on.
void sc_man::CreateHorse(int _index) {
    if (_index == 0) {
        return;
    }
    ClassInventoryItem* item = unit.item.size() > kHorseSlot ? &unit.item[kHorseSlot] : nullptr;
    // A hero without a horse slot gets no horse, while other soldiers may have a null item here
    // and still ride.
    if (unit.hero && (!item || item->health < kHorseHomeBelow)) {
        return;  // too weak to ride out
    }
    sc_game* g = script_game.get();
    if (!g) {
        return;
    }
    const sc_fight* fight = script_fight.get();
    const bool campaign = fight && !fight->castle && g->horses_active && g->game_setting.horses;
    if (!campaign && !script_arena) {
        return;
    }
    sc_horse* h = g->CreateHorse(_index, transform().position(), transform().euler_angles());
    if (!h) {
        return;  // the battle logged why
    }
    script_horse = engine::handle_of(h);
    if (unit.hero && item) {
        // The item's health is a percentage of the horse's maximum: with health_max 200 and an
        // item at 50, the horse starts at 200 / 100 * 50 = 100.
        h->health = h->health_max / 100 * static_cast<int>(item->health);
    }
    SetHorse(h, true);
}

// Writes a percentage back into the slot that CreateHorse reads, so a hero's horse reported at 25
// falls under the limit of 30 the next time one is asked for. Both 0 and 100 are accepted.
void sc_man::HorseDamage(int _horse_health) {
    if (!unit.hero) {
        return;
    }
    if (unit.item.size() <= kHorseSlot || _horse_health < 0 || _horse_health > 100) {
        engine::log_once("sc_man.HorseDamage: a horse health outside 0..100 or a unit without a horse slot "
                         "changes nothing");
        return;
    }
    unit.item[kHorseSlot].health = static_cast<float>(_horse_health);
}

void sc_man::HorseDeath() {
    if (sc_fight* fight = script_fight.get(); fight && unit.hero) {
        fight->DeathHorse(fight_unit);
    }
}

// ---- an engine seat ------------------------------------------------------------------------

void sc_man::UseSiege(sc_siege* _siege) {
    if (!_siege) {
        return;
    }
    std::size_t free = 0;
    while (free < _siege->place.size() && _siege->place[free].man) {
        ++free;  // a reservation by another soldier does not hold a place
    }
    // The search ran off the end: the engine is full, or has no places at all. He is left
    // untouched, since nothing has been changed yet.
    if (free == _siege->place.size()) {
        return;
    }
    sc_siege::ClassPlace& seat = _siege->place[free];
    StopFighting(*this);
    WeaponSelect(0, false, false);
    doing = EnumDoing::force_siege;
    SetDoing(*this, seat.anim);
    if (engine().random().range(0, 2) == 0) {
        Action(EnumAction::siege_force);
    }
    lerp_pos = true;
    Carried(*this, true);
    script_siege = engine::handle_of(_siege);
    use = EnumUse::siege;
    // Set before SetViewID and the driver test below, which both use the new place number.
    siege_place = static_cast<int>(free);
    seat.man = seat.busy_man = engine::handle_of(this);
    _siege->UpdatePlaces();
    _siege->SetViewID(net_view.get(), siege_place);
    if (siege_place == _siege->controll_place) {
        _siege->SetOwner();  // the driver steers the engine from his own client
    }
}

// Undoes UseSiege. The soldier's own state is reset first, so he comes free even when the engine
// no longer exists; the place is then released only if an engine is still there.
void sc_man::UnuseSiege() {
    use = EnumUse::none;
    doing = EnumDoing::none;
    SetDoing(*this, 0);
    Carried(*this, false);
    StandUpright(*this);
    if (sc_bot* bot = script_bot.get()) {
        bot->other_doing = false;
        bot->can_command = true;
        WeaponSelectCurrent();
    }
    if (sc_siege* s = script_siege.get()) {
        int index = siege_place;
        // The range is tested before the place is read, and the negative test comes before the
        // cast to an unsigned index.
        if (index < 0 || static_cast<std::size_t>(index) >= s->place.size() ||
            s->place[static_cast<std::size_t>(index)].man.get() != this) {
            // A place number that is not his: free the place he holds, if any.
            engine::log_once("sc_man.UnuseSiege: a place number outside the engine's or not the soldier's; his own "
                             "place is freed");
            index = -1;
            for (std::size_t i = 0; i < s->place.size(); ++i) {
                if (s->place[i].man.get() == this) {
                    index = static_cast<int>(i);
                }
            }
        }
        // Still -1 when he holds no place, and then no seat and no steering is touched.
        if (index >= 0) {
            sc_siege::ClassPlace& seat = s->place[static_cast<std::size_t>(index)];
            seat.man = seat.busy_man = {};
            seat.man_id = 0;
            if (index == s->controll_place) {
                s->throttle = 0;  // the driver is gone: the engine stops
                s->steer = 0;
            }
        }
        script_siege = {};
        // Called after the seat has been emptied, so the engine recounts without him. The local
        // pointer is still good although script_siege was just cleared.
        s->UpdatePlaces();
    }
    siege_place = 0;
}

// ---- activities ----------------------------------------------------------------------------

void sc_man::Doing(EnumDoing _doing, int _condition) {
    // Repeating the current activity changes nothing, not even the condition: a second call with
    // the same activity and a new _condition leaves the animator on the old one.
    if (_doing == doing) {
        return;
    }
    StopFighting(*this);
    doing = _doing;
    const int index = static_cast<int>(_doing);
    const sc_game* g = script_game.get();
    int value = 0;
    // The activity's number is the index into the game's table of animator values. An index
    // outside the table leaves the value at 0, yet doing has already changed, so the soldier is in
    // the activity without its animation.
    if (g && index >= 0 && static_cast<std::size_t>(index) < g->doing_man.size()) {
        value = g->doing_man[static_cast<std::size_t>(index)];
    } else if (g) {
        engine::log_once("sc_man.Doing: activity " + std::to_string(index) + " has no animation; none is played");
    }
    if (engine::Animator* a = animator.get()) {
        a->set_integer("doing", value);
        a->set_integer("doing_condition", _condition);
    }
}
