// The bar rule the canvas widgets share: a layout rectangle whose horizontal
// scale is the percentage shown, inside a frame (its parent) shown as a whole.
#pragma once

#include "engine/canvas.h"
#include "engine/handle.h"

namespace ui_canvas_bar {

/// Scale x := value / 100 (y and z 1); nothing without a bar.
void SetValue(const engine::Handle<engine::RectTransform>& bar, float value);
/// Shows or hides the bar's frame, the bar's parent object.
void ShowFrame(const engine::Handle<engine::RectTransform>& bar, bool show);
/// Enables or disables a canvas image or text when it is set.
void Enable(engine::Component* part, bool on);

}  // namespace ui_canvas_bar
