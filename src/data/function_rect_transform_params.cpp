// Edge offsets of canvas layout rectangles.
#include "data/function_rect_transform_params.h"

void FunctionRectTransformParams::SetLeft(engine::RectTransform& rt, float left) {
    rt.set_offset_min({left, rt.offset_min().y});
}

void FunctionRectTransformParams::SetRight(engine::RectTransform& rt, float right) {
    // Positive insets are stored negated: right = 20 gives an x offset of -20. The y offset is
    // read back and rewritten unchanged, so SetRight and SetTop work in either order.
    rt.set_offset_max({-right, rt.offset_max().y});
}

void FunctionRectTransformParams::SetTop(engine::RectTransform& rt, float top) {
    rt.set_offset_max({rt.offset_max().x, -top});
}

void FunctionRectTransformParams::SetBottom(engine::RectTransform& rt, float bottom) {
    rt.set_offset_min({rt.offset_min().x, bottom});
}
