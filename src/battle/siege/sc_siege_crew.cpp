// The engine's crew and its bot searches: the recount that picks the driver and the
// side, the call of idle soldiers to free places, the move target, the enemy search
// with its range, pitch and sight tests, and the catapult's ballistic pitch.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_layers.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "data/functions.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"

using engine::Vec3;

namespace {

// The searches return this when they know of no living enemy of their kind. FindEnemy compares
// with it exactly, so a search must hand it back unchanged. Being the starting value of the
// minimum, it also hides closing times above 1000.
constexpr float kNoEnemy = 1000;

// Where engines aim at another engine or the gate.
Vec3 AimAt(const sc_unit& u) {
    return u.center_point ? u.center_point->transform().position() : u.transform().position();
}

// A closing speed of zero (two engines standing still) would divide by zero.
float ClosingTime(float d, float range, float speed) { return (d - range) / std::max(speed, 0.1f); }

engine::QueryOptions UnitMask(const sc_game* game, const engine::GameObject& own) {
    // Without a game the mask falls back to the default raycast layers. The options keep a plain
    // pointer to the engine's object, so they must not outlive it.
    engine::QueryOptions q;
    q.mask = game ? static_cast<engine::LayerMask>(game->layer_mask_unit) : engine::kDefaultRaycastLayers;
    q.exclude_tree = &own;  // the engine's own frame never hides what it looks at
    return q;
}

/// A crewman let go stands beside the engine, clear of its body: a ram's seats lie
/// within it, and the ram rolling back would hold him fast inside.
void StepClear(const sc_siege& s, sc_man& m) {
    const auto* box = s.get_component<engine::BoxCollider>();
    if (!box) {
        return;
    }
    constexpr float kClear = 0.6f;  // a soldier's half width and a little
    const engine::Transform& t = s.transform();
    const Vec3 at = m.transform().position();
    // The test runs in the box's own frame, so a turned or tilted engine needs no special case.
    // Since scale is undone here, half and kClear count in the engine's local units.
    Vec3 local = t.inverse_transform_point(at) - box->center();  // inverse_transform_point undoes the scale
    const Vec3 half = box->size() * 0.5f;
    // Being past the margin on one horizontal axis is enough to be clear, and such a man keeps his
    // position.
    if (std::fabs(local.x) >= half.x + kClear || std::fabs(local.z) >= half.z + kClear) {
        return;
    }
    // The man leaves sideways along local x, on the side he is already nearer to, and keeps his
    // local z. With half.x = 1, a man at -0.3 goes to -1.6; one at exactly 0 goes to the positive
    // side.
    local.x = (local.x < 0 ? -1.0f : 1.0f) * (half.x + kClear);
    Vec3 out = t.transform_point(local + box->center());
    // The world height is restored because on a tilted engine the sideways move would also lift
    // him or sink him.
    out.y = at.y;
    m.transform().set_position(out);
}

}  // namespace

// ---- the crew -------------------------------------------------------------------------------

void sc_siege::UpdatePlaces() {
    controll_man = {};
    controll_place = 0;
    // Takeover decides only whether the side is dropped before the count. An occupied place sets
    // the team below either way, so without takeover an emptied engine keeps its last side.
    if (takeover) {
        team = -1;
    }
    const std::size_t count = place.size();
    std::size_t occupied = 0;
    std::size_t reserved = 0;
    // An engine that is switched off or has no projectiles left releases its living crew instead
    // of counting it. The counters then stay 0, which leaves full and full_busy false and
    // mans_throttle at 0.
    const bool working = activate && projectile_count > 0;
    std::vector<sc_man*> leaving;
    for (std::size_t j = 0; j < count; ++j) {
        if (working) {
            // From the last place to the first: the lowest occupied one ends up driving.
            ClassPlace& back = place[count - 1 - j];
            // Later passes overwrite earlier ones. With places 1 and 3 of four occupied, the pass
            // j = 0 picks place 3 and j = 2 replaces it with place 1, whose man then gives both
            // driver and team.
            if (sc_man* m = back.man.get()) {
                controll_place = static_cast<int>(count - 1 - j);
                controll_man = back.man;
                team = m->team;
            }
            ClassPlace& p = place[j];
            occupied += p.man ? 1 : 0;
            reserved += p.busy_man ? 1 : 0;
            if (const sc_man* m = p.man.get(); m && m->death) {
                p.man = {};
            }
            if (const sc_man* m = p.busy_man.get(); m && m->death) {
                p.busy_man = {};
            }
        } else if (sc_man* m = place[j].man.get(); m && !m->death) {
            // The men are gathered first and released after the loop, because UnuseSiege recounts
            // and would change the places and totals while this loop is still using them.
            leaving.push_back(m);
        }
    }
    full = count > 0 && occupied == count;
    full_busy = count > 0 && reserved == count;
    // No places, no crew: an engine without places never drives by throttle.
    mans_throttle = count > 0 ? static_cast<float>(occupied) / static_cast<float>(count) : 0.0f;
    for (sc_man* m : leaving) {
        // The recount inside UnuseSiege gathers the remaining crew again and may release men who
        // come later in this list. Checking that the man still belongs to this engine keeps him
        // from being released and moved twice.
        if (m->script_siege.get() == this) {
            m->UnuseSiege();  // recounts again
            StepClear(*this, *m);
        }
    }
}

