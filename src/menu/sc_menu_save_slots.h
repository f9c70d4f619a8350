// The screens between the menu and a campaign: the campaign-setting list, the
// save-slot screen (new campaign or continue) and the yes/no confirmation screen,
// which also quits the game.
#pragma once

#include <string>
#include <vector>

#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_button2;
class gui_inventory_hard;
class gui_label;
class gui_list;
class gui_mobile_label;
class gui_slider;
class sc_language;
class sc_main_menu;

/// The campaign settings offered for a new campaign (menu window 9).
class sc_menu_mod : public engine::Component {
public:
    engine::Handle<sc_main_menu> script_menu;
    engine::Handle<sc_language> script_language;
    engine::Handle<engine::GameObject> menu_slot;  // carries the save-slot screen
    engine::Handle<gui_button2> but_play;
    engine::Handle<gui_button2> but_back;
    engine::Handle<gui_inventory_hard> mods_list;
    engine::Handle<gui_label> label_mod;
    engine::Handle<gui_label> label_name;  // held; the scene sets them
    engine::Handle<gui_label> label_year;
    engine::Handle<gui_label> label_info;

    /// Fills the list with sc_main_menu.mods and sets the captions.
    void Activate();

    void on_create() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_menu", script_menu)("script_language", script_language)("menu_slot", menu_slot);
        v("but_play", but_play)("but_back", but_back)("mods_list", mods_list)("label_mod", label_mod);
        v("label_name", label_name)("label_year", label_year)("label_info", label_info);
    }
};

/// The ten campaign slots (menu window 8), for a new campaign or to continue one.
class sc_menu_save_slots : public engine::Component {
public:
    static constexpr int kDifficulties = 5;  // difficulty levels 0..4

    engine::Handle<sc_main_menu> script_menu;
    engine::Handle<sc_language> script_language;
    engine::Handle<engine::GameObject> set_params;  // shown in continue mode only
    engine::Handle<gui_list> slots_list;            // one row per slot
    engine::Handle<gui_mobile_label> input_label;   // slot name
    engine::Handle<gui_mobile_label> input_name;    // player name
    engine::Handle<gui_mobile_label> input_clan;    // state name
    engine::Handle<gui_label> label_info;
    engine::Handle<gui_button2> but_play;
    engine::Handle<gui_button2> but_back;
    engine::Handle<gui_slider> slider_difficulty;
    engine::Handle<gui_label> lab_difficulty;     // shows the difficulty's picture
    std::vector<engine::Texture> tex_difficulty;  // by difficulty level
    bool new_game = false;

    /// Sets the mode (true: a new campaign) and fills the screen.
    void Activate(bool _new_game);
    /// Row texts from the slots' names and the first selection.
    void UpdateSlots();
    /// The selected slot's keys into the fields.
    void UpdadeInfo();
    /// Slot n's text while it has no name: "empty slot - n" in the current language.
    std::string DefaultText(int n);

    void on_create() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_menu", script_menu)("script_language", script_language)("set_params", set_params);
        v("slots_list", slots_list)("input_label", input_label)("input_name", input_name);
        v("input_clan", input_clan)("label_info", label_info)("but_play", but_play)("but_back", but_back);
        v("slider_difficulty", slider_difficulty)("lab_difficulty", lab_difficulty);
        v("tex_difficulty", tex_difficulty)("new_game", new_game);
    }

private:
    /// Finds the references and names slot 0 after a single-save campaign's player, once.
    void CarryOver();
    void Play(int n);
    void ShowInfo(const std::string& text);
    void Difficulty();
    int confirm_slot_ = -1;  // a busy slot whose overwrite waits for a second Play
};

/// A yes/no question: 0 a new campaign, 1 continue, 2 quit the game.
class sc_menu_question : public engine::Component {
public:
    engine::Handle<sc_main_menu> script_menu;
    engine::Handle<sc_language> script_language;
    std::vector<engine::Handle<gui_button2>> button;  // 0 yes, 1 no
    engine::Handle<gui_label> label;                  // the question
    int type = 0;

    /// Resets the keys of the single-save layout ("save", "player_name", "clan_name").
    void ResetSave();

    void on_create() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_menu", script_menu)("script_language", script_language)("button", button)("label", label);
        v("type", type);
    }

    static void methods(engine::Methods<sc_menu_question>& m) {
        m.add("ResetSave", &sc_menu_question::ResetSave);
    }
};
