// The bar rule of the canvas widgets.
#include "widgets/ui_canvas_bar.h"

namespace ui_canvas_bar {

// The value is not clamped: 50 gives an x scale of 0.5, and 150 makes the bar half as wide again
// as its full size.
void SetValue(const engine::Handle<engine::RectTransform>& bar, float value) {
    if (bar) {
        bar->transform().set_local_scale({value / 100.0f, 1, 1});
    }
}

void ShowFrame(const engine::Handle<engine::RectTransform>& bar, bool show) {
    if (!bar) {
        return;
    }
    engine::GameObject* frame = bar->object().parent();
    (frame ? *frame : bar->object()).set_active(show);
}

void Enable(engine::Component* part, bool on) {
    if (part) {
        part->set_enabled(on);
    }
}

}  // namespace ui_canvas_bar
