/*
 * Eases a copy toward its stream records by a clamped share of the gap each frame, so a long frame
 * cannot overshoot. FollowFrame is the per-frame path: velocity, then body, then, for the living,
 * place and turn through Follow. Dropped stands apart and limits its log lines with a time the
 * caller keeps.
 */
#include "battle/soldier/stream_follow.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/scene.h"

namespace stream_follow {

void CalmBody(engine::Rigidbody* body, float dt) {
    if (!body) {
        return;
    }
    const engine::Vec3 v = body->velocity();
    if (engine::magnitude(v) > kThrownSpeed) {
        body->set_velocity(engine::Vec3(0));
    } else {
        body->set_velocity(engine::move_towards(v, engine::Vec3(0), kCalm * dt));
    }
}

void Follow(engine::Transform& t, engine::Vec3 position, engine::Vec3 euler, float dt) {
    // A 0.02 s frame closes 0.2 of the gap; from 0.1 s on the share is 1.
    const float k = engine::clamp01(kBlend * dt);
    if (engine::distance(t.position(), position) > kSnapDistance) {
        t.set_position(position);
    } else {
        t.set_position(engine::lerp(t.position(), position, k));
    }
    if (euler != engine::Vec3(0)) {
        t.set_rotation(engine::slerp(t.rotation(), engine::euler(euler), k));
    }
}

bool FollowFrame(engine::Transform& t, engine::Rigidbody* body, engine::Vec3& velocity, engine::Vec3 streamed_velocity,
                 bool dead, engine::Vec3 position, engine::Vec3 euler, float dt) {
    velocity = engine::lerp(velocity, streamed_velocity, engine::clamp01(kBlend * dt));
    CalmBody(body, dt);
    if (dead) {
        return false;
    }
    Follow(t, position, euler, dt);
    return true;
}

void Dropped(const std::string& line, double& last) {
    // A modified client could send a bad record every frame.
    engine::Engine* e = engine::Engine::current();
    const double now = e ? e->time().real_time : 0;
    // A clock that reads earlier than `last` also writes, or the copy would stay mute until the
    // clock caught up.
    if (last >= 0 && now >= last && now - last < 1) {
        return;
    }
    last = now;
    engine::log(line);
}

}  // namespace stream_follow
