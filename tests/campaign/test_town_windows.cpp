// Town menus, the oath of fealty, the town visit, defences, simple businesses and
// their weekly income, and the production business.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/windows/gwn_business.h"
#include "campaign/windows/gwn_town.h"
#include "engine/log.h"
#include "shop_world.h"
#include "widgets/gui_inventory_grids.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list2.h"
#include "widgets/gui_strips.h"

namespace {

// Opens the town menus in a prepared world, raises a button's down_pressed flag, steps a frame and
// reads what the menu did. The menus pass control to each other through shared state in windows:
// the chosen building in unit_1, the next window in window_num, the notice in help_index and a
// pending confirmation in apply and apply_index. Lasting results land in info, in the map records
// and in the building's own component. The sections named here are plain ints because they index
// inventory_max and select a bag in GetInventory.
constexpr int kOther = static_cast<int>(EnumInventoryType::Другое);
constexpr int kProvisions = static_cast<int>(EnumInventoryType::Провиант);
constexpr int kThings = static_cast<int>(EnumInventoryType::Вещи);

}  // namespace

// Common ground for the town tests: the language texts the menus print, a player with 100000 in
// money and a building chosen for the menus to work on. Tests count money down from that sum, so
// an expected 97000 means that 3000 was spent.
class TownWorld : public ShopWorld {
protected:
    TownWorld() {
        PutTexts(lang.gwn_help, {{17, "at least"}});
        PutTexts(lang.gwn_other, {{26, "It is already purchased."}, {29, "Bought"}, {68, "Empty"}});
        PutTexts(lang.helpbox, {{0, "No money."}});
        PutTexts(lang.gwn_bisnes, {{0, "Coop"}, {3, "Windmill"}});
        PutTexts(lang.gwn_profit, {{5, "income from henhouse"}, {13, "TOTAL"}});
        OpenMarket(40, 1);
        game.script_unit = engine::handle_of(player);
        // The building the menus act on. A test moves to another building by replacing this handle
        // and opening the menu again.
        windows.unit_1 = {engine::handle_of(town_unit)};
        // Ties the unit's record to its building component, since the menus need both: clan and
        // defences sit in the record, businesses and volunteers in the component.
        R(*town_unit).script_build = engine::handle_of(town);
        SetMoney(100000);
    }
    template <class T>
    T& Menu(EnumGWN n) {
        return TableWindow<T>(world, windows, n, "Menu");
    }
    template <class S>
    gui_button2* Button(S& s, engine::Handle<gui_button2>& field, const char* name) {
        field = ChildWidget<gui_button2>(world, s, name);
        return field.get();
    }
    // Closes everything before opening, so a menu that is already open goes through its opening
    // again and picks up state changed in between.
    void Open(EnumGWN n) {
        windows.ActivateWindow(false, 0, true);
        windows.ActivateWindow(true, Gwn(n), true);
        world.step();
    }
};

// ---- the oath -------------------------------------------------------------------------------

TEST_F(TownWorld, TheOathAsksWhatTheClansAndTheSquadAllow) {
    gwn_menu_town& menu = Menu<gwn_menu_town>(EnumGWN::menu_town);
    gui_button2* oath = Button(menu, menu.button_oath, "Oath");
    struct Case {
        int player_clan, building_clan, difficulty, soldiers;
        EnumGWN window;
        int help;
        std::string after;
    };
    // An independent player needs 5 soldiers at difficulty 0 and 25 at difficulty 4; one fewer
    // opens help1 with the number needed appended. With enough, help asks for the oath (1).
    // Sharing the building's clan leads to the question about renouncing (2) with a single
    // soldier, and 0 against 0 counts as sharing. Belonging to another clan is refused (3) even
    // with 100 soldiers.
    const Case cases[] = {
        {0, 1, 0, 4, EnumGWN::help1, 17, " 5"},   {0, 1, 0, 5, EnumGWN::help, 1, ""},
        {0, 1, 4, 24, EnumGWN::help1, 17, " 25"}, {0, 1, 4, 25, EnumGWN::help, 1, ""},
        {1, 1, 0, 1, EnumGWN::help, 2, ""},       {2, 1, 0, 100, EnumGWN::help1, 3, ""},
        {0, 0, 0, 1, EnumGWN::help, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.player_clan) + "/" + std::to_string(c.building_clan) + " at " +
                     std::to_string(c.difficulty) + " with " + std::to_string(c.soldiers));
        R(*player).clan = c.player_clan;
        R(*town_unit).clan = c.building_clan;
        R(*player).unit_count = c.soldiers;
        info.difficulty = c.difficulty;
        // Rows that expect no added text would otherwise be checked against the number left by the
        // row before.
        windows.help_text_1.clear();
        Open(EnumGWN::menu_town);
        oath->down_pressed = true;
        world.step();
        EXPECT_EQ(windows.window_num, Gwn(c.window));
        EXPECT_EQ(windows.help_index, c.help);
        EXPECT_EQ(windows.help_text_1, c.after);
        // Set on the refusals as well, so it is apply, not apply_index, that tells a confirmed
        // oath from a mere notice.
        EXPECT_EQ(windows.apply_index, 1);
        EXPECT_EQ(windows.back_level, Gwn(EnumGWN::menu_town));
    }
}

