// The catalogue component's unit-type, roster and commander commands on small data.
#include <gtest/gtest.h>

#include <set>

#include "tools/authoring_fixture.h"
#include "tools/info_commands.h"

namespace {

using namespace authoring_fixture;

// Runs the catalogue's unit-type, roster and commander commands and checks what they write, what
// they log and when they refuse. Units and clans are addressed by position, so the size passed to
// WithClans decides whether a command finds the entries it needs, and several tests give it one
// entry too few. A command that succeeds logs its own name, apart from the empty ones; a refused
// one returns false, and where a Snapshot is compared the data is unchanged.
TEST(InfoCommands, UnitTypeMarksShootersArcherAndNeverSwordsman) {
    struct Case {
        int kind;
        EnumUnitType before;
        EnumUnitType after;
    };
    // The rows sit on the edges of the shooter kinds: 12 and 13, 41 and 42, 57 and 58 fall on
    // different sides. The last row starts as archer with a kind that is no shooter and shows that
    // the command sets the mark but does not take it away.
    const std::vector<Case> cases = {
        {13, EnumUnitType::swordsman, EnumUnitType::archer},  // archer
        {20, EnumUnitType::swordsman, EnumUnitType::archer},  // elite crossbowman
        {34, EnumUnitType::swordsman, EnumUnitType::archer},  // mounted archer
        {41, EnumUnitType::swordsman, EnumUnitType::archer},
        {46, EnumUnitType::swordsman, EnumUnitType::archer},     // shooter
        {57, EnumUnitType::swordsman, EnumUnitType::archer},     // mounted shooter
        {58, EnumUnitType::swordsman, EnumUnitType::swordsman},  // thrower keeps its type
        {12, EnumUnitType::swordsman, EnumUnitType::swordsman},
        {42, EnumUnitType::swordsman, EnumUnitType::swordsman},
        {1, EnumUnitType::archer, EnumUnitType::archer},  // a swordsman marked archer stays so
    };
    AuthoringData d = WithClans(2);
    for (const Case& c : cases) {
        d.clans()[1].units.push_back(UnitOfKind(c.kind));
        d.clans()[1].units.back().unit_type = c.before;
    }
    ASSERT_TRUE(CommandSetUnitType(d));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(d.clans()[1].units[i].unit_type, cases[i].after) << "kind " << cases[i].kind;
    }
    EXPECT_EQ(d.log, std::vector<std::string>{"CommandSetUnitType"});
}

// With no clans there is nothing to visit, and that counts as success. The army of clan 3 also has
// to be tolerated, although its clan cannot be looked up.
TEST(InfoCommands, WholeCatalogueCommandsOnNoClansChangeNothingAndStillLog) {
    struct Case {
        bool (*run)(AuthoringData&);
        const char* log;
    };
    const std::vector<Case> cases = {
        {CommandSetUnitType, "CommandSetUnitType"},
        {CommandSetHealthUnits, "CommandSetHealthUnits"},
        {CommandSetItems, "CommandSetItems"},
        {CommandSetUnitNativeClan, "CommandSetUnitNativeClan"},
        {CommandSetCommandersAndResetUnits, "CommandSetCommandersAndResetUnits"},
    };
    for (const Case& c : cases) {
        AuthoringData d = WithClans(0);
        d.campaign().skill_info.skill.clear();
        AddArmy(d, 3);  // an army of a clan the catalogue does not hold
        const engine::Json before = Snapshot(d);
        ASSERT_TRUE(c.run(d)) << c.log << ": " << d.error;
        EXPECT_EQ(Snapshot(d), before) << c.log;
        EXPECT_EQ(d.log, std::vector<std::string>{c.log});
    }
}

// These three succeed without doing anything, and unlike the other commands they do not even log
// their name.
TEST(InfoCommands, EmptyCommandsLeaveDataAndLogAlone) {
    for (auto run : {CommandSetRandomSkills, CommandSetLordsSkills, CommandSetSingleSkill}) {
        AuthoringData d = WithClans(3, 2);
        const engine::Json before = Snapshot(d);
        ASSERT_TRUE(run(d));
        EXPECT_EQ(Snapshot(d), before);
        EXPECT_TRUE(d.log.empty());
    }
}

