// Anchored button and label: layout every frame, touch step for the button, drawing.
#include "widgets/gui_new_button.h"

#include <cmath>

#include "engine/audio.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "widgets/gui_scroll_window.h"
#include "widgets/sc_gui_setting_font.h"

// Computes an anchored rectangle with its shadow and text copies, then draws a button or a label
// from them. Both components run Layout first in on_update and leave the results in shared members
// for on_gui. Drawing is framed by DrawBack, which may rotate the GUI, and EndDraw, which turns it
// back, so text has to be drawn between them to turn with the background. The button finds taps
// from raw touches in its update step, not from the drawing calls.
ENGINE_COMPONENT(gui_new_button);
ENGINE_COMPONENT(gui_new_label);

// Returns a reference, not a copy: with a font setting present, a write through it changes the
// record that other widgets naming the same setting read.
ClassTextParams& gui_new_widget::temp_text_params() {
    sc_gui_setting_font* font = font_setting.get();
    return font ? font->text_params : text_params;
}

void gui_new_widget::Layout() {
    const float W = static_cast<float>(WidgetLayout::ScreenWidth());
    const float H = static_cast<float>(WidgetLayout::ScreenHeight());
    // Average of the two screen sides: 1920 by 1080 gives 1500.
    const float half = static_cast<float>((WidgetLayout::ScreenWidth() + WidgetLayout::ScreenHeight()) / 2);
    const gui_scroll_window* scroll = scroll_window.get();
    global_position = scroll ? scroll->global_position : engine::Vec2{0, 0};
    ClassTextParams& params = temp_text_params();
    temp_scale = Functions::GetAxisVector2(axis);
    temp_scale_position = Functions::GetAxisVector2(axis_position);
    temp_scale_simple = Functions::GetAxis(axis);
    temp_local_position = WidgetLayout::PlacementPosition(transform());
    // Adds the position of the direct parent alone; higher ancestors are not walked.
    if (parent) {
        if (engine::GameObject* up = object().parent()) {
            temp_local_position += WidgetLayout::PlacementPosition(up->transform());
        }
    }
    // offset_position follows the widget's axis scale, the others follow the screen. At 1920 by
    // 1080, (0.1, 0) moves the widget 192 pixels as offset_x_position and 150 as
    // offset_xy_position.
    temp_offset_position = offset_position * temp_scale + offset_x_position * W + offset_y_position * H +
                           offset_xy_position * half;
    // Subtracting the scroll offset moves the widget against it: scrolled down by 50, it is drawn
    // 50 pixels higher.
    temp_position =
        temp_scale_position * temp_local_position - global_position + pixel_position + temp_offset_position;
    temp_size = WidgetLayout::PlacementScale(transform()) * temp_scale + pixel_size;
    temp_center_pos = Functions::GetOrintation(orintation, temp_size);
    // The text size is in hundredths of the axis scale: size 3 at scale 1000 gives 30.
    temp_text_size = temp_scale_simple * params.size * 0.01f;
    rect = {temp_position.x + temp_center_pos.x, temp_position.y + temp_center_pos.y, temp_size.x,
            temp_size.y};
    rect_shadow = WidgetLayout::Moved(rect, temp_scale_simple * shadow_image_offset * 0.01f);
    rect_text = WidgetLayout::Moved(rect, temp_size * text_position);
    rect_text_shadow = WidgetLayout::Moved(rect_text, temp_text_size * params.shadow_offset * 0.01f);
    if (rotate_speed != 0) {
        rotate += engine().time().delta_time * rotate_speed;
    }
}

void gui_new_widget::DrawBack(engine::Gui& gui, engine::Color face, bool button_style) {
    gui.set_depth(depth);
    engine::GuiSkin* sk = WidgetLayout::Skin(skin, res_skin);
    if (sk) {
        gui.set_skin(sk);
    }
    const engine::Texture image = WidgetLayout::Picture(texture, res_texture);
    // The turn stays in force after this method returns. EndDraw reverses it from the same rotate
    // and rect, so neither may change in between.
    if (rotate != 0) {
        gui.rotate_around_pivot(rotate, WidgetLayout::Center(rect));
    }
    // Without a skin there is no style for the box, so the box and its shadow are left out and
    // just the image can show.
    const engine::GuiStyle* back = sk ? (button_style ? &sk->button : &sk->box) : nullptr;
    if (shadow_box && back) {
        gui.set_color(color_shadow);
        gui.box(rect_shadow, {}, back);
    }
    gui.set_color(face);
    if (back) {
        gui.box(rect, {}, back);
    }
    if (shadow_image && !image.empty()) {
        gui.set_color(color_shadow);
        gui.draw_texture(rect_shadow, image);
    }
    // The image shadow may have left its own color set, so the face color is applied again.
    gui.set_color(face);
    if (!image.empty()) {
        gui.draw_texture(rect, image);
    }
    gui.set_color(engine::Color::white());
}

