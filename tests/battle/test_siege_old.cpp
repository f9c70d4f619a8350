// The older siege pieces on a small hand-built field: the crewless catapult's
// wait, drive, fire order, friendly-soldier rule, target kinds and stones; the
// older tower's relay, shot clock, stone thrower's rules and engines; the older
// siege tower's drive, glide, bridge and standing points; the shared arc.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/scene/sc_fight.h"
#include "battle/siege/older/sc_catapult_new.h"
#include "battle/siege/older/sc_catapult_old.h"
#include "battle/siege/older/sc_siege_tower_old.h"
#include "battle/siege/older/sc_tower_old.h"
#include "battle/siege/older/sc_tower_shoot.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_siege_old.h"
#include "battle/siege/sc_stone.h"
#include "campaign/sc_fight_info.h"
#include "data/functions.h"
#include "engine/animation.h"
#include "engine/animator.h"
#include "engine/fields.h"
#include "engine/navigation.h"
#include "siege_field.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using siege_testing::Field;
using siege_testing::LogCount;

constexpr auto kStone = EnumProjectile::stone;
constexpr auto kFireStone = EnumProjectile::fire_stone;

// Distance on the ground plane only: both heights are set to zero, so a difference in y between a
// stone or tower and its goal adds nothing.
float Flat(Vec3 a, Vec3 b) {
    return engine::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z));
}

// A field with ground, the older throwers' own stone templates (tagged by kind) and
// a campaign-battle manager that the tests may take away.
struct OldField : Field {
    // Points into the world's own object. The test cases without a manager destroy that object,
    // and this pointer must not be used after that.
    sc_fight* fight = nullptr;
    GameObject* ground = nullptr;

    explicit OldField(std::uint64_t seed = 3) : Field(EnumGameMod::Standard, seed) {
        engine::Engine& e = *w;
        for (const auto kind : {kStone, kFireStone}) {
            const std::string name = kind == kStone ? "old/stone" : "old/fire_stone";
            // The lambda copies the kind and name because it runs at each later instantiation,
            // long after the loop variables are gone. The tag equals the template name, and
            // Stones() uses it to tell the kinds apart.
            e.register_template(name, [kind, name](GameObject& o) {
                o.set_tag(name);
                o.add_component<engine::Rigidbody>().set_mass(60);
                o.add_component<engine::SphereCollider>().set_radius(0.3f);
                sc_stone& s = o.add_component<sc_stone>();
                s.projectile = kind;
                s.fire = kind == kFireStone;
            });
        }
        // The pool is indexed by the projectile kind cast to int, so it needs a slot for every
        // kind before the first throw.
        game->projectile.resize(kProjectileKinds);
        game->layer_mask_static = static_cast<int>(engine::layer_bit(battle_layers::kScenery));
        // A slab 1 thick centred at y = -0.5 puts the walking surface exactly at y = 0, the height
        // used for targets and waypoints throughout.
        ground = &Wall({0, -0.5f, 0}, {600, 1, 600});
        GameObject& fo = e.create_object("FightManager");
        // Nothing in these tests activates this object; the manager serves through its fields,
        // which the tests set and read directly.
        fo.set_active(false);
        fight = &fo.add_component<sc_fight>();
        // One list per team, indexed by team number, so both must exist before a siege tower of
        // team 1 adds its standing points.
        fight->archer_point.resize(2);
        fight->sworder_point.resize(2);
        game->scrip_fight = engine::handle_of(fight);
    }

    // Adds the component that carries the team and the player flag. The thrower on the same object
    // refers to it through script_siege, so it has to be added before that handle is filled.
    sc_siege_old& Holder(GameObject& o, int team) {
        sc_siege_old& side = o.add_component<sc_siege_old>();
        side.team = team;
        side.script_game = engine::handle_of(game);
        return side;
    }

    GameObject& Child(GameObject& parent, const char* name, Vec3 local) {
        GameObject& c = w->create_object(name, &parent);
        // The position is set after parenting and in local terms, so the child keeps this offset
        // when its parent moves or turns.
        c.transform().set_local_position(local);
        return c;
    }

    // Team 1 is the default here while Tower() defaults to team 0, so a test's targets are enemies
    // of a catapult when they are team 0 and of a tower when they are team 1.
    sc_catapult_old& Catapult(Vec3 at, int team = 1, float yaw = 0) {
        GameObject& o = w->create_object("Catapult");
        // The object stays inactive until all handles and fields are filled, so the components
        // come to life with their parts in place. Activating it earlier would let them start
        // without a side or shoot point.
        o.set_active(false);
        o.set_layer(battle_layers::kEngine);
        o.transform().set_position(at);
        o.transform().set_euler_angles({0, yaw, 0});
        engine::Rigidbody& rb = o.add_component<engine::Rigidbody>();
        rb.set_use_gravity(false);
        rb.set_constraints(engine::kFreezeRotation);
        engine::BoxCollider& box = o.add_component<engine::BoxCollider>();
        box.set_size({2, 2, 3});
        // Height 2 around a centre at 1.2 spans y from 0.2 to 2.2, which leaves the hull clear of
        // the ground at 0 so that friction does not hold it while it drives.
        box.set_center({0, 1.2f, 0});
        o.add_component<engine::AudioSource>().play_on_awake = false;
        sc_siege_old& side = Holder(o, team);
        sc_catapult_old& c = o.add_component<sc_catapult_old>();
        c.script_game = engine::handle_of(game);
        c.script_siege = engine::handle_of(&side);
        c.shoot_point = Child(o, "shoot_point", {0, 2.5f, 1}).handle();
        c.bullet = "old/stone";
        c.bullet_fire = "old/fire_stone";
        c.accuracy = 0;
        o.set_active(true);
        // One frame passes before the caller gets the component, so tests start from a thrower
        // that has already run its first update.
        Step(1);
        return c;
    }

