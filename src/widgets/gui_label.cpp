// The kit's screen label: layout every frame, picture and text in the GUI pass.
#include "widgets/gui_label.h"

#include "engine/fields.h"
#include "widgets/gui_scroll_window.h"
#include "widgets/sc_gui_setting_font.h"

// Computes the label's geometry in on_update and draws from the stored result in on_gui, so a
// changed position or size shows only after the next update. While a scroll window is set, its
// global_position replaces the label's own on each update. Picture and text are independent, and
// either may be absent.
ENGINE_COMPONENT(gui_label);

engine::Vec2 gui_label::GetOrintation(engine::Vec2 size) const {
    return Functions::GetOrintation(orintation, size);
}

void gui_label::on_update() {
    if (gui_scroll_window* scroll = scroll_window.get()) {
        global_position = scroll->global_position;
    }
    scale_temp = WidgetLayout::LabelScale(axis);
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform());
    const engine::Vec2 s = WidgetLayout::PlacementScale(transform());
    const engine::Vec2 screen{static_cast<float>(WidgetLayout::ScreenWidth()),
                              static_cast<float>(WidgetLayout::ScreenHeight())};
    const engine::Vec2 offset = proporce ? offset_position * scale_temp : offset_position * screen;
    position = WidgetLayout::Position(p, offset, global_position, pixel_position);
    size = WidgetLayout::Size(s, proporce, scale_temp, scale) + pixel_size;
    // The fixed sizes must be settled before the anchor below, which is computed from the final
    // size.
    if (fixed_width) {
        size.x = s.x * scale * scale_temp;
    }
    if (fixed_height) {
        size.y = s.y * scale * scale_temp;
    }
    const engine::Vec2 anchor =
        set_orintation ? GetOrintation(size) : WidgetLayout::Anchor(size, false, orintation, center);
    const WidgetRect r = WidgetLayout::Place(position, size, anchor, font_position);
    center_pos = r.center_pos;
    rect = r.rect;
    font_pos = r.font_pos;
    // Scaling by the frame time keeps the turning speed independent of the frame rate: speed 90
    // over a delta of 0.02 adds 1.8.
    if (rotate_speed != 0) {
        rotate += engine().time().delta_time * rotate_speed;
    }
}

void gui_label::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    const engine::Texture picture = WidgetLayout::Picture(texture, res_texture);
    gui.set_depth(depth);
    const WidgetText t = WidgetLayout::ResolveText(gui_style, font_size, shadow_size, font_setting.get());
    if (t.style) {
        WidgetLayout::WrapBox(*t.style, size, text_max_size);
    }
    if (!picture.empty() && shadow_label) {
        gui.set_color({0, 0, 0, 0.5f});
        gui.draw_texture(WidgetLayout::Moved(rect, {t.shadow, t.shadow}), picture);
    }
    gui.set_color(WidgetLayout::WithAlpha(color, alpha));
    if (!picture.empty()) {
        // The matrix is saved and put back so that the rotation reaches only the picture and the
        // text stays level.
        const engine::Mat3 unrotated = gui.matrix();
        if (rotate != 0) {
            gui.rotate_around_pivot(rotate, WidgetLayout::Center(rect));
        }
        gui.draw_texture(rect, picture);
        if (rotate != 0) {
            gui.set_matrix(unrotated);
        }
    }
    if (!t.style) {
        return;
    }
    t.style->font_size = WidgetLayout::FontSize(t.font_size, scale_temp);
    // The text and its shadow fade with alpha_text, separately from the picture's alpha. An empty
    // text_shadow falls back to the main text.
    WidgetLayout::DrawText(gui, rect, font_pos, t.shadow, Shadow, text,
                           text_shadow.empty() ? text : text_shadow, *t.style,
                           WidgetLayout::WithAlpha(color_shadow, alpha_text), {1, 1, 1, alpha_text});
}
