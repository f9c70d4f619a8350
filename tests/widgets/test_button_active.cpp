// The toggle button: each touch that begins on it flips its state once.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "support/world.h"
#include "widgets/gui_button_variants.h"

namespace {

// The widget has to step once before its rectangle can be used to place the touches. Here pressed
// is the lasting on/off state, while down_pressed marks only the frame in which a touch flips it.
TEST(GuiButtonActive, EachTouchBeginningOnItFlipsItOnce) {
    testing_support::World world;
    auto& o = world->create_object("Toggle");
    o.transform().set_local_position({0.5f, 0.5f, 0});
    o.transform().set_local_scale({0.1f, 0.1f, 1});
    auto& t = o.add_component<gui_button_active>();
    t.center = true;
    world.step();
    // With no width the inside and outside points would coincide, and the checks below would mean
    // nothing.
    ASSERT_GT(t.rect.width, 0);
    const engine::Vec2 inside{t.rect.x + t.rect.width / 2, 1080 - (t.rect.y + t.rect.height / 2)};
    // Three widths from the left edge is two widths beyond the right one, at the same height.
    const engine::Vec2 outside{t.rect.x + t.rect.width * 3, 1080 - (t.rect.y + t.rect.height / 2)};
    auto& input = world->service<engine::Input>();

    input.feed_touch_down(1, inside);
    world.step();
    EXPECT_TRUE(t.pressed);
    EXPECT_TRUE(t.down_pressed);
    world.step(3);  // a resting finger flips it no further
    EXPECT_TRUE(t.pressed);
    EXPECT_FALSE(t.down_pressed);
    input.feed_touch_up(1, inside);
    world.step(2);
    EXPECT_TRUE(t.pressed) << "lifting the finger changes nothing";

    input.feed_touch_down(2, outside);
    world.step();
    EXPECT_TRUE(t.pressed) << "a touch beside it";
    input.feed_touch_up(2, outside);
    world.step(2);

    input.feed_touch_down(3, inside);
    world.step();
    EXPECT_FALSE(t.pressed) << "the second touch switches it back";
    // The mark reports a flip in either direction, so it is set when switching off too.
    EXPECT_TRUE(t.down_pressed);
}

}  // namespace
