// The battle shop: before spawning the player spends battle money on equipment for
// the soldier he chose, one slot at a time, and sees him dressed on the preview stage.
#pragma once

#include <vector>

#include "battle/windows/win_choice.h"
#include "data/records_units.h"
#include "engine/handle.h"

class gui_button2;
class gui_inventory;
class gui_inventory_button;
class gui_label;
class sc_game;
class sc_player_info;

class win_shop : public win_choice {
public:
    /// One equipment slot's button; element i of button_armor is slot i.
    class ClassArmorButton {
    public:
        int type = 0;  // scene value
        engine::Handle<gui_inventory_button> button;

        template <class V>
        void fields(V& v) {
            v("type", type)("button", button);
        }
    };

    engine::Handle<gui_button2> button_play;
    engine::Handle<gui_button2> button_buy;
    engine::Handle<gui_inventory> inventory;  // the goods of the chosen slot
    engine::Handle<gui_label> money;
    engine::Handle<gui_label> price;
    engine::Handle<gui_label> info;
    engine::Handle<gui_label> label_name;
    engine::Handle<gui_label> label_price;
    engine::Handle<gui_label> label_timer;
    std::vector<ClassArmorButton> button_armor;
    // The soldier being equipped while no local seat exists; with one, the seat's own
    // record is edited (Unit()), so purchases are what the player spawns with.
    ClassGlobalUnit unit;
    int current_inventory = 0;  // slot on show; kept between openings

    static constexpr int kBowSlot = 5;

    int rank() const override { return battle_window_rank::shop; }
    void Activate() override;
    void SetItem(ClassInventoryItem _item);
    void AddArmor();
    void UpdatePlayerItems();
    /// What a press of the buy button came to.
    enum class EnumBuy : int { nothing = 0, bought = 1, no_money = 2 };
    /// Buys the grid's chosen item into the current slot. The object already worn, an
    /// empty choice or a slot the soldier lacks buy nothing; want of money shows its help text.
    EnumBuy Buy();
    /// The record the shop dresses: the local seat's own, else `unit`.
    ClassGlobalUnit& Unit();

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_windows", script_windows)("button_play", button_play)("button_buy", button_buy);
        v("inventory", inventory)("money", money)("price", price)("info", info)("label_name", label_name);
        v("label_price", label_price)("label_timer", label_timer)("button_armor", button_armor)("unit", unit);
        v("current_inventory", current_inventory);
    }

private:
    engine::Handle<sc_player_info> seat_;  // whose unit record the shop edits
    bool logged_ = false;
    void Preview();
    void ShowSlot(int slot);
};
