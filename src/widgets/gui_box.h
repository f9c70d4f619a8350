// The boxed label: an optional skin box behind a text with a shadow copy, used by
// windows and menus as a caption box.
#pragma once

#include <string>

#include "data/assets_holders.h"
#include "data/functions.h"
#include "engine/assets.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

// Declares the boxed label's settings together with the layout it derives from them. on_update
// writes scale, position, size, center_pos, font_pos and rect, and on_gui reads several of them,
// so a layout must have run before the first draw. Values written to these by hand are overwritten
// by the next update.
class gui_scroll_window;
class sc_gui_setting_font;

class gui_box : public engine::Component {
public:
    EnumGuiAxis axis = EnumGuiAxis::xy;
    // Also picks the unit of offset_position: scale units when true, screen fractions when false.
    bool proporce = false;
    bool center = false;
    bool Shadow = false;        // text shadow
    bool shadow_label = false;  // box shadow
    bool box = true;
    float shadow_size = 0.3f;
    // Goes through ResolveText with shadow_size and font_setting; drawing uses the sizes that call
    // returns.
    float font_size = 0;
    // The text does not follow it: its main colour is opaque white.
    float alpha = 1;  // opacity of the box
    int depth = 0;
    std::string text;
    engine::Vec2 font_position{0, 0};
    engine::Vec2 offset_position{0, 0};
    // Handed to WrapBox with the box size before the text is drawn.
    engine::Vec2 text_max_size{0, 0};
    engine::Vec2 pixel_position{0, 0};
    // Added after scaling, so it stays the same number of pixels on any screen.
    engine::Vec2 pixel_size{0, 0};
    engine::Color color = engine::Color::white();
    engine::Color color_shadow = engine::Color::black();
    WidgetStyle gui_style;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    engine::Handle<gui_scroll_window> scroll_window;
    engine::Handle<sc_gui_setting_font> font_setting;
    // Copied from scroll_window on each update while that handle is set.
    engine::Vec2 global_position{0, 0};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    engine::Vec2 font_pos{0, 0};
    float scale = 0;
    engine::Rect rect;

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("axis", axis)("proporce", proporce)("center", center)("Shadow", Shadow)("shadow_label",
                                                                                  shadow_label);
        v("box", box)("shadow_size", shadow_size)("font_size", font_size)("alpha", alpha)("depth", depth);
        v("text", text)("font_position", font_position)("offset_position", offset_position);
        v("text_max_size", text_max_size)("pixel_position", pixel_position)("pixel_size", pixel_size);
        v("color", color)("color_shadow", color_shadow)("gui_style", gui_style)("skin_0", skin_0);
        v("res_skin_0", res_skin_0)("scroll_window", scroll_window)("font_setting", font_setting);
        v("global_position", global_position)("position", position)("size", size)("center_pos", center_pos);
        v("font_pos", font_pos)("scale", scale)("rect", rect);
    }
};
