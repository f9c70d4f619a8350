// Computer-run armies: the enemy search through nearby sectors and the strength
// rule, sieges and their watch, wander decisions and going home.
#include <gtest/gtest.h>

#include <string>

#include "campaign/sc_global_bot.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_fight.h"
#include "campaign/sc_global_move.h"
#include "test_war_world.h"

namespace {

// Calls the decisions of a computer-run army directly and reads the result from bot.enemy, from
// the target of its movement and from its move timer. No frames are stepped, so the state changes
// just through the calls a test makes. Clan 1 is the side under test: clan 2 is its enemy, clan 3
// its union partner and clan 0 at peace unless a test says otherwise. Army and Building enter
// their units in the sector grid, which the fixture has to create first because the enemy search
// goes through it.
class Bot : public PoliticsWorld {
protected:
    Bot() {
        Clans(4, {0, 1, 2, 3});
        SetState(1, 2, EnumClanRespectType::War);
        SetState(1, 3, EnumClanRespectType::Union);
        // A grid of 4 x 4 sectors of 100; its borders run at x = 3 and z = 7 near the origin.
        ClassMap map;
        // The grid is shifted off the origin on purpose: armies placed a few units apart around
        // the origin can then fall into different sectors, as x = -5 and x = 10 do.
        map.sector_position = {3, 0, 7};
        map.sector_count = 4;
        map.sector_size = 100;
        info.global_map = {map};
        info.current_mod.global_map = 0;
        game.CreateSectors();
    }

