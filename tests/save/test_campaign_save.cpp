// The whole campaign through a save and a load: the same world comes back, a save
// stopped at any of its steps leaves the former or the new slot and never a mix, and
// the partial saves of other scenes write only what those scenes read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map_slot.h"
#include "save/sc_info_simple.h"

namespace fs = std::filesystem;
using map_slot::MapScene;
using map_slot::Summary;

namespace {

class CampaignSave : public ::testing::Test {
protected:
    fs::path dir = testing_support::fresh_temp_dir("campaign");

    void TearDown() override { SetSaveWriteFault({}); }

    /// Lets every write through, first copying the slot folder as it stands to
    /// snapshots/N and naming the file in steps[N]: a kill at each step.
    void SnapshotEachWrite(std::vector<std::string>& steps, const fs::path& snapshots) {
        map_slot::SnapshotEachWrite(dir, steps, snapshots);
    }

    /// A new campaign started and saved once: slot 0 then holds a campaign.
    std::unique_ptr<MapScene> NewCampaign() {
        auto s = std::make_unique<MapScene>(dir);
        s->info->CreateGlobalUnits();
        sc_global_game& g = *s->game;
        g.time.hour = 9;
        g.time.day = 4;
        s->info->Save();
        EXPECT_EQ(s->settings().get_int("0save"), 1);
        return s;
    }

    /// A map scene over `data` that loads the saved world as a map start does.
    static std::unique_ptr<MapScene> Load(const fs::path& data) {
        auto s = std::make_unique<MapScene>(data);
        if (s->settings().get_int("0save") == 1) {
            s->info->CreateGlobalUnits();
        }
        return s;
    }

    /// A new campaign changed by `change` and saved by `save` with a kill at each step
    /// of the save: every stop leaves the former slot up to the rename of the commit
    /// marker and the new one from then on, never a mix. The step of the marker.
    std::size_t StoppedAtEachStep(const std::function<void(MapScene&)>& change,
                                  const std::function<void(MapScene&)>& save) {
        std::string before;
        std::string after;
        std::vector<std::string> steps;
        const fs::path snapshots = testing_support::fresh_temp_dir("kill");
        {
            auto s = NewCampaign();
            before = Summary(*s);
            change(*s);
            // A kill at a step leaves the folder as it stands when the step is reached.
            SnapshotEachWrite(steps, snapshots);
            save(*s);
            SetSaveWriteFault({});
            after = Summary(*s);
        }
        EXPECT_NE(before, after);
        const auto marker = std::find(steps.begin(), steps.end(), CommitMarkerName(0));
        EXPECT_NE(marker, steps.end()) << "the save is a commit of the slot";
        const std::size_t commit = static_cast<std::size_t>(marker - steps.begin());
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const std::string got = Summary(*Load(snapshots / std::to_string(k)));
            EXPECT_TRUE(got == before || got == after) << "stopped at " << steps[k];
            EXPECT_EQ(got == after, k > commit) << "stopped at " << steps[k];
        }
        EXPECT_EQ(Summary(*Load(dir)), after);
        return commit;
    }

    /// Changes every kind of state a save keeps.
    /// The older keys keep no army's towers and no AI squad.
    static void Play(MapScene& s, bool keys = false) {
        sc_info& info = *s.info;
        info.AddMoney(1234);
        info.dept = -50;
        s.Object(1).transform().set_position({12.5f, 0.25f, -7.75f});
        s.Object(3).transform().set_position({-3.5f, 0, 8});
        ClassGlobalMapUnit& enemy = info.global_unit[1];
        enemy.unit.back().count = 3;
        enemy.unit.back().count_alive = 2;
        enemy.unit.back().experience = 40;
        enemy.recruit = 1;
        enemy.ignore_unit = 3;
        if (!keys) {
            enemy.tower = {1, 0, 2, 0};
        }
        info.global_unit[0].unit.push_back(map_slot::Lord(1, 1));
        info.global_unit[0].unit.back().lord = false;
        info.global_unit[0].unit.back().count = 7;
        info.clan[1].war_time = 4;
        info.clan[2].tribute = 20;  // clan 1 is at war with the player: its tributes go at load
        info.clan[2].tribute_my = 10;
        info.clan[2].stat_buildings = {3, 5};
        ClassClanSquad q;
        q.doing = sc_global_move::EnumDoing::siege;
        q.lords_count = 50;
        q.target_index = 5;
        q.timer = 7;
        q.target_position = {1.5f, 0, -2.25f};
        if (!keys) {
            info.clan[1].clan_ai->squad.push_back(q);
        }
        info.current_mod.clan_respect[1].state = EnumClanRespectType::Union;
        info.current_mod.clan_respect[1].respect = 60;
        ClassBuildBuisnes& b = s.Build(4).create_buisness[2];
        b.start = true;
        b.type = 3;
        b.workers_count = 4;
        b.objects = {10, 11};
        b.product = {20};
        b.food = {30, 31, 32};
        s.Build(4).old_buisness = {true, false};
        sc_global_build& castle = s.Build(5);
        castle.status = EnumBuildStatus::Siege;
        castle.siege.clan = 1;
        castle.siege.unit = 1;
        castle.siege.process = 37;
        info.unit_info[2].status = EnumUnitStatus::Таверна;
        info.unit_info[2].timer = 90;
        info.unit[2].dialog[3] = 5;
        info.clan[1].units[1].level = 9;
        info.clan[1].units[1].health = 70;
    }
};

