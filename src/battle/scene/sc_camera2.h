// The battle camera: presets, the followed target and the free look while riding.
#pragma once

#include "engine/camera.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class sc_exit_arrow;
class sc_man;

class sc_camera2 : public engine::Component {
public:
    enum class EnumCameraTargetType : int { none = 0, man = 1, siege = 2 };

    /// What the current preset follows.
    class ClassCameraType {
    public:
        EnumCameraTargetType target_type = EnumCameraTargetType::none;

        template <class V>
        void fields(V& v) {
            v("target_type", target_type);
        }
    };

    bool mobile = false;  // the touch scheme
    engine::Handle<engine::GameObject> look_target;
    engine::Vec2 view{0, 0};
    float rotate_y = 0;
    float lt_angle = 0;
    int index = 0;
    ClassCameraType camera_type;
    engine::Handle<engine::GameObject> target;
    engine::Handle<sc_man> target_man;
    engine::Handle<engine::Camera> main_camera;
    engine::Handle<engine::GameObject> camera_main_transform;
    engine::Handle<sc_exit_arrow> arrow;

    /// Switches to preset `_index` (negative: the next one) and follows `_target`.
    void NextCamera(int _index, engine::GameObject* _target);
    void SetTarget(engine::GameObject* _target);
    void SetTargetNull();

    template <class V>
    void fields(V& v) {
        v("mobile", mobile)("look_target", look_target)("rotate_y", rotate_y)("index", index);
        v("camera_type", camera_type)("target", target)("main_camera", main_camera);
        v("camera_main_transform", camera_main_transform)("arrow", arrow);
    }
};