TEST_F(TownWorld, ConfirmingTheOathSwearsFealtyOrRenouncesItAsBetrayal) {
    gwn_menu_town& menu = Menu<gwn_menu_town>(EnumGWN::menu_town);
    // Stands in for the player's yes in the help window: the town menu carries out the pending
    // action when it opens again. It has to clear both fields, or every later opening would swear
    // or renounce once more.
    const auto confirm = [&] {
        windows.apply = true;
        windows.apply_index = 1;
        Open(EnumGWN::menu_town);
        EXPECT_FALSE(windows.apply);
        EXPECT_EQ(windows.apply_index, 0);
    };
    // Started above zero so that losing them on swearing can be seen.
    info.throne = 50;
    info.lord_support = 40;
    confirm();  // an independent player swears to clan 1
    EXPECT_EQ(R(*player).clan, 1);
    EXPECT_EQ(R(*player).king, 0);
    EXPECT_EQ(info.throne, 0);
    EXPECT_EQ(info.lord_support, 0);
    EXPECT_TRUE(record.war.empty());

    confirm();  // and renounces: king of clan 0, at war with his former clan
    EXPECT_EQ(R(*player).clan, 0);
    EXPECT_EQ(R(*player).king, 1);
    ASSERT_EQ(record.war.size(), 1u);
    // The former clan comes first and the player's clan 0 second.
    EXPECT_EQ(record.war[0].clan_0, 1);
    EXPECT_EQ(record.war[0].clan_1, 0);
    EXPECT_EQ(record.war[0].reason, 11);

    R(*player).king = 0;  // an independent player at a building of clan 0 becomes its king
    R(*town_unit).clan = 0;
    record.war.clear();
    confirm();
    EXPECT_EQ(R(*player).king, 1);
    ASSERT_EQ(record.war.size(), 1u) << "queued, and dropped by the map as a war of a clan on itself";
    EXPECT_EQ(record.war[0].clan_0, record.war[0].clan_1);
    (void)menu;
}

// ---- menus and the visit --------------------------------------------------------------------

TEST_F(TownWorld, VolunteersComeFromTheBuildingsPoolOrTheNoticeSaysThereAreNone) {
    // Two buttons of one menu drawing on different sources: the volunteers' side is left empty
    // here, the tavern's is filled below.
    gwn_menu_st& menu = Menu<gwn_menu_st>(EnumGWN::menu_self_town);
    gui_button2* volunteers = Button(menu, menu.button_recruit, "Volunteers");
    gui_button2* tavern = Button(menu, menu.button_mercenary, "Tavern");
    Open(EnumGWN::menu_self_town);
    volunteers->down_pressed = true;
    world.step();
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::help1));
    EXPECT_EQ(windows.help_index, 0);

    // The tavern takes its men from the building's mercenary pool, so with a unit in it the units
    // window opens instead of a notice.
    town->mercenary.unit = {G(1, kFoot, 4)};
    Open(EnumGWN::menu_self_town);
    tavern->down_pressed = true;
    world.step();
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::units));
    EXPECT_EQ(windows.type_units, EnumGwnTypeUnits::tavern);
    EXPECT_EQ(windows.unit_price, 50);
    // The units window is pointed at the building's own record, not at the player's army.
    EXPECT_EQ(windows.global_unit, town_unit->index);
}