TEST_F(CampaignSave, WholeStateComesBackEqual) {
    // In the files, and in the older settings keys that an empty slot file falls back to.
    for (const bool old_type : {false, true}) {
        dir = testing_support::fresh_temp_dir(old_type ? "campaign-keys" : "campaign-files");
        std::string saved;
        {
            auto s = std::make_unique<MapScene>(dir);
            s->info->load_old_type = old_type;
            s->info->CreateGlobalUnits();
            s->game->time.hour = 9;
            s->game->time.day = 4;
            s->info->Save();
            Play(*s, old_type);
            s->info->Save();
            saved = Summary(*s);
        }
        auto loaded = std::make_unique<MapScene>(dir);
        loaded->info->load_old_type = old_type;
        loaded->info->CreateGlobalUnits();
        EXPECT_EQ(Summary(*loaded), saved) << old_type;
        EXPECT_EQ(loaded->game->time.hour, 9);
        EXPECT_EQ(loaded->game->time.day, 4);
        EXPECT_EQ(engine::read_file(dir / "SUNITS0.xml").value_or("x").empty(), old_type);
        EXPECT_FALSE(fs::exists(dir / CommitMarkerName(0)));
        for (std::string_view prefix : kSlotFilePrefixes) {
            EXPECT_FALSE(fs::exists(dir / (SlotFileName(prefix, 0) + std::string(kStagedSuffix)))) << prefix;
        }
    }
}

TEST_F(CampaignSave, SaveStoppedAtAnyStepLeavesTheFormerOrTheNewSlot) {
    // Seven staged files and the marker, then each file moved in and the flag.
    const std::size_t commit = StoppedAtEachStep([](MapScene& s) { Play(s); }, [](MapScene& s) { s.info->Save(); });
    EXPECT_EQ(commit, 7u);
}

TEST_F(CampaignSave, OneDamagedFileRollsTheWholeSlotBackToTheSaveBefore) {
    std::string first;
    std::string second;
    {
        auto s = NewCampaign();
        first = Summary(*s);
        Play(*s);
        s->info->Save();
        second = Summary(*s);
    }
    ASSERT_NE(first, second);
    const fs::path saved = dir;
    enum class Damage { Garbage, Empty, Deleted };
    for (std::string_view prefix : kSlotFilePrefixes) {
        for (const Damage damage : {Damage::Garbage, Damage::Empty, Damage::Deleted}) {
            SCOPED_TRACE(std::string(prefix) + " damage " + std::to_string(static_cast<int>(damage)));
            const fs::path d = testing_support::fresh_temp_dir("damaged");
            map_slot::CopyFolder(saved, d);
            const fs::path file = d / SlotFileName(prefix, 0);
            if (damage == Damage::Deleted) {
                fs::remove(file);
            } else {
                ASSERT_TRUE(engine::write_file_atomic(file, damage == Damage::Empty ? "" : "no save at all"));
            }
            engine::clear_log();
            auto loaded = Load(d);
            EXPECT_EQ(Summary(*loaded), first);
            EXPECT_TRUE(engine::log_contains("the slot goes back to save 1"));
        }
    }
}

