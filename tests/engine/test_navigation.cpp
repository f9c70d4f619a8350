// Navigation mesh: building, nearest point, closest edge, paths, the path budget,
// obstacles and scene-built meshes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "engine/navigation.h"
#include "support/world.h"

namespace {

using engine::NavGeometry;
using engine::NavPath;
using engine::NavPathStatus;
using engine::Vec3;

// Builds small meshes from boxes, ramps and files and checks queries, paths and carving against
// positions worked out by hand. Every test in the fixture starts with its own world and asks that
// world's navigation service. A mesh has to be built, directly or by loading a scene, before
// queries can find anything, and a new build replaces the old mesh. Obstacle changes take effect
// in world.step(), so tests step between a change and the query that should see it.
constexpr float kCell = 0.3f;  // borders land on the voxel grid: allow about a cell

// A 20 x 20 floor (x and z in -10..10, top at y 0) split by a wall along x = 0 with a
// 3 m gateway at z -1.5..1.5 and a 3 m passage at the far end, z 7..10.
NavGeometry walled_floor() {
    NavGeometry g;
    // Boxes are given by centre and full size: centre y -0.1 with height 0.2 puts the top at 0.
    g.add_box({0, -0.1f, 0}, {20, 0.2f, 20});
    // Centre -5.75 and length 8.5 cover z -10..-1.5; the next piece covers 4.25 +/- 2.75, so
    // 1.5..7. What remains open is the gateway and the far passage.
    g.add_box({0, 1, -5.75f}, {1, 2, 8.5f}, engine::kNotWalkable);
    g.add_box({0, 1, 4.25f}, {1, 2, 5.5f}, engine::kNotWalkable);
    return g;
}

// Area 0 on x < 0, area 1 on x > 0.
NavGeometry two_areas() {
    NavGeometry g;
    // The two slabs meet exactly at x = 0, so the mesh runs on across the border and only the area
    // changes.
    g.add_box({-5, -0.1f, 0}, {10, 0.2f, 20}, 0);
    g.add_box({5, -0.1f, 0}, {10, 0.2f, 20}, 1);
    return g;
}

class NavigationTest : public ::testing::Test {
protected:
    testing_support::World world;
    // Members are initialised in the order they are declared, so world must stay above this
    // reference, which points into its engine.
    engine::Navigation& nav = world->service<engine::Navigation>();

