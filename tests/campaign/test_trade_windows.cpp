// Provisions at fixed prices with their money lines, the port's ship shop and the
// siege shop whose engines reach the army's siege kit at the next meeting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/windows/gwn_trade.h"
#include "shop_world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"

namespace {

// Object ids double as indices into info.objects. They start at 1 because the siege shop test uses
// 0 for an entry that has no object.
constexpr int kBread = 1, kCog = 2, kGalley = 3, kRam = 4, kFire = 5;

ClassInventoryItem Item(int object, float condition = 100, float health = 100) {
    return ShopItem(object, condition, health);
}

}  // namespace

// Shared prices and object types for the shops tested here. The windows themselves are built
// later, by ShipShop or by the single test, so a test only wires the widgets it uses.
class TradeWindows : public ShopWorld {
protected:
    TradeWindows() {
        OpenMarket(6, 3);  // a port
        info.objects[kBread].price = 10;
        info.objects[kCog].price = 3000;
        info.objects[kCog].info = {6, 40};
        info.objects[kGalley].price = 9000;
        info.objects[kGalley].info = {12, 100};
        // Both ships take price type 1, matching the product_price[1] entries filled on the next
        // line and, for the town, in ShipShop.
        info.objects[kCog].price_type = info.objects[kGalley].price_type = static_cast<EnumProductPriceType>(1);
        info.product_price[1].price_count = 10;
        info.objects[kRam].type = static_cast<int>(EnumObjectType::Стенобитные);
        info.objects[kFire].type = static_cast<int>(EnumObjectType::Огненныйе_камни);
        // Enough for the galley and the cog together, so the ship test never meets a refusal for
        // lack of money.
        SetMoney(20000);
    }
};

// The window charges its own 30 and pays its own 20; the bread's object price of 10 plays no part
// in the sums checked here.
TEST_F(TradeWindows, FixedPricesTwoSeparateItemsAndOneMoneyLinePerOpening) {
    engine::GameObject* root = nullptr;
    gwn_trade& trade = Window<gwn_trade>(EnumGWN::trade, root);
    gui_inventory* goods = Grid(*root, 0);
    gui_inventory* mine = Grid(*root, 1);
    gui_list* history = Child<gui_list>(*root, "History");
    gui_button2* buy = Child<gui_button2>(*root, "Buy");
    gui_button2* sell = Child<gui_button2>(*root, "Sell");
    trade.inventory_0 = engine::handle_of(goods);
    trade.inventory_1 = engine::handle_of(mine);
    trade.list_history = engine::handle_of(history);
    trade.button_buy = engine::handle_of(buy);
    trade.button_sell = engine::handle_of(sell);
    trade.buy_price = 30;
    trade.sell_price = 20;
    goods->objects.list() = {Item(kBread, 70)};
    windows.OpenWindow(EnumGWN::trade, true);
    world.step();

    Press(buy);
    Press(buy);
    ASSERT_EQ(Bag(EnumInventoryType::Провиант).size(), 2u);
    // Damaging one loaf shows whether the two purchases share state: the other must keep health
    // 100, and the condition of 70 shows it was taken from the loaf on offer.
    Bag(EnumInventoryType::Провиант)[0].health = 10;  // one eaten from
    EXPECT_EQ(Bag(EnumInventoryType::Провиант)[1].health, 100);
    EXPECT_EQ(Bag(EnumInventoryType::Провиант)[1].condition, 70);
    EXPECT_EQ(info.money, 20000 - 60);
    EXPECT_EQ(goods->objects.size(), 1u) << "the goods never run out";
    // The second purchase rewrites the line of the first, so "-30" becomes "-60" and no second
    // entry appears.
    EXPECT_EQ(history->names, (std::vector<std::string>{"-60"}));
    EXPECT_EQ(history->colors[0].r, trade.red_color.r);

    // Selling acts on the selected item, so row 0 of the player's own grid is picked before the
    // press.
    windows.SelectObject(1, mine->objects.list(), 0);
    Press(sell);
    EXPECT_EQ(Bag(EnumInventoryType::Провиант).size(), 1u);
    EXPECT_EQ(info.money, 20000 - 60 + 20);
    EXPECT_EQ(history->names, (std::vector<std::string>{"-60", "+20"}));

    windows.OpenWindow(EnumGWN::trade, true);  // a new opening: new lines
    world.step();
    Press(buy);
    EXPECT_EQ(history->names, (std::vector<std::string>{"-60", "+20", "-30"}));
    // Two loaves at 30 in the first opening and one in the second give 90. The history starts a
    // new line for each opening, but this sum is not reset.
    EXPECT_EQ(trade.buy_money_all, -90) << "the totals run on";

    // Both reasons to refuse hold at once, a full section and no money, so the help index tells
    // which one is tested first.
    Bag(EnumInventoryType::Провиант).resize(static_cast<std::size_t>(info.inventory_max[1]), Item(kBread));
    SetMoney(0);
    // Cleared to -1 so that an index left by an earlier press cannot satisfy the check.
    windows.help_simple_index = -1;
    Press(buy);
    EXPECT_EQ(windows.help_simple_index, 2) << "no room is said before no money";
}

