// Catalogue folders: the fixture loads, survives a write and read back, and a
// broken file reports the place of each fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "data/catalogue.h"
#include "support/world.h"

namespace {

// Loads catalogue folders from the fixtures and checks the records that come out and the faults
// that are reported. LoadCatalogue fills a Catalogue and a FieldReport together: its result tells
// whether the folder was free of faults, the report tells where they are, and the records hold
// what could be read even when it returns false. The tests cover a good folder, the same folder
// saved and loaded again, a folder with known faults, and one that does not exist.
const std::filesystem::path kFixtures = RAVEN_FIXTURES_DIR;

// Joins the issues one to a line, so a failed check prints what the loader complained about
// instead of just false.
std::string all_issues(const engine::FieldReport& r) {
    std::string out;
    for (const auto& line : r.issues()) {
        out += line + "\n";
    }
    return out;
}

TEST(Catalogue, FixtureLoadsWithDefaultsForMissingFields) {
    testing_support::World world;
    Catalogue cat;
    engine::FieldReport report;
    ASSERT_TRUE(LoadCatalogue(kFixtures / "catalogue/small", cat, report)) << all_issues(report);

    const auto& c = cat.campaign;
    // ASSERT on the count, because the lines below index both clans and would read past the end of
    // a shorter list.
    ASSERT_EQ(c.clan.size(), 2u);
    EXPECT_EQ(c.clan[0].units[0].name_text, "Ратибор");
    EXPECT_EQ(c.clan[0].units[0].soldier_type, EnumSoldierTypes::нет);
    EXPECT_EQ(c.clan[1].culture_product, EnumCultureProduct::Славянская);
    EXPECT_EQ(c.clan[1].units[0].price_index, 1);  // not in the file
    EXPECT_EQ(c.clan[1].warlord, -1);
    EXPECT_EQ(c.clan[1].units[0].booty.list(), std::vector<int>{2});
    EXPECT_EQ(c.clan[1].squad_type[0].squad[1].procent, 100);
    EXPECT_EQ(c.clan[1].game_mods.mod[1].man[0].man[0].weapon_race, std::vector<int>{2});
    EXPECT_EQ(c.clan[1].player_history[0].ship, 93);
    const auto& army = c.clan[0].global_unit[0].global_unit[0];
    EXPECT_EQ(army.unit[1].count_alive, 9);
    EXPECT_EQ(army.squad, -1);
    EXPECT_FALSE(army.script_unit);
    EXPECT_EQ(c.objects[1].image_res.path, "catalogue/assets/helmet");
    EXPECT_EQ(c.objects[1].value, (std::vector<bool>{true, false}));
    EXPECT_EQ(c.skill_info.max_level, 40);
    EXPECT_EQ(c.skill_info.max_score, 100);
    EXPECT_EQ(c.mod_type[0].clan_respect[0].state, EnumClanRespectType::War);

    // The stored modes -1 and 10 are kept as they are.
    ASSERT_EQ(cat.menu.game_mod.size(), 3u);
    EXPECT_EQ(cat.menu.game_mod[0].mod, EnumGameMod::Change);
    EXPECT_EQ(cat.menu.game_mod[2].mod, EnumGameMod::Empty);

    // Direct asset references are resolved while reading.
    const auto& team = cat.battle.team_info[0];
    // References are followed two levels deep: the record's material must be loaded, and so must
    // the texture that the material names. mat_select_point shows the other case, a reference left
    // empty.
    ASSERT_TRUE(team.mat_team_point);
    EXPECT_EQ(team.mat_team_point->color, engine::Color::red());
    ASSERT_TRUE(team.mat_team_point->texture);
    EXPECT_EQ(team.mat_team_point->texture->height, 32);
    EXPECT_FALSE(team.mat_select_point);
    EXPECT_EQ(cat.battle.kick_type[0].direction[0].animation_legasy, EnumAnimLegasy::sword_lefttoright);
    EXPECT_FLOAT_EQ(cat.battle.kick_type[0].direction[0].time_kick_full, 2.5f);
}

TEST(Catalogue, WrittenFolderReadsBackTheSame) {
    testing_support::World world;
    Catalogue first;
    engine::FieldReport report;
    ASSERT_TRUE(LoadCatalogue(kFixtures / "catalogue/small", first, report)) << all_issues(report);

    // A fresh folder ensures that what is read back was written by this run.
    auto folder = testing_support::fresh_temp_dir("catalogue");
    ASSERT_TRUE(SaveCatalogue(folder, first));
    EXPECT_TRUE(std::filesystem::exists(folder / "campaign/clan.json"));

    Catalogue second;
    ASSERT_TRUE(LoadCatalogue(folder, second, report)) << all_issues(report);
    // The catalogues are compared in their written form, which covers nested records without
    // listing fields. A field that write_record leaves out would not be compared.
    EXPECT_EQ(engine::write_record(second), engine::write_record(first));
    std::filesystem::remove_all(folder);
}

TEST(Catalogue, BrokenFileReportsFileAndPlaceAndKeepsTheRest) {
    testing_support::World world;
    Catalogue cat;
    // Given a name of its own to show that the loader puts it back: the issues carry the names of
    // the catalogue files, yet file() must still say ignored.json afterwards.
    engine::FieldReport report("ignored.json");
    EXPECT_FALSE(LoadCatalogue(kFixtures / "catalogue/broken", cat, report));
    EXPECT_EQ(report.file(), "ignored.json");

    std::string clan_file = (kFixtures / "catalogue/broken/campaign/clan.json").string();
    // Matches whole lines only, so the file, the place and the wording must all agree.
    auto has = [&](const std::string& line) {
        return std::find(report.issues().begin(), report.issues().end(), line) != report.issues().end();
    };
    EXPECT_TRUE(has(clan_file + ": [1].units[0].skills.skill[2].score: expected integer, got string"))
        << all_issues(report);
    EXPECT_TRUE(has(clan_file + ": [1].units[0].helth: unknown field")) << all_issues(report);
    EXPECT_TRUE(
        has((kFixtures / "catalogue/broken/campaign/objets.json").string() + ": unknown catalogue file"))
        << all_issues(report);
    // Exactly three, so one fault must not cause follow-up issues: a value of the wrong type, a
    // misspelt key and a file the catalogue does not know.
    EXPECT_EQ(report.issues().size(), 3u) << all_issues(report);

    // The load returned false, yet both clans are there.
    ASSERT_EQ(cat.campaign.clan.size(), 2u);
    const auto& recruit = cat.campaign.clan[1].units[0];
    EXPECT_EQ(recruit.level, 3);
    EXPECT_EQ(recruit.skills.skill[1].score, 2);
    // The score with the wrong type keeps its default of 0, while its neighbour skill[1] is read
    // as usual.
    EXPECT_EQ(recruit.skills.skill[2].score, 0);
    // The file spells this key helth, so health itself was never set and stays at its default.
    EXPECT_EQ(recruit.health, 0);
}

TEST(Catalogue, MissingFolderIsReported) {
    Catalogue cat;
    engine::FieldReport report;
    EXPECT_FALSE(LoadCatalogue(kFixtures / "catalogue/none", cat, report));
    ASSERT_EQ(report.issues().size(), 1u);
    // Only part of the message is matched, leaving the rest of its wording free.
    EXPECT_NE(report.issues()[0].find("no catalogue folder"), std::string::npos);
}

}  // namespace
