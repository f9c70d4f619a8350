// The clan and squad authoring component's operations on small data.
#include <gtest/gtest.h>

#include <functional>

#include "tools/authoring_fixture.h"
#include "tools/comander.h"

namespace {

using namespace authoring_fixture;

// Runs the clan and squad commands of Comander on small catalogues and compares the outcome with
// literal values. Each test starts from WithClans, sets the few fields that matter, calls the
// command on the whole AuthoringData and inspects the same object afterwards. A command reports
// refusal by returning false. Where the data must then be intact, a Snapshot from before the call
// is compared with one from after it, so a partly applied change fails the test.
std::vector<int> Next(const ClassGlobalUnit& u) {
    return u.next_solder.list();
}

// The lists hold positions inside the same clan, not kinds. In clan 2 the kinds are 0, 1, 22, 2:
// the unit of kind 0 gets position 1, where kind 1 stands, and the unit of kind 1 gets positions 2
// and 3, where kinds 22 and 2 stand.
TEST(Comander, NextSoldiersFollowTheKindTableWithinTheClan) {
    AuthoringData d = WithClans(16);
    SetKinds(d.clans()[2], {0, 1, 22, 2});
    SetKinds(d.clans()[0], {0, 1});
    SetKinds(d.clans()[15], {0, 1});  // bandits are passed over
    d.clans()[0].units[0].next_solder->assign({7});
    d.clans()[15].units[0].next_solder->assign({7});
    SetKinds(d.clans()[3], {21, 4, 70});
    // The three lists start filled, because an empty result for kind 4 proves a write only if the
    // list held something before.
    d.clans()[3].units[0].next_solder->assign({8});
    d.clans()[3].units[1].next_solder->assign({8});
    d.clans()[3].units[2].next_solder->assign({8});
    ASSERT_TRUE(Comander::SetNextSoldierAll(d));
    const auto& c2 = d.clans()[2].units;
    EXPECT_EQ(Next(c2[0]), std::vector<int>{1});
    EXPECT_EQ(Next(c2[1]), (std::vector<int>{2, 3}));
    EXPECT_EQ(Next(c2[2]), std::vector<int>{});
    EXPECT_EQ(Next(c2[3]), std::vector<int>{});
    EXPECT_EQ(Next(d.clans()[0].units[0]), std::vector<int>{7});  // the player keeps his
    EXPECT_EQ(Next(d.clans()[0].units[1]), std::vector<int>{});
    EXPECT_EQ(Next(d.clans()[15].units[0]), std::vector<int>{7});
    EXPECT_EQ(Next(d.clans()[3].units[0]), std::vector<int>{8});  // mounted recruit: unchanged
    EXPECT_EQ(Next(d.clans()[3].units[1]), std::vector<int>{});   // elite: emptied
    EXPECT_EQ(Next(d.clans()[3].units[2]), std::vector<int>{8});  // outside 0-61: unchanged
}

// Kinds 1 and 5 draw on one counter that runs from slot 3 to slot 5. For 1, 1, 5, 1, 5 the first
// three units get 3, 4 and 5, while the fourth and fifth find no slot left and keep their old
// value. Kind 0 goes to slot 0 without using the counter.
TEST(Comander, SquadSlotsCountSwordsmenAndSpearmenTogether) {
    AuthoringData d = WithClans(16);
    SetKinds(d.clans()[1], {1, 1, 5, 1, 5, 0, 9});
    for (ClassGlobalUnit& u : d.clans()[1].units) {
        u.squad_type = static_cast<EnumSquadTypes>(90);
    }
    SetKinds(d.clans()[0], {1});  // the player is treated like any other
    SetKinds(d.clans()[15], {1});
    d.clans()[0].units[0].squad_type = static_cast<EnumSquadTypes>(90);
    d.clans()[15].units[0].squad_type = static_cast<EnumSquadTypes>(90);
    ASSERT_TRUE(Comander::SetSquadTypeAllClans(d));
    std::vector<int> slots;
    for (const ClassGlobalUnit& u : d.clans()[1].units) {
        slots.push_back(static_cast<int>(u.squad_type));
    }
    EXPECT_EQ(slots, (std::vector<int>{3, 4, 5, 90, 90, 0, 90}));
    EXPECT_EQ(static_cast<int>(d.clans()[15].units[0].squad_type), 90);  // bandits are passed over
    EXPECT_EQ(static_cast<int>(d.clans()[0].units[0].squad_type), 3);
}

TEST(Comander, PriceClassesByKindTreatThePlayerButNotTownOrArena) {
    AuthoringData d = WithClans(9);
    SetKinds(d.clans()[0], {-1, 21, 22, 55, 24, 57, 13});
    // Starting from 9 means that each 1, 2 or 3 read back was written by the command, including
    // the 1 that is also the default.
    for (ClassGlobalUnit& u : d.clans()[0].units) {
        u.price_index = 9;
    }
    // Kind 22 gets class 2 in the player's clan, so the 1 still found in clans 4 and 8 shows that
    // they were skipped.
    SetKinds(d.clans()[4], {22});
    SetKinds(d.clans()[8], {22});
    ASSERT_TRUE(Comander::SetPriceIndex(d));
    std::vector<int> got;
    for (const ClassGlobalUnit& u : d.clans()[0].units) {
        got.push_back(u.price_index);
    }
    EXPECT_EQ(got, (std::vector<int>{1, 1, 2, 2, 3, 3, 1}));
    EXPECT_EQ(d.clans()[4].units[0].price_index, 1);  // default, untouched
    EXPECT_EQ(d.clans()[8].units[0].price_index, 1);
}

TEST(Comander, LevelsAreSeededAndTheLaterWearerDecidesASharedArmour) {
    auto run = [](std::uint64_t seed) {
        AuthoringData d = WithClans(16);
        d.campaign().objects.resize(4);
        d.campaign().objects[3].info = {1, 2};
        SetKinds(d.clans()[1], {1, 36, 25});
        SetKinds(d.clans()[15], {14});
        SetKinds(d.clans()[0], {1});  // the player
        // At first each unit in these clans wears item 3, so they write to one shared catalogue
        // entry and the last unit treated leaves its value. Clan 15 comes after clan 1, which is
        // why the draw for kind 14 is the one that stays.
        for (ClassClan* c : {&d.clans()[0], &d.clans()[1], &d.clans()[15]}) {
            for (ClassGlobalUnit& u : c->units) {
                u.armor[1].value = {3};
            }
        }
        d.clans()[1].units[1].armor[1].value = {0};  // no body armour: no armour draw
        d.random.seed(seed);
        // EXPECT is needed here: a fatal ASSERT returns without a value, which does not compile in
        // a lambda that returns d.
        EXPECT_TRUE(Comander::SetLevelAll(d)) << d.error;
        return d;
    };
    AuthoringData d = run(11);
    const auto& u = d.clans()[1].units;
    EXPECT_EQ(u[0].level, 3);
    EXPECT_GE(u[0].health, 150);
    EXPECT_LE(u[0].health, 165);
    EXPECT_EQ(u[1].level, 11);
    EXPECT_GE(u[1].health, 450);
    EXPECT_LE(u[1].health, 499);
    EXPECT_EQ(u[2].level, 0);                    // elite: not in the table
    EXPECT_EQ(d.clans()[15].units[0].level, 6);  // the bandits are treated
    EXPECT_EQ(d.clans()[0].units[0].level, 0);   // the player is not
    // The bandit's trained shooter came last: 150 ± 15.
    const float armour = d.campaign().objects[3].info[0];
    EXPECT_GE(armour, 135);
    EXPECT_LE(armour, 165);
    EXPECT_EQ(armour, std::floor(armour));
    AuthoringData again = run(11);
    EXPECT_EQ(engine::write_record(again.catalogue), engine::write_record(d.catalogue));

    AuthoringData bad = WithClans(2);
    SetKinds(bad.clans()[1], {1, 2});
    // The bad reference sits on the second unit. A command that wrote levels as it went along
    // would already have changed the first, so equal snapshots show that the references are
    // checked before the first write.
    bad.clans()[1].units[1].armor[1].value = {99};  // no such catalogue item
    const engine::Json before = Snapshot(bad);
    EXPECT_FALSE(Comander::SetLevelAll(bad));
    EXPECT_EQ(Snapshot(bad), before);
}

// Each list opens with three zeros, followed by the non-zero items of armour slots 3, 4 and 5 in
// that order. Slot 6 is added for kind 22 only, so 15 appears in the second list and not for kinds
// 1, 24 and 5.
TEST(Comander, BootyFillsEmptyListsOnceWithHorsesOnlyForLowMountedKinds) {
    AuthoringData d = WithClans(3);
    d.paste_clan = 2;
    SetKinds(d.clans()[2], {1, 22, 24, 5});
    for (ClassGlobalUnit& u : d.clans()[2].units) {
        u.armor[3].value = {0, 11};
        u.armor[4].value = {12, 0, 13};
        u.armor[5].value = {14};
        u.armor[6].value = {15};
    }
    d.clans()[2].units[3].armor[3].value = {0};
    d.clans()[2].units[3].armor[4].value = {};
    d.clans()[2].units[3].armor[5].value = {0, 0};
    ASSERT_TRUE(Comander::AddUnitBooty(d));
    const auto& u = d.clans()[2].units;
    EXPECT_EQ(u[0].booty.list(), (std::vector<int>{0, 0, 0, 11, 12, 13, 14}));
    EXPECT_EQ(u[1].booty.list(), (std::vector<int>{0, 0, 0, 11, 12, 13, 14, 15}));
    EXPECT_EQ(u[2].booty.list(), (std::vector<int>{0, 0, 0, 11, 12, 13, 14}));
    EXPECT_EQ(u[3].booty.list(), (std::vector<int>{0, 0, 0}));
    // The second run meets lists that are no longer empty and must leave them, otherwise repeating
    // the command would pile up the same items.
    const engine::Json once = Snapshot(d);
    ASSERT_TRUE(Comander::AddUnitBooty(d));
    EXPECT_EQ(Snapshot(d), once);

    d.paste_clan = 3;
    EXPECT_FALSE(Comander::AddUnitBooty(d));
    EXPECT_EQ(Snapshot(d), once);
}

TEST(Comander, RelationListPairsEveryClanWithItselfAndTheLaterOnesAndIndicesFollow) {
    AuthoringData d = WithClans(30);
    d.clans()[25].index = 25;
    d.campaign().mod_type.resize(2);
    d.mod = 1;
    d.campaign().mod_type[1].all_clans = {1, 15, 25};
    // Nine old entries are more than the six needed, so the names checked below also prove that
    // the list is rebuilt and not extended.
    d.campaign().mod_type[1].clan_respect.resize(9);
    ASSERT_TRUE(Comander::AddClansRespect(d)) << d.error;
    const auto& r = d.campaign().mod_type[1].clan_respect;
    std::vector<std::string> names;
    for (const ClassClanRespect& e : r) {
        names.push_back(e.name);
        EXPECT_EQ(e.state, EnumClanRespectType::Peace);
        EXPECT_EQ(e.respect, 0);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Русь-Русь", "Русь-Бандиты", "Русь-25", "Бандиты-Бандиты",
                                               "Бандиты-25", "25-25"}));
    // The entries run 1-1, 1-15, 1-25, 15-15, 15-25, 25-25, which puts the pair 15-25 at index 4.
    EXPECT_EQ(static_cast<int>(r[4].clan1), 15);
    EXPECT_EQ(static_cast<int>(r[4].clan2), 25);
    // Each clan's relation indices name the rebuilt entries.
    EXPECT_EQ(d.clans()[1].respect_clan[15], 1);
    EXPECT_EQ(d.clans()[15].respect_clan[1], 1);
    EXPECT_EQ(d.clans()[25].respect_clan[15], 4);
    EXPECT_EQ(d.clans()[25].respect_clan[25], 5);
    EXPECT_EQ(d.clans()[2].respect_clan[1], -1);

    d.campaign().mod_type[1].all_clans = {1, 40};
    const engine::Json before = Snapshot(d);
    EXPECT_FALSE(Comander::AddClansRespect(d));
    EXPECT_EQ(Snapshot(d), before);
    d.mod = 2;
    EXPECT_FALSE(Comander::AddClansRespect(d));
}

