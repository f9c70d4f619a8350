// Static helpers over lists and the scene: item builders and the price sort, the
// army-list moves, timed calls by name and child destruction.
#include <gtest/gtest.h>

#include <vector>

#include "data/functions.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "info_world.h"
#include "support/world.h"

namespace {

using Lists = InfoWorld;

// Experience and the other fields keep their defaults, so a test that needs them sets them
// afterwards. Group(0, 1, 4, 3) stands for four soldiers of whom three are fit.
ClassGlobalTypeUnit Group(int clan, int type, int count, int alive) {
    ClassGlobalTypeUnit g;
    g.clan = clan;
    g.type = type;
    g.count = count;
    g.count_alive = alive;
    return g;
}

// (clan, type, count, count_alive) of every group, for compact comparisons.
std::vector<std::vector<int>> Rows(const std::vector<ClassGlobalTypeUnit>& units) {
    std::vector<std::vector<int>> rows;
    for (const auto& g : units) {
        rows.push_back({g.clan, g.type, g.count, g.count_alive});
    }
    return rows;
}

using R = std::vector<std::vector<int>>;

// The fourth argument of Object is the price, here 50, 80 and 10. The condition of each item
// serves as a tag that tells entries of the same object apart.
TEST_F(Lists, SortByPriceIsStableHighestFirstAndEmptiesTheSource) {
    Object(1, 0, {}, 50);
    Object(2, 0, {}, 80);
    Object(3, 0, {}, 10);
    std::vector<ClassInventoryItem> items = {Item(1, 10), Item(2, 20), Item(2, 30), Item(3, 40)};
    // The copy has to be taken first, because the sort drains the vector it is given.
    std::vector<ClassInventoryItem> copy = Functions::ReturnInvetoryItemCopy(items);
    std::vector<ClassInventoryItem> sorted = Functions::SortInvetoryItem(items, info);
    EXPECT_TRUE(items.empty());
    std::vector<float> order;
    for (const auto& i : sorted) {
        order.push_back(i.condition);
    }
    // Prices in list order are 50, 80, 80, 10. Both items of object 2 lead and keep their order,
    // 20 before 30, then 10 and 40 follow.
    EXPECT_EQ(order, (std::vector<float>{20, 30, 10, 40}));
    ASSERT_EQ(copy.size(), 4u);  // a copy made before sorting keeps its entries

    // Nothing priced above 0, or outside the catalogue: first come first.
    std::vector<ClassInventoryItem> unpriced = {Item(0, 1), Item(500, 2), Item(0, 3)};
    // Clearing first ties the message found below to this sort and not to the earlier one.
    engine::clear_log();
    sorted = Functions::SortInvetoryItem(unpriced, info);
    EXPECT_EQ(sorted[0].condition, 1);
    EXPECT_EQ(sorted[1].condition, 2);
    EXPECT_TRUE(engine::log_contains("no catalogue object 500"));
}

TEST(Functions, NewItemsReadNegativeWearAsNew) {
    // The index form turns a negative condition or health into 100; the form that takes an item's
    // three values further down keeps negatives.
    ClassInventoryItem fresh = Functions::AddInvetoryItem(5, -1, -1);
    EXPECT_EQ(fresh.condition, 100);
    EXPECT_EQ(fresh.health, 100);
    // One condition and one health are given to every index of the list, in list order.
    auto list = Functions::ReturnInvetoryItem(std::vector<int>{5, 7}, 30, 20);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].index, 7);
    EXPECT_EQ(list[1].condition, 30);
    EXPECT_EQ(list[1].health, 20);
    EXPECT_EQ(Functions::ReturnInvetoryItem(5, -1, -2).health, -2);  // exactly as given
}

TEST(Functions, AddOnceJoinsTheFirstMatchOrAppendsANewGroup) {
    std::vector<ClassGlobalTypeUnit> units;
    // The counts in the argument are not added: 9 and 9 still bring in a single soldier. The flag
    // alone decides whether that soldier is fit.
    Functions::AddGlobalTypeUnitOnce(units, Group(1, 2, 9, 9), false);  // a wounded prisoner
    EXPECT_EQ(Rows(units), (R{{1, 2, 1, 0}}));
    EXPECT_EQ(units[0].experience_max, 100);
    Functions::AddGlobalTypeUnitOnce(units, Group(1, 2, 0, 0), true);
    Functions::AddGlobalTypeUnitOnce(units, Group(1, 2, 0, 0), false);
    Functions::AddGlobalTypeUnitOnce(units, Group(1, 3, 0, 0), true);
    // Kind (1, 2) goes from 1/0 to 2/1 with a fit soldier and to 3/1 with a wounded one. Type 3
    // matches no group, so it starts its own at 1/1.
    EXPECT_EQ(Rows(units), (R{{1, 2, 3, 1}, {1, 3, 1, 1}}));
}

