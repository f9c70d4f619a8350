// The small authoring components: overlay rectangles, the trigger probe's memory,
// the hit flag and an object that keeps facing its target.
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "support/world.h"
#include "tools/small_components.h"

namespace {

using testing_support::World;

// OverlayRect scales x and width by the screen's width, y and height by its height. In the last
// case position (0.25, 0.5) gives (200, 300) and size (0.5, 0.25) gives (400, 150); the unequal
// screen sides make a swapped axis show.
TEST(Overlay, RectanglesAreFractionsOfTheScreen) {
    struct Case {
        engine::Vec2 position, size;
        engine::Rect rect;
    };
    const engine::Vec2 screen{800, 600};
    for (const Case& c : {
             Case{{1, 1}, {1, 1}, {800, 600, 800, 600}},  // the default lies wholly off screen
             Case{{0, 0}, {1, 1}, {0, 0, 800, 600}},
             Case{{0.25f, 0.5f}, {0.5f, 0.25f}, {200, 300, 400, 150}},
         }) {
        ClassGUITexture t;
        t._position = c.position;
        t.size = c.size;
        const engine::Rect r = OverlayRect(t, screen);
        EXPECT_FLOAT_EQ(r.x, c.rect.x);
        EXPECT_FLOAT_EQ(r.y, c.rect.y);
        EXPECT_FLOAT_EQ(r.width, c.rect.width);
        EXPECT_FLOAT_EQ(r.height, c.rect.height);
    }
}

// The memory is a countdown: a stay stores the visitor and starts hit_timer at one second, and
// frames run it down. Steps of 0.6 s are used because one fits into that second and two do not.
TEST(Trigger, ForgetsAfterOneSecondWithoutAStayAndOnLeaving) {
    World w;
    sc_trigger& probe = w->create_object("Probe").add_component<sc_trigger>();
    engine::GameObject& visitor = w->create_object("Visitor");
    engine::Collider& body = visitor.add_component<engine::BoxCollider>();
    probe.on_trigger_stay(body);
    EXPECT_EQ(probe.hit_object.get(), &visitor);
    w.step(1, 0.6f);
    probe.on_trigger_stay(body);  // a stay report starts the second again
    w.step(1, 0.6f);
    // 1.2 s have passed since the first stay but only 0.6 s since the second, so without the
    // restart the visitor would be gone here.
    EXPECT_EQ(probe.hit_object.get(), &visitor);
    w.step(1, 0.6f);
    EXPECT_FALSE(probe.hit_object);
    // The last step overshoots the second by 0.2 s, yet the timer must read 0 and not go negative.
    EXPECT_FLOAT_EQ(probe.hit_timer, 0);

    probe.on_trigger_stay(body);
    w.step(1, 0.5f);
    probe.on_trigger_exit(body);
    // Leaving drops the object at once but not the time left, 1 - 0.5 s, so hit_object and not
    // hit_timer tells whether something is inside.
    EXPECT_FALSE(probe.hit_object);
    EXPECT_NEAR(probe.hit_timer, 0.5f, 1e-5f);  // kept until the next stay
}

TEST(HitArea, ClearedByALeavingCollider) {
    World w;
    sc_hitarea& area = w->create_object("Area").add_component<sc_hitarea>();
    engine::Collider& body = w->create_object("Visitor").add_component<engine::BoxCollider>();
    // Raised by hand: a stay has to leave a raised flag alone, and only the exit lowers it.
    area.hit = true;
    area.on_trigger_stay(body);
    EXPECT_TRUE(area.hit);
    area.on_trigger_exit(body);
    EXPECT_FALSE(area.hit);
}

TEST(LookAtTarget, FacesTheTargetAndIdlesWithout) {
    World w;
    engine::GameObject& watcher = w->create_object("Watcher");
    LookAt& look = watcher.add_component<LookAt>();
    w.step();  // no target: nothing moves
    EXPECT_NEAR(watcher.transform().forward().z, 1, 1e-5f);
    engine::GameObject& target = w->create_object("Target");
    target.transform().set_position({10, 0, 0});
    look.target = target.handle();
    // The watcher stands at the origin, so one step turns it fully from +Z to +X.
    w.step();
    const engine::Vec3 f = watcher.transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-4f);
    EXPECT_NEAR(f.z, 0, 1e-4f);
    target.transform().set_position({0, 0, 0});  // on the watcher: no direction, no turn
    w.step();
    EXPECT_NEAR(watcher.transform().forward().x, 1, 1e-4f);
}

}  // namespace

