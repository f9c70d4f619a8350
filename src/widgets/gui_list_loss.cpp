// The loss list: groups one below the other, a heading over the entries of each.
#include "widgets/gui_list_loss.h"

#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "widgets/gui_list_kit.h"
#include "widgets/window_host.h"

// Draws each group as a framed block in one scroll view, with a heading line and one boxed line
// for every unit in it. on_start fills missing data handles, on_update scrolls with the rectangle
// stored by the latest on_gui, and on_gui adds up the content height before it draws. That sum and
// the running position of the blocks must use the same block height.
ENGINE_COMPONENT(gui_list_loss);

// Caption and total are looked up apart, so either may be missing: a group without an entry in
// lang_index still shows its total, as in " (5)", and an index outside units gives a total of 0.
std::string gui_list_loss::Heading(int j) const {
    std::string caption;
    sc_language* l = language.get();
    if (l && j >= 0 && static_cast<std::size_t>(j) < lang_index.size()) {
        caption = l->GetText(l->gwn_other, lang_index[static_cast<std::size_t>(j)]);
    }
    const int total = j >= 0 && static_cast<std::size_t>(j) < units.size()
                          ? units[static_cast<std::size_t>(j)].GetCount()
                          : 0;
    return caption + " (" + std::to_string(total) + ")";
}

void gui_list_loss::Reset() {
    units = {};
    scrollPosition = {0, 0};
}

void gui_list_loss::on_start() {
    // The campaign manager holds the texts and the campaign data when the scene gives none.
    if (language && script_info) {
        return;
    }
    if (auto* w = engine().find_object_of_type<WindowHost>()) {
        // Each handle is filled only when empty, so one given by the scene is never replaced.
        if (!language) {
            language = w->language;
        }
        if (!script_info) {
            script_info = w->script_info;
        }
    }
}

void gui_list_loss::on_update() {
    ListKit::UpdateScroll(update_scroll, rect, temp_scroll_size, scrollPosition.y, Functions::GetDeltaTime());
}

void gui_list_loss::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0);
    const engine::Vec2 screen = ListKit::Screen();
    const engine::Vec2 s = slot_size * screen + pixel_slot_size;
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform()) * screen + pixel_position;
    temp_scroll_size = scroll_size * screen;
    const engine::Vec2 m = back_round_size * screen;
    const engine::Vec2 z = WidgetLayout::PlacementScale(transform()) * screen + pixel_size;
    rect = {p.x, p.y, z.x + temp_scroll_size.x, z.y + temp_scroll_size.y};
    ListKit::SetSkin(gui, skin, temp_scroll_size);
    if (draw_texture) {
        gui.box(ListKit::Grow(rect, m));
    }
    // One twentieth of the slot width serves both as the indent of the entries and as the extra
    // space at the foot of each block.
    const float g = s.x / 20;
    float height = 0;
    for (const ClassGlobalTypeUnitSimpleArray& group : units) {
        // The added 1 is the heading line. With a slot of 200 by 30, g is 10 and a group of two
        // entries takes 10 + 30 * 3 = 100; an empty group still takes 40.
        height += g + s.y * (static_cast<float>(group.units.size()) + 1);
    }
    const WidgetText heading = WidgetLayout::ResolveText(params_label, font_size, 0.3f, nullptr);
    const WidgetText entry = WidgetLayout::ResolveText(params_units, font_size, 0.3f, nullptr);
    // A content width of 1 leaves only the height to call for scrolling.
    scrollPosition = gui.begin_scroll_view(rect, scrollPosition, {0, 0, 1, height});
    float y = 0;
    sc_info* info = script_info.get();
    for (std::size_t j = 0; j < units.size(); ++j) {
        const ClassGlobalTypeUnitSimpleArray& group = units[j];
        const int n = static_cast<int>(group.units.size());
        const engine::Color color = j < color_label.size() ? color_label[j] : engine::Color::white();
        gui.box({0, y, s.x, g + s.y * (n + 1)});
        gui.set_color(engine::Color::white());
        unit_count = group.GetCount();
        for (int k = 0; k < n; ++k) {
            rect_slot_temp = {g, y + s.y * (k + 1), 0.9f * s.x, 0.9f * s.y};
            gui.box(rect_slot_temp);
            // Without a style or the campaign data the entry keeps its box but shows no name.
            if (entry.style && info) {
                entry.style->font_size = WidgetLayout::ListFontSize(entry.font_size);
                // The style is shared by all groups, so the group's colour is written before each
                // text.
                ListKit::SetTextColor(*entry.style, color);
                ListKit::Text(gui, rect_slot_temp, entry.shadow, true,
                              info->GetUnitName(group.units[static_cast<std::size_t>(k)]), *entry.style);
            }
        }
        if (heading.style) {
            heading.style->font_size = WidgetLayout::ListFontSize(heading.font_size);
            ListKit::SetTextColor(*heading.style, color);
            ListKit::Text(gui, {0, y, s.x, s.y}, heading.shadow, true, Heading(static_cast<int>(j)),
                          *heading.style);
        }
        // Must match the height summed above, or the last blocks would not fit the scrollable
        // content.
        y += g + s.y * (n + 1);
    }
    gui.end_scroll_view();
}
