// The map units, clans and businesses files on their own: references to map units
// that do not exist, clans the setting gives no relation, the building-count history,
// the rewrite of a battle's records, and new-campaign soldiers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "battle/scene/scene_scripts.h"
#include "map_slot.h"

namespace fs = std::filesystem;
using map_slot::MapScene;

namespace {

// Every scene of a test is built on the same directory, so what one scene saves a later one can
// load. In between, a test may edit the files on disk through Doc and Put.
class MapFiles : public ::testing::Test {
protected:
    fs::path dir = testing_support::fresh_temp_dir("mapfiles");

    void SaveNew(const std::function<void(MapScene&)>& play = {}) {
        MapScene s(dir);
        // The map units must exist before play runs, because the tests change them there. Save
        // comes last so that it writes those changes, and the scene is gone when SaveNew returns.
        s.info->CreateGlobalUnits();
        if (play) {
            play(s);
        }
        s.info->Save();
    }
    std::unique_ptr<MapScene> Load(bool old_type = false) {
        auto s = std::make_unique<MapScene>(dir);
        // The flag chooses between files and older keys, so it is set before CreateGlobalUnits
        // brings in the stored units.
        s->info->load_old_type = old_type;
        s->info->CreateGlobalUnits();
        return s;
    }
    std::unique_ptr<pugi::xml_document> Doc(const std::string& file) {
        const auto content = engine::read_file(dir / file);
        // The result is null when the file cannot be read.
        return content ? DecodeSaveDocument(*content) : nullptr;
    }
    void Put(const std::string& file, const pugi::xml_document& doc) {
        // A failed ASSERT returns from Put alone, not from the test that called it.
        ASSERT_TRUE(engine::write_file_atomic(dir / file, EncodeSaveDocument(doc)));
    }
};

TEST_F(MapFiles, ReferencesToMapUnitsThatDoNotExistAreDropped) {
    // The references are valid when saved and are spoiled afterwards in the documents, so the load
    // meets bad numbers in otherwise complete files.
    SaveNew([](MapScene& s) {
        ClassClanSquad q;
        q.target_index = 4;
        s.info->clan[1].clan_ai->squad.push_back(q);
        s.Build(5).status = EnumBuildStatus::Siege;
        s.Build(5).siege.unit = 2;
        s.Build(4).status = EnumBuildStatus::Attack;  // the attack reads its besieger too
        s.Build(4).siege.unit = 1;
    });
    auto units = Doc("SUNITS0.xml");
    pugi::xml_node army = units->child("root").child("cl_1").child("ut_0").child("u_0");
    // 999 and -5 test both ends of the range; a check of the upper end alone would let the
    // negative number through.
    army.attribute("sl").set_value(999);
    army.attribute("iu").set_value(-5);
    Put("SUNITS0.xml", *units);
    auto clans = Doc("SC0.xml");
    clans->child("root").child("cl_1").child("ai_0").attribute("i").set_value(6);
    Put("SC0.xml", *clans);
    auto business = Doc("SB0.xml");
    business->child("root").child("clb_2").child("u_0").attribute("su").set_value(-3);
    business->child("root").child("clb_1").child("u_0").attribute("su").set_value(6);
    Put("SB0.xml", *business);
    auto characters = Doc("SCH0.xml");
    characters->child("root").child("ui_2").attribute("bld").set_value(99);
    Put("SCH0.xml", *characters);

    // Clearing the log here makes sure that the messages checked below come from the load and not
    // from the save.
    engine::clear_log();
    auto s = Load();
    EXPECT_EQ(s->info->global_unit[1].start_loss, -1);
    EXPECT_EQ(s->info->global_unit[1].ignore_unit, -1);
    // Only the squad's target is dropped. The squad itself stays, with -1 for no target.
    ASSERT_EQ(s->info->clan[1].clan_ai->squad.size(), 1u);
    EXPECT_EQ(s->info->clan[1].clan_ai->squad[0].target_index, -1);
    EXPECT_EQ(s->Build(5).status, EnumBuildStatus::Normal);  // besieged by nobody
    EXPECT_EQ(s->Build(4).status, EnumBuildStatus::Normal);
    // A dropped besieger leaves 0 here, not the -1 of the army fields, so the number alone does
    // not show that there is no siege; the status does.
    EXPECT_EQ(s->Build(4).siege.unit, 0);
    EXPECT_EQ(s->info->unit_info[1].building, 1);  // a reference that exists stays
    EXPECT_EQ(s->info->unit_info[2].building, 0);  // its clan has no town to place it in
    EXPECT_TRUE(engine::log_contains("names map unit 999, which does not exist; dropped"));
    EXPECT_TRUE(engine::log_contains("names map unit -5, which does not exist; dropped"));
    EXPECT_TRUE(engine::log_contains("the squad's target names map unit 6"));
    EXPECT_TRUE(engine::log_contains("the besieger -3 is no map unit"));
    EXPECT_TRUE(engine::log_contains("the besieger 6 is no map unit"));
    EXPECT_TRUE(engine::log_contains("situation 2 names map unit 99, which does not exist"));
}

TEST_F(MapFiles, UnlistedClanPairHasNoRelationAndLeavesRecordZero) {
    SaveNew();
    auto s = Load();
    sc_info& info = *s->info;
    // This is a copy, not a reference, so it still holds the old values after the calls below.
    const ClassClanRespect first = info.current_mod.clan_respect[0];
    // Record 0 is a real record, the one for clans 0 and 1, so a pair without a relation is marked
    // with -1 and not with 0.
    EXPECT_EQ(info.clan[0].respect_clan[2], -1);
    EXPECT_EQ(info.clan[2].respect_clan[0], -1);
    EXPECT_EQ(info.clan[0].respect_clan[1], 0);
    EXPECT_FALSE(info.GetClanWar(0, 2));
    EXPECT_FALSE(info.GetClanUnion(0, 2));
    s->game->AddClanRespect(0, 2, -40);
    // A clan paired with itself has no record either. Like the pair before it, this call must not
    // fall through to record 0.
    s->game->AddClanRespect(2, 2, 15);
    EXPECT_EQ(info.current_mod.clan_respect[0].respect, first.respect);
    EXPECT_EQ(info.current_mod.clan_respect[0].state, first.state);
    info.Save();
    // The first scene is destroyed before another is built on the same directory, so the last
    // checks see only what Save wrote.
    s.reset();
    auto again = Load();
    EXPECT_EQ(again->info->current_mod.clan_respect[0].respect, first.respect);
    EXPECT_EQ(again->info->current_mod.clan_respect[0].state, first.state);
}

TEST_F(MapFiles, BuildingCountHistoryHoldsOnlyTheSamplesTaken) {
    for (const bool old_type : {false, true}) {
        SaveNew([&](MapScene& s) {
            s.info->load_old_type = old_type;
            // The histories have different lengths, two, five and none, so padding to a common
            // length or reading past the end would show.
            s.info->clan[1].stat_buildings = {3, 5};
            s.info->clan[2].stat_buildings = {1, 2, 3, 4, 5};
        });
        // Only the file form can be looked at as XML. Two samples give sb_0 and sb_1, and no sb_2
        // may follow.
        if (!old_type) {
            const pugi::xml_node cl = Doc("SC0.xml")->child("root").child("cl_1");
            EXPECT_TRUE(cl.child("sb_1"));
            EXPECT_FALSE(cl.child("sb_2"));
        }
        auto s = Load(old_type);
        // The inner parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        EXPECT_EQ(s->info->clan[1].stat_buildings, (std::vector<int>{3, 5})) << old_type;
        EXPECT_EQ(s->info->clan[2].stat_buildings, (std::vector<int>{1, 2, 3, 4, 5})) << old_type;
        EXPECT_TRUE(s->info->clan[0].stat_buildings.empty()) << old_type;
    }
}

TEST_F(MapFiles, BattleRewriteKeepsGroupsInOrderAndLeavesTheRestUnread) {
    ClassGlobalMapUnit army;
    SaveNew([&](MapScene& s) {
        ClassGlobalMapUnit& r = s.info->global_unit[2];  // commander and two groups of soldiers
        ASSERT_EQ(r.unit.size(), 3u);
        // The army is copied out because its scene is destroyed when SaveNew returns.
        army = r;
    });
    // The third group is copied before the erase, which moves it from place 2 to place 1.
    const ClassGlobalTypeUnit third = army.unit[2];
    army.unit.erase(army.unit.begin() + 1);  // the second group fell
    army.unit[1].count_alive = 1;
    army.start_loss = 3;
    {
        // No map units are created in this scene. The rewrite gets only the army passed to it, and
        // the inner block ends the scene before the file is read back.
        MapScene battle(dir, false);
        EXPECT_TRUE(battle.info->SaveFihtUnits({army}));
    }
    const pugi::xml_node u = Doc("SUNITS0.xml")->child("root").child("cl_1").child("ut_0").child("u_1");
    EXPECT_EQ(u.attribute("co").as_int(), 2);
    EXPECT_EQ(u.attribute("sl").as_int(), 3);
    EXPECT_EQ(u.child("s_1").attribute("ty").as_int(), third.type);
    EXPECT_EQ(u.child("s_1").attribute("al").as_int(), 1);
    // The rewrite lowers the count to 2 but leaves the old third element in place. The load must
    // go by the count, or the fallen group would return.
    EXPECT_TRUE(u.child("s_2"));
    auto s = Load();
    const ClassGlobalMapUnit& r = s->info->global_unit[2];
    ASSERT_EQ(r.unit.size(), 2u);
    EXPECT_TRUE(r.unit[0].lord);
    EXPECT_EQ(r.unit[1].type, third.type);
    EXPECT_EQ(r.unit[1].count_alive, 1);
    EXPECT_EQ(r.start_loss, 3);
}

TEST_F(MapFiles, GroupWithoutAliveOrLordMarkTakesItsDefaults) {
    SaveNew();
    auto units = Doc("SUNITS0.xml");
    pugi::xml_node u = units->child("root").child("cl_2").child("ut_0").child("u_0");
    u.child("s_1").remove_attribute("al");
    u.child("s_1").remove_attribute("l");
    u.child("s_0").remove_attribute("l");  // the commander's unit type is a character
    // Generated group sizes vary within a range, so the expected number is read from the file
    // itself.
    const int count = u.child("s_1").attribute("co").as_int();
    Put("SUNITS0.xml", *units);
    auto s = Load();
    const ClassGlobalMapUnit& r = s->info->global_unit[3];
    ASSERT_GE(r.unit.size(), 2u);
    EXPECT_TRUE(r.unit[0].lord);
    EXPECT_EQ(r.unit[0].type, r.commander.type);
    EXPECT_FALSE(r.unit[1].lord);
    // Without a living count the whole group counts as alive.
    EXPECT_EQ(r.unit[1].count_alive, count);
    EXPECT_EQ(r.unit[1].count, count);
}

TEST_F(MapFiles, NewCampaignSoldiersFollowTheComposition) {
    MapScene s(dir);
    s.info->CreateGlobalUnits();
    // Army 1 of clan 1: the foot composition of shares 60 and 40 over an army of 10 to 30.
    const ClassGlobalMapUnit& r = s.info->global_unit[2];
    ASSERT_EQ(r.unit.size(), 3u);
    EXPECT_TRUE(r.unit[0].lord);
    EXPECT_GE(r.unit[1].count, 8);
    EXPECT_LE(r.unit[1].count, 15);
    EXPECT_GE(r.unit[2].count, 5);
    EXPECT_LE(r.unit[2].count, 10);
    EXPECT_EQ(r.unit[1].count_alive, r.unit[1].count);
    // The player's clan gets its commander but no generated soldiers.
    ASSERT_EQ(s.info->global_unit[0].unit.size(), 1u);
    EXPECT_TRUE(s.info->global_unit[0].unit[0].lord);
    // Pick lists: each member's place as many times as its share.
    const std::vector<int>& pick = s.info->squad_type[0].squad[0].procent;
    // With shares of 60 and 40 the list has 100 places: 0 to 59 hold member 0 and 60 to 99 hold
    // member 1. The two checks below stand on either side of that border.
    ASSERT_EQ(pick.size(), 100u);
    EXPECT_EQ(pick[59], 0);
    EXPECT_EQ(pick[60], 1);
}

}  // namespace

