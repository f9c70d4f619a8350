// The map camera rig: gestures, wheel and keys into distance and tilt, and the
// smoothed follow of the player's army.
#include "campaign/sc_global_camera.h"

#include <algorithm>
#include <cmath>

#include "campaign/sc_global_game.h"
#include "campaign/sc_global_input.h"
#include "data/functions.h"
#include "engine/engine.h"
#include "engine/input.h"

// Each update turns fingers, wheel and keys into a wanted distance and a new tilt, then eases the
// rig towards its target and the camera holder towards that distance. DoubleTouch has to run
// first, because the zero or non-zero values it leaves in touch_delta and touch_rotate decide
// whether the wheel and keys get a say. Tilt is applied at once, while distance is only a goal
// that the holder approaches over several frames. With controll off the input is ignored but the
// following goes on.
ENGINE_COMPONENT(sc_global_camera);

void sc_global_camera::methods(engine::Methods<sc_global_camera>& m) {
    m.add("SetAngle", &sc_global_camera::SetAngle);
    m.add("GetAngle", &sc_global_camera::GetAngle);
}

void sc_global_camera::on_start() {
    if (engine::GameObject* child = camera_child.get()) {
        child->transform().set_local_euler_angles({angle, 0, 0});
    }
}

bool sc_global_camera::CanPress(engine::Vec2 point) {
    // The link is looked up on first need and tried again on later calls while it stays empty.
    // Until a panel is found, every point counts as free for the camera.
    if (!script_input) {
        if (engine::GameObject* o = engine().find("GlobalGame").get()) {
            if (sc_global_game* game = o->get_component<sc_global_game>()) {
                script_input = game->script_global_input;
            }
        }
    }
    sc_global_input* panel = script_input.get();
    return !panel || panel->CanPress(point);
}

float sc_global_camera::Tilt() {
    const engine::Quat q = transform().local_rotation();
    // The rig turns about x only; read that angle straight from the quaternion, since
    // Euler angles fold a tilt past 90 back below it and the limits would never hold.
    if (std::fabs(q.y) < 1e-5f && std::fabs(q.z) < 1e-5f) {
        // For a pure x turn q.x is sin(a/2) and q.w is cos(a/2), so a tilt of 100 gives
        // atan2(0.766, 0.643) = 50 degrees, doubled back to 100.
        return Functions::AngleSingle180(glm::degrees(2.0f * std::atan2(q.x, q.w)));
    }
    return Functions::AngleSingle180(transform().local_euler_angles().x);
}

void sc_global_camera::AddTilt(float degrees) {
    transform().rotate(engine::Vec3(1, 0, 0), degrees);
}

float sc_global_camera::GetAngle() {
    return Tilt();
}

void sc_global_camera::SetAngle(float a) {
    transform().set_local_euler_angles({a, 0, 0});
}

void sc_global_camera::DoubleTouch() {
    touch_delta = 0;
    touch_rotate = 0;
    const std::vector<engine::Touch>& touches = engine().service<engine::Input>().touches();
    // Only lifting all fingers resets condition. A finger that stops moving after a tilt leaves it
    // at Rotate, so the end of a gesture is not taken for a tap.
    if (touches.empty()) {
        condition = EnumCameraCondition::None;
    } else if (touches.size() == 1) {
        const engine::Touch& t = touches[0];
        if (t.phase == engine::TouchPhase::Moved && glm::length(t.delta_position) > kRotateThreshold &&
            CanPress(t.position)) {
            // The factor is negative, so a move of +10 pixels in y gives -50 degrees per second,
            // which is one degree less tilt in a 0.02 s frame.
            touch_rotate = kRotateFactor * t.delta_position.y;
            condition = EnumCameraCondition::Rotate;
        }
    } else if (touches.size() == 2) {
        const engine::Touch& a = touches[0];
        const engine::Touch& b = touches[1];
        if (CanPress(a.position) && CanPress(b.position)) {
            const float d0 = glm::distance(a.position, b.position);
            // The second distance is where this frame's movement would carry the fingers next.
            // Going from 200 to 210 pixels gives (200 - 210) * 5 = -50, so distance shrinks by 50
            // per second.
            const float d1 = glm::distance(a.position + a.delta_position, b.position + b.delta_position);
            // Spreading the fingers brings the camera closer.
            touch_delta = (d0 - d1) * kZoomFactor;
            condition = EnumCameraCondition::Zooming;
        }
    }
}

void sc_global_camera::on_update() {
    const float dt = engine().time().delta_time;
    if (controll) {
        DoubleTouch();
        const engine::Input& input = engine().service<engine::Input>();
        if (touch_delta == 0) {
            // The wheel tests the limit before the step, so it may end one step past it.
            const float wheel = input.axis("Mouse ScrollWheel");
            if (wheel > 0 && distance > distance_min) {
                distance -= kStepSpeed * dt;
            } else if (wheel < 0 && distance < distance_max) {
                distance += kStepSpeed * dt;
            }
        } else {
            // std::clamp needs distance_min to be no greater than distance_max.
            distance = std::clamp(distance + touch_delta * dt, distance_min, distance_max);
        }
        const float tilt = Tilt();
        if (touch_rotate == 0) {
            if (input.key_held(engine::Key::W) && tilt < angle_max) {
                AddTilt(kStepSpeed * dt);
            }
            if (input.key_held(engine::Key::S) && tilt > angle_min) {
                AddTilt(-kStepSpeed * dt);
            }
        } else if ((touch_rotate > 0 && tilt < angle_max) || (touch_rotate < 0 && tilt > angle_min)) {
            // Only the limit in the direction of travel is tested, so a tilt that has stepped past
            // one limit can still be brought back.
            AddTilt(touch_rotate * dt);
        }
    }
    if (engine::GameObject* followed = target.get()) {
        // The cap at 1 stops a slow frame from overshooting: at speed 10 a frame of 0.016 s covers
        // 16% of the gap, while one of 0.2 s would give 2 and is cut to land exactly on the
        // target.
        const float f = std::clamp(speed * dt, 0.0f, 1.0f);
        engine::Transform& rig = transform();
        rig.set_position(engine::lerp(rig.position(), followed->transform().position(), f));
        if (engine::GameObject* holder = camera_main.get()) {
            const float z = holder->transform().local_position().z;
            holder->transform().set_local_position({0, 0, engine::lerp(z, -distance, f)});
        }
    }
}
