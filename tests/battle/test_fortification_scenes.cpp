// The fortifications in the game's own battle scenes: on the sea beach the landing
// ships sail in with the attackers aboard, land, and their soldiers storm the shore;
// at the castle the attackers' towers and ram roll on, castle towers and the cauldron defend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scenery/sc_castle.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_katel.h"
#include "battle/siege/sc_tower.h"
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

// Builds the smallest army a fight record can carry: one map unit holding one group of a single
// soldier type. The same number goes into count and count_alive, so Army(2, 8) is eight soldiers
// of clan 2 with no losses yet.
ClassGlobalMapUnit Army(int clan, int count) {
    ClassGlobalMapUnit a;
    ClassGlobalTypeUnit g;
    g.clan = clan;
    g.type = 1;
    g.count = g.count_alive = count;
    a.unit.push_back(g);
    return a;
}

// Runs in three stages on one field: 3 s at sea, up to 15 s more until both ships open, then up to
// 40 s for the storm. Each stage starts from the state the last one left, so their order matters.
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
            // The record is made before the battle scene and has to outlive the load, or the fight
            // would have no armies to read.
            e.dont_destroy_on_load(&record);
        },
        "Fight_sea");
    ASSERT_NE(field.game, nullptr);
    engine::Engine& e = *field.e;
    sc_fight* fight = e.find("Fight")->get_component<sc_fight>();
    ASSERT_NE(fight, nullptr);
    ASSERT_EQ(fight->siege_ship.size(), 2u);
    EXPECT_TRUE(fight->water_fight);
    // Looks the component up afresh on each call; the index must be 0 or 1, which the size check
    // above guarantees.
    const auto ship = [&](int i) { return fight->siege_ship[static_cast<std::size_t>(i)]->get_component<sc_ship>(); };

    e.step_frames(60 * 3, 1.0f / 60);
    int aboard = 0;
    for (const engine::Handle<sc_man>& h : field.game->team[1].man) {
        const sc_man* m = h.get();
        // The chain guards an empty handle and a soldier without a place before reading the
        // place's position. The bool adds 0 or 1, and z below -10 means the place itself is still
        // out at sea.
        aboard += m && m->position_point && m->position_point->transform().position().z < -10;
    }
    EXPECT_GT(aboard, 4) << "the attackers stand on the ships as they sail";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(fight->siege_ship[static_cast<std::size_t>(i)]->team, 1);
        EXPECT_FALSE(ship(i)->open_platform);
    }
    EXPECT_FALSE(fight->can_attack);

    // Stops as soon as both platforms are open, or after 900 frames, which is 15 s. With the 3 s
    // already played that makes the 18 s of the message. The loop can also end by running out, so
    // the assertion after it decides.
    for (int i = 0; i < 60 * 15 && !(ship(0)->open_platform && ship(1)->open_platform); ++i) {
        e.step_frames(1, 1.0f / 60);
    }
    ASSERT_TRUE(ship(0)->open_platform && ship(1)->open_platform) << "the ships land within 18 s";
    EXPECT_TRUE(fight->can_attack);

    int ashore = 0;
    for (int i = 0; i < 40 && ashore < 3; ++i) {
        e.step_frames(60, 1.0f / 60);
        // Reset for every one-second sample, so the three soldiers must be ashore and alive at the
        // same moment; men who landed and fell earlier do not add up.
        ashore = 0;
        for (const engine::Handle<sc_man>& h : field.game->team[1].man) {
            const sc_man* m = h.get();
            // Having no position_point tells a soldier who left his place on the ship from one
            // still carried by it, even when the ship itself is past the shore line.
            ashore += m && !m->death && !m->position_point && m->transform().position().z > 1;
        }
    }
    EXPECT_GE(ashore, 3) << "the attackers wade ashore and storm the beach";
}

}  // namespace