TEST_F(CampaignSave, CommanderStoredUnmarkedOrManyTimesLoadsOnce) {
    {
        auto s = NewCampaign();
        s->info->global_unit[0].unit.push_back(map_slot::Lord(1, 1));
        s->info->global_unit[0].unit.back().lord = false;
        s->info->Save();
    }
    // As saves made while the player's commander lacked its mark hold him: unmarked,
    // once more after every load.
    const fs::path file = dir / "SUNITS0.xml";
    auto doc = DecodeSaveDocument(engine::read_file(file).value_or(""));
    ASSERT_NE(doc, nullptr);
    pugi::xml_node army = doc->child("root").child("cl_0").child("ut_0").child("u_0");
    ASSERT_EQ(army.attribute("co").as_int(), 2);
    army.child("s_0").attribute("l").set_value(0);
    for (int copy = 2; copy <= 3; ++copy) {
        army.append_copy(army.child("s_0")).set_name(("s_" + std::to_string(copy)).c_str());
    }
    army.attribute("co").set_value(4);
    ASSERT_TRUE(engine::write_file_atomic(file, EncodeSaveDocument(*doc)));
    auto loaded = Load(dir);
    const std::vector<ClassGlobalTypeUnit>& groups = loaded->info->global_unit[0].unit;
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_TRUE(groups[0].lord);
    EXPECT_EQ(groups[0].type, 0);
    EXPECT_EQ(groups[1].clan, 1);
    EXPECT_FALSE(groups[1].lord);
}

TEST_F(CampaignSave, SlotWithNoWholeSaveStartsANewCampaign) {
    {
        auto s = NewCampaign();
        Play(*s);
        s->info->Save();
    }
    // The main file and its backup both damaged: no save of the slot is whole. The
    // older settings keys are not read for a slot that has files.
    ASSERT_TRUE(engine::write_file_atomic(dir / "SM0.xml", "broken"));
    ASSERT_TRUE(engine::write_file_atomic(dir / ("SM0.xml" + std::string(kBackupSuffix)), ""));
    engine::clear_log();
    auto s = Load(dir);
    EXPECT_EQ(s->settings().get_int("0save"), 0);
    EXPECT_FALSE(s->info->world_loaded);
    EXPECT_TRUE(engine::log_contains("no save of the slot has every file whole; a new campaign starts"));
    EXPECT_TRUE(fs::exists(dir / ("SM0.xml" + std::string(kDamagedSuffix))));  // kept for recovery by hand
}

TEST_F(CampaignSave, ArenaExitStoppedAtAnyStepLeavesTheFormerOrTheNewSlot) {
    StoppedAtEachStep([](MapScene& s) { s.info->AddMoney(55); },  // what the arena's main file carries
                      [](MapScene& s) { EXPECT_TRUE(s.info->SaveArenaExit()); });
}

TEST_F(CampaignSave, SaveAfterAnUnfinishedCommitNeverMixesTheTwo) {
    std::string first;
    std::string second;
    std::vector<std::string> steps;
    const fs::path snapshots = testing_support::fresh_temp_dir("unfinished");
    {
        auto s = NewCampaign();
        Play(*s);
        // Committed, but the main file is not moved in: its marker stays.
        SetSaveWriteFault([](std::string_view name) { return name == "SM0.xml"; });
        s->info->Save();
        ASSERT_TRUE(fs::exists(dir / CommitMarkerName(0)));
        first = Summary(*s);
        s->info->AddMoney(99);          // the main file
        s->info->clan[1].war_time = 9;  // the clans file, staged after it
        SnapshotEachWrite(steps, snapshots);
        s->info->Save();
        SetSaveWriteFault({});
        second = Summary(*s);
    }
    ASSERT_NE(first, second);
    ASSERT_FALSE(steps.empty());
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const std::string got = Summary(*Load(snapshots / std::to_string(k)));
        EXPECT_TRUE(got == first || got == second) << "stopped at " << steps[k];
    }
    EXPECT_EQ(Summary(*Load(dir)), second);
}

TEST_F(CampaignSave, FailedWriteLeavesEverySlotFileAsItWas) {
    auto s = NewCampaign();
    std::vector<std::optional<std::string>> files;
    for (std::string_view prefix : kSlotFilePrefixes) {
        files.push_back(engine::read_file(dir / SlotFileName(prefix, 0)));
    }
    Play(*s);
    SetSaveWriteFault([](std::string_view name) { return name == "SC0.xml.new"; });
    s->info->Save();
    for (std::size_t i = 0; i < kSlotFilePrefixes.size(); ++i) {
        const std::string name = SlotFileName(kSlotFilePrefixes[i], 0);
        EXPECT_EQ(engine::read_file(dir / name), files[i]) << name;
        EXPECT_FALSE(fs::exists(dir / (name + std::string(kStagedSuffix)))) << name;
    }
    EXPECT_FALSE(fs::exists(dir / CommitMarkerName(0)));
}

