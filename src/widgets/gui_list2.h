// Lists with icons and bars: gui_list2 (an icon and three texts per cell) and
// gui_list_bar (a coloured name, a value bar and the value per row).
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/widget_records.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"
#include "widgets/window_host.h"

class sc_info;
class sc_gui_setting_font;

class gui_list2 : public engine::Component {
public:
    int index = 0;
    float font_size = 1;
    float font_size2 = 1;
    float font_size3 = 1;
    float shadow_size = 0.3f;
    engine::Vec2 scale{0, 0};  // x: columns; y: rows, recomputed every pass
    engine::Vec2 slot_size{0.1f, 0.1f};
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    engine::Vec2 pixel_slot_size{0, 0};
    engine::Vec2 scrollPosition{0, 0};
    bool shadow = false;
    bool draw_texture = true;
    engine::Texture texture;
    engine::Texture texture_select;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    WidgetStyle gui_style_text_0;
    WidgetStyle gui_style_text_1;
    WidgetStyle gui_style_text_2;
    engine::Handle<sc_info> script_info;
    engine::Handle<WindowHost> script_windows;         // the battle manager: taps report here first
    engine::Handle<WindowHost> script_global_windows;  // the campaign manager: taps report here otherwise
    std::vector<engine::Texture> texture_icon;
    std::vector<std::string> text_0;  // its length is the row count
    std::vector<std::string> text_1;  // one entry per row of text_0
    std::vector<std::string> text_2;
    std::vector<engine::Color> colors;  // colour of the second text
    int select_num = 0;
    int select_index = 0;
    engine::Vec2 temp_scroll_size{0, 0};
    engine::Rect rect;
    ClassUpdateScroll update_scroll;

    void Reset();
    void UpdateScroll();
    void on_update() override { UpdateScroll(); }
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("index", index)("font_size", font_size)("font_size2", font_size2)("font_size3", font_size3);
        v("shadow_size", shadow_size)("scale", scale)("slot_size", slot_size)("scroll_size", scroll_size);
        v("back_round_size", back_round_size)("pixel_position", pixel_position)("pixel_size", pixel_size);
        v("pixel_slot_size", pixel_slot_size)("scrollPosition", scrollPosition)("shadow", shadow);
        v("draw_texture", draw_texture)("texture", texture)("texture_select", texture_select);
        v("skin_0", skin_0)("res_skin_0", res_skin_0)("gui_style_text_0", gui_style_text_0);
        v("gui_style_text_1", gui_style_text_1)("gui_style_text_2", gui_style_text_2);
        v("script_info", script_info)("script_windows", script_windows);
        v("script_global_windows", script_global_windows)("texture_icon", texture_icon)("text_0", text_0);
        v("text_1", text_1)("text_2", text_2)("colors", colors)("select_num", select_num);
        v("select_index", select_index)("temp_scroll_size", temp_scroll_size)("rect", rect);
        v("update_scroll", update_scroll);
    }

    static void methods(engine::Methods<gui_list2>& m) {
        m.add("Reset", &gui_list2::Reset);
        m.add("UpdateScroll", &gui_list2::UpdateScroll);
    }
};

/// Reports to nobody: the holder polls select and select_num.
class gui_list_bar : public engine::Component {
public:
    /// A value below −kBarBand shows red, above kBarBand green, else yellow.
    static constexpr int kBarBand = 33;

    int index = 0;
    float font_size = 1;
    float shadow_size = 0.3f;
    float step = 0;  // gap between rows, fraction of H
    engine::Vec2 scale{0, 0};
    engine::Vec2 slot_size{0.1f, 0.1f};
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 scrollPosition{0, 0};
    engine::Vec2 text_pos{0, 0};   // tenths of (W, H)
    engine::Vec2 text_pos1{0, 0};  // tenths of (W, H)
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    bool shadow = false;
    bool box = false;
    engine::Texture texture;
    engine::Texture texture_select;
    engine::Texture texture_bar_0;  // fill
    engine::Texture texture_bar_1;  // frame over the fill
    ResourcesTexture res_texture;
    ResourcesTexture res_texture_select;
    ResourcesTexture res_texture_bar_0;
    ResourcesTexture res_texture_bar_1;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    WidgetStyle gui_style_text;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_gui_setting_font> font_setting;
    std::vector<ClassGUIListBar> element;
    int select_num = 0;
    int select_index = 0;
    bool select = false;  // set by a tap; the holder clears it
    engine::Vec2 temp_scroll_size{0, 0};
    engine::Rect rect;
    ClassUpdateScroll update_scroll;

    /// The bar's colour for a value.
    static engine::Color BarColor(int value);

    /// Empties element in place.
    void Reset();
    void UpdateScroll();
    void on_update() override { UpdateScroll(); }
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("index", index)("font_size", font_size)("shadow_size", shadow_size)("step", step)("scale", scale);
        v("slot_size", slot_size)("scroll_size", scroll_size)("back_round_size", back_round_size);
        v("scrollPosition", scrollPosition)("text_pos", text_pos)("text_pos1", text_pos1);
        v("pixel_position", pixel_position)("pixel_size", pixel_size)("shadow", shadow)("box", box);
        v("texture", texture)("texture_select", texture_select)("texture_bar_0", texture_bar_0);
        v("texture_bar_1", texture_bar_1)("res_texture", res_texture)("res_texture_select",
                                                                      res_texture_select);
        v("res_texture_bar_0", res_texture_bar_0)("res_texture_bar_1", res_texture_bar_1);
        v("skin_0", skin_0)("res_skin_0", res_skin_0)("gui_style_text", gui_style_text);
        v("script_info", script_info)("font_setting", font_setting)("element", element);
        v("select_num", select_num)("select_index", select_index)("select", select);
        v("temp_scroll_size", temp_scroll_size)("rect", rect)("update_scroll", update_scroll);
    }

    static void methods(engine::Methods<gui_list_bar>& m) {
        m.add("Reset", &gui_list_bar::Reset);
        m.add("UpdateScroll", &gui_list_bar::UpdateScroll);
    }
};
