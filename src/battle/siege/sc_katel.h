// The boiling-oil cauldron over the gate: after its cooldown it looks every 5 s for
// a crowd of enemies below, tips, and scalds the unsheltered ones while it pours.
#pragma once

#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

namespace engine {
class Animator;
class AudioSource;
class ParticleSystem;
}  // namespace engine

class sc_game;

class sc_katel : public engine::Component {
public:
    bool fire = false;  // the oil is pouring
    int team = 0;
    int team_enemy = 0;
    int damage = 500;  // per metre nearer the pour point than the reach
    int min_enemy = 3;
    float fire_range = 4;
    float fire_rate = 10;   // cooldown, seconds
    float damage_rate = 2;  // seconds between scalds
    engine::Handle<sc_game> script_game;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::AudioSource> audio_source;
    engine::Handle<engine::ParticleSystem> particle;
    engine::Handle<engine::ParticleSystem> particle2;
    engine::Handle<engine::GameObject> hit_point;   // centre of the crowd test
    engine::Handle<engine::GameObject> fire_point;  // where the oil lands
    int layer_mask = 0;                             // what shelters a soldier (and the soldiers)
    bool can_fire = false;
    float fire_rate_timer = 0;
    float damage_rate_timer = 0;
    float find_enemy_timer = 0;

    void SetTeam(int _team);
    void FindEnemy();
    void Fire();
    void Damage();
    /// The pour begins (called by the pouring animation).
    void StartFire();
    /// The pour is over (called by the pouring animation).
    void FireFalse();

    /// The scald at `_distance` from the pour point: greatest there, 0 at the reach.
    float Scald(float _distance) const;

    static void methods(engine::Methods<sc_katel>& m) {
        m.add("StartFire", &sc_katel::StartFire).add("FireFalse", &sc_katel::FireFalse);
        m.add("SetTeam", &sc_katel::SetTeam);  // the castle's dressing hands it the defenders' side
    }

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("team", team)("damage", damage)("min_enemy", min_enemy)("fire_range", fire_range)("fire_rate", fire_rate);
        v("damage_rate", damage_rate)("script_game", script_game)("animator", animator)("audio_source", audio_source);
        v("particle", particle)("particle2", particle2)("hit_point", hit_point)("fire_point", fire_point);
        v("layer_mask", layer_mask);
    }
};
