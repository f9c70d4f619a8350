// The ram's commander: rolls along its waypoints to the gate, strikes it from
// inside the stop distance, and rolls back crewless once the gate has fallen.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class sc_siege;

class sc_ram : public engine::Component {
public:
    engine::Handle<sc_siege> script_siege;
    std::vector<engine::Handle<engine::GameObject>> point;  // waypoints to the gate
    int current_point = 0;
    float target_distance = 0;
    engine::Vec3 target_angle{0, 0, 0};

    /// The gate is down: the ram stops and its crew is sent away at the next recount.
    void GateDeath();
    void NextPoint();

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_siege", script_siege)("point", point)("current_point", current_point);
    }
};
