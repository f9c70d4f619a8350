// Map-unit lists: army blocks under a summary line.
#include "widgets/gui_units_info.h"

#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "widgets/gui_list_kit.h"
#include "widgets/sc_gui_setting_font.h"

// Draws armies as blocks of rows in a scroll view, in two variants. Both first add up the content
// height from BlockLines, then walk the armies with a running y that must advance by the same
// number of lines. The totals gathered on that walk feed the summary, so it is drawn last although
// it stands at the top. The first variant looks up its records through sc_info, and leaves its
// view rectangle and bar sizes in members for UpdateScroll; the second holds the records itself
// and keeps its geometry local.
ENGINE_COMPONENT(gui_units_info);
ENGINE_COMPONENT(gui_units_info2);

namespace {

// Tint of the blocks that are not selected: half brightness.
const engine::Color kGray{0.5f, 0.5f, 0.5f, 1};

// Lines of an army's block: the header, one per group, one empty.
int BlockLines(const ClassGlobalMapUnit& army) {
    // An army of three groups takes 3 + 2 = 5 lines. The drawing loops advance by the same n + 2,
    // so both must change together or the scroll height no longer fits.
    return static_cast<int>(army.unit.size()) + 2;
}

// Text colour for a clan index; white without campaign data or when the index lies outside the
// clan list.
engine::Color ClanColor(const sc_info* info, int clan) {
    if (!info || clan < 0 || static_cast<std::size_t>(clan) >= info->clan.size()) {
        return engine::Color::white();
    }
    return info->clan[static_cast<std::size_t>(clan)].color;
}

}  // namespace

// ---- gui_units_info ----------------------------------------------------------------

std::string gui_units_info::Header(const std::string& name, int alive, int count) {
    // With the name Guard, 7 of 10 gives "Guard(7/10)" and 10 of 10 gives "Guard(10)".
    if (alive != count) {
        return name + "(" + std::to_string(alive) + "/" + std::to_string(count) + ")";
    }
    return name + "(" + std::to_string(count) + ")";
}

// Empties the list, selects the first army and scrolls back to the top, so a new list does not
// inherit the old position.
void gui_units_info::Reset() {
    global_unit = {};
    select_num = 0;
    scrollPosition = {0, 0};
}

// Works with the rect and bar sizes that on_gui stored at its last draw. Only the vertical
// position is passed on, as the list does not scroll sideways.
void gui_units_info::UpdateScroll() {
    ListKit::UpdateScroll(update_scroll, rect, temp_scroll_size, scrollPosition.y, Functions::GetDeltaTime());
}

// Returns a reference, so the fallback is static and outlives the call. An army that cannot be
// found thus still takes a block in both the height sum and the drawing, which keeps the two in
// step.
const ClassGlobalMapUnit& gui_units_info::Record(const engine::Handle<sc_global_unit>& object) const {
    static const ClassGlobalMapUnit kNone{};
    const sc_info* info = script_info.get();
    const ClassGlobalMapUnit* r = info ? info->MapUnitRecord(object.get()) : nullptr;
    return r ? *r : kNone;
}

