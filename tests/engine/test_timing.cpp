// Timed calls by method name and routines over frames.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "support/world.h"

namespace {

// Checks when timed calls and coroutine routines fire, with frames stepped by hand at chosen
// lengths. Ticker counts or records what reaches it, and its methods() table ties names such as
// "Tick" to members so that calls by name can find them. Each test gets a fresh World from
// TimingTest, then varies time scale, enabling, activity and lifetime to see which calls and
// routines survive.
class Ticker : public engine::Component {
public:
    int ticks = 0;
    int shots = 0;
    std::vector<std::string> steps;

    void Tick() { ++ticks; }
    void Shoot() { ++shots; }
    void StopTicking() { cancel_invoke("Tick"); }

    // Runs up to its first co_await inside start_routine, so "begin" is recorded before any frame
    // is stepped.
    engine::Routine Scaled() {
        steps.push_back("begin");
        co_await engine::wait_seconds(1.0);
        steps.push_back("after 1s");
        co_await engine::next_frame();
        steps.push_back("next frame");
    }
    engine::Routine Real() {
        co_await engine::wait_real_seconds(0.5);
        steps.push_back("real done");
    }
    engine::Routine Outer() {
        steps.push_back("outer");
        // Inner starts at once in the same call, and Outer resumes in the frame in which Inner
        // ends, so one step finishes both.
        co_await Inner();
        steps.push_back("outer again");
    }
    engine::Routine Inner() {
        steps.push_back("inner");
        co_await engine::next_frame();
        steps.push_back("inner done");
    }

