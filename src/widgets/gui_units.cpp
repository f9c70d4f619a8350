// Army lists: rows of soldier groups with strength bars and promotion badges.
#include "widgets/gui_units.h"

#include <algorithm>
#include <cmath>

#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "widgets/gui_list_kit.h"
#include "widgets/sc_gui_setting_font.h"

// Draws scrolling lists of soldier groups and reports which row was tapped. The shared base turns
// placement into pixel rectangles on update, and the GUI passes read those rectangles, so an
// update has to come before the first drawing. Both lists walk their rows in the same order:
// strength bar, tappable row, name, selection mark, badge, then the tap. One list looks its army
// up on each pass and knows named characters with portraits; the other draws the groups held in
// its own list. Group data is looked up by clan and type number, and a number out of range leads
// to a plain row instead of a failure.
ENGINE_COMPONENT(gui_units);
ENGINE_COMPONENT(gui_units2);

namespace {

const engine::Color kGreen{0, 1, 0, 1};

// A group is ready when its experience has passed the threshold, not merely reached it, and its
// type has a next rank to go to. An unknown type is never ready.
bool Ready(const ClassGlobalTypeUnit& group, const ClassGlobalUnit* type) {
    return type && group.experience > group.experience_max && !type->next_solder.empty();
}

}  // namespace

// ---- shared ------------------------------------------------------------------------

int gui_units_base::PromotableCount(const ClassGlobalTypeUnit& group) {
    // Whole thresholds are counted: experience 250 with a threshold of 100 gives 2. A zero
    // threshold gives 0 and avoids dividing by it.
    const int n = group.experience_max != 0 ? group.experience / group.experience_max : 0;
    // No more soldiers than the group holds can be promoted. The inner max keeps the upper bound
    // from falling below 0, which std::clamp requires.
    return std::clamp(n, 0, std::max(group.count, 0));
}

// Returns a pointer into the tables of sc_info, or null when the info, the clan or the type is
// missing. The pointer is valid as long as those tables are not changed, so it should not be
// stored. A non-null result also means that script_info is set, which callers rely on.
const ClassGlobalUnit* gui_units_base::UnitType(const ClassGlobalTypeUnit& group) const {
    const sc_info* info = script_info.get();
    if (!info || group.clan < 0 || static_cast<std::size_t>(group.clan) >= info->clan.size()) {
        return nullptr;
    }
    const auto& units = info->clan[static_cast<std::size_t>(group.clan)].units;
    if (group.type < 0 || static_cast<std::size_t>(group.type) >= units.size()) {
        return nullptr;
    }
    return &units[static_cast<std::size_t>(group.type)];
}

float gui_units_base::Strength(const ClassGlobalTypeUnit& group) const {
    // Plain groups are measured by survivors: 30 alive of 40 is 0.75. An empty group counts as 0.
    float ratio =
        group.count != 0 ? static_cast<float>(group.count_alive) / static_cast<float>(group.count) : 0;
    const ClassGlobalUnit* type = UnitType(group);
    if (type && type->character) {
        // Dereferenced without a check because UnitType found the type through this same handle.
        const sc_info& info = *script_info;
        const int score = type->skills.skill.empty() ? 0 : type->skills.skill[0].score;
        const int factor = info.skill_info.skill.empty() ? 0 : info.skill_info.skill[0].factor;
        // A character is measured by health against its first skill: health 60 with score 4 and
        // factor 25 gives 60 / 100 = 0.6. A zero maximum with health left gives infinity, which
        // the clamp below turns into 1.
        ratio = static_cast<float>(type->health) / static_cast<float>(score * factor);
    }
    // Tested before the clamp, because comparisons with NaN are false and std::clamp would hand it
    // back unchanged.
    if (std::isnan(ratio)) {
        return 0;  // no health of no maximum
    }
    return std::clamp(ratio, 0.0f, 1.0f);
}

// The limits sit just under the thirds, so one survivor of three (0.3333) is already yellow and
// two of three (0.6667) already get the full colour.
engine::Color gui_units_base::StrengthColor(float ratio) const {
    if (ratio < 0.333f) {
        return bar_color_red;
    }
    if (ratio < 0.666f) {
        return bar_color_yellow;
    }
    return bar_color;
}

