// The loss list of the battle result and automatic battle windows: groups of
// soldier kinds (killed, wounded), each under a heading with the group's total.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/records_units.h"
#include "data/widget_records.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"
#include "widgets/window_host.h"

class sc_info;
class sc_language;

class gui_list_loss : public engine::Component {
public:
    engine::Vec2 slot_size{0.1f, 0.1f};
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    engine::Vec2 pixel_slot_size{0, 0};
    engine::Vec2 scrollPosition{0, 0};
    bool draw_texture = true;
    bool scroll_hor = false;
    bool scroll_ver = false;
    std::vector<int> lang_index;  // heading of each group: an entry of gwn_other
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    std::vector<engine::Color> color_label;  // text colour of each group
    engine::Handle<sc_info> script_info;
    engine::Handle<WindowHost> script_windows;
    engine::Handle<sc_language> language;
    engine::Handle<WindowHost> script_global_windows;
    WidgetStyle params_label;  // headings
    WidgetStyle params_units;  // entries
    float font_size = 1;
    std::vector<ClassGlobalTypeUnitSimpleArray> units;  // the loss windows use [0] killed, [1] wounded
    int unit_count = 0;
    engine::Vec2 temp_scroll_size{0, 0};
    engine::Rect rect_slot_temp;
    engine::Rect rect;
    ClassUpdateScroll update_scroll;

    /// The heading of group `j`: its caption, " (", its total and ")".
    std::string Heading(int j) const;
    void Reset();
    void on_start() override;
    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("slot_size", slot_size)("scroll_size", scroll_size)("back_round_size", back_round_size);
        v("pixel_position", pixel_position)("pixel_size", pixel_size)("pixel_slot_size", pixel_slot_size);
        v("scrollPosition", scrollPosition)("draw_texture", draw_texture)("scroll_hor", scroll_hor);
        v("scroll_ver", scroll_ver)("lang_index", lang_index)("skin_0", skin_0)("res_skin_0", res_skin_0);
        v("color_label", color_label)("script_info", script_info)("script_windows", script_windows);
        v("language", language)("script_global_windows", script_global_windows)("params_label", params_label);
        v("params_units", params_units)("font_size", font_size)("units", units)("unit_count", unit_count);
    }

    static void methods(engine::Methods<gui_list_loss>& m) { m.add("Reset", &gui_list_loss::Reset); }
};
