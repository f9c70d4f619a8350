// The mesh built from a scene's physics colliders: terrain and boxes where they
// stand, walls kept off the mesh; triggers and colliders on bodies left out.
#include <gtest/gtest.h>

#include <vector>

#include "engine/navigation.h"
#include "engine/physics.h"
#include "support/world.h"

namespace {

using engine::Vec3;

TEST(NavColliders, TerrainAndAWallShapeTheMeshTriggersAndBodiesDoNot) {
    testing_support::World w;
    engine::Engine& e = *w;
    engine::Navigation& nav = e.service<engine::Navigation>();
    // A 40 x 40 m terrain sloping up along +x from 0 to 4 m, its corner at (-20, 0, -20).
    engine::GameObject& land = e.create_object("Land");
    land.transform().set_position({-20, 0, -20});
    std::vector<float> h(9 * 9);
    for (int z = 0; z < 9; ++z) {
        for (int x = 0; x < 9; ++x) {
            h[static_cast<std::size_t>(z * 9 + x)] = static_cast<float>(x) / 8;
        }
    }
    land.add_component<engine::TerrainCollider>().set_heights(9, 9, {40, 4, 40}, h);
    land.add_component<engine::NavMeshSource>().shape = "colliders";
    // Under one source: a wall across z = 0 with a gap at x 12..20, a trigger box and
    // a crate on a body lying across the gap (neither blocks).
    engine::GameObject& props = e.create_object("Props");
    const auto box = [&](const char* name, Vec3 at, Vec3 size) -> engine::GameObject& {
        engine::GameObject& o = e.create_object(name, &props);
        o.transform().set_position(at);
        o.add_component<engine::BoxCollider>().set_size(size);
        return o;
    };
    box("Wall", {-4, 2, 0}, {32, 6, 1});
    box("Trigger", {16, 3, 0}, {8, 6, 1}).get_component<engine::BoxCollider>()->set_trigger(true);
    box("Crate", {16, 3, 0}, {8, 6, 1}).add_component<engine::Rigidbody>().set_kinematic(true);
    props.add_component<engine::NavMeshSource>().shape = "colliders";
    w.step();
    ASSERT_TRUE(nav.has_mesh());

    // The terrain's height where it stands: 2 m at x = 0, 3 m at x = 10.
    const auto mid = nav.sample_position({0, 5, -10}, 6, 1);
    ASSERT_TRUE(mid);
    EXPECT_NEAR(mid->position.y, 2, 0.3f);
    const auto high = nav.sample_position({10, 5, -10}, 6, 1);
    ASSERT_TRUE(high);
    EXPECT_NEAR(high->position.y, 3, 0.3f);
    // Across the wall only through the gap.
    engine::NavPath p;
    ASSERT_TRUE(nav.calculate_path({-10, 2, -8}, {-10, 2, 8}, 1, p));
    EXPECT_EQ(p.status(), engine::NavPathStatus::Complete);
    bool through_gap = false;
    for (const Vec3& c : p.corners()) {
        through_gap = through_gap || c.x > 11;
    }
    EXPECT_TRUE(through_gap);
    EXPECT_GT(p.length(), 2 * 22.0f);
}

}  // namespace
