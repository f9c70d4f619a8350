// The siege tower on its engine's owner: the crew's push eases its throttle, the
// ground ray keeps it on the slope, and the last waypoint opens the bridge.
#include "battle/siege/sc_siege_tower.h"

#include <algorithm>
#include <cmath>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/siege_fight.h"
#include "battle/siege/siege_steer.h"
#include "data/functions.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"

ENGINE_COMPONENT(sc_siege_tower);

using engine::Vec3;

namespace {

constexpr float kUnmannedWait = 20;  // seconds a tower stands unpushed before its board gets down

}  // namespace

sc_siege* sc_siege_tower::Siege() {
    if (!script_siege) {
        script_siege = engine::handle_of(get_component<sc_siege>());
    }
    return script_siege.get();
}

sc_fight* sc_siege_tower::Fight() {
    const sc_siege* s = Siege();
    return siege_fight::Find(engine(), s ? s->script_game.get() : nullptr, script_fight_, fight_looked_);
}

engine::GameObject* sc_siege_tower::Waypoint(int index) const { return siege_fight::Waypoint(target_point, index); }

void sc_siege_tower::on_create() {
    start_position = transform().position();
    start_rotation = transform().euler_angles();
}

void sc_siege_tower::on_start() {
    siege_fight::LogMissingParts("sc_siege_tower", object(), platform.get(), archer_points.get(),
                                 swordsman_points.get());
    started_ = true;
    old_position = transform().position();  // no leap of speed on the first frame
    if (!point && !open_platform) {
        // A tower the scene carries, never readied: it starts on its path, bridge up.
        point = Waypoint(current_point) ? Waypoint(current_point)->handle() : engine::Handle<engine::GameObject>();
        angle_temp = platform_angle;
    }
}

void sc_siege_tower::CalculateVelocity() {
    const float dt = engine().time().delta_time;
    sc_siege* s = Siege();
    if (dt <= 0 || !s) {
        return;
    }
    siege_steer::SmoothVelocity(s->velocity, old_position, transform().position(), dt);
}

void sc_siege_tower::RaycastPosition() {
    const sc_siege* s = Siege();
    const sc_game* game = s ? s->script_game.get() : nullptr;
    engine::QueryOptions q;
    q.mask = game ? static_cast<engine::LayerMask>(game->layer_mask_static) : engine::kDefaultRaycastLayers;
    q.exclude_tree = &object();
    const engine::Transform& t = transform();
    const auto hit =
        engine().service<engine::PhysicsWorld>().raycast(t.position() + Vec3(0, 2, 0), -t.up(), 100, q);
    if (!hit) {
        return;  // no ground: the last ground stays
    }
    ground_found_ = true;
    raycast_position = hit->point;
    raycast_rotation = engine::to_euler(engine::look_rotation(hit->normal)) + Vec3(90, 0, 0);
    raycast_direction = hit->normal;
}

void sc_siege_tower::on_update() {
    sc_siege* s = Siege();
    if (!s || s->death || !s->OwnerSide()) {
        return;
    }
    const float dt = engine().time().delta_time;
    CalculateVelocity();
    current_throttle = engine::move_towards(current_throttle, s->mans_throttle, s->mobility * dt * 0.01f);
    current_speed = current_throttle * s->speed;
    if (target_point.empty()) {
        if (!open_platform) {
            OpenPlatform();  // no path: it stands and opens at once
        }
    } else {
        Move(dt);
    }
    if (!open_platform && !board_left_) {
        // Nobody pushing and nobody on the way to push: the whole side may stand on
        // the boards, and the tower would wait for ever.
        const bool unmanned = std::none_of(s->place.begin(), s->place.end(),
                                           [](const sc_siege::ClassPlace& p) { return p.man || p.busy_man; });
        unmanned_time_ = unmanned ? unmanned_time_ + dt : 0;
        sc_fight* fight = Fight();
        if (fight && (fight->can_attack || unmanned_time_ > kUnmannedWait)) {
            // The gate fell or another bridge dropped first, or the board must push.
            board_left_ = true;
            const engine::GameObject* foot = s->find_point.get();
            siege_fight::LeaveBoard(fight, s->script_game.get(), archer_points.get(), swordsman_points.get(),
                                    foot ? foot->transform().position() : transform().position(), transform().right());
        }
    }
    siege_fight::EaseBridge(platform.get(), platforms, angle_temp, dt * 5);
}

