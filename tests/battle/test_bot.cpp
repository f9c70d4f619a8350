// Computer soldiers on a small field: the enemy search (order, range, sight, re-arm
// times), the aim point, blow timing and the strike cone, the archer's leash and
// give-up, reservations of horses and engine seats, paths off the mesh, pauses, and
// the castle tactic points. Times are asserted in game seconds at 30 and 60 frames
// a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "bare_soldier.h"
#include "battle/battle_layers.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/squad/sc_squad_soldiers.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "support/world.h"

// The blow's planning alone, at the velocities a test sets (the soldier's own frame
// would measure them again).
struct BotTestAccess {
    // Needs an enemy set beforehand, as it is dereferenced at once. The struct stands outside the
    // unnamed namespace because one declared inside would be a distinct type that no other file
    // could name.
    static void PlanBlow(sc_bot& b) {
        // Runs before PlanBlow, in the order of a real fight frame's start, with the enemy's
        // position; the planning then uses the velocity the test has set.
        b.CommonFightStart(b.enemy->transform().position());
        b.PlanBlow(b.enemy->current_velocity);
    }
};

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::World;

// One number selects both the item in info->objects and the entry in game->kick_type, so the two
// tables must stay aligned. Index 0 is left unused in both.
enum : int { kSword = 1, kBow = 2 };

// The layers a sight line can meet: engines, scenery and each soldier layer. Scenery lets a wall
// hide an enemy, soldier layers let a comrade do so, and the engine layer matters for crews
// standing inside their machine.
engine::LayerMask UnitMask() {
    engine::LayerMask m = engine::layer_bit(battle_layers::kEngine) | engine::layer_bit(battle_layers::kScenery);
    for (int l : battle_layers::kSoldier) {
        m |= engine::layer_bit(l);
    }
    return m;
}

// Two sides, a campaign-battle manager, a sword of reach 1.5 with two attack
// directions (the blow's middle 0.4 s in) and a bow of 2 m a skill point.
struct Field {
    World w;
    float dt;
    sc_game* game = nullptr;
    sc_fight* fight = nullptr;
    sc_info* info = nullptr;

    // The frame length is fixed for the whole field. Tests run at 30 and 60 frames a second turn
    // game seconds into frames with Frames, so their expectations stay in seconds.
    explicit Field(int fps = 60, std::uint64_t seed = 3) : w(seed), dt(1.0f / static_cast<float>(fps)) {
        engine::Engine& e = *w;
        GameObject& ih = e.create_object("Info");
        ih.set_active(false);
        info = &ih.add_component<sc_info>();
        info->objects.resize(3);
        info->objects[kSword].type = 4;
        // The second number is the reach, 1.5 for the sword. The distances expected in the blow
        // tests derive from it.
        info->objects[kSword].info = {40, 1.5f, 0, 0};
        info->objects[kBow].type = 5;
        info->objects[kBow].info = {40, 1.0f, 0, 0};
        GameObject& gh = e.create_object("Game");
        gh.set_active(false);  // the controller's own frame stays out of these tests
        game = &gh.add_component<sc_game>();
        game->game_mod = EnumGameMod::Standard;
        // Two sides, used as indices 0 and 1 in Man. The enemy of one is whoever stands in the
        // other.
        game->team.resize(2);
        game->team_info.resize(2);
        game->layer_mask_unit = static_cast<int>(UnitMask());
        game->kick_type.resize(3);
        game->kick_type[1].direction.resize(2);
        // Direction 0 keeps its defaults because planned blows use direction 1. The 0.4 s until
        // the blow's middle is the time over which an enemy's movement is extrapolated.
        game->kick_type[1].direction[1].time_kick_middle = 0.4f;
        game->kick_type[2].type = EnumWeaponType::bow;
        // The bow's range grows with skill by this amount per point. The range cases fit 2 * (30 +
        // skill): 60 at skill 0 and 100 at skill 20.
        game->kick_type[2].distance = 2;
        game->kick_type[2].direction.resize(2);
        fight = &e.create_object("Fight").add_component<sc_fight>();
    }

    void Step(int frames = 1) { w.step(frames, dt); }
    /// Frames in `seconds` of game time.
    int Frames(float seconds) const { return static_cast<int>(std::lround(seconds / dt)); }

    // Makes an active soldier of one side with his weapon in hand. Each call also runs one frame
    // for the whole field, so soldiers created earlier live through it; tests therefore set
    // velocities, timers and enemies after the last call.
    sc_man& Man(int team, Vec3 at, float yaw = 0, bool bot = true, bool bow = false) {
        engine::Engine& e = *w;
        sc_man& m = battle_testing::BareSoldier(e, game, info, at, yaw);
        GameObject& o = m.object();
        if (bot) {
            // The bot is attached while the soldier is still inactive, so that both become active
            // together in the next line.
            battle_testing::GiveBot(m, game);
        }
        o.set_active(true);
        m.SetTeam(team);
        Step(1);
        const int item = bow ? kBow : kSword;
        // Weapon and speed are written after the first frame, so nothing which that frame sets up
        // can replace them. The blow data is taken from the table at this moment; tests that
        // shorten the swing change the table before they call Man.
        m.current_weapon.index = item;
        m.current_weapon.info = info->objects[item];
        m.current_weapon.kick_type = game->kick_type[item];
        m.potencial_speed = 5;
        // Soldiers made with bot = false have none and skip this. For the others the large values
        // keep searches from starting by themselves within any test's duration.
        if (sc_bot* b = m.script_bot.get()) {
            b->find_enemy_timer = 1000;  // searches start when a test says so
            b->find_target_timer = 1000;
            b->find_horse_timer = 1000;
        }
        return m;
    }
    // Dereferences without a check, so it is meant for soldiers created with a bot.
    static sc_bot& Bot(sc_man& m) { return *m.script_bot; }

