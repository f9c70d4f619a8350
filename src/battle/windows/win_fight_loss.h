// The windows at the end of a campaign battle: the losses of both sides by soldier
// kind with the result, and the two armies with a next fight.
#pragma once

#include <vector>

#include "battle/scene/windows.h"
#include "data/records_rules.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "widgets/window_table.h"

class gui_button2;
class gui_label;
class gui_list_loss;
class gui_units_info2;
class sc_fight;
class sc_info;
class sc_language;

/// The loss window: killed and wounded of both sides, VICTORY or LOSE, back to the
/// field or out to the campaign map.
class win_fight_loss : public gwn_activate {
public:
    engine::Handle<gui_button2> button_exit;
    engine::Handle<gui_button2> button_fight;  // back to the battlefield
    engine::Handle<gui_label> lab_loss_0;
    engine::Handle<gui_label> lab_loss_1;
    engine::Handle<gui_label> lab_winer;
    engine::Handle<gui_list_loss> list_loss_0;  // the player's side
    engine::Handle<gui_list_loss> list_loss_1;  // the enemy
    engine::Handle<windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_fight> script_fight;
    engine::Handle<sc_language> language;
    std::vector<engine::Color> color_loss;  // [0] killed counts, [1] wounded counts

    int rank() const override { return battle_window_rank::fight_loss; }
    void Activate() override;
    /// Fills the lists and captions from `unit` and writes spirit and stamina into "FightInfo".
    void CalculateLoss(const ClassAutoFightUnit& unit);
    /// True once a whole army fell: there is no going back to the field.
    bool BackClosed() const { return back_closed_; }

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_exit", button_exit)("button_fight", button_fight)("lab_loss_0", lab_loss_0);
        v("lab_loss_1", lab_loss_1)("lab_winer", lab_winer)("list_loss_0", list_loss_0)("list_loss_1", list_loss_1);
        v("script_windows", script_windows)("script_info", script_info)("script_fight", script_fight);
        v("language", language)("color_loss", color_loss);
    }

private:
    bool back_closed_ = false;
};

/// The soldiers window: both armies of the battle and a next fight.
class win_fight_solders : public gwn_activate {
public:
    engine::Handle<gui_button2> button_exit;
    engine::Handle<gui_button2> button_fight;  // next fight
    engine::Handle<gui_units_info2> list_info_0;
    engine::Handle<gui_units_info2> list_info_1;
    engine::Handle<windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_fight> script_fight;
    engine::Handle<sc_language> language;

    int rank() const override { return battle_window_rank::fight_solders; }
    void Activate() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_exit", button_exit)("button_fight", button_fight)("list_info_0", list_info_0);
        v("list_info_1", list_info_1)("script_windows", script_windows)("script_info", script_info);
        v("script_fight", script_fight)("language", language);
    }
};
