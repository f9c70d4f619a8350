// The tribute windows and the relation grid: raising and lowering the rates a king
// sets, another clan's demand, and the cells of unions, truces and wars.
#include <gtest/gtest.h>

#include "campaign/windows/gwn_tribute.h"
#include "politics_windows_world.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"

namespace {

class TributeWindows : public PoliticsWindowsWorld {
protected:
    gwn_tribute& rates = Window<gwn_tribute>(EnumGWN::tribute);
    gwn_tribute_aply& demand = Window<gwn_tribute_aply>(EnumGWN::war_tribute_aply);

    TributeWindows() {
        rates.list_0 = Widget<gui_list_box>(rates);
        rates.slider_tribute = Widget<gui_slider>(rates);
        rates.button_back = Widget<gui_button2>(rates);
        rates.lab_money = Widget<gui_label>(rates);
        demand.button_ok = Widget<gui_button2>(demand);
        demand.button_back = Widget<gui_button2>(demand);
        demand.label = Widget<gui_label>(demand);
        Clans(4, {0, 1, 2, 3});
        info.global_unit[0].king = 1;
        Records(0, 3);
    }

    // Opens the rates, moves the slider of clan row 0 from `from` to `to` and leaves.
    void Change(int from, int to) {
        Clan(1).tribute = from;
        windows.OpenWindow(Gwn(EnumGWN::tribute));
        rates.slider_tribute->value = to;
        world.step();
        Press(rates.button_back);
    }
};

TEST_F(TributeWindows, TheRatesListTheClansAtPeaceThatThePlayerDoesNotPay) {
    Clan(2).tribute_my = 5;
    SetState(0, 3, EnumClanRespectType::War);
    info.current_mod.clans = {0, 1, 2, 3, 9};
    Record(1, 1250);
    Record(1, 850);
    Clan(1).tribute = 7;
    windows.OpenWindow(Gwn(EnumGWN::tribute));
    ASSERT_EQ(rates.list_0->element.size(), 1u);
    EXPECT_EQ(rates.list_0->element[0].index, 1);
    EXPECT_EQ(rates.current_clan, 1);
    EXPECT_EQ(rates.profit, 12 + 8);
    EXPECT_EQ(rates.slider_tribute->value, 7) << "the slider starts at the clan's rate";
    world.step();
    EXPECT_EQ(rates.lab_money->text, "140");
    EXPECT_EQ(Count("clan 9"), 1);
}

TEST_F(TributeWindows, RaisingARateCostsRespectAndMayStartAWar) {
    // 0 to 10 against a clan no bigger than the player's state: 15 respect, war one time in ten.
    int wars = 0;
    const int trials = 400;
    for (int i = 0; i < trials; ++i) {
        Rel(0, 1).respect = 0;
        record.war.clear();
        Change(0, 10);
        EXPECT_EQ(Rel(0, 1).respect, -15);
        if (!record.war.empty()) {
            ++wars;
            EXPECT_EQ(record.war[0].clan_0, 1);
            EXPECT_EQ(record.war[0].clan_1, 0);
            EXPECT_EQ(record.war[0].reason, 2);
            EXPECT_EQ(Clan(1).tribute, 0) << "the old rate stays until the war comes";
        } else {
            EXPECT_EQ(Clan(1).tribute, 10);
        }
    }
    EXPECT_GT(wars, trials / 20);
    EXPECT_LT(wars, trials / 6);

    // 0 to 100 always ends in war, as does any raise against a bigger clan.
    struct Case {
        const char* what;
        int buildings, to;
    };
    const Case always[] = {{"a rate of 100", 0, 100}, {"a bigger clan", 4, 1}};
    for (const Case& c : always) {
        for (int i = 0; i < 20; ++i) {
            Clan(1).building.clear();
            Records(1, c.buildings);
            record.war.clear();
            Change(0, c.to);
            EXPECT_EQ(record.war.size(), 1u) << c.what;
        }
    }
    // The queued declaration reaches the map on a later frame.
    game.set_enabled(true);
    world.step(2);
    EXPECT_TRUE(AtWar(0, 1));
}

TEST_F(TributeWindows, LoweringARateEarnsAQuarterOfTheCutInRespect) {
    struct Case {
        int from, to, respect;
    };
    // A rate from a broken save moves the relation at most across its range.
    for (const Case& c : {Case{40, 20, 5}, Case{3, 0, 0}, Case{2000000000, 0, 100}}) {
        Rel(0, 1).respect = 0;
        Change(c.from, c.to);
        EXPECT_EQ(Rel(0, 1).respect, c.respect);
        EXPECT_EQ(Clan(1).tribute, c.to);
        EXPECT_TRUE(record.war.empty());
    }
}

TEST_F(TributeWindows, TheDemandIsTakenFromTheManagerAndAnsweredOnce) {
    windows.tribute_aply = {120, 1, 2};
    windows.OpenWindow(Gwn(EnumGWN::war_tribute_aply));
    windows.tribute_aply = {};  // the window keeps what it was opened with
    world.step();
    EXPECT_EQ(demand.label->text, "Clan2 want tribute");
    Press(demand.button_ok);
    EXPECT_EQ(Rel(0, 2).respect, 0) << "a rate of 1 costs Random(0, 0)";
    EXPECT_EQ(Clan(2).tribute_my, 1);
    EXPECT_FALSE(Open());

    // A refusal costs 30 to 59 respect or brings war, never both.
    int wars = 0;
    for (int i = 0; i < 60; ++i) {
        Clans(4, {0, 1, 2, 3});
        windows.tribute_aply = {100, 20, 3};
        windows.OpenWindow(Gwn(EnumGWN::war_tribute_aply));
        Press(demand.button_back);
        if (AtWar(0, 3)) {
            ++wars;
            EXPECT_EQ(windows.war_reason, 3);
        } else {
            EXPECT_GE(Rel(0, 3).respect, -59);
            EXPECT_LE(Rel(0, 3).respect, -30);
        }
    }
    EXPECT_GT(wars, 8);
    EXPECT_LT(wars, 35);

    // A demand from a clan that is not there changes nothing.
    windows.tribute_aply = {100, 20, 40};
    windows.OpenWindow(Gwn(EnumGWN::war_tribute_aply));
    Press(demand.button_ok);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Count("no clan 40"), 1);
}

