// The older castle tower's search, turret, fire order and shots.
#include "battle/siege/older/sc_tower_old.h"

#include <cmath>
#include <string>

#include "battle/battle_layers.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/older/old_throw.h"
#include "battle/siege/sc_siege.h"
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

// FindEnemy picks a target every two seconds, on_update turns the turret onto it and gives the
// fire order, and Shoot sends off an arrow or a stone by type. With an animator the order only
// sets the bool "fire", and Shoot has to be called from outside to release the shot and clear the
// bool. A skinned tower gets its turn again in on_late_update from the angles stored in on_update.
// The target lives in enemy, with script_enemy or enemy_engine_ telling which sort it is, so the
// three must change together.
ENGINE_COMPONENT(sc_tower_old);

using engine::Vec3;

namespace {

// A stone thrower holds its stones while its own men stand this near the target.
constexpr float kFriendlyClearance = 10;

}  // namespace

void sc_tower_old::on_start() {
    engine::Linked(engine(), script_game, "Game");
    // A holder set in the scene wins; the tower's own object is searched only when none is set.
    if (!script_siege) {
        script_siege = engine::handle_of(get_component<sc_siege_old>());
    }
    const std::string who = "sc_tower_old: \"" + object().name() + "\" ";
    if (!script_siege) {
        engine::log_once(who + "has no side holder; it finds no enemy");
    }
    if (!turret) {
        engine::log_once(who + "has no turret; it shoots without turning");
    }
    if (!turret2 && type == kArrows) {
        // A stone thrower pitches its shoot point for each throw; a bow needs the part.
        engine::log_once(who + "has no pitch part; only its turret turns");
    }
    if (!animator) {
        engine::log_once(who + "has no animator; it shoots on the fire order");
    }
    if (!shoot_point) {
        engine::log_once(who + "has no shoot point; it shoots nothing");
    }
    if (type != kArrows && type != kStones) {
        engine::log_once(who + "is of kind " + std::to_string(type) +
                         ", neither arrows (0) nor stones (1); it " + "finds no target");
    }
    // Only the first delay is random, which keeps towers that start together from all searching in
    // one frame.
    invoke("FindEnemy", engine().random().range(2.0f, 5.0f));
}

int sc_tower_old::Team() const {
    const sc_siege_old* s = script_siege.get();
    return s ? s->team : -1;
}

int sc_tower_old::TeamEnemy() const {
    const sc_siege_old* s = script_siege.get();
    return s ? s->team_enemy : -1;
}

// The turret and the stone throw both take their aim from here, so they agree on the point.
Vec3 sc_tower_old::TargetPosition(const engine::GameObject& target) const {
    return target.transform().position();
}

bool sc_tower_old::EngineInReach(const sc_siege& s) const {
    // A disabled engine is no target. An older siege tower that has opened its bridge disables its
    // engine, and so drops out of the search.
    if (s.death || !s.active_and_enabled() || !battle_layers::IsEnemy(Team(), s.team)) {
        return false;
    }
    const float d = engine::distance(transform().position(), s.transform().position());
    // Both limits are exclusive, as on the older catapult.
    return d > static_cast<float>(range_min) && d < static_cast<float>(range);
}

sc_siege* sc_tower_old::NearestEngine() const {
    // The game is used unchecked here and in NearestSoldier; FindEnemy makes sure of it before
    // calling either.
    const sc_game* game = script_game.get();
    sc_siege* best = nullptr;
    float best_d = 0;
    for (const engine::Handle<sc_siege>& h : game->siege) {
        sc_siege* s = h.get();
        if (!s || !EngineInReach(*s)) {
            continue;
        }
        const float d = engine::distance(transform().position(), s->transform().position());
        // Of two engines at the same distance the earlier in the list is kept.
        if (!best || d < best_d) {
            best = s;
            best_d = d;
        }
    }
    return best;
}

sc_man* sc_tower_old::NearestSoldier() const {
    const sc_game* game = script_game.get();
    const Vec3 own = transform().position();
    const Vec3 eye = see_point ? see_point->transform().position() : own;
    engine::QueryOptions q;
    q.mask = static_cast<engine::LayerMask>(game->layer_mask_unit);
    q.exclude_tree = &object();  // its own walls never hide what it looks at
    engine::PhysicsWorld& world = engine().service<engine::PhysicsWorld>();
    // The limit shrinks to each accepted soldier's distance. With range 100 and men at 60, 80 and
    // 40, the first is taken, the second is skipped without a sight test, and the third replaces
    // the first if he passes his own tests.
    float r = static_cast<float>(range);
    sc_man* chosen = nullptr;
    for (const engine::Handle<sc_man>& h : old_throw::Side(*game, TeamEnemy())) {
        sc_man* m = h.get();
        if (!m || m->death || &m->object() == &object()) {
            continue;
        }
        const Vec3 at = m->transform().position();
        const float d = engine::distance(own, at);
        // Tested before the linecast, so rays are spent only on men nearer than the best so far.
        if (d >= r) {
            continue;
        }
        if (type == kArrows) {
            // The ray ends 1.5 above the soldier's position and has to strike that soldier's own
            // object tree. A ray that meets nothing is refused too, so the mask must include the
            // layers soldiers are on.
            const auto hit = world.linecast(eye, at + Vec3(0, 1.5f, 0), q);
            if (!hit || !hit->root || hit->root.get() != &m->object().root()) {
                continue;
            }
        } else if (d <= static_cast<float>(range_min)) {
            continue;
        }
        chosen = m;
        r = d;
    }
    return chosen;
}

