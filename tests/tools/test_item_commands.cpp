// The catalogue component's item and culture-goods commands on small catalogues.
#include <gtest/gtest.h>

#include "tools/authoring_fixture.h"
#include "tools/item_commands.h"

namespace {

using namespace authoring_fixture;
using C = EnumObjectConditionType;
using P = EnumProductPriceType;
using H = EnumObjectHealthType;

// Runs the item and culture-goods commands on small in-memory catalogues and compares the changed
// records, the log and the error text. Item builds one record and WithItems puts a list of them
// behind a fixed first object, so entry i of a case table is read back at objects[i + 1]. The
// commands share one AuthoringData, so what one writes is there for the next; the tested refusals
// leave data and log as they were and fill d.error. The culture-goods tests start from
// WithScandinavianShop instead, which sets up both the source lists and the goods to be replaced.
ClassObject Item(int type, int type2 = 0, std::vector<float> info = {0, 0, 0, 0}) {
    ClassObject o;
    o.name = "item";
    o.type = type;
    o.type2 = type2;
    o.info = std::move(info);
    return o;
}

// Object 0 first, then the given items.
AuthoringData WithItems(std::vector<ClassObject> items) {
    AuthoringData d = WithClans(1);
    // Kind -1 gets no wording, price class or health meaning in the table below, so this filler
    // stays out of the way until a test replaces it.
    d.campaign().objects.push_back(Item(-1));
    for (ClassObject& o : items) {
        d.campaign().objects.push_back(std::move(o));
    }
    return d;
}

// The three commands run one after another on the same items and all three fields are checked at
// the end, so a command that disturbed another's field would show too. Kinds 4, 5 and 7 also
// depend on the sub-kind: 4/3 gives Топор with ХолодноеОружие, 4/5 gives Копье with
// ДревковоеОружие.
TEST(ItemCommands, WordingHealthAndPriceClassFollowKindAndSubKind) {
    struct Case {
        int type;
        int type2;
        C condition;
        P price;
        H health;
    };
    // Every item starts with no wording, price class 3 and no health meaning, so a
    // value left alone shows as 0, 3 or 0.
    const std::vector<Case> cases = {
        {-1, 0, C::Нет, P::РыбныеПродукты, H::Нет},
        {0, 5, C::Шлем, P::ГоловныеУборы, H::Нет},
        {1, 0, C::Костюм, P::Костюмы, H::Нет},
        {2, 0, C::Сапоги, P::Обувь, H::Нет},
        {3, 0, C::ЩитДеревяный, P::Щиты, H::Нет},
        {4, 0, C::Нет, P::РыбныеПродукты, H::Нет},  // no weapon family
        {4, 1, C::Меч, P::ХолодноеОружие, H::Нет},
        {4, 2, C::Меч, P::ХолодноеОружие, H::Нет},
        {4, 3, C::Топор, P::ХолодноеОружие, H::Нет},
        {4, 4, C::Топор, P::ХолодноеОружие, H::Нет},
        {4, 5, C::Копье, P::ДревковоеОружие, H::Нет},
        {4, 6, C::Копье, P::ДревковоеОружие, H::Нет},
        {4, 7, C::Нет, P::РыбныеПродукты, H::Нет},
        {5, 7, C::Лук, P::СтрелковоеОружие, H::Нет},
        {5, 8, C::Арбалет, P::СтрелковоеОружие, H::Нет},
        {5, 1, C::Нет, P::РыбныеПродукты, H::Нет},
        {6, 0, C::Лошадь, P::Скот, H::Здоровье},
        {7, 0, C::ЕдаЖенский, P::Овощи, H::Количество},
        {7, 4, C::ЕдаЖенский, P::ЗерновыеТовары, H::Количество},
        {7, 8, C::ЕдаЖенский, P::ФуражЗерновой, H::Количество},
        {7, 9, C::ЕдаЖенский, P::РыбныеПродукты, H::Количество},  // no such food group
        {8, 0, C::Нет, P::ИнженерныеСооружения, H::Здоровье},
        {10, 0, C::Нет, P::ИнженерныеСооружения, H::Здоровье},
        {11, 0, C::Нет, P::Корабли, H::Нет},
        {12, 0, C::Нет, P::Ресурсы, H::Нет},
        {13, 0, C::Нет, P::Мебель, H::Нет},
        {14, 0, C::Нет, P::Скот, H::Нет},
        {15, 0, C::Нет, P::Скот, H::Здоровье},
        {16, 0, C::Нет, P::РыбныеПродукты, H::Количество},
        {19, 0, C::Нет, P::РыбныеПродукты, H::Нет},
        {42, 0, C::Нет, P::РыбныеПродукты, H::Нет},
    };
    std::vector<ClassObject> items;
    for (const Case& c : cases) {
        items.push_back(Item(c.type, c.type2));
        // The starting class must be one that no row expects as a written result; otherwise that
        // row would pass even if the command did nothing.
        items.back().price_type = P::РыбныеПродукты;
    }
    AuthoringData d = WithItems(items);
    // A refused command ends the test here, since the checks per item would only repeat the same
    // failure for many rows.
    ASSERT_TRUE(CommandSetObjectCondition(d));
    ASSERT_TRUE(CommandSetObjectHealth(d));
    ASSERT_TRUE(CommandSetObjectPriceType(d));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ClassObject& o = d.campaign().objects[i + 1];
        // The loop reports the same source line for every row, so the trace adds which one failed,
        // for instance "kind 4/3".
        SCOPED_TRACE("kind " + std::to_string(cases[i].type) + "/" + std::to_string(cases[i].type2));
        EXPECT_EQ(o.condition_type, cases[i].condition);
        EXPECT_EQ(o.price_type, cases[i].price);
        EXPECT_EQ(o.health_type, cases[i].health);
    }
    EXPECT_EQ(d.log, (std::vector<std::string>{"CommandSetObjectCondition", "CommandSetObjectHealth",
                                               "CommandSetObjectPriceType"}));
}

