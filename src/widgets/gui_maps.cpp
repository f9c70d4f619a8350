// The choice grids of maps and game modes.
#include "widgets/gui_maps.h"

#include <algorithm>
#include <string>

#include "data/functions.h"
#include "data/sc_language.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "widgets/gui_inventory_kit.h"
#include "widgets/gui_list_kit.h"

// Draws a scrolling grid of picture cells and records which one the player picks. The shared body
// handles layout, input and selection, while the two derived grids supply the entry count and turn
// a record into a ChoiceCell. on_update derives the row count that on_gui loops over, and on_gui
// stores the rect and scroll size that the next update uses for touch scrolling. A tap and the
// Select method both end in Tap, which plays the sound and sets the selection state.
ENGINE_COMPONENT(gui_maps);
ENGINE_COMPONENT(gui_mods);

namespace {

/// The text of `row` in `table`, or `fallback` when the table has no text there.
std::string TableName(sc_language& lang, const ClassLanguage& table, int row, const std::string& fallback) {
    if (table.language.empty()) {
        return fallback;
    }
    // Both a missing row and an empty one lead to the fallback, as the condition groups as
    // (missing or empty) before the choice.
    const std::string& text = lang.GetText(table, row);
    return sc_language::Missing(text) || text.empty() ? fallback : text;
}

}  // namespace

void gui_maps::methods(engine::Methods<gui_maps>& m) {
    m.add("Reset", &gui_maps::Reset).add("Select", &gui_maps::Select);
}

void gui_mods::methods(engine::Methods<gui_mods>& m) {
    m.add("Reset", &gui_mods::Reset).add("Select", &gui_mods::Select);
}

ChoiceCell gui_maps::Cell(int k) {
    // Held by reference because the cell keeps a pointer to the record's picture; that pointer is
    // good only until the vector changes, so a ChoiceCell should not be stored.
    ClassGameMap& e = map[static_cast<std::size_t>(k)];
    ChoiceCell c{"", &e.res_image, e.HD, e.NEW, e.horses, e.catapults, e.voted, e.in_develop, e.teams,
                 e.vote_count};
    if (sc_language* lang = language.get()) {
        // The table row is the record's own index, not its position k, so the list may be filtered
        // or reordered without mixing up names.
        c.name = TableName(*lang, lang->map, e.index, e.name);
    }
    return c;
}

ChoiceCell gui_mods::Cell(int k) {
    ClassGameMod& e = element[static_cast<std::size_t>(k)];
    // The fixed false is the HD flag, so a mode never shows that icon.
    ChoiceCell c{"", &e.res_image, false, e.NEW, e.horses, e.catapults, e.voted, e.in_develop, e.teams,
                 e.vote_count};
    if (sc_language* lang = language.get()) {
        // The tables name the modes up to One kick; later modes go by their member name.
        c.name = TableName(*lang, lang->game_mod, static_cast<int>(e.mod), GameModName(e.mod));
    }
    return c;
}

// ---- body --------------------------------------------------------------------------

void gui_choice_grid::Reset() {
    // Only the records, the position and the scrolling are reset; select and selected keep their
    // values.
    Clear();
    select_num = 0;
    scrollPosition = {0, 0};
}

void gui_choice_grid::Select(int index) {
    // Select obeys the same can_select switch as a tap in on_gui. The index is stored as given,
    // and on_gui later lowers one that lies past the last entry.
    if (can_select) {
        Tap(index);
    }
}

void gui_choice_grid::Tap(int k) {
    // An AudioSource on the object takes precedence; the sound clip is played at the object's
    // position only when there is none.
    if (get_component<engine::AudioSource>()) {
        ListKit::PlayTap(*this);
    } else if (!sound.empty()) {
        engine().service<engine::Audio>().play_clip_at_point(sound, transform().position(), 1);
    }
    selected = true;
    select = true;
    select_num = k;
}

