// The spoils of a won battle: page 0 credits the booty money and moves items
// between the booty and the first inventory section; page 1 takes captured
// soldiers into the army's prisoners within the limit discipline allows.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "data/records_units.h"
#include "engine/handle.h"
#include "engine/scene.h"
#include "widgets/sc_window.h"

class gui_bar;
class gui_button2;
class gui_inventory;
class gui_label;
class gui_units2;
class sc_fight_info;
class sc_global_game;
class sc_global_player;
class sc_language;

class gwn_booty : public sc_window {
public:
    static constexpr int kCaptured = 1000;  // the captured list's bar maximum
    static constexpr int kPrisonerPrice = 30;

    std::vector<engine::Handle<engine::GameObject>> window;  // the pages: [0] items, [1] prisoners
    engine::Handle<engine::GameObject> window_info;
    engine::Handle<gui_button2> but_back;
    engine::Handle<gui_button2> but_take, but_take_all, but_give, but_give_all;
    engine::Handle<gui_button2> but_take_prisoner, but_take_prisoner_type, but_take_prisoner_all;
    engine::Handle<gui_button2> but_give_prisoner, but_give_prisoner_type, but_give_prisoner_all;
    engine::Handle<gui_label> lab_level, lab_money, price, lab_price;
    engine::Handle<gui_label> lab_units_0, lab_units_1, lab_inventory_0, lab_inventory_1;
    engine::Handle<gui_inventory> inventory_0;  // inventory section 0: selection slot 0
    engine::Handle<gui_inventory> inventory_1;  // the booty items: selection slot 1
    engine::Handle<gui_units2> units_list_0;    // the army's prisoners
    engine::Handle<gui_units2> units_list_1;    // the captured soldiers
    engine::Handle<gui_bar> bar_squad_0, bar_squad_1;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_global_player> script_player;
    std::optional<ClassGlobalUnit> unit;  // the soldier type in the preview
    int prisoner_count = 0;               // carried in scene data only
    int window_index = 0;
    int max_units_0 = 0;
    int max_units_1 = kCaptured;
    int unit_count_0 = 0;
    int unit_count_1 = 0;

    using sc_window::Activate;
    void Activate() override;
    void ActivateWindow(int _index);
    void PrisonActivate();
    bool AddPrisoner(int _index);
    bool AddPrisonerType(int _index);
    void AddPrisonerAll();
    void GivePrisoner(int _index);
    void GivePrisonerType(int _index);
    void GivePrisonerAll();
    bool CheckMaxPrisoners();
    void ColculateSolders();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("window", window)("window_info", window_info)("but_back", but_back)("but_take", but_take);
        v("but_take_all", but_take_all)("but_give", but_give)("but_give_all", but_give_all);
        v("but_take_prisoner", but_take_prisoner)("but_take_prisoner_type", but_take_prisoner_type);
        v("but_take_prisoner_all", but_take_prisoner_all)("but_give_prisoner", but_give_prisoner);
        v("but_give_prisoner_type", but_give_prisoner_type)("but_give_prisoner_all", but_give_prisoner_all);
        v("lab_level", lab_level)("lab_money", lab_money)("price", price)("lab_price", lab_price);
        v("lab_units_0", lab_units_0)("lab_units_1", lab_units_1)("lab_inventory_0", lab_inventory_0);
        v("lab_inventory_1", lab_inventory_1)("inventory_0", inventory_0)("inventory_1", inventory_1);
        v("units_list_0", units_list_0)("units_list_1", units_list_1)("bar_squad_0", bar_squad_0);
        v("bar_squad_1", bar_squad_1)("script_game", script_game)("script_player", script_player);
        v("prisoner_count", prisoner_count)("window_index", window_index)("max_units_0", max_units_0);
        v("max_units_1", max_units_1)("unit_count_0", unit_count_0)("unit_count_1", unit_count_1);
    }

private:
    window_kit::Once log_;
    int money_shown_ = 0;  // the booty money credited, for its label
    global_windows* Manager();
    sc_global_game* Game();
    sc_fight_info* Record();
    std::vector<ClassInventoryItem>* Section();   // inventory section 0
    std::vector<ClassGlobalTypeUnit>* Captives();  // the army's prisoners
    std::vector<ClassGlobalTypeUnit>* Captured();  // the battle's captured soldiers
    void ShowItems();
    void ShowUnits();
    void Preview(const std::vector<ClassGlobalTypeUnit>& list, int row);
    void Take();
    void TakeAll();
    void Give();
    void GiveAll();
    void Leave();
    void Captions(sc_language& l);
};
