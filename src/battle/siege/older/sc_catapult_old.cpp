// The older catapult's frame (turning, driving, the fire order), its two searches
// and its shot.
#include "battle/siege/older/sc_catapult_old.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/siege/older/old_throw.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_siege_old.h"
#include "battle/siege/siege_steer.h"
#include "battle/soldier/sc_man.h"
#include "data/functions.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/random.h"

// Two searches that reschedule themselves feed one frame update. FindTarget chooses where to drive
// (target_enemy, target_position, target) and FindEnemy chooses what to shoot at (enemy,
// script_enemy). The update reads both, and an enemy outranks driving: the catapult stands, turns
// and orders fire. With an animator the order is only the integer "doing", and Shoot has to be
// called from outside when the animation releases the stone; without one the update calls Shoot
// itself. Both searches read target_type, and FindTarget also rewrites it, so a change there
// alters what FindEnemy looks for.
ENGINE_COMPONENT(sc_catapult_old);

using engine::Vec3;

namespace {

// Height is left out, so a point 30 up and 4 away along the ground counts as 4.
float Flat(Vec3 a, Vec3 b) {
    return engine::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z));
}

}  // namespace

void sc_catapult_old::on_start() {
    engine::Linked(engine(), script_game, "Game");
    if (!rigid_body) {
        rigid_body = engine::handle_of(get_component<engine::Rigidbody>());
    }
    if (!script_siege) {
        script_siege = engine::handle_of(get_component<sc_siege_old>());
    }
    const std::string& name = object().name();
    if (!rigid_body) {
        engine::log_once("sc_catapult_old: \"" + name + "\" has no rigid body; it does not drive");
    }
    if (!script_siege) {
        engine::log_once("sc_catapult_old: \"" + name + "\" has no side holder; it finds no enemy");
    }
    if (!animator) {
        engine::log_once("sc_catapult_old: \"" + name + "\" has no animator; it throws on the fire order");
    }
    if (!shoot_point) {
        engine::log_once("sc_catapult_old: \"" + name + "\" has no shoot point; it throws nothing");
    }
    engine::Random& random = engine().random();
    // The random first delays spread catapults that start together over different frames;
    // afterwards each search repeats at its own fixed interval.
    invoke("FindTarget", random.range(1.0f, 3.0f));
    invoke("FindEnemy", random.range(2.0f, 5.0f));
}

int sc_catapult_old::EnemySide() const {
    const sc_siege_old* s = script_siege.get();
    return s ? s->team_enemy : -1;
}

int sc_catapult_old::OwnSide() const {
    const sc_siege_old* s = script_siege.get();
    return s ? s->team : -1;
}

// Both bounds are exclusive: with 20 and 100, a target at exactly 20 or 100 is out of range.
bool sc_catapult_old::InRange(float d) const {
    return d > static_cast<float>(range_min) && d < static_cast<float>(range);
}

// A dead gate counts as no gate. The centre point is preferred, so distances and aim are taken
// from there when the gate has one.
engine::GameObject* sc_catapult_old::Gate() const {
    const sc_game* game = script_game.get();
    sc_gate* gate = game ? game->game_setting.gate.get() : nullptr;
    if (!gate || gate->death) {
        return nullptr;
    }
    return gate->center_point ? gate->center_point.get() : &gate->object();
}

void sc_catapult_old::SetDoing(int doing) {
    if (engine::Animator* a = animator.get()) {
        a->set_integer("doing", doing);
    }
}

float sc_catapult_old::TurnToward(Vec3 at, float dt) {
    engine::Transform& t = transform();
    angle = siege_steer::LookAngles(t.position(), at);
    // Own yaw minus wanted yaw, so a positive result means turning back. At 350 with 10 wanted,
    // 340 folds to -20 and the yaw grows through 360 the short way. The value is measured before
    // this frame's turn, and within 2 degrees nothing turns, which stops it swinging to and fro.
    const float diff = Functions::AngleSingle180(t.euler_angles().y - angle.y);
    if (diff > 2) {
        t.rotate(engine::kUp, -rotation_speed * dt, engine::Transform::Space::World);
    } else if (diff < -2) {
        t.rotate(engine::kUp, rotation_speed * dt, engine::Transform::Space::World);
    }
    return diff;
}

