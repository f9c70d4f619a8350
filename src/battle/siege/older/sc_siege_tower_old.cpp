// The older siege tower on its engine's owner: steering and throttle along the
// path, the kinematic glide onto the last point, the bridge, the standing points.
#include "battle/siege/older/sc_siege_tower_old.h"

#include <cmath>
#include <string>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/siege_fight.h"
#include "battle/siege/siege_steer.h"
#include "data/functions.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/navigation.h"
#include "engine/physics.h"

// The tower travels in two phases, told apart by end_point. While it is empty, Steer writes
// throttle and steer into the sc_siege beside it and NextPoint moves along the waypoints. At the
// last one EndPoint makes the body kinematic and fills end_point, after which Glide moves the
// transform directly until OpenPlatform drops the bridge. Restart undoes all of this and runs at
// the start as well, so whatever a later phase changes must be reset there.
ENGINE_COMPONENT(sc_siege_tower_old);

using engine::Vec3;

// Looked up on first use and tried again while empty, so callers do not depend on on_start having
// run.
sc_siege* sc_siege_tower_old::Siege() {
    if (!script_siege) {
        script_siege = engine::handle_of(get_component<sc_siege>());
    }
    return script_siege.get();
}

sc_fight* sc_siege_tower_old::Fight() {
    const sc_siege* s = Siege();
    return siege_fight::Find(engine(), s ? s->script_game.get() : nullptr, script_fight, fight_looked_);
}

void sc_siege_tower_old::on_create() {
    // Taken at creation, because on_start calls Restart, which already puts the tower back on this
    // pose.
    start_position = transform().position();
    start_rotation = transform().euler_angles();
}

void sc_siege_tower_old::on_start() {
    if (!Siege()) {
        engine::log_once("sc_siege_tower_old: \"" + object().name() + "\" has no engine; it never moves");
    }
    if (target_point.empty()) {
        engine::log_once("sc_siege_tower_old: \"" + object().name() +
                         "\" has no path; it stays where it stands");
    }
    Restart();
}

void sc_siege_tower_old::Restart() {
    if (sc_siege* s = Siege()) {
        s->death = false;
        s->health = s->health_max;
        // An arrived tower readied again is crewed and driven again.
        s->activate = true;
        s->set_enabled(true);
        if (engine::Rigidbody* rb =
                s->rigid_body ? s->rigid_body.get() : get_component<engine::Rigidbody>()) {
            // Undoes EndPoint; a body left kinematic would not answer to forces on the next run.
            rb->set_kinematic(false);
        }
    }
    engine::Transform& t = transform();
    siege_fight::ReturnToStart(t, start_position, start_rotation);
    // Must follow the return to the start, or the jump back would be counted as speed in the next
    // velocity smoothing.
    old_position = t.position();
    current_point = 0;
    current_throttle = 0;
    point = engine::handle_of(siege_fight::Waypoint(target_point, 0));
    // An empty end point sends on_update back to Steer.
    end_point = {};
    open_platform = false;
    // Only the goal angle is set; on_update eases the bridge toward it.
    angle_temp = platform_angle;
    if (engine::Collider* c = _collider.get()) {
        c->set_enabled(true);
    }
    if (engine::Collider* c = mesh_collider.get()) {
        c->set_enabled(false);
    }
    siege_fight::ShowGroups(archer_points.get(), swordsman_points.get(), true);
    object().set_active(true);
    invoke("AddPoints", 0.1f);
}

void sc_siege_tower_old::on_update() {
    const float dt = engine().time().delta_time;
    // Runs ahead of the checks so the bridge keeps moving even when the engine is dead or has no
    // side.
    siege_fight::EaseBridge(platform.get(), platforms, angle_temp, dt * 5);
    sc_siege* s = Siege();
    if (!s || s->death || !s->OwnerSide() || dt <= 0) {
        return;
    }
    // Measured before the crew check, so the velocity is still updated for a tower that nobody
    // pushes.
    siege_steer::SmoothVelocity(s->velocity, old_position, transform().position(), dt);
    if (!s->controll_man) {
        return;  // nobody pushes: it stands
    }
    // Only Glide uses this value, but it builds up while steering too, so the glide begins at the
    // crew's pace. With mobility 50 it changes by at most 0.5 a second.
    current_throttle = engine::move_towards(current_throttle, s->mans_throttle, s->mobility * dt * 0.01f);
    if (end_point) {
        Glide(dt);
    } else if (!target_point.empty()) {
        Steer();
    }
}