// The two commands differ in reach: ResetOwner turns owner 0 into -1 but leaves owner 1, while
// HomeOwnerNull clears owner 1 as well, together with home.
TEST(Comander, OwnersAreResetOnTheMapUnits) {
    AuthoringData d = WithClans(2);
    for (int owner : {0, 1, -1}) {
        AddArmy(d, 1).owner = owner;
    }
    d.armies.global_unit[1].home = 3;
    ASSERT_TRUE(Comander::ResetOwner(d));
    EXPECT_EQ(d.armies.global_unit[0].owner, -1);
    EXPECT_EQ(d.armies.global_unit[1].owner, 1);
    EXPECT_EQ(d.armies.global_unit[2].owner, -1);
    ASSERT_TRUE(Comander::HomeOwnerNull(d));
    EXPECT_EQ(d.armies.global_unit[1].owner, -1);
    EXPECT_EQ(d.armies.global_unit[1].home, -1);
}

// After each copying command, changing the source leaves the target as it was.
TEST(Comander, CopiesStayIndependentOfTheirSource) {
    // One row per copying command: run makes the copy, change_source edits the place it was taken
    // from, and target serialises the place it went to, so the loop below can treat the commands
    // alike.
    struct Case {
        const char* name;
        bool (*run)(AuthoringData&);
        std::function<void(AuthoringData&)> change_source;
        std::function<engine::Json(AuthoringData&)> target;
    };
    // The explicit return type matters: without it the lambda would return a copy of the clan, and
    // the edits to the source would be lost before the check.
    auto clan = [](AuthoringData& d, int c) -> ClassClan& { return d.clans()[static_cast<std::size_t>(c)]; };
    const std::vector<Case> cases = {
        {"AddClan", Comander::AddClan, [&](AuthoringData& d) { clan(d, 1).units[0].booty->push_back(5); },
         [&](AuthoringData& d) { return engine::write_record(d.clans().back()); }},
        {"CopyClan", Comander::CopyClan, [&](AuthoringData& d) { clan(d, 1).name_text = "x"; },
         [&](AuthoringData& d) { return engine::write_record(clan(d, 2)); }},
        {"AddSquadType", Comander::AddSquadType,
         [&](AuthoringData& d) { clan(d, 1).squad_type[0].name = "x"; },
         [&](AuthoringData& d) { return engine::write_record(clan(d, 2).squad_type); }},
        {"CopyHistory", Comander::CopyHistory, [&](AuthoringData& d) { clan(d, 1).player_history.clear(); },
         [&](AuthoringData& d) { return engine::write_record(clan(d, 2).player_history); }},
        {"CopyClanShop", Comander::CopyClanShop,
         [&](AuthoringData& d) { clan(d, 1).shop[0].type[2].obj.push_back(4); },
         [&](AuthoringData& d) { return engine::write_record(clan(d, 2).shop[0].type[2]); }},
        {"SquadType", Comander::SquadType, [&](AuthoringData& d) { clan(d, 10).squad_type[0].name = "x"; },
         [&](AuthoringData& d) { return engine::write_record(clan(d, 12).squad_type); }},
        {"SetSquadType", Comander::SetSquadType,
         [&](AuthoringData& d) { clan(d, 15).squad_type[0].name = "x"; },
         [&](AuthoringData& d) { return engine::write_record(d.campaign().squad_type[7]); }},
        {"Replace", Comander::Replace,
         [&](AuthoringData& d) { d.catalogue.menu.armor[2].value.push_back(4); },
         [&](AuthoringData& d) { return engine::write_record(d.catalogue.menu.armor[0]); }},
    };
    for (const Case& c : cases) {
        AuthoringData d = WithClans(16, 1);
        d.copy_clan = 1;
        d.paste_clan = 2;
        for (ClassClan& k : d.clans()) {
            k.squad_type.resize(1);
            k.squad_type[0].name = "table " + std::to_string(k.index);
            k.player_history.resize(2);
            k.shop.resize(1);
            k.shop[0].type.resize(3);
            k.shop[0].type[2].obj = {k.index};
        }
        d.campaign().squad_type.resize(8);
        d.catalogue.menu.armor = {ClassListInt{{1}}, ClassListInt{}, ClassListInt{{3}}};
        ASSERT_TRUE(c.run(d)) << c.name << ": " << d.error;
        // Taken after the command and before the source changes. If the copy shared storage with
        // its source, the second reading would differ.
        const engine::Json copied = c.target(d);
        c.change_source(d);
        EXPECT_EQ(c.target(d), copied) << c.name;
    }
}

