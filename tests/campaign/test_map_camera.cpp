// The map camera rig and the map panel: zoom and tilt by wheel, keys and fingers
// with their limits, the follow, the screen points free for map input and the
// first-use tips.
#include <gtest/gtest.h>

#include <cmath>

#include "campaign/sc_global_camera.h"
#include "campaign/sc_global_input.h"
#include "campaign/windows/global_windows.h"
#include "engine/canvas.h"
#include "engine/input.h"
#include "support/world.h"
#include "widgets/gui_canvas_event_buttons.h"

namespace {

// Feeds wheel, key and touch events to the input service, runs frames of fixed length and compares
// the rig's distance, tilt and condition with values worked out by hand. The fixture links the rig
// to the panel and the panel to global_windows, so setting windows.help is enough to stop
// gestures. CanPress is asked directly for screen points, without frames. MapTips adds the tip
// objects to the same rig, since moving the camera is what completes a tip and advances the stored
// InputHelp value.
constexpr float kDt = 0.02f;  // 50 x kDt = one unit or degree per frame for the wheel and keys

class MapCamera : public ::testing::Test {
protected:
    // Has to stay the first member: the references below are initialised from it in declaration
    // order and refer to things it owns.
    testing_support::World world;
    engine::Input& input = world->service<engine::Input>();
    global_windows& windows = world->create_object("Windows").add_component<global_windows>();
    sc_global_input& panel = world->create_object("Panel").add_component<sc_global_input>();
    engine::GameObject& rig_object = world->create_object("Camera");
    sc_global_camera& rig = rig_object.add_component<sc_global_camera>();
    engine::GameObject& holder = world->create_object("Holder", &rig_object);

    MapCamera() {
        panel.global_windows = engine::handle_of(&windows);
        rig.script_input = engine::handle_of(&panel);
        rig.camera_main = holder.handle();
        // A known start: the stored-progress test expects help_rotate to be this 45.
        rig.SetAngle(45);
    }

    void Step(int frames = 1) { world.step(frames, kDt); }

