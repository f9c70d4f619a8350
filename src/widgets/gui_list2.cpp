// Lists with icons and bars.
#include "widgets/gui_list2.h"

#include <algorithm>

#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/fields.h"
#include "widgets/gui_list_kit.h"
#include "widgets/sc_gui_setting_font.h"

// Both lists lay their entries out as a grid inside a scroll view and share one cycle. on_update
// moves the scroll offset by the touch drag and decides whether taps count, using the rectangle
// and bar thickness stored by the latest on_gui; on_gui then recomputes both, draws the cells and
// handles the tap. The offset is shared by the two steps, since the scroll view returns its own
// value for it. A tap in gui_list2 is reported at once to a window manager, while gui_list_bar
// only raises a flag beside the chosen index.
ENGINE_COMPONENT(gui_list2);
ENGINE_COMPONENT(gui_list_bar);

// ---- gui_list2 ---------------------------------------------------------------------

void gui_list2::Reset() {
    texture_icon = {};
    text_0 = {};
    text_1 = {};
    text_2 = {};
    colors = {};
    select_num = 0;
    scrollPosition = {0, 0};
}

// Passes scrollPosition.y by reference, so the drag changes the same offset that on_gui hands to
// the scroll view.
void gui_list2::UpdateScroll() {
    ListKit::UpdateScroll(update_scroll, rect, temp_scroll_size, scrollPosition.y, Functions::GetDeltaTime());
}

void gui_list2::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0);
    const float s = WidgetLayout::ShadowOffset(shadow_size);
    const int count = static_cast<int>(text_0.size());
    const int columns = ListKit::Columns(scale.x);
    // Kept as a fraction on purpose of the loop below: 7 entries in 3 columns give 2.33, so rows
    // 0, 1 and 2 are visited and the last one is only partly filled.
    scale.y = static_cast<float>(count) / static_cast<float>(columns);

    const engine::Vec2 screen = ListKit::Screen();
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform()) * screen + pixel_position;
    // Sizes are fractions of the screen plus a fixed number of pixels: a slot_size of 0.1 by 0.1
    // on 1920 by 1080 with no pixel part gives a cell of 192 by 108.
    const engine::Vec2 k = slot_size * screen + pixel_slot_size;
    temp_scroll_size = scroll_size * screen;
    const engine::Vec2 m = back_round_size * screen;
    const engine::Vec2 view = WidgetLayout::PlacementScale(transform()) * screen + pixel_size;
    // The scroll bars get room outside the visible area, and ListKit::UpdateScroll takes it off
    // again. A view 400 wide with a 20 wide bar is stored as 420, and drags count in the first
    // 400.
    rect = {p.x, p.y, view.x + temp_scroll_size.x, view.y + temp_scroll_size.y};
    const engine::Rect area = ListKit::Grow(rect, m);

    if (!texture.empty() && draw_texture) {
        gui.draw_texture(area, texture);
    }
    if (skin) {
        // The bar thickness has to be on the skin before the scroll view below is opened with it.
        ListKit::SetSkin(gui, skin, temp_scroll_size);
        if (texture.empty() && draw_texture) {
            gui.box(area);
        }
    }
    scrollPosition = gui.begin_scroll_view(
        rect, scrollPosition, {0, 0, k.x * scale.x + pixel_size.x, k.y * scale.y + pixel_size.y});
    // Text sizes follow the screen: 1920 by 1080 gives a unit of 10, so a font_size of 1 makes the
    // first text (1 + 1) * 10 = 20 high.
    const float unit = static_cast<float>((WidgetLayout::ScreenWidth() + WidgetLayout::ScreenHeight()) / 300);
    for (int row = 0; static_cast<float>(row) < scale.y; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int i = row * columns + column;
            // Skips the empty places of the last row; with 7 entries in 3 columns these are
            // indexes 7 and 8.
            if (i >= count) {
                continue;
            }
            const auto at = static_cast<std::size_t>(i);
            const engine::Rect cell{column * k.x, row * k.y, k.x, k.y};
            // The button comes first so that the icon, the texts and the selection mark are drawn
            // over it. Its result is kept until the cell is finished.
            const bool tapped = ListKit::Row(gui, cell, update_scroll.can_press);
            if (at < texture_icon.size() && !texture_icon[at].empty()) {
                // The icon is a square with the cell's height as its side, set against the cell's
                // left edge.
                gui.draw_texture({cell.x, cell.y, k.y, k.y}, texture_icon[at]);
            }
            // Pulls the selection back to the last entry after the list has shrunk: 5 becomes 2
            // when three entries are left. This runs only for an existing cell, so an empty list
            // leaves select_num alone and never turns it into -1.
            if (select_num >= count) {
                select_num = count - 1;
            }
            if (gui_style_text_0) {
                gui_style_text_0->font_size = static_cast<int>((font_size + 1) * unit);
                ListKit::Text(gui, cell, s, shadow, text_0[at], *gui_style_text_0);
            }
            // The holder gives every row a second text; a short list is its fault,
            // and the row then shows none rather than reading past the end.
            if (gui_style_text_1 && at < text_1.size()) {
                // font_size2 scales font_size before the 1 is added: with a unit of 10, a
                // font_size of 1 and a font_size2 of 0.5 the size is 15, not half of 20.
                gui_style_text_1->font_size = static_cast<int>((font_size2 * font_size + 1) * unit);
                // One style object serves all rows, so the colour has to be set again for each row
                // before its text is drawn. A row without an entry in colors leaves the style's
                // colour as it stands.
                if (at < colors.size()) {
                    ListKit::SetTextColor(*gui_style_text_1, colors[at]);
                }
                ListKit::Text(gui, cell, s, shadow, text_1[at], *gui_style_text_1);
            }
            if (gui_style_text_2 && at < text_2.size()) {
                gui_style_text_2->font_size = static_cast<int>((font_size3 * font_size + 1) * unit);
                ListKit::Text(gui, cell, s, shadow, text_2[at], *gui_style_text_2);
            }
            if (i == select_num && !texture_select.empty()) {
                gui.draw_texture(cell, texture_select);
            }
            if (tapped) {
                ListKit::PlayTap(*this);
                // select_num must be set before the report, which passes it on. The mark for this
                // cell was already decided above, so it appears here from the next pass.
                select_num = i;
                ListKit::Report(script_windows, script_global_windows, select_num, select_index);
            }
        }
    }
    gui.end_scroll_view();
}

