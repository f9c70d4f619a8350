// The catalogue tool end to end on a copy of the game's content: it changes only the
// records its commands touch, and a failing or refused run leaves every file as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "data/catalogue.h"
#include "engine/engine.h"
#include "support/world.h"
#include "tools/authoring_fixture.h"
#include "tools/catalogue_tool.h"

namespace {

namespace fs = std::filesystem;
using authoring_fixture::ReadText;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline drops the line end, so "a\nb\n" and "a\nb" both give two lines. A difference in
        // the last line end shows only when whole texts are compared, as with Files.
        out.push_back(line);
    }
    return out;
}

// Every file of the catalogue and the map units, by path.
std::map<fs::path, std::string> Files(const fs::path& content) {
    std::map<fs::path, std::string> out;
    for (const fs::path& dir : {content / "catalogue", content / "maps"}) {
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            // Only .json files below catalogue/ and maps/ count. A test may put texts/ or a shop
            // file beside them without changing the result.
            if (e.is_regular_file() && e.path().extension() == ".json") {
                // Paths are kept relative to the content folder, so tests can name them as
                // literals. Comparing two of these maps finds changed bytes as well as added or
                // removed files.
                out[fs::relative(e.path(), content)] = ReadText(e.path());
            }
        }
    }
    return out;
}

// Gives each test its own copy of the content, so commands may rewrite files freely and the
// shipped content stays as it is.
class CatalogueTool : public ::testing::Test {
protected:
    void SetUp() override {
        content_ = testing_support::fresh_temp_dir("catalogue-tool");
        const fs::path shipped = RAVEN_DEFAULT_CONTENT_DIR;
        // Only catalogue/ and maps/ are copied. The missing texts/ is relied on by a case below
        // that must fail for want of unit_name.json; a test that needs texts copies them itself.
        fs::copy(shipped / "catalogue", content_ / "catalogue", fs::copy_options::recursive);
        fs::copy(shipped / "maps", content_ / "maps", fs::copy_options::recursive);
        // The state that later checks compare with. A test that edits files by hand has to take it
        // again before it calls Run.
        before_ = Files(content_);
    }
    void TearDown() override { fs::remove_all(content_); }

    int Run(std::vector<std::string> args) {
        // args is a copy, so adding the folder in front doesn't alter the caller's case table.
        args.insert(args.begin(), {"--content", content_.string()});
        // Both streams are emptied first, so out_ and err_ hold the text of the latest run alone.
        out_.str("");
        err_.str("");
        return RunCatalogueTool(args, out_, err_);
    }

