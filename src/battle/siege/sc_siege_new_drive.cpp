// The self-driving engine's own driving and searches: the ram's waypoints and gate,
// the bot-driven catapult's turn, lead and shot, the move target, the enemy search,
// the crew count and the ballistic pitch.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_layers.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/sc_siege_new.h"
#include "battle/siege/siege_fight.h"
#include "battle/siege/siege_steer.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "data/functions.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"

using engine::Vec3;

namespace {

// Steers the engine one frame at a time by setting throttle and steer and calling Fire(); nothing
// here moves the body itself. DriveRam() follows the waypoints to the gate, and DriveCatapult()
// turns on an enemy or rolls towards a target under a bot driver. Both depend on controll_man,
// which UpdatePlaces() picks anew on each call from the crew places. The catapult's searches run
// on countdown timers that FindTarget() and FindEnemy() wind up again themselves. SetShotAngle()
// turns a distance into the pitch of the throwing arm.
constexpr float kNoEnemy = 1000;
constexpr float kBackAway = 20;  // m from a fallen gate that a crewless ram backs off to

// Both points are copies, so zeroing their height changes nothing for the caller. A gate whose
// origin sits high above the ground is thus measured along the ground only.
float Flat(Vec3 a, Vec3 b) {
    a.y = b.y = 0;
    return engine::distance(a, b);
}

// The result keeps a pointer to `own`, so it must not outlive that object. Without a game the
// default raycast layers stand in for the unit mask.
engine::QueryOptions UnitMask(const sc_game* game, const engine::GameObject& own) {
    engine::QueryOptions q;
    q.mask = game ? static_cast<engine::LayerMask>(game->layer_mask_unit) : engine::kDefaultRaycastLayers;
    q.exclude_tree = &own;  // the engine's own frame never hides what it looks at
    return q;
}

}  // namespace

// False both for an empty engine and for a driver who has no script_bot.
bool sc_siege_new::BotDriver() const {
    const sc_man* driver = controll_man.get();
    return driver && driver->script_bot;
}

// ---- the ram ---------------------------------------------------------------------------------

void sc_siege_new::DriveRam() {
    const engine::Transform& own = transform();
    sc_gate* gate = enemy_gate.get();
    // The position is stored on each frame the gate object exists, because the roll-away below
    // still needs it after the object is destroyed. gate_fallen_ latches: once set, nothing in
    // this function clears it.
    if (gate) {
        gate_seen_ = true;
        gate_last_ = gate->transform().position();
        gate_fallen_ = gate_fallen_ || gate->death;
    } else if (gate_seen_) {
        gate_fallen_ = true;  // its object is gone
    }
    if (!controll_man) {
        // Crewless after the gate's fall it rolls away from where the gate stood, so
        // the gateway stays free for the storm.
        if (gate_fallen_ && !activate) {
            const Vec3 away = own.position() - gate_last_;
            if (Flat(own.position(), gate_last_) < kBackAway) {
                // Takes the shorter way out without turning: with the gate behind it the ram rolls
                // forward, with the gate ahead it reverses.
                throttle = glm::dot(own.forward(), away) >= 0 ? 1.0f : -1.0f;
                // UpdatePlaces() leaves a crew share of 0 when nobody is aboard, so the share is
                // set to full here for the ram to roll without men.
                mans_throttle = 1;
            } else {
                throttle = 0;
            }
            steer = 0;
        }
        return;
    }
    if (gate && gate->death) {
        NextPoint();  // every frame while the fallen gate stands: on to the last waypoint
    }
    // Sets steer and target_angle together and hands back the yaw error, which the callers use to
    // decide whether to roll as well.
    auto head_for = [&](Vec3 at) {
        const float e = siege_steer::YawDifference(own, at);
        target_angle = siege_steer::LookAngles(own.position(), at);
        steer = siege_steer::Steer(e, 1);
        return e;
    };
    if (gate && !gate->death) {
        const Vec3 at = gate->transform().position();
        target = gate->object().handle();
        target_distance = Flat(own.position(), at);
        // Near a standing gate the waypoints no longer matter. With stop_distance 5 the ram leaves
        // its path below 10 m, drives straight at the gate, and below 5 m halts and calls Fire()
        // on each frame. A ram without waypoints heads for the gate from any distance.
        if (target_distance < 2 * stop_distance || point.empty()) {
            const float e = head_for(at);
            if (target_distance < stop_distance) {
                throttle = 0;
                Fire();
            } else {
                // It rolls only when the gate is less than 20 degrees off its nose; at 35 degrees
                // it has steer but no throttle until the error shrinks.
                throttle = std::fabs(e) < 20 ? 1.0f : 0.0f;
            }
            return;
        }
    }
    if (point.empty()) {
        throttle = steer = 0;
        return;
    }
    // current_point comes from scene data and may lie outside the list: with 4 waypoints, 9
    // becomes 3. The empty list has to be ruled out first, since std::clamp is undefined when the
    // upper bound (-1) is below the lower.
    current_point = std::clamp(current_point, 0, static_cast<int>(point.size()) - 1);
    engine::GameObject* wp = siege_fight::Waypoint(point, current_point);
    if (!wp) {
        NextPoint();
        return;
    }
    target = wp->handle();
    const Vec3 at = wp->transform().position();
    // Unlike the distance to the gate, this one counts height, so a waypoint has to lie within a
    // metre of the ram's origin vertically too, or it is never reached.
    target_distance = engine::distance(own.position(), at);
    const float e = head_for(at);
    if (target_distance > 1) {
        throttle = std::fabs(e) < 20 ? 1.0f : 0.0f;
    } else if (current_point + 1 < static_cast<int>(point.size())) {
        NextPoint();
    } else {
        throttle = 0;
    }
}

