// A blast: `sc_explosion` hurts the soldiers around it once and goes; its visible
// and audible twin `sc_explosion_effect` plays the bang and goes a few seconds later.
#pragma once

#include <vector>

#include "data/records_battle.h"
#include "engine/curve.h"
#include "engine/handle.h"
#include "engine/scene.h"

namespace engine {
class AudioSource;
}

class sc_game;

class sc_explosion : public engine::Component {
public:
    engine::Handle<sc_game> script_game;
    int radius = 30;
    int damage = 10000;
    engine::Curve curve_damage;  // factor of `damage` over distance / radius

    /// Hurts every soldier nearer than `radius`, then removes the blast.
    void Explode();

    void on_start() override;

    template <class V>
    void fields(V& v) {
        v("script_game", script_game)("radius", radius)("damage", damage)("curve_damage", curve_damage);
    }
};

class sc_explosion_effect : public engine::Component {
public:
    engine::Handle<engine::AudioSource> audio_source;
    std::vector<ClassAudio> sound_explosion;
    float destroy_timer = 5;

    void Explode();

    void on_start() override;

    template <class V>
    void fields(V& v) {
        v("audio_source", audio_source)("sound_explosion", sound_explosion)("destroy_timer", destroy_timer);
    }
};
