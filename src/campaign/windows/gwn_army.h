// Sending the lords of the map to castles: the king's or warlord's orders to the
// state's lords, one met lord sent to a castle, and the prompt to defend the
// building the player's army is in.
#pragma once

#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_box;
class gui_button2;
class gui_button_active;
class gui_clan_towns;
class gui_label;
class gui_slider;
class sc_info;
class sc_language;
class sc_global_game;
class sc_clan_ai;

/// The clans a castle list offers: the enemies that own buildings, or the player's
/// own state. Shared by the army orders and the go-to-castle window.
class CastleLists {
public:
    /// Fills the list for attack (enemy castles) or defence (the player's castles)
    /// and makes its first row the chosen one.
    static void Fill(const engine::Handle<gui_clan_towns>& list, global_windows* w, sc_info* info,
                     int player_clan, bool attack);
    /// A castle window's activation: the player's clan, then the list for its mode.
    template <class Window>
    static void Activate(Window& s) {
        const window_kit::Context c = window_kit::Find(s);
        if (c.w && c.info) {
            s.player_clan = window_kit::PlayerClan(*c.info, c.game);
            Refill(s, s.attack);
        }
    }
    template <class Window>
    static void Refill(Window& s, bool attack) {
        const window_kit::Context c = window_kit::Find(s);
        Fill(s.list, c.w, c.info, s.player_clan, attack);
    }
    /// The chosen building's map object, after the list's copies of the clans are
    /// brought up to date; none when nothing is chosen or it is gone.
    static sc_global_unit* Chosen(gui_clan_towns& list, sc_info& info, sc_global_game& game);
};

/// The orders of a king or warlord to the lords of the state.
class gwn_army : public gwn_activate {
public:
    engine::Handle<gui_button2> button_back, button_here, button_attack;
    engine::Handle<gui_button_active> button_ac, button_dc;  // attack and defence modes
    engine::Handle<gui_button2> button_attack_castle;
    engine::Handle<gui_slider> slider_count;  // how many lords, in percent of the state's
    engine::Handle<gui_box> label_count;
    engine::Handle<gui_label> lab_info, lab_info2;
    engine::Handle<gui_clan_towns> list;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_language> language;
    bool attack = true;
    int player_clan = 0;

    int rank() const override { return 9; }
    void Activate() override;
    void AddEnemy();
    void AddCastles();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_here", button_here)("button_attack", button_attack);
        v("button_ac", button_ac)("button_dc", button_dc)("button_attack_castle", button_attack_castle);
        v("slider_count", slider_count)("label_count", label_count)("lab_info", lab_info)("lab_info2",
                                                                                          lab_info2);
        v("list", list)("script_windows", script_windows)("script_info", script_info)("script_game",
                                                                                      script_game);
        v("language", language)("attack", attack)("player_clan", player_clan);
    }

private:
    window_kit::Once log_;
    sc_clan_ai* ClanAi(sc_info& info);
    void Orders(global_windows& w, sc_info& info, sc_global_game& game);
};

/// A king sends the lord he is talking to to a castle.
class gwn_gocastle : public gwn_activate {
public:
    engine::Handle<gui_button2> button_back, button_go;
    engine::Handle<gui_clan_towns> list;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_language> language;
    bool attack = false;  // set by the opener
    int player_clan = 0;

    int rank() const override { return 33; }
    void Activate() override;
    void AddEnemy();
    void AddCastles();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_go", button_go)("list", list)("script_windows", script_windows);
        v("script_info", script_info)("script_game", script_game)("language", language)("attack", attack);
        v("player_clan", player_clan);
    }

private:
    window_kit::Once log_;
};

/// The player's army is in a building under attack, or has reached a running fight.
class gwn_defence_town : public engine::Component {
public:
    engine::Handle<gui_button2> button_back, button_defend;
    engine::Handle<gui_label> label;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_defend", button_defend)("label", label);
        v("script_windows", script_windows)("script_info", script_info)("language", language);
    }

private:
    /// Closes the windows and brings the player's army out of its building; returns it.
    sc_global_unit* Leave(global_windows& w);
};