    /// Two fingers at `a` and `b`, then `frames` frames in which each moves
    /// `spread` pixels away from the other along x (negative: toward).
    void Pinch(engine::Vec2 a, engine::Vec2 b, float spread, int frames) {
        input.feed_touch_down(1, a);
        input.feed_touch_down(2, b);
        // One frame with both fingers at rest, so the first move is measured from known points.
        Step();
        for (int i = 0; i < frames; ++i) {
            // The gap changes by twice the spread: fingers 120 pixels apart with spread 20 are 160
            // apart after one frame. They stay down on return, so Lift must come before a new
            // gesture uses ids 1 and 2 again.
            a.x -= spread;
            b.x += spread;
            input.feed_touch_move(1, a);
            input.feed_touch_move(2, b);
            Step();
        }
    }
    /// One finger that moves `dy` pixels up in each of `frames` frames.
    void Drag(engine::Vec2 p, float dy, int frames) {
        input.feed_touch_down(1, p);
        Step();
        for (int i = 0; i < frames; ++i) {
            p.y += dy;
            input.feed_touch_move(1, p);
            Step();
        }
    }
    // Runs one frame in which the release is still seen, so the condition can outlast this call; a
    // test that needs None steps once more.
    void Lift(std::initializer_list<int> fingers) {
        for (int f : fingers) {
            input.feed_touch_up(f, {960, 540});
        }
        Step();
    }
};

TEST_F(MapCamera, WheelStepsOncePastTheLimitItTestsBeforeTheStep) {
    struct Case {
        float start;
        float notches;
        float expected;
    };
    const Case cases[] = {
        {10, 1, 5},       // steps of 1 land on the limit and stop
        {5.5f, 1, 4.5f},  // the step that starts above the limit ends below it
        {99.5f, -1, 100.5f},
        {5, -1, 25},  // away from the near limit it zooms out freely
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        rig.distance = c.start;
        // Twenty notches are more than the first three cases can use, which shows that further
        // notches are refused at the limit. The last case uses them all: 5 + 20 x 1 = 25.
        for (int i = 0; i < 20; ++i) {
            input.feed_mouse_wheel(c.notches);
            Step();
        }
        EXPECT_NEAR(rig.distance, c.expected, 1e-3f);
    }
}

// Unlike the wheel, a pinch has to end exactly on the limit, so the comparison has no allowance
// for a last step.
TEST_F(MapCamera, TwoFingerZoomStaysWithinItsLimits) {
    rig.distance = 50;
    Pinch({900, 540}, {1020, 540}, 20, 30);  // spreading brings the camera closer
    EXPECT_FLOAT_EQ(rig.distance, rig.distance_min);
    EXPECT_EQ(rig.condition, EnumCameraCondition::Zooming);
    Lift({1, 2});
    // The gap shrinks from 1720 by 50 a frame to 220, so the fingers never cross; after crossing,
    // the gap would grow again and zoom the other way.
    Pinch({100, 540}, {1820, 540}, -25, 30);
    EXPECT_FLOAT_EQ(rig.distance, rig.distance_max);
}

// The condition depends on fingers being present, not on their moving: at rest they keep Zooming,
// and it is dropped one frame after the lift was seen.
TEST_F(MapCamera, ConditionHoldsUntilAFrameWithoutFingers) {
    Pinch({900, 540}, {1020, 540}, 10, 2);
    Step(3);  // fingers resting
    EXPECT_EQ(rig.condition, EnumCameraCondition::Zooming);
    input.feed_touch_up(1, {890, 540});
    input.feed_touch_up(2, {1030, 540});
    Step();  // the lift is still seen
    EXPECT_EQ(rig.condition, EnumCameraCondition::Zooming);
    Step();
    EXPECT_EQ(rig.condition, EnumCameraCondition::None);
}

TEST_F(MapCamera, KeysTiltUpToOneStepPastTheLimits) {
    input.feed_key_down(engine::Key::W);
    Step(80);
    EXPECT_GE(rig.GetAngle(), rig.angle_max - 1e-3f);
    // A step that starts just below the limit may end up to one degree above it; the extra 1e-3
    // covers float rounding.
    EXPECT_LE(rig.GetAngle(), rig.angle_max + 1 + 1e-3f);
    // W goes up before S goes down, otherwise the two would work against each other.
    input.feed_key_up(engine::Key::W);
    input.feed_key_down(engine::Key::S);
    // More frames than the climb from 45, because this covers the whole range between the limits.
    Step(120);
    EXPECT_LE(rig.GetAngle(), rig.angle_min + 1e-3f);
    EXPECT_GE(rig.GetAngle(), rig.angle_min - 1 - 1e-3f);
}

TEST_F(MapCamera, OneFingerDragTiltsOnlyWhenItMovesFarEnough) {
    struct Case {
        const char* what;
        float dy;
        float expected_tilt;
        EnumCameraCondition condition;
    };
    const Case cases[] = {
        {"resting finger", 0, 45, EnumCameraCondition::None},
        {"slow drag below 5 pixels a frame", 4, 45, EnumCameraCondition::None},
        {"upward drag tilts down", 20, 45 - 5 * 2.0f, EnumCameraCondition::Rotate},  // -5 x 20 x kDt a frame
        {"downward drag tilts up", -20, 45 + 5 * 2.0f, EnumCameraCondition::Rotate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.SetAngle(45);
        Drag({960, 540}, c.dy, 5);
        EXPECT_NEAR(rig.GetAngle(), c.expected_tilt, 1e-3f);
        EXPECT_EQ(rig.condition, c.condition);
        // Lift runs the frame that still sees the release and the extra Step clears the condition,
        // so the next case does not inherit Rotate.
        Lift({1});
        Step();
    }
}

TEST_F(MapCamera, DraggingTiltStopsAtTheLimits) {
    rig.SetAngle(85);
    Drag({960, 300}, -20, 10);  // +2 degrees a frame
    EXPECT_GE(rig.GetAngle(), rig.angle_max);
    // The limit is tested before the step here too, so the overshoot is at most one step, here 2
    // degrees.
    EXPECT_LE(rig.GetAngle(), rig.angle_max + 2 + 1e-3f);
}

TEST_F(MapCamera, GesturesAreIgnoredWhileTheHelpOverlayIsOpenOrControlIsOff) {
    windows.help = true;
    rig.distance = 50;
    Pinch({900, 540}, {1020, 540}, 20, 5);
    Drag({960, 540}, 20, 1);  // a third finger joins: three fingers change nothing
    EXPECT_FLOAT_EQ(rig.distance, 50);
    EXPECT_EQ(rig.condition, EnumCameraCondition::None);
    // The fingers leave while help is still open, so the blocked pinch cannot come alive once
    // gestures are allowed again.
    Lift({1, 2});
    windows.help = false;
    // Now help is closed and the rig's own switch alone has to hold the distance at 50.
    rig.controll = false;
    Pinch({900, 540}, {1020, 540}, 20, 5);
    EXPECT_FLOAT_EQ(rig.distance, 50);
}

TEST_F(MapCamera, RigFollowsItsTargetAndTheHolderTheDistance) {
    engine::GameObject& army = world->create_object("Army");
    army.transform().set_position({50, 0, 0});
    rig.target = army.handle();
    rig.distance = 20;
    // One frame covers a fifth of the way: 50 x 0.2 = 10 for the rig, and 20 x 0.2 = 4 for the
    // holder, whose local z is the negative distance.
    Step();  // factor speed x dt = 0.2
    EXPECT_NEAR(rig_object.transform().position().x, 10, 1e-3f);
    EXPECT_NEAR(holder.transform().local_position().z, -4, 1e-3f);
    Step(200);
    EXPECT_NEAR(rig_object.transform().position().x, 50, 1e-3f);
    EXPECT_NEAR(holder.transform().local_position().z, -20, 1e-3f);
}

TEST_F(MapCamera, StartGivesTheChildItsFixedTilt) {
    engine::GameObject& child = world->create_object("Child", &rig_object);
    rig.camera_child = child.handle();
    // Assigned before the first frame, in which Start runs; the child must end at 30, not at the
    // 45 the fixture passed to SetAngle.
    rig.angle = 30;
    Step();
    EXPECT_NEAR(child.transform().local_euler_angles().x, 30, 1e-3f);
}

// ---- the panel ----

TEST_F(MapCamera, PanelMarginsKeepTapsNearTheBottomAndTopOffTheMap) {
    // 1920 x 1080: the margins of 0.024 x (1920 + 1080) are 72 pixels.
    struct Case {
        engine::Vec2 point;
        bool free;
    };
    // The margin lines themselves are blocked: 72 and 1080 - 72 = 1008 fail, while 73 and 1007
    // pass. The sides have no margin by default, so x = 1 and x = 1919 are free.
    const Case cases[] = {
        {{960, 72}, false},  {{960, 73}, true}, {{960, 1008}, false},
        {{960, 1007}, true}, {{1, 540}, true},  {{1919, 540}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(panel.CanPress(c.point), c.free);
    }
    // The first pair sets the side margins, the second the bottom and top ones. Both replace the
    // defaults, so x = 400 becomes blocked and y = 10 free until ReSetTouchLimit swaps them back.
    panel.SetTouchLimit({0.25f, 0.25f}, {0, 0});
    EXPECT_FALSE(panel.CanPress({400, 540}));
    EXPECT_TRUE(panel.CanPress({960, 10}));
    panel.ReSetTouchLimit();
    EXPECT_TRUE(panel.CanPress({400, 540}));
    EXPECT_FALSE(panel.CanPress({960, 10}));
}

TEST_F(MapCamera, HelpOverlayAndHeldPanelButtonsBlockTheWholeScreen) {
    gui_button_ui& button = world->create_object("Zoom").add_component<gui_button_ui>();
    // The empty handle comes first on purpose: it has to be skipped, and the search must go on to
    // the real button.
    panel.ignore_elements = {engine::Handle<gui_button_ui>{}, engine::handle_of(&button)};
    EXPECT_TRUE(panel.CanPress({960, 540}));
    button.pressed = true;
    EXPECT_FALSE(panel.CanPress({960, 540}));
    button.pressed = false;
    windows.help = true;
    EXPECT_FALSE(panel.CanPress({960, 540}));
}

// The tips stand in the order of the EnumInputHelp values, because ExpectShown compares a tip's
// position with the enum cast to int; a new tip must keep to that order.
class MapTips : public MapCamera {
protected:
    std::vector<engine::GameObject*> tips;

    MapTips() {
        for (const char* name : {"TipNone", "TipZoom", "TipRotate"}) {
            engine::GameObject& tip = world->create_object(name);
            panel.rect_transform_help.push_back(
                engine::handle_of(&tip.add_component<engine::RectTransform>()));
            tips.push_back(&tip);
        }
    }
    void ExpectShown(EnumInputHelp help) {
        EXPECT_EQ(panel.current_help, help);
        for (std::size_t i = 0; i < tips.size(); ++i) {
            EXPECT_EQ(tips[i]->active_self(), static_cast<int>(i) == static_cast<int>(help)) << i;
        }
    }
};

TEST_F(MapTips, ZoomTipThenTiltTipThenNoneForGood) {
    rig.distance = 50;
    // 60 x 0.02 = 1.2 s, safely past the loading delay.
    Step(60);  // the tips load 1 s after the start
    ExpectShown(EnumInputHelp::Zoom);
    EXPECT_FLOAT_EQ(panel.help_zoom, 50);
    rig.distance = 70;  // by exactly 20: not yet
    Step();
    ExpectShown(EnumInputHelp::Zoom);
    // Now 21 away from the 50 recorded in help_zoom, which completes the zoom tip and stores
    // progress 1.
    rig.distance = 71;
    Step();
    ExpectShown(EnumInputHelp::Rotate);
    EXPECT_EQ(world->settings().get_int("InputHelp"), 1);
    // The tilt is counted from 45, so this is a change of 21 degrees.
    rig.SetAngle(66);
    Step();
    ExpectShown(EnumInputHelp::None);
    EXPECT_EQ(world->settings().get_int("InputHelp"), 2);
}

TEST_F(MapTips, StoredProgressPicksTheTipAtTheStart) {
    struct Case {
        int stored;
        EnumInputHelp shown;
    };
    for (const Case& c : {Case{1, EnumInputHelp::Rotate}, Case{2, EnumInputHelp::None}}) {
        SCOPED_TRACE(c.stored);
        panel.current_help = EnumInputHelp::None;
        world->settings().set_int("InputHelp", c.stored);
        // Called directly, without waiting for the delay, so the setting has to be written first.
        panel.LoadHelp();
        EXPECT_EQ(panel.current_help, c.shown);
    }
    EXPECT_FLOAT_EQ(panel.help_rotate, 45);
}

}  // namespace
