// The older squad menu: buttons choosing each soldier group's formation and command
// for the squad leaders, and the orders and target kinds of the player's catapults.
#pragma once

#include <vector>

#include "battle/soldier/squad_view_records.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_button2;
class gui_button_active;
class gui_convas_button;
class sc_game;
class sc_player;
class sc_squad;

class sc_squard_menu : public engine::Component {
public:
    engine::Handle<engine::GameObject> input;  // the HUD, shown again on closing
    std::vector<ClassSquadMenu> squad_menu;    // one per group
    engine::Handle<gui_convas_button> but_squad_player;
    std::vector<engine::Handle<gui_button_active>> but_solder;
    std::vector<engine::Handle<gui_button_active>> but_squad;
    std::vector<engine::Handle<gui_button_active>> but_command;
    std::vector<engine::Handle<gui_button_active>> but_cat_com;
    std::vector<engine::Handle<gui_button_active>> but_cat_tar;
    engine::Handle<gui_button2> but_close;
    std::vector<engine::Handle<sc_squad>> squad_ob;  // the leaders, by group
    engine::Handle<sc_player> script_player;
    engine::Handle<sc_game> script_game;
    int solder = 0;
    bool all_squad = true;

    /// Shows the chosen group, and its formation and command once it has orders.
    void ActivateParam();
    /// Marks the chosen group as ordered and starts or stops the leaders it concerns.
    void ActivateSquadMenu();
    /// Button j shows pressed exactly when j is `_index` and `_activate` holds.
    static void ActivateButtons(std::vector<engine::Handle<gui_button_active>>& _buttons, int _index,
                                bool _activate);
    /// `_type` 0: order `_index` (0 stand, 1 attack) for the player's catapults; 1: their target kind.
    void CatapultCommand(int _type, int _index);

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("input", input)("squad_menu", squad_menu)("but_squad_player", but_squad_player)("but_solder",
                                                                                          but_solder);
        v("but_squad", but_squad)("but_command", but_command)("but_cat_com", but_cat_com)("but_cat_tar",
                                                                                          but_cat_tar);
        v("but_close", but_close)("squad_ob", squad_ob)("script_player", script_player)("script_game",
                                                                                        script_game);
        v("solder", solder)("all_squad", all_squad);
    }

private:
    /// Leader and menu entry of group `i`: a button's index is clamped to the list
    /// (`clamp`), a fixed group past the list's end is none; none for an empty list.
    sc_squad* Leader(int i, bool clamp) const;
    ClassSquadMenu* Entry(int i, bool clamp);
    void CallAttack() const;
};
