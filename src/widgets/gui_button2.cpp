// The kit's touch button: layout and touch test after each frame, drawing in the GUI pass.
#include "widgets/gui_button2.h"

#include "engine/audio.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/platform_services.h"
#include "widgets/gui_scroll_window.h"
#include "widgets/sc_gui_setting_font.h"

// Runs a touch button from enabling to drawing. Enabling starts a short real-time delay during
// which touches are ignored. Each late update then rebuilds rect, clears the two press flags and
// lets IsPressed set them again; a press goes through Fire, which runs the event, the clipboard
// copy and the flag in that order. on_gui draws from the resulting rect and pressed state.
ENGINE_COMPONENT(gui_button2);

void gui_button2::DownPressed() {
    if (!text_copy.empty()) {
        CopyText(text_copy);
    }
}

// Flags are cleared first because a disabled button gets no update to do it, and a leftover
// pressed would hold back buttons that list this one in can_press_buttons.
void gui_button2::EnabledFalse() {
    pressed = false;
    down_pressed = false;
    set_enabled(false);
}

void gui_button2::CopyText(std::string textToCopy) {
    engine().service<engine::Platform>().set_clipboard_text(std::move(textToCopy));
}

void gui_button2::on_enable() {
    // A touch that opened this button's window must not press the button as well.
    can_press = false;
    start_routine(CanPress());
}

engine::Routine gui_button2::CanPress() {
    // Real time, so that a button on a pause window still comes alive.
    co_await engine::wait_real_seconds(kEnableDelay);
    can_press = true;
}

void gui_button2::on_update() {
    if (gui_scroll_window* scroll = scroll_window.get()) {
        global_position = scroll->global_position;
    }
    if (rotate_speed != 0) {
        rotate += engine().time().delta_time * rotate_speed;
    }
}

void gui_button2::on_late_update() {
    scale = WidgetLayout::ButtonScale(size_x, size_y);
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform());
    const engine::Vec2 s = WidgetLayout::PlacementScale(transform());
    // One unit of offset_position is a tenth of scale: 5 at scale 400 moves the button by 200
    // pixels.
    position = WidgetLayout::Position(p, offset_position / 10.0f * scale, global_position, pixel_position);
    size = WidgetLayout::Size(s, proporce, scale) + pixel_size;
    const engine::Vec2 anchor =
        set_orintation ? GetOrintation(size) : WidgetLayout::Anchor(size, false, orintation, center);
    const WidgetRect r = WidgetLayout::Place(position, size, anchor, font_position);
    center_pos = r.center_pos;
    rect = r.rect;
    font_pos = r.font_pos;

    // Must come before IsPressed, which only ever sets these flags; clearing them here makes
    // down_pressed last one frame.
    pressed = false;
    down_pressed = false;
    IsPressed();
}

engine::Vec2 gui_button2::GetOrintation(engine::Vec2 size) const {
    return Functions::GetOrintation(orintation, size);
}

bool gui_button2::CanPressButtons() const {
    if (!can_press) {
        return false;
    }
    // Any listed button that is held blocks this one; empty handles are skipped. A listed button
    // updated later in the frame still shows its state from the previous frame.
    for (const auto& other : can_press_buttons) {
        if (other && other->pressed) {
            return false;
        }
    }
    return true;
}

void gui_button2::IsPressed() {
    if (!CanPressButtons()) {
        return;
    }
    for (const engine::Touch& touch : engine().service<engine::Input>().touches()) {
        if (!rect.contains(WidgetLayout::TouchToGui(touch.position))) {
            continue;
        }
        // The first touch on the button decides; a second finger on it is ignored.
        if (touch.phase == engine::TouchPhase::Began) {
            // Notes that a touch began on the button; the release branch below fires only with
            // this set.
            touched = true;
            if (pressed_type == EnumButtonPressType::pressed_down) {
                Fire();
            }
        } else if (scroll_window && !scroll_window->update_scroll.can_press) {
            // The finger drags the scroll container: its release is no tap.
            touched = false;
        }
        if (pressed_type == EnumButtonPressType::pressed_up && touch.phase == engine::TouchPhase::Ended &&
            touched) {
            Fire();
        }
        // Set for any phase, so a held finger keeps the button pressed without firing again.
        pressed = true;
        break;
    }
    // Plays once per Fire, at touch or at release according to pressed_type.
    if (down_pressed) {
        if (auto* sound = get_component<engine::AudioSource>()) {
            sound->play();
        }
    }
}

void gui_button2::Fire() {
    // Listeners run before the flag is set, so they still read down_pressed as false.
    event_down_pressed.invoke();
    DownPressed();
    down_pressed = true;
}

// Shared by the shadow and the button itself, so both have the same shape: the picture if there is
// one, otherwise the current skin's button or box style.
void gui_button2::DrawBody(engine::Gui& gui, engine::Rect at, const engine::Texture& body) const {
    if (!body.empty()) {
        gui.draw_texture(at, body);
        return;
    }
    engine::GuiSkin& skin = gui.skin();
    gui.box(at, {}, skin_button ? &skin.button : &skin.box);
}

void gui_button2::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    // Has to precede DrawBody, which takes its styles from the pass's current skin.
    if (engine::GuiSkin* skin = WidgetLayout::Skin(gui_skin, res_gui_skin)) {
        gui.set_skin(skin);
    }
    gui.set_depth(depth);
    const WidgetText t =
        WidgetLayout::ResolveText(gui_style_text, font_size, shadow_size, font_setting.get());
    const engine::Texture body = WidgetLayout::Picture(texture, res_texture);

    if (shadow_button) {
        const float b = WidgetLayout::ShadowOffset(shadow_button_size);
        gui.set_color({0, 0, 0, 0.5f});
        DrawBody(gui, WidgetLayout::Moved(rect, {b, b}), body);
    }
    gui.set_color(WidgetLayout::WithAlpha(pressed ? pressedColor : normalColor, alpha));
    const bool show_select = select && !texture_select.empty();
    // Behind the body, the selection picture is drawn before the rotation and stays still; in
    // front, it turns with the body.
    if (select_back && show_select) {
        gui.draw_texture(rect, texture_select);
    }
    // Saved so that the exact matrix can be put back after the body, which leaves the caption
    // unrotated. Only the drawing turns: the touch test uses the plain rect.
    const engine::Mat3 unrotated = gui.matrix();
    if (rotate != 0) {
        gui.rotate_around_pivot(rotate, WidgetLayout::Center(rect));
    }
    DrawBody(gui, rect, body);
    if (!select_back && show_select) {
        gui.draw_texture(rect, texture_select);
    }
    if (rotate != 0) {
        gui.set_matrix(unrotated);
    }

    if (!t.style || !draw_text) {
        return;
    }
    t.style->font_size = WidgetLayout::FontSize(t.font_size, scale);
    WidgetLayout::DrawText(gui, rect, font_pos, t.shadow, Shadow, text, text, *t.style, {0, 0, 0, alpha_text},
                           {1, 1, 1, alpha_text});
}