    /// Frames until the bot has an enemy, at most `limit`; -1 when none came.
    int FramesToEnemy(sc_bot& b, int limit) {
        for (int f = 1; f <= limit; ++f) {
            Step();
            if (b.enemy) {
                return f;
            }
        }
        return -1;
    }
};

// The parameter is the frame rate. Tests of this suite run once at 30 and once at 60 and allow
// tolerances in frames, which shows that timing follows game seconds and not the number of frames.
class BotAtRate : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Fps, BotAtRate, ::testing::Values(30, 60));

// ---- the enemy search ------------------------------------------------------------------

TEST(BotSearch, TheFirstVisibleCandidateInListOrderWinsOneCandidateAFrame) {
    Field f;
    sc_man& me = f.Man(0, {0, 0, 0});
    // Index 0..2 out of range, 3 visible at 15, 4 visible at 5 (nearer, later in the list).
    for (float z : {40.0f, 45.0f, 50.0f}) {
        f.Man(1, {2, 0, z}, 180, false);
    }
    sc_man& third = f.Man(1, {0, 0, 15}, 180, false);
    // Stands one metre to the side, so he does not block the line to the man at 15. He would win
    // if the nearest were chosen; list order must decide instead.
    f.Man(1, {-1, 0, 5}, 180, false);
    sc_bot& b = Field::Bot(me);
    b.ResetFindEnemyTimer();
    // Candidate k is looked at in frame k + 1; its sight line is answered a frame later.
    EXPECT_EQ(f.FramesToEnemy(b, 20), 5);
    EXPECT_EQ(b.enemy.get(), &third);
    EXPECT_EQ(me.script_enemy.get(), &third) << "the soldier is told";
    EXPECT_FALSE(b.find_enemy_update);
    // A finished search waits 3 to 5 s before the next one. The timer may already have lost one
    // frame when it is read here, hence the lower bound reduced by dt.
    EXPECT_GE(b.find_enemy_timer, 3.0f - f.dt);
    EXPECT_LE(b.find_enemy_timer, 5.0f);
}

