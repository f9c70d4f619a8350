// The swipe attack area at 1280 x 720: the strict travel threshold, one tracked
// finger, the hold time, the arrow, the help that retires at the fourth swipe and
// Reset dropping a swipe.
#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/platform_services.h"
#include "engine/settings.h"
#include "support/world.h"
#include "widgets/gui_attack_area.h"

namespace {

using engine::Vec2;

constexpr float kH = 720;

// The area covers GUI x 640..1280, y 72..648; positions below are screen points (y up).
struct Area {
    testing_support::World w;
    gui_attack_area* area = nullptr;
    engine::RectTransform* arrow = nullptr;

    explicit Area(float radius_max = 1) {
        engine::Engine& e = *w;
        e.service<engine::Platform>().set_screen_size(1280, 720);
        engine::GameObject& o = e.create_object("AttackArea");
        o.transform().set_local_position({0.5f, 0.1f, 0});
        o.transform().set_local_scale({0.5f, 0.8f, 1});
        area = &o.add_component<gui_attack_area>();
        area->radius_max = radius_max;
        area->press_timer_max = 0.2f;
        arrow = &e.create_object("Arrow").add_component<engine::RectTransform>();
        area->arrow = engine::handle_of(arrow);
        w.step(1);  // the area learns its rectangle
    }
    engine::Input& in() { return w->service<engine::Input>(); }
    void Swipe(Vec2 from, Vec2 to, int finger = 1) {
        in().feed_touch_down(finger, from);
        w.step(1);
        in().feed_touch_move(finger, to);
        w.step(1);
        in().feed_touch_up(finger, to);
        w.step(2);
    }
};

TEST(AttackArea, TheSwipeThresholdIsStrict) {
    struct Case {
        float radius_max, travel;
        bool direction;
    };
    // scale (1280 + 720) / 3 = 666: radius 1 needs more than 66.6 px, radius 5 more than 333.
    for (const Case c : {Case{1, 66, false}, Case{1, 67, true}, Case{5, 333, false}, Case{5, 334, true}}) {
        SCOPED_TRACE(c.travel);
        Area a(c.radius_max);
        EXPECT_FLOAT_EQ(a.area->scale, 666);
        a.in().feed_touch_down(1, {700, 300});
        a.w.step(1);
        a.in().feed_touch_move(1, {700 + c.travel, 300});
        a.w.step(1);
        EXPECT_EQ(a.area->kick_direction, Vec2(0)) << "the direction trails the finger by a frame";
        a.w.step(1);
        EXPECT_EQ(a.area->kick_direction, c.direction ? Vec2(c.travel, 0) : Vec2(0));
    }
}

TEST(AttackArea, OnlyAFingerThatWentDownInsideIsTrackedAndAHoldPresses) {
    Area a;
    a.in().feed_touch_down(1, {100, 300});  // left of the area
    a.w.step(1);
    a.in().feed_touch_move(1, {900, 300});
    a.w.step(3);
    EXPECT_FALSE(a.area->down_pressed);
    EXPECT_FALSE(a.area->draw_arrow);

    // A quick stroke sets a direction but never the pressed state.
    a.in().feed_touch_down(2, {800, 300});
    a.w.step(1);
    EXPECT_TRUE(a.area->down_pressed);
    a.in().feed_touch_move(2, {800, 500});  // 200 px up: the arrow's full length
    a.w.step(1);
    EXPECT_FLOAT_EQ(a.arrow->transform().local_scale().y, 1);
    EXPECT_TRUE(a.arrow->object().active_self());
    a.in().feed_touch_up(2, {800, 500});
    a.w.step(1);
    EXPECT_EQ(a.area->kick_direction, Vec2(0, -200)) << "GUI y points down";
    EXPECT_FALSE(a.area->pressed);
    EXPECT_FALSE(a.arrow->object().active_self());

    a.in().feed_touch_down(3, {800, 300});
    a.w.step(20, 1.0f / 60);  // a third of a second held
    EXPECT_TRUE(a.area->pressed);
    a.in().feed_touch_up(3, {800, 300});
    a.w.step(2);
    EXPECT_FALSE(a.area->pressed);
    EXPECT_FALSE(a.area->down_pressed);
}

TEST(AttackArea, TheHelpRetiresWhenTheFourthSwipeBegins) {
    Area a;
    a.area->draw_help = true;
    for (int i = 0; i < 3; ++i) {
        a.Swipe({800, 300}, {800, 400});
    }
    EXPECT_TRUE(a.area->draw_help);
    EXPECT_EQ(a.w->settings().get_int("fire_help", 0), 0);
    a.in().feed_touch_down(1, {800, 300});
    a.w.step(1);
    EXPECT_FALSE(a.area->draw_help);
    EXPECT_EQ(a.w->settings().get_int("fire_help", 0), 1);
}

TEST(AttackArea, ResetDropsTheSwipeUntilTheFingerGoesDownAnew) {
    Area a;
    a.in().feed_touch_down(1, {800, 300});
    a.w.step(20);
    ASSERT_TRUE(a.area->pressed);
    a.area->Reset();
    EXPECT_FALSE(a.area->pressed);
    a.in().feed_touch_move(1, {800, 500});
    a.w.step(3);
    EXPECT_FALSE(a.area->down_pressed);
    EXPECT_FALSE(a.area->pressed);
    EXPECT_EQ(a.area->kick_direction, Vec2(0));
    a.in().feed_touch_up(1, {800, 500});
    a.w.step(1);
    a.in().feed_touch_down(1, {800, 300});
    a.w.step(1);
    EXPECT_TRUE(a.area->down_pressed);
}

}  // namespace
