// The encounter windows in a headless campaign: the meeting map of the encounter
// tests with its window table, the texts the windows show, and the fight, set-up,
// automatic battle and booty windows built in code with their widgets as children.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "campaign/windows/gwn_booty.h"
#include "campaign/windows/gwn_fight.h"
#include "campaign/windows/gwn_reports.h"
#include "campaign/windows/gwn_war.h"
#include "test_encounter_world.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_variants.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_inventory_grids.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"
#include "widgets/gui_list_loss.h"
#include "widgets/gui_new_button.h"
#include "widgets/gui_tumbler.h"
#include "widgets/gui_units.h"
#include "widgets/gui_units_info.h"

// Builds each window by the same path: Window enters its script in the shared `windows` table,
// Widget makes the parts, and their handles go into the script's fields. The constructor runs
// after the base's and connects the table to the texts and the campaign data, so it needs `lang`,
// `info` and `game` to exist already. The builders do not open anything; a test opens the window
// it wants and then uses Press, which sets a button's flag and runs one frame. Catalogue and Item
// supply goods for the windows that trade in them.
class EncounterWindowsWorld : public EncounterWorld {
protected:
    EncounterWindowsWorld() {
        windows.language = engine::handle_of(&lang);
        windows.script_info = engine::handle_of(&info);
        // Copied once, here. A test that later gives `game` another player unit has to set this
        // field again.
        info.script_global_player = game.script_unit;
        // The numbers are text indices, and the windows look their texts up by them, so a text
        // moved to another number no longer appears where a test expects it.
        Put(lang.menu_button, {{0, "Yes"}, {2, "Back"}});
        Put(lang.global_menu, {{2, "Squad"}});
        Put(lang.menu_options, {{11, "Battle size"}});
        Put(lang.other, {{4, "price"}, {5, "Buy"}, {14, "inventory"}, {37, "Your"}});
        Put(lang.inventory, {{2, "throw"}});
        Put(lang.window_level, {{0, "level"}});
        Put(lang.gwn_help_simple,
            {{0, "No money."},
             {2, "There is no place in the inventory. Buy baggage animals."},
             {5, "You can not take prisoners. Prisoners should not be more than * of your army."}});
        Put(lang.gwn_other, {{7, "Fight"},
                             {8, "Auto fight"},
                             {9, "your loss"},
                             {10, "enemy loss"},
                             {29, "Bought"},
                             {30, "Use"},
                             {31, "Used"},
                             {32, "No flag"},
                             {33, "These soldiers are leaving your squad."},
                             {34, "Deserters."},
                             {38, "Captives"},
                             {50, "Battle distance"},
                             {51, "Near"},
                             {52, "Average"},
                             {53, "Far"},
                             {67, "to fighting spirit"},
                             {69, "time for the placement of troops"},
                             {116, "Killed"},
                             {117, "Wounded"},
                             {120, "Dead animals"},
                             {123, "Dead soldiers"},
                             {131, "Fortress siege"}});
    }

    // The parameter spells out the full vector type so that callers can pass nested braces; a
    // template parameter could not be deduced from them.
    static void Put(ClassLanguage& table, std::vector<std::pair<int, std::string>> texts) { PutTexts(table, texts); }

    /// Window script T as table entry `n`, on an inactive object.
    template <class T>
    T& Window(EnumGWN n) {
        // T appears only in the return type, so callers must name it, as in
        // Window<gwn_fight>(EnumGWN::fight).
        return TableWindow<T>(world, windows, n, "Encounter");
    }
    /// A widget of window `script`, on a child of its object.
    template <class W, class S>
    engine::Handle<W> Widget(S& script, const std::string& name = "widget") {
        // W is named by the caller and S is deduced from `script`, which is why W comes first in
        // the template list.
        return ChildWidget<W>(world, script, name);
    }
    /// Presses the button and runs the frame that handles it.
    void Press(const engine::Handle<gui_button2>& b) {
        // The flag alone does nothing until a frame runs, and the window has to be active for its
        // script to see it in that frame. The handle must not be empty.
        b->down_pressed = true;
        world.step();
    }

    // The world owns the window, so the returned reference is good only as long as its object
    // exists.
    gwn_fight& FightWindow() {
        gwn_fight& f = Window<gwn_fight>(EnumGWN::fight);
        f.button_back = Widget<gui_button2>(f, "Back");
        f.button_units = Widget<gui_button2>(f, "Squad");
        f.button_fight = Widget<gui_button2>(f, "Fight");
        f.button_auto_fight = Widget<gui_button2>(f, "AutoFight");
        f.button_siege_camp = Widget<gui_button2>(f, "SiegeCamp");
        f.list_info_0 = Widget<gui_units_info>(f, "Side0");
        f.list_info_1 = Widget<gui_units_info>(f, "Side1");
        return f;
    }

