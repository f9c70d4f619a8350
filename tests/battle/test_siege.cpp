// Siege engines on a small hand-built field: the load-and-fire cycle with and
// without clips, steering and driving, the crew call and recount, the enemy search
// with its range, pitch and sight tests and its re-arm times, the ballistic pitch,
// the shots, damage popups, death and the battle's lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bare_soldier.h"
#include "siege_field.h"
#include "battle/battle_layers.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/sc_stone.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "campaign/sc_fight_info.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/animation.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/legacy_animation.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "server/room_fixture.h"
#include "support/world.h"
#include "widgets/gui_battle_hud.h"

// A gate until the castle gate lands: a destructible of kind gate that keeps its hits.
class gate_probe : public sc_unit {
public:
    // Hits are recorded in call order and nothing touches the health, so the probe outlives any
    // blow and a test can count exactly how many strikes reached it.
    std::vector<float> hits;
    engine::Vec3 push{0, 0, 0};
    gate_probe() { unit_type = EnumUnitType::gate; }
    void Damage(float _damage, engine::Vec3 _force, int, sc_man*) override {
        hits.push_back(_damage);
        push = _force;
    }
    // The two recording members are left out of the field list; they are plain test state beside
    // the base unit's fields.
    template <class V>
    void fields(V& v) {
        sc_unit::fields(v);
    }
};
ENGINE_COMPONENT(gate_probe);

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::World;
using Cond = sc_siege::EnumCondition;
using Target = sc_siege::EnumTarget;
using siege_testing::EngineSpec;
using siege_testing::Field;
using siege_testing::LogCount;
using siege_testing::UnitMask;

// ---- the load-and-fire cycle ------------------------------------------------------------

TEST(SiegeCycle, WithClipsTheShotLeavesAtHalfTheFireClipThenLoadsAndReloadsForFiveSeconds) {
    // Timeline from Fire(): the stone leaves at 0.5 s, looked at from both sides at 0.4 and 0.6 s;
    // the fire clip ends at 1 s and the load clip at 2 s. The last check before reloading falls at
    // 6.6 s and the one after it at 7.2 s, around the 7 s when the reload is due.
    Field f;
    sc_siege& s = f.Engine({.clips = {1, 1, 1}});  // idle, fire 1 s, load 1 s
    s.projectile_count = 3;
    s.Fire();
    EXPECT_EQ(s.condition, Cond::fire);
    EXPECT_EQ(s.current_anim, sc_siege::EnumAnim::fire);
    f.Seconds(0.4f);
    EXPECT_TRUE(s.have_projectile);
    f.Seconds(0.2f);
    EXPECT_FALSE(s.have_projectile);
    EXPECT_EQ(s.projectile_count, 2);
    EXPECT_FALSE(s.visual_projectile->active_self());
    f.Seconds(0.5f);  // the fire clip has ended: the load clip plays
    EXPECT_EQ(s.condition, Cond::load);
    EXPECT_EQ(s.current_anim, sc_siege::EnumAnim::load);
    f.Seconds(1.0f);  // the load clip has ended: five seconds of reload
    EXPECT_EQ(s.condition, Cond::load);
    // The check comes at 2.1 s, about a tenth of a second into the five seconds, so the timer
    // reads near 4.9. The condition stays at load through the clip and the wait after it.
    EXPECT_GT(s.reload_timer, 4.5f);
    f.Seconds(4.5f);
    EXPECT_FALSE(s.have_projectile);
    f.Seconds(0.6f);
    EXPECT_TRUE(s.have_projectile);
    EXPECT_EQ(s.condition, Cond::idle);
    EXPECT_EQ(s.current_anim, sc_siege::EnumAnim::idle);
    EXPECT_TRUE(s.visual_projectile->active_self());
}

// Without clips there is no separate load state: the condition stays at fire for the whole reload.
// With two seconds of reload the engine is still empty after 1.9 s and ready after 2.1 s.
TEST(SiegeCycle, WithoutClipsItFiresAtOnceAndReloadsAfterTheReloadTime) {
    Field f;
    sc_siege& s = f.Engine();
    s.reload_timer_max = 2;
    s.Fire();
    f.Step(1);
    EXPECT_FALSE(s.have_projectile);
    EXPECT_EQ(s.condition, Cond::fire);
    f.Seconds(1.9f);
    EXPECT_FALSE(s.have_projectile);
    f.Seconds(0.2f);
    EXPECT_TRUE(s.have_projectile);
    EXPECT_EQ(s.condition, Cond::idle);
}

TEST(SiegeCycle, ClipSetsWithoutIdleOrFireTakeTheNoClipPathWithOneLine) {
    Field f;
    // The log is compared with its count from before, so lines written earlier do not upset the
    // result; the same pattern is used in the other log checks here.
    const int before = LogCount("fires without clips");
    sc_siege& s = f.Engine({.clips = {1}});  // idle only
    // Clips are given in the order idle, fire, load, so one clip means no fire clip. The engine
    // then gives up its animation component altogether, and the shot leaves within one step
    // instead of waiting for half a clip.
    EXPECT_FALSE(s.anim_component);
    EXPECT_EQ(LogCount("fires without clips"), before + 1);
    s.Fire();
    f.Step(1);
    EXPECT_FALSE(s.have_projectile);
}

