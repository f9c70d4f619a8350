// The clan towns list.
#include "widgets/gui_clan_towns.h"

#include <algorithm>

#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "widgets/gui_list_kit.h"

// Draws a scrolling list of clans with their buildings and keeps the chosen pair of indices valid
// as the lists change. The update step scrolls with the rectangle and scroll size left by the last
// GUI pass, which recomputes both from the screen size. The GUI pass clamps the choice, draws each
// clan as a block and stores a tapped row straight into the two indices. SelectedBuilding clamps
// again before turning them into a building number, so it can be called at any time between
// passes.
ENGINE_COMPONENT(gui_clan_towns);

namespace {

const engine::Color kGray{0.5f, 0.5f, 0.5f, 1};

}  // namespace

// With the list empty, SelectedBuilding gives -1. Once clan is refilled, the zero indices point at
// the first building of the first clan.
void gui_clan_towns::Reset() {
    clan = {};
    select_num = 0;
    select_num2 = 0;
    scrollPosition = {0, 0};
}

void gui_clan_towns::UpdateScroll() {
    ListKit::UpdateScroll(update_scroll, rect, temp_scroll_size, scrollPosition.y, Functions::GetDeltaTime());
}

void gui_clan_towns::ClampSelection() {
    const int clans = static_cast<int>(clan.size());
    // With no clans there is no valid range to clamp to, so both indices stay as they are and
    // callers must test for an empty list themselves.
    if (clans == 0) {
        return;
    }
    // The clan index is settled first because the building limit depends on it: with 3 clans, 5
    // becomes 2, and select_num2 is then checked against that clan's list. A select_num2 of -1 is
    // left alone and keeps meaning no choice until a tap replaces it.
    select_num = std::clamp(select_num, 0, clans - 1);
    const int buildings = static_cast<int>(clan[static_cast<std::size_t>(select_num)].building.size());
    if (buildings == 0) {
        select_num2 = -1;
    } else if (select_num2 >= buildings) {
        select_num2 = buildings - 1;
    }
}

int gui_clan_towns::SelectedBuilding() {
    ClampSelection();
    if (clan.empty() || select_num2 < 0) {
        return -1;
    }
    return clan[static_cast<std::size_t>(select_num)].building[static_cast<std::size_t>(select_num2)];
}

// A number outside the unit list, or one without a record, is logged and gives an empty string.
// The caller still draws that row, so the rows keep matching the building indices.
std::string gui_clan_towns::BuildingText(int building) const {
    const sc_global_game* game = script_game.get();
    if (building < 0 || building >= sc_info::MapObjectCount(game)) {
        engine::log("gui_clan_towns: no map object for building " + std::to_string(building));
        return {};
    }
    const sc_global_unit* object = sc_info::MapObject(game, building);
    const sc_info* own = sc_info::InfoOf(object);
    const sc_info* info = own ? own : script_info.get();
    const ClassGlobalMapUnit* r = info ? info->MapUnitRecord(object) : nullptr;
    if (!r) {
        engine::log("gui_clan_towns: no record for building " + std::to_string(building));
        return {};
    }
    return r->name_text + " (" + std::to_string(r->unit_count) + ")";
}

void gui_clan_towns::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0);
    const engine::Texture back = WidgetLayout::Picture(texture, res_texture);
    const engine::Texture mark = WidgetLayout::Picture(texture_select, res_texture_select);
    const engine::Vec2 screen = ListKit::Screen();
    const engine::Vec2 l = slot_size * screen;
    const float s = WidgetLayout::ShadowOffset(shadow_size);
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform()) * screen + pixel_position;
    temp_scroll_size = scroll_size * screen;
    const engine::Vec2 m = back_round_size * screen;
    const engine::Vec2 view = WidgetLayout::PlacementScale(transform()) * screen + pixel_size;
    rect = {p.x, p.y, view.x + temp_scroll_size.x, view.y + temp_scroll_size.y};

    if (!back.empty()) {
        gui.draw_texture(ListKit::Grow(rect, m), back);
    }
    ListKit::SetSkin(gui, skin, temp_scroll_size);
    // One slot for the title, then per clan its header, its buildings and an empty line. Clans
    // with 3 and 0 buildings need 1 + 5 + 2 = 8 slots. The step of y at the end of the loop must
    // use the same n + 2.
    float height = l.y;
    for (const ClassClan& c : clan) {
        height += l.y * (static_cast<float>(c.building.size()) + 2);
    }
    scrollPosition = gui.begin_scroll_view(rect, scrollPosition, {0, 0, 1, height});
    gui.box({0, 0, l.x, l.y});

    const int clans = static_cast<int>(clan.size());
    if (gui_style_text && clans > 0) {
        engine::GuiStyle& style = *gui_style_text;
        unit_count = 0;
        // A clan may have lost buildings since the choice was made: pull it back first,
        // so the lines below are drawn with a choice that exists.
        ClampSelection();
        float y = l.y;
        for (int j = 0; j < clans; ++j) {
            const ClassClan& c = clan[static_cast<std::size_t>(j)];
            const int n = static_cast<int>(c.building.size());
            gui.set_color(j == select_num ? engine::Color::white() : kGray);
            gui.box({0, y, l.x, l.y * (n + 2)});
            gui.set_color(engine::Color::white());
            style.font_size = WidgetLayout::ListFontSize(font_size);
            ListKit::SetTextColor(style, c.color);
            for (int k = 0; k < n; ++k) {
                const std::string line = BuildingText(c.building[static_cast<std::size_t>(k)]);
                // Leaves a tenth of the width free on each side and a tenth of the height below,
                // so neighbouring rows don't touch. With 160x120 slots and y = 120, the first
                // button is at (16, 240) and measures 128x108.
                const engine::Rect button{l.x / 10, y + l.y + l.y * k, l.x * 0.8f, l.y * 0.9f};
                if (j == select_num && k == select_num2) {
                    gui.set_color(select_color);
                }
                const bool tapped = ListKit::Row(gui, button, update_scroll.can_press);
                // Back to white, so the tint for the chosen row doesn't carry over to the mark or
                // the next rows.
                gui.set_color(engine::Color::white());
                if (tapped) {
                    ListKit::PlayTap(*this);
                    // The mark test below already sees the new choice in this pass. The clan's box
                    // was drawn earlier and changes its tint in the next one.
                    select_num = j;
                    select_num2 = k;
                }
                ListKit::Text(gui, {0, y + l.y + l.y * k, l.x, l.y}, s, shadow, line, style);
                if (j == select_num && k == select_num2 && !mark.empty()) {
                    gui.draw_texture(button, mark);
                }
            }
            if (select_num >= clans) {
                select_num = clans - 1;
            }
            ListKit::Text(gui, {0, y, l.x, l.y}, s, shadow, c.name_text + " (" + std::to_string(n) + ")",
                          style);
            y += l.y * (n + 2);
        }
    }
    if (gui_style_text) {
        // The style is shared with the clan lines and still holds the last clan's colour, so the
        // title sets its own.
        ListKit::SetTextColor(*gui_style_text, engine::Color::white());
        ListKit::Text(gui, {0, 0, l.x, l.y}, s, shadow, text, *gui_style_text);
    }
    gui.end_scroll_view();
}