// Calls at most one soldier per run, the nearest idle bot that passes the tests. Further places
// are filled by later runs.
void sc_siege::FindNearMans() {
    engine::Random& random = engine().random();
    // The timer is set before the early returns, so a run that finds nobody waits as well. With
    // the default maximum of 5 the wait is between 0 and 1.
    findman_timer = random.range(0.0f, findman_timer_max / 5);
    if (full_busy || !activate || projectile_count <= 0) {
        return;
    }
    sc_game* game = script_game.get();
    if (!game) {
        return;
    }
    const Vec3 own = transform().position();
    const Vec3 from = (find_point ? find_point->transform().position() : own) + Vec3(0, 2, 0);
    const engine::QueryOptions q = UnitMask(game, object());
    engine::PhysicsWorld& world = engine().service<engine::PhysicsWorld>();
    sc_man* best = nullptr;
    float radius = find_mans_radius;
    for (const engine::Handle<sc_man>& h : game->man) {
        sc_man* m = h.get();
        // Bots alone are called, and a man who is dead, mounted, at an engine or has a
        // position_point is passed over.
        if (!m || m->death || !m->script_bot || m->script_horse || m->script_siege || m->position_point) {
            continue;
        }
        // An engine without a side (-1) accepts soldiers of either side; otherwise the man must
        // share its team.
        if (m->script_bot->script_siege || (team != -1 && m->team != team)) {
            continue;
        }
        const Vec3 at = m->transform().position();
        const float d = engine::distance(at, own);
        // The radius shrinks to the best distance so far, so the costlier sight line is cast just
        // for men nearer than the current choice. At equal distance the earlier man stays.
        if (d >= radius) {
            continue;
        }
        if (find_man_raycast) {
            const auto hit = world.linecast(from, at + Vec3(0, 1.5f, 0), q);
            // The first thing the line meets must be the soldier himself. A line that hits nothing
            // counts as blocked, so a soldier whose colliders are outside the unit mask cannot be
            // called while find_man_raycast is on.
            if (!hit || !hit->root || hit->root.get() != &m->object().root()) {
                continue;
            }
        }
        best = m;
        radius = d;
    }
    if (best) {
        best->script_bot->GoToSiege(this);
    }
}

// ---- the move target ------------------------------------------------------------------------

void sc_siege::FindTarget() {
    engine::Random& random = engine().random();
    find_target_timer = random.range(5.0f, 10.0f);
    sc_man* driver = controll_man.get();
    sc_game* game = script_game.get();
    // A target already set is kept, and an engine without a driver, or with a driver who has no
    // script_bot, gets none from here.
    if (!driver || !driver->script_bot || target || !game) {
        return;
    }
    for (EnumTarget kind : target_type) {
        if (kind != EnumTarget::man) {
            continue;
        }
        const int side = driver->team_enemy;
        if (side < 0 || static_cast<std::size_t>(side) >= game->team.size()) {
            continue;
        }
        const auto& men = game->team[static_cast<std::size_t>(side)].man;
        if (men.empty()) {
            continue;
        }
        // The pick is used directly as an index, which relies on the integer range leaving out its
        // upper bound. The empty list was skipped above for the same reason.
        const int pick = random.range(0, static_cast<int>(men.size()));
        if (sc_man* m = men[static_cast<std::size_t>(pick)].get()) {
            target = m->object().handle();
        }
    }
}

// ---- the enemy search -----------------------------------------------------------------------

void sc_siege::NullEnemy() {
    // The handles and the kind are cleared together: FindEnemy skips the other kinds while
    // current_target_type is set, so a kind left behind would keep them closed.
    enemy = {};
    enemy_man = {};
    enemy_siege = {};
    current_target_type = EnumTarget::none;
}