    fs::path content_;
    std::map<fs::path, std::string> before_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(CatalogueTool, ListPrintsTheMenuInOrderThenTheComponentsOperations) {
    ASSERT_EQ(Run({"--list"}), 0);
    const std::vector<std::string> lines = Lines(out_.str());
    ASSERT_GT(lines.size(), 27u);
    EXPECT_EQ(lines[1], "  1 CommandSetUnitType");
    EXPECT_EQ(lines[2], "  2 CommandAddGameModToClan (runs CommandSetGameModToClan)");
    EXPECT_EQ(lines[7], "  7 CommandSetObjectCondition");
    EXPECT_EQ(lines[21], "  21 CommandAddUnitProfiles");
    EXPECT_EQ(lines[26], "  26 CommandCalculatePriceCount");
    EXPECT_EQ(out_.str().find("not built yet"), std::string::npos);
    EXPECT_EQ(lines[27], "Comander:");
    EXPECT_EQ(lines[28], "  AddClan");
    // An operation that takes a value is listed as NAME=TEXT, the form in which it is given on the
    // command line.
    EXPECT_NE(out_.str().find("  CopyText=TEXT\n"), std::string::npos);
    EXPECT_NE(out_.str().find("CommanderHelper:\n  CommandSetAvatars\n"), std::string::npos);
}

TEST_F(CatalogueTool, TwoCommandsChangeOnlyTheRecordsTheyTouch) {
    ASSERT_EQ(Run({"--seed", "5", "CommandSetCommanders", "ResetOwner"}), 0) << err_.str();
    EXPECT_NE(out_.str().find("CommandSetCommanders\nnote: profiles 352 to 371 do not exist yet; "
                              "CommandAddUnitProfiles, run next, appends them\nResetOwner: done\n"),
              std::string::npos)
        << out_.str();
    const std::map<fs::path, std::string> after = Files(content_);
    std::set<fs::path> changed;
    for (const auto& [path, text] : after) {
        // at() throws for a path that wasn't there before, so a file newly written by the run
        // fails the test too.
        if (before_.at(path) != text) {
            changed.insert(path);
        }
    }
    EXPECT_EQ(changed, (std::set<fs::path>{"catalogue/campaign/clan.json", "maps/whole_world/armies.json"}));

    // Line for line: in the clans only the lines of clan 4's commander types 380 to 399
    // change, in the armies only the commander fields of clan 22's armies.
    const auto clans_before = Lines(before_.at("catalogue/campaign/clan.json"));
    const auto clans_after = Lines(after.at("catalogue/campaign/clan.json"));
    ASSERT_EQ(clans_before.size(), clans_after.size());
    int changed_lines = 0;
    for (std::size_t i = 0; i < clans_before.size(); ++i) {
        if (clans_before[i] != clans_after[i]) {
            ++changed_lines;
            // The pattern stops after the 3 so that it fits all types from 380 to 399.
            EXPECT_NE(clans_after[i].find("\"clan\": 4, \"type\": 3"), std::string::npos)
                << clans_after[i].substr(0, 200);
        }
    }
    // One line for each of the twenty commander types.
    EXPECT_EQ(changed_lines, 20);
    const auto armies_before = Lines(before_.at("maps/whole_world/armies.json"));
    const auto armies_after = Lines(after.at("maps/whole_world/armies.json"));
    ASSERT_EQ(armies_before.size(), armies_after.size());
    for (std::size_t i = 0; i < armies_before.size(); ++i) {
        if (armies_before[i] != armies_after[i]) {
            // An army's fields stand on lines of their own, so a changed line holds either the
            // commander's type or its clan, not both.
            EXPECT_TRUE(armies_after[i].find("\"type\": 3") != std::string::npos ||
                        armies_after[i].find("\"clan\": 4") != std::string::npos)
                << armies_after[i];
        }
    }

    // The result reads back cleanly, as the commands left it.
    const auto running = authoring_fixture::EngineOver(content_);
    Catalogue reread;
    engine::FieldReport report;
    ASSERT_TRUE(LoadCatalogue(content_ / "catalogue", reread, report)) << report.issues().front();
    const auto& town = reread.campaign.clan.at(4).units;
    const int profiles = static_cast<int>(reread.campaign.unit.size());
    for (int k = 0; k < 20; ++k) {
        // The profiles pointed at lie just past the end of the list: with 352 profiles, type 380
        // gets 352 and type 399 gets 371. They exist only after CommandAddUnitProfiles has run.
        EXPECT_EQ(town.at(static_cast<std::size_t>(380 + k)).unit, profiles + k);
    }
    ClassGlobalUnitList armies;
    ASSERT_TRUE(engine::load_record_file(content_ / "maps/whole_world/armies.json", armies, report));
    int k = 0;
    for (const ClassGlobalMapUnit& a : armies.global_unit) {
        EXPECT_NE(a.owner, 0);
        if (a.clan == 22) {
            EXPECT_EQ(a.commander.clan, 4);
            // Types are handed out in list order among clan 22's armies: the first gets 380, the
            // twentieth 399. k moves on only for those armies.
            EXPECT_EQ(a.commander.type, 380 + k++);
        }
    }
    EXPECT_EQ(k, 20);
}

// Whatever the commands change (records added, lists refilled, values drawn), the
// files written read back as the data the commands left.
TEST_F(CatalogueTool, WrittenFilesReadBackAsTheCommandsLeftTheData) {
    const std::vector<std::string> commands = {"AddClan",
                                               "CopyClan",
                                               "SetLevelAll",
                                               "CommandSetItems",
                                               "CommandSetCommandersAndResetUnits",
                                               "SetSquadTypeAllClans",
                                               "AddUnitBooty",
                                               "AddClansRespect"};
    // ASSERT_TRUE needs a function that returns void, and a failure in here leaves the lambda, not
    // the test.
    auto load = [&](AuthoringData& d) {
        const auto running = authoring_fixture::EngineOver(content_);
        engine::FieldReport report;
        ASSERT_TRUE(LoadCatalogue(content_ / "catalogue", d.catalogue, report));
        ASSERT_TRUE(engine::load_record_file(content_ / "maps/whole_world/armies.json", d.armies, report));
    };
    AuthoringData expected;
    // Loaded before the tool runs. Loaded afterwards, the data would already hold the changes and
    // the commands would be applied twice.
    load(expected);
    // The lambda fills d.armies directly, so the flag that says they are there is set by hand.
    expected.armies_loaded = true;
    expected.copy_clan = 3;
    expected.paste_clan = 5;
    // The same seed as in the arguments below. With the same commands in the same order, both runs
    // draw the same random values.
    expected.random.seed(9);
    for (const std::string& c : commands) {
        ASSERT_TRUE(FindAuthoringCommand(c)->run(expected, "")) << c << ": " << expected.error;
    }

    // The options repeat the fields set on expected. --yes is needed because
    // CommandSetCommandersAndResetUnits is refused without it.
    std::vector<std::string> args = {"--seed", "9", "--copy-clan", "3", "--paste-clan", "5", "--yes"};
    args.insert(args.end(), commands.begin(), commands.end());
    ASSERT_EQ(Run(args), 0) << err_.str();
    AuthoringData reread;
    load(reread);
    EXPECT_EQ(engine::write_record(reread.catalogue), engine::write_record(expected.catalogue));
    EXPECT_EQ(engine::write_record(reread.armies), engine::write_record(expected.armies));
}

TEST_F(CatalogueTool, RefusedOrFailingRunsLeaveEveryFileByteForByte) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    // Code 2 is for a command line that is refused, code 1 for a run that fails on its data or
    // files. Several cases put a working command first, so its change is already made in memory
    // when the next one fails, and it still must not reach the disk.
    const std::vector<Case> cases = {
        {{"CommandSetUnitType", "NoSuchCommand"}, 2, "unknown command NoSuchCommand"},
        {{"CommandSetUnitType", "CommandSetCommandersAndResetUnits"}, 2, "--yes"},
        {{"CommandSetObjectHealth", "CommandAddUnitProfiles"}, 1, "unit_name.json"},  // no texts/ here
        {{"CommandSetUnitType", "--copy-clan", "99", "CopyClan"}, 1, "copy_clan 99"},
        {{"CommandSetUnitNativeClan", "--mod", "5", "AddClansRespect"}, 1, "mod_type.json"},
        {{"CommandSetUnitType", "--shop", "missing.json", "AddArmor"}, 1, "missing.json"},
        {{"--setting", "nowhere", "CommandSetCommanders"}, 1, "armies.json"},
        {{"--setting", "../maps", "CommandSetCommanders"}, 2, "not the name of a folder"},
    };
    // All cases share one content folder, which works because each must leave it as it found it.
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), c.code) << c.says;
        EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
        EXPECT_EQ(Files(content_), before_) << c.says;
    }
}

