// The swipe attack area of the battle HUD: a finger put down inside it starts a
// swipe, its travel gives the direction of the next swing and holding it down
// attacks. An arrow follows the finger from where it went down.
#pragma once

#include "engine/canvas.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class gui_attack_area : public engine::Component {
public:
    engine::Handle<engine::RectTransform> area;  // the help shown over the area
    engine::Handle<engine::RectTransform> arrow;
    engine::Handle<engine::RectTransform> arrow_point;
    bool pressed = false;       // the finger has been down press_timer_max
    bool down_pressed = false;  // a finger is tracked this frame
    bool draw_help = false;
    float press_timer_max = 0.2f;
    float radius_max = 1;  // swipe threshold, tenths of the scale
    engine::Vec2 kick_direction{0, 0};  // GUI coordinates, zero below the threshold
    bool draw_arrow = false;
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 touch_position{0, 0};         // screen coordinates, y up
    engine::Vec2 touch_invert_position{0, 0};  // GUI coordinates, y down
    engine::Vec2 start_position{0, 0};         // screen coordinates
    engine::Vec2 delta{0, 0};
    int press_count = 0;
    int touch_id = 0;
    float scale = 0;
    float press_timer = 0;
    engine::Rect rect;
    engine::Vec2 in_side_touch_position{0, 0};  // the tracked finger, GUI; zero while none

    /// Drops a tracked swipe; the same finger is not picked up again until it goes down anew.
    void Reset();

    void on_start() override;
    void on_update() override;
    void on_disable() override;

    template <class V>
    void fields(V& v) {
        v("area", area)("arrow", arrow)("arrow_point", arrow_point)("pressed", pressed);
        v("down_pressed", down_pressed)("draw_help", draw_help)("press_timer_max", press_timer_max);
        v("radius_max", radius_max)("press_count", press_count);
    }
    static void methods(engine::Methods<gui_attack_area>& m) { m.add("Reset", &gui_attack_area::Reset); }

private:
    void TouchScan();
    void StartArrow(engine::Vec2 _position);
    void EndArrow();
};
