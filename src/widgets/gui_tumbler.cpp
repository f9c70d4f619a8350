// Toggles: layout and touch test per frame, drawing in every GUI pass.
#include "widgets/gui_tumbler.h"

#include "engine/audio.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "widgets/gui_scroll_window.h"
#include "widgets/sc_gui_setting_font.h"

// Runs two toggles in which the update step lays out the widget and flips its state, and the GUI
// pass only draws from the stored rectangles. The check-box toggle flips when a touch is released,
// which leaves time for a scroll drag to cancel it; the lock toggle flips as soon as a touch
// begins. In both, the first touch found inside ends the search, so one frame flips the state at
// most once. Drawing goes from shadow to face to icons to caption, each layer covering the one
// before.
ENGINE_COMPONENT(gui_tumbler);
ENGINE_COMPONENT(gui_tumbler_new);

namespace {

// The face picture, or without one an empty box in the current skin's box style.
void DrawFace(engine::Gui& gui, engine::Rect rect, const engine::Texture& face) {
    if (!face.empty()) {
        gui.draw_texture(rect, face);
    } else {
        gui.box(rect);
    }
}

}  // namespace

// Switches the toggle off before disabling it, so it comes back in the off state.
void gui_tumbler::EnabledFalse() {
    pressed = false;
    down_pressed = false;
    set_enabled(false);
}

void gui_tumbler::on_update() {
    gui_scroll_window* scroll = scroll_window.get();
    if (scroll) {
        global_position = scroll->global_position;
    }
    scale = WidgetLayout::SimpleScale();
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform());
    const engine::Vec2 s = WidgetLayout::PlacementScale(transform());
    position = WidgetLayout::Position(p, {0, 0}, global_position, pixel_position);
    size = WidgetLayout::Size(s, proporce, scale) + pixel_size;
    center_pos = center ? -size / 2.0f : engine::Vec2{0, 0};
    const engine::Vec2 k = position + center_pos;
    // The widget is split into a face and a square box as wide as the widget is high: 300 by 60
    // gives a 240 wide face and a 60 by 60 box starting at 240. Touches are tested against the
    // whole 300.
    rect = {k.x, k.y, size.x - size.y, size.y};
    rect_press = {k.x, k.y, size.x, size.y};
    rect_box = {k.x + size.x - size.y, k.y, size.y, size.y};
    font_pos = {size.x * font_position.x, size.y * font_position.y};
    down_pressed = false;

    for (const engine::Touch& touch : engine().service<engine::Input>().touches()) {
        if (!rect_press.contains(WidgetLayout::TouchToGui(touch.position))) {
            continue;
        }
        if (touch.phase == engine::TouchPhase::Began) {
            touched = true;
        } else {
            // A tap that became a drag of the scroll window is no tap.
            if (scroll && !scroll->update_scroll.can_press) {
                touched = false;
            }
            if (touch.phase == engine::TouchPhase::Ended && touched) {
                down_pressed = true;
                pressed = !pressed;
            }
        }
        // Later touches are ignored once one lies inside, whether or not it flipped the state.
        break;
    }
    if (down_pressed) {
        // The sound is optional; a toggle without an audio source flips silently.
        if (auto* sound = get_component<engine::AudioSource>()) {
            sound->play();
        }
    }
}