class ShipShop : public TradeWindows {
protected:
    gwn_shop_ships* shop = nullptr;
    gui_inventory *offer = nullptr, *fleet = nullptr;
    gui_button2 *buy = nullptr, *sell = nullptr;
    gui_label* speed = nullptr;

    // Wires the window but does not open it, which leaves a test free to change the stock or add a
    // label before it calls Open().
    ShipShop() {
        engine::GameObject* root = nullptr;
        shop = &Window<gwn_shop_ships>(EnumGWN::shop_ship, root);
        offer = Grid(*root, 0);
        fleet = Grid(*root, 0);
        buy = Child<gui_button2>(*root, "Buy");
        sell = Child<gui_button2>(*root, "Sell");
        speed = Child<gui_label>(*root, "Speed");
        shop->inventory_0 = engine::handle_of(offer);
        shop->inventory_1 = engine::handle_of(fleet);
        shop->button_buy = engine::handle_of(buy);
        shop->button_sell = engine::handle_of(sell);
        shop->lab_speed = engine::handle_of(speed);
        // Entry 19 is the stock the ship shop sells from; a purchase takes the ship out of it. The
        // cog is listed first on purpose, to show that the offer is sorted.
        town->product[19].item = {Item(kCog), Item(kGalley)};
        town->product_price[1] = 10;
    }
    void Open() {
        windows.OpenWindow(EnumGWN::shop_ship, true);
        world.step();
    }
};

TEST_F(ShipShop, ShipsSetTheFleetAndTheLastOneStays) {
    Open();
    EXPECT_FLOAT_EQ(info.overall_speed, 10) << "no ships";
    EXPECT_EQ(info.overall_capacity, 0);
    EXPECT_NE(speed->text.find("10.0"), std::string::npos);

    ASSERT_EQ(offer->objects[0].index, kGalley) << "dearest first";
    // Read before the press, because the purchase removes the galley from the stock and the row
    // then shows something else.
    const int galley = offer->objects[0].price;
    Press(buy);
    ASSERT_EQ(Bag(EnumInventoryType::Корабли).size(), 1u);
    EXPECT_EQ(info.money, 20000 - galley);
    EXPECT_EQ(town->product[19].item.size(), 1u);
    EXPECT_EQ(info.player_clan().ships[0], kGalley) << "the dearest ship is the model on water";
    EXPECT_EQ(info.overall_capacity, 100);

    // The galley is the only ship, so this sale must change nothing.
    Press(sell);
    EXPECT_EQ(Bag(EnumInventoryType::Корабли).size(), 1u) << "the last ship is kept";

    Press(buy);  // the cog
    ASSERT_EQ(Bag(EnumInventoryType::Корабли).size(), 2u);
    // The mean of the two speeds set in the fixture: (12 + 6) / 2 = 9.
    EXPECT_FLOAT_EQ(info.overall_speed, 9);
    fleet->select_num = 0;
    // Prices are worked out on copies, so the ship in the bag stays as it was. The two calls
    // differ only in the last argument, false for selling and true for buying.
    ClassInventoryItem sold = Bag(EnumInventoryType::Корабли)[0];
    const int selling = info.CalculateItemPrice(sold, *town, true, false);
    ClassInventoryItem bought = sold;
    const int buying = info.CalculateItemPrice(bought, *town, true, true);
    const int before = info.money;
    Press(sell);
    EXPECT_EQ(info.money - before, selling) << "the selling price, not the port's buying price";
    // Without a real gap between the two prices, the check above could not tell which of them was
    // paid.
    EXPECT_LT(selling, buying);
}

