// Name lists: a grid of names, a grid of ClassGUIList rows and a display-only column.
#include "widgets/gui_list.h"

#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/fields.h"
#include "widgets/gui_list_kit.h"
#include "widgets/sc_gui_setting_font.h"

// Draws three kinds of scrolling list. The two grids derive their row count and geometry from the
// data on each GUI pass, draw the cells inside a scroll view, and turn a tap into a new
// select_num, a flag for the holder and a report to the window hosts. Between passes their
// on_update adjusts the vertical scroll offset, using the rect and bar size stored by the last
// pass, and update_scroll.can_press is handed to the cells when they test for taps. The simple
// column draws in a similar way but has neither taps nor an update step.
ENGINE_COMPONENT(gui_list);
ENGINE_COMPONENT(gui_list_box);
ENGINE_COMPONENT(gui_list_simple);

// ---- gui_list ----------------------------------------------------------------------

void gui_list::Reset() {
    // Colours are matched to names by index, so both are emptied together. The selected flag is
    // left alone, since clearing it is up to the holder.
    names = {};
    colors = {};
    select_num = 0;
    scrollPosition = {0, 0};
}

void gui_list::UpdateScroll() {
    // Only the y offset is handed over, so this step cannot move the list sideways. Before the
    // first GUI pass rect and temp_scroll_size are still zero.
    ListKit::UpdateScroll(update_scroll, rect, temp_scroll_size, scrollPosition.y, Functions::GetDeltaTime());
}

void gui_list::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0);
    const engine::Texture back = WidgetLayout::Picture(texture, res_texture);
    const engine::Texture mark = WidgetLayout::Picture(texture_select, res_texture_select);
    const WidgetText t =
        WidgetLayout::ResolveText(gui_style_text, font_size, shadow_size, font_setting.get());

    const int count = static_cast<int>(names.size());
    const int columns = ListKit::Columns(scale.x);
    scale.y = static_cast<float>(count) / static_cast<float>(columns);

    const engine::Vec2 screen = ListKit::Screen();
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform()) * screen + pixel_position;
    // Screen fraction plus fixed pixels: slot_size.x 0.1 on a width of 1000 with 8 extra pixels
    // gives cells 108 wide.
    const engine::Vec2 k = slot_size * screen + pixel_slot_size;
    temp_scroll_size = scroll_size * screen;
    const engine::Vec2 m = back_round_size * screen;
    const engine::Vec2 view = WidgetLayout::PlacementScale(transform()) * screen + pixel_size;
    rect = {p.x, p.y, view.x + temp_scroll_size.x, view.y + temp_scroll_size.y};

    // Comes before the box and the scroll view, which are given no style of their own.
    ListKit::SetSkin(gui, skin, temp_scroll_size);
    if (draw_texture) {
        const engine::Rect area = ListKit::Grow(rect, m);
        if (!back.empty()) {
            gui.draw_texture(area, back);
        } else {
            gui.box(area);
        }
    }
    scrollPosition = gui.begin_scroll_view(rect, scrollPosition, {0, 0, k.x * scale.x, k.y * scale.y});
    // The row count may be fractional: 7 names in 3 columns give 2.33, so rows 0, 1 and 2 run, and
    // indices 7 and 8 are skipped by the check below. An empty list gives 0 and draws no cells.
    for (int row = 0; static_cast<float>(row) < scale.y; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int i = row * columns + column;
            if (i >= count) {
                continue;
            }
            // Cells are placed in content coordinates, starting at 0, 0; the scroll view adds its
            // position and offset.
            const engine::Rect cell{column * k.x, row * k.y, k.x, k.y};
            // The tint is meant for the row itself, so white is restored before the text and the
            // mark are drawn.
            if (i == select_num) {
                gui.set_color(select_color);
            }
            const bool tapped = ListKit::Row(gui, cell, update_scroll.can_press);
            gui.set_color(engine::Color::white());
            // The list may have shrunk since the last selection: with 5 names left, index 9
            // becomes 4 in the first cell, in time for the mark on the fifth. Being inside the
            // loop, this never yields -1 for an empty list.
            if (select_num >= count) {
                select_num = count - 1;
            }
            if (t.style) {
                t.style->font_size = WidgetLayout::ListFontSize(t.font_size);
                // The list of colours may be shorter than the names, so the index is checked
                // before the read.
                if (static_cast<std::size_t>(i) < colors.size()) {
                    ListKit::SetTextColor(*t.style, colors[static_cast<std::size_t>(i)]);
                }
                ListKit::Text(gui, cell, t.shadow, shadow, names[static_cast<std::size_t>(i)], *t.style);
            }
            // Drawn after the text, so the mark lies over it. The plain box stands in only when
            // there is no picture and box_select allows it.
            if (i == select_num) {
                if (!mark.empty()) {
                    gui.draw_texture(cell, mark);
                } else if (box_select) {
                    gui.box(cell);
                }
            }
            // Selection changes after the cell is drawn, so a newly tapped cell gets its mark on
            // the next pass. The index and the flag are set before the report, which passes the
            // new index on. Tapping the cell already selected sets the flag and reports again.
            if (tapped) {
                ListKit::PlayTap(*this);
                select_num = i;
                selected = true;
                ListKit::Report(script_windows, script_global_windows, select_num, select_index);
            }
        }
    }
    gui.end_scroll_view();
}

// ---- gui_list_box ------------------------------------------------------------------

void gui_list_box::Reset() {
    element.clear();
    select_num = 0;
    scrollPosition = {0, 0};
}

void gui_list_box::UpdateScroll() {
    ListKit::UpdateScroll(update_scroll, rect, temp_scroll_size, scrollPosition.y, Functions::GetDeltaTime());
}

