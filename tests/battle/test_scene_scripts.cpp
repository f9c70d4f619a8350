// The small battle scene components: areas, the two-picture bar, the exit arrow
// and the rotators.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/scene/scene_scripts.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "support/world.h"

namespace {

using testing_support::World;

// The point is random, so each size is sampled repeatedly. Width bounds the offset along x and
// height the offset along z, while y stays at the area's own height.
TEST(SceneScripts, AnAreaOfNoSizeSpawnsAtItsPosition) {
    World w;
    engine::GameObject& o = w->create_object("Area");
    o.transform().set_position({3, 1, -2});
    sc_area& a = o.add_component<sc_area>();
    a.width = 0;
    a.height = 0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a.RandomPoint(), (engine::Vec3{3, 1, -2}));
    }
    a.width = 4;
    a.height = 2;
    for (int i = 0; i < 50; ++i) {
        const engine::Vec3 p = a.RandomPoint();
        EXPECT_LE(std::abs(p.x - 3), 4);
        EXPECT_LE(std::abs(p.z + 2), 2);
        EXPECT_EQ(p.y, 1);
    }
}

TEST(SceneScripts, TheBarFillsInProportion) {
    World w;
    engine::GameObject& o = w->create_object("Bar");
    o.transform().set_local_scale({1, 0.1f, 1});
    o.transform().set_position({0.25f, 0.5f, 0});
    sc_bar& bar = o.add_component<sc_bar>();
    bar.count_0 = 10;
    bar.count_1 = 2.5f;
    // Position is a fraction of the screen: 0.25 * 1280 = 320 and 0.5 * 720 = 360. Scale counts in
    // half screens: 1 * 640 = 640 wide and 0.1 * 360 = 36 high.
    const engine::Rect back = bar.Background(1280, 720);
    EXPECT_FLOAT_EQ(back.x, 320);
    EXPECT_FLOAT_EQ(back.y, 360);
    EXPECT_FLOAT_EQ(back.width, 640);
    EXPECT_FLOAT_EQ(back.height, 36);
    // The filled part is count_1 / count_0 of the background: 2.5 / 10 * 640 = 160.
    EXPECT_FLOAT_EQ(bar.Fill(1280, 720).width, 160);
    bar.count_0 = 0;  // an empty total fills nothing
    EXPECT_FLOAT_EQ(bar.Fill(1280, 720).width, 0);
}

TEST(SceneScripts, TheExitArrowHidesNearItsTarget) {
    World w;
    engine::GameObject& target = w->create_object("Target");
    target.transform().set_position({0, 0, 50});
    engine::GameObject& o = w->create_object("Arrow");
    sc_exit_arrow& arrow = o.add_component<sc_exit_arrow>();
    engine::MeshRenderer& mesh = o.add_component<engine::MeshRenderer>();
    arrow.mesh = engine::handle_of(&mesh);
    // Starting hidden means that the mesh can be visible later only because the arrow component
    // enabled it.
    mesh.set_enabled(false);
    w.step(1);
    EXPECT_FALSE(mesh.enabled());  // no target
    arrow.target = target.handle();
    w.step(1);
    EXPECT_TRUE(mesh.enabled());  // far: shown and turned to the target
    EXPECT_NEAR(glm::dot(o.transform().forward(), engine::Vec3{0, 0, 1}), 1, 1e-4);

    o.transform().set_position({0, 0, 35});  // 15 units away
    w.step(1);
    EXPECT_FALSE(mesh.enabled());
    // About 58 units from the target, since the offset is 30 along x and 50 along z, so the arrow
    // shows again after hiding at 15.
    o.transform().set_position({30, 0, 0});
    w.step(1);
    EXPECT_TRUE(mesh.enabled());
    // The target is dropped while the arrow is visible, so this checks that losing it hides the
    // mesh again.
    arrow.target.reset();
    w.step(1);
    EXPECT_FALSE(mesh.enabled());
}

// Speeds are in degrees per second. Sixty steps of 1/60 s add up to one second, so each y angle
// should equal its speed, 30 and 90; the tolerance absorbs rounding built up over the steps. The
// first rotator is given no axis and turns about y by itself.
TEST(SceneScripts, RotatorsTurnAtTheirSpeed) {
    World w;
    engine::GameObject& o = w->create_object("Place");
    o.add_component<sc_place_rotate>().speed = 30;
    engine::GameObject& p = w->create_object("Spin");
    sc_rotate_object& spin = p.add_component<sc_rotate_object>();
    spin.axis = {0, 1, 0};
    spin.speed = 90;
    w.step(60, 1.0f / 60);  // 1 s
    EXPECT_NEAR(o.transform().local_euler_angles().y, 30, 0.05);
    EXPECT_NEAR(p.transform().local_euler_angles().y, 90, 0.05);
}

}  // namespace
