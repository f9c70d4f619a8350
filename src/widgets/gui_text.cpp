// The older plain text label: the simple layout form, no offsets or scroll window.
#include "widgets/gui_text.h"

#include "engine/fields.h"

// Lays the label out in on_update and draws it in on_gui from the stored rect and scale, so a draw
// before the first update works with an empty rect and a scale of 0.
ENGINE_COMPONENT(gui_text);

void gui_text::on_update() {
    scale = WidgetLayout::SimpleScale();
    position = WidgetLayout::Position(WidgetLayout::PlacementPosition(transform()), {0, 0}, {0, 0}, {0, 0});
    size = WidgetLayout::Size(WidgetLayout::PlacementScale(transform()), proporce, scale);
    const WidgetRect r =
        WidgetLayout::Place(position, size, WidgetLayout::Anchor(size, false, {}, center), {0, 0});
    center_pos = r.center_pos;
    rect = r.rect;
}

void gui_text::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    // Tested before the first dereference: without a style no text is drawn, though the depth has
    // already been set.
    if (!gui_style) {
        return;
    }
    gui_style->font_size = WidgetLayout::FontSize(font_size, scale);
    WidgetLayout::DrawText(gui, rect, {0, 0}, WidgetLayout::ShadowOffset(shadow_size), Shadow, text, text,
                           *gui_style, engine::Color::black(), engine::Color::white());
}
