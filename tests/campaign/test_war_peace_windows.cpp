// The war and peace windows: who is listed, the price of peace, what a declaration
// of war costs, and the report of a war or a peace.
#include <gtest/gtest.h>

#include <climits>

#include "campaign/windows/gwn_war.h"
#include "politics_windows_world.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"

namespace {

// Drives the clan list, the confirmation and the report through the window manager: a test opens a
// window, steps the world so the labels refresh, presses a button and checks relations, money and
// respect. The list passes its choice on through windows.clan_1 and question.war, and a confirmed
// war or peace leaves its clans and reason in `windows`, where the report reads them. Each test
// starts with four clans, the player's clan 0 at war with clan 2 and at peace with 1 and 3.
class WarPeaceWindows : public PoliticsWindowsWorld {
protected:
    gwn_war_peace& list = Window<gwn_war_peace>(EnumGWN::war_peace);
    gwn_wp_aply& question = Window<gwn_wp_aply>(EnumGWN::war_peace_aply);
    gwn_war& report = Window<gwn_war>(EnumGWN::war);

    WarPeaceWindows() {
        list.list = Widget<gui_list>(list);
        list.button_go = Widget<gui_button2>(list);
        list.button_back = Widget<gui_button2>(list);
        question.button_ok = Widget<gui_button2>(question);
        question.button_back = Widget<gui_button2>(question);
        question.label = Widget<gui_label>(question);
        question.lab_money = Widget<gui_label>(question, "price");
        // A test reads the text colour of lab_fra_1 through gui_style, so the style must hold a
        // value before the report is drawn.
        for (auto* l : {&report.lab_0, &report.lab_fra_0, &report.lab_fra_1, &report.lab_info}) {
            *l = Widget<gui_label>(report);
            (*l)->gui_style.emplace();
        }
        report.button_back = Widget<gui_button2>(report);
        // This has to come before the names and the war below: Clans replaces each clan record and
        // the whole relation list, and would wipe them.
        Clans(4, {0, 1, 2, 3});
        Clan(0).name = "Albion";
        Clan(0).name_text = "Albion";
        SetState(0, 2, EnumClanRespectType::War);
    }

