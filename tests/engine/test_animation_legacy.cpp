// Legacy clip players: clips by name, cross-fades, speeds and wrap modes.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/legacy_animation.h"
#include "support/world.h"

namespace {

using engine::LegacyAnimation;
using engine::WrapMode;

// Plays named clips through a clip player and checks which ones run, at what weight and time, and
// how often an event is raised. The fixture builds a "horse" with a player, an event listener and
// two child objects, and keeps pointers to the parts that the tests read after each step. The
// automatic start of the default clip takes place in the first frame, so the tests step once
// before they rely on what is playing.
class ClipListener : public engine::Component {
public:
    int fired = 0;
    void Fired() { ++fired; }
    static void methods(engine::Methods<ClipListener>& m) { m.add("Fired", &ClipListener::Fired); }
};
ENGINE_COMPONENT(ClipListener);

class LegacyAnimationTest : public ::testing::Test {
protected:
    // Owns the objects; the pointers below are borrowed from it.
    testing_support::World world;
    engine::GameObject* model = nullptr;
    engine::GameObject* abdomen = nullptr;
    LegacyAnimation* player = nullptr;
    ClipListener* listener = nullptr;

    void SetUp() override {
        // Clips are listed by path but known by name: "walk" is the default clip and comes from
        // animation/walk.clip.json.
        auto body = engine::Json::parse(R"({"name": "horse", "components": [
            {"type": "LegacyAnimation", "fields": {"clip": "walk", "clips": [
               "animation/walk.clip.json", "animation/run.clip.json", "animation/fire.clip.json"]}},
            {"type": "ClipListener"}],
          "children": [{"name": "abdomen", "children": [{"name": "head"}]}]})");
        engine::FieldReport report;
        model = world->build_objects(body, report).at(0);
        ASSERT_TRUE(report.ok()) << report.issues()[0];
        abdomen = model->find_child("abdomen");
        player = model->get_component<LegacyAnimation>();
        listener = model->get_component<ClipListener>();
    }
};

TEST_F(LegacyAnimationTest, PlaysItsDefaultClipAndKnowsItsClipsByName) {
    world.step(1, 0.05f);
    EXPECT_TRUE(player->is_playing("walk"));
    EXPECT_EQ(player->clip_count(), 3);
    EXPECT_TRUE(player->has_clip("run"));
    EXPECT_FALSE(player->has_clip("gallop"));
    EXPECT_FALSE(player->play("gallop"));
    EXPECT_TRUE(player->is_playing("walk")) << "an unknown name changes nothing";
}

TEST_F(LegacyAnimationTest, CrossFadeBlendsBothClipsThenStopsTheOldOne) {
    world.step(1, 0.05f);
    ASSERT_TRUE(player->cross_fade("run", 0.2f));
    // 0.1 of 0.2 s, so both weights are 0.5 and the height is 0.5 * 0 + 0.5 * 1 = 0.5.
    world.step(2, 0.05f);  // halfway
    EXPECT_TRUE(player->is_playing("walk"));
    EXPECT_NEAR(player->state("run")->weight(), 0.5f, 1e-4f);
    EXPECT_NEAR(player->state("walk")->weight(), 0.5f, 1e-4f);
    EXPECT_NEAR(abdomen->transform().local_position().y, 0.5f, 1e-4f) << "walk at 0, run at 1";
    // 0.25 s in all, past the end of the fade.
    world.step(3, 0.05f);
    EXPECT_FALSE(player->is_playing("walk"));
    EXPECT_EQ(player->state("walk")->time(), 0.0f) << "a stopped clip is rewound";
    EXPECT_EQ(player->state("run")->weight(), 1.0f);
    EXPECT_NEAR(abdomen->transform().local_position().y, 1.0f, 1e-4f);

    player->cross_fade("walk");  // the default fade of 0.3 s
    // 0.25 s is still inside the fade, so the old clip plays on; two more frames make 0.35 s and
    // end it.
    world.step(5, 0.05f);
    EXPECT_TRUE(player->is_playing("run"));
    world.step(2, 0.05f);
    EXPECT_FALSE(player->is_playing("run"));
    EXPECT_TRUE(player->is_playing("walk"));
}

// For 22 frames, or 1.1 s, Loop and PingPong pass the event at 0.25 and again at 0.75 s.
// ClampForever passes it once and then holds the end, though its time also runs on to 1.1.
TEST_F(LegacyAnimationTest, WrapModesAndSpeedsDecideWhereTimeGoes) {
    struct Case {
        WrapMode wrap;
        float speed;
        int frames;  // of 0.05 s
        bool playing;
        float time;
        int fired;  // the clip's event sits at 0.25 of 0.5 s
    };
    const Case cases[] = {
        {WrapMode::Once, 1, 8, true, 0.4f, 1},       // on its way
        {WrapMode::Once, 1, 12, false, 0.0f, 1},     // ended: stopped and rewound
        {WrapMode::Default, 2, 6, false, 0.0f, 1},   // the player's default is once; twice as fast
        {WrapMode::Loop, 1, 22, true, 1.1f, 2},      // time runs on past the length
        {WrapMode::PingPong, 1, 22, true, 1.1f, 2},  // forward, back, forward
        {WrapMode::ClampForever, 1, 22, true, 1.1f, 1},
    };
    world.step(1, 0.05f);  // past the automatic start of the default clip
    for (const Case& c : cases) {
        // Joins wrap mode and frame count into one number, which differs for each case.
        SCOPED_TRACE(static_cast<int>(c.wrap) * 100 + c.frames);
        listener->fired = 0;
        // Ends and rewinds what the case before left playing, so that time counts from 0.
        player->stop();
        player->state("fire")->set_wrap_mode(c.wrap);
        player->state("fire")->set_speed(c.speed);
        ASSERT_TRUE(player->play("fire"));
        world.step(c.frames, 0.05f);
        EXPECT_EQ(player->is_playing("fire"), c.playing);
        EXPECT_NEAR(player->state("fire")->time(), c.time, 1e-4f);
        EXPECT_EQ(listener->fired, c.fired);
    }
    // A clip held at its end shows its last frame.
    engine::GameObject* head = abdomen->find_child("head");
    // Relies on ClampForever being the last case: its clip is still held here, 0.6 s past its end.
    EXPECT_NEAR(engine::angle(head->transform().local_rotation(), engine::euler(0, 0, 90)), 0.0f, 0.1f);

    // An ended clip plays again from its start.
    player->state("fire")->set_wrap_mode(WrapMode::Once);
    player->state("fire")->set_speed(1);
    player->play("fire");
    // 0.6 s runs the clip to its end, and the count is cleared after it. The second play must pass
    // 0.25 s once more, which it would not do if it went on from the end.
    world.step(12, 0.05f);
    listener->fired = 0;
    player->play("fire");
    world.step(6, 0.05f);
    EXPECT_EQ(listener->fired, 1);
}

}  // namespace
