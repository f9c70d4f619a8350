// Battle touch controls and HUD: the attack stick's radii and takeover, the
// weapon wheel's geometry, hit popup timing, the scene input gatherer and the
// tutorial page's learned height.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input.h"
#include "engine/platform_services.h"
#include "support/world.h"
#include "widgets/gui_battle_hud.h"
#include "widgets/gui_button_fire.h"
#include "widgets/gui_toturial_list.h"
#include "widgets/gui_weapon_new.h"
#include "widgets/scene_controls.h"

namespace {

// ---- attack stick: on the 1920 × 1080 headless screen the unit is 300 px ----------

struct StickWorld {
    testing_support::World world;
    gui_button_fire* stick = nullptr;
    engine::Input* input = nullptr;

    explicit StickWorld(float press_timer_max = 0) {
        auto& o = world->create_object("Attack");
        o.transform().set_local_position({0.5f, 0.5f, 0});
        stick = &o.add_component<gui_button_fire>();
        stick->press_timer_max = press_timer_max;
        input = &world->service<engine::Input>();
        world.step(20);  // past the first availability check at 0.3 s
    }
    // A point `dx` pixels right of the centre (960, 540); y is the same both ways up.
    static engine::Vec2 At(float dx) { return {960 + dx, 540}; }
};

TEST(GuiButtonFire, CatchesOnlyTouchesThatBeginInsideTheCatchRadius) {
    struct Case {
        float distance;
        bool caught;
    };
    for (const Case& c : std::vector<Case>{{250, true}, {299, true}, {350, false}}) {
        StickWorld w;
        ASSERT_TRUE(w.stick->can_pressed);
        ASSERT_FLOAT_EQ(w.stick->scale, 300);
        w.input->feed_touch_down(1, StickWorld::At(c.distance));
        w.world.step();
        EXPECT_EQ(w.stick->down_pressed, c.caught) << c.distance;
        EXPECT_EQ(w.stick->pressed, c.caught) << c.distance;
    }
}

TEST(GuiButtonFire, HoldRadiusKnobTravelAndDeadZone) {
    StickWorld w;
    w.input->feed_touch_down(1, StickWorld::At(250));
    w.world.step();
    w.input->feed_touch_move(1, StickWorld::At(1340));
    w.world.step();
    EXPECT_TRUE(w.stick->pressed);
    EXPECT_FLOAT_EQ(w.stick->kick_direction.x, 1340);
    EXPECT_FLOAT_EQ(glm::length(w.stick->joystick_position), 300);  // knob travel
    EXPECT_FLOAT_EQ(w.stick->position2.x, 1260);

    w.input->feed_touch_move(1, StickWorld::At(90));  // inside the 100 px dead zone
    w.world.step();
    EXPECT_TRUE(w.stick->pressed);
    EXPECT_EQ(w.stick->kick_direction, (engine::Vec2{0, 0}));

    w.input->feed_touch_move(1, StickWorld::At(1360));  // past 1.5 × 3 × 300
    w.world.step();
    EXPECT_FALSE(w.stick->pressed);
    EXPECT_FLOAT_EQ(w.stick->radius, 1);
}

TEST(GuiButtonFire, HoldTimeDelaysThePressButNotTheDownPress) {
    StickWorld w(0.5f);
    w.input->feed_touch_down(1, StickWorld::At(0));
    w.world.step(1, 0.125f);
    EXPECT_TRUE(w.stick->down_pressed);
    EXPECT_FALSE(w.stick->pressed);
    w.world.step(3, 0.125f);
    EXPECT_FALSE(w.stick->pressed);
    w.world.step(1, 0.125f);  // the timer ran out at the end of the last frame
    EXPECT_TRUE(w.stick->pressed);
}

TEST(GuiButtonFire, AFingerSlidingOnFromOutsideNeverPresses) {
    StickWorld w;
    w.input->feed_touch_down(1, StickWorld::At(400));
    w.world.step();
    w.input->feed_touch_move(1, StickWorld::At(150));
    w.world.step(3);
    EXPECT_FALSE(w.stick->pressed);
    EXPECT_EQ(w.stick->kick_direction, (engine::Vec2{0, 0}));
    EXPECT_EQ(w.stick->in_side_touch_position, StickWorld::At(150));  // held all the same
}

TEST(GuiButtonFire, SecondFingerTakesOverWhenTheFirstLifts) {
    StickWorld w;
    w.input->feed_touch_down(1, StickWorld::At(150));
    w.input->feed_touch_down(2, StickWorld::At(-200));
    w.world.step();
    EXPECT_FLOAT_EQ(w.stick->kick_direction.x, 150);  // first in touch order
    w.input->feed_touch_up(1, StickWorld::At(150));
    w.world.step();
    EXPECT_TRUE(w.stick->pressed_end);
    w.world.step();
    EXPECT_TRUE(w.stick->pressed);
    EXPECT_FLOAT_EQ(w.stick->kick_direction.x, -200);
}

TEST(GuiButtonFire, CatchesNothingBeforeItsFirstCheck) {
    testing_support::World world;
    auto& o = world->create_object("Attack");
    o.transform().set_local_position({0.5f, 0.5f, 0});
    auto& stick = o.add_component<gui_button_fire>();
    world->service<engine::Input>().feed_touch_down(1, StickWorld::At(0));
    world.step(10);
    EXPECT_FALSE(stick.can_pressed);
    EXPECT_FALSE(stick.pressed);
}

// ---- weapon wheel -----------------------------------------------------------------

TEST(GuiWeaponNew, AnglesAndBaseSizeForThreeAndFourWeapons) {
    testing_support::World world;
    world->service<engine::Platform>().set_screen_size(1280, 720);
    auto& wheel = world->create_object("Wheel").add_component<gui_weapon_new>();
    wheel.slot_size = 1;
    EXPECT_NEAR(wheel.BaseSize(3), 66.6f, 1e-3);
    EXPECT_NEAR(wheel.BaseSize(4), 720 / (2 * std::sin(3.14159265f / 4)) / 7.2f, 1e-3);
    EXPECT_NEAR(wheel.BaseSize(4), 70.71f, 1e-2);

    const std::vector<float> four{180, 135, 90, 45};
    const std::vector<float> three{180, 120, 60};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(wheel.SlotAngle(i, 4), four[i]);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(wheel.SlotAngle(i, 3), three[i]);
    }
    // Four slots: straight above the circle's centre, then its right-most point.
    const float b = wheel.BaseSize(4);
    const float r = wheel.slot_step * b * 4;
    const engine::Vec2 a{100, 300};
    const engine::Vec2 top = wheel.SlotCorner(0, 4, b, a, b) + b / 2;
    const engine::Vec2 right = wheel.SlotCorner(2, 4, b, a, b) + b / 2;
    EXPECT_NEAR(top.x, a.x + r, 1e-3);
    EXPECT_NEAR(top.y, a.y - r, 1e-3);
    EXPECT_NEAR(right.x, a.x + 2 * r, 1e-3);
    EXPECT_NEAR(right.y, a.y, 1e-3);
}

