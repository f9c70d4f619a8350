// Weapon wheel: slot geometry on the arc, drawing and the choice by touch.
#include "widgets/gui_weapon_new.h"

#include <cmath>
#include <numbers>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/physics.h"

// Lays the weapons out as square slots on an arc, draws them and records which one the player
// picks. Each draw derives the slot size and the anchor once, then places every slot by its angle.
// Choices come from GUI button presses and from raw touches, and both end in select_num and the
// selected flag.
ENGINE_COMPONENT(gui_weapon_new);

void gui_weapon_new::Reset() {
    weapon = {};
    select_num = 0;
}

// Slot side in pixels. Up to three slots it depends only on the screen: 1920 by 1080 gives 1000 /
// 10 = 100 times slot_size. Beyond that it shrinks with the count: six slots at height 1080 give
// 1080 / 1 / 13.2, about 82. The count must not be 0, which on_gui rules out.
float gui_weapon_new::BaseSize(int n) const {
    const int w = WidgetLayout::ScreenWidth();
    const int h = WidgetLayout::ScreenHeight();
    if (n <= 3) {
        return slot_size * static_cast<float>((w + h) / 3) / 10;
    }
    const auto nf = static_cast<float>(n);
    return slot_size * static_cast<float>(h) / (2 * std::sin(std::numbers::pi_v<float> / nf)) /
           (0.2f * nf * nf + nf);
}

engine::Vec2 gui_weapon_new::AnchorPoint() const {
    const auto w = static_cast<float>(WidgetLayout::ScreenWidth());
    const auto h = static_cast<float>(WidgetLayout::ScreenHeight());
    engine::Vec2 p = WidgetLayout::PlacementPosition(transform());
    if (auto* rect = get_component<engine::RectTransform>()) {
        // The anchor's y runs upwards and the GUI's downwards, hence the flip: 0.25 becomes 0.75.
        p = {rect->anchor_min.x, 1 - rect->anchor_min.y};
    }
    return {p.x * w + offset_pos.x * w, p.y * h + offset_pos.y * h};
}

// Degrees, falling with the index. With start_angle 90, diff_angle 2 and six slots the step is 360
// / 2 / 6 = 30, so the angles are 90, 60, 30 and so on.
float gui_weapon_new::SlotAngle(int i, int n) const {
    return start_angle - (360 / diff_angle / static_cast<float>(n)) * static_cast<float>(i);
}

engine::Vec2 gui_weapon_new::SlotCorner(int i, int n, float base, engine::Vec2 anchor, float side) const {
    const float a = glm::radians(SlotAngle(i, n));
    // The radius grows with the number of slots. The circle's centre lies one radius right of the
    // anchor; angle 0 points down and 90 to the right. Taking off half the side keeps an enlarged
    // slot centred on its place.
    const float r = slot_step * base * static_cast<float>(n);
    return {anchor.x + r + r * std::sin(a) - side / 2, anchor.y + r * std::cos(a) - side / 2};
}

void gui_weapon_new::on_gui() {
    const int n = static_cast<int>(weapon.size());
    if (n == 0) {
        return;
    }
    engine::Gui& gui = engine().service<engine::Gui>();
    const auto& touches = engine().service<engine::Input>().touches();
    const float base = BaseSize(n);
    const engine::Vec2 anchor = AnchorPoint();
    const engine::Vec2 caption_offset = engine::Vec2{base * text_pos.x, base * text_pos.y} * 0.1f;
    const float d = WidgetLayout::ShadowOffset(shadow_size);
    for (int i = 0; i < n; ++i) {
        if (select_num >= n) {
            select_num = n - 1;
        }
        const float side = i == select_num ? base * 1.3f : base;
        const engine::Vec2 q = SlotCorner(i, n, base, anchor, side);
        const engine::Rect hit{q.x, q.y, base, base};
        const engine::Rect slot{q.x, q.y, side, side};
        // Fully transparent, so the button takes presses without being seen; the slot's look is
        // drawn separately below.
        gui.set_color({1, 1, 1, 0});
        const bool tapped = gui.button(hit, engine::GuiContent{});
        if (!texture.empty()) {
            gui.set_color({1, 1, 1, fon_alpha});
            gui.draw_texture(slot, texture);
        }
        gui.set_color(engine::Color::white());
        // While no picture is available the slot is drawn without its icon.
        if (auto picture = weapon[i].info.image_res.LoadAsync()) {
            const float icon = side * weapon_size;
            const float inset = (side - icon) / 2;
            gui.draw_texture({q.x + inset, q.y + inset, icon, icon}, picture->texture());
        }
        if (gui_style_text) {
            // A third of the slot side, scaled by font_size + 1 percent: base 300 and font_size 19
            // give 20.
            gui_style_text->font_size = static_cast<int>((base / 3 / 100) * (font_size + 1));
            // An empty caption: only the style's own background shows.
            WidgetLayout::DrawText(gui, slot, caption_offset, d, shadow, "", "", *gui_style_text,
                                   engine::Color::black(), engine::Color::white());
        }
        // With select off the wheel is display only: no mark, and presses and touches are ignored.
        if (!select) {
            continue;
        }
        if (i == select_num && !texture_select.empty()) {
            gui.draw_texture(slot, texture_select);
        }
        if (tapped) {
            select_num = i;
            selected = true;
        }
        // Each slot scans on its own, so of two new touches the later slot wins.
        for (const engine::Touch& t : touches) {
            // Reacts when the finger goes down, without waiting for its release.
            if (t.phase == engine::TouchPhase::Began && hit.contains(WidgetLayout::TouchToGui(t.position))) {
                select_num = i;
                selected = true;
                break;
            }
        }
    }
    gui.set_color(engine::Color::white());
}
