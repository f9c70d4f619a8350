// What every engine driver measures toward a point: the folded yaw difference
// between the engine's heading and the look toward the point, and the steering
// that closes it.
#pragma once

#include <cmath>

#include "data/functions.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace siege_steer {

/// The Euler angles of the look from `from` to `to`; zero when the two meet.
inline engine::Vec3 LookAngles(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 d = to - from;
    return engine::magnitude(d) > 1e-4f ? engine::to_euler(engine::look_rotation(d)) : engine::Vec3(0, 0, 0);
}

/// The engine's own yaw minus the yaw toward `at`, folded into [-180, 180].
inline float YawDifference(const engine::Transform& t, engine::Vec3 at) {
    return Functions::AngleSingle180(t.euler_angles().y - LookAngles(t.position(), at).y);
}

/// The steering that turns the engine by `difference`; none inside the dead band.
inline float Steer(float difference, float dead_band) {
    return std::fabs(difference) > dead_band ? -engine::clamp(difference * 0.3f, -1.0f, 1.0f) : 0.0f;
}

/// Whether a pitch, folded, lies strictly inside the engine's pitch limits.
inline bool PitchInside(float pitch, engine::Vec2 limits) {
    const float p = Functions::AngleSingle180(pitch);
    return p > limits.x && p < limits.y;
}

/// Turns `a` toward `b` by the share `t` of the angle between them, the length going alike.
inline engine::Vec3 SlerpVector(engine::Vec3 a, engine::Vec3 b, float t) {
    t = engine::clamp01(t);
    const float ma = engine::magnitude(a);
    const float mb = engine::magnitude(b);
    if (ma < 1e-5f || mb < 1e-5f) {
        return engine::lerp(a, b, t);
    }
    const engine::Vec3 na = a / ma;
    const engine::Vec3 nb = b / mb;
    const engine::Vec3 axis = glm::cross(na, nb);
    const float turn = engine::angle(na, nb);
    if (engine::magnitude(axis) < 1e-5f || turn < 1e-3f) {
        return engine::lerp(a, b, t);
    }
    return (engine::angle_axis(turn * t, engine::normalized(axis)) * na) * engine::lerp(ma, mb, t);
}

/// The velocity of an engine moved by its path rather than its body: eased toward
/// the last frame's motion, `old_position` then taking `position`. Nothing for dt 0.
inline void SmoothVelocity(engine::Vec3& velocity, engine::Vec3& old_position, engine::Vec3 position,
                           float dt) {
    if (dt <= 0) {
        return;
    }
    velocity = SlerpVector(velocity, (position - old_position) / dt, dt * 10);
    old_position = position;
}

/// A countdown losing `dt`: true when it has run out.
inline bool RunOut(float& timer, float dt) {
    timer -= dt;
    return timer <= 0;
}

}  // namespace siege_steer