// One way out of the town submenu: the name of the button to press, the arena level given to the
// building, then the interior_start_point and LoadLevel expected afterwards.
struct VisitCase {
    const char* button;
    int arena;  // of the building
    int start, level;
    bool tavern_interior;
};

class TownVisit : public TownWorld, public ::testing::WithParamInterface<VisitCase> {};

// Each visit ends the map scene, so each case runs in a world of its own.
TEST_P(TownVisit, TheTownSubmenuSavesAndLeavesForTheStreetsTheTavernOrTheArena) {
    const VisitCase& c = GetParam();
    gwn_menu_town2& menu = Menu<gwn_menu_town2>(EnumGWN::menu_town2);
    gui_button2* buttons[] = {Button(menu, menu.button_street, "Street"),
                              Button(menu, menu.button_tavern, "Tavern"),
                              Button(menu, menu.button_arena, "Arena")};
    gui_button2* pressed = nullptr;
    for (gui_button2* b : buttons) {
        // Matches the object name given to Button above, so the names in the case table must agree
        // with those.
        pressed = b->object().name() == c.button ? b : pressed;
    }
    bool loading = false;
    // Registered by the test so that leaving the map is noticed through the flag without a real
    // scene behind it.
    world->register_scene("Loading", [&](engine::Engine&) { loading = true; });
    // Values no visit produces: 99 here, and below 42 for the start point and zeros for the
    // interior. Whatever still holds them afterwards was left alone.
    world->settings().set_int("LoadLevel", 99);
    // Removed first, so finding the key later proves that this visit saved the game.
    world->settings().delete_key("gi_r");
    const std::vector<int> interior = {3, 1, 4, 1, 5};
    town->build.interior = interior;
    record.interior_start_point = 42;
    record.interior.assign(5, 0);
    record.booty.active = true;

    town->arena = 0;  // no arena: its button is hidden and does nothing
    Open(EnumGWN::menu_town2);
    EXPECT_FALSE(buttons[2]->object().active_self());
    // Pressed although it is hidden, to show that the menu checks the arena level itself and does
    // not rely on the button being out of sight.
    buttons[2]->down_pressed = true;
    world.step();
    EXPECT_EQ(world->settings().get_int("LoadLevel"), 99);
    EXPECT_FALSE(loading);
    buttons[2]->down_pressed = false;  // a hidden button is never tapped

    town->arena = c.arena;
    Open(EnumGWN::menu_town2);
    // Still hidden in the street and tavern cases, where the arena level is 0; shown in the arena
    // case, where it is 2.
    EXPECT_EQ(buttons[2]->object().active_self(), c.arena > 0);
    pressed->down_pressed = true;
    world.step();
    EXPECT_EQ(world->settings().get_int("LoadLevel"), c.level);
    EXPECT_TRUE(loading);
    EXPECT_TRUE(world->settings().has_key("gi_r")) << "saved before leaving";
    EXPECT_FALSE(record.booty.active);
    EXPECT_EQ(record.interior_start_point, c.start);
    // Only the tavern copies the building's interior into the record; the other two exits leave
    // the five zeros.
    EXPECT_EQ(record.interior, c.tavern_interior ? interior : std::vector<int>(5, 0));
    EXPECT_EQ(record.arena, c.arena);
}

// Street and tavern load the same level, 7, and differ in the start point, -1 or 5, and in the
// copied interior. The arena loads 9 and leaves the start point at its earlier 42.
INSTANTIATE_TEST_SUITE_P(Visits, TownVisit,
                         ::testing::Values(VisitCase{"Street", 0, -1, 7, false},
                                           VisitCase{"Tavern", 0, 5, 7, true},
                                           VisitCase{"Arena", 2, 42, 9, false}));

// ---- defences -------------------------------------------------------------------------------

class TownControl : public TownWorld {
protected:
    gwn_town_control& win = Menu<gwn_town_control>(EnumGWN::menu_town_control);
    gui_inv_list* list = nullptr;
    gui_button2* buy = nullptr;
    gui_label* info_label = nullptr;