void gui_units_info::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0);
    const engine::Texture back = WidgetLayout::Picture(texture, res_texture);
    const engine::Texture line_back = WidgetLayout::Picture(texture_button, res_texture_button);
    const engine::Texture mark = WidgetLayout::Picture(texture_select, res_texture_select);
    const WidgetText t =
        WidgetLayout::ResolveText(gui_style_text, font_size, shadow_size, font_setting.get());
    const float s = t.shadow;

    const engine::Vec2 screen = ListKit::Screen();
    const engine::Vec2 l = slot_size * screen;
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform()) * screen + pixel_position;
    temp_scroll_size = scroll_size * screen;
    const engine::Vec2 m = back_round_size * screen;
    const engine::Vec2 view = WidgetLayout::PlacementScale(transform()) * screen + pixel_size;
    // The bars' room is added to the view, so they do not take width or height from the rows.
    rect = {p.x, p.y, view.x + temp_scroll_size.x, view.y + temp_scroll_size.y};

    ListKit::SetSkin(gui, skin, temp_scroll_size);
    if (draw_texture) {
        const engine::Rect area = ListKit::Grow(rect, m);
        if (!back.empty()) {
            gui.draw_texture(area, back);
        } else {
            gui.box(area);
        }
    }
    // Starts with one line for the summary. With 30 pixel lines and armies of two and three groups
    // the height is 30 + 120 + 150 = 300.
    float height = l.y;
    for (const auto& object : global_unit) {
        height += l.y * BlockLines(Record(object));
    }
    // From here to end_scroll_view, coordinates count from the top left of the content, not of the
    // screen. The content width of 1 keeps the view from needing to scroll sideways.
    scrollPosition = gui.begin_scroll_view(rect, scrollPosition, {0, 0, 1, height});
    ListKit::Row(gui, {0, 0, l.x, l.y}, update_scroll.can_press);  // the summary line takes no tap

    const int armies = static_cast<int>(global_unit.size());
    if (t.style && armies > 0) {
        // Recounted from zero at each draw; otherwise the totals would grow with every frame.
        unit_count = 0;
        unit_count_alive = 0;
        float y = l.y;
        for (int j = 0; j < armies; ++j) {
            const ClassGlobalMapUnit& a = Record(global_unit[static_cast<std::size_t>(j)]);
            const int n = static_cast<int>(a.unit.size());
            const engine::Rect block{0, y, l.x, l.y * (n + 2)};
            unit_count += a.unit_count;
            unit_count_alive += a.unit_alive_count;
            // The tint stays in force until changed, so it is set back to white right after the
            // row; else the lines and texts of the block would be dimmed too.
            gui.set_color(j == select_num ? engine::Color::white() : kGray);
            // The row goes first because the lines are painted over it. The tap is kept until the
            // block is finished, so this block is still drawn with the earlier selection.
            const bool tapped = ListKit::Row(gui, block, update_scroll.can_press);
            gui.set_color(engine::Color::white());
            t.style->font_size = WidgetLayout::ListFontSize(t.font_size);
            ListKit::SetTextColor(*t.style, ClanColor(script_info.get(), a.clan));
            for (int k = 0; k < n; ++k) {
                // Indented by a tenth of the width, with a tenth of the line left free below. For
                // 200 by 30 slots and y = 30, the second group (k = 1) gets x 20, y 30 + 30 + 30 =
                // 90, width 160, height 27.
                rect_slot_temp = {l.x / 10, y + l.y + l.y * k, l.x * 0.8f, l.y * 0.9f};
                if (!line_back.empty()) {
                    gui.draw_texture(rect_slot_temp, line_back);
                } else {
                    gui.button(rect_slot_temp, engine::GuiContent{});  // a face only: its press does nothing
                }
                const std::string name =
                    script_info ? script_info->GetUnitName(a.unit[static_cast<std::size_t>(k)], a)
                                : std::string();
                ListKit::Text(gui, rect_slot_temp, s, shadow, name, *t.style);
            }
            // A selection past the end of a shortened list moves to the last army: 5 becomes 2
            // with three armies.
            if (select_num >= armies) {
                select_num = armies - 1;
            }
            ListKit::Text(gui, {0, y, l.x, l.y}, s, shadow,
                          Header(a.name_text, a.unit_alive_count, a.unit_count), *t.style);
            if (j == select_num && !mark.empty()) {
                gui.draw_texture(block, mark);
            }
            if (tapped) {
                ListKit::PlayTap(*this);
                select_num = j;
                // select_num is set before the report, so the window gets the army just tapped.
                ListKit::Report(script_windows, script_global_windows, select_num, select_index);
            }
            y += l.y * (n + 2);
        }
    }
    if (t.style) {
        // The style still carries the clan colour of the last army, so the label colour must be
        // set again.
        ListKit::SetTextColor(*t.style, color_label);
        if (sc_language* lang = language.get(); lang && !lang->gwn_other.language.empty()) {
            const std::string summary =
                lang->GetText(lang->gwn_other, kTextCombatReady) + " - " + std::to_string(unit_count_alive) +
                "     " + lang->GetText(lang->gwn_other, kTextAll) + " - " + std::to_string(unit_count);
            ListKit::Text(gui, {0, 0, l.x, l.y}, s, shadow, summary, *t.style);
        }
    }
    gui.end_scroll_view();
}

// ---- gui_units_info2 ---------------------------------------------------------------

void gui_units_info2::Reset() {
    global_unit = {};
    select_num = 0;
    scrollPosition = {0, 0};
}

