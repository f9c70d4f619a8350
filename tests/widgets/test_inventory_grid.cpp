// The inventory grid: capacity and slot numbers, visible-row culling, price order
// with its ties, bars per view, the lock mark and the choice of an emptied list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/sc_info.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "support/world.h"
#include "widgets/gui_inventory.h"
#include "widgets/sc_windows.h"

namespace {

// Keeps the drawing order, on which the tests rely when they index the result. The pointers belong
// to the Gui's list and should be used before the next step.
std::vector<const engine::DrawCommand*> draws_of(engine::Engine& e, const std::string& texture) {
    std::vector<const engine::DrawCommand*> out;
    for (const engine::DrawCommand& d : e.service<engine::Gui>().draws()) {
        if (d.kind == engine::DrawKind::Texture && d.texture.path == texture) {
            out.push_back(&d);
        }
    }
    return out;
}

// Copies the strings, so the result may be kept across frames, unlike the pointers of draws_of.
std::vector<std::string> texts_of(engine::Engine& e) {
    std::vector<std::string> out;
    for (const engine::DrawCommand& d : e.service<engine::Gui>().draws()) {
        if (d.kind == engine::DrawKind::Text) {
            out.push_back(d.text);
        }
    }
    return out;
}

// Condition and health default to 100, a full bar, so a test names them only where they matter.
ClassInventoryItem Item(int index, int price, float condition = 100, float health = 100) {
    ClassInventoryItem item;
    item.index = index;
    item.price = price;
    item.condition = condition;
    item.health = health;
    return item;
}

// A campaign catalogue with one worn, living object (index 1), the manager and a
// grid of 6 columns with 96-pixel cells over the left half of the screen.
class InventoryGrid : public ::testing::Test {
protected:
    testing_support::World world;
    sc_info& info = world->create_object("Info").add_component<sc_info>();
    sc_windows& manager = world->create_object("Windows").add_component<sc_windows>();
    // Must stay below info: members are initialised in the order of their declaration, and
    // MakeGrid already fills info.objects.
    gui_inventory& grid = MakeGrid();

    gui_inventory& MakeGrid() {
        // Two records, because index 0 stands for an empty slot in these tests; index 1 is the one
        // real object.
        info.objects.assign(2, ClassObject{});
        info.objects[1].condition_type = EnumObjectConditionType::Костюм;
        info.objects[1].health_type = EnumObjectHealthType::Здоровье;
        engine::GameObject& o = world->create_object("Grid");
        o.transform().set_local_scale({0.5f, 0.5f, 1});
        auto& g = o.add_component<gui_inventory>();
        g.scale = {6, 0};
        g.slot_size = 0.05f;  // E = 96 pixels
        g.scroll_size = {0, 0};
        return g;
    }

    // Has to set the prices after SetObjects, which overwrites those passed in with values from
    // the catalogue.
    void Show(std::vector<ClassInventoryItem> items) {
        grid.SetObjects(items, nullptr, false);
        // The catalogue prices every item at 0; tests set their own.
        for (std::size_t i = 0; i < items.size(); ++i) {
            grid.objects[i].price = items[i].price;
        }
    }
};

}  // namespace

// Capacity 30 in 6 columns makes 5 rows, 5 × 96 = 480 px, which fit the 540 px view. All 30 slots
// are therefore numbered, counting from 1, although only 12 hold an item.
TEST_F(InventoryGrid, ReScaleNumbersEveryCapacitySlotOfTheVisibleRows) {
    grid.draw_nums = true;
    grid.gui_style_text2 = engine::GuiStyle{};
    Show(std::vector<ClassInventoryItem>(12, Item(1, 10)));
    grid.ReScale(30);
    EXPECT_EQ(grid.inventory_max, 30);
    EXPECT_EQ(grid.scale.y, 5);
    world.step();

    std::vector<std::string> want;
    for (int n = 1; n <= 30; ++n) {
        want.push_back(std::to_string(n));
    }
    EXPECT_EQ(texts_of(*world), want);

    // A longer list than the capacity shows all of it.
    Show(std::vector<ClassInventoryItem>(13, Item(1, 10)));
    grid.ReScale(12);
    // The list wins over a smaller capacity: 13 items stay reachable, and 13 / 6 rounds up to 3
    // rows.
    EXPECT_EQ(grid.inventory_max, 13);
    EXPECT_EQ(grid.scale.y, 3);

    // Only rows reaching into the view are handled: a 100-pixel view shows rows 0 and 1.
    grid.transform().set_local_scale({0.5f, 100.0f / 1080, 1});
    grid.ReScale(30);
    world.step();
    world.step();
    // Row 1 begins at 96 px and just reaches into the 100 px view, while row 2 begins at 192. Two
    // rows of six give 12 numbers.
    EXPECT_EQ(texts_of(*world).size(), 12u);
}

