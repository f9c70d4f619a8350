// The battle HUD's attack stick: a touch that begins on it is held while the
// finger stays in the hold radius, giving a direction past a dead zone and,
// after an optional hold time, the pressed state.
#pragma once

#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class gui_button_fire : public engine::Component {
public:
    float radius_min = 1;
    float radius_max = 3;
    float alpha = 1;  // not used
    float press_timer_max = 0;
    int depth = 0;                                       // not used
    engine::Texture tex_joystick;                        // not used
    engine::Color normalColor = engine::Color::white();  // not used
    engine::Color pressedColor = engine::Color::gray();  // not used
    engine::Handle<engine::RectTransform> image;
    bool pressed = false;
    bool pressed_end = false;
    bool down_pressed = false;
    bool can_pressed = false;
    bool start_pressed = false;
    engine::Vec2 kick_direction{0, 0};
    engine::Vec2 in_side_touch_position{0, 0};
    float size1 = 0;
    float radius = 0;
    float scale = 0;
    float press_timer = 0;
    engine::Vec2 position1{0, 0};
    engine::Vec2 position2{0, 0};
    engine::Vec2 touch_position{0, 0};
    engine::Vec2 joystick_position{0, 0};

    engine::Vec2 GetTouchPos() const { return in_side_touch_position; }
    /// Timed check that keeps `can_pressed` equal to whether the stick is active.
    void CheckPressed();

    void on_start() override;
    void on_update() override;
    void on_enable() override;
    void on_disable() override;

    template <class V>
    void fields(V& v) {
        v("radius_min", radius_min)("radius_max", radius_max)("alpha", alpha)("press_timer_max",
                                                                              press_timer_max);
        v("depth", depth)("tex_joystick", tex_joystick)("normalColor", normalColor)("pressedColor",
                                                                                    pressedColor);
        v("image", image)("pressed", pressed)("pressed_end", pressed_end)("down_pressed", down_pressed);
        v("can_pressed", can_pressed)("start_pressed", start_pressed)("kick_direction", kick_direction);
        v("in_side_touch_position", in_side_touch_position)("size1", size1)("radius", radius)("scale", scale);
        v("press_timer", press_timer)("position1", position1)("position2", position2);
        v("touch_position", touch_position)("joystick_position", joystick_position);
    }
    static void methods(engine::Methods<gui_button_fire>& m) {
        m.add("CheckPressed", &gui_button_fire::CheckPressed);
    }

private:
    engine::Vec2 TouchStep();
    void ResetTouch();
    void ShowKnob(bool show);
};
