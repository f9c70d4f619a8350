// The windows that frame the campaign: the pause menu (window 0), the statistics
// page (window 71) and the back-button size (window 76), and two windows that
// carry data only.
#pragma once

#include <vector>

#include "data/records_menu.h"
#include "data/records_units.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_bar;
class gui_box;
class gui_button2;
class gui_label;
class gui_new_button;
class gui_text;
class global_windows;
class sc_global_game;
class sc_info;
class sc_language;

class gwn_menu : public engine::Component {
public:
    // Buttons in order: continue, save, main menu, save and quit, controls.
    enum : int { kContinue = 0, kSave = 1, kMainMenu = 2, kSaveAndQuit = 3, kControls = 4 };
    /// Row of gwn_help_simple shown when Save and quit could not save.
    static constexpr int kTextSaveFailed = 21;

    engine::Handle<gui_text> label;
    std::vector<engine::Handle<gui_button2>> button;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_language> language;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_info> script_info;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("label", label)("button", button)("script_windows", script_windows)("language", language);
        v("script_game", script_game)("script_info", script_info);
    }

private:
    void Pressed(int i);
};

class gwn_menu_difficulty : public engine::Component {
public:
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_label> box_difficulty;
    engine::Handle<gui_label> lab_difficulty;
    engine::Handle<gui_label> lab_kills;
    engine::Handle<gui_label> lab_deaths;
    engine::Handle<gui_label> lab_kills_bow, lab_kills_sword, lab_kills_axe, lab_kills_spear, lab_kills_mace,
        lab_kills_crossbow;
    engine::Handle<gui_label> lab_deaths_bow, lab_deaths_sword, lab_deaths_axe, lab_deaths_spear, lab_deaths_mace,
        lab_deaths_crossbow;

    /// Fills the statistics from the saved counters; run when window 71 opens.
    void Activate();
    void on_enable() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_windows", script_windows)("script_info", script_info)("language", language);
        v("button_back", button_back)("box_difficulty", box_difficulty)("lab_difficulty", lab_difficulty);
        v("lab_kills", lab_kills)("lab_deaths", lab_deaths)("lab_kills_bow", lab_kills_bow);
        v("lab_kills_sword", lab_kills_sword)("lab_kills_axe", lab_kills_axe)("lab_kills_spear", lab_kills_spear);
        v("lab_kills_mace", lab_kills_mace)("lab_kills_crossbow", lab_kills_crossbow);
        v("lab_deaths_bow", lab_deaths_bow)("lab_deaths_sword", lab_deaths_sword)("lab_deaths_axe", lab_deaths_axe);
        v("lab_deaths_spear", lab_deaths_spear)("lab_deaths_mace", lab_deaths_mace);
        v("lab_deaths_crossbow", lab_deaths_crossbow);
    }
};

class gwn_controll_settings : public engine::Component {
public:
    static constexpr int kSteps = 5;  // the back-button size step runs from -5 to 5

    engine::Handle<global_windows> script_windows;
    engine::Handle<gui_button2> button_back;  // also the size preview
    engine::Handle<gui_label> lab_bb_sc;
    engine::Handle<gui_label> lab_cb_sc, lab_cb_px, lab_cb_py;
    engine::Handle<gui_new_button> but_bb_scale_plus, but_bb_scale_minus;
    engine::Handle<gui_new_button> but_cb_scale_plus, but_cb_scale_minus;
    engine::Handle<gui_new_button> but_cb_posX_plus, but_cb_posX_minus, but_cb_posY_plus, but_cb_posY_minus;
    /// The control layout of the whole run, shared with the profile; written to the
    /// settings store only when the window is left with Back.
    ClassControllInfo& controll_info = run_controll_info;

    static int ChangeValue(int value, int change, int min, int max);
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_windows", script_windows)("button_back", button_back)("lab_bb_sc", lab_bb_sc);
        v("lab_cb_sc", lab_cb_sc)("lab_cb_px", lab_cb_px)("lab_cb_py", lab_cb_py);
        v("but_bb_scale_plus", but_bb_scale_plus)("but_bb_scale_minus", but_bb_scale_minus);
        v("but_cb_scale_plus", but_cb_scale_plus)("but_cb_scale_minus", but_cb_scale_minus);
        v("but_cb_posX_plus", but_cb_posX_plus)("but_cb_posX_minus", but_cb_posX_minus);
        v("but_cb_posY_plus", but_cb_posY_plus)("but_cb_posY_minus", but_cb_posY_minus);
    }
};

/// A level-up page laid out in scene data; no behaviour uses it.
class gwn_level : public engine::Component {
public:
    engine::Handle<gui_button2> button_ok;
    engine::Handle<gui_label> label_level, label_score;
    engine::Handle<gui_bar> bar_level;
    std::vector<engine::Handle<gui_button2>> button_plus;
    std::vector<engine::Handle<gui_label>> label_plus;
    std::vector<engine::Handle<gui_bar>> bar_plus;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    ClassGlobalUnit unit;
    int score = 1000;
    int armor = 0;

    template <class V>
    void fields(V& v) {
        v("button_ok", button_ok)("label_level", label_level)("label_score", label_score)("bar_level", bar_level);
        v("button_plus", button_plus)("label_plus", label_plus)("bar_plus", bar_plus);
        v("script_windows", script_windows)("script_game", script_game)("script_info", script_info);
        v("language", language)("unit", unit)("score", score)("armor", armor);
    }
};

/// A player statistics page with no fields and no behaviour.
class gwn_player_stats : public engine::Component {
public:
    template <class V>
    void fields(V&) {}
};
