// Spawning seats into a battle: the ground point of a side's spawn area, a bot's unit
// drawn by weight from its clan's roster, its armour bought with the seat's money,
// and the forest's quick battles whose bots spawn, fight out a match and begin again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/scene/scene_scripts.h"
#include "battle/scene/scene_shells.h"
#include "battle/siege/sc_unit.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_scuad_soldier.h"
#include "battle_world.h"
#include "campaign/sc_fight_info.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "menu/sc_player_info.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::World;

// Doubles as an index: the field sizes the clan's game_mods.mod to kMode + 1 entries, and the
// armour test indexes game_mod_info with it, so the mode's value has to stay below the eleven
// entries made there.
constexpr int kMode = static_cast<int>(EnumGameMod::BattleOfNations);

// Width and height count from the centre, so they are half extents: an area of width 4 at x 10
// takes x from 6 to 14. Height runs along z, not upward, and y is left out, so a soldier on the
// ground and one at the area's own height both count as inside.
bool Inside(const sc_area& a, Vec3 p) {
    const Vec3 c = a.transform().position();
    return std::abs(p.x - c.x) <= a.width + 1e-3f && std::abs(p.z - c.z) <= a.height + 1e-3f;
}

// A controller with one clan of three unit types (a swordsman, an archer, a spearman),
// one roster step for the mode, two sides of that clan and spawn areas made on demand.
struct SpawnField {
    // Owns the engine in which the objects behind game and info live, so both pointers are good
    // for as long as this member is.
    World w;
    sc_game* game = nullptr;
    sc_info* info = nullptr;

    explicit SpawnField(std::uint64_t seed = 5) : w(seed) {
        engine::Engine& e = *w;
        battle_testing::RegisterSoldier(e);
        info = &e.create_object("Info").add_component<sc_info>();
        info->objects.resize(8);
        info->clan.resize(1);
        // Roster entries name these units by their place in the clan: 0 the swordsman, 1 the
        // archer, 2 the spearman. Just the archer gets a type of its own, which is what the bows
        // switch has to go by.
        ClassGlobalUnit sword, archer, spear;
        archer.unit_type = EnumUnitType::archer;
        info->clan[0].units = {sword, archer, spear};
        // The list is indexed by the mode's number, so it must reach kMode; the modes before it
        // stay without a ladder step until a test gives them one.
        info->clan[0].game_mods.mod.resize(kMode + 1);
        info->clan[0].game_mods.mod[kMode].man.resize(1);

        GameObject& gh = e.create_object("Game");
        // Inactive before the component goes on, so that stepping the world does not run the match
        // by itself. The tests call the game's methods directly, and the bandaging test switches
        // the object on when it wants the frame logic.
        gh.set_active(false);
        game = &gh.add_component<sc_game>();
        game->game_mod = EnumGameMod::BattleOfNations;
        game->man_object = "Soldier";
        game->team.resize(2);
        game->game_mod_info.resize(11);
        game->script_info = engine::handle_of(info);
    }

    // The roster of the mode's first ladder step, by reference, so a test can assign or clear it.
    // In an entry the first number is the unit's place in the clan, the second its weight in the
    // draw, and the last list holds the armour sets a bot may buy.
    std::vector<ClassCGMMan>& Step() { return info->clan[0].game_mods.mod[kMode].man[0].man; }

    // Each call appends one spawn area made of a single rectangle, so the order of the calls gives
    // the index that UnitSpawnArea returns. A field without a call has no place to spawn at.
    sc_area& Area(Vec3 at, float width = 4, float height = 2) {
        GameObject& o = w->create_object("Area");
        o.transform().set_position(at);
        sc_area& a = o.add_component<sc_area>();
        a.width = width;
        a.height = height;
        ClassSpawnArea spawn;
        spawn.area = {engine::handle_of(&a)};
        game->game_setting.spawn_area.push_back(spawn);
        return a;
    }

