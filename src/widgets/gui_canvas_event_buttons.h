// Components that join canvas pictures to the touch logic: a canvas picture
// tested as a touch button, pointer-event flags, a spinning picture, a box that
// widens with its text and a holder of button rectangles.
#pragma once

#include <vector>

#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class gui_convas_button : public engine::Component {
public:
    bool pressed = false;
    bool down_pressed = false;
    bool pressing = false;
    bool activate = false;
    engine::Color color_normal;
    engine::Color color_pressing;
    engine::Vec2 touch_position{0, 0};
    engine::Vec2 in_side_touch_position{0, 0};
    bool pressing_old = false;
    engine::Rect rect;
    engine::Handle<engine::Image> image;
    engine::Handle<engine::RectTransform> canvas_transform;

    /// Switches the picture and this component on or off together.
    void Enabled(bool enabled);
    engine::Vec2 GetTouchPos() const { return in_side_touch_position; }

    void on_create() override;
    void on_late_update() override;

    template <class V>
    void fields(V& v) {
        v("pressed", pressed)("down_pressed", down_pressed)("pressing", pressing)("activate", activate);
        v("color_normal", color_normal)("color_pressing", color_pressing)("touch_position", touch_position);
        v("in_side_touch_position", in_side_touch_position)("pressing_old", pressing_old)("rect", rect);
        v("image", image)("canvas_transform", canvas_transform);
    }
    static void methods(engine::Methods<gui_convas_button>& m) {
        m.add("Enabled", &gui_convas_button::Enabled);
    }
};

/// A flag held by the canvas's pointer events.
class gui_button_ui : public engine::Component,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler,
                      public engine::PointerExitHandler {
public:
    bool pressed = false;

    void PressedFalse();

    void on_pointer_down(const engine::PointerEvent& e) override;
    void on_pointer_up(const engine::PointerEvent& e) override;
    void on_pointer_exit(const engine::PointerEvent& e) override;
    void on_enable() override;
    void on_disable() override;

    template <class V>
    void fields(V& v) {
        v("pressed", pressed);
    }
    static void methods(engine::Methods<gui_button_ui>& m) {
        m.add("PressedFalse", &gui_button_ui::PressedFalse);
    }
};

/// Two flags raised by scene-bound events, cleared after every frame.
class gui_canvas_button_event : public engine::Component {
public:
    bool pressed = false;
    bool down_pressed = false;

    void Pressed() { pressed = true; }
    void DownPressed() { down_pressed = true; }
    void on_late_update() override;

    template <class V>
    void fields(V& v) {
        v("pressed", pressed)("down_pressed", down_pressed);
    }
    static void methods(engine::Methods<gui_canvas_button_event>& m) {
        m.add("Pressed", &gui_canvas_button_event::Pressed);
        m.add("DownPressed", &gui_canvas_button_event::DownPressed);
    }
};

/// A canvas picture spinning about z.
class gui_convas_edit : public engine::Component {
public:
    float rotate = 0;  // degrees per second
    engine::Handle<engine::RectTransform> rect_transform;

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("rotate", rotate)("rect_transform", rect_transform);
    }
};

/// A box as wide as its text, never narrower than `minimal`.
class gui_convas_width_text : public engine::Component {
public:
    engine::Handle<engine::RectTransform> rect_transform;
    engine::Handle<engine::Text> text;
    float minimal = 0;
    float offset = 0;
    float scale = 1;
    float text_scale = 0;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("rect_transform", rect_transform)("text", text)("minimal", minimal)("offset", offset)("scale",
                                                                                                scale);
        v("text_scale", text_scale);
    }
};

/// Holds the rectangles of a layout's buttons for scene data.
class sc_convas : public engine::Component {
public:
    std::vector<engine::Handle<engine::RectTransform>> buttons;

    template <class V>
    void fields(V& v) {
        v("buttons", buttons);
    }
};