TEST_F(CatalogueTool, CommandersAndTheirProfilesMeetAtTheSameIndices) {
    // CommandAddUnitProfiles reads its names from texts/, which SetUp leaves out.
    fs::copy(fs::path(RAVEN_DEFAULT_CONTENT_DIR) / "texts", content_ / "texts", fs::copy_options::recursive);
    // The order matters: the first command points the types at profiles past the end of the list,
    // and the second appends profiles at just those indices.
    ASSERT_EQ(Run({"CommandSetCommanders", "CommandAddUnitProfiles"}), 0) << err_.str();
    const auto running = authoring_fixture::EngineOver(content_);
    Catalogue reread;
    ClassGlobalUnitList armies;
    engine::FieldReport report;
    ASSERT_TRUE(LoadCatalogue(content_ / "catalogue", reread, report));
    ASSERT_TRUE(engine::load_record_file(content_ / "maps/whole_world/armies.json", armies, report));
    int k = 0;
    for (const ClassGlobalMapUnit& a : armies.global_unit) {
        if (a.clan != 22) {
            continue;
        }
        const int profile = reread.campaign.clan.at(4).units.at(static_cast<std::size_t>(380 + k)).unit;
        ASSERT_LT(profile, static_cast<int>(reread.campaign.unit.size()));
        const ClassUnit& u = reread.campaign.unit[static_cast<std::size_t>(profile)];
        // A profile's name starts with its own index, so army "X" at profile 352 gives "352)X".
        EXPECT_EQ(u.name, std::to_string(profile) + ")" + a.name);
        EXPECT_EQ(u.name_index, a.name_index);
        EXPECT_FALSE(a.name.empty());
        ++k;
    }
    EXPECT_EQ(k, 20);
}

