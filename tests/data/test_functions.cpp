// Static helpers: angles, ground boxes, percentages, anchors and screen scales,
// the tap filter, the GUI enabled switch, colour tags, text reversal and the
// off-screen marker point.
#include <gtest/gtest.h>

#include <cmath>

#include "data/dynamic_functions.h"
#include "data/function_rect_transform_params.h"
#include "data/functions.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/platform_services.h"
#include "support/world.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Checks the static helpers with worked numbers: pure arithmetic on angles, boxes and percentages,
// and helpers that read the running engine's screen, input, GUI or time. The second kind needs a
// World alive in the test, as the helpers take no engine argument and find its services
// themselves. Where a helper keeps state between calls, as the tap filter and the GUI switch do,
// the order of the steps is part of the test.
TEST(Functions, AngleSingle180FoldsWholeTurnsIntoHalfTurn) {
    struct Case {
        float in, out;
    };
    // Whole turns are removed until the angle lies within -180 to 180: 1000 - 3 × 360 = -80, and
    // -1000 + 3 × 360 = 80. Both ends belong to the range, so 180 and -180 stay as they are.
    const Case cases[] = {{400, 40}, {1000, -80}, {-400, -40}, {-1000, 80}, {720, 0},
                          {-720, 0}, {360, 0},    {180, 180},  {-180, -180}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Functions::AngleSingle180(c.in), c.out) << c.in;
    }
    EXPECT_FLOAT_EQ(Functions::AngleSingle180Abs(1000), 80);
    // Angle180 folds once only: it is meant for the engine's 0..360.
    EXPECT_EQ(Functions::Angle180({600, 270, -200}), Vec3(240, -90, 160));
}

TEST(Functions, GroundBoxBordersAreNeitherInsideNorOutside) {
    const Vec3 centre{10, 5, 20};
    struct Case {
        Vec3 p;
        bool in, out;
    };
    // The sizes 2 and 3 are half extents, so the box covers x from 8 to 12 and z from 17 to 23.
    // HitAreaOut is not the negation of HitArea: on a border both are false, and a caller must
    // allow for that.
    const Case cases[] = {
        {{11, -100, 21}, true, false},  // heights are ignored
        {{12, 0, 20}, false, false},    // on the x border
        {{10, 0, 17}, false, false},    // on the z border
        {{12.01f, 0, 20}, false, true}, {{10, 0, 16.9f}, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Functions::HitArea(c.p, centre, 2, 3), c.in) << c.p.x << "," << c.p.z;
        EXPECT_EQ(Functions::HitAreaOut(c.p, centre, 2, 3), c.out) << c.p.x << "," << c.p.z;
    }
}

TEST(Functions, RayPosFindsTheGroundBelowWithinReachOnDefaultLayers) {
    testing_support::World world;
    auto& ground = world->create_object("Ground");
    // The box is 1 high and centred at -0.5, which puts its top face at height 0.
    ground.transform().set_position({0, -0.5f, 0});
    ground.add_component<engine::BoxCollider>().set_size({100, 1, 100});
    auto& roof = world->create_object("Roof");  // ignored by default casts
    roof.transform().set_position({0, 3, 0});
    // The roof lies between the ray's start and the ground, so a cast that did not skip this layer
    // would stop at it.
    roof.set_layer(engine::kIgnoreRaycastLayer);
    roof.add_component<engine::BoxCollider>().set_size({100, 1, 100});

    // The ray starts 10 above the point, at height 17, and reaches 50 down. A miss returns the
    // given point unchanged, so the caller cannot tell it from a hit at that same point.
    Vec3 ground_point = Functions::RayPos({3, 7, 4}, 10, 50);
    EXPECT_NEAR(glm::distance(ground_point, Vec3(3, 0, 4)), 0, 1e-3f);  // within the contact margin
    EXPECT_EQ(Functions::RayPos({3, 7, 4}, 10, 16), Vec3(3, 7, 4));     // 17 down is out of reach
    EXPECT_EQ(Functions::RayPos({80, 7, 4}, 10, 50), Vec3(80, 7, 4));   // nothing below
}

TEST(Functions, PercentIntTruncatesTowardZeroAndMoveTowardsStopsAtTarget) {
    // 50 % of 7 is 3.5, cut to 3, and of -7 is -3.5, cut to -3; rounding down would give -4.
    EXPECT_EQ(Functions::PercentInt(7, 50), 3);
    EXPECT_EQ(Functions::PercentInt(-7, 50), -3);
    // The true result, 4000000000, does not fit an int and is held at the largest one.
    EXPECT_EQ(Functions::PercentInt(2000000000, 200), 2147483647);  // pinned, no overflow
    // The step of 10 is longer than the distance of 2, so the result lands on the target instead
    // of passing it.
    EXPECT_EQ(Functions::MoveTowards(5, 3, 10), 3);
    EXPECT_EQ(Functions::MoveTowards(5, 5, 1), 5);
    EXPECT_EQ(Functions::MoveTowards(1, 5, 1.5f), 2.5f);
}

