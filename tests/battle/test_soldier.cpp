// The battle soldier's record, life up to the first frame and frame update: stats
// from the unit, start points, teams and layers, gait and stamina, turning, the
// frame counters, ground following and friction, and repeatable walks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_layers.h"
#include "battle_world.h"
#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_weapon_controller.h"
#include "data/catalogue.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "support/world.h"

namespace {

using engine::Vec3;
using testing_support::World;
constexpr float kFrame = 1.0f / 60;
// What a soldier's ground search may hit. The flat ground and the slope below lie on the terrain
// layer; the wall is scenery and therefore does not count as ground.
constexpr int kGroundMask = (1 << battle_layers::kTerrain) | (1 << battle_layers::kWalkable);

// Counts lines that contain the text, not occurrences, so a line naming it twice counts once.
int LogCount(const std::string& what) {
    int n = 0;
    for (const std::string& l : engine::log_lines()) {
        n += l.find(what) != std::string::npos;
    }
    return n;
}

// Sets the three skills these tests vary: entry 0 for health, 4 for athletics and 5 for endurance.
// The default athletics of 50 gives the plain running speed of 3.5, so a test that ignores speed
// can leave it out.
ClassGlobalUnit Unit(int health_skill, int endurance, int athletics = 50, int level = 10) {
    ClassGlobalUnit u;
    u.name = "test unit";
    u.level = level;
    u.skills.skill[0].score = health_skill;
    u.skills.skill[4].score = athletics;
    u.skills.skill[5].score = endurance;
    return u;
}

// The pieces a soldier finds in its scene: the controller (asleep, so only its
// tables count), the campaign rules for the skill factors, and the ground.
struct Field {
    World w;
    // These three point into w and own nothing. fight stays null until Fight() is called, and Man
    // links the fight just when it is there, so Fight() has to come before the soldiers.
    sc_game* game = nullptr;
    sc_info* info = nullptr;
    sc_fight* fight = nullptr;

    explicit Field(std::uint64_t seed = 1) : w(seed) {
        engine::GameObject& ih = w->create_object("Info");
        ih.set_active(false);
        info = &ih.add_component<sc_info>();
        // The factors turn scores into points. A health score of 50 becomes 50 * 2 = 100 hit
        // points, and an endurance of 50 adds 50 * 1 to the base stamina of 100.
        info->skill_info.skill[0].factor = 2;
        info->skill_info.skill[5].factor = 1;
        engine::GameObject& gh = w->create_object("Game");
        gh.set_active(false);
        game = &gh.add_component<sc_game>();
        game->game_mod = EnumGameMod::Battle;
        game->team.resize(3);
        game->team_info.resize(3);
        game->team_info[1].all_mod.color = engine::Color{1, 0, 0, 1};
        game->layer_mask_static_default = kGroundMask;
    }

    // The box is 1 m thick and centred half a metre down, so the walking surface is exactly y = 0.
    // The default size reaches 100 m each way.
    void Ground(float size = 200) {
        engine::GameObject& g = w->create_object("Ground");
        g.set_layer(battle_layers::kTerrain);
        g.transform().set_position({0, -0.5f, 0});
        g.add_component<engine::BoxCollider>().set_size({size, 1, size});
    }

    // Makes a sleeping fight with empty point lists for teams 0 and 1. Tests fill the lists before
    // the first frame, when soldiers choose their start points.
    sc_fight& Fight() {
        engine::GameObject& f = w->create_object("Fight");
        f.set_active(false);
        fight = &f.add_component<sc_fight>();
        fight->sworder_point.resize(2);
        fight->archer_point.resize(2);
        return *fight;
    }

    engine::GameObject& Point(Vec3 at) {
        engine::GameObject& p = w->create_object("Point");
        p.transform().set_position(at);
        return p;
    }