void sc_siege_new::NextPoint() {
    // The size is cast before the subtraction, so an empty list gives -1 and not a huge unsigned
    // number. With no waypoints the index already counts as last, and a fallen gate releases the
    // crew at once.
    const int last = static_cast<int>(point.size()) - 1;
    if (current_point < last) {
        current_point += 1;
    }
    // The crew goes once the gate is down and the ram has its last waypoint; on the
    // way to the gate it keeps them whatever its path.
    if (gate_fallen_ && current_point >= last) {
        // This is what empties the ram: UpdatePlaces() sees the flag, unseats the men and leaves
        // controll_man empty, and DriveRam() then takes its crewless branch and rolls away.
        activate = false;
    }
}

// ---- the bot-driven catapult -----------------------------------------------------------------

void sc_siege_new::DriveCatapult(float dt) {
    sc_man* driver = controll_man.get();
    if (!controlled || !driver || !driver->script_bot) {
        return;
    }
    if (driver->death) {
        controll_man = {};
        throttle = steer = 0;
        return;
    }
    const engine::Transform& own = transform();
    sc_man* enemy = enemy_man.get();
    if (enemy && enemy->death) {
        enemy_man = {};
        enemy = nullptr;
    }
    // An enemy takes priority over a place to drive to: the catapult stands still and only turns
    // while it has one.
    if (enemy) {
        throttle = 0;
        const Vec3 at = enemy->transform().position();
        const float d = engine::distance(own.position(), at);
        enemy_distance = d;
        engine::GameObject* aim = target_point.get();
        // The aiming point is read before it is moved below, so the turn follows the lead worked
        // out on the previous frame.
        enemy_angle = siege_steer::LookAngles(own.position(), aim ? aim->transform().position() : at);
        if (aim) {
            // Lead him by the stone's flight time.
            const float v = projectile_mass > 0 ? static_cast<float>(force) / projectile_mass : 0.0f;
            // With force 60000 and mass 100, v is 600; at d = 100 this gives (50000 + 50000) /
            // 30000, about 3.3 s, so a man moving at 3 m/s is led by 10 m. Without a mass t is 0
            // and the aim stays on the man himself.
            const float t = v > 0 ? (5 * d * d + 5000 * std::sqrt(d)) / (50 * v) : 0.0f;
            aim->transform().set_position(at + enemy->current_velocity * t);
        }
        const float e = Functions::AngleSingle180(own.euler_angles().y - enemy_angle.y);
        const float p = Functions::AngleSingle180(enemy_angle.x);
        steer = siege_steer::Steer(e, 0.5f);
        // Fire() is called on each frame the engine is within 2 degrees of the aim and the pitch
        // lies strictly inside angle_max.
        if (std::fabs(e) < 2 && p > angle_max.x && p < angle_max.y) {
            Fire();
        }
    } else if (engine::GameObject* t = target.get()) {
        const Vec3 at = t->transform().position();
        const float e = siege_steer::YawDifference(own, at);
        target_distance = engine::distance(own.position(), at);
        throttle = target_distance > 1 && std::fabs(e) < 20 ? 1.0f : 0.0f;
        steer = siege_steer::Steer(e, 1);
    } else {
        throttle = steer = 0;
        if (siege_steer::RunOut(find_target_timer, dt)) {
            FindTarget();
        }
    }
    // Stands outside the branches so that an enemy already held is also checked again, and a
    // catapult on the move can still find one.
    if (siege_steer::RunOut(find_enemy_timer, dt)) {
        FindEnemy();
    }
}

