// The battle HUD: the movement joystick's capture, travel, dead zone and floating
// base, the plain touch button, the holder's fixed texts and the vote prompt.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/scene/in_joystick.h"
#include "battle/scene/sc_input.h"
#include "data/sc_language.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/platform_services.h"
#include "support/world.h"
#include "widgets/gui_button2.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using testing_support::World;

// The expected numbers below follow from this size: its middle is (640, 360) and a tenth of width
// plus height is 200.
constexpr float kW = 1280;
constexpr float kH = 720;

// A joystick homed at (0.5, 0.5) of a 1280 x 720 screen: its base at (640, 360).
struct Stick {
    World w;
    in_joystick* j = nullptr;
    engine::Input* in = nullptr;

    // The screen size is set before the joystick exists, so its first frame already works with
    // 1280 x 720. `statical` is written before the first step: true keeps the base at home, false
    // lets it float to the finger.
    explicit Stick(bool statical = true) {
        w->service<engine::Platform>().set_screen_size(static_cast<int>(kW), static_cast<int>(kH));
        GameObject& o = w->create_object("Joystick");
        o.transform().set_local_position({0.5f, 0.5f, 0});
        j = &o.add_component<in_joystick>();
        j->statical = statical;
        in = &w->service<engine::Input>();
    }
    // Touch positions are fed y up; the joystick reads them y down.
    void Down(int finger, Vec2 gui) { in->feed_touch_down(finger, {gui.x, kH - gui.y}); }
    // Flips y as Down does: a gui y of 460 is fed as 720 - 460 = 260.
    void Move(int finger, Vec2 gui) { in->feed_touch_move(finger, {gui.x, kH - gui.y}); }
    void Up(int finger, Vec2 gui) { in->feed_touch_up(finger, {gui.x, kH - gui.y}); }
};

TEST(BattleJoystick, ScaleCaptureRadiiAndTravelOnA1280By720Screen) {
    Stick s;
    s.Down(1, {640 + 150, 360});
    s.w.step(1);
    EXPECT_FLOAT_EQ(s.j->scale, 200) << "(1280 + 720) / 10";
    EXPECT_TRUE(std::isfinite(s.j->direction.x)) << "the first frame already has its scale";
    EXPECT_TRUE(s.j->pressed) << "a finger on the first frame is caught";
    s.Up(1, {640 + 150, 360});
    // An ended touch is still listed for one frame, so a few frames pass before the next finger
    // lands on a free stick.
    s.w.step(3);

    // The cases close in on two different radii around the base. A finger is caught up to 600 px
    // away (599 yes, 601 no), but once caught it is held up to 900 px (899 yes, 901 no).
    struct Case {
        float first;   // where the finger lands, px right of the base
        float slide;   // where it slides to
        bool caught;
        bool held;
        float x;  // direction.x while it is held there
    };
    // Past the dead zone the direction is plain distance over travel, not rescaled: 150 / 200
    // gives 0.75, while 100 / 200 = 0.5 is cut to 0. From 200 px on it stays at 1.
    for (const Case& c : {Case{599, 599, true, true, 1}, Case{601, 601, false, false, 0},
                          Case{500, 899, true, true, 1}, Case{500, 901, true, false, 0},
                          Case{100, 100, true, true, 0}, Case{150, 150, true, true, 0.75f},
                          Case{200, 200, true, true, 1}, Case{400, 400, true, true, 1}}) {
        s.Down(2, {640 + c.first, 360});
        // Landing and sliding get a frame each, so that being caught and being held are checked
        // apart.
        s.w.step(1);
        EXPECT_EQ(s.j->pressed, c.caught) << c.first;
        s.Move(2, {640 + c.slide, 360});
        s.w.step(1);
        EXPECT_EQ(s.j->pressed, c.held) << c.first << " -> " << c.slide;
        EXPECT_NEAR(s.j->direction.x, c.x, 1e-4f) << c.slide;
        EXPECT_LE(glm::length(s.j->joystick_position), 200.001f) << "the knob travels at most 200 px";
        s.Up(2, {640 + c.slide, 360});
        s.w.step(3);
        EXPECT_FALSE(s.j->pressed);
        EXPECT_EQ(s.j->direction, Vec2(0));
    }
}

