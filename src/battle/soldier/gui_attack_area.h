// The swipe attack area of the battle HUD.
#pragma once

#include "engine/math.h"
#include "engine/scene.h"

class gui_attack_area : public engine::Component {
public:
    engine::Vec2 in_side_touch_position{0, 0};  // zero while no finger is on it
    bool draw_help = false;

    template <class V>
    void fields(V& v) {
        v("draw_help", draw_help);
    }
};
