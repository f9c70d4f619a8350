// Army lists: gui_units shows the groups of one map unit with portraits and the
// specialist role; gui_units2 any list of groups. Both show a strength bar and a
// badge with the number of soldiers ready for promotion.
#pragma once

#include <functional>

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/records_units.h"
#include "data/widget_records.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"
#include "widgets/window_host.h"

class sc_info;
class sc_language;
class sc_gui_setting_font;

/// Layout, strength bar and promotion badge shared by both army lists.
class gui_units_base : public engine::Component {
public:
    float font_size = 1;
    float shadow_size = 0.3f;
    float icon_border = 10;  // pixels around the portrait and at both ends of the bar
    float bar_scale = 0.1f;  // bar height, fraction of the row height
    engine::Vec2 slot_size{0.1f, 0.1f};
    engine::Vec2 scroll_size{0.1f, 0.1f};  // a 0 part hides that bar
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};  // also widens and heightens every row
    engine::Vec2 scrollPosition{0, 0};
    bool draw_box = true;
    bool shadow = false;
    engine::Texture texture;
    engine::Texture texture_select;
    engine::Texture level_up;
    engine::Texture texture_bar;
    ResourcesTexture res_texture;
    ResourcesTexture res_texture_select;
    ResourcesTexture res_level_up;
    WidgetStyle gui_style_text;
    WidgetStyle gui_style_text2;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    engine::Color select_color = engine::Color::white();
    engine::Color bar_color = engine::Color::white();
    engine::Color bar_color_yellow{1, 0.922f, 0.016f, 1};
    engine::Color bar_color_red{1, 0, 0, 1};
    engine::Color bar_color_back = engine::Color::black();
    engine::Handle<sc_info> script_info;
    engine::Handle<WindowHost> script_windows;  // the battle manager: taps report here first
    engine::Handle<sc_language> language;
    engine::Handle<WindowHost> script_global_windows;  // the campaign manager: taps report here otherwise
    engine::Handle<sc_gui_setting_font> font_setting;
    int select_num = 0;
    int select_index = 0;
    engine::Vec2 position_temp{0, 0};
    engine::Vec2 size_temp{0, 0};
    engine::Vec2 slot_size_temp{0, 0};
    engine::Vec2 scroll_size_temp{0, 0};
    engine::Vec2 back_round_size_temp{0, 0};
    engine::Rect rect_temp;
    engine::Rect rect_without_scroll_temp;
    engine::Rect rect_back_temp;
    engine::Rect rect_level_up;
    float shadow_size_temp = 0;
    float move_delta = 0;
    float move_delta_temp = 0;
    ClassUpdateScroll update_scroll;

    /// Soldiers of the group ready for promotion: experience ÷ experience_max, within 0..count.
    static int PromotableCount(const ClassGlobalTypeUnit& group);
    /// The group's unit type, or none without campaign data or with a bad address.
    const ClassGlobalUnit* UnitType(const ClassGlobalTypeUnit& group) const;
    /// Fit share of the group, or a character's health share, within [0, 1].
    float Strength(const ClassGlobalTypeUnit& group) const;
    /// The bar colour for a strength share.
    engine::Color StrengthColor(float ratio) const;

    void UpdateScroll();
    void on_update() override;

protected:
    struct Badge {
        bool shows = false;
        bool named = false;  // green and without a number
    };
    void ComputeFrame();
    void DrawBar(engine::Gui& gui, const ClassGlobalTypeUnit& group, int row) const;
    void DrawBadge(engine::Gui& gui, const ClassGlobalTypeUnit& group, int row, Badge badge,
                   const engine::Texture& picture);
};

class gui_units : public gui_units_base {
public:
    int index = 0;
    bool scroll_hor = false;  // always show the horizontal bar
    bool scroll_ver = false;  // always show the vertical bar
    int global_unit = -1;     // the map unit shown: its index in sc_info.global_unit; -1 none
    // The list its window shows instead, when it shows one that is not a map unit.
    std::function<const ClassGlobalMapUnit*()> shown;
    engine::Rect rect_icon;