TEST(Functions, MoveAllCarriesCountsOnlyAndRemovesOrEmptiesTheSource) {
    std::vector<ClassGlobalTypeUnit> garrison = {Group(0, 1, 4, 3)};
    garrison[0].experience = 70;
    std::vector<ClassGlobalTypeUnit> army = {Group(0, 2, 1, 1), Group(0, 1, 5, 2)};
    // Row 1 of the army, 5 with 2 fit, joins 4 with 3 fit and makes 9 with 5 fit. The match is by
    // clan and type, not by position, and the receiving group keeps its experience of 70.
    Functions::AddGlobalTypeUnit(garrison, army, 1, false);
    EXPECT_EQ(Rows(garrison), (R{{0, 1, 9, 5}}));
    EXPECT_EQ(garrison[0].experience, 70);
    EXPECT_EQ(Rows(army), (R{{0, 2, 1, 1}, {0, 1, 0, 0}}));  // emptied, kept

    // The last argument removes the source row, so the emptied group of type 1 moves up from row 1
    // to row 0.
    Functions::AddGlobalTypeUnit(garrison, army, 0, true);  // no match: appended as is
    EXPECT_EQ(Rows(garrison), (R{{0, 1, 9, 5}, {0, 2, 1, 1}}));
    EXPECT_EQ(garrison[1].experience, 0);
    EXPECT_EQ(Rows(army), (R{{0, 1, 0, 0}}));
}

TEST(Functions, MoveOneTakesFitSoldiersFirstAndDropsTheSourceWithItsLast) {
    std::vector<ClassGlobalTypeUnit> take;
    std::vector<ClassGlobalTypeUnit> give = {Group(2, 4, 3, 1)};
    // The first list receives and the second gives. From 3 with 1 fit, the fit one goes first and
    // leaves 2 with 0 fit.
    Functions::ReplaceGlobalTypeUnit(take, give, 0, true);
    EXPECT_EQ(Rows(take), (R{{2, 4, 1, 1}}));
    EXPECT_EQ(Rows(give), (R{{2, 4, 2, 0}}));
    Functions::ReplaceGlobalTypeUnit(take, give, 0, true);  // only wounded left
    EXPECT_EQ(Rows(take), (R{{2, 4, 2, 1}}));
    EXPECT_EQ(Rows(give), (R{{2, 4, 1, 0}}));
    // The last soldier leaves here, and the true flag erases the group instead of keeping it at
    // zero.
    Functions::ReplaceGlobalTypeUnit(take, give, 0, true);
    EXPECT_EQ(Rows(take), (R{{2, 4, 3, 1}}));
    EXPECT_TRUE(give.empty());

    // With false the drained group stays in the list, so row numbers held by a caller still point
    // at the same groups.
    std::vector<ClassGlobalTypeUnit> keep = {Group(2, 4, 1, 0)};
    Functions::ReplaceGlobalTypeUnit(take, keep, 0, false);
    EXPECT_EQ(Rows(keep), (R{{2, 4, 0, 0}}));
}

TEST(Functions, UpgradeMovesOneSoldierWithinTheListAndKeepsTheEmptySource) {
    std::vector<ClassGlobalTypeUnit> army = {Group(0, 1, 1, 1)};
    // The new kind is read before the list grows, even when given as one of its groups.
    Functions::UpgrateGlobalTypeUnit(army, Group(0, 5, 0, 0), 0);
    EXPECT_EQ(Rows(army), (R{{0, 1, 0, 0}, {0, 5, 1, 1}}));
    // Type 1 now stands in rows 0 and 2. The source is picked by row number, so the empty row 0
    // must come out untouched.
    army.push_back(Group(0, 1, 2, 0));
    // The new kind is a reference into the very list being changed. Type 5 already has a group, so
    // it goes from 1/1 to 2/1 while row 2 drops from 2/0 to 1/0.
    Functions::UpgrateGlobalTypeUnit(army, army[1], 2);  // a wounded one: count only
    EXPECT_EQ(Rows(army), (R{{0, 1, 0, 0}, {0, 5, 2, 1}, {0, 1, 1, 0}}));
}

