// The unit window of the quick battles: the player picks a side in the team strip
// and a soldier type of that side's clan, sees it dressed on the preview stage with
// its bars and skills, and plays.
#pragma once

#include <string>
#include <vector>

#include "battle/windows/win_choice.h"
#include "data/records_units.h"
#include "engine/handle.h"

class gui_bar;
class gui_button2;
class gui_inventory_clamp;
class gui_inventory_custom;
class gui_label;
class gui_units2;
class sc_game;

class win_units : public win_choice {
public:
    engine::Handle<gui_button2> button_play;
    engine::Handle<gui_units2> list;
    engine::Handle<gui_inventory_clamp> list_teams;  // one cell per team, the last for spectators
    engine::Handle<gui_inventory_custom> skills;
    engine::Handle<gui_label> label_timer;
    engine::Handle<gui_label> label_level;
    engine::Handle<gui_label> label_clan;
    std::vector<engine::Handle<gui_label>> label;  // captions of the four bars
    std::vector<engine::Handle<gui_bar>> bar;      // health, power, accuracy, defence
    engine::Handle<gui_bar> bar_experience;
    engine::Handle<gui_bar> bar_defence;
    ClassGlobalUnit unit;  // working copy of the chosen type
    int armor = 0;         // helmet, body and boots
    int defence = 0;       // with weapon and shield; shown nowhere
    bool chosen = false;   // the automatic team choice has run

    int rank() const override { return battle_window_rank::units; }
    void Activate() override;
    void LoadUnits();
    void CreateUnit();
    /// Whether the player may move to cell `_team`: the spectator cell always, a team
    /// only while no other team has at least two members fewer.
    bool CheckTeams(int _team);
    /// Moves the player to the first team with at least two members fewer than `_team`.
    void ChoseTeam(int _team);

    /// The weapon-race weapon of list entry `_selection` for the local seat, or -1 when
    /// the mode, roster row, entry or rung is outside the catalogue (one log line).
    static int RaceWeapon(const sc_game& game, int _selection);

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_windows", script_windows)("button_play", button_play)("list", list)("list_teams", list_teams);
        v("skills", skills)("label_timer", label_timer)("label_level", label_level)("label_clan", label_clan);
        v("label", label)("bar", bar)("bar_experience", bar_experience)("bar_defence", bar_defence);
        v("unit", unit)("armor", armor)("defence", defence)("chosen", chosen);
    }

private:
    bool given_ = false;  // the list has the manager's catalogue and texts
    /// Members per team: every existing seat of a team in the battle (spectators and
    /// seats of teams outside the list are not counted).
    std::vector<int> CountTeams();
    void Bars();
    void Play();
};