void sc_tower_old::FindEnemy() {
    // Comes before every return, so a search that finds nothing still leads to the next one.
    invoke("FindEnemy", 2);
    const sc_game* game = script_game.get();
    if (type != kArrows && type != kStones) {
        enemy = {};
        script_enemy = {};
        return;
    }
    if (!game || !script_siege) {
        return;
    }
    // An engine is kept while it stays in reach, so the thrower does not swap between engines as
    // their distances change. Soldiers are chosen afresh on each search. The comparison with enemy
    // makes sure the kept engine is still the current target.
    if (type == kStones) {
        const sc_siege* kept = enemy_engine_.get();
        if (kept && enemy.get() == &kept->object() && kept->object().active_in_hierarchy() &&
            EngineInReach(*kept)) {
            return;
        }
    }
    // All three are cleared before choosing, so the return for own men nearby leaves no stale
    // target.
    enemy = {};
    script_enemy = {};
    enemy_engine_ = {};
    engine::GameObject* chosen = nullptr;
    sc_man* soldier = nullptr;
    // A stone thrower takes an enemy engine within its reach first; without one
    // it throws at soldiers like any other tower.
    sc_siege* engine_target = type == kStones ? NearestEngine() : nullptr;
    if (engine_target) {
        chosen = &engine_target->object();
    } else if ((soldier = NearestSoldier())) {
        chosen = &soldier->object();
    }
    // Applies to engines and soldiers alike. No second choice is tried; the thrower holds its
    // stones until a later search.
    if (chosen && type == kStones &&
        old_throw::FriendNear(*game, Team(), chosen->transform().position(), kFriendlyClearance)) {
        return;
    }
    if (chosen) {
        enemy = chosen->handle();
        script_enemy = soldier ? engine::handle_of(soldier) : engine::Handle<sc_man>();
        enemy_engine_ = engine_target ? engine::handle_of(engine_target) : engine::Handle<sc_siege>();
    }
}

void sc_tower_old::on_update() {
    const float dt = engine().time().delta_time;
    // A fallen soldier is dropped in the same frame instead of up to two seconds later at the next
    // search. The last seen position stays for a stone already ordered.
    if (const sc_man* m = script_enemy.get(); m && m->death) {
        enemy = {};
        script_enemy = {};
    }
    if (const engine::GameObject* e = enemy.get()) {
        const Vec3 at = TargetPosition(*e);
        enemy_old_position = at;
        const engine::GameObject* sp = shoot_point.get();
        // Measured from the shoot point when there is one, otherwise from the tower itself.
        distance = engine::distance(at, sp ? sp->transform().position() : transform().position());
        const Vec3 eye = see_point ? see_point->transform().position() : transform().position();
        const Vec3 look = siege_steer::LookAngles(eye, at);
        // The share of the remaining turn made this frame: speed 3 at 0.02 s gives 0.06. The clamp
        // stops a long frame from turning past the target.
        const float turn = engine::clamp01(rotation_speed * dt);
        // A tower without a turret counts as aligned, or it would never fire.
        bool aligned = true;
        if (engine::GameObject* t = turret.get()) {
            const float y0 = t->transform().euler_angles().y;
            // Only yaw is checked, and before this frame's turn. With 2 wanted and the turret at
            // 358, -356 folds to 4, which is within the 5 allowed.
            aligned = std::fabs(Functions::AngleSingle180(look.y + angle_correct.y - y0)) < 5;
            t->transform().set_rotation(engine::slerp(t->transform().rotation(),
                                                      engine::euler(0, look.y + angle_correct.y, 0), turn));
            // Read back after the turn, because ApplyTurn writes this stored angle and not the
            // wanted one.
            angle = t->transform().euler_angles();
        }
        if (engine::GameObject* t2 = turret2.get()) {
            t2->transform().set_local_rotation(engine::slerp(
                t2->transform().local_rotation(), engine::euler(look.x + angle_correct.x, 0, 0), turn));
            angle2 = t2->transform().local_euler_angles();
        }
        // With a skin the animation would overwrite a turn made now, so that case is left to
        // on_late_update.
        if (!skin) {
            ApplyTurn();
        }
        if (can_fire && aligned) {
            // The bool stays set until Shoot clears it. Without an animator nothing would release
            // the shot later, so it goes off here.
            if (engine::Animator* a = animator.get()) {
                a->set_bool("fire", true);
            } else if (type == kArrows) {
                ShootArrow();
            } else {
                Shoot();
            }
            // The reload counts from the order, not from the moment the shot leaves.
            shoot_timer = 0;
            can_fire = false;
        }
    }
    // The reload also runs without an enemy, so an idle tower is ready when one turns up.
    if (!can_fire) {
        shoot_timer += dt;
        if (shoot_timer >= shoot_timer_max) {
            can_fire = true;
        }
    }
}