void gui_units_base::ComputeFrame() {
    const engine::Vec2 screen = ListKit::Screen();
    const int wh = WidgetLayout::ScreenWidth() + WidgetLayout::ScreenHeight();
    // The shadow follows the screen: 1920 by 1080 gives 3000 * 0.0005 = 1.5 pixels per unit of
    // shadow_size. A font setting takes the place of the widget's own value.
    shadow_size_temp = font_setting ? wh * 0.0005f * font_setting->shadow_size : shadow_size * wh * 0.0005f;
    position_temp = WidgetLayout::PlacementPosition(transform()) * screen + pixel_position;
    size_temp = WidgetLayout::PlacementScale(transform()) * screen + pixel_size;
    // pixel_size widens the row as well as the list, so the two stay matched.
    slot_size_temp = slot_size * screen + pixel_size;
    scroll_size_temp = scroll_size * screen;
    back_round_size_temp = back_round_size * screen;
    const engine::Vec2 with_bars = size_temp + scroll_size_temp;
    // The outer rectangle includes the scroll bars and is the one used for the view and for
    // scrolling; the second leaves them out.
    rect_temp = {position_temp.x, position_temp.y, with_bars.x, with_bars.y};
    rect_without_scroll_temp = {position_temp.x, position_temp.y, size_temp.x, size_temp.y};
    rect_back_temp = ListKit::Grow(rect_temp, back_round_size_temp);
}

void gui_units_base::UpdateScroll() {
    ListKit::UpdateScroll(update_scroll, rect_temp, scroll_size_temp, scrollPosition.y,
                          Functions::GetDeltaTime());
}

// The frame comes first because scrolling works with the rectangle and bar sizes it computes.
void gui_units_base::on_update() {
    ComputeFrame();
    UpdateScroll();
}

void gui_units_base::DrawBar(engine::Gui& gui, const ClassGlobalTypeUnit& group, int row) const {
    if (texture_bar.empty()) {
        return;
    }
    const engine::Vec2 r = slot_size_temp;
    const float ratio = Strength(group);
    // Coordinates are those of the scrolled content, so row 0 starts at 0. The bar lies along the
    // bottom of its row: height 50 and bar_scale 0.2 put the bar of row 2 at y 140, 10 high.
    const engine::Rect bar{icon_border, r.y * row + r.y - r.y * bar_scale, r.x - 2 * icon_border,
                           r.y * bar_scale};
    gui.set_color(bar_color_back);
    gui.draw_texture(bar, texture_bar);
    gui.set_color(StrengthColor(ratio));
    // The coloured part covers the background from the left, so the uncovered rest shows what is
    // lost.
    gui.draw_texture({bar.x, bar.y, bar.width * ratio, bar.height}, texture_bar);
    gui.set_color(engine::Color::white());
}

void gui_units_base::DrawBadge(engine::Gui& gui, const ClassGlobalTypeUnit& group, int row, Badge badge,
                               const engine::Texture& picture) {
    if (!badge.shows || picture.empty()) {
        return;
    }
    const engine::Vec2 r = slot_size_temp;
    // A square of 0.7 of the row height with 0.15 above and below: a 50 high row gets a 35 pixel
    // badge, 7.5 from the top.
    rect_level_up = {0, r.y * 0.15f + r.y * row, r.y * 0.7f, r.y * 0.7f};
    gui.set_color(badge.named ? kGreen : engine::Color::white());
    gui.draw_texture(rect_level_up, picture);
    gui.set_color(engine::Color::white());
    // Named characters get a green badge without a number; for a group the number tells how many
    // soldiers can be promoted.
    if (!badge.named && gui_style_text2) {
        ListKit::Text(gui, rect_level_up, shadow_size_temp, shadow, std::to_string(PromotableCount(group)),
                      *gui_style_text2);
    }
}

// ---- gui_units ---------------------------------------------------------------------

void gui_units::Reset() {
    // Clearing both sources leaves Army with nothing to return, so the list stays empty until one
    // is set again.
    global_unit = -1;
    shown = nullptr;
    select_num = 0;
    scrollPosition = {0, 0};
}

