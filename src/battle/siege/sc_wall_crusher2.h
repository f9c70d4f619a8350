// The wall crusher: a crewless battering engine that drives itself at the castle
// gate, strikes it at random strength every 5 s (or whenever its strike animation
// says so, through `sc_wc_animator`), and backs off once the gate is gone. Its side
// and health live in the simple destructible beside it.
#pragma once

#include <vector>

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

class sc_gate;
class sc_siege_old;

class sc_wall_crusher2 : public engine::Component {
public:
    static constexpr float kStrikeEvery = 5;  // s between strikes without an animation
    static constexpr float kIdleBeyond = 15;  // m from the gate where backing off ends

    float speed = 10;
    float rotation_speed = 2;  // degrees per second
    float gate_distance = 6;
    int damage = 100;
    std::vector<engine::Handle<engine::SoundAsset>> sound_hit;
    engine::Handle<sc_gate> gate_script;
    engine::Handle<sc_siege_old> script_siege;
    engine::Handle<engine::Animator> animator;  // int "doing": 0 idle, 1 drive, 2 strike; may be empty
    engine::Vec3 target_position{0, 0, 0};
    engine::Vec3 angle{0, 0, 0};
    engine::Vec3 start_position{0, 0, 0};
    engine::Vec3 start_rotation{0, 0, 0};
    float distance = 0;
    float angle_diff = 0;
    float timer = 0;
    float end_angle = 0;
    bool rotate = true;

    void Anim(int _anim);
    void Shoot();
    /// Back at its start, whole and driving again: only for an inactive crusher while
    /// the gate stands.
    void Restart();
    /// Reports the crusher's destruction as a ram's.
    void Death();

    void on_create() override;
    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("speed", speed)("rotation_speed", rotation_speed)("gate_distance", gate_distance)("damage", damage);
        v("sound_hit", sound_hit)("gate_script", gate_script)("script_siege", script_siege)("animator",
                                                                                            animator);
    }
    static void methods(engine::Methods<sc_wall_crusher2>& m) {
        m.add("Shoot", &sc_wall_crusher2::Shoot).add("Restart", &sc_wall_crusher2::Restart);
        m.add("Death", &sc_wall_crusher2::Death);
    }

private:
    /// The gate counts while it stands: a fallen or opened gate is gone.
    bool GateStands() const;
    engine::Rigidbody* Body();
    bool gate_known_ = false;
};

/// Sits on the crusher's animated model: its strike animation calls `Shoot`.
class sc_wc_animator : public engine::Component {
public:
    engine::Handle<sc_wall_crusher2> script;

    void Shoot();

    template <class V>
    void fields(V& v) {
        v("script", script);
    }
    static void methods(engine::Methods<sc_wc_animator>& m) { m.add("Shoot", &sc_wc_animator::Shoot); }
};
