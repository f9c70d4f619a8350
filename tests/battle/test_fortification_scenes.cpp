// The fortifications in the game's own battle scenes: on the sea beach the landing
// ships sail in with the attackers aboard, land, and their soldiers storm the shore;
// at the castle the attackers' towers and ram roll on, castle towers and the cauldron defend.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_katel.h"
#include "battle/siege/sc_ram.h"
#include "battle/siege/sc_ship.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/sc_siege_tower.h"
#include "battle/siege/sc_siege_old.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "battle_world.h"
#include "campaign/sc_fight_info.h"
#include "engine/engine.h"

namespace {

ClassGlobalMapUnit Army(int clan, int count) {
    ClassGlobalMapUnit a;
    ClassGlobalTypeUnit g;
    g.clan = clan;
    g.type = 1;
    g.count = g.count_alive = count;
    a.unit.push_back(g);
    return a;
}

TEST(SeaBattle, TheShipsSailInWithTheAttackersAboardLandAndTheirSoldiersStormTheShore) {
    battle_testing::ForestField field(
        "sea-landing",
        [](engine::Engine& e) {
            e.settings().set_int("game_mod", 0);
            engine::GameObject& record = e.create_object("FightInfo");
            sc_fight_info& info = record.add_component<sc_fight_info>();
            info.team = 0;  // the beach's side holds it
            info.FU_0 = {Army(1, 6)};
            info.FU_1 = {Army(2, 8)};
            e.dont_destroy_on_load(&record);
        },
        "Fight_sea");
    ASSERT_NE(field.game, nullptr);
    engine::Engine& e = *field.e;
    sc_fight* fight = e.find("Fight")->get_component<sc_fight>();
    ASSERT_NE(fight, nullptr);
    ASSERT_EQ(fight->siege_ship.size(), 2u);
    EXPECT_TRUE(fight->water_fight);
    const auto ship = [&](int i) { return fight->siege_ship[static_cast<std::size_t>(i)]->get_component<sc_ship>(); };

    e.step_frames(60 * 3, 1.0f / 60);
    int aboard = 0;
    for (const engine::Handle<sc_man>& h : field.game->team[1].man) {
        const sc_man* m = h.get();
        aboard += m && m->position_point && m->position_point->transform().position().z < -10;
    }
    EXPECT_GT(aboard, 4) << "the attackers stand on the ships as they sail";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(fight->siege_ship[static_cast<std::size_t>(i)]->team, 1);
        EXPECT_FALSE(ship(i)->open_platform);
    }
    EXPECT_FALSE(fight->can_attack);

    for (int i = 0; i < 60 * 15 && !(ship(0)->open_platform && ship(1)->open_platform); ++i) {
        e.step_frames(1, 1.0f / 60);
    }
    ASSERT_TRUE(ship(0)->open_platform && ship(1)->open_platform) << "the ships land within 18 s";
    EXPECT_TRUE(fight->can_attack);

    int ashore = 0;
    for (int i = 0; i < 40 && ashore < 3; ++i) {
        e.step_frames(60, 1.0f / 60);
        ashore = 0;
        for (const engine::Handle<sc_man>& h : field.game->team[1].man) {
            const sc_man* m = h.get();
            ashore += m && !m->death && !m->position_point && m->transform().position().z > 1;
        }
    }
    EXPECT_GE(ashore, 3) << "the attackers wade ashore and storm the beach";
}

}  // namespace

namespace {

ClassInventoryItem Item(int index) {
    ClassInventoryItem item;
    item.index = index;
    item.condition = item.health = 100;
    return item;
}

TEST(CastleSiege, TheAttackersTowersRollOnTheRamCallsItsCrewCastleTowersStandAndTheCauldronIsTheDefenders) {
    battle_testing::ForestField field(
        "castle-siege",
        [](engine::Engine& e) {
            e.settings().set_int("game_mod", 0);
            e.settings().set_int("rams_active", 1);  // the battle settings' switches
            e.settings().set_int("towers_active", 1);
            engine::GameObject& record = e.create_object("FightInfo");
            sc_fight_info& info = record.add_component<sc_fight_info>();
            info.team = 0;  // the player holds the castle: the computer's army storms it
            info.gate = 3;
            info.FU_0 = {Army(1, 8)};
            info.FU_1 = {Army(2, 14)};
            info.team_set.resize(2);
            info.team_set[1].siege_ram2 = {Item(85)};
            info.team_set[1].siege_tower = {Item(86), Item(86)};
            info.tower = {3, 3};
            e.dont_destroy_on_load(&record);
        },
        "FightCastleNew");
    ASSERT_NE(field.game, nullptr);
    engine::Engine& e = *field.e;
    sc_game& game = *field.game;
    e.step_frames(60 * 2, 1.0f / 60);

    ASSERT_EQ(game.game_setting.siege_towers.size(), 2u);
    std::vector<sc_siege_tower*> towers;
    for (const ClassGSSiegeTower& slot : game.game_setting.siege_towers) {
        ASSERT_TRUE(slot.tower) << "every slot gets a tower from the attackers' kit";
        towers.push_back(slot.tower.get());
        EXPECT_EQ(slot.tower->script_siege->team, 1);
        EXPECT_EQ(slot.tower->platform_angle_open, 40);
    }
    ASSERT_TRUE(game.game_setting.ram.ram) << "the attackers' ram stands at the slot's first point";
    int castle_towers = 0;
    for (const ClassGSSiegeDefence& slot : game.game_setting.siege_defence) {
        if (const sc_siege* s = slot.siege.get()) {
            castle_towers += s->type == sc_siege::EnumSiegeType::tower && s->team == 0;
        }
    }
    EXPECT_EQ(castle_towers, 2);
    const sc_katel* cauldron = e.find("GateCauldron")->get_component<sc_katel>();
    ASSERT_NE(cauldron, nullptr);
    EXPECT_EQ(cauldron->team, 0);  // the defenders'
    EXPECT_EQ(cauldron->team_enemy, 1);

    // The attackers' idle soldiers push the towers and the ram toward the wall.
    const float tower_z = towers[0]->transform().position().z;
    const float ram_z = game.game_setting.ram.ram->transform().position().z;
    e.step_frames(60 * 60, 1.0f / 60);
    float moved = 0;
    for (const sc_siege_tower* t : towers) {
        moved = std::max(moved, t->transform().position().z - tower_z);
    }
    EXPECT_GT(moved, 5) << "no siege tower rolled toward the wall in a minute";
    // The ram's crewman is called (its place reserved); his walk to the boarding point
    // is the soldiers' own.
    const sc_ram* ram = game.game_setting.ram.ram.get();
    ASSERT_NE(ram, nullptr);
    bool called = false;
    for (const sc_siege::ClassPlace& p : ram->script_siege->place) {
        called = called || p.busy_man || p.man;
    }
    EXPECT_TRUE(called || ram->transform().position().z > ram_z + 5);
}

}  // namespace
