// The inventory grid.
#include "widgets/gui_inventory.h"

#include <algorithm>
#include <string>

#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/log.h"
#include "widgets/gui_inventory_kit.h"
#include "widgets/gui_list_kit.h"
#include "widgets/sc_windows.h"

// Shows the item list a window shares with the grid and turns taps into a choice. SetObjects takes
// the list, sizes the grid and prices the items; on_update then holds the choice inside the list
// and moves the scroll, and on_gui draws the visible rows and handles taps. The scroll step works
// with the rect and bar size stored by the latest on_gui. Because the list is shared, the prices
// and order set here show in the window too, and a change made there can shorten the list between
// two calls.
ENGINE_COMPONENT(gui_inventory);

namespace {

const engine::Color kBarBack{0, 0, 0, 0.5f};

}  // namespace

void gui_inventory::on_create() {
    InventoryKit::FindInfo(*this, script_info);
}

// Leaves `selected` and inventory_max alone. select_object is blanked by the next on_update, when
// ClampChoice finds the list empty.
void gui_inventory::Reset() {
    objects = SharedList<ClassInventoryItem>{};
    select_num = 0;
    scrollPosition = {0, 0};
}

void gui_inventory::ReScale(int _scale) {
    inventory_max = InventoryKit::ReScale(_scale, static_cast<int>(objects.size()), scale);
}

void gui_inventory::SetObjects(const SharedList<ClassInventoryItem>& _objects, const sc_global_build* _build,
                               bool _buy) {
    objects = _objects.share();
    // Has to follow the assignment, since the slot count is worked out from objects.size().
    // Passing 0 lets the list's own length decide.
    ReScale(0);
    CalculatePrice(_build, _buy);
}

// Pricing and sorting then work on the copy, so the caller's vector stays as it was; the other
// overload does the rest.
void gui_inventory::SetObjects(const std::vector<ClassInventoryItem>& _objects, const sc_global_build* _build,
                               bool _buy) {
    SharedList<ClassInventoryItem> own;
    own.list() = _objects;
    SetObjects(own, _build, _buy);
}

void gui_inventory::CalculatePrice(const sc_global_build* _build, bool _buy) {
    sc_info* info = script_info.get();
    if (!info) {
        engine::log("gui_inventory.CalculatePrice: no campaign data on " + object().name());
        return;
    }
    for (ClassInventoryItem& item : objects) {
        // Index 0 marks an empty slot, which has no price; on_gui draws no item for it either.
        if (item.index == 0) {
            continue;
        }
        // Without a market the price is calculated with a factor of 1 and _buy has no effect.
        if (_build) {
            info->CalculateItemPrice(item, *_build, true, _buy);
        } else {
            info->CalculateItemPrice(item, 1.0f);
        }
    }
}

// _select can only raise `selected`; passing false keeps its present value. On an empty list
// nothing changes, not even select_object.
void gui_inventory::SelectCurrentObject(bool _select) {
    if (objects.empty()) {
        return;
    }
    if (_select) {
        selected = true;
    }
    ClampChoice();
}

void gui_inventory::SelectObject(int _object, bool _select) {
    if (objects.empty()) {
        return;
    }
    // An out-of-range number is accepted here and corrected by ClampChoice: in a list of 5, 7
    // becomes 4 and -1 becomes 0.
    select_num = _object;
    SelectCurrentObject(_select);
}

// The manager receives the whole list and the position in it, not select_object, so select_num
// must be valid for `objects` at this point.
void gui_inventory::SelectObject() {
    if (sc_windows* manager = script_windows.get()) {
        manager->SelectObject(index, objects.list(), select_num);
    }
}

void gui_inventory::ResetSelectObject() {
    select_num = 0;
    selected = false;
}

// Reorders the shared list in place. select_num is a position and does not move with its item, so
// select_object may become a different item at the next ClampChoice.
void gui_inventory::Sort() {
    InventoryKit::SortHighFirst(objects.list());
}