TEST(SiegeCycle, WithoutALoadClipItStaysInFireAndPlaysTheLoadSoundOnceAfterTheFireSound) {
    Field f;
    // Timeline: the fire clip ends at 0.5 s and the fire sound at 1.5 s, and the load sound waits
    // for the later of the two. At 1 s it has not played and at 2 s it has; the reload counts from
    // the clip's end, so the engine is idle again after 5.5 s, seen at 6 s.
    sc_siege& s = f.Engine({.clips = {1, 0.5f}});
    s.sound_fire.sound = {f.Sound("s/fire")};
    s.sound_load.sound = {f.Sound("s/load")};
    f.w->service<engine::Audio>().set_clip_length("s/fire", 1.5f);
    s.Fire();
    EXPECT_EQ(f.Played("s/fire"), 1);
    f.Seconds(1.0f);  // the clip has ended, the fire sound plays on
    EXPECT_EQ(s.condition, Cond::fire);
    EXPECT_EQ(f.Played("s/load"), 0);
    f.Seconds(1.0f);
    EXPECT_EQ(f.Played("s/load"), 1);
    // The flag marks the load sound as started. Two seconds later the engine is still in the same
    // wait, and the play count must not have grown.
    EXPECT_TRUE(s.load_sound);
    f.Seconds(2.0f);
    EXPECT_EQ(s.condition, Cond::fire);
    EXPECT_EQ(f.Played("s/load"), 1);
    f.Seconds(2.0f);  // five seconds after the clip's end
    EXPECT_EQ(s.condition, Cond::idle);
    EXPECT_TRUE(s.have_projectile);
}

TEST(SiegeCycle, FireIsRefusedWhileMovingLoadingUnloadedOrOutOfStones) {
    struct Case {
        const char* what;
        Cond condition;
        bool loaded;
        int stones;
    };
    // Each row spoils one condition and leaves the others fit for a shot, so a refusal can be put
    // down to that condition alone.
    for (const Case& c : {Case{"moving", Cond::move, true, 5}, Case{"loading", Cond::load, true, 5},
                          Case{"unloaded", Cond::idle, false, 5}, Case{"no stones", Cond::idle, true, 0}}) {
        SCOPED_TRACE(c.what);
        Field f;
        sc_siege& s = f.Engine();
        s.condition = c.condition;
        s.have_projectile = c.loaded;
        s.projectile_count = c.stones;
        s.Fire();
        // A shot that is granted sets the condition to fire at once, so an unchanged condition
        // shows that Fire() was refused.
        EXPECT_EQ(s.condition, c.condition);
    }
}

TEST(SiegeDriving, SteeringTurnsTheEngineAndOnlyAStrongInputStartsTheMoveClip) {
    Field f;
    sc_siege& s = f.Engine({.clips = {1, 1, 1}});
    // Mobility is the turning rate in degrees a second at full input: 30 * 0.2 for one second
    // gives the 6 degrees expected. The weak input turns the engine without starting the move
    // clip; the full input of -1 starts it within a frame.
    s.mobility = 30;
    s.steer = 0.2f;
    f.Seconds(1);
    EXPECT_NEAR(s.transform().euler_angles().y, 6, 0.3f);
    EXPECT_NE(s.current_anim, sc_siege::EnumAnim::move);
    s.steer = -1;
    f.Step(1);
    EXPECT_EQ(s.current_anim, sc_siege::EnumAnim::move);
    s.steer = 0;
    f.Step(1);
    EXPECT_EQ(s.current_anim, sc_siege::EnumAnim::idle);
    EXPECT_FALSE(s.steering);
}

TEST(SiegeDriving, TheThrottleEasesInScaledByTheCrewAndTheEngineMovesForward) {
    Field f;
    sc_siege& s = f.Engine({.places = 2, .body = true});
    s.speed = 2;
    s.mobility = 100;  // the throttle eases by one a second
    // The crew's share scales what the throttle eases towards: 1 * 0.5 = 0.5, reached after half a
    // second at one a second and then held for the rest of that second.
    s.mans_throttle = 0.5f;
    s.throttle = 1;
    f.Seconds(1);
    EXPECT_NEAR(s.current_throttle, 0.5f, 0.02f);
    EXPECT_EQ(s.condition, Cond::move);
    EXPECT_GT(s.transform().position().z, 0.1f);
    // An engine under way refuses to fire, so the condition must still be move after the call.
    s.Fire();
    EXPECT_EQ(s.condition, Cond::move);
    // Easing down from 0.5 at the same rate takes half a second, so the engine has come to rest
    // well within the second that follows.
    s.throttle = 0;
    f.Seconds(1);
    EXPECT_EQ(s.condition, Cond::idle);
}

TEST(SiegeDriving, TheTurretFollowsTheAimPointWithinItsPitchLimits) {
    Field f;
    sc_siege& s = f.Engine();
    engine::GameObject& h = f.w->create_object("turret_h", &s.object());
    // The vertical part is a child of the horizontal one: it is carried round by the yaw and adds
    // the pitch itself.
    engine::GameObject& v = f.w->create_object("turret_v", &h);
    s.turret_horizontal = h.handle();
    s.turret_vertical = v.handle();
    s.mobility = 90;
    s.angle_max = {-10, 10};
    s.target_point->transform().set_position({20, 22.5f, 0});  // 45 degrees up, to the right
    // A quarter turn at 90 degrees a second takes one second, so after two the turret has settled
    // on its target.
    f.Seconds(2);
    EXPECT_NEAR(s.turret_target_angle.y, 90, 0.5f);
    // Upward pitch is negative here: the 45 degrees to the aim point would be -45, held at the
    // lower limit of -10.
    EXPECT_NEAR(s.turret_target_angle.x, -10, 0.01f);
    EXPECT_NEAR(s.turret_angle.y, 90, 1);
    EXPECT_NEAR(Functions::AngleSingle180(h.transform().euler_angles().y), 90, 1);
    EXPECT_NEAR(Functions::AngleSingle180(v.transform().euler_angles().x), 10, 1);
}

