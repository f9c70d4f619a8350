// The ballista's computer commander: shoots soldiers once the bow has turned onto
// them; an engine or gate it found only makes it wait or drive on.
#include "battle/siege/sc_balista.h"

#include <cmath>

#include "battle/siege/sc_siege.h"
#include "battle/siege/siege_crew_drive.h"
#include "battle/siege/siege_steer.h"
#include "battle/soldier/sc_man.h"
#include "data/functions.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"

ENGINE_COMPONENT(sc_balista);

using engine::Vec3;

void sc_balista::on_start() {
    if (!script_siege) {
        script_siege = engine::handle_of(get_component<sc_siege>());
    }
}

void sc_balista::on_update() {
    sc_siege* s = script_siege.get();
    if (!s || !siege_crew_drive::BotDriving(*s)) {
        return;
    }
    const float dt = engine().time().delta_time;
    const engine::Transform& own = s->transform();
    const engine::GameObject* target = s->target.get();
    if (const sc_man* m = s->enemy_man.get()) {
        s->throttle = 0;
        const Vec3 aim = m->transform().position() + Vec3(0, 1.5f, 0);
        siege_crew_drive::AimAt(*s, aim);
        enemy_distance = engine::distance(own.position(), aim);
        enemy_angle = siege_steer::LookAngles(own.position(), aim);
        // The turret turns the shot point onto the aim; the bow waits for it.
        const engine::GameObject* shot = s->shot_point.get();
        const float shot_yaw = shot ? shot->transform().euler_angles().y : own.euler_angles().y;
        if (std::fabs(Functions::AngleSingle180(shot_yaw - enemy_angle.y)) < 2 &&
            siege_steer::PitchInside(enemy_angle.x, s->angle_max)) {
            s->Fire();
        }
    } else if (target) {
        const Vec3 to = target->transform().position();
        target_distance = engine::distance(own.position(), to);
        target_angle = siege_steer::LookAngles(own.position(), to);
        const float yaw = siege_steer::YawDifference(own, to);
        s->throttle = target_distance > 1 && std::fabs(yaw) < 20 ? 1.0f : 0.0f;
        s->steer = siege_steer::Steer(yaw, 1);
    } else {
        siege_crew_drive::Wait(*s, dt, true);
    }
    siege_crew_drive::SearchEnemy(*s, dt);
}
