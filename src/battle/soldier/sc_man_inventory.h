// The older map HUD's equipment grid of one soldier type: a column of square cells,
// one per equipment slot, showing what the type wears and taking the item the player
// picked in the army's inventory into the slot of its kind.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "data/records_units.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class sc_info;
class sc_gui;
class sc_global_unit;

/// One cell of the grid.
class ClassGUIManInventory {
public:
    engine::Texture texture_0;  // not drawn
    engine::Texture texture_1;  // the empty slot's picture; no picture at all without it

    template <class V>
    void fields(V& v) {
        v("texture_0", texture_0)("texture_1", texture_1);
    }
};

class sc_man_inventory : public engine::Component {
public:
    std::vector<ClassGUIManInventory> inventory;  // one cell per equipment slot, in slot order
    engine::Vec2 _position{1, 1};                 // top-right of the column, fractions of the screen
    float size = 0.167f;                          // side of a cell, a fraction of the screen height
    ClassUnitIndex unit{-1, -1};                  // the soldier type shown, in its clan's list; -1 none
    engine::Handle<sc_global_unit> script_unit;   // the army whose inventory offers items
    engine::Handle<sc_info> script_info;          // found on "Info" when empty (made after the scene)
    engine::Handle<sc_gui> script_gui;            // holds the picked item
    WidgetStyle gui_style;                        // of the cell buttons; none: invisible
    engine::Texture tex_select;                   // over the cell that fits the picked item

    /// The soldier type shown, in its clan's list; none when `unit` names none.
    ClassGlobalUnit* Unit();
    /// The catalogue kind of the picked item; -1 while nothing valid is picked.
    int SelectedType();

    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("inventory", inventory)("_position", _position)("size", size)("unit", unit);
        v("script_unit", script_unit)("script_info", script_info)("script_gui", script_gui);
        v("gui_style", gui_style)("tex_select", tex_select);
    }

private:
    std::set<std::string> said_;
    sc_info* Info();
    ClassInventoryItem* Picked();
    void Equip(int slot);
    engine::Texture Picture(int slot, const engine::Texture& empty);
    void Log(const std::string& line);
};
