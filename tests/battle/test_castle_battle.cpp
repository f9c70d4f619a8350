// The castle campaign battle from the game's own content: the gate of level 3 closes
// the gateway of the wall line, the attackers' catapult throws at it, and once it has
// fallen a path through the gateway reaches the castle's yard and the sides meet there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/sc_siege_tower.h"
#include "battle/soldier/sc_man.h"
#include "battle_world.h"
#include "fight_to_end.h"
#include "level_battle.h"
#include "campaign/sc_fight_info.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "siege_forest.h"

namespace {

using engine::Vec3;

constexpr float kWallZ = 10;         // the wall line and its gate
constexpr Vec3 kOutside{0, 0, -8};  // in front of the gate
constexpr Vec3 kYard{0, 0, 30};     // behind the wall

// `led`: the player leads the attack alone and the rest of his army are the computer's
// soldiers (every soldier of the army's first group is the player's own, who waits for orders).
battle_testing::ForestField Castle(const std::string& tag, bool led = false, int gate = 3) {
    return battle_testing::ForestField(
        tag,
        [led, gate](engine::Engine& e) {
            e.settings().set_int("game_mod", 0);
            e.settings().set_int("catapults_active", 1);
            sc_fight_info& info = battle_testing::SiegeFightInfo(e, 1);
            info.team = 1;  // the enemy holds the castle
            info.gate = gate;
            if (led) {
                std::vector<ClassGlobalTypeUnit>& groups = info.FU_0[0].unit;
                groups.insert(groups.begin(), groups[0]);
                groups[0].count = groups[0].count_alive = 1;
            }
        },
        "FightCastleNew");
}

engine::NavPathStatus PathThroughGateway(engine::Engine& e) {
    engine::NavPath path;
    e.service<engine::Navigation>().calculate_path(kOutside, kYard, engine::kAllAreas, path);
    return path.status();
}

TEST(CastleBattle, TheGateClosesTheGatewayUntilItFallsThenAPathReachesTheYard) {
    battle_testing::ForestField field = Castle("castle-gate");
    ASSERT_NE(field.game, nullptr);
    engine::Engine& e = *field.e;
    e.step_frames(3, 1.0f / 60);
    sc_gate* gate = field.game->game_setting.gate.get();
    ASSERT_NE(gate, nullptr);
    const sc_fight* fight = field.game->scrip_fight.get();
    ASSERT_NE(fight, nullptr);
    EXPECT_TRUE(fight->castle);
    EXPECT_EQ(fight->script_gate.get(), gate);
    EXPECT_EQ(gate->health_max, 6000);  // 2000 a gate level
    EXPECT_EQ(gate->team, 1);
    EXPECT_EQ(gate->gate.size(), 2u);
    EXPECT_EQ(gate->get_component<sc_gate_network>(), nullptr) << "offline the gate streams nothing";
    ASSERT_EQ(field.game->unit.size(), 1u);
    EXPECT_EQ(field.game->unit[0].get(), gate);

    EXPECT_NE(PathThroughGateway(e), engine::NavPathStatus::Complete) << "the wall line has a way round";
    const engine::Handle<engine::GameObject> object = gate->object().handle();
    gate->Damage(10000, Vec3(0), 0, nullptr);
    ASSERT_TRUE(gate->death);
    EXPECT_EQ(e.service<engine::Audio>().count(engine::SoundEvent::Kind::Play, "sounds/gate_crash"), 2)
        << "a crash for each leaf";
    EXPECT_TRUE(fight->can_attack);
    e.step_frames(2, 1.0f / 60);
    EXPECT_EQ(PathThroughGateway(e), engine::NavPathStatus::Complete);
    e.step_frames(6 * 60, 1.0f / 60);
    EXPECT_FALSE(object) << "the fallen gate's object goes 5 s later";
    EXPECT_EQ(PathThroughGateway(e), engine::NavPathStatus::Complete);
}

TEST(CastleBattle, TheAttackersCatapultThrowsStonesThatBreakTheGate) {
    battle_testing::ForestField field = Castle("castle-catapult");
    ASSERT_NE(field.game, nullptr);
    engine::Engine& e = *field.e;
    sc_game& game = *field.game;
    for (int i = 0; i < 60 * 30 && game.siege.empty(); ++i) {
        e.step_frames(1, 1.0f / 60);
    }
    ASSERT_EQ(game.siege.size(), 1u) << "the attackers' catapult";
    sc_siege* catapult = game.siege[0].get();
    ASSERT_NE(catapult, nullptr);
    EXPECT_EQ(catapult->team, 0);
    sc_gate* gate = game.game_setting.gate.get();
    ASSERT_NE(gate, nullptr);
    const int full = gate->health;
    // Face the gate from 40 m and throw without spread until it falls.
    catapult->transform().set_position({0, 0, -30});
    catapult->transform().look_at({0, 0, 10});
    catapult->accuracy = 0;
    catapult->reload_timer_max = 1;
    catapult->projectile_count = 100;
    const Vec3 aim = gate->center_point ? gate->center_point->transform().position() : gate->transform().position();
    catapult->target_point->transform().set_position(aim);
    int shots = 0;
    for (int s = 0; s < 90 * 60 && !gate->death; ++s) {
        if (catapult->condition == sc_siege::EnumCondition::idle) {
            catapult->Fire();
            ++shots;
        }
        e.step_frames(1, 1.0f / 60);
    }
    EXPECT_LT(gate->health, full) << shots << " shots";
    EXPECT_TRUE(gate->death) << shots << " shots left " << gate->health << " of " << full;
}

// Soldiers on the far side of the wall line from their own: defenders outside, attackers in the yard.
int Crossed(const sc_game& game) {
    int n = 0;
    for (const auto& h : game.man) {
        const sc_man* m = h.get();
        if (m && !m->death) {
            const float z = m->transform().position().z;
            n += (m->team == 0 && z > kWallZ + 2) || (m->team == 1 && z < kWallZ - 2);
        }
    }
    return n;
}

// Steps up to a minute of battle until somebody stands across the wall line.
int CrossedWithinAMinute(engine::Engine& e, sc_game& game) {
    int crossed = 0;
    for (int s = 0; s < 60 && crossed == 0; ++s) {
        e.step_frames(60, 1.0f / 60);
        crossed = Crossed(game);
    }
    return crossed;
}

// The defenders hold the wall walk and the yard, the attackers wait before the wall;
// once the gate is down the attackers storm through the gateway.
TEST(CastleBattle, WhileTheGateStandsNobodyCrossesTheWallLineOnceItFallsTheSidesMeetThroughTheGateway) {
    battle_testing::ForestField field = Castle("castle-storm", true);
    ASSERT_NE(field.game, nullptr);
    engine::Engine& e = *field.e;
    sc_game& game = *field.game;
    sc_fight* fight = game.scrip_fight.get();
    ASSERT_NE(fight, nullptr);
    e.step_frames(60, 1.0f / 60);
    fight->ReadyToFight();  // the defenders come
    int crossed = 0;
    for (int s = 0; s < 20; ++s) {
        e.step_frames(60, 1.0f / 60);
        crossed = std::max(crossed, Crossed(game));
    }
    EXPECT_EQ(crossed, 0) << "the closed gate holds the wall line";
    EXPECT_GT(game.man.size(), 15u) << "both sides are on the field";
    game.game_setting.gate->Damage(100000, Vec3(0), 0, nullptr);
    EXPECT_GT(CrossedWithinAMinute(e, game), 0) << "nobody went through the open gateway in a minute";
}

// A castle of gate level 0 has no gate: the gateway stands open from the start and the
// attackers come through it without waiting for anything to fall.
TEST(CastleBattle, ACastleWithoutAGateLetsTheAttackersStraightIn) {
    battle_testing::ForestField field = Castle("castle-no-gate", true, 0);
    ASSERT_NE(field.game, nullptr);
    engine::Engine& e = *field.e;
    sc_game& game = *field.game;
    sc_fight* fight = game.scrip_fight.get();
    ASSERT_NE(fight, nullptr);
    e.step_frames(3, 1.0f / 60);
    sc_gate* gate = game.game_setting.gate.get();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->health_max, 0);
    EXPECT_FALSE(gate->object().active_self()) << "no gate stands in the gateway";
    EXPECT_TRUE(fight->can_attack);
    EXPECT_TRUE(game.unit.empty()) << "nothing to aim the engines at";
    e.step_frames(2, 1.0f / 60);
    EXPECT_EQ(PathThroughGateway(e), engine::NavPathStatus::Complete);