void sc_siege_new::FindTarget() {
    engine::Random& random = engine().random();
    // Wound up before the early returns, so a search that finds nothing also waits 5 to 10 seconds
    // before the next.
    find_target_timer = random.range(5.0f, 10.0f);
    const sc_man* driver = controll_man.get();
    const sc_game* game = script_game.get();
    if (!driver || !driver->script_bot || target || !game) {
        return;
    }
    for (EnumTarget kind : target_type) {
        const int side = driver->team_enemy;
        if (kind != EnumTarget::man || side < 0 || static_cast<std::size_t>(side) >= game->team.size()) {
            continue;
        }
        const auto& men = game->team[static_cast<std::size_t>(side)].man;
        if (men.empty()) {
            continue;
        }
        // The pick is used as an index unchecked, so this relies on the integer range leaving out
        // its upper bound.
        const int pick = random.range(0, static_cast<int>(men.size()));
        if (const sc_man* m = men[static_cast<std::size_t>(pick)].get()) {
            // The handle is to the man's own object, so the destination moves along with him.
            target = m->object().handle();
        }
    }
}

void sc_siege_new::FindEnemy() {
    float a = kNoEnemy;
    float m = 0;  // an entry this engine does not serve counts as the last score (first: 0)
    for (EnumTarget kind : target_type) {
        if (kind == EnumTarget::man) {
            m = FindManEnemy();
        }
        a = std::min(a, m);
    }
    engine::Random& random = engine().random();
    if (a != kNoEnemy) {
        // The score is roughly the seconds until an enemy can come into range. A score of 15 means
        // the next search in 15 to 17 s, while a negative one is raised to 3 and a distant one cut
        // to 30.
        const float low = engine::clamp(a, 3.0f, 30.0f);
        find_enemy_timer = random.range(low, low + 2);
    } else {
        find_enemy_timer = random.range(5.0f, 10.0f);
    }
}

bool sc_siege_new::Visible(const sc_man& m) const {
    const Vec3 at = m.transform().position();
    // Without a see_point the look goes straight down on the man from 50 m above, so only cover
    // over his head hides him.
    const Vec3 from = see_point ? see_point->transform().position() : at + Vec3(0, 50, 0);
    const auto hit = engine().service<engine::PhysicsWorld>().linecast(from, at + Vec3(0, 1.5f, 0),
                                                                       UnitMask(script_game.get(), object()));
    // The line ends on the man, so it has to strike something: no hit means he was not found, not
    // that the view is clear.
    if (!hit || !hit->root) {
        return false;
    }
    const engine::GameObject* root = hit->root.get();
    const sc_siege* seat = m.script_siege.get();
    // A man serving an engine counts as seen when the line strikes that engine instead of him.
    return root == &m.object().root() || (seat && root == &seat->object().root());
}