namespace {

using engine::Vec3;

ClassInventoryItem Item(int index) {
    ClassInventoryItem item;
    item.index = index;
    item.condition = item.health = 100;
    return item;
}

constexpr float kWallZ = 10;  // the wall line, 6 high; attackers come from -z
constexpr float kWallTop = 6;

// The castle held by the player's side (team 0), stormed by the computer's army with
// a covered ram and two siege towers; the castle's record names its looks.
battle_testing::ForestField Siege(const std::string& tag, int gate_weapon) {
    return battle_testing::ForestField(
        tag,
        [gate_weapon](engine::Engine& e) {
            e.settings().set_int("game_mod", 0);
            e.settings().set_int("rams_active", 1);  // the battle settings' switches
            e.settings().set_int("towers_active", 1);
            engine::GameObject& record = e.create_object("FightInfo");
            sc_fight_info& info = record.add_component<sc_fight_info>();
            info.team = 0;
            info.gate = 3;
            info.gate_weapon = gate_weapon;
            info.type_castle = {1, 1, 2};  // sandstone walls under slate, the flat roof
            info.FU_0 = {Army(1, 11)};
            info.FU_1 = {Army(2, 30)};
            // The sets are indexed by side, so the list must reach two entries before side 1, the
            // attackers, is filled in.
            info.team_set.resize(2);
            info.team_set[1].siege_ram2 = {Item(85)};
            // One item for each tower; the storm test relies on there being exactly two.
            info.team_set[1].siege_tower = {Item(86), Item(86)};
            info.tower = {3, 3};
            e.dont_destroy_on_load(&record);
        },
        "FightCastleNew");
}

// A missing renderer or material gives a fully transparent black, so a comparison with the
// castle's colour can fail as an ordinary expectation instead of reading through null.
engine::Color Drawn(const engine::Renderer* r) {
    return r && r->shared_material() ? r->shared_material()->color : engine::Color{0, 0, 0, 0};
}

TEST(CastleSiege, TheDefendersManTheWallAndTheCastleDressesItsTowersAndHangsTheCauldronForThem) {
    // Each pass builds its own field, so nothing from the pass with the cauldron carries over into
    // the one without it.
    for (const int weapon : {1, 0}) {
        SCOPED_TRACE(weapon);
        battle_testing::ForestField field = Siege("castle-dress", weapon);
        ASSERT_NE(field.game, nullptr);
        engine::Engine& e = *field.e;
        sc_game& game = *field.game;
        e.step_frames(60 * 5, 1.0f / 60);  // the defenders spawned, the towers dressed 0.1 s in

        // In the second pass the cauldron is inactive and must still be found, hence find_any
        // here.
        engine::GameObject* pot = e.find_any("GateCauldron").get();
        ASSERT_NE(pot, nullptr);
        EXPECT_EQ(pot->active_self(), weapon == 1) << "hung only over a gate whose record names it";
        if (weapon == 1) {
            const sc_katel* cauldron = pot->get_component<sc_katel>();
            EXPECT_EQ(cauldron->team, 0) << "the defenders', whatever the scene's copy says";
            EXPECT_EQ(cauldron->team_enemy, 1);
        }

        const sc_castle* castle = e.find("Castle")->get_component<sc_castle>();
        ASSERT_TRUE(castle->material_body && castle->material_roof);
        int dressed = 0;
        for (const ClassGSSiegeDefence& slot : game.game_setting.siege_defence) {
            const sc_siege* s = slot.siege.get();
            const sc_tower* t = s ? s->get_component<sc_tower>() : nullptr;
            // Defence slots may hold something other than a tower, or nothing. They are skipped,
            // and the count after the loop keeps the test from passing with no tower checked.
            if (!t) {
                continue;
            }
            EXPECT_EQ(s->team, 0);
            EXPECT_EQ(Drawn(t->body.get()), castle->material_body->color) << "the castle's wall on its body";
            EXPECT_EQ(Drawn(t->roof.get()), castle->material_roof->color) << "and its roof on the cap";
            EXPECT_TRUE(t->roof->enabled());
            // Compares the material object itself, where the checks above compare only colours.
            EXPECT_EQ(s->death_material, t->body->shared_material()) << "its debris in the same stone";
            dressed += 1;
        }
        EXPECT_EQ(dressed, 2) << "both castle towers";

        // Spawned defenders take the wall walk's points and hold them facing the field.
        int on_wall = 0;
        for (const engine::Handle<sc_man>& h : game.team[0].man) {
            const sc_man* m = h.get();
            if (!m || m->death) {
                continue;
            }
            const Vec3 at = m->transform().position();
            // Within half a unit of the wall's top and 1.5 of its line: y above 5.5 and z between
            // 8.5 and 11.5.
            const bool up = at.y > kWallTop - 0.5f && std::fabs(at.z - kWallZ) < 1.5f;
            on_wall += up;
            if (up && m->script_bot) {
                EXPECT_EQ(m->script_bot->doing, EnumBotDoing::tactic_defence);
            }
        }
        EXPECT_GE(on_wall, 3) << "the defenders stand on the wall";
    }
}

TEST(CastleSiege, TheRamIsCrewedAndStrikesTheGateTheTowersDropTheirBridgesOnTheWallAndTheOilFalls) {
    battle_testing::ForestField field = Siege("castle-storm", 1);
    ASSERT_NE(field.game, nullptr);
    engine::Engine& e = *field.e;
    sc_game& game = *field.game;
    // Two frames only, so that the gate's full health and the closed attack are recorded before
    // the storm gets going.
    e.step_frames(2, 1.0f / 60);
    sc_ram* ram = game.game_setting.ram.ram.get();
    ASSERT_NE(ram, nullptr) << "the attackers' ram stands at the slot's first point";
    sc_siege& engine_ = *ram->script_siege;
    EXPECT_EQ(engine_.team, 1);
    const sc_gate* gate = game.game_setting.gate.get();
    ASSERT_NE(gate, nullptr);
    const int gate_full = gate->health;
    std::vector<sc_siege_tower*> towers;
    for (const ClassGSSiegeTower& slot : game.game_setting.siege_towers) {
        ASSERT_TRUE(slot.tower) << "every slot gets a tower from the attackers' kit";
        towers.push_back(slot.tower.get());
    }
    ASSERT_EQ(towers.size(), 2u);
    const sc_fight* fight = game.scrip_fight.get();
    ASSERT_NE(fight, nullptr);
    EXPECT_FALSE(fight->can_attack);
    const sc_katel* cauldron = e.find("GateCauldron")->get_component<sc_katel>();

    // Minute and a half: the ram's crew boards and pushes it down its path to the
    // gate, where it strikes; the towers are pushed to the wall and open.
    bool crewed = false, struck_near = true, poured = false;
    float nearest = 1e9f;
    // Plays 6000 frames, 100 s, without stopping early. Crew and pouring are latched frame by
    // frame, since either may be over by the end.
    for (int frame = 0; frame < 60 * 100; ++frame) {
        e.step_frames(1, 1.0f / 60);
        crewed = crewed || engine_.controll_man;
        poured = poured || cauldron->fire;
        const Vec3 at = ram->transform().position();
        // The distance left to the wall line, keeping the smallest seen: a ram at z 4 is 6 away.
        nearest = std::min(nearest, kWallZ - at.z);
        // Tested on every frame while the gate stands damaged, so the ram must be within half a
        // unit of its stopping distance at the first blow and stay there until the gate falls.
        // After that its place no longer matters.
        if (!gate->death && gate->health < gate_full && kWallZ - at.z > engine_.stop_distance + 0.5f) {
            struck_near = false;  // a blow from afar
        }
    }
    EXPECT_TRUE(crewed) << "an attacker boards the ram";
    EXPECT_LT(nearest, engine_.stop_distance) << "the ram rolls up to the gate";
    EXPECT_LT(gate->health, gate_full) << "and strikes it";
    EXPECT_TRUE(struck_near);
    for (const sc_siege_tower* t : towers) {
        EXPECT_TRUE(t->open_platform) << "both towers reach the wall";
        const Vec3 at = t->transform().position();
        // The last target point is the end of the tower's path, and it must stand there almost
        // exactly.
        EXPECT_NEAR(at.z, t->target_point.back()->transform().position().z, 0.01f);
        // The angle is local to the tower, so its heading does not enter; one degree of slack is
        // allowed.
        EXPECT_NEAR(t->platform->transform().local_euler_angles().x, t->platform_angle_open, 1.0f)
            << "its bridge lies over the wall";
        EXPECT_TRUE(t->script_siege->unkillable);
    }
    // The same flag was false at the start, so it was raised during the storm.
    EXPECT_TRUE(fight->can_attack) << "the towers at the wall let the attackers storm";
    EXPECT_TRUE(poured) << "the crowd at the gate tips the cauldron";
}

}  // namespace