// ---- the crew -----------------------------------------------------------------------------

TEST(SiegeCrew, AnEngineWithoutPlacesHasNoThrottleShareAndADriversPlaceOutsideItsPlacesReadsZero) {
    Field f;
    // With no places the crew's share must come out as a plain 0, and the engine does not count as
    // full although no place is empty.
    sc_siege& s = f.Engine({.places = 0});
    s.UpdatePlaces();
    EXPECT_EQ(s.mans_throttle, 0);
    EXPECT_FALSE(s.full);
    const int before = LogCount("names driver's place");
    // Place 5 does not exist in a list of two, so the index falls back to the first place with one
    // log line.
    sc_siege& t = f.Engine({.places = 2, .controll_place = 5});
    EXPECT_EQ(t.controll_place, 0);
    EXPECT_EQ(LogCount("names driver's place"), before + 1);
}

TEST(SiegeCrew, TheNearestIdleBotOfTheSideIsCalledAndTheOthersAreSkipped) {
    Field f;
    sc_siege& s = f.Engine();
    // With takeover off the engine belongs to side 0 even without a crew, which is what rules out
    // the enemy soldier five metres away.
    s.takeover = false;
    s.team = 0;
    sc_siege& other = f.Engine({.at = {50, 0, 0}});
    // The soldiers from here to `hidden` all stand nearer than `near`, who is about 8.5 m off, and
    // each is ruled out for a different reason: a horse, a seat in another engine, a call to
    // another engine, a post to hold, no bot, the wrong side, or the wall. `far` loses by distance
    // alone.
    sc_man& rider = f.Man(0, {0, 0, -4});
    sc_man& seated = f.Man(0, {0.5f, 0, -4});
    sc_man& heading = f.Man(0, {-0.5f, 0, -4});
    sc_man& posted = f.Man(0, {1, 0, -4});
    sc_man& human = f.Man(0, {-1, 0, -4}, false);
    sc_man& enemy = f.Man(1, {0, 0, -5});
    sc_man& hidden = f.Man(0, {0, 0, 6});
    // The wall stands on the side away from the others, between the engine and `hidden`, so it
    // blocks the view of that one soldier.
    f.Wall({0, 1, 4}, {6, 6, 0.5f});
    sc_man& far = f.Man(0, {0, 0, -12});
    sc_man& near = f.Man(0, {3, 0, -8});
    // Set last, with no frame after: riders and the seated are left as the search finds them.
    GameObject& ho = f.w->create_object("Horse");
    rider.script_horse = engine::handle_of(&ho.add_component<sc_horse>());
    seated.script_siege = engine::handle_of(&other);
    heading.script_bot->script_siege = engine::handle_of(&other);
    posted.position_point = f.w->create_object("post").handle();
    s.FindNearMans();
    EXPECT_EQ(near.script_bot->script_siege.get(), &s);
    // The place is reserved as soon as the bot is called, before he arrives, so the place and the
    // bot point at each other.
    EXPECT_EQ(s.place[0].busy_man.get(), &near);
    for (sc_man* m : {&rider, &seated, &posted, &enemy, &hidden, &far}) {
        EXPECT_NE(m->script_bot->script_siege.get(), &s);
    }
    EXPECT_FALSE(human.script_bot);
    // A search that finds someone comes round again within a fifth of the usual wait, so an engine
    // with several places fills quickly.
    EXPECT_LE(s.findman_timer, s.findman_timer_max / 5);
    // Without the sight test the hidden soldier is the nearest one left.
    near.script_bot->script_siege = {};
    // Both ends of the first call have to be undone, the bot's engine and the place's reservation.
    // `near` then gets a post, which takes him out of the choice and leaves `hidden` at 6 m ahead
    // of `far` at 12 m.
    s.place[0].busy_man = {};
    near.position_point = f.w->create_object("post").handle();
    s.find_man_raycast = false;
    s.FindNearMans();
    EXPECT_EQ(hidden.script_bot->script_siege.get(), &s);
    // The links set by hand are taken back before the field is torn down.
    seated.script_siege = {};
    rider.script_horse = {};
}

TEST(SiegeCrew, ACrewlessTakeoverEngineCallsAnySideAndTheFirstAboardDecidesItsSide) {
    Field f;
    sc_siege& s = f.Engine();
    s.UpdatePlaces();
    EXPECT_EQ(s.team, -1);
    sc_man& red = f.Man(1, {0, 0, -5});
    // While the side is -1 a soldier of any side may be called. The side is settled when he
    // boards: UseSiege() makes him the driver and gives the engine his side.
    s.FindNearMans();
    EXPECT_EQ(red.script_bot->script_siege.get(), &s);
    red.UseSiege(&s);
    EXPECT_EQ(s.team, 1);
    EXPECT_EQ(s.controll_man.get(), &red);
}

