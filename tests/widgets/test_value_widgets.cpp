// Bars, sliders and toggles: fill geometry, whole-step slider values, taps that
// flip a toggle and drags that do not.
#include <gtest/gtest.h>

#include "data/functions.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "support/world.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_scroll_window.h"
#include "widgets/gui_tumbler.h"

namespace {

constexpr float kScreenH = 1080;  // headless screen 1920 × 1080

// Widget rects measure y from the top of the screen while fed touches measure it from the bottom,
// so this flips y and keeps x. GUI point (1000, 560) is fed as (1000, 520). The height is a
// constant, so the result holds only while the screen stays 1080 high.
engine::Vec2 touch(engine::Vec2 gui) {
    return {gui.x, kScreenH - gui.y};
}

// Stands in for the scroll window's tap filter, run before the widgets test touches.
class ScrollFilter : public engine::Component {
public:
    // Must be assigned before the first step, because on_update dereferences it without a check.
    engine::Handle<gui_scroll_window> window;
    void on_update() override { Functions::CanPress(window->update_scroll); }
};

}  // namespace

TEST(GuiBar, FillFollowsValueWithinInsetsAndNeverLeavesTheBar) {
    struct Case {
        float value;
        float fill_width;
    };
    // A 200 × 50 bar with bar_scale (10, 20): insets of 20 left and right, 10 top and bottom.
    const Case cases[] = {{50, 80}, {100, 160}, {150, 160}, {-10, 0}};
    // A new world per case keeps one bar's state out of the next. The inner width is 200 - 2 × 20
    // = 160 and the value acts as a percentage of it: 50 gives 80, while 150 stops at 160 and -10
    // at 0.
    for (const Case& c : cases) {
        testing_support::World world;
        engine::GameObject& o = world->create_object("Bar");
        o.transform().set_local_position({0.25f, 0.5f, 0});
        // With a scale of zero the size comes from pixel_size, while the position is still a
        // fraction of the screen: 0.25 × 1920 = 480 and 0.5 × 1080 = 540.
        o.transform().set_local_scale({0, 0, 1});
        auto& bar = o.add_component<gui_bar>();
        bar.pixel_size = {200, 50};
        // The first number is the vertical inset and the second the horizontal one, so the fill
        // starts at (480 + 20, 540 + 10) and is 50 - 2 × 10 = 30 high.
        bar.bar_scale = {10, 20};
        bar.count_1 = c.value;
        world.step();
        EXPECT_EQ(bar.rect, engine::Rect(480, 540, 200, 50)) << c.value;
        EXPECT_EQ(bar.rect1, engine::Rect(500, 550, c.fill_width, 30)) << c.value;
    }
}

TEST(GuiSlider, ValueIsTruncatedThenKeptInRange) {
    struct Case {
        float raw;
        int min, max, value;
    };
    // Truncation goes toward zero, not down: -3.8 becomes -3 and -0.5 becomes 0. The range is
    // applied as well, so 12.3 ends at 10.
    const Case cases[] = {
        {4.7f, 0, 10, 4}, {-0.5f, 0, 10, 0}, {12.3f, 0, 10, 10}, {-3.8f, -5, 5, -3}, {-7.0f, -5, 5, -5}};
    for (const Case& c : cases) {
        EXPECT_EQ(gui_slider::StepValue(c.raw, c.min, c.max), c.value) << c.raw;
    }

    testing_support::World world;
    engine::GameObject& o = world->create_object("Slider");
    o.transform().set_local_position({0.1f, 0.1f, 0});
    o.transform().set_local_scale({0.3f, 0.05f, 1});
    auto& slider = o.add_component<gui_slider>();
    // The maximum is left at its default, which the check below shows to be 100.
    slider.value = 150;  // written out of range by a window
    world.step();
    EXPECT_EQ(slider.value, 100);
    // The limits are applied again on a later step without any touch, so raising min is enough to
    // pull 5 up to 20.
    slider.min = 20;
    slider.value = 5;
    world.step();
    EXPECT_EQ(slider.value, 20);
}