TEST(InfoCommands, NativeClanHealthAndItemsAreSetForEveryUnitType) {
    AuthoringData d = WithClans(3, 2);
    // Health is factor times score of the first skill, here 7 * 30 = 210.
    d.campaign().skill_info.skill[0].factor = 7;
    ClassGlobalUnit& u = d.clans()[2].units[1];
    u.clan = 9;
    u.type = 9;
    u.skills.skill[0].score = 30;
    // The item list is rebuilt with one default entry per armour slot, so four slots give four
    // items and the worn item 12 is gone.
    u.armor.resize(4);
    u.item[3].index = 12;  // worn before: dropped
    u.item[3].condition = 40;
    ASSERT_TRUE(CommandSetUnitNativeClan(d));
    ASSERT_TRUE(CommandSetHealthUnits(d));
    ASSERT_TRUE(CommandSetItems(d));
    EXPECT_EQ(u.clan, 2);
    EXPECT_EQ(u.type, 1);
    EXPECT_EQ(d.clans()[1].units[0].clan, 1);
    EXPECT_EQ(u.health, 210);
    ASSERT_EQ(u.item.size(), 4u);
    for (const ClassInventoryItem& item : u.item) {
        EXPECT_EQ(item.index, 0);
        EXPECT_EQ(item.condition, 100);
        EXPECT_EQ(item.health, 100);
        EXPECT_EQ(item.price, 0);
    }
}

TEST(InfoCommands, HealthStopsBeforeAnyChangeWhenAUnitTypeHasNoHealthSkill) {
    AuthoringData d = WithClans(2, 2);
    // The first unit is complete and only the second lacks the skill, so an unchanged snapshot
    // shows that the units are checked before health is written to the first.
    d.clans()[1].units[1].skills.skill.clear();
    const engine::Json before = Snapshot(d);
    EXPECT_FALSE(CommandSetHealthUnits(d));
    EXPECT_EQ(Snapshot(d), before);
    EXPECT_NE(d.error.find("catalogue/campaign/clan.json: clan[1].units[1].skills.skill: "),
              std::string::npos)
        << d.error;
    EXPECT_TRUE(d.log.empty());
}

TEST(InfoCommands, TownTypesFromFiftyBecomeCharactersAndFromSeventyNonHeroes) {
    AuthoringData d = WithClans(5, 80);
    for (ClassGlobalUnit& u : d.clans()[4].units) {
        u.hero = true;
    }
    ASSERT_TRUE(CommandSetUnitCharacter(d));
    struct Case {
        int type;
        bool character;
        bool hero;
    };
    // The types are picked from both sides of each limit: 49 and 50 for character, 69 and 70 for
    // hero. Each unit starts as a hero, so false means it was cleared.
    for (const Case& c : std::vector<Case>{{0, false, true},
                                           {49, false, true},
                                           {50, true, true},
                                           {69, true, true},
                                           {70, true, false},
                                           {79, true, false}}) {
        EXPECT_EQ(d.clans()[4].units[static_cast<std::size_t>(c.type)].character, c.character) << c.type;
        EXPECT_EQ(d.clans()[4].units[static_cast<std::size_t>(c.type)].hero, c.hero) << c.type;
    }
    // Four clans end at index 3, so the town clan 4 is not there.
    AuthoringData few = WithClans(4, 80);
    EXPECT_FALSE(CommandSetUnitCharacter(few));
}