float sc_siege_new::FindManEnemy() {
    const sc_man* driver = controll_man.get();
    const sc_game* game = script_game.get();
    if (!driver || !driver->script_bot || !game) {
        return kNoEnemy;
    }
    const Vec3 own = transform().position();
    // Writes the distance to `d` even when it returns false. Both range limits are exclusive.
    auto in_reach = [&](const sc_man& m, float reach, float& d) {
        const Vec3 at = m.transform().position();
        d = engine::distance(own, at);
        const float p = Functions::AngleSingle180(siege_steer::LookAngles(own, at).x);
        return d > static_cast<float>(range_min) && d < reach && p > angle_max.x && p < angle_max.y;
    };
    float d = 0;
    // The present enemy is kept for as long as he passes all the tests, even if another is nearer,
    // so the catapult does not swing between targets. The score of 3 brings the next check in 3 to
    // 5 s.
    if (const sc_man* m = enemy_man.get(); m && !m->death && battle_layers::IsEnemy(driver->team, m->team) &&
                                           in_reach(*m, static_cast<float>(range), d) && Visible(*m)) {
        return 3;
    }
    enemy_man = {};
    float result = kNoEnemy;
    float reach = static_cast<float>(range);
    sc_man* found = nullptr;
    for (std::size_t t = 0; t < game->team.size(); ++t) {
        if (!battle_layers::IsEnemy(driver->team, static_cast<int>(t))) {
            continue;
        }
        for (const engine::Handle<sc_man>& h : game->team[t].man) {
            sc_man* m = h.get();
            if (!m || m->death) {
                continue;
            }
            // The cheap distance and pitch test comes first to spare linecasts. With visible men
            // at 90, 60 and 75 m, the second replaces the first and the third is refused without a
            // cast.
            if (in_reach(*m, reach, d) && Visible(*m)) {
                found = m;
                reach = d;  // later candidates must be nearer
            }
            d = engine::distance(own, m->transform().position());
            // Two that cannot close never meet; a closing speed of zero counts as slow.
            const float closing = std::max(speed + m->potencial_speed, 0.1f);
            // Takes in each living enemy, seen or not. At 160 m with range 100 and a joint speed
            // of 4 this gives 15 s; a man inside the range gives a negative value.
            result = std::min(result, (d - static_cast<float>(range)) / closing);
        }
    }
    enemy_man = engine::handle_of(found);
    return result;
}

// ---- the crew --------------------------------------------------------------------------------

void sc_siege_new::UpdatePlaces() {
    const std::size_t count = place.size();
    std::size_t occupied = 0;
    std::size_t reserved = 0;
    controll_man = {};
    for (std::size_t i = 0; i < count; ++i) {
        ClassPlace& p = place[i];
        // Men still alive are told to leave before the handles are cleared. Nothing is counted on
        // this path, so full and full_busy end up false.
        if (!activate) {
            if (sc_man* m = p.man.get(); m && !m->death) {
                m->UnuseSiege();
            }
            p.man = p.busy_man = {};
            continue;
        }
        // Counted before the dead are removed, so a man who has just died still counts in this
        // pass: of four, the share is 1 now and 0.75 on the next call.
        occupied += p.man ? 1 : 0;
        reserved += p.busy_man ? 1 : 0;
        if (const sc_man* m = p.man.get(); m && m->death) {
            p.man = {};
        }
        if (const sc_man* m = p.busy_man.get(); m && m->death) {
            p.busy_man = {};
        }
        // Runs after the dead are cleared, so a dead man never becomes the driver. The engine
        // takes its driver's team and keeps it when the last man leaves.
        if (!controll_man && p.man) {
            controll_man = p.man;
            controll_place = static_cast<int>(i);
            team = p.man->team;
        }
    }
    full = count > 0 && occupied == count;
    full_busy = count > 0 && reserved == count;
    // No places or nobody aboard: nobody pushes.
    mans_throttle = count > 0 ? static_cast<float>(occupied) / static_cast<float>(count) : 0.0f;
}