TEST_F(InventoryGrid, SortPutsHighPricesFirstKeepsTiesAndSortsLongListsFully) {
    struct Case {
        std::vector<int> prices;
        std::vector<int> order;  // former positions, in the sorted order
    };
    // Positive prices go first from high to low, ties in their old order. Prices of 0 or less
    // follow unsorted: in the third case -5 stays ahead of 0 because it stood first.
    const Case cases[] = {
        {{10, 30, 30, 0, 20}, {1, 2, 4, 0, 3}},
        {{0, -5, 0}, {0, 1, 2}},
        {{-5, 7, 0, 7, 3}, {1, 3, 4, 0, 2}},
    };
    for (const Case& c : cases) {
        std::vector<ClassInventoryItem> items;
        for (std::size_t i = 0; i < c.prices.size(); ++i) {
            items.push_back(Item(1, c.prices[i], static_cast<float>(i)));  // condition tags the position
        }
        Show(items);
        grid.select_num = 2;
        grid.Sort();
        std::vector<int> order;
        for (const ClassInventoryItem& item : grid.objects) {
            order.push_back(static_cast<int>(item.condition));
        }
        EXPECT_EQ(order, c.order);
        // The choice is a position and does not move with its item, so after a sort it may point
        // at another one.
        EXPECT_EQ(grid.select_num, 2);
    }

    // 500 items: the whole list is ordered, its tail included.
    std::vector<ClassInventoryItem> items;
    for (int i = 0; i < 500; ++i) {
        // The prices run through 0 to 100 in mixed order and repeat every 101 items, giving four
        // or five ties each. The condition again records the old position.
        items.push_back(Item(1, (i * 37) % 101, static_cast<float>(i)));
    }
    Show(items);
    grid.Sort();
    for (std::size_t i = 1; i < grid.objects.size(); ++i) {
        const ClassInventoryItem& a = grid.objects[i - 1];
        const ClassInventoryItem& b = grid.objects[i];
        ASSERT_GE(a.price, b.price) << "at " << i;
        if (a.price == b.price) {
            ASSERT_LT(a.condition, b.condition) << "tie at " << i;
        }
    }
}

// A SharedList handed to SetObjects is shared, not copied, so sorting in the grid changes the
// order the owner sees.
TEST_F(InventoryGrid, SortReordersTheWindowsOwnList) {
    SharedList<ClassInventoryItem> stock{Item(1, 5), Item(1, 50)};
    grid.SetObjects(stock, nullptr, false);
    grid.objects[0].price = 5;
    grid.objects[1].price = 50;
    grid.Sort();
    EXPECT_EQ(stock[0].price, 50);
    grid.Reset();
    // Reset lets go of the shared list instead of emptying it; clearing it in place would wipe the
    // owner's stock.
    EXPECT_FALSE(grid.objects.shares_with(stock));
    EXPECT_EQ(stock.size(), 2u);
}

TEST_F(InventoryGrid, CalculatePriceLeavesEmptyItemsUntouched) {
    info.objects[1].price = 100;
    grid.SetObjects(std::vector<ClassInventoryItem>{Item(0, 77), Item(1, 0, 50)}, nullptr, false);
    ClassInventoryItem expected = Item(1, 0, 50);
    // The expected price comes from the same catalogue routine with factor 1, so the test holds
    // whatever the formula for wear is.
    info.CalculateItemPrice(expected, 1.0f);
    EXPECT_EQ(grid.objects[0].price, 77);
    EXPECT_EQ(grid.objects[1].price, expected.price);
    // Rules out an empty match, where both prices would be 0.
    EXPECT_GT(expected.price, 0);
}