TEST(SiegeCrew, AnInactiveEngineSendsItsCrewAwayAndCallsNobody) {
    Field f;
    sc_siege& s = f.Engine();
    sc_man& a = f.Man(0, {0, 0, -3});
    a.UseSiege(&s);
    // This soldier stands close by and is free, so the engine being inactive is the one thing that
    // keeps him from being called.
    sc_man& b = f.Man(0, {1, 0, -3});
    s.activate = false;
    // On an inactive engine the recount puts the crew off. With nobody left aboard a takeover
    // engine goes back to side -1.
    s.UpdatePlaces();
    EXPECT_EQ(a.use, sc_man::EnumUse::none);
    EXPECT_FALSE(s.controll_man);
    EXPECT_EQ(s.team, -1);
    s.FindNearMans();
    EXPECT_FALSE(b.script_bot->script_siege);
}

// ---- targets ------------------------------------------------------------------------------

struct Targets : Field {
    // Points into the field's own world, so it is good for as long as this fixture lives.
    sc_siege* s = nullptr;
    Targets() {
        s = &Engine();
        // With takeover off the side set below holds without a crew; a crewless takeover engine
        // would be of side -1 and find no enemies.
        s->takeover = false;
        s->team = 0;
        s->range = 100;
        s->range_min = 20;
        s->target_type = {Target::man, Target::siege};
    }
};

TEST(SiegeTargets, ASoldierInRangeComesBeforeAnEngineAndWithoutOneTheNearestSeenEngine) {
    Targets f;
    sc_siege& far = f.Engine({.at = {0, 0, 80}});
    far.takeover = false;
    far.team = 1;
    sc_siege& near = f.Engine({.at = {0, 0, 50}});
    near.takeover = false;
    near.team = 1;
    sc_man& man = f.Man(1, {0, 0, 60});
    // The soldier at 60 m is taken although an enemy engine stands at 50 m: the kind of target
    // counts before the distance.
    f.s->FindEnemy();
    EXPECT_EQ(f.s->current_target_type, Target::man);
    EXPECT_EQ(f.s->enemy_man.get(), &man);
    EXPECT_EQ(f.s->enemy.get(), &man.object());
    EXPECT_FALSE(f.s->enemy_siege);
    man.death = true;
    f.s->FindEnemy();
    EXPECT_EQ(f.s->current_target_type, Target::siege);
    EXPECT_EQ(f.s->enemy_siege.get(), &near);
    // Hidden behind a wall, the nearer engine gives way to a farther one in sight.
    f.s->NullEnemy();
    // The wall spans x from -5 to 5 at z = 40, across the line to the nearer engine. The line to
    // the farther one, moved to (30, 0, 70), passes z = 40 at x = 17, clear of the wall, and its
    // distance of about 76 m is still within range.
    f.Wall({0, 4, 40}, {10, 8, 1});
    far.transform().set_position({30, 0, 70});
    f.s->FindSiegeEnemy();
    EXPECT_EQ(f.s->enemy_siege.get(), &far);
}

TEST(SiegeTargets, ASoldierExactlyAtRangeOrRangeMinIsNotTaken) {
    // Both limits are exclusive: a target must be farther than 20 m and nearer than 100 m. 19 and
    // 101 lie outside, and 99.5 below is the nearest case that is taken.
    for (float d : {100.0f, 20.0f, 19.0f, 101.0f}) {
        SCOPED_TRACE(d);
        Targets f;
        f.Man(1, {0, 0, d});
        f.s->FindManEnemy();
        EXPECT_FALSE(f.s->enemy_man);
    }
    Targets f;
    f.Man(1, {0, 0, 99.5f});
    f.s->FindManEnemy();
    EXPECT_TRUE(f.s->enemy_man);
}

TEST(SiegeTargets, ThePitchLimitsAndASideOfNoOneDecideWhoIsEnemy) {
    Targets f;
    f.s->angle_max = {-20, 20};
    // The distance is about 57 m, well within range, so the pitch limit of 20 degrees is the one
    // thing against him; brought down to the ground he is taken.
    sc_man& high = f.Man(1, {0, 40, 40});  // 45 degrees up
    f.s->FindManEnemy();
    EXPECT_FALSE(f.s->enemy_man);
    high.transform().set_position({0, 0, 40});
    f.s->FindManEnemy();
    EXPECT_TRUE(f.s->enemy_man);
    // A crewless takeover engine is nobody's enemy and fights nobody.
    f.s->team = -1;
    f.s->NullEnemy();
    // The search returns the distance of what it found, and 1000 stands for nobody found.
    EXPECT_EQ(f.s->FindManEnemy(), 1000);
    EXPECT_FALSE(f.s->enemy_man);
    // In a three-sided room both other sides are enemies.
    f.s->team = 1;
    // The engine is now of side 1, the same as `high`, so the soldier of side 2 is the one enemy
    // left on the field.
    sc_man& blue = f.Man(2, {0, 0, 30});
    f.s->FindManEnemy();
    EXPECT_EQ(f.s->enemy_man.get(), &blue);
}

TEST(SiegeTargets, TheNextSearchFollowsTheClosingTimeOfTheNearestEnemy) {
    struct Case {
        const char* what;
        float at;  // 0: no enemy
        float lo, hi;
    };
    // Closing time (d - 100) / (0 + 5): 200 m gives 20 s, 110 m 2 s (clamped to 3).
    for (const Case& c : {Case{"none", 0, 5, 10}, Case{"far", 200, 20, 22}, Case{"near the edge", 110, 3, 5},
                          Case{"in range", 50, 3, 5}}) {
        SCOPED_TRACE(c.what);
        Targets f;
        if (c.at > 0) {
            f.Man(1, {0, 0, c.at});
        }
        // The wait has a random part, so the search is repeated and the bounds must hold on every
        // run. For a target already in range the closing time is negative, (50 - 100) / 5 = -10,
        // and is raised to the same floor of 3 seconds.
        for (int i = 0; i < 10; ++i) {
            f.s->FindEnemy();
            EXPECT_GE(f.s->find_enemy_timer, c.lo);
            EXPECT_LE(f.s->find_enemy_timer, c.hi);
        }
    }
}