namespace {

// A machine of two states without clips, each a second long: "closed" leads to
// "open" at its end and back; leaving "closed" is what sets the bool.
engine::AnimatorControllerData TwoStates() {
    engine::AnimatorControllerData data;
    engine::AnimatorParameterData opened;
    opened.name = "opened";
    opened.type = engine::AnimatorParameterType::Bool;
    data.parameters.push_back(opened);
    engine::AnimatorLayerData layer;
    layer.name = "Base";
    // Only the first element names std::pair; the second takes its type from it. "closed" comes
    // first and so becomes states[0], which the test below relies on.
    for (const auto& [name, to] : {std::pair{"closed", "open"}, {"open", "closed"}}) {
        engine::AnimatorStateData s;
        s.name = name;
        engine::AnimatorTransitionData t;
        t.to = to;
        t.exit_time = 1;
        s.transitions.push_back(t);
        layer.states.push_back(s);
    }
    data.layers.push_back(layer);
    return data;
}

TEST(SetBoolBehaviour, SetsItsBoolWhenTheStateIsLeft) {
    World w;
    engine::AnimatorControllerData data = TwoStates();
    SetBool behaviour;
    behaviour.bool_name = "opened";
    behaviour.bool_set = true;
    // AttachTo writes into the on_exit list of the state in data, so it has to run before the
    // controller is built from data.
    ASSERT_TRUE(behaviour.AttachTo(data, "closed"));
    engine::FieldReport report;
    engine::Animator& a = w->create_object("Door").add_component<engine::Animator>();
    a.set_controller(engine::AnimatorController::build(data, w->service<engine::AnimationSystem>(), report));
    w.step(30);
    EXPECT_FALSE(a.get_bool("opened")) << "still in the first state";
    w.step(60);
    EXPECT_TRUE(a.get_bool("opened"));

    // A state of another name, or no bool at all, puts nothing on the machine.
    engine::set_log_echo(false);
    SetBool unnamed;
    EXPECT_FALSE(unnamed.AttachTo(data, "closed"));
    EXPECT_FALSE(behaviour.AttachTo(data, "ajar"));
    engine::set_log_echo(true);
    // Turning the echo off does not stop recording, so the expected complaint can still be looked
    // up.
    EXPECT_TRUE(engine::log_contains("no state \"ajar\""));
    // The one entry is from the first AttachTo; neither refused call added another.
    EXPECT_EQ(data.layers[0].states[0].on_exit.size(), 1u);
}

TEST(SetBoolBehaviour, TheDeveloperScenesLeverSetsItsBoolAfterItsFirstSwing) {
    engine::EngineOptions o;
    o.data_dir = testing_support::fresh_temp_dir("lever");
    o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    engine::Engine e(o);
    e.register_scene("DevTools", {"scenes/DevTools.json"});
    ASSERT_TRUE(e.load_scene("DevTools"));
    engine::GameObject* lever = e.find("Lever").get();
    ASSERT_NE(lever, nullptr);
    engine::Animator* a = lever->get_component<engine::Animator>();
    ASSERT_NE(a, nullptr);
    // One second in, the lever is still in its down swing; the 90 frames below bring the total to
    // 2.5 s, by when it has left it.
    e.step_frames(60, 1.0f / 60);
    EXPECT_FALSE(a->get_bool("pulled"));
    e.step_frames(90, 1.0f / 60);
    EXPECT_TRUE(a->get_bool("pulled")) << "set as the lever left its down swing";
}

}  // namespace