    // Opens the confirmation for clan `k` as the list or the fight window does.
    void Ask(int k, bool war) {
        // The clan and the mode are set before opening because the price is worked out at that
        // moment. The step afterwards lets the label texts follow.
        windows.clan_1 = k;
        question.war = war;
        windows.OpenWindow(Gwn(EnumGWN::war_peace_aply));
        world.step();
    }
    bool OkEnabled() { return question.button_ok->enabled(); }
};

TEST_F(WarPeaceWindows, TheListOffersClansAtPeaceForWarAndClansAtWarForPeace) {
    SetState(0, 3, EnumClanRespectType::Union);
    info.current_mod.all_clans = {0, 1, 2, 3, 42};  // 42: a clan the catalogue lacks
    list.war = true;
    windows.OpenWindow(Gwn(EnumGWN::war_peace));
    // Of 0, 1, 2, 3 and 42, the player is 0, clan 2 is already at war, 3 is in a union and 42 has
    // no record, which leaves 1.
    EXPECT_EQ(list.clan, std::vector<int>{1}) << "neither the player's own state nor a union";
    EXPECT_EQ(list.list->names, std::vector<std::string>{"Clan1"});
    list.war = false;
    windows.OpenWindow(Gwn(EnumGWN::war_peace));
    EXPECT_EQ(list.clan, std::vector<int>{2});
    // This is the third opening with 42 still in all_clans, so a count of 1 shows that reopening
    // adds no further log line.
    windows.OpenWindow(Gwn(EnumGWN::war_peace));
    EXPECT_EQ(Count("clan 42"), 1) << "a bad clan index is reported once";

    // Go hands the chosen clan and the mode to the confirmation.
    Press(list.button_go);
    EXPECT_EQ(Shown(), Gwn(EnumGWN::war_peace_aply));
    EXPECT_EQ(windows.clan_1, 2);
    EXPECT_FALSE(question.war);
    world.step();
    EXPECT_EQ(question.label->text, "Make peace?");

    // With nobody listed Go does nothing.
    SetState(0, 2, EnumClanRespectType::Peace);
    // The mode is still peace, and clan 2 was the last enemy, so the list comes up empty and Go
    // has no clan to hand on.
    windows.OpenWindow(Gwn(EnumGWN::war_peace));
    Press(list.button_go);
    EXPECT_EQ(Shown(), Gwn(EnumGWN::war_peace));
}

TEST_F(WarPeaceWindows, PeaceCostsAThirdOfTheMoneyWithinItsBoundsFromSixBuildings) {
    struct Case {
        int buildings, money, price;
    };
    // A third of 24000 is 8000, raised to the minimum of 10000; a third of 600000 is 200000, cut
    // to the maximum of 100000; 60000 gives 20000 unchanged. Five buildings make peace free
    // however rich the player is, and INT_MAX checks that the largest amount still ends at the
    // maximum.
    const Case cases[] = {
        {6, 24000, 10000}, {6, 600000, 100000}, {6, 60000, 20000}, {5, 600000, 0}, {9, INT_MAX, 100000}};
    for (const Case& c : cases) {
        // Records only appends, so without clearing, the case of five buildings would start from
        // the eighteen of the cases before it and cost money.
        Clan(2).building.clear();
        Records(2, c.buildings);
        SetMoney(c.money);
        Ask(2, false);
        EXPECT_EQ(question.money, c.price) << c.buildings << " buildings, " << c.money;
        EXPECT_EQ(question.lab_money->object().active_self(), c.price != 0);
        EXPECT_TRUE(OkEnabled());
        EXPECT_EQ(question.label->text, c.price ? "You will have to pay. Make peace?" : "Make peace?");
    }
    // A clan that has just gone to war will not talk.
    Clan(2).war_time = 3;
    // Clan 2 still has nine buildings and the player INT_MAX money, so the refusal comes from
    // war_time alone.
    Ask(2, false);
    EXPECT_FALSE(OkEnabled());
    EXPECT_EQ(question.label->text, "Clan2 do not want to make peace with you");
    // A clan the campaign lacks (a broken save, a bad opener) has nothing to confirm.
    for (bool war : {false, true}) {
        // Clan 99 lies beyond the four records. Both modes must disable OK, and the two openings
        // together log a single line.
        Ask(99, war);
        EXPECT_FALSE(OkEnabled());
    }
    EXPECT_EQ(Count("no clan 99"), 1);
}

TEST_F(WarPeaceWindows, PaidPeaceTakesThePriceFixedAtOpeningOrNothingWhenTheMoneyIsGone) {
    Records(2, 6);
    SetMoney(60000);
    info.respect = 100;
    Ask(2, false);
    ASSERT_EQ(question.money, 20000);
    // The price stays at the 20000 shown, and 19999 is one short. OK then opens the help window
    // and leaves the war, the money and the respect as they were.
    SetMoney(19999);  // spent while the question was open
    Press(question.button_ok);
    EXPECT_TRUE(windows.help);
    EXPECT_EQ(windows.help_simple_index, 0);
    EXPECT_TRUE(AtWar(0, 2));
    EXPECT_EQ(info.money, 19999);
    EXPECT_EQ(info.respect, 100);

    SetMoney(90000);
    // Opening again works the price out anew: 90000 / 3 = 30000, which leaves 60000 after paying.
    // Paid peace also raises info.respect, here from 100 to 130.
    Ask(2, false);
    EXPECT_EQ(question.money, 30000);
    Press(question.button_ok);
    EXPECT_FALSE(AtWar(0, 2));
    EXPECT_EQ(info.money, 60000);
    EXPECT_EQ(info.respect, 130);
    EXPECT_EQ(Shown(), Gwn(EnumGWN::war));
    EXPECT_EQ(windows.war_index, 1);
    EXPECT_EQ(windows.war_reason_text, "Albion paid off");

    // A small clan makes peace for nothing, by mutual consent.
    SetState(0, 3, EnumClanRespectType::War);
    // Clan 3 has no buildings, so the price is 0 and the money stays at 60000. The reason is then
    // number 8 instead of the "paid off" text.
    Ask(3, false);
    Press(question.button_ok);
    EXPECT_FALSE(AtWar(0, 3));
    EXPECT_EQ(windows.war_reason, 8);
    EXPECT_EQ(info.money, 60000);
}

TEST_F(WarPeaceWindows, WarCostsFiftyRespectOnlyWhenAWarIsDeclared) {
    struct Case {
        const char* what;
        int clan, respect, after;
        bool declared;
    };
    const Case cases[] = {
        {"at peace", 1, 200, 150, true},
        {"below fifty, clamped at 0", 3, 30, 0, true},
        {"the player's own state", 0, 200, 200, false},
        {"already at war", 2, 200, 200, false},
    };
    for (const Case& c : cases) {
        // Rebuilding the clans undoes the war declared by the previous case. It also drops the war
        // with clan 2, which the last case needs, so that is set again.
        Clans(4, {0, 1, 2, 3});
        SetState(0, 2, EnumClanRespectType::War);
        info.respect = c.respect;
        // A declaration made here stores reason 0, so a value still at -1 afterwards proves that
        // none was made.
        windows.war_reason = -1;
        Ask(c.clan, true);
        EXPECT_EQ(question.label->text, "Declare a war?");
        Press(question.button_ok);
        EXPECT_EQ(info.respect, c.after) << c.what;
        EXPECT_EQ(windows.war_reason == 0, c.declared) << c.what;
        // Clan 0 is left out of the lookup because it has no war with itself. The others all end
        // at war, whether it was declared now or stood before.
        EXPECT_EQ(c.clan == 0 ? false : AtWar(0, c.clan), c.clan != 0) << c.what;
    }
}

TEST_F(WarPeaceWindows, TheReportNamesBothClansAndItsReason) {
    // Clans gives clan 2 a red part of only 0.02, so the 1.0 checked below can come only from this
    // colour.
    Clan(2).color = engine::Color::red();
    windows.clan_0 = 0;
    windows.clan_1 = 2;
    windows.war_index = 0;
    windows.war_reason = 5;
    windows.war_reason_text = "";
    windows.OpenWindow(Gwn(EnumGWN::war));
    // Changed after opening but before the step, so a label that used name_text for the player
    // would show this string instead of name.
    Clan(0).name_text = "not shown";
    world.step();
    EXPECT_EQ(report.lab_0->text, "declares war");
    EXPECT_EQ(report.lab_fra_0->text, "Albion") << "the player's state by the name the player chose";
    EXPECT_EQ(report.lab_fra_1->text, "Clan2");
    EXPECT_EQ(report.lab_fra_1->gui_style->normal.text_color.r, 1.0f);
    EXPECT_EQ(report.lab_info->text, "Reason: Bad relationship");
    windows.war_reason_text = "Attack on Obj4";
    windows.clan_1 = 77;  // from a broken save: the name stays empty
    world.step();
    // war_reason is still 5, so a filled war_reason_text takes the place of the numbered reason.
    EXPECT_EQ(report.lab_info->text, "Reason: Attack on Obj4");
    EXPECT_EQ(report.lab_fra_1->text, "");

    // Leaving the report closes the windows and saves the campaign a moment later.
    Press(report.button_back);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(windows.is_invoking("QuickSave"));
}

}  // namespace
