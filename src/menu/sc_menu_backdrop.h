// The living backdrop behind the menu windows: a camera gliding forward and
// wrapping, a camera swaying left and right, and a strip of ground and blocks that
// scrolls past and recycles its pieces. The camp fire's flicker is sc_menu_controll's.
#pragma once

#include <vector>

#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/scene.h"

class sc_menu_camera : public engine::Component {
public:
    static constexpr float kWrap = 200;  // z at which the camera jumps back by this much

    float speed = 5;  // units per second along world z

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("speed", speed);
    }
};

class sc_menu_camera2 : public engine::Component {
public:
    bool animate = true;
    float start_angle = 0;  // degrees about y, taken before the first frame
    float offset = 15;      // amplitude in degrees
    float speed = 0.2f;     // radians of the sway per second of game time

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("animate", animate)("start_angle", start_angle)("offset", offset)("speed", speed);
    }
};

class sc_menu_location : public engine::Component {
public:
    static constexpr float kRecycleZ = -50;    // a piece past this is recycled
    static constexpr float kGroundLength = 50;  // the ground jumps ahead by its own length
    static constexpr float kBlockRestartZ = 150;

    float speed = 10;  // units per second toward negative z
    engine::Handle<engine::GameObject> ground;
    std::vector<engine::Handle<engine::GameObject>> block;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("speed", speed)("ground", ground)("block", block);
    }
};
