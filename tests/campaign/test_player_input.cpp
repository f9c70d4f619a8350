// The player's map control: taps on the ground walk, taps on map objects open their
// windows, and taps that fall on the panel, on mountains or the border, or that end
// a camera gesture give no order; the target marker, and the map markers.
#include <gtest/gtest.h>

#include <string>

#include "campaign/sc_global_camera.h"
#include "campaign/sc_global_input.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_player.h"
#include "campaign/sc_global_unit.h"
#include "campaign/sc_icon_player.h"
#include "campaign/sc_mp_object.h"
#include "campaign/windows/global_windows.h"
#include "window_table.h"
#include "campaign_world.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "widgets/ui_info.h"

namespace {

using engine::Vec3;

// The position is the centre of the box and the size its full edge lengths: the ground, 1 high
// with its centre at -0.5, has its top face at height 0.
engine::GameObject& Box(engine::Engine& e, const std::string& name, Vec3 position, Vec3 size,
                        engine::GameObject* parent = nullptr) {
    engine::GameObject& o = e.create_object(name, parent);
    o.transform().set_position(position);
    o.add_component<engine::BoxCollider>().set_size(size);
    return o;
}

// A flat map seen from 100 straight above, the player's army at the origin.
class PlayerInput : public CampaignWorld {
protected:
    engine::Input& input = world->service<engine::Input>();
    engine::PhysicsWorld& physics = world->service<engine::PhysicsWorld>();
    global_windows& windows = world->create_object("Windows").add_component<global_windows>();
    sc_global_input& panel = world->create_object("Panel").add_component<sc_global_input>();
    // Members are initialised in the order they are declared, so this object has to stand before
    // the rig component that is added to it, as the army's object does below.
    engine::GameObject& rig_object = world->create_object("Camera");
    sc_global_camera& rig = rig_object.add_component<sc_global_camera>();
    engine::Camera& view = world->create_object("MapView").add_component<engine::Camera>();
    sc_global_player& control = world->create_object("PlayerControl").add_component<sc_global_player>();
    engine::GameObject& marker = world->create_object("Marker");
    engine::GameObject& army_object = world->create_object("Army");
    sc_global_unit& army = army_object.add_component<sc_global_unit>();
    sc_global_move& army_move = army_object.add_component<sc_global_move>();

    // The handles are set first and SetPlayer is called last, because it reaches the control, the
    // camera rig and the marker through them. With the call moved up, the bindings checked in the
    // first test would have nothing to bind to.
    PlayerInput() {
        Box(*world, "Ground", {0, -0.5f, 0}, {1000, 1, 1000});
        view.transform().set_position({0, 100, 0});
        // A pitch of 90 degrees turns the view straight down, so a world point's x and z decide
        // where it lands on the screen.
        view.transform().set_euler_angles({90, 0, 0});
        panel.global_windows = engine::handle_of(&windows);
        FillWindowTable(world, windows);
        rig.script_input = engine::handle_of(&panel);
        control.main_camera = engine::handle_of(&view);
        control.target = marker.handle();
        game.script_windows = engine::handle_of(&windows);
        game.script_global_input = engine::handle_of(&panel);
        game.script_global_player = engine::handle_of(&control);
        game.script_camera = engine::handle_of(&rig);
        game._camera = rig_object.handle();
        // The index ties the army to its record in info.global_unit; record 0 is marked as the
        // player's below.
        army.index = 0;
        army.set_enabled(false);  // only their fields matter here
        army_move.set_enabled(false);
        info.global_unit[0].player = true;
        game.unit = {engine::handle_of(&army)};
        game.SetPlayer(&army_object);
    }

    /// A map object with a collider of its size; kind 0 army, 1 building.
    sc_global_unit& AddObject(Vec3 position, int scale, int kind = 1) {
        ClassGlobalMapUnit r;
        // Taken before the push_back, the size is the place the new record will get, so the unit's
        // index finds its own record.
        r.index = static_cast<int>(info.global_unit.size());
        r.type = kind;
        r.scale = scale;
        info.global_unit.push_back(r);
        // The collider's edge is twice the scale: scale 2 gives a box 4 wide and 4 high.
        const float s = static_cast<float>(scale);
        engine::GameObject& o =
            Box(*world, "Obj" + std::to_string(r.index), position + Vec3(0, s, 0), {2 * s, 2 * s, 2 * s});
        sc_global_unit& u = o.add_component<sc_global_unit>();
        u.index = r.index;
        u.set_enabled(false);
        // The object stands on the ground; its collider box is raised by its scale.
        o.transform().set_position(position);
        // Moving the object down to the ground took its box along, so the box centre is raised to
        // put it back. With scale 2 the centre lies at 2 and the box reaches from 0 to 4, which is
        // the height a tap on its top hits.
        o.get_component<engine::BoxCollider>()->set_center({0, s, 0});
        game.unit.push_back(engine::handle_of(&u));
        return u;
    }

