// The village and town levels from the game's own content: an open village where the
// fight starts at close quarters and a walled town whose gate closes its only way in;
// their landscape rows, where their armies stand, and campaign battles fought there by
// the computer to their end.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scenery/sc_ls_castle.h"
#include "battle/siege/sc_gate.h"
#include "battle/soldier/sc_man.h"
#include "battle_world.h"
#include "fight_to_end.h"
#include "campaign/sc_fight_info.h"
#include "engine/engine.h"
#include "engine/navigation.h"

namespace {

using engine::Vec3;

constexpr const char* kVillage = "FightVillageNew";
constexpr const char* kTown = "FightBigTownTower";
constexpr float kFrame = 1.0f / 60;

/// The armies of a campaign battle of `per_side` a side; side 0's first group is the
/// player's soldier alone, as the campaign's army list has it.
sc_fight_info& LevelFightInfo(engine::Engine& e, int per_side) {
    auto group = [](int clan, int count) {
        ClassGlobalTypeUnit g;
        g.clan = clan;
        g.type = 1;
        g.count = g.count_alive = count;
        return g;
    };
    engine::GameObject& record = e.create_object("FightInfo");
    sc_fight_info& info = record.add_component<sc_fight_info>();
    ClassGlobalMapUnit a, b;
    a.index = a.flag = 0;
    b.index = b.flag = 1;
    a.unit = {group(1, 1), group(1, per_side - 1)};
    b.unit = {group(2, per_side)};
    a.ColculateSolders();
    b.ColculateSolders();
    info.FU_0 = {a};
    info.FU_1 = {b};
    e.dont_destroy_on_load(&record);
    return info;
}

/// `scene` with a campaign battle of `per_side` a side; in the town the enemy holds the walls.
battle_testing::ForestField Level(const std::string& tag, const char* scene, int per_side) {
    return battle_testing::ForestField(
        tag,
        [per_side, scene](engine::Engine& e) {
            e.settings().set_int("game_mod", 0);
            e.settings().set_int("catapults_active", 1);  // the village has no room for them all the same
            sc_fight_info& info = LevelFightInfo(e, per_side);
            if (std::string(scene) == kTown) {
                info.team = 1;
                info.gate = 1;
            }
        },
        scene);
}

battle_testing::ForestField Village(const std::string& tag, int per_side) { return Level(tag, kVillage, per_side); }

using battle_testing::Outcome;

/// The battle reached its end with a result, both sides lost soldiers, and a second
/// run from the same seed ended the same way on the same frame.
void ExpectAWinnerAndTheSameTwice(const Outcome& first, const Outcome& second) {
    EXPECT_TRUE(first.over) << "no result after " << first.frames / 60 << " s";
    EXPECT_GT(first.Lost0(), 0u) << "side 0 lost nobody";
    EXPECT_GT(first.Lost1(), 0u) << "side 1 lost nobody";
    EXPECT_TRUE(first == second) << "frames " << first.frames << " and " << second.frames;
}

/// Every point the armies form at is on the walking mesh, and each pair of a combination
/// reaches the other (`connected`) or does not.
void ExpectSpawnPoints(engine::Engine& e, const sc_fight& fight, bool connected) {
    e.step_frames(2, kFrame);
    engine::Navigation& nav = e.service<engine::Navigation>();
    ASSERT_FALSE(fight.spawn_unit.empty());
    for (std::size_t i = 0; i < fight.spawn_unit.size(); ++i) {
        engine::GameObject* p = fight.spawn_unit[i].get();
        ASSERT_NE(p, nullptr) << "spawn point " << i;
        EXPECT_TRUE(nav.sample_position(p->transform().position(), 0.5f).has_value())
            << "spawn point " << i << " is off the mesh (inside a house?)";
    }
    for (const ClassInt& pair : fight.spawn_combination) {
        ASSERT_EQ(pair.value.size(), 2u);
        for (int k : pair.value) {
            ASSERT_GE(k, 0);
            ASSERT_LT(k, static_cast<int>(fight.spawn_unit.size()));
        }
        engine::NavPath path;
        nav.calculate_path(fight.spawn_unit[static_cast<std::size_t>(pair.value[0])]->transform().position(),
                           fight.spawn_unit[static_cast<std::size_t>(pair.value[1])]->transform().position(),
                           engine::kAllAreas, path);
        EXPECT_EQ(path.status() == engine::NavPathStatus::Complete, connected)
            << "points " << pair.value[0] << " and " << pair.value[1];
    }
}

TEST(VillageLevel, AnOpenVillageWhereTheFightStartsAtCloseQuarters) {
    battle_testing::ForestField field = Village("village-content", 10);
    ASSERT_NE(field.game, nullptr);
    engine::Engine& e = *field.e;
    sc_fight* fight = field.game->scrip_fight.get();
    ASSERT_NE(fight, nullptr);
    EXPECT_TRUE(fight->near_battle);
    EXPECT_FALSE(fight->castle);
    EXPECT_FALSE(fight->fight_time) << "no ready phase";
    EXPECT_FALSE(field.game->game_setting.catapults);
    EXPECT_EQ(field.game->game_setting.gate.get(), nullptr);
    engine::GameObject* village = e.find("Village").get();
    ASSERT_NE(village, nullptr);
    EXPECT_GE(village->child_count(), 20) << "houses, fences, hay and a well";

    ExpectSpawnPoints(e, *fight, true);
}

TEST(SettlementLevels, EveryLandscapeRowBuildsItsGroundAndSurroundings) {
    for (const auto& [scene, holder_name] : {std::pair{kVillage, "VillageLandscape"}, std::pair{kTown, "TownLandscape"}}) {
        SCOPED_TRACE(scene);
        battle_testing::ForestField field = Level(std::string("rows-") + scene, scene, 4);
        ASSERT_NE(field.game, nullptr);
        engine::Engine& e = *field.e;
        engine::GameObject* holder = e.find(holder_name).get();
        ASSERT_NE(holder, nullptr);
        sc_ls_castle* ls = holder->get_component<sc_ls_castle>();
        ASSERT_NE(ls, nullptr);
        ASSERT_EQ(ls->land_scape.size(), 11u);
        for (int row = 0; row < 11; ++row) {
            field.game->level_info.landscape = row;  // as the campaign's record hands it over
            e.step_frames(1, kFrame);
            EXPECT_EQ(ls->landscape_index, row);
            EXPECT_TRUE(ls->landscape) << "row " << row << " builds no surrounding terrain";
        }
    }
}

TEST(VillageLevel, ACampaignBattleIsFoughtInTheStreetsToAWinnerTheSameWayFromTheSameSeed) {
    Outcome first, second;
    for (Outcome* o : {&first, &second}) {
        battle_testing::ForestField field = Village("village-battle", 8);
        ASSERT_NE(field.game, nullptr);
        *o = battle_testing::FightToTheEnd(field, 60 * 60 * 10);
    }
    ExpectAWinnerAndTheSameTwice(first, second);
    EXPECT_TRUE(first.winner ? first.Lost1() == 8 : first.Lost0() == 8) << "the losers fell to the last man";
}

TEST(TownLevel, AWalledTownWhoseGateIsTheOnlyWayInUntilItFalls) {
    battle_testing::ForestField field = Level("town-content", kTown, 10);
    ASSERT_NE(field.game, nullptr);
    engine::Engine& e = *field.e;
    sc_fight* fight = field.game->scrip_fight.get();
    ASSERT_NE(fight, nullptr);
    EXPECT_TRUE(fight->castle);
    EXPECT_FALSE(fight->near_battle);
    EXPECT_EQ(fight->tactic_team, 1) << "the townsfolk defend";
    sc_gate* gate = field.game->game_setting.gate.get();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(fight->script_gate.get(), gate);
    EXPECT_EQ(gate->gate.size(), 2u);
    EXPECT_EQ(field.game->game_setting.siege_towers.size(), 2u);
    engine::GameObject* town = e.find("Town").get();
    ASSERT_NE(town, nullptr);
    EXPECT_GE(town->child_count(), 20) << "houses, the high tower and a fountain";
    ExpectSpawnPoints(e, *fight, false);
    gate->Damage(100000, Vec3(0), 0, nullptr);
    ASSERT_TRUE(gate->death);
    ExpectSpawnPoints(e, *fight, true);
}

TEST(TownLevel, OnceTheGateIsDownTheSidesMeetThroughTheGatewayAndFightInTheStreetsToAWinner) {
    Outcome first, second;
    for (Outcome* o : {&first, &second}) {
        battle_testing::ForestField field = Level("town-battle", kTown, 8);
        ASSERT_NE(field.game, nullptr);
        field.e->step_frames(30, kFrame);
        ASSERT_NE(field.game->game_setting.gate.get(), nullptr);
        field.game->game_setting.gate->Damage(100000, Vec3(0), 0, nullptr);
        *o = battle_testing::FightToTheEnd(field, 60 * 60 * 10);
    }
    ExpectAWinnerAndTheSameTwice(first, second);
}

}  // namespace
