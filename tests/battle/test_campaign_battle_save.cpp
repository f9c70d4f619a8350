// The campaign battle's result saved back into the slot: the next map start reads the
// same army counts the battle left, and a save stopped at any of its writes leaves the
// slot as it was before the battle or as the battle left it, never a mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/scene/sc_fight.h"
#include "battle_world.h"
#include "campaign/sc_fight_info.h"
#include "data/sc_info.h"
#include "save/map_slot.h"
#include "save/save_file.h"
#include "support/world.h"

namespace {

namespace fs = std::filesystem;
using map_slot::MapScene;
using battle_testing::Group;

std::unique_ptr<MapScene> LoadMap(const fs::path& dir) {
    auto s = std::make_unique<MapScene>(dir);
    if (s->settings().get_int("0save") == 1) {
        s->info->CreateGlobalUnits();
    }
    return s;
}

// Each soldier group by what a save keeps of it, the commander's left out (a load
// counts him afresh from the catalogue).
std::string Counts(const ClassGlobalMapUnit& a) {
    std::string s = "army " + std::to_string(a.index) + " defeat " + std::to_string(a.start_loss) + ":";
    for (const ClassGlobalTypeUnit& g : a.unit) {
        if (!g.lord) {
            s += " " + std::to_string(g.clan) + "/" + std::to_string(g.type) + " " + std::to_string(g.count) + "/" +
                 std::to_string(g.count_alive) + " xp " + std::to_string(g.experience);
        }
    }
    return s;
}

// A campaign whose player (army 0) leads 12 soldiers against army 1 of the clan at war
// with 4 and 5 soldiers, saved once; the two armies as the map handed them to the battle.
struct SavedCampaign {
    fs::path dir = testing_support::fresh_temp_dir("fight-save");
    ClassGlobalMapUnit player, enemy;

    SavedCampaign() {
        {
            MapScene map(dir);
            map.info->CreateGlobalUnits();
            for (int a : {0, 1}) {  // each army keeps its lord alone
                std::erase_if(map.info->global_unit[static_cast<std::size_t>(a)].unit,
                              [](const ClassGlobalTypeUnit& g) { return !g.lord; });
            }
            map.info->global_unit[0].unit.push_back(Group(0, 1, 12));
            map.info->global_unit[1].unit.push_back(Group(1, 1, 4));
            map.info->global_unit[1].unit.push_back(Group(1, 0, 5));
            map.info->Save();
        }
        auto map = LoadMap(dir);
        player = map->info->global_unit[0];
        enemy = map->info->global_unit[1];
    }
};

// The battle scene over the slot: its campaign data, "FightInfo" with both armies and "Fight".
struct Battle {
    MapScene scene;
    sc_fight_info* record = nullptr;
    sc_fight* fight = nullptr;

    Battle(const SavedCampaign& c) : scene(c.dir, false, true) {
        scene.world.step();
        record = &scene.world->create_object("FightInfo").add_component<sc_fight_info>();
        record->FU_0 = {c.player};
        record->FU_1 = {c.enemy};
        fight = &scene.world->create_object("Fight").add_component<sc_fight>();
        fight->CalculateUnits();  // the counts the armies brought
    }

    /// `n` soldiers of group `group` of side `side`'s first army fall.
    void Fall(int side, int group, int n) {
        std::vector<ClassGlobalMapUnit>& armies = side == 0 ? record->FU_0 : record->FU_1;
        const ClassGlobalTypeUnit& g = armies[0].unit[static_cast<std::size_t>(group)];
        ClassFU fu;
        fu.unit = scene.info->clan[static_cast<std::size_t>(g.clan)].units[static_cast<std::size_t>(g.type)];
        fu.side = fu.team = side;
        fu.army = 0;
        fu.group = group;
        for (int i = 0; i < n; ++i) {
            fight->DeathUnit(fu);
        }
    }

    int GroupOf(int side, int type) const {
        const std::vector<ClassGlobalMapUnit>& armies = side == 0 ? record->FU_0 : record->FU_1;
        const auto& u = armies[0].unit;
        const auto it = std::find_if(u.begin(), u.end(), [&](const ClassGlobalTypeUnit& g) { return !g.lord && g.type == type; });
        EXPECT_NE(it, u.end()) << "no group of type " << type;
        return static_cast<int>(it - u.begin());
    }
};

TEST(CampaignBattleSave, TheMapReadsTheCountsTheBattleLeftAndAKillAtAnyWriteLeavesOneWhole) {
    SavedCampaign c;
    const std::string before = map_slot::Summary(*LoadMap(c.dir));
    std::string expected_player, expected_enemy;
    std::vector<std::string> steps;
    const fs::path snapshots = testing_support::fresh_temp_dir("fight-kill");
    {
        Battle b(c);
        b.Fall(0, b.GroupOf(0, 1), 5);  // some of the player's soldiers fall
        b.Fall(1, b.GroupOf(1, 1), 4);  // the whole enemy falls
        b.Fall(1, b.GroupOf(1, 0), 5);
        for (std::size_t g = 0; g < b.record->FU_1[0].unit.size(); ++g) {
            if (b.record->FU_1[0].unit[g].lord) {  // and its lord
                b.Fall(1, static_cast<int>(g), b.record->FU_1[0].unit[g].count_alive);
            }
        }
        ClassFU veteran;
        veteran.side = veteran.team = 0;
        veteran.army = 0;
        veteran.group = b.GroupOf(0, 1);
        b.fight->AddExperience(veteran, 40);
        b.fight->CalculateLoss();
        map_slot::SnapshotEachWrite(c.dir, steps, snapshots);
        b.fight->SaveUnits();
        SetSaveWriteFault({});
        EXPECT_TRUE(b.record->booty.active) << "the whole enemy fell";
        EXPECT_EQ(b.record->FU_1[0].start_loss, c.player.index) << "the wiped army is defeated by the player's";
        expected_player = Counts(b.record->FU_0[0]);
        expected_enemy = Counts(b.record->FU_1[0]);
    }
    std::string after;
    {
        auto map = LoadMap(c.dir);
        after = map_slot::Summary(*map);
        EXPECT_EQ(Counts(map->info->global_unit[0]), expected_player);
        EXPECT_EQ(Counts(map->info->global_unit[1]), expected_enemy);
    }
    ASSERT_NE(before, after);
    const auto marker = std::find(steps.begin(), steps.end(), CommitMarkerName(0));
    ASSERT_NE(marker, steps.end()) << "the battle's result is one commit of the slot";
    const std::size_t commit = static_cast<std::size_t>(marker - steps.begin());
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const std::string got = map_slot::Summary(*LoadMap(snapshots / std::to_string(k)));
        EXPECT_TRUE(got == before || got == after) << "stopped at " << steps[k];
        EXPECT_EQ(got == after, k > commit) << "stopped at " << steps[k];
    }
}

}  // namespace
