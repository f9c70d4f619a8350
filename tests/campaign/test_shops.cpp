// The market: stalls fill the shop list, shops buy at the town's price and move its
// stock, and the sale window sells at prices that fall as the town fills up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/windows/gwn_shop.h"
#include "shop_world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_label.h"
#include "widgets/gui_new_button.h"
#include "widgets/gui_tumbler.h"

namespace {

// Sets up a town with known stock and prices, then trades in both directions through the real
// windows. Shops prepares the objects, the goods classes and the money; Sale adds the selling
// window and Buying adds a stall that leads into the shop window. Trades change shared state,
// namely the player's money and bag and the town's stock count per goods class, so each price
// depends on the trades before it. Presses act on an open window, and a step is needed after
// opening for the lists to fill.
constexpr int kSword = 1, kCheese = 2, kRope = 3;  // catalogue objects
constexpr int kArms = 1, kFood = 2;                // their goods classes
constexpr int kOther = 4;                          // inventory section "other"

ClassInventoryItem Item(int object, float condition = 100) {
    return ShopItem(object, condition);
}

// Cuts the table to one language and grows its text list just far enough. Texts already present
// keep their places, so several entries can be added in turn.
void Put(ClassLanguage& table, int i, const std::string& s) {
    table.language.resize(1);
    auto& t = table.language[0].text;
    if (t.size() <= static_cast<std::size_t>(i)) {
        t.resize(static_cast<std::size_t>(i) + 1);
    }
    t[static_cast<std::size_t>(i)] = s;
}

}  // namespace

class Shops : public ShopWorld {
protected:
    // OpenMarket comes first because the town and the catalogue entries used below must exist.
    // Reference count and town stock are both 10, so the supply factor starts at 1/(0.2 × 1 + 0.8)
    // = 1 and first prices are easy to follow. The rope's purchase flag keeps it on sale after it
    // is bought.
    Shops() {
        OpenMarket(4, 1);
        Put(lang.gwn_other, 135, "Bought here");
        Put(lang.gwn_other, 119, "Skill");
        info.objects[kSword].price = 1000;
        info.objects[kSword].price_type = static_cast<EnumProductPriceType>(kArms);
        info.objects[kSword].condition_type = EnumObjectConditionType::Костюм;
        info.objects[kCheese].price = 100;
        info.objects[kCheese].price_type = static_cast<EnumProductPriceType>(kFood);
        info.objects[kRope].price = 50;
        info.objects[kRope].purchase = true;
        for (auto& p : info.product_price) {
            p.price_count = 10;
        }
        SetMoney(10000);
        town->product_price[kArms] = 10;
        town->product_price[kFood] = 10;
    }
};

// ---- the sale window ----------------------------------------------------------------

class Sale : public Shops {
protected:
    gwn_sale* sale = nullptr;
    gui_inventory* grid = nullptr;
    gui_button2 *sell = nullptr, *sell_all = nullptr, *lock_plus = nullptr, *lock_minus = nullptr, *back = nullptr;
    gui_tumbler* quick = nullptr;
    gui_new_label* trade_caption = nullptr;

    Sale() {
        engine::GameObject* root = nullptr;
        sale = &Window<gwn_sale>(EnumGWN::sell, root);
        grid = Grid(*root);
        sale->inventory = engine::handle_of(grid);
        sell = Child<gui_button2>(*root, "Sell");
        sell_all = Child<gui_button2>(*root, "SellAll");
        lock_plus = Child<gui_button2>(*root, "LockPlus");
        lock_minus = Child<gui_button2>(*root, "LockMinus");
        back = Child<gui_button2>(*root, "Back");
        quick = Child<gui_tumbler>(*root, "Quick");
        trade_caption = Child<gui_new_label>(*root, "TradeCaption");
        sale->button_sale = engine::handle_of(sell);
        sale->button_sale_all = engine::handle_of(sell_all);
        sale->button_lock_plus = engine::handle_of(lock_plus);
        sale->button_lock_minus = engine::handle_of(lock_minus);
        sale->button_back = engine::handle_of(back);
        sale->button_sale_mode = engine::handle_of(quick);
        sale->lab_price_trade = engine::handle_of(trade_caption);
        // Selects the bag section the window sells from; the tests fill Bag(kOther) to match.
        windows.inventory_index = kOther;
    }
    void Open() {
        windows.OpenWindow(EnumGWN::sell, true);
        world.step();
    }
    // Imitates a tap on a row. Nothing happens until the next step, when the window reads the
    // selection and, with quick sale on, sells it.
    void Choose(int row) {
        grid->select_num = row;
        grid->selected = true;
    }
};

