// The tools' gizmos: the walking graph's colours by point kind (a point that sets no
// colour keeps the last one), its cursor cross, snapping target and chain line; the
// launcher's ruler; the plane's sample points; and the view that draws them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera.h"
#include "engine/gui.h"
#include "support/world.h"
#include "tools/dev_scripts.h"
#include "tools/gizmos.h"
#include "tools/path_creator.h"
#include "tools/plane_editor.h"

namespace {

using testing_support::World;
using engine::Color;

engine::GameObject& Point(World& w, engine::GameObject& holder, engine::Vec3 at, bool stop, bool create) {
    engine::GameObject& o = w->create_object("p", &holder);
    o.transform().set_position(at);
    pc_point& p = o.add_component<pc_point>();
    p.stop = stop;
    p.create = create;
    p.radius = 0.5f;
    return o;
}

TEST(ToolGizmos, TheGraphIsColouredByPointKindAndShowsCursorTargetAndChain) {
    World w;
    engine::GameObject& holder = w->create_object("Streets");
    PathCreator& pc = holder.add_component<PathCreator>();
    // stop, then a plain point (keeps yellow), then one that makes nobody (black),
    // then a plain one again (keeps black), then a child that is no point.
    engine::GameObject& a = Point(w, holder, {0, 0, 0}, true, true);
    engine::GameObject& b = Point(w, holder, {1, 0, 0}, false, true);
    Point(w, holder, {2, 0, 0}, false, false);
    Point(w, holder, {3, 0, 0}, false, true);
    w->create_object("marker", &holder);
    pc.AddPoint(&a, &b);
    pc.create = true;
    pc.point_radius = 2;
    pc.mouse_position = {5, 0, 5};
    pc.find_near_point = true;
    pc.near_point = engine::handle_of(&b);
    pc.end_point = engine::handle_of(&a);

    Gizmos g;
    pc.OnDrawGizmos(g);
    ASSERT_EQ(g.spheres.size(), 6u);
    const Color yellow = Color::yellow(), black = Color::black();
    const std::vector<Color> sphere_colours = {yellow, yellow, black, black, black, Color::red()};
    for (std::size_t i = 0; i < sphere_colours.size(); ++i) {
        EXPECT_EQ(g.spheres[i].color, sphere_colours[i]) << "sphere " << i;
    }
    EXPECT_FLOAT_EQ(g.spheres[4].radius, 2) << "a child without a point";
    EXPECT_FLOAT_EQ(g.spheres[5].radius, 5) << "the snapping target";
    // The cross (green, red, blue), the link both ways, and the chain line to its end.
    ASSERT_EQ(g.lines.size(), 6u);
    EXPECT_EQ(g.lines[0].color, Color::green());
    EXPECT_EQ(g.lines[0].from, (engine::Vec3{5, -2, 5}));
    EXPECT_EQ(g.lines[2].color, Color::blue());
    EXPECT_EQ(g.lines[3].color, yellow);
    EXPECT_EQ(g.lines[5].color, Color::red());
    EXPECT_EQ(g.lines[5].to, a.transform().position());

    // Out of placing and snapping, and with a new chain next: only points and links.
    pc.create = false;
    pc.find_near_point = false;
    pc.create_new = true;
    Gizmos quiet;
    pc.OnDrawGizmos(quiet);
    EXPECT_EQ(quiet.lines.size(), 2u);
    EXPECT_EQ(quiet.spheres.size(), 5u);
}

TEST(ToolGizmos, RulerAndSamplePoints) {
    World w;
    sc_test& launcher = w->create_object("Launcher").add_component<sc_test>();
    launcher.distance = 45;
    Gizmos g;
    launcher.OnDrawGizmos(g);
    ASSERT_EQ(g.lines.size(), 7u);  // the axis and ticks at 0 to 50
    EXPECT_EQ(g.lines[0].to, (engine::Vec3{0, 0, 45}));
    EXPECT_EQ(g.lines[0].color, Color::white());
    EXPECT_EQ(g.lines[6].from, (engine::Vec3{0, 1, 50}));
    EXPECT_EQ(g.lines[6].color, Color::red());

    PlaneEditor& plane = w->create_object("Plane").add_component<PlaneEditor>();
    plane.RecPoints();
    Gizmos hidden;
    plane.OnDrawGizmos(hidden);
    EXPECT_TRUE(hidden.spheres.empty()) << "drawn only with `draw`";
    plane.draw = true;
    Gizmos shown;
    plane.OnDrawGizmos(shown);
    ASSERT_EQ(shown.spheres.size(), 9u);
    EXPECT_FLOAT_EQ(shown.spheres[0].radius, plane.point_radius);
}

TEST(ToolGizmos, TheViewDrawsThemOverTheMainCamerasView) {
    World w;
    engine::GameObject& cam = w->create_object("Camera");
    cam.set_tag("MainCamera");
    cam.add_component<engine::Camera>();
    cam.transform().set_position({0, 0, -10});
    w->create_object("Marker").add_component<sc_test_point>();
    sc_gizmo_view& view = w->create_object("Gizmos").add_component<sc_gizmo_view>();
    w.step();
    int dots = 0;
    for (const engine::DrawCommand& d : w->service<engine::Gui>().draws()) {
        dots += d.kind == engine::DrawKind::Texture && d.texture.empty() && d.color == Color::white();
    }
    EXPECT_GT(dots, 50) << "three circles around the marker";
    view.draw = false;
    w.step();
    EXPECT_TRUE(w->service<engine::Gui>().draws().empty());
}

}  // namespace