    // A soldier as the template makes it, its fields filled before it wakes.
    sc_man& Man(Vec3 at, int team = 0, const ClassGlobalUnit& unit = Unit(50, 0)) {
        engine::GameObject& o = w->create_object("Man");
        // The object sleeps while its parts are added, so the soldier wakes with body, capsule,
        // links and unit already set. Waking it earlier would let it start on defaults.
        o.set_active(false);
        o.transform().set_position(at);
        engine::Rigidbody& rb = o.add_component<engine::Rigidbody>();
        rb.set_mass(80);
        rb.set_constraints(engine::kFreezeRotation);
        engine::CapsuleCollider& capsule = o.add_component<engine::CapsuleCollider>();
        // With a height of 1.8 and its centre at 0.9 the capsule's lower end is at the object's
        // origin, so a position's y is the height of the feet.
        capsule.set_radius(0.3f);
        capsule.set_height(1.8f);
        capsule.set_center({0, 0.9f, 0});
        // The friction at rest. The friction test expects this value to return once the soldier
        // stands still.
        capsule.set_friction(1.5f);
        sc_man& m = o.add_component<sc_man>();
        // Selects ground following by ray, which also shortens the capsule to 1.5 when the soldier
        // starts.
        m.optimize_grounded = true;
        m.rb_constraints = engine::kFreezeRotation;
        m.script_game = engine::handle_of(game);
        m.script_info = engine::handle_of(info);
        if (fight) {
            m.script_fight = engine::handle_of(fight);
        }
        m.unit = unit;
        o.set_active(true);
        // The team is set after waking, so the soldier is already listed in its team before the
        // first frame runs.
        m.SetTeam(team);
        return m;
    }
};

// ---- stats from the unit record ----------------------------------------------------

TEST(SoldierUnit, HealthStaminaAndThresholdsFollowTheUnit) {
    // One row gives the unit's inputs and the numbers expected from them. hero_health is copied
    // into every unit but matters just for the row with hero set.
    struct Case {
        const char* name;
        int health_skill, endurance, level;
        bool hero;
        int hero_health;
        int health_max, health, defence, stamina_max, restore, breath;
    };
    // Health factor 2, endurance factor 1, recovery to 70 %, breath below 30 %.
    const std::vector<Case> cases = {
        {"no health skill still lives", 0, 0, 10, false, 0, 2, 2, 40, 100, 70, 30},
        {"health above 100 counts as 100", 150, 0, 10, false, 0, 200, 200, 40, 100, 70, 30},
        {"low level clamps the defence", 50, 0, 2, false, 0, 100, 100, 20, 100, 70, 30},
        {"high level clamps the defence", 50, 0, 30, false, 0, 100, 100, 90, 100, 70, 30},
        {"a wounded hero keeps his hit points", 50, 0, 10, true, 37, 100, 37, 40, 100, 70, 30},
        {"full endurance recovers to the full", 50, 100, 10, false, 0, 100, 100, 40, 200, 200, 60},
        {"half endurance", 50, 50, 10, false, 0, 100, 100, 40, 150, 127, 45},
    };
    // For example, endurance 50 gives 100 + 50 = 150 stamina, of which 85 % is 127.5, cut to 127,
    // and 30 % is 45. At endurance 0 the recovery share is 70 %, at 100 it is the whole. Levels 2
    // and 30 end at the defence limits 20 and 90.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        ClassGlobalUnit u = Unit(c.health_skill, c.endurance, 50, c.level);
        u.hero = c.hero;
        u.health = c.hero_health;
        sc_man& m = f.Man({0, 0, 0});
        // SetUnit is called directly and no frame is run, so the values checked are exactly those
        // it derives, without damage or recovery.
        m.SetUnit(u);
        EXPECT_EQ(m.health_max, c.health_max);
        EXPECT_EQ(m.health, c.health);
        EXPECT_EQ(m.defence_num, c.defence);
        EXPECT_EQ(m.stamina_max, c.stamina_max);
        // A soldier starts with full stamina, whatever share he can later recover to.
        EXPECT_FLOAT_EQ(m.stamina, static_cast<float>(c.stamina_max));
        EXPECT_EQ(m.restore_stamina, c.restore);
        EXPECT_EQ(m.breath_stamina, c.breath);
        EXPECT_FLOAT_EQ(m.speed_max, 3.5f);  // athletics 50: the settings' speed
    }
}

// A record shorter than expected must still give a usable soldier: missing skills count as 0 and
// the shortage is reported once, not once per skill.
TEST(SoldierUnit, AShortSkillRecordCountsMissingSkillsAsZeroWithOneLine) {
    Field f;
    sc_man& m = f.Man({0, 0, 0});
    ClassGlobalUnit u;
    u.name = "short";
    // Just skill 0 remains, so the athletics and endurance entries lie past the end of the list.
    u.skills.skill.resize(1);
    u.skills.skill[0].score = 10;
    u.skills.base_skill.clear();
    // Cleared right before the call, because making the soldier may already have logged something
    // of its own.
    engine::clear_log();
    m.SetUnit(u);
    EXPECT_EQ(LogCount("sc_man.SetUnit"), 1);
    EXPECT_EQ(LogCount("GetSkill"), 0) << "no line per missing skill";
    // The one skill present still counts: 10 * 2 = 20 hit points. Stamina falls back to its base
    // of 100.
    EXPECT_EQ(m.health_max, 20);
    EXPECT_EQ(m.stamina_max, 100);
    EXPECT_EQ(m.power, 0);
    // Athletics 0 halves the speed to 1.75; compare athletics 50, which gives the full 3.5.
    EXPECT_FLOAT_EQ(m.speed_max, 0.5f * 3.5f);  // athletics 0
}

// ---- start points ------------------------------------------------------------------

