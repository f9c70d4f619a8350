// The list of pending reward entries.
#include "widgets/gui_list_purchases.h"

#include "data/sc_language.h"
#include "engine/engine.h"
#include "widgets/gui_list_kit.h"
#include "widgets/gui_scroll_window.h"
#include "widgets/widget_layout.h"

// Shows one slot per entry, with a picture, a text and a button below the slot. on_update turns
// the layout settings into pixel values in the temp_ fields and then scrolls; on_gui and RowAt
// only read those values, so on_update has to run first. A press goes through Press, which stores
// the chosen entry and then fires an event for the listeners.
ENGINE_COMPONENT(gui_list_purchases);

namespace {

constexpr int kReceive = 49;  // menu_window

}  // namespace

// A positive m is shown as a number in place of the name; zero or less falls back to the name.
// on_gui picks the text style by the same test, so the two must stay in step.
std::string gui_list_purchases::RowText(const ClassPurchashing& p) {
    return p.m > 0 ? std::to_string(p.m) : p.name;
}

// button_text stands in when there is no language object or its menu table is still empty.
std::string gui_list_purchases::ButtonCaption() {
    if (sc_language* l = language.get(); l && !l->menu_window.language.empty()) {
        return l->GetText(l->menu_window, kReceive);
    }
    return button_text;
}

// Positions are relative to the scroll content and depend only on the temp_ fields and the index,
// which is not checked against the list.
gui_list_purchases::Row gui_list_purchases::RowAt(int i) const {
    const float h = temp_slot_size.y, w = temp_slot_size.x, s = temp_slot_step;
    const float bw = temp_button_size.x, bh = temp_button_size.y;
    const float p = h * image_scale;
    const float k = temp_simple_scale * shadow_offset.x * 0.01f;
    // The step s already includes the button's height. With a slot 100 high, a button of 30 and a
    // gap of 10, s is 40, so row 2 starts at 280, its button at 380, and row 3 at 420.
    const float top = (h + s) * static_cast<float>(i);
    Row r;
    r.slot = {0, top, w, h};
    // Reaches down by the button's height too, so one shadow lies behind both slot and button.
    r.slot_shadow = {k, top + k, w, h + bh};
    r.button = {0, h + top, bw, bh};
    // Half of the height left over centres the picture vertically and is used as its left inset as
    // well: a slot 100 high with image_scale at 0.8 gives a side of 80 and an inset of 10.
    r.picture = {(h - p) / 2, (h - p) / 2 + top, p, p};
    r.picture_shadow = {r.picture.x + k, r.picture.y + k, p, p};
    r.text = {w * text_position.x + p, h * text_position.y + top, w - p, h};
    return r;
}

// An index outside the list is ignored without an event. The entry and current_set are stored
// before the event, so that a listener finds the choice already in place.
void gui_list_purchases::Press(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= objects.size()) {
        return;
    }
    current_purchases = objects[static_cast<std::size_t>(i)];
    current_set = true;
    event_down_pressed.invoke();
}

void gui_list_purchases::on_update() {
    const gui_scroll_window* window = scroll_window.get();
    // Without a scroll window the list is placed as if that window's offset were zero.
    const engine::Vec2 global_position = window ? window->global_position : engine::Vec2{0, 0};
    temp_scale = Functions::GetAxisVector2(axis);
    temp_scale_position = Functions::GetAxisVector2(axis_position);
    temp_simple_scale = Functions::GetAxis(axis);
    temp_center_pos = Functions::GetOrintation(orintation, temp_size);
    temp_local_position = WidgetLayout::PlacementPosition(transform());
    if (parent) {
        // With parent set, the position of the object one level up is added; objects further up do
        // not count.
        if (const engine::GameObject* up = object().parent()) {
            temp_local_position = temp_local_position + WidgetLayout::PlacementPosition(up->transform());
        }
    }
    temp_offset = offset_position * temp_scale + offset_x_position * Functions::GetAxis(EnumGuiAxis::x) +
                  offset_y_position * Functions::GetAxis(EnumGuiAxis::y) +
                  offset_xy_position * Functions::GetAxis(EnumGuiAxis::xy);
    temp_position = temp_scale_position * temp_local_position - global_position + pixel_position + temp_offset +
                    temp_center_pos;
    temp_size = WidgetLayout::PlacementScale(transform()) * temp_scale + pixel_size;
    temp_scroll_size = scroll_size * temp_scale;
    temp_slot_size = slot_size * temp_scale;
    temp_button_size = buton_size * temp_scale;
    temp_content_size = {temp_slot_size.x,
                         static_cast<float>(objects.size()) * (temp_slot_step + temp_slot_size.y)};
    // The button hangs below its slot, so its height is part of the distance between slots;
    // without it the next slot would cover the button.
    temp_slot_step = temp_simple_scale * slot_step + temp_button_size.y;
    rect = {temp_position.x, temp_position.y, temp_size.x + temp_scroll_size.x + 1,
            temp_size.y + temp_scroll_size.y + 1};
    Functions::SetTextParams(text_params, temp_size, temp_simple_scale);
    Functions::SetTextParams(text_params_button, temp_size, temp_simple_scale);
    Functions::SetTextParams(text_params_money, temp_size, temp_simple_scale);
    // Comes last because the drag test needs the rect and bar thickness computed above.
    UpdateScroll();
}

void gui_list_purchases::UpdateScroll() {
    ListKit::UpdateScroll(update_scroll, rect, temp_scroll_size, scroll_position.y, Functions::GetDeltaTime());
}

void gui_list_purchases::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    ListKit::SetSkin(gui, WidgetLayout::Skin(skin, res_skin), temp_scroll_size);
    scroll_position = gui.begin_scroll_view(rect, scroll_position, {0, 0, temp_content_size.x, temp_content_size.y});
    const std::string caption = ButtonCaption();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        ClassPurchashing& entry = objects[i];
        const Row r = RowAt(static_cast<int>(i));
        // The entry's address sets its button apart from those of the other rows, which are all
        // drawn by the same call.
        gui.push_id(static_cast<const void*>(&entry));
        if (shadow) {
            gui.set_color(color_shadow);
            gui.box(r.slot_shadow);
        }
        gui.set_color(color_normal);
        gui.box(r.slot);
        gui.set_color(engine::Color::white());
        Functions::DrawText(RowText(entry), r.text, entry.m > 0 ? text_params_money : text_params,
                            engine::Color::white());
        // The picture is asked for on every pass; while no asset is available the row is drawn
        // without it.
        if (engine::TextureAsset* t = entry.image.LoadAsync().get()) {
            if (shadow_image) {
                gui.set_color(color_shadow);
                gui.draw_texture(r.picture_shadow, t->texture());
            }
            gui.set_color(color_normal);
            gui.draw_texture(r.picture, t->texture());
        }
        gui.set_color(engine::Color::white());
        // The tap filter covers the button alone, so the end of a drag does not count as a press,
        // and the GUI is enabled again before the caption is drawn.
        Functions::GUIEnabled(update_scroll.can_press);
        const bool pressed = gui.button(r.button, engine::GuiContent{});
        Functions::GUIEnabled(true);
        Functions::DrawText(caption, r.button, text_params_button, engine::Color::white());
        // Popped before the press is handled, so that leaving the loop early still keeps push and
        // pop in pairs.
        gui.pop_id();
        if (pressed) {
            Press(static_cast<int>(i));
            break;  // the press may change the list
        }
    }
    gui.end_scroll_view();
}