    TownControl() {
        buy = Button(win, win.button_buy, "Buy");
        win.inv_list = ChildWidget<gui_inv_list>(world, win, "List");
        list = win.inv_list.get();
        win.lab_info = ChildWidget<gui_label>(world, win, "Info");
        info_label = win.lab_info.get();
        // Each of the three layouts has its own gate button, gate weapon button and row of three
        // towers, so the layout number picks the set in use.
        for (int layout = 0; layout < 3; ++layout) {
            win.button_gate.push_back(ChildWidget<gui_button2>(world, win, "Gate"));
            win.button_gate_weapon.push_back(ChildWidget<gui_button2>(world, win, "Weapon"));
            ClassButton2 row;
            for (int t = 0; t < 3; ++t) {
                row.button.push_back(ChildWidget<gui_button2>(world, win, "Tower"));
            }
            win.button_tower.push_back(row);
        }
        // Turns pairs of level and price into a list of options.
        const auto options = [](std::vector<std::pair<int, int>> entries) {
            ClassOSList l;
            for (auto [type, price] : entries) {
                ClassOS o;
                o.type = type;
                o.price = price;
                l.element.push_back(o);
            }
            return l;
        };
        // In order: gates, towers, gate weapons. A row is not the same as a level: gate row 1 is
        // level 2 for 6000, while tower row 1 is level 1 for 8000, because towers and weapons
        // begin with a free level 0.
        win.objects = {options({{1, 1000}, {2, 6000}}), options({{0, 0}, {1, 8000}}),
                       options({{0, 0}, {1, 5000}})};
    }
    // Takes two frames because the category press has to fill the list before a row in it can be
    // chosen and bought. Both presses in one frame would leave Buy without the right options.
    void Choose(gui_button2* category, int row) {
        category->down_pressed = true;
        world.step();
        list->select = true;
        list->select_index = row;
        buy->down_pressed = true;
        world.step();
    }
};