TEST(GuiTumbler, FlipsOnReleaseUnlessTheScrollWindowIsDragging) {
    struct Case {
        float drag;  // pixels, within the toggle
        bool flips;
    };
    // Drags of 0 and 20 pixels still count as taps and 40 does not. Even the longest ends at x
    // 1040, inside the toggle's 960 to 1344, so leaving the toggle cannot be what cancels the
    // flip.
    for (const Case c : {Case{0, true}, Case{20, true}, Case{40, false}}) {
        testing_support::World world;
        auto& scroll = world->create_object("Scroll").add_component<gui_scroll_window>();
        // Created ahead of the toggle, in keeping with the rule that the filter runs before
        // widgets test touches.
        world->create_object("Filter").add_component<ScrollFilter>().window = engine::handle_of(&scroll);
        engine::GameObject& o = world->create_object("Toggle");
        o.transform().set_local_position({0.5f, 0.5f, 0});
        o.transform().set_local_scale({0.2f, 0.05f, 1});  // 384 × 54 pixels
        auto& t = o.add_component<gui_tumbler>();
        t.scroll_window = engine::handle_of(&scroll);
        auto& input = world->service<engine::Input>();
        world.step();
        // The box is a square as wide as the toggle is high, set against the right edge: it starts
        // at x 1290. The touch at x 1000 misses it, so the flip shows that the rest of the toggle
        // takes taps too.
        EXPECT_EQ(t.rect_box, engine::Rect(960 + 384 - 54, 540, 54, 54));

        const engine::Vec2 at{1000, 560};
        // Down, move and up each get their own step, so the toggle meets each phase in a separate
        // frame.
        input.feed_touch_down(1, touch(at));
        world.step();
        EXPECT_FALSE(t.pressed);
        const engine::Vec2 dragged = at + engine::Vec2{c.drag, 0};
        input.feed_touch_move(1, touch(dragged));
        world.step();
        input.feed_touch_up(1, touch(dragged));
        world.step();
        EXPECT_EQ(t.pressed, c.flips) << c.drag;
        EXPECT_EQ(t.down_pressed, c.flips) << c.drag;
        world.step();
        EXPECT_FALSE(t.down_pressed);  // lives one frame
        EXPECT_EQ(t.pressed, c.flips);
    }
}

TEST(GuiTumblerNew, OnlyATouchThatBeginsOnItFlipsTheLock) {
    testing_support::World world;
    engine::GameObject& o = world->create_object("Lock");
    o.transform().set_local_position({0.5f, 0.5f, 0});
    o.transform().set_local_scale({0.2f, 0.05f, 1});
    auto& t = o.add_component<gui_tumbler_new>();
    auto& input = world->service<engine::Input>();
    world.step();

    // This touch starts outside the lock, slides onto it and is released there, which must leave
    // it unlocked.
    input.feed_touch_down(1, touch({100, 100}));
    world.step();
    input.feed_touch_move(1, touch({1000, 560}));
    world.step();
    input.feed_touch_up(1, touch({1000, 560}));
    world.step();
    EXPECT_FALSE(t.locked);

    input.feed_touch_down(2, touch({1000, 560}));
    // Unlike gui_tumbler, this one flips on the touch down, with no release needed.
    world.step();
    EXPECT_TRUE(t.locked);
    EXPECT_TRUE(t.down_pressed);
    // The finger is still down here: a held touch neither repeats the one-frame flag nor flips the
    // lock back.
    world.step();
    EXPECT_FALSE(t.down_pressed);
    EXPECT_TRUE(t.locked);

    // Disabling also clears the lock, so a locked state does not outlast it.
    t.EnabledFalse();
    EXPECT_FALSE(t.locked);
    EXPECT_FALSE(t.enabled());
}