    // Makes a seat tied to the game but does not enter it in the game's seat list; the tests hand
    // it to SpawnUnit themselves. The team is taken as given, so a test that uses team 2 has to
    // enlarge game->team first.
    sc_player_info& Seat(int team, int money = 0) {
        sc_player_info& s = w->create_object("Seat").add_component<sc_player_info>();
        s.team = team;
        s.money = money;
        s.script_game = engine::handle_of(game);
        return s;
    }
};

TEST(Spawning, TheGroundOfTheAreaIsFoundOrTheRectanglesHeightServes) {
    struct Case {
        const char* name;
        const char* ground;  // "" none, "plain", "destructible"
        float expect_y;
    };
    const Case cases[] = {
        {"plain ground under the rectangle", "plain", 0.0f},
        {"no ground: 100 tries fail", "", 1.0f},
        {"ground that is a destructible object", "destructible", 1.0f},
    };
    for (const Case& c : cases) {
        SpawnField f;
        sc_area& a = f.Area({10, 1, -4});
        const std::string ground = c.ground;
        if (!ground.empty()) {
            GameObject& g = f.w->create_object("Ground");
            // A box 1 thick centred at -0.5 has its top at y 0, while the area lies at y 1. A
            // soldier at 0 therefore stands on the ground found, and one at 1 got the rectangle's
            // own height.
            g.transform().set_position({10, -0.5f, -4});
            g.add_component<engine::BoxCollider>().set_size({40, 1, 40});
            if (ground == "destructible") {
                // Collider, size and height are the same as for plain ground, so this component
                // alone has to make the search pass the hit over and fall back to y 1.
                g.add_component<sc_unit>();
            }
        }
        f.w.step(1);
        sc_player_info& seat = f.Seat(0);
        f.Step() = {{0, 1, {}, {}}};
        f.game->SpawnUnit(&seat);
        sc_man* m = seat.script_man.get();
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_NEAR(m->transform().position().y, c.expect_y, 1e-3f) << c.name;
        EXPECT_TRUE(Inside(a, m->transform().position())) << c.name;
        EXPECT_EQ(m->player_info.get(), &seat) << c.name;
        EXPECT_FALSE(seat.ready) << c.name;
    }
}

TEST(Spawning, ASidesSpawnAreaTurnsWithTheMatchAndWrapsAround) {
    struct Case {
        int areas, spawn_area, team, expect;
    };
    // The expected index is (spawn_area + team) modulo the number of areas: with three areas, (1 +
    // 2) % 3 = 0 and (1 + 1) % 3 = 2. With a single area every side lands in area 0.
    const Case cases[] = {{3, 1, 2, 0}, {3, 1, 1, 2}, {2, 0, 1, 1}, {1, 0, 1, 0}};
    for (const Case& c : cases) {
        SpawnField f;
        std::vector<sc_area*> areas;
        for (int i = 0; i < c.areas; ++i) {
            // The areas lie 100 apart and reach 4 to each side, so no point is inside two of them
            // and the check below singles out one.
            areas.push_back(&f.Area({static_cast<float>(i) * 100, 0, 0}));
        }
        // Two of the cases or more need no third side, but the first one spawns for team 2, which
        // the field's two sides would not cover.
        f.game->team.resize(3);
        f.game->spawn_area = c.spawn_area;
        EXPECT_EQ(f.game->UnitSpawnArea(c.team), c.expect);
        f.Step() = {{0, 1, {}, {}}};
        sc_player_info& seat = f.Seat(c.team);
        f.game->SpawnUnit(&seat);
        ASSERT_TRUE(seat.script_man);
        EXPECT_TRUE(
            Inside(*areas[static_cast<std::size_t>(c.expect)], seat.script_man->transform().position()));
    }
}