// copy_clan 3 is one past the last of the three clans while paste_clan is valid, so the refusal is
// about the source. The error has to name the field and its value.
TEST(Comander, CopyCommandsStopOnAClanThatIsNotThere) {
    for (auto run : {Comander::AddClan, Comander::CopyClan, Comander::AddSquadType, Comander::CopyHistory,
                     Comander::CopyClanShop}) {
        AuthoringData d = WithClans(3);
        d.copy_clan = 3;
        d.paste_clan = 1;
        const engine::Json before = Snapshot(d);
        EXPECT_FALSE(run(d));
        EXPECT_EQ(Snapshot(d), before);
        EXPECT_NE(d.error.find("copy_clan 3"), std::string::npos) << d.error;
    }
}

// AddArmor hands out shop lists one by one: {5, 6}, {7} and {8} fill the three empty profiles, and
// the empty shop list between them leaves no gap. AddWeapon joins the first four shop lists into
// {5, 6, 7, 8} for the first empty profile and puts the fifth into the next empty one, stepping
// over the occupied profile.
TEST(Comander, ProfileListsFillTheFirstEmptyListsFromTheShop) {
    AuthoringData d = WithClans(1);
    d.catalogue.menu.armor = {ClassListInt{{1}}, ClassListInt{}, ClassListInt{}, ClassListInt{}};
    ASSERT_TRUE(Comander::AddArmor(d));  // no shop window: says so, changes nothing
    EXPECT_EQ(d.log, std::vector<std::string>{"AddArmor: no shop window (--shop); nothing was added"});
    d.shop_loaded = true;
    d.shop_objects = {ClassListInt{{5, 6}}, ClassListInt{}, ClassListInt{{7}}, ClassListInt{{8}},
                      ClassListInt{{9}}};
    ASSERT_TRUE(Comander::AddArmor(d));
    auto lists = [&] {
        std::vector<std::vector<int>> out;
        for (const ClassListInt& l : d.catalogue.menu.armor) {
            out.push_back(l.value);
        }
        return out;
    };
    EXPECT_EQ(lists(), (std::vector<std::vector<int>>{{1}, {5, 6}, {7}, {8}}));
    d.catalogue.menu.armor = {ClassListInt{}, ClassListInt{{1}}, ClassListInt{}};
    ASSERT_TRUE(Comander::AddWeapon(d));
    EXPECT_EQ(lists(), (std::vector<std::vector<int>>{{5, 6, 7, 8}, {1}, {9}}));
}