// Only armies of clan 22 are counted, and the n-th of them, from 0, takes type 380 + n of clan 4.
// Its profile is the current number of campaign units plus n: with four units the three armies get
// 4, 5 and 6. The 383 types end at 382, just enough for three.
TEST(InfoCommands, CommandersOfClan22TakeTypesFrom380AndProfilesAfterTheLast) {
    AuthoringData d = WithClans(23, 383);
    d.campaign().unit.resize(4);
    AddArmy(d, 22);
    AddArmy(d, 5);  // another clan's army between them is not counted
    AddArmy(d, 22);
    AddArmy(d, 22);
    ASSERT_TRUE(CommandSetCommanders(d)) << d.error;
    std::vector<std::pair<int, int>> commanders;
    for (const ClassGlobalMapUnit& a : d.armies.global_unit) {
        commanders.emplace_back(a.commander.clan, a.commander.type);
    }
    EXPECT_EQ(commanders, (std::vector<std::pair<int, int>>{{4, 380}, {0, 0}, {4, 381}, {4, 382}}));
    EXPECT_EQ(d.clans()[4].units[380].unit, 4);
    EXPECT_EQ(d.clans()[4].units[381].unit, 5);
    EXPECT_EQ(d.clans()[4].units[382].unit, 6);
    EXPECT_EQ(d.log, std::vector<std::string>{"CommandSetCommanders"});

    // Ten types are far below 380, but no type is needed when no army asks for one.
    AuthoringData none = WithClans(23, 10);
    ASSERT_TRUE(CommandSetCommanders(none));  // no army of clan 22: only the log line
    EXPECT_EQ(none.log, std::vector<std::string>{"CommandSetCommanders"});

    // The types end at 381, so the first two armies would fit and the third would not. The command
    // has to find that out before it writes the first.
    AuthoringData short_of_types = WithClans(23, 382);
    AddArmy(short_of_types, 22);
    AddArmy(short_of_types, 22);
    AddArmy(short_of_types, 22);
    const engine::Json before = Snapshot(short_of_types);
    EXPECT_FALSE(CommandSetCommanders(short_of_types));
    EXPECT_EQ(Snapshot(short_of_types), before);
    EXPECT_NE(short_of_types.error.find("clan[4].units"), std::string::npos) << short_of_types.error;
}

// The commander's type is 295 plus the army's type clan, so 3 gives 298 and 1 gives 296. The
// profile is the number of campaign units plus the army's position: 10, 11 and 12. Armies 0 and 2
// share type 298, and the later one replaces profile 10 with 12.
TEST(InfoCommands, BanditArmiesWithOneTypeClanShareACommanderTypeThatKeepsTheLaterProfile) {
    AuthoringData d = WithClans(16, 300);
    d.campaign().unit.resize(10);
    AddArmy(d, 15, 3);
    AddArmy(d, 15, 1);
    AddArmy(d, 15, 3);
    ASSERT_TRUE(CommandSetBanditsCommanders(d)) << d.error;
    EXPECT_EQ(d.armies.global_unit[0].commander.type, 298);
    EXPECT_EQ(d.armies.global_unit[1].commander.type, 296);
    EXPECT_EQ(d.armies.global_unit[2].commander.type, 298);
    EXPECT_EQ(d.armies.global_unit[2].commander.clan, 4);
    EXPECT_EQ(d.clans()[4].units[298].unit, 12);
    EXPECT_EQ(d.clans()[4].units[296].unit, 11);

    AuthoringData missing = WithClans(16, 300);
    AddArmy(missing, 15, 1);
    // The first army is valid, so the snapshot would show a commander written before the second
    // was checked.
    AddArmy(missing, 15, 9);  // needs type 304
    const engine::Json before = Snapshot(missing);
    EXPECT_FALSE(CommandSetBanditsCommanders(missing));
    EXPECT_EQ(Snapshot(missing), before);
    EXPECT_NE(missing.error.find("304"), std::string::npos) << missing.error;
}

TEST(InfoCommands, ResetUnitsMakesEveryArmyLedByOneLordWithoutSoldiers) {
    AuthoringData d = WithClans(3);
    ClassGlobalMapUnit& a = AddArmy(d, 2);
    a.commander = {};
    a.commander.clan = 4;
    a.commander.type = 77;
    a.unit.resize(3);
    ASSERT_TRUE(CommandSetCommandersAndResetUnits(d));
    const ClassGlobalTypeUnit& c = d.armies.global_unit[0].commander;
    EXPECT_TRUE(c.lord);
    EXPECT_EQ(c.count, 1);
    EXPECT_EQ(c.count_alive, 1);
    EXPECT_EQ(c.type, 77);
    EXPECT_TRUE(d.armies.global_unit[0].unit.empty());
}