namespace {

TEST_F(MapFiles, PlayerArmyKeepsHeroesFirstAndTheirPlaceInTheSquad) {
    MapScene s(dir);
    sc_info& info = *s.info;
    info.CreateGlobalUnits();
    ClassGlobalUnit& hero = info.clan[0].units[1];
    hero.hero = true;
    hero.character = true;
    hero.unit = 1;
    info.clan[0].units[2].unit = 2;  // a named character who is no hero
    info.current_mod.hero = {ClassUnitIndex{0, 1}, ClassUnitIndex{0, 2}};
    // Both statuses contradict the army on purpose: the hero marches with it but is marked as in
    // the tavern, and the other character is marked as in the squad. LoadPlayerUnits has to settle
    // both.
    info.unit_info[1].status = EnumUnitStatus::Таверна;
    info.unit_info[2].status = EnumUnitStatus::Отряд;
    ClassGlobalMapUnit& army = info.player_global_unit();
    ASSERT_EQ(&army, &info.global_unit[0]);
    ClassGlobalTypeUnit soldier = map_slot::Lord(1, 1);
    soldier.lord = false;
    ClassGlobalTypeUnit h = map_slot::Lord(0, 1);
    h.lord = false;
    // A hero is a single person, so the load must bring this 3 down to 1.
    h.count = 3;
    ClassGlobalTypeUnit other = map_slot::Lord(0, 2);
    other.lord = false;
    // The hero is added behind the commander and the soldier, so finding him at place 0 afterwards
    // proves that he was moved to the front.
    army.unit.push_back(soldier);
    army.unit.push_back(h);
    army.unit.push_back(other);
    info.LoadPlayerUnits();
    ASSERT_EQ(army.unit.size(), 3u);  // the character who may not serve left
    EXPECT_EQ(army.unit[0].type, 1);
    EXPECT_EQ(army.unit[0].count, 1);
    EXPECT_EQ(army.character_counts, 1);
    EXPECT_TRUE(army.unit[1].lord);
    EXPECT_EQ(info.unit_info[1].status, EnumUnitStatus::Отряд);
    EXPECT_EQ(info.unit_info[2].status, EnumUnitStatus::Таверна);  // not with the army: back to the tavern
}

}  // namespace

namespace {

TEST_F(MapFiles, ABuildingIsAsLargeAsThePointMarkerItStandsOn) {
    MapScene s(dir);
    // Only point 0 gets a marker, and it gets it before CreateGlobalUnits, which sets the sizes.
    // The radius 12.7 becomes a scale of 12.
    s.game->building_points[0]->add_component<sc_point_radius>().radius = 12.7f;
    s.info->CreateGlobalUnits();
    int marked = 0;
    for (const ClassGlobalMapUnit& r : s.info->global_unit) {
        if (r.type == 0) {
            continue;
        }
        // The point without a marker keeps the building's own size.
        EXPECT_EQ(r.scale, r.point == 0 ? 12 : 1) << r.point;
        marked += r.point == 0;
    }
    // Exactly one building stands on the marked point. Without this check the loop would also pass
    // if it had met no such building.
    EXPECT_EQ(marked, 1);
}

}  // namespace
