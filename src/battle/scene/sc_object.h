// Destructible scenery: `sc_object` gives a scene object health, a floating health
// bar, hit and death sounds and an optional fall; `sc_object_score` counts the
// destroyed ones; `sc_object_visible` tells whether a camera draws an object.
#pragma once

#include <vector>

#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace engine {
class Renderer;
}

class sc_object_score : public engine::Component {
public:
    int score = 0;  // destroyed objects

    template <class V>
    void fields(V& v) {
        v("score", score);
    }
};

class sc_object : public engine::Component {
public:
    int health = 100;
    int health_max = 100;
    int rigidbody_mass = 10;
    int health_distance = 10;  // the bar shows only to a camera nearer than this
    int health_position = 2;   // the bar's height above the object
    bool death_rigidbody = false;
    bool draw_health = false;
    bool detach_parent = false;
    std::vector<engine::Handle<engine::SoundAsset>> sound_damage;
    std::vector<engine::Handle<engine::SoundAsset>> sound_death;
    engine::Texture tex_health1;  // bar background
    engine::Texture tex_health2;  // bar fill
    engine::Handle<sc_object_score> script_score;
    bool death = false;

    /// A hit of `_power` pushing along `_force`; the object falls at 0 health.
    void Damage(float _power, engine::Vec3 _force);
    /// The fill's tint for `health`: red below 30, yellow below 60, else green.
    static engine::Color HealthColor(int health);

    void on_start() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("health", health)("health_max", health_max)("rigidbody_mass", rigidbody_mass);
        v("health_distance", health_distance)("health_position", health_position);
        v("death_rigidbody", death_rigidbody)("draw_health", draw_health)("detach_parent", detach_parent);
        v("sound_damage", sound_damage)("sound_death", sound_death)("tex_health1", tex_health1);
        v("tex_health2", tex_health2);
    }

private:
    void PlayAny(const std::vector<engine::Handle<engine::SoundAsset>>& clips);
};

class sc_object_visible : public engine::Component {
public:
    engine::Handle<engine::Renderer> render;
    bool visible = false;

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V&) {}
};
