// Camera maths: world to screen, screen to world and rays, the main camera.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/platform_services.h"
#include "support/world.h"

namespace {

using engine::Camera;
using engine::Vec3;

// Checks the three axes separately with non-fatal EXPECTs, so one failure reports each axis that
// is off.
void expect_near(Vec3 got, Vec3 want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    testing_support::World world;
    // The expected pixels below are worked out for this size: aspect 4/3, centre at (400, 300).
    CameraTest() { world->service<engine::Platform>().set_screen_size(800, 600); }
    Camera& make(const char* name = "Camera") { return world->create_object(name).add_component<Camera>(); }
};

TEST_F(CameraTest, WorldToScreenUsesPixelsFromTheBottomLeftAndDepth) {
    Camera& cam = make();
    cam.field_of_view = 90;  // tan 45° = 1: the view is 2 × depth high
    struct Case {
        Vec3 world;
        Vec3 screen;
    };
    // For {5, 0, 5} the half width is 5 × 4/3 = 6.67, so x is 400 + 400 × 5 / 6.67 = 700. At depth
    // -5 the same division flips the sign: 400 - 400 × 1 / 6.67 = 340.
    const Case cases[] = {
        {{0, 0, 5}, {400, 300, 5}},
        {{5, 0, 5}, {700, 300, 5}},    // half width at depth 5 is 5 × 4/3
        {{0, 5, 5}, {400, 600, 5}},    // the top edge
        {{1, 0, -5}, {340, 300, -5}},  // behind: mirrored through the centre
    };
    for (const Case& c : cases) {
        expect_near(cam.world_to_screen_point(c.world), c.screen, 1e-3f);
    }
    cam.orthographic = true;
    cam.orthographic_size = 10;
    // The orthographic size is half the view's height, so y = 10 is the top edge whatever the
    // depth.
    expect_near(cam.world_to_screen_point({0, 10, 3}), {400, 600, 3}, 1e-3f);
}

TEST_F(CameraTest, ScreenPointsAndRaysLeadBackToTheWorldPoint) {
    Camera& cam = make();
    // Moved and turned, so the way back has to undo both a translation and a rotation.
    cam.transform().set_position({1, 2, -10});
    cam.transform().set_euler_angles({10, 20, 0});
    const Vec3 points[] = {{0, 0, 0}, {3, -1, 4}, {-6, 5, 20}};
    for (bool ortho : {false, true}) {
        cam.orthographic = ortho;
        for (const Vec3& p : points) {
            SCOPED_TRACE(testing::Message()
                         << (ortho ? "orthographic " : "perspective ") << p.x << "," << p.y);
            const Vec3 s = cam.world_to_screen_point(p);
            // The ray starts at the near plane and runs forwards, so the checks below only make
            // sense for a point in front of the camera.
            ASSERT_GT(s.z, 0);
            expect_near(cam.screen_to_world_point(s), p, 1e-3f);
            const engine::Ray ray = cam.screen_point_to_ray({s.x, s.y});
            // Walking the straight distance to p lands on p only if the ray passes through it and
            // its direction has length one.
            expect_near(ray.point(engine::distance(ray.origin, p)), p, 1e-3f);
            EXPECT_NEAR(cam.world_to_screen_point(ray.origin).z, cam.near_clip_plane, 1e-4f);
        }
    }
}

TEST_F(CameraTest, MainCameraIsTheActiveOneTaggedMainCamera) {
    make("Other");
    Camera& main = make("Main");
    EXPECT_EQ(Camera::main(*world), nullptr);
    // "Other" was made first and stays untagged, so it is the tag that decides and not the order
    // of creation.
    main.object().set_tag(engine::kMainCameraTag);
    EXPECT_EQ(Camera::main(*world), &main);
    // The tag stays on the object, yet a disabled camera no longer counts as the main one.
    main.set_enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