void gui_tumbler::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    if (engine::GuiSkin* own = WidgetLayout::Skin(skin, res_skin)) {
        // Replaces the box style alone and leaves the rest of the current skin; it matters when
        // the face has no picture.
        gui.skin().box = own->box;
    }
    const WidgetText t =
        WidgetLayout::ResolveText(gui_style_text, font_size, shadow_size, font_setting.get());
    const engine::Texture face = WidgetLayout::Picture(texture, res_texture);
    // Goes first so that the face covers it; the shadow is drawn even when draw_button hides the
    // face.
    if (shadow_button) {
        gui.set_color({0, 0, 0, 0.5f});
        DrawFace(gui, WidgetLayout::Moved(rect, {t.shadow, t.shadow}), face);
    }
    // This tint stays in force for the face, the box and the check mark, so alpha fades all three
    // together.
    gui.set_color(WidgetLayout::WithAlpha(pressed ? pressedColor : normalColor, alpha));
    if (draw_button) {
        DrawFace(gui, rect, face);
    }
    const engine::Texture box = WidgetLayout::Picture(texture_box, res_texture_box);
    if (!box.empty()) {
        gui.draw_texture(rect_box, box);
    }
    const engine::Texture mark = WidgetLayout::Picture(texture_true, res_texture_true);
    if (pressed && !mark.empty()) {
        // The mark is centred in the box: a 60 pixel box with a tumbler_scale of 0.5 gives a 30
        // pixel mark inset by 15 on each side.
        const float tw = rect_box.width * tumbler_scale;
        const float th = rect_box.height * tumbler_scale;
        gui.draw_texture(
            {rect_box.x + (rect_box.width - tw) * 0.5f, rect_box.y + (rect_box.height - th) * 0.5f, tw, th},
            mark);
    }
    // Back to white, so the tint does not carry over into the caption or into what is drawn next.
    gui.set_color(engine::Color::white());
    if (!t.style) {
        return;
    }
    t.style->font_size = WidgetLayout::FontSize(t.font_size, scale);
    WidgetLayout::DrawText(gui, rect, font_pos, t.shadow, Shadow, text, text, *t.style,
                           engine::Color::black(), engine::Color::white());
}

// Unlocks before disabling, so the lock does not outlast the widget being switched off.
void gui_tumbler_new::EnabledFalse() {
    locked = false;
    down_pressed = false;
    set_enabled(false);
}

void gui_tumbler_new::on_late_update() {
    scale = WidgetLayout::ButtonScale(size_x, size_y);
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform());
    const engine::Vec2 s = WidgetLayout::PlacementScale(transform());
    // The offset is multiplied by the scale and so grows with the widget, unlike the pixel offsets
    // of the other toggle.
    position = WidgetLayout::Position(p, offset_position * scale, {0, 0}, {0, 0});
    size = WidgetLayout::Size(s, proporce, scale);
    center_pos = center ? -size / 2.0f : engine::Vec2{0, 0};
    const WidgetRect r = WidgetLayout::Place(position, size, center_pos, font_position);
    rect = r.rect;
    font_pos = r.font_pos;
    down_pressed = false;
    for (const engine::Touch& touch : engine().service<engine::Input>().touches()) {
        if (!rect.contains(WidgetLayout::TouchToGui(touch.position))) {
            continue;
        }
        // Only the touch's first frame counts: sliding onto the toggle does nothing.
        if (touch.phase == engine::TouchPhase::Began) {
            down_pressed = true;
            locked = !locked;
        }
        break;
    }
}

void gui_tumbler_new::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    if (engine::SkinAsset* own = skin_0.get()) {
        gui.set_skin(&own->skin);
    }
    const float d = WidgetLayout::ShadowOffset(shadow_size);
    // A face without a picture falls back to the skin's box and gets no shadow here.
    if (!texture.empty() && shadow_button) {
        gui.set_color({0, 0, 0, 0.5f});
        gui.draw_texture(WidgetLayout::Moved(rect, {d, d}), texture);
    }
    gui.set_color(WidgetLayout::WithAlpha(locked ? pressedColor : normalColor, alpha));
    DrawFace(gui, rect, texture);
    // With no locked picture the unlocked one serves both states, and the tint alone tells them
    // apart.
    const engine::Texture& icon = locked && !texture_lock.empty() ? texture_lock : texture_unlock;
    if (!icon.empty()) {
        // The margin is taken off all sides of a square: scale 100 and lock_offset 1 give 10
        // pixels, so a 60 high toggle shows a 40 by 40 icon.
        const float m = scale / 10.0f * lock_offset;
        gui.draw_texture(
            {rect.x + rect.width * lock_position + m, rect.y + m, rect.height - 2 * m, rect.height - 2 * m},
            icon);
    }
    gui.set_color(engine::Color::white());
    if (!gui_style_text) {
        return;
    }
    gui_style_text->font_size = WidgetLayout::FontSize(font_size, scale);
    WidgetLayout::DrawText(gui, rect, font_pos, d, Shadow, text, text, *gui_style_text,
                           engine::Color::black(), engine::Color::white());
}