TEST(SiegeTargets, TheGateIsTakenWhenItIsAnotherSidesAndInSight) {
    struct Case {
        const char* what;
        int gate_team;
        float at;
        bool taken;
    };
    for (const Case& c : {Case{"enemy gate", 1, 50, true}, Case{"own gate", 0, 50, false},
                          Case{"out of range", 1, 150, false}}) {
        SCOPED_TRACE(c.what);
        Targets f;
        f.s->target_type = {Target::gate};
        GameObject& go = f.w->create_object("Gate");
        // The gate has a collider of its own on the scenery layer, in the line of sight; it must
        // not count as hiding itself.
        go.set_layer(battle_layers::kScenery);
        go.transform().set_position({0, 0, c.at});
        go.add_component<engine::BoxCollider>().set_size({6, 6, 1});
        sc_gate& gate = go.add_component<sc_gate>();
        gate.team = c.gate_team;
        f.game->game_setting.gate = engine::handle_of(&gate);
        f.s->FindEnemy();
        EXPECT_EQ(f.s->current_target_type == Target::gate, c.taken);
        // A gate is held in the same handle as an enemy engine, so current_target_type is what
        // tells the two apart.
        EXPECT_EQ(f.s->enemy_siege.get() == &gate, c.taken);
        if (c.gate_team == 0) {
            EXPECT_GE(f.s->find_enemy_timer, 5);  // no enemy of any listed kind
        }
    }
}

TEST(SiegeTargets, AMoveTargetIsARandomSoldierOfTheDriversEnemySide) {
    Targets f;
    sc_man& driver = f.Man(0, {0, 0, -2});
    driver.UseSiege(f.s);
    // Both soldiers are 200 m away, twice the firing range: a target to drive towards is not bound
    // by the range. The choice between them is random, so either one passes.
    sc_man& a = f.Man(1, {0, 0, 200});
    sc_man& b = f.Man(1, {10, 0, 200});
    f.s->FindTarget();
    EXPECT_TRUE(f.s->target.get() == &a.object() || f.s->target.get() == &b.object());
    EXPECT_GE(f.s->find_target_timer, 5);
    EXPECT_LE(f.s->find_target_timer, 10);
    // A target already set stays.
    engine::GameObject* kept = f.s->target.get();
    // Searching again must not draw a new soldier, or the engine would change its course with each
    // search.
    f.s->FindTarget();
    EXPECT_EQ(f.s->target.get(), kept);
}

TEST(SiegeTargets, TheShotAngleReachesATargetInRangeAndKeepsTheLastOneOutOfReach) {
    Field f;
    sc_siege& s = f.Engine();
    s.projectile = EnumProjectile::stone;
    s.projectile_mass = 60;  // launch speed 60000 / 60 / 20 = 50 m/s
    s.force = 60000;
    const Vec3 from = s.shot_point->transform().position();
    // The target is level with the shot point, so the plain formula for flat ground applies.
    const Vec3 at = from + Vec3(0, 0, 100);
    s.SetShotAngle(at);
    const float g = 9.81f;
    // The lower of the two arcs: sin(2a) = g * d / v^2 = 981 / 2500 = 0.392, which gives a of
    // about 11.55 degrees.
    const float low_arc = 0.5f * std::asin(100 * g / 2500) * 57.29578f;
    EXPECT_NEAR(s.fire_angle, -low_arc, 0.01f);  // the pitch axis points down: elevation lowers it
    const float kept = s.fire_angle;
    // At 400 m the sine would have to be 1.57, which no angle gives, so the last angle stays.
    s.SetShotAngle(from + Vec3(0, 0, 400));  // beyond v * v / g = 255 m
    EXPECT_EQ(s.fire_angle, kept);
    // Without a stone mass the angle stays, with one line.
    const int before = LogCount("has no stone mass");
    s.projectile_mass = 0;
    // At 50 m the right angle would be about 5.7 degrees. The unchanged value therefore shows that
    // nothing was computed.
    s.SetShotAngle(at + Vec3(0, 0, -50));
    EXPECT_EQ(s.fire_angle, kept);
    EXPECT_EQ(LogCount("has no stone mass"), before + 1);
}

TEST(SiegeTargets, TheStoneMassComesFromTheStoneTemplate) {
    Field f;
    sc_siege& s = f.Engine();
    // The test sets no mass itself; the value is already there once the engine has been built.
    EXPECT_FLOAT_EQ(s.projectile_mass, 60);
}

// ---- damage and death ---------------------------------------------------------------------