TEST_F(CampaignSave, MapLoadsTheSavedWorldOnlyWhenTheFlagIsOne) {
    NewCampaign().reset();
    for (const int flag : {1, 2, 0}) {
        {
            testing_support::World w(1, dir);
            w->settings().set_int("0save", flag);
        }
        engine::clear_log();
        MapScene s(dir);
        s.world.step();  // the map's start
        EXPECT_EQ(s.info->world_loaded, flag == 1) << flag;
        EXPECT_EQ(engine::log_contains("a new campaign is set up"), flag == 2) << flag;
    }
}

TEST_F(CampaignSave, BattleExitWritesOnlyWhatTheBattleRead) {
    NewCampaign().reset();
    const std::string unit_types = map_slot::StoredXml(dir / "SCU0.xml");
    ClassGlobalMapUnit player;
    ClassGlobalMapUnit fought;
    {
        auto map = Load(dir);
        player = map->info->global_unit[0];
        fought = map->info->global_unit[1];
    }
    player.start_loss = 3;
    fought.unit.resize(1);
    fought.start_loss = 0;
    for (const bool read_types : {false, true}) {
        MapScene battle(dir, false, read_types);
        battle.world.step();  // reads the clan unit types only by its switch
        battle.info->clan[1].units[1].level = 30;
        EXPECT_TRUE(battle.info->SaveFightExit({player}, {fought}));
        const bool unchanged = map_slot::StoredXml(dir / "SCU0.xml") == unit_types;
        EXPECT_EQ(unchanged, !read_types);
    }
    auto map = Load(dir);
    EXPECT_EQ(map->info->global_unit[1].unit.size(), 1u);  // the commander alone came through
    EXPECT_EQ(map->info->global_unit[1].start_loss, 0);
    EXPECT_EQ(map->info->global_unit[0].start_loss, 3);  // both sides reach the one file
    EXPECT_EQ(map->info->clan[1].units[1].level, 30);
}

TEST_F(CampaignSave, TownExitWithoutCharactersKeepsThem) {
    {
        auto s = NewCampaign();
        s->info->unit_info[2].timer = 77;
        s->info->Save();
    }
    const std::string characters = map_slot::StoredXml(dir / "SCH0.xml");
    {
        MapScene town(dir, false);
        town.world.step();
        town.info->unit_info[2].timer = 5;  // the catalogue's state, never read from the slot
        EXPECT_TRUE(town.info->SaveTownExit());
    }
    EXPECT_EQ(map_slot::StoredXml(dir / "SCH0.xml"), characters);
}

}  // namespace

namespace {

TEST_F(CampaignSave, MenuStartFinishesCommittedSavesAndDropsUncommittedOnes) {
    const auto doc = [](const std::string& xml) {
        pugi::xml_document d;
        d.load_string(xml.c_str());
        return EncodeSaveDocument(d);
    };
    SaveFolder(dir).CreateMissingFiles();
    // Slot 3 stopped after its commit point, slot 4 before it.
    ASSERT_TRUE(engine::write_file_atomic(dir / "SM3.xml.new", doc("<root prc=\"0\" />")));
    ASSERT_TRUE(engine::write_file_atomic(
        dir / CommitMarkerName(3), doc("<root save=\"1\"><f n=\"SM3.xml\" /><f n=\"../SP.xml\" /></root>")));
    ASSERT_TRUE(engine::write_file_atomic(dir / "SM4.xml.new", doc("<root prc=\"0\" />")));
    {
        testing_support::World w(1, dir);
        w->create_object("InfoSimple").add_component<sc_info_simple>();
        EXPECT_EQ(w->settings().get_int("3save"), 1);
        EXPECT_EQ(w->settings().get_int("4save"), 0);
    }
    EXPECT_FALSE(engine::read_file(dir / "SM3.xml").value_or("").empty());
    EXPECT_FALSE(fs::exists(dir / "SM3.xml.new"));
    EXPECT_FALSE(fs::exists(dir / CommitMarkerName(3)));
    EXPECT_TRUE(engine::read_file(dir / "SM4.xml").value_or("x").empty());
    EXPECT_FALSE(fs::exists(dir / "SM4.xml.new"));
}

TEST_F(CampaignSave, LoadSwitchWritesNothing) {
    auto s = NewCampaign();
    std::vector<std::optional<std::string>> files;
    for (std::string_view prefix : kSlotFilePrefixes) {
        files.push_back(engine::read_file(dir / SlotFileName(prefix, 0)));
    }
    Play(*s);
    s->info->load = true;
    s->info->Save();
    for (std::size_t i = 0; i < kSlotFilePrefixes.size(); ++i) {
        EXPECT_EQ(engine::read_file(dir / SlotFileName(kSlotFilePrefixes[i], 0)), files[i]) << i;
    }
}

}  // namespace
