// The drivers of the engines the campaign battle sets up: the ram, the siege tower
// and the landing ship. What the battle writes and calls of them.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/navigation.h"
#include "engine/scene.h"

class sc_siege;

class sc_ram : public engine::Component {
public:
    engine::Handle<sc_siege> script_siege;
    std::vector<engine::Handle<engine::GameObject>> point;  // waypoints

    template <class V>
    void fields(V& v) {
        v("script_siege", script_siege)("point", point);
    }
};

class sc_siege_tower : public engine::Component {
public:
    engine::Handle<sc_siege> script_siege;
    std::vector<engine::Handle<engine::GameObject>> target_point;  // waypoints
    float platform_angle_open = 0;
    engine::Handle<engine::NavObstacle> stop_ob;

    /// Readies the tower for a battle at its start pose.
    void Restart();

    template <class V>
    void fields(V& v) {
        v("script_siege", script_siege)("target_point", target_point)("platform_angle_open", platform_angle_open);
        v("stop_ob", stop_ob);
    }
};

class sc_ship : public engine::Component {
public:
    /// Readies a landing ship that is not active at its start.
    void Restart();

    template <class V>
    void fields(V&) {}
};

/// The older engine base a landing ship still carries: its side.
class sc_siege_old : public engine::Component {
public:
    int team = 0;

    template <class V>
    void fields(V& v) {
        v("team", team);
    }
};
