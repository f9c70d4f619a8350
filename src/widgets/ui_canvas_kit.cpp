// Small canvas components: flags, the back-button scaler and layout adjusters.
#include "widgets/ui_canvas_kit.h"

#include <array>

#include "data/records_menu.h"
#include "engine/audio.h"
#include "widgets/widget_layout.h"

// Gives small canvas parts their behaviour: presses are passed on to a sound, a method called by
// name or an event, and layout parts write a size, an offset or a scale. The layout writes happen
// either at one moment, such as start or enabling, or again in every frame. The parts do not call
// one another, and a missing rectangle or target makes them do nothing.
ENGINE_COMPONENT(ui_button);
ENGINE_COMPONENT(ui_button_back);
ENGINE_COMPONENT(ui_avatar_element);
ENGINE_COMPONENT(ui_skill);
ENGINE_COMPONENT(ui_skill_info);
ENGINE_COMPONENT(ui_copy_params);
ENGINE_COMPONENT(ui_copy_params_start);
ENGINE_COMPONENT(ui_edit);
ENGINE_COMPONENT(ui_element);
ENGINE_COMPONENT(ui_scroll_content);

void ui_button::Pressed() {
    pressed = true;
    if (auto* sound = get_component<engine::AudioSource>()) {
        sound->play();
    }
}

// Starting from the enabling means a button shown again picks up a bb_scale changed in the
// meantime.
void ui_button_back::on_enable() {
    start_routine(ApplyScale());
}

engine::Routine ui_button_back::ApplyScale() {
    // Real time, so a paused game still scales its back buttons.
    co_await engine::wait_real_seconds(0.01);
    if (get_component<engine::RectTransform>()) {
        // One step of bb_scale adds a tenth: 0 gives 1.0 and 3 gives 1.3, the same on all three
        // axes.
        const float s = 1 + 0.1f * static_cast<float>(run_controll_info.bb_scale);
        transform().set_local_scale({s, s, s});
    }
}

void ui_avatar_element::PressButton() {
    if (script_profile) {
        // The call goes by name through a plain Component, so renaming SelectAvatar in the window
        // needs the same change in this string.
        const std::array<engine::Value, 1> args{engine::Value{index}};
        script_profile->call("SelectAvatar", args);
    }
}

void ui_skill::PressButtonPlus() {
    event_button_plus.invoke();
}

void ui_copy_params::on_update() {
    if (!current || !target) {
        return;
    }
    const engine::Vec2 size = target->size_delta;
    if (sizeDeltaX) {
        current->size_delta.x = size.x;
    }
    // A target that has no height yet would collapse this one.
    if (sizeDeltaY && size.y != 0) {
        current->size_delta.y = size.y;
    }
}

void ui_copy_params_start::on_start() {
    if (!current || !target) {
        return;
    }
    if (sizeDeltaX) {
        target->size_delta.x = current->size_delta.x;
    }
    if (sizeDeltaY) {
        target->size_delta.y = current->size_delta.y;
    }
}

void ui_edit::on_update() {
    if (!target || !edit || !size_to_posX) {
        return;
    }
    // The offset is set as a pair, so the present y is read and written back to move nothing but
    // the left edge.
    edit->set_offset_min({target->size_delta.x, edit->offset_min().y});
}

void ui_element::on_start() {
    // A rectangle assigned beforehand is kept; the object's own one is just the fallback.
    if (!rect_transform) {
        rect_transform = engine::handle_of(get_component<engine::RectTransform>());
    }
}

void ui_element::on_update() {
    if (rect_transform) {
        rect_transform->size_delta.x = scale * static_cast<float>(WidgetLayout::ScreenHeight());
    }
}

void ui_scroll_content::ResetScroll() {
    if (auto* rect = get_component<engine::RectTransform>()) {
        rect->set_offset_max({0, 0});
    }
}
