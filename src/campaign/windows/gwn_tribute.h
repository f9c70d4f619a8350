// Tribute and alliances: the king's tribute rates for the clans at peace, another
// clan's demand that the player pay tribute, and the grid of unions, truces and
// wars between a set of clans.
#pragma once

#include <vector>

#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class gui_box;
class gui_button2;
class gui_label;
class gui_list_box;
class gui_slider;
class sc_info;
class sc_language;
class sc_global_game;

/// The tribute each clan at peace pays the king; changes take effect on Back.
class gwn_tribute : public gwn_activate {
public:
    static constexpr int kRateMax = 100;

    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_label> lab_tribute;     // whether the chosen clan pays
    engine::Handle<gui_box> lab_tribute_size;  // the slider's caption
    engine::Handle<gui_label> lab_money;       // the weekly income at the chosen rate, at most
    engine::Handle<gui_label> lab_money2;
    engine::Handle<gui_label> lab_info;
    engine::Handle<gui_slider> slider_tribute;
    engine::Handle<gui_list_box> list_0;
    std::vector<int> old_tribute;      // each clan's rate when the window opened
    std::vector<int> current_tribute;  // the rates chosen here
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_language> language;
    int profit = 0;         // the chosen clan's income base
    int current_clan = -1;  // the chosen clan; -1 none

    int rank() const override { return 31; }
    void Activate() override;
    /// Chooses the list's current row: its income base and its rate on the slider.
    void CalculateTribute();
    /// Switches the chosen clan's tribute off, or on at the slider's rate, at once.
    void Tribute();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("lab_tribute", lab_tribute)("lab_tribute_size", lab_tribute_size);
        v("lab_money", lab_money)("lab_money2", lab_money2)("lab_info", lab_info);
        v("slider_tribute", slider_tribute)("list_0", list_0)("old_tribute", old_tribute);
        v("current_tribute", current_tribute)("script_windows", script_windows)("script_info", script_info);
        v("script_game", script_game)("language", language)("profit", profit)("current_clan", current_clan);
    }
    static void methods(engine::Methods<gwn_tribute>& m);

private:
    window_kit::Once log_;
    int SliderValue() const;
    void Leave(global_windows& w, sc_info& info, sc_global_game& game);
};

/// A clan's demand that the player pay it tribute every week.
class gwn_tribute_aply : public gwn_activate {
public:
    engine::Handle<gui_button2> button_back;  // Refuse
    engine::Handle<gui_button2> button_ok;    // Agree
    engine::Handle<gui_label> label;
    engine::Handle<gui_label> lab_money;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    int tribute = 0;  // the demanded rate
    int money = 0;    // the weekly amount
    int clan = -1;    // the demanding clan

    int rank() const override { return 41; }
    /// Takes the demand the campaign rules left with the manager.
    void Activate() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_ok", button_ok)("label", label)("lab_money", lab_money);
        v("script_windows", script_windows)("script_game", script_game)("script_info", script_info);
        v("language", language)("tribute", tribute)("money", money)("clan", clan);
    }

private:
    window_kit::Once log_;
};

/// Union, truce or war between every pair of the clans listed in scene data.
class gwn_unions : public engine::Component {
public:
    engine::Handle<gui_button2> button_back;
    std::vector<engine::Handle<gui_label>> label;                   // the cells, row after row
    std::vector<engine::Handle<gui_label>> lab_clan_0, lab_clan_1;  // row and column headers
    std::vector<int> clan;
    engine::Handle<sc_language> language;
    engine::Handle<sc_info> script_info;
    engine::Handle<global_windows> script_windows;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("label", label)("lab_clan_0", lab_clan_0)("lab_clan_1", lab_clan_1);
        v("clan", clan)("language", language)("script_info", script_info)("script_windows", script_windows);
    }

private:
    window_kit::Once log_;
    const ClassClan* Clan(sc_info& info, int position);
};