// The stock is emptied before the opening, so the price label has no selected ship to read and
// must show 0.
TEST_F(ShipShop, AnEmptyGridShowsPriceZero) {
    town->product[19].item.clear();
    gui_label* price = Child<gui_label>(shop->object(), "Price");
    shop->lab_money1 = engine::handle_of(price);
    Open();
    world.step();
    EXPECT_EQ(price->text, "0");
}

TEST_F(TradeWindows, ABoughtRamReachesTheSiegeKitAtTheNextMeetingAndAFullSectionRefuses) {
    engine::GameObject* root = nullptr;
    gwn_shop_siege& shop = Window<gwn_shop_siege>(EnumGWN::market_siege, root);
    gui_button2* buy = Child<gui_button2>(*root, "Buy");
    std::vector<gui_button2*> entries;
    // The entry buttons, prices and objects are parallel lists: entry i costs price[i] and gives
    // objects[i].
    for (int i = 0; i < 4; ++i) {
        entries.push_back(Child<gui_button2>(*root, "Entry"));
        shop.button_siege.push_back(engine::handle_of(entries.back()));
    }
    shop.button_buy = engine::handle_of(buy);
    shop.price = {1500, 3000, 2500, 100};
    shop.objects = {kRam, 0, kRam, kFire};
    windows.OpenWindow(EnumGWN::market_siege, true);
    world.step();

    // No entry has been pressed yet, so the opening itself selects entry 0: 20000 - 1500 = 18500.
    Press(buy);
    EXPECT_EQ(info.money, 18500);
    ASSERT_EQ(Bag(EnumInventoryType::ОсадныеОрудия).size(), 1u);
    Press(entries[3]);
    EXPECT_TRUE(entries[3]->select);
    Press(buy);
    Press(buy);
    EXPECT_EQ(shop.FireStones(), 2);
    EXPECT_EQ(entries[3]->text, "2");

    // The meeting is what turns the bag's engines into the army's siege kit; the recorded team set
    // is read to see the result.
    game.HitUnit(*player, *town_unit, true);
    ASSERT_GE(record.team_set.size(), 1u);
    EXPECT_EQ(record.team_set[0].siege_ram.size(), 1u) << "the ram joins the army's siege kit";
    EXPECT_EQ(record.team_set[0].fire_stone, 2);

    windows.OpenWindow(EnumGWN::market_siege, true);  // the meeting opened the town's menu
    world.step();

    // Entry 1 costs 3000, which the remaining money covers, so only its missing object can stop
    // the sale.
    Press(entries[1]);
    const int money = info.money;
    Press(buy);
    EXPECT_EQ(info.money, money) << "an entry without an object sells nothing";
    Press(entries[0]);
    // Padded with rams up to the section's limit. Entry 0 is affordable, which leaves lack of room
    // as the only reason to refuse.
    Bag(EnumInventoryType::ОсадныеОрудия).resize(static_cast<std::size_t>(info.inventory_max[2]), Item(kRam));
    windows.help_simple_index = -1;
    Press(buy);
    EXPECT_EQ(info.money, money) << "a full section refuses without charging";
    EXPECT_EQ(windows.help_simple_index, 2);
}