TEST(SiegeDamage, APopupGoesToThePlayersSideOrToTheEnemyListAndShowsTheHitsShare) {
    struct Case {
        const char* what;
        bool player_drives;
        bool player_hits;
        int nominal;
    };
    for (const Case& c : {Case{"nobody's", false, false, 750}, Case{"the player's engine", true, false, 100},
                          Case{"hit by the player", false, true, 750}, Case{"both", true, true, 100}}) {
        SCOPED_TRACE(c.what);
        Field f;
        sc_siege& s = f.Engine();
        s.SetHealth(500);
        sc_man& me = f.Man(0, {0, 0, -2}, false);
        me.player = true;
        if (c.player_drives) {
            me.UseSiege(&s);
        }
        s.Damage(static_cast<float>(c.nominal), Vec3(0), 0, c.player_hits ? &me : nullptr);
        // A hit is raised at random by up to half, so the real loss is read from the health and
        // the popup is checked against that number. A nominal 750 kills an engine of 500 at any
        // draw; a nominal 100 takes at most 150 and cannot.
        const int hit = 500 - s.health;
        EXPECT_GE(hit, c.nominal);
        EXPECT_LE(hit, c.nominal * 3 / 2);
        // The player's own engine comes first: when he both drives it and strikes it, the popup
        // goes to his side's list alone. With neither, no popup appears.
        gui_damage* list = c.player_drives ? f.hurt_player : c.player_hits ? f.hurt_enemy : nullptr;
        EXPECT_EQ(f.hurt_player->element.size(), list == f.hurt_player ? 1u : 0u);
        EXPECT_EQ(f.hurt_enemy->element.size(), list == f.hurt_enemy ? 1u : 0u);
        if (list && !list->element.empty()) {
            // 750 and more on 500 is 150% and more: the destroying icon of a catapult.
            EXPECT_EQ(list->element[0].text, std::to_string(static_cast<int>(std::ceil(100.0 * hit / 500))) + "%");
            EXPECT_EQ(list->element[0].image.path, s.health > 0 ? "icon_6" : "icon_7");
        }
        EXPECT_EQ(s.death, c.nominal >= 500);
    }
}

TEST(SiegeDamage, AnUnkillableEngineTakesNoHit) {
    Field f;
    sc_siege& s = f.Engine();
    s.unkillable = true;
    s.Damage(1000, Vec3(0), 0, nullptr);
    EXPECT_EQ(s.health, 100);
    EXPECT_FALSE(s.death);
}

TEST(SiegeDamage, ANonFiniteBlowIsDroppedAndAHugeOneKillsWithoutOverflow) {
    Field f;
    sc_siege& s = f.Engine();
    // Neither value can be turned into a whole number of health points, so the blow is dropped
    // before it reaches the health.
    for (const float blow : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        s.Damage(blow, Vec3(0), 0, nullptr);
        EXPECT_EQ(s.health, 100);
        EXPECT_FALSE(s.death);
    }
    // This blow is finite but far beyond the range of an int. It has to be limited before the
    // conversion; the health must end below zero and not wrap round to a positive number.
    s.Damage(1e20f, Vec3(0), 0, nullptr);
    EXPECT_TRUE(s.death);
    EXPECT_LT(s.health, 0);
}

TEST(SiegeDamage, ADeadEngineIgnoresHitsAndDiesOnce) {
    Field f;
    sc_siege& ram = f.Engine({.type = sc_siege::EnumSiegeType::ram});
    ram.SetHealth(100);
    ram.team = 1;
    ram.Damage(1000, Vec3(0), 0, nullptr);
    ASSERT_TRUE(ram.death);
    // The health after the killing blow is kept, and then the three ways to harm the engine again
    // are tried: a local hit, a remote hit and a second Death().
    const int after = ram.health;
    ram.Damage(1000, Vec3(0), 0, nullptr);
    ram.DamageNet(50);
    ram.Death();
    EXPECT_EQ(ram.health, after);
    // The remote hit is checked: nothing at or below zero.
    sc_siege& s = f.Engine();
    s.SetHealth(100);
    for (int bad : {0, -20}) {
        s.DamageNet(bad);
    }
    EXPECT_EQ(s.health, 100);
    // A remote hit is taken as it stands, without the random rise a local one gets: 100 - 30 is
    // exactly 70.
    s.DamageNet(30);
    EXPECT_EQ(s.health, 70);
}

TEST(SiegeDamage, DeathLeavesTheListsHidesTheEngineLeavesDebrisAndRemovesItAfterThreeSeconds) {
    Field f;
    f.w->register_template("test/debris", [](GameObject& o) {
        o.engine().create_object("plank", &o);
        o.engine().create_object("plank", &o);
    });
    sc_siege& s = f.Engine();
    s.death_object = "test/debris";
    s.SetTeamSpawn(1);
    ASSERT_EQ(f.game->team_controll[1].catapult.size(), 1u);
    ASSERT_EQ(f.game->siege.size(), 1u);
    sc_man& crew = f.Man(0, {0, 0, -2});
    crew.UseSiege(&s);
    // The handle is taken before the death because the reference `s` must not be used once the
    // object is gone; the handle then reads as empty.
    engine::Handle<GameObject> self = s.object().handle();
    s.Death();
    // The lists must be clear when Death() returns, with no frame in between, while the crew get
    // off in the frames that follow.
    EXPECT_TRUE(f.game->siege.empty());
    EXPECT_TRUE(f.game->unit.empty());
    EXPECT_TRUE(f.game->team_controll[1].catapult.empty());
    EXPECT_FALSE(s.find_point->active_self());
    f.Step(2);
    EXPECT_EQ(crew.use, sc_man::EnumUse::none);  // the crew leave a dead engine
    f.Seconds(3.1f);
    EXPECT_FALSE(self);
}

