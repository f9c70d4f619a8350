// The boxed label: layout every frame, box and text in the GUI pass.
#include "widgets/gui_box.h"

#include "engine/fields.h"
#include "engine/gui.h"
#include "widgets/gui_scroll_window.h"
#include "widgets/sc_gui_setting_font.h"

// Lays out and draws a caption box. on_update turns the placement, offsets and scroll container
// position into rect and font_pos, and on_gui draws from those, bottom to top: box shadow, box,
// then text. Without a text style the box still appears, and the text step is skipped.
ENGINE_COMPONENT(gui_box);

void gui_box::on_update() {
    // With no container the last global_position stays in force, so a value set by hand is kept.
    if (gui_scroll_window* scroll = scroll_window.get()) {
        global_position = scroll->global_position;
    }
    scale = WidgetLayout::BoxScale(axis);
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform());
    const engine::Vec2 s = WidgetLayout::PlacementScale(transform());
    const engine::Vec2 screen{static_cast<float>(WidgetLayout::ScreenWidth()),
                              static_cast<float>(WidgetLayout::ScreenHeight())};
    // proporce changes the unit of the offset. On a 1000 by 500 screen {0.1, 0.1} is 100 by 50
    // pixels; with proporce and scale 500 it is 50 by 50.
    const engine::Vec2 offset = proporce ? offset_position * scale : offset_position * screen;
    position = WidgetLayout::Position(p, offset, global_position, pixel_position);
    size = WidgetLayout::Size(s, proporce, scale) + pixel_size;
    const WidgetRect r =
        WidgetLayout::Place(position, size, WidgetLayout::Anchor(size, false, {}, center), font_position);
    center_pos = r.center_pos;
    rect = r.rect;
    font_pos = r.font_pos;
}

void gui_box::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    // The box style goes into the pass's current skin, so boxes drawn after this one
    // in the same pass look the same.
    if (engine::GuiSkin* own = WidgetLayout::Skin(skin_0, res_skin_0)) {
        gui.skin().box = own->box;
    }
    const WidgetText t = WidgetLayout::ResolveText(gui_style, font_size, shadow_size, font_setting.get());
    if (t.style) {
        WidgetLayout::WrapBox(*t.style, size, text_max_size);
    }
    gui.set_depth(depth);
    if (shadow_label) {
        gui.set_color({0, 0, 0, 0.5f});
        gui.box(WidgetLayout::Moved(rect, {t.shadow, t.shadow}));
    }
    gui.set_color(WidgetLayout::WithAlpha(color, alpha));
    if (box) {
        gui.box(rect);
    }
    // Reset ahead of the early return, so the box tint does not leak out on either path.
    gui.set_color(engine::Color::white());
    if (!t.style) {
        return;
    }
    t.style->font_size = WidgetLayout::FontSize(t.font_size, scale);
    WidgetLayout::DrawText(gui, rect, font_pos, t.shadow, Shadow, text, text, *t.style, color_shadow,
                           engine::Color::white());
}
