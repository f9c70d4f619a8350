// Touch area and layout-edit drag handle.
#include "widgets/gui_touch_widgets.h"

#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "widgets/gui_scroll_window.h"
#include "widgets/widget_layout.h"

// Turns screen fractions into pixel rectangles every frame and lets fingers act on them. The touch
// area stores the travel measured inside its rectangle, for others to read. The handle looks for a
// touch in its rectangle and, while the grab lasts, writes the new place back as fractions, to the
// canvas anchors or to the transform. Its drawing pass reuses the rectangle left by the late
// update, so that update has to run first.
ENGINE_COMPONENT(gui_touch_area);
ENGINE_COMPONENT(gui_move_button);

void gui_touch_area::on_update() {
    if (const gui_scroll_window* scroll = scroll_window.get()) {
        global_position = scroll->global_position;
    }
    const int iw = WidgetLayout::ScreenWidth();
    const int ih = WidgetLayout::ScreenHeight();
    const float W = static_cast<float>(iw);
    const float H = static_cast<float>(ih);
    // The sum is divided as integers before the cast: 1920 by 1080 gives 3000 / 3 = 1000.
    scale_temp = scale_axis == EnumGuiAxis::y   ? H
                 : scale_axis == EnumGuiAxis::x ? W
                                                : static_cast<float>((iw + ih) / 3);
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform());
    const engine::Vec2 s = WidgetLayout::PlacementScale(transform());
    position = engine::Vec2{p.x * W + offset_position.x * W, p.y * H + offset_position.y * H} -
               global_position + pixel_position;
    size = (proporce ? s * scale_temp : engine::Vec2{s.x * W, s.y * H}) + pixel_size;
    center_pos = Functions::GetOrintation(orintation, size);
    rect = {position.x + center_pos.x, position.y + center_pos.y, size.x, size.y};
    move_delta = Functions::IsMoved(rect);
}

void gui_move_button::on_create() {
    image = engine::handle_of(get_component<engine::Image>());
    rect_transform = engine::handle_of(get_component<engine::RectTransform>());
}

void gui_move_button::on_late_update() {
    // Both flags describe this frame alone, while can_pressed carries the grab from one frame to
    // the next.
    pressed = false;
    down_pressed = false;
    const int iw = WidgetLayout::ScreenWidth();
    const int ih = WidgetLayout::ScreenHeight();
    const float W = static_cast<float>(iw);
    const float H = static_cast<float>(ih);
    const float d = static_cast<float>((iw + ih) / 3);
    engine::RectTransform* rt = CanvasCase() ? rect_transform.get() : nullptr;
    engine::Vec2 pos;
    engine::Vec2 sz;
    if (rt) {
        // Anchor y runs opposite to GUI y, so an anchor at 0.25 lands at 0.75 of the height.
        pos = {rt->anchor_min.x * W, (1 - rt->anchor_min.y) * H};
        sz = rt->size_delta * 0.002f * d * scale;
    } else {
        const engine::Vec2 p = WidgetLayout::PlacementPosition(transform());
        const engine::Vec2 s = WidgetLayout::PlacementScale(transform());
        pos = {p.x * W, p.y * H};
        sz = (proporce ? s * d : engine::Vec2{s.x * W, s.y * H}) * scale;
    }
    if (center) {
        pos -= sz / 2.0f;
    }
    rect = {pos.x, pos.y, sz.x, sz.y};

    const engine::Touch* inside = nullptr;
    for (const engine::Touch& touch : engine().service<engine::Input>().touches()) {
        touch_pos = WidgetLayout::TouchToGui(touch.position);
        if (rect.contains(touch_pos)) {
            inside = &touch;
            break;
        }
    }
    if (!inside) {
        // A finger that slips off the handle loses the grab; coming back needs a new touch that
        // begins inside.
        can_pressed = false;
        return;
    }
    if (inside->phase == engine::TouchPhase::Began) {
        const engine::Vec2 p = WidgetLayout::PlacementPosition(transform());
        // The offset is taken from the placement point, not from the centred rectangle's corner,
        // because the placement point is what gets written back below.
        const engine::Vec2 origin = rt ? engine::Vec2{rt->anchor_min.x * W, H - rt->anchor_min.y * H}
                                       : engine::Vec2{p.x * W, p.y * H};
        touch_offset_pos = origin - touch_pos;
        down_pressed = true;
        can_pressed = true;
        pressed = true;
    } else if (can_pressed) {
        pressed = true;
    } else {
        return;  // a drag that began elsewhere does not move the handle
    }
    // With the point at 480 and the finger landing at 500 the offset is -20, so a finger at 530
    // puts the point at 510 and the handle does not jump.
    const engine::Vec2 target = touch_pos + touch_offset_pos;
    if (rt) {
        rt->anchor_min = rt->anchor_max = {target.x / W, 1 - target.y / H};
    } else {
        transform().set_local_position({target.x / W, target.y / H, 0});
    }
}

void gui_move_button::on_gui() {
    if (texture.empty() && texture2.empty()) {
        return;
    }
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    // Drawn before the tint is set, so normalColor and alpha affect the upper picture and not this
    // one.
    if (!texture2.empty()) {
        gui.draw_texture(rect, texture2);
    }
    gui.set_color({normalColor.r, normalColor.g, normalColor.b, alpha});
    if (!texture.empty()) {
        gui.draw_texture(rect, texture);
    }
}
