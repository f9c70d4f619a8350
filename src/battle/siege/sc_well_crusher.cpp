// The wheeled crusher's approach, its sound bursts at the gate, its retreat and the
// wheels' steer, motor and brakes.
#include "battle/siege/sc_well_crusher.h"

#include <string>

#include "battle/siege/sc_gate.h"
#include "battle/siege/siege_steer.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/physics.h"

// Each frame either Approach or Retreat sets steer, throttle and stop, and Wheels then hands them
// to the wheel colliders, so it has to run last. Approach serves while the gate object lives and
// gate_death is unset; standing near the gate, it also runs the sound cycle. on_update does
// nothing unless on_start found a gate, whose last position is kept for the retreat.
ENGINE_COMPONENT(sc_well_crusher);

using engine::Vec3;

// One fold is enough for the difference of two angles within 0 to 360: 350 - 10 = 340 becomes -20.
float sc_well_crusher::AngleSingle180(float _angle) {
    if (_angle > 180) {
        return _angle - 360;
    }
    if (_angle < -180) {
        return _angle + 360;
    }
    return _angle;
}

void sc_well_crusher::on_start() {
    if (!gate) {
        gate = engine().find("Gate");
    }
    if (engine::GameObject* g = gate.get()) {
        script_gate = engine::handle_of(g->get_component<sc_gate>());
        gate_last_ = g->transform().position();
        gate_seen_ = true;
    } else {
        engine::log("sc_well_crusher: the crusher \"" + object().name() + "\" finds no \"Gate\"; it stands");
    }
    if (wheel_collider.empty()) {
        engine::log("sc_well_crusher: the crusher \"" + object().name() +
                    "\" has no wheels; it cannot drive");
    }
    if (sound_hit.empty()) {
        engine::log("sc_well_crusher: the crusher \"" + object().name() +
                    "\" has no strike sounds; it strikes silently");
    }
}

void sc_well_crusher::on_update() {
    if (!gate_seen_) {
        return;
    }
    if (gate && !gate_death) {
        Approach(engine().time().delta_time);
    } else {
        Retreat();
    }
    Wheels();
}

void sc_well_crusher::Approach(float dt) {
    const engine::GameObject* g = gate.get();
    const engine::Rigidbody* rb = get_component<engine::Rigidbody>();
    speed = rb ? engine::magnitude(rb->velocity()) : 0;
    const Vec3 own = transform().position();
    gate_last_ = g->transform().position();
    distance = engine::distance(own, gate_last_);
    angle = siege_steer::LookAngles(own, gate_last_).y;
    const float a = AngleSingle180(transform().euler_angles().y - angle);
    // Heading 30 with the gate at 10 gives 20, so it steers by -10; within 2 degrees the wheels go
    // straight.
    steer = a > 2 ? -10.0f : (a < -2 ? 10.0f : 0.0f);
    if (distance > kStandOff) {
        throttle = torque;
        return;
    }
    sound_timer += dt;
    const sc_gate* castle = script_gate.get();
    // The burst comes 2 s into the 5 s cycle, and sound blocks a second one until the cycle
    // resets, so bursts fall at about 2, 7 and 12 s of standing.
    if (castle && sound_timer >= 2 && !sound && castle->health > 0) {
        sound = true;
        engine::Random& random = engine().random();
        for (int i = 0; i < kBurst; ++i) {
            const std::string clip = soldier_sounds::PickAny(random, sound_hit);
            if (!clip.empty()) {
                engine().service<engine::Audio>().play_clip_at_point(clip, own, 1);
            }
        }
    }
    if (sound_timer >= 5) {
        if (!script_gate) {
            // From the next frame on_update takes the Retreat branch.
            gate_death = true;  // the object is no castle gate: nothing to break here
        }
        sound_timer = 0;
        sound = false;
    }
    throttle = 0;
    stop = true;
}

void sc_well_crusher::Retreat() {
    // Once the gate's object is gone it backs away from where the gate last stood.
    if (const engine::GameObject* g = gate.get()) {
        // The object can still exist here when gate_death was set, so its position is refreshed.
        gate_last_ = g->transform().position();
    }
    distance = engine::distance(transform().position(), gate_last_);
    if (distance < kRetreatTo) {
        steer = -20;
        stop = false;
        throttle = -torque;
    } else {
        throttle = 0;
        stop = true;
    }
}

void sc_well_crusher::Wheels() {
    for (std::size_t i = 0; i < wheel_collider.size(); ++i) {
        engine::WheelCollider* w = wheel_collider[i].get();
        if (!w) {
            continue;
        }
        if (i < 2) {
            w->steer_angle = steer;
        }
        w->brake_torque = stop ? 500.0f : 0.0f;
        // At speed_max or above, the motor is cut and a brake of 100 replaces the value just set.
        if (speed < speed_max) {
            w->motor_torque = throttle;
        } else {
            w->motor_torque = 0;
            w->brake_torque = 100;
        }
    }
}
