// State-machine animators: transitions, clip events, exit behaviours, damped
// parameters, the IK pass, poses and the frozen clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/legacy_animation.h"
#include "engine/log.h"
#include "support/world.h"

namespace {

using engine::Animator;

// Builds small models from JSON, steps the world by fixed frame times and checks where their
// animators stand. A fixture makes each model with an animator and, unless told otherwise, a
// listener component; clip events and the IK pass reach the listener by way of the engine, and the
// tests then read its counters or the skeleton's transforms. Durations are frames times frame
// time, so each expected state follows from the seconds stepped so far. Later tests add a second
// listener that shares one static list, to compare the order of several animators.
class AnimListener : public engine::Component, public engine::AnimatorIkReceiver {
public:
    // Grows in step with tick_times: entry i of both belongs to the same event.
    std::vector<int> ticks;
    std::vector<double> tick_times;
    int fired = 0;
    int ik_calls = 0;
    // While set, every IK pass asks again for the look at target; clearing it is enough to end the
    // look, as nothing else here renews the request.
    bool look = false;
    engine::Vec3 target{0, 0, 0};

    // Stores the engine clock as it stands at delivery. This is the time of the whole frame, not
    // the event's own moment, so events raised in one long frame share a time.
    void Tick(int v) {
        ticks.push_back(v);
        tick_times.push_back(engine().time().time);
    }
    void Fired() { ++fired; }
    void on_animator_ik(Animator& a, int) override {
        ++ik_calls;
        if (look) {
            a.set_look_at_weight(1, 0, 1, 0, 0);
            a.set_look_at_position(target);
        }
    }
    // Clip events find their receiver by these strings, so they must match the names in the clip
    // files.
    static void methods(engine::Methods<AnimListener>& m) {
        m.add("Tick", &AnimListener::Tick).add("Fired", &AnimListener::Fired);
    }
};
// Registration lets model() name this class as a "type" in its JSON.
ENGINE_COMPONENT(AnimListener);

class AnimatorTest : public ::testing::Test {
protected:
    testing_support::World world;