TEST(SoldierStartPoint, TheChoiceFollowsTheSceneAndTheWeapon) {
    // The inputs are the scene's flags, the soldier's weapon and the points on offer. taken names
    // the list a point must come from, and an empty text means the soldier stays where it was
    // made.
    struct Case {
        const char* name;
        bool start_points, player, tower_setting, support, water, ranged;
        int sworders, archers;
        const char* taken;  // "sworder", "archer" or ""
    };
    // Players decide the tower coin by the setting; one weapon never draws the weapon coin.
    const std::vector<Case> cases = {
        {"start points: a swordsman point", true, false, false, false, false, false, 2, 2, "sworder"},
        {"start points, ranged: still a swordsman point", true, false, false, false, false, true, 2, 2, "sworder"},
        {"start points, only archer points: none", true, false, false, false, false, true, 0, 2, ""},
        {"tower, ranged, only archer points, coin 0: archer", false, true, true, false, false, true, 0, 2, "archer"},
        {"tower, ranged, only swordsman points, coin 0: none", false, true, true, false, false, true, 2, 0, ""},
        {"tower, melee, swordsman points", false, true, true, false, false, false, 2, 2, "sworder"},
        {"no tower: none", false, true, false, false, false, false, 2, 2, ""},
        {"reinforcement on land: none", true, false, false, true, false, false, 2, 2, ""},
        {"reinforcement at sea: a point", true, false, false, true, true, false, 2, 2, "sworder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        f.Ground();
        sc_fight& fight = f.Fight();
        fight.start_points = c.start_points;
        fight.water_fight = c.water;
        f.game->in_tower_active = c.tower_setting;
        // Swordsman points lie at x = 10 and beyond, archer points at -10 and beyond the other
        // way, and the soldier starts at 0. The sign of its final x therefore tells which list was
        // used.
        for (int i = 0; i < c.sworders; ++i) {
            fight.sworder_point[0]._transform.push_back(f.Point({10.0f + i, 0, 5}).handle());
        }
        for (int i = 0; i < c.archers; ++i) {
            fight.archer_point[0]._transform.push_back(f.Point({-10.0f - i, 0, 5}).handle());
        }
        // Built by hand, not with Field::Man, because the player flag, the support flag and the
        // weapon must be set before the object wakes.
        engine::GameObject& holder = f.w->create_object("Man");
        holder.set_active(false);
        holder.add_component<engine::Rigidbody>();
        sc_man& m = holder.add_component<sc_man>();
        m.script_game = engine::handle_of(f.game);
        m.script_info = engine::handle_of(f.info);
        m.script_fight = engine::handle_of(&fight);
        m.player = c.player;
        m.fight_unit.support = c.support;
        m.unit = Unit(50, 0);
        // Type 5 stands for a ranged weapon in this table and 4 for a melee one.
        m.current_weapon.info.type = c.ranged ? 5 : 4;
        holder.set_active(true);
        // The choice is made within the first frame, so one step is enough to see it.
        f.w.step();
        const Vec3 p = holder.transform().position();
        if (std::string(c.taken) == "sworder") {
            EXPECT_TRUE(m.set_position);
            EXPECT_GE(p.x, 10);
            // A point that was taken is removed from its list, so no second soldier can be given
            // it. The body turns kinematic, which keeps physics from pushing the soldier off.
            EXPECT_EQ(fight.sworder_point[0]._transform.size(), static_cast<std::size_t>(c.sworders - 1));
            EXPECT_TRUE(m.rigid_body->is_kinematic());
        } else if (std::string(c.taken) == "archer") {
            EXPECT_TRUE(m.set_position);
            EXPECT_LE(p.x, -10);
            EXPECT_EQ(fight.archer_point[0]._transform.size(), static_cast<std::size_t>(c.archers - 1));
        } else {
            EXPECT_FALSE(m.set_position);
            EXPECT_NEAR(p.x, 0, 1e-3);
        }
    }
}

// Follows one point through its life: two soldiers ask and one gets it, the soldier moves along
// with the point, and he is let go when the point is switched off.
TEST(SoldierStartPoint, EachPointServesOnceAndAGonePointReleasesItsSoldier) {
    Field f;
    f.Ground();
    sc_fight& fight = f.Fight();
    fight.start_points = true;
    engine::GameObject& point = f.Point({5, 0, 5});
    fight.sworder_point[0]._transform.push_back(point.handle());
    sc_man& first = f.Man({0, 0, 0});
    sc_man& second = f.Man({1, 0, 0});
    engine::GameObject& bot_holder = first.object();
    // The bot is there for the last check: its other_doing flag must be clear after the release,
    // so that it can act again.
    sc_bot& bot = bot_holder.add_component<sc_bot>();
    first.script_bot = engine::handle_of(&bot);
    f.w.step();
    ASSERT_TRUE(first.set_position);
    EXPECT_FALSE(second.set_position) << "the last soldiers stay where they were made";
    EXPECT_NEAR(second.transform().position().x, 1, 1e-3);
    // Moving the point by 1 m must move the soldier too, since the position is taken from the
    // point again each frame and not just once.
    point.transform().set_position({6, 0, 5});
    f.w.step();
    EXPECT_NEAR(first.transform().position().x, 6, 1e-3) << "held on its point";
    // Switching the point off is enough to release its soldier. The link, the set_position flag
    // and the kinematic body must all be given up together, or he would stay frozen.
    point.set_active(false);
    f.w.step();
    EXPECT_FALSE(first.set_position);
    EXPECT_FALSE(first.position_point);
    EXPECT_FALSE(first.rigid_body->is_kinematic());
    EXPECT_FALSE(bot.other_doing);
}

// ---- teams and layers --------------------------------------------------------------

TEST(SoldierTeam, LayersEnemiesAndTheLocalPlayersWeaponRules) {
    struct Case {
        int team, layer, weapon_layer, team_enemy;
    };
    // Team 2 has layers of its own: it no longer lands on team 0's weapon layer.
    const std::vector<Case> cases = {{0, 11, 13, 1}, {1, 12, 14, 0}, {2, 18, 19, 1}, {-1, 15, 13, 2}};
    // Each case builds a fresh field, and with it a fresh physics world, so the collision rules
    // set for one team cannot leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team);
        Field f;
        sc_man& m = f.Man({0, 0, 0}, c.team);
        engine::GameObject& trigger = f.w->create_object("Trigger", &m.object());
        sc_weapon_controller& wc = trigger.add_component<sc_weapon_controller>();
        m.weapon_controller = engine::handle_of(&wc);
        // Man already set the team once, before there was a weapon controller. The second call is
        // what moves the trigger to the team's weapon layer.
        m.SetTeam(c.team);
        EXPECT_EQ(m.object().layer(), c.layer);
        EXPECT_EQ(trigger.layer(), c.weapon_layer);
        EXPECT_EQ(m.team_enemy, c.team_enemy);

        sc_man& player = f.Man({2, 0, 0});
        player.player = true;
        // For the local player SetTeam also changes which layers collide in the physics world, a
        // setting shared by the whole world and not kept on the soldier.
        player.SetTeam(c.team);
        const engine::PhysicsWorld& world = f.w->service<engine::PhysicsWorld>();
        for (int t = 0; t < 3; ++t) {
            // The player can be struck by the weapons of the two other teams but not by those of
            // his own. With team -1 no weapon layer collides with him.
            EXPECT_EQ(world.layers_collide(battle_layers::kLocalPlayer, battle_layers::WeaponLayer(t)),
                      c.team >= 0 && t != c.team)
                << "weapons of team " << t;
        }
    }
    for (int a : {-1, 0, 1, 2}) {
        for (int b : {-1, 0, 1, 2}) {
            // Enemies are two different teams that are both 0 or higher. Two soldiers of team -1
            // are therefore not enemies, and neither are -1 and 0.
            EXPECT_EQ(battle_layers::IsEnemy(a, b), a >= 0 && b >= 0 && a != b) << a << " vs " << b;
        }
    }
}

