// DynamicFunctions: the battle HUD's helper that pins an off-screen world point
// to the border of the screen, for the markers of targets and team members.
#pragma once

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/math.h"

class DynamicFunctions : public engine::Component {
public:
    // Intermediates of the last call, kept for inspection; nothing else reads them.
    engine::Vec3 temp_V3_0{0, 0, 0};      // screen centre
    engine::Vec3 temp_V3_1{0, 0, 0};      // half-size of the clamp rectangle
    engine::Vec3 temp_V3_pos_0{0, 0, 0};  // the point being computed
    engine::Vec2 temp_V2_pos_0{0, 0};
    float temp_F_0 = 0;  // slope
    float temp_angle_0 = 0;
    float temp_cos_0 = 0;
    float temp_sin_0 = 0;
    float temp_width_0 = 0;
    float temp_height_0 = 0;

    /// Screen point (pixels, origin bottom-left) of a world position; a point off
    /// screen or behind the camera is pinned to a rectangle of 95 % by 90 % of the
    /// screen around its centre, on the ray from the centre toward it. A point
    /// behind the camera is mirrored back first, so it lands on its own side.
    engine::Vec2 WorldToScreenPositionClamp(const engine::Camera& camera, engine::Vec3 position);

    template <class V>
    void fields(V& v) {
        v("temp_V3_0", temp_V3_0)("temp_V3_1", temp_V3_1)("temp_V3_pos_0", temp_V3_pos_0);
        v("temp_V2_pos_0", temp_V2_pos_0)("temp_F_0", temp_F_0)("temp_angle_0", temp_angle_0);
        v("temp_cos_0", temp_cos_0)("temp_sin_0", temp_sin_0)("temp_width_0", temp_width_0);
        v("temp_height_0", temp_height_0);
    }
};
