// Canvas adjusters, the back-button scaler, the simple button, text strips and
// icon lists, and the scene stick.
#include <gtest/gtest.h>

#include <vector>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/platform_services.h"
#include "save/sc_info_simple.h"
#include "support/world.h"
#include "widgets/gui_button.h"
#include "widgets/gui_strips.h"
#include "widgets/scene_controls.h"
#include "widgets/ui_canvas_kit.h"

namespace {

TEST(UiButtonBack, ScalesByTheSizeStepEachTimeItIsShown) {
    testing_support::World world;
    auto& o = world->create_object("Back");
    o.add_component<engine::RectTransform>();
    // The scale step is static and shared by the whole test program, so it is set before the
    // component exists and put back to 0 at the end. Otherwise later tests would start with a
    // scaled button.
    sc_info_simple::controll_info.bb_scale = 0;
    o.add_component<ui_button_back>();
    world.step(2);
    EXPECT_FLOAT_EQ(o.transform().local_scale().x, 1);

    // Three steps give 1 + 3 × 0.1 = 1.3. The object is hidden for a frame and shown again,
    // because the new step is picked up when the button is shown.
    sc_info_simple::controll_info.bb_scale = 3;
    o.set_active(false);
    world.step();
    o.set_active(true);
    world.step(2);
    EXPECT_FLOAT_EQ(o.transform().local_scale().x, 1.3f);
    EXPECT_FLOAT_EQ(o.transform().local_scale().z, 1.3f);
    sc_info_simple::controll_info.bb_scale = 0;
}

TEST(UiLayoutAdjusters, CopyHeightOnlyWhenSetAndWidthFromTheScreenHeight) {
    testing_support::World world;
    auto& a = world->create_object("A").add_component<engine::RectTransform>();
    auto& b = world->create_object("B").add_component<engine::RectTransform>();
    a.size_delta = {10, 20};
    b.size_delta = {30, 0};
    auto& every_frame = world->create_object("Copy").add_component<ui_copy_params>();
    // A is the rectangle that gets written and B the one that is read: A takes the width 30 from B
    // but keeps its own height of 20.
    every_frame.current = engine::handle_of(&a);
    every_frame.target = engine::handle_of(&b);
    every_frame.sizeDeltaX = every_frame.sizeDeltaY = true;
    auto& element = world->create_object("Cell");
    auto& rect = element.add_component<engine::RectTransform>();
    element.add_component<ui_element>().scale = 0.5f;
    world.step();
    EXPECT_EQ(a.size_delta, (engine::Vec2{30, 20}));  // a target height of 0 is never copied
    EXPECT_FLOAT_EQ(rect.size_delta.x, 540);          // 0.5 × 1080, whatever the width
}

TEST(UiAvatarElement, PressWithoutAProfileWindowDoesNothing) {
    testing_support::World world;
    auto& cell = world->create_object("Avatar").add_component<ui_avatar_element>();
    // No profile window is set up here, so reaching the next line without a crash is the whole
    // check.
    cell.PressButton();
    SUCCEED();
}

TEST(GuiButton, SlidingOnGivesPressedButNoDownPress) {
    testing_support::World world;
    auto& o = world->create_object("Back");
    o.transform().set_local_position({0.5f, 0.5f, 0});
    o.transform().set_local_scale({0.1f, 0.1f, 1});  // 100 × 100 px from (960, 540)
    auto& b = o.add_component<gui_button>();
    b.proporce = true;
    auto& input = world->service<engine::Input>();
    // Touch y runs upwards, so 500 is 1080 - 500 = 580 from the top, inside the button's 540 to
    // 640. At x = 900 the finger is still left of its edge at 960, and moving to 1000 brings it
    // in.
    input.feed_touch_down(1, {900, 500});
    world.step();
    EXPECT_FALSE(b.pressed);
    input.feed_touch_move(1, {1000, 500});
    world.step();
    EXPECT_TRUE(b.pressed);
    EXPECT_FALSE(b.down_pressed);
    input.feed_touch_up(1, {1000, 500});
    // The first finger must be gone before the second lands, so that the new touch begins on the
    // button and counts as a down press.
    world.step(2);
    input.feed_touch_down(2, {1000, 500});
    world.step();
    EXPECT_TRUE(b.down_pressed);
}

TEST(GuiInventoryClamp, CellsShareTheStripLength) {
    testing_support::World world;
    auto& o = world->create_object("Teams");
    // The strip is 600 pixels long, so three cells get 600 / 3 = 200 each. The cells are square
    // and take their height from that length too, not from the strip's own 0.1 × 1080 = 108. Cell
    // 2 then starts at 2 × 200 = 400.
    o.transform().set_local_scale({600.0f / 1920, 0.1f, 1});
    auto& strip = o.add_component<gui_inventory_clamp>();
    strip.orintation = EnumOrintation::top_left;
    strip.gui_style_text = engine::GuiStyle{};
    strip.element.resize(3);
    world.step();
    EXPECT_NEAR(strip.current_slot_size.x, 200, 1e-3);
    EXPECT_NEAR(strip.current_slot_size.y, 200, 1e-3);
    EXPECT_EQ(strip.gui_style_text->font_size, 20);  // 10 × (font_size 1 + 1)
    EXPECT_NEAR(strip.CellRect(2).x, 400, 1e-3);
}

TEST(GuiInvList, CellsShrinkSoTheRowFits) {
    struct Case {
        int icons;
        float cell;
    };
    // The wanted cell is 0.2 × 720 = 144 pixels. Eight need 1152 and fit into 1280, but ten would
    // need 1440, so they shrink to 1280 / 10 = 128.
    for (const Case& c : std::vector<Case>{{8, 144}, {10, 128}}) {
        testing_support::World world;
        world->service<engine::Platform>().set_screen_size(1280, 720);
        auto& list = world->create_object("Towers").add_component<gui_inv_list>();
        list.axis = gui_inv_list::EnumGuiAxis::x;
        list.slot_size = 0.2f;
        list.element.resize(c.icons);
        world.step();
        EXPECT_NEAR(list.temp_slot_size, c.cell, 1e-3) << c.icons;
    }
}

TEST(Joystick, PressRadiusAndKnobTravel) {
    struct Case {
        float distance;
        bool pressed;
        float offset;
    };
    // Scale 0.2 on 1600 × 900: size 250, u = 125, press within 375, travel 125.
    for (const Case& c : std::vector<Case>{{100, true, 100}, {370, true, 125}, {380, false, 0}}) {
        testing_support::World world;
        world->service<engine::Platform>().set_screen_size(1600, 900);
        auto& o = world->create_object("Stick");
        o.transform().set_local_position({0.5f, 0.5f, 0});
        o.transform().set_local_scale({0.2f, 0.2f, 1});
        auto& stick = o.add_component<Joystick>();
        // The stick's centre is (800, 450), so the finger is moved along x alone and the distance
        // equals the x offset.
        world->service<engine::Input>().feed_touch_down(1, {800 + c.distance, 450});
        world.step();
        EXPECT_EQ(stick.pressed, c.pressed) << c.distance;
        EXPECT_NEAR(stick.offset.x, c.offset, 1e-3) << c.distance;
    }
}

TEST(Button0, HalfTransparentWhileIdleAndButton2GrayWhenSelected) {
    testing_support::World world;
    auto& b0 = world->create_object("B0").add_component<Button0>();
    auto& b2 = world->create_object("B2").add_component<Button2>();
    // FaceColor is read without stepping the world, so the colours follow directly from the fields
    // pressed and select.
    EXPECT_FLOAT_EQ(b0.FaceColor().a, 0.5f);
    EXPECT_EQ(b2.FaceColor(), engine::Color::white());
    b0.pressed = true;
    b2.select = true;
    EXPECT_FLOAT_EQ(b0.FaceColor().a, 1);
    EXPECT_EQ(b2.FaceColor(), engine::Color::gray());
}

}  // namespace
