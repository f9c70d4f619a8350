// The off-screen marker point of the battle HUD.
#include "data/dynamic_functions.h"

#include <cmath>

#include "engine/platform_services.h"

ENGINE_COMPONENT(DynamicFunctions);

engine::Vec2 DynamicFunctions::WorldToScreenPositionClamp(const engine::Camera& camera,
                                                          engine::Vec3 position) {
    temp_width_0 = static_cast<float>(engine::screen_width());
    temp_height_0 = static_cast<float>(engine::screen_height());
    temp_V3_pos_0 = camera.world_to_screen_point(position);
    engine::Vec3& p = temp_V3_pos_0;
    if (p.z > 0 && p.x > 0 && p.x < temp_width_0 && p.y > 0 && p.y < temp_height_0) {
        temp_V2_pos_0 = {p.x, p.y};
        return temp_V2_pos_0;
    }
    temp_V3_0 = {temp_width_0 / 2, temp_height_0 / 2, 0};
    p -= temp_V3_0;
    if (p.z < 0) {
        p = -p;  // behind the camera the projection is mirrored through the centre
    }
    temp_angle_0 = std::atan2(p.y, p.x) - 1.5707964f;
    temp_cos_0 = std::cos(temp_angle_0);
    temp_sin_0 = -std::sin(temp_angle_0);
    temp_F_0 = temp_cos_0 / temp_sin_0;  // d.y / d.x
    temp_V3_1 = temp_V3_0 * engine::Vec3{0.95f, 0.9f, 0};
    float bx = temp_V3_1.x;
    float by = temp_V3_1.y;
    // Where the ray meets the top or bottom edge, else the left or right one.
    p = temp_cos_0 > 0 ? engine::Vec3{by / temp_F_0, by, 0} : engine::Vec3{-by / temp_F_0, -by, 0};
    if (p.x > bx) {
        p = {bx, bx * temp_F_0, 0};
    } else if (p.x < -bx) {
        p = {-bx, -bx * temp_F_0, 0};
    }
    p += temp_V3_0;
    temp_V2_pos_0 = {p.x, p.y};
    return temp_V2_pos_0;
}