    /// A tower of `type` with a turret on top; `relay` gives it a model whose firing
    /// clip calls the relay's Shoot 0.3 s in.
    sc_tower_old& Tower(int type, Vec3 at, int team = 0, bool relay = false) {
        GameObject& o = w->create_object("Tower");
        o.set_active(false);
        o.set_layer(battle_layers::kEngine);
        o.transform().set_position(at);
        engine::BoxCollider& box = o.add_component<engine::BoxCollider>();
        box.set_size({3, 9, 3});
        box.set_center({0, 4.5f, 0});
        o.add_component<engine::AudioSource>().play_on_awake = false;
        sc_siege_old& side = Holder(o, team);
        sc_tower_old& t = o.add_component<sc_tower_old>();
        t.type = type;
        t.script_siege = engine::handle_of(&side);
        t.script_game = engine::handle_of(game);
        GameObject& turret = Child(o, "turret", {0, 9, 0});
        t.turret = turret.handle();
        // The shoot point hangs on the turret and turns with it, while the see point below hangs
        // on the tower itself and stays put at 9.5 above the base.
        t.shoot_point = Child(turret, "shoot_point", {0, 0.5f, 1}).handle();
        t.see_point = Child(o, "see_point", {0, 9.5f, 0}).handle();
        t.bullet = "old/stone";
        t.bullet_fire = "old/fire_stone";
        t.accuracy = 0;
        // Only a stone thrower gets a dead zone, of 15; an arrow tower may shoot at a target right
        // at its foot.
        t.range_min = type == sc_tower_old::kStones ? 15 : 0;
        if (relay) {
            GameObject& model = Child(turret, "model", {0, 0, 0});
            engine::Animator& a = model.add_component<engine::Animator>();
            a.set_controller(TowerController());
            // The relay sits on the same object as the animator, where the clip's events are
            // delivered by function name. It passes them on to the tower through script_tower.
            sc_tower_shoot& r = model.add_component<sc_tower_shoot>();
            r.script_tower = engine::handle_of(&t);
            t.animator = engine::handle_of(&a);
        }
        o.set_active(true);
        Step(1);
        return t;
    }

    // Builds a two-state controller: idle loops until the bool "fire" is set, and the one-second
    // firing clip returns to idle at exit time 1.0, its end. If the flag were still up then, the
    // clip would start again, so it has to be lowered during the clip.
    std::string TowerController() {
        engine::AnimationSystem& anim = w->service<engine::AnimationSystem>();
        engine::AnimationClip idle;
        idle.name = "idle";
        idle.length = 1;
        idle.wrap = engine::WrapMode::Loop;
        anim.add_clip("old/idle.clip", idle);
        engine::AnimationClip fire;
        fire.name = "fire";
        fire.length = 1;
        fire.wrap = engine::WrapMode::Once;
        // The event names must match the relay's methods, Shoot and ShootFalse, exactly, since the
        // link between clip and code is by string.
        fire.events.push_back({.time = 0.3f, .function = "Shoot"});
        fire.events.push_back({.time = 0.8f, .function = "ShootFalse"});
        anim.add_clip("old/fire.clip", fire);
        const engine::Json data = engine::Json::parse(R"({
            "parameters": [{"name": "fire", "type": "bool"}],
            "layers": [{"name": "Base", "default_state": "idle", "states": [
                {"name": "idle", "clip": "old/idle.clip",
                 "transitions": [{"to": "fire", "conditions": [{"parameter": "fire", "mode": "if"}]}]},
                {"name": "fire", "clip": "old/fire.clip",
                 "transitions": [{"to": "idle", "conditions": [], "exit_time": 1.0}]}]}]})");
        engine::FieldReport report;
        anim.add_controller("old/tower.controller", data, report);
        // A non-fatal check, because a fatal gtest assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(report.issues().empty());
        return "old/tower.controller";
    }

    // The very large default health lets a target survive whatever hits it, so a hit shows as
    // health below health_max and the target never drops out of the search by dying.
    sc_man& Target(int team, Vec3 at, int health = 1000000) {
        sc_man& m = Man(team, at);
        m.health = m.health_max = health;
        return m;
    }

    std::vector<sc_stone*> Stones(const std::string& tag) {
        std::vector<sc_stone*> out;
        // The true argument brings in inactive objects too, so stones resting in the pool are
        // counted. A second throw that leaves the count at 1 therefore proves the first stone was
        // used again.
        for (sc_stone* s : w->find_objects_of_type<sc_stone>(true)) {
            if (s->object().compare_tag(tag)) {
                out.push_back(s);
            }
        }
        return out;
    }
    std::size_t Thrown() { return Stones("old/stone").size() + Stones("old/fire_stone").size(); }
    int Arrows() { return static_cast<int>(w->find_with_tag("arrow").size()); }

    /// Steps until `done` holds, at most `seconds`; whether it came to hold.
    template <class F>
    bool Until(F done, float seconds) {
        // Runs at 60 steps a second, so 8 seconds means at most 480 steps. The condition is tested
        // before each step and once more after the last, so one that already holds returns at once
        // without advancing time. The cast to bool lets a condition simply return a handle.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (static_cast<bool>(done())) {
                return true;
            }
            Step(1);
        }
        return static_cast<bool>(done());
    }
};

// ---- the arc both throwers aim on --------------------------------------------------------