// Fractions are dropped from the payout: at stock 11 the price is 100 / 1.02 × 0.9 = 88.2, paid as
// 88, and at 12 it is 86.5, paid as 86. The window's own total is the sum of those whole amounts,
// 264.
TEST_F(Sale, EachSaleRaisesTheStockAndLowersTheNextPrice) {
    Bag(kOther) = {Item(kCheese), Item(kCheese), Item(kCheese)};
    Open();
    std::vector<int> paid;
    for (int i = 0; i < 3; ++i) {
        const int before = info.money;
        Press(sell);
        paid.push_back(info.money - before);
    }
    // 100 × supply 1/(0.2 × s/10 + 0.8) × selling 0.9, s = 10, 11, 12.
    EXPECT_EQ(paid, (std::vector<int>{90, 88, 86}));
    EXPECT_EQ(town->product_price[kFood], 13);
    EXPECT_TRUE(Bag(kOther).empty());
    EXPECT_EQ(sale->money, 264);
}

// The item of condition 99 is sold first at the ordinary 0.9, which raises the stock to 11. The
// matching one then brings 100 / 1.02 × 0.8 = 78.4, paid as 78.
TEST_F(Sale, AnItemBoughtHereSellsAtFourFifthsOnlyWhenObjectConditionAndHealthMatch) {
    town->buyed_products = {Item(kCheese, 100)};
    Bag(kOther) = {Item(kCheese, 99), Item(kCheese, 100)};
    Open();
    EXPECT_FALSE(sale->buyed_in_this_town);
    int before = info.money;
    Press(sell);
    EXPECT_EQ(info.money - before, 90) << "another condition is another item";
    // The flag and caption describe the item now selected, so the window gets frames to move on
    // from the sold one before they are read.
    world.step();
    world.step();
    EXPECT_TRUE(sale->buyed_in_this_town);
    EXPECT_EQ(trade_caption->text, "Bought here");
    before = info.money;
    Press(sell);
    EXPECT_EQ(info.money - before, static_cast<int>(100 / (0.2f * 1.1f + 0.8f) * 0.8f));
}

// The lock is a count of leading rows: with 2, rows 0 and 1 are kept and rows from 2 on may be
// sold. It moves between the section's minimum, here 1, and the number of items, here 5.
TEST_F(Sale, LockBoundsQuickSaleAndSellAllLeaveTheLockedItems) {
    Bag(kOther) = {Item(kCheese), Item(kRope), Item(kCheese), Item(kCheese), Item(kSword)};
    // Both lists are indexed by bag section, so they need an entry for section 4 before it is set.
    info.inventory_not_sell_index.assign(6, 0);
    info.inventory_not_sell_min.assign(6, 0);
    info.inventory_not_sell_index[kOther] = 1;
    info.inventory_not_sell_min[kOther] = 1;
    Open();
    EXPECT_EQ(grid->not_sell_index, 1);
    Press(lock_minus);
    EXPECT_EQ(grid->not_sell_index, 1) << "not below the section's least";
    for (int i = 0; i < 7; ++i) {
        Press(lock_plus);
    }
    EXPECT_EQ(grid->not_sell_index, 5) << "not past the items";
    Press(lock_minus);
    Press(lock_minus);
    Press(lock_minus);
    EXPECT_EQ(grid->not_sell_index, 2);

    Choose(3);
    world.step();
    EXPECT_EQ(Bag(kOther).size(), 5u) << "a tap only chooses";
    quick->pressed = true;
    Choose(0);
    world.step();
    EXPECT_EQ(Bag(kOther).size(), 5u) << "a locked item is not sold";
    Choose(4);
    world.step();
    ASSERT_EQ(Bag(kOther).size(), 4u) << "quick sale: the tap sells";
    EXPECT_EQ(Bag(kOther).back().index, kCheese);

    // Four items remain after the quick sale, and the lock of 2 leaves the first two, cheese and
    // rope, in their order.
    Press(sell_all);
    ASSERT_EQ(Bag(kOther).size(), 2u);
    EXPECT_EQ(Bag(kOther)[0].index, kCheese);
    EXPECT_EQ(Bag(kOther)[1].index, kRope);
    Press(back);
    EXPECT_EQ(info.inventory_not_sell_index[kOther], 2) << "the lock is kept on Back";
    EXPECT_FALSE(quick->pressed);
}

