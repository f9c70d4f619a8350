// Name lists: gui_list (a grid of names with per-name colours), gui_list_box (the
// same over ClassGUIList rows) and gui_list_simple (a display-only column of
// coloured lines). Holders fill the rows and poll select_num with selected/select.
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

class gui_list : public engine::Component {
public:
    int index = 0;
    float font_size = 1;
    float shadow_size = 0.3f;
    engine::Vec2 scale{0, 0};  // x: columns (at least 1); y: rows, recomputed every pass
    engine::Vec2 slot_size{0.1f, 0.1f};
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    engine::Vec2 pixel_slot_size{0, 0};
    engine::Vec2 scrollPosition{0, 0};
    bool shadow = false;
    bool draw_texture = true;
    bool box_select = true;
    bool selected = false;  // set by a tap; the holder clears it
    engine::Texture texture;
    engine::Texture texture_select;
    ResourcesTexture res_texture;
    ResourcesTexture res_texture_select;
    WidgetStyle gui_style_text;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    engine::Color select_color = engine::Color::white();
    engine::Handle<sc_info> script_info;
    engine::Handle<WindowHost> script_windows;         // the battle manager: taps report here first
    engine::Handle<WindowHost> script_global_windows;  // the campaign manager: taps report here otherwise
    engine::Handle<sc_gui_setting_font> font_setting;
    std::vector<std::string> names;
    std::vector<engine::Color> colors;  // may be shorter than names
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
        v("index", index)("font_size", font_size)("shadow_size", shadow_size)("scale", scale);
        v("slot_size", slot_size)("scroll_size", scroll_size)("back_round_size", back_round_size);
        v("pixel_position", pixel_position)("pixel_size", pixel_size)("pixel_slot_size", pixel_slot_size);
        v("scrollPosition", scrollPosition)("shadow", shadow)("draw_texture", draw_texture);
        v("box_select", box_select)("selected", selected)("texture", texture)("texture_select",
                                                                              texture_select);
        v("res_texture", res_texture)("res_texture_select", res_texture_select)("gui_style_text",
                                                                                gui_style_text);
        v("skin_0", skin_0)("res_skin_0", res_skin_0)("select_color", select_color);
        v("script_info", script_info)("script_windows", script_windows);
        v("script_global_windows", script_global_windows)("font_setting", font_setting)("names", names);
        v("colors", colors)("select_num", select_num)("select_index", select_index);
        v("temp_scroll_size", temp_scroll_size)("rect", rect)("update_scroll", update_scroll);
    }

    static void methods(engine::Methods<gui_list>& m) {
        m.add("Reset", &gui_list::Reset);
        m.add("UpdateScroll", &gui_list::UpdateScroll);
    }
};

class gui_list_box : public engine::Component {
public:
    int index = 0;
    float font_size = 1;
    float shadow_size = 0.3f;
    engine::Vec2 scale{0, 0};
    engine::Vec2 slot_size{0.1f, 0.1f};
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    engine::Vec2 scrollPosition{0, 0};
    bool shadow = false;
    bool box = false;  // the background as a plain box
    engine::Texture texture;
    engine::Texture texture_select;
    ResourcesTexture res_texture;
    ResourcesTexture res_texture_select;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    WidgetStyle gui_style_text;
    engine::Color select_color = engine::Color::white();
    engine::Handle<sc_info> script_info;
    engine::Handle<WindowHost> script_windows;         // the battle manager: taps report here first
    engine::Handle<WindowHost> script_global_windows;  // the campaign manager: taps report here otherwise
    engine::Handle<sc_gui_setting_font> font_setting;
    std::vector<ClassGUIList> element;
    int select_num = 0;
    int select_index = 0;
    bool select = false;  // set by a tap; the holder clears it
    engine::Vec2 temp_scroll_size{0, 0};
    engine::Rect rect;
    ClassUpdateScroll update_scroll;

    /// Empties element in place: a holder's reference to it stays valid.
    void Reset();
    void UpdateScroll();
    void on_update() override { UpdateScroll(); }
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("index", index)("font_size", font_size)("shadow_size", shadow_size)("scale", scale);
        v("slot_size", slot_size)("scroll_size", scroll_size)("back_round_size", back_round_size);
        v("pixel_position", pixel_position)("pixel_size", pixel_size)("scrollPosition", scrollPosition);
        v("shadow", shadow)("box", box)("texture", texture)("texture_select", texture_select);
        v("res_texture", res_texture)("res_texture_select", res_texture_select)("skin_0", skin_0);
        v("res_skin_0", res_skin_0)("gui_style_text", gui_style_text)("select_color", select_color);
        v("script_info", script_info)("script_windows", script_windows);
        v("script_global_windows", script_global_windows)("font_setting", font_setting)("element", element);
        v("select_num", select_num)("select_index", select_index)("select", select);
        v("temp_scroll_size", temp_scroll_size)("rect", rect)("update_scroll", update_scroll);
    }

    static void methods(engine::Methods<gui_list_box>& m) {
        m.add("Reset", &gui_list_box::Reset);
        m.add("UpdateScroll", &gui_list_box::UpdateScroll);
    }
};

/// Display only: no taps and no touch scrolling, only its scroll bars move it.
class gui_list_simple : public engine::Component {
public:
    int depth = 0;
    float alpha = 1;
    float font_size = 1;
    float shadow_size = 0.3f;
    float slot_step = 0;  // gap between rows, fraction of H
    engine::Vec2 slot_size{0.1f, 0.1f};
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 scrollPosition{0, 0};
    bool shadow = false;
    engine::Texture texture;
    engine::Texture texture_select;
    std::string sound;
    engine::Color color = engine::Color::white();  // tint of the row boxes
    engine::Handle<engine::SkinAsset> skin_0;
    WidgetStyle gui_style_text;
    engine::Handle<sc_info> script_info;
    engine::Handle<WindowHost> script_windows;         // the battle manager: taps report here first
    engine::Handle<WindowHost> script_global_windows;  // the campaign manager: taps report here otherwise
    std::vector<ClassGLS> element;
    int select_num = 0;
    int select_index = 0;

    void Reset();
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("depth", depth)("alpha", alpha)("font_size", font_size)("shadow_size", shadow_size);
        v("slot_step", slot_step)("slot_size", slot_size)("scroll_size", scroll_size);
        v("back_round_size", back_round_size)("scrollPosition", scrollPosition)("shadow", shadow);
        v("texture", texture)("texture_select", texture_select)("sound", sound)("color", color);
        v("skin_0", skin_0)("gui_style_text", gui_style_text)("script_info", script_info);
        v("script_windows", script_windows)("script_global_windows", script_global_windows);
        v("element", element)("select_num", select_num)("select_index", select_index);
    }

    static void methods(engine::Methods<gui_list_simple>& m) { m.add("Reset", &gui_list_simple::Reset); }
};
