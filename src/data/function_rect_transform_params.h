// FunctionRectTransformParams: sets the edge offsets of a canvas layout rectangle.
// The window managers call all four with 0 so that a window fills its parent.
#pragma once

#include "engine/canvas.h"

class FunctionRectTransformParams {
public:
    /// Lower-left corner's x offset from its anchor := left.
    static void SetLeft(engine::RectTransform& rt, float left);
    /// Upper-right corner's x offset from its anchor := -right.
    static void SetRight(engine::RectTransform& rt, float right);
    /// Upper-right corner's y offset from its anchor := -top.
    static void SetTop(engine::RectTransform& rt, float top);
    /// Lower-left corner's y offset from its anchor := bottom.
    static void SetBottom(engine::RectTransform& rt, float bottom);
};