// The draw is counted by current_type, the entry's place in the roster, and not by the unit,
// because entries 0 and 2 both offer the swordsman. The weights add up to 4 without the archer and
// to 8 with him.
TEST(Spawning, ABotDrawsItsUnitByWeightAndLeavesRangedOutWithoutBows) {
    for (bool bows : {false, true}) {
        SpawnField f(11);
        f.Area({0, 0, 0});
        f.game->bows = bows;
        // Entry 0: weight 3; entry 1 (spearman): weight 1; entry 2: weight 0; entry 3: an archer.
        f.Step() = {{0, 3, {}, {}}, {2, 1, {}, {}}, {0, 0, {}, {}}, {1, 4, {}, {}}};
        // Reading an entry that was never drawn gives 0 here, so the checks for undrawn entries
        // need no lookup first.
        std::map<int, int> drawn;
        sc_player_info& seat = f.Seat(1);
        constexpr int kDraws = 400;
        for (int i = 0; i < kDraws; ++i) {
            f.game->SpawnUnit(&seat);
            ++drawn[seat.current_type];
            // The soldier goes before the next draw, so the 400 spawns do not fill the field with
            // 400 men.
            f.game->DeleteUnit(seat.script_man.get());
            seat.script_man.reset();
        }
        EXPECT_EQ(drawn[2], 0) << "weight 0 is never drawn";
        EXPECT_FALSE(seat.chosen) << "outside Standard a bot draws again at every spawn";
        if (!bows) {
            EXPECT_EQ(drawn[3], 0);
            // Weights 3 and 1 share 400 draws as about 300 to 100. The margin allows ratios from
            // 2.2 to 3.8, and the fixed seed keeps the result the same from run to run.
            EXPECT_NEAR(static_cast<double>(drawn[0]) / drawn[1], 3.0, 0.8);
            EXPECT_EQ(drawn[0] + drawn[1], kDraws);
        } else {
            // With bows the archer holds 4 of the 8 parts, about 200 draws; asking for more than
            // 133 leaves room for chance.
            EXPECT_GT(drawn[3], kDraws / 3);
        }
    }
}

TEST(Spawning, InStandardABotKeepsItsUnitUntilTheSeatIsReset) {
    SpawnField f;
    f.Area({0, 0, 0});
    f.game->game_mod = EnumGameMod::Standard;
    f.info->clan[0].game_mods.mod.resize(kMode + 1);
    // Standard draws from index 1 of the modes, which the field left without a step, so the test
    // gives it one of its own.
    f.info->clan[0].game_mods.mod[1].man.resize(1);
    f.info->clan[0].game_mods.mod[1].man[0].man = {{0, 1, {}, {}}, {2, 1, {}, {}}};
    sc_player_info& seat = f.Seat(0);
    f.game->SpawnUnit(&seat);
    ASSERT_TRUE(seat.chosen);
    const int type = seat.unit_type;
    // Both entries weigh the same, so a bot that drew afresh each time would agree with its first
    // unit 20 times running about once in a million.
    for (int i = 0; i < 20; ++i) {
        f.game->DeleteUnit(seat.script_man.get());
        f.game->SpawnUnit(&seat);
        EXPECT_EQ(seat.unit_type, type);
    }
    // Clearing the chosen mark is what lets the seat draw again at its next spawn.
    seat.Reset();
    EXPECT_FALSE(seat.chosen);
}

