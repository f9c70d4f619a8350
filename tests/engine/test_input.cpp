// Input step: touch order and phases, the mouse as finger 0, keys and named axes.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/log.h"
#include "support/world.h"

namespace {

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;

class InputTest : public ::testing::Test {
protected:
    testing_support::World world;
    Input& input = world->service<Input>();

    // Pairs in the order of the touch list, so one comparison covers the number of touches, their
    // order and their phases.
    std::vector<std::pair<int, TouchPhase>> reported() const {
        std::vector<std::pair<int, TouchPhase>> out;
        for (const engine::Touch& t : input.touches()) {
            out.emplace_back(t.finger_id, t.phase);
        }
        return out;
    }
};

TEST_F(InputTest, TouchesStayInBeganOrderAndAnEndedTouchShowsForOneFrame) {
    input.feed_touch_down(5, {10, 10});
    world.step();
    input.feed_touch_down(2, {50, 50});
    world.step();
    using P = std::vector<std::pair<int, TouchPhase>>;
    // Finger 5 went down a frame earlier and stays ahead of 2: the time of the press orders the
    // list, not the id.
    EXPECT_EQ(reported(), (P{{5, TouchPhase::Stationary}, {2, TouchPhase::Began}}));

    // Both events fall in one frame. Finger 2 goes from (50, 50) to (60, 45), a delta of (10, -5);
    // the place given with the up event becomes finger 5's last position.
    input.feed_touch_move(2, {60, 45});
    input.feed_touch_up(5, {12, 10});
    world.step();
    EXPECT_EQ(reported(), (P{{5, TouchPhase::Ended}, {2, TouchPhase::Moved}}));
    EXPECT_EQ(input.find_touch(2)->delta_position, Vec2(10, -5));
    EXPECT_EQ(input.find_touch(5)->position, Vec2(12, 10));

    world.step();
    EXPECT_EQ(reported(), (P{{2, TouchPhase::Stationary}}));
    EXPECT_EQ(input.find_touch(2)->delta_position, Vec2(0, 0));
}

TEST_F(InputTest, ATapBetweenTwoFramesIsStillSeenBeganThenEnded) {
    // Down, up and a second down of the same finger all before one frame.
    input.feed_touch_down(0, {5, 5});
    input.feed_touch_up(0, {5, 5});
    input.feed_touch_down(0, {9, 9});
    using P = std::vector<std::pair<int, TouchPhase>>;
    // A finger shows one phase per frame, so the three events queued above are spread over three
    // steps. Merging them would hide the tap from code that looks once a frame.
    world.step();
    EXPECT_EQ(reported(), (P{{0, TouchPhase::Began}}));
    world.step();
    EXPECT_EQ(reported(), (P{{0, TouchPhase::Ended}}));
    world.step();
    EXPECT_EQ(reported(), (P{{0, TouchPhase::Began}}));
    EXPECT_EQ(input.touches()[0].position, Vec2(9, 9));
}

TEST_F(InputTest, LeftMouseButtonActsAsFingerZero) {
    input.feed_mouse_move({100, 200});
    input.feed_mouse_button(engine::kMouseLeft, true);
    // The right button is reported as a mouse button but makes no touch, hence a count of 1.
    input.feed_mouse_button(engine::kMouseRight, true);
    world.step();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touches()[0].finger_id, Input::kMouseFinger);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[0].position, Vec2(100, 200));
    EXPECT_TRUE(input.mouse_pressed(engine::kMouseLeft));
    EXPECT_TRUE(input.mouse_pressed(engine::kMouseRight));
    EXPECT_EQ(input.mouse_delta(), Vec2(0, 0)) << "the pointer's first place is not a move from the corner";

    input.feed_mouse_move({130, 180});
    world.step();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].delta_position, Vec2(30, -20));
    EXPECT_EQ(input.mouse_delta(), Vec2(30, -20));
    EXPECT_FALSE(input.mouse_pressed(engine::kMouseLeft));
    EXPECT_TRUE(input.mouse_held(engine::kMouseLeft));

    input.feed_mouse_button(engine::kMouseLeft, false);
    world.step();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(input.mouse_released(engine::kMouseLeft));

    // From here the left button counts just as a mouse button. The touch that ended in the last
    // step is still listed and drops out during the steps below.
    input.set_mouse_as_touch(false);
    input.feed_mouse_button(engine::kMouseLeft, true);
    world.step(2);
    EXPECT_EQ(input.touch_count(), 0);
    EXPECT_TRUE(input.mouse_held(engine::kMouseLeft));
}

TEST_F(InputTest, KeysReportTheirEdgesForOneFrameAndAxesGiveRawSigns) {
    input.feed_key_down(Key::D);
    input.feed_key_down(Key::W);
    // The first move only places the pointer and the second gives a change of (20, -10); the mouse
    // axes report a tenth of it, 2 and -1.
    input.feed_mouse_move({0, 0});
    input.feed_mouse_move({20, -10});
    input.feed_mouse_wheel(2);
    world.step();
    EXPECT_TRUE(input.key_pressed(Key::D));
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 1);  // diagonals are not normalised
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 1);
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 2);
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), -1);
    EXPECT_GT(input.axis("Mouse ScrollWheel"), 0);

    // D is still down, so right and left cancel: 1 - 1 = 0.
    input.feed_key_down(Key::LeftArrow);
    input.feed_key_up(Key::W);
    world.step();
    EXPECT_FALSE(input.key_pressed(Key::D));
    EXPECT_TRUE(input.key_held(Key::D));
    EXPECT_TRUE(input.key_released(Key::W));
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0);  // both ways held
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 0);
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), 0);

    world.step();
    EXPECT_FALSE(input.key_released(Key::W));
    // Emptied first, so the entry found below comes from this lookup. An unknown axis reads as 0
    // and its name is logged.
    engine::clear_log();
    EXPECT_FLOAT_EQ(input.axis("Fire9"), 0);
    EXPECT_TRUE(engine::log_contains("Fire9"));
}

}  // namespace
