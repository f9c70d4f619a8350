// The scroll container and its content end marker.
#include "widgets/gui_scroll_window.h"

#include "engine/fields.h"
#include "widgets/gui_list_kit.h"
#include "widgets/widget_layout.h"

// Runs a touch-scrolled view and measures where its content ends. The window lays out its
// rectangle and applies the touch scroll in the late step, then its GUI pass gives the offset to
// the platform scroll view and stores what comes back, so dragging and the scrollbar act on one
// value, global_position. The end element computes a corner in its own update, which the window
// reads as the content size when one is linked.
ENGINE_COMPONENT(gui_scroll_window);
ENGINE_COMPONENT(gui_scroll_end_element);

void gui_scroll_end_element::on_update() {
    const gui_scroll_window* window = scroll_window.get();
    global_position = window ? window->global_position : engine::Vec2{0, 0};
    const engine::Vec2 screen = ListKit::Screen();
    const float half = static_cast<float>((WidgetLayout::ScreenWidth() + WidgetLayout::ScreenHeight()) / 2);
    temp_scale = Functions::GetAxisVector2(axis);
    temp_scale_position = Functions::GetAxisVector2(axis_position);
    temp_local_position = WidgetLayout::PlacementPosition(transform());
    // Same placement formula as gui_new_widget::Layout apart from the parent option, so a marker
    // set up like a widget lands on that widget's rectangle. Keep the two in step.
    temp_offset_position = offset_position * temp_scale + offset_x_position * screen.x +
                           offset_y_position * screen.y + offset_xy_position * half;
    temp_position =
        temp_scale_position * temp_local_position - global_position + pixel_position + temp_offset_position;
    temp_size = WidgetLayout::PlacementScale(transform()) * temp_scale + pixel_size;
    temp_center_pos = Functions::GetOrintation(orintation, temp_size);
    rect = {temp_position.x + temp_center_pos.x, temp_position.y + temp_center_pos.y, temp_size.x,
            temp_size.y};
    end_pixel_position = {rect.x + rect.width, rect.y + rect.height};
}

void gui_scroll_window::on_late_update() {
    const engine::Vec2 screen = ListKit::Screen();
    scale_temp = WidgetLayout::BoxScale(axis);
    position_temp = position * screen + pixel_position;
    // proporce uses one scale for both sides. On a 1920 by 1080 screen, size (0.5, 0.5) gives 960
    // by 540 without it, and 540 by 540 with it when scale_temp is 1080.
    size_temp = (proporce ? size * scale_temp : size * screen) + pixel_size;
    scroll_size_temp = scroll_size * screen;
    rect = {position_temp.x, position_temp.y, size_temp.x, size_temp.y};
    // The container glides on the raw frame time, unlike the lists.
    ListKit::UpdateScroll(update_scroll, rect, scroll_size_temp, global_position.y,
                          static_cast<float>(engine().time().delta_time));
    Functions::CanPressVer(update_scroll);
}

void gui_scroll_window::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    engine::GuiSkin& current = gui.skin();
    // Only the four scrollbar styles are copied. They go into the skin in force through a
    // reference, so they stay changed after this call.
    if (engine::GuiSkin* own = WidgetLayout::Skin({}, skin)) {
        current.horizontal_scrollbar = own->horizontal_scrollbar;
        current.vertical_scrollbar = own->vertical_scrollbar;
        current.horizontal_scrollbar_thumb = own->horizontal_scrollbar_thumb;
        current.vertical_scrollbar_thumb = own->vertical_scrollbar_thumb;
    }
    gui.set_depth(depth);
    if (scroll_size != engine::Vec2{0, 0}) {
        current.vertical_scrollbar.fixed_width = scroll_size_temp.x;
        current.vertical_scrollbar_thumb.fixed_width = scroll_size_temp.x;
        current.horizontal_scrollbar.fixed_height = scroll_size_temp.y;
        current.horizontal_scrollbar_thumb.fixed_height = scroll_size_temp.y;
    }
    if (draw) {
        gui.box(rect);
    }
    // Read after the bar sizes are written above, so a set scroll_size counts here.
    const engine::Vec2 bar{current.vertical_scrollbar.fixed_width, current.vertical_scrollbar.fixed_height};
    if (const gui_scroll_end_element* end = end_element.get()) {
        content_size_temp = end->end_pixel_position - bar;
    } else {
        const engine::Vec2 screen = ListKit::Screen();
        // With content_size (1, 2), a 1000 by 600 screen, a bar of (20, 0) and no pixel_size, the
        // content is 979 by 1199.
        content_size_temp = content_size * screen - bar + pixel_size - engine::Vec2{1, 1};
    }
    global_position = gui.begin_scroll_view(rect, global_position,
                                            {0, 0, content_size_temp.x, content_size_temp.y}, false, true);
    // Closed at once, as nothing is drawn inside: the view serves for its scrollbar and offset,
    // and members shift themselves.
    gui.end_scroll_view();
}
