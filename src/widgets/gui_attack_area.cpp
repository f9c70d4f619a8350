// Swipe attack area: one tracked finger, its travel past the threshold, the hold
// timer, the arrow and the help counting of the first swipes.
#include "widgets/gui_attack_area.h"

#include "engine/input.h"
#include "engine/settings.h"
#include "widgets/widget_layout.h"

ENGINE_COMPONENT(gui_attack_area);

namespace {

void Show(engine::RectTransform* r, bool show) {
    if (r && r->object().active_self() != show) {
        r->object().set_active(show);
    }
}

}  // namespace

void gui_attack_area::on_start() {
    press_timer = press_timer_max;
    Show(arrow.get(), false);
    Show(arrow_point.get(), false);
}

void gui_attack_area::on_disable() {
    // A wheel or a window over the area ends the swipe under it.
    Reset();
}

void gui_attack_area::Reset() {
    EndArrow();
    pressed = false;
    down_pressed = false;
    kick_direction = {0, 0};
    delta = {0, 0};
    in_side_touch_position = {0, 0};
    press_timer = press_timer_max;
}

void gui_attack_area::StartArrow(engine::Vec2 _position) {
    start_position = _position;
    draw_arrow = true;
    const auto w = static_cast<float>(WidgetLayout::ScreenWidth());
    const auto h = static_cast<float>(WidgetLayout::ScreenHeight());
    for (engine::RectTransform* r : {arrow.get(), arrow_point.get()}) {
        if (r && w > 0 && h > 0) {
            r->anchor_min = r->anchor_max = {_position.x / w, _position.y / h};
            r->anchored_position = {0, 0};
        }
        Show(r, true);
    }
    if (press_count <= 2) {
        ++press_count;
    } else if (draw_help) {
        draw_help = false;
        engine().settings().set_int("fire_help", 1);
    }
}

void gui_attack_area::EndArrow() {
    draw_arrow = false;
    Show(arrow.get(), false);
    Show(arrow_point.get(), false);
}

void gui_attack_area::TouchScan() {
    down_pressed = false;
    const int h = WidgetLayout::ScreenHeight();
    bool found = false;
    for (const engine::Touch& t : engine().service<engine::Input>().touches()) {
        const engine::Vec2 g{t.position.x, static_cast<float>(h) - t.position.y};
        if (t.phase == engine::TouchPhase::Began && rect.contains(g)) {
            StartArrow(t.position);
            touch_id = t.finger_id;
        }
        if (draw_arrow && t.finger_id == touch_id) {
            if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Cancelled) {
                EndArrow();
            }
            touch_position = t.position;
            touch_invert_position = g;
            down_pressed = true;
            found = true;
            break;
        }
    }
    if (!found) {
        pressed = false;
        press_timer = press_timer_max;
    }
    in_side_touch_position = draw_arrow ? touch_invert_position : engine::Vec2{0, 0};
}

void gui_attack_area::on_update() {
    TouchScan();
    const int wi = WidgetLayout::ScreenWidth();
    const int hi = WidgetLayout::ScreenHeight();
    const auto w = static_cast<float>(wi);
    const auto h = static_cast<float>(hi);
    scale = static_cast<float>((wi + hi) / 3);
    const engine::Vec3 lp = transform().local_position();
    const engine::Vec3 ls = transform().local_scale();
    position = {lp.x * w, lp.y * h};
    size = {ls.x * w, ls.y * h};
    rect = {position.x, position.y, size.x, size.y};
    // Last frame's travel: the direction trails the finger by one frame.
    kick_direction = glm::length(delta) > radius_max * scale / 10 ? delta : engine::Vec2{0, 0};
    if (!draw_arrow) {
        delta = {0, 0};
        return;
    }
    delta = touch_invert_position - engine::Vec2{start_position.x, h - start_position.y};
    const engine::Vec3 v{touch_position.x - start_position.x, 0, touch_position.y - start_position.y};
    if (engine::RectTransform* a = arrow.get()) {
        const float heading = engine::magnitude(v) > 0 ? engine::to_euler(engine::look_rotation(v)).y : 0.0f;
        a->transform().set_local_euler_angles({0, 0, -heading});
        a->transform().set_local_scale({1, engine::magnitude(v) / 200, 1});
    }
    if (press_timer > 0) {
        press_timer -= engine().time().delta_time;
    }
    if (press_timer <= 0) {
        pressed = true;
    }
}
