// The squad menu (72), the squad state (61), fighting spirit (50) and the trainers
// (53), built in code over the encounter map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/windows/gwn_squad.h"
#include "encounter_windows_world.h"
#include "engine/log.h"
#include "widgets/gui_inventory_grids.h"

// Drives the squad menu, squad state, fighting spirit and trainers windows through a running
// world. A test attaches to a window the widgets it needs, opens the window by number and steps a
// frame, then presses buttons or calls the window directly and reads the result back from info,
// windows and the widgets. Prices, spirit and trainer counts live in info, so they must be set
// before the window opens if its first texts are to show them. The derived fixtures add the
// widgets and language texts of their own window.
class SquadWindows : public EncounterWindowsWorld {
protected:
    SquadWindows() {
        game.set_enabled(false);
        AddPlayer();
        Put(lang.skills, {{12, "Engineering"}, {13, "Tactics"}, {26, "Packaging"}, {27, "Animal care"},
                          {29, "Looting"}});
        Put(lang.gwn_town, {{9, "Hire a trainer"}});
        // Two difficulties, and spirit is switched on for index 0 alone; index 1 keeps its default
        // and serves the test where spirit can't be bought.
        info.difficulties.resize(2);
        info.difficulties[0].squad_fight_spirit = true;
    }
    // The frame after opening lets the window fill its texts and button states, so a test can read
    // widgets as soon as this returns.
    void Open(EnumGWN n) {
        windows.OpenWindow(n, true);
        world.step();
    }
};

TEST_F(SquadWindows, SkillLabelsNameTheGiverExceptForTheThreeWithout) {
    gwn_squad_menu& m = Window<gwn_squad_menu>(EnumGWN::menu_squad);
    for (int k = 0; k < gwn_squad_menu::kSkills; ++k) {
        m.label_skill.push_back(Widget<gui_new_label>(m, "Skill" + std::to_string(k)));
    }
    const int engineer = AddType(2, 1);
    info.clan[0].units[static_cast<std::size_t>(engineer)].name_text = "Bertram";
    // A copy, so the skills set here stay out of info and the window opened at the end still shows
    // the player's own army.
    ClassGlobalMapUnit army = info.global_unit[0];
    army.unit.push_back(G(0, engineer, 1));
    army.engineering = 7;
    // Leads to the row just added, which is how Bertram's name reaches the first label.
    army.enginer = 1;
    army.packaging = 3;
    army.tactic = 5;  // past the army's rows
    EXPECT_EQ(m.SkillText(0, army), "Engineering - 7 (Bertram)");
    // A giver past the end of the rows drops the name but keeps the label. The log identifies the
    // skill by its text index, 13, not by its label number, 1.
    EXPECT_EQ(m.SkillText(1, army), "Tactics - 0");
    // These three stay without parentheses whatever their value, as packaging with 3 shows below.
    for (int k : {9, 10, 12}) {
        EXPECT_EQ(m.SkillText(k, army).find('('), std::string::npos) << k;
    }
    EXPECT_EQ(m.SkillText(9, army), "Packaging - 3");
    EXPECT_TRUE(engine::log_contains("giver of squad skill 13 is not in the army"));

    windows.Button(2);  // the HUD's squad button
    world.step();
    EXPECT_EQ(LastWindow(), Gwn(EnumGWN::menu_squad));
    EXPECT_EQ(m.label_skill[10]->text, "Animal care - 0");
}