    // The check is not fatal: a point under the panel is reported as a failure but still returned.
    // It keeps a test from passing just because the panel swallowed its tap.
    engine::Vec2 ScreenOf(Vec3 world_point) {
        const Vec3 s = view.world_to_screen_point(world_point);
        EXPECT_TRUE(panel.CanPress({s.x, s.y})) << "off the free part of the screen";
        return {s.x, s.y};
    }
    /// One finger down and up again at a screen point.
    void Tap(engine::Vec2 p) {
        // Press and release get a frame each, since the order is given when the finger is lifted
        // and the control has to see it down first.
        input.feed_touch_down(0, p);
        world.step();
        input.feed_touch_up(0, p);
        world.step();
    }
    void TapAt(Vec3 world_point) { Tap(ScreenOf(world_point)); }
    // The order itself sets this flag, so it tells that a walk was ordered, not that the army has
    // moved.
    bool Walked() { return army_move.move; }
    bool WindowOpened(int window) {
        // Both the current window and the newest history entry must match, so a window opened
        // without history does not count. The test for empty comes first because back() on an
        // empty list is undefined.
        return windows.window_num == window && !windows.history.empty() && windows.history.back() == window;
    }
};

// There is no action here: the fixture's constructor has already called SetPlayer, and the test
// checks what that call left behind.
TEST_F(PlayerInput, SetPlayerBindsTheControlTheCameraAndTheMarker) {
    EXPECT_EQ(control.player.get(), &army_object);
    EXPECT_EQ(control.script_unit.get(), &army);
    EXPECT_EQ(control.script_move.get(), &army_move);
    EXPECT_EQ(rig.target.get(), &army_object);
    EXPECT_TRUE(marker.active_self());
    EXPECT_FLOAT_EQ(marker.transform().position().y, 1);
    EXPECT_FLOAT_EQ(marker.transform().local_scale().x, 2);
}

TEST_F(PlayerInput, TapOnOpenGroundWalksThereAndShowsTheMarker) {
    // The object lies far beyond its reach of 5 from the tap, so the ground is still chosen with
    // something else on the map.
    AddObject({40, 0, 40}, 2);
    TapAt({-20, 0, 10});
    EXPECT_TRUE(Walked());
    EXPECT_NEAR(army_move.target_position.x, -20, 0.01f);
    EXPECT_NEAR(army_move.target_position.z, 10, 0.01f);
    // An empty target means walking to a point rather than after an object.
    EXPECT_FALSE(army_move.target);
    EXPECT_TRUE(windows.unit_0.empty());
    EXPECT_TRUE(marker.active_self());
    EXPECT_NEAR(marker.transform().position().x, -20, 0.01f);
    EXPECT_NEAR(marker.transform().position().y, 1, 0.01f);
}

TEST_F(PlayerInput, TapOnOneObjectOpensItsInformationWindow) {
    sc_global_unit& town = AddObject({40, 0, 40}, 2);
    engine::clear_log();
    TapAt({40, 0, 40});
    // For a single find the lists are the two sides of a meeting: the player's army in unit_0, the
    // tapped object in unit_1. When several objects are found, unit_0 holds the candidates
    // instead, as the next test shows.
    ASSERT_EQ(windows.unit_0.size(), 1u);
    EXPECT_EQ(windows.unit_0[0].get(), &army);
    ASSERT_EQ(windows.unit_1.size(), 1u);
    EXPECT_EQ(windows.unit_1[0].get(), &town);
    EXPECT_TRUE(WindowOpened(4));
    EXPECT_FALSE(Walked());
    // The marker shows where the tap hit: on top of the town's collider.
    EXPECT_NEAR(marker.transform().position().y, 4 + 1, 0.01f);
}

TEST_F(PlayerInput, TapWhereObjectsOverlapOffersTheChoice) {
    sc_global_unit& a = AddObject({40, 0, 40}, 2);
    sc_global_unit& b = AddObject({42, 0, 40}, 2, 0);
    engine::clear_log();
    // The first box covers x from 38 to 42 and the second from 40 to 44, so 41 lies on both, at
    // their common top of 4. The candidates are expected in the order they were added.
    TapAt({41, 4, 40});
    ASSERT_EQ(windows.unit_0.size(), 2u);
    EXPECT_EQ(windows.unit_0[0].get(), &a);
    EXPECT_EQ(windows.unit_0[1].get(), &b);
    EXPECT_TRUE(WindowOpened(Gwn(EnumGWN::many_units)));
}

TEST_F(PlayerInput, ObjectsATapDoesNotFind) {
    struct Case {
        const char* what;
        void (*change)(sc_global_unit&, ClassGlobalMapUnit&);
    };
    const Case cases[] = {
        {"an army inside a building", [](sc_global_unit& u, ClassGlobalMapUnit&) { u.hide = true; }},
        {"an object that cannot be attacked",
         [](sc_global_unit&, ClassGlobalMapUnit& r) { r.attack = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sc_global_unit& u = AddObject({-60, 0, 20}, 2, 0);
        c.change(u, info.global_unit[static_cast<std::size_t>(u.index)]);
        // The point is 4 above the object's base and the reach for scale 2 is 5, so distance is
        // not what hides the object; the change made by the case is.
        EXPECT_TRUE(control.FindNearUnit({-60, 4, 20}).empty());
        // Taking the handle off the list keeps this object out of the later searches. Its record
        // stays, so the indices go on growing and still match.
        game.unit.pop_back();
    }
    // Nor the player's own army, and only within the object's scale + 3.
    EXPECT_TRUE(control.FindNearUnit({0, 0, 0}).empty());
    AddObject({-60, 0, 20}, 2);
    // The reach is 2 + 3 = 5: from z 20, a point at 24.9 is 4.9 away and finds the object, while
    // 25.1 is 5.1 away and does not.
    EXPECT_EQ(control.FindNearUnit({-60, 0, 24.9f}).size(), 1u);
    EXPECT_TRUE(control.FindNearUnit({-60, 0, 25.1f}).empty());
}

TEST_F(PlayerInput, TapsThatGiveNoOrder) {
    Box(*world, "Mountain", {-30, 10, -20}, {10, 20, 10});  // top at 20, above 16
    // The border is low, with its top at 2, so it is the tag and not the height that has to turn
    // the tap away.
    engine::GameObject& border = Box(*world, "Border", {60, 1, 0}, {10, 2, 400});
    border.set_tag("map_collider");
    AddObject({40, 0, 40}, 2);
    world.step();
    struct Case {
        const char* what;
        engine::Vec2 point;
    };
    // The first point takes just its x from the town and sets y to 40, so the check in ScreenOf
    // does not cover it. The other two pass that check, so there the refusal comes from what lies
    // under the finger.
    const Case cases[] = {
        {"on the panel's bottom margin", {ScreenOf({40, 0, 40}).x, 40}},
        {"on a mountain", ScreenOf({-30, 20, -20})},
        {"on the map border", ScreenOf({60, 2, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tap(c.point);
        EXPECT_TRUE(windows.unit_0.empty());
        EXPECT_FALSE(Walked());
        EXPECT_FLOAT_EQ(marker.transform().position().y, 1);  // still where SetPlayer put it
    }
    const engine::Vec2 town = ScreenOf({40, 0, 40});
    // The same tap opens the town's window in an earlier test, so here the help flag alone holds
    // it back.
    windows.help = true;
    Tap(town);
    EXPECT_TRUE(windows.unit_0.empty());
}

TEST_F(PlayerInput, WithoutTheNavigationMeshMountainsAndTheBorderTakeTaps) {
    game.nav_mesh = false;
    Box(*world, "Mountain", {-30, 10, -20}, {10, 20, 10});
    Box(*world, "Border", {60, 1, 0}, {10, 2, 400}).set_tag("map_collider");
    world.step();
    TapAt({-30, 20, -20});
    // The marker lies 1 above the point hit: the mountain's centre at 10 plus half its height of
    // 20 gives 20, and so 21. For the border it is 1 + 1 + 1 = 3.
    EXPECT_NEAR(marker.transform().position().y, 21, 0.01f);
    TapAt({60, 2, 0});
    EXPECT_NEAR(marker.transform().position().y, 3, 0.01f);
}

TEST_F(PlayerInput, OnlyASingleFingerLiftedWithTheCameraIdleIsATap) {
    AddObject({40, 0, 40}, 2);
    const engine::Vec2 p = ScreenOf({40, 0, 40});
    // Two fingers lifted together.
    input.feed_touch_down(0, p);
    input.feed_touch_down(1, p + engine::Vec2(300, 0));
    world.step();
    input.feed_touch_up(0, p);
    input.feed_touch_up(1, p + engine::Vec2(300, 0));
    // The second frame would also show an order that came one frame after the fingers were lifted.
    world.step(2);
    EXPECT_TRUE(windows.unit_0.empty());
    // A drag that tilted the camera ends on the town without giving an order.
    input.feed_touch_down(0, p - engine::Vec2(0, 100));
    world.step();
    input.feed_touch_move(0, p);
    world.step();
    // This must hold for the next check to mean anything: the rig has to have taken the drag as a
    // gesture of its own.
    EXPECT_EQ(rig.condition, EnumCameraCondition::Rotate);
    input.feed_touch_up(0, p);
    world.step(2);
    EXPECT_TRUE(windows.unit_0.empty());
    // A finger still down is no tap either; lifting it is.
    input.feed_touch_down(0, p);
    world.step(5);
    EXPECT_TRUE(windows.unit_0.empty());
    input.feed_touch_up(0, p);
    world.step();
    // The list was empty through all the refused gestures, so this entry also shows that the
    // control still takes a plain tap after them.
    EXPECT_EQ(windows.unit_0.size(), 1u);
}

TEST_F(PlayerInput, DesktopBuildTakesTheLeftClick) {
    AddObject({40, 0, 40}, 2);
    world.step();
    game.mobile = false;
    // Otherwise the click would arrive as a finger and the test would go through the touch path
    // again.
    input.set_mouse_as_touch(false);
    input.feed_mouse_move(ScreenOf({40, 0, 40}));
    // No release is fed: on desktop the press already gives the order, while a touch gives it on
    // lifting.
    input.feed_mouse_button(engine::kMouseLeft, true);
    world.step();
    EXPECT_EQ(windows.unit_0.size(), 1u);
}

TEST_F(PlayerInput, NothingHappensWhilePaused) {
    AddObject({40, 0, 40}, 2);
    world.step();
    game.pause = true;
    TapAt({40, 0, 40});
    EXPECT_TRUE(windows.unit_0.empty());
}

TEST_F(PlayerInput, MoneyLabelShowsTheCampaignMoney) {
    engine::Text& label = world->create_object("Money").add_component<engine::Text>();
    control.text_money = engine::handle_of(&label);
    SetMoney(1234);
    world.step();
    EXPECT_EQ(label.text, "1234");
}

TEST_F(PlayerInput, MarkerFollowsTheTargetObjectBySize) {
    sc_global_unit& town = AddObject({30, 0, -10}, 5);
    army_move.target = town.object().handle();
    world.step();
    // The marker's size follows the object's scale: 1.5 times 5 is 7.5.
    EXPECT_NEAR(marker.transform().local_scale().x, 7.5f, 1e-4f);
    // The height is taken from the object's position on the ground, 0 + 1, and not from the top of
    // its collider at 10, where a tap would have put the marker.
    EXPECT_NEAR(marker.transform().position().y, 1, 1e-4f);
    town.object().transform().set_position({35, 0, -10});
    world.step();
    EXPECT_NEAR(marker.transform().position().x, 35, 1e-4f);
}

TEST_F(PlayerInput, TravelGivesExperienceEveryTenSecondsByTheWayOfTravel) {
    // No list index equals -1, so in such a case the loop below expects every skill to stay at 0.
    enum { kNone = -1 };
    struct Case {
        const char* what;
        EnumGlobalMove icon;
        bool horse;
        bool moving;
        int skill;
    };
    // The case at sea keeps the horse, to show that the water decides before the mount does.
    const Case cases[] = {
        {"on foot", EnumGlobalMove::Ground, false, true, static_cast<int>(EnumSkill::Атлетика)},
        {"riding", EnumGlobalMove::Ground, true, true, static_cast<int>(EnumSkill::ВерховаяЕзда)},
        {"at sea", EnumGlobalMove::Water, true, true, static_cast<int>(EnumSkill::Мореходство)},
        {"camping", EnumGlobalMove::Camp, false, true, kNone},
        {"standing", EnumGlobalMove::Ground, false, false, kNone},
    };
    ClassGlobalUnit& player = info.clan[0].units[0];
    // The list needs an entry for the skill of each case, and the others are there to prove that
    // they gain nothing.
    player.skills.skill.resize(29);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (ClassSkill& skill : player.skills.skill) {
            skill.experience = 0;
        }
        player.GetItem(6).index = c.horse ? 3 : 0;
        army_move.icon_index = c.icon;
        army_move.move = c.moving;
        // After 25 s some 5 s are left on the timer. Carried over, they would give the next moving
        // case gains at 5, 15 and 25 s, three instead of two.
        control.timer_move_skill = 0;
        world.step(1250, 0.02f);  // 25 s: two gains, at 10 s and at 20 s
        for (std::size_t i = 0; i < player.skills.skill.size(); ++i) {
            const int gained = player.skills.skill[i].experience;
            if (static_cast<int>(i) == c.skill) {
                // One gain is from 5 to 14 points, so two together are from 10 to 28.
                EXPECT_GE(gained, 2 * 5);
                EXPECT_LE(gained, 2 * 14);
            } else {
                EXPECT_EQ(gained, 0) << "skill " << i;
            }
        }
    }
}

// ---- markers ----

TEST_F(PlayerInput, IconAndMapMarkersFollowTheirTarget) {
    army_object.transform().set_position({5, 2, 7});
    army_object.transform().set_euler_angles({0, 30, 0});
    sc_icon_player& icon = world->create_object("Icon").add_component<sc_icon_player>();
    sc_mp_object& flag = world->create_object("Flag").add_component<sc_mp_object>();
    sc_mp_object& idle = world->create_object("Idle").add_component<sc_mp_object>();
    icon.target = flag.target = idle.target = army_object.handle();
    // The idle marker has the same target but neither switch set, so it must stay where it was
    // created.
    flag.set_position = flag.set_rotation = true;
    flag.angle = 15;
    world.step();
    EXPECT_NEAR(icon.transform().position().y, 12, 1e-4f);
    EXPECT_NEAR(icon.transform().euler_angles().y, 30, 1e-3f);
    EXPECT_NEAR(flag.transform().position().x, 5, 1e-4f);
    // The flag's height is fixed at 100 whatever the target's is, while the icon above takes 2 +
    // 10 = 12 from the army.
    EXPECT_NEAR(flag.transform().position().y, 100, 1e-4f);
    EXPECT_NEAR(flag.transform().position().z, 7, 1e-4f);
    // The flag's own angle is added to the target's heading: 30 + 15 = 45.
    EXPECT_NEAR(flag.transform().euler_angles().y, 45, 1e-3f);
    EXPECT_NEAR(idle.transform().position().y, 0, 1e-4f);
}

TEST_F(PlayerInput, SampleDocumentGoesToTheDataFolder) {
    control.Save();
    const std::optional<std::string> text = world->data().read_text("Assets/Data/Save/sv_file.xml");
    // Reading through an empty optional is undefined, so a missing file has to end the test here.
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("<unit_599 health=\"100\" defence=\"50\">"), std::string::npos);
    // The text sought stops before the closing bracket, so further attributes may follow in this
    // element.
    EXPECT_NE(text->find("<solder_9 health=\"100\" defence=\"50\""), std::string::npos);
}

TEST_F(PlayerInput, InfoLinesAlsoReachThePanelList) {
    ui_info& list = world->create_object("List").add_component<ui_info>();
    // The line is handed to the game and has to come out here, by way of the panel the fixture
    // gave the game.
    panel.info = engine::handle_of(&list);
    game.InfoAdd("Hello");
    ASSERT_EQ(list.text.size(), 1u);
    EXPECT_EQ(list.text[0].text, "Hello");
}

}  // namespace
