// The older simple touch button: touch test after the frame, skin button in the pass.
#include "widgets/gui_button.h"

#include "engine/input.h"

// Recomputes the button's rectangle late in each frame, tests the touches against it, and draws
// that same rectangle in the GUI pass. The touch flags and button_pressed are separate results:
// the first come from raw touches, the second from the GUI's own button.
ENGINE_COMPONENT(gui_button);

void gui_button::on_late_update() {
    pressed = false;
    down_pressed = false;
    scale = WidgetLayout::SimpleScale();
    position = WidgetLayout::Position(WidgetLayout::PlacementPosition(transform()), {0, 0}, {0, 0}, {0, 0});
    size = WidgetLayout::Size(WidgetLayout::PlacementScale(transform()), proporce, scale);
    const WidgetRect r =
        WidgetLayout::Place(position, size, WidgetLayout::Anchor(size, false, {}, center), {0, 0});
    center_pos = r.center_pos;
    rect = r.rect;
    // The first touch inside decides: pressed holds in any phase, down_pressed only in the frame
    // the touch begins.
    for (const engine::Touch& t : engine().service<engine::Input>().touches()) {
        if (rect.contains(WidgetLayout::TouchToGui(t.position))) {
            down_pressed = t.phase == engine::TouchPhase::Began;
            pressed = true;
            break;
        }
    }
}

void gui_button::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    // Without a style no button is drawn and button_pressed keeps its last value.
    if (gui_style) {
        button_pressed = gui.button(rect, engine::GuiContent{}, &*gui_style);
    }
    if (!gui_style_text) {
        return;
    }
    gui_style_text->font_size = WidgetLayout::FontSize(font_size, scale);
    WidgetLayout::DrawText(gui, rect, {0, 0}, shadow_size, Shadow, text, text, *gui_style_text,
                           engine::Color::black(), engine::Color::white());
}
