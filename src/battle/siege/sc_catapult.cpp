// The catapult's computer commander: the squad's move order first, then the enemy
// the engine found, with the stone's flight time as the lead.
#include "battle/siege/sc_catapult.h"

#include <cmath>
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/scene/scene_scripts.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/siege_crew_drive.h"
#include "battle/siege/siege_steer.h"
#include "battle/soldier/sc_man.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/physics.h"

// Drives one computer-crewed engine per frame by writing to the sc_siege it shares with
// siege_crew_drive. An enemy is led, turned onto and thrown at; without one the engine drives to
// its target, and with neither it waits. The enemy search runs last, so its result is acted on in
// the next frame.
ENGINE_COMPONENT(sc_catapult);

using engine::Vec3;

void sc_catapult::on_start() {
    if (!script_siege) {
        script_siege = engine::handle_of(get_component<sc_siege>());
    }
}

// The time grows with distance and shrinks with force over mass. Force 2000 and mass 10 give a
// speed of 10000, so distance 100 yields (50000 + 50000) / 10000 = 10 s.
float sc_catapult::LeadTime(const sc_siege& _siege, float _distance) {
    const float speed = _siege.projectile_mass > 0 ? static_cast<float>(_siege.force) / _siege.projectile_mass * 50 : 0;
    if (speed <= 0) {
        engine::log_once("sc_catapult: the engine \"" + _siege.object().name() +
                         "\" has no stone mass or force; it throws without lead");
        return 0;
    }
    return (5 * _distance * _distance + 5000 * std::sqrt(_distance)) / speed;
}

void sc_catapult::on_update() {
    sc_siege* s = script_siege.get();
    if (!s || !siege_crew_drive::BotDriving(*s)) {
        return;
    }
    const float dt = engine().time().delta_time;
    const engine::Transform& own = s->transform();
    const float near = 4 * s->mans_throttle;  // a fuller crew stops farther out
    const engine::GameObject* target = s->target.get();
    target_distance = target ? engine::distance(own.position(), target->transform().position()) : 0;
    if (s->enemy) {
        // The return also skips SearchEnemy, so no new enemy is sought in the frame that dropped
        // the old one.
        if (target && s->other_doing && target_distance > near) {
            s->NullEnemy();  // the squad's move order wins
            return;
        }
        s->throttle = 0;
        // An enemy that is neither soldier nor siege unit keeps this position and zero velocity,
        // so its lead point is where it stands.
        Vec3 at = s->enemy->transform().position();
        Vec3 moving{0, 0, 0};
        if (const sc_man* m = s->enemy_man.get()) {
            at = m->transform().position();
            moving = m->current_velocity;
        } else if (const sc_unit* u = s->enemy_siege.get()) {
            at = u->center_point ? u->center_point->transform().position() : u->transform().position();
            moving = u->velocity;
        }
        enemy_distance = engine::distance(at, own.position());
        // With a flight of 10 s, an enemy moving 2 units a second is aimed at 20 units ahead.
        const Vec3 lead = at + moving * LeadTime(*s, enemy_distance);
        siege_crew_drive::AimAt(*s, lead);
        enemy_angle = siege_steer::LookAngles(own.position(), lead);
        const float yaw = siege_steer::YawDifference(own, lead);
        s->steer = siege_steer::Steer(yaw, 0.5f);
        // Yaw is taken to the lead point, so the throw waits until the engine faces there, not the
        // enemy itself.
        if (std::fabs(yaw) < 2 && siege_steer::PitchInside(enemy_angle.x, s->angle_max)) {
            s->Fire();
        }
    } else if (target) {
        const Vec3 to = target->transform().position();
        target_angle = siege_steer::LookAngles(own.position(), to);
        if (target_distance > near) {
            const float yaw = siege_steer::YawDifference(own, to);
            s->throttle = std::fabs(yaw) < 20 ? 1.0f : 0.0f;
            const sc_game* game = s->script_game.get();
            const sc_point_radius* stop = game ? game->game_setting.catapult_stop_point.get() : nullptr;
            // Inside the stop radius only the drive is cut; the steering below still turns the
            // engine toward its target.
            if (stop && engine::distance(own.position(), stop->transform().position()) < stop->radius) {
                s->throttle = 0;
            }
            s->steer = siege_steer::Steer(yaw, 1);
        } else {
            s->throttle = s->steer = 0;
        }
    } else {
        siege_crew_drive::Wait(*s, dt, !s->other_doing);
    }
    siege_crew_drive::SearchEnemy(*s, dt);
}
