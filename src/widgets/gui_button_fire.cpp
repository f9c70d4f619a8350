// Attack stick: catch, hold and dead-zone radii and the knob's travel.
#include "widgets/gui_button_fire.h"

#include "engine/input.h"
#include "widgets/widget_layout.h"

// Each frame turns the touches into an offset from the stick's centre, and that offset into a
// direction and a knob position. TouchStep owns the touch state: a touch is caught in a small
// radius, then held in a wider one until no touch is left inside, when ResetTouch restores the
// starting values. A repeating timer sets can_pressed, without which every touch is ignored.
ENGINE_COMPONENT(gui_button_fire);

namespace {

// Shortens a vector without turning it: (600, 0) with a limit of 300 becomes (300, 0).
engine::Vec2 ClampLength(engine::Vec2 v, float max_length) {
    const float length = glm::length(v);
    if (length > max_length && length > 0) {
        return v * (max_length / length);
    }
    return v;
}

}  // namespace

void gui_button_fire::on_start() {
    invoke("CheckPressed", 0.3f);
}

void gui_button_fire::CheckPressed() {
    const bool active = object().active_in_hierarchy();
    can_pressed = active;
    // Reschedules itself, so on_start needs to call it just once. A stick that is not active is
    // checked more often, so it starts to respond within about 0.3 s of being shown.
    invoke("CheckPressed", active ? 1.0f : 0.3f);
}

void gui_button_fire::on_enable() {
    pressed = false;
    ShowKnob(true);
}

void gui_button_fire::on_disable() {
    pressed = false;
    ShowKnob(false);
}

void gui_button_fire::ShowKnob(bool show) {
    if (image) {
        image->object().set_active(show);
    }
}

void gui_button_fire::ResetTouch() {
    in_side_touch_position = {0, 0};
    pressed = false;
    pressed_end = false;
    // Refilled here, so each new touch has to serve the whole hold time.
    press_timer = press_timer_max;
    radius = radius_min;
    start_pressed = false;
}

engine::Vec2 gui_button_fire::TouchStep() {
    down_pressed = false;
    if (!can_pressed) {
        ResetTouch();
        return {0, 0};
    }
    const engine::Touch* held = nullptr;
    engine::Vec2 p{0, 0};
    for (const engine::Touch& t : engine().service<engine::Input>().touches()) {
        const engine::Vec2 at = WidgetLayout::TouchToGui(t.position);
        // `radius` is the catch radius after a reset and the hold radius once a touch has begun
        // here; the first touch inside wins.
        if (glm::length(at - position1) <= radius * scale) {
            held = &t;
            p = at;
            break;
        }
    }
    if (!held) {
        ResetTouch();
        return {0, 0};
    }
    const engine::Vec2 v = p - position1;
    in_side_touch_position = p;
    if (held->phase == engine::TouchPhase::Ended) {
        // Stays set until a later frame finds no touch in the radius and resets, so other code can
        // see the release.
        pressed_end = true;
    }
    if (held->phase == engine::TouchPhase::Began) {
        start_pressed = true;
        down_pressed = true;
    }
    // With press_timer_max 0 the stick is pressed in the very frame the touch begins.
    if (press_timer > 0) {
        press_timer -= engine().time().delta_time;
    } else if (start_pressed) {
        pressed = true;
    }
    // A finger that slid on from outside keeps the stick from resetting but
    // neither aims nor attacks.
    if (!start_pressed) {
        return {0, 0};
    }
    // Widens the hold for the next frame: with radius_max 3 the finger may stray 4.5 scales from
    // the centre.
    radius = 1.5f * radius_max;
    return v;
}

void gui_button_fire::on_update() {
    const auto w = static_cast<float>(WidgetLayout::ScreenWidth());
    const auto h = static_cast<float>(WidgetLayout::ScreenHeight());
    const engine::Vec3 local = transform().local_position();
    position1 = {local.x * w, local.y * h};
    // The radii use the last frame's scale: the first frame catches nothing.
    touch_position = TouchStep();
    // The dead zone is a third of the catch radius: with radius_min 1 and scale 300, offsets up to
    // 100 give no direction. The direction keeps its length and is not normalised.
    kick_direction =
        glm::length(touch_position) > radius_min * scale / 3 ? touch_position : engine::Vec2{0, 0};
    if (radius_max > radius_min) {
        // The knob stops at the catch radius even when the finger is held farther out.
        joystick_position = ClampLength(touch_position, radius_min * scale);
    } else {
        radius_max = radius_min;
    }
    scale = static_cast<float>((WidgetLayout::ScreenWidth() + WidgetLayout::ScreenHeight()) / 10);
    size1 = transform().local_scale().x * scale;
    position2 = position1 + joystick_position;
    if (image) {
        // GUI y grows downwards and canvas anchors grow upwards, hence 1 - y. Equal minimum and
        // maximum anchors pin the knob to a point.
        const engine::Vec2 anchor{position2.x / w, 1 - position2.y / h};
        image->anchor_min = anchor;
        image->anchor_max = anchor;
    }
}