TEST_F(InventoryGrid, ShopGridDrawsNoHealthBarAndWearFillsByCondition) {
    grid.texture_bar = engine::Texture{"bar"};
    grid.texture_bar_back = engine::Texture{"bar_back"};
    grid.border = 5;
    struct Case {
        bool manager;
        EnumGwnInventoryType view;
        std::size_t bars;  // wear, plus health where it shows
    };
    // The health bar needs a manager whose view is not the shop. Without a manager the grid shows
    // wear alone, even though the view is set to inventory.
    const Case cases[] = {
        {true, EnumGwnInventoryType::shop, 1},
        {true, EnumGwnInventoryType::inventory, 2},
        {true, EnumGwnInventoryType::booty, 2},
        {false, EnumGwnInventoryType::inventory, 1},
    };
    for (const Case& c : cases) {
        manager.inventory_type = c.view;
        grid.script_windows = c.manager ? engine::handle_of(&manager) : engine::Handle<sc_windows>{};
        Show({Item(1, 10, 50, 100)});
        world.step();
        const auto fills = draws_of(*world, "bar");
        ASSERT_EQ(fills.size(), c.bars);
        ASSERT_EQ(draws_of(*world, "bar_back").size(), c.bars);
        // The bar's full width is the cell less its border on both sides: 96 - 10 = 86 px, so
        // condition 50 fills 43.
        const float border_scale = 96 - 2 * 5;
        EXPECT_FLOAT_EQ(grid.border_scale, border_scale);
        EXPECT_FLOAT_EQ(fills[0]->rect.width, border_scale / 2);  // condition 50
        if (c.bars == 2) {
            EXPECT_FLOAT_EQ(fills[1]->rect.width, border_scale);  // health 100
            // One bar height is a tenth of the cell, 9.6 px, and the health bar sits that much
            // above the wear bar.
            EXPECT_FLOAT_EQ(fills[1]->rect.y, fills[0]->rect.y - 96 * 0.1f);
        }
    }
}

// A mark needs both a filled slot and a position below not_sell_index. Of the five slots, 0 and 1
// qualify, 2 is empty, and 3 and 4 are past the limit.
TEST_F(InventoryGrid, LockMarkOnlyOnFilledSlotsBelowNotSellIndex) {
    grid.texture_not_sell = engine::Texture{"lock"};
    grid.not_sell_index = 3;
    Show({Item(1, 1), Item(1, 1), Item(0, 0), Item(1, 1), Item(1, 1)});
    world.step();
    const auto marks = draws_of(*world, "lock");
    ASSERT_EQ(marks.size(), 2u);
    // The upper right quarter of cells 0 and 1 (no inset: slot_step 0).
    EXPECT_FLOAT_EQ(marks[0]->rect.x, 48);
    EXPECT_FLOAT_EQ(marks[1]->rect.x, 96 + 48);
    EXPECT_FLOAT_EQ(marks[0]->rect.width, 48);
}

TEST_F(InventoryGrid, ChoiceFollowsTheListAndClearsWhenItEmpties) {
    Show({Item(1, 10, 10), Item(1, 20, 20)});
    // Far beyond the two items; the next frame brings it back to the last position, 1, and
    // refreshes select_object to match.
    grid.select_num = 7;
    world.step();
    EXPECT_EQ(grid.select_num, 1);
    EXPECT_EQ(grid.select_object.price, 20);

    // Empties the list without telling the grid, which must drop its stored copy of the chosen
    // item by itself in the next frame.
    grid.objects.list().clear();
    world.step();
    EXPECT_EQ(grid.select_object.index, 0);
    EXPECT_EQ(grid.select_object.price, 0);

    // The selecting operations do nothing on an empty list.
    grid.selected = false;
    grid.SelectObject(1, true);
    EXPECT_FALSE(grid.selected);
}

// The grid's own index picks the pair of manager fields it reports to: with index 1 these are
// select_object1 and select_index1, and select_object must stay untouched.
TEST_F(InventoryGrid, TapOnAFilledCellChoosesItAndReportsToTheManager) {
    grid.script_windows = engine::handle_of(&manager);
    grid.index = 1;
    Show({Item(1, 10), Item(0, 0), Item(1, 30)});
    world.step();
    auto& input = world->service<engine::Input>();
    const auto tap = [&](engine::Vec2 gui) {
        const engine::Vec2 at{gui.x, 1080 - gui.y};
        input.feed_touch_down(0, at);
        world.step();
        input.feed_touch_up(0, at);
        world.step();
    };
    // x = 144 hits slot 1, whose item has index 0. It counts as empty, so neither the grid nor the
    // manager may react.
    tap({96 + 48, 48});  // the empty slot 1
    EXPECT_FALSE(grid.selected);
    EXPECT_FALSE(manager.select_object1);

    tap({2 * 96 + 48, 48});
    EXPECT_TRUE(grid.selected);
    EXPECT_EQ(grid.select_num, 2);
    EXPECT_EQ(grid.select_object.price, 30);
    EXPECT_TRUE(manager.select_object1);
    EXPECT_EQ(manager.select_index1, 2);
    EXPECT_FALSE(manager.select_object);
}