// Experience gathers in the window while selling and reaches the player on Back, capped at 1000
// for a visit. Closing in another way grants none, which the first half checks.
TEST_F(Sale, TradeExperienceOfScarceGoodsComesOnceOnBackAtMostAThousand) {
    info.objects[kSword].price = 200000;
    town->product_price[kArms] = 0;  // the town lacks arms
    Bag(kOther) = {Item(kSword), Item(kSword, 40)};
    Open();
    Press(sell_all);
    EXPECT_EQ(sale->trade_experience, 2000) << "the worn sword earns none";
    // A reference, so the checks further down read the player's skill as it stands then, not a
    // copy from before the sales.
    const ClassSkill& trade = info.player_unit().skills.skill[static_cast<std::size_t>(EnumSkill::Торговля)];
    windows.Close();  // leaving otherwise grants nothing
    world.step();
    EXPECT_EQ(trade.score, 0);

    Bag(kOther) = {Item(kSword)};
    Open();
    Press(sell);
    Press(back);
    // Seven points of score use up 980 of the 1000, and the remaining 20 stays as experience
    // towards the next.
    EXPECT_EQ(trade.score, 7) << "1000 experience from score 0";
    EXPECT_EQ(trade.experience, 20);
    EXPECT_EQ(sale->trade_experience, 0);
}

// A higher price is bad for a buyer and good for a seller, so the same +12% is red when buying and
// green when selling, and -7% the reverse. One label serves all cases, so each call has to
// overwrite text, icon and colour. Alpha is left out of the comparison.
TEST_F(Sale, PriceFactorsShowTheirSignColourAndIcon) {
    sale->texture_hp.path = "up";
    sale->texture_mp.path = "level";
    sale->texture_lp.path = "down";
    gui_new_label label;
    struct Case {
        int percent;
        bool buy;
        const char* text;
        const char* icon;
        engine::Color colour;
    } cases[] = {
        {12, true, "+12%", "up", engine::Color::red()},   {12, false, "+12%", "up", engine::Color::green()},
        {-7, true, "-7%", "down", engine::Color::green()}, {-7, false, "-7%", "down", engine::Color::red()},
        {0, true, "0%", "level", {0.35f, 0.55f, 1, 1}},    {0, false, "0%", "level", {0.35f, 0.55f, 1, 1}},
    };
    for (const Case& c : cases) {
        sale->SetPriceFactor(&label, c.percent, c.buy);
        EXPECT_EQ(label.text, c.text);
        EXPECT_EQ(label.texture.path, c.icon);
        const engine::Color shown = label.gui_style.normal.text_color;
        EXPECT_TRUE(shown.r == c.colour.r && shown.g == c.colour.g && shown.b == c.colour.b)
            << c.text << (c.buy ? " buying" : " selling");
    }
}

// ---- stalls and buying --------------------------------------------------------------

class Buying : public Shops {
protected:
    gwn_shop_objects* stall = nullptr;
    gui_button2* group = nullptr;
    gwn_shop* shop = nullptr;
    gui_inventory* grid = nullptr;
    gui_button2* buy = nullptr;

