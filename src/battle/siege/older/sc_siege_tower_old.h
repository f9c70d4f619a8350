// The older siege tower: it drives on its engine's physics along its waypoints,
// steering and pushing like a cart, then glides kinematic onto its last point and
// drops its bridge once.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

namespace engine {
class Collider;
}  // namespace engine

class sc_fight;
class sc_siege;

class sc_siege_tower_old : public engine::Component {
public:
    engine::Handle<sc_fight> script_fight;
    engine::Handle<sc_siege> script_siege;
    float platform_angle = -60;       // bridge pitch while travelling
    float platform_angle_open = -60;  // once open
    bool can_attack = true;
    engine::Handle<engine::GameObject> platform;  // the bridge
    std::vector<engine::Handle<engine::GameObject>> platforms;
    engine::Handle<engine::GameObject> stop_ob;  // carries the obstacle at the wall
    std::vector<engine::Handle<engine::GameObject>> target_point;
    engine::Handle<engine::GameObject> archer_points;
    engine::Handle<engine::GameObject> swordsman_points;
    engine::Handle<engine::GameObject> point;
    engine::Handle<engine::GameObject> end_point;
    engine::Handle<engine::Collider> _collider;      // on while travelling
    engine::Handle<engine::Collider> mesh_collider;  // on once the path is done
    bool open_platform = false;
    float angle_temp = 0;
    float current_throttle = 0;
    engine::Vec3 start_position{0, 0, 0};
    engine::Vec3 start_rotation{0, 0, 0};
    engine::Vec3 old_position{0, 0, 0};
    int current_point = 0;
    float target_distance = 0;
    engine::Vec3 target_angle{0, 0, 0};

    /// Readies the tower at its start pose, bridge up; its points register 0.1 s later.
    void Restart();
    void NextPoint();
    /// The path is done: the last point is the end, the body goes kinematic.
    void EndPoint();
    /// The bridge drops and the storm may begin; the engine stops its work.
    void OpenPlatform();
    void AddPoints();
    void Death();
    void RestartShip();

    void on_create() override;
    void on_start() override;
    void on_update() override;

    static void methods(engine::Methods<sc_siege_tower_old>& m) {
        m.add("AddPoints", &sc_siege_tower_old::AddPoints)
            .add("Death", &sc_siege_tower_old::Death)
            .add("RestartShip", &sc_siege_tower_old::RestartShip);
    }

    template <class V>
    void fields(V& v) {
        v("script_fight", script_fight)("script_siege", script_siege)("platform_angle", platform_angle);
        v("platform_angle_open", platform_angle_open)("can_attack", can_attack)("platform", platform);
        v("platforms", platforms)("stop_ob", stop_ob)("target_point", target_point);
        v("archer_points", archer_points)("swordsman_points", swordsman_points)("_collider", _collider);
        v("mesh_collider", mesh_collider);
    }

private:
    bool fight_looked_ = false;
    sc_siege* Siege();
    sc_fight* Fight();
    void Glide(float dt);
    void Steer();
};