TEST(Spawning, ABotBuysBetterArmourWithinItsMoney) {
    // The slot holds item 1 (value `cur`); the only set offers item 2 (value `now`, price `price`).
    struct Case {
        const char* name;
        float cur, now;
        int price, money, max_money;
        bool bought;
    };
    // An item is bought when it is strictly better and the money covers its price. A jump of ten
    // times or more, which includes any step up from value 0, also asks for a fuller purse: 200 of
    // 300 is enough and 100 of 300 is not. Nine times better is an ordinary purchase, so the poor
    // bot takes it.
    const Case cases[] = {
        {"an empty slot while poor", 0, 5, 10, 100, 300, false},
        {"an empty slot while rich", 0, 5, 10, 200, 300, true},
        {"exactly ten times better while poor", 1, 10, 10, 100, 300, false},
        {"exactly ten times better while rich", 1, 10, 10, 200, 300, true},
        {"nine times better while poor", 1, 9, 10, 100, 300, true},
        {"no better", 5, 5, 10, 200, 300, false},
        {"dearer than the purse", 1, 2, 150, 100, 300, false},
    };
    for (const Case& c : cases) {
        SpawnField f;
        f.Area({0, 0, 0});
        // The purse is judged against the mode's own limit, so the entry for the mode being played
        // has to be set.
        f.game->game_mod_info[kMode].max_money = c.max_money;
        f.info->objects[1].type = 1;
        f.info->objects[1].info = {c.cur};
        f.info->objects[2].type = 1;
        f.info->objects[2].info = {c.now};
        f.info->objects[2].price = c.price;
        f.info->clan[0].units[0].armor[1].value = {1};
        ClassInt set;
        set.value = {2};
        f.Step() = {{0, 1, {}, {set}}};
        sc_player_info& seat = f.Seat(0, c.money);
        f.game->SpawnUnit(&seat);
        // Comparing the whole list shows that the new item replaces the old one in the slot and
        // does not join it.
        EXPECT_EQ(seat.unit.armor[1].value, std::vector<int>{c.bought ? 2 : 1}) << c.name;
        EXPECT_EQ(seat.money, c.money - (c.bought ? c.price : 0)) << c.name;
    }
}

TEST(Spawning, AnEmptyLadderStepSpawnsItsFirstEntryOrNothingWithOneLine) {
    SpawnField f;
    f.Area({0, 0, 0});
    f.game->bows = false;
    f.Step() = {{1, 5, {}, {}}};  // only an archer, and ranged units are off
    sc_player_info& seat = f.Seat(0);
    engine::clear_log();
    // With the archer ruled out nothing is left to draw, so the step's first entry serves all the
    // same: the seat gets the archer although bows are off, and one line in the log tells of it.
    f.game->SpawnUnit(&seat);
    ASSERT_TRUE(seat.script_man);
    EXPECT_EQ(seat.unit_type, 1);
    EXPECT_TRUE(engine::log_contains("offers no unit to draw"));

    f.Step().clear();
    sc_player_info& other = f.Seat(1);
    other.current_unit = 7;  // outside the ladder: step 0
    // The step index is brought from 7 back to 0 even though the step has nothing to offer, so the
    // seat does not keep a number outside the ladder.
    f.game->SpawnUnit(&other);
    EXPECT_EQ(other.current_unit, 0);
    EXPECT_TRUE(engine::log_contains("has an empty step"));
}

// ---- the forest's quick battles ----------------------------------------------------------

struct ForestBattle {
    // Must stay the first member: e and game are initialised from it, and members are built in the
    // order they are declared.
    battle_testing::ForestField field;
    std::unique_ptr<engine::Engine>& e = field.e;
    sc_game* game = field.game;

    // Mode and bot count go in through a callback of the field's constructor, because the game
    // already exists when that constructor returns and later settings would come too late for it.
    ForestBattle(int mode, int bots, const std::string& tag)
        : field(tag, [mode, bots](engine::Engine& engine) {
              engine.settings().set_int("game_mod", mode);
              engine.settings().set_int("max_bots", bots);
          }) {}

    // Counts the living. The side's list may hold handles of soldiers already gone, which read as
    // null, and men marked dead; both add 0.
    int Men(int team) const {
        int n = 0;
        for (const auto& h : game->team[static_cast<std::size_t>(team)].man) {
            n += h && !h->death;
        }
        return n;
    }
};