const ClassGlobalMapUnit* gui_units::Army() const {
    // The callback wins over the index, even when it returns null. It is asked again on each pass,
    // so the list follows changes in the army.
    if (shown) {
        return shown();
    }
    const sc_info* info = script_info.get();
    if (!info || global_unit < 0 || static_cast<std::size_t>(global_unit) >= info->global_unit.size()) {
        return nullptr;
    }
    return &info->global_unit[static_cast<std::size_t>(global_unit)];
}

void gui_units::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0);
    const engine::Texture back = WidgetLayout::Picture(texture, res_texture);
    const engine::Texture mark = WidgetLayout::Picture(texture_select, res_texture_select);
    const engine::Texture badge_picture = WidgetLayout::Picture(level_up, res_level_up);
    // Set before the background, since a list without a picture draws its box in the current skin.
    ListKit::SetSkin(gui, skin, scroll_size_temp);
    if (draw_box) {
        if (!back.empty()) {
            gui.draw_texture(rect_back_temp, back);
        } else {
            gui.box(rect_back_temp);
        }
    }
    const WidgetText t =
        WidgetLayout::ResolveText(gui_style_text, font_size, shadow_size, font_setting.get());
    const int text_size = WidgetLayout::ListFontSize(t.font_size);

    const ClassGlobalMapUnit* army = Army();
    const int count = army ? static_cast<int>(army->unit.size()) : 0;
    const engine::Vec2 r = slot_size_temp;
    static const engine::GuiStyle kHidden{};
    // A bar with no thickness is given the empty style. The axes cross over: y is the height of
    // the horizontal bar and x the width of the vertical one.
    const engine::GuiStyle* horizontal = scroll_size.y != 0 ? nullptr : &kHidden;
    const engine::GuiStyle* vertical = scroll_size.x != 0 ? nullptr : &kHidden;
    // The returned offset has to be stored, or the list would not keep its scroll position between
    // passes.
    scrollPosition = gui.begin_scroll_view(rect_temp, scrollPosition, {0, 0, r.x, r.y * count}, scroll_hor,
                                           scroll_ver, horizontal, vertical);
    // The army may have shrunk since the last pass: with 3 rows left a selection of 5 becomes 2.
    // An empty list gives 0, so 0 does not prove that a row exists.
    select_num = std::clamp(select_num, 0, std::max(count - 1, 0));
    for (int i = 0; i < count; ++i) {
        const ClassGlobalTypeUnit& g = army->unit[static_cast<std::size_t>(i)];
        const ClassGlobalUnit* type = UnitType(g);
        const bool ready = Ready(g, type);
        // As wide as the badge, so the name starts to its right.
        float indent = ready ? r.y * 0.7f : 0;
        Badge badge{ready, false};
        // Numbers from 1 up stand for named characters; 0 and below are drawn as ordinary groups.
        if (type && type->unit >= 1) {
            rect_icon = {icon_border, icon_border + r.y * i, r.y - 2 * icon_border, r.y - 2 * icon_border};
            // The space is kept even when no portrait can be drawn, so the names of characters
            // stay aligned.
            indent = r.y - 2 * icon_border;
            const auto& characters = script_info->unit;
            if (static_cast<std::size_t>(type->unit) < characters.size()) {
                ResourcesTexture& portrait = script_info->unit[static_cast<std::size_t>(type->unit)].image;
                if (!portrait.path.empty()) {
                    const engine::Texture picture = WidgetLayout::Picture({}, portrait);
                    if (!picture.empty()) {
                        gui.draw_texture(rect_icon, picture);
                    }
                }
            }
            // For a character, skill points above 0 decide the badge, in place of the experience
            // test for groups.
            badge = {type->skills.score > 0, true};
        }
        DrawBar(gui, g, i);
        // The colour tints the row itself and is set back to white right after it, before the name
        // is drawn.
        if (i == select_num) {
            gui.set_color(select_color);
        }
        const bool tapped = ListKit::Row(gui, {0, r.y * i, r.x, r.y}, update_scroll.can_press);
        gui.set_color(engine::Color::white());
        // Sized here because the badge of this row writes its number in this style.
        if (gui_style_text2) {
            gui_style_text2->font_size = text_size;
        }
        if (t.style) {
            t.style->font_size = text_size;
            std::string name = script_info ? script_info->GetUnitName(g, *army) : std::string();
            // The specialist role belongs to the player's own army only.
            if (army->player && g.skill_type > 0 && language) {
                name += " (" + language->GetText(language->skill_man_type, g.skill_type) + ")";
            }
            ListKit::Text(gui, {indent, r.y * i, r.x - indent, r.y}, shadow_size_temp, shadow, name,
                          *t.style);
        }
        if (i == select_num && !mark.empty()) {
            gui.draw_texture({0, r.y * i, r.x, r.y}, mark);
        }
        DrawBadge(gui, g, i, badge, badge_picture);
        // Handled after the row is drawn, so the tint and mark of this row still show the old
        // selection. The index is stored first because the report passes it on.
        if (tapped) {
            select_num = i;
            ListKit::Report(script_windows, script_global_windows, select_num, select_index);
            ListKit::PlayTap(*this);
        }
    }
    // Closes the view opened above; an early return from the loop would leave it open.
    gui.end_scroll_view();
}