    // The stall's button 0 belongs to objects[0], whose value names town stock list 13. Pressing
    // it gathers that list for the shop window, so the items placed in product[13] are what the
    // shop shows.
    Buying() {
        engine::GameObject* root = nullptr;
        stall = &Window<gwn_shop_objects>(EnumGWN::market_weapon, root);
        group = Child<gui_button2>(*root, "Swords");
        stall->button = {engine::handle_of(group)};
        stall->index = 1;
        stall->product = true;
        stall->objects = {ClassListInt{}};
        stall->objects[0].value = {13};  // the swords' stock list
        shop = &Window<gwn_shop>(EnumGWN::shop, root);
        grid = Grid(*root);
        buy = Child<gui_button2>(*root, "Buy");
        shop->inventory = engine::handle_of(grid);
        shop->button_buy = engine::handle_of(buy);
        town->product[13].item = {Item(kSword, 80), Item(kSword, 60), Item(kRope)};
    }
    // The first step readies the stall before its button is pressed, and the second lets the shop
    // fill its grid.
    void OpenSwords() {
        windows.OpenWindow(EnumGWN::market_weapon, true);
        world.step();
        Press(group);
        world.step();
    }
};

TEST_F(Buying, APurchaseTakesTheItemOutOfTheTownAndItsStock) {
    OpenSwords();
    ASSERT_EQ(windows.window_num, Gwn(EnumGWN::shop));
    ASSERT_EQ(grid->objects.size(), 3u);
    EXPECT_EQ(grid->objects[0].index, kSword) << "dearest first";
    EXPECT_EQ(grid->objects[0].condition, 80);
    // Both prices are read before buying, because the purchase removes row 0 and moves the second
    // sword up into its place.
    const int price = grid->objects[0].price;
    const int second = grid->objects[1].price;
    Press(buy);
    ASSERT_EQ(Bag(0).size(), 1u);
    EXPECT_EQ(Bag(0)[0].condition, 80) << "the town's own item";
    EXPECT_EQ(info.money, 10000 - price);
    EXPECT_EQ(town->product_price[kArms], 9);
    EXPECT_EQ(town->product[13].item.size(), 2u);
    EXPECT_EQ(grid->objects.size(), 2u);
    EXPECT_EQ(town->buyed_products.size(), 1u);
    EXPECT_LT(info.save_info.trade_factor, 100) << "a good item moves the trade factor";

    EXPECT_EQ(grid->objects[0].condition, 60);
    EXPECT_GT(grid->objects[0].price, second) << "the next sword is priced at the thinner stock";
}

// The rope stays in the town's list, so buying it twice must create a new item each time; shared
// data would let the health set on one show up in the other.
TEST_F(Buying, AnObjectKeptOnSaleGivesTwoSeparateItemsAndRefusalsChangeNothing) {
    town->product[13].item = {Item(kRope)};
    OpenSwords();
    Press(buy);
    Press(buy);
    ASSERT_EQ(Bag(0).size(), 2u);
    EXPECT_EQ(town->product[13].item.size(), 1u) << "still on sale";
    Bag(0)[0].health = 5;
    EXPECT_EQ(Bag(0)[1].health, 100) << "two items, not one";

    SetMoney(10);
    Press(buy);
    EXPECT_EQ(Bag(0).size(), 2u);
    EXPECT_EQ(windows.help_simple_index, 0) << "no money";
    SetMoney(10000);
    // Fills the bag to its limit while keeping the two ropes already there. The help index is then
    // set to -1, so the 2 expected below must come from this refusal and not from the one before.
    Bag(0).resize(static_cast<std::size_t>(info.inventory_max[0]), Item(kRope));
    const int money = info.money;
    windows.help_simple_index = -1;
    Press(buy);
    EXPECT_EQ(windows.help_simple_index, 2) << "no room";
    EXPECT_EQ(info.money, money);
}

// List 77 is not among the town's stock lists. OpenSwords presses the button once and the test
// presses it again, yet the log may hold a single message; it is cleared beforehand so that the
// count covers this test alone.
TEST_F(Buying, AStallOutOfItsTablesBuysNothingAndSaysSoOnce) {
    stall->objects[0].value = {77};
    engine::clear_log();
    OpenSwords();
    Press(group);
    EXPECT_TRUE(windows.sh_objects.empty());
    int said = 0;
    for (const std::string& line : engine::log_lines()) {
        said += line.find("names no stock list") != std::string::npos;
    }
    EXPECT_EQ(said, 1);
}
