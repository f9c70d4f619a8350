// Campaign data component: money and debt with the Base64 copy, bag capacities,
// adding and removing items, the fleet and the inventory queries.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "data/sc_info.h"
#include "engine/log.h"
#include "info_world.h"

namespace {

using Money = InfoWorld;
using Inventory = InfoWorld;

TEST_F(Money, AddMoneyAndPayDeptKeepTheCopyAndBookShortfallsAsDebt) {
    enum Op { add, pay };
    // The first money, dept and copy values are the state before the call. Debt is kept as a
    // negative number, so -200 means 200 owed. The damaged flag says whether the log must report
    // the copy.
    struct Case {
        const char* what;
        Op op;
        int money, dept;
        std::string copy;
        int amount;
        int expect_money, expect_dept;
        bool damaged;
    };
    // 300 - 500 leaves the purse at 0 and books 200 as debt. An empty copy falls back to the
    // integer without a log line, while an unreadable one falls back with it: 70 + 30 = 100.
    // Paying with 100 against a debt of 250 uses up the purse and leaves 150 owed.
    const Case cases[] = {
        {"payment beyond the purse", add, 300, 0, sc_info::Encode("300"), -500, 0, -200, false},
        {"no copy yet", add, 50, 0, "", 100, 150, 0, false},
        {"the copy wins over the integer", add, 50, 0, sc_info::Encode("400"), 100, 500, 0, false},
        {"shortfall adds to old debt", add, 0, -100, "", -30, 0, -130, false},
        {"damaged copy", add, 70, 0, "not base64!", 30, 100, 0, true},
        {"copy of no number", add, 70, 0, sc_info::Encode("12a"), 30, 100, 0, true},
        {"no wrap past the largest sum", add, INT_MAX - 5, 0, "", 10, INT_MAX, 0, false},
        {"part of the debt", pay, 100, -250, "", 0, 0, -150, false},
        {"all of the debt", pay, 400, -250, "", 0, 150, 0, false},
    };
    for (const auto& c : cases) {
        info.money = c.money;
        info.dept = c.dept;
        info.money_current = c.copy;
        // Without this, the message from a damaged copy would still be found in the cases that
        // follow.
        engine::clear_log();
        if (c.op == add) {
            info.AddMoney(c.amount);
        } else {
            info.PayDept();
        }
        EXPECT_EQ(info.money, c.expect_money) << c.what;
        EXPECT_EQ(info.dept, c.expect_dept) << c.what;
        // The copy is written anew from the resulting sum in each case, so a damaged one is
        // repaired by the next change of money.
        EXPECT_EQ(sc_info::Decode(info.money_current), std::to_string(c.expect_money)) << c.what;
        EXPECT_EQ(engine::log_contains("does not decode"), c.damaged) << c.what;
    }
    EXPECT_EQ(sc_info::Encode("150"), "MTUw");  // standard alphabet over the UTF-8 bytes
    // One byte makes two characters plus two padding signs. Cutting one sign off, as below, leaves
    // a length that is no multiple of four, and Decode returns no value.
    EXPECT_EQ(sc_info::Encode("0"), "MA==");
    EXPECT_FALSE(sc_info::Decode("MA=").has_value());

    // Without money nothing is paid and the copy is left as it was.
    info.money = 0;
    info.dept = -250;
    info.money_current = "";
    info.PayDept();
    EXPECT_EQ(info.dept, -250);
    EXPECT_EQ(info.money_current, "");
    // The check is inclusive: a purse of 0 covers a price of 0 but not 1.
    EXPECT_TRUE(info.CheckMoney(0));
    EXPECT_FALSE(info.CheckMoney(1));
}

TEST_F(Inventory, BagCapacitiesGrowWithPackAnimalsAndPackaging) {
    Object(40, 14, {10});
    Object(41, 14, {8.9f});
    struct Case {
        std::vector<int> animals;
        int packaging;
        std::vector<int> expected;
    };
    // Packaging adds a tenth, cut to a whole number: 25 gives 2. Animal 40 with packaging 60 adds
    // 10 + 6 = 16, so 60 becomes 76 and 30 becomes 46. For the bags of 9, each animal's third is
    // cut before adding: 40 and 41 together give 3 + 2 = 5, not 18 / 3 = 6. The last limit stays
    // at 99.
    const Case cases[] = {
        {{}, 0, {60, 60, 9, 9, 30, 99}},
        {{}, 25, {62, 62, 9, 9, 32, 99}},
        {{40}, 60, {76, 76, 14, 14, 46, 99}},
        {{41}, 0, {68, 68, 11, 11, 38, 99}},  // 8.9 carries 8, a third of it 2
        {{40, 41}, 0, {78, 78, 14, 14, 48, 99}},
    };
    for (const auto& c : cases) {
        // The animals are counted from bag 5, so those of the previous case must go or their loads
        // would add up.
        info.inventory[5].item.clear();
        for (int animal : c.animals) {
            info.AddInventory(5, Item(animal));
        }
        info.player_global_unit().packaging = c.packaging;
        info.ColculateInventoryMax();
        EXPECT_EQ(info.inventory_max, c.expected)
            << c.animals.size() << " animals, packaging " << c.packaging;
    }
}

TEST_F(Inventory, FleetValuesWithAndWithoutShips) {
    // No ship is in bag 3 yet. The fleet then shows model 93 with speed 10 and capacity 0, which
    // are fixed values and not the 8 and 10 of this entry.
    Object(93, 11, {8, 10}, 100);
    info.ColculateShips();
    EXPECT_FLOAT_EQ(info.overall_speed, 10);
    EXPECT_EQ(info.overall_capacity, 0);
    EXPECT_EQ(info.clan[0].ships, std::vector<int>{93});

    Object(50, 11, {10, 20.7f}, 500);
    Object(51, 11, {14, 30}, 800);
    Object(52, 11, {9, 10}, 800);  // as dear as 51: the first one stays the model
    for (int ship : {50, 51, 52}) {
        info.AddInventory(3, Item(ship));
    }
    info.clan[0].ships = {93, 7};
    info.ColculateShips();
    // Speed is the average, (10 + 14 + 9) / 3 = 11. Capacity is the sum with each ship cut to a
    // whole number first: 20 + 30 + 10 = 60.
    EXPECT_FLOAT_EQ(info.overall_speed, 11);
    EXPECT_EQ(info.overall_capacity, 60);
    // The dearest ship replaces the first entry of the list; the second, 7, is left alone.
    EXPECT_EQ(info.clan[0].ships, (std::vector<int>{51, 7}));
}

TEST_F(Inventory, AddingRespectsCapacityOnlyInTheCheckedForm) {
    // The first limit is lowered to 1 so that a single item fills bag 0, which is the bag that
    // Вещи names.
    info.inventory_max = {1, 60, 9, 9, 30, 99};
    EXPECT_TRUE(info.AddInventory(EnumInventoryType::Вещи, Item(2)));
    EXPECT_FALSE(info.AddInventory(EnumInventoryType::Вещи, Item(3)));
    ASSERT_EQ(info.inventory[0].item.size(), 1u);
    info.AddInventory(0, Item(3));  // the unchecked form overfills
    EXPECT_EQ(info.inventory[0].item.size(), 2u);

    // A negative condition is drawn at random here, as a whole number from 0 to 99, while the
    // health of 55 is taken as given.
    info.AddInventoryOld(4, 7, -1, 55);
    const ClassInventoryItem& drawn = info.inventory[4].item.at(0);
    EXPECT_EQ(drawn.index, 7);
    EXPECT_EQ(drawn.health, 55);
    // The draw cannot be predicted, so the range is checked, and the cast shows that there is no
    // fraction.
    EXPECT_TRUE(drawn.condition >= 0 && drawn.condition < 100 &&
                drawn.condition == static_cast<int>(drawn.condition));

    engine::clear_log();
    // The six bags are numbered 0 to 5. The numbered form has no result to report the miss and
    // leaves a log line; the checked form also returns false.
    info.AddInventory(6, Item(3));
    EXPECT_FALSE(info.AddInventory(EnumInventoryType::Снаряжение, Item(3)));
    EXPECT_TRUE(engine::log_contains("no inventory bag 6"));
}

TEST_F(Inventory, RemoveTakesTheFirstSameItemOrEmptiesTheWornSlot) {
    Object(60, 6, {9});  // a horse
    // Same object, different wear: one at 40 and two at 90. Removing the 90 must skip the first
    // entry and take one of the pair, not both.
    info.AddInventory(0, Item(60, 40));
    info.AddInventory(0, Item(60, 90));
    info.AddInventory(0, Item(60, 90));
    ClassItemInventoryType entry;
    entry.type = EnumInventoryType::Вещи;
    entry.item = Item(60, 90);
    entry.item.price = 1234;  // a worked-out price does not make it another item
    info.RemoveInventoryType(entry);
    ASSERT_EQ(info.inventory[0].item.size(), 2u);
    EXPECT_EQ(info.inventory[0].item[0].condition, 40);
    // The object is in the bag, but not at condition 10, so it does not count as the same item.
    entry.item = Item(60, 10);
    info.RemoveInventoryType(entry);  // not held: nothing changes
    EXPECT_EQ(info.inventory[0].item.size(), 2u);

    // Slot 6 wears object 61, while the entry below names 60. The slot is found through the type
    // of object 60, which is 6, so the worn item goes although its index and condition differ.
    info.player_unit().SetItem(Item(61, 70), 6);
    entry.type = EnumInventoryType::Снаряжение;
    entry.item = Item(60, 5);  // any horse object names the horse slot
    info.RemoveInventoryType(entry);
    const ClassInventoryItem& slot = info.player_unit().item[6];
    // An empty slot is index 0 with condition and health at 100, and the armour value of the slot
    // is cleared along with it.
    EXPECT_EQ(slot.index, 0);
    EXPECT_EQ(slot.condition, 100);
    EXPECT_EQ(slot.health, 100);
    EXPECT_EQ(info.player_unit().armor[6].value[0], 0);
}

TEST_F(Inventory, QueriesSeeBagsAndWornSlots) {
    // Three objects for three kinds of query: 70 will lie in a bag twice, 71 is a siege weapon by
    // its global type, and 72 will be worn without being in a bag.
    Object(70, 19, {1}).type2 = 2;
    Object(71, 8, {300}).global_type = EnumObjectConditionGlobalType::ОсадныеОрудия;
    Object(72, 4, {25}).type2 = 4;
    info.AddInventory(4, Item(70, 100, 10));
    info.AddInventory(4, Item(70, 100, 20));
    info.AddInventory(2, Item(71));
    info.player_unit().SetItem(Item(72), 4);

    auto books = info.CheckTypesInInventory(EnumInventoryType::Другое, 19);
    ASSERT_EQ(books.size(), 2u);
    // The query returns pointers into the bag, so this write changes the stored item.
    books[1]->health = 21;  // the items themselves
    EXPECT_EQ(info.inventory[4].item[1].health, 21);
    EXPECT_EQ(info.CheckObjectsInInventory(EnumInventoryType::Другое, 70).size(), 2u);
    EXPECT_TRUE(info.CheckObjectsInInventory(EnumInventoryType::Вещи, 70).empty());

    EXPECT_TRUE(info.CheckObjectInInventory(70));
    EXPECT_TRUE(info.CheckObjectInInventory(72));  // worn only
    EXPECT_FALSE(info.CheckObjectInInventory(73));
    // The arguments are type and type2, and both must match: the worn object 72 is (4, 4), so (4,
    // 2) is not found.
    EXPECT_TRUE(info.CheckTypeInInventory(4, 4));  // worn only
    EXPECT_FALSE(info.CheckTypeInInventory(4, 2));
    EXPECT_TRUE(info.CheckTypeInInventory(19, 2));
    EXPECT_TRUE(info.CheckSiegeWeapon());
    // GetInventory gives access to the stored list, so clearing it empties bag 2 and removes the
    // one siege weapon.
    info.GetInventory(2).clear();
    EXPECT_FALSE(info.CheckSiegeWeapon());
}

}  // namespace
