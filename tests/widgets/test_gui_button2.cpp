// Touch button: press types, drags, scroll cancel, blocking buttons, the enable
// delay and when windows see a firing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/functions.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/platform_services.h"
#include "support/world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_scroll_window.h"

namespace {

// The headless screen is 1920 × 1080; a button at (0.5, 0.5) scaled (0.1, 0.1)
// covers GUI pixels (960, 540) to (1152, 648).
constexpr float kScreenH = 1080;
// Both points are in GUI pixels with y down and must go through touch() before being fed. kInside
// leaves 152 px to the button's right edge, room for the drags below.
const engine::Vec2 kInside{1000, 580};
const engine::Vec2 kOutside{100, 100};

// Touches arrive with y up.
engine::Vec2 touch(engine::Vec2 gui) {
    // The flip turns y = 580 into 1080 - 580 = 500.
    return {gui.x, kScreenH - gui.y};
}

// The position is a fraction of the screen: {0.1, 0.1} puts the corner at (192, 108), and the size
// is then 192 × 108 px.
gui_button2& make_button(engine::Engine& e, EnumButtonPressType type, engine::Vec3 at = {0.5f, 0.5f, 0}) {
    engine::GameObject& o = e.create_object("Button");
    o.transform().set_local_position(at);
    o.transform().set_local_scale({0.1f, 0.1f, 1});
    auto& b = o.add_component<gui_button2>();
    b.pressed_type = type;
    return b;
}

// Copy of the two flags after one step, needed because the next step overwrites them.
struct Frame {
    bool pressed;
    bool down_pressed;
};

// A window's per-frame step: notes the frames in which it sees the button fire.
class ProbeWindow : public engine::Component {
public:
    engine::Handle<gui_button2> button;
    // Frame numbers, not a counter, so a test can check both when the firing was seen and that it
    // was seen once.
    std::vector<std::int64_t> seen;
    void on_update() override {
        if (button && button->down_pressed) {
            seen.push_back(engine().time().frame_count);
        }
    }
};

// Stands in for the scroll window's tap filter, run before the buttons test touches.
class ScrollFilter : public engine::Component {
public:
    engine::Handle<gui_scroll_window> window;
    // Called for what it does with update_scroll; no result is used. The handle is followed
    // without a test, so window must be set before the first step.
    void on_update() override { Functions::CanPress(window->update_scroll); }
};

// Runs each press type through touch began, held and ended, then one idle frame. Sound and
// clipboard copy must go with the firing and not with pressed, which is true in all three frames
// whatever the type.
TEST(GuiButton2, PressTypesFireOnReleaseOnPressOrNever) {
    struct Case {
        EnumButtonPressType type;
        bool fires[3];  // touch began, held, ended
    };
    const Case cases[] = {
        {EnumButtonPressType::pressed_up, {false, false, true}},
        {EnumButtonPressType::pressed_down, {true, false, false}},
        {EnumButtonPressType::pressed, {false, false, false}},
    };
    for (const Case& c : cases) {
        // A new world per case keeps the sound count and the clipboard of one type from leaking
        // into the next.
        testing_support::World world;
        auto& b = make_button(*world, c.type);
        b.text_copy = "copied";
        auto& sound = b.object().add_component<engine::AudioSource>();
        // A sound played on start would add a Play event and spoil the count.
        sound.play_on_awake = false;
        sound.clip = "click";
        auto& input = world->service<engine::Input>();
        world.step();

        input.feed_touch_down(1, touch(kInside));
        world.step();
        const Frame began{b.pressed, b.down_pressed};
        world.step();
        const Frame held{b.pressed, b.down_pressed};
        input.feed_touch_up(1, touch(kInside));
        world.step();
        const Frame ended{b.pressed, b.down_pressed};

        const Frame frames[] = {began, held, ended};
        int fired = 0;
        for (int i = 0; i < 3; ++i) {
            // pressed still holds in the frame of the release and drops one frame later, so a
            // release can be seen with both flags set.
            EXPECT_TRUE(frames[i].pressed) << static_cast<int>(c.type) << " frame " << i;
            EXPECT_EQ(frames[i].down_pressed, c.fires[i]) << static_cast<int>(c.type) << " frame " << i;
            fired += c.fires[i] ? 1 : 0;
        }
        world.step();
        EXPECT_FALSE(b.pressed);
        EXPECT_FALSE(b.down_pressed);
        EXPECT_EQ(world->service<engine::Audio>().count(engine::SoundEvent::Kind::Play, "click"), fired);
        EXPECT_EQ(world->service<engine::Platform>().clipboard_text(), fired ? "copied" : "");
    }
}

// What counts for a release is where the finger is at that moment, provided the touch began on the
// button. Leaving drops pressed but does not end the button's claim on the touch.
TEST(GuiButton2, ReleaseFiresAfterTheFingerLeftAndCameBackButNotOutside) {
    testing_support::World world;
    auto& b = make_button(*world, EnumButtonPressType::pressed_up);
    auto& input = world->service<engine::Input>();
    world.step();

    input.feed_touch_down(1, touch(kInside));
    world.step();
    input.feed_touch_move(1, touch(kOutside));
    world.step();
    EXPECT_FALSE(b.pressed);
    input.feed_touch_move(1, touch(kInside));
    world.step();
    input.feed_touch_up(1, touch(kInside));
    world.step();
    EXPECT_TRUE(b.down_pressed);

    input.feed_touch_down(2, touch(kInside));
    world.step();
    input.feed_touch_move(2, touch(kOutside));
    world.step();
    input.feed_touch_up(2, touch(kOutside));
    world.step();
    EXPECT_FALSE(b.down_pressed);
    EXPECT_FALSE(b.pressed);
}

TEST(GuiButton2, DragOfTheScrollWindowCancelsTheRelease) {
    struct Case {
        float drag;  // pixels, within the button
        bool fires;
    };
    // The limit of the drag lies between 20 and 40 px. Even the longer one ends at x = 1040, still
    // on the button, so leaving its area cannot be what stops the firing.
    for (const Case c : {Case{20, true}, Case{40, false}}) {
        testing_support::World world;
        auto& scroll = world->create_object("Scroll").add_component<gui_scroll_window>();
        world->create_object("Filter").add_component<ScrollFilter>().window = engine::handle_of(&scroll);
        auto& b = make_button(*world, EnumButtonPressType::pressed_up);
        b.scroll_window = engine::handle_of(&scroll);
        auto& input = world->service<engine::Input>();
        world.step();

        input.feed_touch_down(1, touch(kInside));
        world.step();
        const engine::Vec2 dragged = kInside + engine::Vec2{c.drag, 0};
        input.feed_touch_move(1, touch(dragged));
        world.step();
        input.feed_touch_up(1, touch(dragged));
        world.step();
        EXPECT_EQ(b.down_pressed, c.fires) << c.drag;
        EXPECT_EQ(b.touched, c.fires) << c.drag;
    }
}

TEST(GuiButton2, APressedBlockingButtonSilencesTheOther) {
    testing_support::World world;
    auto& blocker = make_button(*world, EnumButtonPressType::pressed_up, {0.1f, 0.1f, 0});
    auto& b = make_button(*world, EnumButtonPressType::pressed_down);
    // The block works in one direction: b checks the blocker, while the blocker knows nothing of
    // b.
    b.can_press_buttons.push_back(engine::handle_of(&blocker));
    auto& input = world->service<engine::Input>();
    world.step();

    // Just inside the blocker, whose corner is at (192, 108).
    const engine::Vec2 on_blocker{200, 120};
    input.feed_touch_down(2, touch(on_blocker));
    world.step();
    input.feed_touch_down(1, touch(kInside));
    world.step();
    EXPECT_TRUE(blocker.pressed);
    EXPECT_FALSE(b.pressed);
    EXPECT_FALSE(b.down_pressed);
    world.step();
    EXPECT_FALSE(b.pressed);

    input.feed_touch_up(2, touch(on_blocker));
    // Two frames are needed: in the frame of the release the blocker still reports pressed, and
    // only the one after it finds the way free.
    world.step(2);
    EXPECT_TRUE(b.pressed);
    EXPECT_FALSE(b.down_pressed);  // the held touch began while blocked
}

TEST(GuiButton2, EnableDelayRunsInRealTimeUnderTimeScaleZero) {
    testing_support::World world;
    engine::GameObject& window = world->create_object("Window");
    // The button is added under an inactive window, so its enable delay starts at set_active(true)
    // below and not during setup.
    window.set_active(false);
    engine::GameObject& o = world->create_object("Button", &window);
    o.transform().set_local_position({0.5f, 0.5f, 0});
    o.transform().set_local_scale({0.1f, 0.1f, 1});
    auto& b = o.add_component<gui_button2>();
    b.pressed_type = EnumButtonPressType::pressed_down;
    auto& input = world->service<engine::Input>();
    world.step();

    // Scaled time now stands still; a delay counted in it would never end and a paused game's menu
    // would stay dead.
    world->set_time_scale(0);
    window.set_active(true);
    EXPECT_FALSE(b.can_press);
    input.feed_touch_down(1, touch(kInside));
    world.step(2, 0.004f);  // 0.008 s of real time
    EXPECT_FALSE(b.pressed);
    EXPECT_FALSE(b.down_pressed);
    // The third frame brings the total to 0.012 s, so the delay ends somewhere between 0.008 and
    // 0.012 s.
    world.step(1, 0.004f);
    EXPECT_TRUE(b.can_press);
    EXPECT_TRUE(b.pressed);
    EXPECT_FALSE(b.down_pressed);  // the touch began during the delay
}

// A window's update runs before the button tests its touches, so a firing is noticed one frame
// later. The flag must last exactly that long: cleared sooner it would be missed, cleared later it
// would be handled twice.
TEST(GuiButton2, AWindowSeesDownPressedInExactlyTheFrameAfterTheFiring) {
    for (auto type : {EnumButtonPressType::pressed_up, EnumButtonPressType::pressed_down}) {
        testing_support::World world;
        auto& probe = world->create_object("Window").add_component<ProbeWindow>();
        auto& b = make_button(*world, type);
        probe.button = engine::handle_of(&b);
        auto& input = world->service<engine::Input>();
        world.step();

        input.feed_touch_down(1, touch(kInside));
        world.step();
        const std::int64_t began = world->time().frame_count;
        world.step();
        input.feed_touch_up(1, touch(kInside));
        world.step();
        const std::int64_t ended = world->time().frame_count;
        // Spare frames in which a flag that stayed set would add further entries to seen.
        world.step(3);
        const std::int64_t fired = type == EnumButtonPressType::pressed_up ? ended : began;
        // Comparing the whole list demands a single sighting: for pressed_up in frame ended + 1,
        // for pressed_down in began + 1.
        EXPECT_EQ(probe.seen, std::vector<std::int64_t>{fired + 1}) << static_cast<int>(type);
    }
}

}  // namespace
