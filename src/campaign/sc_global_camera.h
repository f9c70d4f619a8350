// The campaign map's camera rig: follows the player's army, zooms with two fingers,
// the mouse wheel or nothing else, and tilts with one finger or the W and S keys.
#pragma once

#include "engine/camera.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_global_input;

/// What the fingers did to the camera; the map takes taps only while None.
enum class EnumCameraCondition : int { None = 0, Zooming = 1, Rotate = 2 };

class sc_global_camera : public engine::Component {
public:
    /// Zoom and tilt speed of the wheel and the keys, per second.
    static constexpr float kStepSpeed = 50;
    /// A single finger must move further than this in a frame to tilt (pixels).
    static constexpr float kRotateThreshold = 5;
    static constexpr float kRotateFactor = -5;
    static constexpr float kZoomFactor = 5;

    engine::Handle<sc_global_input> script_input;
    engine::Handle<engine::GameObject> target;  // the player's army
    engine::Handle<engine::Camera> main_camera;
    engine::Handle<engine::GameObject> camera_child;  // given the fixed tilt at start
    engine::Handle<engine::GameObject> camera_main;   // moved along its local z to set the distance
    EnumCameraCondition condition = EnumCameraCondition::None;
    bool controll = true;
    float speed = 10;
    float angle = 45;
    float distance = 10;
    float distance_max = 100;
    float distance_min = 5;
    float angle_max = 90;
    float angle_min = 10;
    float touch_delta = 0;
    float touch_rotate = 0;

    void on_start() override;
    void on_update() override;

    /// Reads the fingers into condition, touch_delta and touch_rotate.
    void DoubleTouch();
    void SetAngle(float a);
    /// The rig's tilt (x rotation), as saved with the campaign.
    float GetAngle();

    template <class V>
    void fields(V& v) {
        v("script_input", script_input)("target", target)("main_camera", main_camera);
        v("camera_child", camera_child)("camera_main", camera_main)("condition", condition);
        v("controll", controll)("speed", speed)("angle", angle)("distance", distance);
        v("distance_max", distance_max)("distance_min", distance_min)("angle_max", angle_max);
        v("angle_min", angle_min)("touch_delta", touch_delta)("touch_rotate", touch_rotate);
    }
    static void methods(engine::Methods<sc_global_camera>& m);

private:
    bool CanPress(engine::Vec2 point);
    // The rig's tilt folded into -180..180.
    float Tilt();
    void AddTilt(float degrees);
};