// Drops the enemy on death alone. Range, pitch and sight are tested again by the searches, which
// FindEnemy runs right after this.
void sc_siege::CheckEnemy() {
    if (!enemy) {
        return;
    }
    const sc_man* m = enemy_man.get();
    const sc_unit* u = enemy_siege.get();
    if ((m && m->death) || (u && u->death)) {
        NullEnemy();
    }
}

// Tells whether a target of the main kind exists at all, without regard to range or sight. On
// false, FindEnemy falls back to the target_type list.
bool sc_siege::CheckMainTarget() {
    const sc_game* game = script_game.get();
    if (!game) {
        return false;
    }
    switch (main_target_type) {
        case EnumTarget::man:
            for (std::size_t t = 0; t < game->team.size(); ++t) {
                if (battle_layers::IsEnemy(team, static_cast<int>(t)) && !game->team[t].man.empty()) {
                    return true;
                }
            }
            return false;
        case EnumTarget::gate: {
            const sc_gate* gate = game->game_setting.gate.get();
            return gate && !gate->death && gate->team != team;
        }
        case EnumTarget::siege:
            for (const engine::Handle<sc_unit>& h : game->unit) {
                const sc_unit* u = h.get();
                if (u && u != this && u->unit_type == EnumUnitType::siege && !u->death &&
                    battle_layers::IsEnemy(team, u->team)) {
                    return true;
                }
            }
            return false;
        default:
            return false;
    }
}

void sc_siege::FindEnemy() {
    engine::Random& random = engine().random();
    CheckEnemy();
    float r = kNoEnemy;
    // While a main target exists the other kinds are not searched, even if the main one is out of
    // reach or hidden.
    if (main_target_type != EnumTarget::none && CheckMainTarget()) {
        switch (main_target_type) {
            case EnumTarget::gate:
                r = FindGateEnemy();
                break;
            case EnumTarget::siege:
                r = FindSiegeEnemy();
                break;
            case EnumTarget::man:
                r = FindManEnemy();
                break;
            default:
                find_enemy_timer = random.range(5.0f, 10.0f);
                return;
        }
    } else {
        float last = 0;
        for (EnumTarget kind : target_type) {
            // The list order is the priority: once a search finds an enemy, current_target_type
            // closes the later kinds in the same pass. An engine holding a siege enemy skips man
            // entries until that enemy is lost.
            const bool open = current_target_type == EnumTarget::none || current_target_type == kind;
            if (open && kind == EnumTarget::man) {
                last = FindManEnemy();
            } else if (open && kind == EnumTarget::siege) {
                last = FindSiegeEnemy();
            } else if (open && kind == EnumTarget::gate) {
                last = FindGateEnemy();
            }
            // A skipped kind contributes the previous result again, or 0 when nothing ran before
            // it. With {man, siege} and a siege enemy held, man yields 0 and the next search comes
            // after 3 to 5.
            r = std::min(r, last);
        }
    }
    if (r != kNoEnemy) {
        // The wait follows the shortest closing time. At range 100, an enemy 160 away closing at 4
        // gives 15, so the next search comes after 15 to 17. An enemy already in range but hidden
        // gives a negative time, raised to 3; long times are capped at 30.
        const float m = engine::clamp(r, 3.0f, 30.0f);
        find_enemy_timer = random.range(m, m + 2);
    } else {
        find_enemy_timer = random.range(5.0f, 10.0f);
    }
}

// Both limits are exclusive: with the defaults of 20 and 100, a target at exactly 20 or 100 fails.
bool sc_siege::InRange(float d) const {
    return d > static_cast<float>(range_min) && d < static_cast<float>(range);
}

bool sc_siege::PitchClear(Vec3 aim) const {
    const Vec3 from = shot_point ? shot_point->transform().position() : transform().position();
    const Vec3 dir = aim - from;
    // Two points this close give no usable direction, so the aim counts as not clear.
    if (engine::magnitude(dir) < 1e-4f) {
        return false;
    }
    // This is the pitch of the straight line to the target, not of a stone's arc. It is made
    // signed because angle_max is signed: 350 must compare as -10.
    const float pitch = Functions::AngleSingle180(engine::to_euler(engine::look_rotation(dir)).x);
    return pitch > angle_max.x && pitch < angle_max.y;
}

