// The soldiers menu of a town (52, 55), the player's own soldier types (54) and their
// equipment chooser (56), built in code over the encounter map.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "campaign/sc_global_build.h"
#include "campaign/windows/gwn_inventory.h"
#include "campaign/windows/gwn_soldiers.h"
#include "encounter_windows_world.h"
#include "engine/log.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_inventory_button.h"

// Base for the soldier window tests. It adds the player and fills only the captions the tests
// read, keyed by their index in the text table, so a caption check fails if a window reads another
// index.
class SoldierWindows : public EncounterWindowsWorld {
protected:
    SoldierWindows() {
        game.set_enabled(false);
        AddPlayer();
        Put(lang.gwn_town, {{0, "Recruit soldiers"}, {1, "Tavern"}, {9, "Hire a trainer"}, {10, "Create soldiers"},
                            {14, "Volunteers"}});
        Put(lang.unit_type, {{0, "Recruit"}, {1, "Soldier"}, {2, "Veteran"}});
    }

    // Builds the menu under the given window number. The create and prisoner buttons are optional:
    // without them their handles stay unset, and the menu has to cope with that.
    qwn_solders_menu& Menu(EnumGWN n, bool optional_buttons) {
        qwn_solders_menu& m = Window<qwn_solders_menu>(n);
        m.label_name = Widget<gui_label>(m, "Title");
        for (auto* b : {&m.button_back, &m.button_recruit, &m.button_mercenary, &m.button_trainer}) {
            *b = Widget<gui_button2>(m);
        }
        if (optional_buttons) {
            m.button_create_soldiers = Widget<gui_button2>(m, "Create");
            m.button_prisoners = Widget<gui_button2>(m, "Prisoners");
        }
        return m;
    }
    void Open(EnumGWN n) {
        windows.OpenWindow(n, true);
        // A step follows the opening so that the window has run once before a test presses or
        // reads anything.
        world.step();
    }
};