    // The gate: an obstacle filling the gateway.
    engine::NavObstacle& add_gate(Vec3 size = {1, 2, 3}) {
        auto& o = world->create_object("Gate");
        o.transform().set_position({0, 1, 0});
        auto& ob = o.add_component<engine::NavObstacle>();
        // With its centre at y 1, the default size reaches from the floor to y 2 and over z
        // -1.5..1.5, the whole gateway.
        ob.size = size;
        return ob;
    }
    NavPath across() {
        NavPath p;
        // The return value is dropped on purpose to keep callers short; they read the status or
        // the corners of the path instead.
        nav.calculate_path({-5, 0, 0}, {5, 0, 0}, engine::kAllAreas, p);
        return p;
    }
};

TEST_F(NavigationTest, BuildsTiledMeshAndReportsNothingWalkable) {
    ASSERT_TRUE(nav.build(walled_floor()));
    EXPECT_TRUE(nav.has_mesh());
    EXPECT_GT(nav.tile_count(), 1);  // 80 cells a side in tiles of 64
    EXPECT_FLOAT_EQ(nav.settings().cell_size, 0.25f);

    struct Case {
        const char* name;
        float slope_degrees;
        bool walkable;
    };
    const Case cases[] = {{"gentle ramp", 11, true}, {"cliff", 60, false}};
    for (const auto& c : cases) {
        engine::NavHeightfield ramp;
        ramp.columns = 2;
        ramp.rows = 2;
        float rise = 10 * std::tan(c.slope_degrees * engine::kDeg2Rad);
        ramp.heights = {0, rise, 0, rise};
        ramp.spacing = {10, 10};
        NavGeometry g;
        ASSERT_TRUE(g.add_heightfield(ramp));
        // Without this, a message left by an earlier build could satisfy the check below.
        engine::clear_log();
        EXPECT_EQ(nav.build(g), c.walkable) << c.name;
        EXPECT_EQ(nav.has_mesh(), c.walkable) << c.name;
        EXPECT_EQ(engine::log_contains("nothing walkable"), !c.walkable) << c.name;
        if (c.walkable) {
            auto hit = nav.sample_position({5, 10, 5}, 10);
            ASSERT_TRUE(hit) << c.name;
            // The middle of the ramp is at half its rise: 10 x tan(11 degrees) is about 1.94, so
            // about 0.97.
            EXPECT_NEAR(hit->position.y, rise / 2, kCell) << c.name;
        }
    }
    // The cliff was built last and failed, and that also dropped the ramp's mesh, so even a 100 m
    // search finds nothing.
    EXPECT_FALSE(nav.sample_position({5, 0, 5}, 100));
}

TEST_F(NavigationTest, InsideOfBoxesStaysOffTheMesh) {
    NavGeometry g;
    g.add_box({0, -0.1f, 0}, {20, 0.2f, 20});
    // Spans y -1..3, so the floor at y 0 passes through its inside, where no agent could stand.
    g.add_box({-5, 1, -5}, {6, 4, 6}, engine::kNotWalkable);  // a house sunk into the floor
    // 1.25 +/- 1.75 spans y -0.5..3: the top at 3 carries mesh while the floor inside does not.
    g.add_box({5, 1.25f, 5}, {4, 3.5f, 4});                   // a platform walkable on top
    ASSERT_TRUE(nav.build(g));
    EXPECT_FALSE(nav.sample_position({-5, 0, -5}, 0.5f));
    EXPECT_FALSE(nav.sample_position({5, 0, 5}, 0.5f));
    auto top = nav.sample_position({5, 3.2f, 5}, 0.5f);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->position.y, 3, kCell);
}

