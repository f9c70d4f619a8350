// The pause menu of the battle scenes (continue, save, main menu, quit, retreat,
// control settings) and the level window's holder.
#pragma once

#include <vector>

#include "data/records_units.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class gui_bar;
class gui_button2;
class gui_label;
class gui_text;
class sc_game;
class sc_info;
class sc_language;
class sc_man;
class sc_player;
class windows;

class win_menu : public engine::Component {
public:
    static constexpr int kButtons = 6;
    enum Button : int { kContinue = 0, kSave = 1, kMainMenu = 2, kQuit = 3, kRetreat = 4, kControls = 5 };

    engine::Handle<gui_text> label;  // scene data; nothing sets it
    std::vector<engine::Handle<gui_button2>> button;  // by Button
    engine::Handle<windows> script_windows;
    engine::Handle<sc_language> language;
    engine::Handle<sc_game> script_game;

    /// Nothing is saved in a battle: the save button is shown greyed and never acts.
    static constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("label", label)("button", button)("script_windows", script_windows)("language", language);
        v("script_game", script_game);
    }

private:
    void Press(int index);
    void ToMainMenu();
    void LeaveRoom();
};

/// The level window: its scene data only; nothing in the game opens or fills it.
class win_level : public engine::Component {
public:
    engine::Handle<gui_button2> button_ok;
    engine::Handle<gui_label> label_level;
    engine::Handle<gui_label> label_score;
    engine::Handle<gui_bar> bar_level;
    std::vector<engine::Handle<gui_button2>> button_plus;
    std::vector<engine::Handle<gui_label>> label_plus;
    std::vector<engine::Handle<gui_bar>> bar_plus;
    engine::Handle<windows> script_windows;
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    engine::Handle<sc_player> script_player;
    engine::Handle<sc_man> script_man;
    ClassGlobalUnit unit;
    int score = 1000;
    int armor = 0;

    template <class V>
    void fields(V& v) {
        v("button_ok", button_ok)("label_level", label_level)("label_score", label_score)("bar_level", bar_level);
        v("button_plus", button_plus)("label_plus", label_plus)("bar_plus", bar_plus);
        v("script_windows", script_windows)("script_game", script_game)("script_info", script_info);
        v("language", language)("script_player", script_player)("script_man", script_man)("unit", unit);
        v("score", score)("armor", armor);
    }
};