TEST(BattleJoystick, HalfTravelIsInsideTheOnFootDeadZoneButNotTheRidingOne) {
    // The thumb is at 100 / 200 = 0.5 of the travel, which lies below 0.6 and above 0.1, so the
    // same touch gives nothing in one round and half speed in the other.
    for (const float dead_zone : {0.6f, 0.1f}) {
        Stick s;
        s.j->min_magnitude = dead_zone;
        s.Down(1, {640, 360 - 100});  // half of the 200 px travel, upward
        s.w.step(2);
        if (dead_zone > 0.5f) {
            EXPECT_EQ(s.j->direction, Vec2(0));
        } else {
            EXPECT_NEAR(s.j->direction.y, -0.5f, 1e-4f) << "y points down the screen";
        }
    }
}

// Both fingers land 300 px from the base, well inside the capture radius, so distance cannot
// decide between them; only their order in the touch list can.
TEST(BattleJoystick, TheFirstFingerInTheListDrivesIt) {
    Stick s;
    s.Down(1, {640 - 300, 360});
    s.Down(2, {640 + 300, 360});
    s.w.step(2);
    EXPECT_EQ(s.j->direction, Vec2(-1, 0));
    EXPECT_EQ(s.j->in_side_touch_position, Vec2(340, 360));
}

TEST(BattleJoystick, AFloatingBaseMovesUnderTheFingerAndGoesHomeAfterTwoFreeFrames) {
    Stick s(false);
    s.Down(1, {640 + 300, 360 + 100});
    s.w.step(1);
    s.w.step(1);
    EXPECT_EQ(s.j->position1, Vec2(940, 460)) << "the base sits under the finger";
    // The base has moved to the finger itself, so there is no offset and no direction until the
    // finger slides.
    EXPECT_EQ(s.j->direction, Vec2(0));
    s.Up(1, {940, 460});
    s.w.step(1);  // the ended touch is still listed this frame
    s.w.step(1);
    EXPECT_FALSE(s.j->pressed);
    // The stick is released by now, but the base waits for these further frames before it returns
    // to its home.
    s.w.step(1);
    s.w.step(1);
    EXPECT_EQ(s.j->position1, Vec2(640, 360));

    s.j->set_enabled(false);
    EXPECT_EQ(s.j->direction, Vec2(0));
}

TEST(BattleButton, ATouchInsideItsScreenRectanglePressesIt) {
    World w;
    w->service<engine::Platform>().set_screen_size(1280, 720);
    GameObject& o = w->create_object("Button");
    o.transform().set_local_position({0.25f, 0.5f, 0});
    o.transform().set_local_scale({0.1f, 0.05f, 1});
    in_button& b = o.add_component<in_button>();
    // The rectangle is centred on (0.25 * 1280, 0.5 * 720) = (320, 360). Its sides are 0.1 and
    // 0.05 of 1000, the mean of width and height, so 0.1 gives 100 px and not 128.
    EXPECT_EQ(b.GetPixelInset(), (engine::Rect{320 - 50, 360 - 25, 100, 50}));
    engine::Input& in = w->service<engine::Input>();
    in.feed_touch_down(1, {330, 720 - 350});
    w.step(1);
    EXPECT_TRUE(b.IsDownPressed());
    EXPECT_TRUE(b.IsPressed());
    EXPECT_EQ(b.GetPointPressed(), Vec2(330, 370)) << "as the touch reports it";
    // Down lasts for one frame, whereas pressed lasts as long as the touch stays inside.
    w.step(1);
    EXPECT_FALSE(b.IsDownPressed());
    EXPECT_TRUE(b.IsPressed());
    // The finger is still down but at x = 500, beyond the right edge at 370, so sliding off
    // releases the button without a lift.
    in.feed_touch_move(1, {500, 100});
    w.step(1);
    EXPECT_FALSE(b.IsPressed());
}