TEST_F(TownControl, TheDefenceInPlaceCostsNothingAndATowerChangesOnlyItsPosition) {
    R(*town_unit).type_level = 2;  // a castle: layout 0
    Open(EnumGWN::menu_town_control);
    EXPECT_EQ(win.type, 0);
    Choose(win.button_gate[0].get(), 0);  // level 1 is built
    EXPECT_EQ(info_label->text, "It is already purchased.");
    EXPECT_EQ(info.money, 100000);
    // Row 1 is level 2 at 6000, so 100000 falls to 94000 and the button shows the new level.
    Choose(win.button_gate[0].get(), 1);
    EXPECT_EQ(R(*town_unit).gate, 2);
    EXPECT_EQ(info.money, 94000);
    EXPECT_EQ(win.button_gate[0]->text, "2");

    Choose(win.button_tower[0].button[2].get(), 1);
    // The button's place in the row is the tower's position: button 2 raises entry 2 and leaves
    // the others at 0.
    EXPECT_EQ(R(*town_unit).tower, (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(info.money, 86000);

    SetMoney(10);
    // The weapon costs 5000 and there are 10, so neither the weapon nor the money may change.
    Choose(win.button_gate_weapon[0].get(), 1);
    EXPECT_EQ(info_label->text, "No money.");
    EXPECT_EQ(R(*town_unit).gate_weapon, 0);
    win.objects[2].element[1].price = -5000;  // a price below 0 from the layout pays nobody
    Choose(win.button_gate_weapon[0].get(), 1);
    // The weapon is still installed; the negative price counts as nothing to pay, so the money
    // stays at 10.
    EXPECT_EQ(R(*town_unit).gate_weapon, 1);
    EXPECT_EQ(info.money, 10);

    R(*town_unit).type_level = 3;  // a village keeps the layout last used
    // Set by hand as the layout last used. A village must not reset it to 0, the layout the castle
    // chose.
    win.type = 1;
    Open(EnumGWN::menu_town_control);
    EXPECT_EQ(win.type, 1);
}

// ---- simple businesses ----------------------------------------------------------------------

class Businesses : public TownWorld {
protected:
    gwn_bisnes& win = Menu<gwn_bisnes>(EnumGWN::menu_town_bisnes);
    gui_inventory_simple* cells = nullptr;
    gui_button2* buy = nullptr;

    Businesses() {
        // Price and weekly income for each kind, indexed by kind: the coop, kind 0, costs 3000 and
        // brings in about 300.
        game.bisnes = {{3000, 300}, {5000, 500}, {8000, 800}, {9000, 900}, {7000, 700}, {12000, 1000}};
        buy = Button(win, win.button_buy, "Buy");
        win.inv_bisnes = ChildWidget<gui_inventory_simple>(world, win, "Cells");
        cells = win.inv_bisnes.get();
        cells->objects.resize(6);
        // One flag per kind, the same six as in game.bisnes and in the cells; a building added
        // later needs its own six before anything is bought there.
        town->old_buisness.assign(6, false);
    }
    // Opens the menu anew each time, so the purchase goes to whatever building windows.unit_1
    // names at that moment.
    void Buy(int kind) {
        Open(EnumGWN::menu_town_bisnes);
        cells->select_num = kind;
        buy->down_pressed = true;
        world.step();
    }
};

TEST_F(Businesses, EachKindIsBoughtOncePerBuildingAndEarnsItsWeeklyLine) {
    Buy(0);
    EXPECT_TRUE(town->old_buisness[0]);
    EXPECT_EQ(info.money, 97000);
    EXPECT_EQ(cells->objects[0].text_0, "Bought");
    Buy(0);
    EXPECT_EQ(info.money, 97000) << "bought once";

    // A second building, of clan 2. Ownership is kept per building, so kind 0 is for sale again
    // here and takes the money from 97000 to 94000.
    sc_global_unit& other = Add(2, 1, {90, 0, 0});
    other.object().get_component<sc_global_build>()->old_buisness.assign(6, false);
    windows.unit_1 = {engine::handle_of(&other)};
    Buy(0);
    EXPECT_TRUE(other.object().get_component<sc_global_build>()->old_buisness[0])
        << "another building may own it";
    EXPECT_EQ(info.money, 94000);

    SetMoney(100);
    // Kind 5 costs 12000 against 100 in hand: the flag stays false and the notice for missing
    // money is shown.
    Buy(5);
    EXPECT_FALSE(other.object().get_component<sc_global_build>()->old_buisness[5]);
    EXPECT_EQ(windows.help_simple_index, 0);

    // Both buildings now own kind 0, so without the war there would be two lines of income; the
    // one counted below belongs to the first building.
    SetRelation(0, 2, kWar);  // a building at war with the player earns nothing
    game.Profit();
    int lines = 0;
    for (const ClassProfit& line : game.profit) {
        if (line.type == 5) {
            ++lines;
            // The income varies by up to half around its base of 300: from 150 up to, but not
            // including, 450.
            EXPECT_GE(line.money, 300 - 150);
            EXPECT_LT(line.money, 300 + 150);
        }
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(Businesses, TheReportShowsGainsWithASignAndNothingOrLossesInRed) {
    gwn_profit& report = Menu<gwn_profit>(EnumGWN::profit);
    report.list = ChildWidget<gui_list2>(world, report, "Lines");
    // Each line holds the amount, the index of its text in gwn_profit and, last, the name shown in
    // the third column.
    game.profit = {{250, 5, 0, "Obj1"}, {0, 13, 0, ""}, {-40, 13, 0, ""}};
    Open(EnumGWN::profit);
    const gui_list2& l = *report.list;
    EXPECT_EQ(l.text_0, (std::vector<std::string>{"income from henhouse", "TOTAL", "TOTAL"}));
    // A plus is added above zero only; zero stays bare and is coloured like a loss.
    EXPECT_EQ(l.text_1, (std::vector<std::string>{"+250", "0", "-40"}));
    EXPECT_EQ(l.text_2[0], "Obj1");
    EXPECT_EQ(l.colors[0], report.plus_color);
    EXPECT_EQ(l.colors[1], report.minus_color);
    EXPECT_EQ(l.colors[2], report.minus_color);
}

// ---- production -----------------------------------------------------------------------------

class Production : public TownWorld {
protected:
    gwn_create_buisnese& win = Menu<gwn_create_buisnese>(EnumGWN::menu_create_bisnes);
    gui_inventory_simple* kinds = nullptr;
    gui_inventory* products = nullptr;

    static constexpr int kWheat = 32, kShelving = 30, kChicken = 20, kOats = 21, kEggs = 22, kWood = 23;

    Production() {
        // An object's type decides the bag section its product goes to: food to the provisions,
        // resources to the other goods. The products test depends on eggs and wood differing here.
        info.objects[kWheat].type = static_cast<int>(EnumObjectType::Еда);
        info.objects[kEggs].type = static_cast<int>(EnumObjectType::Еда);
        info.objects[kOats].type = static_cast<int>(EnumObjectType::Еда);
        info.objects[kWood].type = static_cast<int>(EnumObjectType::Ресурсы);
        info.objects[kChicken].type = static_cast<int>(EnumObjectType::Животные);
        // The price of object 2 is what hiring one worker costs, as the coop names this object in
        // workers_index.
        info.objects[2].price = 20;  // a worker
        // A henhouse with 4 places for animals and 2 for workers, one animal to a worker. It costs
        // 2 wheat to create, needs the shelving installed, eats oats and yields eggs.
        ClassBuisneseCreate coop;
        coop.name_index = 0;
        coop.animals_index = kChicken;
        coop.animals_count = 4;
        coop.one_worker_animals = 1;
        coop.workers_index = 2;
        coop.workers_count = 2;
        coop.objects = {kShelving};
        coop.food = {kOats};
        coop.products = {kEggs};
        coop.resources = {{kWheat, 2}};
        // Entry 0 stays blank because type 0 marks a free slot, so the coop is kind 1.
        info.buisnese_create = {ClassBuisneseCreate{}, coop};
        win.inv_create_buisness = ChildWidget<gui_inventory_simple>(world, win, "Kinds");
        kinds = win.inv_create_buisness.get();
        win.inv_products = ChildWidget<gui_inventory>(world, win, "Products");
        products = win.inv_products.get();
        products->scale = {5, 0};
        // Must agree with Slot() below, which reads the same slot directly from the building.
        windows.buisnese_index = 2;
        info.inventory_max = {10, 10, 10, 10, 10, 10};
    }
    ClassBuildBuisnes& Slot() { return town->create_buisness[2]; }
    // The object numbers of a section in order, so that a test can check what is left and also
    // where it sits.
    std::vector<int> Bag(int section) {
        std::vector<int> out;
        for (const ClassInventoryItem& i : info.GetInventory(section)) {
            out.push_back(i.index);
        }
        return out;
    }
    // Replaces the whole section, whatever it held before.
    void Fill(int section, std::vector<int> objects) {
        info.GetInventory(section).clear();
        for (int o : objects) {
            info.GetInventory(section).push_back(ShopItem(o));
        }
    }
};

TEST_F(Production, CreatingConsumesExactlyTheResourcesFirstFoundAmongTheOtherGoods) {
    // One wheat where the coop asks for two. The refusal must come before anything is taken, so
    // the bag is checked to be whole.
    Fill(kOther, {kWheat, 5});
    Open(EnumGWN::menu_create_bisnes);
    win.CreateBuisnese();
    EXPECT_EQ(Slot().type, 0) << "one wheat short";
    EXPECT_EQ(windows.help_simple_index, 8);
    EXPECT_EQ(Bag(kOther), (std::vector<int>{kWheat, 5}));

    Fill(kOther, {kWheat, 5, kWheat, kWheat});  // the first two are taken, the third stays
    // Marks the last wheat. All three carry the same number, and only this condition can show that
    // it was the first two that were used up.
    info.GetInventory(kOther)[3].condition = 7;
    win.CreateBuisnese();
    EXPECT_EQ(Slot().type, 1);
    // One thing is required, so the new business gets one place for it, still empty as 0.
    EXPECT_EQ(Slot().objects, std::vector<int>{0});
    ASSERT_EQ(Bag(kOther), (std::vector<int>{5, kWheat}));
    EXPECT_EQ(info.GetInventory(kOther)[1].condition, 7);
}

TEST_F(Production, TheFoodStockStopsAtFortyAndStartingNeedsThingsAnimalsAndWorkers) {
    Slot().type = 1;
    Slot().objects = {0};
    Open(EnumGWN::menu_create_bisnes);
    // One more than the stock of 40 can take, and each accepted call moves one portion, so 40 go
    // in and one stays in the bag.
    Fill(kProvisions, std::vector<int>(41, kOats));
    for (int i = 0; i < 41; ++i) {
        // Reset before each call, so the 9 checked afterwards must come from the last one.
        windows.help_simple_index = -1;
        win.TakeFoodInv();
    }
    EXPECT_EQ(Slot().food.size(), 40u);
    EXPECT_EQ(Bag(kProvisions).size(), 1u);
    EXPECT_EQ(windows.help_simple_index, 9) << "the forty-first is refused";

    // The order in which the start is checked: required things, animals, workers. Each pass
    // supplies what the last refusal named, so the next pass meets the next one.
    const int refusals[] = {10, 11, 12};
    for (int expected : refusals) {
        EXPECT_FALSE(win.CheckStartBuisness(true));
        EXPECT_EQ(windows.help_simple_index, expected);
        if (expected == 10) {
            Slot().objects = {kShelving};
        } else if (expected == 11) {
            // Fewer than the 4 places, and with a single worker, yet the start is allowed in the
            // end: the business need not be full.
            Slot().animals_count = 3;
        }
    }
    win.BuyWorkers();
    EXPECT_EQ(Slot().workers_count, 1);
    // One call hires one worker at the price of 20 set for object 2.
    EXPECT_EQ(info.money, 100000 - 20);
    EXPECT_TRUE(win.CheckStartBuisness(true));
}

TEST_F(Production, ProductsGoToTheirKindsSectionByTheRowShownAndWhatDoesNotFitStays) {
    Slot().type = 1;
    Slot().objects = {kShelving};
    // The grid skips the empty entry, so row 1 on screen is entry 2 in the list. Using the row as
    // an index directly would take the eggs instead of the wood.
    Slot().product = {0, kEggs, kWood, kEggs};  // an empty entry the grid does not show
    Open(EnumGWN::menu_create_bisnes);
    ASSERT_EQ(products->objects.size(), 3u);
    products->select_num = 1;  // the wood
    win.TakeProduct();
    EXPECT_EQ(Bag(kOther), std::vector<int>{kWood}) << "wood among the resources, where forging looks";
    // The empty entry is still there: taking a product removes that product alone.
    EXPECT_EQ(Slot().product, (std::vector<int>{0, kEggs, kEggs}));

    // Room for one egg only. The first goes in, the wood goes to its own section, and the second
    // egg stays behind; a full section does not hold up products meant for another.
    info.inventory_max[kProvisions] = 1;
    Fill(kProvisions, {});
    Slot().product = {kEggs, kWood, kEggs};
    win.TakeProductAll();
    EXPECT_EQ(Bag(kProvisions), std::vector<int>{kEggs});
    // One wood from the single take above and one from this call.
    EXPECT_EQ(Bag(kOther), (std::vector<int>{kWood, kWood}));
    EXPECT_EQ(Slot().product, std::vector<int>{kEggs}) << "what did not fit stays in the business";
    EXPECT_EQ(windows.help_simple_index, 2);
    EXPECT_TRUE(Bag(kThings).empty());
}

TEST_F(Production, SavedSlotsOutsideTheCatalogueAreMendedAndABadSlotIndexOpensNothing) {
    struct Case {
        const char* what;
        ClassBuildBuisnes slot;
        int type, workers, products, food;
    };
    // Kind 9 is not in the catalogue, which ends at 1, so the slot is reset to free and its
    // product goes with it.
    ClassBuildBuisnes unknown;
    unknown.type = 9;
    unknown.product = {kEggs};
    // A known kind with its counts out of range. Workers fall from 7 to the coop's 2, the 131
    // products to 100 and the 45 portions of food to 40, and the -2 animals come up to at least 0.
    ClassBuildBuisnes crowded;
    crowded.type = 1;
    crowded.workers_count = 7;
    crowded.animals_count = -2;
    crowded.product.assign(130, kEggs);
    crowded.product.push_back(5000);
    crowded.food.assign(45, kOats);
    const Case cases[] = {{"an unknown kind", unknown, 0, 0, 0, 0},
                          {"counts past their places", crowded, 1, 2, 100, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because CheckSlot mends the slot in place; the original stays in the table.
        ClassBuildBuisnes s = c.slot;
        // Emptied so that any line found afterwards was written by this call.
        engine::clear_log();
        // False means that something had to be mended, not that the slot can't be used.
        EXPECT_FALSE(business_kit::CheckSlot(info, s, "test"));
        EXPECT_FALSE(engine::log_lines().empty());
        EXPECT_EQ(s.type, c.type);
        EXPECT_EQ(s.workers_count, c.workers);
        EXPECT_GE(s.animals_count, 0);
        EXPECT_EQ(static_cast<int>(s.product.size()), c.products);
        EXPECT_EQ(static_cast<int>(s.food.size()), c.food);
    }
    Open(EnumGWN::menu_create_bisnes);
    ASSERT_NE(win.Slot(), nullptr);
    windows.buisnese_index = 5;
    // An index past the slots gives null, so code that calls Slot() has to test the result before
    // using it.
    EXPECT_EQ(win.Slot(), nullptr);
}

TEST_F(Production, TheSlotListNamesEachBusinessAndOpensTheChosenSlot) {
    // The buttons stand for the building's slots by position: button 1 shows slot 1 and opens it.
    gwn_buisnes_empty& list = Menu<gwn_buisnes_empty>(EnumGWN::menu_bisnes_empty);
    for (int i = 0; i < 3; ++i) {
        list.button.push_back(ChildWidget<gui_button2>(world, list, "Slot"));
    }
    town->create_buisness[1].type = 1;
    town->create_buisness[2].type = 7;  // a kind the catalogue lost reads as free
    Open(EnumGWN::menu_bisnes_empty);
    EXPECT_EQ(list.button[0]->text, "<< Empty >>");
    EXPECT_EQ(list.button[1]->text, "Coop");
    EXPECT_EQ(list.button[2]->text, "<< Empty >>");
    list.button[1]->down_pressed = true;
    world.step();
    // The choice is handed over in windows.buisnese_index, which the production window reads to
    // find its slot.
    EXPECT_EQ(windows.buisnese_index, 1);
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::menu_create_bisnes));
}

TEST_F(TownWorld, LeavingAMenuClosesTheWindowsAndSavesAMomentLater) {
    gwn_menu_st& menu = Menu<gwn_menu_st>(EnumGWN::menu_self_town);
    gui_button2* back = Button(menu, menu.button_back, "Back");
    Open(EnumGWN::menu_self_town);
    // Removed after the menu is open, so a save made on opening cannot be mistaken for the one
    // made on leaving.
    world->settings().delete_key("gi_r");
    back->down_pressed = true;
    world.step();
    EXPECT_FALSE(menu.object().active_self());
    EXPECT_TRUE(windows.history.empty());
    EXPECT_FALSE(world->settings().has_key("gi_r"));
    // The save is not there in the frame of the press, only within the next eight, so the world
    // has to go on running after the menu closes.
    world.step(8);
    EXPECT_TRUE(world->settings().has_key("gi_r"));
}

TEST_F(Production, AnimalsTendedByWorkersShowWhiteTheRestRedAndFreePlacesGrey) {
    // With 3 animals to a worker, 2 workers tend 6. Of the 7 animals in 8 places, 0 to 5 are
    // white, number 6 has nobody and is red, and place 7 is free and grey.
    info.buisnese_create[1].one_worker_animals = 3;
    info.buisnese_create[1].animals_count = 8;
    win.inv_animals = ChildWidget<gui_inventory_hard>(world, win, "Animals");
    Slot().type = 1;
    Slot().objects = {kShelving};
    Slot().workers_count = 2;
    Slot().animals_count = 7;
    Open(EnumGWN::menu_create_bisnes);
    const std::vector<ClassISObjectHard>& places = win.inv_animals->objects;
    // Every place gets an entry, the free one too; stopping here also keeps the loop from checking
    // a shorter list and passing.
    ASSERT_EQ(places.size(), 8u);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const engine::Color want = i < 6    ? engine::Color::white()
                                   : i == 6 ? engine::Color::red()
                                            : win.gray_color;
        EXPECT_EQ(places[i].color, want) << "place " << i;
    }
}
