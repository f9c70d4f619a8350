// Campaign rules: item prices by wear and health, market prices by stock, trade
// factors and the trade bonus.
#include <gtest/gtest.h>

#include "campaign/sc_global_build.h"
#include "data/sc_info.h"
#include "info_world.h"

namespace {

class Prices : public InfoWorld {
protected:
    // Member initialisers run after the base class is constructed and before the constructor body,
    // so the world already exists here and the body can fill the building's stock.
    sc_global_build& build = world->create_object("Town").add_component<sc_global_build>();

    Prices() {
        info.product_price.resize(22);  // every goods class at the normal stock of 10
        // Both lists are indexed by goods class and need the same length; the tests below change
        // entry 1, the class of Овощи.
        build.product_price.assign(22, 10);
    }

    // Makes an object whose price drops with wear; a plain one keeps its price at any condition.
    ClassObject& Wearing(int index, int price) {
        ClassObject& o = Object(index, 0, {}, price);
        o.condition_type = EnumObjectConditionType::Костюм;
        return o;
    }
};

TEST_F(Prices, BasePriceFollowsWearAndHealthInSinglePrecision) {
    Wearing(1, 300);
    Object(2, 7, {}, 80).health_type = EnumObjectHealthType::Количество;
    ClassObject& both = Wearing(3, 300);
    both.health_type = EnumObjectHealthType::Количество;
    Object(4, 7, {}, 100);
    struct Case {
        int object;
        float condition, health, factor;
        int expected;
    };
    // The wear rows fit price × (condition + 50) / 150, divided by 3 below condition 50. At 75
    // that is 300 × 125 / 150 = 250; at 49 it is 198 / 3 = 66. Health scales in proportion, and
    // the two combine: object 3 falls to 200 by wear, then to 100 at half health.
    const Case cases[] = {
        {1, 100, 100, 1, 300}, {1, 75, 100, 1, 250},   {1, 50, 100, 1, 200},  // 50 is not divided again
        {1, 49, 100, 1, 66},   {1, 40, 100, 1, 60},    {1, 0, 100, 1, 33},
        {2, 100, 25, 1, 20},   {2, 100, 0, 1, 0},       // health-priced: 1 / infinity at 0
        {3, 50, 50, 1, 100},   {4, 10, 10, 1.5f, 150},  // neither wears nor has health
    };
    for (const auto& c : cases) {
        ClassInventoryItem item = Item(c.object, c.condition, c.health);
        EXPECT_EQ(info.CalculateItemPrice(item, c.factor), c.expected) << c.object << " at " << c.condition;
        // The call also stores its result in the item, which is why every row starts from a fresh
        // one.
        EXPECT_EQ(item.price, c.expected);
    }
}

TEST_F(Prices, MarketPriceFollowsTheBuildingsStockOfTheGoodsClass) {
    Object(5, 7, {}, 100).price_type = EnumProductPriceType::Овощи;
    Object(6, 7, {}, 100);  // no goods class: the base price everywhere
    struct Case {
        int stock;
        int price, percent;
    };
    // The rows fit dividing the base price by 0.8, 1.0 and 1.2 as stock goes from none to twice
    // the normal 10. Fractions are cut toward zero: 83.3 gives 83, and -16.7 gives -16.
    const Case cases[] = {{0, 125, 25}, {10, 100, 0}, {20, 83, -16}};
    for (const auto& c : cases) {
        build.product_price[1] = c.stock;
        ClassInventoryItem item = Item(5);
        EXPECT_EQ(info.CalculateItemPrice(item, build, false, true), c.price) << c.stock;
        EXPECT_EQ(item.price, c.price);
        EXPECT_EQ(info.GetPricePercent(c.stock, 10), c.percent);
        EXPECT_EQ(info.GetPricePercent(build, 1), c.percent);
        ClassInventoryItem plain = Item(6);
        EXPECT_EQ(info.CalculateItemPrice(plain, build, true, true), 100);
    }
}

TEST_F(Prices, AGoodsClassWithoutNormalStockSellsAtTheBasePrice) {
    Object(5, 7, {}, 100).price_type = EnumProductPriceType::Овощи;
    // The normal stock is what the current stock is measured against, so zero needs its own path.
    // Both an empty and a filled store must then give the base price and 0 percent.
    info.product_price[1].price_count = 0;
    for (int stock : {0, 10}) {
        build.product_price[1] = stock;
        ClassInventoryItem item = Item(5);
        EXPECT_EQ(info.CalculateItemPrice(item, build, false, true), 100) << stock;
        EXPECT_EQ(info.GetPricePercent(build, 1), 0);
        EXPECT_EQ(info.GetPricePercent(stock, 0), 0);
    }
}

TEST_F(Prices, TradeFactorsAndResaleToTheSameBuilding) {
    Object(5, 7, {}, 100).price_type = EnumProductPriceType::Овощи;
    ClassInventoryItem bought = Item(5, 80);
    build.buyed_products.push_back(bought);
    // Differs from the bought item only in condition, 90 against 80. That is enough for it to get
    // the ordinary selling factor and not the buy-back one.
    ClassInventoryItem other = Item(5, 90);
    struct Case {
        int trading;
        float bonus;
        int buy_price, sell_price, sell_back;
        int buy_percent, sell_percent;
    };
    // The factors start at 1.1 for buying and 0.9 for selling, and x moves them towards and past
    // each other. The rows fit x = trading / 500 × bonus / 100, so 100 trading with a full bonus
    // gives 0.2, hence 0.9 and 1.1. Percentages are cut toward zero, so a float just above -10
    // shows as -9.
    const Case cases[] = {
        {0, 100, 110, 90, 80, 10, -10},   // untrained: dear to buy, cheap to sell
        {50, 100, 100, 100, 80, 0, 0},    // x = 0.1 evens it out
        {100, 100, 90, 110, 80, -9, 10},  // skill never lifts the buy-back above 0.8
        {50, 0, 110, 90, 80, 10, -10},    // a spent bonus cancels the skill
    };
    for (const auto& c : cases) {
        info.player_global_unit().trading = c.trading;
        info.save_info.trade_factor = c.bonus;
        ClassInventoryItem item = other;
        EXPECT_EQ(info.CalculateItemPrice(item, build, true, true), c.buy_price) << c.trading;
        EXPECT_EQ(info.CalculateItemPrice(item, build, true, false), c.sell_price) << c.trading;
        ClassInventoryItem back = bought;
        EXPECT_FLOAT_EQ(info.GetTradeFactor(back, build, false), 0.8f);
        EXPECT_EQ(info.CalculateItemPrice(back, build, true, false), c.sell_back) << c.trading;
        // The buy-back rate applies in one direction only: buying the same item uses the general
        // factor.
        EXPECT_FLOAT_EQ(info.GetTradeFactor(back, build, true), info.GetTradeFactor(true));
        EXPECT_EQ(info.GetTradePercent(true), c.buy_percent);
        EXPECT_EQ(info.GetTradePercent(other, build, false), c.sell_percent);
    }
}

TEST_F(Prices, AddTradeFactorStaysWithinZeroAndHundred) {
    struct Case {
        float bonus;
        int price;
        float expected;
    };
    // A price moves the bonus by a thousandth of itself, downwards when positive: 100 - 1.5 =
    // 98.5. The next two rows would reach -1.5 and 101.5 and stop at the limits.
    const Case cases[] = {{100, 1500, 98.5f}, {1, 2500, 0}, {99.5f, -2000, 100}, {50, 0, 50}};
    for (const auto& c : cases) {
        info.save_info.trade_factor = c.bonus;
        info.AddTradeFactor(c.price);
        EXPECT_FLOAT_EQ(info.save_info.trade_factor, c.expected) << c.price;
    }
}

}  // namespace