TEST(SpawningForest, TwentyBotsSpawnTenASideInTheirAreasAndAWipedOutSideEndsTheMatch) {
    ForestBattle b(kMode, 20, "spawn-forest");
    ASSERT_NE(b.game, nullptr);
    sc_game& game = *b.game;
    // One second of play is enough for all twenty to be on the field.
    b.e->step_frames(60, 1.0f / 60);
    ASSERT_EQ(game.team.size(), 2u);
    EXPECT_EQ(game.round_condition, EnumRoundCondition::play);
    EXPECT_EQ(b.Men(0), 10);
    EXPECT_EQ(b.Men(1), 10);
    for (int t = 0; t < 2; ++t) {
        const sc_area& a = *game.game_setting.spawn_area[static_cast<std::size_t>(t)].area[0];
        for (const auto& h : game.team[static_cast<std::size_t>(t)].man) {
            EXPECT_TRUE(Inside(a, h->transform().position())) << "side " << t;
        }
    }

    // Side 1 is down to its last two points: two deaths end the match.
    game.team[1].score = 2;
    for (int k = 0; k < 2; ++k) {
        // The front of the list is read again on each pass, which relies on a death taking the
        // soldier off his side's list at once; the two passes then strike two men and the score
        // goes 2, 1, 0.
        sc_man* victim = game.team[1].man.front().get();
        victim->Damage(100000, {}, -1, nullptr, sc_man::EnumDamageType::none);
    }
    // A single frame is enough for the match to end, and it goes straight to clear_scene without
    // the cheer that closes an ordinary round.
    b.e->step_frames(1, 1.0f / 60);
    EXPECT_EQ(game.round_condition, EnumRoundCondition::clear_scene);
    EXPECT_EQ(game.game_condition, EnumGameCondition::restart_game);
    EXPECT_EQ(game.team_winner, 0);
    // The field empties one soldier a frame, then the next match begins in the other areas.
    b.e->step_frames(60, 1.0f / 60);
    // Fewer than twenty soldiers were left, so at one a frame the field is empty well within these
    // 60 frames.
    EXPECT_TRUE(game.man.empty());
    // Together with the 61 frames already run this makes 601, just past the ten seconds that the
    // end of a match puts on the timer.
    b.e->step_frames(9 * 60, 1.0f / 60);
    EXPECT_EQ(game.round_condition, EnumRoundCondition::play);
    EXPECT_EQ(game.spawn_area, 1);
    EXPECT_EQ(game.team[1].score, game.ModInfo(game.game_mod).score);
    b.e->step_frames(60, 1.0f / 60);
    // The two who fell wait out their respawn time; everyone else is back at once.
    EXPECT_GE(b.Men(0) + b.Men(1), 18);
    // With the match's area now 1, side 1 gets (1 + 1) % 2 = 0, the place where side 0 began.
    const sc_area& first = *game.game_setting.spawn_area[0].area[0];
    for (const auto& h : game.team[1].man) {
        if (!h) {
            continue;  // a soldier of the last match not yet pruned
        }
        EXPECT_TRUE(Inside(first, h->transform().position())) << "side 1 now starts in area 0";
    }
}