TEST(Functions, ArmyMovesIgnoreARowOutsideTheList) {
    std::vector<ClassGlobalTypeUnit> take = {Group(0, 1, 1, 1)};
    std::vector<ClassGlobalTypeUnit> give = {Group(0, 1, 1, 1)};
    engine::clear_log();
    // Each list holds one group, so row 1 is the first past the end, -1 lies before the start and
    // 3 is well beyond. The counts of both lists must stay as they were.
    Functions::AddGlobalTypeUnit(take, give, 1, true);
    Functions::ReplaceGlobalTypeUnit(take, give, -1, true);
    Functions::UpgrateGlobalTypeUnit(give, take[0], 3);
    EXPECT_EQ(Rows(take), (R{{0, 1, 1, 1}}));
    EXPECT_EQ(Rows(give), (R{{0, 1, 1, 1}}));
    EXPECT_TRUE(engine::log_contains("Functions.UpgrateGlobalTypeUnit: no group 3"));
}

TEST_F(Lists, RemoveEmptyKeepsNamedCharactersAndTheOrder) {
    // The unit entries have to exist before the call, since the character mark is looked up there
    // by the group's clan and type.
    info.clan[0].units.resize(3);
    info.clan[0].units[1].character = true;
    // Types 0, 2, 1 and 2 in turn. The first is empty and goes, the second has soldiers, the third
    // is empty but a character, and the last shows that a negative count is removed like zero.
    std::vector<ClassGlobalTypeUnit> units = {Group(0, 0, 0, 0), Group(0, 2, 3, 1), Group(0, 1, 0, 0),
                                              Group(0, 2, -1, 0)};
    Functions::RemoveEmptyGlobalTypeUnit(info, units);
    EXPECT_EQ(Rows(units), (R{{0, 2, 3, 1}, {0, 1, 0, 0}}));
}

// Counts its calls, so a test can tell a postponed call from a repeated one.
class Timer : public engine::Component {
public:
    int fired = 0;
    void Fire() { ++fired; }
    // Invoke is given the method as a string, so Fire has to be registered under that same name.
    static void methods(engine::Methods<Timer>& m) { m.add("Fire", &Timer::Fire); }
};
ENGINE_COMPONENT(Timer);

TEST(Functions, InvokeReplacesThePendingCallOfThatName) {
    testing_support::World world;
    Timer& t = world->create_object("Timer").add_component<Timer>();
    Functions::Invoke(t, "Fire", 0.1f);
    Functions::Invoke(t, "Fire", 0.3f);  // pushes the call back, does not add one
    // 20 steps of 0.01 make 0.2 s, past the first due time of 0.1 but short of 0.3. A surviving
    // first call would show here as 1.
    world.step(20, 0.01f);
    EXPECT_EQ(t.fired, 0);
    // The total is now 0.35 s, past the second due time.
    world.step(15, 0.01f);
    EXPECT_EQ(t.fired, 1);
    // Another half second shows that the call does not repeat.
    world.step(50, 0.01f);
    EXPECT_EQ(t.fired, 1);
}

// Destroys the children from inside a frame and counts them straight away, which a test outside
// the frame loop could not observe.
class ChildCleaner : public engine::Component {
public:
    int listed_after = -1;
    void on_update() override {
        // The starting -1 marks that nothing was counted yet; any count from 0 up stops later
        // frames from running this again.
        if (listed_after < 0) {
            Functions::DestroyChilds(object());
            listed_after = static_cast<int>(Functions::GetChilds(object()).size());
        }
    }
};
ENGINE_COMPONENT(ChildCleaner);

TEST(Functions, DestroyChildsTakesEffectAtTheEndOfTheFrame) {
    testing_support::World world;
    engine::GameObject& list = world->create_object("List");
    engine::GameObject& row = world->create_object("Row0", &list);
    world->create_object("Row1", &list);
    world->create_object("Cell", &row);
    auto children = Functions::GetChilds(list);
    // Cell hangs under Row0, so it is not counted: the list holds direct children, in creation
    // order.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[1]->name(), "Row1");

    auto& cleaner = list.add_component<ChildCleaner>();
    world.step();
    EXPECT_EQ(cleaner.listed_after, 2);  // still listed within the frame
    // After the step the rows are gone and Cell went with its parent, while the list object itself
    // stays.
    EXPECT_EQ(list.child_count(), 0);
    EXPECT_FALSE(world->find_any("Cell"));
    EXPECT_TRUE(world->find("List"));
}

}  // namespace