TEST(SiegeDamage, OutsideTheCampaignBattleTheFrameCheckDestroysAndRegisters) {
    for (EnumGameMod mode : {EnumGameMod::Standard, EnumGameMod::Battle}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Field f(mode);
        sc_siege& s = f.Engine();
        // The health and the spawn side are written straight into the members, past SetHealth()
        // and SetTeamSpawn(), so that the check made each frame is what has to notice them. In the
        // campaign battle it does not run: the engine lives on at zero health and no list gains an
        // entry.
        s.health = 0;
        s.team_spawn = 2;
        f.Step(1);
        const bool checked = mode != EnumGameMod::Battle;
        EXPECT_EQ(s.death, checked);
        sc_siege& t = f.Engine();
        t.team_spawn = 2;
        f.Step(1);
        EXPECT_EQ(f.game->team_controll[2].catapult.size(), checked ? 1u : 0u);
        // This keeps the side last entered in the lists; -1 means the engine was never entered.
        EXPECT_EQ(t.team_spawn_old, checked ? 2 : -1);
    }
    // Indexes outside the lists do nothing and log once.
    Field f;
    sc_siege& s = f.Engine();
    const int before = LogCount("sc_siege.SetTeamSpawn");
    const int before_slot = LogCount("sc_siege.SetSpawnDefenceIndex");
    s.SetTeamSpawn(7);
    s.SetSpawnDefenceIndex(4);
    // A few frames are run to show that the refused indexes are not tried again, which would log
    // further lines.
    f.Step(3);
    EXPECT_EQ(s.team_spawn, -1);
    EXPECT_EQ(s.spawn_defence_index, -1);
    EXPECT_EQ(LogCount("sc_siege.SetTeamSpawn"), before + 1);
    EXPECT_EQ(LogCount("sc_siege.SetSpawnDefenceIndex"), before_slot + 1);
}

// ---- shots --------------------------------------------------------------------------------

TEST(SiegeShots, ARamStrikesAGateOnlyWithinItsStopDistanceHorizontally) {
    struct Case {
        Vec3 gate;
        bool struck;
    };
    // Height is left out of the distance: a gate 30 m up but 4 m ahead is struck. The last gate is
    // 4 m off on both axes, about 5.7 m on the ground, and is out of reach.
    for (const Case& c : {Case{{0, 0, 4}, true}, Case{{0, 30, 4}, true}, Case{{0, 0, 6}, false},
                          Case{{4, -20, 4}, false}}) {
        SCOPED_TRACE(c.gate.z + c.gate.x);
        Field f;
        GameObject& go = f.w->create_object("Gate");
        go.transform().set_position(c.gate);
        gate_probe& gate = go.add_component<gate_probe>();
        sc_siege& ram = f.Engine({.type = sc_siege::EnumSiegeType::ram});
        ram.enemy_siege = engine::handle_of<sc_unit>(&gate);
        // The formula comes to 166.7 + 333.3 * 0.4 = 300 of the full 500.
        ram.item.condition = 40;  // worn: 500 / 3 + (500 - 500 / 3) * 0.4
        ram.force = 1000;
        ram.Shot();
        ASSERT_EQ(gate.hits.size(), c.struck ? 1u : 0u);
        if (c.struck) {
            EXPECT_EQ(gate.hits[0], Functions::GetItemConditionInfo(ram.item, 500));
            // The push has the size of `force` and points along the ram's forward axis, which is z
            // here.
            EXPECT_NEAR(gate.push.z, 1000, 1e-3);
        }
    }
}

TEST(SiegeShots, ThePlayersCatapultThrowsPlainStonesUnlessFireStonesAreOn) {
    Field f;
    sc_fight_info& info = f.w->create_object("FightInfo").add_component<sc_fight_info>();
    // The entries are indexed by side, so there has to be one for side 0 and one for side 1.
    info.team_set.resize(2);
    info.team_set[0].fire_stone = 2;
    sc_fight& fight = f.w->create_object("Fight").add_component<sc_fight>();
    fight.fire_stone_active = false;
    f.game->scrip_fight = engine::handle_of(&fight);
    sc_siege& s = f.Engine();
    s.takeover = false;
    s.team = 0;
    s.player = true;
    s.CreateProjectile();
    EXPECT_EQ(s.projectile, EnumProjectile::stone);
    // The player's shot leaves his side's stock of fire stones as it was.
    EXPECT_EQ(info.team_set[0].fire_stone, 2);
    // The computer's catapults of a side with fire stones throw them until they run out.
    s.player = false;
    // The stock of two goes down by one a throw, so the third stone is plain and the count stops
    // at 0. The switch on the fight is still off: it does not bind the computer's engines.
    for (EnumProjectile expected : {EnumProjectile::fire_stone, EnumProjectile::fire_stone, EnumProjectile::stone}) {
        s.CreateProjectile();
        EXPECT_EQ(s.projectile, expected);
    }
    EXPECT_EQ(info.team_set[0].fire_stone, 0);
}

// ---- online ----------------------------------------------------------------------------

class SiegeOnline : public room_testing::RoomsTest {};