// A HUD over the game's English texts with its vote panel and voice buttons.
struct Hud {
    World w{1, {}};
    sc_input* hud = nullptr;
    GameObject* vote = nullptr;
    engine::Text* info = nullptr;
    engine::Text* reason = nullptr;
    engine::Text* yes = nullptr;

    Hud() {
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir("hud");
        o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
        // Replaces the world's engine with one that reads the game content. This has to come
        // first, because objects made in the old engine would go with it.
        w.engine = std::make_unique<engine::Engine>(o);
        engine::Engine& e = *w;
        e.create_object("Language").add_component<sc_language>();
        GameObject& h = e.create_object("Hud");
        // The HUD stays inactive while its handles are filled in and is switched on last, so that
        // it starts with all of them set.
        h.set_active(false);
        hud = &h.add_component<sc_input>();
        vote = &e.create_object("Vote", &h);
        vote->set_active(false);
        auto text = [&](const char* name) {
            engine::Text& t = e.create_object(name, vote).add_component<engine::Text>();
            return &t;
        };
        info = text("Info");
        reason = text("Reason");
        yes = text("Yes");
        hud->input_vote = vote->handle();
        hud->text_vote_info = engine::handle_of(info);
        hud->text_vote_reason = engine::handle_of(reason);
        hud->text_vote_yes = engine::handle_of(yes);
        hud->but_v_a = engine::handle_of(&e.create_object("VoiceAttack", &h).add_component<gui_button2>());
        hud->but_v_b = engine::handle_of(&e.create_object("VoiceBack", &h).add_component<gui_button2>());
        h.set_active(true);
        w.step(1);
    }
};

TEST(BattleHud, FixedTextsComeFromTheTables) {
    Hud h;
    EXPECT_EQ(h.hud->but_v_a->text, "Attack!!!");
    EXPECT_EQ(h.hud->but_v_b->text, "Back");
}

TEST(BattleHud, TheBanPromptReadsInEnglishAndClosesAfterThirtySecondsUnlessRenewed) {
    Hud h;
    h.hud->OpenVoteWindow("Bob", "cheat", EnumVoteType::ban);
    EXPECT_TRUE(h.vote->active_self());
    EXPECT_EQ(h.info->text, "Ban Bob for 10 minutes?");
    EXPECT_EQ(h.reason->text, "Reason: cheat");
    EXPECT_EQ(h.yes->text, "Yes");
    // 1200 frames of 1/60 s make 20 s, which leaves 10 s of the first prompt's time.
    h.w.step(20 * 60, 1.0f / 60);
    h.hud->OpenVoteWindow("Eve", "spam", EnumVoteType::kick);  // a newer prompt restarts the 30 s
    EXPECT_EQ(h.info->text, "Kick Eve?");
    h.w.step(20 * 60, 1.0f / 60);
    EXPECT_TRUE(h.vote->active_self()) << "40 s after the first, 20 s after the second";
    // Brings the second prompt to 31 s, just past its limit.
    h.w.step(11 * 60, 1.0f / 60);
    EXPECT_FALSE(h.vote->active_self());

    h.hud->OpenVoteWindow("<color=red>Mallory</color>", "x", EnumVoteType::kick);
    EXPECT_EQ(h.info->text.find("<color=red>"), std::string::npos) << "a name cannot colour the prompt";
    h.hud->CloseVoteWindow();
    EXPECT_FALSE(h.vote->active_self());
    // Closing by hand must also cancel the pending timed close, or it would shut a later prompt
    // too early.
    EXPECT_FALSE(h.hud->is_invoking("CloseVoteWindow"));
}

}  // namespace
