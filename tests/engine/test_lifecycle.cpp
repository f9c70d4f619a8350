// Hook order, deferred destruction, handles and instantiation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/update_prefetch.h"
#include "support/world.h"

namespace {

// Borrowed from the running fixture: SetUp points it at the test's trace and TearDown clears it.
// Null means that nothing is being recorded.
std::vector<std::string>* g_trace = nullptr;

// Records every hook it receives as "name:hook".
class Tracer : public engine::Component {
public:
    std::string label = "t";
    int spawn_on_update = 0;  // frames after which on_update creates another tracer

    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    void on_disable() override { note("disable"); }
    void on_start() override { note("start"); }
    void on_update() override {
        note("update");
        // The countdown stops at 0, so one tracer is spawned: with 2, the first update leaves 1
        // and the second creates it. The label is set after add_component has run its hooks, so
        // those are still traced as "t".
        if (spawn_on_update > 0 && --spawn_on_update == 0) {
            auto& o = engine().create_object("spawned");
            o.add_component<Tracer>().label = "late";
        }
    }
    void on_late_update() override { note("late"); }
    void on_gui() override { note("gui"); }
    void on_destroy() override { note("destroy"); }

    template <class V>
    void fields(V& v) {
        // Visiting the label lets a template file and a copy of an object carry it;
        // spawn_on_update is not visited here.
        v("label", label);
    }

private:
    void note(const char* hook) {
        // The world outlives TearDown, as the fixture's members are destroyed after it, so a hook
        // run while the world closes finds null here.
        if (g_trace) {
            g_trace->push_back(label + ":" + hook);
        }
    }
};
ENGINE_COMPONENT(Tracer);

struct Holder : engine::Component {
    engine::Handle<engine::GameObject> target;
    template <class V>
    void fields(V& v) {
        v("target", target);
    }
};
ENGINE_COMPONENT(Holder);

// A class that asks for its memory ahead of the update pass; each ask is traced.
class Asker : public engine::Component {
public:
    std::string label;
    // Needs a current trace, so Askers may run only between SetUp and TearDown.
    void on_update() override { g_trace->push_back(label + ":update"); }
    void on_late_update() override {}
};
ENGINE_COMPONENT(Asker);
// Registered while the program's globals are initialised, before a test runs, and kept for the
// whole run. The bool is there because an initialiser needs a value.
const bool kAskerAsks = [] {
    engine::set_update_prefetch(engine::component_type<Asker>(), [](const engine::Component& c, int stage) {
        g_trace->push_back(static_cast<const Asker&>(c).label + ":ask" + std::to_string(stage));
    });
    return true;
}();

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
    // Hands over the entries so far and leaves the trace empty, so each check sees the hooks since
    // the last one.
    std::vector<std::string> take() { return std::exchange(trace, {}); }

    std::vector<std::string> trace;
    testing_support::World world;
};

using Trace = std::vector<std::string>;