TEST_F(TributeWindows, TheGridShowsEachPairAndLeavesTheDiagonalEmpty) {
    gwn_unions& grid = Window<gwn_unions>(EnumGWN::clans_war);
    for (int k = 0; k < 9; ++k) {
        grid.label.push_back(Widget<gui_label>(grid));
        grid.label.back()->gui_style.emplace();
    }
    for (int i = 0; i < 3; ++i) {
        grid.lab_clan_0.push_back(Widget<gui_label>(grid));
        grid.lab_clan_1.push_back(Widget<gui_label>(grid));
    }
    grid.clan = {1, 2, 55};
    Clan(1).name = "North";
    Clan(2).name = "South";
    SetState(1, 2, EnumClanRespectType::War);
    windows.OpenWindow(Gwn(EnumGWN::clans_war));
    world.step(2);
    const std::vector<std::string> texts = {"", "war", "", "war", "", "", "", "", ""};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(grid.label[static_cast<std::size_t>(k)]->text, texts[static_cast<std::size_t>(k)]) << k;
    }
    EXPECT_EQ(grid.label[1]->gui_style->normal.text_color.r, 1.0f);
    EXPECT_EQ(grid.lab_clan_0[1]->text, "South");
    EXPECT_EQ(grid.lab_clan_1[0]->text, "North");
    EXPECT_EQ(Count("no clan 55"), 1) << "the grid's bad clan is reported once";

    grid.clan = {1, 2};
    SetState(1, 2, EnumClanRespectType::Union);
    world.step();
    EXPECT_EQ(grid.label[1]->text, "union");
    SetState(1, 2, EnumClanRespectType::Peace);
    world.step();
    EXPECT_EQ(grid.label[2]->text, "truce");
    EXPECT_EQ(grid.label[2]->gui_style->normal.text_color.b, 1.0f);
}

}  // namespace
