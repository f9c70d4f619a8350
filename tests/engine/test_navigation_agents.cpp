// Navigation agents: walking to a destination on the engine clock, stopping,
// rerouting round a new obstacle and following moves made by others.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/navigation.h"
#include "support/world.h"

namespace {

using engine::NavAgent;
using engine::Vec3;

constexpr float kDt = 1.0f / 30;

// A 20 x 20 floor split by a wall along x = 0 with a gateway at z -1.5..1.5 and a
// passage at the far end, z 7..10.
engine::NavGeometry walled_floor() {
    engine::NavGeometry g;
    g.add_box({0, -0.1f, 0}, {20, 0.2f, 20});
    g.add_box({0, 1, -5.75f}, {1, 2, 8.5f}, engine::kNotWalkable);
    g.add_box({0, 1, 4.25f}, {1, 2, 5.5f}, engine::kNotWalkable);
    return g;
}

class NavAgentTest : public ::testing::Test {
protected:
    testing_support::World world;
    engine::Navigation& nav = world->service<engine::Navigation>();

    void SetUp() override { ASSERT_TRUE(nav.build(walled_floor())); }

    NavAgent& spawn(Vec3 at) {
        auto& o = world->create_object("Walker");
        o.transform().set_position(at);
        return o.add_component<NavAgent>();
    }
    engine::NavObstacle& gate() {
        auto& o = world->create_object("Gate");
        o.transform().set_position({0, 1, 0});
        return o.add_component<engine::NavObstacle>();
    }
    // Steps until the agent arrives (at most `seconds`), noting the farthest z reached.
    float walk(NavAgent& a, float seconds = 20) {
        float max_z = a.transform().position().z;
        for (int i = 0; i < seconds / kDt && !a.arrived(); ++i) {
            world.step(1, kDt);
            max_z = std::max(max_z, a.transform().position().z);
        }
        return max_z;
    }
};

TEST_F(NavAgentTest, WalksRoundTheGateAndStopsAtItsStoppingDistance) {
    gate();
    for (float stop : {0.0f, 1.5f}) {
        SCOPED_TRACE(stop);
        NavAgent& a = spawn({-5, 0, 0});
        a.stopping_distance = stop;
        const Vec3 goal(5, 0, 0);
        ASSERT_TRUE(a.set_destination(goal));
        EXPECT_TRUE(a.has_path());

        float max_z = walk(a);
        ASSERT_TRUE(a.arrived());
        EXPECT_GT(max_z, 7);  // by the far passage
        EXPECT_FALSE(a.has_path());
        const Vec3 end = a.transform().position();
        const float d = glm::distance(end, a.destination());  // the goal on the mesh
        EXPECT_LE(d, std::max(stop, 0.05f) + 1e-3f);
        EXPECT_GE(d, stop - a.speed * kDt);

        world.step(30, kDt);
        EXPECT_LT(glm::distance(a.transform().position(), end), 0.01f);
        EXPECT_LT(glm::length(a.velocity()), 1e-3f);
        world->destroy(&a.object());
    }
}

TEST_F(NavAgentTest, ReroutesWhenAnObstacleClosesTheWay) {
    NavAgent& a = spawn({-5, 0, 0});
    ASSERT_TRUE(a.set_destination({5, 0, 0}));
    world.step(10, kDt);
    EXPECT_GT(a.transform().position().x, -5);
    EXPECT_LT(std::abs(a.transform().position().z), 0.5f);  // heading for the gateway

    gate();
    EXPECT_GT(walk(a), 7);
    EXPECT_TRUE(a.arrived());
}

TEST_F(NavAgentTest, TakesThePlaceSomethingElseMovedItTo) {
    for (float shove : {1.0f, 5.0f}) {
        SCOPED_TRACE(shove);
        NavAgent& a = spawn({-8, 0, -8});
        ASSERT_TRUE(a.set_destination({-8, 0, 8}));
        world.step(10, kDt);
        Vec3 pushed = a.transform().position() + Vec3(shove, 0, 0);
        a.transform().set_position(pushed);
        world.step(1, kDt);
        EXPECT_LT(glm::distance(a.transform().position(), pushed), a.speed * kDt + 0.05f);
        walk(a);
        EXPECT_TRUE(a.arrived());
        world->destroy(&a.object());
    }

    // Moved by something else, the agent only steers.
    NavAgent& steered = spawn({-8, 0, -8});
    steered.update_position = false;
    ASSERT_TRUE(steered.set_destination({-8, 0, 8}));
    world.step(10, kDt);
    EXPECT_EQ(steered.transform().position(), Vec3(-8, 0, -8));
    EXPECT_GT(steered.desired_velocity().z, 1);
}

TEST_F(NavAgentTest, DestinationNeedsAMeshPointNearIt) {
    NavAgent& a = spawn({-5, 0, 0});
    EXPECT_FALSE(a.set_destination({30, 0, 0}));
    a.area_mask = 2;  // no area 1 on this floor
    EXPECT_FALSE(a.set_destination({-5, 0, 5}));
    a.area_mask = engine::kAllAreas;
    EXPECT_TRUE(a.set_destination({-5, 0, 5}));
    nav.clear();
    EXPECT_FALSE(a.set_destination({-5, 0, 5}));
    world.step(5, kDt);
    EXPECT_FALSE(a.on_navmesh());
}

// A 40 x 40 floor with four walls across it, open at alternate ends: the way from
// one side to the other winds past every wall, too long for the first short
// search, so the agent walks the full search the path queue finds meanwhile.
TEST(NavAgentWinding, WalksTheWholeWindingWayTheQueueFinds) {
    testing_support::World world;
    auto& nav = world->service<engine::Navigation>();
    engine::NavGeometry g;
    g.add_box({0, -0.1f, 0}, {40, 0.2f, 40});
    const float walls[] = {-12, -4, 4, 12};
    for (int i = 0; i < 4; ++i) {
        const float open_end = i % 2 ? -1.0f : 1.0f;  // the gap is 4 m at this end
        g.add_box({walls[i], 1, -open_end * 2}, {1, 2, 36}, engine::kNotWalkable);
    }
    ASSERT_TRUE(nav.build(g));
    auto& o = world->create_object("walker");
    o.transform().set_position({-18, 0, 0});
    auto& a = o.add_component<NavAgent>();
    world.step(1, kDt);
    ASSERT_TRUE(a.set_destination({18, 0, 0}));
    float max_z = 0, min_z = 0;
    int f = 0;
    for (; f < 90 / kDt && !a.arrived(); ++f) {
        world.step(1, kDt);
        const Vec3 p = a.transform().position();
        for (int i = 0; i < 4; ++i) {
            const float open_end = i % 2 ? -1.0f : 1.0f;
            const bool inside = std::abs(p.x - walls[i]) < 0.5f && std::abs(p.z + open_end * 2) < 18;
            ASSERT_FALSE(inside) << "inside the wall at x " << walls[i] << ", frame " << f;
        }
        max_z = std::max(max_z, p.z);
        min_z = std::min(min_z, p.z);
    }
    EXPECT_TRUE(a.arrived());
    EXPECT_GT(max_z, 15);  // round the far end of the first and third walls
    EXPECT_LT(min_z, -15);  // and the near end of the second and fourth
    EXPECT_LT(glm::distance(a.transform().position(), a.destination()), 0.1f);
}

}  // namespace