TEST_F(SquadWindows, TheSquadMenuLeadsToItsFourWindows) {
    gwn_squad_menu& m = Window<gwn_squad_menu>(EnumGWN::menu_squad);
    for (auto* b : {&m.button_back, &m.button_squad, &m.button_info, &m.button_advisor, &m.button_camp}) {
        *b = Widget<gui_button2>(m);
    }
    struct Case {
        engine::Handle<gui_button2> gwn_squad_menu::*button;
        EnumGWN opened;
    };
    // Pointers to members let one loop press a different button of the same menu in each case.
    for (const Case& c : {Case{&gwn_squad_menu::button_squad, EnumGWN::units},
                          Case{&gwn_squad_menu::button_info, EnumGWN::squad_menu_info},
                          Case{&gwn_squad_menu::button_advisor, EnumGWN::menu_advisor},
                          Case{&gwn_squad_menu::button_camp, EnumGWN::menu_camp}}) {
        SCOPED_TRACE(Gwn(c.opened));
        windows.Close();
        // Starts from values the squad's units window must not keep (tavern, unit 5, price 9,
        // interior 9), so the checks below pass only if the press overwrites them.
        windows.type_units = EnumGwnTypeUnits::tavern;
        windows.global_unit = 5;
        windows.unit_price = windows.body_screen_interior = 9;
        Open(EnumGWN::menu_squad);
        Press(m.*c.button);
        EXPECT_EQ(LastWindow(), Gwn(c.opened));
        // Must stop the test here: with fewer than two entries the unsigned size() - 2 would wrap
        // around and index far outside the history.
        ASSERT_GE(windows.history.size(), 2u);
        EXPECT_EQ(windows.history[windows.history.size() - 2], Gwn(EnumGWN::menu_squad));
        if (c.opened == EnumGWN::units) {
            EXPECT_EQ(windows.type_units, EnumGwnTypeUnits::squad);
            EXPECT_EQ(windows.unit_price, 5);
            EXPECT_EQ(windows.body_screen_interior, 0);
            EXPECT_EQ(windows.global_unit, 0);
        }
    }
}

TEST_F(SquadWindows, TheStateShowsSpiritAndStaminaOutOfAThousand) {
    gwn_squad& s = Window<gwn_squad>(EnumGWN::squad_menu_info);
    s.bar_spirit = Widget<gui_bar>(s, "Spirit");
    s.bar_stamina = Widget<gui_bar>(s, "Stamina");
    s.button_spirit = Widget<gui_button2>(s, "SpiritButton");
    // The label shows the value over 1000, while count_1 carries the raw 640 rather than a
    // percentage.
    info.spirit = 640;
    info.squad_stamina = 1000;
    Open(EnumGWN::squad_menu_info);
    EXPECT_EQ(s.bar_spirit->text, "640/1000");
    EXPECT_EQ(s.bar_spirit->count_1, 640);
    EXPECT_EQ(s.bar_stamina->text, "1000/1000");
    Press(s.button_spirit);
    EXPECT_EQ(LastWindow(), Gwn(EnumGWN::up_spirit));
}

// ---- fighting spirit ----------------------------------------------------------------------

class SpiritWindow : public SquadWindows {
protected:
    // Initialised after the SquadWindows base and before the constructor body, so the world
    // already exists and the body can fill the window in.
    gwn_spiritup& win = Window<gwn_spiritup>(EnumGWN::up_spirit);

    SpiritWindow() {
        win.button_buy = Widget<gui_button2>(win, "Buy");
        win.lab_spirit = Widget<gui_label>(win, "Spirit");
        win.inventory = Widget<gui_inventory_simple>(win, "Options");
        win.inventory->objects.resize(2);
        win.inventory->objects[0].price = 1000;
        win.inventory->objects[1].price = 3000;
        // One divisor per option. The gain is price / 100 / divisor, so option 0 starts at 1000 /
        // 100 / 1 = 10.
        win.type = {1, 0};
        Put(lang.gwn_spirit, {{0, "Drinks all around!!!"}, {1, "Feast"}});
        Put(lang.gwn_info, {{3, "Fighting spirit"}});
    }
};

TEST_F(SpiritWindow, EachPurchaseOfAnOptionGivesLessForTheSamePrice) {
    SetMoney(5000);
    info.spirit = 100;
    Open(EnumGWN::up_spirit);
    EXPECT_EQ(win.lab_spirit->text, "Fighting spirit +10");
    EXPECT_EQ(win.inventory->objects[1].text_0, "Feast");
    Press(win.button_buy);
    EXPECT_EQ(info.spirit, 110);
    EXPECT_EQ(info.money, 4000);
    Press(win.button_buy);
    EXPECT_EQ(info.spirit, 115) << "price / 100 / 2";
    EXPECT_EQ(info.money, 3000);
    // Each purchase raises the divisor by one, here from 1 to 3, so the second purchase gave 1000
    // / 100 / 2 = 5.
    EXPECT_EQ(win.type[0], 3);
    EXPECT_EQ(win.Gain(1), 0) << "a divisor of 0 gives nothing";
    // An index past the two options gives 0 as well instead of reading outside the list.
    EXPECT_EQ(win.Gain(5), 0);
}