TEST_F(LifecycleTest, CreatedAndEnabledRunInsideAddThenStartBeforeFirstUpdate) {
    auto& o = world->create_object("a");
    auto& t = o.add_component<Tracer>();
    // on_create ran with the default label: the creator fills fields afterwards.
    EXPECT_EQ(take(), (Trace{"t:create", "t:enable"}));
    t.label = "a";
    world.step();
    EXPECT_EQ(take(), (Trace{"a:start", "a:update", "a:late", "a:gui"}));
    world.step();
    EXPECT_EQ(take(), (Trace{"a:update", "a:late", "a:gui"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringPlayStartsOnTheNextFrame) {
    auto& o = world->create_object("a");
    auto& t = o.add_component<Tracer>();
    t.label = "a";
    t.spawn_on_update = 2;
    world.step();
    take();
    world.step();  // a spawns "late" in its update
    // The new object runs create and enable inside the update that made it, but gets no start,
    // update, late or gui call until the next frame.
    EXPECT_EQ(take(),
              (Trace{"a:update", "t:create", "t:enable", "a:late", "a:gui"}));  // label set after create
    world.step();
    // The newcomer's start comes before every update of the frame; after that each pass runs in
    // creation order.
    EXPECT_EQ(take(),
              (Trace{"late:start", "a:update", "late:update", "a:late", "late:late", "a:gui", "late:gui"}));
}

TEST_F(LifecycleTest, InactiveObjectsAndDisabledComponentsGetNoFrameCalls) {
    auto& parent = world->create_object("p");
    auto& child = world->create_object("c", &parent);
    auto& t = child.add_component<Tracer>();
    t.label = "c";
    take();
    // The parent's state disables the child's component but leaves the child's own flag alone, so
    // activating the parent brings the child back.
    parent.set_active(false);
    EXPECT_FALSE(child.active_in_hierarchy());
    EXPECT_TRUE(child.active_self());
    EXPECT_EQ(take(), (Trace{"c:disable"}));
    world.step();
    EXPECT_TRUE(take().empty());
    parent.set_active(true);
    // Switched on and off again between two frames, the component has still not reached a frame,
    // so its start stays due until it is enabled below.
    t.set_enabled(false);
    EXPECT_EQ(take(), (Trace{"c:enable", "c:disable"}));
    world.step();
    EXPECT_TRUE(take().empty());
    t.set_enabled(true);
    world.step();
    EXPECT_EQ(take(), (Trace{"c:enable", "c:start", "c:update", "c:late", "c:gui"}));
}

// The update pass asks a registered class a few components ahead of each one's turn,
// its own fields first; a component that gets no update is not asked, and the other
// passes ask nothing.
TEST_F(LifecycleTest, TheUpdatePassAsksAheadForTheMemoryOfRunningComponentsOnly) {
    std::vector<Asker*> all;
    for (int i = 0; i < 8; ++i) {
        all.push_back(&world->create_object("a").add_component<Asker>());
        all.back()->label = std::to_string(i);
    }
    all[6]->set_enabled(false);
    world.step();
    take();
    world.step();
    const Trace t = take();
    // Gives the position of an entry, or the trace's size n when it is absent; entries that must
    // be missing are therefore compared with n.
    const auto at = [&t](const std::string& s) {
        return static_cast<int>(std::find(t.begin(), t.end(), s) - t.begin());
    };
    const int n = static_cast<int>(t.size());
    for (int i = 0; i < 8; ++i) {
        const std::string l = std::to_string(i);
        if (i == 6) {
            EXPECT_EQ(at(l + ":ask0"), n);
            EXPECT_EQ(at(l + ":ask1"), n);
            EXPECT_EQ(at(l + ":update"), n);
            continue;
        }
        ASSERT_LT(at(l + ":update"), n);
        // The first few components come up too soon to be asked ahead, so the order is checked
        // from each stage's distance onwards.
        if (i >= static_cast<int>(engine::kUpdatePrefetchOwn)) {
            EXPECT_LT(at(l + ":ask0"), at(l + ":ask1")) << l;
        }
        if (i >= static_cast<int>(engine::kUpdatePrefetchLinked)) {
            EXPECT_LT(at(l + ":ask1"), at(l + ":update")) << l;
            // Component 6 is disabled and has no update to compare with, so 7 skips this check.
            if (i - 1 != 6) {
                EXPECT_LT(at(l + ":ask1"), at(std::to_string(i - 1) + ":update")) << "asked ahead";
            }
        }
    }
    // Of the 7 running components the first 4 get no stage 0 ask and the first 2 no stage 1 ask: 3
    // + 5 = 8.
    EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& s) { return s.find(":ask") != std::string::npos; }),
              (8 - 1 - 4) + (8 - 1 - 2))
        << "every running component once per stage, the first ones not ahead";
}

