// A catapult stone from the battle's projectile pool: one impact per flight, area
// damage on the target side, a direct hit on what it struck, a ground or water burst.
#pragma once

#include <string>
#include <vector>

#include "battle/soldier/projectile_kind.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

namespace engine {
class AudioSource;
class Collider;
class ParticleSystem;
struct Collision;
}  // namespace engine

class sc_game;
class sc_man;

/// An impact effect a pooled stone keeps for its next flights.
class ClassStoneEffect {
public:
    engine::Handle<engine::GameObject> transform;
    engine::Handle<engine::ParticleSystem> particle_system;
    engine::Handle<engine::AudioSource> audio_source;

    template <class V>
    void fields(V& v) {
        v("transform", transform)("particle_system", particle_system)("audio_source", audio_source);
    }
};

class sc_stone : public engine::Component {
public:
    static constexpr int kWaterLayer = 4;
    static constexpr float kEffectTime = 2;  // the burst stays this long before the stone goes back

    EnumProjectile projectile = EnumProjectile::stone;
    int damage = 500;
    int radius = 3;
    int team = 0;  // whose soldiers the area damage hurts; -1 none
    float deactivate_timer = 10;
    bool fire = false;
    bool fake = false;  // a harmless copy for the other players' screens
    engine::Handle<engine::Collider> collision;
    std::vector<std::string> effect;  // templates: [0] ground, [1] water
    std::vector<ClassStoneEffect> current_effect{2};
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_man> killer;
    int effect_index = 0;

    /// Sends the stone back to its pool after `deactivate_timer` and stills it.
    void Activate();
    /// The impact on the object at `_hit`; a stone strikes once per flight.
    void Hit(engine::GameObject* _hit, int _layer);
    /// Hurts every living soldier of side `team` within `radius`.
    void Damage();
    /// Cancels what an earlier flight scheduled and returns the stone after `_time` s.
    void Invoke(float _time);
    /// Hides the stone and its burst and lists it in its kind's pool.
    void DeActivate();

    void on_collision_enter(const engine::Collision& c) override;

    /// Whether this flight has struck already (until the next Activate).
    bool struck() const { return struck_; }

    template <class V>
    void fields(V& v) {
        v("projectile", projectile)("damage", damage)("radius", radius)("team", team);
        v("deactivate_timer", deactivate_timer)("fire", fire)("fake", fake)("collision", collision);
        v("effect", effect)("current_effect", current_effect)("script_game", script_game)("killer", killer);
        v("effect_index", effect_index);
    }
    static void methods(engine::Methods<sc_stone>& m) { m.add("DeActivate", &sc_stone::DeActivate); }

private:
    bool struck_ = false;
    bool pooled_ = false;
};