    // A model with a small skeleton, its animator and an event listener, as a scene file gives it.
    engine::GameObject& model(const std::string& controller, bool listener = true) {
        // Pass false for listener to get a model without an event receiver, or one that takes a
        // different receiver afterwards.
        engine::Json components = engine::Json::array();
        components.push_back({{"type", "Animator"}, {"fields", {{"controller", controller}}}});
        if (listener) {
            components.push_back({{"type", "AnimListener"}});
        }
        // Built from the inside out, since each object holds its children by value. The result is
        // the path abdomen/spine/thorax/head under the model, which the tests pass to find_child.
        engine::Json head = {{"name", "head"}};
        engine::Json thorax = {{"name", "thorax"}, {"children", {head}}};
        engine::Json spine = {{"name", "spine"}, {"children", {thorax}}};
        engine::Json abdomen = {{"name", "abdomen"}, {"children", {spine}}};
        engine::Json body = {{"name", "model"}, {"components", components}, {"children", {abdomen}}};
        engine::FieldReport report;
        auto roots = world->build_objects(body, report);
        // An EXPECT and not an ASSERT, because a fatal assertion can only stand in a function
        // returning void. The message takes the first issue only if there is one.
        EXPECT_TRUE(report.ok()) << (report.issues().empty() ? "" : report.issues()[0]);
        return *roots.at(0);
    }
    // This and listener() dereference the result at once, so the object must carry that component.
    static Animator& animator(engine::GameObject& o) { return *o.get_component<Animator>(); }
    static AnimListener& listener(engine::GameObject& o) { return *o.get_component<AnimListener>(); }
    static std::string state(Animator& a) { return std::string(a.current_state(0).name); }
};

// The idle clip loops in 1 s and may be left at 0.75 of a loop. The trigger is set at 0.8 s, past
// that point, so the next chance is 1.75 s: still idle at 1.7 s, in "fire" at 1.8 s.
TEST_F(AnimatorTest, TriggerTransitionWaitsForTheExitTimeOfALoop) {
    Animator& a = animator(model("animation/two_states.controller.json"));
    world.step(10, 0.05f);  // 0.5 s
    EXPECT_EQ(state(a), "idle");
    EXPECT_NEAR(a.current_state(0).normalized_time, 0.5f, 1e-4f);
    world.step(6, 0.05f);  // 0.8 s: the exit time passed without the trigger
    EXPECT_EQ(state(a), "idle");

    a.set_trigger("go");    // too late for this loop: waits for 1.75
    world.step(18, 0.05f);  // 1.7 s
    EXPECT_EQ(state(a), "idle");
    // The trigger is read through get_bool and stays set while it waits.
    EXPECT_TRUE(a.get_bool("go"));
    world.step(2, 0.05f);  // 1.8 s
    EXPECT_EQ(state(a), "fire");
    EXPECT_EQ(a.current_state(0).tag, "attack");
    EXPECT_FALSE(a.get_bool("go")) << "taking the transition uses the trigger up";
}

// The parameter "busy" is true by default and the exit behaviour clears it. It must stay true
// during the blend, when "fire" is still the current state and "idle" only the next one.
TEST_F(AnimatorTest, LeavingAStateRunsItsExitBehaviourAfterTheBlend) {
    engine::GameObject& m = model("animation/two_states.controller.json");
    Animator& a = animator(m);
    a.set_trigger("go");
    world.step(16, 0.05f);  // 0.8 s: in "fire" since 0.75
    ASSERT_EQ(state(a), "fire");
    EXPECT_TRUE(a.get_bool("busy"));
    // "fire" began at 0.75 s and lasts 0.5 s, so it ends at 1.25 s. At 1.3 s the blend has begun,
    // and four frames later, at 1.5 s, it is complete.
    world.step(10, 0.05f);  // 1.3 s: fire (0.5 s) is over, blending back to idle
    EXPECT_TRUE(a.in_transition(0));
    EXPECT_EQ(a.next_state(0).name, "idle");
    EXPECT_TRUE(a.get_bool("busy")) << "still leaving";
    world.step(4, 0.05f);
    EXPECT_FALSE(a.in_transition(0));
    EXPECT_EQ(state(a), "idle");
    EXPECT_FALSE(a.get_bool("busy"));
    // One pass through the clip raises its event once; the blend out does not raise it again.
    EXPECT_EQ(listener(m).fired, 1);
}

TEST_F(AnimatorTest, EventsFireOncePerLoopAtTheirTimeWhateverTheFrameTime) {
    struct Case {
        float dt;
        int frames;
    };
    // Each run covers 10.4 to 10.5 s: eleven passes over the events at 0, 0.2, 0.25 and 0.3.
    const Case cases[] = {{1.0f / 60, 630}, {0.15f, 70}, {0.4f, 26}, {1.75f, 6}};
    // Moments within the 1 s loop, in the order of the numbers the events carry: the event at 0.25
    // passes 2 to Tick.
    const double times[] = {0, 0.2, 0.25, 0.3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        engine::GameObject& m = model("animation/loop.controller.json");
        // The world's clock runs on from case to case, so delivery times are measured from here.
        const double start = world->time().time;
        world.step(c.frames, c.dt);
        const AnimListener& l = listener(m);
        // Eleven loops of four events. With frames of 1.75 s the first frame alone holds the whole
        // first loop and the second up to 0.75, which is eight events, and none may be lost or
        // doubled.
        ASSERT_EQ(l.ticks.size(), 44u);
        for (std::size_t i = 0; i < l.ticks.size(); ++i) {
            ASSERT_EQ(l.ticks[i], static_cast<int>(i % 4)) << "in clip order within each loop, at " << i;
            // Delivered in the frame whose span holds the event's moment.
            double due = static_cast<double>(i / 4) + times[i % 4];
            // For i = 43 the event is due at 10 + 0.3 = 10.3 s. With frames of 0.4 s it must
            // arrive in the frame ending at 10.4 s, as the one before ended at 10.0 s. The 1e-4
            // allows for rounding in the summed frame times.
            double frame_end = l.tick_times[i] - start;
            EXPECT_GE(frame_end + 1e-4, due);
            EXPECT_LT(frame_end - c.dt, due + 1e-4);
        }
        // Otherwise this model would go on running beside those of the later cases.
        world->destroy_immediate(&m);
    }
}

TEST_F(AnimatorTest, EventWithoutReceiverIsLoggedOnce) {
    model("animation/loop.controller.json", false);
    // Cleared after the model is built, so only lines from the stepped frames are counted.
    engine::clear_log();
    // Three whole loops raise the unheard event many times, yet the log may hold a single line
    // about it.
    world.step(3, 1.0f);
    auto lines = engine::log_lines();
    auto count = std::count_if(lines.begin(), lines.end(),
                               [](const std::string& s) { return s.find("\"Tick\"") != std::string::npos; });
    EXPECT_EQ(count, 1);
}

// Each call moves the value part of the way to 1, so it must rise on every frame and never pass
// the target.
TEST_F(AnimatorTest, DampedFloatApproachesItsTargetWithoutOvershoot) {
    Animator& a = animator(model("animation/two_states.controller.json"));
    float last = a.get_float("blend");
    for (int i = 0; i < 90; ++i) {  // 1.5 s, five damp times
        a.set_float("blend", 1, 0.3f, 1.0f / 60);
        float v = a.get_float("blend");
        ASSERT_GT(v, last);
        ASSERT_LE(v, 1.0f);
        last = v;
    }
    EXPECT_GT(last, 0.95f);
    a.set_float("blend", 0);  // a plain set is immediate
    EXPECT_EQ(a.get_float("blend"), 0.0f);
    // The step is over thirty times the damp time. A plain linear step of 10 / 0.3 would land far
    // beyond 1, so this checks that the damping holds for long frames too.
    a.set_float("blend", 1, 0.3f, 10.0f);  // one long step
    EXPECT_GT(a.get_float("blend"), 0.99f);
    EXPECT_LE(a.get_float("blend"), 1.0f);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesAnimatorsAndClipPlayers) {
    engine::GameObject& m = model("animation/loop.controller.json");
    Animator& a = animator(m);
    auto& player = m.add_component<engine::LegacyAnimation>();
    player.add_clip("animation/fire.clip.json");
    player.play("fire");
    world.step(4, 0.05f);  // 0.2 s: the clip's event at 0.25 is still ahead
    // The values are compared exactly further down: at time scale 0 nothing may move, not even by
    // a rounding error.
    const float normalized = a.current_state(0).normalized_time;
    const float clip_time = player.state("fire")->time();
    const std::size_t ticks = listener(m).ticks.size();

    world->set_time_scale(0);
    // Three seconds of frames, enough for both clips to end or loop if the scale were ignored.
    world.step(60, 0.05f);
    EXPECT_EQ(a.current_state(0).normalized_time, normalized);
    EXPECT_EQ(listener(m).ticks.size(), ticks);
    EXPECT_EQ(player.state("fire")->time(), clip_time);
    EXPECT_TRUE(player.is_playing("fire"));
    EXPECT_EQ(listener(m).fired, 0);

    world->set_time_scale(1);
    // From 0.2 to 0.3 s, across the event at 0.25, which shows that the clip player resumes where
    // it stopped and loses no event.
    world.step(2, 0.05f);
    EXPECT_GT(a.current_state(0).normalized_time, normalized);
    EXPECT_EQ(listener(m).fired, 1);
}

TEST_F(AnimatorTest, PoseFollowsTheClipAndHeadlessSkipsOnlyThePose) {
    engine::GameObject& m = model("animation/two_states.controller.json");
    Animator& a = animator(m);
    world.step(10, 0.05f);  // 0.5 s into idle
    engine::GameObject* spine = m.find_child("abdomen/spine");
    engine::GameObject* abdomen = m.find_child("abdomen");
    EXPECT_NEAR(engine::angle(spine->transform().local_rotation(), engine::euler(0, 45, 0)), 0.0f, 0.1f);
    EXPECT_NEAR(abdomen->transform().local_position().y, 1.5f, 1e-4f);

    world->service<engine::AnimationSystem>().set_pose_writing(false);
    // Four more frames take the state from 0.5 to 0.7 while the skeleton keeps the pose written at
    // 0.5 s.
    world.step(4, 0.05f);
    EXPECT_NEAR(abdomen->transform().local_position().y, 1.5f, 1e-4f) << "pose left alone";
    EXPECT_NEAR(a.current_state(0).normalized_time, 0.7f, 1e-4f) << "time still runs";
}

TEST_F(AnimatorTest, UpperLayersBlendOverLowerOnesByWeightWithinTheirMask) {
    engine::GameObject& m = model("animation/layers.controller.json");
    Animator& a = animator(m);
    ASSERT_EQ(a.layer_count(), 2);
    const int upper = a.layer_index("Upper");
    ASSERT_EQ(upper, 1);
    // The weight given by the controller file, before the loop below sets its own.
    EXPECT_EQ(a.layer_weight(upper), 0.5f);
    engine::GameObject* abdomen = m.find_child("abdomen");
    engine::GameObject* head = m.find_child("abdomen/spine/thorax/head");
    // The base layer stands still at height 1; the upper layer holds height 3 and turns the head.
    for (float weight : {0.0f, 0.5f, 1.0f}) {
        a.set_layer_weight(upper, weight);
        world.step(1, 0.05f);
        // The blend runs linearly from height 1 to height 3: weight 0.5 gives 1 + 2 * 0.5 = 2.
        EXPECT_NEAR(abdomen->transform().local_position().y, 1 + 2 * weight, 1e-4f) << weight;
        EXPECT_NEAR(engine::angle(head->transform().local_rotation(), engine::kIdentity), 0.0f, 0.1f)
            << "the head is outside the upper layer's mask";
    }
}

TEST_F(AnimatorTest, IkPassComesAfterTheStateUpdateAndTurnsTheHead) {
    engine::GameObject& m = model("animation/two_states.controller.json");
    AnimListener& l = listener(m);
    engine::GameObject* head = m.find_child("abdomen/spine/thorax/head");
    world.step(3, 0.05f);
    // One call per frame, made even while the listener asks for nothing.
    EXPECT_EQ(l.ik_calls, 3);
    EXPECT_EQ(animator(m).look_at().weight, 0.0f);

    l.look = true;
    // Taken from the head's present place, 5 units along x, so the head has to turn clearly to
    // face it.
    l.target = head->transform().position() + engine::Vec3(5, 0, 0);
    world.step(1, 0.05f);
    EXPECT_EQ(animator(m).look_at().weight, 1.0f);
    // Measured again after the step, from where the head is now. A dot product above 0.999 means
    // less than about 2.6 degrees off.
    engine::Vec3 to_target = engine::normalized(l.target - head->transform().position());
    EXPECT_GT(glm::dot(head->transform().forward(), to_target), 0.999f);

    l.look = false;  // the request lasts one frame; the clip poses the head again
    world.step(1, 0.05f);
    EXPECT_NEAR(engine::angle(head->transform().local_rotation(), engine::kIdentity), 0.0f, 0.1f);
}

TEST_F(AnimatorTest, InactiveObjectStartsOverUnlessToldToKeepItsState) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        engine::GameObject& m = model("animation/two_states.controller.json");
        Animator& a = animator(m);
        a.keep_state_on_disable = keep;
        a.set_trigger("go");
        world.step(16, 0.05f);
        ASSERT_EQ(state(a), "fire");
        // Set away from its default of true, so that a kept value and a restored one can be told
        // apart.
        a.set_bool("busy", false);
        // Switching the object off and on is what resets the animator; no frame is needed in
        // between.
        m.set_active(false);
        m.set_active(true);
        EXPECT_EQ(state(a), keep ? "fire" : "idle");
        EXPECT_EQ(a.get_bool("busy"), !keep) << "parameters back to their defaults when not kept";
    }
    // Switching the component off only pauses it.
    Animator& a = animator(model("animation/two_states.controller.json"));
    world.step(4, 0.05f);
    a.set_enabled(false);
    world.step(4, 0.05f);
    a.set_enabled(true);
    // Four frames ran before the pause and none during it, so the state stands at 0.2 and not at
    // 0.4 or 0.
    EXPECT_NEAR(a.current_state(0).normalized_time, 0.2f, 1e-4f);
}