TEST_F(CatalogueTool, AFileThatDoesNotReadIsReportedAndNothingIsWritten) {
    // A number stands where a name must be text. The temporary stream closes at the end of the
    // statement, so the file is complete before the tool reads it.
    std::ofstream(content_ / "catalogue/campaign/unit.json") << "[{\"name\": 3}]";
    // Taken again because the test itself has just changed unit.json; the run is compared with the
    // damaged state.
    before_ = Files(content_);
    EXPECT_EQ(Run({"CommandSetUnitType"}), 1);
    EXPECT_NE(err_.str().find("unit.json: [0].name: "), std::string::npos) << err_.str();
    EXPECT_EQ(Files(content_), before_);
}

TEST_F(CatalogueTool, ShopListsComeFromTheShopFileAndTheProfileListsKeepTheirLayout) {
    // Profile lists of their own, three objects each, so the game's lists may change.
    std::ofstream(content_ / "catalogue/menu/armor.json")
        << "[\n {\n  \"value\": [\n   1,\n   2,\n   3\n  ]\n },\n {\n  \"value\": [\n   4,\n   5,\n   6\n  ]\n"
           " },\n {\n  \"value\": [\n   7,\n   8,\n   9\n  ]\n },\n {\n  \"value\": [\n   10,\n   11,\n   12\n  ]\n"
           " }\n]\n";
    before_ = Files(content_);
    const fs::path shop = content_ / "shop.json";
    // The shop file lies outside catalogue/ and maps/, so Files doesn't see it.
    std::ofstream(shop) << R"([{"value": [5]}, {"value": [6, 7]}])";
    // --array-index 1 counts from 0 and picks the second shop list, which is why [6,7] is printed
    // and not [5].
    ASSERT_EQ(Run({"--shop", shop.string(), "--array-index", "1", "CommandCopyArayInt", "Replace"}), 0)
        << err_.str();
    EXPECT_EQ(out_.str(), "CommandCopyArayInt\n[6,7]\nReplace: done\nwrote " +
                              (content_ / "catalogue/menu/armor.json").string() + "\n");
    const auto before = Lines(before_.at("catalogue/menu/armor.json"));
    const auto after = Lines(ReadText(content_ / "catalogue/menu/armor.json"));
    // An equal number of lines shows the layout was kept, and lets the two texts be compared index
    // by index.
    ASSERT_EQ(before.size(), after.size());
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            changed.push_back(after[i]);
        }
    }
    // These are the new texts of lines that held other numbers before. The third list already read
    // 7, 8, 9, so its own lines, left alone, don't appear here.
    EXPECT_EQ(changed, (std::vector<std::string>{"   7,", "   8,", "   9"}));
}

TEST_F(CatalogueTool, CopyTextAndEmptyCommandsSayWhatTheyDid) {
    // Commands that do nothing still end with code 0. The whole output is compared, so the closing
    // "no file changed" stands where a run with changes lists the files it wrote.
    ASSERT_EQ(Run({"CopyText=some text", "CommandSetRandomSkills", "CommandPasteListInt"}), 0) << err_.str();
    EXPECT_EQ(out_.str(),
              "Info\nsome text\nCommandSetRandomSkills: an empty command; nothing was done\n"
              "CommandPasteListInt: pastes nothing; nothing was changed\nno file changed\n");
}

}  // namespace