    e.step_frames(60, 1.0f / 60);
    fight->ReadyToFight();
    EXPECT_GT(CrossedWithinAMinute(e, game), 0) << "nobody went through the open gateway in a minute";
}

// A campaign siege with small armies, the player alone in his army's first group: the
// attackers bring a covered ram and two siege towers, the castle's record may hang the
// cauldron over its gate.
struct SiegeCase {
    const char* name;
    int gate;          // the gate's level: 2000 hit points each
    int gate_weapon;   // 1: the oil cauldron
    bool player_attacks;
};

battle_testing::ForestField CampaignSiege(const std::string& tag, const SiegeCase& c) {
    return battle_testing::ForestField(
        tag,
        [c](engine::Engine& e) {
            e.settings().set_int("game_mod", 0);
            e.settings().set_int("rams_active", 1);
            e.settings().set_int("towers_active", 1);
            engine::GameObject& record = e.create_object("FightInfo");
            sc_fight_info& info = record.add_component<sc_fight_info>();
            info.team = c.player_attacks ? 1 : 0;  // the side holding the castle
            info.gate = c.gate;
            info.gate_weapon = c.gate_weapon;
            info.FU_0 = {battle_testing::LevelArmy(1, 8, true)};
            info.FU_1 = {battle_testing::LevelArmy(2, 8, false)};
            const int attackers = c.player_attacks ? 0 : 1;
            info.team_set.resize(2);
            ClassInventoryItem ram, tower;
            ram.index = 85;
            tower.index = 86;
            ram.condition = ram.health = tower.condition = tower.health = 100;
            info.team_set[static_cast<std::size_t>(attackers)].siege_ram2 = {ram};
            info.team_set[static_cast<std::size_t>(attackers)].siege_tower = {tower, tower};
            info.tower = {3, 3};
            e.dont_destroy_on_load(&record);
        },
        "FightCastleNew");
}

