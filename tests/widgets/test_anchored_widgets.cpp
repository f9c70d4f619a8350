// Anchored button taps, text entry limit, message-list clear button, the hint
// button's memory across runs, slide-in offsets, the wobble burst and the drop-down.
#include <gtest/gtest.h>

#include <string>

#include "engine/input.h"
#include "engine/platform_services.h"
#include "support/world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_animation.h"
#include "widgets/gui_button_variants.h"
#include "widgets/gui_drop_down.h"
#include "widgets/gui_mobile_label.h"
#include "widgets/gui_new_button.h"
#include "widgets/gui_scroll_window.h"
#include "widgets/gui_text_lists.h"

namespace {

// Headless screen 1920 × 1080. A widget at (0.5, 0.5) scaled (0.1, 0.1) covers GUI
// pixels (960, 540) to (1152, 648) with the default anchors and scales.
constexpr float kScreenH = 1080;
// Relative to that default rectangle, kInside lies 40 pixels in from the left and top edges, while
// kOutside misses it on both axes.
const engine::Vec2 kInside{1000, 580};
const engine::Vec2 kOutside{100, 100};

// Touches are fed with y pointing up while GUI rectangles have y pointing down, so y is mirrored:
// GUI (1000, 580) becomes touch (1000, 500).
engine::Vec2 touch(engine::Vec2 gui) {
    return {gui.x, kScreenH - gui.y};
}

// The transform is set before the component is added, so the widget never exists at another place.
// The rectangle itself is known only after a step, which is why callers step once before they
// touch anything.
template <class T>
T& place(engine::Engine& e, const char* name, engine::Vec3 at = {0.5f, 0.5f, 0},
         engine::Vec3 scale = {0.1f, 0.1f, 1}) {
    engine::GameObject& o = e.create_object(name);
    o.transform().set_local_position(at);
    o.transform().set_local_scale(scale);
    return o.add_component<T>();
}

// Down and up go into separate frames so that the widget sees the touch begin before it sees it
// lift. On return the release frame has just run, so one-frame results such as down_pressed can
// still be read.
void tap(testing_support::World& world, engine::Vec2 gui, int finger = 1) {
    auto& input = world->service<engine::Input>();
    input.feed_touch_down(finger, touch(gui));
    world.step();
    input.feed_touch_up(finger, touch(gui));
    world.step();
}

TEST(AnchoredButton, FiresOnReleaseOfATouchThatBeganInsideAndNeverDuringAScrollDrag) {
    testing_support::World world;
    auto& b = place<gui_new_button>(*world, "Button");
    int invoked = 0;
    b.event_down_pressed.add_listener([&] { ++invoked; });
    auto& input = world->service<engine::Input>();
    world.step();
    // 0.5 × 1920 and 0.5 × 1080 give the corner, 0.1 × 1920 and 0.1 × 1080 the size.
    EXPECT_EQ(b.rect, (engine::Rect{960, 540, 192, 108}));

    input.feed_touch_down(1, touch(kInside));
    world.step();
    // On this button pressed means a finger is holding it, while down_pressed reports the finished
    // tap and lasts for a single frame after the release.
    EXPECT_TRUE(b.pressed);
    EXPECT_FALSE(b.down_pressed);
    input.feed_touch_up(1, touch(kInside));
    world.step();
    EXPECT_TRUE(b.down_pressed);
    EXPECT_EQ(invoked, 1);
    world.step();
    EXPECT_FALSE(b.down_pressed);

    // Began outside, slid in and lifted: no tap.
    input.feed_touch_down(2, touch(kOutside));
    world.step();
    input.feed_touch_move(2, touch(kInside));
    world.step();
    input.feed_touch_up(2, touch(kInside));
    world.step();
    EXPECT_FALSE(b.down_pressed);

    // The container reports a drag while the finger is down: its release is no tap.
    auto& scroll = world->create_object("Scroll").add_component<gui_scroll_window>();
    scroll.set_enabled(false);  // keeps the drag state as set here
    b.scroll_window = engine::handle_of(&scroll);
    input.feed_touch_down(3, touch(kInside));
    world.step();
    scroll.update_scroll.can_press = false;
    input.feed_touch_move(3, touch(kInside + engine::Vec2{5, 0}));
    world.step();
    EXPECT_TRUE(b.pressed);
    // Pressing is allowed again before the finger lifts, so the button cannot just look at
    // can_press on release: it has to remember that a drag happened during this touch.
    scroll.update_scroll.can_press = true;
    input.feed_touch_up(3, touch(kInside));
    world.step();
    EXPECT_FALSE(b.down_pressed);
    // Still the one call from the first tap; neither the slide-in nor the drag raised the event.
    EXPECT_EQ(invoked, 1);
}

TEST(TextEntry, KeepsAtMostMaxSymbolsAndIgnoresTypingWhenNotEditable) {
    for (bool edit : {true, false}) {
        SCOPED_TRACE(edit);
        testing_support::World world;
        auto& field = place<gui_mobile_label>(*world, "Name", {0, 0, 0}, {0.2f, 0.1f, 1});
        field.gui_style = engine::GuiStyle{};
        field.edit = edit;
        field.text = edit ? "" : "Preset";
        world.step();
        // The field covers 384 × 108 pixels from the top left corner, so (10, 10) falls inside it.
        // The tap comes before the typing in both modes, so that edit is the only difference.
        tap(world, {10, 10});
        // 25 letters are fed and the first 20, up to "t", are kept; the surplus is cut from the
        // end and the text is not refused as a whole.
        world->service<engine::Input>().feed_text("abcdefghijklmnopqrstuvwxy");
        world.step();
        EXPECT_EQ(field.text, edit ? "abcdefghijklmnopqrst" : "Preset");
    }
}

TEST(MessageList, ClearButtonEmptiesTheListAndHidesListAndButton) {
    testing_support::World world;
    auto& info = place<gui_info>(*world, "Info", {0.1f, 0.1f, 0}, {0.3f, 0.3f, 1});
    auto& clear = place<gui_new_button>(*world, "Clear");
    info.button_clear = engine::handle_of(&clear);
    info.element = {ClassGLS{"one", "", engine::Color::white()}, ClassGLS{"two", "", engine::Color::white()}};
    world.step();
    tap(world, kInside);
    world.step();  // the list steps before the button, so it sees the tap a frame later
    EXPECT_TRUE(info.element.empty());
    EXPECT_FALSE(info.enabled());
    EXPECT_FALSE(clear.enabled());
    EXPECT_FALSE(clear.down_pressed);  // the list took the tap
}

TEST(HelpButton, IsHiddenForGoodAfterOneTapAlsoAfterARestart) {
    // Both worlds share this directory, and the inner block closes the first before the second
    // opens, as a restart would.
    const auto data = testing_support::fresh_temp_dir("help");
    {
        testing_support::World world(1, data);
        auto& help = place<gui_button_help>(*world, "Hint");
        help.save_button_pressed = "_shop";
        world.step();
        // has_pressed reads the other way round from its name: it is true while the hint is still
        // to be tapped and false once that is done.
        EXPECT_TRUE(help.has_pressed);
        tap(world, kInside);
        EXPECT_FALSE(help.has_pressed);
        // The settings key is the object's name followed by save_button_pressed, so renaming the
        // object would bring a dismissed hint back.
        EXPECT_EQ(world->settings().get_int("Hint_shop"), 1);
        world->settings().save();
    }
    testing_support::World again(1, data);
    auto& help = place<gui_button_help>(*again, "Hint");
    // The suffix is part of the key, so it must be set before the first step, in which the stored
    // tap is looked up.
    help.save_button_pressed = "_shop";
    again.step();
    EXPECT_FALSE(help.has_pressed);
}

TEST(HelpButton, BlinksInHalfSecondPhases) {
    testing_support::World world;
    auto& help = place<gui_button_help>(*world, "Hint");
    // The samples fall at 0.3, 0.6 and 1.2 s, in the first, second and third half second: hidden,
    // shown, hidden.
    world.step(1, 0.3f);
    EXPECT_FALSE(help.draw);
    world.step(1, 0.3f);
    EXPECT_TRUE(help.draw);
    world.step(2, 0.3f);
    EXPECT_FALSE(help.draw);
}

TEST(LinkButton, OpensOnlyWebAddresses) {
    struct Case {
        const char* link;
        bool web;
    };
    // The scheme is matched without regard to case, other schemes are refused, and a web scheme
    // alone is not enough: a space in the address or an empty link fails too.
    const Case cases[] = {
        {"https://example.org/game", true}, {"HTTP://example.org", true}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},     {"https://a b", false},       {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(gui_button_link::IsWebLink(c.link), c.web) << c.link;
    }
}

TEST(SlideIn, OffsetsGrowByStepAndTheButtonsReturn) {
    testing_support::World world;
    auto& anim = world->create_object("Menu").add_component<gui_button_animation>();
    anim.type = gui_button_animation::EnumBA::left;
    for (int k = 0; k < 3; ++k) {
        engine::GameObject& b = world->create_object("B" + std::to_string(k));
        b.transform().set_position({0, static_cast<float>(k), 0});
        anim.button.push_back(b.handle());
    }
    // A step of zero length lets the component record its positions before any time moves the
    // buttons.
    world.step(1, 0);
    ASSERT_EQ(anim.button_end_position.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // Each button is set off half a unit further than the one before: -0.5, -1, -1.5.
        EXPECT_FLOAT_EQ(anim.button_end_position[k].x, -0.5f * (k + 1));
        EXPECT_FLOAT_EQ(anim.button_start_position[k].x, 0);
    }
    EXPECT_FLOAT_EQ(anim.temp_speed, 10);
    world.step(30, 0.1f);  // a fraction capped at 1 lands them on their places
    EXPECT_NEAR(anim.button[2]->transform().position().x, 0, 1e-4);
    anim.Animate(false);
    // Sliding out runs at a third of the speed used for sliding in.
    EXPECT_FLOAT_EQ(anim.temp_speed, 10.0f / 3);
}

TEST(Wobble, BurstIsLeftRightLeftThenRestAndPause) {
    testing_support::World world;
    auto& button = place<gui_button2>(*world, "Button");
    auto& wobble = button.object().add_component<gui_button_animation2>();
    wobble.button = engine::handle_of(&button);
    wobble.rotate_angle = {-10, 10};
    wobble.condition = EnumRBCondition::left;
    std::vector<EnumRBCondition> seen{wobble.condition};
    // The frame limit, 4 s in all, makes a wobble that gets stuck fail on the comparison below
    // instead of looping forever. The state is sampled once a frame, so the step must stay shorter
    // than the briefest state.
    for (int i = 0; i < 400 && seen.size() < 6; ++i) {
        world.step(1, 0.01f);
        if (wobble.condition != seen.back()) {
            seen.push_back(wobble.condition);
        }
    }
    // Three swings, the return to rest, the pause, and then the first swing of the next burst, by
    // which time r_count is back at 0.
    const std::vector<EnumRBCondition> expected{EnumRBCondition::left, EnumRBCondition::right,
                                                EnumRBCondition::left, EnumRBCondition::normal,
                                                EnumRBCondition::none, EnumRBCondition::left};
    EXPECT_EQ(seen, expected);
    EXPECT_FLOAT_EQ(wobble.r_count, 0);
}

TEST(DropDown, NoneEntryYieldsMinusOneAndOpeningHidesTheListedObjects) {
    testing_support::World world;
    auto& drop = place<gui_drop_down>(*world, "Clans", {0.5f, 0.5f, 0}, {0.3f, 0.3f, 1});
    drop.scale = {3, 0};
    drop.none = true;
    drop.names = {"Ravens", "Wolves", "Stags"};
    engine::GameObject& hidden = world->create_object("Behind");
    drop.deactivate_elements.push_back(hidden.handle());
    world.step();
    // Closed box (0.1 W × 0.1 H) at (960, 540).
    tap(world, {970, 550});
    EXPECT_TRUE(drop.open);
    // Opening hides the listed object, and choosing an entry, even the empty one, must show it
    // again.
    EXPECT_FALSE(hidden.active_self());
    tap(world, {970, 550});  // the no-choice entry over the closed box
    EXPECT_FALSE(drop.open);
    EXPECT_EQ(drop.select_index, -1);
    EXPECT_TRUE(hidden.active_self());
}

TEST(DropDown, SevenNamesInThreeColumnsGiveAFractionalRowCount) {
    testing_support::World world;
    auto& drop = place<gui_drop_down>(*world, "Pick");
    drop.scale = {3, 0};
    drop.names = {"a", "b", "c", "d", "e", "f", "g"};
    drop.select_index = 9;  // past the end: the closed box must not read past the names
    world.step();
    // Names divided by columns, 7 / 3, is kept as 2.333 and not rounded up to three rows.
    EXPECT_NEAR(drop.scale.y, 7.0f / 3, 1e-5);
}

}  // namespace
