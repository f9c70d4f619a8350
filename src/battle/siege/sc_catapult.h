// The computer crew's commander of a catapult: drives to the squad's point or a
// random enemy, then turns onto the lead point and throws.
#pragma once

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class sc_siege;

class sc_catapult : public engine::Component {
public:
    engine::Handle<sc_siege> script_siege;
    float target_distance = 0;
    float stop_point_distance = 0;
    float enemy_distance = 0;
    engine::Vec3 target_angle{0, 0, 0};
    engine::Vec3 enemy_angle{0, 0, 0};

    void on_start() override;
    void on_update() override;

    /// Seconds a stone thrown at `_distance` flies before it lands; 0 without a mass.
    static float LeadTime(const sc_siege& _siege, float _distance);

    template <class V>
    void fields(V& v) {
        v("script_siege", script_siege);
    }
};
