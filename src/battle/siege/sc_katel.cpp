// The cauldron's clocks, crowd test, tipping and scalds.
#include "battle/siege/sc_katel.h"

#include <algorithm>
#include <string>

#include "battle/battle_layers.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"

// Runs the cauldron through cooldown, search and pour, with `fire` and `can_fire` choosing which
// one clock on_update advances. FindEnemy counts the crowd and calls Fire, which merely sets the
// animator's flag; the pouring animation then calls StartFire and FireFalse by name. Between those
// two calls Damage scalds at each interval. Crowd test and scald share EachEnemy, but measure from
// different points.
ENGINE_COMPONENT(sc_katel);

using engine::Vec3;

namespace {

constexpr float kSearchEvery = 5;

// Every living soldier of a side the cauldron fights, in the battle's order.
template <class F>
void EachEnemy(const sc_game& game, int team, F&& fn) {
    for (std::size_t t = 0; t < game.team.size(); ++t) {
        if (!battle_layers::IsEnemy(team, static_cast<int>(t))) {
            continue;
        }
        for (const engine::Handle<sc_man>& h : game.team[t].man) {
            sc_man* m = h.get();
            // A callback that returns false ends the whole walk, not just the current side, which
            // lets the crowd test stop early.
            if (m && !m->death && !fn(*m)) {
                return;
            }
        }
    }
}

}  // namespace

void sc_katel::SetTeam(int _team) {
    team = _team;
    // Side 0 gets 1, side 1 gets 0, and any other side gets -1.
    team_enemy = _team == 0 ? 1 : (_team == 1 ? 0 : -1);
}

void sc_katel::on_start() {
    engine::Linked(engine(), script_game, "Game");
    // The castle's dressing gives the side when it hangs the cauldron; a scene's own
    // cauldron keeps the side its data names.
    SetTeam(team);
    const std::string name = object().name();
    if (!animator) {
        engine::log_once("sc_katel: the cauldron \"" + name + "\" has no animator; it never tips");
    }
    if (!particle || !particle2) {
        engine::log_once("sc_katel: the cauldron \"" + name + "\" lacks an oil effect; it pours unseen");
    }
}

float sc_katel::Scald(float _distance) const {
    // With a reach of 4 and damage 500, a man at 1 m takes 3 * 500 = 1500 and one at 3.5 m takes
    // 250. The floor at 0 keeps a greater distance from giving negative damage.
    return std::max(0.0f, fire_range - _distance) * static_cast<float>(damage);
}

void sc_katel::on_update() {
    const float dt = engine().time().delta_time;
    if (fire) {
        damage_rate_timer += dt;
        // The clock starts at 0 with the pour, so at an interval of 2 s a pour of 5 s scalds twice
        // and one shorter than 2 s not at all.
        if (damage_rate_timer > damage_rate) {
            Damage();
            damage_rate_timer = 0;
        }
    } else if (can_fire) {
        find_enemy_timer += dt;
        if (find_enemy_timer > kSearchEvery) {
            FindEnemy();
            find_enemy_timer = 0;
        }
    } else {
        // This clock also runs between Fire and StartFire and stands still during the pour. With
        // fire_rate 10 and a tipping time of 2 s, about 8 s are left when the pour ends.
        fire_rate_timer += dt;
        if (fire_rate_timer > fire_rate) {
            can_fire = true;
            fire_rate_timer = 0;
        }
    }
}

void sc_katel::FindEnemy() {
    const sc_game* game = script_game.get();
    if (!game) {
        return;
    }
    const Vec3 centre = hit_point ? hit_point->transform().position() : transform().position();
    int count = 0;
    bool tip = false;
    EachEnemy(*game, team, [&](sc_man& m) {
        if (engine::distance(m.transform().position(), centre) < fire_range) {
            count += 1;
            // With min_enemy 3 the third man in reach sets the flag and ends the walk. The test
            // sits inside the count, so even a minimum of 0 needs one enemy in reach.
            tip = count >= min_enemy;
        }
        return !tip;
    });
    if (tip) {
        Fire();
    }
}

void sc_katel::Fire() {
    if (fire) {
        return;
    }
    if (engine::Animator* a = animator.get()) {
        a->set_bool("fire", true);
    }
    // Ends the search at once and lets the cooldown begin, even if no animator is there to start a
    // pour.
    can_fire = false;
}

void sc_katel::Damage() {
    const sc_game* game = script_game.get();
    if (!game) {
        return;
    }
    const Vec3 pour = fire_point ? fire_point->transform().position() : transform().position();
    engine::PhysicsWorld& world = engine().service<engine::PhysicsWorld>();
    engine::QueryOptions q;
    q.mask = static_cast<engine::LayerMask>(layer_mask);
    EachEnemy(*game, team, [&](sc_man& m) {
        const float d = engine::distance(pour, m.transform().position());
        if (d >= fire_range) {
            return true;
        }
        // Scalded only when the oil's way down meets him first.
        const auto hit = world.raycast(m.transform().position() + Vec3(0, 50, 0), Vec3(0, -1, 0), 100, q);
        // The ray starts 50 units above the man and comes straight down; a roof or wall walk in
        // between is hit first and spares him. Roots are compared so that a collider on one of his
        // child objects counts as him. The mask must therefore include the soldiers' layers, or
        // nobody is scalded.
        if (!hit || hit->root.get() != &m.object().root()) {
            return true;
        }
        const float power = Scald(d);
        m.Damage(power, pour, 2, nullptr, sc_man::EnumDamageType::oil);
        if (sc_horse* horse = m.script_horse.get()) {
            horse->Damage(power, 1, nullptr);
        }
        // Going on after each man lets one scald reach every enemy in range, unlike the crowd
        // test.
        return true;
    });
}

void sc_katel::StartFire() {
    if (engine::AudioSource* a = audio_source.get()) {
        a->set_enabled(true);
        a->play();
    }
    for (engine::ParticleSystem* p : {particle.get(), particle2.get()}) {
        if (p) {
            p->play();
        }
    }
    fire = true;
    damage_rate_timer = 0;  // every pour waits a whole interval for its first scald
}

void sc_katel::FireFalse() {
    if (engine::Animator* a = animator.get()) {
        // The flag is dropped so that the animator is no longer told to tip; the next Fire raises
        // it again.
        a->set_bool("fire", false);
    }
    for (engine::ParticleSystem* p : {particle.get(), particle2.get()}) {
        if (p) {
            p->stop();
        }
    }
    fire = false;
}