void gui_choice_grid::on_update() {
    const int count = Count();
    const int columns = ListKit::Columns(scale.x);
    // Rounds up to whole rows: 7 entries in 3 columns give (7 + 2) / 3 = 3. An empty list still
    // gets one row, drawn as empty cells.
    scale.y = count == 0 ? 1 : static_cast<float>((count + columns - 1) / columns);
    ListKit::UpdateScroll(update_scroll, rect, temp_scroll_size, scrollPosition.y, Functions::GetDeltaTime());
}

void gui_choice_grid::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    const engine::Vec2 screen = ListKit::Screen();
    // Cell sizes follow one screen dimension for both axes, so a slot_size with equal parts stays
    // square at any aspect ratio when pixel_slot_size adds nothing.
    const float base = height_scale ? screen.y : screen.x;
    const float u = (screen.x + screen.y) * 0.0005f;
    const float m = slot_step * u;
    const float d = shadow_size * u;
    const float third = WidgetLayout::SimpleScale();
    const int columns = ListKit::Columns(scale.x);

    const engine::Vec2 origin = WidgetLayout::PlacementPosition(transform()) * screen + pixel_position;
    const engine::Vec2 numb = numb_pos * base * 0.1f;
    const engine::Vec2 name_at = text_pos1 * base * 0.1f;
    const engine::Vec2 vote_at = text_pos2 * base * 0.1f;
    // cell sizes the pictures, the text boxes and the scroll content, while pitch below sizes the
    // tap areas and their frames. They are equal when slot_size equals fon_size, as in the
    // defaults.
    const engine::Vec2 cell = slot_size * base + pixel_slot_size / static_cast<float>(columns);
    const engine::Vec2 picture = cell - engine::Vec2{2 * m, 2 * m};
    const engine::Vec2 pitch = fon_size * base + pixel_slot_size / static_cast<float>(columns);
    temp_scroll_size = {scroll_size.x * screen.x, scroll_size.y * screen.y};
    const engine::Vec2 frame = back_round_size * third;
    const engine::Vec2 area = WidgetLayout::PlacementScale(transform()) * screen + pixel_size;
    // The scroll bar's width is added beside the cells, and its height is taken off the visible
    // area.
    rect = {origin.x, origin.y, area.x + temp_scroll_size.x, area.y - temp_scroll_size.y};

    const engine::Rect back = ListKit::Grow(rect, frame);
    // A background texture replaces the plain box; with neither, nothing is drawn behind the grid.
    if (!texture.path.empty()) {
        InventoryKit::Draw(gui, back, texture);
    } else if (box) {
        gui.box(back);
    }
    if (gui_style_text) {
        WidgetLayout::WrapBox(*gui_style_text, cell, text_max_size);
    }
    if (skin_0) {
        gui.set_skin(&skin_0->skin);
    }
    ListKit::SetSkin(gui, &gui.skin(), temp_scroll_size);
    gui.skin().vertical_scrollbar_thumb.fixed_height = scroll_height * third;
    scrollPosition = gui.begin_scroll_view(rect, scrollPosition, {0, 0, cell.x * columns, cell.y * scale.y});

    const int count = Count();
    const int font = WidgetLayout::ListFontSize(font_size);
    for (int r = 0; static_cast<float>(r) < scale.y; ++r) {
        for (int j = 0; j < columns; ++j) {
            const int k = r * columns + j;
            const engine::Rect tap_area{pitch.x * j, pitch.y * r, pitch.x, pitch.y};
            // The frame is drawn first, then the colour is cleared so that the press area adds
            // nothing on top of it. White is restored right after the press test.
            if (box_element) {
                gui.box(tap_area);
                gui.set_color(engine::Color::clear());
            }
            const bool tapped = ListKit::Row(gui, tap_area, update_scroll.can_press);
            gui.set_color(engine::Color::white());
            if (k >= count) {
                continue;  // an empty cell takes no choice
            }
            // Pulls the selection back when the list has shrunk: with 4 entries a select_num of 6
            // becomes 3. It sits after the empty-cell test, so count is at least 1 here.
            select_num = std::min(select_num, count - 1);
            ChoiceCell c = Cell(k);
            const engine::Rect pic{m + cell.x * j, m + pitch.y * r, picture.x, picture.y};
            if (c.picture) {
                InventoryKit::Draw(gui, pic, *c.picture);
            }
            // Names, counts and labels all need both a style and a language; without either one
            // the cell shows only its images.
            if (gui_style_text && language) {
                engine::GuiStyle& style = *gui_style_text;
                style.font_size = font;
                const auto text = [&](engine::Vec2 at, const std::string& s, engine::Color colour) {
                    const engine::Rect box_at{at.x + cell.x * j, at.y + cell.y * r, cell.x, cell.y};
                    WidgetLayout::DrawText(gui, box_at, {0, 0}, d, shadow, s, s, style, engine::Color::black(),
                                           colour);
                };
                text(name_at, c.name, color);
                if (c.vote_count > 0) {
                    text(vote_at, std::to_string(c.vote_count), color1);
                }
                if (draw_number) {
                    text(numb, std::to_string(k), engine::Color::white());
                }
                if (c.in_develop && !language->menu_window.language.empty()) {
                    // The label borrows the shared style at two thirds of the size, 18 becoming
                    // 12, and the size is put back afterwards for later text.
                    style.font_size = static_cast<int>(static_cast<float>(font) / 1.5f);
                    const engine::Vec2 at = DevelopAtVote() ? vote_at : engine::Vec2{0, 0};
                    text(at, language->GetText(language->menu_window, 9), engine::Color::red());
                    style.font_size = font;
                }
                gui.set_color(engine::Color::white());
            }
            const float s = cell.x / 5;
            float a = 0;
            // Icons stack upwards from the picture's bottom right corner. Only a drawn icon
            // advances a, so a skipped one leaves no gap. In a cell 100 wide s is 20, and with
            // icon_step 1 the second icon sits 20 higher than the first.
            const auto icon = [&](bool flag, ResourcesTexture* t) {
                if (!flag || !t || t->path.empty()) {
                    return;
                }
                InventoryKit::Draw(gui, {pic.x + pic.width - s, pic.y + pic.height - s - a, s, s}, *t);
                a += s * icon_step;
            };
            icon(c.HD, HDTexture());
            icon(c.horses, &texture_horses);
            icon(c.catapults, &texture_catapults);
            // This badge is half as tall as an icon and takes the lower half of the next free
            // place, so it comes after the icons that advance a.
            if (c.NEW && !texture_new.path.empty()) {
                InventoryKit::Draw(gui, {pic.x + pic.width - s, pic.y + pic.height - s - a + s / 2, s, s / 2},
                                   texture_new);
            }
            if (c.NEW && !texture_new2.path.empty()) {
                const float side = cell.x / 4;
                InventoryKit::Draw(gui, {pic.x + pic.width - side, pic.y, side, side}, texture_new2);
            }
            if (!texture_team.path.empty()) {
                const float side = cell.x / 7;
                // One mark per team, running right from the bottom left corner: in a cell 140 wide
                // they start at 0, 20, 40 and so on.
                for (int i = 0; i < c.teams; ++i) {
                    InventoryKit::Draw(gui, {pic.x + i * side, pic.y + pic.height - side, side, side},
                                       texture_team);
                }
            }
            if (c.voted) {
                InventoryKit::Draw(gui, tap_area, texture_voted);
            }
            // Drawn after the voted overlay, so the selection mark lies on top when a cell has
            // both.
            if (select && k == select_num) {
                InventoryKit::Draw(gui, tap_area, texture_select);
            }
            // The tap is handled after the cell is drawn, so its selection mark first appears in
            // the next pass.
            if (tapped && can_select) {
                Tap(k);
            }
        }
    }
    gui.end_scroll_view();
}