TEST(Functions, AnchorsAndScreenScalesUseWholePixelHalves) {
    testing_support::World world;
    // An odd width makes the cut visible: (1081 + 1920) / 2 is 1500.5 and must come out as 1500.
    world->service<engine::Platform>().set_screen_size(1081, 1920);
    EXPECT_EQ(Functions::GetAxisVector2(EnumGuiAxis::xy), Vec2(1500, 1500));  // 3001 / 2
    EXPECT_EQ(Functions::GetAxisVector2(EnumGuiAxis::x), Vec2(1081, 1081));
    EXPECT_EQ(Functions::GetAxisVector2(EnumGuiAxis::y), Vec2(1920, 1920));
    // For none the two helpers differ: the vector form gives width and height, while GetAxis gives
    // the mean. A value outside the enum falls back to the mean here.
    EXPECT_EQ(Functions::GetAxisVector2(EnumGuiAxis::none), Vec2(1081, 1920));
    EXPECT_EQ(Functions::GetAxisVector2(static_cast<EnumGuiAxis>(9)), Vec2(1500, 1500));
    EXPECT_EQ(Functions::GetAxis(EnumGuiAxis::none), 1500);
    EXPECT_EQ(Functions::GetAxis(EnumGuiAxis::x), 1081);
    EXPECT_EQ(Functions::GetAxis(EnumGuiAxis::y), 1920);

    const Vec2 size{11, 20};  // float halves: 5.5
    // Indexed by the enum's number, so reordering EnumOrintation breaks this table. An offset is
    // 0, half or all of the size, negated; entries 1 and 9 are both zero.
    const Vec2 offsets[] = {{-5.5f, -10}, {0, 0},       {-11, 0}, {0, -20},   {-11, -20},
                            {-5.5f, 0},   {-5.5f, -20}, {0, -10}, {-11, -10}, {0, 0}};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Functions::GetOrintation(static_cast<EnumOrintation>(i), size), offsets[i]) << i;
    }
}

TEST(Functions, TextParamsSizeFromScreenScaleAndShadowsDrawInOrder) {
    testing_support::World world;  // 1920 x 1080: scale 1500
    ClassTextParams params;
    // Sizes are percentages: 2 % of the 1500 scale is a font of 30, and the shadow offset of 10
    // and 20 % of that font is 3 and 6 pixels. max_size is a factor on the given area instead: 200
    // × 0.5 = 100 wide and 40 × 2 = 80 high.
    params.size = 2;
    params.shadow_offset = {10, 20};
    params.max_size = {0.5f, 2};
    params.gui_style.word_wrap = true;
    Functions::SetTextParams(params, {200, 40}, 0);
    EXPECT_FLOAT_EQ(params.temp_size, 30);
    EXPECT_EQ(params.gui_style.font_size, 30);
    EXPECT_EQ(params.temp_shadow_offset, Vec2(3, 6));
    EXPECT_EQ(params.gui_style.fixed_width, 100);
    EXPECT_EQ(params.gui_style.fixed_height, 80);

    params.shadow = EnumTextShadow::around_cross;
    params.gui_style.normal.text_color = engine::Color::white();  // draws show the GUI colour
    engine::Gui& gui = world->service<engine::Gui>();
    Functions::DrawText("A", "S", {100, 50, 40, 20}, params, engine::Color::red());
    const auto& draws = gui.draws();
    ASSERT_EQ(draws.size(), 5u);
    // The cross is four shadows, 3 px to the right and left and 6 px below and above, and then the
    // text at its own place. The text must come last, or the shadows would cover it.
    const Vec2 at[] = {{103, 50}, {97, 50}, {100, 56}, {100, 44}, {100, 50}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Vec2(draws[i].rect.x, draws[i].rect.y), at[i]) << i;
        EXPECT_EQ(draws[i].text, i < 4 ? "S" : "A");
    }
    EXPECT_EQ(draws[0].color, engine::Color::black());
    EXPECT_EQ(draws[4].color, engine::Color::red());
    // DrawText changes the GUI colour while it works and must put it back, or later draws would be
    // tinted.
    EXPECT_EQ(gui.color(), engine::Color::white());
}

