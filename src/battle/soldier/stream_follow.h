// What a follower copy of a soldier or a horse does between two stream records:
// its body is carried by position correction, not by physics, and it glides toward
// the last received place unless it has fallen too far behind.
#pragma once

#include <cmath>
#include <string>

#include "engine/math.h"

namespace engine {
class Rigidbody;
class StateStream;
class Transform;
}  // namespace engine

namespace stream_follow {

inline constexpr float kSnapDistance = 3;  // farther behind than this: placed at once
inline constexpr float kBlend = 10;        // per second, of the gap
inline constexpr float kThrownSpeed = 10;  // a body thrown faster stops at once
inline constexpr float kCalm = 5;          // otherwise its speed falls by this a second

/// Stops a thrown body at once, slows any other one toward rest.
void CalmBody(engine::Rigidbody* body, float dt);
/// Snaps to `position` when farther than kSnapDistance, else glides; turns toward
/// `euler` unless it is exactly zero (nothing received).
void Follow(engine::Transform& t, engine::Vec3 position, engine::Vec3 euler, float dt);
/// A copy's frame: its motion eases toward the streamed one and its body calms; then,
/// unless it is dead, it follows the streamed place and turn. False when dead.
bool FollowFrame(engine::Transform& t, engine::Rigidbody* body, engine::Vec3& velocity, engine::Vec3 streamed_velocity,
                 bool dead, engine::Vec3 position, engine::Vec3 euler, float dt);

inline bool Finite(float v) {
    return std::isfinite(v);
}
inline bool Finite(engine::Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool Finite(engine::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// One line for a record a follower dropped, at most one a second for each copy
/// (`last`: when that copy last wrote one, negative for never).
void Dropped(const std::string& line, double& last);

}  // namespace stream_follow