class CampaignSiegeToTheEnd : public ::testing::TestWithParam<SiegeCase> {};

// Breaking in is the engines' part (the siege tests); here the gate is down from the
// start and the sides fight it out in the yard and on the walls.
TEST_P(CampaignSiegeToTheEnd, OnceTheGateIsDownItIsFoughtToAWinnerTheSameWayFromTheSameSeed) {
    const SiegeCase& c = GetParam();
    battle_testing::Outcome first, second;
    for (battle_testing::Outcome* o : {&first, &second}) {
        battle_testing::ForestField field = CampaignSiege("castle-end", c);
        ASSERT_NE(field.game, nullptr);
        field.e->step_frames(60, 1.0f / 60);
        ASSERT_NE(field.game->game_setting.gate.get(), nullptr);
        field.game->game_setting.gate->Damage(100000, Vec3(0), 0, nullptr);
        *o = battle_testing::FightToTheEnd(field, 60 * 60 * 10);
    }
    EXPECT_TRUE(first.over) << "no result after " << first.frames / 60 << " s";
    EXPECT_TRUE(first.winner ? first.Lost1() == 8 : first.Lost0() == 8) << "the losers fell to the last man";
    EXPECT_TRUE(first == second) << "frames " << first.frames << " and " << second.frames;
}