// A team's list must name a soldier once, however often the team is set, and changing sides must
// remove him from the old list.
TEST(SoldierTeam, TheSoldierIsListedOnceInItsTeam) {
    Field f;
    sc_man& m = f.Man({0, 0, 0}, 0);
    sc_man& other = f.Man({1, 0, 0}, 0);
    m.SetTeam(0);
    m.SetTeam(0);
    EXPECT_EQ(f.game->team[0].man.size(), 2u);
    m.SetTeam(1);
    ASSERT_EQ(f.game->team[0].man.size(), 1u);
    EXPECT_EQ(f.game->team[0].man[0].get(), &other);
    ASSERT_EQ(f.game->team[1].man.size(), 1u);
    m.SetTeam(0);
    m.InsertTeam();
    // After m's return the list reads other, m. Inserting m again must not double him, and
    // inserting other moves him from the front to the back, giving m, other.
    other.InsertTeam();
    ASSERT_EQ(f.game->team[0].man.size(), 2u);
    EXPECT_EQ(f.game->team[0].man.back().get(), &other) << "InsertTeam puts the soldier last";
    EXPECT_TRUE(f.game->team[1].man.empty());
}

// ---- gait, stamina, turning ------------------------------------------------------

TEST(SoldierGait, StaminaDecidesBetweenRunningAndWalking) {
    // stamina_min is the level a runner's stamina must exceed. It is an input as well as a result,
    // because running out raises it and recovery clears it again.
    struct Case {
        float stamina;
        int stamina_min;
        float speed;
        int stamina_min_after;
    };
    // The rows follow one exhaustion: at 0 the soldier walks and the limit rises to 20, at exactly
    // 20 he still walks, and at 20.01 he runs again and the limit returns to 0. Without this gap
    // he would switch gait around 0 on nearly every frame.
    const std::vector<Case> cases = {
        {50, 0, 3.5f, 0}, {0, 0, 1.75f, 20}, {20, 20, 1.75f, 20}, {20.01f, 20, 3.5f, 0}, {-5, 0, 1.75f, 20}};
    Field f;
    sc_man& m = f.Man({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamina);
        // Running is asked for anew in each row, because an exhausted row before it leaves the
        // soldier slowed to a walk.
        m.SpeedCondition(sc_man::EnumSpeed::run);
        m.stamina = c.stamina;
        m.stamina_min = c.stamina_min;
        m.UpdateRunStamina();
        EXPECT_FLOAT_EQ(m.speed, c.speed);
        EXPECT_EQ(m.stamina_min, c.stamina_min_after);
    }
    m.SpeedCondition(sc_man::EnumSpeed::walk);
    m.stamina = 0;
    // The limit is not consulted for a soldier already walking, so empty stamina changes neither
    // his speed nor his gait.
    m.UpdateRunStamina();  // only a runner is checked
    EXPECT_FLOAT_EQ(m.speed, 1.75f);
    EXPECT_EQ(m.speed_condition, sc_man::EnumSpeed::walk);
}