void gui_inventory::ClampChoice() {
    const int count = static_cast<int>(objects.size());
    if (count == 0) {
        // A window reading the choice of an emptied grid must not act on an item
        // that is no longer listed.
        select_object = ClassInventoryItem{};
        return;
    }
    // The empty list has to be dealt with first: a count of 0 would give the bounds 0 and -1, and
    // std::clamp requires the lower one not to exceed the upper.
    select_num = std::clamp(select_num, 0, count - 1);
    select_object = objects[static_cast<std::size_t>(select_num)];
}

// The choice is checked on every update because the window can change the shared list without
// telling the grid.
void gui_inventory::on_update() {
    ClampChoice();
    ListKit::UpdateScroll(update_scroll, rect, temp_scroll_size, scrollPosition.y, Functions::GetDeltaTime());
}

void gui_inventory::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0);
    const engine::Texture mark = WidgetLayout::Picture(texture_select, res_texture_select);
    const InventoryKit::SquareGrid g = InventoryKit::OpenSquareGrid(
        gui, transform(), InventoryKit::FieldsOf(*this), texture, skin, scrollPosition);
    temp_scroll_size = g.bars;
    rect = g.rect;
    border_scale = g.border_scale;
    const float e = g.edge;
    const float s = WidgetLayout::ShadowOffset(shadow_size);
    const int count = static_cast<int>(objects.size());

    // scale.y is a float, so a part row counts as a whole one: 2.5 gives rows 0, 1 and 2.
    for (int r = 0; static_cast<float>(r) < scale.y; ++r) {
        if (!InventoryKit::RowShown(r, e, scrollPosition.y, rect.height)) {
            continue;
        }
        for (int k = 0; k < g.columns; ++k) {
            // Slots run left to right, then down: with 5 columns, row 2 and column 3 is slot 13.
            const int n = r * g.columns + k;
            const engine::Rect cell = InventoryKit::Cell(k, r, {e, e});
            rect_slot = cell;
            const bool tapped = ListKit::Row(gui, cell, update_scroll.can_press);
            // The bound is tested before the index is read, because the grid may have more cells
            // than the list has items. Taps on empty cells are ignored.
            if (n < count && objects[static_cast<std::size_t>(n)].index != 0) {
                ClassInventoryItem& item = objects[static_cast<std::size_t>(n)];
                // The list may have shrunk since ClampChoice last ran.
                if (select_num >= count) {
                    select_num = count - 1;
                }
                sc_info* info = script_info.get();
                // Tints the cell when the unit lacks the skill for the item. It is drawn before
                // the picture, so it stays behind it, and the colour goes back to white so that
                // later drawing is not tinted.
                if (unit && info && !texture_bar_back.empty() &&
                    !info->CheckSkillPermissionSimple(*unit, item.index)) {
                    gui.set_color(color_skill_factor);
                    gui.draw_texture(cell, texture_bar_back);
                    gui.set_color(engine::Color::white());
                }
                if (select) {
                    if (n == select_num) {
                        InventoryKit::Draw(gui, cell, mark);
                    }
                    if (tapped) {
                        selected = true;
                        ListKit::PlayTap(*this);
                        select_num = n;
                        // Set before the report, so select_object already matches select_num when
                        // the manager is called. The mark was tested above, so it appears on this
                        // cell from the next on_gui call.
                        select_object = item;
                        SelectObject();
                    }
                }
                DrawItem(gui, item, n, cell);
                if (draw_price && gui_style_text) {
                    gui_style_text->font_size = WidgetLayout::ListFontSize(font_size);
                    InventoryKit::CrossText(gui, cell, s, shadow, std::to_string(item.price),
                                            *gui_style_text);
                }
            }
            // Stands outside the item test, so empty slots are numbered too. With 20 cells and an
            // inventory_max of 18, the last two get no number.
            if (draw_nums && inventory_max != 0 && n < inventory_max && gui_style_text2) {
                gui_style_text2->font_size = InventoryKit::FontSize(font_size_nums * (font_size + 1));
                gui.set_color(engine::Color::white());
                gui.label(WidgetLayout::Moved(cell, {2 * s, 2 * s}),
                          engine::GuiContent(std::to_string(n + 1)), &*gui_style_text2);
            }
        }
    }
    // Closes the view opened by OpenSquareGrid. The loops above must not return early, or it would
    // stay open.
    gui.end_scroll_view();
}

