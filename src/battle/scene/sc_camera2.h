// The battle camera: a rig that follows one target (the player's soldier, a
// spectated soldier or an engine's camera point) through a list of presets, turns
// under swipes or the mouse, stays out of walls, shows first-person hands, shakes
// after explosions and turns toward a speaker.
#pragma once

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_exit_arrow;
class sc_game;
class sc_man;

class sc_camera2 : public engine::Component {
public:
    enum class EnumCameraType : int { none = 0, TPS = 1, FPS = 2 };
    enum class EnumCameraTargetType : int { none = 0, man = 1, siege = 2 };

    /// One camera preset.
    class ClassCameraType {
    public:
        std::string name;
        EnumCameraType type = EnumCameraType::none;
        EnumCameraTargetType target_type = EnumCameraTargetType::none;
        bool rotate_root = false;  // pitch and yaw both on the root node
        float zoom = 60;           // field of view the view camera eases to
        float distance = 0;        // depth of the boom
        float height = 1;          // height of the children node
        float flang = 1;           // sideways offset of the children node
        float rotate_speed = 50;
        int look = 0;  // 0 free look, 1 copies the target's rotation, other: no turning
        engine::Vec3 look_angle{0, 0, 0};
        engine::Vec3 position_offset{0, 0, 0};

        template <class V>
        void fields(V& v) {
            v("name", name)("type", type)("target_type", target_type)("rotate_root", rotate_root)("zoom", zoom);
            v("distance", distance)("height", height)("flang", flang)("rotate_speed", rotate_speed)("look", look);
            v("look_angle", look_angle)("position_offset", position_offset);
        }
    };

    engine::Handle<sc_game> script_game;
    bool mobile = false;       // look input from swipes (true) or the mouse
    bool look_target = false;  // riding: the yaw follows the target, swipes move lt_angle
    bool cam_clamp = false;
    bool raycast = false;
    bool controll = true;  // false stops reading look input
    int mask = 0;          // layers the wall cast hits
    engine::Handle<sc_exit_arrow> arrow;
    std::vector<ClassCameraType> camera_type_man;
    ClassCameraType camera_type;
    engine::Handle<sc_man> target_man;
    engine::Handle<engine::GameObject> target;
    engine::Handle<engine::GameObject> camera_root;
    engine::Handle<engine::GameObject> camera_children;
    engine::Handle<engine::GameObject> camera_transform;
    engine::Handle<engine::GameObject> camera_main_transform;
    engine::Handle<engine::GameObject> ray_point;
    engine::Handle<engine::GameObject> hand_l, hand_r, fofearm_l, fofearm_r;
    engine::Handle<engine::Camera> main_camera;
    engine::Handle<engine::Camera> fon_main_camera;
    bool snap_target = false;
    float distance = 0;  // far clip; 0 or less: the setting "camera_distance"
    float rotation_speed = 50;
    float rotate_y = 0;  // pitch, within [-90, 90]
    float lt_angle = 0;  // extra yaw on the root node
    float explosion_effect = 0;
    int index = 0;
    int index_old = 0;
    engine::Vec2 view{0, 0};
    engine::Vec3 start_position{0, 0, 0};
    engine::Vec3 start_rotation{0, 0, 0};
    engine::Vec2 rotation{0, 0};  // the swipe captured this frame, pixels
    engine::Vec2 explosion_pos{0, 0};
    engine::Vec2 explosion_target_pos{0, 0};
    bool create_hands = false;

    /// Switches to preset `_index` (negative: the next one) and follows `_target`.
    void NextCamera(int _index, engine::GameObject* _target);
    /// Follows `_target`; none changes nothing.
    void SetTarget(engine::GameObject* _target);
    void SetTargetNull();
    /// Shows the first-person hands on the followed soldier's arms, or takes them off.
    void SetHands(bool _set);
    void ActivateHands(bool _activate);
    void CreateHands();
    /// This frame's captured swipe as look input, each axis within [-2, 2].
    engine::Vec2 GetRotation() const;
    void ExplosionEffect(float _power);
    /// Turns the rig toward `_target` raised by `_offset`, by `_speed` of the way.
    void LookToTarget(engine::Vec3 _target, float _speed, float _offset);

    void on_start() override;
    void on_update() override;
    void on_late_update() override;

    template <class V>
    void fields(V& v) {
        v("script_game", script_game)("mobile", mobile)("look_target", look_target)("cam_clamp", cam_clamp);
        v("raycast", raycast)("controll", controll)("mask", mask)("arrow", arrow);
        v("camera_type_man", camera_type_man)("camera_type", camera_type)("target_man", target_man);
        v("target", target)("camera_root", camera_root)("camera_children", camera_children);
        v("camera_transform", camera_transform)("camera_main_transform", camera_main_transform);
        v("ray_point", ray_point)("hand_l", hand_l)("hand_r", hand_r)("fofearm_l", fofearm_l);
        v("fofearm_r", fofearm_r)("main_camera", main_camera)("fon_main_camera", fon_main_camera);
        v("snap_target", snap_target)("distance", distance)("rotation_speed", rotation_speed);
        v("rotate_y", rotate_y)("lt_angle", lt_angle)("explosion_effect", explosion_effect)("index", index);
        v("index_old", index_old)("view", view)("start_position", start_position);
        v("start_rotation", start_rotation)("rotation", rotation)("explosion_pos", explosion_pos);
        v("explosion_target_pos", explosion_target_pos)("create_hands", create_hands);
    }
    static void methods(engine::Methods<sc_camera2>& m) {
        m.add("SetTargetNull", &sc_camera2::SetTargetNull).add("ExplosionEffect", &sc_camera2::ExplosionEffect);
    }

private:
    void Follow(float dt);
    void Turn(float dt);
    void CaptureSwipe();
    bool DeveloperKeys() const;
};