TEST(SoldierGait, StaminaRecoversFivePercentASecondAfterThePause) {
    Field f;
    f.Ground();
    sc_man& m = f.Man({0, 0, 0}, 0, Unit(50, 100));  // stamina_max 200, recovers to 200
    f.w.step();
    ASSERT_EQ(m.stamina_max, 200);
    // The third number is the stamina a blow costs: 200 - 60 = 140. The blow also starts a pause
    // of 3 s before recovery begins.
    m.current_weapon.info.info = {0, 0, 60};
    m.StaminaWeapon();
    EXPECT_FLOAT_EQ(m.stamina, 140);
    EXPECT_FLOAT_EQ(m.stamina_timer, 3);
    // 170 frames are about 2.83 s, still short of the pause.
    f.w.step(170, kFrame);  // within the pause
    EXPECT_FLOAT_EQ(m.stamina, 140);
    f.w.step(70, kFrame);  // past the pause, about 1 s of recovery
    // 240 frames make 4 s, of which 1 s lies past the pause. Five percent of 200 is 10 a second,
    // so about 150 is expected; the tolerance covers a few frames at the edge.
    EXPECT_NEAR(m.stamina, 140 + 10 * (240 * kFrame - 3), 0.5f);
    // Another 10 s would add 100, twice what is missing, so this checks that recovery stops at the
    // limit.
    f.w.step(600, kFrame);
    EXPECT_FLOAT_EQ(m.stamina, 200);
}

TEST(SoldierGait, WalkingBackwardIsHalfSpeedEvenWhileRunning) {
    Field f;
    f.Ground();
    sc_man& m = f.Man({0, 0, 0});
    for (int i = 0; i < 5; ++i) {
        // Run is a request for the coming frame and has to be repeated before each step. Heading 0
        // looks toward +z, so moving toward -z is walking backward.
        m.Run({0, 0, -1}, {0, 0, -1}, 0, false);
        f.w.step();
    }
    EXPECT_FLOAT_EQ(m.speed_current, 0.5f * m.speed_max);
    m.Run({0, 0, 1}, {0, 0, 1}, 0, false);
    f.w.step();
    // A single frame restores the full speed, so the halving depends on the present direction and
    // leaves nothing behind.
    EXPECT_FLOAT_EQ(m.speed_current, m.speed_max);
}

// rotate_diff is the angle a turn must exceed to go on. It is 1.5 at rest, drops to 1 when a turn
// starts and to 0.1 near the goal, so small errors start no turn but a started one finishes
// closely.
TEST(SoldierTurn, TheDeadBandStartsAboveOneAndAHalfAndEndsWithinATenth) {
    Field f;
    f.Ground();
    sc_man& m = f.Man({0, 0, 0});
    // RotateTo scales its turn by the frame time, so a frame has to pass before the first call.
    f.w.step();  // a frame time to turn by
    const auto yaw = [&] { return Functions::AngleSingle180(m.transform().euler_angles().y); };
    m.rotate_diff = 1.5f;  // at rest
    m.RotateTo(1.2f, 2);
    EXPECT_NEAR(yaw(), 0, 1e-3) << "1.2 degrees off: no turn";
    EXPECT_FLOAT_EQ(m.rotate_diff, 1.5f);
    m.RotateTo(1.6f, 2);
    EXPECT_GT(yaw(), 0);
    EXPECT_FLOAT_EQ(m.rotate_diff, 1);
    std::vector<float> bands{m.rotate_diff};
    // Turns until the resting value returns, noting each change of the band once. The limit of 200
    // passes keeps a turn that never settles from hanging the test.
    for (int i = 0; i < 200 && m.rotate_diff != 1.5f; ++i) {
        f.w.step();
        m.RotateTo(1.6f, 2);
        if (bands.empty() || bands.back() != m.rotate_diff) {
            bands.push_back(m.rotate_diff);
        }
    }
    // The order matters as well as the values: going from 1 straight to 1.5 would stop the turn up
    // to a degree short of its goal.
    EXPECT_EQ(bands, (std::vector<float>{1, 0.1f, 1.5f}));
    EXPECT_NEAR(yaw(), 1.6f, 0.1f);
}

// The soldier keeps his angles between turns. A rotation written to his transform by someone else
// must replace the kept ones, or the next turn would start from an old heading.
TEST(SoldierTurn, ARotationSetFromElsewhereIsTheOneTheNextTurnStartsFrom) {
    Field f;
    f.Ground();
    sc_man& m = f.Man({0, 0, 0});
    f.w.step();
    const auto yaw = [&] { return Functions::AngleSingle180(m.transform().euler_angles().y); };
    m.rotate_diff = 1.5f;  // at rest
    m.RotateTo(1.2f, 2);  // within the dead band: the angles are read and kept
    EXPECT_NEAR(yaw(), 0, 1e-3);
    m.transform().set_euler_angles({0, 90, 0});  // a mount, a seat or the network turns him
    EXPECT_NEAR(m.OwnAngles().y, 90, 1e-3);
    m.RotateTo(91.2f, 2);
    // Starting from the kept heading of 0 he would be 91.2 degrees off and would turn; from 90 it
    // is 1.2, inside the resting band.
    EXPECT_NEAR(yaw(), 90, 1e-3) << "1.2 degrees off the new heading: no turn";
    m.RotateTo(0, 2);
    // One call covers just part of the way, so the heading must lie strictly between the goal and
    // 90.
    EXPECT_LT(yaw(), 90) << "a turn back starts from 90";
    EXPECT_GT(yaw(), 0);
    EXPECT_FLOAT_EQ(m.OwnAngles().y, m.transform().euler_angles().y);
}

