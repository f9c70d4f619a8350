// War and peace between the player's state and the other clans: the list of
// clans to declare war on or make peace with, the confirmation with the price of
// peace, and the report of any declaration of war or peace on the map.
#pragma once

#include <vector>

#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_button2;
class gui_label;
class gui_list;
class sc_info;
class sc_language;
class sc_global_game;
class sc_global_player;

/// The report: who declared war on whom, or made peace, and why. Its opener fills
/// the manager's clan_0, clan_1, war_index, war_reason and war_reason_text.
class gwn_war : public engine::Component {
public:
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_label> lab_0;                 // the verb
    engine::Handle<gui_label> lab_fra_0, lab_fra_1;  // the two clans
    engine::Handle<gui_label> lab_info;              // the reason
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_language> language;
    engine::Handle<sc_info> script_info;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("lab_0", lab_0)("lab_fra_0", lab_fra_0)("lab_fra_1", lab_fra_1);
        v("lab_info", lab_info)("script_windows", script_windows)("language", language);
        v("script_info", script_info);
    }

private:
    window_kit::Once log_;
    void ShowClan(const engine::Handle<gui_label>& label, sc_info& info, int clan);
};

/// The clans the player can declare war on (`war`) or make peace with.
class gwn_war_peace : public gwn_activate {
public:
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_button2> button_go;
    engine::Handle<gui_list> list;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    engine::Handle<sc_global_player> script_player;
    bool war = false;  // set by the opener before the window opens
    int player_clan = 0;
    std::vector<int> clan;  // the clan of each list row

    int rank() const override { return 10; }
    void Activate() override;
    void AddFriendClan();
    void AddEnemyClan();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_go", button_go)("list", list)("script_windows", script_windows);
        v("script_info", script_info)("language", language)("script_player", script_player)("war", war);
        v("player_clan", player_clan)("clan", clan);
    }

private:
    window_kit::Once log_;
    void AddClans(EnumClanRespectType state);
};

/// The question before a declaration of war or a peace, with the price of peace.
class gwn_wp_aply : public gwn_activate {
public:
    static constexpr int kPeaceMin = 10000, kPeaceMax = 100000;
    static constexpr int kPaidBuildings = 6;  // a clan of this many buildings sells its peace
    static constexpr int kWarRespect = -50, kPeaceRespect = 30;

    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_button2> button_ok;
    engine::Handle<gui_label> label;      // the question
    engine::Handle<gui_label> lab_money;  // the price
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    bool war = false;  // set by the opener before the window opens
    int money = 0;     // the price of peace, fixed at opening; 0 free
    int player_clan = 0;

    int rank() const override { return 11; }
    void Activate() override;
    void on_update() override;

    /// The price of peace with a clan of `buildings` buildings for a player holding `money`.
    static int PeacePrice(int buildings, int money);

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_ok", button_ok)("label", label)("lab_money", lab_money);
        v("script_windows", script_windows)("script_game", script_game)("script_info", script_info);
        v("language", language)("war", war)("money", money)("player_clan", player_clan);
    }

private:
    window_kit::Once log_;
    ClassClan* Other(sc_info& info, global_windows& w);
    void Ok(global_windows& w, sc_info& info, sc_language& l);
};
