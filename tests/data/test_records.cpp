// Unit, army and group records: counts, clones, dead groups, health and slots.
#include <gtest/gtest.h>

#include "battle/soldier/soldier_enums.h"
#include "data/records.h"

// Values are stored as integers in data files; the long generated runs must end
// where they are meant to.
static_assert(static_cast<int>(EnumSoldierTypes::метатель_элитный) == 61);
// Checked at compile time. In a run of enumerators without explicit values, adding or dropping one
// shifts all later numbers, so a value far into the run catches a change anywhere before it.
static_assert(static_cast<int>(EnumSoldierTypes::конный_рекрут) == 21);
static_assert(static_cast<int>(EnumSquadTypes::КонныйЭлитныйСтрелок_2) == 53);
static_assert(static_cast<int>(EnumSquadTypes::пустынный_бандит_6) == 96);
static_assert(static_cast<int>(EnumAnimLegasy::run_forward_shield) == 77);

namespace {

// Gives each slot its own numbers, so a mix-up between slots shows. Slot 2 gets candidates {12,
// 22}, item index 12 and condition 42. The first candidate equals the worn item's index, the same
// rule the setters keep.
ClassGlobalUnit SampleUnitType() {
    ClassGlobalUnit u;
    u.name = "swordsman";
    u.level = 4;
    u.skills.skill = std::vector<ClassSkill>(30);
    u.skills.skill[0].score = 15;
    u.body = {ClassInt{{1, 2}}, ClassInt{{3}}};
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        u.armor[slot].value = {10 + slot, 20 + slot};
        u.item[slot].index = 10 + slot;
        u.item[slot].condition = 40.0f + static_cast<float>(slot);
    }
    u.next_solder.list() = {5, 6};
    u.booty.list() = {7};
    return u;
}

TEST(GroupRecords, AddCountRaisesEachCountToZeroOnItsOwn) {
    struct Case {
        int count, alive, add, want_count, want_alive;
    };
    // The two counts are clamped separately. In the last row 3 - 2 leaves 1 soldier, while 1 - 2
    // would be -1 and becomes 0, so the group still exists with nobody fit.
    const Case cases[] = {
        {3, 1, -5, 0, 0},
        {3, 1, 2, 5, 3},
        {3, 1, -2, 1, 0},
    };
    for (const auto& c : cases) {
        ClassGlobalTypeUnit g;
        g.count = c.count;
        g.count_alive = c.alive;
        g.AddCount(c.add);
        EXPECT_EQ(g.count, c.want_count) << c.count << "/" << c.alive << " + " << c.add;
        EXPECT_EQ(g.count_alive, c.want_alive) << c.count << "/" << c.alive << " + " << c.add;
    }
}

// The pair of arguments is the key, the first being the clan. Adding (1, 2) again raises the
// existing entry to 2 instead of appending, so three calls leave two entries, in order of first
// appearance, and a total of 3.
TEST(GroupRecords, SimpleArrayCountsOneEntryPerKind) {
    ClassGlobalTypeUnitSimpleArray losses;
    losses.Add(1, 2);
    losses.Add(3, 0);
    losses.Add(1, 2);
    ASSERT_EQ(losses.units.size(), 2u);
    EXPECT_EQ(losses.units[0].count, 2);
    EXPECT_EQ(losses.units[1].clan, 3);
    EXPECT_EQ(losses.GetCount(), 3);
}

TEST(UnitTypeClone, WithoutArmourEverySlotHoldsTheEmptyObjectAndItemsAreOwnCopies) {
    ClassGlobalUnit source = SampleUnitType();
    ClassGlobalUnit clone = source.Clone(false);

    ASSERT_EQ(clone.armor.size(), 7u);
    for (const auto& slot : clone.armor) {
        // A slot without armour holds one candidate, 0, rather than an empty list, so reading
        // value[0] stays valid.
        EXPECT_EQ(slot.value, std::vector<int>{0});
    }
    ASSERT_EQ(clone.item.size(), 7u);
    EXPECT_EQ(clone.item[3].index, 13);
    EXPECT_FLOAT_EQ(clone.item[3].condition, 43.0f);
    EXPECT_EQ(clone.level, 4);

    // Writes through the clone, then reads the source: items, skills and the nested body lists
    // must all be separate storage.
    clone.item[3].condition = 1;
    clone.skills.skill[0].score = 99;
    clone.body[0].value.push_back(9);
    EXPECT_FLOAT_EQ(source.item[3].condition, 43.0f);
    EXPECT_EQ(source.skills.skill[0].score, 15);
    EXPECT_EQ(source.body[0].value.size(), 2u);
    EXPECT_EQ(source.armor[2].value, (std::vector<int>{12, 22}));
}