void sc_siege_tower::Move(float dt) {
    const engine::GameObject* wp = point.get();
    if (!wp) {
        if (!open_platform) {
            NextPoint();  // a waypoint gone from the scene is passed
        }
        return;
    }
    sc_siege* s = Siege();
    engine::Transform& t = transform();
    const Vec3 pos = t.position();
    const Vec3 to = wp->transform().position();
    if (engine::distance(pos, to) > 1e-4f) {
        target_angle = siege_steer::LookAngles(pos, to);
    }
    target_distance = engine::distance(Vec3(pos.x, 0, pos.z), Vec3(to.x, 0, to.z));
    Vec3 want;
    if (current_point + 1 >= static_cast<int>(target_point.size())) {
        want = Functions::Angle180(wp->transform().euler_angles());
        t.set_position(engine::move_towards(pos, to, dt * current_speed));
    } else {
        RaycastPosition();
        const Vec3 normal = ground_found_ ? raycast_direction : t.up();
        const Vec3 tilt = engine::to_euler(engine::from_to_rotation(t.up(), normal) * t.rotation());
        want = Functions::Angle180({tilt.x, target_angle.y, tilt.z});
        Vec3 p = engine::move_towards(pos, Vec3(to.x, pos.y, to.z), dt * current_speed);
        if (ground_found_) {
            p.y = engine::move_towards(p.y, raycast_position.y, dt * s->mobility);
        }
        t.set_position(p);
    }
    const engine::Quat own = engine::euler(Functions::Angle180(t.euler_angles()));
    t.set_rotation(engine::rotate_towards(own, engine::euler(want), dt * current_speed * s->mobility));
    if (!open_platform && target_distance < 0.1f) {
        NextPoint();
    }
}

void sc_siege_tower::NextPoint() {
    if (current_point >= static_cast<int>(target_point.size()) - 1) {
        OpenPlatform();
        return;
    }
    current_point += 1;
    point = Waypoint(current_point) ? Waypoint(current_point)->handle() : engine::Handle<engine::GameObject>();
}

engine::GameObject* sc_siege_tower::Climb() const {
    const engine::NavObstacle* ob = stop_ob.get();
    engine::GameObject* slot = ob ? ob->object().parent() : nullptr;
    return slot ? slot->find_child("climb") : nullptr;
}

void sc_siege_tower::OpenPlatform() {
    open_platform = true;
    angle_temp = platform_angle_open;
    if (engine::NavObstacle* ob = stop_ob.get()) {
        ob->set_enabled(false);
    }
    if (engine::GameObject* way = Climb()) {
        way->set_active(true);  // the inner stair that the mesh's way up the tower walks
    }
    sc_siege* s = Siege();
    if (s) {
        s->activate = false;  // the next recount sends the crew away
        s->unkillable = true;
    }
    siege_fight::Storm(can_attack ? Fight() : nullptr, archer_points.get(), swordsman_points.get(),
                       s ? s->collision.get() : nullptr);
    if (!target_point.empty()) {
        current_point = static_cast<int>(target_point.size()) - 1;
        point = target_point.back();
        if (const engine::GameObject* last = point.get()) {
            transform().set_position(last->transform().position());
            transform().set_euler_angles(last->transform().euler_angles());
        }
    }
}

void sc_siege_tower::Restart() {
    siege_fight::LogMissingParts("sc_siege_tower", object(), platform.get(), archer_points.get(),
                                 swordsman_points.get());
    if (sc_siege* s = Siege()) {
        s->death = false;
        s->health = s->health_max;
        // An arrived tower readied again must be crewed and hit again.
        s->activate = true;
        s->unkillable = false;
        if (engine::Collider* c = s->collision.get()) {
            c->set_enabled(true);
        }
    }
    engine::Transform& t = transform();
    if (!started_) {
        // Readied before its first frame: where its maker placed it is its start (made
        // from a template, it is placed only after its parts are created).
        start_position = t.position();
        start_rotation = t.euler_angles();
    }
    siege_fight::ReturnToStart(t, start_position, start_rotation);
    old_position = t.position();
    current_point = 0;
    point = Waypoint(0) ? Waypoint(0)->handle() : engine::Handle<engine::GameObject>();
    open_platform = false;
    board_left_ = false;
    unmanned_time_ = 0;
    if (engine::GameObject* way = Climb()) {
        way->set_active(false);
    }
    angle_temp = platform_angle;
    siege_fight::ShowGroups(archer_points.get(), swordsman_points.get(), true);
    object().set_active(true);
    invoke("AddPoints", 0.1f);
}

void sc_siege_tower::AddPoints() {
    const sc_siege* s = Siege();
    siege_fight::AddBoardPoints(Fight(), s ? s->team : -1, archer_points.get(), swordsman_points.get(),
                                "sc_siege_tower");
}