TEST_F(LifecycleTest, ComponentsOnAnInactiveObjectAreCreatedAtFirstActivation) {
    auto& o = world->create_object("a");
    o.set_active(false);
    o.add_component<Tracer>();
    EXPECT_TRUE(take().empty());
    o.set_active(true);
    EXPECT_EQ(take(), (Trace{"t:create", "t:enable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndEmptiesHandles) {
    struct Killer : engine::Component {
        engine::Handle<engine::GameObject> victim;
        bool still_listed = false;
        void on_update() override {
            // Null once the victim is gone, so a later frame does not destroy it twice.
            if (auto* v = victim.get()) {
                engine().destroy(v);
                // Looked at right after destroy(): the parent still counts the child and the
                // handle still resolves until the frame ends.
                still_listed = v->parent()->child_count() == 1 && victim.get() != nullptr;
            }
        }
    };
    auto& root = world->create_object("root");
    auto& child = world->create_object("child", &root);
    auto& tracer = child.add_component<Tracer>();
    tracer.label = "child";
    engine::Handle<engine::GameObject> obj = child.handle();
    engine::Handle<Tracer> comp = engine::handle_of(&tracer);
    auto& k = root.add_component<Killer>();
    k.victim = obj;
    take();
    world.step();
    EXPECT_TRUE(k.still_listed);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_EQ(root.child_count(), 0);
    Trace t = take();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[t.size() - 2], "child:disable");
    EXPECT_EQ(t.back(), "child:destroy");
}

TEST_F(LifecycleTest, DestroyedParentTakesItsChildrenAlong) {
    auto& root = world->create_object("root");
    auto& child = world->create_object("child", &root);
    auto& grandchild = world->create_object("gc", &child);
    auto h = grandchild.handle();
    // The world may hold objects of its own, so the count is compared with this one: root, child
    // and grandchild go.
    int before = world->object_count();
    world->destroy(&root);  // outside a frame: at once
    EXPECT_FALSE(h);
    EXPECT_EQ(world->object_count(), before - 3);
    EXPECT_FALSE(world->find("root"));
}

// Gone objects leave empty slots that are closed up only now and then: whichever frame
// that falls on, the rest keep running and being found in creation order.
TEST_F(LifecycleTest, ObjectsGoneOverManyFramesLeaveTheRestRunningInCreationOrder) {
    // made keeps a handle to each object created here, gone or not; alive keeps the labels
    // expected to run, in creation order.
    std::vector<engine::Handle<engine::GameObject>> made;
    std::vector<std::string> alive;
    int next = 0;
    const auto make = [&](int n) {
        for (int i = 0; i < n; ++i, ++next) {
            auto& o = world->create_object("o" + std::to_string(next));
            o.add_component<Tracer>().label = std::to_string(next);
            made.push_back(o.handle());
            alive.push_back(std::to_string(next));
        }
    };
    make(1200);
    world.step();
    engine::Random pick(7);
    for (int frame = 0; frame < 40; ++frame) {
        // Early and late objects go, a few come: well past the share that closes a list.
        for (int k = 0; k < 25; ++k) {
            auto& h = made[static_cast<std::size_t>(pick.range(0, static_cast<int>(made.size())))];
            // A pick may hit an object that is already gone; its handle then gives null and the
            // pick is skipped.
            if (engine::GameObject* o = h.get()) {
                // The label has to be read first: outside a frame destroy() acts at once, and o
                // must not be used after it.
                std::erase(alive, o->get_component<Tracer>()->label);
                world->destroy(o);
            }
        }
        make(frame % 4 == 0 ? 10 : 0);
        take();
        world.step();
        Trace updates;
        for (const std::string& t : take()) {
            if (t.ends_with(":update")) {
                updates.push_back(t.substr(0, t.size() - 7));
            }
        }
        // New ones start on this frame's update too, after all older ones.
        ASSERT_EQ(updates, alive) << "frame " << frame;
        ASSERT_EQ(world->find_objects_of_type<Tracer>().size(), alive.size());
        // front() has an element in each frame: 40 frames of 25 picks remove at most 1000 objects,
        // and 1200 are there from the start.
        ASSERT_TRUE(world->find_any("o" + alive.front()));
    }
    // A handle must still lead to the object it was made for, however the lists were closed up.
    // Name and label were given the same number, so a mix-up would show.
    for (const auto& h : made) {
        if (const engine::GameObject* o = h.get()) {
            EXPECT_EQ(o->name(), "o" + o->get_component<Tracer>()->label);
        } else {
            EXPECT_FALSE(h);
        }
    }
}

// A write of the placement already held leaves the object unmoved, for every setter;
// a real change, here or on a parent, still marks it.
TEST_F(LifecycleTest, WritingAnUnchangedPlacementMarksNothingMoved) {
    engine::GameObject& parent = world->create_object("parent");
    engine::GameObject& child = world->create_object("child", &parent);
    engine::Transform& t = child.transform();
    t.set_local_position({1, 2, 3});
    t.set_local_euler_angles({0, 90, 0});
    t.set_local_scale({2, 2, 2});
    parent.transform().set_position({5, 0, 0});
    parent.transform().set_rotation(engine::euler(0, 30, 0));
    child.transform().set_rotation(engine::euler(10, 0, 0));  // a world write under a turned parent
    const std::uint64_t placed = t.world_stamp();
    // The same values again, the world rotation under the turned parent included; a result that
    // came out slightly different would raise the stamp.
    t.set_local_position({1, 2, 3});
    t.set_local_scale({2, 2, 2});
    parent.transform().set_position({5, 0, 0});
    parent.transform().set_rotation(engine::euler(0, 30, 0));
    child.transform().set_rotation(engine::euler(10, 0, 0));
    EXPECT_EQ(t.world_stamp(), placed);
    // Moving the parent moves the child in the world, so the child's stamp must grow although its
    // own values are unchanged.
    parent.transform().set_position({6, 0, 0});
    EXPECT_GT(t.world_stamp(), placed);
    const std::uint64_t moved = t.world_stamp();
    t.set_local_scale({2, 2, 3});
    EXPECT_GT(t.world_stamp(), moved);
}

TEST_F(LifecycleTest, InstantiateTemplateFromCodeAndFromData) {
    world->register_template("templates/code",
                             [](engine::GameObject& root) { root.add_component<Tracer>().label = "code"; });
    auto* a = world->instantiate("templates/code", engine::Vec3(1, 2, 3), engine::euler(0, 90, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->active_in_hierarchy());
    // The builder filled the field before the hooks ran.
    EXPECT_EQ(take(), (Trace{"code:create", "code:enable"}));
    EXPECT_NEAR(a->transform().position().y, 2, 1e-5);

    // templates/tracer.json in the fixtures: a root with a child carrying a Tracer.
    auto* b = world->instantiate("templates/tracer", engine::Vec3(5, 0, 0), engine::kIdentity);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(take(), (Trace{"from_file:create", "from_file:enable"}));
    ASSERT_NE(b->find_child("Body"), nullptr);
    // The root stands unturned at x 5, and the child's own offset of 1 brings it to 6.
    EXPECT_NEAR(b->find_child("Body")->transform().position().x, 6, 1e-5);
    world.step();
    // Each hook runs for both objects, in the order of their creation, before the next hook
    // begins.
    EXPECT_EQ(take(), (Trace{"code:start", "from_file:start", "code:update", "from_file:update", "code:late",
                             "from_file:late", "code:gui", "from_file:gui"}));
    EXPECT_EQ(world->instantiate("templates/missing"), nullptr);
}

TEST_F(LifecycleTest, CopyOfALiveObjectKeepsFieldsAndRemapsInnerReferences) {
    auto& outside = world->create_object("outside");
    auto& orig = world->create_object("orig");
    auto& inner = world->create_object("inner", &orig);
    orig.add_component<Tracer>().label = "orig";
    // One reference points into the copied tree and one out of it. The first must lead to the
    // copy's own inner object, or the copy would act on the original; the second keeps its target.
    auto& h1 = orig.add_component<Holder>();
    h1.target = inner.handle();
    auto& h2 = inner.add_component<Holder>();
    h2.target = outside.handle();
    take();

    auto* copy = world->instantiate(orig, engine::Vec3(0), engine::kIdentity);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->get_component<Tracer>()->label, "orig");
    EXPECT_EQ(copy->get_component<Holder>()->target.get(), copy->find_child("inner"));
    EXPECT_EQ(copy->find_child("inner")->get_component<Holder>()->target.get(), &outside);
}

}  // namespace
