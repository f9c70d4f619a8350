// The landing ship's sailing, landing and readying; it sails on every device, as
// its path is fixed.
#include "battle/siege/sc_ship.h"

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege_old.h"
#include "battle/siege/siege_fight.h"
#include "data/functions.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/navigation.h"
#include "engine/physics.h"

// Sails a fixed path by moving the transform itself: on_update heads for `point`, NextPoint
// chooses the next one, and after the last OpenPlatform lands the ship. Landing ends the shore's
// obstacle, switches off the hit component and sends the soldiers ashore. Restart undoes this for
// an inactive ship, using the pose that on_create saved. The ramp follows `angle_temp`, which the
// other methods merely set.
ENGINE_COMPONENT(sc_ship);

using engine::Vec3;

sc_fight* sc_ship::Fight() {
    const sc_siege_old* s = script_siege.get();
    return siege_fight::Find(engine(), s ? s->script_game.get() : nullptr, script_fight, fight_looked_);
}

engine::GameObject* sc_ship::Waypoint(int index) const { return siege_fight::Waypoint(target_point, index); }

void sc_ship::on_create() {
    // Taken at creation, before on_update can move the ship, because Restart brings it back to
    // exactly this pose.
    start_position = transform().position();
    start_rotation = transform().euler_angles();
}

void sc_ship::on_start() {
    siege_fight::LogMissingParts("sc_ship", object(), platform.get(), archer_points.get(), swordsman_points.get());
    if (!script_siege) {
        script_siege = engine::handle_of(get_component<sc_siege_old>());
    }
    // A missing waypoint becomes an empty handle, which on_update tests before it moves the ship.
    point = Waypoint(point_index) ? Waypoint(point_index)->handle() : engine::Handle<engine::GameObject>();
    angle_temp = platform_angle;
    if (const engine::GameObject* so = stop_ob.get()) {
        so_start_position = so->transform().position();
    }
}

void sc_ship::on_update() {
    const float dt = engine().time().delta_time;
    engine::Transform& t = transform();
    const engine::GameObject* wp = point.get();
    if (wp) {
        const Vec3 target = Functions::Angle180(wp->transform().euler_angles());
        // move_towards does not pass its target, so the ship settles on the waypoint and the
        // arrival test below is sure to be met.
        t.set_position(engine::move_towards(t.position(), wp->transform().position(), dt * speed));
        t.set_euler_angles(engine::move_towards(Functions::Angle180(t.euler_angles()), target, dt * speed));
    }
    // Runs every frame, also after landing, so the ramp goes on moving when the ship has stopped.
    siege_fight::EaseBridge(platform.get(), platforms, angle_temp, dt * 5);
    // A ship without a path stands where it is and lands at once.
    const bool there = wp ? engine::distance(t.position(), wp->transform().position()) < 0.1f : target_point.empty();
    // The ship stays within reach of its last waypoint, so without the flag it would land again
    // every frame.
    if (there && !open_platform) {
        NextPoint();
    }
}

void sc_ship::NextPoint() {
    // With three waypoints the index goes 0, 1, 2 and the arrival at 2 lands the ship. An empty
    // path gives 0 >= -1 and lands at once; the cast comes before the subtraction because an
    // unsigned 0 - 1 would wrap to a huge number.
    if (point_index >= static_cast<int>(target_point.size()) - 1) {
        OpenPlatform();
        return;
    }
    point_index += 1;
    point = Waypoint(point_index) ? Waypoint(point_index)->handle() : engine::Handle<engine::GameObject>();
}

void sc_ship::OpenPlatform() {
    open_platform = true;
    angle_temp = platform_angle_open;
    if (const engine::GameObject* so = stop_ob.get()) {
        if (engine::NavObstacle* ob = so->get_component<engine::NavObstacle>()) {
            // While enabled the obstacle keeps navigation off the landing place, so it must go
            // before the soldiers are sent.
            ob->set_enabled(false);
        }
    }
    // A landed ship is out of the fight: no hits, no bar.
    if (sc_siege_old* s = script_siege.get()) {
        s->set_enabled(false);
    }
    // With can_attack off the ship still lands, but no battle manager is handed over.
    siege_fight::Storm(can_attack ? Fight() : nullptr, archer_points.get(), swordsman_points.get(),
                       _collider.get());
}

void sc_ship::Restart() {
    if (object().active_self()) {
        if (ship) {
            AddPoints();
        }
        return;
    }
    // A ship that has been inactive may not have run on_start, so the link can still be empty and
    // the component is looked up directly.
    if (sc_siege_old* s = script_siege ? script_siege.get() : get_component<sc_siege_old>()) {
        s->death = false;
        s->health = s->health_max;
        s->set_enabled(true);  // a ship readied again can be hit again
    }
    engine::Transform& t = transform();
    siege_fight::ReturnToStart(t, start_position, start_rotation);
    point_index = 0;
    point = Waypoint(0) ? Waypoint(0)->handle() : engine::Handle<engine::GameObject>();
    open_platform = false;
    angle_temp = platform_angle;
    if (engine::Collider* c = _collider.get()) {
        // Landing handed this collider over along with the soldiers, so it is switched on again
        // for the next voyage.
        c->set_enabled(true);
    }
    siege_fight::ShowGroups(archer_points.get(), swordsman_points.get(), true);
    object().set_active(true);
    // The delayed call finds AddPoints by name through methods(), so the two names must stay the
    // same.
    invoke("AddPoints", 0.1f);
}

void sc_ship::AddPoints() {
    const sc_siege_old* s = script_siege ? script_siege.get() : get_component<sc_siege_old>();
    // Without a hit component there is no side to read, and -1 stands for none.
    siege_fight::AddBoardPoints(Fight(), s ? s->team : -1, archer_points.get(), swordsman_points.get(), "sc_ship");
}

void sc_ship::Death() {
    const sc_siege_old* s = script_siege.get();
    if (sc_game* game = s ? s->script_game.get() : nullptr) {
        game->AddSiegeDestroy(1, s->team);
    }
}

// Registers the points alone; pose, health and path stay as they are.
void sc_ship::RestartShip() { AddPoints(); }
