// The older simple touch button: a skin button with a shadowed caption, laid
// out by the simple form (no anchors, offsets or scroll window).
#pragma once

#include <string>

#include "engine/fields.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class gui_button : public engine::Component {
public:
    bool proporce = false;
    bool center = false;
    bool Shadow = false;
    float shadow_size = 0.3f;  // plain pixels, not scaled
    float font_size = 0;
    engine::Vec2 font_pos{0, 0};  // not used
    WidgetStyle gui_style;
    WidgetStyle gui_style_text;
    std::string text;
    bool pressed = false;
    bool down_pressed = false;
    bool button_pressed = false;
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    float scale = 0;
    engine::Rect rect;

    void on_late_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("proporce", proporce)("center", center)("Shadow", Shadow)("shadow_size", shadow_size);
        v("font_size", font_size)("font_pos", font_pos)("gui_style", gui_style)("gui_style_text",
                                                                                gui_style_text);
        v("text", text)("pressed", pressed)("down_pressed", down_pressed)("button_pressed", button_pressed);
        v("position", position)("size", size)("center_pos", center_pos)("scale", scale)("rect", rect);
    }
};