void sc_tower_old::ApplyTurn() {
    if (engine::GameObject* t = turret.get()) {
        const Vec3 own = t->transform().euler_angles();
        // Only yaw is replaced; the other two angles stay as the animation or the scene left them.
        t->transform().set_euler_angles({own.x, angle.y, own.z});
    }
    // The pitch part is written again only for a skinned tower; otherwise on_update has already
    // set it.
    if (skin) {
        if (engine::GameObject* t2 = turret2.get()) {
            const Vec3 own = t2->transform().local_euler_angles();
            t2->transform().set_local_euler_angles({angle2.x, own.y, own.z});
        }
    }
}

void sc_tower_old::on_late_update() {
    // The animation has posed the turret this frame: the turn goes on top of it.
    if (skin && enemy) {
        ApplyTurn();
    }
}

float sc_tower_old::SetAngle(Vec3 _position_0, Vec3 _position_1) const {
    return old_throw::Elevation(_position_0, _position_1);
}

void sc_tower_old::Shoot() {
    engine::AudioSource* source = get_component<engine::AudioSource>();
    old_throw::PlayOne(engine(), source, sound, source ? source->volume : 1.0f);
    if (engine::Animator* a = animator.get()) {
        // Cleared before the shot is tried, so the animation does not stay in its fire state when
        // the shot is refused.
        a->set_bool("fire", false);
    }
    if (type == kArrows) {
        ShootArrow();
    } else if (type == kStones) {
        ShootStone();
    }
}

void sc_tower_old::ShootArrow() {
    sc_game* game = script_game.get();
    const engine::GameObject* sp = shoot_point.get();
    engine::GameObject* target = enemy.get();
    // An arrow needs someone to aim at: the last look at a fallen target is no aim.
    if (!game || !sp || !target) {
        return;
    }
    const Vec3 from = sp->transform().position();
    game->AttackTowerArrow(arrow, from, game->CalcArrow(from, target, true), damage, accuracy);
}

void sc_tower_old::ShootStone() {
    sc_game* game = script_game.get();
    sc_siege_old* side = script_siege.get();
    engine::GameObject* sp = shoot_point.get();
    // These checks must come first, because the calls below take the game and the side by
    // reference.
    if (!game || !side || !sp) {
        return;
    }
    engine::Engine& e = engine();
    const bool fire = old_throw::TakeFireStone(e, game, fight_.Get(e, game), *side);
    const engine::GameObject* target = enemy.get();
    // A stone may still fly at the spot where the target was last seen, unlike an arrow.
    const Vec3 aim = target ? TargetPosition(*target) : enemy_old_position;
    // The sign is turned because a negative pitch raises the muzzle. The angle is relative to the
    // shoot point's parent, so the elevation holds when that parent stands level.
    sp->transform().set_local_euler_angles({-SetAngle(sp->transform().position(), aim), 0, 0});
    engine::Random& random = e.random();
    // The upper end is left out: accuracy 3 would give -3 to 2, so the first two force parts run
    // from -3000 to 2000 against 58000 forward.
    const float s1 = static_cast<float>(random.range(-accuracy, accuracy));
    const float s2 = static_cast<float>(random.range(-accuracy, accuracy));
    old_throw::Throw(*game, fire, fire ? bullet_fire : bullet, sp->transform(), {s1 * 1000, s2 * 1000, 58000},
                     damage, side->team_enemy, object(), "sc_tower_old");
}

void sc_tower_old::SetTower(int _roof, engine::MaterialRef _tex_body, engine::MaterialRef _tex_roof,
                            int _team) {
    // The component is looked up directly when the handle is empty, so this also works before
    // on_start has filled it.
    if (sc_siege_old* s = script_siege ? script_siege.get() : get_component<sc_siege_old>()) {
        s->team = _team;
        // Team 0 gets enemy 1, team 1 gets enemy 0, and any other number gets -1.
        s->team_enemy = _team == 0 ? 1 : (_team == 1 ? 0 : -1);  // as the holder reckons it at its start
    }
    if (engine::GameObject* r = roof.get()) {
        // Roof 0 hides the roof and leaves its material untouched; any other number shows it with
        // the new one.
        r->set_active(_roof != 0);
        if (_roof != 0) {
            for (engine::Renderer* renderer : r->get_components_in_children<engine::Renderer>(true)) {
                renderer->set_shared_material(_tex_roof);
            }
        }
    }
    if (engine::GameObject* b = body.get()) {
        for (engine::Renderer* renderer : b->get_components_in_children<engine::Renderer>(true)) {
            renderer->set_shared_material(_tex_body);
        }
    }
}

engine::MaterialRef sc_tower_old::BodyMaterial() const {
    const engine::GameObject* b = body.get();
    // One renderer is enough, since SetTower gives the same material to those it finds under the
    // body. The result is null when there is no body or it has no renderer.
    const engine::Renderer* r = b ? b->get_component_in_children<engine::Renderer>(true) : nullptr;
    return r ? r->shared_material() : nullptr;
}