// ---- gui_list_bar ------------------------------------------------------------------

engine::Color gui_list_bar::BarColor(int value) {
    if (value < -kBarBand) {
        return {1, 0, 0, 1};
    }
    if (value > kBarBand) {
        return {0, 1, 0, 1};
    }
    return {1, 0.92156863f, 0.015686275f, 1};
}

// Leaves select as it is, because clearing that flag is the holder's part.
void gui_list_bar::Reset() {
    element.clear();
    select_num = 0;
    scrollPosition = {0, 0};
}

void gui_list_bar::UpdateScroll() {
    ListKit::UpdateScroll(update_scroll, rect, temp_scroll_size, scrollPosition.y, Functions::GetDeltaTime());
}

void gui_list_bar::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0);
    const engine::Texture back = WidgetLayout::Picture(texture, res_texture);
    const engine::Texture mark = WidgetLayout::Picture(texture_select, res_texture_select);
    const engine::Texture fill = WidgetLayout::Picture(texture_bar_0, res_texture_bar_0);
    const engine::Texture frame = WidgetLayout::Picture(texture_bar_1, res_texture_bar_1);
    if (skin) {
        gui.set_skin(skin);
    }
    const WidgetText t =
        WidgetLayout::ResolveText(gui_style_text, font_size, shadow_size, font_setting.get());

    const engine::Vec2 screen = ListKit::Screen();
    const float gap = step * screen.y;
    const int count = static_cast<int>(element.size());
    const int columns = ListKit::Columns(scale.x);
    scale.y = static_cast<float>(count) / static_cast<float>(columns);
    const engine::Vec2 k = slot_size * screen;
    // Distance from the top of one row to the top of the next; the gap lies below each cell and
    // also counts in the content height.
    const float pitch = gap + k.y;
    // The factor 0.1 turns tenths of the screen into pixels: 0.5 across a width of 1920 moves the
    // name by 96.
    const engine::Vec2 name_at = text_pos * screen * 0.1f;
    const engine::Vec2 value_at = text_pos1 * screen * 0.1f;
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform()) * screen + pixel_position;
    const engine::Vec2 view = WidgetLayout::PlacementScale(transform()) * screen + pixel_size;
    const engine::Vec2 m = back_round_size * screen;
    temp_scroll_size = scroll_size * screen;
    rect = {p.x, p.y, view.x + temp_scroll_size.x, view.y + temp_scroll_size.y};

    const engine::Rect area = ListKit::Grow(rect, m);
    // box takes precedence over the background picture; with neither, nothing is drawn behind the
    // list.
    if (box) {
        gui.box(area);
    } else if (!back.empty()) {
        gui.draw_texture(area, back);
    }
    ListKit::SetSkin(gui, skin, temp_scroll_size);
    scrollPosition = gui.begin_scroll_view(rect, scrollPosition, {0, 0, scale.x * k.x, scale.y * pitch});
    for (int row = 0; static_cast<float>(row) < scale.y; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int i = row * columns + column;
            if (i >= count) {
                continue;
            }
            const ClassGUIListBar& e = element[static_cast<std::size_t>(i)];
            const float x0 = column * k.x;
            const float y0 = row * pitch;
            // Only the upper half is a button: the bar below it takes no tap.
            const bool tapped = ListKit::Row(gui, {x0, y0, k.x, k.y * 0.5f}, update_scroll.can_press);
            if (select_num >= count) {
                select_num = count - 1;
            }
            if (t.style) {
                t.style->font_size = WidgetLayout::ListFontSize(t.font_size);
                // The name is drawn by hand because ListKit::Text would end in white, whereas the
                // name needs its entry's own colour.
                if (shadow) {
                    gui.set_color(engine::Color::black());
                    gui.label({name_at.x + t.shadow + x0, name_at.y + t.shadow + y0, k.x, k.y}, e.name,
                              t.style);
                }
                gui.set_color({e._color.r, e._color.g, e._color.b, e._color.a});
                gui.label({name_at.x + x0, name_at.y + y0, k.x, k.y}, e.name, t.style);
            }
            if (i == select_num && !mark.empty()) {
                gui.draw_texture({x0, y0, k.x, k.y}, mark);
            }
            // The GUI colour tints the fill picture. It must go back to white before the frame and
            // the value are drawn, or they would take the tint too.
            gui.set_color(BarColor(e.bar_count_1));
            if (!fill.empty()) {
                const int span = e.bar_count_0 + 100;
                // Shifting by 100 puts the bar's empty end at a value of -100 and its full end at
                // bar_count_0. With bar_count_0 at 100 the span is 200, so a value of 50 fills 150
                // of 200, three quarters of the width, and 150 is cut to a full bar. The inner max
                // keeps the upper limit from falling below 0, which std::clamp does not allow.
                const int filled = std::clamp(e.bar_count_1 + 100, 0, std::max(span, 0));
                // A bar_count_0 of -100 makes the span zero; the width is then 0 instead of the
                // result of a division by zero.
                const float width =
                    span != 0 ? k.x / static_cast<float>(span) * static_cast<float>(filled) : 0;
                gui.draw_texture({x0, y0 + k.y * 0.5f, width, k.y * 0.5f}, fill);
            }
            gui.set_color(engine::Color::white());
            const engine::Rect lower{x0, y0 + k.y * 0.5f, k.x, k.y * 0.5f};
            if (!frame.empty()) {
                gui.draw_texture(lower, frame);
            } else {
                gui.box(lower);
            }
            if (t.style) {
                ListKit::Text(gui, {value_at.x + x0, value_at.y + y0, k.x, k.y}, t.shadow, shadow,
                              std::to_string(e.bar_count_1), *t.style);
            }
            if (tapped) {
                ListKit::PlayTap(*this);
                select_num = i;
                select = true;
            }
        }
    }
    gui.end_scroll_view();
}
