// The self-driving engine on a code-built castle field: the ram's creep at the gate,
// its run to the last waypoint and the crew's release after the fall, hits and the
// wreck, no crew, the developer key, the GUI colour; the catapult's waits, its
// two-degree shot window and its lead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/siege/sc_siege_new.h"
#include "engine/developer.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/log.h"
#include "older_siege_field.h"

namespace {

using engine::Vec3;
using older_siege_testing::CastleField;
using older_siege_testing::Flat;
using older_siege_testing::NewSpec;
using Type = sc_siege_new::EnumSiegeType;
using Target = sc_siege_new::EnumTarget;

TEST(SelfDrivingRam, NearTheGateItCreepsOnlyWhileItsHeadingErrorIsBelow20DegreesAndStrikesInsideItsReach) {
    struct Case {
        float distance;
        float yaw;
        float throttle;
        // The gate is at the origin and the ram on its -z side. At 7.5 m, errors of 10 and -19
        // degrees let it creep on while 30 makes it turn on the spot; at 3 m it stands and
        // strikes.
        bool strikes;
    } cases[] = {{7.5f, 10, 1, false}, {7.5f, -19, 1, false}, {7.5f, 30, 0, false}, {3, 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        CastleField f;
        sc_gate& gate = f.Gate();
        NewSpec spec;
        spec.at = {0, 0, -c.distance};
        spec.yaw = c.yaw;
        spec.waypoints = {{0, 0, -60}};  // far behind: the gate decides
        sc_siege_new& ram = f.SelfDriving(spec);
        f.Crew(ram, 0);
        f.Step(1);
        EXPECT_EQ(ram.throttle, c.throttle);
        // Steering is expected for the errors of 10, -19 and 30 degrees and none for 0, so the ram
        // also corrects its heading while it creeps.
        EXPECT_EQ(ram.steer != 0, std::fabs(c.yaw) > 1);
        f.Step(2);
        EXPECT_EQ(gate.health < 3000, c.strikes);
    }
}

TEST(SelfDrivingRam, OnceTheGateFallsItRunsToItsLastWaypointReleasesItsCrewAndBacksAway) {
    CastleField f;
    sc_gate& gate = f.Gate();
    NewSpec spec;
    spec.at = {0, 0, -4};
    spec.waypoints = {{0, 0, -30}, {0, 0, -20}, {0, 0, -10}, {0, 0, -6}};
    sc_siege_new& ram = f.SelfDriving(spec);
    f.Crew(ram, 0);
    // Taken before the release, because the place's handle is empty afterwards and the man himself
    // is still to be checked.
    sc_man* crewman = ram.place[0].man.get();
    gate.Damage(100000, Vec3(0), 0, nullptr);
    ASSERT_TRUE(gate.death);
    // With the gate down the index moves on by one each frame, 1, 2, 3, however far away the
    // waypoints are. Reaching the last one switches the ram off, and a further frame must not run
    // past the list's end.
    for (int expected = 1; expected <= 3; ++expected) {
        f.Step(1);
        EXPECT_EQ(ram.current_point, expected);
    }
    EXPECT_FALSE(ram.activate);
    f.Step(1);
    EXPECT_EQ(ram.current_point, 3) << "the last waypoint stays";
    // Puts the timer just short of five seconds, so that one frame of about 0.017 s carries it
    // over and the crew is released without the long wait.
    ram.timer_5 = 4.99f;
    f.Step(1);
    EXPECT_FALSE(ram.controll_man);
    for (const sc_siege_new::ClassPlace& p : ram.place) {
        EXPECT_FALSE(p.man);
    }
    ASSERT_NE(crewman, nullptr);
    EXPECT_TRUE(crewman->script_bot->can_command) << "the crew is free to storm";
    f.Seconds(12);
    EXPECT_FALSE(f.game->game_setting.gate) << "the fallen gate's object is gone";
    // The ram began 4 m from the gateway, so more than 12 m means at least 8 m of backing away.
    EXPECT_GT(Flat(ram.transform().position(), {0, 0, 0}), 12) << "it backed away from the gateway";
}

TEST(SelfDrivingRam, HitsShowTheirShareAndAWreckIgnoresFurtherHits) {
    struct Case {
        float damage;
        const char* share;
        const char* icon;
    } cases[] = {{0, "0%", "icon_6"}, {100, "10%", "icon_6"}, {5000, "500%", "icon_7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        CastleField f;
        sc_siege_new& ram = f.SelfDriving();
        sc_man& player = f.Man(1, {20, 0, 0}, false);
        // The popup list checked below belongs to the player's hits, so the attacker is marked as
        // the player.
        player.player = true;
        ram.Damage(c.damage, Vec3(0), 0, &player);
        ASSERT_EQ(f.hurt_enemy->element.size(), 1u);
        EXPECT_EQ(f.hurt_enemy->element[0].text, c.share);
        EXPECT_EQ(f.hurt_enemy->element[0].image.path, c.icon);
        // What is really taken off lies between 1 and 1.5 times the damage, though the popup shows
        // the plain figure. The health isn't held at zero: a hit of 5000 leaves it at -4000 or
        // lower.
        const int dealt = 1000 - ram.health;
        EXPECT_GE(dealt, static_cast<int>(c.damage));
        EXPECT_LE(dealt, static_cast<int>(1.5f * c.damage));
    }
    CastleField f;
    sc_siege_new& ram = f.SelfDriving();
    // A handle turns false once its object is destroyed, so it can still be asked after the wreck
    // has gone, when the ram reference may no longer be used.
    const engine::Handle<engine::GameObject> object = ram.object().handle();
    ram.Damage(5000, Vec3(0), 0, nullptr);
    ASSERT_TRUE(ram.death);
    // The wreck is switched off at once but removed only later, which is why its health can still
    // be read after the next hits.
    EXPECT_FALSE(ram.object().active_self());
    const int left = ram.health;
    ram.Damage(5000, Vec3(0), 0, nullptr);
    ram.DamageNet(300);
    ram.DamageNet(-5);
    EXPECT_EQ(ram.health, left);
    EXPECT_EQ(siege_testing::LogCount("a hit of -5 is ignored"), 1);
    f.Seconds(3.2f);
    EXPECT_FALSE(object) << "the wreck is removed";
}

TEST(SelfDrivingRam, WithoutACrewItDoesNotMove) {
    for (int places : {0, 2}) {
        SCOPED_TRACE(places);
        CastleField f;
        f.Gate({0, 0, 40});
        NewSpec spec;
        spec.places = places;
        spec.waypoints = {{0, 0, 20}};
        // The log may already hold such lines from elsewhere, so the count is taken before and
        // after and only the difference is judged: one line without places, none with two empty
        // ones.
        const int logged = siege_testing::LogCount("has no clips, places");
        sc_siege_new& ram = f.SelfDriving(spec);
        EXPECT_EQ(ram.mans_throttle, 0);
        EXPECT_EQ(siege_testing::LogCount("has no clips, places") - logged, places == 0 ? 1 : 0);
        for (int i = 0; i < 120; ++i) {
            // Written again before each frame, so the engine is asked for full throttle all the
            // way through the two seconds. It must stand because the crew's share is 0, not
            // because nobody asked it to move.
            ram.throttle = 1;
            f.Step(1);
        }
        EXPECT_LT(engine::distance(ram.transform().position(), Vec3(0)), 0.01f);
    }
}

TEST(SelfDrivingRam, TheKeyKDestroysItOnlyBehindTheDeveloperSwitch) {
    for (bool on : {false, true}) {
        // A new field for each setting, so neither the key held down nor a destroyed ram carries
        // over.
        CastleField f;
        sc_siege_new& ram = f.SelfDriving();
        f.w->service<engine::DeveloperSwitch>().set_on(on);
        f.w->service<engine::Input>().feed_key_down(engine::Key::K);
        f.Step(2);
        EXPECT_EQ(ram.death, on);
    }
}

TEST(SelfDrivingRam, ItsGuiPassLeavesTheColourAsItFoundIt) {
    CastleField f;
    sc_siege_new& ram = f.SelfDriving();
    engine::Gui& gui = f.w->service<engine::Gui>();
    // Blue instead of white, so that a pass which simply reset the colour to white would be
    // noticed.
    const engine::Color blue{0, 0, 1, 1};
    gui.set_color(blue);
    ram.on_gui();
    const engine::Color after = gui.color();
    EXPECT_EQ(after.r, blue.r);
    EXPECT_EQ(after.g, blue.g);
    EXPECT_EQ(after.b, blue.b);
}

TEST(SelfDrivingCatapult, ItsCycleShootsAtTheFireClipsEventLoadsNearItsEndAndReloads) {
    CastleField f;
    NewSpec spec;
    spec.type = Type::catapult;
    spec.clips = true;
    sc_siege_new& cat = f.SelfDriving(spec);
    ASSERT_TRUE(cat.anim_component);
    // The stone leaves half a second into the fire clip. The checks at 0.4 s and 0.6 s stand on
    // either side of that moment.
    cat.anim_event_projectile = 0.5f;
    cat.Fire();
    EXPECT_EQ(cat.condition, sc_siege_new::EnumCondition::fire);
    f.Seconds(0.4f);
    EXPECT_TRUE(cat.have_projectile) << "the stone waits for the clip's event";
    f.Seconds(0.2f);
    EXPECT_FALSE(cat.have_projectile);
    EXPECT_FALSE(cat.visual_projectile->active_self());
    f.Seconds(0.4f);
    EXPECT_EQ(cat.condition, sc_siege_new::EnumCondition::load);
    // The state is still load after the clip has ended, because the reload time is counted within
    // it. Only when that runs out does the stone come back and the state turn idle.
    f.Seconds(1.1f);  // the load clip ends, then the reload runs
    EXPECT_EQ(cat.condition, sc_siege_new::EnumCondition::load);
    EXPECT_GT(cat.reload_timer, 0);
    f.Seconds(5);
    EXPECT_EQ(cat.condition, sc_siege_new::EnumCondition::idle);
    EXPECT_TRUE(cat.have_projectile);
    EXPECT_TRUE(cat.visual_projectile->active_self());
}

TEST(SelfDrivingCatapult, ItsEnemySearchWaitsByTheKindsItSeeks) {
    struct Case {
        std::vector<Target> kinds;
        float low, high;
    } cases[] = {
        {{}, 5, 10}, {{Target::siege}, 3, 5}, {{Target::gate, Target::man}, 3, 5}, {{Target::man}, 5, 10}};
    for (const Case& c : cases) {
        CastleField f;
        NewSpec spec;
        spec.type = Type::catapult;
        sc_siege_new& cat = f.SelfDriving(spec);
        f.Crew(cat, 0);  // no enemy on the field: a search for men finds nobody
        cat.target_type = c.kinds;
        // The wait varies within its range from call to call, so one call would prove little;
        // twenty make a value outside the bounds likely to show.
        for (int i = 0; i < 20; ++i) {
            cat.FindEnemy();
            EXPECT_GE(cat.find_enemy_timer, c.low);
            EXPECT_LE(cat.find_enemy_timer, c.high);
        }
    }
}

TEST(SelfDrivingCatapult, ItFiresOnlyWithinTwoDegreesAndInsideItsPitchLimits) {
    struct Case {
        float yaw;
        float pitch_min;
        bool fires;
    } cases[] = {{1, -90, true}, {-1.5f, -90, true}, {3, -90, false}, {0, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        CastleField f;
        NewSpec spec;
        spec.type = Type::catapult;
        spec.yaw = c.yaw;
        sc_siege_new& cat = f.SelfDriving(spec);
        f.Crew(cat, 0);
        sc_man& enemy = f.Man(1, {0, 0, 50});
        cat.enemy_man = engine::handle_of(&enemy);
        cat.find_enemy_timer = cat.find_target_timer = 1000;
        cat.angle_max = {c.pitch_min, 90};
        cat.target_point->transform().set_position(enemy.transform().position());
        f.Step(1);
        // Either sign counts as a shot: the engine is in its fire state, or the stone has already
        // left it.
        EXPECT_EQ(cat.condition == sc_siege_new::EnumCondition::fire || !cat.have_projectile, c.fires);
        EXPECT_EQ(cat.throttle, 0) << "it stands while it has an enemy";
    }
}

TEST(SelfDrivingCatapult, ItLeadsAMovingEnemyByTheStonesFlight) {
    CastleField f;
    NewSpec spec;
    spec.type = Type::catapult;
    sc_siege_new& cat = f.SelfDriving(spec);
    f.Crew(cat, 0);
    // The mass divides in the flight time below, so it has to be above zero for the expected lead
    // to mean anything.
    ASSERT_GT(cat.projectile_mass, 0);
    sc_man& enemy = f.Man(1, {0, 0, 50});
    enemy.object().set_active(false);  // he holds still with the velocity he is given
    enemy.current_velocity = {4, 0, 0};
    cat.enemy_man = engine::handle_of(&enemy);
    cat.find_enemy_timer = 1000;
    f.Step(1);
    const float d = 50;
    // For 50 m the upper part is 12500 + 35355 = 47855. The enemy's speed is all along x and he
    // stands at x = 0, so the aim's x is the lead alone.
    const float t = (5 * d * d + 5000 * std::sqrt(d)) / (50 * cat.force / cat.projectile_mass);
    EXPECT_NEAR(cat.target_point->transform().position().x, 4 * t, 0.05f);
    EXPECT_NEAR(cat.enemy_distance, d, 0.5f);
}

TEST(SelfDrivingCatapult, ItChoosesTheNearestEnemyItCanSee) {
    CastleField f;
    NewSpec spec;
    spec.type = Type::catapult;
    sc_siege_new& cat = f.SelfDriving(spec);
    f.Crew(cat, 0);
    // The wall hides the man at z = 40. The line to the one at (-20, 50) crosses z = 30 at x =
    // -12, well clear of it, so he is chosen at about 54 m although the hidden man is nearer.
    f.Wall({0, 1, 30}, {6, 8, 1});
    f.Man(1, {0, 0, 40});                   // behind the wall
    sc_man& seen = f.Man(1, {-20, 0, 50});  // farther, in the open
    f.Man(1, {0, 0, 150});                  // out of range
    f.Man(1, {0, 0, 10});                   // too near
    // The result is the wait before the next search, and the choice itself is left in the enemy
    // handle. The second call finds that handle filled with a man still in sight and keeps him.
    const float wait = cat.FindManEnemy();
    EXPECT_EQ(cat.enemy_man.get(), &seen);
    EXPECT_LT(wait, 0) << "men inside the range close in no time";
    EXPECT_EQ(cat.FindManEnemy(), 3) << "a seen enemy is kept";
}

}  // namespace