// An absent shop window is no failure: the commands return true and log that nothing was done. An
// index past the loaded shop lists is one, as the last check shows.
TEST(Comander, ShopCopyCommandsCopyOrSayNothingWasDone) {
    AuthoringData d = WithClans(1);
    ASSERT_TRUE(CommandCopyListInt(d));
    ASSERT_TRUE(CommandPasteListInt(d));
    EXPECT_EQ(d.log,
              (std::vector<std::string>{"CommandCopyListInt: no shop window (--shop); nothing was copied",
                                        "CommandPasteListInt: pastes nothing; nothing was changed"}));
    d.shop_loaded = true;
    d.shop_objects = {ClassListInt{{5, 6}}, ClassListInt{{7}}};
    d.copy_element.list_int_index = 1;
    d.copy_element.array_int_index = 0;
    ASSERT_TRUE(CommandCopyListInt(d));
    ASSERT_TRUE(CommandCopyArayInt(d));
    ASSERT_TRUE(CommandCopyClassListInt(d));
    d.shop_objects[1].value.push_back(8);
    EXPECT_EQ(d.copy_element.list_int, std::vector<int>{7});
    EXPECT_EQ(d.copy_element.array_int, (std::vector<int>{5, 6}));
    EXPECT_EQ(d.copy_element.classList_int.size(), 2u);
    d.copy_element.array_int_index = 2;
    EXPECT_FALSE(CommandCopyArayInt(d));
}

}  // namespace
