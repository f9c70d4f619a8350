// The arena tournament in "NewArena" from the game's own content, headless: the
// show bout, the fee and the bets, the rounds with their goals, the result and
// the way back to the map.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_arena.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "campaign/sc_fight_info.h"
#include "data/catalogue.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/log.h"
#include "menu/menu_scene.h"
#include "support/world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"

namespace {

// Plays arena tournaments on the real scene: buttons are pressed by setting their flag, soldiers
// are killed through Damage, and frames of 1/60 s are stepped until the arena reacts. ArenaField
// loads the scene and looks up its controllers, and Enter pays the fee and waits for round one.
// From there a test kills a side, steps, and waits for start_fight to rise again for the next
// round. Outcomes are read from money, fame, the info label and the "LoadLevel" setting, which
// starts at 9 and becomes 0 on the way out. Every test builds its own field, with its own engine
// and data folder.
constexpr float kFrame = 1.0f / 60;
// Frames in one second at kFrame. The common wait 5 * kSecond + 2 is 302 frames: the arena's five
// seconds and two frames of margin.
constexpr int kSecond = 60;

// The three pointers stay null when the data or the scene fails to load, or when an object is not
// found, so a test has to check them before use.
struct ArenaField {
    std::unique_ptr<engine::Engine> e;
    sc_game* game = nullptr;
    sc_arena* arena = nullptr;
    sc_info* info = nullptr;
    std::filesystem::path data;