TEST(SpawningForest, TheStandardSpawnPassVisitsEachSeatOnceAndEndsWithTheFirst) {
    ForestBattle b(static_cast<int>(EnumGameMod::Standard), 4, "spawn-standard");
    ASSERT_NE(b.game, nullptr);
    sc_game& game = *b.game;
    ASSERT_EQ(game.round_condition, EnumRoundCondition::buy) << "offline the buy phase waits for the player";
    b.e->step_frames(30, 1.0f / 60);
    EXPECT_TRUE(game.man.empty());
    // Ends the buy phase, which did not run out by itself in the 30 frames above and let nobody
    // spawn.
    game.PlayGameOffline();
    std::vector<int> order;
    // Stepping one frame at a time and noting each seat when its soldier first shows gives the
    // order of the pass; a seat already noted is skipped, so the list holds no seat twice.
    for (int frame = 0; frame < 8; ++frame) {
        b.e->step_frames(1, 1.0f / 60);
        for (std::size_t i = 0; i < game.all_player_info.size(); ++i) {
            const sc_player_info* s = game.all_player_info[i].get();
            if (s && s->script_man &&
                std::find(order.begin(), order.end(), static_cast<int>(i)) == order.end()) {
                order.push_back(static_cast<int>(i));
            }
        }
    }
    // Four bots and the local player, who has a seat in the list too.
    ASSERT_EQ(game.all_player_info.size(), 5u);
    EXPECT_TRUE(game.all_player_info[0]->player) << "the local player's seat comes first";
    // The pass leaves the player's seat to the unit window, which closes as play begins and spawns him.
    std::vector<int> pass;
    std::copy_if(order.begin(), order.end(), std::back_inserter(pass), [](int i) { return i != 0; });
    EXPECT_EQ(pass, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_NE(std::find(order.begin(), order.end(), 0), order.end()) << "the unit window's play";
    // Five soldiers for five seats: a pass that went round a second time would have left more.
    EXPECT_EQ(game.man.size(), 5u) << static_cast<int>(game.round_condition) << " " << b.Men(0) << " "
                                   << b.Men(1) << " " << game.team.size();
}

// ---- rounds and matches -------------------------------------------------------------------

TEST(Rounds, TheSideWithMostSoldiersWinsAndTheFewestPaysAPoint) {
    struct Case {
        int men0, men1;
        int winner, loser;
    };
    // The most soldiers win and the fewest pay: at 1:2 side 1 wins and side 0 falls from 5 points
    // to 4. On equal numbers both searches stop at side 0, which then wins the round and pays the
    // point as well, even when nobody is alive.
    const Case cases[] = {{1, 1, 0, 0}, {0, 0, 0, 0}, {1, 2, 1, 0}, {2, 1, 0, 1}};
    for (const Case& c : cases) {
        SpawnField f;
        f.Area({0, 0, 0});
        f.Area({0, 0, 50});
        f.Step() = {{0, 1, {}, {}}};
        for (int t = 0; t < 2; ++t) {
            for (int i = 0; i < (t == 0 ? c.men0 : c.men1); ++i) {
                // Men enter the count by being spawned for a seat of the side, so the test needs
                // no access to the side's list.
                f.game->SpawnUnit(&f.Seat(t));
            }
        }
        f.game->team[0].score = f.game->team[1].score = 5;
        f.game->WinnerRound();
        const std::string at = std::to_string(c.men0) + ":" + std::to_string(c.men1);
        EXPECT_EQ(f.game->round_condition, EnumRoundCondition::cheer) << at;
        EXPECT_EQ(f.game->game_timer, 10) << at;
        EXPECT_EQ(f.game->team_winner, c.winner) << at;
        EXPECT_EQ(f.game->team[static_cast<std::size_t>(c.loser)].score, 4) << at;
        EXPECT_EQ(f.game->team[static_cast<std::size_t>(1 - c.loser)].score, 5) << at;
    }
}

TEST(Rounds, TheMatchWinnerHasMostPointsOrStaysTheLastWinner) {
    struct Case {
        int score0, score1, last, winner;
    };
    // A side has to hold more than 0 points and more than the sides before it. At 0:0 nobody
    // qualifies and the last winner, 1, stays; at 3:3 side 0 is first and side 1 does not beat it;
    // at -1:0 the last winner stays again.
    const Case cases[] = {{0, 0, 1, 1}, {2, 5, 0, 1}, {3, 3, 1, 0}, {-1, 0, 0, 0}};
    for (const Case& c : cases) {
        SpawnField f;
        f.game->team[0].score = c.score0;
        f.game->team[1].score = c.score1;
        f.game->team_winner = c.last;
        f.game->Winner();
        EXPECT_EQ(f.game->team_winner, c.winner);
        EXPECT_EQ(f.game->round_condition, EnumRoundCondition::clear_scene);
        EXPECT_EQ(f.game->game_condition, EnumGameCondition::restart_game);
        EXPECT_EQ(f.game->game_timer, 10);
    }
    // These two modes have no rounds, so both calls must leave the phase alone instead of starting
    // a cheer or a clearing.
    for (EnumGameMod m : {EnumGameMod::Battle, EnumGameMod::Empty}) {
        SpawnField f;
        f.game->game_mod = m;
        f.game->Winner();
        f.game->WinnerRound();
        EXPECT_EQ(f.game->round_condition, EnumRoundCondition::none);
    }
}

TEST(Rounds, ACaptureOnTheLosersLastPointEndsRoundAndMatchAtOnce) {
    for (int points : {1, 3}) {
        SpawnField f;
        f.game->game_mod = EnumGameMod::CaptureFlag;
        f.game->team[1].score = points;
        // Here the capture names winner and loser itself, so no soldiers are counted. From 1 point
        // the loser reaches 0 and the match ends without a cheer; from 3 it keeps 2 and the round
        // closes in the usual way.
        f.game->WinnerRound(0, 1);
        EXPECT_EQ(f.game->team[1].score, points - 1);
        EXPECT_EQ(f.game->team_winner, 0);
        EXPECT_EQ(f.game->round_condition,
                  points == 1 ? EnumRoundCondition::clear_scene : EnumRoundCondition::cheer);
    }
}

TEST(RoundsForest, ThePhasesRunCheerThenClearThenTheNextRound) {
    ForestBattle b(kMode, 4, "rounds-phases");
    ASSERT_NE(b.game, nullptr);
    sc_game& game = *b.game;
    game.round_condition = EnumRoundCondition::cheer;
    game.game_timer = 10;
    // 540 frames are nine of the ten seconds, so the cheer must still be on.
    b.e->step_frames(9 * 60, 1.0f / 60);
    EXPECT_EQ(game.round_condition, EnumRoundCondition::cheer);
    // 70 more make 610 frames, a little over ten seconds, and the phase changes once.
    // restart_round, unlike restart_game, leads to another round of the same match.
    b.e->step_frames(70, 1.0f / 60);
    EXPECT_EQ(game.round_condition, EnumRoundCondition::clear_scene);
    EXPECT_EQ(game.game_condition, EnumGameCondition::restart_round);
    // The clearing began shortly before this point, and ten more seconds take it into the next
    // round.
    b.e->step_frames(10 * 60, 1.0f / 60);
    EXPECT_EQ(game.round_condition, EnumRoundCondition::play);
    EXPECT_EQ(game.game_condition, EnumGameCondition::play);
    EXPECT_EQ(game.spawn_area, 0) << "a new round keeps the match's areas";

    for (int mode : {static_cast<int>(EnumGameMod::Battle), static_cast<int>(EnumGameMod::Empty)}) {
        ForestBattle other(mode, 4, "rounds-none");
        ASSERT_NE(other.game, nullptr);
        other.e->step_frames(60, 1.0f / 60);
        EXPECT_EQ(other.game->round_condition, EnumRoundCondition::none) << mode;
        EXPECT_TRUE(other.game->man.empty()) << mode;
    }
}

TEST(RoundsForest, SpectatingTwiceReturnsToTheFirstSideAndCostsNoPoint) {
    ForestBattle b(kMode, 2, "rounds-spectator");
    ASSERT_NE(b.game, nullptr);
    sc_game& game = *b.game;
    sc_player_info* me = game.player_info.get();
    ASSERT_NE(me, nullptr);
    // A unit has to be chosen for the seat before SpawnMe, since the player's seat does not draw
    // one as a bot's does.
    game.SetPIUnit(game.team[0].clan, 0, 0);
    game.SpawnMe();
    ASSERT_TRUE(me->script_man);
    b.e->step_frames(2, 1.0f / 60);
    const int points = game.team[0].score;
    // A toggle: the first call takes the player off his side, marked by team -1, and removes his
    // soldier; the second brings him back to the side he left.
    game.Spectator();
    b.e->step_frames(2, 1.0f / 60);
    EXPECT_EQ(me->team, -1);
    EXPECT_FALSE(me->script_man);
    // The soldier was taken away and not killed, so neither the seat's deaths nor the side's
    // points may move.
    EXPECT_EQ(me->deaths, 0);
    EXPECT_EQ(game.team[0].score, points);
    b.e->step_frames(10 * 60, 1.0f / 60);
    EXPECT_FALSE(me->script_man) << "a spectator is never spawned";
    game.Spectator();
    EXPECT_EQ(me->team, 0);
}

TEST(Rounds, TheUnitWindowOffersTheSeatsLadderStepWithoutRangedWhenBowsAreOff) {
    for (bool bows : {false, true}) {
        SpawnField f;
        f.game->bows = bows;
        // Step() fills the first of the two steps and the second stays empty, so an index of 9
        // brought down to the last step must show an empty window.
        f.info->clan[0].game_mods.mod[kMode].man.resize(2);
        f.Step() = {{0, 1, {}, {}}, {1, 1, {}, {}}, {2, 1, {}, {}}};
        sc_player_info& me = f.Seat(1);
        me.current_unit = 9;  // past the ladder: its last step
        f.game->player_info = engine::handle_of(&me);
        f.game->LoadModUnits();
        EXPECT_TRUE(f.game->player_units.empty()) << "the last step is empty";
        // The same seat is loaded a second time, now from the filled step; the list must hold just
        // what that step offers.
        me.current_unit = 0;
        f.game->LoadModUnits();
        std::vector<int> types;
        for (const ClassGlobalTypeUnit& u : f.game->player_units) {
            types.push_back(u.type);
            EXPECT_EQ(u.count, 1);
        }
        EXPECT_EQ(types, bows ? (std::vector<int>{0, 1, 2}) : (std::vector<int>{0, 2}));
    }
}

TEST(Rounds, BandagingHealsOneWoundedSoldierOfThePlayersSide) {
    struct Case {
        int bandaging, men, health_max, gain;
    };
    // Bandaging must exceed 20 and the side needs six men: 20 with six and 21 with five heal
    // nobody. The gain is a share of full health, a tenth of 200 at 21 and a fifth of 300 at 40. A
    // soldier with 50 of 99 still has over half his health and gets nothing.
    const Case cases[] = {
        {20, 6, 200, 0}, {21, 5, 200, 0}, {21, 6, 200, 20}, {40, 6, 99, 0}, {40, 6, 300, 60}};
    for (const Case& c : cases) {
        SpawnField f;
        f.game->game_mod = EnumGameMod::Battle;
        f.Area({0, 0, 0});
        f.w->create_object("FightInfo").add_component<sc_fight_info>().global_map_player.bandaging =
            c.bandaging;
        std::vector<sc_man*> men;
        for (int i = 0; i < c.men; ++i) {
            sc_player_info& seat = f.Seat(0);
            f.game->SpawnUnit(&seat);
            ASSERT_TRUE(seat.script_man);
            men.push_back(seat.script_man.get());
        }
        // The soldiers take their first frames while the game is still inactive, so no bandaging
        // happens before their health is set below.
        f.w.step(2);
        for (sc_man* m : men) {
            m->health_max = c.health_max;
            m->health = 50;
        }
        f.game->object().set_active(true);
        f.w.step(30);  // one pick at once, the next after 5 or 30 s
        int gained = 0;
        for (sc_man* m : men) {
            // Summing over all six shows that one man was healed: a second would double the gain.
            gained += m->health - 50;
        }
        EXPECT_EQ(gained, c.gain) << c.bandaging << " " << c.men << " " << c.health_max;
    }
}

}  // namespace
