// The older immediate-mode map HUD's root: it holds the army inventory item the
// player picked, for the equipment grid to put on a soldier type, and rebuilds that
// soldier type on the preview stage after a change. No window of the map opens this
// HUD; scene data places it.
#pragma once

#include <vector>

#include "data/records_units.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_body_screen;
class sc_global_game;
class sc_global_unit;
class sc_gui_fight;
class sc_gui_menuinfo;
class sc_info;

class sc_gui : public engine::Component {
public:
    engine::Handle<sc_body_screen> script_body_screen;  // found on "BodyScreen" when empty
    bool inventory_select = false;                      // an item of the army's inventory is picked
    int inventory_select_num = 0;                       // its index in the army's inventory

    /// Rebuilds `_unit` on the preview stage as the HUD shows it: as the player, no
    /// weapons, shield or horse, helmet and leader mark shown, on stand 0.
    void UpdateInventory(int _inventory, const ClassGlobalUnit& _unit);

    // The encounter panels: fight, its siege build and the information on the met side.
    engine::Handle<sc_gui_fight> menu_fight;
    engine::Handle<sc_gui_menuinfo> menu_info;
    engine::Handle<engine::GameObject> menu_siege;
    engine::Handle<engine::GameObject> icon;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_global_game> script_game;      // found on "GlobalGame" when empty
    engine::Handle<sc_global_unit> script_unit1;     // the two map objects of an encounter;
    engine::Handle<sc_global_unit> script_unit2;     // the second is the one met
    std::vector<engine::Handle<sc_global_unit>> units1, units2;  // the two sides
    int unit_select = 0;
    // The army panels: the list of the player's groups and the inventory beside it,
    // the preview stage's object and the player's army on the map.
    engine::Handle<engine::GameObject> menu_unit, menu_inventory, script_body_ob, unit;
    engine::Handle<sc_global_unit> script_unit;
    engine::GuiStyle gui_style_0, gui_style_1;

    /// Shows or hides the army list (`_unit`) and the inventory (`_inventory`), the
    /// preview with the first group's soldier type, and pauses the campaign with it.
    void Activate(bool _activate, bool _unit, bool _info, bool _inventory, bool _inventory_man);
    /// The army the HUD shows: `unit`'s, else the player's army on the map; or null.
    sc_global_unit* Army();
    /// The player's soldier group `group` and its soldier type, or null.
    const ClassGlobalTypeUnit* Group(int group);
    const ClassGlobalUnit* GroupType(int group);
    /// A shadowed label: black, then white 4 pixels down and right; `DrawText` counts
    /// y from the bottom of the screen, `DrawText2` from the top.
    void DrawText(engine::Vec2 _position, const std::string& _text, int _style);
    void DrawText2(engine::Vec2 _position, const std::string& _text, int _style);
    void on_start() override;
    void on_update() override;

    /// 1 the fight panel (refilled), 2 the encounter information (refilled), 3 the
    /// siege build: shown or hidden with `_active`, and the campaign paused with it.
    void ActivateMenu(bool _active, int _menu);
    void ActivateIcon(bool _active);
    void SetUnit(sc_global_unit* _unit1, sc_global_unit* _unit2);
    void SetUnits(std::vector<engine::Handle<sc_global_unit>> _units1,
                  std::vector<engine::Handle<sc_global_unit>> _units2);
    void SelectInventory(bool _select, int _inventory);
    /// Leaves for the battle of the meeting: the map manager's level, when the loading
    /// screen knows it.
    void LoadLevel(int _level);
    void Pause(bool _pause);
    /// Soldiers of a side: the sum of its map objects' counts.
    static int SideCount(const std::vector<engine::Handle<sc_global_unit>>& side);

    template <class V>
    void fields(V& v) {
        v("script_body_screen", script_body_screen)("inventory_select", inventory_select);
        v("inventory_select_num", inventory_select_num);
        v("menu_fight", menu_fight)("menu_info", menu_info)("menu_siege", menu_siege)("icon", icon);
        v("script_info", script_info)("script_game", script_game)("unit_select", unit_select);
        v("menu_unit", menu_unit)("menu_inventory", menu_inventory)("script_body_ob", script_body_ob)("unit", unit);
        v("gui_style_0", gui_style_0)("gui_style_1", gui_style_1);
    }

private:
    bool stage_logged_ = false;
    sc_body_screen* Stage();
    sc_global_game* Game();
};