TEST(OlderThrowers, AimOnTheArcAndShootLevelAtNoDistance) {
    OldField f;
    const sc_catapult_old& c = f.Catapult({0, 0, 0});
    const sc_tower_old& t = f.Tower(sc_tower_old::kStones, {40, 0, 0});
    struct Case {
        Vec3 from, to;
        float pitch;
    };
    // On level ground at 100 the expected pitch is 0.23 * 100 + 100 * 100 / 1200 = 31.333. In the
    // second case the straight distance is sqrt(50 * 50 + 10 * 10) = 50.99; the first two terms
    // give about 13.89 and the height term takes off about 10.50, leaving about 3.39.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 100}, 31.333f},
        {{0, 10, 0}, {0, 0, 50}, 0.23f * 50.99f + 50.99f * 50.99f / 1200 - 30 / std::sqrt(50.99f) * 2.5f},
        {{3, 5, 3}, {3, 5, 3}, 0},  // no distance: level, never a NaN
        {{0, 0, 0}, {0, 0, 0.005f}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.to.z);
        // Both throwers run through the same cases, so a change to the arc in one of them alone
        // fails here.
        for (const float pitch : {c.SetAngle(k.from, k.to), t.SetAngle(k.from, k.to)}) {
            ASSERT_TRUE(std::isfinite(pitch));
            EXPECT_NEAR(pitch, k.pitch, 0.01f);
        }
    }
}

// Checks the aiming formula against the physics: the pitch is only right if a stone thrown with it
// really comes down on a man at near, middle and long distance. Each distance gets a fresh field
// so that no earlier stone can do the damage.
TEST(OlderThrowers, AStoneThrownOnTheArcLandsOnItsTarget) {
    for (const float d : {40.0f, 60.0f, 85.0f}) {
        SCOPED_TRACE(d);
        OldField f;
        sc_catapult_old& c = f.Catapult({0, 0, 0});
        c.shoot_timer_max = 1000;  // no fire order of its own
        sc_man& m = f.Target(0, {0, 0, d});
        // Setting the handle by hand skips the timed enemy search, so the throw can follow in the
        // same frame.
        c.enemy = m.object().handle();
        c.Shoot();
        ASSERT_EQ(f.Thrown(), 1u);
        ASSERT_TRUE(f.Until([&] { return m.health < m.health_max; }, 8)) << "the stone missed";
    }
}

// ---- the older catapult -------------------------------------------------------------------

TEST(OldCatapult, WaitsTenSecondsAfterLosingItsEnemyThenDrivesAndStopsRangeMinAway) {
    OldField f;
    sc_catapult_old& c = f.Catapult({0, 0, 0});
    c.shoot_timer_max = 1000;
    sc_man& m = f.Target(0, {0, 0, 60});
    // A soldier of the catapult's own team, parked far off at first so that he does not shield the
    // enemy.
    sc_man& guard = f.Target(1, {200, 0, 0});
    // It drives at its move target until its enemy search finds him, then stands.
    ASSERT_TRUE(f.Until([&] { return c.enemy && c.target; }, 6));
    // The resting position is taken one frame after the search succeeds, so movement still made in
    // that frame is not counted as driving.
    f.Step(1);
    const Vec3 held = c.transform().position();
    f.Seconds(1.5f);
    EXPECT_NEAR(engine::distance(c.transform().position(), held), 0, 0.01f) << "no driving with an enemy";
    // Beyond its range he is lost at the next search; a friend beside him keeps him
    // from being taken again on the way.
    m.transform().set_position({0, 0, 140});
    // Three metres from the enemy is inside the five-metre friend rule, so the catapult may drive
    // towards him without picking him as an enemy and stopping early.
    guard.transform().set_position({0, 0, 143});
    ASSERT_TRUE(f.Until([&] { return !c.enemy; }, 3));
    const Vec3 lost = c.transform().position();
    f.Seconds(9.8f);
    EXPECT_NEAR(engine::distance(c.transform().position(), lost), 0, 0.01f) << "it waits 10 s";
    ASSERT_TRUE(f.Until([&] { return c.transform().position().z > lost.z + 1; }, 4)) << "then it drives";
    // This wait for standstill only means something after the wait above has seen it move; asked
    // earlier, it would hold at once while the catapult was still waiting.
    ASSERT_TRUE(f.Until([&] { return c.rigid_body->speed() < 0.01f; }, 20));
    f.Seconds(1);
    // It ends 20 from its move target, measured on the ground, having stopped short of him rather
    // than run up to him.
    EXPECT_NEAR(Flat(c.transform().position(), m.transform().position()), 20, 0.3f);
}