std::string gui_units_info2::GroupText(const ClassGlobalTypeUnit& group) {
    sc_info* info = script_info.get();
    if (!info) {
        return {};
    }
    // The clan's unit type decides the form of the text: a name for characters, kind and nation
    // for soldiers.
    const ClassGlobalUnit& type = info->GetClanUnit(group);
    const std::string count = "(" + std::to_string(group.count) + ")";
    if (type.soldier_type == EnumSoldierTypes::нет) {
        return info->GetUnitName(type) + count;
    }
    std::string kind;
    if (sc_language* lang = language.get()) {
        kind = lang->GetText(lang->unit_type, static_cast<int>(type.soldier_type));
    }
    // Stays empty when the clan index is out of range; the dash and the count are shown all the
    // same. A full line reads like "Pikemen-Swiss(12)".
    std::string nation;
    if (group.clan >= 0 && static_cast<std::size_t>(group.clan) < info->clan.size()) {
        nation = info->clan[static_cast<std::size_t>(group.clan)].nation;
    }
    return kind + "-" + nation + count;
}

void gui_units_info2::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    const engine::Vec2 screen = ListKit::Screen();
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform()) * screen;
    const engine::Vec2 view = WidgetLayout::PlacementScale(transform()) * screen;
    const engine::Vec2 bars = scroll_size * screen;
    const engine::Vec2 m = back_round_size * screen;
    const engine::Vec2 l = slot_size * screen;
    const float s = WidgetLayout::ShadowOffset(shadow_size);
    const engine::Rect at{p.x, p.y, view.x + bars.x, view.y + bars.y};
    const engine::Rect area = ListKit::Grow(at, m);

    // The background picture needs no skin. The plain box further down does, so it comes after
    // SetSkin and only when there is no picture.
    if (!texture.empty() && draw_texture) {
        gui.draw_texture(area, texture);
    }
    if (engine::SkinAsset* skin = skin_0.get()) {
        ListKit::SetSkin(gui, &skin->skin, bars);
        if (texture.empty() && draw_texture) {
            gui.box(area);
        }
    }
    // Same sum as in gui_units_info, taken straight from the stored records.
    float height = l.y;
    for (const ClassGlobalMapUnit& a : global_unit) {
        height += l.y * BlockLines(a);
    }
    scrollPosition = gui.begin_scroll_view(at, scrollPosition, {0, 0, 1, height});
    gui.button({0, 0, l.x, l.y}, engine::GuiContent{});  // the summary line: a face only

    const int armies = static_cast<int>(global_unit.size());
    if (gui_style_text && armies > 0) {
        engine::GuiStyle& style = *gui_style_text;
        unit_count = 0;
        float y = l.y;
        for (int j = 0; j < armies; ++j) {
            const ClassGlobalMapUnit& a = global_unit[static_cast<std::size_t>(j)];
            const int n = static_cast<int>(a.unit.size());
            const engine::Rect block{0, y, l.x, l.y * (n + 2)};
            // Only the full count is added up here; this list does not show how many are fit.
            unit_count += a.unit_count;
            gui.set_color(j == select_num ? engine::Color::white() : kGray);
            gui.button(block, engine::GuiContent{});  // shows the selection; takes no tap
            gui.set_color(engine::Color::white());
            style.font_size = WidgetLayout::ListFontSize(font_size);
            ListKit::SetTextColor(style, ClanColor(script_info.get(), a.clan));
            for (int k = 0; k < n; ++k) {
                const float line_y = y + l.y + l.y * k;
                if (!texture_button.empty()) {
                    gui.draw_texture({l.x / 10, line_y, l.x * 0.8f, l.y * 0.9f}, texture_button);
                }
                // The text is laid out over the whole row, while the picture behind it covers only
                // the middle 80 percent.
                ListKit::Text(gui, {0, line_y, l.x, l.y}, s, shadow,
                              GroupText(a.unit[static_cast<std::size_t>(k)]), style);
            }
            if (select_num >= armies) {
                select_num = armies - 1;
            }
            ListKit::Text(gui, {0, y, l.x, l.y}, s, shadow, a.name + "(" + std::to_string(a.unit_count) + ")",
                          style);
            if (j == select_num && !texture_select.empty()) {
                gui.draw_texture(block, texture_select);
            }
            y += l.y * (n + 2);
        }
    }
    if (gui_style_text) {
        // Replaces the clan colour left in the style by the last block.
        ListKit::SetTextColor(*gui_style_text, engine::Color::white());
        if (sc_language* lang = language.get()) {
            ListKit::Text(gui, {0, 0, l.x, l.y}, s, shadow,
                          lang->GetText(lang->gwn_other, gui_units_info::kTextAll) + " (" +
                              std::to_string(unit_count) + ")",
                          *gui_style_text);
        }
    }
    // Closes the view opened above; a return added between the two calls would leave it open.
    gui.end_scroll_view();
}