    /// "NewArena" with "FightInfo" naming tournament `kind` (none when negative).
    explicit ArenaField(int kind, int money = 0, std::uint64_t seed = 5) {
        engine::EngineOptions o;
        // Also kept in the member, because the local `data` below hides it for the rest of the
        // constructor. The exit test finds the save file through it.
        o.data_dir = data = testing_support::fresh_temp_dir("arena");
        o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
        o.seed = seed;
        e = std::make_unique<engine::Engine>(o);
        e->settings().set_int("open_button_opt", 1);
        e->settings().set_int("LoadLevel", 9);  // the town menu's choice: the arena
        auto data = std::make_shared<Catalogue>();
        engine::FieldReport report;
        if (!LoadBattleSceneData(o.content_dir, *data, report)) {
            return;
        }
        RegisterBattleScenes(*e, data);
        if (!e->load_scene("NewArena")) {
            return;
        }
        // Added after the load and before the first step, so the frames below already run with the
        // kind in place.
        if (kind >= 0) {
            e->create_object("FightInfo").add_component<sc_fight_info>().arena = kind;
        }
        Step(2);
        engine::GameObject* g = e->find("Game").get();
        engine::GameObject* a = e->find("Arena").get();
        engine::GameObject* i = e->find("Info").get();
        game = g ? g->get_component<sc_game>() : nullptr;
        arena = a ? a->get_component<sc_arena>() : nullptr;
        info = i ? i->get_component<sc_info>() : nullptr;
        if (info) {
            // Set after the first frames, so the test's amount replaces whatever the start-up left
            // in the wallet.
            info->money = money;
        }
    }
    void Step(int frames) { e->step_frames(frames, kFrame); }
    // Tests the condition before each step, so one that already holds costs no frame, and once
    // more after the last. False means the frames ran out.
    template <class F>
    bool StepUntil(F done, int frames) {
        for (int f = 0; f < frames && !done(); ++f) {
            Step(1);
        }
        return done();
    }
    // Counts the player along with the computer soldiers, unlike Men, which returns one or the
    // other. The handle is checked first because a removed soldier leaves an empty one.
    int Alive(int team) const {
        int n = 0;
        for (const auto& h : game->team[static_cast<std::size_t>(team)].man) {
            n += h && !h->death ? 1 : 0;
        }
        return n;
    }
    sc_man* Player() const { return game->script_man.get(); }
    // Returns a separate list, so a caller can kill while looping over it. The pointers are for
    // the current round only; tests ask again once the next round has spawned new men.
    std::vector<sc_man*> Men(int team, bool player) const {
        std::vector<sc_man*> out;
        for (const auto& h : game->team[static_cast<std::size_t>(team)].man) {
            if (h && !h->death && h->player == player) {
                out.push_back(h.get());
            }
        }
        return out;
    }
    // Goes through Damage instead of setting `death`, so that the killer is credited; the arena's
    // kill count depends on it.
    void Kill(sc_man* victim, sc_man* killer) {
        victim->Damage(100000, victim->transform().position(), -1, killer, sc_man::EnumDamageType::none);
    }
    // Only raises the flag. The arena acts on it in the next stepped frame and then clears it, so
    // a Step has to follow.
    static void Press(gui_button2* b) { b->down_pressed = true; }
    /// Fee paid with `bet` placed; steps into round one of the tournament.
    void Enter(int bet_button = -1) {
        Step(5 * kSecond + 2);  // the entry panel
        // The index is the `bet_button` of Enter: 0 is 500, 1 is 2500 and 2 is 5000.
        gui_button2* bets[3] = {arena->but_bet_500.get(), arena->but_bet_2500.get(), arena->but_bet_5000.get()};
        if (bet_button >= 0) {
            // The bet gets a frame of its own before the fight button, so it is already placed
            // when the fee is paid.
            Press(bets[bet_button]);
            Step(1);
        }
        Press(arena->but_fight.get());
        Step(1);
        // The result is dropped here; tests assert start_fight themselves when they need the round
        // to have begun.
        StepUntil([&] { return arena->start_fight; }, 30 * kSecond);
    }
};

TEST(Arena, TheStandsHoldACrowdDrawnByOneRendererAClothColour) {
    ArenaField f(-1);
    ASSERT_NE(f.game, nullptr);
    engine::GameObject* crowd = f.e->find("ArenaCrowd").get();
    ASSERT_NE(crowd, nullptr);
    std::size_t seated = 0;
    for (int i = 0; i < crowd->child_count(); ++i) {
        const engine::InstancedMesh* batch = crowd->child(i)->get_component<engine::InstancedMesh>();
        ASSERT_NE(batch, nullptr);
        seated += batch->instances.size();
    }
    // At least 250 spectators in at most six children, each with an InstancedMesh, shows that the
    // crowd is batched and not one object a seat.
    EXPECT_LE(crowd->child_count(), 6);
    EXPECT_GE(seated, 250u);
    EXPECT_NE(f.e->find("ArenaGate0").get(), nullptr);
    EXPECT_NE(f.e->find("ArenaStands").get(), nullptr);
}

TEST(Arena, TheShowBoutFightsWhileTheEntryPanelWaitsFiveSeconds) {
    ArenaField f(2);
    ASSERT_TRUE(f.game && f.arena && f.info);
    EXPECT_EQ(f.arena->type_index, 2);
    // The soldiers do not have to be there right after loading, so up to 60 frames are allowed for
    // them to appear.
    ASSERT_TRUE(f.StepUntil([&] { return f.Alive(0) + f.Alive(1) > 0; }, 60));
    EXPECT_EQ(f.Alive(0), 3);
    EXPECT_EQ(f.Alive(1), 3);
    EXPECT_EQ(f.Player(), nullptr);  // computer soldiers only
    for (const sc_man* m : f.Men(0, false)) {
        EXPECT_EQ(m->clan, sc_arena::kClan);
    }
    EXPECT_FALSE(f.arena->start_fight);  // nobody watches the show bout's end
    EXPECT_FALSE(f.arena->gui->active_self());
    f.Step(5 * kSecond + 2);
    EXPECT_TRUE(f.arena->gui->active_self());
    EXPECT_EQ(f.arena->lab_payment->text, "payment - 500");
    EXPECT_EQ(f.arena->lab_profit->text, "profit - 5000");
    EXPECT_EQ(f.arena->but_fight->text, "Fight");
}

TEST(Arena, FeeAndBetsNeedTheMoneyAndAPressWithoutItIsSpent) {
    struct Case {
        int money;
        int button;  // 0: 500, 1: 2500, 2: 5000
        int bet;     // placed, 0 when refused
    };
    // A bet is taken only if the fee of 500 can still be paid after it: 2500 needs 3000, so 2999
    // is refused and 3000 accepted.
    for (const Case& c : std::vector<Case>{{2999, 1, 0}, {3000, 1, 2500}, {999, 0, 0}, {1000, 0, 500},
                                           {5499, 2, 0}, {5500, 2, 5000}}) {
        SCOPED_TRACE(std::to_string(c.money) + " for bet " + std::to_string(c.button));
        ArenaField f(1, c.money);
        ASSERT_TRUE(f.arena);
        f.Step(5 * kSecond + 2);
        gui_button2* bets[3] = {f.arena->but_bet_500.get(), f.arena->but_bet_2500.get(),
                                f.arena->but_bet_5000.get()};
        ArenaField::Press(bets[c.button]);
        f.Step(1);
        EXPECT_FALSE(bets[c.button]->down_pressed);
        EXPECT_EQ(f.arena->bet, c.bet);
        EXPECT_EQ(f.info->money, c.money - c.bet);
        EXPECT_EQ(f.arena->gui_bet->active_self(), c.bet == 0);
        if (c.bet == 0) {
            // Money that comes later never fires the spent press.
            f.info->money = 10000;
            f.Step(2);
            EXPECT_EQ(f.arena->bet, 0);
        }
    }
    // The same rule for the fee: at 499 the press is used up, and raising the money to 500
    // afterwards neither starts the fight nor takes the fee.
    ArenaField poor(1, 499);
    poor.Step(5 * kSecond + 2);
    ArenaField::Press(poor.arena->but_fight.get());
    poor.Step(1);
    EXPECT_TRUE(poor.arena->gui->active_self());
    EXPECT_FALSE(poor.game->restart);
    poor.info->money = 500;
    poor.Step(2);
    EXPECT_TRUE(poor.arena->gui->active_self());
    EXPECT_EQ(poor.info->money, 500);
}

TEST(Arena, TheFeeClearsTheShowBoutAndTheFirstRoundShowsItsGoal) {
    ArenaField f(1, 600);
    ASSERT_TRUE(f.arena);
    f.Enter();
    EXPECT_EQ(f.info->money, 100);
    EXPECT_FALSE(f.arena->gui->active_self());
    ASSERT_TRUE(f.arena->start_fight);
    // Kind 1 opens with one against one: the player and one opponent.
    ASSERT_NE(f.Player(), nullptr);
    EXPECT_EQ(f.Player()->team, 0);
    EXPECT_EQ(f.Alive(0), 1);
    EXPECT_EQ(f.Alive(1), 1);
    EXPECT_TRUE(f.arena->lab_info->object().active_self());
    EXPECT_EQ(f.arena->lab_info->text, "Eliminate all opponents");
}

TEST(Arena, ATournamentWonPaysThePrizeAndTwiceTheBetWithFameEachRound) {
    ArenaField f(1, 3000);
    ASSERT_TRUE(f.arena);
    const int fame = f.info->fame;
    f.Enter(1);  // bet 2500, fee 500
    EXPECT_EQ(f.info->money, 0);
    const int rounds = static_cast<int>(f.arena->current_type.round.size());
    for (int r = 0; r < rounds; ++r) {
        SCOPED_TRACE("round " + std::to_string(r));
        ASSERT_TRUE(f.arena->start_fight);
        ASSERT_NE(f.Player(), nullptr);
        EXPECT_EQ(f.Alive(0) + f.Alive(1), f.arena->current_type.round[static_cast<std::size_t>(r)].max_unit);
        // Each round won before the final adds 5 fame, so round r starts with 5 * r more than at
        // the entry.
        EXPECT_EQ(f.info->fame, fame + 5 * r);
        for (sc_man* enemy : f.Men(1, false)) {
            f.Kill(enemy, f.Player());
        }
        f.Step(2);
        EXPECT_FALSE(f.arena->start_fight);
        if (r + 1 < rounds) {
            ASSERT_TRUE(f.StepUntil([&] { return f.arena->start_fight; }, 30 * kSecond));
            EXPECT_EQ(f.arena->round_index, r + 1);
            EXPECT_EQ(f.arena->kills, 0);
        }
    }
    f.Step(5 * kSecond + 2);
    EXPECT_EQ(f.arena->lab_info->text, "VICTORY");
    // The wallet was empty after fee and bet, so this is the prize of 5000 plus twice the bet:
    // 10000.
    EXPECT_EQ(f.info->money, 5000 + 2 * 2500);
    // The final pays 20 in place of the 5. Three rounds give 5 * 2 + 20 = 30.
    EXPECT_EQ(f.info->fame, fame + 5 * (rounds - 1) + 20);
    f.Step(5 * kSecond);
    // The fallback -5 is neither 9 nor 0, so a missing setting cannot pass for either.
    EXPECT_EQ(f.e->settings().get_int("LoadLevel", -5), 0);  // the loading screen opens the map
}

TEST(Arena, EveryTournamentKindRunsFromItsShowBoutToThePrizeAndBackThroughLoading) {
    int kinds = 0;
    // The number of kinds is known only once the first field has loaded, so kind 1 is let in
    // unconditionally. A type list of size 4 runs kinds 1, 2 and 3; index 0 is not played.
    for (int kind = 1; kind == 1 || kind < kinds; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        ArenaField f(kind, 500);
        ASSERT_TRUE(f.arena);
        kinds = static_cast<int>(f.arena->type.size());
        ASSERT_GT(kinds, kind) << "the scene holds the towns' kinds";
        RegisterLoadingScene(*f.e);
        std::vector<std::string> scenes;
        // Attached after "NewArena" has loaded, so the list holds only the scenes that come later.
        f.e->on_scene_loaded([&](const std::string& name) { scenes.push_back(name); });
        // The show bout: computer soldiers of the kind's types on both sides, no player.
        f.Step(2 * kSecond);
        EXPECT_EQ(f.Player(), nullptr);
        EXPECT_GT(f.Alive(0), 0);
        EXPECT_GT(f.Alive(1), 0);
        f.Enter();
        EXPECT_EQ(f.info->money, 0) << "the fee";
        const std::vector<ClassArenaRound>& rounds = f.arena->current_type.round;
        ASSERT_FALSE(rounds.empty());
        for (std::size_t r = 0; r < rounds.size(); ++r) {
            SCOPED_TRACE("round " + std::to_string(r));
            ASSERT_TRUE(f.arena->start_fight);
            ASSERT_NE(f.Player(), nullptr);
            EXPECT_EQ(f.Alive(0) + f.Alive(1), rounds[r].max_unit) << "every soldier of the round has a point";
            for (sc_man* enemy : f.Men(1, false)) {
                f.Kill(enemy, f.Player());
            }
            f.Step(2);
            if (r + 1 < rounds.size()) {
                ASSERT_TRUE(f.StepUntil([&] { return f.arena->start_fight; }, 30 * kSecond));
            }
        }
        f.Step(5 * kSecond + 2);
        EXPECT_EQ(f.arena->lab_info->text, "VICTORY");
        EXPECT_EQ(f.info->money, f.arena->profit);
        f.Step(5 * kSecond);
        EXPECT_EQ(f.e->settings().get_int("LoadLevel", -5), 0) << "the campaign map is next";
        EXPECT_EQ(scenes, std::vector<std::string>{"Loading"});
    }
}

TEST(Arena, AFallenPlayerPassesOnlyOnHisKillsAndLosesTheFinal) {
    // Kind 1: round 2 is two against two where one kill is enough; the final has no such grace.
    ArenaField f(1, 500);
    ASSERT_TRUE(f.arena);
    f.Enter();
    for (sc_man* enemy : f.Men(1, false)) {
        f.Kill(enemy, f.Player());
    }
    ASSERT_TRUE(f.StepUntil([&] { return f.arena->round_index == 1 && f.arena->start_fight; }, 30 * kSecond));
    std::vector<sc_man*> enemies = f.Men(1, false);
    std::vector<sc_man*> friends = f.Men(0, false);
    ASSERT_FALSE(enemies.empty());
    ASSERT_FALSE(friends.empty());
    f.Kill(enemies[0], f.Player());
    EXPECT_EQ(f.arena->kills, 1);
    f.Kill(f.Player(), enemies.back());
    for (std::size_t i = 1; i < enemies.size(); ++i) {
        // A friend finishes the others, so the player's count stays at the one kill he made before
        // he fell.
        f.Kill(enemies[i], friends[0]);
    }
    ASSERT_TRUE(f.StepUntil([&] { return f.arena->round_index == 2 && f.arena->start_fight; }, 30 * kSecond));
    // The final: dead, his side winning or not, he loses and goes home.
    enemies = f.Men(1, false);
    f.Kill(f.Player(), enemies[0]);
    for (sc_man* m : f.Men(0, false)) {
        f.Kill(m, enemies[0]);
    }
    f.Step(5 * kSecond + 2);
    EXPECT_EQ(f.arena->lab_info->text, "LOSE");
    EXPECT_EQ(f.info->money, 0);  // the fee is not returned
    // Still the 9 set by the constructor: the arena shows the result for some seconds before it
    // leaves, and only then does the value turn 0.
    EXPECT_EQ(f.e->settings().get_int("LoadLevel", -5), 9);
    f.Step(5 * kSecond);
    EXPECT_EQ(f.e->settings().get_int("LoadLevel", -5), 0);
}

TEST(Arena, ADeadPlayerShortOfHisKillsOrInASurviveRoundLoses) {
    ArenaField f(1, 500);
    ASSERT_TRUE(f.arena);
    f.Enter();
    // Round 1 asks the player to survive: his side cannot win it for him.
    sc_man* enemy = f.Men(1, false).at(0);
    f.Kill(f.Player(), enemy);
    f.Step(5 * kSecond + 2);
    EXPECT_EQ(f.arena->lab_info->text, "LOSE");
    // The index has not moved, so the loss ended the tournament in its first round.
    EXPECT_EQ(f.arena->round_index, 0);
}

TEST(Arena, ExitAtAnyTimeLeavesKeepingWhatWasPaid) {
    ArenaField f(1, 800);
    ASSERT_TRUE(f.arena);
    f.Enter();
    // The slot's main file holds the money the fee left.
    const auto main_file = [&] {
        std::ifstream in(f.data / ("SM" + std::to_string(f.info->save_index) + ".xml"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Read before the press, so the comparison below shows that leaving writes the save.
    const std::string before = main_file();
    ArenaField::Press(f.arena->but_quit.get());
    f.Step(1);
    EXPECT_NE(main_file(), before);
    EXPECT_EQ(f.info->money, 300);  // the fee stays paid
    EXPECT_EQ(f.e->settings().get_int("LoadLevel", -5), 0);  // the loading screen opens the map
    EXPECT_EQ(f.e->time().time_scale, 1);
}

TEST(ArenaPoints, SpawnGroupsSplitEvenlyAndAnOddOneIsLeftOver) {
    ArenaField f(1);
    ASSERT_TRUE(f.arena);
    // Has to be a copy, because the loop overwrites spawn_pints with the first k of these groups.
    const std::vector<ClassTransform> groups = f.arena->spawn_pints;
    ASSERT_GE(groups.size(), 5u);
    for (std::size_t k : {5u, 4u, 1u, 0u}) {
        SCOPED_TRACE(std::to_string(k) + " groups");
        f.arena->spawn_pints.assign(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(k));
        f.arena->LoadPoints();
        const std::size_t per = groups[0]._transform.size();
        // Five groups give 5 / 2 = 2 to each side and leave 1 in all_points; one group gives the
        // sides nothing. The count takes every group to be as large as the first.
        EXPECT_EQ(f.arena->team_points[0]._transform.size(), k / 2 * per);
        EXPECT_EQ(f.arena->team_points[1]._transform.size(), k / 2 * per);
        EXPECT_EQ(f.arena->all_points.size(), k % 2);
    }
}

TEST(ArenaPoints, BadSceneDataSpawnsWhatFitsAndAnUnknownKindFightsKindOne) {
    // 0 and 99 arrive through a FightInfo record. -7 is negative, so the field adds no record, and
    // the arena falls back to kind 1 there too.
    for (int kind : {0, 99, -7}) {
        ArenaField f(kind);
        ASSERT_TRUE(f.arena);
        EXPECT_EQ(f.arena->type_index, 1) << kind;
    }
    ArenaField f(1);
    ASSERT_TRUE(f.arena);
    f.Step(10);
    // Clears the show bout first, so that the counts at the end hold only soldiers spawned by
    // StartGame.
    f.game->RestartBattle();
    ASSERT_TRUE(f.StepUntil([&] { return !f.game->restart; }, 10 * kSecond));
    // One spawn point a side for a round of five; kind 1's team 1 list emptied.
    for (ClassTransform& g : f.arena->spawn_pints) {
        g._transform.resize(1);
    }
    f.arena->spawn_pints.resize(2);
    f.arena->round_index = 2;
    f.arena->type[1].man_1.clear();
    f.arena->StartGame(1);
    f.Step(1);
    // Two groups of one point leave one point a side. Side 0 fills its one, and side 1 stays empty
    // because its list of soldier types is.
    EXPECT_EQ(f.Alive(0), 1);
    EXPECT_EQ(f.Alive(1), 0);
}

}  // namespace