TEST(UnitTypeClone, WithArmourCopiesTheCandidatesAndSharesBootyAndUpgrades) {
    ClassGlobalUnit source = SampleUnitType();
    ClassGlobalUnit clone = source.Clone(true);
    EXPECT_EQ(clone.armor[2].value, (std::vector<int>{12, 22}));
    clone.armor[2].value[0] = 0;
    EXPECT_EQ(source.armor[2].value[0], 12);

    // Unlike the armour above, these two lists are shared: 8 pushed through the clone appears in
    // the source, and so does the changed upgrade.
    clone.booty->push_back(8);
    clone.next_solder[0] = 1;
    EXPECT_EQ(source.booty.list(), (std::vector<int>{7, 8}));
    EXPECT_EQ(source.next_solder[0], 1);

    // A plain copy of the record owns its lists.
    ClassGlobalUnit copy = source;
    // Copying behaves differently from Clone here: clearing the copy's booty leaves the source
    // with its 7 and the 8 pushed above.
    copy.booty->clear();
    EXPECT_EQ(source.booty.size(), 2u);
}

TEST(UnitTypeSlots, SettersKeepWornObjectAndCandidateEqualAndIgnoreNonSlots) {
    ClassGlobalUnit u = SampleUnitType();
    ClassInventoryItem shield;
    shield.index = 33;
    shield.condition = 60;
    // This kind maps to slot 3. The setter also overwrites the slot's first candidate, 13 in the
    // sample, with 33.
    u.SetItem(shield, static_cast<int>(EnumObjectType::Щиты));
    EXPECT_EQ(u.armor[3].value[0], 33);
    EXPECT_FLOAT_EQ(u.GetItem(EnumObjectType::Щиты).condition, 60.0f);

    u.SetItemIndex(4, 44);
    EXPECT_EQ(u.item[4].index, 44);
    // Only the index was set. This 44 is the sample's own condition, 40 + 4, left as it was.
    EXPECT_FLOAT_EQ(u.item[4].condition, 44.0f);
    EXPECT_EQ(u.armor[4].value[0], 44);

    // A catalogue slot without candidates is made whole before it is written.
    u.armor[5].value.clear();
    u.SetItemIndex(5, 55);
    EXPECT_EQ(u.armor[5].value, std::vector<int>{55});

    // Snapshot for the comparison after the loop. Comparing the written records covers every field
    // that is saved, so a stray write to another slot would show up too.
    ClassGlobalUnit before = u;
    for (auto kind : {EnumObjectType::Нет, EnumObjectType::Еда, EnumObjectType::Книги}) {
        u.SetItem(shield, static_cast<int>(kind));
        u.SetItemIndex(static_cast<int>(kind), 1);
        EXPECT_EQ(u.GetItem(kind).index, 0);
    }
    EXPECT_EQ(engine::write_record(u), engine::write_record(before));
}

TEST(UnitTypeHealth, MaxHealthPercentDividesBeforeMultiplying) {
    struct Case {
        int percent, factor, health_skill, want;
    };
    // Integer division cuts the middle term first: 3 × 20 = 60, and 60 / 100 is 0, so the second
    // row gives 0 where multiplying first would give 30. In the last row 200 / 100 is exact and
    // the order makes no difference.
    const Case cases[] = {
        {50, 10, 15, 50},  // 50 × (150 / 100), not 75
        {50, 3, 20, 0},    // 50 × (60 / 100)
        {100, 10, 20, 200},
    };
    for (const auto& c : cases) {
        ClassGlobalUnit u;
        u.skills.skill[0].score = c.health_skill;
        EXPECT_EQ(u.GetMaxHealthPercent(c.percent, c.factor), c.want) << c.percent << " " << c.factor;
    }
    ClassGlobalUnit u;
    u.skills.skill[0].score = 15;
    // The argument is a factor on the health skill, not an amount to add: 15 × 10 = 150.
    u.RestoreHealth(10);
    EXPECT_EQ(u.health, 150);
    EXPECT_EQ(u.GetMaxHealth(3), 45);
}

TEST(MapUnitRecords, RemovingDeadGroupsKeepsOrderAndAnAllDeadArmyCountsNothing) {
    ClassGlobalMapUnit army;
    for (int count : {0, 4, 0, 2, -1}) {
        ClassGlobalTypeUnit g;
        // The type records the original count, so survivors can be recognised after removal: 4
        // becomes 14 and 2 becomes 12. A negative count is removed just like 0.
        g.type = count + 10;
        g.SetCount(count);
        army.unit.push_back(g);
    }
    army.RomoveDeadUnits();
    ASSERT_EQ(army.unit.size(), 2u);
    EXPECT_EQ(army.unit[0].type, 14);
    EXPECT_EQ(army.unit[1].type, 12);
    // Makes the two totals differ: 4 + 2 = 6 soldiers, of whom 1 + 2 = 3 are fit.
    army.unit[0].count_alive = 1;
    army.ColculateSolders();
    EXPECT_EQ(army.unit_count, 6);
    EXPECT_EQ(army.unit_alive_count, 3);

    for (auto& g : army.unit) {
        g.SetCount(0);
    }
    army.RomoveDeadUnits();
    EXPECT_TRUE(army.unit.empty());
    // The totals are still those of the earlier call until this one; an empty army must reset
    // them, not keep 6 and 3.
    army.ColculateSolders();
    EXPECT_EQ(army.unit_count, 0);
    EXPECT_EQ(army.unit_alive_count, 0);
}

}  // namespace
