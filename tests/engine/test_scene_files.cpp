// Scene files, field declarations and scene loading.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "support/world.h"

namespace {

// Checks how JSON scene files and nested records fill C++ fields, and how scenes replace each
// other. Stats, Unit and Army each list their members in a fields() template, and the engine
// passes it a visitor to read or write them. Problems met while reading collect in a FieldReport,
// which any_issue searches by substring. The later tests drive a World through direct,
// asynchronous and in-frame loads and check which objects outlive the switch.
class Stats : public engine::Component {
public:
    int money = 7;
    std::string name = "none";
    std::vector<int> ranks;
    engine::Handle<engine::GameObject> target;
    // Stays -1 until on_create runs, then holds the money seen there: 250 means the file's value
    // came first, 7 would mean the hook ran on the default.
    int created_with_money = -1;

    void on_create() override { created_with_money = money; }

    template <class V>
    void fields(V& v) {
        // The strings are the keys in the file and also the places named in issues, as in
        // Stats.money, so renaming one breaks both.
        v("money", money)("name", name)("ranks", ranks)("target", target);
    }
};
ENGINE_COMPONENT(Stats);

struct Unit {
    int level = 1;
    float speed = 2.5f;
    engine::Vec3 home{0, 0, 0};
    template <class V>
    void fields(V& v) {
        v("level", level)("speed", speed)("home", home);
    }
};
struct Army {
    std::string title;
    std::vector<Unit> units;
    template <class V>
    void fields(V& v) {
        // Each element of units is read through Unit's own fields(), which is how an issue gets a
        // nested place such as units[0].level.
        v("title", title)("units", units);
    }
};

bool any_issue(const engine::FieldReport& r, const std::string& part) {
    return std::any_of(r.issues().begin(), r.issues().end(),
                       [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

TEST(SceneFiles, FieldsAndReferencesAreInPlaceBeforeCreatedRuns) {
    testing_support::World world;
    engine::FieldReport report;
    auto roots = world->load_objects_file("scenes/menu.json", report);
    EXPECT_TRUE(report.ok()) << (report.issues().empty() ? "" : report.issues()[0]);
    ASSERT_EQ(roots.size(), 2u);
    auto* stats = world->find("Info")->get_component<Stats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->created_with_money, 250);
    EXPECT_EQ(stats->name, "Ravens");
    EXPECT_EQ(stats->ranks, (std::vector<int>{1, 2, 3}));
    // The reference reaches an inactive object of the same file.
    ASSERT_TRUE(stats->target);
    EXPECT_EQ(stats->target->name(), "Panel");
    EXPECT_FALSE(stats->target->active_in_hierarchy());
    // find passes over inactive objects and find_any does not, so the pair shows that Panel exists
    // but is switched off.
    EXPECT_FALSE(world->find("Canvas/Panel"));
    EXPECT_TRUE(world->find_any("Canvas/Panel"));
    EXPECT_EQ(world->find("Canvas")->layer(), 5);
}

TEST(SceneFiles, WrongTypesUnknownFieldsAndTypesAreReportedWithFileAndPlace) {
    testing_support::World world;
    engine::FieldReport report;
    world->load_objects_file("scenes/broken.json", report);
    EXPECT_TRUE(any_issue(report, "broken.json: Info:Stats.money: expected integer, got string"));
    EXPECT_TRUE(any_issue(report, "Info:Stats.colour: unknown field"));
    EXPECT_TRUE(any_issue(report, "Info:Stats.ranks[1]: expected integer, got string"));
    EXPECT_TRUE(any_issue(report, "unknown component type \"NoSuchComponent\""));
    // What was wrong keeps its default; the object is still built.
    auto* stats = world->find("Info")->get_component<Stats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->money, 7);
}

TEST(SceneFiles, RecordRoundTripAndNestedErrorPlaces) {
    Army a;
    a.title = "Guard";
    a.units = {{3, 1.25f, {1, 2, 3}}, {5, 0.1f, {0, 0, 0}}};
    engine::Json j = engine::write_record(a);
    Army b;
    engine::FieldReport report("army.json");
    EXPECT_TRUE(engine::read_record(j, b, report));
    ASSERT_EQ(b.units.size(), 2u);
    // 0.1f has no exact binary form, so strict equality shows that writing and reading back loses
    // no bits.
    EXPECT_EQ(b.units[1].speed, 0.1f);
    EXPECT_EQ(b.units[0].home, engine::Vec3(1, 2, 3));

    engine::Json bad = {{"title", "x"}, {"units", {{{"level", 2.5}}, {{"home", {1, 2}}}}}};
    Army c;
    EXPECT_FALSE(engine::read_record(bad, c, report));
    EXPECT_TRUE(any_issue(report, "army.json: units[0].level: expected integer, got number"));
    EXPECT_TRUE(any_issue(report, "units[1].home: expected array of 3 numbers, got array"));
    EXPECT_EQ(c.units[0].speed, 2.5f);  // missing field: default
}

TEST(SceneFiles, SceneLoadKeepsOnlySurvivingObjects) {
    testing_support::World world;
    world->register_scene("Menu", {"scenes/menu.json"});
    world->register_scene("Map", [](engine::Engine& e) { e.create_object("MapRoot"); });
    std::vector<std::string> passed;
    world->on_scene_loaded([&](const std::string& s) { passed.push_back(s); });
    ASSERT_TRUE(world->load_scene("Menu"));
    auto keeper = world->create_object("FightInfo").handle();
    world->dont_destroy_on_load(keeper.get());
    // A handle turns false once its object is destroyed, so it can be tested after the switch,
    // where a raw pointer would dangle.
    auto info = world->find("Info");
    ASSERT_TRUE(info);

    auto load = world->load_scene_async("Map");
    ASSERT_TRUE(load);
    // Starts below any real progress so that the first comparison passes; the cap of 10 frames
    // turns a load that never ends into a failed check, not a hang.
    float last = -1;
    int frames = 0;
    while (!load->done() && frames < 10) {
        EXPECT_GE(load->progress(), last);
        last = load->progress();
        EXPECT_TRUE(info);  // the old scene lives until the new one is in place
        world.step();
        ++frames;
    }
    EXPECT_TRUE(load->done());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_FALSE(info);
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(world->find("MapRoot"));
    EXPECT_EQ(world->scene_name(), "Map");
    EXPECT_EQ(passed, (std::vector<std::string>{"Menu", "Map"}));
    EXPECT_FALSE(world->load_scene("Nowhere"));
}

TEST(SceneFiles, LoadRequestedInsideAFrameHappensAtItsEnd) {
    struct Switcher : engine::Component {
        // The request comes from an object of the scene being replaced, so swapping at once would
        // destroy it during its own update; B must be in place when the same step returns.
        void on_update() override { engine().load_scene("B"); }
    };
    testing_support::World world;
    world->register_scene("A", [](engine::Engine& e) { e.create_object("a").add_component<Switcher>(); });
    world->register_scene("B", [](engine::Engine& e) { e.create_object("b"); });
    world->load_scene("A");
    world.step();
    EXPECT_EQ(world->scene_name(), "B");
    EXPECT_FALSE(world->find("a"));
    EXPECT_TRUE(world->find("b"));
}

}  // namespace
