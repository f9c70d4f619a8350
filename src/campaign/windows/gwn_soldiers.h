// Soldiers of a visited town: the soldiers menu (volunteers, the tavern, trainers,
// the player's own soldier types, prisoners), the list of the player's own soldier
// types with the limit steps of their equipment money, and the chooser that dresses
// one of those types from the profile's equipment lists within that limit.
#pragma once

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
class gui_inventory_button;
class gui_label;
class gui_list;
class sc_body_screen;
class sc_global_build;
class sc_global_game;
class sc_info;
class sc_language;

class qwn_solders_menu : public engine::Component {
public:
    engine::Handle<gui_label> label_name;
    engine::Handle<gui_button2> button_back, button_recruit, button_mercenary, button_trainer;
    engine::Handle<gui_button2> button_create_soldiers, button_prisoners;  // a layout may lack them
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("label_name", label_name)("button_back", button_back)("button_recruit", button_recruit);
        v("button_mercenary", button_mercenary)("button_trainer", button_trainer);
        v("button_create_soldiers", button_create_soldiers)("button_prisoners", button_prisoners);
        v("script_windows", script_windows)("script_info", script_info)("language", language);
    }
};

/// The soldier lists of a building, by the number the manager's hand-over keeps.
enum class EnumBuildSoldiers : int { recruit = 0, mercenary = 1, my_soldiers = 2 };

/// The building's list `list`; none for a number outside the three.
ClassGlobalMapUnit* BuildSoldierList(sc_global_build& build, int list);

/// Shows `list` of the visited building in the recruiting window at `price` a level,
/// in the town's preview (`interior`) or leaving the preview setting as it is; false,
/// with the no-volunteers notice, when the building is missing or its list is empty.
bool OpenBuildList(global_windows& w, EnumBuildSoldiers list, EnumGwnTypeUnits type, int price,
                   bool interior = true);

class gwn_create_solders : public gwn_activate {
public:
    engine::Handle<gui_button2> button_back, button_edit, button_recruit, button_up_level;
    engine::Handle<gui_label> lab_money, lab_info, lab_up_level, lab_price;
    engine::Handle<gui_list> list;
    engine::Handle<engine::GameObject> up_level;  // the panel of the limit step
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    int price = 30000;         // one limit step
    int max_price_level = 5;   // limit steps on sale

    int rank() const override { return 22; }
    void Activate() override;
    void on_update() override;
    /// Buys one limit step; false when none is left or the money is short.
    bool UpLevel();

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_edit", button_edit)("button_recruit", button_recruit);
        v("button_up_level", button_up_level)("lab_money", lab_money)("lab_info", lab_info);
        v("lab_up_level", lab_up_level)("lab_price", lab_price)("list", list)("up_level", up_level);
        v("script_windows", script_windows)("script_info", script_info)("language", language);
        v("price", price)("max_price_level", max_price_level);
    }

private:
    window_kit::Once log_;
};

class gwn_cs_inventory : public sc_window {
public:
    static constexpr int kSlots = 7;  // helmet, body armour, boots, shield, sword, bow, horse

    engine::Handle<gui_button2> button_back, button_take, button_out;
    std::vector<engine::Handle<gui_inventory_button>> button_inventory;  // entry i shows slot i
    engine::Handle<gui_inventory> inventory;
    engine::Handle<gui_label> lab_max_money, lab_end_money, lab_unit_money, label_money, label_name, label_price,
        info;
    engine::Handle<gui_bar> bar_money;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_body_screen> body_screen;
    std::vector<ClassListInt> armor;  // the profile's lists as they were at the first opening
    std::vector<int> max_moneys;      // the base limit of each of the player's own types
    ClassGlobalUnit unit;             // a copy for display; changes go to the type itself
    bool add_armor = false;
    int current_inventory = 0;
    int money = 0;
    int max_money = 0;

    using sc_window::Activate;
    void Activate() override;
    void on_update() override;
    void SetItem(ClassInventoryItem _item);
    void Activate2();
    void CalculateMoney();
    void AddAllArmour();
    /// Puts catalogue object `object` on the type: refused past the limit (notice 4),
    /// a food item asks the removal question, only kinds with a slot are put on.
    bool Take(int object);
    /// Empties slot current_inventory; false when it was empty.
    bool Out();
    /// The recruit price of one soldier of the type with its present equipment.
    int SoldierPrice();

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("button_back", button_back)("button_take", button_take)("button_out", button_out);
        v("button_inventory", button_inventory)("inventory", inventory)("lab_max_money", lab_max_money);
        v("lab_end_money", lab_end_money)("lab_unit_money", lab_unit_money)("label_money", label_money);
        v("label_name", label_name)("label_price", label_price)("info", info)("bar_money", bar_money);
        v("script_game", script_game)("body_screen", body_screen)("armor", armor)("max_moneys", max_moneys);
        v("add_armor", add_armor)("current_inventory", current_inventory);
    }

private:
    window_kit::Once log_;
    int type_ = -1;  // the dressed type's index in the player's clan; -1 none
    global_windows* Manager();
    sc_info* Info();
    ClassGlobalUnit* Dressed();
    int ObjectIn(int slot);
    int PriceOf(int object);
    void Figure();
    void UpdateSlots();
};