TEST_F(SpiritWindow, SpiritStopsAtAThousandAndTheMoneyMustBeThere) {
    SetMoney(1500);
    info.spirit = 1000;
    // At the cap the purchase still succeeds and still costs its 1000; only the spirit stays put.
    EXPECT_TRUE(win.Buy(0));
    EXPECT_EQ(info.spirit, 1000);
    EXPECT_EQ(info.money, 500);
    // Cleared first, so that a raised flag can only come from the refusal. The 500 left is short
    // of the 1000 asked, and a refusal takes nothing.
    windows.help = false;
    EXPECT_FALSE(win.Buy(0));
    EXPECT_TRUE(windows.help);
    EXPECT_EQ(windows.help_simple_index, 0);
    EXPECT_EQ(info.money, 500);
}

TEST_F(SpiritWindow, ADifficultyWithoutSpiritSellsNone) {
    SetMoney(5000);
    info.spirit = 100;
    info.difficulty = 1;
    Open(EnumGWN::up_spirit);
    EXPECT_FALSE(win.button_buy->enabled());
    EXPECT_EQ(win.lab_spirit->text, "Fighting spirit +0");
    // Called directly because a disabled button would hide whether Buy itself refuses. The divisor
    // must stay 1 too, or a refused purchase would cheapen later gains.
    EXPECT_FALSE(win.Buy(0));
    EXPECT_EQ(info.money, 5000);
    EXPECT_EQ(info.spirit, 100);
    EXPECT_EQ(win.type[0], 1);
}

// ---- trainers ----------------------------------------------------------------------------

class TrainersWindow : public SquadWindows {
protected:
    gwn_trainers& win = Window<gwn_trainers>(EnumGWN::trener);

    TrainersWindow() {
        win.button_recruit = Widget<gui_button2>(win, "Hire");
        win.button_sack = Widget<gui_button2>(win, "Sack");
        win.button_mail = Widget<gui_tumbler>(win, "Inform");
        win.lab_count = Widget<gui_label>(win, "Count");
        Put(lang.other, {{31, "number of trainers"}});
    }
};

TEST_F(TrainersWindow, HireAndSackAreOffAtTheEndsOfTheRange) {
    struct Case {
        int trainers;
        bool hire, sack;
    };
    // The count runs from 0 to 10: no sacking at 0, no hiring at 10, both in between.
    for (const Case& c : {Case{0, true, false}, Case{5, true, true}, Case{10, false, true}}) {
        SCOPED_TRACE(c.trainers);
        info.save_info.trainers = c.trainers;
        windows.Close();
        Open(EnumGWN::trener);
        EXPECT_EQ(win.button_recruit->enabled(), c.hire);
        EXPECT_EQ(win.button_sack->enabled(), c.sack);
        EXPECT_EQ(win.lab_count->text, "number of trainers - " + std::to_string(c.trainers));
    }
    // The loop leaves the count at 10, and Hire has to hold the limit itself, without relying on
    // the disabled button.
    EXPECT_FALSE(win.Hire()) << "an eleventh trainer";
    EXPECT_EQ(info.save_info.trainers, 10);
}

TEST_F(TrainersWindow, HiringTakesThePriceAndSackingGivesNothingBack) {
    // Exactly the price of one trainer, so the second press below must fail for lack of money.
    SetMoney(10000);
    info.save_info.trainers = 0;
    Open(EnumGWN::trener);
    Press(win.button_recruit);
    EXPECT_EQ(info.save_info.trainers, 1);
    EXPECT_EQ(info.money, 0);
    EXPECT_TRUE(win.button_sack->enabled());
    Press(win.button_recruit);
    EXPECT_EQ(info.save_info.trainers, 1) << "no money";
    EXPECT_TRUE(windows.help);
    Press(win.button_sack);
    EXPECT_EQ(info.save_info.trainers, 0);
    EXPECT_EQ(info.money, 0);
    EXPECT_FALSE(win.button_sack->enabled());

    info.save_info.mail_trainers = true;
    Open(EnumGWN::trener);
    EXPECT_TRUE(win.button_mail->pressed);
    // Imitates a click on the tumbler: pressed is its new state and down_pressed the event of this
    // frame, on which the window copies the state into the saved flag.
    win.button_mail->pressed = false;
    win.button_mail->down_pressed = true;
    world.step();
    EXPECT_FALSE(info.save_info.mail_trainers);
}