// Notes which model's animator raised each event, and may switch another animator on.
class OrderListener : public engine::Component {
public:
    // Shared by all listeners, so events from different models land in one list in the order they
    // were raised. It must point at a live list before any Tick arrives.
    inline static std::vector<std::string>* heard = nullptr;
    Animator* wakes = nullptr;
    void Tick(int) {
        heard->push_back(object().name());
        if (wakes) {
            wakes->set_enabled(true);
            // Cleared after use, so the other animator is switched on only once.
            wakes = nullptr;
        }
    }
    static void methods(engine::Methods<OrderListener>& m) { m.add("Tick", &OrderListener::Tick); }
};
ENGINE_COMPONENT(OrderListener);

TEST_F(AnimatorTest, AnimatorsRunInTheOrderTheyWereAddedHoweverTheyWereSwitched) {
    std::vector<std::string> heard;
    OrderListener::heard = &heard;
    std::vector<engine::GameObject*> models;
    for (const char* name : {"a", "b", "c", "d"}) {
        // Without the usual listener, so that OrderListener is the one that receives Tick.
        engine::GameObject& m = model("animation/loop.controller.json", false);
        m.set_name(name);
        m.add_component<OrderListener>();
        models.push_back(&m);
    }
    auto frame = [&] {
        heard.clear();
        world.step(1, 1.0f);  // a whole loop: each running animator raises its events together
        std::string order;
        for (const std::string& name : heard) {
            // Folds a run of events from one model into one letter, so a, a, b, b reads "ab". A
            // model that ran twice with another in between would show twice. Only first letters
            // are compared, so names must be single letters.
            if (order.empty() || order.back() != name[0]) {
                order += name;
            }
        }
        return order;
    };
    EXPECT_EQ(frame(), "abcd");
    animator(*models[0]).set_enabled(false);
    animator(*models[2]).set_enabled(false);
    EXPECT_EQ(frame(), "bd");
    models[1]->set_active(false);
    // Switched on in the order c, a, yet a must still run first: the place comes from when the
    // animator was added.
    animator(*models[2]).set_enabled(true);  // back on after one that is still on
    animator(*models[0]).set_enabled(true);
    EXPECT_EQ(frame(), "acd");
    models[1]->set_active(true);
    EXPECT_EQ(frame(), "abcd");
    // Switched on by an event during the pass: from the next frame, in its place.
    animator(*models[3]).set_enabled(false);
    EXPECT_EQ(frame(), "abc");
    // The first model's event switches the fourth on in the middle of the pass, before its turn
    // would come. It still has to wait for the next frame.
    models[0]->get_component<OrderListener>()->wakes = &animator(*models[3]);
    EXPECT_EQ(frame(), "abc");
    EXPECT_EQ(frame(), "abcd");
    world->destroy_immediate(models[2]);
    EXPECT_EQ(frame(), "abd");
    // The list is a local, while the fixture's world and its listeners outlive this function.
    OrderListener::heard = nullptr;
}