void sc_catapult_old::on_update() {
    const float dt = engine().time().delta_time;
    engine::Rigidbody* rb = rigid_body.get();
    // Stays zero unless the drive branch fills it, so holding an enemy or turning on the spot also
    // stops the body.
    Vec3 planned(0);
    if (const engine::GameObject* e = enemy.get()) {
        // The position is stored each frame so that Shoot still has an aim if the enemy is gone
        // when the animation releases the stone.
        enemy_old_position = e->transform().position();
        const float diff = TurnToward(enemy_old_position, dt);
        // Without a body the speed counts as 0, so a catapult that cannot drive can still fire.
        const float moving = rb ? rb->speed() : 0.0f;
        if (can_fire && std::fabs(diff) < 5 && moving < 1) {
            SetDoing(2);
            shoot_timer = 0;
            can_fire = false;
            // No animation will release the stone here, so it is thrown at once.
            if (!animator) {
                Shoot();
            }
        } else {
            // The frame after an order usually lands here because can_fire is false, so "doing"
            // holds 2 for a single frame.
            SetDoing(0);
        }
        // Refilled on each frame with an enemy, so the ten seconds count from the moment it is
        // lost.
        noenemy_timer = 10;
    } else if (target && !other_doing) {
        if (noenemy_timer > 0) {
            // It waits where it lost its enemy before it drives on.
            noenemy_timer = std::max(0.0f, noenemy_timer - dt);
            // Leaving here also skips the velocity write and the reload count; a reload under way
            // pauses until the wait ends or a new enemy is found.
            return;
        }
        // A squad target outranks the searched one and is approached to 1, while an enemy is
        // approached only to range_min.
        if (const engine::GameObject* sq = squad_target.get()) {
            target_position = sq->transform().position();
            stop_distance = 1;
        } else {
            stop_distance = static_cast<float>(range_min);
            if (const engine::GameObject* te = target_enemy.get()) {
                target_position = te->transform().position();
            }
        }
        distance = Flat(transform().position(), target_position);
        int doing = 0;
        if (distance > stop_distance) {
            const float diff = TurnToward(target_position, dt);
            // It turns on the spot first and rolls only when its nose is within 5 degrees of the
            // goal.
            if (std::fabs(diff) < 5) {
                planned = transform().forward() * speed;
                doing = 1;
            }
        }
        SetDoing(doing);
    }
    if (rb) {
        // The vertical speed is kept so that falling still works; only the ground motion is
        // replaced.
        rb->set_velocity({planned.x, rb->velocity().y, planned.z});
    }
    if (!can_fire) {
        shoot_timer += dt;
        if (shoot_timer >= shoot_timer_max) {
            can_fire = true;
        }
    }
}

float sc_catapult_old::SetAngle(Vec3 _position_0, Vec3 _position_1) const {
    return old_throw::Elevation(_position_0, _position_1);
}

void sc_catapult_old::Shoot() {
    sc_game* game = script_game.get();
    sc_siege_old* side = script_siege.get();
    engine::GameObject* sp = shoot_point.get();
    // Cleared ahead of the checks, so the animator leaves the fire state even when no stone can be
    // thrown.
    SetDoing(0);
    if (!game || !side || !sp) {
        return;
    }
    engine::Engine& e = engine();
    old_throw::PlayOne(e, get_component<engine::AudioSource>(), game->sound_catapult_shoot, 1);
    const bool fire = old_throw::TakeFireStone(e, game, fight_.Get(e, game), *side);
    const engine::GameObject* aimed = enemy.get();
    const Vec3 aim = aimed ? aimed->transform().position() : enemy_old_position;
    const float b = SetAngle(sp->transform().position(), aim);
    const float own_pitch = Functions::AngleSingle180(transform().local_euler_angles().x);
    // The body's own pitch is taken off because the angle is local. With an elevation of 40 and a
    // body pitched 5, the local pitch is -45, and the body's 5 brings it back to -40.
    sp->transform().set_local_euler_angles({-b - own_pitch, 0, 0});
    engine::Random& random = e.random();
    // The integer range leaves out its upper end, as the soldier pick in FindTarget relies on:
    // accuracy 5 gives -5 to 4, hence -5000 to 4000 against 60000 forward.
    const float r1 = static_cast<float>(random.range(-accuracy, accuracy));
    const float r2 = static_cast<float>(random.range(-accuracy, accuracy));
    old_throw::Throw(*game, fire, fire ? bullet_fire : bullet, sp->transform(), {r1 * 1000, r2 * 1000, 60000},
                     damage, side->team_enemy, object(), "sc_catapult_old");
}