TEST(Functions, TapFilterBlocksPressesAfterThirtyPixelsUntilTheTouchEnds) {
    testing_support::World world;
    engine::Input& input = world->service<engine::Input>();
    ClassUpdateScroll scroll;
    scroll.can_press = false;  // a began report resets it
    struct Step {
        // A pointer to the feeding method lets one table mix down, move and up events.
        void (engine::Input::*feed)(int, Vec2);
        Vec2 at;
        bool can_press, can_press_ver;
    };
    const Step steps[] = {
        {&engine::Input::feed_touch_down, {100, 100}, true, true},
        {&engine::Input::feed_touch_move, {120, 110}, true, true},    // 22 px
        {&engine::Input::feed_touch_move, {140, 100}, false, true},   // 40 px across
        {&engine::Input::feed_touch_move, {110, 100}, false, true},   // back near: still blocked
        {&engine::Input::feed_touch_move, {110, 135}, false, false},  // 35 px up
        {&engine::Input::feed_touch_up, {110, 135}, true, true},      // the end report frees it
    };
    for (const Step& s : steps) {
        (input.*s.feed)(1, s.at);
        // The fed event has to pass through a frame before the filters can see it as a touch.
        world.step();
        Functions::CanPress(scroll);
        Functions::CanPressVer(scroll);
        EXPECT_EQ(scroll.can_press, s.can_press) << s.at.x << "," << s.at.y;
        // The vertical filter judges height alone: 40 px across leaves it open, and only the move
        // to 35 px above the start closes it.
        EXPECT_EQ(scroll.can_press_ver, s.can_press_ver) << s.at.x << "," << s.at.y;
        // Distances are measured from where the touch began, not from the last report, so slow
        // drags add up. The end report does not clear the point either.
        EXPECT_EQ(scroll.start_touch, Vec2(100, 100));
    }
    world.step();  // no touches: nothing changes
    Functions::CanPress(scroll);
    EXPECT_TRUE(scroll.can_press);
}

TEST(Functions, DragDeltaComesFromTheFirstMovedTouchInsideTheRect) {
    testing_support::World world;  // 1080 high: touch y 1000 is GUI y 80
    engine::Input& input = world->service<engine::Input>();
    // Touches count y from the bottom and GUI rectangles from the top: 1080 - 1000 = 80, inside a
    // rectangle from 0 to 100 but outside one from 100 to 200.
    input.feed_touch_down(1, {50, 1000});
    world.step(1, 0.02f);
    EXPECT_EQ(Functions::IsMoved({0, 0, 100, 100}), Vec2(0, 0));  // began, not moved
    input.feed_touch_move(1, {60, 1004});
    world.step(1, 0.02f);
    const engine::Touch& t = input.touches().at(0);
    // The movement is scaled by frame time over the touch's own time, so the expectation uses the
    // touch's real delta_time. The y part keeps the touch direction, up being positive.
    Vec2 expected = Vec2(10, 4) * (0.02f / t.delta_time);
    EXPECT_EQ(Functions::IsMoved({0, 0, 100, 100}), expected);
    EXPECT_EQ(Functions::IsMoved({0, 100, 100, 100}), Vec2(0, 0));  // elsewhere on screen
}

TEST(Functions, GuiEnabledCompensatesAlphaOncePerSwitch) {
    testing_support::World world;
    engine::Gui& gui = world->service<engine::Gui>();
    // Switching off doubles the alpha from 0.4 to 0.8 and switching on halves it again. The
    // repeated calls must change nothing; otherwise the second would double it once more.
    gui.set_color({1, 1, 1, 0.4f});
    Functions::GUIEnabled(false);
    Functions::GUIEnabled(false);
    EXPECT_FALSE(gui.enabled());
    EXPECT_FLOAT_EQ(gui.color().a, 0.8f);
    Functions::GUIEnabled(true);
    Functions::GUIEnabled(true);
    EXPECT_TRUE(gui.enabled());
    EXPECT_FLOAT_EQ(gui.color().a, 0.4f);
    EXPECT_EQ(gui.color().r, 1);
}

TEST(Functions, DeltaTimeFallsBackWhenTheFrameTookNoTime) {
    testing_support::World world;
    world.step(1, 0.02f);
    EXPECT_FLOAT_EQ(Functions::GetDeltaTime(), 0.02f);
    world->set_time_scale(0);  // paused: lists still glide
    // With the time scale at 0 the frame's delta is 0, and the helper answers 0.016 instead.
    world.step(1, 0.02f);
    EXPECT_FLOAT_EQ(Functions::GetDeltaTime(), 0.016f);
}