TEST_F(AnimatorTest, ControllerProblemsAreReportedAndTheirPartsDropped) {
    auto data = engine::Json::parse(R"({
      "parameters": [{"name": "flag", "type": "bool"}, {"name": "f", "type": "float"}, {"name": "f", "type": "int"}],
      "layers": [{"name": "Base", "default_state": "nowhere", "states": [
        {"name": "a", "clip": "animation/missing.clip.json", "on_exit": [{"parameter": "f", "value": true}],
         "transitions": [{"to": "nowhere"},
                         {"to": "b", "conditions": [{"parameter": "ghost", "mode": "if"}]},
                         {"to": "b", "conditions": [{"parameter": "flag", "mode": "greater"}]},
                         {"to": "b", "conditions": [{"parameter": "flag", "mode": "if_not"}]}]},
        {"name": "b", "speed": 2}]}]
    })");
    engine::FieldReport report("test");
    auto& animation = world->service<engine::AnimationSystem>();
    // Registers the parsed data under a path, which model() uses below like that of a file.
    auto c = animation.add_controller("animation/broken.controller.json", data, report);
    // Problems in parts of the controller do not refuse it as a whole.
    ASSERT_NE(c, nullptr);
    std::string all;
    for (const auto& line : report.issues()) {
        all += line + "\n";
    }
    // Each text belongs to one fault in the data above, which is searched for in the joined lines
    // so that the order of the reports does not matter.
    for (const char* part : {"second parameter \"f\"", "no state \"nowhere\"", "no parameter \"ghost\"",
                             "mode does not fit", "no clip", "no bool parameter \"f\""}) {
        EXPECT_NE(all.find(part), std::string::npos) << part << " in\n" << all;
    }
    ASSERT_EQ(c->layers.size(), 1u);
    ASSERT_EQ(c->layers[0].states[0].transitions.size(), 1u) << "only the sound transition is kept";
    // The unknown default falls back to the first state, "a".
    EXPECT_EQ(c->layers[0].default_state, 0);

    // The kept transition works: "a" goes to "b" while the flag is clear.
    Animator& a = animator(model("animation/broken.controller.json"));
    world.step(2, 0.05f);
    EXPECT_EQ(state(a), "b");
}

}  // namespace
