// Map movement: the speed rules on land, on water and with the player's fleet, steps
// in and out of camera range, arrival into exactly one encounter, the ground snap and
// the water icon, orders (siege camp, defence), entering buildings, following a
// friend and the icons built under the holder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "campaign/sc_global_anim.h"
#include "campaign/sc_global_move.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "test_encounter_world.h"

namespace {

using engine::Vec3;
using Doing = sc_global_move::EnumDoing;


class Movement : public EncounterWorld {
protected:
    // Links the army and its mover in both directions, since each reaches the other through its
    // handle. The tests call this before they step the world, so the mover's first frame already
    // finds its army.
    static sc_global_move& Mover(sc_global_unit& army) {
        sc_global_move& m = army.object().add_component<sc_global_move>();
        army.script_move = engine::handle_of(&m);
        m.script_unit = engine::handle_of(&army);
        return m;
    }

    int WindowsOpened() const { return WindowOpenings(windows); }

    // Distance on the map plane. Height is left out because the ground snap may change y without
    // the army having travelled.
    static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    // The position is the centre and the size is the full extent, so a box at y -1 with height 2
    // has its top at 0. The object is returned so that a caller can tag it as water.
    engine::GameObject& Box(const char* name, Vec3 position, Vec3 size) {
        engine::GameObject& o = world->create_object(name);
        o.transform().set_position(position);
        o.add_component<engine::BoxCollider>().set_size(size);
        return o;
    }
};

// ---- speed ----

TEST_F(Movement, SpeedBySizeMountsScoutingWaterAndFleet) {
    struct Case {
        const char* what;
        EnumGlobalMove icon;
        bool player;
        int soldiers;
        int scouting;
        float squad_speed;  // foot soldiers count 1, riders 0.2
        float fleet_speed;
        int fleet_capacity;
        float expected;
    };
    // The rows without the fleet fit 20 / (1 + load / 100). On land the load is squad_speed, so
    // 100 on foot give 20 / 2 = 10. Afloat it is the soldier count in whole hundreds, so 99 count
    // as none and keep the full 20. Scouting 50 halves the load: 200 afloat weigh as 100 and make
    // 10. For the player afloat the fleet decides instead: 50 soldiers within a capacity of 100
    // make 30, twice the fleet speed of 15, while 130 are over it and drop to 4.
    const Case cases[] = {
        {"100 on foot", EnumGlobalMove::Ground, false, 100, 0, 100, 10, 0, 10},
        {"100 riders", EnumGlobalMove::Ground, false, 100, 0, 20, 10, 0, 20 / 1.2f},
        {"100 on foot with scouting 50", EnumGlobalMove::Ground, false, 100, 50, 100, 10, 0, 20 / 1.5f},
        {"99 afloat: whole hundreds only", EnumGlobalMove::Water, false, 99, 0, 99, 10, 0, 20},
        {"100 afloat", EnumGlobalMove::Water, false, 100, 0, 100, 10, 0, 10},
        {"200 afloat with scouting 50", EnumGlobalMove::Water, false, 200, 50, 200, 10, 0, 10},
        {"player, fleet too small", EnumGlobalMove::Water, true, 130, 0, 130, 10, 100, 4},
        {"player, fleet large enough", EnumGlobalMove::Water, true, 50, 0, 50, 15, 100, 30},
        {"player on land ignores the fleet", EnumGlobalMove::Ground, true, 100, 0, 100, 15, 0, 10},
    };
    sc_global_unit& army = AddPlayer();
    sc_global_move& m = Mover(army);
    for (const Case& c : cases) {
        // One army serves all rows, so each row has to set all the inputs before UpdateSpeed, or
        // values from the row before would leak into its result.
        ClassGlobalMapUnit& r = R(army);
        army.player = c.player;
        r.unit_count = c.soldiers;
        r.scouting = c.scouting;
        r.squad_speed = c.squad_speed;
        info.overall_speed = c.fleet_speed;
        info.overall_capacity = c.fleet_capacity;
        m.icon_index = c.icon;
        m.UpdateSpeed();
        EXPECT_NEAR(m.local_speed, c.expected, 1e-3) << c.what;
    }
}

// ---- stepping ----

TEST_F(Movement, FarFromTheCameraTheArmyTakesOneSecondStepsEveryFewSeconds) {
    sc_global_unit& army = Add(1, 0, {0, 0, 0}, {G(1, kFoot, 100)});
    sc_global_move& m = Mover(army);
    world.step(15, 0.1f);  // the first camera check finds no camera near
    ASSERT_TRUE(m.out_camera);
    // The length of the pause varies between 1 and 3 seconds, so the test reads the one in force
    // and measures against it.
    const float interval = m.timer_temp;
    EXPECT_GE(interval, 1);
    EXPECT_LE(interval, 3);
    m.Go({1000, 0, 0});
    const float speed = m.local_speed;
    ASSERT_GT(speed, 0);
    int frames = 0;
    Vec3 at = army.object().transform().position();
    // Counts the frames until the first jump. The limit of 100 frames, 10 seconds, is far above
    // the longest pause and ends the loop if the army doesn't move at all.
    while (army.object().transform().position().x == at.x && frames < 100) {
        world.step(1, 0.1f);
        ++frames;
    }
    // The wait can only be measured in whole frames of 0.1 seconds, hence a tolerance of just over
    // one frame.
    EXPECT_NEAR(frames * 0.1f, interval, 0.11f);
    // A jump covers timer_max seconds of travel at once, however long the pause before it was.
    EXPECT_NEAR(army.object().transform().position().x - at.x, speed * m.timer_max, 1e-3);

    // In camera range it steps every frame by the frame's time.
    m.HideIcon(true);
    EXPECT_FALSE(m.out_camera);
    EXPECT_FLOAT_EQ(m.timer_temp, 0);
    at = army.object().transform().position();
    world.step(1, 0.1f);
    EXPECT_NEAR(army.object().transform().position().x - at.x, speed * 0.1f, 1e-3);
}

TEST_F(Movement, ArrivalStopsShortOfTheTargetAndMeetsItOnce) {
    sc_global_unit& player = AddPlayer();
    sc_global_move& m = Mover(player);
    game.script_unit_move = engine::handle_of(&m);
    sc_global_unit& town = Add(1, 1, {30, 0, 0}, {G(1, kFoot, 5)});
    R(town).scale = 3;
    world.step(1, 0.1f);
    engine::clear_log();
    // With a target object given, the position argument doesn't decide the goal: the army walks to
    // the town at x 30 and not to the origin.
    m.Go({0, 0, 0}, &town.object());
    world.step(100, 0.1f);
    EXPECT_FALSE(m.move);
    const Vec3 at = player.object().transform().position();
    // The town stands at 30 and has a scale of 3, so the player halts at 30 - 3 = 27.
    EXPECT_NEAR(at.x, 27, 1e-3) << "the town's scale short of it";
    EXPECT_NEAR(player.object().transform().forward().x, 1, 1e-3) << "facing it";
    EXPECT_EQ(WindowsOpened(), 1);
    EXPECT_EQ(LastWindow(), 8) << "the town's window";
    // Ten more seconds beside the town must not open its window again; arrival is handled once for
    // an order, not on each frame spent in reach.
    world.step(100, 0.1f);
    EXPECT_EQ(WindowsOpened(), 1);
}

TEST_F(Movement, TargetThatEntersABuildingIsDroppedAndItsLastPlaceReached) {
    sc_global_unit& army = Add(1, 0, {0, 0, 0}, {G(1, kFoot, 5)});
    sc_global_unit& other = Add(2, 0, {40, 0, 0}, {G(2, kFoot, 5)});
    sc_global_move& m = Mover(army);
    world.step(1, 0.1f);
    m.Go({0, 0, 0}, &other.object());
    world.step(5, 0.1f);
    other.hide = true;
    // The new place is a decoy. An army still tracking the object would head for 80, whereas one
    // that has dropped it ends at 40, the last place where the target was seen.
    other.object().transform().set_position({80, 0, 0});  // a hidden army no longer shows where it is
    world.step(100, 0.1f);
    EXPECT_FALSE(m.move);
    EXPECT_FALSE(m.target);
    EXPECT_FALSE(m.script_target);
    // It walks the full 40 this time: what is left is a bare point, with no scale to stop short
    // of.
    EXPECT_NEAR(army.object().transform().position().x, 40, 1e-3);
}

// ---- ground and water ----

TEST_F(Movement, GroundSnapAndWaterIcon) {
    Box("Land", {-50, -1, 0}, {100, 2, 100});                        // top at 0, x < 0
    Box("Sea", {50, -2, 0}, {100, 2, 100}).set_tag("global_water");  // top at -1, x > 0
    // Starts 5 above the land, so that the first frame has a height to correct.
    sc_global_unit& army = Add(1, 0, {-10, 5, 0}, {G(1, kFoot, 1)});
    sc_global_move& m = Mover(army);
    engine::GameObject& body = world->create_object("body", &army.object());
    engine::GameObject& figure = world->create_object("figure", &body);
    engine::GameObject& ship = world->create_object("ship", &body);
    world.step(1, 0.1f);
    EXPECT_NEAR(army.object().transform().position().y, 0, 1e-3) << "snapped at start";
    EXPECT_EQ(m.icon_index, EnumGlobalMove::Ground);
    // The two icons are plain objects put in by hand, because only their active flags matter here:
    // on each change of ground one is switched on and the other off.
    m.icon_player = figure.handle();
    m.icon_ship = ship.handle();
    m.Go({20, 0, 0});
    world.step(60, 0.1f);
    EXPECT_FALSE(m.move);
    EXPECT_NEAR(army.object().transform().position().y, -1, 1e-3);
    EXPECT_EQ(m.icon_index, EnumGlobalMove::Water);
    EXPECT_FALSE(figure.active_self());
    EXPECT_TRUE(ship.active_self());
    // One soldier is less than a whole hundred, so nothing slows him on water.
    EXPECT_NEAR(m.local_speed, 20, 1e-3) << "one sailor sails at the base speed";
    // The way back checks that landing undoes the switch, and not only that putting to sea makes
    // it.
    m.Go({-20, 0, 0});
    world.step(60, 0.1f);
    EXPECT_EQ(m.icon_index, EnumGlobalMove::Ground);
    EXPECT_TRUE(figure.active_self());
    EXPECT_FALSE(ship.active_self());
}

TEST_F(Movement, PlayerTakingToTheWaterWithTooSmallAFleetIsWarnedOnce) {
    Box("Land", {-50, -1, 0}, {100, 2, 100});
    Box("Sea", {50, -2, 0}, {100, 2, 100}).set_tag("global_water");
    sc_global_unit& player = AddPlayer({-10, 0, 0});
    sc_global_move& m = Mover(player);
    // With a capacity of 0 even a single soldier is too many, so the first step onto water has to
    // raise the warning.
    info.overall_capacity = 0;  // no ships for his one soldier
    world.step(1, 0.1f);
    engine::clear_log();
    m.Go({20, 0, 0});
    world.step(60, 0.1f);
    ASSERT_EQ(m.icon_index, EnumGlobalMove::Water);
    EXPECT_EQ(windows.help_index, 13);
    EXPECT_EQ(LastWindow(), 12);
    EXPECT_EQ(WindowsOpened(), 1);
    // This march begins with the water icon already active. The warning belongs to the change from
    // land to water, so a new order at sea opens nothing.
    m.Go({40, 0, 0});
    world.step(60, 0.1f);
    EXPECT_EQ(WindowsOpened(), 1) << "sailing on is no new warning";
}

// ---- orders ----

TEST_F(Movement, SiegeMarchEndsInCampAndDefenceEndsIdle) {
    sc_global_unit& town = Add(2, 1, {40, 0, 0});
    sc_global_unit& army = Add(1, 0, {0, 0, 0}, {G(1, kFoot, 5)});
    sc_global_move& m = Mover(army);
    world.step(1, 0.1f);
    m.Siege(town);
    EXPECT_EQ(m.doing, Doing::siege);
    EXPECT_TRUE(m.move);
    // The camp site is picked near the town and not on it, up to 10 away along each axis, so the
    // test checks a range instead of a point.
    EXPECT_LE(std::abs(m.target_position.x - 40), 10);
    EXPECT_LE(std::abs(m.target_position.z), 10);
    world.step(100, 0.1f);
    EXPECT_FALSE(m.move);
    EXPECT_TRUE(m.camp);
    EXPECT_EQ(m.doing, Doing::siege) << "the siege order lasts until it is given up";
    // Arrival ends only the march. SiegeFalse is what clears the order and strikes the camp, and
    // it does both together.
    m.SiegeFalse();
    EXPECT_EQ(m.doing, Doing::idle);
    EXPECT_FALSE(m.camp);

    // The order is set by hand to test Stop alone. Unlike a siege, a defence order is over when
    // the march stops, and no camp is pitched.
    m.doing = Doing::defence;
    m.Go({0, 0, 0});
    m.Stop();
    EXPECT_EQ(m.doing, Doing::idle);
    EXPECT_FALSE(m.camp);
}

TEST_F(Movement, EnteringAndLeavingABuilding) {
    sc_global_unit& town = Add(1, 1, {0, 0, 0});
    sc_global_unit& army = Add(1, 0, {0, 0, 0}, {G(1, kFoot, 5)});
    sc_global_move& m = Mover(army);
    world.step(1, 0.1f);
    // Entering changes three things that have to stay in step: the army's hide flag, its
    // power_index (3 inside, 1 outside) and its entry in the town's friend_ list.
    m.Hide(true, &town);
    EXPECT_TRUE(army.hide);
    EXPECT_EQ(army.power_index, 3);
    ASSERT_EQ(town.friend_.size(), 1u);
    EXPECT_EQ(town.friend_[0].get(), &army.object());
    // No call to Hide(false) is needed, as Go itself takes the army out and undoes all three. An
    // entry left in friend_ would keep a departed army listed in the town.
    m.Go({30, 0, 0});
    EXPECT_FALSE(army.hide) << "walking off leaves the building";
    EXPECT_EQ(army.power_index, 1);
    EXPECT_TRUE(town.friend_.empty());
}

TEST_F(Movement, FollowingAFriendForAWhile) {
    sc_global_unit& army = Add(1, 0, {0, 0, 0}, {G(1, kFoot, 5)});
    sc_global_unit& lord = Add(1, 0, {60, 0, 0}, {G(1, kFoot, 5)});
    sc_global_move& m = Mover(army);
    world.step(1, 0.1f);
    m.TargetFriend(lord);
    // After 3.1 seconds the army must be on its way to a point within 15 of the lord, not to his
    // exact place. He has no mover, so he is still at x 60.
    world.step(31, 0.1f);
    // Following has no state of its own here: it runs under attack, and target_friend is what
    // tells the two apart.
    EXPECT_EQ(m.doing, Doing::attack);
    EXPECT_TRUE(m.move);
    EXPECT_LE(Flat(m.target_position, {60, 0, 0}), 15);
    // This takes the time since the order to 123.1 seconds, past the longest time that following
    // may last.
    world.step(1200, 0.1f);
    EXPECT_FALSE(m.target_friend) << "following lapses within 120 s";
    EXPECT_EQ(m.doing, Doing::idle);
}

TEST_F(Movement, RandomNearPositionJumpsByTheRadiusAndBreaksCamp) {
    sc_global_unit& army = Add(1, 0, {5, 0, 5}, {G(1, kFoot, 5)});
    sc_global_move& m = Mover(army);
    world.step(1, 0.1f);
    m.camp = true;
    m.RandomNearPosition(12);
    EXPECT_FALSE(m.camp);
    // The direction is random but the distance is exactly the radius, so only the length of the
    // jump can be checked.
    EXPECT_NEAR(Flat(army.object().transform().position(), {5, 0, 5}), 12, 1e-3);

    // A camp struck on land and a jump that lands in the sea: snapped to the water, sailing.
    Box("Sea", {0, -3, 0}, {200, 2, 200}).set_tag("global_water");  // top at -2
    m.camp = true;
    m.UpdateIcon();
    ASSERT_EQ(m.icon_index, EnumGlobalMove::Water) << "water wins over the camp";
    // Forces the camp icon back on. Otherwise the water icon from UpdateIcon would still be active
    // and the last check would pass even if the jump left the icon alone.
    m.ActivateIcon(EnumGlobalMove::Camp);
    m.RandomNearPosition(12);
    EXPECT_NEAR(army.object().transform().position().y, -2, 1e-3);
    EXPECT_EQ(m.icon_index, EnumGlobalMove::Water);
}

// ---- icons ----

TEST_F(Movement, IconsAreBuiltUnderTheHolder) {
    // Both figures carry an sc_global_anim, which the mover needs to fill script_anim. The ship
    // and the camp are bare objects, since only their active flags are checked.
    world->register_template("test/icon_man",
                             [](engine::GameObject& o) { o.add_component<sc_global_anim>(); });
    world->register_template("test/icon_horse",
                             [](engine::GameObject& o) { o.add_component<sc_global_anim>(); });
    world->register_template("test/ship", [](engine::GameObject&) {});
    world->register_template("test/camp", [](engine::GameObject&) {});
    // The clan's lists hold indices, not paths. Icon_horse 1 leads to the second path in res_icon,
    // and icon_camp 0 to the first in res_icon_camp. Ships go by way of info.objects: index 2
    // picks the third object, whose own path names the ship, hence the resize to 3.
    info.res_icon.path = {"test/icon_man", "test/icon_horse"};
    info.res_icon_camp.path = {"test/camp"};
    info.objects.resize(3);
    info.objects[2].res_objects.path = {"test/ship"};
    info.clan[0].icon_man = {0};
    info.clan[0].icon_horse = {1};
    info.clan[0].ships = {2};
    info.clan[0].icon_camp = {0};
    info.clan[0].units[0].armor[6].value = {7};  // the player rides
    sc_global_unit& player = AddPlayer();
    // The holder has to exist before the first step, because that is when the icons are built and
    // hung under it.
    engine::GameObject& body = world->create_object("body", &player.object());
    sc_global_move& m = Mover(player);
    world.step(1, 0.1f);
    // A mounted player takes his icon from icon_horse, so the index is 1; on foot it would come
    // from icon_man and be 0.
    EXPECT_EQ(R(player).icon, 1);
    ASSERT_TRUE(m.icon_player);
    EXPECT_EQ(m.icon_player->parent(), &body);
    EXPECT_TRUE(m.script_anim);
    ASSERT_TRUE(m.icon_ship);
    ASSERT_TRUE(m.icon_camp);
    // All three icons are built up front, but the ship and the camp start switched off.
    // ActivateIcon then only changes which one is active.
    EXPECT_FALSE(m.icon_ship->active_self());
    EXPECT_FALSE(m.icon_camp->active_self());
    m.ActivateIcon(EnumGlobalMove::Camp);
    EXPECT_TRUE(m.icon_camp->active_self());
    EXPECT_FALSE(m.icon_player->active_self());
}

}  // namespace