void gui_list_box::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0);
    if (skin) {
        gui.set_skin(skin);
    }
    const engine::Texture back = WidgetLayout::Picture(texture, res_texture);
    const engine::Texture mark = WidgetLayout::Picture(texture_select, res_texture_select);
    const WidgetText t =
        WidgetLayout::ResolveText(gui_style_text, font_size, shadow_size, font_setting.get());

    const int count = static_cast<int>(element.size());
    const int columns = ListKit::Columns(scale.x);
    scale.y = static_cast<float>(count) / static_cast<float>(columns);

    const engine::Vec2 screen = ListKit::Screen();
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform()) * screen + pixel_position;
    const engine::Vec2 k = slot_size * screen;
    temp_scroll_size = scroll_size * screen;
    const engine::Vec2 m = back_round_size * screen;
    const engine::Vec2 view = WidgetLayout::PlacementScale(transform()) * screen + pixel_size;
    rect = {p.x, p.y, view.x + temp_scroll_size.x, view.y + temp_scroll_size.y};

    ListKit::SetSkin(gui, skin, temp_scroll_size);
    const engine::Rect area = ListKit::Grow(rect, m);
    // The plain box takes precedence over the picture; with neither, the list has no background.
    if (box) {
        gui.box(area);
    } else if (!back.empty()) {
        gui.draw_texture(area, back);
    }
    // The extra pixels enlarge both the view and its content, while the cell size depends on
    // slot_size alone.
    scrollPosition = gui.begin_scroll_view(
        rect, scrollPosition, {0, 0, k.x * scale.x + pixel_size.x, k.y * scale.y + pixel_size.y});
    // Works as in gui_list: 4 rows of data in 3 columns give 1.33, so two grid rows run and
    // indices 4 and 5 are skipped.
    for (int row = 0; static_cast<float>(row) < scale.y; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int i = row * columns + column;
            if (i >= count) {
                continue;
            }
            const ClassGUIList& e = element[static_cast<std::size_t>(i)];
            const engine::Rect cell{column * k.x, row * k.y, k.x, k.y};
            if (i == select_num) {
                gui.set_color(select_color);
            }
            const bool tapped = ListKit::Row(gui, cell, update_scroll.can_press);
            gui.set_color(engine::Color::white());
            // Pulls an index left over from a longer list back to the last element before the mark
            // is tested.
            if (select_num >= count) {
                select_num = count - 1;
            }
            if (t.style) {
                t.style->font_size = WidgetLayout::ListFontSize(t.font_size);
                ListKit::SetTextColor(*t.style, e._color);
                ListKit::Text(gui, cell, t.shadow, shadow, e.name, *t.style);
            }
            // Unlike gui_list, there is no box to fall back on: without a picture only the tint
            // shows the selection.
            if (i == select_num && !mark.empty()) {
                gui.draw_texture(cell, mark);
            }
            if (tapped) {
                ListKit::PlayTap(*this);
                select_num = i;
                select = true;
                ListKit::Report(script_windows, script_global_windows, select_num, select_index);
            }
        }
    }
    gui.end_scroll_view();
}

// ---- gui_list_simple ---------------------------------------------------------------

void gui_list_simple::Reset() {
    element = {};
    select_num = 0;
    scrollPosition = {0, 0};
}

void gui_list_simple::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    const engine::Vec2 screen = ListKit::Screen();
    const float s = WidgetLayout::ShadowOffset(shadow_size);
    // The gap is a fraction of the screen height, so the spacing keeps its proportion across
    // resolutions.
    const float gap = slot_step * screen.y;
    const engine::Vec2 k = slot_size * screen;
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform()) * screen;
    const engine::Vec2 view = WidgetLayout::PlacementScale(transform()) * screen;
    const engine::Vec2 bars = scroll_size * screen;
    const engine::Vec2 m = back_round_size * screen;
    const engine::Rect at{p.x, p.y, view.x + bars.x, view.y + bars.y};
    if (!texture.empty()) {
        gui.draw_texture(ListKit::Grow(at, m), texture);
    }
    // The handle may be unset, so it is tested before the skin is read through it.
    ListKit::SetSkin(gui, skin_0 ? &skin_0->skin : nullptr, bars);

    const int count = static_cast<int>(element.size());
    scrollPosition = gui.begin_scroll_view(at, scrollPosition, {0, 0, k.x, (gap + k.y) * count});
    for (int i = 0; i < count; ++i) {
        const ClassGLS& e = element[static_cast<std::size_t>(i)];
        const float y = (gap + k.y) * i;
        const engine::Rect line{0, y, k.x, k.y};
        // Set anew for each line, because the text step below is given black and white to draw
        // with.
        gui.set_color({color.r, color.g, color.b, alpha});
        gui.box(line);
        // There are no taps here, so select_num comes from outside and is limited to the last line
        // before it is compared.
        if (select_num >= count) {
            select_num = count - 1;
        }
        if (gui_style_text) {
            gui_style_text->font_size = WidgetLayout::ListFontSize(font_size);
            ListKit::SetTextColor(*gui_style_text, e.color);
            WidgetLayout::DrawText(gui, line, {0, 0}, s, shadow, e.text,
                                   e.text_shadow.empty() ? e.text : e.text_shadow, *gui_style_text,
                                   engine::Color::black(), engine::Color::white());
        }
        if (i == select_num && !texture_select.empty()) {
            gui.draw_texture(line, texture_select);
        }
    }
    // Without a text style the row tint would still be active here, so white is restored for
    // whatever is drawn next.
    gui.set_color(engine::Color::white());
    gui.end_scroll_view();
}