// An upright soldier's heading is read off his yaw alone; it must be the Euler
// conversion's to the bit, or a seeded battle would play otherwise: headings across
// 0 and 180, negative ones, signed zeros, tiny turns; a tilted body keeps the general
// conversion. A turn lands where the slerp of the whole rotation lands.
TEST(SoldierTurn, TheHeadingOfAnUprightBodyIsTheEulerConversionsToTheBit) {
    // Compares the stored bits instead of the values, because 0 and -0 are equal as floats but not
    // to the bit.
    const auto bits = [](float v) {
        std::uint32_t u = 0;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    std::vector<engine::Quat> rotations;
    for (const float y : {0.0f, 1e-6f, 0.1f, 10.0f, 89.99f, 90.0f, 179.9f, 180.0f, 180.1f, 270.0f, 359.99f, 360.0f, -0.5f, -90.0f, -180.0f,
                          1234.5f}) {
        rotations.push_back(engine::euler(0, y, 0));
    }
    rotations.push_back(engine::Quat(-0.5f, -0.0f, 0.8660254f, 0.0f));  // a negative w and signed zeros
    rotations.push_back(engine::Quat(0.0f, 0.0f, 1.0f, -0.0f));
    rotations.push_back(engine::Quat(0.6f, 0.0f, 0.8f, 0.0f) * 2.0f);  // not of unit length
    rotations.push_back(engine::euler(12, 30, 0));                     // tilted: the general conversion
    rotations.push_back(engine::euler(0, 30, 8));
    for (const engine::Quat& q : rotations) {
        SCOPED_TRACE(::testing::Message() << "(" << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")");
        // Yaw must give the same bits as the full conversion for all rotations in the list, tilted
        // ones included.
        EXPECT_EQ(bits(sc_man::Yaw(q)), bits(engine::to_euler(q).y));
    }

    Field f;
    f.Ground();
    sc_man& m = f.Man({0, 0, 0});
    f.w.step();
    struct Case {
        engine::Vec3 from;
        float to;
    };
    // The first three turns cross 0 or 180 the short way: from 10 to 350 is -20 degrees, from 170
    // to -170 is +20. The last one starts from a tilted body.
    const Case turns[] = {{{0, 10, 0}, 350}, {{0, 350, 0}, 10}, {{0, 170, 0}, -170}, {{0, 0, 0}, -90}, {{12, 30, 0}, 80}};
    for (const Case& c : turns) {
        m.transform().set_euler_angles(c.from);
        // Read before the turn, since the expected result is the slerp from exactly this rotation.
        const engine::Quat before = m.transform().rotation();
        // The share of the way covered in one frame: rotation speed times the factor 2 passed to
        // RotateTo times the frame time, at most 1.
        const float share = engine::clamp01(m.rotation_speed * 2 * f.w->time().delta_time);
        const engine::Vec3 want = engine::to_euler(engine::slerp(before, engine::euler(0, c.to, 0), share));
        // Marks a turn as already under way, so the resting band plays no part in the result.
        m.rotate_diff = 1;
        m.RotateTo(c.to, 2);
        SCOPED_TRACE(::testing::Message() << "from " << c.from.y << " (tilt " << c.from.x << ") to " << c.to);
        EXPECT_EQ(bits(m.rotate_angle), bits(want.y));
        // The kept angles must match a fresh conversion of the transform on all three axes, so
        // that keeping them changes nothing for those who read them.
        const engine::Vec3 own = m.OwnAngles();
        const engine::Vec3 read = engine::to_euler(m.transform().rotation());
        EXPECT_EQ(bits(own.x), bits(read.x));
        EXPECT_EQ(bits(own.y), bits(read.y));
        EXPECT_EQ(bits(own.z), bits(read.z));
    }
}

// With a horse linked, RotateTo does not touch the soldier's own rotation. It writes the sideways
// steering into direction_temp_simple.x, within -1 to 1, and leaves the forward part z as it was.
TEST(SoldierTurn, ARiderOnlySteersHisHorse) {
    Field f;
    sc_man& m = f.Man({0, 0, 0});
    engine::GameObject& h = f.w->create_object("Horse");
    h.transform().set_euler_angles({0, 10, 0});
    sc_horse& horse = h.add_component<sc_horse>();
    m.script_horse = engine::handle_of(&horse);
    m.direction_temp_simple = {0, 0, 0.7f};
    m.RotateTo(20, 2);
    // The horse faces 10, so a goal of 20 is 10 degrees to the side and gives 0.5. A full steer
    // thus corresponds to 20 degrees.
    EXPECT_NEAR(m.direction_temp_simple.x, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(m.direction_temp_simple.z, 0.7f);
    m.RotateTo(200, 2);
    EXPECT_FLOAT_EQ(m.direction_temp_simple.x, -1) << "190 folds to -170 and clamps";
    EXPECT_NEAR(m.transform().euler_angles().y, 0, 1e-3) << "the body is not turned";
}

// ---- the frame -----------------------------------------------------------------------

TEST(SoldierFrame, PauseFreezesEverythingAndCountersRunEveryFrameUntilStarted) {
    Field f;
    f.Ground();
    sc_man& m = f.Man({0, 0, 0}, 0, Unit(50, 0));
    // Three frames are too few to start the timers; nine in all are enough.
    f.w.step(3);
    EXPECT_FALSE(m.start_timers);
    EXPECT_EQ(m.update_timer_01, -3) << "before the start the counters only fall";
    f.w.step(6);
    ASSERT_TRUE(m.start_timers);
    // Stamina below the recovery limit and an open fighting stance are both things that time would
    // change, so a pause that let either run would show.
    m.stamina = 10;
    m.fight = true;
    f.game->pause = true;
    const int c1 = m.update_timer_01, c2 = m.update_timer_05, c3 = m.update_timer_5;
    const float t5 = m.timer_5;
    for (int i = 0; i < 30; ++i) {
        // Movement is requested throughout the pause as well, so the soldier must ignore it and
        // not merely lack orders.
        m.Run({1, 0, 0}, {0, 0, 1}, 0, false);
        f.w.step();
    }
    EXPECT_EQ(m.update_timer_01, c1);
    EXPECT_EQ(m.update_timer_05, c2);
    EXPECT_EQ(m.update_timer_5, c3);
    EXPECT_FLOAT_EQ(m.timer_5, t5);
    EXPECT_FLOAT_EQ(m.stamina, 10);
    EXPECT_FLOAT_EQ(m.fight_timer, 0);
    EXPECT_NEAR(m.transform().position().x, 0, 1e-3);
    f.game->pause = false;
    f.w.step(200);
    EXPECT_FALSE(m.fight) << "the stance ends 3 s after the last call";
    // Once running, a counter is set back each time it expires, so it stays within its own span: 0
    // to 6 for the short one, at most 300 for the long one.
    EXPECT_GE(m.update_timer_01, 0);
    EXPECT_LE(m.update_timer_01, 6);
    EXPECT_LE(m.update_timer_5, 300);
}

// A slope rising 1 m in 10 toward +x, and a wall across it at x = 20.
struct Slope : Field {
    explicit Slope(std::uint64_t seed = 1) : Field(seed) {
        engine::GameObject& land = w->create_object("Land");
        land.set_layer(battle_layers::kTerrain);
        land.transform().set_position({-50, 0, -50});
        std::vector<float> heights;
        for (int z = 0; z < 11; ++z) {
            for (int x = 0; x < 11; ++x) {
                // Heights are fractions of the 10 m extent, stored row by row with x running
                // fastest. They rise from 0 to 1 across 100 m of x and do not depend on z.
                heights.push_back(static_cast<float>(x) / 10);
            }
        }
        land.add_component<engine::TerrainCollider>().set_heights(11, 11, {100, 10, 100}, heights);
        engine::GameObject& wall = w->create_object("Wall");
        wall.set_layer(battle_layers::kScenery);
        // The wall fills x from 19.5 to 20.5 and y from 4 to 12, while the ground there is at 7.
        // Its foot is thus buried and nobody can slip under it.
        wall.transform().set_position({20, 8, 0});
        wall.add_component<engine::BoxCollider>().set_size({1, 8, 40});
    }
    // The height of the ground under x, valid from -50 to 50. At x = 0 it is 5 and at the wall 7.
    static float HeightAt(float x) { return (x + 50) / 10; }
};

TEST(SoldierGround, ARaySoldierHoldsItsHeightOnASlopeAndStopsAtAWall) {
    Slope s;
    sc_man& m = s.Man({0, Slope::HeightAt(0), 0});
    float worst = 0;
    for (int i = 0; i < 900; ++i) {
        m.Run({1, 0, 0}, {0, 0, 1}, 90, true);
        s.w.step();
        const Vec3 p = m.transform().position();
        // The first 31 frames are skipped to let the soldier settle. After that the largest gap
        // between feet and slope over the whole climb is kept, so one bad frame is enough to fail.
        if (i > 30) {
            worst = std::max(worst, std::fabs(p.y - Slope::HeightAt(p.x)));
        }
    }
    const Vec3 p = m.transform().position();
    EXPECT_TRUE(m.grounded);
    EXPECT_LT(worst, 0.1f) << "the feet stay on the ground while climbing";
    EXPECT_GT(p.x, 18.5f) << "it walked up to the wall";
    // The wall's face is at 19.5 and the capsule's radius is 0.3, so the soldier's centre should
    // come to rest near 19.2.
    EXPECT_LT(p.x, 19.4f) << "and no further";
    EXPECT_NEAR(p.z, 0, 0.5f);
    EXPECT_NEAR(Functions::AngleSingle180(m.transform().euler_angles().y), 90, 2) << "turned to its way";
}

TEST(SoldierGround, FrictionDropsWhileMovingAndComesBackAtRest) {
    Field f;
    f.Ground();
    sc_man& m = f.Man({0, 0, 0});
    engine::CapsuleCollider& capsule = *m.capsule_collider.get();
    EXPECT_FLOAT_EQ(capsule.height(), 1.5f) << "ground-ray capsule";
    for (int i = 0; i < 60; ++i) {
        // A moving soldier's capsule would drag over the ground with its normal friction, so it is
        // lowered to 0.01 while he walks; collider_friction tells that this is in force.
        m.Run({0, 0, 1}, {0, 0, 1}, 0, false);
        f.w.step();
    }
    EXPECT_TRUE(m.collider_friction);
    EXPECT_FLOAT_EQ(capsule.friction(), 0.01f);
    EXPECT_GT(m.transform().position().z, 0.5f);
    // No more Run calls: without a fresh request the soldier comes to rest and gets the friction
    // of 1.5 he was made with.
    f.w.step(120);
    EXPECT_FALSE(m.collider_friction);
    EXPECT_FLOAT_EQ(capsule.friction(), 1.5f);
    // Leaving the ray mode must restore the capsule's full height and the body's original
    // constraints.
    m.OptimizeGrounded(false);
    EXPECT_FLOAT_EQ(capsule.height(), 1.8f);
    EXPECT_EQ(m.rigid_body->constraints(), engine::kFreezeRotation);
}

// Sends two groups of six from x = -10 and x = 10 toward the middle of the slope and returns where
// they end. They meet and push one another there, so the result depends on the physics of contacts
// as well as on walking.
std::vector<Vec3> WalkFor600Frames(std::uint64_t seed) {
    Slope s(seed);
    std::vector<sc_man*> men;
    for (int i = 0; i < 12; ++i) {
        const float z = static_cast<float>(i % 6) * 1.5f - 4;
        const float x = i < 6 ? -10.0f : 10.0f;
        men.push_back(&s.Man({x, Slope::HeightAt(x), z}, i < 6 ? 0 : 1));
    }
    for (int frame = 0; frame < 600; ++frame) {
        for (sc_man* m : men) {
            // The goal sways along z by up to 3 m, following the frame number and not a clock. The
            // height is dropped before normalising, so the slope does not shorten the direction.
            const Vec3 to = -m->transform().position() + Vec3(0, 0, 3 * std::sin(frame * 0.01f));
            m->Run(engine::normalized(Vec3(to.x, 0, to.z)), {0, 0, 1}, 0, false);
        }
        s.w.step();
    }
    std::vector<Vec3> out;
    for (sc_man* m : men) {
        out.push_back(m->transform().position());
    }
    return out;
}

TEST(SoldierFrame, TheSameSeedWalksTheSameWay) {
    const std::vector<Vec3> a = WalkFor600Frames(7);
    const std::vector<Vec3> b = WalkFor600Frames(7);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Exact equality is wanted: two runs with one seed must agree in full, not just closely.
        EXPECT_EQ(a[i], b[i]) << i;
    }
    // Guards against passing by standing still. Soldier 0 starts at x = -10 and must have moved
    // more than 3 m along x.
    EXPECT_GT(std::fabs(a[0].x + 10), 3) << "they moved";
}

// ---- in the battle scene ------------------------------------------------------------

TEST(SoldierInBattle, SoldiersFromTheTemplateWalkAcrossTheForestField) {
    battle_testing::ForestField field("soldier-forest");
    engine::Engine& e = *field.e;
    sc_game* game = field.game;
    sc_info* info = field.info;
    ASSERT_TRUE(game && info);
    ASSERT_GE(game->team.size(), 2u);

    std::vector<sc_man*> men;
    for (int i = 0; i < 6; ++i) {
        const int team = i % 2;
        // Integer division pairs the soldiers up: numbers 0 and 1 stand at x = -2, 2 and 3 at 0, 4
        // and 5 at 2, with the teams facing each other from z = -30 and 30.
        const Vec3 at{static_cast<float>(i / 2) * 2 - 2, 0, team == 0 ? -30.0f : 30.0f};
        engine::GameObject* o = e.instantiate(game->man_object, at, engine::kIdentity);
        ASSERT_NE(o, nullptr);
        sc_man* m = o->get_component<sc_man>();
        // The links, the unit and the team are given right after creation and before any frame
        // runs, because the first frame derives the stats from them.
        m->script_game = engine::handle_of(game);
        m->script_info = engine::handle_of(info);
        m->unit = info->GetClanUnit(0, 1);
        m->SetTeam(team);
        m->player_name = "soldier " + std::to_string(i);
        m->SetName();
        men.push_back(m);
    }
    e.step_frames(1, kFrame);
    for (sc_man* m : men) {
        EXPECT_GT(m->health_max, 0);
        EXPECT_EQ(m->object().layer(), battle_layers::SoldierLayer(m->team));
        EXPECT_EQ(m->capsule_collider->height(), 1.5f);
    }
    EXPECT_EQ(game->team[0].man.size(), 3u);
    EXPECT_EQ(game->team[1].man.size(), 3u);
    // The battle's list holds exactly these six, so each has entered it once and nobody else is on
    // the field.
    EXPECT_EQ(game->man.size(), 6u);
    for (int frame = 0; frame < 300; ++frame) {
        for (sc_man* m : men) {
            const float ahead = m->team == 0 ? 1.0f : -1.0f;
            // Team 1 walks toward -z and is also told to face 180, so both teams walk forward and
            // neither is slowed to the backward speed.
            m->Run({0, 0, ahead}, {0, 0, 1}, m->team == 0 ? 0.0f : 180.0f, true);
        }
        e.step_frames(1, kFrame);
    }
    for (sc_man* m : men) {
        const Vec3 p = m->transform().position();
        // All start 30 m from the middle, so each must have covered at least 5 m in the 300
        // frames, which are 5 s.
        EXPECT_LT(std::fabs(p.z), 25) << "walked toward the middle";
        EXPECT_NEAR(p.y, 0, 0.05f) << "on the ground";
        EXPECT_TRUE(m->grounded);
    }
}

}  // namespace
