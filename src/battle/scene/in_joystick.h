// The movement joystick of the battle HUD.
#pragma once

#include "engine/math.h"
#include "engine/scene.h"

class in_joystick : public engine::Component {
public:
    engine::Vec2 direction{0, 0};  // y downward; zero inside the dead zone
    float min_magnitude = 0.6f;
    bool statical = false;  // fixed in place; else a new touch inside re-centres it

    template <class V>
    void fields(V& v) {
        v("direction", direction)("min_magnitude", min_magnitude)("statical", statical);
    }
};
