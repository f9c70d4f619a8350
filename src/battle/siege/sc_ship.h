// The landing ship: sails its waypoints, and at the last one lowers its ramp, opens
// the shore and lets its soldiers storm; readied for each battle by Restart.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

namespace engine {
class Collider;
}

class sc_fight;
class sc_siege_old;

class sc_ship : public engine::Component {
public:
    float speed = 5;  // units per second, and degrees per second of turning
    float platform_angle = -60;
    float platform_angle_open = -60;
    bool can_attack = true;
    bool ship = false;  // an active ship registers its points again at Restart
    engine::Handle<engine::GameObject> platform;
    std::vector<engine::Handle<engine::GameObject>> platforms;
    engine::Handle<engine::GameObject> stop_ob;  // carries the shore's obstacle
    std::vector<engine::Handle<engine::GameObject>> target_point;
    engine::Handle<engine::GameObject> archer_points;
    engine::Handle<engine::GameObject> swordsman_points;
    engine::Handle<engine::GameObject> point;
    engine::Handle<engine::Collider> _collider;  // the hull's; may be empty
    int point_index = 0;
    bool open_platform = false;
    float angle_temp = 0;
    engine::Vec3 start_position{0, 0, 0};
    engine::Vec3 start_rotation{0, 0, 0};
    engine::Vec3 so_start_position{0, 0, 0};
    engine::Handle<sc_fight> script_fight;
    engine::Handle<sc_siege_old> script_siege;

    /// Readies the ship for a battle; an active ship only registers its points
    /// again, and only when `ship` is set.
    void Restart();
    void NextPoint();
    void OpenPlatform();
    void AddPoints();
    /// The battle log's line for a ship sunk.
    void Death();
    void RestartShip();

    static void methods(engine::Methods<sc_ship>& m) { m.add("AddPoints", &sc_ship::AddPoints); }

    void on_create() override;
    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("speed", speed)("platform_angle", platform_angle)("platform_angle_open", platform_angle_open);
        v("can_attack", can_attack)("ship", ship)("platform", platform)("platforms", platforms)("stop_ob", stop_ob);
        v("target_point", target_point)("archer_points", archer_points)("swordsman_points", swordsman_points);
        v("_collider", _collider)("point_index", point_index)("script_fight", script_fight);
        v("script_siege", script_siege);
    }

private:
    bool fight_looked_ = false;
    sc_fight* Fight();
    engine::GameObject* Waypoint(int index) const;
};
