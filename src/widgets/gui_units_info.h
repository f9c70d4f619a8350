// Map-unit lists: whole armies one below the other, each a header with its name
// and soldier count, one line per group and an empty line, under a summary line.
// gui_units_info lists map objects and takes taps; gui_units_info2 lists records
// and only shows them.
#pragma once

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
class sc_global_unit;
class sc_gui_setting_font;

class gui_units_info : public engine::Component {
public:
    /// Texts of the table gwn_other used by the summary line.
    static constexpr int kTextCombatReady = 115, kTextAll = 13;

    float font_size = 1;
    float shadow_size = 0.3f;
    engine::Vec2 slot_size{0.1f, 0.1f};
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    engine::Vec2 scrollPosition{0, 0};
    bool shadow = false;
    bool draw_texture = true;
    engine::Texture texture;
    engine::Texture texture_button;
    engine::Texture texture_select;
    ResourcesTexture res_texture;
    ResourcesTexture res_texture_button;
    ResourcesTexture res_texture_select;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    WidgetStyle gui_style_text;
    engine::Color color_label = engine::Color::white();
    engine::Handle<sc_info> script_info;
    engine::Handle<WindowHost> script_windows;  // the battle manager: taps report here first
    engine::Handle<sc_language> language;
    engine::Handle<WindowHost> script_global_windows;  // the campaign manager: taps report here otherwise
    engine::Handle<sc_gui_setting_font> font_setting;
    std::vector<engine::Handle<sc_global_unit>> global_unit;
    int select_index = 0;
    int select_num = 0;
    int unit_count = 0;
    int unit_count_alive = 0;
    engine::Vec2 temp_scroll_size{0, 0};
    engine::Rect rect_slot_temp;
    engine::Rect rect;
    ClassUpdateScroll update_scroll;

    /// Header text: the name with "(count)", or "(fit/count)" when some are wounded.
    static std::string Header(const std::string& name, int alive, int count);

    void Reset();
    void UpdateScroll();
    void on_update() override { UpdateScroll(); }
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("font_size", font_size)("shadow_size", shadow_size)("slot_size", slot_size)("scroll_size",
                                                                                      scroll_size);
        v("back_round_size", back_round_size)("pixel_position", pixel_position)("pixel_size", pixel_size);
        v("scrollPosition", scrollPosition)("shadow", shadow)("draw_texture", draw_texture)("texture",
                                                                                            texture);
        v("texture_button", texture_button)("texture_select", texture_select)("res_texture", res_texture);
        v("res_texture_button", res_texture_button)("res_texture_select", res_texture_select);
        v("skin_0", skin_0)("res_skin_0", res_skin_0)("gui_style_text", gui_style_text);
        v("color_label", color_label)("script_info", script_info)("script_windows", script_windows);
        v("language", language)("script_global_windows", script_global_windows)("font_setting", font_setting);
        v("global_unit", global_unit)("select_index", select_index)("select_num", select_num);
        v("unit_count", unit_count)("unit_count_alive", unit_count_alive)("temp_scroll_size",
                                                                          temp_scroll_size);
        v("rect_slot_temp", rect_slot_temp)("rect", rect)("update_scroll", update_scroll);
    }

    static void methods(engine::Methods<gui_units_info>& m) {
        m.add("Reset", &gui_units_info::Reset);
        m.add("UpdateScroll", &gui_units_info::UpdateScroll);
    }

private:
    /// The army record of a listed map object; an empty record when it cannot be found.
    const ClassGlobalMapUnit& Record(const engine::Handle<sc_global_unit>& object) const;
};

/// Display only: no touch scrolling and no taps.
class gui_units_info2 : public engine::Component {
public:
    int index = 0;
    float font_size = 1;
    float shadow_size = 0.3f;
    engine::Vec2 slot_size{0.1f, 0.1f};
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 scrollPosition{0, 0};
    bool shadow = false;
    bool draw_texture = true;
    engine::Texture texture;
    engine::Texture texture_button;
    engine::Texture texture_select;
    engine::Handle<engine::SkinAsset> skin_0;
    WidgetStyle gui_style_text;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    std::vector<ClassGlobalMapUnit> global_unit;
    int select_num = 0;
    int unit_count = 0;

    /// A group line: its soldier kind, nation and count; a named character, who has
    /// no soldier kind, is shown by name instead.
    std::string GroupText(const ClassGlobalTypeUnit& group);

    void Reset();
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("index", index)("font_size", font_size)("shadow_size", shadow_size)("slot_size", slot_size);
        v("scroll_size", scroll_size)("back_round_size", back_round_size)("scrollPosition", scrollPosition);
        v("shadow", shadow)("draw_texture", draw_texture)("texture", texture)("texture_button",
                                                                              texture_button);
        v("texture_select", texture_select)("skin_0", skin_0)("gui_style_text", gui_style_text);
        v("script_info", script_info)("language", language)("global_unit", global_unit);
        v("select_num", select_num)("unit_count", unit_count);
    }

    static void methods(engine::Methods<gui_units_info2>& m) { m.add("Reset", &gui_units_info2::Reset); }
};