TEST_F(SiegeOnline, AHitOnACopyLowersItAtOnceAndTheOwnersHealthByTheSameHitOnce) {
    engine::NetClient& a = host("A", "siege");
    engine::NetClient& b = guest("B", "siege");
    // Both worlds need the template under the same name, since the guest builds its copy from it.
    for (auto& world : worlds) {
        (*world)->register_template("Catapult", [](GameObject& g) {
            g.add_component<engine::NetView>();
            g.add_component<sc_siege>().SetHealth(1000);
        });
    }
    GameObject* made = a.instantiate_room_object("Catapult", {0, 0, 0});
    ASSERT_NE(made, nullptr);
    sc_siege* own = made->get_component<sc_siege>();
    own->net_view = engine::handle_of(made->get_component<engine::NetView>());
    const int id = own->net_view->id();
    // The copy appears in the guest's world after messages have gone round, so the test waits for
    // a view with the same id before touching it.
    ASSERT_TRUE(pump_until([&] { return b.find_view(id) != nullptr; }));
    engine::NetView* view = b.find_view(id);
    sc_siege* copy = view->get_component<sc_siege>();
    copy->net_view = engine::handle_of(view);

    copy->Damage(100, Vec3(0), 0, nullptr);
    // The random rise is drawn once, on the copy. The owner has to lose this same number, so the
    // drawn hit must travel and not the nominal 100.
    const int hit = 1000 - copy->health;
    EXPECT_GE(hit, 100);
    EXPECT_LE(hit, 150);
    EXPECT_TRUE(pump_until([&] { return own->health < 1000; }));
    // The condition is never true, so this just runs 20 more rounds, time enough for a repeated
    // call to arrive and show up in the health.
    pump_until([] { return false; }, 20);
    EXPECT_EQ(own->health, 1000 - hit) << "the owner takes the copy's hit once";
    // On the owner the hit is applied there alone.
    own->Damage(100, Vec3(0), 0, nullptr);
    pump_until([] { return false; }, 20);
    EXPECT_EQ(copy->health, 1000 - hit) << "no call goes back to the copy";
}


TEST_F(SiegeOnline, BoardingTheDriversPlaceHandsTheViewOverAndTheCopyFliesAHarmlessStone) {
    engine::NetClient& a = host("A", "siege");
    engine::NetClient& b = guest("B", "siege");
    for (auto& world : worlds) {
        (*world)->register_template("Catapult", [](GameObject& g) {
            g.add_component<engine::NetView>();
            sc_siege& s = g.add_component<sc_siege>();
            s.controlled = true;
            s.place.resize(2);
            GameObject& loaded = g.engine().create_object("loaded", &g);
            s.visual_projectile = loaded.handle();
        });
        (*world)->register_template("Rider", [](GameObject& g) { g.add_component<engine::NetView>(); });
    }
    GameObject* made = a.instantiate_room_object("Catapult", {0, 0, 0});
    ASSERT_NE(made, nullptr);
    sc_siege* own = made->get_component<sc_siege>();
    own->net_view = engine::handle_of(made->get_component<engine::NetView>());
    const int id = own->net_view->id();
    ASSERT_TRUE(pump_until([&] { return b.find_view(id) != nullptr; }));
    sc_siege* copy = b.find_view(id)->get_component<sc_siege>();
    copy->net_view = engine::handle_of(b.find_view(id));
    // The rider is made by the guest, so his view belongs to the client that asks for the engine.
    GameObject* rider = b.instantiate("Rider", {0, 0, 0});
    ASSERT_NE(rider, nullptr);
    engine::NetView* rider_view = rider->get_component<engine::NetView>();

    // Asking without a soldier in the driver's place hands nothing over; a seat
    // other than the driver's neither.
    copy->SetViewID(rider_view, 1);
    copy->SetOwner();
    pump_until([] { return false; }, 30);
    EXPECT_TRUE(own->net_view->is_mine());
    // The seat number still reaches the owner although the engine does not change hands: who sits
    // where is shared apart from who owns the view.
    EXPECT_EQ(own->place[1].man_id, rider_view->id());
    copy->SetViewID(rider_view, 0);
    copy->SetOwner();
    ASSERT_TRUE(pump_until([&] { return copy->net_view->is_mine(); }));
    // The hand-over must take the view from the host as well, so that the two sides never both
    // drive the engine.
    EXPECT_FALSE(own->net_view->is_mine());

    // The new owner's shot reaches the former owner as a copy that hides its loaded stone.
    (*worlds[0])->register_template("test/stone", [](GameObject& g) {
        g.add_component<engine::Rigidbody>().set_use_gravity(false);
        g.add_component<sc_stone>();
    });
    sc_game& game = (*worlds[0])->create_object("Game").add_component<sc_game>();
    // The paths are indexed by projectile kind, so the list needs its full length before the
    // stone's entry is set.
    game.res_projectile.path.resize(kProjectileKinds);
    game.res_projectile.path[static_cast<int>(EnumProjectile::stone)] = "test/stone";
    own->script_game = engine::handle_of(&game);
    copy->net_view->rpc("CreateProjectileNet", engine::NetTarget::Others,
                        {static_cast<int>(EnumProjectile::stone), Vec3(0, 3, 0), Vec3(0), Vec3(0, 0, 600), Vec3(0)});
    // The arrow goes out the same way right after the stone; the count of stones below shows that
    // nothing was made for it.
    copy->net_view->rpc("CreateProjectileNet", engine::NetTarget::Others,
                        {static_cast<int>(EnumProjectile::arrow), Vec3(0, 3, 0), Vec3(0), Vec3(0, 0, 600), Vec3(0)});
    ASSERT_TRUE(pump_until([&] { return !own->visual_projectile->active_self(); }));
    // The stone's call has arrived by now; these rounds give the arrow's call time to arrive too
    // before the stones are counted.
    pump_until([] { return false; }, 10);
    const auto stones = (*worlds[0])->find_objects_of_type<sc_stone>();
    ASSERT_EQ(stones.size(), 1u) << "an arrow kind shows nothing";
    // The stone on the receiving side is for show: it is marked as fake and carries no damage.
    EXPECT_TRUE(stones[0]->fake);
    EXPECT_EQ(stones[0]->damage, 0);
}

}  // namespace
