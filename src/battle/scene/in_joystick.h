// The movement joystick of the battle HUD and a plain screen-fraction touch button.
// Both work in GUI pixels (y down from the top); a touch at (x, y) counts as (x, H - y).
#pragma once

#include <string>

#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class in_joystick : public engine::Component {
public:
    bool statical = false;  // fixed; when false a new touch re-centres it under the finger
    float min_magnitude = 0.6f;
    engine::Vec2 direction{0, 0};  // each axis in [-1, 1], y downward; zero inside the dead zone
    float radius_min = 1;          // knob travel, units of scale
    float radius_max = 3;          // capture radius while free, units of scale
    float size_diff = 1;
    float alpha = 1;
    int depth = 0;
    engine::Texture tex_joystick, tex_joystick_back;
    engine::Color normalColor = engine::Color::white();
    engine::Color pressedColor = engine::Color::gray();
    engine::Handle<engine::RectTransform> image;
    engine::Vec2 position1{0, 0};  // base centre, pixels
    engine::Vec2 position2{0, 0};  // knob centre, pixels
    engine::Vec2 touch_position{0, 0};
    engine::Vec2 in_side_touch_position{0, 0};  // the holding finger; zero while free
    engine::Vec2 joystick_position{0, 0};
    engine::Vec2 offset_position{0, 0};  // re-centring, screen fractions
    engine::Vec2 touch_pos{0, 0};
    float size1 = 0;
    float size2 = 0;
    float radius = 3;
    float scale = 0;
    bool pressed = false;
    engine::Handle<in_joystick> double_joystick;

    engine::Vec2 GetTouchPos() const { return in_side_touch_position; }
    /// Takes the first touch within the capture radius; the finger minus the base centre.
    engine::Vec2 IsPressed();

    void on_update() override;
    void on_enable() override;
    void on_disable() override;

    template <class V>
    void fields(V& v) {
        v("statical", statical)("min_magnitude", min_magnitude)("direction", direction)("radius_min", radius_min);
        v("radius_max", radius_max)("size_diff", size_diff)("alpha", alpha)("depth", depth);
        v("tex_joystick", tex_joystick)("tex_joystick_back", tex_joystick_back)("normalColor", normalColor);
        v("pressedColor", pressedColor)("image", image)("offset_position", offset_position);
        v("radius", radius)("double_joystick", double_joystick);
    }

private:
    void ShowImage(bool show);
};

/// A touch button placed in screen fractions and sized by the screen.
class in_button : public engine::Component {
public:
    bool draw_text = false;
    std::string text;
    WidgetStyle gui_style_0;
    engine::Texture image;
    bool pressed = false;
    bool downPressed = false;
    engine::Vec2 pointPressed{0, 0};  // the touch's point as the input reports it

    bool IsPressed() const { return pressed; }
    bool IsDownPressed() const { return downPressed; }
    engine::Vec2 GetPointPressed() const { return pointPressed; }
    engine::Vec2 GetCenter() const;
    engine::Vec2 GetSize() const;
    engine::Rect GetPixelInset() const;

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("draw_text", draw_text)("text", text)("gui_style_0", gui_style_0)("image", image);
    }
};