void sc_catapult_old::FindTarget() {
    // Rescheduled before any return, or one early exit would end the search for good.
    invoke("FindTarget", 3);
    sc_game* game = script_game.get();
    if (!game || !script_siege) {
        return;
    }
    // The steps of the search: soldiers, then by kind, engines, the gate, the drive.
    enum class Step { soldiers, by_kind, engines, gate, drive };
    Step step = Step::by_kind;
    if (target_enemy) {
        const sc_man* m = script_man_target.get();
        // A living soldier is kept, and so is whatever a catapult bound to one kind already has. A
        // catapult after any target picks a soldier again once its man has fallen or while it
        // heads for the gate.
        step = (m && !m->death) || target_type != 0 ? Step::drive : Step::soldiers;
    } else if (target_type == 0 || target_type == 1) {
        step = Step::soldiers;
    }
    if (step == Step::soldiers) {
        const auto& side = old_throw::Side(*game, EnemySide());
        if (side.empty()) {
            // The kind is changed for later searches too. With no target, soldiers, engines or
            // gate, one call takes it from 1 through 2 and 3 back to 0.
            target_type = 2;
            step = Step::engines;
        } else {
            const int pick = engine().random().range(0, static_cast<int>(side.size()));
            sc_man* m = side[static_cast<std::size_t>(pick)].get();
            // The picked slot may be empty; the target is then cleared, and a catapult after any
            // target goes on to the engines.
            target_enemy = m ? m->object().handle() : engine::Handle<engine::GameObject>();
            script_man_target = side[static_cast<std::size_t>(pick)];
            step = Step::by_kind;
        }
    }
    if (step == Step::by_kind) {
        if (target_type == 2 || (target_type == 0 && !target_enemy)) {
            step = Step::engines;
        } else {
            step = target_type == 3 ? Step::gate : Step::drive;
        }
    }
    if (step == Step::engines) {
        bool engines = false;
        for (const auto& h : game->siege) {
            engines = engines || static_cast<bool>(h);
        }
        // No engine is ever taken as the move target: with engines about it waits.
        if (engines) {
            script_man_target = {};
            step = target_type == 0 && !target_enemy ? Step::gate : Step::drive;
        } else {
            target_type = 3;
            step = Step::gate;
        }
    }
    if (step == Step::gate) {
        if (engine::GameObject* g = Gate()) {
            target_enemy = g->handle();
            script_man_target = {};
        } else {
            target_type = 0;
        }
    }
    if (const engine::GameObject* te = target_enemy.get()) {
        target_position = te->transform().position();
        // Nothing here clears the flag again, so after the target vanishes the catapult goes on to
        // its last known position.
        target = true;
    }
}

void sc_catapult_old::FindEnemy() {
    invoke("FindEnemy", 2);
    stop = false;
    const Vec3 own = transform().position();
    // Until it is within 1 of its squad target it holds no enemy, so the frame update drives
    // instead of stopping to shoot.
    if (const engine::GameObject* sq = squad_target.get(); sq && Flat(own, sq->transform().position()) > 1) {
        enemy = {};
        return;
    }
    const sc_game* game = script_game.get();
    if (!game || !script_siege) {
        return;
    }
    if (const engine::GameObject* e = enemy.get()) {
        const Vec3 at = e->transform().position();
        // A soldier who fell is no longer worth a stone.
        const sc_man* m = script_enemy.get();
        const bool fallen = m && m->death;
        // The current enemy is kept while it is in range and no own soldier stands near it;
        // otherwise the search starts afresh.
        if (!fallen && InRange(engine::distance(own, at)) &&
            !old_throw::FriendNear(*game, OwnSide(), at, 5)) {
            return;
        }
    }
    script_enemy = {};
    enemy = {};
    engine::GameObject* candidate = nullptr;
    sc_man* soldier = nullptr;
    if (target_type == 0 || target_type == 1) {
        const auto& side = old_throw::Side(*game, EnemySide());
        engine::Random& random = engine().random();
        // The pick is random, not the nearest. There are as many draws as list entries and the
        // same man may be drawn twice, so a soldier in range can be missed until the next search.
        for (std::size_t i = 0; i < side.size() && !candidate; ++i) {
            sc_man* m = side[static_cast<std::size_t>(random.range(0, static_cast<int>(side.size())))].get();
            if (m && !m->death && InRange(engine::distance(own, m->transform().position()))) {
                candidate = &m->object();
                soldier = m;
            }
        }
    }
    // Engines are never taken; a catapult after any target tries the gate next.
    if (target_type == 3 || (target_type == 0 && !candidate)) {
        engine::GameObject* g = Gate();
        if (g && InRange(engine::distance(own, g->transform().position()))) {
            candidate = g;
        }
    }
    if (candidate && old_throw::FriendNear(*game, OwnSide(), candidate->transform().position(), 5)) {
        candidate = nullptr;
    }
    if (candidate) {
        enemy = candidate->handle();
        const bool man = soldier && candidate == &soldier->object();
        // Set only for a soldier; for the gate it stays empty, so the fallen check above does not
        // apply.
        script_enemy = man ? engine::handle_of(soldier) : engine::Handle<sc_man>();
    }
}
