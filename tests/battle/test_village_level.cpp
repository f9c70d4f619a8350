// The village level from the game's own content: an open village where the fight starts
// at close quarters, its landscape rows, where its armies stand, and a campaign battle
// fought there by the computer to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scenery/sc_ls_castle.h"
#include "battle/soldier/sc_man.h"
#include "battle_world.h"
#include "campaign/sc_fight_info.h"
#include "engine/engine.h"
#include "engine/navigation.h"

namespace {

using engine::Vec3;

constexpr const char* kVillage = "FightVillageNew";
// Simulated seconds per step. The tests pass this fixed value instead of measured time, so a run
// doesn't depend on how fast the machine is, and 60 steps make one second of battle.
constexpr float kFrame = 1.0f / 60;

/// The armies of a campaign battle of `per_side` a side; side 0's first group is the
/// player's soldier alone, as the campaign's army list has it.
void VillageFightInfo(engine::Engine& e, int per_side) {
    // Sets count and count_alive to the same number, so each group enters the battle without
    // earlier losses.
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
    // The lone soldier is taken out of side 0's total, so the sides stay equal: with per_side 10,
    // side 0 is 1 + 9 and side 1 is 10. per_side must be at least 2, or the second group is empty.
    a.unit = {group(1, 1), group(1, per_side - 1)};
    b.unit = {group(2, per_side)};
    // Must run before the assignments to FU_0 and FU_1 below: those store copies, so a later call
    // on a or b would not reach the record.
    a.ColculateSolders();
    b.ColculateSolders();
    info.FU_0 = {a};
    info.FU_1 = {b};
    // Keeps the record alive across a scene load, which would otherwise destroy it along with the
    // old scene.
    e.dont_destroy_on_load(&record);
}

battle_testing::ForestField Village(const std::string& tag, int per_side) {
    return battle_testing::ForestField(
        tag,
        [per_side](engine::Engine& e) {
            e.settings().set_int("game_mod", 0);
            e.settings().set_int("catapults_active", 1);  // the village has no room for them all the same
            VillageFightInfo(e, per_side);
        },
        kVillage);
}

// The defaults describe a battle that never ran, which is what FightToTheEnd returns when there is
// no game or fight.
struct Outcome {
    bool over = false, winner = false;
    std::size_t killed0 = 0, killed1 = 0, wounded0 = 0, wounded1 = 0;
    int frames = 0;
};

// Steps one frame at a time until the fight raises restart or frame_limit is reached, then copies
// the result out, so the Outcome stays usable after the field is destroyed.
Outcome FightToTheEnd(battle_testing::ForestField& field, int frame_limit) {
    Outcome o;
    sc_fight* fight = field.game ? field.game->scrip_fight.get() : nullptr;
    if (!fight) {
        return o;
    }
    while (!fight->restart && o.frames < frame_limit) {
        field.e->step_frames(1, kFrame);
        ++o.frames;
    }
    // Read from the flag, not from the frame count: a fight that ends exactly on the last allowed
    // frame still counts as over.
    o.over = fight->restart;
    o.winner = fight->winner;
    o.killed0 = fight->unit_loss.unit_0.size();
    o.killed1 = fight->unit_loss.unit_1.size();
    o.wounded0 = fight->unit_loss.wounded_unit_0.size();
    o.wounded1 = fight->unit_loss.wounded_unit_1.size();
    return o;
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

    // Every point the armies form at is on the walking mesh, and each pair of a
    // combination reaches the other through the streets.
    e.step_frames(2, kFrame);
    engine::Navigation& nav = e.service<engine::Navigation>();
    ASSERT_FALSE(fight->spawn_unit.empty());
    for (std::size_t i = 0; i < fight->spawn_unit.size(); ++i) {
        engine::GameObject* p = fight->spawn_unit[i].get();
        ASSERT_NE(p, nullptr) << "spawn point " << i;
        // The 0.5 is the search distance, so a point slightly off the mesh surface passes, while
        // one with no mesh within half a unit gives an empty result.
        const auto hit = nav.sample_position(p->transform().position(), 0.5f);
        EXPECT_TRUE(hit.has_value()) << "spawn point " << i << " is off the mesh (inside a house?)";
    }
    for (const ClassInt& pair : fight->spawn_combination) {
        // The size and range checks are assertions because the values index spawn_unit below; a
        // bad one must end the test before it is used.
        ASSERT_EQ(pair.value.size(), 2u);
        for (int k : pair.value) {
            ASSERT_GE(k, 0);
            ASSERT_LT(k, static_cast<int>(fight->spawn_unit.size()));
        }
        engine::NavPath path;
        nav.calculate_path(fight->spawn_unit[static_cast<std::size_t>(pair.value[0])]->transform().position(),
                           fight->spawn_unit[static_cast<std::size_t>(pair.value[1])]->transform().position(),
                           engine::kAllAreas, path);
        // Complete is required because a path can also stop short of its goal, which would leave
        // the two groups unable to meet.
        EXPECT_EQ(path.status(), engine::NavPathStatus::Complete) << pair.value[0] << " to " << pair.value[1];
    }
}

TEST(VillageLevel, EveryLandscapeRowBuildsItsGroundAndSurroundings) {
    battle_testing::ForestField field = Village("village-rows", 4);
    ASSERT_NE(field.game, nullptr);
    engine::Engine& e = *field.e;
    engine::GameObject* holder = e.find("VillageLandscape").get();
    ASSERT_NE(holder, nullptr);
    sc_ls_castle* ls = holder->get_component<sc_ls_castle>();
    ASSERT_NE(ls, nullptr);
    // Fixes the table size that the loop below relies on, rows 0 to 10.
    ASSERT_EQ(ls->land_scape.size(), 11u);
    for (int row = 0; row < 11; ++row) {
        // The row is changed in the running level, and the single step after it is all the time
        // the landscape gets to follow, so every row is tried in the same world.
        field.game->level_info.landscape = row;  // as the campaign's record hands it over
        e.step_frames(1, kFrame);
        EXPECT_EQ(ls->landscape_index, row);
        EXPECT_TRUE(ls->landscape) << "row " << row << " builds no surrounding terrain";
    }
}

TEST(VillageLevel, ACampaignBattleIsFoughtToItsEndAndTheSameSeedGivesTheSameEnd) {
    Outcome first, second;
    for (Outcome* o : {&first, &second}) {
        // Built inside the loop, so the first world is gone before the second starts and both runs
        // begin from the same setup. The limit of 60 * 60 * 10 = 36000 frames is ten simulated
        // minutes.
        battle_testing::ForestField field = Village("village-battle", 8);
        ASSERT_NE(field.game, nullptr);
        *o = FightToTheEnd(field, 60 * 60 * 10);
    }
    // Asserted before the comparisons: two runs cut off at the limit would both report 36000
    // frames and could agree without any battle having ended.
    ASSERT_TRUE(first.over) << "no end after " << first.frames << " frames";
    EXPECT_GT(first.killed0 + first.wounded0 + first.killed1 + first.wounded1, 0u);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.winner, second.winner);
    EXPECT_EQ(first.killed0, second.killed0);
    EXPECT_EQ(first.killed1, second.killed1);
    EXPECT_EQ(first.wounded0, second.wounded0);
    EXPECT_EQ(first.wounded1, second.wounded1);
}

}  // namespace