TEST_F(NavigationTest, NearestPointWithinRadiusAndAreaMask) {
    ASSERT_TRUE(nav.build(two_areas()));
    struct Case {
        const char* name;
        Vec3 at;
        float radius;
        int mask;
        bool found;
        Vec3 expect;
        int area;
    };
    // The mask has one bit per area, so 1 admits area 0 only. From x 3 the nearest point of area 0
    // is the border, about 3 m away: out of reach for radius 1, found with 4. The mesh ends an
    // agent radius inside the floor's rim, at 10 - 0.5 = 9.5, so from x 12 the gap is 2.5 m, which
    // radius 3 covers and 1 does not.
    const Case cases[] = {
        {"above the floor", {-3, 0.5f, 2}, 1, engine::kAllAreas, true, {-3, 0, 2}, 0},
        {"too high above", {-3, 5, 2}, 1, engine::kAllAreas, false, {}, 0},
        {"in area 1", {3, 0.2f, 2}, 1, engine::kAllAreas, true, {3, 0, 2}, 1},
        {"area 1 masked out", {3, 0.2f, 2}, 1, 1, false, {}, 0},
        {"area 0 found across the border", {3, 0.2f, 2}, 4, 1, true, {0, 0, 2}, 0},
        {"past the edge, out of reach", {12, 0, 0}, 1, engine::kAllAreas, false, {}, 0},
        {"past the edge, in reach", {12, 0, 0}, 3, engine::kAllAreas, true, {9.5f, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        auto hit = nav.sample_position(c.at, c.radius, c.mask);
        // An assert, because the checks below dereference the hit.
        ASSERT_EQ(hit.has_value(), c.found) << c.name;
        if (c.found) {
            EXPECT_NEAR(hit->position.x, c.expect.x, kCell) << c.name;
            EXPECT_NEAR(hit->position.y, c.expect.y, kCell) << c.name;
            EXPECT_NEAR(hit->position.z, c.expect.z, kCell) << c.name;
            EXPECT_NEAR(hit->distance, glm::distance(c.at, hit->position), 1e-4f) << c.name;
            EXPECT_LE(hit->distance, c.radius) << c.name;
            EXPECT_EQ(hit->area, c.area) << c.name;
        }
    }
}

TEST_F(NavigationTest, ClosestEdgeFromOnAndOffTheMesh) {
    ASSERT_TRUE(nav.build(walled_floor()));
    struct Case {
        const char* name;
        Vec3 at;
        Vec3 edge;
        Vec3 normal;
    };
    // Edges lie a radius (0.5) in from walls and the floor's rim.
    const Case cases[] = {
        {"near the rim", {8, 0, -4}, {9.5f, 0, -4}, {-1, 0, 0}},
        {"near the wall", {-2, 0, -5}, {-1, 0, -5}, {-1, 0, 0}},
        {"off the mesh beyond the rim", {13, 0, -4}, {9.5f, 0, -4}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        auto hit = nav.closest_edge(c.at);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_NEAR(hit->position.x, c.edge.x, kCell) << c.name;
        EXPECT_NEAR(hit->position.z, c.edge.z, kCell) << c.name;
        // The normal points from the edge into the mesh, also when the query starts outside it. A
        // dot product above 0.9 allows about 25 degrees of tilt.
        EXPECT_GT(glm::dot(hit->normal, c.normal), 0.9f) << c.name;
    }
    // Mask 2 is the bit of area 1.
    EXPECT_FALSE(nav.closest_edge({0, 0, 0}, 2));  // no area 1 anywhere
}

TEST_F(NavigationTest, PathCornersCompletePartialAndNone) {
    ASSERT_TRUE(nav.build(walled_floor()));
    NavPath p = across();
    ASSERT_EQ(p.status(), NavPathStatus::Complete);
    ASSERT_EQ(p.corners().size(), 2u);  // straight through the gateway
    EXPECT_NEAR(p.length(), 10, kCell);

    ASSERT_TRUE(nav.build(two_areas()));
    struct Case {
        const char* name;
        Vec3 from, to;
        int mask;
        NavPathStatus status;
        Vec3 last;
    };
    const Case cases[] = {
        {"every area", {-5, 0, 0}, {5, 0, 0}, engine::kAllAreas, NavPathStatus::Complete, {5, 0, 0}},
        {"goal in a masked area", {-5, 0, 0}, {5, 0, 0}, 1, NavPathStatus::Invalid, {}},
        {"goal off the mesh", {-5, 0, 0}, {30, 0, 0}, engine::kAllAreas, NavPathStatus::Invalid, {}},
        {"start off the mesh", {-5, 4, 0}, {5, 0, 0}, engine::kAllAreas, NavPathStatus::Invalid, {}},
    };
    for (const auto& c : cases) {
        NavPath path;
        // The call returns false only for Invalid; a partial path counts as success, as the
        // islands below show.
        EXPECT_EQ(nav.calculate_path(c.from, c.to, c.mask, path), c.status != NavPathStatus::Invalid)
            << c.name;
        EXPECT_EQ(path.status(), c.status) << c.name;
        if (c.status == NavPathStatus::Invalid) {
            EXPECT_TRUE(path.corners().empty()) << c.name;
        } else {
            EXPECT_NEAR(glm::distance(path.corners().back(), c.last), 0, kCell) << c.name;
        }
    }

    // Two islands: the goal's island cannot be reached, so the path stops at the
    // nearest reachable point.
    NavGeometry islands;
    // The islands end at x -1 and begin at x 3, leaving 4 m of nothing between them. The left mesh
    // stops a radius short of its rim, at -1.5, and the path ends there.
    islands.add_box({-5, -0.1f, 0}, {8, 0.2f, 8});
    islands.add_box({6, -0.1f, 0}, {6, 0.2f, 8});
    ASSERT_TRUE(nav.build(islands));
    NavPath partial;
    EXPECT_TRUE(nav.calculate_path({-5, 0, 0}, {6, 0, 0}, engine::kAllAreas, partial));
    EXPECT_EQ(partial.status(), NavPathStatus::Partial);
    EXPECT_NEAR(partial.corners().back().x, -1.5f, kCell);
}

TEST_F(NavigationTest, ObstacleBlocksUntilDisabledAndRecarvesWhenMoved) {
    ASSERT_TRUE(nav.build(walled_floor()));
    auto& gate = add_gate();
    // The obstacle is only queued at this point; the step below carves it.
    EXPECT_EQ(nav.pending_obstacle_changes(), 1);
    world.step();
    EXPECT_TRUE(gate.carved());

    // Round by the far passage: every turn lies beyond the wall's end at z 7.
    NavPath round = across();
    ASSERT_EQ(round.status(), NavPathStatus::Complete);
    ASSERT_GE(round.corners().size(), 3u);
    // Skips the first and last corner, which are the start and the goal. Writing i + 1 on the left
    // avoids subtracting from an unsigned size.
    for (std::size_t i = 1; i + 1 < round.corners().size(); ++i) {
        EXPECT_GT(round.corners()[i].z, 7) << i;
    }
    // The detour rounds the wall's end at about z 7.5: roughly 8.5 + 2 + 8.5 = 19 m, against 10 m
    // straight through.
    EXPECT_GT(round.length(), 17);

    gate.set_enabled(false);
    world.step();
    EXPECT_EQ(across().corners().size(), 2u);

    gate.set_enabled(true);
    world.step();
    EXPECT_GT(across().length(), 17);

    // Moved into the far passage, it opens the gateway and closes the long way.
    gate.transform().set_position({0, 1, 8.5f});
    world.step();
    EXPECT_EQ(across().corners().size(), 2u);
    NavPath far;
    nav.calculate_path({-5, 0, 9}, {5, 0, 9}, engine::kAllAreas, far);
    // Corner 0 is the start, so corner 1 is the first turn. Leaving from z 9, it must lie back at
    // the gateway, since the gate now fills z 7..10.
    EXPECT_LT(far.corners()[1].z, 2);

    // gate refers to a component of this object, so it is not used after this line.
    world->destroy(&gate.object());
    world.step();
    nav.calculate_path({-5, 0, 9}, {5, 0, 9}, engine::kAllAreas, far);
    EXPECT_EQ(far.corners().size(), 2u);
}

TEST_F(NavigationTest, ObstacleTurnsWithItsObjectAndSpansTiles) {
    ASSERT_TRUE(nav.build(walled_floor()));
    // A fence longer than the floor along x = 5, over several tiles, cuts off x = 8.
    auto& fence = world->create_object("Fence");
    fence.transform().set_position({5, 1, 0});
    // 30 m against a floor of 20 m leaves no way round either end.
    fence.add_component<engine::NavObstacle>().size = {1, 2, 30};
    world.step();
    NavPath p;
    nav.calculate_path({-5, 0, 0}, {8, 0, 0}, engine::kAllAreas, p);
    EXPECT_EQ(p.status(), NavPathStatus::Partial);

    // Turned 45 degrees it runs from the near left to the far right.
    fence.transform().set_euler_angles({0, 45, 0});
    world.step();
    // The fence now follows x - 5 = z, so (9, 4) and (3, -2) lie on it. The two points below are
    // about 5.7 and 2.8 m away from it, well beyond its half thickness plus the agent radius.
    EXPECT_FALSE(nav.sample_position({9, 0, 4}, 0.3f));
    EXPECT_FALSE(nav.sample_position({3, 0, -2}, 0.3f));
    EXPECT_TRUE(nav.sample_position({3, 0, 2}, 0.3f));
    EXPECT_TRUE(nav.sample_position({9, 0, -4}, 0.3f));
}

TEST_F(NavigationTest, RequestedPathsWaitForTheFrameBudget) {
    ASSERT_TRUE(nav.build(walled_floor()));
    nav.set_path_budget(2);
    // Starts a fresh frame budget. The first two requests below are answered at once from it, and
    // the other three wait.
    world.step();
    std::vector<std::shared_ptr<const NavPath>> paths;
    // The offsets run from 0 to 0.8, so every straight line still fits through the gateway and has
    // two corners.
    for (int i = 0; i < 5; ++i) {
        paths.push_back(nav.request_path({-5, 0, 0.2f * i}, {5, 0, 0.2f * i}));
    }
    auto pending = [&] {
        return std::count_if(paths.begin(), paths.end(), [](auto& p) { return p->pending(); });
    };
    EXPECT_EQ(pending(), 3);
    EXPECT_EQ(paths[0]->status(), NavPathStatus::Complete);
    // A path that is still queued reads as Invalid, so callers must ask pending() before trusting
    // the status.
    EXPECT_EQ(paths[4]->status(), NavPathStatus::Invalid);

    // Dropping the last owner cancels the request. That leaves two in the queue, just what the
    // next frame can pay for.
    paths[2].reset();  // nobody waits for it: it costs nothing
    world.step();
    // Removes the emptied pointer, which pending() would otherwise dereference.
    paths.erase(paths.begin() + 2);
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(nav.queued_paths(), 0);
    EXPECT_EQ(paths.back()->status(), NavPathStatus::Complete);
    EXPECT_EQ(paths.back()->corners().size(), 2u);
}

TEST_F(NavigationTest, SceneBuildsFromItsSourcesAndSettings) {
    world->register_scene("Nav", {"navigation/scene.json"});
    world->register_scene("Empty", [](engine::Engine&) {});
    ASSERT_TRUE(world->load_scene("Nav"));
    ASSERT_TRUE(nav.has_mesh());
    EXPECT_FLOAT_EQ(nav.settings().agent_radius, 0.4f);
    EXPECT_EQ(nav.settings().tile_size, 48);

    // Up the hill of the geometry file onto its flat top.
    auto mid = nav.sample_position({15, 3, 0}, 3);
    ASSERT_TRUE(mid);
    EXPECT_NEAR(mid->position.y, 1, kCell);
    NavPath p;
    ASSERT_TRUE(nav.calculate_path({-5, 0, 0}, {22, 2, 0}, engine::kAllAreas, p));
    EXPECT_EQ(p.status(), NavPathStatus::Complete);

    // The agent of the scene walks there.
    auto* agent = world->find("Agent")->get_component<engine::NavAgent>();
    ASSERT_TRUE(agent->set_destination({22, 2, 0}));
    // At most 600 steps of 1/30 s, or 20 s of walking, so an agent that gets stuck fails the test
    // instead of hanging it.
    for (int i = 0; i < 600 && !agent->arrived(); ++i) {
        world.step(1, 1.0f / 30);
    }
    EXPECT_TRUE(agent->arrived());
    EXPECT_NEAR(agent->transform().position().y, 2, kCell);

    ASSERT_TRUE(world->load_scene("Empty"));
    // A scene without sources must not keep the mesh of the scene before it.
    EXPECT_FALSE(nav.has_mesh());
}

TEST_F(NavigationTest, GeometryFileReportsBadParts) {
    engine::FieldReport report;
    auto g = engine::load_nav_geometry(world->content_path("navigation/broken.json"), report);
    // Bad parts do not reject the file: they are reported and left out, and the one good triangle
    // is kept.
    ASSERT_TRUE(g);
    EXPECT_EQ(g->triangle_count(), 1);
    ASSERT_EQ(report.issues().size(), 3u);
    EXPECT_NE(report.issues()[0].find("meshes[0].triangles[1]"), std::string::npos);
    EXPECT_NE(report.issues()[1].find("area 20"), std::string::npos);
    EXPECT_NE(report.issues()[2].find("heightfields[0]"), std::string::npos);

    // A fresh report, so the issues found above cannot account for the failure checked here. A
    // file that cannot be loaded gives no geometry at all, unlike one with bad parts.
    engine::FieldReport missing;
    EXPECT_FALSE(engine::load_nav_geometry(world->content_path("navigation/none.json"), missing));
    EXPECT_FALSE(missing.ok());
}

}  // namespace
