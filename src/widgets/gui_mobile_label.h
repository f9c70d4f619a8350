// One-line text entry: background, placeholder while empty, and the platform text field.
#pragma once

#include <string>

#include "data/assets_holders.h"
#include "data/functions.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

// Declares a text entry component that keeps its settings and its derived layout values side by
// side as public members. on_update fills the derived values from the settings and the object's
// placement, and on_gui draws from them. The fields template hands both groups to a visitor by
// name, so a new member reaches a visitor only if it is listed there too.
class gui_scroll_window;
class sc_gui_setting_font;

class gui_mobile_label : public engine::Component {
public:
    engine::Texture texture;
    EnumGuiAxis axis = EnumGuiAxis::none;
    EnumGuiAxis axis_position = EnumGuiAxis::none;
    bool proporce = false;
    bool center = false;
    bool Shadow = false;
    bool draw_box = false;
    // When false the field is still drawn, but text keeps its value.
    bool edit = true;
    float alpha = 1;
    float font_size = 0;
    float shadow_size = 0.3f;
    float offset = 0;  // inner margin, hundredths of the scale
    int depth = 0;
    int max_symbols = 20;
    std::string text;
    std::string text_default;
    // Fraction of the box size by which the text moves: 0.1 in x shifts it 30 pixels in a 300 wide
    // box.
    engine::Vec2 font_position{0, 0};
    // Fractions of the area inside the margin, written to the style as its fixed size. Read only
    // when the style wraps words.
    engine::Vec2 text_max_size{0, 0};
    // Plain pixels added after scaling, so the shift is the same on every screen size.
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    WidgetStyle gui_style;
    engine::Handle<engine::SkinAsset> gui_skin;
    ResourcesSkin res_skin;
    engine::Handle<gui_scroll_window> scroll_window;
    engine::Handle<sc_gui_setting_font> font_setting;
    engine::Color color = engine::Color::white();
    // Overwritten on each update; to move the box, change the placement or pixel_position.
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    engine::Vec2 font_pos{0, 0};
    engine::Vec2 temp_scale{0, 0};
    engine::Vec2 temp_scale_position{0, 0};
    float scale = 0;
    float offset_text = 0;
    engine::Rect rect;
    engine::Rect rect_text;

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("texture", texture)("axis", axis)("axis_position", axis_position)("proporce", proporce);
        v("center", center)("Shadow", Shadow)("draw_box", draw_box)("edit", edit)("alpha", alpha);
        v("font_size", font_size)("shadow_size", shadow_size)("offset", offset)("depth", depth);
        v("max_symbols", max_symbols)("text", text)("text_default", text_default);
        v("font_position", font_position)("text_max_size", text_max_size)("pixel_position", pixel_position);
        v("pixel_size", pixel_size)("gui_style", gui_style)("gui_skin", gui_skin)("res_skin", res_skin);
        v("scroll_window", scroll_window)("font_setting", font_setting)("color", color);
        v("position", position)("size", size)("center_pos", center_pos)("font_pos", font_pos);
        v("temp_scale", temp_scale)("temp_scale_position", temp_scale_position)("scale", scale);
        v("offset_text", offset_text)("rect", rect)("rect_text", rect_text);
    }
};
