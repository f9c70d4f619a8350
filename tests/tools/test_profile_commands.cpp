// The catalogue component's name, profile, normal-stock and experience commands.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "tools/authoring_fixture.h"
#include "tools/profile_commands.h"

namespace {

namespace fs = std::filesystem;
using namespace authoring_fixture;
using P = EnumProductPriceType;

// Runs the commands on AuthoringData built in memory, then checks the data, the error and the log.
// The unit names are read from the content directory, so these tests also depend on that table. A
// command given AuthoringData returns true and logs its own name on success; on failure it returns
// false, and the failure tests compare a Snapshot from before the call with one from after to show
// that nothing was half done. WithArmies and WithGoods build valid data, which each test then
// bends to its case.
const fs::path kUnitNames = fs::path(RAVEN_DEFAULT_CONTENT_DIR) / "texts" / "unit_name.json";

std::vector<std::string> RussianUnitNames() {
    // The Russian names are the second list under languages, which is why an error about them
    // speaks of languages[1].
    const engine::Json j = engine::Json::parse(ReadText(kUnitNames));
    return j.at("languages").at(1).get<std::vector<std::string>>();
}

// Clan 22's armies with the given name indices, and `profiles` profiles.
AuthoringData WithArmies(const std::vector<int>& name_indices, int profiles = 4) {
    // Clans count from 0, so clan 22 needs a count of 23.
    AuthoringData d = WithClans(23);
    d.names_file = kUnitNames;
    // The number of profiles already there is where the new numbering starts: with 4, the first
    // added profile is "4)".
    d.campaign().unit.resize(static_cast<std::size_t>(profiles));
    for (int n : name_indices) {
        AddArmy(d, 22).name_index = n;
    }
    return d;
}

TEST(ProfileCommands, NameListIsTheRussianUnitNamesWithoutTheBanditChiefs) {
    const std::vector<std::string> table = RussianUnitNames();
    ASSERT_GE(table.size(), 661u);
    const std::vector<std::string> names = CommandAddNames(table);
    ASSERT_EQ(names.size(), 661u);
    EXPECT_EQ(names[0], "Игрок");
    for (int i = 0; i < 661; ++i) {
        // The nine entries 641 to 649 are blanked in place, not removed, so the names after them
        // keep their index.
        const bool empty = i >= 641 && i <= 649;
        EXPECT_EQ(names[static_cast<std::size_t>(i)], empty ? "" : table[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_FALSE(table[641].empty());  // the table itself holds the chiefs' titles
    // The result has 661 entries even for a table of two, so its length says nothing about how
    // many names the table held.
    EXPECT_EQ(CommandAddNames({"a", "b"}).size(), 661u);
}

TEST(ProfileCommands, ArmiesOfClan22AreNamedAndGivenNumberedProfilesInOrder) {
    AuthoringData d = WithArmies({1, 0});
    AddArmy(d, 5).name_index = 2;  // another clan's army is left alone
    // 645 lies in the blanked range: the army's name becomes empty and its profile is just "6)",
    // yet the profile keeps 645 as its name index.
    AddArmy(d, 22).name_index = 645;
    const std::vector<std::string> names = RussianUnitNames();
    ASSERT_TRUE(CommandAddUnitProfiles(d)) << d.error;
    const auto& armies = d.armies.global_unit;
    EXPECT_EQ(armies[0].name, names[1]);
    EXPECT_EQ(armies[1].name, "Игрок");
    EXPECT_EQ(armies[2].name, "army 2");
    EXPECT_EQ(armies[3].name, "");
    // A reference, so the second run's additions below are seen through it as well.
    const auto& units = d.campaign().unit;
    ASSERT_EQ(units.size(), 7u);
    // The number in front is the profile's own place in the list, here units[4].
    EXPECT_EQ(units[4].name, "4)" + names[1]);
    EXPECT_EQ(units[5].name, "5)Игрок");
    EXPECT_EQ(units[6].name, "6)");
    EXPECT_EQ(units[6].name_index, 645);
    EXPECT_EQ(units[4].name_index, 1);
    EXPECT_EQ(units[4].dialog, std::vector<int>(10, 0));
    EXPECT_EQ(units[4].history, std::vector<int>(10, 0));

    // Again: a second set numbered on from the new count, the names unchanged.
    ASSERT_TRUE(CommandAddUnitProfiles(d)) << d.error;
    ASSERT_EQ(units.size(), 10u);
    EXPECT_EQ(units[7].name, "7)" + names[1]);
    EXPECT_EQ(units[9].name, "9)");
    EXPECT_EQ(armies[0].name, names[1]);
    EXPECT_EQ(d.log, (std::vector<std::string>{"CommandAddUnitProfiles", "CommandAddUnitProfiles"}));

    AuthoringData none = WithArmies({});
    none.names_file = "nowhere.json";  // not needed when there is no army to name
    ASSERT_TRUE(CommandAddUnitProfiles(none)) << none.error;
    EXPECT_EQ(none.campaign().unit.size(), 4u);
    EXPECT_EQ(none.log, std::vector<std::string>{"CommandAddUnitProfiles"});
}

TEST(ProfileCommands, ProfilesStopBeforeAnyChangeOnABadNameIndexOrNameTable) {
    const fs::path short_table = testing_support::fresh_temp_dir("names") / "unit_name.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before a
    // command reads it. Each language has one name, too few for index 3.
    std::ofstream(short_table) << R"({"languages": [["Player"], ["Игрок"]]})";
    struct Case {
        std::vector<int> indices;
        fs::path names;
        const char* says;
    };
    // In the first case army 0 is valid and only army 1 is bad, 661 being one past the last index
    // 660; a command that renamed while checking would already have changed army 0. A names file
    // that does not exist is reported as a table of 0 names.
    const std::vector<Case> cases = {
        {{3, 661}, kUnitNames, "armies.json: global_unit[1].name_index: "},
        {{-1}, kUnitNames, "global_unit[0].name_index: "},
        {{3}, short_table, "unit_name.json: languages[1]: "},
        {{3}, "nowhere/unit_name.json", "the table holds 0"},
    };
    for (const Case& c : cases) {
        AuthoringData d = WithArmies(c.indices);
        d.names_file = c.names;
        const engine::Json before = Snapshot(d);
        EXPECT_FALSE(CommandAddUnitProfiles(d)) << c.says;
        EXPECT_EQ(Snapshot(d), before) << c.says;
        EXPECT_NE(d.error.find(c.says), std::string::npos) << d.error;
        EXPECT_TRUE(d.log.empty());
    }
    // With no clan 22 the command fails, whereas a clan 22 without armies succeeds, as the test
    // above shows.
    AuthoringData few = WithClans(22);
    EXPECT_FALSE(CommandAddUnitProfiles(few));
}

TEST(ProfileCommands, ExperienceTableGrowsByAFifthInFloatsAndStopsAtTheLargestInt) {
    AuthoringData d = WithClans(0);
    auto& table = d.campaign().skill_info.experience_max;
    // The command keeps the table's size and overwrites what it held; the -5 must not show in the
    // result.
    table.assign(20, -5);
    ASSERT_TRUE(CommandSetExperienceMax(d));
    // The fraction is dropped only when an entry is stored, not from the running product: 144 *
    // 1.2 = 172.8 is stored as 172, and 172.8 * 1.2 = 207.36 as 207. Going on from 172 would give
    // 206.
    EXPECT_EQ(table, (std::vector<int>{100, 120, 144, 172,  207,  248,  298,  358,  429,  515,
                                       619, 743, 891, 1069, 1283, 1540, 1848, 2218, 2662, 3194}));
    table.assign(100, 0);
    ASSERT_TRUE(CommandSetExperienceMax(d));
    // The running float product drifts from the exact powers of 1.2 (122480 and 758369).
    EXPECT_EQ(table[39], 122481);
    EXPECT_EQ(table[49], 758371);
    // The last entry that fits: another fifth would make about 2311306906, above INT_MAX, so the
    // entries from 93 on hold the limit.
    EXPECT_EQ(table[92], 1926089088);
    for (std::size_t i = 93; i < table.size(); ++i) {
        EXPECT_EQ(table[i], INT_MAX) << i;
    }
    table.clear();
    ASSERT_TRUE(CommandSetExperienceMax(d));
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(d.log.size(), 3u);
}

// Objects 0..3 of price classes 0, A = 4, B = 7 and C = 12; 22 price classes with
// stocks of 50; 13 goods groups.
AuthoringData WithGoods() {
    AuthoringData d = WithClans(0);
    auto& c = d.campaign();
    for (P t : {P::Нет, P::МясныеИзделия, P::КурицаЯйца, P::Мебель}) {
        c.objects.emplace_back().price_type = t;
    }
    for (int t = 0; t < 22; ++t) {
        ClassProductPrice p;
        p.type = static_cast<P>(t);
        // A starting stock other than 0 lets the tests tell a class set to 0 from one left
        // untouched.
        p.price_count = 50;
        c.product_price.push_back(p);
    }
    c.product.resize(13);
    for (ClassProduct& g : c.product) {
        g.product.clear();
        g.count = 0;
    }
    // Groups 9 to 12 get 90, 100, 110 and 120, all different, so a clothing class that takes the
    // wrong group's count shows up.
    for (int g = 9; g <= 12; ++g) {
        c.product[static_cast<std::size_t>(g)].count = g * 10;
    }
    return d;
}

TEST(ProfileCommands, NormalStocksShareEachGroupsCountByItsEntries) {
    AuthoringData d = WithGoods();
    auto& c = d.campaign();
    c.product[0].count = 100;
    c.product[0].product = {1, 1, 2};  // A, A, B: an index standing twice counts twice
    c.product[1].count = 10;
    c.product[1].product = {2, 3, 3};  // B 3, C 6
    c.product[2].count = 1000;
    c.product[2].product = {3};
    c.product[2].add_price_count = false;  // not counted, though C is counted through group 1
    // This becomes object 4, the index that group 3 lists below.
    c.objects.emplace_back().price_type = P::ГоловныеУборы;
    c.product[3].count = 500;
    c.product[3].product = {4};          // the clothing classes take the groups' counts instead
    c.product_price[16].type = P::Щиты;  // the entry's type, not its place, names the group
    ASSERT_TRUE(CommandCalculatePriceCount(d)) << d.error;
    auto stock = [&](int t) { return c.product_price[static_cast<std::size_t>(t)].price_count; };
    // Two of group 0's three entries are A, so A gets 66 of the 100 and B 33. Fractions are
    // dropped, so the shares can add up to less than the group's count.
    EXPECT_EQ(stock(4), 66 + 0);
    // B stands in two counted groups and gets the sum of its shares, 33 from group 0 and 3 from
    // group 1.
    EXPECT_EQ(stock(7), 33 + 3);
    EXPECT_EQ(stock(12), 6);
    EXPECT_EQ(stock(0), 0);
    EXPECT_EQ(stock(1), 0);  // a class no counted group carries
    EXPECT_EQ(stock(15), 90);
    // Entry 16 now has the same type as entry 18 and so gets the same 120 from group 12.
    EXPECT_EQ(stock(16), 120);
    EXPECT_EQ(stock(17), 110);
    EXPECT_EQ(stock(18), 120);
    EXPECT_EQ(d.log, std::vector<std::string>{"CommandCalculatePriceCount"});
    ASSERT_EQ(d.out.size(), 1u);
    // The printed list starts at class 1 although class 0 also ended at 0, and it skips 4, which
    // has a stock.
    EXPECT_NE(d.out[0].find("price classes 1, 2, 3, 5,"), std::string::npos) << d.out[0];
}

TEST(ProfileCommands, NormalStocksStopBeforeAnyChangeOnWhatTheCountReads) {
    struct Case {
        void (*spoil)(CampaignCatalogue&);
        const char* says;
    };
    const std::vector<Case> cases = {
        {[](CampaignCatalogue& c) {
             // The objects are 0 to 3, so 4 is the first index past the end; the 1 before it is
             // valid, and the error has to point at entry 1.
             c.product[3].product = {1, 4};
         },
         "product.json: [3].product[1]: "},
        {[](CampaignCatalogue& c) { c.product[3].product = {-1}; },
         "[3].product[0]: CommandCalculatePriceCount: object -1 is not"},
        {[](CampaignCatalogue& c) { c.objects[2].price_type = static_cast<P>(30); },
         "product_price.json: [30]: "},
        {[](CampaignCatalogue& c) { c.objects[1].price_type = static_cast<P>(-2); },
         "product_price.json: [-2]: "},
        {[](CampaignCatalogue& c) { c.product.resize(12); }, "goods group 12"},
    };
    for (const Case& c : cases) {
        AuthoringData d = WithGoods();
        // Group 0 is valid and comes before the spoiled group 3, so stocks written during the
        // check would show in the snapshot. It also puts objects 1 and 2 to use, which makes their
        // spoiled price types matter.
        d.campaign().product[0].product = {1, 2};
        // Spoiling comes before the snapshot, so the comparison sees only what the command itself
        // changes.
        c.spoil(d.campaign());
        const engine::Json before = Snapshot(d);
        EXPECT_FALSE(CommandCalculatePriceCount(d)) << c.says;
        EXPECT_EQ(Snapshot(d), before) << c.says;
        EXPECT_NE(d.error.find(c.says), std::string::npos) << d.error;
    }
    // Without clothing classes fewer groups do; an uncounted group may name anything.
    AuthoringData d = WithGoods();
    // Fifteen entries end at class 14, before the clothing classes 15 to 18, so groups 9 to 12 are
    // not needed and two groups are enough.
    d.campaign().product_price.resize(15);
    d.campaign().product.resize(2);
    d.campaign().product[1].product = {99};
    d.campaign().product[1].add_price_count = false;
    EXPECT_TRUE(CommandCalculatePriceCount(d)) << d.error;
}

}  // namespace
