// The ground-conforming plane: the grid of sample points, vertices moved onto the
// ground below them, and flattening the very mesh that was shaped.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "support/world.h"
#include "tools/plane_editor.h"

namespace {

using testing_support::World;

TEST(PlaneEditorGrid, CountsAndOrder) {
    World w;
    engine::GameObject& holder = w->create_object("Plane");
    holder.transform().set_position({10, 1, 20});
    PlaneEditor& plane = holder.add_component<PlaneEditor>();
    plane.width_count = 2;
    plane.height_count = 3;
    plane.width = 2;
    plane.height = 3;
    plane.RecPoints();
    ASSERT_EQ(plane.points.size(), 12u);
    EXPECT_EQ(plane.points[0], engine::Vec3(10, 1, 20));
    EXPECT_EQ(plane.points[3], engine::Vec3(10, 1, 23));  // z first within an x step
    EXPECT_EQ(plane.points[4], engine::Vec3(11, 1, 20));
    EXPECT_EQ(plane.points[11], engine::Vec3(12, 1, 23));

    struct Case {
        int wc, hc;
    };
    engine::set_log_echo(false);
    for (const Case c : {Case{-1, 2}, Case{2, -3}, Case{0, 2}, Case{2, 0}}) {
        plane.width_count = c.wc;
        plane.height_count = c.hc;
        engine::clear_log();
        plane.RecPoints();
        EXPECT_TRUE(plane.points.empty()) << c.wc << " " << c.hc;
        EXPECT_EQ(engine::log_contains("must both be at least 1"), c.wc == 0 || c.hc == 0);
    }
    engine::set_log_echo(true);
}

struct Ground {
    engine::GameObject* holder;
    PlaneEditor* plane;
    engine::MeshRef shared;
};

// A floor whose top is at y 3, and the plane's holder at y 5 above it.
Ground MakeGround(World& w, std::vector<engine::Vec3> vertices) {
    engine::GameObject& floor = w->create_object("Floor");
    floor.transform().set_position({0, 2.5f, 0});
    floor.add_component<engine::BoxCollider>().set_size({100, 1, 100});
    engine::GameObject& holder = w->create_object("Plane");
    holder.transform().set_position({0, 5, 0});
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = std::move(vertices);
    holder.add_component<engine::MeshRenderer>().mesh = mesh;
    PlaneEditor& plane = holder.add_component<PlaneEditor>();
    return {&holder, &plane, mesh};
}

TEST(PlaneEditorDeform, MovesVerticesWithinReachIntoAnOwnCopyAndFlattensThatCopy) {
    World w;
    Ground g = MakeGround(w, {{0, 0, 0}, {0.5f, 0, 0}, {0.51f, 0, 0}, {2, 0.2f, 2}});
    g.plane->width_count = 1;
    g.plane->height_count = 1;
    g.plane->Flatten();  // freshly added: nothing to flatten
    EXPECT_EQ(g.shared->positions[3].y, 0.2f);
    g.plane->RecPoints();
    g.plane->DeformMesh();
    const engine::MeshRef shown = g.plane->ShownMesh();
    ASSERT_NE(shown, g.shared);  // the shared mesh stays as it was
    EXPECT_EQ(g.shared->positions[0], engine::Vec3(0, 0, 0));
    EXPECT_NEAR(shown->positions[0].y, -2, 1e-4f);
    EXPECT_NEAR(shown->positions[1].x, 0, 1e-4f);  // exactly at the radius: moved to the point's ground
    EXPECT_NEAR(shown->positions[1].y, -2, 1e-4f);
    EXPECT_EQ(shown->positions[2], engine::Vec3(0.51f, 0, 0));  // a little farther: kept
    EXPECT_NEAR(shown->positions[3].y, -2, 1e-4f);
    EXPECT_EQ(shown->normals.size(), shown->positions.size());

    g.plane->Flatten();
    for (const engine::Vec3& v : g.plane->ShownMesh()->positions) {
        EXPECT_FLOAT_EQ(v.y, 0);
    }
    EXPECT_NEAR(g.plane->ShownMesh()->positions[1].x, 0, 1e-4f);  // x and z kept
}

TEST(PlaneEditorDeform, NoGroundBelowOrNoMeshChangesNothing) {
    World w;
    Ground g = MakeGround(w, {{0, 0, 0}});
    g.holder->transform().set_position({0, 1, 0});  // below the floor's top: the ray points away
    g.plane->pos = {0, 0, 0};
    g.plane->RecPoints();
    g.plane->DeformMesh();
    EXPECT_EQ(g.plane->ShownMesh()->positions[0], engine::Vec3(0, 0, 0));

    engine::GameObject& bare = w->create_object("Bare");
    PlaneEditor& plane = bare.add_component<PlaneEditor>();
    plane.RecPoints();
    plane.DeformMesh();
    plane.Flatten();
    EXPECT_EQ(plane.ShownMesh(), nullptr);
}

}  // namespace
