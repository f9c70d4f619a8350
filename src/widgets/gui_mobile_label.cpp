// One-line text entry: layout every frame, background, placeholder and field in the GUI pass.
#include "widgets/gui_mobile_label.h"

#include "engine/fields.h"
#include "widgets/gui_scroll_window.h"
#include "widgets/sc_gui_setting_font.h"

// Turns the object's placement into pixel rectangles in on_update, which on_gui then uses to draw
// the box and run the text field. The two steps share scale, rect, rect_text and font_pos, so an
// update has to come before the first GUI pass. What the user types travels back from the field
// into text, which the next pass shows again.
ENGINE_COMPONENT(gui_mobile_label);

void gui_mobile_label::on_update() {
    temp_scale_position = Functions::GetAxisVector2(axis_position);
    scale = WidgetLayout::LabelScale(axis);
    position = temp_scale_position * WidgetLayout::PlacementPosition(transform()) + pixel_position;
    size = WidgetLayout::Size(WidgetLayout::PlacementScale(transform()), proporce, scale) + pixel_size;
    // Centering makes position the middle of the box: a 200 by 40 box at (300, 100) starts at
    // (200, 80).
    center_pos = center ? -size / 2.0f : engine::Vec2{0, 0};
    offset_text = offset * scale * 0.01f;
    rect = {position.x + center_pos.x, position.y + center_pos.y, size.x, size.y};
    // The margin comes off both sides. With offset 5 and scale 400, offset_text is 20 and a 300
    // wide box leaves 260 for text.
    rect_text = {rect.x + offset_text, rect.y + offset_text, rect.width - 2 * offset_text,
                 rect.height - 2 * offset_text};
    font_pos = size * font_position;
    if (gui_style && gui_style->word_wrap) {
        gui_style->fixed_width = text_max_size.x * (size.x - 2 * offset_text);
        gui_style->fixed_height = text_max_size.y * (size.y - 2 * offset_text);
    }
}

void gui_mobile_label::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    if (engine::GuiSkin* skin = WidgetLayout::Skin(gui_skin, res_skin)) {
        gui.set_skin(skin);
    }
    gui.set_depth(depth);
    const WidgetText t = WidgetLayout::ResolveText(gui_style, font_size, shadow_size, font_setting.get());
    gui.set_color(WidgetLayout::WithAlpha(color, alpha));
    if (!texture.empty()) {
        gui.draw_texture(rect, texture);
    } else if (draw_box) {
        gui.box(rect);
    }
    gui.set_color(engine::Color::white());
    // Without a style the background is still drawn, but there is no field to type into.
    if (!t.style) {
        return;
    }
    t.style->font_size = WidgetLayout::FontSize(t.font_size, scale);
    const engine::Rect at = WidgetLayout::Moved(rect_text, font_pos);
    const float s = t.shadow;
    if (text.empty()) {
        WidgetLayout::DrawText(gui, at, {0, 0}, s, Shadow, text_default, text_default, *t.style,
                               engine::Color::black(), engine::Color::white());
    }
    if (Shadow) {
        gui.set_color(engine::Color::black());
        gui.label(WidgetLayout::Moved(at, {s, s}), {text}, t.style);
    }
    gui.set_color(engine::Color::white());
    // The field returns the edited string. With edit off it is dropped, so the next pass shows the
    // old text again.
    std::string typed = gui.text_field(at, text, max_symbols, t.style);
    if (edit) {
        text = std::move(typed);
    }
}
