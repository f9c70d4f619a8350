// Camera component: the projection maths between the world and the screen that
// widgets, markers and aim rays use. The 3D renderer draws through it later.
#pragma once

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/math.h"

namespace engine {

/// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 point(float distance) const { return origin + direction * distance; }
};

/// Tag of the object whose camera is the main camera.
inline constexpr const char* kMainCameraTag = "MainCamera";

/// Looks along its object's forward axis (+z), y up. Screen points are pixels with
/// the origin at the bottom-left corner of the screen; their z is the depth in
/// front of the camera in world units (negative behind it).
class Camera : public Component {
public:
    bool orthographic = false;
    float field_of_view = 60;     ///< vertical, degrees (perspective)
    float orthographic_size = 5;  ///< half the view's height in world units (orthographic)
    float near_clip_plane = 0.3f;
    float far_clip_plane = 1000;
    float depth = 0;            ///< drawing order among cameras
    Rect viewport{0, 0, 1, 1};  ///< part of the screen, as fractions, origin bottom-left
    int culling_mask = ~0;      ///< layers it draws, one bit per layer
    Vec2 target_size{0, 0};     ///< pixels of an off-screen target it draws into; 0, 0: the screen

    /// The first active camera on an object tagged "MainCamera", or nullptr.
    static Camera* main(const Engine& engine);
    /// The same for the current engine.
    static Camera* main();
    /// Every live camera in creation order, enabled or not.
    static std::vector<Camera*> all(const Engine& engine);

    /// The viewport in pixels of the screen, or of the target when one is set.
    Rect pixel_rect() const;
    /// Width ÷ height of the viewport.
    float aspect() const;

    /// Screen point of a world position. A point behind the camera comes out
    /// mirrored through the screen centre with a negative depth (so it can be
    /// folded back by negating its offset from the centre); one at depth 0 is
    /// projected as if a millionth of a unit in front.
    Vec3 world_to_screen_point(Vec3 world) const;
    /// The same as fractions of the viewport (x, y in 0..1 on screen), z the depth.
    Vec3 world_to_viewport_point(Vec3 world) const;
    /// The world position at a screen point (x, y pixels) and depth z.
    Vec3 screen_to_world_point(Vec3 screen) const;
    /// The ray from the near plane through a screen point (pixels).
    Ray screen_point_to_ray(Vec2 screen) const;

    /// World to camera space (no scale), left-handed, looking along +z.
    Mat4 world_to_camera_matrix() const;
    /// Camera space to clip space (depth −1..1 between the near and far planes).
    Mat4 projection_matrix() const { return projection_matrix(far_clip_plane); }
    /// The same with another far plane (the render quality's limit).
    Mat4 projection_matrix(float far_plane) const;

    void on_create() override;

    template <class V>
    void fields(V& v) {
        v("orthographic", orthographic)("field_of_view", field_of_view)("orthographic_size",
                                                                        orthographic_size);
        v("near_clip_plane", near_clip_plane)("far_clip_plane", far_clip_plane)("depth", depth)("viewport",
                                                                                                viewport);
        v("culling_mask", culling_mask);
    }

private:
    Vec2 half_extent_at(float depth) const;
};

}  // namespace engine
