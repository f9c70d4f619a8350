// The money label's running sum and the weekly income report.
#include <gtest/gtest.h>

#include "campaign_world.h"

namespace {

// Gives the tests below a purse of 1000 and one elapsed frame, so the sums they expect start from
// 1000.
class Money : public CampaignWorld {
protected:
    Money() {
        SetMoney(1000);
        world.step();
    }
};

TEST_F(Money, LabelShowsTheRunningSumUntilTheFirstChangeIsThreeSecondsOld) {
    game.AddMoney(500, true);
    EXPECT_EQ(game.money_label.text, "+500");
    // Two seconds pass before the second change and 1.1 after it. The label is gone 3.1 seconds
    // after the first change, so a later change adds to the sum without restarting the timer.
    world.step(20, 0.1f);
    game.AddMoney(-200, true);
    EXPECT_EQ(game.money_label.text, "+300");
    EXPECT_EQ(game.money_label.color, engine::Color::yellow());
    EXPECT_EQ(info.money, 1300);
    world.step(11, 0.1f);
    EXPECT_FALSE(game.money_label.shown);
    EXPECT_TRUE(game.money_label.text.empty());
    EXPECT_EQ(game.add_money, 0);

    game.AddMoney(-300, true);
    EXPECT_EQ(game.money_label.text, "-300");
    EXPECT_EQ(game.money_label.color, engine::Color::red());
    // The sum is back at zero, which is written without a sign and keeps the red of a loss; yellow
    // is seen above only with a positive sum.
    game.AddMoney(300, true);
    EXPECT_EQ(game.money_label.text, "0");
    EXPECT_EQ(game.money_label.color, engine::Color::red());
}

TEST_F(Money, LabelEndsInRealTimeWhileAWindowStopsTheClock) {
    game.Pause(true, 0);
    game.AddMoney(100, true);
    world.step(31, 0.1f);
    EXPECT_FALSE(game.money_label.shown);
}

TEST_F(Money, QuietChangeLeavesTheLabelButPlaysTheCoinAndBooksShortfallAsDebt) {
    const int sounds = game.money_label.sounds;
    // The purse covers 1000 of the 1500. The missing 500 goes to dept as a negative number, and
    // money stops at 0.
    game.AddMoney(-1500, false);
    EXPECT_FALSE(game.money_label.shown);
    EXPECT_EQ(game.money_label.sounds, sounds + 1);
    EXPECT_EQ(info.money, 0);
    EXPECT_EQ(info.dept, -500);
}

TEST_F(Money, StartMoneyTopsUpTenSecondsAfterTheStart) {
    // The fixture's world has already run a frame, so a fresh one is built to have start_money set
    // before its first step.
    testing_support::World w;
    w->create_object("Language").add_component<sc_language>();
    sc_info& i = w->create_object("Info").add_component<sc_info>();
    sc_global_game& g = w->create_object("GlobalGame").add_component<sc_global_game>();
    g.start_money = true;
    SetMoney(i, 2000);
    // The checks at 9.9 and 10.1 seconds bracket the moment, so rounding in the summed frame times
    // can't decide the result.
    w.step(99, 0.1f);
    EXPECT_EQ(i.money, 2000);
    w.step(2, 0.1f);
    EXPECT_EQ(i.money, 1002000);
    EXPECT_EQ(g.money_label.text, "+1000000");
}

TEST_F(Money, ArmyOnlyThePlayerCostsNothingAndHeroesPayByLevel) {
    game.Profit();
    ASSERT_EQ(game.profit.size(), 1u);
    EXPECT_EQ(game.profit[0].type, sc_global_game::kProfitTotal);
    EXPECT_EQ(game.profit[0].money, 0);

    info.global_unit[0].unit.push_back(Group(AddType(2, 5, true, 7), 1));
    // Two rows rather than three: Profit builds the report anew on each call instead of adding to
    // the last one.
    game.Profit();
    ASSERT_EQ(game.profit.size(), 2u);
    EXPECT_EQ(game.profit[0].type, sc_global_game::kProfitHero);
    EXPECT_EQ(game.profit[0].type2, 7);
    EXPECT_EQ(game.profit[0].money, -200);
}

TEST_F(Money, KingGetsCastleIncomeAndPaysArmyAndGarrisonInReportOrder) {
    const int soldier = AddType(3, 2);
    info.global_unit[0].unit.push_back(Group(soldier, 10));
    info.global_unit[0].king = 1;
    ClassGlobalMapUnit castle;
    castle.type_level = 2;
    castle.profit = 5000;
    castle.unit = {Group(soldier, 10)};
    info.global_unit.push_back(castle);
    info.clan[0].building = {1};

    game.Profit();
    const int types[] = {0, 1, 2, 3, 11, 12, 13};
    ASSERT_EQ(game.profit.size(), std::size(types));
    for (std::size_t i = 0; i < std::size(types); ++i) {
        EXPECT_EQ(game.profit[i].type, types[i]);
    }
    // Ten soldiers in the field cost 600, while the same ten in the castle cost 210, or 35 percent
    // of that.
    EXPECT_EQ(game.profit[0].money, -600);
    EXPECT_EQ(game.profit[1].money, -210);
    // The castle's profit of 5000 brings in a varying sum, from 0.75 to just under 1.5 times the
    // figure, so the total has to be worked out from the reported row.
    EXPECT_GE(game.profit[2].money, 3750);
    EXPECT_LE(game.profit[2].money, 7499);
    const int total = -600 - 210 + game.profit[2].money;
    EXPECT_EQ(game.profit.back().money, total);
    EXPECT_EQ(info.money, 1000 + total);

    // Without the crown only the army is paid for.
    info.global_unit[0].king = 0;
    // At least 3940 is left from the first report (1000 - 810 + 3750), so the 600 is covered and
    // no debt row appears.
    game.Profit();
    ASSERT_EQ(game.profit.size(), 2u);
    EXPECT_EQ(game.profit[0].money, -600);
}

TEST_F(Money, WeekThatLeavesDebtClosesWithTheDebt) {
    info.global_unit[0].unit.push_back(Group(AddType(3, 2), 10));
    SetMoney(100);
    game.Profit();
    EXPECT_EQ(game.profit.back().type, sc_global_game::kProfitDebt);
    EXPECT_EQ(game.profit.back().money, -500);

    // SetMoney leaves the 500 owed in place. The report takes it along with the 600 of pay,
    // leaving 3900.
    SetMoney(5000);  // the next week covers it
    game.Profit();
    EXPECT_EQ(game.profit.back().type, sc_global_game::kProfitTotal);
    EXPECT_EQ(info.dept, 0);
    EXPECT_EQ(info.money, 5000 - 600 - 500);
}

}  // namespace