void gui_new_widget::EndDraw(engine::Gui& gui) const {
    if (rotate != 0) {
        gui.rotate_around_pivot(-rotate, WidgetLayout::Center(rect));
    }
}

// Works on a copy, so the size and wrap limits of this widget do not leak into the base style. A
// font setting replaces the font, font style and normal state; the rest stays as in the base.
engine::GuiStyle gui_new_widget::TextStyle(const engine::GuiStyle& base) {
    engine::GuiStyle style = base;
    style.font_size = static_cast<int>(temp_text_size);
    if (sc_gui_setting_font* font = font_setting.get()) {
        if (font->gui_style) {
            style.font = font->gui_style->font;
            style.font_style = font->gui_style->font_style;
            style.normal = font->gui_style->normal;
        }
    }
    if (style.word_wrap) {
        style.fixed_width = temp_size.x * text_max_size.x;
        style.fixed_height = temp_size.y * text_max_size.y;
    }
    return style;
}

// ---- button -------------------------------------------------------------------------

void gui_new_button::on_update() {
    // Has to come first: the steps below read the rect, temp_size and temp_scale_simple it
    // computes.
    Layout();
    if (text_params.use) {
        Functions::SetTextParams(text_params, temp_size, temp_scale_simple);
    }
    TouchStep();
}

// touched is set by a touch that begins inside and carries over frames until a lift inside uses it
// or a scroll drag clears it. pressed and down_pressed are worked out anew on every call.
void gui_new_button::TouchStep() {
    pressed = false;
    down_pressed = false;
    const gui_scroll_window* scroll = scroll_window.get();
    for (const engine::Touch& touch : engine().service<engine::Input>().touches()) {
        if (!rect.contains(WidgetLayout::TouchToGui(touch.position))) {
            continue;
        }
        // The first touch inside decides; later fingers are not examined.
        if (touch.phase == engine::TouchPhase::Began) {
            touched = true;
        } else if (scroll && !scroll->update_scroll.can_press) {
            touched = false;  // the finger drags the scroll window: no tap
        } else if (touch.phase == engine::TouchPhase::Ended && touched) {
            // The drag test comes before this one, so lifting the finger at the end of a scroll
            // drag fires nothing. The event runs before down_pressed is set, so its handlers still
            // read false there.
            event_down_pressed.invoke();
            down_pressed = true;
            touched = false;
        }
        // Set in whatever phase the touch is, so the pressed color also shows during a drag and in
        // the frame of the lift.
        pressed = true;
        break;
    }
    if (down_pressed) {
        if (auto* sound = get_component<engine::AudioSource>()) {
            sound->play();
        }
    }
}

void gui_new_button::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    DrawBack(gui, pressed || selected ? color_pressed : color_normal, button_skin);
    // The parameters may come from the font setting, while the use switch tested below is the
    // widget's own.
    ClassTextParams& params = temp_text_params();
    const engine::GuiStyle style = TextStyle(text_params.use ? text_params.gui_style : gui_style);
    if (text_params.use) {
        Functions::DrawText(text, rect_text, params, engine::Color::white());
    } else {
        if (shadow_text) {
            gui.set_color(params.color_shadow);
            gui.label(rect_text_shadow, {text}, &style);
        }
        gui.set_color(engine::Color::white());
        gui.label(rect_text, {text}, &style);
    }
    EndDraw(gui);
}

// ---- label --------------------------------------------------------------------------

void gui_new_label::on_update() {
    Layout();
    Functions::SetTextParams(text_params, temp_size, temp_scale_simple);
}

void gui_new_label::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    DrawBack(gui, color_normal, false);
    ClassTextParams& params = temp_text_params();
    if (use_gui_style) {
        const engine::GuiStyle style = TextStyle(gui_style);
        // The label takes its shadow switch from the text parameters, where the button reads
        // shadow_text.
        if (params.shadow != EnumTextShadow::none) {
            gui.set_color(params.color_shadow);
            gui.label(rect_text_shadow, {text}, &style);
        }
        gui.set_color(engine::Color::white());
        gui.label(rect_text, {text}, &style);
    } else if (text_shadow.empty()) {
        Functions::DrawText(text, rect_text, params, engine::Color::white());
    } else {
        Functions::DrawText(text, text_shadow, rect_text, params, engine::Color::white());
    }
    EndDraw(gui);
}