// ---- gui_units2 --------------------------------------------------------------------

void gui_units2::Reset() {
    // Resets selection and scrolling but keeps the groups, which belong to the list itself.
    select_num = 0;
    scrollPosition = {0, 0};
}

void gui_units2::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0);
    const engine::Texture back = WidgetLayout::Picture(texture, res_texture);
    const engine::Texture mark = WidgetLayout::Picture(texture_select, res_texture_select);
    const engine::Texture badge_picture = WidgetLayout::Picture(level_up, res_level_up);
    ListKit::SetSkin(gui, skin, scroll_size_temp);
    if (draw_box) {
        if (!back.empty()) {
            gui.draw_texture(rect_back_temp, back);
        } else {
            gui.box(rect_back_temp);
        }
    }
    const WidgetText t =
        WidgetLayout::ResolveText(gui_style_text, font_size, shadow_size, font_setting.get());
    const int text_size = WidgetLayout::ListFontSize(t.font_size);

    // The rows come straight from the component's own list, with no army behind them; names are
    // therefore looked up from the group alone.
    const int count = static_cast<int>(unit.size());
    const engine::Vec2 r = slot_size_temp;
    scrollPosition = gui.begin_scroll_view(rect_temp, scrollPosition, {0, 0, r.x, r.y * count});
    // Keeps the selection within a list that may have been refilled with fewer groups.
    select_num = std::clamp(select_num, 0, std::max(count - 1, 0));
    for (int i = 0; i < count; ++i) {
        const ClassGlobalTypeUnit& g = unit[static_cast<std::size_t>(i)];
        const bool ready = Ready(g, UnitType(g));
        const float indent = ready ? r.y * 0.7f : 0;
        DrawBar(gui, g, i);
        if (i == select_num) {
            gui.set_color(select_color);
        }
        const bool tapped = ListKit::Row(gui, {0, r.y * i, r.x, r.y}, update_scroll.can_press);
        gui.set_color(engine::Color::white());
        if (gui_style_text2) {
            gui_style_text2->font_size = text_size;
        }
        if (t.style) {
            t.style->font_size = text_size;
            const std::string name = script_info ? script_info->GetUnitName(g) : std::string();
            ListKit::Text(gui, {indent, r.y * i, r.x - indent, r.y}, shadow_size_temp, shadow, name,
                          *t.style);
        }
        if (i == select_num && !mark.empty()) {
            gui.draw_texture({0, r.y * i, r.x, r.y}, mark);
        }
        // Marked as not named, so a badge here shows the number of soldiers to promote, characters
        // included.
        DrawBadge(gui, g, i, {ready, false}, badge_picture);
        if (tapped) {
            select_num = i;
            // Tells a real tap from the default selection of row 0; it is raised here and not
            // lowered by the drawing.
            selected = true;
            ListKit::Report(script_windows, script_global_windows, select_num, select_index);
            ListKit::PlayTap(*this);
        }
    }
    gui.end_scroll_view();
}