// Up an arrived tower: from before the wall a path climbs the slot's inner stair over
// the bridge to the wall walk and down into the yard, only once that tower has opened;
// the stair's body stands then (a soldier walks on it) and goes when the tower is readied.
TEST(CastleBattle, AnArrivedTowerIsAWayOverTheWallAndNoneBefore) {
    battle_testing::ForestField field = CampaignSiege("castle-climb", SiegeCase{"climb", 3, 0, true});
    ASSERT_NE(field.game, nullptr);
    engine::Engine& e = *field.e;
    e.step_frames(3, 1.0f / 60);
    engine::Navigation& nav = e.service<engine::Navigation>();
    const auto reaches_yard = [&](Vec3 from) {
        engine::NavPath path;
        nav.calculate_path(from, kYard, engine::kAllAreas, path);
        return path.status() == engine::NavPathStatus::Complete;
    };
    const auto& slots = field.game->game_setting.siege_towers;
    ASSERT_EQ(slots.size(), 2u);
    for (const ClassGSSiegeTower& slot : slots) {
        sc_siege_tower* tower = slot.tower.get();
        ASSERT_NE(tower, nullptr);
        ASSERT_FALSE(slot.point.empty());
        const Vec3 before = slot.point.front()->transform().position() + Vec3(0, 0, 18);  // on its way to the wall
        engine::GameObject* climb = slot.stop_ob->object().parent()->find_child("climb");
        ASSERT_NE(climb, nullptr);
        SCOPED_TRACE(climb->path());
        EXPECT_FALSE(reaches_yard(before)) << "the gate stands and the tower has not come";
        EXPECT_FALSE(climb->active_self());
        tower->OpenPlatform();
        e.step_frames(2, 1.0f / 60);
        EXPECT_TRUE(reaches_yard(before)) << "over the tower's bridge";
        EXPECT_TRUE(climb->active_self());
        const Vec3 mid = climb->transform().position();
        const auto hit = e.service<engine::PhysicsWorld>().raycast(mid + Vec3(0, 5, 0), Vec3(0, -1, 0), 10);
        ASSERT_TRUE(hit.has_value());
        EXPECT_GT(hit->point.y, 2.5f) << "the stair's body stands to walk on";
        tower->Restart();
        e.step_frames(2, 1.0f / 60);
        EXPECT_FALSE(climb->active_self());
        slot.stop_ob->set_enabled(true);  // closed again, so the next slot shows only its own way
        e.step_frames(2, 1.0f / 60);
    }
}

class CampaignSiegeThroughTheGate : public ::testing::TestWithParam<SiegeCase> {};

// Nothing forced: the attackers' ram must break the gate or their towers reach the wall,
// and the side that loses falls to the last man within ten minutes — before, the towers'
// boards waited for ever on towers nobody pushed, and the wall walk had no way up.
TEST_P(CampaignSiegeThroughTheGate, TheEnginesOpenTheCastleAndItIsFoughtToAWinnerTheSameWayFromTheSameSeed) {
    const SiegeCase& c = GetParam();
    battle_testing::Outcome first, second;
    bool opened = false;
    for (battle_testing::Outcome* o : {&first, &second}) {
        battle_testing::ForestField field = CampaignSiege("castle-gate-stands", c);
        ASSERT_NE(field.game, nullptr);
        field.e->step_frames(60, 1.0f / 60);
        const sc_gate* gate = field.game->game_setting.gate.get();
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->health, 2000 * c.gate) << "the gate stands at the start";
        EXPECT_FALSE(field.game->scrip_fight->can_attack);
        *o = battle_testing::FightToTheEnd(field, 60 * 60 * 10);
        opened = field.game->scrip_fight->can_attack;
    }
    EXPECT_TRUE(opened) << "the gate fell or a bridge dropped";
    EXPECT_TRUE(first.over) << "no result after " << first.frames / 60 << " s";
    EXPECT_TRUE(first.winner ? first.Lost1() == 8 : first.Lost0() == 8) << "the losers fell to the last man";
    EXPECT_TRUE(first == second) << "frames " << first.frames << " and " << second.frames;
}

INSTANTIATE_TEST_SUITE_P(
    CastleBattle, CampaignSiegeThroughTheGate,
    ::testing::Values(SiegeCase{"storm_gate_3", 3, 0, true}, SiegeCase{"hold_gate_1_with_the_cauldron", 1, 1, false}),
    [](const ::testing::TestParamInfo<SiegeCase>& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(
    CastleBattle, CampaignSiegeToTheEnd,
    ::testing::Values(SiegeCase{"storm_gate_1", 1, 0, true}, SiegeCase{"hold_gate_3_with_the_cauldron", 3, 1, false}),
    [](const ::testing::TestParamInfo<SiegeCase>& p) { return std::string(p.param.name); });

}  // namespace