TEST(GuiWeaponNew, ATouchBeginningOnASlotChoosesItInTheSamePass) {
    testing_support::World world;
    auto& o = world->create_object("Wheel");
    o.transform().set_local_position({0.25f, 0.5f, 0});
    auto& wheel = o.add_component<gui_weapon_new>();
    wheel.weapon.resize(4);
    const float b = wheel.BaseSize(4);
    // The touch area keeps the base size even on the enlarged chosen slot.
    const engine::Vec2 centre = wheel.SlotCorner(2, 4, b, wheel.AnchorPoint(), b) + b / 2;
    world->service<engine::Input>().feed_touch_down(1, {centre.x, 1080 - centre.y});
    world.step();
    EXPECT_TRUE(wheel.selected);
    EXPECT_EQ(wheel.select_num, 2);
}

// ---- hit popups ---------------------------------------------------------------------

struct DamageWorld {
    testing_support::World world;
    gui_damage* damage = nullptr;
    static constexpr float kDt = 0.125f;  // exact in binary: no drift in the timers

    DamageWorld() {
        damage = &world->create_object("Damage").add_component<gui_damage>();
        damage->update = true;
        damage->texture.resize(22);
        damage->set_enabled(false);
    }
};

TEST(GuiDamage, OneHitWaitsHalfASecondRisesHalfASecondAndGoes) {
    DamageWorld w;
    w.damage->AddElement(0, "12%");
    EXPECT_TRUE(w.damage->enabled());
    w.world.step(4, DamageWorld::kDt);
    EXPECT_FLOAT_EQ(w.damage->element[0].position, 0);
    w.world.step(4, DamageWorld::kDt);
    ASSERT_EQ(w.damage->element.size(), 1u);
    EXPECT_FLOAT_EQ(w.damage->element[0].position, 0.5f);
    EXPECT_FLOAT_EQ(w.damage->element[0].alpha, 0.25f);
    w.world.step(1, DamageWorld::kDt);
    EXPECT_TRUE(w.damage->element.empty());
    EXPECT_FALSE(w.damage->enabled());
}

