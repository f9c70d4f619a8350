// The player's inventory: a menu of the six sections, and the equipping window in
// which the army's named characters put things on from the things section and
// take them off again.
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
class gui_new_button;
class gui_new_label;
class sc_body_screen;
class sc_global_game;

/// The catalogue picture of `object` for an equipment slot; none for the empty object
/// or one the catalogue lacks.
engine::Texture SlotPicture(sc_info& info, int object);

class gwn_inventory : public sc_window {
public:
    /// The second weapon slot: a sword goes there while slot 4 is taken, when the
    /// character has it.
    static constexpr int kSecondWeapon = 7;

    class ClassArmorButton {
    public:
        int type = 0;  // layout data only
        engine::Handle<gui_inventory_button> button;

        template <class V>
        void fields(V& v) {
            v("type", type)("button", button);
        }
    };

    engine::Handle<sc_global_game> script_game;
    engine::Handle<gui_button2> button_back, button_take, button_out;
    engine::Handle<gui_new_button> button_unit_next, button_unit_prev;
    std::vector<ClassArmorButton> button_inventory;  // entry i shows slot i
    engine::Handle<gui_inventory> inventory;
    engine::Handle<gui_label> label_money, label_name, label_price, label_unit_name, info;
    engine::Handle<gui_new_label> lab_skill_factor;
    engine::Handle<gui_bar> bar_health, bar_condition;
    engine::Handle<sc_body_screen> body_screen;
    engine::Handle<engine::AudioSource> audio_lock;  // the refusal sound
    int current_unit = 0;
    int inventory_index = 0;
    std::vector<int> units;  // army rows holding a named character
    ClassGlobalUnit unit;    // a copy for display; changes go to the character itself
    int current_inventory = 0;

    using sc_window::Activate;
    void Activate() override;
    void on_update() override;
    void SetItem(ClassInventoryItem _item);
    void UpdatePlayerItems();
    void UnitNext();
    void UnitPrev();
    void AddUnits();
    void SetUnit(ClassGlobalUnit _unit);
    void SetUnit(int _unit);

    /// Puts the section's item at `row` on the shown character; false when refused
    /// or when the item has no slot.
    bool TakeRow(int row);
    /// Takes the item of slot current_inventory off into the section; false when the
    /// slot is empty or the section full.
    bool TakeOff();

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("script_game", script_game)("button_back", button_back)("button_take", button_take);
        v("button_out", button_out)("button_unit_next", button_unit_next)("button_unit_prev", button_unit_prev);
        v("button_inventory", button_inventory)("inventory", inventory)("label_money", label_money);
        v("label_name", label_name)("label_price", label_price)("label_unit_name", label_unit_name)("info", info);
        v("lab_skill_factor", lab_skill_factor)("bar_health", bar_health)("bar_condition", bar_condition);
        v("body_screen", body_screen)("audio_lock", audio_lock)("current_unit", current_unit);
        v("inventory_index", inventory_index)("units", units)("current_inventory", current_inventory);
    }

private:
    window_kit::Once log_;
    global_windows* Manager();
    /// The character being dressed, in the clan's unit list; none when it went away.
    ClassGlobalUnit* Dressed();
    std::vector<ClassInventoryItem>* Section();
    int SlotCount();
    void ShowSection(int row);
    void Preview();
    void Sound(const engine::Handle<engine::AudioSource>& s);
    void PlayOwn();  // the window's own sound: an item put on or taken off
    int unit_clan_ = -1, unit_type_ = -1;
};

class gwn_menu_inventory : public sc_window {
public:
    static constexpr int kSections = 6;
    std::vector<engine::Handle<gui_button2>> button_inv;  // entry i opens section i
    engine::Handle<gui_button2> button_back;

    void on_update() override;
    /// What pressing section `i` does: the section's list and limit handed over, then
    /// the sell window in selling mode, else the equipping or the list window.
    void OpenSection(int i);

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("button_inv", button_inv)("button_back", button_back);
    }

private:
    global_windows* Manager();
};
