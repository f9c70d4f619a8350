// Value widgets of the touch kit: a filled bar with a caption and an integer slider.
#pragma once

#include <string>

#include "data/assets_holders.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class gui_scroll_window;
class sc_gui_setting_font;

/// A bar filled from the left in proportion to count_1 / count_0, with a caption.
class gui_bar : public engine::Component {
public:
    bool center = false;
    bool proporce = false;
    bool Shadow = false;
    bool front = false;  // the fill over the background
    float shadow_size = 0.3f;
    float font_size = 0;
    float alpha1 = 1;
    engine::Vec2 bar_scale{0, 0};  // inset of the fill, percent of the size per axis
    engine::Vec2 border{0, 0};     // further inset, pixels
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    int depth = 0;
    std::string text;
    float count_0 = 100;  // maximum
    float count_1 = 100;  // value
    engine::Texture texture;
    engine::Texture texture_back;
    ResourcesTexture res_texture;
    ResourcesTexture res_texture_back;
    WidgetStyle gui_style;
    engine::Handle<engine::SkinAsset> gui_skin;
    engine::Handle<engine::SkinAsset> gui_skin_back;
    ResourcesSkin res_skin;
    ResourcesSkin res_skin_back;
    engine::Color _color = engine::Color::white();
    engine::Color _color_back = engine::Color::white();
    engine::Handle<sc_gui_setting_font> font_setting;
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    float scale = 0;
    engine::Rect rect;   // whole bar
    engine::Rect rect1;  // fill

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("center", center)("proporce", proporce)("Shadow", Shadow)("front", front);
        v("shadow_size", shadow_size)("font_size", font_size)("alpha1", alpha1)("bar_scale", bar_scale);
        v("border", border)("pixel_position", pixel_position)("pixel_size", pixel_size)("depth", depth);
        v("text", text)("count_0", count_0)("count_1", count_1)("texture", texture);
        v("texture_back", texture_back)("res_texture", res_texture)("res_texture_back", res_texture_back);
        v("gui_style", gui_style)("gui_skin", gui_skin)("gui_skin_back", gui_skin_back)("res_skin", res_skin);
        v("res_skin_back", res_skin_back)("_color", _color)("_color_back", _color_back);
        v("font_setting", font_setting)("position", position)("size", size)("center_pos", center_pos);
        v("scale", scale)("rect", rect)("rect1", rect1);
    }

private:
    void DrawFill(engine::Gui& gui);
};

/// An integer slider: the engine's slider, truncated to whole steps and kept in min..max.
class gui_slider : public engine::Component {
public:
    int min = 0;
    int max = 100;
    int value = 0;
    bool proporce = false;
    bool center = false;
    bool Shadow = false;
    bool draw_value = true;  // the caption starts with the value
    bool fixed_height = true;
    bool fixed_width_thumb = true;
    bool fixed_height_thumb = true;
    bool proporce_thumb = false;
    float shadow_size = 0.3f;
    float font_size = 0;
    int depth = 0;
    engine::Vec2 font_position{0, 0};
    engine::Vec2 thumb_size{1, 1};
    WidgetStyle gui_style_text;
    engine::Handle<engine::SkinAsset> skin;
    ResourcesSkin res_skin;
    engine::Handle<gui_scroll_window> scroll_window;
    engine::Handle<sc_gui_setting_font> font_setting;
    std::string text;  // after the value
    engine::Vec2 position{0, 0};
    engine::Vec2 global_position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    engine::Vec2 font_pos{0, 0};
    float scale = 0;
    engine::Rect rect;

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("min", min)("max", max)("value", value)("proporce", proporce)("center", center)("Shadow", Shadow);
        v("draw_value", draw_value)("fixed_height", fixed_height)("fixed_width_thumb", fixed_width_thumb);
        v("fixed_height_thumb", fixed_height_thumb)("proporce_thumb", proporce_thumb);
        v("shadow_size", shadow_size)("font_size", font_size)("depth", depth)("font_position", font_position);
        v("thumb_size", thumb_size)("gui_style_text", gui_style_text)("skin", skin)("res_skin", res_skin);
        v("scroll_window", scroll_window)("font_setting", font_setting)("text", text)("position", position);
        v("global_position", global_position)("size", size)("center_pos", center_pos)("font_pos", font_pos);
        v("scale", scale)("rect", rect);
    }

    /// The engine slider's result as the value: truncated toward zero, then kept in min..max.
    static int StepValue(float raw, int min, int max);
};