bool sc_siege::SeenAt(Vec3 sight, const engine::GameObject& root, const engine::GameObject* also, float d) const {
    // Without a see_point the line starts above the engine, higher for farther targets: 15 up at a
    // distance of 100.
    const Vec3 from = see_point ? see_point->transform().position() : transform().position() + Vec3(0, d / 10 + 5, 0);
    const auto hit =
        engine().service<engine::PhysicsWorld>().linecast(from, sight, UnitMask(script_game.get(), object()));
    if (!hit || !hit->root) {
        return false;
    }
    // The also object lets a crewman count as seen when the line meets the engine he serves, whose
    // body may cover him.
    const engine::GameObject* r = hit->root.get();
    return r == &root || (also && r == also);
}

float sc_siege::FindManEnemy() {
    sc_game* game = script_game.get();
    const Vec3 own = transform().position();
    auto seen = [&](sc_man& m, float d) {
        const engine::GameObject* seat = m.script_siege ? &m.script_siege->object().root() : nullptr;
        return SeenAt(m.transform().position() + Vec3(0, 1.5f, 0), m.object().root(), seat, d);
    };
    // The current enemy is tried first and kept while he passes the tests, so the engine does not
    // switch whenever someone else comes nearer. The 3 returned is the shortest wait FindEnemy
    // uses.
    if (sc_man* m = enemy_man.get(); m && !m->death && battle_layers::IsEnemy(team, m->team)) {
        const float d = engine::distance(own, m->transform().position());
        if (InRange(d) && PitchClear(m->transform().position()) && seen(*m, d)) {
            current_target_type = EnumTarget::man;
            enemy = m->object().handle();
            return 3;
        }
    }
    NullEnemy();
    if (!game) {
        return kNoEnemy;
    }
    float result = kNoEnemy;
    // Candidates in range and pitch, then sight lines nearest first: the first seen is
    // the nearest seen, as a scan keeping the nearest seen would find.
    struct Candidate {
        sc_man* man;
        float d;
    };
    std::vector<Candidate> near;
    for (std::size_t t = 0; t < game->team.size(); ++t) {
        if (!battle_layers::IsEnemy(team, static_cast<int>(t))) {
            continue;
        }
        for (const engine::Handle<sc_man>& h : game->team[t].man) {
            sc_man* m = h.get();
            if (!m || m->death) {
                continue;
            }
            const float d = engine::distance(own, m->transform().position());
            // Living enemies count toward the wait even when they are out of range or hidden, so
            // the next search comes sooner as one approaches.
            result = std::min(result, ClosingTime(d, static_cast<float>(range), speed + m->potencial_speed));
            if (InRange(d) && PitchClear(m->transform().position())) {
                near.push_back({m, d});
            }
        }
    }
    // Sorting before casting lets the loop stop at the first man seen. The stable sort keeps list
    // order between men at equal distance.
    std::stable_sort(near.begin(), near.end(), [](const Candidate& a, const Candidate& b) { return a.d < b.d; });
    for (const Candidate& c : near) {
        if (seen(*c.man, c.d)) {
            enemy_man = engine::handle_of(c.man);
            enemy = c.man->object().handle();
            current_target_type = EnumTarget::man;
            break;
        }
    }
    return result;
}

bool sc_siege::KeepUnit(EnumTarget kind) {
    // enemy_siege may hold an engine or the gate. The kind is not checked here; the calling search
    // passes it and it is stored as the current target type.
    if (sc_unit* u = enemy_siege.get(); u && !u->death && battle_layers::IsEnemy(team, u->team)) {
        const float d = engine::distance(transform().position(), u->transform().position());
        if (InRange(d) && PitchClear(AimAt(*u)) && SeenAt(AimAt(*u), u->object().root(), nullptr, d)) {
            current_target_type = kind;
            enemy = u->object().handle();
            return true;
        }
    }
    NullEnemy();
    return false;
}

float sc_siege::FindSiegeEnemy() {
    sc_game* game = script_game.get();
    const Vec3 own = transform().position();
    if (KeepUnit(EnumTarget::siege)) {
        return 3;
    }
    if (!game) {
        return kNoEnemy;
    }
    float result = kNoEnemy;
    sc_unit* best = nullptr;
    float reach = static_cast<float>(range);
    for (const engine::Handle<sc_unit>& h : game->unit) {
        sc_unit* u = h.get();
        if (!u || u == this || u->unit_type != EnumUnitType::siege || u->death ||
            !battle_layers::IsEnemy(team, u->team)) {
            continue;
        }
        const float d = engine::distance(own, u->transform().position());
        // The reach shrinks to the nearest engine accepted so far, and the sight line comes last
        // in the condition so that it is cast just for nearer engines with a clear pitch.
        if (reach > d && d > static_cast<float>(range_min) && PitchClear(AimAt(*u)) &&
            SeenAt(u->transform().position() + Vec3(0, 1.5f, 0), u->object().root(), nullptr, d)) {
            best = u;
            reach = d;
        }
        result = std::min(result, ClosingTime(d, static_cast<float>(range), speed + u->speed));
    }
    if (best) {
        enemy_siege = engine::handle_of(best);
        enemy = best->object().handle();
        current_target_type = EnumTarget::siege;
    }
    return result;
}