TEST(Functions, ColourTagsClampAndRoundHalvesAwayFromZero) {
    // 2.5 / 255 × 255 is exactly 2.5: away from zero gives 3 where halves-to-even gives 2.
    EXPECT_EQ(Functions::GetColorTeg({2.5f / 255, 1.5f, -1, 0.5f}), "#03FF0080");
    EXPECT_EQ(Functions::GetColorText("Ok", engine::Color::red()), "<color=#FF0000FF>Ok</color>");
    struct Case {
        float health, max;
        engine::Color want;
    };
    // Red up to 32 %, yellow from 33 to 65 % and green from 66 %. The last row shows that the
    // share counts, not the plain health: 2 of 3 is about 66.7 %, so green.
    const Case cases[] = {{32, 100, engine::Color::red()},
                          {33, 100, engine::Color::yellow()},
                          {65, 100, engine::Color::yellow()},
                          {66, 100, engine::Color::green()},
                          {2, 3, engine::Color::green()}};
    for (const Case& c : cases) {
        EXPECT_EQ(Functions::GetColorHealth(c.health, c.max), c.want) << c.health << "/" << c.max;
    }
}

// The text is reversed by UTF-16 units, not by characters: a, high half, low half, b becomes b,
// low half, high half, a, and the halves no longer form a pair.
TEST(Functions, InvertTextSwapsTheHalvesOfASurrogatePair) {
    // UTF-8 cannot carry a lone half, so each swapped half reads as U+FFFD.
    EXPECT_EQ(Functions::InvertText("a\U0001F600b"), "b\uFFFD\uFFFDa");
}

TEST(Functions, EdgeOffsetsMakeAWindowFillItsParent) {
    testing_support::World world;
    auto& rt = world->create_object("Window").add_component<engine::RectTransform>();
    // With the anchors on the parent's corners, the offsets are distances from its edges. Before
    // the setters, the left one is 30 + 50 = 80 and the top one is -20 + 25 = 5.
    rt.anchor_min = {0, 0};
    rt.anchor_max = {1, 1};
    rt.anchored_position = {30, -20};
    rt.size_delta = {-100, 50};
    FunctionRectTransformParams::SetLeft(rt, 5);
    FunctionRectTransformParams::SetTop(rt, 7);
    // SetLeft replaces 80 by 5. SetTop takes an inset, so 7 is stored as -7; the other axis of
    // either offset must not move.
    EXPECT_EQ(rt.offset_min(), Vec2(5, -45));   // y kept
    EXPECT_EQ(rt.offset_max(), Vec2(-20, -7));  // x kept
    for (auto set : {&FunctionRectTransformParams::SetLeft, &FunctionRectTransformParams::SetRight,
                     &FunctionRectTransformParams::SetTop, &FunctionRectTransformParams::SetBottom}) {
        set(rt, 0);
    }
    EXPECT_EQ(rt.offset_min(), Vec2(0, 0));
    EXPECT_EQ(rt.offset_max(), Vec2(0, 0));
}

TEST(Functions, MarkerPointOnScreenStaysAndOffScreenPinsToTheBorder) {
    testing_support::World world;  // 1920 x 1080: centre (960, 540), clamp half-size (912, 486)
    auto& camera = world->create_object("Camera").add_component<engine::Camera>();
    auto& marker = world->create_object("Game").add_component<DynamicFunctions>();

    // A visible point must come back as the camera gives it, with no clamping.
    Vec3 on_screen{1, 0.5f, 10};
    Vec3 raw = camera.world_to_screen_point(on_screen);
    EXPECT_EQ(marker.WorldToScreenPositionClamp(camera, on_screen), Vec2(raw.x, raw.y));

    // Far off to the right, so x is pinned at 1872. The point is slightly above the camera's
    // height, and y must keep that side of the centre.
    Vec2 right = marker.WorldToScreenPositionClamp(camera, {100, 1, 10});
    EXPECT_FLOAT_EQ(right.x, 960 + 912);
    EXPECT_GT(right.y, 540);

    // The same on the other axis: y is pinned at 540 + 486 = 1026.
    Vec2 above = marker.WorldToScreenPositionClamp(camera, {0.1f, 100, 10});
    EXPECT_FLOAT_EQ(above.y, 540 + 486);

    // Behind the camera and to its left: projected onto the right half, mirrored back
    // onto the left border, a little below the centre as the point is.
    Vec3 behind{-5, -1, -10};
    // Confirms the premise first: without the flip to the right half, the checks below would not
    // test the mirroring at all.
    EXPECT_GT(camera.world_to_screen_point(behind).x, 960);
    Vec2 left = marker.WorldToScreenPositionClamp(camera, behind);
    EXPECT_FLOAT_EQ(left.x, 960 - 912);
    // Only x reaches the border; y stays strictly between the centre and the lower limit, so the
    // direction is kept rather than snapped to a corner.
    EXPECT_LT(left.y, 540);
    EXPECT_GT(left.y, 540 - 486);
}

}  // namespace
