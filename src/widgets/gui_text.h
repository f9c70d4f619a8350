// The older plain text label: a text over an optional black shadow copy.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

// Declares a label that keeps its settings and its layout results side by side: on_update
// overwrites size, center_pos, position, scale and rect from the transform, and on_gui reads rect
// and scale, so a value put into those five by hand lasts only until the next update.
class gui_text : public engine::Component {
public:
    std::string text;
    bool proporce = false;
    bool center = false;
    bool Shadow = false;
    bool front = false;  // not used
    float font_size = 0;
    float shadow_size = 0.3f;
    int depth = 0;
    WidgetStyle gui_style;
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    engine::Vec2 position{0, 0};
    float scale = 0;
    engine::Rect rect;

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("text", text)("proporce", proporce)("center", center)("Shadow", Shadow)("front", front);
        v("font_size", font_size)("shadow_size", shadow_size)("depth", depth)("gui_style", gui_style);
        v("size", size)("center_pos", center_pos)("position", position)("scale", scale)("rect", rect);
    }
};