float sc_siege::FindGateEnemy() {
    if (KeepUnit(EnumTarget::gate)) {
        return 3;
    }
    const Vec3 own = transform().position();
    sc_game* game = script_game.get();
    sc_gate* gate = game ? game->game_setting.gate.get() : nullptr;
    if (!gate || gate->unit_type != EnumUnitType::gate || gate->death || !battle_layers::IsEnemy(team, gate->team)) {
        return kNoEnemy;
    }
    const float d = engine::distance(own, gate->transform().position());
    if (InRange(d) && PitchClear(AimAt(*gate)) &&
        SeenAt(gate->transform().position() + Vec3(0, 1.5f, 0), gate->object().root(), nullptr, d)) {
        // The gate is stored as a plain unit, which lets KeepUnit retest it the same way as an
        // engine.
        enemy_siege = engine::handle_of<sc_unit>(gate);
        enemy = gate->object().handle();
        current_target_type = EnumTarget::gate;
    }
    // The closing time is returned even when the gate was just taken as the enemy. In range it is
    // negative, so FindEnemy searches again after 3 to 5.
    return ClosingTime(d, static_cast<float>(range), speed + gate->speed);
}

// ---- the ballistic pitch --------------------------------------------------------------------

void sc_siege::SetShotAngle(Vec3 _position) {
    const engine::GameObject* sp = shot_point.get();
    const Vec3 from = sp ? sp->transform().position() : transform().position();
    // The mass is a divisor below. Without one the last fire_angle stays, yet the parent is still
    // turned further down.
    if (projectile_mass <= 0) {
        engine::log_once("sc_siege.SetShotAngle: the engine \"" + object().name() +
                         "\" has no stone mass; it keeps its last fire angle");
    } else {
        const float d = engine::distance(from, _position);
        const float v = static_cast<float>(force) / projectile_mass / 20;
        const float g = engine().service<engine::PhysicsWorld>().gravity().y;
        const Vec3 dir = _position - from;
        float p = engine::magnitude(dir) > 1e-4f ? engine::to_euler(engine::look_rotation(dir)).x : 0.0f;
        // The first fmod keeps the sign, so the added turn and second fmod bring the pitch into 0
        // to 360: -10 becomes 350.
        p = std::fmod(std::fmod(p, 360.0f) + 360.0f, 360.0f);
        // Gravity's y is negative, so -d * g is positive and the arcsine term raises the shot. For
        // a level target at d = 200 with v = 60 and g = -9.81, asin(0.545) is about 33 degrees,
        // half of it 16.5, and the angle becomes -16.5. Standing 10 higher than the target adds
        // 0.7.
        const float a = (from.y - _position.y) * 0.07f + p - 0.5f * 57.29578f * std::asin(-d * g / (v * v));
        // Beyond reach, when d * |g| exceeds v * v, the arcsine has no value and gives NaN. The
        // last good angle is then kept so that NaN does not enter the transform.
        if (std::isfinite(a)) {
            fire_angle = a;
        }
    }
    engine::GameObject* parent = shot_point_parent.get();
    if (!parent) {
        return;
    }
    const Vec3 own = transform().euler_angles();
    // The angles are set in world space, so the shot pitch does not depend on the slope under the
    // engine. Rolled by 45 degrees or more, the parent is left as it is; pitched that far, it
    // still gets the yaw and zero roll but not the fire angle.
    if (std::fabs(Functions::AngleSingle180(own.z)) < 45) {
        const Vec3 e = parent->transform().euler_angles();
        parent->transform().set_euler_angles({e.x, own.y, 0});
        if (std::fabs(Functions::AngleSingle180(own.x)) < 45) {
            const Vec3 e2 = parent->transform().euler_angles();
            parent->transform().set_euler_angles({fire_angle, own.y, e2.z});
        }
    }
}