    // An army of `clan` with its movement and computer control and a fixed power.
    sc_global_bot& Army(int clan, engine::Vec3 pos, int power) {
        sc_global_unit& u = Add(clan, kArmy, pos);
        // The power is set by hand, so the strength rule can be checked with exact numbers instead
        // of with troops.
        u.power = power;
        u.script_game = engine::handle_of(&game);
        u.script_info = engine::handle_of(&info);
        auto& move = u.object().add_component<sc_global_move>();
        move.script_unit = engine::handle_of(&u);
        move.script_game = engine::handle_of(&game);
        u.script_move = engine::handle_of(&move);
        auto& bot = u.object().add_component<sc_global_bot>();
        bot.script_unit = engine::handle_of(&u);
        bot.script_move = engine::handle_of(&move);
        u.script_bot = engine::handle_of(&bot);
        move.script_bot = engine::handle_of(&bot);
        // Comes after position, clan and links are set, since the sector is chosen from where the
        // unit stands. An army moved later in a test would need entering again.
        u.AddToSector();
        return bot;
    }
    // With `besiegeable` false the bot takes the building as a plain target; with true, FindEnemy
    // starts a siege and changes the building's status. `power` stands for the garrison in the
    // strength rule.
    sc_global_unit& Building(int clan, engine::Vec3 pos, int power, bool besiegeable) {
        sc_global_unit& u = Add(clan, kCastle, pos);
        u.power = power;
        u.script_game = engine::handle_of(&game);
        u.script_info = engine::handle_of(&info);
        auto& build = u.object().add_component<sc_global_build>();
        build.build.siege = besiegeable;
        build.script_unit = engine::handle_of(&u);
        build.script_info = engine::handle_of(&info);
        u.script_build = engine::handle_of(&build);
        u.AddToSector();
        return u;
    }
    static sc_global_unit& U(sc_global_bot& b) { return *b.script_unit; }
    static sc_global_move& M(sc_global_bot& b) { return *b.script_move; }
};

TEST_F(Bot, AttacksAnEnemyInANearbySectorOnlyWhenStrongEnough) {
    struct Case {
        int enemy_power;
        bool attacks;
    };
    // Own 40 and an ally of the same clan 30: 70 >= 0.7 x 100, but not 0.7 x 101.
    for (const Case c : {Case{100, true}, Case{101, false}}) {
        // The cases share one world, so the armies of the previous one must leave the unit lists
        // and the sectors, or their power would be counted again.
        game.unit.clear();
        game.buildings.clear();
        for (ClassGlobalSector& s : game.sector) {
            s.unit.clear();
        }
        sc_global_bot& bot = Army(1, {-5, 0, 10}, 40);
        // At z = 5 this ally lies across the border at z = 7 from the bot at z = 10, so its 30 has
        // to be gathered from a neighbouring sector too.
        Army(1, {-10, 0, 5}, 30);
        sc_global_bot& enemy = Army(2, {10, 0, 10}, c.enemy_power);  // across the sector border
        // It stands 40 away from the bot. If it were counted, the enemy side would be 600 and the
        // bot would need 420, so the first case would fail.
        Army(2, {-5, 0, 50}, 500);                                   // beyond 30: not counted
        // Guards the setup: if both were in one sector, the search across the border would go
        // untested.
        ASSERT_NE(U(bot).sector, U(enemy).sector);
        // A non-zero start makes the reset to 0 in the retreat branch visible.
        bot.move_timer = 1;
        bot.FindEnemy();
        if (c.attacks) {
            EXPECT_EQ(bot.enemy.get(), &U(enemy)) << c.enemy_power;
            EXPECT_EQ(M(bot).script_target.get(), &U(enemy)) << c.enemy_power;
        } else {
            // Too strong: the army retreats to the nearest friendly building (none
            // here) and waits 10..20 s before its next wander decision.
            EXPECT_FALSE(bot.enemy) << c.enemy_power;
            EXPECT_EQ(bot.move_timer, 0);
            EXPECT_GE(bot.move_timer_max, 10);
            EXPECT_LE(bot.move_timer_max, 20);
        }
    }
}

TEST_F(Bot, CountsItsOwnStrengthBeforeTheGridListsIt) {
    // 70 of its own against 100: enough, also while no sector lists the army yet.
    sc_global_bot& bot = Army(1, {0, 0, 0}, 70);
    sc_global_bot& enemy = Army(2, {10, 0, 0}, 100);
    for (ClassGlobalSector& s : game.sector) {
        // Removes the army from each sector list that holds it. If its strength came from the
        // lists alone, it would now count as 0 against the 70 needed.
        std::erase_if(s.unit, [&](const engine::Handle<sc_global_unit>& h) { return h.get() == &U(bot); });
    }
    bot.FindEnemy();
    EXPECT_EQ(bot.enemy.get(), &U(enemy));
}

TEST_F(Bot, PassesOverFightsOfItsEnemiesAndBuildingsTheyBesiege) {
    // Clan 0 becomes a second enemy of clan 1, so it can play "another enemy" while clan 3 stays
    // the ally.
    SetState(1, 0, EnumClanRespectType::War);
    struct Case {
        const char* what;
        bool building;
        int other_side;  // clan of the fight's other side, or of the besieger
        bool taken;
    };
    // The rule behind the table: two enemies fighting each other are left alone, but an enemy
    // already engaged with an ally is a target. The same holds for besieged buildings, with the
    // besieger as the other side.
    const Case cases[] = {
        {"army fighting another enemy", false, 0, false},
        {"army fighting an ally", false, 3, true},
        {"building besieged by another enemy", true, 0, false},
        {"building besieged by an ally", true, 3, true},
    };
    for (const Case& c : cases) {
        game.unit.clear();
        game.buildings.clear();
        for (ClassGlobalSector& s : game.sector) {
            s.unit.clear();
        }
        // 40 against a target of 10 needs just 7, so strength cannot decide any of these cases;
        // the fight or the siege does.
        sc_global_bot& bot = Army(1, {0, 0, 0}, 40);
        sc_global_unit* target = nullptr;
        if (c.building) {
            target = &Building(2, {10, 0, 0}, 10, false);
            // Status and besieger are written directly, so no besieging army has to stand nearby
            // and disturb the count.
            target->script_build->status = EnumBuildStatus::Siege;
            target->script_build->siege.clan = c.other_side;
        } else {
            target = &U(Army(2, {10, 0, 0}, 10));
            // Far out at x = 200 the opponent is outside the search range of 30, so it can neither
            // be picked as a target nor add power to a side. The bot learns of it through the
            // fight.
            sc_global_unit& opponent = U(Army(c.other_side, {200, 0, 0}, 10));
            auto& fight = world->create_object("Fight").add_component<sc_global_fight>();
            fight.units1 = {engine::handle_of(target)};
            fight.units2 = {engine::handle_of(&opponent)};
            target->fight = engine::handle_of(&fight);
        }
        bot.FindEnemy();
        EXPECT_EQ(bot.enemy.get(), c.taken ? target : nullptr) << c.what;
    }
}

TEST_F(Bot, RetreatsToTheNearestBuildingNotAtWarWithinAHundred) {
    sc_global_bot& bot = Army(1, {0, 0, 0}, 10);
    // 10 against 100 falls far short of the 70 needed, so the search ends in a retreat.
    Army(2, {10, 0, 0}, 100);
    Building(2, {-40, 0, 0}, 10, false);  // nearer, but the enemy's
    // The distances are 40 for the enemy's building, 60 for this one and 80 and 120 for the clan's
    // own. War rules out the first, and among the rest nearness beats ownership, so the peaceful
    // clan's building wins.
    sc_global_unit& peaceful = Building(0, {0, 0, 60}, 10, false);
    Building(1, {80, 0, 0}, 10, false);
    Building(1, {0, 0, -120}, 10, false);
    bot.FindEnemy();
    EXPECT_FALSE(bot.enemy);
    EXPECT_EQ(M(bot).script_target.get(), &peaceful);
    EXPECT_EQ(bot.move_timer, 0);
    EXPECT_GE(bot.move_timer_max, 10);
    EXPECT_LE(bot.move_timer_max, 20);
}

TEST_F(Bot, GoesHomeOrElseToABuildingOfItsClanOrElseAnyBuilding) {
    sc_global_bot& bot = Army(1, {0, 0, 0}, 10);
    sc_global_unit& foreign = Building(2, {90, 0, 0}, 10, false);
    // With an index that matches no map object, GoToHome has to fall back. The one building on the
    // map belongs to an enemy clan and is still accepted as the last resort.
    R(U(bot)).home = 57;  // no such map object
    bot.GoToHome();
    EXPECT_EQ(M(bot).script_target.get(), &foreign);  // the clan owns none

    sc_global_unit& own = Building(1, {-90, 0, 0}, 10, false);
    // Repeated because a fallback that picked among all buildings would choose the foreign one
    // sooner or later; ten calls in a row must settle on the clan's own.
    for (int i = 0; i < 10; ++i) {
        bot.GoToHome();
        EXPECT_EQ(M(bot).script_target.get(), &own);
    }
    // A valid home comes before ownership: the building of clan 2 is chosen although clan 1 has
    // one of its own.
    R(U(bot)).home = foreign.index;
    bot.GoToHome();
    EXPECT_EQ(M(bot).script_target.get(), &foreign);
}

TEST_F(Bot, UnionArmiesCountAndTrucesAreRespected) {
    sc_global_bot& bot = Army(1, {0, 0, 0}, 10);
    // 10 + 60 gives exactly the 70 needed against 100. Without the union army the bot would have
    // 10 and would retreat.
    Army(3, {5, 0, 0}, 60);  // union
    sc_global_bot& enemy = Army(2, {15, 0, 0}, 100);
    // If this army were added to the enemy side, 1100 would demand 770 and the second search could
    // not succeed.
    sc_global_bot& friendly = Army(0, {2, 0, 0}, 1000);  // at peace: counts for neither side
    (void)friendly;
    // ignore_unit holds the map index of the army under truce, and -1 below lifts the truce.
    // Strength is sufficient in both searches, so the truce alone makes the difference.
    R(U(bot)).ignore_unit = U(enemy).index;
    bot.FindEnemy();
    EXPECT_FALSE(bot.enemy);  // the only enemy is under truce

    R(U(bot)).ignore_unit = -1;
    bot.FindEnemy();
    EXPECT_EQ(bot.enemy.get(), &U(enemy));
}

TEST_F(Bot, BesiegesABuildingOnlyWithPowerForItsGarrisonAndDefenders) {
    struct Case {
        int building_power, defenders;
        bool siege;
    };
    // The bot has 40. Totals of 50 need 35 and are besieged, whether the garrison holds them alone
    // or as 40 + 10; totals of 60 need 42 and are not.
    for (const Case c : {Case{50, 0, true}, Case{40, 10, true}, Case{60, 0, false}, Case{40, 20, false}}) {
        game.unit.clear();
        game.buildings.clear();
        for (ClassGlobalSector& s : game.sector) {
            s.unit.clear();
        }
        sc_global_bot& bot = Army(1, {0, 0, 0}, 40);
        sc_global_unit& castle = Building(2, {20, 0, 0}, c.building_power, true);
        if (c.defenders > 0) {
            Army(2, {25, 0, 0}, c.defenders);
        }
        // A retreat would reset the timer to 0, so finding 3 again below shows that the bot did
        // not retreat either.
        bot.move_timer = 3;
        bot.FindEnemy();
        sc_global_build& build = *castle.script_build;
        if (c.siege) {
            EXPECT_EQ(bot.enemy.get(), &castle);
            EXPECT_EQ(build.status, EnumBuildStatus::Siege);
            EXPECT_EQ(build.siege.clan, 1);
            // A siege is recorded on both sides: the building knows the besieging clan, and the
            // movement keeps the building in enemy_siege together with the siege order.
            EXPECT_EQ(M(bot).enemy_siege.get(), &build);
            EXPECT_EQ(M(bot).doing, sc_global_move::EnumDoing::siege);
        } else {
            // Neither attack nor retreat.
            EXPECT_FALSE(bot.enemy);
            EXPECT_EQ(build.status, EnumBuildStatus::Normal);
            EXPECT_EQ(bot.move_timer, 3);
        }
    }
}

TEST_F(Bot, GivesUpTheSiegeWhenTheAssaultOpensAndThenAttacks) {
    sc_global_bot& bot = Army(1, {0, 0, 0}, 40);
    sc_global_unit& castle = Building(2, {20, 0, 0}, 50, true);
    bot.FindEnemy();
    sc_global_build& build = *castle.script_build;
    ASSERT_EQ(build.status, EnumBuildStatus::Siege);
    // A second search during the siege must not drop or restart it.
    bot.FindEnemy();  // still besieged: the siege goes on
    EXPECT_EQ(M(bot).enemy_siege.get(), &build);

    build.status = EnumBuildStatus::Attack;
    // Cleared so that the castle found further down is the result of the next search and not a
    // leftover.
    bot.enemy = {};
    bot.FindEnemy();
    EXPECT_FALSE(M(bot).enemy_siege);
    EXPECT_EQ(M(bot).doing, sc_global_move::EnumDoing::idle);
    // The same search, now idle, walks to the open building.
    EXPECT_EQ(bot.enemy.get(), &castle);
    EXPECT_EQ(M(bot).script_target.get(), &castle);
}

TEST_F(Bot, SquadMemberBesiegesOnlyWithItsAlliesNearTheTarget) {
    sc_global_bot& bot = Army(1, {0, 0, 0}, 30);
    sc_global_unit& castle = Building(2, {20, 0, 0}, 100, true);
    // Sets up an army under a squad order: doing is attack, and enemy_siege already names the
    // building although its siege has not begun.
    M(bot).doing = sc_global_move::EnumDoing::attack;
    M(bot).enemy_siege = castle.script_build;
    bot.FindEnemy();
    EXPECT_FALSE(bot.enemy);  // 30 < 0.7 x 100
    EXPECT_EQ(castle.script_build->status, EnumBuildStatus::Normal);

    // 30 + 40 reaches the 70 needed for a garrison of 100, so the same call that failed before now
    // starts the siege.
    Army(1, {-5, 0, 0}, 40);  // a second member arrives
    bot.FindEnemy();
    EXPECT_EQ(bot.enemy.get(), &castle);
    EXPECT_EQ(castle.script_build->status, EnumBuildStatus::Siege);
}

TEST_F(Bot, WanderDecisions) {
    ClassTarget area;
    // The area reaches 5 to each side of 300, which is why a target at x = 295 or more counts as a
    // wander further down.
    area._position = {300, 0, 300};
    area.size = {5, 5};
    game.target = {area};
    sc_global_bot& bot = Army(1, {0, 0, 0}, 10);
    sc_global_unit& home = Building(1, {50, 0, 0}, 10, false);
    R(U(bot)).home = home.index;
    int wandered = 0, home_runs = 0;
    for (int i = 0; i < 200; ++i) {
        // Both targets are reset for each round; otherwise a round that decides nothing would be
        // counted as a repeat of the previous one.
        M(bot).script_target = {};
        M(bot).target_position = {0, 0, 0};
        bot.MoveTimer();
        EXPECT_EQ(bot.move_timer, 0);
        if (M(bot).script_target.get() == &home) {
            ++home_runs;
        } else if (M(bot).target_position.x >= 295) {
            ++wandered;
            EXPECT_GE(bot.move_timer_max, 10);
        }
    }
    // Of 200 rounds about 50 should wander and 100 go home. The bounds lie well below that, so
    // random variation does not fail the test, and the remaining quarter keeps the sum under 200.
    EXPECT_GT(wandered, 20);   // one in four
    EXPECT_GT(home_runs, 60);  // two in four
    EXPECT_LT(wandered + home_runs, 200);

    // A busy army decides nothing.
    M(bot).doing = sc_global_move::EnumDoing::attack;
    M(bot).script_target = {};
    // An idle army heads home in about half of the rounds, so twenty rounds without a target would
    // come up by chance about once in a million runs.
    for (int i = 0; i < 20; ++i) {
        bot.MoveTimer();
    }
    EXPECT_FALSE(M(bot).script_target);
}

TEST_F(Bot, ArmyInsideABuildingWaitsUntilHealedAndNeverGoesHome) {
    sc_global_bot& bot = Army(1, {0, 0, 0}, 10);
    sc_global_unit& home = Building(1, {50, 0, 0}, 10, false);
    R(U(bot)).home = home.index;
    U(bot).hide = true;
    R(U(bot)).unit_count = 20;
    R(U(bot)).unit_alive_count = 15;  // wounded
    bot.move_timer_max = 7;
    // The timer is past its limit of 7, so a decision is due. Resetting it while keeping the limit
    // shows that the wounded army just waits for another period.
    bot.move_timer = 8;
    bot.MoveTimer();
    EXPECT_EQ(bot.move_timer, 0);
    EXPECT_EQ(bot.move_timer_max, 7);  // no decision taken

    R(U(bot)).unit_alive_count = 20;
    // Healed, the army may decide again. Outside a building half of the decisions lead home, so a
    // hundred rounds would show a home run if one were possible from inside.
    for (int i = 0; i < 100; ++i) {
        M(bot).script_target = {};
        U(bot).hide = true;  // a random wander takes it out
        bot.MoveTimer();
        EXPECT_NE(M(bot).script_target.get(), &home);
    }
}

TEST_F(Bot, StopBusyAndGoToBuildPostponeTheNextDecision) {
    sc_global_bot& bot = Army(1, {0, 0, 0}, 10);
    sc_global_unit& castle = Building(1, {50, 0, 0}, 10, false);
    bot.move_timer = 4;
    // The order takes a map index and restarts the timer with a wait of 20 to 30 s, longer than
    // the 10 to 20 s after a retreat, so the next decision does not cut the trip short.
    bot.GoToBuild(castle.index);
    EXPECT_EQ(M(bot).script_target.get(), &castle);
    EXPECT_EQ(bot.move_timer, 0);
    EXPECT_GE(bot.move_timer_max, 20);
    EXPECT_LE(bot.move_timer_max, 30);
}

}  // namespace