TEST(InfoCommands, RandomUnitsDrawFifteenDistinctCopiesRepeatablyBySeed) {
    auto run = [](std::uint64_t seed) {
        AuthoringData d = WithClans(5, 280);
        for (int t = 0; t < 280; ++t) {
            // The level repeats the unit's position, so after a copy it still tells which unit the
            // slot was drawn from.
            d.clans()[4].units[static_cast<std::size_t>(t)].level = t;
        }
        d.random.seed(seed);
        EXPECT_TRUE(CommandSetRandomUnits(d));
        EXPECT_TRUE(CommandSetRandomUnits(d));  // draws anew from the whole pool
        return d;
    };
    AuthoringData d = run(7);
    std::vector<int> drawn;
    for (int s = 265; s <= 279; ++s) {
        drawn.push_back(d.clans()[4].units[static_cast<std::size_t>(s)].level);
    }
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 15u);
    for (int level : drawn) {
        // The sources lie just below the target slots 265 to 279, so a drawn unit cannot itself be
        // a source in the next draw.
        EXPECT_GE(level, 210);
        EXPECT_LE(level, 264);
    }
    AuthoringData again = run(7);
    for (int s = 265; s <= 279; ++s) {
        EXPECT_EQ(again.clans()[4].units[static_cast<std::size_t>(s)].level,
                  drawn[static_cast<std::size_t>(s - 265)]);
    }
    // A drawn slot is a copy: changing it leaves its source alone.
    const int source = drawn[0];
    d.clans()[4].units[265].booty->push_back(9);
    d.clans()[4].units[265].name = "changed";
    EXPECT_TRUE(d.clans()[4].units[static_cast<std::size_t>(source)].booty.empty());
    EXPECT_NE(d.clans()[4].units[static_cast<std::size_t>(source)].name, "changed");

    // With 279 types the last target slot, 279, does not exist.
    AuthoringData small = WithClans(5, 279);
    EXPECT_FALSE(CommandSetRandomUnits(small));
}

TEST(InfoCommands, UnitsRangeAndDynamicRosterAreIndependentCopies) {
    AuthoringData d = WithClans(24, 400);
    // Type 360 is the source and type 380 receives its copy. The level and the list are changed on
    // the source only after the copy, to show that nothing is shared.
    d.clans()[4].units[360].level = 5;
    d.clans()[23].game_mods.mod.resize(8);
    d.clans()[23].game_mods.mod[1].horse = {3, 4};
    d.clans()[23].game_mods.mod[1].man.resize(2);
    // Roster 7 starts with other content, so finding {3, 4} and two men there shows that roster 1
    // replaced it and was not added to it.
    d.clans()[23].game_mods.mod[7].horse = {9};
    ASSERT_TRUE(CommandSetUnitsRange(d));
    ASSERT_TRUE(CommandSetGameModToClan(d));
    EXPECT_EQ(d.clans()[4].units[380].level, 5);
    d.clans()[4].units[360].level = 6;
    d.clans()[4].units[360].next_solder->push_back(1);
    EXPECT_EQ(d.clans()[4].units[380].level, 5);
    EXPECT_TRUE(d.clans()[4].units[380].next_solder.empty());

    const auto& mods = d.clans()[23].game_mods.mod;
    EXPECT_EQ(mods[7].horse, (std::vector<int>{3, 4}));
    EXPECT_EQ(mods[7].man.size(), 2u);
    d.clans()[23].game_mods.mod[1].horse.push_back(5);
    EXPECT_EQ(mods[7].horse, (std::vector<int>{3, 4}));
    EXPECT_EQ(d.log, (std::vector<std::string>{"CommandSetUnitsRange", "CommandSetGameModToClan"}));

    AuthoringData few_rosters = WithClans(24);
    few_rosters.clans()[23].game_mods.mod.resize(7);
    EXPECT_FALSE(CommandSetGameModToClan(few_rosters));
    EXPECT_FALSE(CommandSetUnitsRange(few_rosters));
}

}  // namespace