    gwn_fight_set& FightSetWindow() {
        gwn_fight_set& s = Window<gwn_fight_set>(EnumGWN::fight_set);
        s.button_fight = Widget<gui_button2>(s, "Fight");
        s.button_back = Widget<gui_button2>(s, "Back");
        s.tumb_fight_time = Widget<gui_tumbler>(s, "Time");
        s.sla_fight_scale = Widget<gui_slider>(s, "Size");
        // The range is set here rather than left to the slider's defaults, so values a test gives
        // should lie between 10 and 100.
        s.sla_fight_scale->min = 10;
        s.sla_fight_scale->max = 100;
        s.sla_fight_dis = Widget<gui_slider>(s, "Distance");
        // 0 to 2 gives three whole positions, as many as the distance texts Near, Average and Far
        // at 51 to 53.
        s.sla_fight_dis->min = 0;
        s.sla_fight_dis->max = 2;
        s.label_0 = Widget<gui_label>(s, "SizeCaption");
        s.label_fight_dis = Widget<gui_label>(s, "DistanceCaption");
        // Despite the `lab_` prefix these five are gui_button_active widgets, not labels.
        s.lab_catapults = Widget<gui_button_active>(s, "Catapults");
        s.lab_rams = Widget<gui_button_active>(s, "Rams");
        s.lab_towers = Widget<gui_button_active>(s, "Towers");
        s.lab_fire_stone = Widget<gui_button_active>(s, "FireStone");
        s.lab_in_tower = Widget<gui_button_active>(s, "InTower");
        return s;
    }

    gwn_auto_fight& AutoFightWindow() {
        gwn_auto_fight& a = Window<gwn_auto_fight>(EnumGWN::auto_fight);
        a.button_back = Widget<gui_button2>(a, "Back");
        // The position in button_fight is what tells the three buttons apart, so the order of the
        // pushes matters: Fight0 is entry 0 and Fight2 is entry 2.
        for (int i = 0; i < 3; ++i) {
            a.button_fight.push_back(Widget<gui_button2>(a, "Fight" + std::to_string(i)));
        }
        a.lab_loss_0 = Widget<gui_new_label>(a, "Loss0");
        a.lab_loss_1 = Widget<gui_new_label>(a, "Loss1");
        a.list_loss_0 = Widget<gui_list_loss>(a, "LossList0");
        a.list_loss_1 = Widget<gui_list_loss>(a, "LossList1");
        return a;
    }

    gwn_booty& BootyWindow() {
        gwn_booty& b = Window<gwn_booty>(EnumGWN::booty);
        engine::GameObject& items = world->create_object("Items", &b.object());
        engine::GameObject& prisoners = world->create_object("Prisoners", &b.object());
        // Entry 0 is the items panel and entry 1 the prisoners panel. The widgets below hang on
        // the window's object and not on these panels, so hiding a panel here does not hide them.
        b.window = {items.handle(), prisoners.handle()};
        b.but_back = Widget<gui_button2>(b, "Back");
        b.but_take = Widget<gui_button2>(b, "Take");
        b.but_take_all = Widget<gui_button2>(b, "TakeAll");
        b.but_give = Widget<gui_button2>(b, "Give");
        b.but_give_all = Widget<gui_button2>(b, "GiveAll");
        // Prisoners move in three amounts, one, a group or all, and each taking button has its
        // counterpart for release.
        b.but_take_prisoner = Widget<gui_button2>(b, "TakeOne");
        b.but_take_prisoner_type = Widget<gui_button2>(b, "TakeGroup");
        b.but_take_prisoner_all = Widget<gui_button2>(b, "TakeEvery");
        b.but_give_prisoner = Widget<gui_button2>(b, "Release");
        b.but_give_prisoner_type = Widget<gui_button2>(b, "ReleaseGroup");
        b.but_give_prisoner_all = Widget<gui_button2>(b, "ReleaseAll");
        b.lab_money = Widget<gui_label>(b, "Money");
        b.lab_units_0 = Widget<gui_label>(b, "Captives");
        b.lab_units_1 = Widget<gui_label>(b, "Captured");
        // In the inventories and the unit lists, suffix 0 is what the player already has and
        // suffix 1 is what the fight brought.
        b.inventory_0 = Widget<gui_inventory>(b, "Inventory");
        b.inventory_1 = Widget<gui_inventory>(b, "Booty");
        b.units_list_0 = Widget<gui_units2>(b, "CaptivesList");
        b.units_list_1 = Widget<gui_units2>(b, "CapturedList");
        return b;
    }

    /// `n` catalogue objects (object 0 stays the empty one).
    void Catalogue(int n) {
        // One entry more than `n`, because numbering starts at 1: Catalogue(3) makes four entries,
        // priced 10, 20 and 30 from entry 1 on. With 0 only the empty entry remains. Calling it
        // again with a smaller number drops the entries past the new end.
        info.objects.resize(static_cast<std::size_t>(n) + 1);
        for (int i = 1; i <= n; ++i) {
            info.objects[static_cast<std::size_t>(i)].price = 10 * i;
        }
    }
    static ClassInventoryItem Item(int object) {
        ClassInventoryItem item;
        // Only the index is set and the other fields keep their defaults. The index is not
        // checked, so Catalogue should have been called with at least this number.
        item.index = object;
        return item;
    }
};
