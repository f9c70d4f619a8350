// Choice box: drag scrolling each frame, closed box or open grid in the GUI pass.
#include "widgets/gui_drop_down.h"

#include "data/functions.h"
#include "engine/fields.h"
#include "widgets/gui_list_kit.h"

// Draws a choice box that is either a closed button with the current name or an open grid of
// names. A tap on the closed box opens it and hides the listed scene objects; a tap on an entry
// goes through Choose, which closes the grid, shows those objects again and raises down_pressed
// until the late step. The open pass stores the view rectangle that the update step uses for
// scrolling.
ENGINE_COMPONENT(gui_drop_down);

void gui_drop_down::Reset() {
    // Names and colours are matched by index, so they are cleared together.
    names.clear();
    colors.clear();
    select_index = 0;
    open = false;
}

// Handles that no longer resolve are skipped. Passing true activates every remaining object,
// whatever its state was before the box opened.
void gui_drop_down::ActivateComponents(bool activate) {
    for (const auto& o : deactivate_elements) {
        if (engine::GameObject* obj = o.get()) {
            obj->set_active(activate);
        }
    }
}

void gui_drop_down::on_update() {
    ListKit::UpdateScroll(update_scroll, rect, temp_scroll_size, scrollPosition.y, Functions::GetDeltaTime());
}

void gui_drop_down::on_late_update() {
    down_pressed = false;
}

// Takes an index into names, or -1 for no choice. Picking the current entry again also raises
// down_pressed, so the flag reports a choice, not a change.
void gui_drop_down::Choose(int v) {
    open = false;
    down_pressed = true;
    ActivateComponents(true);
    ListKit::PlayTap(*this);
    select_index = v;
}

void gui_drop_down::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    const int count = static_cast<int>(names.size());
    // The row count stays fractional: 7 names in 3 columns give 2.33, and the loop below runs for
    // rows 0, 1 and 2. An empty list or zero columns gives 1 instead of a division by zero.
    scale.y = count > 0 && scale.x != 0 ? static_cast<float>(count) / scale.x : 1;
    const engine::Vec2 screen = ListKit::Screen();
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform()) * screen;
    const engine::Vec2 q = slot_size * screen;
    temp_scroll_size = scroll_size * screen;
    const engine::Vec2 b = back_round_size * screen;
    const engine::Vec2 a = WidgetLayout::PlacementScale(transform()) * screen;
    const engine::Vec2 content = scale * q;
    engine::GuiSkin* skin = skin_0 ? &skin_0->skin : nullptr;
    if (draw_texture) {
        const engine::Rect back{p.x - b.x, p.y - b.y, a.x + temp_scroll_size.x + 2 * b.x,
                                a.y + temp_scroll_size.y + 2 * b.y};
        if (!texture.empty()) {
            gui.draw_texture(back, texture);
        } else if (skin) {
            gui.box(back, {}, &skin->box);
        }
    }
    ListKit::SetSkin(gui, skin, temp_scroll_size);
    const float d = WidgetLayout::ShadowOffset(shadow_size);
    engine::GuiStyle* style = gui_style_text ? &*gui_style_text : nullptr;
    if (style) {
        style->font_size = WidgetLayout::ListFontSize(font_size);
    }
    const engine::Rect box{p.x, p.y, q.x, q.y};

    if (open) {
        float t = 0;
        if (none) {
            const bool tapped = gui.button(box, engine::GuiContent{});
            if (style) {
                ListKit::SetTextColor(*style, engine::Color::white());
                ListKit::Text(gui, box, d, shadow, text_none, *style);
            }
            // The no-choice entry takes the place of the closed box, so the grid starts one slot
            // lower.
            t = q.y;
            if (tapped) {
                Choose(-1);
                // Leaves before the scroll view begins, so no begin is left without its end.
                return;
            }
        }
        rect = {p.x, p.y + t, a.x + temp_scroll_size.x, a.y + temp_scroll_size.y};
        scrollPosition = gui.begin_scroll_view(rect, scrollPosition, {0, 0, content.x, content.y});
        const int columns = static_cast<int>(scale.x);
        // -2 stands for no tap, since -1 already means no choice. The tap is applied after the
        // loop, so the whole grid is drawn with one selection and the scroll view is closed first.
        int chosen = -2;
        for (int r = 0; static_cast<float>(r) < scale.y; ++r) {
            for (int k = 0; static_cast<float>(k) < scale.x; ++k) {
                // Row by row: with 3 columns, row 1 and column 2 give index 5. Cells past the last
                // name are skipped.
                const int i = r * columns + k;
                if (i >= count) {
                    continue;
                }
                const engine::Rect cell{k * q.x, r * q.y, q.x, q.y};
                const bool tapped = ListKit::Row(gui, cell, update_scroll.can_press);
                if (select_index >= count) {
                    select_index = count - 1;
                }
                if (style) {
                    // colors may be shorter than names, so its length is checked separately.
                    if (i < static_cast<int>(colors.size())) {
                        ListKit::SetTextColor(*style, colors[i]);
                    }
                    ListKit::Text(gui, cell, d, shadow, names[i], *style);
                }
                if (!texture_select.empty() && i == select_index) {
                    gui.draw_texture(cell, texture_select);
                }
                if (tapped && chosen == -2) {
                    chosen = i;
                }
            }
        }
        gui.end_scroll_view();
        if (chosen != -2) {
            Choose(chosen);
        }
        return;
    }

    if (gui.button(box, engine::GuiContent{})) {
        open = true;
        ActivateComponents(false);
    }
    if (!texture_arrow.empty() && count > 1) {
        // A square arrow with equal margins above, below and to the right: a slot height of 120
        // and arrow_size 0.5 give a side of 60 and margins of 30.
        const float s = q.y * arrow_size;
        const float e = (q.y - s) * 0.5f;
        gui.draw_texture({p.x + q.x - s - e, p.y + e, s, s}, texture_arrow);
    }
    // Also keeps the caption lookup below from indexing an empty list.
    if (count == 0 || !style) {
        return;
    }
    const bool coloured = select_index >= 0 && select_index < static_cast<int>(colors.size());
    ListKit::SetTextColor(*style, coloured ? colors[select_index] : engine::Color::white());
    // A choice past the end (only the open grid lowers it) shows the last name instead of reading past it.
    const std::string& caption = select_index < 0 ? text_none : names[std::min(select_index, count - 1)];
    ListKit::Text(gui, box, d, shadow, caption, *style);
}