sc_man* sc_siege_new::FindNearMans() {
    const sc_game* game = script_game.get();
    if (full_busy || !activate || !game || place.empty()) {
        return nullptr;
    }
    auto aboard = [this](const sc_man* m) {
        return std::any_of(place.begin(), place.end(),
                           [m](const ClassPlace& p) { return p.man.get() == m || p.busy_man.get() == m; });
    };
    const Vec3 own = transform().position();
    const Vec3 from = (find_point ? find_point->transform().position() : own) + Vec3(0, 1.5f, 0);
    const engine::QueryOptions q = UnitMask(game, object());
    engine::PhysicsWorld& world = engine().service<engine::PhysicsWorld>();
    sc_man* best = nullptr;
    float radius = find_mans_radius;
    for (const engine::Handle<sc_man>& h : game->man) {
        sc_man* m = h.get();
        // Passes over men who are seated on an engine, whose bot already has one, or who hold or
        // have reserved a place here.
        if (!m || m->death || !m->script_bot || m->script_siege || m->script_bot->script_siege || aboard(m)) {
            continue;
        }
        // Team -1 accepts men of any side.
        if (team != -1 && m->team != team) {
            continue;
        }
        const Vec3 at = m->transform().position();
        const float d = engine::distance(at, own);
        if (d >= radius) {
            continue;
        }
        const auto hit = world.linecast(from, at + Vec3(0, 1.5f, 0), q);
        // The line has to strike the man's own root, a stricter test than Visible(), where his
        // engine would do as well.
        if (!hit || !hit->root || hit->root.get() != &m->object().root()) {
            continue;
        }
        best = m;
        radius = d;
    }
    return best;
}

// ---- aiming ----------------------------------------------------------------------------------

void sc_siege_new::SetShotAngle(Vec3 _position) {
    const Vec3 from = shot_point ? shot_point->transform().position() : transform().position();
    if (projectile_mass <= 0) {
        engine::log_once("sc_siege_new.SetShotAngle: the engine \"" + object().name() +
                         "\" has no stone mass; it keeps its last fire angle");
    } else {
        const float d = engine::distance(from, _position);
        const float h = std::max((from.y - _position.y) * 0.07f, 0.0f);  // never lower than the straight line
        const float q = siege_steer::LookAngles(from, _position).x;
        const float v = static_cast<float>(force) / projectile_mass / 20;
        const float g = engine().service<engine::PhysicsWorld>().gravity().y;
        // Half the arcsine of d*g/v² is the launch angle for level ground, and a negative pitch
        // points up. With force 60000, mass 100 and gravity -9.81, v is 30, and 60 m gives
        // asin(0.654) / 2, about 20.4 degrees of lift. A muzzle 10 m above the target takes 0.7
        // degrees off.
        const float a = h + q + std::asin(-(d * g) / (v * v)) * -57.29578f * 0.5f;
        // Beyond the reach of the shot, about 92 m with those numbers, asin gets an argument above
        // 1 and returns NaN; the last usable angle then stays.
        if (std::isfinite(a)) {
            fire_angle = a;
        }
    }
    engine::GameObject* arm = shot_point_parent.get();
    if (!arm) {
        return;
    }
    const Vec3 local = transform().local_euler_angles();
    const float yaw = transform().euler_angles().y;
    // The two writes build on each other: this one levels the roll, and the next reads that roll
    // back while setting the pitch. An engine tipped over more than 45 degrees about one axis
    // skips the write for that axis.
    if (std::fabs(Functions::AngleSingle180(local.z)) <= 45) {
        arm->transform().set_euler_angles({arm->transform().euler_angles().x, yaw, 0});
    }
    if (std::fabs(Functions::AngleSingle180(local.x)) <= 45) {
        arm->transform().set_euler_angles({fire_angle, yaw, arm->transform().euler_angles().z});
    }
}

void sc_siege_new::TargetPosPlus() {
    engine::GameObject* aim = target_point.get();
    if (!aim) {
        return;
    }
    Vec3 p = aim->transform().local_position();
    p.z += 10 * engine().time().delta_time;
    p.x = 0;
    // The length includes the height, but the cap sets only z. At range 100, a point at 99.9 that
    // moves 0.2 in a 0.02 s frame stops at 100.
    if (engine::magnitude(p) >= static_cast<float>(range)) {
        p = {0, p.y, static_cast<float>(range)};
    }
    aim->transform().set_local_position(p);
}

void sc_siege_new::TargetPosMinus() {
    engine::GameObject* aim = target_point.get();
    if (!aim) {
        return;
    }
    Vec3 p = aim->transform().local_position();
    p.z -= 10 * engine().time().delta_time;
    p.x = 0;
    // The mirror of the upper limit: at or inside range_min the point is put back to exactly that
    // distance ahead.
    if (engine::magnitude(p) <= static_cast<float>(range_min)) {
        p = {0, p.y, static_cast<float>(range_min)};
    }
    aim->transform().set_local_position(p);
}
