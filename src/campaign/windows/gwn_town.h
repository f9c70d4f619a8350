// The menus of a town, castle, village or port met on the campaign map: the guest's
// menu (windows 8, 41, 43) with the oath of fealty, the ruler's menu (10, 42, 45),
// the town submenu (58) that leaves the map for the streets, the tavern or the
// arena, and the defences window (33).
#pragma once

#include <vector>

#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "data/assets_holders.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_button2;
class gui_inv_list;
class gui_label;
class sc_global_build;
class sc_global_game;
class sc_info;
class sc_language;

namespace town_kit {

/// The building met: the first entry of the manager's `unit_1`, else `global_unit_1`.
sc_global_unit* Building(global_windows& w);
/// Its town component; none for a building without one.
sc_global_build* BuildOf(global_windows& w);
/// Its map-unit record; none when the object or record is missing.
ClassGlobalMapUnit* RecordOf(global_windows& w, sc_info& info);
/// Leaves the map for the town visit (7) or the arena (9): prepares what the town
/// offers, empties the booty, records the ground, saves the campaign, then asks for
/// the level. The visit sets its start point and interior before.
void Visit(global_windows& w, sc_info& info, sc_global_game* game, int level);
/// Closes the window layer, gives the player's army its map icon back and saves a
/// moment later, with the saving label shown.
void Leave(global_windows& w, sc_global_game* game);
/// Recruiting from the building's volunteers (tavern: its mercenaries); the notice
/// "no volunteers" when it has none.
void Recruits(global_windows& w, bool tavern);
/// The garrison exchange, returning to the ruler's menu.
void Garrison(global_windows& w);
/// The player's army waits inside the building; the windows close.
void Wait(global_windows& w, sc_global_game* game);

}  // namespace town_kit

/// The menu of a building visited as a guest.
class gwn_menu_town : public gwn_activate {
public:
    /// The soldiers an independent player needs to swear fealty: 5 per difficulty step, and 5.
    static int OathSoldiers(int difficulty);

    engine::Handle<gui_button2> button_back, button_solders, button_solders_self, button_recruit,
        button_market, button_ships, button_bis, button_fight, button_oath, button_wait, button_town,
        button_squad, button_control;
    engine::Handle<gui_label> lab_photo, lab_arena, lab_clan, lab_name, lab_name_owner;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    engine::Handle<sc_global_game> script_game;

    int rank() const override { return 8; }
    void Activate() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_solders", button_solders)("button_solders_self",
                                                                        button_solders_self);
        v("button_recruit", button_recruit)("button_market", button_market)("button_ships", button_ships);
        v("button_bis", button_bis)("button_fight", button_fight)("button_oath", button_oath);
        v("button_wait", button_wait)("button_town", button_town)("button_squad", button_squad);
        v("button_control", button_control)("lab_photo", lab_photo)("lab_arena", lab_arena)("lab_clan",
                                                                                            lab_clan);
        v("lab_name", lab_name)("lab_name_owner", lab_name_owner)("script_windows", script_windows);
        v("script_info", script_info)("language", language)("script_game", script_game);
    }

private:
    window_kit::Once log_;
    void Oath(global_windows& w, sc_info& info, sc_global_game* game);
    void Sworn(global_windows& w, sc_info& info, sc_global_game* game);
};

/// The menu of a building the player rules.
class gwn_menu_st : public gwn_activate {
public:
    engine::Handle<gui_button2> button_back, button_solders1, button_recruit, button_mercenary, button_market,
        button_ships, button_bis, button_solders, button_control, button_wait, button_town;
    engine::Handle<gui_label> lab_arena;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    engine::Handle<sc_global_game> script_game;

    int rank() const override { return 10; }
    void Activate() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_solders1", button_solders1)("button_recruit", button_recruit);
        v("button_mercenary", button_mercenary)("button_market", button_market)("button_ships", button_ships);
        v("button_bis", button_bis)("button_solders", button_solders)("button_control", button_control);
        v("button_wait", button_wait)("button_town", button_town)("lab_arena", lab_arena);
        v("script_windows", script_windows)("script_info", script_info)("language", language);
        v("script_game", script_game);
    }
};

/// The town submenu: land, production, the streets, the tavern and the arena.
class gwn_menu_town2 : public gwn_activate {
public:
    static constexpr int kTavernStart = 5;   // the town visit's start point in the tavern
    static constexpr int kStreetStart = -1;  // and in the streets
    static constexpr int kTownLevel = 7, kArenaLevel = 9;

    engine::Handle<gui_button2> button_back, button_bis, button_create_buisnese, button_street, button_tavern,
        button_arena;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    engine::Handle<sc_global_game> script_game;

    int rank() const override { return 58; }
    void Activate() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_bis", button_bis)("button_create_buisnese",
                                                                button_create_buisnese);
        v("button_street", button_street)("button_tavern", button_tavern)("button_arena", button_arena);
        v("script_windows", script_windows)("script_info", script_info)("language", language);
        v("script_game", script_game);
    }

private:
    window_kit::Once log_;
};

/// One buyable defence: a gate level, a tower kind or a gate weapon.
class ClassOS {
public:
    engine::Texture texture;  // not drawn
    ResourcesTexture res_texture;
    int price = 0;
    int type = 0;  // the value the building keeps

    template <class V>
    void fields(V& v) {
        v("texture", texture)("res_texture", res_texture)("price", price)("type", type);
    }
};

/// The options of one category.
class ClassOSList {
public:
    std::vector<ClassOS> element;

    template <class V>
    void fields(V& v) {
        v("element", element);
    }
};

/// One row of buttons: the tower buttons of one layout.
class ClassButton2 {
public:
    std::vector<engine::Handle<gui_button2>> button;

    template <class V>
    void fields(V& v) {
        v("button", button);
    }
};

/// The defences of a fortified building (window 33): gate, towers and gate weapon.
class gwn_town_control : public gwn_activate {
public:
    enum : int { kGate = 0, kTower = 1, kGateWeapon = 2 };

    engine::Handle<gui_button2> button_back, button_buy;
    std::vector<engine::Handle<gui_button2>> button_gate;         // per layout
    std::vector<engine::Handle<gui_button2>> button_gate_weapon;  // per layout
    std::vector<ClassButton2> button_tower;                       // per layout
    engine::Handle<gui_label> lab_money, lab_info;
    engine::Handle<gui_inv_list> inv_list;
    std::vector<ClassOSList> objects;                        // gates, towers, gate weapons
    ResourcesTextures res_texture;                           // tower icons by kind
    ResourcesTextures res_texture_gate_weapon;               // gate-weapon icons by kind
    std::vector<engine::Handle<engine::GameObject>> window;  // one panel per layout
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    int index = 0;
    int tower_index = 0;
    int type = 0;  // the layout

    int rank() const override { return 33; }
    void Activate() override;
    void LoadList(int index, int tower_index);
    void SelectButton(int type, int button);
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_buy", button_buy)("button_gate", button_gate);
        v("button_gate_weapon", button_gate_weapon)("button_tower", button_tower)("lab_money", lab_money);
        v("lab_info", lab_info)("inv_list", inv_list)("objects", objects)("res_texture", res_texture);
        v("res_texture_gate_weapon", res_texture_gate_weapon)("window", window);
        v("script_windows", script_windows)("script_info", script_info)("language", language);
        v("index", index)("tower_index", tower_index)("type", type);
    }

private:
    window_kit::Once log_;
    ClassGlobalMapUnit* Record();
    gui_button2* Button(std::vector<engine::Handle<gui_button2>>& row, int i);
    void Buy(sc_info& info, sc_language& l);
};