    static void methods(engine::Methods<Ticker>& m) {
        m.add("Tick", &Ticker::Tick).add("Shoot", &Ticker::Shoot).add("StopTicking", &Ticker::StopTicking);
        // A routine registered here can be started by name; the others are passed to start_routine
        // as objects.
        m.add("Scaled", &Ticker::Scaled);
    }
};
ENGINE_COMPONENT(Ticker);

class TimingTest : public ::testing::Test {
protected:
    testing_support::World world;
    Ticker& make() { return world->create_object("ticker").add_component<Ticker>(); }
};

TEST_F(TimingTest, RepeatingCallFiresOnScheduleAndCancelStopsIt) {
    Ticker& t = make();
    t.invoke_repeating("Tick", 0.5f, 0.25f);
    world.step(30, 1.0f / 60);  // 0.5 s: the first call is due on the last frame
    EXPECT_EQ(t.ticks, 1);
    world.step(30, 1.0f / 60);  // to 1.0 s: calls at 0.75 and 1.0
    EXPECT_EQ(t.ticks, 3);
    EXPECT_TRUE(t.is_invoking("Tick"));
    t.cancel_invoke("Tick");
    EXPECT_FALSE(t.is_invoking("Tick"));
    world.step(60);
    EXPECT_EQ(t.ticks, 3);
}

TEST_F(TimingTest, SeveralCallsOfOneNameAndRescheduling) {
    Ticker& t = make();
    t.invoke("Shoot", 0.1f);
    t.invoke("Shoot", 0.2f);
    world.step(12, 0.01f);  // 0.12 s
    EXPECT_EQ(t.shots, 1);
    t.cancel_invoke("Shoot");
    // Due at 0.12 + 0.5 = 0.62 s. At 0.32 s a surviving 0.2 s call would already show as a second
    // shot; by 0.72 s only the new one has fired.
    t.invoke("Shoot", 0.5f);  // rescheduled later
    world.step(20, 0.01f);
    EXPECT_EQ(t.shots, 1);
    world.step(40, 0.01f);
    EXPECT_EQ(t.shots, 2);
}

TEST_F(TimingTest, CallsFireWhileInactiveOrDisabledAndDieWithTheObject) {
    Ticker& t = make();
    auto h = engine::handle_of(&t);
    t.invoke_repeating("Tick", 0.1f, 0.1f);
    t.set_enabled(false);
    // 0.15 s passes the call due at 0.1 but not the one at 0.2; the next 0.1 s reaches 0.25 and so
    // the second call.
    world.step(10, 0.015f);
    EXPECT_EQ(t.ticks, 1);
    t.object().set_active(false);
    world.step(10, 0.01f);
    EXPECT_EQ(t.ticks, 2);
    world->destroy(&t.object());
    EXPECT_FALSE(h);
    EXPECT_EQ(world->pending_calls(), 1);  // dropped when it comes due
    world.step(20, 0.01f);
    EXPECT_EQ(world->pending_calls(), 0);
}

// Objects that die with calls far ahead leave no pile of dead calls behind, while
// a live object's call still comes due.
TEST_F(TimingTest, DeadObjectsFarOffCallsDoNotPileUp) {
    Ticker& keeper = make();
    keeper.invoke("Tick", 30);
    for (int i = 0; i < 2000; ++i) {
        Ticker& t = make();
        t.invoke("Tick", 1000);
        world->destroy(&t.object());
        world.step();
    }
    EXPECT_LT(world->pending_calls(), 200);
    // Adds 10 s, so the loop's 2000 frames must have covered the other 20 for the call at 30 s to
    // be due.
    world.step(100, 0.1f);
    EXPECT_EQ(keeper.ticks, 1);
}

TEST_F(TimingTest, TimeScaleZeroFreezesCallsAndScaledWaitsButNotRealWaits) {
    Ticker& t = make();
    t.invoke("Tick", 0.2f);
    t.start_routine(t.Scaled());
    t.start_routine(t.Real());
    world->set_time_scale(0);
    world.step(120, 1.0f / 60);
    EXPECT_EQ(t.ticks, 0);
    EXPECT_EQ(t.steps, (std::vector<std::string>{"begin", "real done"}));
    world->set_time_scale(1);
    // One second of scaled time in all: the wait ends on the last of these frames, so "next frame"
    // needs one more step.
    world.step(60, 1.0f / 60);
    EXPECT_EQ(t.ticks, 1);
    EXPECT_EQ(t.steps, (std::vector<std::string>{"begin", "real done", "after 1s"}));
    world.step();
    EXPECT_EQ(t.steps.back(), "next frame");
    EXPECT_EQ(t.routine_count(), 0);
}

TEST_F(TimingTest, RoutinesStopWhenTheObjectIsDeactivatedAndNestedOnesRunToTheirEnd) {
    Ticker& t = make();
    t.start_routine(t.Outer());
    EXPECT_EQ(t.steps, (std::vector<std::string>{"outer", "inner"}));
    world.step();
    EXPECT_EQ(t.steps, (std::vector<std::string>{"outer", "inner", "inner done", "outer again"}));

    t.steps.clear();
    t.start_routine(t.Scaled());
    EXPECT_EQ(t.routine_count(), 1);
    t.object().set_active(false);
    EXPECT_EQ(t.routine_count(), 0);
    t.object().set_active(true);
    // Reactivating does not revive the routine that deactivation stopped, so these frames add
    // nothing after "begin".
    world.step(120);
    EXPECT_EQ(t.steps, (std::vector<std::string>{"begin"}));
}

TEST_F(TimingTest, CallsByNameReachRoutinesAndUnknownNamesOnlyLog) {
    Ticker& t = make();
    EXPECT_TRUE(t.start_routine("Scaled"));
    EXPECT_EQ(t.steps, (std::vector<std::string>{"begin"}));
    // Cleared so that the match below can only come from the two calls with the unknown name.
    engine::clear_log();
    t.invoke("NoSuchMethod", 0.1f);
    EXPECT_FALSE(t.call("NoSuchMethod"));
    EXPECT_TRUE(engine::log_contains("NoSuchMethod"));
    EXPECT_EQ(world->pending_calls(), 0);
    // A call may target another component.
    Ticker& other = world->create_object("other").add_component<Ticker>();
    world->invoke(engine::handle_of(&other), "Tick", 0);
    world.step();
    EXPECT_EQ(other.ticks, 1);
    EXPECT_EQ(t.ticks, 0);
}

TEST_F(TimingTest, RandomRangesFollowTheGameRules) {
    // Covered at length with the random source; here: the engine's source is seeded.
    testing_support::World a(42), b(42);
    // The engines draw in turn, so a source shared between them would hand each different numbers
    // and break the match.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(a->random().range(0, 100), b->random().range(0, 100));
    }
}

}  // namespace
