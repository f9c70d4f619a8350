// The town's walking graph: markers register in any start order, link their
// neighbours a step later, drop links to nodes that are gone and bind target areas.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dialogue/town/sc_path.h"
#include "engine/engine.h"
#include "support/log_count.h"
#include "support/world.h"

namespace {

struct Marker {
    const char* name;
    engine::Vec3 at;
    std::vector<const char*> near;
};

// A two-way street A<->B, B leads on to the dead end D, C leads only to A.
const std::vector<Marker> kStreet = {
    {"A", {0, 0, 0}, {"B"}},
    {"B", {10, 0, 0}, {"A", "D"}},
    {"C", {0, 0, 10}, {"A"}},
    {"D", {20, 0, 0}, {}},
};

sc_path& MakePaths(testing_support::World& w) {
    return w->create_object("Paths").add_component<sc_path>();
}

// Creates the markers in `order` and returns each node's neighbours by marker name.
std::map<std::string, std::vector<std::string>> Register(const std::vector<int>& order) {
    testing_support::World w(3);
    sc_path& paths = MakePaths(w);
    std::map<std::string, engine::GameObject*> objects;
    for (int i : order) {
        engine::GameObject& o = w->create_object(kStreet[static_cast<std::size_t>(i)].name);
        o.transform().set_position(kStreet[static_cast<std::size_t>(i)].at);
        o.add_component<sc_path_point>();
        objects[o.name()] = &o;
    }
    for (const Marker& m : kStreet) {
        for (const char* n : m.near) {
            objects[m.name]->get_component<sc_path_point>()->near_point.push_back(objects[n]->handle());
        }
    }
    w.step(3);
    std::map<std::string, std::vector<std::string>> links;
    EXPECT_EQ(paths.path.size(), kStreet.size());
    for (std::size_t i = 0; i < paths.path.size(); ++i) {
        EXPECT_EQ(paths.path[i].index, static_cast<int>(i));
    }
    for (auto& [name, o] : objects) {
        const sc_path_point& marker = *o->get_component<sc_path_point>();
        const ClassPathPoint& rec = paths.path[static_cast<std::size_t>(marker.path.index)];
        EXPECT_EQ(rec._position, o->transform().position());
        for (int n : rec.near_point) {
            for (auto& [other, oo] : objects) {
                if (oo->get_component<sc_path_point>()->path.index == n) {
                    links[name].push_back(other);
                }
            }
        }
    }
    return links;
}

TEST(TownPaths, StartOrderDoesNotChangeTheLinks) {
    const auto expected = Register({0, 1, 2, 3});
    EXPECT_EQ(expected.at("A"), (std::vector<std::string>{"B"}));
    EXPECT_EQ(expected.at("B"), (std::vector<std::string>{"A", "D"}));  // two-way with A, on to D
    EXPECT_EQ(expected.at("C"), (std::vector<std::string>{"A"}));
    EXPECT_EQ(expected.count("D"), 0u);  // listed by B, lists nothing: a dead end
    for (const std::vector<int>& order : {std::vector<int>{3, 2, 1, 0}, {2, 0, 3, 1}, {1, 3, 0, 2}}) {
        EXPECT_EQ(Register(order), expected);
    }
}

TEST(TownPaths, MarkerValuesAreCopiedAndANegativeRadiusReadsZero) {
    testing_support::World w(1);
    sc_path& paths = MakePaths(w);
    engine::GameObject& a = w->create_object("A");
    a.transform().set_rotation(engine::euler({0, 90, 0}));
    auto& pa = a.add_component<sc_path_point>();
    pa.radius = 2.5f;
    pa.stop = true;
    pa.tunnel = true;
    pa.man = 2;
    pa.path.create = false;
    auto& pb = w->create_object("B").add_component<sc_path_point>();
    pb.radius = -3;
    w.step(2);
    ASSERT_EQ(paths.path.size(), 2u);
    const ClassPathPoint& ra = paths.path[0];
    EXPECT_FLOAT_EQ(ra.radius, 2.5f);
    EXPECT_TRUE(ra.stop && ra.tunnel && !ra.normal && !ra.create);
    EXPECT_EQ(ra.man, 2);
    EXPECT_NEAR(ra._rotation.y, 90, 1e-3);
    EXPECT_FLOAT_EQ(paths.path[1].radius, 0);
    EXPECT_TRUE(paths.path[1].create);
}

TEST(TownPaths, LinksToRemovedOrForeignMarkersAreDroppedWithALogLine) {
    testing_support::World w(1);
    sc_path& paths = MakePaths(w);
    auto& a = w->create_object("A").add_component<sc_path_point>();
    engine::GameObject& gone = w->create_object("Gone");
    engine::GameObject& plain = w->create_object("Plain");  // no marker on it
    auto& b = w->create_object("B").add_component<sc_path_point>();
    a.near_point = {gone.handle(), b.object().handle(), plain.handle()};
    w->destroy_immediate(&gone);
    const int before = testing_support::LogCount("dropped 2 link(s)");
    w.step(3);
    ASSERT_EQ(paths.path.size(), 2u);
    EXPECT_EQ(paths.path[0].near_point, (std::vector<int>{1}));
    EXPECT_EQ(testing_support::LogCount("dropped 2 link(s)"), before + 1);
}

TEST(TownPaths, RecordedListsGetTheirIndicesAndLoseStrayLinks) {
    testing_support::World w(1);
    engine::GameObject& o = w->create_object("Paths");
    o.set_active(false);
    sc_path& paths = o.add_component<sc_path>();
    paths.path.resize(3);
    paths.path[0].near_point = {1, 7, -1, 2};
    paths.path[1].near_point = {0};
    paths.path[2].radius = -1;
    o.set_active(true);
    w.step(1);
    EXPECT_EQ(paths.path[2].index, 2);
    EXPECT_EQ(paths.path[0].near_point, (std::vector<int>{1, 2}));
    EXPECT_EQ(paths.path[1].near_point, (std::vector<int>{0}));
    EXPECT_FLOAT_EQ(paths.path[2].radius, 0);
}

TEST(TownPaths, TargetsBindNodesStrictlyInsideAndTheLaterBindWins) {
    testing_support::World w(1);
    sc_path& paths = MakePaths(w);
    // Nodes at x = 0, 4 (on the first rectangle's edge), 2 (inside both), 9 (outside).
    for (float x : {0.f, 4.f, 2.f, 9.f}) {
        engine::GameObject& o = w->create_object("N");
        o.transform().set_position({x, 0, 1});
        o.add_component<sc_path_point>();
    }
    // Target 0 lies far away, so an unbound node (target 0) differs from a bound one.
    engine::GameObject& far = w->create_object("Far");
    far.transform().set_position({100, 0, 100});
    far.add_component<sc_target>().size_point = {1, 1};
    engine::GameObject& t1 = w->create_object("T1");
    t1.transform().set_position({-10, 0, 0});
    auto& first = t1.add_component<sc_target>();
    first.size = {3, 4};
    first.point_position = {10, 0, 0};  // binding centre at the origin
    first.size_point = {4, 2};
    engine::GameObject& t2 = w->create_object("T2");
    t2.transform().set_position({3, 0, 0});
    auto& second = t2.add_component<sc_target>();
    second.size_point = {1.5f, 2};  // x from 1.5 to 4.5
    w.step(4);
    ASSERT_EQ(paths.target.size(), 3u);
    EXPECT_EQ(paths.target[1]._position, engine::Vec3(-10, 0, 0));
    EXPECT_EQ(paths.target[1].size, engine::Vec2(3, 4));
    EXPECT_EQ(paths.target[2].index, 2);
    ASSERT_EQ(paths.path.size(), 4u);
    EXPECT_EQ(paths.path[0].target, 1);  // inside the first only
    EXPECT_EQ(paths.path[1].target, 2);  // on the first's edge, inside the second
    EXPECT_EQ(paths.path[2].target, 2);  // inside both: the later binds
    EXPECT_EQ(paths.path[3].target, 0);  // outside both: unbound
}

}  // namespace