TEST(BotSearch, RangeAndSightDecideWhoIsFound) {
    struct Case {
        const char* name;
        bool bow;
        int skill;
        Vec3 enemy;
        bool blocker;  // a soldier of the bot's own side halfway
        bool found;
    };
    // Height counts five times in the distance. Ten across and three up measure sqrt(10 * 10 + 15
    // * 15) = 18.0, fifteen across and three up measure sqrt(225 + 225) = 21.2, on either side of
    // the limit of 20.
    const Case cases[] = {
        {"a melee soldier 3 below at 10 measures 18.0, inside 20", false, 0, {10, 3, 0}, false, true},
        {"at 15 he measures 21.2, outside", false, 0, {15, 3, 0}, false, false},
        {"bow, skill 0, 2 a point: range 60", true, 0, {0, 0, 59}, false, true},
        {"bow, skill 0 at 61", true, 0, {0, 0, 61}, false, false},
        {"bow, skill 20: range 100", true, 20, {0, 0, 99}, false, true},
        {"hidden behind a soldier", false, 0, {0, 0, 8}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        sc_man& me = f.Man(0, {0, 0, 0}, 0, true, c.bow);
        me.weapon_skill = c.skill;
        if (c.blocker) {
            // The comrade stands at half the way, so he is the first thing the sight line meets,
            // and the enemy at 8 stays unseen though well within range.
            f.Man(0, c.enemy * 0.5f, 0, false);
        }
        f.Man(1, c.enemy, 180, false);
        sc_bot& b = Field::Bot(me);
        // Man set the search timer to 1000; this starts the search now, once everybody is in
        // place.
        b.ResetFindEnemyTimer();
        EXPECT_EQ(f.FramesToEnemy(b, 10) > 0, c.found);
    }
}

TEST(BotSearch, AnEnemyOperatingAnEngineIsSeenThroughTheEngine) {
    Field f;
    sc_man& me = f.Man(0, {0, 0, 0});
    GameObject& engine_object = f.w->create_object("Engine");
    engine_object.set_layer(battle_layers::kEngine);
    engine_object.transform().set_position({0, 0, 10});
    // The box reaches from z = 8 to z = 12 and the crewman stands inside it at 10.5. The line of
    // sight thus ends on the engine, and he is found only because his script_siege names that
    // engine.
    engine_object.add_component<engine::BoxCollider>().set_size({4, 6, 4});
    sc_siege& siege = engine_object.add_component<sc_siege>();
    sc_man& crew = f.Man(1, {0, 0, 10.5f}, 180, false);
    crew.script_siege = engine::handle_of(&siege);
    sc_bot& b = Field::Bot(me);
    b.ResetFindEnemyTimer();
    EXPECT_GT(f.FramesToEnemy(b, 10), 0);
    EXPECT_EQ(b.enemy.get(), &crew);
}

TEST_P(BotAtRate, ASearchThatFindsNobodyReArmsByTheNearestEstimate) {
    // lo and hi bound the waiting time in seconds after a search without result. It depends on the
    // closest enemy met: far beyond the range gives a long wait, one hidden nearby a short one,
    // and an empty side a plain 3 to 5 s.
    struct Case {
        const char* name;
        int enemies;
        Vec3 first;
        bool hidden;
        float lo, hi;
    };
    // Nearest 50 beyond the range of 20, both at 5: (70 - 20) / 10 = 5 s.
    const Case cases[] = {
        {"nobody on the other side", 0, {}, false, 3, 5},
        {"the nearest 50 beyond the range", 1, {0, 0, 70}, false, 5, 6},
        {"a hidden one inside the range", 1, {0, 0, 8}, true, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f(GetParam());
        sc_man& me = f.Man(0, {0, 0, 0});
        if (c.hidden) {
            f.Man(0, {0, 0, 4}, 0, false);
        }
        for (int i = 0; i < c.enemies; ++i) {
            f.Man(1, c.first, 180, false);
        }
        sc_bot& b = Field::Bot(me);
        b.ResetFindEnemyTimer();
        // Three frames suffice for a single candidate: one to look at him, one for the answer to
        // the sight line, one to spare.
        f.Step(3);
        ASSERT_FALSE(b.find_enemy_update);
        EXPECT_EQ(b.enemy.get(), nullptr);
        const float since = 2 * f.dt;  // the timer moved on after the search ended
        EXPECT_GE(b.find_enemy_timer + since, c.lo - 1e-3f);
        EXPECT_LE(b.find_enemy_timer, c.hi);
        // The next search (here ended in its own frame) comes that many game seconds later.
        const float wait = b.find_enemy_timer;
        int frames = 0;
        for (float last = wait; frames < f.Frames(10); ++frames) {
            f.Step();
            if (b.find_enemy_timer > last) {
                ++frames;
                break;
            }
            last = b.find_enemy_timer;
        }
        if (c.enemies > 0) {
            EXPECT_NEAR(frames * f.dt, wait, 1.5f * f.dt);
        }
    }
}

TEST(BotSearch, FortyHiddenEnemiesTakeAFrameEachAndTheEnemyDropsOutOfSight) {
    Field f;
    sc_man& me = f.Man(0, {0, 0, 0});
    GameObject& wall = f.w->create_object("Wall");
    wall.set_layer(battle_layers::kScenery);
    wall.transform().set_position({0, 1, 5});
    // Wide and high enough to cover the whole block of enemies behind it, who stand at x from -4
    // to 3 and z = 9. None can be seen past an edge.
    wall.add_component<engine::BoxCollider>().set_size({200, 4, 1});
    for (int i = 0; i < 40; ++i) {
        f.Man(1, {static_cast<float>(i % 8) - 4, 0, 9}, 180, false);
    }
    sc_bot& b = Field::Bot(me);
    b.ResetFindEnemyTimer();
    int frames = 0;
    f.Step();
    // Starts at 1 for the frame already run above, so on leaving the loop the variable is the
    // number of frames the search took. The limit of 100 ends the loop should the search not
    // finish.
    for (frames = 1; b.find_enemy_update && frames < 100; ++frames) {
        f.Step();
    }
    EXPECT_EQ(frames, 41) << "40 candidates, the last answer a frame later";
    EXPECT_EQ(b.enemy.get(), nullptr);
}

TEST(BotSearch, AnEmptyEnemySideStartsNoSearch) {
    Field f;
    sc_man& me = f.Man(0, {0, 0, 0});
    sc_bot& b = Field::Bot(me);
    b.ResetFindEnemyTimer();
    // With nobody to look at, a single frame both ends the search and sets the next wait, so no
    // sight line is left pending.
    f.Step();
    EXPECT_FALSE(b.find_enemy_update);
    EXPECT_GE(b.find_enemy_timer, 3.0f - f.dt);
    EXPECT_LE(b.find_enemy_timer, 5.0f);
}

TEST(BotSearch, ABotWithAnOpponentIgnoresSetEnemyAndAFreeOneAnswers) {
    Field f;
    sc_man& me = f.Man(0, {0, 0, 0});
    sc_man& a = f.Man(1, {0, 0, 3}, 180, false);
    sc_man& b2 = f.Man(1, {2, 0, 3}, 180, false);
    // Given to the soldier, the enemy must reach his bot as well; both handles are compared
    // because either could be set without the other.
    me.SetEnemy(&a);
    EXPECT_EQ(Field::Bot(me).enemy.get(), &a);
    EXPECT_EQ(me.script_enemy.get(), &a);
    me.SetEnemy(&b2);
    EXPECT_EQ(Field::Bot(me).enemy.get(), &a) << "keeps its opponent";
    // The found one answers: a free bot takes its finder as opponent.
    Field g;
    sc_man& finder = g.Man(0, {0, 0, 0});
    sc_man& found = g.Man(1, {0, 0, 6}, 180);
    Field::Bot(finder).ResetFindEnemyTimer();
    ASSERT_GT(g.FramesToEnemy(Field::Bot(finder), 5), 0);
    EXPECT_EQ(Field::Bot(found).enemy.get(), &finder);
}

TEST_P(BotAtRate, WhileThePauseLastsNoCountdownMoves) {
    Field f(GetParam());
    sc_man& me = f.Man(0, {0, 0, 0});
    sc_bot& b = Field::Bot(me);
    b.find_enemy_timer = 2;
    b.find_target_timer = 2;
    // Three seconds are longer than the 2 s on both timers, so a countdown that kept running would
    // have expired by the end of the pause. The exact comparison demands that not even one frame
    // was deducted.
    f.game->pause = true;
    f.Step(f.Frames(3));
    EXPECT_FLOAT_EQ(b.find_enemy_timer, 2);
    EXPECT_FLOAT_EQ(b.find_target_timer, 2);
    f.game->pause = false;
    f.Step(f.Frames(1));
    EXPECT_NEAR(b.find_enemy_timer, 1, 2 * f.dt);
    EXPECT_NEAR(b.find_target_timer, 1, 2 * f.dt);
}

// ---- aim, blows and the cone --------------------------------------------------------------

TEST(BotAim, DropAndLeadOfTheBowShot) {
    struct Case {
        const char* name;
        Vec3 enemy;
        Vec3 velocity;
        Vec3 expected;  // the aim point
    };
    // The drop is the squared distance over 870: about 1.03 at 30 and 4.14 at 60. The aim point
    // adds this to the enemy's position along with 1.5 of height, which gives 2.53 for the first
    // case.
    const float d30 = 900.0f / 870;
    const float d60 = 3600.0f / 870;
    // Straight-line distances to an enemy 30 away and 20 higher or 10 lower. Uphill the drop is
    // enlarged, 1300 / 870 * 1.049 = 1.57; downhill it is reduced, 1000 / 870 / 1.022 = 1.12. For
    // the runner, 2.475 at speed 5 is a lead of 0.495 s.
    const float h20 = std::sqrt(900.0f + 400), h10 = std::sqrt(900.0f + 100);
    const Case cases[] = {
        {"30 on level ground", {0, 0, 30}, {}, {0, d30 + 1.5f, 30}},
        {"60 on level ground", {0, 0, 60}, {}, {0, d60 + 1.5f, 60}},
        {"20 above", {0, 20, 30}, {}, {0, 20 + h20 * h20 / 870 * (1 + 20.0f / 410) + 1.5f, 30}},
        {"10 below", {0, -10, 30}, {}, {0, -10 + h10 * h10 / 870 / (1 + 10.0f / 450) + 1.5f, 30}},
        {"a runner across at 5", {0, 0, 30}, {5, 0, 0}, {2.475f, d30 + 1.5f, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        sc_man& me = f.Man(0, {0, 0, 0}, 0, true, true);
        sc_man& foe = f.Man(1, c.enemy, 180, false);
        foe.current_velocity = c.velocity;
        sc_bot& b = Field::Bot(me);
        // No frame is stepped between here and the calculation, because a soldier's own frame
        // would measure his velocity again and replace the one just set.
        b.enemy = engine::handle_of(&foe);
        const Vec3 aim = b.CalculateTargetPos();
        EXPECT_NEAR(aim.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(aim.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(aim.z, c.expected.z, 1e-3f);
    }
    // Plain numbers for the two level shots, independent of the expressions that built the
    // expected values.
    EXPECT_NEAR(d30 + 1.5f, 2.53f, 0.01f);
    EXPECT_NEAR(d60, 4.14f, 0.01f);
}

TEST(BotMelee, TheBlowStartsEarlierAgainstAnApproachingEnemy) {
    struct Case {
        const char* name;
        Vec3 own_velocity, enemy_velocity;
        float kick_distance;
    };
    // Without closing speed the blow starts at 2.0. Running at each other at 3 closes 6 m/s, which
    // over the 0.4 s to the blow's middle is 2.4, so 2.0 + 2.4 = 4.4. An enemy moving away does
    // not shorten the distance below 2.0.
    const Case cases[] = {
        {"both run at each other at 3", {0, 0, 3}, {0, 0, -3}, 4.4f},
        {"the enemy moves away", {0, 0, 0}, {0, 0, 4}, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        sc_man& me = f.Man(0, {0, 0, 0});
        sc_man& foe = f.Man(1, {0, 0, 12}, 180, false);
        sc_bot& b = Field::Bot(me);
        b.SetEnemy(&foe);
        me.current_velocity = c.own_velocity;
        foe.current_velocity = c.enemy_velocity;
        BotTestAccess::PlanBlow(b);
        EXPECT_NEAR(b.kick_distance, c.kick_distance, 1e-3f);
        EXPECT_EQ(b.kick_index, 1) << "direction 0 is never planned";
    }
}

TEST(BotMelee, NoBlowIsStartedFacingMoreThanFifteenDegreesAway) {
    for (float off : {20.0f, 10.0f}) {
        SCOPED_TRACE(off);
        Field f;
        sc_man& me = f.Man(0, {0, 0, 0});
        sc_man& foe = f.Man(1, {0, 0, 1.2f}, 180, false);
        // Kinematic bodies keep the two at 1.2 apart, so distance and direction stay as set and
        // the angle alone decides.
        me.rigid_body->set_kinematic(true);
        foe.rigid_body->set_kinematic(true);
        sc_bot& b = Field::Bot(me);
        b.SetEnemy(&foe);
        // Faces `off` degrees away; turning is held off by a busy soldier.
        me.transform().set_euler_angles({0, off, 0});
        me.rotation_speed = 0;
        f.Step(3);
        // Twenty degrees lie outside the cone and ten inside, so exactly the second soldier may
        // have started his blow.
        EXPECT_EQ(me.kick_index != 0, off < 15);
    }
}

TEST_P(BotAtRate, ALevelThreeSoldiersBlowsStartOneAndATenthToTwoAndAFifthSecondsApart) {
    Field f(GetParam());
    f.game->kick_type[1].direction[1].time_kick_full = 0.5f;  // a short swing: the countdown sets the pace
    sc_man& me = f.Man(0, {0, 0, 0});
    sc_man& foe = f.Man(1, {0, 0, 1.2f}, 180, false);
    me.rigid_body->set_kinematic(true);
    foe.rigid_body->set_kinematic(true);
    me.unit.level = 3;
    me.lod = 2;  // the swing runs on its clock, without an animator
    me.stamina = 1e6f;
    // High enough that the target outlives 30 s of blows, as the attacker's stamina above is meant
    // to last the same time. Otherwise the series of starts would break off.
    foe.health = 1000000;
    Field::Bot(me).SetEnemy(&foe);
    std::vector<float> starts;
    bool swinging = false;
    for (int i = 0; i < f.Frames(30); ++i) {
        f.Step();
        // Records the frame in which kick_index leaves 0, not the frames during which it stays
        // set, so one swing gives one entry.
        if (me.kick_index != 0 && !swinging) {
            starts.push_back(static_cast<float>(f.w->time().time));
        }
        swinging = me.kick_index != 0;
        // Renewed each frame to keep the search for other enemies out of the measurement.
        Field::Bot(me).find_enemy_timer = 1000;
    }
    // Thirty seconds with gaps of at most 2.2 s give about 13 starts, so fewer than 10 means blows
    // were missed. It also guarantees that the gap loop below has something to measure.
    ASSERT_GE(starts.size(), 10u);
    float shortest = 100, longest = 0;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        shortest = std::min(shortest, starts[i] - starts[i - 1]);
        longest = std::max(longest, starts[i] - starts[i - 1]);
    }
    EXPECT_GE(shortest, 1.1f - f.dt);
    EXPECT_LE(longest, 2.2f + 2 * f.dt);
}

// ---- the archer ------------------------------------------------------------------------------

// Surrounded, a bot is warned of one blow after another: each parry holds its own
// blow back 1 to 2 s, but a wait already running is not lengthened, so it still strikes.
TEST_P(BotAtRate, ABotWarnedOfBlowAfterBlowStillStrikesBackWithinTwoSeconds) {
    // The second interval exceeds the 6 s of the run, so that pass contains just the warning given
    // at time 0.
    for (float every : {0.5f, 100.0f}) {  // warnings every half second, or the one alone
        SCOPED_TRACE(every);
        Field f(GetParam());
        f.game->kick_type[1].defence = true;  // the sword parries
        f.game->kick_type[1].direction[1].time_kick_full = 0.5f;
        sc_man& me = f.Man(0, {0, 0, 0});
        sc_man& foe = f.Man(1, {0, 0, 1.2f}, 180, false);
        me.rigid_body->set_kinematic(true);
        foe.rigid_body->set_kinematic(true);
        me.current_weapon.kick_type.defence = true;
        me.unit.level = 30;  // every warning raises the guard
        me.lod = 2;
        me.stamina = 1e6f;
        foe.health = 1000000;
        Field::Bot(me).SetEnemy(&foe);
        // Starts at -1, which fails the lower bound below, so a run without any blow is reported
        // too. The first warning falls due at 0 and comes before the first step.
        float first_blow = -1, next_warning = 0;
        for (int i = 0; i < f.Frames(6) && first_blow < 0; ++i) {
            const float now = static_cast<float>(i) * f.dt;
            if (now >= next_warning) {
                me.DefenceEnemyTrue({0, 1});
                EXPECT_TRUE(me.shielding);
                next_warning += every;
            }
            f.Step();
            if (me.kick_index != 0) {
                first_blow = now;
            }
        }
        EXPECT_GE(first_blow, 1.0f - f.dt) << "the parry holds the blow back at least a second";
        // With warnings every half second, waits that were added up or restarted would hold the
        // blow back beyond 2 s; the bound shows that the running wait is kept.
        EXPECT_LE(first_blow, 2.0f + 2 * f.dt);
    }
}

// Inside the reach (1.05 to 2 for this sword) a bot gives no spacing order; a blow that
// met nothing there makes it step in to the inner edge, a landed one keeps it where it is.
TEST_P(BotAtRate, ABlowThatMetNothingMakesTheBotStepInALandedOneKeepsItsGround) {
    for (bool lands : {true, false}) {
        SCOPED_TRACE(lands ? "the blows land" : "the blows meet nothing");
        Field f(GetParam());
        f.game->kick_type[1].direction[1].time_kick_full = 0.5f;
        sc_man& me = f.Man(0, {0, 0, 0});
        // At 1.8 the opponent is between the inner edge, 0.7 * 1.5 = 1.05, and the outer one at 2,
        // so at the start there is no reason to move.
        sc_man& foe = f.Man(1, {0, 0, 1.8f}, 180, false);
        foe.rigid_body->set_kinematic(true);
        me.lod = 2;  // the swing runs on its clock and lands on the opponent in reach
        f.Step(f.Frames(0.2f));
        me.lod_kick_timer = 0;  // the first swing's clock starts with it, as every later one
        me.stamina = 1e6f;
        foe.health = 1000000;
        Field::Bot(me).SetEnemy(&foe);
        if (!lands) {
            // The bot keeps its own enemy and goes on striking; just the soldier's handle, used
            // when the blow lands, is cleared. The blows then meet nothing although the opponent
            // is in reach.
            me.script_enemy = {};  // the blow's test finds nobody in front
        }
        f.Step(f.Frames(6));
        const float apart = engine::distance(me.transform().position(), foe.transform().position());
        if (lands) {
            EXPECT_LT(foe.health, 1000000);
            // Only the opponent is kinematic, so any change of distance comes from the bot's own
            // steps. Landed blows must leave it near 1.8.
            EXPECT_NEAR(apart, 1.8f, 0.1f);
        } else {
            EXPECT_EQ(foe.health, 1000000);
            EXPECT_GT(apart, 0.7f * 1.5f - 0.05f) << "not inside the back-off distance";
            // Stepping in has to end between about 1.0 and 1.35, close to the inner edge and well
            // away from the starting 1.8.
            EXPECT_LT(apart, 0.7f * 1.5f + 0.3f);
        }
    }
}

TEST_P(BotAtRate, AnAttackingArcherGivesUpAFarEnemyAfterFiveSecondsCountingOnlyThisEnemy) {
    Field f(GetParam());
    sc_man& me = f.Man(0, {0, 0, 0}, 0, true, true);
    sc_man& far1 = f.Man(1, {0, 0, 30}, 180, false);
    sc_man& far2 = f.Man(1, {3, 0, 30}, 180, false);
    for (sc_man* m : {&me, &far1, &far2}) {
        // Nobody may move, so the enemies stay 30 away, within the bow's range of 60 but far
        // enough for the archer to give up.
        m->rigid_body->set_kinematic(true);
    }
    sc_bot& b = Field::Bot(me);
    b.doing = EnumBotDoing::attack;
    b.SetEnemy(&far1);
    f.Step(f.Frames(3));
    b.SetEnemy(&far2);  // a new enemy: the 3 s already spent do not count
    b.find_enemy_timer = 1000;
    // By now 7.9 s have passed in total but 4.9 s with this enemy. He is still kept, so the count
    // began again with him; the next 0.2 s take it past 5.
    f.Step(f.Frames(4.9f));
    EXPECT_EQ(b.enemy.get(), &far2);
    f.Step(f.Frames(0.2f));
    EXPECT_EQ(b.enemy.get(), nullptr);
}

TEST(BotArcher, AStrayArcherOfACommandedSquadDropsItsEnemyAndWalksBack) {
    Field f;
    sc_man& me = f.Man(0, {0, 0, 0}, 0, true, true);
    sc_man& foe = f.Man(1, {0, 0, 20}, 180, false);
    sc_squad_soldiers& squad = f.w->create_object("Squad").add_component<sc_squad_soldiers>();
    GameObject& post = f.w->create_object("Post");
    post.transform().set_position({0, 0, -6});
    sc_bot& b = Field::Bot(me);
    // Squad, post and goal are set directly, as if the squad had sent the bot there. The post lies
    // behind it, away from the enemy, so walking back cannot be confused with approaching.
    b.squad = engine::handle_of(&squad);
    b.squad_target = post.handle();
    b.target = true;
    b.SetEnemy(&foe);
    f.Step();
    EXPECT_EQ(b.enemy.get(), &foe) << "no command: it keeps shooting";
    // The one thing changed between the two frames. Any nonzero command here turns the same
    // situation from shooting on into returning to the post.
    squad.squad_command = 1;
    f.Step();
    EXPECT_EQ(b.enemy.get(), nullptr);
    // Keeps the bot from finding the same enemy again on its way, which would end the walk.
    b.find_enemy_timer = 1000;
    const float before = engine::distance(me.transform().position(), post.transform().position());
    f.Step(180);
    EXPECT_LT(engine::distance(me.transform().position(), post.transform().position()), before - 1);
}

// ---- reservations --------------------------------------------------------------------------

struct Reservations : Field {
    // The horse is given the game, as the soldiers are by their own helper; without it the handle
    // would be empty when the horse's code runs.
    sc_horse& Horse(Vec3 at) {
        GameObject& o = w->create_object("Horse");
        o.transform().set_position(at);
        sc_horse& h = o.add_component<sc_horse>();
        h.script_game = engine::handle_of(game);
        return h;
    }
    // A machine with `seats` free places, whose boarding point is its own position. A bot may sit
    // down within 2 of that point.
    sc_siege& Siege(Vec3 at, int seats) {
        GameObject& o = w->create_object("Siege");
        o.transform().set_position(at);
        sc_siege& s = o.add_component<sc_siege>();
        s.place.resize(static_cast<std::size_t>(seats));
        s.find_radius = 2;
        s.find_point = o.handle();
        return s;
    }
};

TEST(BotReservations, AGivenUpOrDeadBotReleasesItsHorseAndSeatAndDropsTheGoal) {
    {
        SCOPED_TRACE("a horse that runs off beyond 15");
        Reservations f;
        sc_man& me = f.Man(0, {0, 0, 0});
        sc_horse& h = f.Horse({0, 0, 8});
        sc_bot& b = Field::Bot(me);
        b.GoToHorse(&h);
        // The reservation exists as soon as GoToHorse returns, before any frame, so a second bot
        // asking in the same frame would find the horse taken.
        ASSERT_EQ(h.script_man_busy.get(), &me);
        ASSERT_TRUE(b.target);
        // Moved from 8 to 40, past the limit of 15, in a single frame. Horse and bot must both
        // forget each other, and the walking goal has to go too.
        h.transform().set_position({0, 0, 40});
        f.Step();
        EXPECT_EQ(h.script_man_busy.get(), nullptr);
        EXPECT_EQ(b.script_horse.get(), nullptr);
        EXPECT_FALSE(b.target);
    }
    {
        SCOPED_TRACE("an engine that fills up");
        Reservations f;
        sc_man& me = f.Man(0, {0, 0, 0});
        sc_siege& s = f.Siege({0, 0, 20}, 2);
        // Place 0 already has a man, so the bot's reservation goes to place 1. The call to Man
        // also runs a frame, which happens before the bot is sent.
        s.place[0].man = engine::handle_of(&f.Man(0, {5, 0, 20}, 0, false));
        sc_bot& b = Field::Bot(me);
        b.GoToSiege(&s);
        ASSERT_EQ(s.place[1].busy_man.get(), &me);
        // While on the way to an engine the bot does not take commands. Giving up must restore
        // this along with the seat, or it would stay deaf to its squad.
        EXPECT_FALSE(b.can_command);
        f.Step(5);
        s.full = true;
        f.Step();
        EXPECT_EQ(s.place[1].busy_man.get(), nullptr);
        EXPECT_TRUE(b.can_command);
        EXPECT_FALSE(b.target) << "it does not walk on to the engine";
        const Vec3 p = me.transform().position();
        f.Step(30);
        // Half a second at speed 5 would cover 2.5, so a drift under 0.5 means that the bot really
        // stopped.
        EXPECT_LT(engine::distance(me.transform().position(), p), 0.5f);
    }
    {
        SCOPED_TRACE("death");
        Reservations f;
        sc_man& me = f.Man(0, {0, 0, 0});
        sc_horse& h = f.Horse({0, 0, 8});
        sc_siege& s = f.Siege({0, 0, 20}, 1);
        sc_bot& b = Field::Bot(me);
        b.GoToHorse(&h);
        sc_man& other = f.Man(0, {0, 0, 1});
        // Two different soldiers hold the two reservations, the horse and the seat, so that each
        // release is tested on its own dead man.
        Field::Bot(other).GoToSiege(&s);
        ASSERT_EQ(s.place[0].busy_man.get(), &other);
        me.Damage(100000, {}, -1, nullptr, sc_man::EnumDamageType::none);
        other.Damage(100000, {}, -1, nullptr, sc_man::EnumDamageType::none);
        f.Step();
        EXPECT_EQ(h.script_man_busy.get(), nullptr);
        EXPECT_EQ(s.place[0].busy_man.get(), nullptr);
    }
}

TEST(BotReservations, ABotTakesItsSeatInsideTheRadiusAndWalksStraightJustOutside) {
    Reservations f;
    sc_man& me = f.Man(0, {0, 0, 0});
    // The bot starts 3 away: outside the radius of 2, inside twice that. Navigation is on, so the
    // missing path below results from the distance and not from a disabled mesh.
    sc_siege& s = f.Siege({0, 0, 3}, 1);
    sc_bot& b = Field::Bot(me);
    b.nav_mesh = true;
    b.GoToSiege(&s);
    f.Step();
    EXPECT_EQ(b.path, nullptr) << "between the radius and twice it, no path";
    EXPECT_TRUE(b.target);
    // Losing script_siege is the sign that the walk is over; the checks after the loop tell taking
    // the seat from giving up, since other_doing is set only for the former here.
    for (int i = 0; i < 120 && b.script_siege; ++i) {
        f.Step();
    }
    EXPECT_EQ(b.script_siege.get(), nullptr);
    EXPECT_TRUE(b.other_doing) << "seated: busy with the engine";
    EXPECT_FALSE(b.target);
    EXPECT_LT(engine::distance(me.transform().position(), s.transform().position()), 2.0f);
}

TEST(BotGoals, AStoppedBotStillChoosesAnEnemyToChaseButDoesNotSetOff) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        Field f;
        sc_man& me = f.Man(0, {0, 0, 0});
        // At 40 he is beyond the search range of 20, so he cannot become the enemy to fight, only
        // the one to march towards.
        sc_man& foe = f.Man(1, {0, 0, 40}, 180, false);
        sc_bot& b = Field::Bot(me);
        b.command_stop = stop;
        // Man set this to 1000; at 0 the choice of whom to chase is made in the very next frame.
        b.find_target_timer = 0;
        f.Step();
        EXPECT_EQ(b.target_enemy.get(), &foe);
        EXPECT_EQ(b.target, !stop);
        EXPECT_FLOAT_EQ(b.stop_distance, 5) << "a free bot stops 5 short of a chased enemy";
        f.Step(180);  // the chased enemy's place is looked up once in 30 frames
        EXPECT_EQ(me.transform().position().z > 0.5f, !stop);
    }
}

// ---- paths ------------------------------------------------------------------------------------

TEST(BotPath, AGoalOffTheMeshIsWalkedStraightWithOneLogLinePerBot) {
    Field f;
    engine::NavGeometry ground;
    // The ground reaches 20 to each side with its top at height 0. A goal at 300 is therefore far
    // off the mesh and no path can lead to it.
    ground.add_box({0, -0.5f, 0}, {40, 1, 40});
    ASSERT_TRUE(f.w->service<engine::Navigation>().build(ground));
    sc_man& me = f.Man(0, {0, 0, 0});
    sc_bot& b = Field::Bot(me);
    b.nav_mesh = true;
    b.target_position = {0, 0, 300};
    b.Go();
    engine::clear_log();
    f.Step(90);
    ASSERT_NE(b.path, nullptr);
    EXPECT_EQ(b.path->status(), engine::NavPathStatus::Invalid);
    EXPECT_GT(me.transform().position().z, 2.0f) << "walks straight";
    int lines = 0;
    for (const std::string& l : engine::log_lines()) {
        lines += l.find("has no path") != std::string::npos;
    }
    // Ninety frames pass with the goal still unreachable. One line in total shows that the message
    // is not repeated as the bot walks on.
    EXPECT_EQ(lines, 1);
}

// A 40 m mesh with walls 15 m long across x = 0 at each of `walls_z`.
void BuildWalledMesh(Field& f, std::initializer_list<float> walls_z) {
    engine::NavGeometry ground;
    ground.add_box({0, -0.5f, 0}, {40, 1, 40});
    for (float z : walls_z) {
        // The box is 16 wide, from x = -8 to 8, and exists in the navigation mesh alone. No
        // collider stands there, so it is the path and nothing else that keeps a soldier out of
        // the wall.
        ground.add_box({0, 1, z}, {16, 2, 1}, engine::kNotWalkable);
    }
    ASSERT_TRUE(f.w->service<engine::Navigation>().build(ground));
}

// Steps until the soldier stands within 1.5 of the bot's goal (at most 20 s), failing
// the moment he stands inside one of the walls.
void WalkToGoal(Field& f, sc_man& me, const sc_bot& b, std::initializer_list<float> walls_z) {
    for (int i = 0; i < 60 * 20 && engine::distance(me.transform().position(), b.target_position) > 1.5f; ++i) {
        f.Step();
        const Vec3 p = me.transform().position();
        for (float z : walls_z) {
            // The forbidden strip ends at 7.5 while the mesh wall ends at 8. The half metre leaves
            // room for cutting the corner slightly.
            ASSERT_FALSE(std::abs(p.x) < 7.5f && std::abs(p.z - z) < 0.5f) << "walked through the wall at " << z;
        }
    }
    // Slightly wider than the 1.5 that ends the loop, so the check tells arriving from running out
    // of the 20 s.
    EXPECT_LT(engine::distance(me.transform().position(), b.target_position), 1.6f);
}

TEST(BotPath, ABotFollowsItsPathRoundAWall) {
    Field f;
    BuildWalledMesh(f, {5});
    sc_man& me = f.Man(0, {0, 0, 0});
    sc_bot& b = Field::Bot(me);
    b.nav_mesh = true;
    // The goal lies straight behind the wall, so the direct line would cross it at x = 0, its
    // middle.
    b.target_position = {0, 0, 10};
    b.Go();
    WalkToGoal(f, me, b, {5});
}

// A new goal half-way gives a new path: the bot follows it, not the corners of the old one.
TEST(BotPath, AGoalChangedOnTheWayIsWalkedByItsNewPath) {
    Field f;
    BuildWalledMesh(f, {5, -5});
    sc_man& me = f.Man(0, {0, 0, 0});
    sc_bot& b = Field::Bot(me);
    b.nav_mesh = true;
    b.target_position = {0, 0, 10};
    b.Go();
    f.Step(60);
    // Makes sure the old path is in use when the goal changes; without that the test would say
    // nothing about leftover corners.
    ASSERT_GT(engine::distance(me.transform().position(), Vec3(0, 0, 0)), 1.0f) << "set off round the first wall";
    // Now behind the other wall, on the opposite side of the start. Following remaining corners of
    // the first path would lead the wrong way, and a straight walk would cross the wall at -5.
    b.target_position = {0, 0, -10};
    b.Go();
    WalkToGoal(f, me, b, {5, -5});
}

// ---- castle tactic points --------------------------------------------------------------------

TEST(BotTactics, CastlePointsGoToOneSoldierEachAndComeBackWithHim) {
    Field f;
    std::vector<GameObject*> points;
    for (int i = 0; i < 3; ++i) {
        GameObject& p = f.w->create_object("Point");
        p.transform().set_position({static_cast<float>(i) * 5, 0, 30});
        points.push_back(&p);
    }
    // Two archer points and one for swordsmen. The points differ in x by 5 and all lie at z = 30,
    // so z tells whether a soldier was placed on a point or left at 0.
    f.fight->points_archer = {points[0]->handle(), points[1]->handle()};
    f.fight->points_sworder = {points[2]->handle()};
    f.fight->defence_angle = 90;
    // A bowman always takes an archer point, whatever the second roll.
    sc_man& a = f.Man(0, {0, 0, 0}, 0, true, true);
    // The first number is the chance of taking part, the second that of asking for an archer
    // point. With 100 and 0 both outcomes are certain, so no seed matters.
    a.TacticDefence(100, 0);
    EXPECT_EQ(a.target_points.point.get(), points[0]);
    EXPECT_EQ(Field::Bot(a).doing, EnumBotDoing::tactic_defence);
    EXPECT_FLOAT_EQ(Field::Bot(a).defence_angle, 90);
    EXPECT_FLOAT_EQ(a.transform().position().z, 30) << "placed on its point";
    // A destroyed point is skipped; two soldiers never share one.
    f.w->destroy(points[1]);
    // A frame passes after the destruction, so that the next soldier meets a list whose handle
    // leads to nothing.
    f.Step();
    sc_man& b = f.Man(0, {1, 0, 0}, 0, true, true);
    b.Defence(100, 0);
    EXPECT_EQ(b.target_points.point.get(), nullptr) << "nothing left on the archers' list";
    EXPECT_EQ(Field::Bot(b).doing, EnumBotDoing::none) << "an empty list changes nothing";
    EXPECT_FLOAT_EQ(b.transform().position().z, 0);
    // A swordsman with a sure second roll asks for an archer point too.
    sc_man& c = f.Man(0, {2, 0, 0});
    c.Defence(100, 100);
    // The archers' list is empty by now, and there is no switch to the swordsmen's list, although
    // its point is still free.
    EXPECT_EQ(c.target_points.point.get(), nullptr);
    c.Defence(100, 0);
    EXPECT_EQ(c.target_points.point.get(), points[2]);
    EXPECT_FLOAT_EQ(c.transform().position().z, 0) << "Defence walks there";
    EXPECT_EQ(Field::Bot(c).target_position, points[2]->transform().position());
    // The holder's removal gives the point back to the front of its list.
    a.DestroyObjectNet();
    f.Step();
    // One entry, not two: the point returned by the removed soldier is there, and the destroyed
    // one has not come back.
    ASSERT_EQ(f.fight->points_archer.size(), 1u);
    sc_man& d = f.Man(0, {3, 0, 0}, 0, true, true);
    d.TacticDefence(100, 0);
    EXPECT_EQ(d.target_points.point.get(), points[0]);
}

TEST(BotTactics, AnAttackerMarchesOnTheGroundUnderTheFirstAttackPoint) {
    Field f;
    GameObject& ground = f.w->create_object("Ground");
    ground.add_component<engine::BoxCollider>().set_size({100, 1, 100});
    // Half of the box's height below zero, so its top surface is at 0. That is the height expected
    // for the goal under a point hanging at 4.
    ground.transform().set_position({0, -0.5f, 0});
    GameObject& p = f.w->create_object("AttackPoint");
    p.transform().set_position({0, 4, 20});
    f.fight->points_attack = {p.handle()};
    f.fight->attack_angle = 45;
    sc_man& m = f.Man(1, {0, 0, 0});
    m.TacticAttack(100);
    sc_bot& b = Field::Bot(m);
    EXPECT_EQ(b.doing, EnumBotDoing::tactic_attack);
    EXPECT_NEAR(b.target_position.y, 0, 1e-3f) << "the ground under the point";
    // The soldier keeps the point's own position, 4 above the ground, while the bot gets the one
    // projected onto it. The two differ in height alone.
    EXPECT_EQ(m.target_position, p.transform().position());
    EXPECT_TRUE(f.fight->points_attack.empty());
    f.fight->can_attack = true;
    // Just over a second at 60 frames a second, so the change is not required in the very frame in
    // which can_attack is set.
    f.Step(61);
    EXPECT_EQ(b.doing, EnumBotDoing::attack);
    // Without a manager nothing is taken.
    sc_man& n = f.Man(1, {2, 0, 0});
    n.script_fight = {};
    n.Attack(100);
    EXPECT_EQ(Field::Bot(n).doing, EnumBotDoing::none);
}

}  // namespace
