// The skill grid.
#include "widgets/gui_inventory_custom.h"

#include <algorithm>

#include "data/functions.h"
#include "widgets/gui_inventory_kit.h"
#include "widgets/gui_list_kit.h"
#include "widgets/widget_layout.h"

// Draws a scrollable grid of records with a picture, a score bar and text, and shows the chosen
// record's info text for a limited time after a tap. The grid holds its own copy of the records,
// so a window must call SetObjects again to show changes. A tap in on_gui stores the choice and
// starts timer_info; on_update runs the timer down, and on_gui draws the text while time remains.
// The scroll step in on_update uses the rect and bar size left by the latest on_gui.
ENGINE_COMPONENT(gui_inventory_custom);

namespace {

// White stands for "no colour of its own", so a record set to white takes the grid's colour.
engine::Color OwnOrGrid(engine::Color own, engine::Color grid) {
    return own == engine::Color::white() ? grid : own;
}

}  // namespace

// select_object, `selected` and timer_info keep their values; the range check at the end of on_gui
// keeps a running timer from reading the emptied list.
void gui_inventory_custom::Reset() {
    objects = {};
    select_index = 0;
    scrollPosition = {0, 0};
}

void gui_inventory_custom::ReScale(int _scale) {
    inventory_max = InventoryKit::ReScale(_scale, static_cast<int>(objects.size()), scale);
}

void gui_inventory_custom::SetObjects(const std::vector<ClassICObject>& _objects) {
    objects = _objects;
    // Comes after the copy because the slot count depends on the new length.
    ReScale(0);
}

void gui_inventory_custom::on_update() {
    ListKit::UpdateScroll(update_scroll, rect, temp_scroll_size, scrollPosition.y, Functions::GetDeltaTime());
    if (timer_info > 0) {
        // Stops at exactly 0, which on_gui takes as "no info text".
        timer_info = std::max(0.0f, timer_info - Functions::GetDeltaTime());
    }
}

void gui_inventory_custom::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0);
    const engine::Texture frame = WidgetLayout::Picture(texture_select, res_texture_select);
    const InventoryKit::SquareGrid g = InventoryKit::OpenSquareGrid(
        gui, transform(), InventoryKit::FieldsOf(*this), texture, skin, scrollPosition);
    temp_scroll_size = g.bars;
    rect = g.rect;
    border_scale = g.border_scale;
    const float e = g.edge;
    const float k = WidgetLayout::ShadowOffset(slot_step);

    temp_scale_simple = static_cast<float>((WidgetLayout::ScreenWidth() + WidgetLayout::ScreenHeight()) / 2);
    // The placement's size in pixels. The three text settings are refreshed from it on every call,
    // before the loop draws with them, so the text follows a change of screen size.
    const engine::Vec2 z = WidgetLayout::PlacementScale(transform()) * ListKit::Screen() + pixel_size;
    Functions::SetTextParams(params_num, z, temp_scale_simple);
    Functions::SetTextParams(params_info, z, temp_scale_simple);
    Functions::SetTextParams(params_text_0, z, temp_scale_simple);

    const int count = static_cast<int>(objects.size());
    for (int r = 0; static_cast<float>(r) < scale.y; ++r) {
        if (!InventoryKit::RowShown(r, e, scrollPosition.y, rect.height)) {
            continue;
        }
        for (int c = 0; c < g.columns; ++c) {
            const int n = r * g.columns + c;
            const engine::Rect cell = InventoryKit::Cell(c, r, {e, e});
            rect_slot = cell;
            const bool tapped = ListKit::Row(gui, cell, update_scroll.can_press);
            // Numbers come before the record and the count test, so they lie under the picture and
            // also appear on empty cells.
            if (draw_nums) {
                Functions::DrawText(std::to_string(n + 1), cell, params_num, params_num.color_shadow);
            }
            if (n >= count) {
                continue;
            }
            ClassICObject& o = objects[static_cast<std::size_t>(n)];
            // SetObjects does not touch select_index, so a shorter list can leave it past the end.
            if (select_index >= count) {
                select_index = count - 1;
            }
            DrawRecord(gui, o, cell, k);
            if (draw_info && n == select_index) {
                // Cells are measured inside the scrolled content, but the info text is drawn after
                // the view is closed. Hence the shift: a cell at 50 in a grid at 100, scrolled by
                // 20, lies at 130 on the screen.
                rect_info = {cell.x + rect.x - scrollPosition.x, cell.y + rect.y - scrollPosition.y, e, e};
            }
            if (select) {
                if (n == select_index) {
                    InventoryKit::Draw(gui, cell, frame);
                }
                if (tapped) {
                    selected = true;
                    ListKit::PlayTap(*this);
                    select_index = n;
                    // The record's own index is kept here, not its position in the grid, which is
                    // select_index.
                    select_object = o.index;
                    timer_info = draw_info ? kInfoSeconds : 0;
                }
            }
        }
    }
    gui.end_scroll_view();

    // The index is checked again because the timer can still be running when the list has become
    // empty.
    if (timer_info > 0 && select_index >= 0 && select_index < count) {
        gui.set_depth(depth - kInfoDepth);
        Functions::DrawText(objects[static_cast<std::size_t>(select_index)].info, rect_info, params_info,
                            engine::Color::white());
    }
}

void gui_inventory_custom::DrawRecord(engine::Gui& gui, ClassICObject& o, engine::Rect cell, float k) {
    const float e = cell.width;
    const float inset = k + border;
    // The inset is taken from both sides: with k 4, border 3 and an edge of 100, the picture
    // starts at 7 and is 86 wide.
    InventoryKit::Draw(gui, {cell.x + inset, cell.y + inset, e - 2 * inset, e - 2 * inset}, o.res_image);
    if (draw_bar && !texture_bar.empty() && !texture_bar_back.empty()) {
        const float b = e * bar_scale;
        // A score above its maximum (or a record without one) must not draw past the cell.
        const float fill =
            o.bar_value_max > 0
                ? std::clamp(static_cast<float>(o.bar_value) / static_cast<float>(o.bar_value_max), 0.0f,
                             1.0f)
                : 0.0f;
        InventoryKit::Bar(gui, {cell.x + border, cell.y - border + e - b, border_scale, b}, fill, texture_bar,
                          texture_bar_back, OwnOrGrid(o.color_bar, color_bar), color_bar_back);
    }
    // Drawn last, so the text lies over the picture and the bar.
    if (draw_text_0) {
        Functions::DrawText(o.text_0, cell, params_text_0, OwnOrGrid(o.color_text_0, color_text_0));
    }
}