TEST(GuiDamage, ARunOfHitsRisesAtOnceAndDropsOldestFirstWithoutSkipping) {
    DamageWorld w;
    w.damage->AddElement(0, "a");
    w.damage->AddElement(2, "b");
    w.damage->AddElement(4, "c");
    EXPECT_FLOAT_EQ(w.damage->element[0].timer, 0);
    EXPECT_FLOAT_EQ(w.damage->element[1].timer, 0);
    EXPECT_FLOAT_EQ(w.damage->element[2].timer, 0.5f);
    w.world.step(5, DamageWorld::kDt);
    // Both risen popups went in the same frame, and the third was stepped once per
    // frame: neither skipped when the first was removed nor stepped twice.
    ASSERT_EQ(w.damage->element.size(), 1u);
    EXPECT_EQ(w.damage->element[0].text, "c");
    EXPECT_FLOAT_EQ(w.damage->element[0].timer, 0);
    EXPECT_FLOAT_EQ(w.damage->element[0].position, DamageWorld::kDt);
}

TEST(GuiDamage, WithoutUpdatePopupsPileUpAndStayShown) {
    DamageWorld w;
    w.damage->update = false;
    w.damage->AddElement(1, "a");
    w.damage->AddElement(99, "unknown icon");  // no such icon: drawn without one
    w.world.step(20, DamageWorld::kDt);
    EXPECT_EQ(w.damage->element.size(), 2u);
    EXPECT_TRUE(w.damage->enabled());
}

// ---- scene input gatherer ------------------------------------------------------------

TEST(InputManager, OuterFifthsTurnNothingAndTheViewIsLimitedToTwo) {
    struct Case {
        float x;
        float drag;
        float view_x;
    };
    // On a 1200-pixel-wide screen a 3 px drag is one unit of view.
    const std::vector<Case> cases{{600, 3, 1},    {600, 6, 2}, {600, 40, 2},
                                  {600, -40, -2}, {120, 3, 0}, {1150, 3, 0}};
    for (const Case& c : cases) {
        testing_support::World world;
        world->service<engine::Platform>().set_screen_size(1200, 800);
        auto& manager = world->create_object("Input").add_component<InputManager>();
        manager.mobile = true;
        auto& input = world->service<engine::Input>();
        input.feed_touch_down(1, {c.x, 400});
        world.step();
        input.feed_touch_move(1, {c.x + c.drag, 400});
        world.step();  // the drag is gathered after this frame ...
        world.step();  // ... and read as view input in the next
        EXPECT_FLOAT_EQ(InputManager::view.x, c.view_x) << c.x << " " << c.drag;
    }
}

// ---- tutorial page ---------------------------------------------------------------------

TEST(GuiToturialList, ScrollsOverThePageHeightOfThePreviousPass) {
    testing_support::World world;
    auto& o = world->create_object("Tutorial");
    o.transform().set_local_scale({0.5f, 0.5f, 1});  // 960 × 540: line step 81, cells 320
    auto& page = o.add_component<gui_toturial_list>();
    ClassTotElement entry;
    entry.text.push_back({"Sieges", -1, "", {}});
    entry.chanel_link.resize(4);  // two rows of three
    page.element = {entry, ClassTotElement{}};

    page.scrollPosition.y = 5000;
    world.step();
    EXPECT_FLOAT_EQ(page.scrollPosition.y, 0);  // first pass: content height 0
    // Entry one: 40.5 + 81 + 2 × 320; the empty entry adds half a line step.
    EXPECT_FLOAT_EQ(page.temp_pos, 761.5f + 40.5f);

    page.scrollPosition.y = 5000;
    world.step();
    EXPECT_FLOAT_EQ(page.scrollPosition.y, 802 - page.rect.height);
    EXPECT_EQ(page.LineText(entry.text[0]), "Sieges");
}

}  // namespace