    void Reset();
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("index", index)("font_size", font_size)("shadow_size", shadow_size)("icon_border", icon_border);
        v("bar_scale", bar_scale)("slot_size", slot_size)("scroll_size", scroll_size);
        v("back_round_size", back_round_size)("pixel_position", pixel_position)("pixel_size", pixel_size);
        v("scrollPosition", scrollPosition)("draw_box", draw_box)("shadow", shadow)("scroll_hor", scroll_hor);
        v("scroll_ver", scroll_ver)("texture", texture)("texture_select", texture_select)("level_up",
                                                                                          level_up);
        v("texture_bar", texture_bar)("res_texture", res_texture)("res_texture_select", res_texture_select);
        v("res_level_up", res_level_up)("gui_style_text", gui_style_text)("gui_style_text2", gui_style_text2);
        v("skin_0", skin_0)("res_skin_0", res_skin_0)("select_color", select_color)("bar_color", bar_color);
        v("bar_color_yellow", bar_color_yellow)("bar_color_red", bar_color_red)("bar_color_back",
                                                                                bar_color_back);
        v("script_info", script_info)("script_windows", script_windows)("language", language);
        v("script_global_windows", script_global_windows)("font_setting", font_setting);
        v("global_unit", global_unit)("select_num", select_num)("select_index", select_index);
        v("position_temp", position_temp)("size_temp", size_temp)("slot_size_temp", slot_size_temp);
        v("scroll_size_temp", scroll_size_temp)("back_round_size_temp", back_round_size_temp);
        v("rect_temp", rect_temp)("rect_without_scroll_temp", rect_without_scroll_temp);
        v("rect_back_temp", rect_back_temp)("rect_level_up", rect_level_up)("rect_icon", rect_icon);
        v("shadow_size_temp", shadow_size_temp)("move_delta", move_delta)("move_delta_temp", move_delta_temp);
        v("update_scroll", update_scroll);
    }

    static void methods(engine::Methods<gui_units>& m) {
        m.add("Reset", &gui_units::Reset);
        m.add("UpdateScroll", &gui_units::UpdateScroll);
    }

private:
    /// The map unit shown, or none.
    const ClassGlobalMapUnit* Army() const;
};

class gui_units2 : public gui_units_base {
public:
    std::vector<ClassGlobalTypeUnit> unit;  // the holder puts its list here after Reset
    bool selected = false;                  // set by a tap; the holder clears it

    /// Keeps `unit`: holders hand their own list after the reset.
    void Reset();
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("font_size", font_size)("shadow_size", shadow_size)("icon_border", icon_border);
        v("bar_scale", bar_scale)("slot_size", slot_size)("scroll_size", scroll_size);
        v("back_round_size", back_round_size)("pixel_position", pixel_position)("pixel_size", pixel_size);
        v("scrollPosition", scrollPosition)("draw_box", draw_box)("shadow", shadow)("texture", texture);
        v("texture_select", texture_select)("level_up", level_up)("texture_bar", texture_bar);
        v("res_texture", res_texture)("res_texture_select", res_texture_select)("res_level_up", res_level_up);
        v("skin_0", skin_0)("res_skin_0", res_skin_0)("gui_style_text", gui_style_text);
        v("gui_style_text2", gui_style_text2)("select_color", select_color)("bar_color", bar_color);
        v("bar_color_yellow", bar_color_yellow)("bar_color_red", bar_color_red)("bar_color_back",
                                                                                bar_color_back);
        v("script_info", script_info)("script_windows", script_windows)("language", language);
        v("script_global_windows", script_global_windows)("font_setting", font_setting)("unit", unit);
        v("select_num", select_num)("select_index", select_index)("selected", selected);
        v("position_temp", position_temp)("size_temp", size_temp)("slot_size_temp", slot_size_temp);
        v("scroll_size_temp", scroll_size_temp)("back_round_size_temp", back_round_size_temp);
        v("rect_temp", rect_temp)("rect_without_scroll_temp", rect_without_scroll_temp);
        v("rect_back_temp", rect_back_temp)("rect_level_up", rect_level_up);
        v("shadow_size_temp", shadow_size_temp)("move_delta", move_delta)("move_delta_temp", move_delta_temp);
        v("update_scroll", update_scroll);
    }

    static void methods(engine::Methods<gui_units2>& m) {
        m.add("Reset", &gui_units2::Reset);
        m.add("UpdateScroll", &gui_units2::UpdateScroll);
    }
};
