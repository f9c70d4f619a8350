// The wheeled crusher: drives on physics wheels to the scene object "Gate", stands 5
// from it and every 5 s bursts out seven strike sounds while the castle gate stands;
// it deals no damage. Where that object has no castle gate, or once it is gone, it
// backs away.
#pragma once

#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace engine {
class WheelCollider;
}

class sc_gate;

class sc_well_crusher : public engine::Component {
public:
    static constexpr int kBurst = 7;         // strike sounds of one burst
    static constexpr float kStandOff = 5;    // m from the gate where it stops
    static constexpr float kRetreatTo = 20;  // m from the gate where backing off ends

    float torque = 2;
    float speed_max = 5;
    std::vector<engine::Handle<engine::WheelCollider>> wheel_collider;  // the first two steer
    std::vector<engine::Handle<engine::GameObject>> wheel;              // read by nothing
    std::vector<engine::Handle<engine::SoundAsset>> sound_hit;
    engine::Handle<engine::SoundAsset> sound_crush;  // read by nothing
    engine::Handle<engine::GameObject> body;         // read by nothing
    std::string anim_attck;                          // read by nothing
    engine::Handle<engine::GameObject> gate;         // the object named "Gate"
    engine::Handle<sc_gate> script_gate;
    float throttle = 0;
    float steer = 0;
    float distance = 0;
    float angle = 0;
    float sound_timer = 0;
    float speed = 0;
    bool stop = false;
    bool sound = false;
    bool gate_death = false;

    static float AngleSingle180(float _angle);

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("torque", torque)("speed_max", speed_max)("wheel_collider", wheel_collider)("wheel", wheel);
        v("sound_hit", sound_hit)("sound_crush", sound_crush)("body", body)("anim_attck", anim_attck);
        v("gate", gate)("script_gate", script_gate);
    }

private:
    void Approach(float dt);
    void Retreat();
    void Wheels();
    engine::Vec3 gate_last_{0, 0, 0};  // where the gate stood, for backing off once it is gone
    bool gate_seen_ = false;
};
