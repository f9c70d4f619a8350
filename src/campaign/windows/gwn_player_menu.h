// The new-campaign window: four pages (difficulty, names, nation, background); a
// background button starts the campaign from the choices and opens the skills window.
#pragma once

#include <vector>

#include "campaign/windows/global_windows.h"
#include "engine/handle.h"
#include "engine/scene.h"

// Declares the window that collects the choices for a new campaign and starts it. Its handles
// point at the page widgets, while window_index selects the visible page and clan translates list
// rows into clan numbers. Activate fills these, on_update drives the pages, and PlayGame turns the
// state into campaign data.
class gui_box;
class gui_button2;
class gui_label;
class gui_list;
class gui_mobile_label;
class gui_slider;
class sc_info;
class sc_language;

class gwn_player_menu : public gwn_activate {
public:
    // One more than the last page index. on_update disables both page buttons on reaching kPages -
    // 1, so the background page has to stay last.
    static constexpr int kPages = 4;
    static constexpr int kStartMoneyPerLevel = 5000;
    // Difficulty takes levels away: the starting money is (5 - difficulty) * 5000, from 25000 at 0
    // down to 5000 at 4. The number of random inventory tries uses the same factor.
    static constexpr int kStartMoneyLevels = 5;

    engine::Handle<gui_button2> button_ok;
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_mobile_label> lab_name;
    engine::Handle<gui_mobile_label> lab_clan_name;
    engine::Handle<gui_label> lab_state;
    engine::Handle<gui_label> lab_money;
    engine::Handle<gui_label> lab_difficulty;
    engine::Handle<gui_label> lab_history;
    engine::Handle<gui_label> lab_player_name;
    engine::Handle<gui_label> lab_player_clan_name;
    engine::Handle<gui_label> lab_dif_money;
    engine::Handle<gui_label> lab_dif_level;
    engine::Handle<gui_label> lab_dif_spirit;
    engine::Handle<gui_label> lab_dif_food;
    engine::Handle<gui_label> lab_dif_stamina;
    engine::Handle<gui_label> lab_dif_food_animal;
    engine::Handle<gui_label> lab_dif_item_permision;
    engine::Handle<gui_label> lab_dif_retreat;
    engine::Handle<gui_box> box_0;
    engine::Handle<gui_list> list_clan;
    engine::Handle<gui_slider> slider_difficulty;
    // The position of a button is the background number itself, used for its caption and later to
    // find the kit and the starting skills.
    std::vector<engine::Handle<gui_button2>> button_history;  // by background
    // Indexed by window_index, so the order here is the order of the pages.
    std::vector<engine::Handle<engine::GameObject>> window;   // the pages
    std::vector<int> clan;  // clan index of each row of list_clan
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    int window_index = 0;
    int history = 0;  // the chosen background

    int rank() const override { return 7; }
    void Activate() override;
    void on_update() override;
    /// Starts the campaign with the choices made; runs once per slot.
    void PlayGame();

    // Hands each public member to the visitor under its own name. A new member stays unknown to
    // visitors until it is listed here, and a renamed string changes the name they see, so odd
    // spellings must match on both sides.
    template <class V>
    void fields(V& v) {
        v("button_ok", button_ok)("button_back", button_back)("lab_name", lab_name)("lab_clan_name",
                                                                                    lab_clan_name);
        v("lab_state", lab_state)("lab_money", lab_money)("lab_difficulty", lab_difficulty);
        v("lab_history", lab_history)("lab_player_name", lab_player_name)("lab_player_clan_name",
                                                                          lab_player_clan_name);
        v("lab_dif_money", lab_dif_money)("lab_dif_level", lab_dif_level)("lab_dif_spirit", lab_dif_spirit);
        v("lab_dif_food", lab_dif_food)("lab_dif_stamina", lab_dif_stamina)("lab_dif_food_animal",
                                                                            lab_dif_food_animal);
        v("lab_dif_item_permision", lab_dif_item_permision)("lab_dif_retreat", lab_dif_retreat);
        v("box_0", box_0)("list_clan", list_clan)("slider_difficulty", slider_difficulty);
        v("button_history", button_history)("window", window)("clan", clan)("script_windows", script_windows);
        v("script_info", script_info)("language", language)("window_index", window_index)("history", history);
    }

private:
    // The result may be null, as with the two getters below; callers test it before use.
    sc_info* Info();
    global_windows* Windows();
    sc_language* Language();
    void ShowPage();
    void DifficultyPage(sc_info& info, sc_language& l);
};
