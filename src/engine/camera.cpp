// World-to-screen and screen-to-world maths of the camera.
#include "engine/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform_services.h"

namespace engine {

// Converts points between the world, the viewport and the screen, and builds the view and
// projection matrices of the same camera. The conversions share pixel_rect for the viewport in
// pixels and half_extent_at for the size of the view at a depth; both directions must keep using
// that pair to stay inverses. Cameras enter a per-engine list when created, and the main camera is
// looked up there.
ENGINE_COMPONENT(Camera);

namespace {
/// The engine's cameras in creation order, so the main camera is found without
/// visiting every object.
struct CameraList : Service {
    explicit CameraList(Engine&) {}
    std::vector<Handle<Camera>> cameras;
};
}  // namespace

void Camera::on_create() {
    auto& list = engine().service<CameraList>().cameras;
    // Handles of destroyed cameras are dropped only here, when another camera is added, so readers
    // of the list still have to check each handle.
    std::erase_if(list, [](const Handle<Camera>& h) { return !h; });
    list.push_back(handle_of(this));
}

Camera* Camera::main(const Engine& engine) {
    if (const CameraList* list = engine.find_service<CameraList>()) {
        for (const Handle<Camera>& h : list->cameras) {
            Camera* c = h.get();
            if (c && c->active_and_enabled() && c->object().compare_tag(kMainCameraTag)) {
                return c;
            }
        }
    }
    return nullptr;
}

Camera* Camera::main() {
    const Engine* e = Engine::current();
    return e ? main(*e) : nullptr;
}

std::vector<Camera*> Camera::all(const Engine& engine) {
    std::vector<Camera*> out;
    if (const CameraList* list = engine.find_service<CameraList>()) {
        for (const Handle<Camera>& h : list->cameras) {
            if (Camera* c = h.get()) {
                out.push_back(c);
            }
        }
    }
    return out;
}

Rect Camera::pixel_rect() const {
    const Vec2 s = target_size.x > 0 && target_size.y > 0 ? target_size : engine().service<Platform>().screen_size();
    return {viewport.x * s.x, viewport.y * s.y, viewport.width * s.x, viewport.height * s.y};
}

float Camera::aspect() const {
    const Rect r = pixel_rect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// Perspective grows with depth: 60 degrees at depth 10 gives tan(30°) × 10, about 5.77 up and, at
// aspect 2, about 11.5 across. A negative depth gives negative extents, which is what mirrors
// points behind the camera.
Vec2 Camera::half_extent_at(float depth) const {
    // Half the view's size in world units at `depth` in front of the camera.
    const float half_h = orthographic ? orthographic_size : std::tan(field_of_view * 0.5f * kDeg2Rad) * depth;
    return {half_h * aspect(), half_h};
}

Vec3 Camera::world_to_viewport_point(Vec3 world) const {
    const Transform& t = transform();
    const Vec3 c = inverse(t.rotation()) * (world - t.position());
    float z = c.z;
    // Keeps the division below away from zero without losing the sign; the returned z is still the
    // unclamped c.z.
    if (!orthographic && std::abs(z) < kEpsilon) {
        z = z < 0 ? -kEpsilon : kEpsilon;
    }
    const Vec2 half = half_extent_at(orthographic ? 1.0f : z);
    return {(c.x / half.x + 1) * 0.5f, (c.y / half.y + 1) * 0.5f, c.z};
}

Vec3 Camera::world_to_screen_point(Vec3 world) const {
    const Vec3 v = world_to_viewport_point(world);
    const Rect r = pixel_rect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::screen_to_world_point(Vec3 screen) const {
    const Rect r = pixel_rect();
    // Maps pixels to −1..1 across the viewport: x 600 in a viewport 800 wide from 0 gives 0.5. An
    // empty viewport yields its centre instead of dividing by zero.
    const Vec2 ndc{r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0,
                   r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0};
    const Vec2 half = half_extent_at(screen.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * Vec3(ndc.x * half.x, ndc.y * half.y, screen.z);
}

Ray Camera::screen_point_to_ray(Vec2 screen) const {
    Ray ray;
    ray.origin = screen_to_world_point({screen.x, screen.y, near_clip_plane});
    if (orthographic) {
        ray.direction = transform().forward();
    } else {
        ray.direction = normalized(ray.origin - transform().position());
        // With near_clip_plane 0 the origin is the camera's own position, which leaves no
        // direction to normalize.
        if (magnitude(ray.direction) == 0) {
            ray.direction = transform().forward();
        }
    }
    return ray;
}

Mat4 Camera::world_to_camera_matrix() const {
    const Transform& t = transform();
    const Mat4 placed = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(placed);
}

Mat4 Camera::projection_matrix(float far_plane) const {
    if (orthographic) {
        const Vec2 half = half_extent_at(1.0f);
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, near_clip_plane, far_plane);
    }
    return glm::perspectiveLH_NO(field_of_view * kDeg2Rad, aspect(), near_clip_plane, far_plane);
}

}  // namespace engine