TEST(OldCatapult, GivesTheFireOrderOnlyNearlyStillAndWithinFiveDegrees) {
    struct Case {
        const char* name;
        float off;    // degrees between its heading and the enemy
        float shove;  // sideways speed forced on it every frame
        bool fires;
    };
    const Case cases[] = {{"still and facing", 3, 0, true},
                          {"moving at 2 m/s", 0, 2, false},
                          {"turned 8 degrees away", 8, 0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        OldField f;
        sc_catapult_old& c = f.Catapult({0, 0, 0});
        c.rotation_speed = 0;  // it keeps the heading it is given
        const float a = k.off * engine::kDeg2Rad;
        // The catapult faces +z at yaw 0, so the bearing goes as sine into x and cosine into z. At
        // 8 degrees and 50 metres the man stands at about (6.96, 0, 49.51).
        sc_man& m = f.Target(0, {50 * std::sin(a), 0, 50 * std::cos(a)});
        c.enemy = m.object().handle();
        for (int i = 0; i < 120; ++i) {
            if (k.shove > 0) {
                // The velocity is forced again before every step, since a single push would be
                // changed by the catapult's own driving and by the physics.
                c.rigid_body->set_velocity({k.shove, 0, 0});
            }
            f.Step(1);
        }
        // After 120 frames, two seconds, only the presence of a stone is compared, so the case
        // does not depend on how many were thrown.
        EXPECT_EQ(f.Thrown() > 0, k.fires);
    }
}

// The rule is checked both ways with the friend 4 metres from the enemy: at z = 54 he stops the
// enemy from being taken, and at z = 46 he makes the catapult drop one it already holds.
TEST(OldCatapult, RefusesACandidateWithAFriendNearAndDropsAKeptEnemyWhenOneComes) {
    OldField f;
    sc_catapult_old& c = f.Catapult({0, 0, 0});
    c.shoot_timer_max = 1000;
    c.other_doing = true;  // it stays where it is
    sc_man& enemy = f.Target(0, {0, 0, 50});
    sc_man& friend_ = f.Target(1, {0, 0, 54});
    f.Seconds(6);
    EXPECT_FALSE(c.enemy) << "a friend within 5 m";
    friend_.transform().set_position({30, 0, 50});
    ASSERT_TRUE(f.Until([&] { return c.enemy.get() == &enemy.object(); }, 3));
    // The target is held twice, as an object and as its soldier component, and the two must name
    // the same man.
    EXPECT_EQ(c.script_enemy.get(), &enemy);
    friend_.transform().set_position({0, 0, 46});
    ASSERT_TRUE(f.Until([&] { return !c.enemy; }, 3));
    friend_.death = true;  // a fallen friend no longer shields him
    EXPECT_TRUE(f.Until([&] { return c.enemy; }, 3));
}

TEST(OldCatapult, AfterEnginesOnlyItNeverTakesAnEnemyOrAMoveTarget) {
    OldField f;
    f.Engine({.at = {60, 0, 0}});  // the battle has engines
    GameObject& go = f.w->create_object("Gate");
    go.set_active(false);
    go.transform().set_position({0, 0, 60});
    f.game->game_setting.gate = engine::handle_of(&go.add_component<sc_gate>());
    sc_catapult_old& c = f.Catapult({0, 0, 0});
    c.target_type = 2;
    f.Target(0, {0, 0, 50});
    // Checked on each of 1200 frames rather than at the end, so a target taken for a single frame
    // and dropped again is caught too.
    for (int i = 0; i < 20 * 60; ++i) {
        f.Step(1);
        ASSERT_FALSE(c.enemy);
        ASSERT_FALSE(c.target_enemy);
        ASSERT_FALSE(c.target);
    }
    // The kind stays at 2 and does not fall back to the gate as it does in a battle with neither
    // soldiers nor engines, even though a gate is set here.
    EXPECT_EQ(c.target_type, 2);
}

TEST(OldCatapult, WithoutAnyEnemyOrEngineItTurnsOnTheGate) {
    OldField f;
    GameObject& go = f.w->create_object("Gate");
    // The gate object stays inactive; the catapult still gets it as a target through the handle in
    // the game settings.
    go.set_active(false);
    go.transform().set_position({0, 0, 60});
    f.game->game_setting.gate = engine::handle_of(&go.add_component<sc_gate>());
    sc_catapult_old& c = f.Catapult({0, 0, 0});
    c.shoot_timer_max = 1000;
    ASSERT_TRUE(f.Until([&] { return c.enemy && c.target; }, 6));
    EXPECT_EQ(c.enemy.get(), &go);
    EXPECT_EQ(c.target_enemy.get(), &go);
    EXPECT_EQ(c.target_type, 3) << "no soldiers, no engines: the gate";
}

TEST(OldCatapult, OutsideACampaignBattleItThrowsFireStonesUnlessItIsThePlayersWithThemOff) {
    struct Case {
        const char* name;
        bool player;
        bool manager;  // the battle has a campaign-battle manager
        bool active;   // its fire-stone switch
        bool fire;
    };
    const Case cases[] = {{"the computer's", false, true, false, true},
                          {"the computer's, no manager", false, false, false, true},
                          {"the player's, fire stones on", true, true, true, true},
                          {"the player's, fire stones off", true, true, false, false},
                          {"the player's, no manager", true, false, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        OldField f;
        if (!k.manager) {
            // The game's handle is cleared and the object destroyed, so neither route leads to a
            // manager. The fight pointer dangles from here on, which is why the switch is set only
            // in the other branch.
            f.game->scrip_fight = {};
            f.w->destroy_immediate(&f.fight->object());
        } else {
            f.fight->fire_stone_active = k.active;
        }
        sc_catapult_old& c = f.Catapult({0, 0, 0});
        c.script_siege->player = k.player;
        // With no enemy held, Shoot aims at the last remembered position, so the kind of stone can
        // be tested without a target on the field.
        c.enemy_old_position = {0, 0, 60};
        for (int i = 0; i < 3; ++i) {
            c.Shoot();
        }
        EXPECT_EQ(f.Stones("old/fire_stone").size(), k.fire ? 3u : 0u);
        EXPECT_EQ(f.Stones("old/stone").size(), k.fire ? 0u : 3u);
    }
}

TEST(OldCatapult, InACampaignBattleFireStonesLastWhileTheSideHasThemAndWearThePlayersStock) {
    OldField f;
    sc_fight_info& info = f.w->create_object("FightInfo").add_component<sc_fight_info>();
    info.team_set.resize(2);
    // Team 1 is the catapult's default team, so this is the stock it draws on. Four throws against
    // a stock of 2 give two fire stones, then two ordinary ones.
    info.team_set[1].fire_stone = 2;
    ClassInventoryItem stone;
    stone.health = 100;
    f.fight->stones = {stone};
    f.fight->fire_stone_active = true;
    sc_catapult_old& c = f.Catapult({0, 0, 0});
    c.script_siege->player = true;
    c.enemy_old_position = {0, 0, 60};
    for (int i = 0; i < 4; ++i) {
        c.Shoot();
    }
    EXPECT_EQ(f.Stones("old/fire_stone").size(), 2u);
    EXPECT_EQ(f.Stones("old/stone").size(), 2u);
    EXPECT_EQ(info.team_set[1].fire_stone, 0);
    ASSERT_EQ(f.fight->stones.size(), 1u);
    // Two fire stones take the stock item from 100 to 60, which is 20 each; the two ordinary
    // stones after them take nothing.
    EXPECT_EQ(f.fight->stones[0].health, 60) << "each fire stone wears the stock";
}

TEST(OldCatapult, ItsStonesComeFromThePoolAndGoBackWhenTheyHitNothing) {
    OldField f;
    f.ground->set_active(false);  // no ground: the stone falls for ever
    sc_catapult_old& c = f.Catapult({0, 0, 0});
    c.shoot_timer_max = 1000;
    c.enemy_old_position = {0, 0, 60};
    c.Shoot();
    ASSERT_EQ(f.Thrown(), 1u);
    // The pointer stays valid through the wait because the stone is only deactivated, not
    // destroyed, when the pool takes it back.
    sc_stone* s = f.Stones("old/fire_stone")[0];  // the computer's catapult throws fire
    f.Seconds(10.5f);
    EXPECT_FALSE(s->struck());
    EXPECT_FALSE(s->object().active_self()) << "the pool's timer took it back";
    ASSERT_EQ(f.game->projectile[static_cast<int>(kFireStone)]._transform.size(), 1u);
    c.Shoot();
    EXPECT_EQ(f.Thrown(), 1u) << "the pooled stone flies again";
    EXPECT_TRUE(s->object().active_self());
}

TEST(OlderThrowers, MissingPartsAreSkippedWithOneLineEach) {
    OldField f;
    // The log is emptied first so that the counts below cover this test alone.
    engine::clear_log();
    // A catapult and a tower with nothing but themselves: no body, side, model or points.
    sc_catapult_old& c = f.w->create_object("BareCatapult").add_component<sc_catapult_old>();
    sc_tower_old& t = f.w->create_object("BareTower").add_component<sc_tower_old>();
    f.Step(1);
    // Each part is missed on both throws and on the frames that follow, yet each line may appear
    // only once, which shows that the warning is remembered per object.
    for (int i = 0; i < 2; ++i) {
        c.Shoot();
        t.Shoot();
    }
    f.Target(1, {0, 0, 40});
    f.Seconds(6);
    for (const char* line : {"\"BareCatapult\" has no rigid body", "\"BareCatapult\" has no side holder",
                             "\"BareCatapult\" has no shoot point", "\"BareTower\" has no turret",
                             "\"BareTower\" has no side holder", "\"BareTower\" has no shoot point",
                             "\"BareTower\" has no pitch part"}) {
        EXPECT_EQ(LogCount(line), 1) << line;
    }
    EXPECT_EQ(f.Thrown(), 0u);

    // A stone template that is not there: the battle's own stone of that kind flies.
    f.game->res_projectile.path[static_cast<int>(kFireStone)] = "old/fire_stone";
    sc_catapult_old& d = f.Catapult({0, 0, 0});
    d.bullet_fire = "templates/nowhere";
    d.enemy_old_position = {0, 0, 60};
    d.Shoot();
    d.Shoot();
    EXPECT_EQ(f.Stones("old/fire_stone").size(), 2u);
    EXPECT_EQ(LogCount("no stone template \"templates/nowhere\""), 1);
}

TEST(CatapultNew, AHitIsOnlyLogged) {
    OldField f;
    engine::clear_log();
    sc_catapult_new& c = f.w->create_object("New").add_component<sc_catapult_new>();
    c.health = c.health_max = 100;
    // A hit of 500 against 100 health would kill any unit that took it, so unchanged health shows
    // that nothing is subtracted. The amount is appended to the logged text.
    c.Damage(500, Vec3(0), 2, nullptr);
    EXPECT_EQ(c.health, 100);
    EXPECT_FALSE(c.death);
    EXPECT_EQ(LogCount("UnitDamage500"), 1);
}

// ---- the older tower ----------------------------------------------------------------------

TEST(OldTower, WithAnAnimatorItShootsOnlyThroughTheRelay) {
    OldField f;
    f.game->res_projectile.path[static_cast<int>(EnumProjectile::arrow)] = "old/arrow";
    // The arrow is a bare tagged object: the test needs only to count it, not to have it hit
    // anything.
    f.w->register_template("old/arrow", [](GameObject& o) { o.set_tag("arrow"); });
    sc_tower_old& t = f.Tower(sc_tower_old::kArrows, {0, 0, 0}, 0, true);
    t.shoot_timer_max = 2;
    sc_man& m = f.Target(1, {0, 0, 40});
    ASSERT_TRUE(f.Until([&] { return t.enemy.get() == &m.object(); }, 6));
    ASSERT_TRUE(f.Until([&] { return t.animator->get_bool("fire"); }, 3));
    EXPECT_EQ(f.Arrows(), 0) << "the fire order only starts the clip";
    // The relay's call 0.3 s into the clip lets the arrow go and lowers the flag.
    ASSERT_TRUE(f.Until([&] { return f.Arrows() == 1; }, 0.6f));
    EXPECT_FALSE(t.animator->get_bool("fire"));
    // Together with the 0.3 s into the clip this reaches about 1.2 s after the fire order, still
    // short of the 2 s clock, so a second arrow would mean that a limit was passed over.
    f.Seconds(0.9f);
    EXPECT_EQ(f.Arrows(), 1) << "the next one waits for the clock and the clip";
    // A relay that serves nothing does nothing.
    sc_tower_shoot& loose = f.w->create_object("Loose").add_component<sc_tower_shoot>();
    loose.Shoot();
    loose.ShootFalse();
}

TEST(OldTower, WithoutAnAnimatorItShootsAtOnceAsOftenAsItsClockAllows) {
    OldField f;
    f.game->res_projectile.path[static_cast<int>(EnumProjectile::arrow)] = "old/arrow";
    f.w->register_template("old/arrow", [](GameObject& o) { o.set_tag("arrow"); });
    sc_tower_old& t = f.Tower(sc_tower_old::kArrows, {0, 0, 0});
    t.shoot_timer_max = 0.5f;
    f.Target(1, {0, 0, 40});
    ASSERT_TRUE(f.Until([&] { return t.enemy; }, 6));
    ASSERT_TRUE(f.Until([&] { return f.Arrows() > 0; }, 1));
    // Counting starts after the first arrow, so the time spent searching does not enter. Five
    // seconds at one per 0.5 s makes 10, give or take one for where in the cycle the count begins.
    const int first = f.Arrows();
    f.Seconds(5);
    EXPECT_NEAR(f.Arrows() - first, 10, 1) << "one every 0.5 s";
}

// By distance the candidates are 10 (own side), 30 (behind the wall), about 42.4 and about 56.6.
// The first two are ruled out by team and by sight, so the third is taken, and the last only once
// the third has fallen.
TEST(OldTower, AnArrowTowerTakesTheNearestSoldierItCanSee) {
    OldField f;
    sc_tower_old& t = f.Tower(sc_tower_old::kArrows, {0, 0, 0});
    t.shoot_timer_max = 1000;
    f.Target(1, {0, 0, 30});
    // The wall rises from 0 to 10 and is 6 wide, enough to cut the line from the eye at 9.5 down
    // to the man behind it but not the slanting lines to the other two.
    f.Wall({0, 5, 20}, {6, 10, 1});  // between the eye and him
    sc_man& seen = f.Target(1, {30, 0, 30});
    sc_man& far = f.Target(1, {-40, 0, 40});
    f.Target(0, {0, 0, 10});  // his own side
    ASSERT_TRUE(f.Until([&] { return t.enemy; }, 6));
    EXPECT_EQ(t.script_enemy.get(), &seen);
    seen.death = true;
    f.Step(1);
    EXPECT_FALSE(t.enemy) << "a fallen target is dropped at once";
    ASSERT_TRUE(f.Until([&] { return t.enemy; }, 3));
    EXPECT_EQ(t.script_enemy.get(), &far);
}

TEST(OldTower, AStoneThrowerKeepsQuietWithFriendsNearItsTargetAndAimsWhereAVanishedOneStood) {
    OldField f;
    sc_tower_old& t = f.Tower(sc_tower_old::kStones, {0, 0, 0});
    t.shoot_timer_max = 1000;
    sc_man& enemy = f.Target(1, {0, 0, 50});
    // He stands 8 from the enemy: inside the tower's limit of 10, though he would be outside the
    // older catapult's limit of 5.
    sc_man& friend_ = f.Target(0, {0, 0, 58});
    f.Seconds(6);
    EXPECT_FALSE(t.enemy) << "a friend within 10";
    friend_.transform().set_position({40, 0, 0});
    ASSERT_TRUE(f.Until([&] { return t.enemy.get() == &enemy.object(); }, 3));
    // The tower notes its target's position as it updates, so one frame has to run after the enemy
    // is taken before the note can be relied on.
    f.Step(1);
    EXPECT_EQ(t.enemy_old_position, enemy.transform().position());
    // He is gone before the stone leaves: it goes where he stood.
    f.w->destroy_immediate(&enemy.object());
    t.Shoot();
    ASSERT_EQ(f.Thrown(), 1u);
    sc_stone* s = f.Stones("old/fire_stone")[0];
    ASSERT_TRUE(f.Until([&] { return s->struck(); }, 8));
    EXPECT_LT(Flat(s->transform().position(), Vec3(0, 0, 50)), 6);
}

TEST(OldTower, AStoneThrowerStillFindsSoldiersWhenTheBattleHasEnginesAndKeepsAnEnemyEngineInReach) {
    OldField f;
    sc_tower_old& t = f.Tower(sc_tower_old::kStones, {0, 0, 0});
    t.shoot_timer_max = 1000;
    sc_siege& own = f.Engine({.at = {0, 0, 30}});  // its own side's engine
    // Team 0 is the tower's own side. This engine is nearer than the soldier, so choosing him
    // shows that the mere presence of engines does not end the search for men.
    own.team = 0;
    own.takeover = false;
    sc_man& m = f.Target(1, {0, 0, 50});
    ASSERT_TRUE(f.Until([&] { return t.enemy; }, 6));
    EXPECT_EQ(t.script_enemy.get(), &m) << "engines about, none of them the enemy's: soldiers";
    sc_siege& foe = f.Engine({.at = {30, 0, 30}});
    foe.team = 1;
    foe.takeover = false;
    ASSERT_TRUE(f.Until([&] { return t.enemy.get() == &foe.object(); }, 6))
        << "an enemy engine in reach first";
    // An engine is not a soldier, so the soldier handle must be emptied when the target changes; a
    // leftover one would still name the earlier man.
    EXPECT_FALSE(t.script_enemy);
    f.Seconds(4);
    EXPECT_EQ(t.enemy.get(), &foe.object()) << "kept while it stays in reach";
    foe.transform().set_position({0, 0, 200});
    ASSERT_TRUE(f.Until([&] { return t.script_enemy.get() == &m; }, 3)) << "out of reach: back to soldiers";
}

// Ten seconds cover several searches, so a single log line shows that the complaint is not
// repeated with each of them.
TEST(OldTower, AKindOtherThanArrowsOrStonesFindsNoTargetAndLogsOnce) {
    OldField f;
    engine::clear_log();
    sc_tower_old& t = f.Tower(7, {0, 0, 0});
    f.Target(1, {0, 0, 40});
    f.Seconds(10);
    EXPECT_FALSE(t.enemy);
    EXPECT_EQ(LogCount("neither arrows (0) nor stones (1)"), 1);
}

TEST(OldTower, TurnsItsTurretAndPitchPartOntoTheTarget) {
    OldField f;
    sc_tower_old& t = f.Tower(sc_tower_old::kArrows, {0, 0, 0});
    // The pitch part is a child of the turret at world height 9.5, so the turret supplies the yaw
    // and this part only tilts, in local angles.
    GameObject& pitch = f.Child(*t.turret, "bow", {0, 0.5f, 0});
    t.turret2 = pitch.handle();
    t.shoot_timer_max = 1000;
    f.Target(1, {30, 0, 0});  // due east, below the eye
    ASSERT_TRUE(f.Until([&] { return t.enemy; }, 6));
    f.Seconds(2);
    EXPECT_NEAR(Functions::AngleSingle180(t.turret->transform().euler_angles().y), 90, 1);
    // The line to the target falls 9.5 over 30, which is about 17.6 degrees; looking down is a
    // positive x angle here.
    const float down = engine::to_euler(engine::look_rotation(Vec3(30, -9.5f, 0))).x;
    EXPECT_NEAR(Functions::AngleSingle180(pitch.transform().local_euler_angles().x),
                Functions::AngleSingle180(down), 1);
}

TEST(OldTower, SetTowerGivesItsSideAndDressAndItsDebrisTakesTheBody) {
    OldField f;
    sc_tower_old& t = f.Tower(sc_tower_old::kArrows, {0, 0, 0});
    GameObject& body = f.Child(t.object(), "body", {0, 0, 0});
    body.add_component<engine::MeshRenderer>();
    GameObject& roof = f.Child(t.object(), "roof", {0, 10, 0});
    roof.add_component<engine::MeshRenderer>();
    t.body = body.handle();
    t.roof = roof.handle();
    auto stone = std::make_shared<engine::Material>();
    auto tiles = std::make_shared<engine::Material>();
    // This call and the one further down differ only in the first argument: team 1 keeps the roof
    // and dresses it, team 0 switches it off. The enemy team is set as the other of the two.
    t.SetTower(1, stone, tiles, 1);
    EXPECT_EQ(t.script_siege->team, 1);
    EXPECT_EQ(t.script_siege->team_enemy, 0);
    EXPECT_EQ(roof.get_component<engine::MeshRenderer>()->shared_material(), tiles);
    EXPECT_EQ(t.BodyMaterial(), stone);
    t.SetTower(0, stone, tiles, 1);
    EXPECT_FALSE(roof.active_self()) << "a castle without roofs";

    f.w->register_template("old/debris", [](GameObject& o) {
        GameObject& piece = o.engine().create_object("piece", &o);
        piece.add_component<engine::MeshRenderer>();
    });
    t.script_siege->death_ob = "old/debris";
    t.script_siege->death_anim = false;
    t.script_siege->Death();
    // Searched directly after Death with no frame in between, so the debris has to be created and
    // dressed within that call.
    const auto pieces = f.w->find_objects_of_type<engine::MeshRenderer>(true);
    int of_stone = 0;
    for (const engine::MeshRenderer* r : pieces) {
        // Shared pointers are compared, so the piece must wear the very material given to the
        // tower, not a look-alike. The bool adds 0 or 1 to the count.
        of_stone += r->object().name() == "piece" && r->shared_material() == stone;
    }
    EXPECT_EQ(of_stone, 1);
}

// ---- the older siege tower ----------------------------------------------------------------

struct SiegeTowerField : OldField {
    sc_siege* s = nullptr;
    sc_siege_tower_old* tower = nullptr;
    GameObject* bridge = nullptr;
    engine::NavObstacle* wall = nullptr;

    // Builds a whole tower around a driving engine: bridge, standing points, landing collider,
    // obstacle and path. The waypoints are pushed in driving order, and the last one also gives
    // the position and heading in which the tower comes to rest.
    explicit SiegeTowerField(const std::vector<Vec3>& path) {
        s = &Engine({.places = 2, .body = true, .type = sc_siege::EnumSiegeType::siege_tower});
        s->takeover = false;
        s->team = 1;
        s->speed = 4;
        s->mobility = 60;
        GameObject& o = s->object();
        o.set_active(false);
        tower = &o.add_component<sc_siege_tower_old>();
        tower->script_siege = engine::handle_of(s);
        bridge = &Child(o, "bridge", {0, 9, 1.5f});
        tower->platform = bridge->handle();
        // The bridge is held up at -80 degrees and laid down at 0; BridgePitch() is compared with
        // these two values.
        tower->platform_angle = -80;
        tower->platform_angle_open = 0;
        for (const char* name : {"archers", "swordsmen"}) {
            GameObject& g = Child(o, name, {0, 5, 0});
            Child(g, "p0", {0, 0, 0});
            Child(g, "p1", {0, 0, 1});
            (name[0] == 'a' ? tower->archer_points : tower->swordsman_points) = g.handle();
        }
        tower->_collider = s->collision;
        GameObject& landing = Child(o, "landing", {0, 9, 3});
        engine::BoxCollider& lc = landing.add_component<engine::BoxCollider>();
        // The landing starts switched off and is turned on only when the glide begins, so that it
        // is not in the way during the drive.
        lc.set_enabled(false);
        // The cast makes the handle one to the base Collider, the type the field holds, rather
        // than to the box.
        tower->mesh_collider = engine::handle_of(static_cast<engine::Collider*>(&lc));
        GameObject& ob = w->create_object("StopOb");
        wall = &ob.add_component<engine::NavObstacle>();
        tower->stop_ob = ob.handle();
        for (const Vec3 p : path) {
            GameObject& point = w->create_object("Waypoint");
            point.transform().set_position(p);
            tower->target_point.push_back(point.handle());
        }
        o.set_active(true);
        Step(1);
    }

    void Crew() {
        for (int i = 0; i < 2; ++i) {
            // Two men for the two places of the engine, set just behind it and one metre apart.
            sc_man& m = Man(1, s->transform().position() + Vec3(static_cast<float>(i), 0, -2));
            m.UseSiege(s);
        }
    }
    float BridgePitch() const {
        // Euler angles may come back as 280 instead of -80; folding them into the half-turn range
        // makes them comparable with the configured angles.
        return Functions::AngleSingle180(bridge->transform().local_euler_angles().x);
    }
};

// Three seconds without a crew separate the two parts of the update: driving needs someone at the
// controls, while easing the bridge to its raised angle does not.
TEST(OldSiegeTower, WithoutADriverItStaysButItsBridgeEases) {
    SiegeTowerField t({{0, 0, 0}, {0, 0, 20}});
    t.Seconds(3);
    EXPECT_NEAR(engine::distance(t.s->transform().position(), Vec3(0)), 0, 1e-3f);
    EXPECT_NEAR(t.BridgePitch(), -80, 1);
    EXPECT_FALSE(t.tower->open_platform);
    EXPECT_FALSE(t.tower->end_point);
}

TEST(OldSiegeTower, DrivesItsPathGlidesOntoTheEndAndOpensItsBridgeOnce) {
    SiegeTowerField t({{0, 0, 0}, {0, 0, 12}, {8, 0, 20}});
    // The end point is turned 45 degrees so that the glide has to correct the heading as well as
    // the position.
    t.tower->target_point.back()->transform().set_euler_angles({0, 45, 0});
    // Its standing points join its side's lists a tenth of a second after Restart.
    EXPECT_TRUE(t.fight->archer_point[1]._transform.empty());
    t.Seconds(0.15f);
    EXPECT_EQ(t.fight->archer_point[1]._transform.size(), 2u);
    EXPECT_EQ(t.fight->sworder_point[1]._transform.size(), 2u);
    t.Crew();
    ASSERT_TRUE(t.s->controll_man);
    // Index 2 is the last waypoint, so the one in the middle has been passed rather than skipped
    // for the end.
    ASSERT_TRUE(t.Until([&] { return t.tower->current_point == 2; }, 20)) << "it steers along the path";
    ASSERT_TRUE(t.Until([&] { return static_cast<bool>(t.tower->end_point); }, 20));
    EXPECT_TRUE(t.s->rigid_body->is_kinematic()) << "the glide is kinematic";
    EXPECT_TRUE(t.tower->mesh_collider->enabled());
    EXPECT_EQ(t.s->throttle, 0);
    EXPECT_FALSE(t.tower->open_platform);
    // The glide takes over within about one metre of the end; the rest of the way must be covered
    // by the glide alone before the bridge opens.
    EXPECT_LT(Flat(t.s->transform().position(), Vec3(8, 0, 20)), 1.01f);
    ASSERT_TRUE(t.Until([&] { return t.tower->open_platform; }, 10));
    EXPECT_NEAR(engine::distance(t.s->transform().position(), Vec3(8, 0, 20)), 0, 1e-3f);
    EXPECT_NEAR(Functions::AngleSingle180(t.s->transform().euler_angles().y), 45, 0.1f);
    EXPECT_TRUE(t.fight->can_attack);
    EXPECT_FALSE(t.wall->enabled());
    EXPECT_FALSE(t.s->enabled()) << "the engine's work stops";
    EXPECT_FALSE(t.s->collision->enabled());
    EXPECT_FALSE(t.tower->archer_points->active_self());
    // Opening once: the storm flag cleared afterwards stays cleared.
    t.fight->can_attack = false;
    // If the opening ran again on later frames, it would set the flag once more within these two
    // seconds.
    t.Seconds(2);
    EXPECT_FALSE(t.fight->can_attack);
    EXPECT_NEAR(t.BridgePitch(), 0, 1);
    for (const engine::Handle<sc_man>& m : t.game->team[1].man) {
        EXPECT_FALSE(m->script_siege) << "the crew goes to the storm";
    }
}

// Arrival switches many things at once, and each one checked below has to be undone by Restart: a
// tower left kinematic or with its engine disabled could not drive again, and a waypoint index
// still at the end would leave it no path to follow.
TEST(OldSiegeTower, RestartReadiesAnArrivedTowerAgain) {
    SiegeTowerField t({{0, 0, 0}, {0, 0, 3}});
    t.Crew();
    ASSERT_TRUE(t.Until([&] { return t.tower->open_platform; }, 20));
    t.tower->Restart();
    EXPECT_FALSE(t.tower->open_platform);
    EXPECT_FALSE(t.tower->end_point);
    EXPECT_FALSE(t.s->rigid_body->is_kinematic());
    EXPECT_TRUE(t.s->enabled());
    EXPECT_TRUE(t.s->activate);
    EXPECT_FALSE(t.tower->mesh_collider->enabled());
    EXPECT_TRUE(t.tower->archer_points->active_self());
    EXPECT_EQ(t.tower->current_point, 0);
}

}  // namespace
