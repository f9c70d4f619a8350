// The siege tower's driver: its crew pushes it along its path to the wall, hugging
// the ground; at the last waypoint its bridge drops, the crew goes and the storm starts.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/navigation.h"
#include "engine/scene.h"

class sc_fight;
class sc_siege;

class sc_siege_tower : public engine::Component {
public:
    engine::Handle<sc_siege> script_siege;
    bool open_platform = false;
    bool can_attack = true;
    float platform_angle = -60;       // bridge pitch while travelling
    float platform_angle_open = -60;  // once open; the slot's angle
    std::vector<engine::Handle<engine::GameObject>> target_point;  // the path, first point the start
    std::vector<engine::Handle<engine::GameObject>> platforms;     // further bridge parts
    engine::Handle<engine::NavObstacle> stop_ob;                   // blocks the wall until the bridge opens
    engine::Handle<engine::GameObject> platform;                   // the bridge
    engine::Handle<engine::GameObject> archer_points;
    engine::Handle<engine::GameObject> swordsman_points;
    engine::Handle<engine::GameObject> point;
    int current_point = 0;
    float angle_temp = 0;
    float current_throttle = 0;
    float current_speed = 0;
    float target_distance = 0;
    engine::Vec3 start_position{0, 0, 0};
    engine::Vec3 start_rotation{0, 0, 0};
    engine::Vec3 old_position{0, 0, 0};
    engine::Vec3 target_angle{0, 0, 0};
    engine::Vec3 raycast_position{0, 0, 0};
    engine::Vec3 raycast_rotation{0, 0, 0};
    engine::Vec3 raycast_direction{0, 0, 0};

    /// Readies the tower for a battle at its start pose; its points register 0.1 s later.
    void Restart();
    void NextPoint();
    void OpenPlatform();
    void AddPoints();
    void CalculateVelocity();
    void RaycastPosition();

    static void methods(engine::Methods<sc_siege_tower>& m) { m.add("AddPoints", &sc_siege_tower::AddPoints); }

    void on_create() override;
    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_siege", script_siege)("can_attack", can_attack)("platform_angle", platform_angle);
        v("platform_angle_open", platform_angle_open)("target_point", target_point)("platforms", platforms);
        v("stop_ob", stop_ob)("platform", platform)("archer_points", archer_points);
        v("swordsman_points", swordsman_points);
    }

private:
    engine::Handle<sc_fight> script_fight_;
    bool fight_looked_ = false;
    bool ground_found_ = false;  // no ground met yet: the tower keeps its own height
    bool started_ = false;
    bool board_left_ = false;  // the storm began elsewhere, or nobody pushed: the board got down
    float unmanned_time_ = 0;  // seconds with no crewman seated or on his way
    sc_fight* Fight();
    sc_siege* Siege();
    engine::GameObject* Waypoint(int index) const;
    /// The slot's way up an arrived tower to the wall walk (its child "climb"), if any.
    engine::GameObject* Climb() const;
    void Move(float dt);
};