TEST_F(SoldierWindows, TheSoldiersMenuHandsEachListToItsWindowOrSaysThereIsNone) {
    sc_global_unit& town = Add(1, 1);
    sc_global_build& build = *town.script_build;
    qwn_solders_menu& m = Menu(EnumGWN::menu_soldiers_self, true);
    const std::vector<ClassGlobalTypeUnit> captives = {G(1, 0, 4)};
    struct Case {
        const char* what;
        // A pointer to member lets the table name a button without a menu object. It is applied to
        // the real menu as m.*c.button.
        engine::Handle<gui_button2> qwn_solders_menu::*button;
        std::function<void()> setup;
        EnumGWN opened;
        EnumGwnTypeUnits type;  // for window 2
        int price;              // for windows 2 and 57
        int help;               // for window 12
    };
    // Cases with nothing to set up can share this empty step because the loop clears the three
    // unit lists before every case.
    const auto none = [] {};
    const Case cases[] = {
        {"volunteers", &qwn_solders_menu::button_recruit, [&] { build.recruit.unit = {G(1, 0, 3)}; },
         EnumGWN::units, EnumGwnTypeUnits::volunteers, 5, -1},
        {"no volunteers", &qwn_solders_menu::button_recruit, none, EnumGWN::help1, {}, 0, 0},
        {"tavern", &qwn_solders_menu::button_mercenary, [&] { build.mercenary.unit = {G(1, 1, 2)}; },
         EnumGWN::units, EnumGwnTypeUnits::tavern, 50, -1},
        {"no building", &qwn_solders_menu::button_mercenary, [&] {
             build.mercenary.unit = {G(1, 1, 2)};
             // The tavern has soldiers, but the menu finds its building through unit_1. With that
             // list empty it cannot reach them and must open the help window.
             windows.unit_1.clear();
         }, EnumGWN::help1, {}, 0, 0},
        {"trainers", &qwn_solders_menu::button_trainer, none, EnumGWN::trener, {}, 0, -1},
        {"create", &qwn_solders_menu::button_create_soldiers, none, EnumGWN::create_solders, {}, 0, -1},
        {"no captives", &qwn_solders_menu::button_prisoners, none, EnumGWN::help1, {}, 0, 15},
        {"captives", &qwn_solders_menu::button_prisoners, [&] { info.global_unit[0].prisoner = captives; },
         EnumGWN::units2, {}, 30, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build.recruit.unit.clear();
        build.mercenary.unit.clear();
        info.global_unit[0].prisoner.clear();
        windows.unit_1 = {engine::handle_of(&town)};
        // These fields are set to -1 before each case so that a value left by the previous case
        // cannot satisfy the checks below.
        windows.help_index = windows.unit_price = windows.body_screen_interior = -1;
        windows.global_unit = windows.global_unit_build_list = -1;
        windows.Close();
        Open(EnumGWN::menu_soldiers_self);
        // The lists are filled after the menu has opened, so the case passes only if the menu
        // reads them at the press and not at opening.
        c.setup();
        Press(m.*c.button);
        EXPECT_EQ(LastWindow(), Gwn(c.opened));
        // Stops the case before size() - 2 could wrap around on a history with fewer than two
        // entries.
        ASSERT_GE(windows.history.size(), 2u);
        EXPECT_EQ(windows.history[windows.history.size() - 2], Gwn(EnumGWN::menu_soldiers_self))
            << "Back returns to the menu";
        // A help number of -1 in the table means that the case does not check it.
        if (c.help >= 0) {
            EXPECT_EQ(windows.help_index, c.help);
        }
        if (c.opened == EnumGWN::units) {
            EXPECT_EQ(windows.type_units, c.type);
            EXPECT_EQ(windows.unit_price, c.price);
            EXPECT_EQ(windows.body_screen_interior, 1);
            EXPECT_EQ(windows.global_unit, town.index);
            // This number tells the units window which list of the building to use: 0 for
            // volunteers, 1 for the tavern. The player's own soldiers use 2.
            EXPECT_EQ(windows.global_unit_build_list, c.type == EnumGwnTypeUnits::tavern ? 1 : 0);
        }
        if (c.opened == EnumGWN::units2) {
            EXPECT_EQ(windows.unit_price, 30);
            EXPECT_EQ(windows.body_screen_interior, 1);
            // Captives are handed over as a list in units_0, not as a building and a list number.
            // One group of four went in, so one group of four must arrive.
            ASSERT_EQ(windows.units_0.size(), 1u);
            EXPECT_EQ(windows.units_0[0].count, 4);
        }
    }
    // Captions from the text tables, the optional one included.
    EXPECT_EQ(m.label_name->text, "Recruit soldiers");
    EXPECT_EQ(m.button_create_soldiers->text, "Create soldiers");
    EXPECT_EQ(m.button_prisoners->text, "Captives");
}

TEST_F(SoldierWindows, AMenuWithoutTheOptionalButtonsStillLeadsToTheTrainers) {
    qwn_solders_menu& m = Menu(EnumGWN::menu_soldiers, false);
    Open(EnumGWN::menu_soldiers);
    Press(m.button_trainer);
    EXPECT_EQ(LastWindow(), Gwn(EnumGWN::trener));
    EXPECT_EQ(m.button_trainer->text, "Hire a trainer");
}

// ---- the player's own soldier types -------------------------------------------------------

class CreateSoldiers : public SoldierWindows {
protected:
    // win must stay declared before panel, since members are initialised in order of declaration
    // and panel is created as a child of win's object.
    gwn_create_solders& win = Window<gwn_create_solders>(EnumGWN::create_solders);
    engine::GameObject& panel = world->create_object("UpLevel", &win.object());

    CreateSoldiers() {
        for (auto* b : {&win.button_back, &win.button_edit, &win.button_recruit}) {
            *b = Widget<gui_button2>(win);
        }
        // The buy button is a child of the panel and not of the window, so hiding the panel takes
        // the button with it.
        win.button_up_level =
            engine::handle_of(&world->create_object("Buy", &panel).add_component<gui_button2>());
        win.list = Widget<gui_list>(win, "Types");
        win.up_level = panel.handle();
        // AddType returns 1, 2 and 3 here, as type 0 is the player's character. soldier_type
        // becomes 0, 1 and 2, which picks "Recruit", "Soldier" and "Veteran" from the text table.
        for (int level : {1, 2, 3}) {
            info.clan[0].units[static_cast<std::size_t>(AddType(level, 1))].soldier_type =
                static_cast<EnumSoldierTypes>(level - 1);
        }
        // The markup in the name is deliberate input: shown raw, the tag would be taken as
        // formatting, so the list has to escape it.
        info.clan[0].nation = "Raven<b>s";
    }
};

TEST_F(CreateSoldiers, TheListShowsTheOwnTypesAfterThePlayerAndARowEditsItsType) {
    Open(EnumGWN::create_solders);
    ASSERT_EQ(win.list->names.size(), 3u) << "four types of the player's clan, the player's character left out";
    EXPECT_EQ(win.list->names[1], "Soldier-" + Functions::EscapeRichText("Raven<b>s"));
    EXPECT_NE(win.list->names[1].find("Raven"), std::string::npos);
    // Rows count from 0 and leave out the player's character, so row 1 stands for type 2. A direct
    // use of the row number would edit the wrong type.
    win.list->select_num = 1;
    Press(win.button_edit);
    EXPECT_EQ(windows.create_solder_type, 2);
    EXPECT_EQ(windows.body_screen_interior, 1);
    EXPECT_EQ(LastWindow(), Gwn(EnumGWN::inventory_create_solders));
}

TEST_F(CreateSoldiers, LimitStepsCostTheirPriceUntilAllAreBoughtAndNeedTheMoney) {
    // A step costs 30000, so 100 is far too little: the limit stays at 0 and a help message comes
    // up instead.
    SetMoney(100);
    Open(EnumGWN::create_solders);
    Press(win.button_up_level);
    EXPECT_EQ(info.max_price_level, 0);
    EXPECT_TRUE(windows.help);
    EXPECT_EQ(windows.help_simple_index, 0);

    // Enough for five steps with 5 * 30000 = 150000 spent and 10000 left over. The refused sixth
    // call must not touch that remainder.
    SetMoney(160000);
    for (int step = 1; step <= 5; ++step) {
        EXPECT_TRUE(panel.active_self()) << step;
        EXPECT_TRUE(win.UpLevel());
        EXPECT_EQ(info.money, 160000 - 30000 * step);
    }
    EXPECT_EQ(info.max_price_level, 5);
    EXPECT_FALSE(panel.active_self()) << "the last step hides the panel";
    EXPECT_FALSE(win.UpLevel());
    EXPECT_EQ(info.money, 10000);
    // Reopening must work out the panel's state again from max_price_level and not simply show it.
    Open(EnumGWN::create_solders);
    EXPECT_FALSE(panel.active_self()) << "and it stays hidden when the window opens again";
}

TEST_F(CreateSoldiers, TheRecruitButtonOpensTheOwnSoldiersWaitingInTheTown) {
    sc_global_unit& town = Add(1, 1);
    windows.unit_1 = {engine::handle_of(&town)};
    info.info.create_solder_price = 70;
    Open(EnumGWN::create_solders);
    Press(win.button_recruit);
    EXPECT_EQ(LastWindow(), Gwn(EnumGWN::help1)) << "none waiting";
    EXPECT_EQ(windows.help_index, 0);

    // Six soldiers of the player's second own type now wait in the town, and the same press leads
    // to the units window.
    town.script_build->my_soldiers.unit = {G(0, 2, 6)};
    Open(EnumGWN::create_solders);
    Press(win.button_recruit);
    EXPECT_EQ(LastWindow(), Gwn(EnumGWN::units));
    // The window type is the tavern's, so only the list number 2 and the price from
    // create_solder_price set this apart from hiring in the tavern.
    EXPECT_EQ(windows.type_units, EnumGwnTypeUnits::tavern);
    EXPECT_EQ(windows.unit_price, 70);
    EXPECT_EQ(windows.global_unit_build_list, 2);
}

// ---- the equipment chooser ----------------------------------------------------------------

namespace {

// Catalogue objects: 1, 2 helmets; 3 body armour; 4 food; 5 kind 8; 6 kind 9; 7 a sword.
constexpr int kHelmet = 1, kHelmet2 = 2, kArmour = 3, kFood = 4, kKind8 = 5, kKind9 = 6, kSword = 7;

}  // namespace

// The constructor makes a catalogue of seven objects, one soldier type to dress and the lists of
// what the slots offer, then opens nothing. Tests set prices and worn items first, because the
// window reads them when it opens.
class Chooser : public SoldierWindows {
protected:
    gwn_cs_inventory& win = Window<gwn_cs_inventory>(EnumGWN::inventory_create_solders);
    sc_info_simple& simple = world->create_object("InfoSimple").add_component<sc_info_simple>();
    int type = 0;

    Chooser() {
        Put(lang.other, {{9, "not chosen"}, {33, "maximum amount"}, {34, "residual amount"}});
        Put(lang.gwn_other, {{128, "cost of a soldier"}});
        Catalogue(7);
        // Indexed by object number, so the leading 0 is only padding for object 0. The kind is
        // also the slot number where one exists: helmets go to slot 0, body armour to slot 1 and
        // the sword to slot 4.
        const int kinds[] = {0, 0, 0, 1, 7, 8, 9, 4};
        for (int i = 1; i <= 7; ++i) {
            info.objects[static_cast<std::size_t>(i)].type = kinds[i];
        }
        type = AddType(2, 1);
        info.info.create_solder_price = 50;
        // Entry 1 is the limit for the type made above: 1000 before any step is bought.
        win.max_moneys = {0, 1000};
        windows.script_info_simple = engine::handle_of(&simple);
        // One list of offered objects per slot. Only slots 0 and 4 get goods, two helmets and a
        // sword.
        simple.armor.assign(7, {});
        simple.armor[0].value = {kHelmet, kHelmet2};
        simple.armor[4].value = {kSword};
        for (auto* b : {&win.button_back, &win.button_take, &win.button_out}) {
            *b = Widget<gui_button2>(win);
        }
        for (int i = 0; i < gwn_cs_inventory::kSlots; ++i) {
            win.button_inventory.push_back(Widget<gui_inventory_button>(win, "Slot" + std::to_string(i)));
        }
        win.inventory = Widget<gui_inventory>(win, "Items");
        win.label_name = Widget<gui_label>(win, "Name");
        win.label_price = Widget<gui_label>(win, "Price");
        win.info = Widget<gui_label>(win, "Info");
        win.lab_unit_money = Widget<gui_label>(win, "UnitMoney");
        win.lab_end_money = Widget<gui_label>(win, "EndMoney");
        win.bar_money = Widget<gui_bar>(win, "Bar");
        windows.create_solder_type = type;
    }

    ClassGlobalUnit& Type() { return info.clan[0].units[static_cast<std::size_t>(type)]; }
    void SetPrice(int object, int price) { info.objects[static_cast<std::size_t>(object)].price = price; }
};

TEST_F(Chooser, TheLimitGrowsByAFifthOfItsBasePerStepBought) {
    // Two steps bought add 2 * 200 to the base of 1000, which gives 1400. The number is set before
    // opening because the window works out its limit then.
    info.max_price_level = 2;
    Open(EnumGWN::inventory_create_solders);
    EXPECT_EQ(win.max_money, 1400);
    EXPECT_EQ(win.label_name->text, "not chosen");
    EXPECT_EQ(win.inventory->objects.list().size(), 2u) << "the helmet list of slot 0";
}

TEST_F(Chooser, TheRoomIsWhatIsLeftPlusWhatTheTargetSlotHolds) {
    struct Case {
        int other;  // value worn in another slot
        bool taken;
    };
    // With 450 elsewhere, 750 is spent and 250 left. Adding the 300 of the helmet to be replaced
    // gives 550, enough for the one at 500. With 550 elsewhere, 150 + 300 = 450 falls short, and
    // nothing may change.
    for (const Case& c : {Case{450, true}, Case{550, false}}) {
        SCOPED_TRACE(c.other);
        SetPrice(kHelmet, 300);
        SetPrice(kHelmet2, 500);
        SetPrice(kArmour, c.other);
        // Both slots are dressed afresh in each case, since the first case leaves the second
        // helmet on.
        Type().SetItemIndex(0, kHelmet);
        Type().SetItemIndex(1, kArmour);
        windows.help = false;
        Open(EnumGWN::inventory_create_solders);
        ASSERT_EQ(win.max_money - win.money, 1000 - 300 - c.other);
        EXPECT_EQ(win.Take(kHelmet2), c.taken);
        EXPECT_EQ(Type().item[0].index, c.taken ? kHelmet2 : kHelmet);
        // The worn object is recorded twice, in item and in armor. Both must change together or
        // both stay.
        EXPECT_EQ(Type().armor[0].value[0], c.taken ? kHelmet2 : kHelmet);
        EXPECT_EQ(windows.help, !c.taken);
        if (!c.taken) {
            EXPECT_EQ(windows.help_simple_index, 4);
        }
        EXPECT_EQ(win.money, (c.taken ? 500 : 300) + c.other);
    }
}

TEST_F(Chooser, FoodAsksTheRemovalQuestionAndKindsWithoutASlotAreNeverPutOn) {
    Open(EnumGWN::inventory_create_solders);
    // A full copy of the type, not a reference, so the loop at the end can compare the slots with
    // their state before the attempts.
    const ClassGlobalUnit before = Type();
    for (int object : {kKind8, kKind9}) {
        EXPECT_FALSE(win.Take(object));
    }
    EXPECT_EQ(LastWindow(), Gwn(EnumGWN::inventory_create_solders));
    EXPECT_FALSE(win.Take(kFood));
    EXPECT_EQ(LastWindow(), Gwn(EnumGWN::help));
    // Food is not put on but leads to a question, with the inventory window noted as the one to go
    // to after the answer. The chooser itself changes no slot.
    EXPECT_EQ(windows.apply_index, 2);
    EXPECT_EQ(windows.back_level, Gwn(EnumGWN::inventory));
    for (std::size_t s = 0; s < before.item.size(); ++s) {
        EXPECT_EQ(Type().item[s].index, before.item[s].index) << "slot " << s;
    }
    EXPECT_TRUE(engine::log_contains("objects of kind 8 have no slot"));
}

TEST_F(Chooser, ConfirmingTheFoodQuestionLeavesTheThingsSectionAlone) {
    // The equipping window opened after OK holds a chosen item of its own.
    gwn_inventory& equip = Window<gwn_inventory>(EnumGWN::inventory);
    equip.button_take = Widget<gui_button2>(equip, "Take");
    info.inventory[0].item = {Item(kHelmet), Item(kSword)};
    Open(EnumGWN::inventory_create_solders);
    // The food is placed in the chooser's own list and selected, so the question concerns a row
    // that has nothing to do with the section's two things.
    win.inventory->objects.list() = {Item(kFood)};
    win.inventory->select_num = 0;
    EXPECT_FALSE(win.Take(kFood));
    // These two lines stand in for pressing OK: the answer is marked as given and the noted window
    // is opened, which then gets a step to act on it.
    windows.apply = true;
    windows.ActivateWindow(true, windows.back_level, false);
    world.step();
    EXPECT_EQ(info.inventory[0].item.size(), 2u) << "nothing of the section was asked about";
}

TEST_F(Chooser, TheSoldierPriceShowsAHundredthOfTheEquipmentValue) {
    SetPrice(kHelmet, 1000);
    SetPrice(kSword, 1500);
    Open(EnumGWN::inventory_create_solders);
    const int bare = win.SoldierPrice();
    // Without equipment the price is 2 * 1 * 50 = 100, with 2 being the type's level and 50 the
    // create_solder_price set in the constructor.
    EXPECT_EQ(bare, 2 * 1 * 50);
    // Raised after opening, because opening sets the limit to 1000 and the two objects together
    // cost 2500.
    win.max_money = 10000;
    ASSERT_TRUE(win.Take(kHelmet));
    ASSERT_TRUE(win.Take(kSword));
    EXPECT_EQ(win.money, 2500);
    // A hundredth of 2500 is 25, so the soldier now costs 125. The labels follow only at the next
    // step.
    EXPECT_EQ(win.SoldierPrice(), bare + 25);
    world.step();
    EXPECT_EQ(win.lab_unit_money->text, "cost of a soldier - " + std::to_string(bare + 25));
    EXPECT_EQ(win.bar_money->text, "2500 / 10000");

    // Taking off empties the chosen slot; an empty slot changes nothing.
    win.current_inventory = 4;
    // Slot 4 holds the sword, so its 1500 leaves the total and the helmet's 1000 remains. The
    // second call finds the slot empty and returns false.
    EXPECT_TRUE(win.Out());
    EXPECT_EQ(Type().item[4].index, 0);
    EXPECT_EQ(win.money, 1000);
    EXPECT_FALSE(win.Out());
}

TEST_F(Chooser, PickingARowLightsTheSlotOfItsKind) {
    Open(EnumGWN::inventory_create_solders);
    win.inventory->objects.list() = {Item(kSword)};
    win.inventory->select_num = 0;
    // The selected flag tells the window that a row was just picked. On the next step it takes the
    // object's kind, 4 for the sword, as the current slot.
    win.inventory->selected = true;
    world.step();
    EXPECT_EQ(win.current_inventory, 4);
    for (int s = 0; s < gwn_cs_inventory::kSlots; ++s) {
        // Exactly one slot button may be lit, so the loop also checks that the others are
        // released.
        EXPECT_EQ(win.button_inventory[static_cast<std::size_t>(s)]->pressed, s == 4) << s;
    }
    // A slot button shows its slot's list.
    win.button_inventory[0]->down_pressed = true;
    world.step();
    EXPECT_EQ(win.current_inventory, 0);
    // The list had been replaced by a single sword, so two entries show that it was filled again
    // with the helmets of slot 0.
    EXPECT_EQ(win.inventory->objects.list().size(), 2u);
}

TEST_F(Chooser, ABadTypeIndexDressesNothing) {
    // Three ways to be wrong: 0 is the player's character, 9 is past the end of the types and -1
    // is below them. Take must refuse before it touches any unit.
    for (int bad : {0, 9, -1}) {
        windows.create_solder_type = bad;
        Open(EnumGWN::inventory_create_solders);
        EXPECT_FALSE(win.Take(kHelmet)) << bad;
    }
    EXPECT_TRUE(engine::log_contains("no soldier type 9 of the player"));
    windows.create_solder_type = type;
    win.current_inventory = 12;  // a slot number from the scene data
    Open(EnumGWN::inventory_create_solders);
    // A slot number out of range is logged and replaced by slot 0 on opening, so it is not used as
    // an index later.
    EXPECT_EQ(win.current_inventory, 0);
    EXPECT_TRUE(engine::log_contains("no equipment slot 12"));
    EXPECT_EQ(info.clan[0].units[0].item[0].index, 0) << "the player's character is not type 0 of the chooser";
}
