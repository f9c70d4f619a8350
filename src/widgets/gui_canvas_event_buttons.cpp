// Canvas event buttons: the raw-touch canvas button and the pointer flags.
#include "widgets/gui_canvas_event_buttons.h"

#include <algorithm>

#include "engine/codec.h"
#include "engine/input.h"
#include "widgets/widget_layout.h"

// Canvas widgets that turn touches and pointer events into flags for other code to poll, plus two
// that spin or size a rectangle. The raw-touch button rebuilds its screen rectangle in the late
// step, tests the touches against it and recolours its picture when its toggle flips. The pointer
// flag rises on press and falls through a delayed call, while the event flags last until the next
// late step.
ENGINE_COMPONENT(gui_convas_button);
ENGINE_COMPONENT(gui_button_ui);
ENGINE_COMPONENT(gui_canvas_button_event);
ENGINE_COMPONENT(gui_convas_edit);
ENGINE_COMPONENT(gui_convas_width_text);
ENGINE_COMPONENT(sc_convas);

void gui_convas_button::on_create() {
    image = engine::handle_of(get_component<engine::Image>());
    pressing_old = !pressing;  // the first step applies the colour
}

void gui_convas_button::Enabled(bool enabled) {
    // Covers a call made before on_create has filled the handle.
    if (!image) {
        image = engine::handle_of(get_component<engine::Image>());
    }
    if (image) {
        image->set_enabled(enabled);
    }
    set_enabled(enabled);
}

void gui_convas_button::on_late_update() {
    pressed = false;
    down_pressed = false;
    in_side_touch_position = {0, 0};
    const auto w = static_cast<float>(WidgetLayout::ScreenWidth());
    const auto h = static_cast<float>(WidgetLayout::ScreenHeight());
    auto* own = get_component<engine::RectTransform>();
    if (own) {
        engine::Vec2 o{0, 0};
        if (canvas_transform) {
            const engine::Vec2 s = canvas_transform->size();
            const engine::Vec2 p = own->anchored_position;
            // Canvas units become screen pixels, with y negated because GUI y grows downwards: on
            // a 1600x1200 screen with an 800x600 canvas, (100, 50) gives (200, -100). A zero
            // canvas side gives no offset instead of a division by zero.
            o = {s.x != 0 ? w * p.x / s.x : 0, s.y != 0 ? -h * p.y / s.y : 0};
        }
        const engine::Vec2 centre = engine::Vec2{own->anchor_min.x * w, (1 - own->anchor_min.y) * h} + o;
        // Integer division: 1600x1200 gives 933, so a size_delta of 100 becomes about 187 pixels.
        const int unit = (WidgetLayout::ScreenWidth() + WidgetLayout::ScreenHeight()) / 3;
        const engine::Vec2 size = own->size_delta * 0.002f * static_cast<float>(unit);
        rect = {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    }
    for (const engine::Touch& t : engine().service<engine::Input>().touches()) {
        touch_position = WidgetLayout::TouchToGui(t.position);
        if (!rect.contains(touch_position)) {
            continue;
        }
        in_side_touch_position = touch_position;
        if (t.phase == engine::TouchPhase::Began) {
            down_pressed = true;
            // Flips once per tap, so pressing is a toggle, while pressed holds for as long as a
            // touch stays inside. The first touch found inside ends the loop.
            pressing = !pressing;
        }
        pressed = true;
        break;
    }
    // While activate is off, pressing_old keeps its value, so a pending colour change waits until
    // activate is set.
    if (activate && pressing != pressing_old) {
        pressing_old = pressing;
        if (image) {
            image->color = pressing ? color_pressing : color_normal;
        }
    }
}

void gui_button_ui::PressedFalse() {
    pressed = false;
}

void gui_button_ui::on_pointer_down(const engine::PointerEvent&) {
    // A clear still pending from the last release would drop this press while
    // the finger is down, so a quick second tap must withdraw it.
    cancel_invoke("PressedFalse");
    pressed = true;
}

void gui_button_ui::on_pointer_up(const engine::PointerEvent&) {
    // The delay keeps the flag up briefly after release, so a very short tap can still be polled.
    invoke("PressedFalse", 0.01f);
}

void gui_button_ui::on_pointer_exit(const engine::PointerEvent&) {
    invoke("PressedFalse", 0.01f);
}

void gui_button_ui::on_enable() {
    pressed = false;
}

void gui_button_ui::on_disable() {
    pressed = false;
}

void gui_canvas_button_event::on_late_update() {
    pressed = false;
    down_pressed = false;
}

void gui_convas_edit::on_start() {
    if (!rect_transform) {
        rect_transform = engine::handle_of(get_component<engine::RectTransform>());
    }
}

void gui_convas_edit::on_update() {
    if (!rect_transform || rotate == 0) {
        return;
    }
    engine::Transform& t = rect_transform->transform();
    engine::Vec3 e = t.local_euler_angles();
    // Scaled by frame time: 90 degrees per second over 0.02 s adds 1.8 degrees.
    e.z += rotate * engine().time().delta_time;
    t.set_local_euler_angles(e);
}

void gui_convas_width_text::on_update() {
    if (!rect_transform || !text) {
        return;
    }
    // Counts UTF-16 units, not bytes, so an accented letter doesn't widen the box twice.
    const auto chars = static_cast<float>(engine::utf8_to_utf16(text->text).size());
    text_scale = offset + scale * chars;
    rect_transform->set_width(std::max(text_scale, minimal));
}
