// The kit's screen label: an optional picture (tinted, rotatable, with a drop
// shadow) and a text over its shadow copy, laid out like the touch button.
#pragma once

#include <string>

#include "data/assets_holders.h"
#include "data/functions.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

// Keeps the label's settings side by side with the values its layout computes from them. on_update
// turns placement, offsets and scale into a rectangle and a text position, and on_gui reads those
// back to draw. The visitor in fields() lists both groups, so computed values are visited along
// with the settings.
class gui_scroll_window;
class sc_gui_setting_font;

// The members position, size, center_pos, font_pos, scale_temp and rect are rewritten by each
// update. To move or resize the label, change the placement, offsets or scale instead.
class gui_label : public engine::Component {
public:
    engine::Texture texture;
    ResourcesTexture res_texture;
    // When set, offset_position is multiplied by the screen scale; otherwise it is a fraction of
    // the screen, so 0.1 on a width of 1000 moves the label by 100 pixels.
    bool proporce = false;
    bool center = false;
    bool Shadow = false;
    // Applies to the picture, while Shadow applies to the text.
    bool shadow_label = false;
    // When set, the anchor follows from orintation and the size alone, and center is ignored.
    bool set_orintation = false;
    bool fixed_width = false;   // width from the scale alone, whatever proporce and pixel_size say
    bool fixed_height = false;  // the same for the height
    EnumOrintation orintation = EnumOrintation::center;
    EnumGuiAxis axis = EnumGuiAxis::xy;
    float font_size = 0;
    float shadow_size = 0.3f;
    float rotate = 0;
    float rotate_speed = 0;
    float alpha = 1;
    float alpha_text = 1;
    float scale = 1;  // size factor
    int depth = 0;
    std::string text;
    std::string text_shadow;  // empty: the shadow shows `text`
    engine::Vec2 font_position{0, 0};
    engine::Vec2 offset_position{0, 0};
    engine::Vec2 text_max_size{0, 0};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    engine::Color color = engine::Color::white();
    engine::Color color_shadow = engine::Color::black();
    WidgetStyle gui_style;
    engine::Handle<gui_scroll_window> scroll_window;
    engine::Handle<sc_gui_setting_font> font_setting;
    // Shifts the whole label. Overwritten on update while scroll_window is set, otherwise left as
    // given.
    engine::Vec2 global_position{0, 0};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    engine::Vec2 font_pos{0, 0};
    float scale_temp = 0;  // the screen scale
    engine::Rect rect;

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("texture", texture)("res_texture", res_texture)("proporce", proporce)("center", center);
        v("Shadow", Shadow)("shadow_label", shadow_label)("set_orintation", set_orintation);
        v("fixed_width", fixed_width)("fixed_height", fixed_height)("orintation", orintation)("axis", axis);
        v("font_size", font_size)("shadow_size", shadow_size)("rotate", rotate)("rotate_speed", rotate_speed);
        v("alpha", alpha)("alpha_text", alpha_text)("scale", scale)("depth", depth)("text", text);
        v("text_shadow", text_shadow)("font_position", font_position)("offset_position", offset_position);
        v("text_max_size", text_max_size)("pixel_position", pixel_position)("pixel_size", pixel_size);
        v("color", color)("color_shadow", color_shadow)("gui_style", gui_style)("scroll_window",
                                                                                scroll_window);
        v("font_setting", font_setting)("global_position", global_position)("position", position);
        v("size", size)("center_pos", center_pos)("font_pos", font_pos)("scale_temp", scale_temp)("rect",
                                                                                                  rect);
    }

private:
    engine::Vec2 GetOrintation(engine::Vec2 size) const;
};