void sc_siege_tower_old::Glide(float dt) {
    // Not null here: on_update calls Glide only while end_point is alive.
    const engine::GameObject* wp = end_point.get();
    engine::Transform& t = transform();
    // One step serves both as distance and as degrees: throttle 2 at 0.02 s gives 0.04 of each.
    const float step = dt * current_throttle;
    const Vec3 to = wp->transform().position();
    t.set_position(engine::move_towards(t.position(), to, step));
    // Both angles are folded before stepping, so going from 350 to 10 runs from -10 to 10 and not
    // back through 180.
    const Vec3 want = Functions::Angle180(wp->transform().euler_angles());
    t.set_euler_angles(engine::move_towards(Functions::Angle180(t.euler_angles()), want, step));
    // Standing there, it opens once: the bridge and the storm are not redone every frame.
    if (!open_platform && engine::distance(t.position(), to) < 0.1f) {
        OpenPlatform();
    }
}

void sc_siege_tower_old::Steer() {
    sc_siege* s = Siege();
    const engine::GameObject* wp = siege_fight::Waypoint(target_point, current_point);
    if (!wp) {
        NextPoint();  // a waypoint gone from the scene is passed
        return;
    }
    const engine::Transform& t = transform();
    const Vec3 to = wp->transform().position();
    target_distance = engine::distance(t.position(), to);
    target_angle = siege_steer::LookAngles(t.position(), to);
    const float e = Functions::AngleSingle180(t.euler_angles().y - target_angle.y);
    if (target_distance > 1) {
        // More than 20 degrees off course it stops pushing and only steers, so it does not roll
        // wide of the waypoint.
        s->throttle = std::fabs(e) < 20 ? 1.0f : 0.0f;
    } else {
        NextPoint();
    }
    s->steer = siege_steer::Steer(e, 1);
}

void sc_siege_tower_old::NextPoint() {
    // The size is cast before the subtraction; an empty path gives -1 and ends at once instead of
    // wrapping to a huge number.
    if (current_point >= static_cast<int>(target_point.size()) - 1) {
        EndPoint();
        return;
    }
    current_point += 1;
    point = engine::handle_of(siege_fight::Waypoint(target_point, current_point));
}

void sc_siege_tower_old::EndPoint() {
    end_point = engine::handle_of(siege_fight::Waypoint(target_point, current_point));
    if (engine::Collider* c = mesh_collider.get()) {
        c->set_enabled(true);
    }
    if (sc_siege* s = Siege()) {
        if (engine::Rigidbody* rb =
                s->rigid_body ? s->rigid_body.get() : get_component<engine::Rigidbody>()) {
            // From here Glide sets the pose by hand, and a body still under physics would push
            // against it.
            rb->set_kinematic(true);
        }
        s->throttle = 0;
        s->steer = 0;
    }
    // With no end point on_update keeps coming back here through Steer and NextPoint; the flag
    // lets the bridge open just once.
    if (!end_point && !open_platform) {
        OpenPlatform();  // the last point is gone from the scene: it opens where it stands
    }
}

void sc_siege_tower_old::OpenPlatform() {
    open_platform = true;
    angle_temp = platform_angle_open;
    if (const engine::GameObject* so = stop_ob.get()) {
        if (engine::NavObstacle* ob = so->get_component<engine::NavObstacle>()) {
            // The obstacle is switched off so that navigation no longer treats the spot at the
            // wall as blocked.
            ob->set_enabled(false);
        }
    }
    if (sc_siege* s = Siege()) {
        // The crew goes to the storm before the engine stops its work for good.
        s->activate = false;
        s->UpdatePlaces();
        s->set_enabled(false);
    }
    siege_fight::Storm(can_attack ? Fight() : nullptr, archer_points.get(), swordsman_points.get(),
                       _collider.get());
    // Glide opens the bridge on distance alone, within 0.1 and perhaps before the turn is
    // complete, so the exact pose of the last waypoint is set here. If that waypoint is gone the
    // tower stays as it stands.
    if (const engine::GameObject* last = target_point.empty() ? nullptr : target_point.back().get()) {
        transform().set_position(last->transform().position());
        transform().set_euler_angles(last->transform().euler_angles());
    }
}

void sc_siege_tower_old::AddPoints() {
    const sc_siege* s = Siege();
    siege_fight::AddBoardPoints(Fight(), s ? s->team : -1, archer_points.get(), swordsman_points.get(),
                                "sc_siege_tower_old");
}

// The loss is reported under the tower's own team; without an engine or a game nothing is counted.
void sc_siege_tower_old::Death() {
    const sc_siege* s = Siege();
    if (sc_game* game = s ? s->script_game.get() : nullptr) {
        game->AddSiegeDestroy(1, s->team);
    }
}

void sc_siege_tower_old::RestartShip() {
    // Only the points are registered again; unlike Restart, pose, path and bridge stay as they
    // are.
    AddPoints();
}