void gui_inventory::DrawItem(engine::Gui& gui, ClassInventoryItem& item, int n, engine::Rect cell) {
    sc_info* info = script_info.get();
    // A bad index skips the whole item, and the flag limits the log to one line per component,
    // since this runs on every draw.
    if (!info || item.index < 0 || static_cast<std::size_t>(item.index) >= info->objects.size()) {
        if (!catalogue_logged_) {
            engine::log("gui_inventory: no catalogue entry " + std::to_string(item.index) + " on " +
                        object().name());
            catalogue_logged_ = true;
        }
        return;
    }
    ClassObject& entry = info->objects[static_cast<std::size_t>(item.index)];
    const float e = cell.width;
    // The picture inset follows the screen like the text shadow does.
    const float k = WidgetLayout::ShadowOffset(slot_step);
    gui.set_color(engine::Color::white());
    InventoryKit::Draw(gui, {cell.x + k, cell.y + k, e - 2 * k, e - 2 * k}, entry.image_res);

    if (!texture_bar.empty() && !texture_bar_back.empty()) {
        const float b = e * bar_scale;
        const float x = cell.x + border;
        // Bars are stacked up from the bottom edge. With e 100, bar_scale 0.1 and border 5, the
        // wear bar covers 85 to 95 below the cell's top and the health bar 75 to 85.
        const float y = cell.y - border + e - b;
        if (draw_condition_bar && entry.condition_type != EnumObjectConditionType::Нет) {
            InventoryKit::Bar(gui, {x, y, border_scale, b}, item.condition / 100, texture_bar,
                              texture_bar_back, color_item_condition, kBarBack);
        }
        const sc_windows* manager = script_windows.get();
        // Without a window manager there is no health bar, because the shop check cannot be made.
        if (draw_health_bar && manager && manager->inventory_type != EnumGwnInventoryType::shop &&
            entry.health_type != EnumObjectHealthType::Нет) {
            InventoryKit::Bar(gui, {x, y - b, border_scale, b}, item.health / 100, texture_bar,
                              texture_bar_back, color_item_health, kBarBack);
        }
    }
    const engine::Texture lock = WidgetLayout::Picture(texture_not_sell, res_texture_not_sell);
    // A not_sell_index of 3 locks slots 0, 1 and 2. The lock fills the top right quarter less the
    // inset: with e 100 and k 4 it spans 54 to 96 across.
    if (!lock.empty() && n < not_sell_index) {
        gui.draw_texture({cell.x + k + 0.5f * e, cell.y + k, 0.5f * e - 2 * k, 0.5f * e - 2 * k}, lock);
    }
    if (entry.newest) {
        const engine::Texture fon = WidgetLayout::Picture(texture_new_fon, res_texture_fon);
        if (!fon.empty()) {
            gui.set_color(color_new);
            gui.draw_texture(cell, fon);
            gui.set_color(engine::Color::white());
        }
        InventoryKit::Draw(gui, {cell.x + 0.6f * e, cell.y, 0.4f * e, 0.4f * e},
                           WidgetLayout::Picture(texture_new, res_texture_new));
    }
    // Only the high-price icon is drawn; the other two merely have to be present.
    if (!texture_price_high.empty() && !texture_price_middle.empty() && !texture_price_low.empty()) {
        // Bottom left corner, a quarter of the edge in size: with e 100 and border 5 it spans 70
        // to 95 down. It comes after the bars and so covers them where they meet.
        rect_price = {cell.x + border, cell.y - border + 0.75f * e, 0.25f * e, 0.25f * e};
        gui.draw_texture(rect_price, texture_price_high);
    }
    if (entry.dellete) {
        InventoryKit::Draw(gui, cell, WidgetLayout::Picture(texture_dellete, res_texture_dellete));
    }
}
