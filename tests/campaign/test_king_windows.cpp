// The king's menu, diplomacy, respect payments and the clan overviews.
#include <gtest/gtest.h>

#include "campaign/windows/gwn_king.h"
#include "campaign/windows/gwn_war.h"
#include "politics_windows_world.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_box.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"
#include "widgets/gui_list2.h"

namespace {

// Sets up a small world of three clans and checks what the king's menu, the diplomacy list, the
// payment window and the clan overviews show and change. Tests write the player's title, fame,
// throne right, money or clan relations first, then open a window and press its widgets. Results
// are read from the widgets, the relations and the help and question indices kept in the shared
// windows object. Because those indices and texts outlive a single press, the order of resets and
// presses inside a test matters.
class KingWindows : public PoliticsWindowsWorld {
protected:
    gwn_king& king = Window<gwn_king>(EnumGWN::menu_king);

    KingWindows() {
        king.button_king = Widget<gui_button2>(king);
        king.button_throne = Widget<gui_button2>(king);
        king.button_warlord = Widget<gui_button2>(king);
        king.button_diplomacy = Widget<gui_button2>(king);
        king.label_name = Widget<gui_label>(king);
        Clans(3, {0, 1, 2});
        // Fame and respect start exactly at their thresholds, so throne right is the one condition
        // left to vary, and taking a single point off fame is enough to fail.
        info.fame = info.info_king_fame;
        info.respect = info.info_king_respect;
    }
    // Appends n unit numbers to the player's clan without clearing it, so a caller that wants an
    // exact count empties the list first.
    void Lords(int n) {
        for (int i = 0; i < n; ++i) {
            Clan(0).unit.push_back(100 + i);
        }
    }
    // The title must be written before opening, since the menu fits itself to it: 2 is a warlord,
    // 1 a king, and 0 makes the window close.
    void OpenKing(int title) {
        info.global_unit[0].king = title;
        windows.OpenWindow(Gwn(EnumGWN::menu_king));
        world.step();
    }
};

TEST_F(KingWindows, TheMenuFitsTheTitleAndClosesForAPlayerWithout) {
    OpenKing(2);
    EXPECT_TRUE(king.button_king->enabled());
    EXPECT_FALSE(king.button_throne->enabled());
    EXPECT_FALSE(king.button_diplomacy->enabled());
    EXPECT_EQ(king.label_name->text, "Warlord Menu");
    OpenKing(1);
    EXPECT_FALSE(king.button_king->enabled());
    EXPECT_TRUE(king.button_diplomacy->enabled());
    EXPECT_EQ(king.label_name->text, "King's Menu");
    // The throne button does not act at once: it brings up the help window with question 5
    // pending.
    Press(king.button_throne);
    EXPECT_EQ(Shown(), Gwn(EnumGWN::help));
    EXPECT_EQ(windows.apply_index, 5);
    OpenKing(0);
    EXPECT_FALSE(Open());
}

TEST_F(KingWindows, AWarlordBecomesKingWithTenPointsOfThroneRightPerLord) {
    struct Case {
        const char* what;
        int lords, throne;
        bool asked;
        std::string need;
    };
    // The need is ten points per lord, capped at 1000: 12 lords need 120, while 120 lords would
    // need 1200 and are held to 1000. The expected text begins with a space because the number is
    // appended to a sentence.
    const Case cases[] = {
        {"exactly ten per lord", 12, 120, true, ""},
        {"one point less", 12, 119, false, " 120"},
        {"120 lords need the most, 1000", 120, 1000, true, ""},
        {"999 is not enough for them", 120, 999, false, " 1000"},
    };
    for (const Case& c : cases) {
        Clan(0).unit.clear();
        Lords(c.lords);
        info.throne = c.throne;
        // A refusal leaves its number in this text. Without the reset, the " 120" of the second
        // case could still be there when the third expects an empty one.
        windows.help_text_1.clear();
        OpenKing(2);
        Press(king.button_king);
        EXPECT_EQ(Shown(), Gwn(c.asked ? EnumGWN::help : EnumGWN::help1)) << c.what;
        EXPECT_EQ(windows.help_index, c.asked ? 10 : 9) << c.what;
        if (c.asked) {
            EXPECT_EQ(windows.apply_index, 4) << c.what;
        }
        EXPECT_EQ(windows.help_text_1, c.need) << c.what;
    }
    // Fame and respect are asked for first.
    info.fame = info.info_king_fame - 1;
    // The last case left 120 lords and 999 throne right, which alone would give help 9. Getting 7
    // here shows that fame is checked before throne right.
    OpenKing(2);
    Press(king.button_king);
    EXPECT_EQ(windows.help_index, 7);
    EXPECT_EQ(windows.help_text_1, " " + std::to_string(info.info_king_fame));
}

TEST_F(KingWindows, DiplomacyOpensTheListInTheModeOfItsButton) {
    gwn_diplomacy& menu = Window<gwn_diplomacy>(EnumGWN::menu_diplomacy);
    menu.button_war = Widget<gui_button2>(menu);
    menu.button_peace = Widget<gui_button2>(menu);
    gwn_war_peace& list = Window<gwn_war_peace>(EnumGWN::war_peace);
    // Clan 2 is at war with the player and clan 1 is not, so the war list must offer 1 and the
    // peace list 2.
    SetState(0, 2, EnumClanRespectType::War);
    windows.OpenWindow(Gwn(EnumGWN::menu_diplomacy));
    Press(menu.button_war);
    EXPECT_TRUE(list.war);
    EXPECT_EQ(list.clan, std::vector<int>{1});
    // Returns to the menu so the second button is pressed from there. The same list window is
    // reused, so its clans must be replaced and not added to.
    windows.Back();
    Press(menu.button_peace);
    EXPECT_FALSE(list.war);
    EXPECT_EQ(list.clan, std::vector<int>{2});
}

TEST_F(KingWindows, PaymentsBuyRespectOfAClanAtPeace) {
    gwn_respect_clans_menu& pay = Window<gwn_respect_clans_menu>(EnumGWN::respect_clan_menu);
    pay.list_0 = Widget<gui_list_box>(pay);
    pay.slider_money = Widget<gui_slider>(pay);
    pay.button_pay = Widget<gui_button2>(pay);
    pay.bar_respect = Widget<gui_bar>(pay);
    SetState(0, 1, EnumClanRespectType::War);
    struct Case {
        int slider, respect, money_after, min_gain, max_gain;
    };
    // The slider counts thousands: 10 takes 10000 and leaves 90000. One thousand is spent yet buys
    // no respect, a relation already at 100 costs nothing, and at 95 the gain is cut to 5 while
    // the full price is paid.
    const Case cases[] = {
        {10, 0, 90000, 7, 9}, {1, 0, 99000, 0, 0}, {10, 100, 100000, 0, 0}, {10, 95, 90000, 5, 5}};
    for (const Case& c : cases) {
        // The gain is a range and not a fixed number, so each case is repeated with money and
        // respect reset every time.
        for (int i = 0; i < 10; ++i) {
            SetMoney(100000);
            Rel(0, 2).respect = c.respect;
            windows.OpenWindow(Gwn(EnumGWN::respect_clan_menu));
            ASSERT_EQ(pay.current_clan, 2) << "only clan 2 is at peace";
            pay.slider_money->value = c.slider;
            Press(pay.button_pay);
            EXPECT_EQ(info.money, c.money_after);
            const int gain = Rel(0, 2).respect - c.respect;
            EXPECT_GE(gain, c.min_gain) << c.slider << " thousand at " << c.respect;
            EXPECT_LE(gain, c.max_gain) << c.slider << " thousand at " << c.respect;
        }
    }
    // The last case ended at 95 + 5 = 100, and that relation is what the bar shows here.
    world.step();
    EXPECT_EQ(pay.bar_respect->count_1, 200.0f) << "a relation of 100 fills the bar";
    // One coin short of the 10000 asked: the payment is refused whole, with neither money nor
    // respect changed.
    SetMoney(9999);
    pay.slider_money->value = 10;
    Rel(0, 2).respect = 0;
    Press(pay.button_pay);
    EXPECT_TRUE(windows.help);
    EXPECT_EQ(info.money, 9999);
    EXPECT_EQ(Rel(0, 2).respect, 0);
}

TEST_F(KingWindows, TheClanListsShowEveryStateWithItsWarsAndItsRespect) {
    gwn_clans& clans = Window<gwn_clans>(EnumGWN::clans);
    clans.list_0 = Widget<gui_list_box>(clans);
    clans.list_1 = Widget<gui_list_box>(clans);
    clans.label_0 = Widget<gui_box>(clans);
    Clan(0).name = "Albion";
    Clan(0).name_text = "Albion";
    // Both wars involve clan 2, so its row must list two opponents while the player's row lists
    // one.
    SetState(1, 2, EnumClanRespectType::War);
    SetState(0, 2, EnumClanRespectType::War);
    windows.OpenWindow(Gwn(EnumGWN::clans));
    world.step();
    ASSERT_EQ(clans.list_0->element.size(), 3u);
    ASSERT_EQ(clans.list_1->element.size(), 1u) << "the first row's wars";
    EXPECT_EQ(clans.list_1->element[0].name, "Clan2");
    // The selected row and the list event are both set, as a tap would do. The step then refills
    // the second list and clears the event flag.
    clans.list_0->select_num = 2;
    windows.SelectList(2, 0);  // a tap on the third row
    world.step();
    ASSERT_EQ(clans.list_1->element.size(), 2u);
    EXPECT_EQ(clans.list_1->element[0].name, "Albion");
    EXPECT_EQ(clans.list_1->element[1].name, "Clan1");
    EXPECT_EQ(clans.label_0->text, "Clan2 is at war with");
    EXPECT_FALSE(windows.select_list_0);

    gwn_respect_clans& respect = Window<gwn_respect_clans>(EnumGWN::clans_respect);
    respect.list_0 = Widget<gui_list_box>(respect);
    respect.list_1 = Widget<gui_list_bar>(respect);
    // Now the two names differ, so finding "Albion" below proves that the row uses name and not
    // name_text.
    Clan(0).name_text = "PLAYER";
    Rel(0, 1).respect = -40;
    windows.OpenWindow(Gwn(EnumGWN::clans_respect));
    EXPECT_EQ(respect.list_0->element[0].name, "Albion") << "the player's state by its own name";
    ASSERT_EQ(respect.list_1->element.size(), 2u) << "every clan but the chosen one";
    // The chosen clan is 0, so the first bar belongs to clan 1. It carries the signed respect
    // unchanged, next to a full scale of 100.
    EXPECT_EQ(respect.list_1->element[0].bar_count_1, -40);
    EXPECT_EQ(respect.list_1->element[0].bar_count_0, 100);
}

}  // namespace