// The wording command fills only a field that is still Нет, while the health command writes over
// what it finds. Kind 4/1 would be worded Меч, yet Булава stays; kind 7 goes from Здоровье to
// Количество and kind 6 the other way.
TEST(ItemCommands, AWordingSetByHandStaysAndHealthMeaningIsOverwritten) {
    std::vector<ClassObject> items = {Item(0), Item(4, 1), Item(7), Item(6)};
    items[0].condition_type = C::Шапка;
    items[1].condition_type = C::Булава;
    items[2].health_type = H::Здоровье;
    items[3].health_type = H::Количество;
    AuthoringData d = WithItems(items);
    d.campaign().objects[0] = Item(0);  // the empty item is an item like any other here
    ASSERT_TRUE(CommandSetObjectCondition(d));
    ASSERT_TRUE(CommandSetObjectHealth(d));
    const auto& o = d.campaign().objects;
    EXPECT_EQ(o[0].condition_type, C::Шлем);
    EXPECT_EQ(o[1].condition_type, C::Шапка);
    EXPECT_EQ(o[2].condition_type, C::Булава);
    EXPECT_EQ(o[3].health_type, H::Количество);
    EXPECT_EQ(o[4].health_type, H::Здоровье);
}

// The two arrays grow independently, padded at the end with 0 or false. The last item shows it:
// info goes from empty to four zeros, while value goes from {true, true} to {true, true, false,
// false}.
TEST(ItemCommands, ShortValueArraysGrowToFourAndLongerOnesStay) {
    std::vector<ClassObject> items = {Item(7, 0, {12}), Item(4, 1, {1, 2, 3, 4, 5}), Item(12, 0, {})};
    // Item fills only info, so the flags are given here: none, more than four, and fewer than
    // four.
    items[0].value = {};
    items[1].value = {true, false, true, true, true};
    items[2].value = {true, true};
    AuthoringData d = WithItems(items);
    ASSERT_TRUE(CommandAddObjectInfo(d));
    const auto& o = d.campaign().objects;
    EXPECT_EQ(o[1].info, (std::vector<float>{12, 0, 0, 0}));
    EXPECT_EQ(o[1].value, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(o[2].info, (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_EQ(o[2].value, (std::vector<bool>{true, false, true, true, true}));
    EXPECT_EQ(o[3].info, (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(o[3].value, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(d.log, std::vector<std::string>{"CommandAddObjectInfo"});
}

// The score is written to info[3]. Kinds 0 to 5 are scored from their leading values and kind 6
// from its price; the other kinds in the test are passed over. The rows show a top of 10 for kinds
// 2 and 3 and of 100 for kind 6.
TEST(ItemCommands, RequiredScoreComesFromTheItemsValuesWithinItsRange) {
    struct Case {
        int type;
        float info0;
        float info1;
        int price;
        float required;
    };
    // The kind 4 rows fit (info[0] + 10 * info[1]) / 30 rounded up: 40 and 1.1 give 51 / 30, so 2.
    // The kind 6 rows fit price / 2000 rounded up: 1000 gives 0.5, so 1, and 5000 gives 2.5, so 3.
    const std::vector<Case> cases = {
        {1, 0, 0, 0, 1},      // armour without defence still requires 1
        {0, 130, 0, 0, 6},    // ceil(5.2)
        {2, 300, 0, 0, 10},   // at most 10
        {3, 150, 100, 0, 1},  // shields round down: floor(1.75)
        {3, 1000, 500, 0, 10},
        {4, 40, 1.1f, 0, 2},  // ceil(51 / 30)
        {4, 200, 2, 0, 8},    // ceil(220 / 30)
        {5, 100, 0, 0, 5},
        {5, 101, 0, 0, 6},
        {6, 0, 0, 1000, 1},
        {6, 0, 0, 5000, 3},  // ceil(2.5)
        {6, 0, 0, 2000000000, 100},
    };
    std::vector<ClassObject> items;
    for (const Case& c : cases) {
        // No scored row expects 77, so a score that was never written cannot pass for a right one.
        items.push_back(Item(c.type, 1, {c.info0, c.info1, 0, 77}));
        items.back().price = c.price;
    }
    items.push_back(Item(7, 0, {5, 0, 0, 77}));  // food requires nothing
    items.push_back(Item(12, 0, {1}));           // nor do short arrays of other kinds stop it
    AuthoringData d = WithItems(items);
    // With 300 in info[0] this item would be scored at any other index. The 7 that stays shows
    // that index 0 is passed over, unlike in the wording command.
    d.campaign().objects[0] = Item(0, 0, {300, 0, 0, 7});
    ASSERT_TRUE(CommandSetObjectSkillInfo(d)) << d.error;
    const auto& o = d.campaign().objects;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The scores are whole numbers held in a float, so an exact comparison is enough.
        EXPECT_EQ(o[i + 1].info[3], cases[i].required) << "case " << i;
    }
    EXPECT_EQ(o[cases.size() + 1].info[3], 77);
    EXPECT_EQ(o[0].info[3], 7);  // the empty item keeps its value
}

// The lengths are checked before the first score is written. The item at index 1 could be scored
// and the short food at index 2 is no obstacle; the one at index 3 is the first that needs four
// values and lacks them. Index 4 is short as well but is not the one named.
TEST(ItemCommands, RequiredScoreNamesTheFirstShortItemAndChangesNothing) {
    AuthoringData d =
        WithItems({Item(0, 0, {100, 0, 0, 0}), Item(7, 0, {2}), Item(3, 0, {10, 20}), Item(6, 0, {1})});
    const engine::Json before = Snapshot(d);
    EXPECT_FALSE(CommandSetObjectSkillInfo(d));
    EXPECT_EQ(Snapshot(d), before);
    EXPECT_NE(d.error.find("catalogue/campaign/objects.json: [3].info: "), std::string::npos) << d.error;
    EXPECT_TRUE(d.log.empty());
    // Growing the arrays removes the cause, so this command has to run first wherever info may be
    // short.
    ASSERT_TRUE(CommandAddObjectInfo(d));
    EXPECT_TRUE(CommandSetObjectSkillInfo(d)) << d.error;
}

// A 0 at info[2] counts as no cost. For kind 4, sub-kinds 1, 3 and 5 get 5 and sub-kinds 2, 4 and
// 6 get 10; the kind 5 rows get 5 whatever their sub-kind.
TEST(ItemCommands, WeaponsWithoutStaminaCostGetOneByHandedness) {
    struct Case {
        int type;
        int type2;
        std::vector<float> info;
        std::vector<float> after;
    };
    // Three values are enough: {30, 1, 0} gets its 5, while {30, 1} has no info[2] and is not
    // grown to make room.
    const std::vector<Case> cases = {
        {4, 1, {30, 1, 0}, {30, 1, 5}},     {4, 2, {30, 1, 0, 2}, {30, 1, 10, 2}},
        {4, 3, {0, 0, 0, 0}, {0, 0, 5, 0}}, {4, 4, {0, 0, 0, 0}, {0, 0, 10, 0}},
        {4, 5, {0, 0, 0, 0}, {0, 0, 5, 0}}, {4, 6, {0, 0, 0, 0}, {0, 0, 10, 0}},
        {5, 7, {0, 0, 0, 0}, {0, 0, 5, 0}}, {5, 0, {0, 0, 0, 0}, {0, 0, 5, 0}},  // any bow
        {4, 1, {0, 0, 7, 0}, {0, 0, 7, 0}},                                      // a cost set by hand stays
        {4, 1, {30, 1}, {30, 1}},                                                // too few values: skipped
        {4, 0, {0, 0, 0, 0}, {0, 0, 0, 0}}, {4, 7, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {3, 1, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    std::vector<ClassObject> items;
    for (const Case& c : cases) {
        items.push_back(Item(c.type, c.type2, c.info));
    }
    AuthoringData d = WithItems(items);
    // Succeeds with a short array among the items, where the required-score command would refuse.
    ASSERT_TRUE(CommandSetWeaponStamina(d));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Comparing whole arrays also catches a changed neighbour or a changed length.
        EXPECT_EQ(d.campaign().objects[i + 1].info, cases[i].after) << "case " << i;
    }
    EXPECT_EQ(d.log, std::vector<std::string>{"CommandSetWeaponStamina"});
}

TEST(ItemCommands, NewMarksAreClearedAndTheGlobalTypeCommandOnlyLogs) {
    std::vector<ClassObject> items = {Item(4, 1), Item(7)};
    items[0].newest = true;
    AuthoringData d = WithItems(items);
    // The loop at the end covers object 0 too, so clearing must not skip it as scoring does.
    d.campaign().objects[0].newest = true;
    const engine::Json before = Snapshot(d);
    ASSERT_TRUE(CommandSetObjectGlobalType(d));
    // The command has logged its name by now and the snapshots are still equal, so Snapshot does
    // not cover the log; that is why the refusal tests check d.log separately.
    EXPECT_EQ(Snapshot(d), before);
    ASSERT_TRUE(CommandSetObjectNewFalse(d));
    for (const ClassObject& o : d.campaign().objects) {
        EXPECT_FALSE(o.newest);
    }
    EXPECT_EQ(d.log, (std::vector<std::string>{"CommandSetObjectGlobalType", "CommandSetObjectNewFalse"}));
}

ClassClanShopObj List(const std::string& name, std::vector<int> obj) {
    ClassClanShopObj l;
    l.name = name;
    l.obj = std::move(obj);
    return l;
}

// Clan 14's shop group 0 is the source and culture 7's product the target, so the catalogue is
// made just large enough to reach both.
AuthoringData WithScandinavianShop(std::vector<ClassClanShopObj> lists) {
    AuthoringData d = WithClans(15);
    d.campaign().culture_product.resize(8);
    // This list must be gone afterwards: the goods are replaced, not added to.
    d.campaign().culture_product[7].product = {List("old", {99})};
    d.clans()[14].shop.resize(2);
    d.clans()[14].shop[0].type = std::move(lists);
    // A second group that must not be picked up, since the goods come from group 0 alone.
    d.clans()[14].shop[1].type = {List("other group", {50})};
    return d;
}

TEST(ItemCommands, CultureGoodsAreCopiesOfTheShopListsWithTheFirstTwoSwapped) {
    AuthoringData d = WithScandinavianShop(
        {List("first", {1}), List("second", {2, 3}), List("third", {4}), List("fourth", {5})});
    ASSERT_TRUE(CommandSetCultureProduct(d)) << d.error;
    // A reference, so that the later push_back edits the catalogue's own record and not a local
    // copy.
    auto& goods = d.campaign().culture_product[7].product;
    std::vector<std::string> names;
    for (const ClassClanShopObj& l : goods) {
        names.push_back(l.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"second", "first", "third", "fourth"}));
    EXPECT_EQ(goods[0].obj, (std::vector<int>{2, 3}));
    EXPECT_EQ(d.log, std::vector<std::string>{"CommandSetCultureProduct"});
    // Editing either side afterwards leaves the other.
    goods[0].obj.push_back(8);
    // This edits the shop's "first", whose copy is goods[1], and the 8 went into goods[0], the
    // copy of shop list 1. The two checks therefore look across the swap.
    d.clans()[14].shop[0].type[0].obj.push_back(9);
    EXPECT_EQ(d.clans()[14].shop[0].type[1].obj, (std::vector<int>{2, 3}));
    EXPECT_EQ(goods[1].obj, (std::vector<int>{1}));
}

TEST(ItemCommands, CultureGoodsStopBeforeAnyChangeWhenAPartIsMissing) {
    struct Case {
        const char* what;
        void (*spoil)(AuthoringData&);
        const char* says;
    };
    // The sizes fall just short of what is needed: 7 cultures have no index 7, 14 clans have no
    // index 14, and a single list has no partner to swap with.
    const std::vector<Case> cases = {
        {"seven cultures", [](AuthoringData& d) { d.campaign().culture_product.resize(7); },
         "culture_product.json: [7]: "},
        {"fourteen clans", [](AuthoringData& d) { d.clans().resize(14); }, "at least 15 clans"},
        {"no shop group", [](AuthoringData& d) { d.clans()[14].shop.clear(); }, "clan[14].shop: "},
        {"one list", [](AuthoringData& d) { d.clans()[14].shop[0].type.resize(1); },
         "clan[14].shop[0].type: "},
    };
    for (const Case& c : cases) {
        AuthoringData d = WithScandinavianShop({List("first", {1}), List("second", {2})});
        c.spoil(d);
        // Taken after the damage, because the damaged state is what the refused command must leave
        // alone.
        const engine::Json before = Snapshot(d);
        EXPECT_FALSE(CommandSetCultureProduct(d)) << c.what;
        EXPECT_EQ(Snapshot(d), before) << c.what;
        EXPECT_NE(d.error.find(c.says), std::string::npos) << c.what << ": " << d.error;
        EXPECT_TRUE(d.log.empty());
    }
}

}  // namespace
