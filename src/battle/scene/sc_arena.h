// The arena tournament beside the battle controller: a show bout of computer
// soldiers, the entry fee and the bet, then rounds against computer soldiers of
// clan 8 until the player wins the last one or falls.
#pragma once

#include <string>
#include <vector>

#include "data/records_battle.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class gui_button2;
class gui_label;
class sc_fight;
class sc_fight_info;
class sc_game;
class sc_info;
class sc_language;
class sc_man;

/// One round of a tournament.
class ClassArenaRound {
public:
    int max_unit = 0;     // soldiers of both teams together
    int win_kill = 0;     // kills the player needs when his side wins without him
    bool winner = false;  // the player himself must survive the round

    template <class V>
    void fields(V& v) {
        v("max_unit", max_unit)("win_kill", win_kill)("winner", winner);
    }
};

/// One kind of tournament; kind 0 is the show bout.
class ClassArenaType {
public:
    std::vector<ClassArenaRound> round;
    bool player = false;     // the player fights
    std::vector<int> man_0;  // unit types of clan 8 for team 0
    std::vector<int> man_1;  // and for team 1

    template <class V>
    void fields(V& v) {
        v("round", round)("player", player)("man_0", man_0)("man_1", man_1);
    }
};

class sc_arena : public engine::Component {
public:
    static constexpr int kClan = 8;
    static constexpr int kBets[3] = {500, 2500, 5000};

    bool start_fight = false;
    int profit = 0;  // the prize; the fee is a tenth of it
    int type_index = 1;
    int round_index = 0;
    int kills = 0;  // the player's kills in the current round
    int bet = 0;
    ClassArenaType current_type;
    std::vector<ClassArenaType> type;
    std::vector<ClassTransform> spawn_pints;    // groups of spawn points
    std::vector<ClassTransformList> team_points;  // free points of team 0 and team 1
    std::vector<int> all_points;                // groups not yet given to a team
    engine::Handle<engine::GameObject> _camera;
    engine::Handle<engine::GameObject> input_canvas_ob;
    engine::Handle<engine::GameObject> gui;
    engine::Handle<engine::GameObject> gui_bet;
    engine::Handle<gui_button2> but_exit, but_quit, but_fight, but_bet_500, but_bet_2500, but_bet_5000;
    engine::Handle<gui_label> lab_payment, lab_profit, lab_bet, lab_info, lab_money;
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_fight> script_fight;
    engine::Handle<sc_language> language;
    engine::Handle<sc_fight_info> script_fi;
    float info_timer = 0;

    /// The fee of the tournament.
    int Payment() const { return profit / 10; }
    /// The show bout that opens the arena.
    void StartBotGame();
    /// The player's next round.
    void StartPlayerGame();
    /// Both teams of a round of kind `_type`.
    void StartGame(int _type);
    /// Splits the spawn groups between teams 0 and 1.
    void LoadPoints();
    /// One soldier of unit type `_man` at a free point of team `_team`.
    sc_man* CreatePlayer(int _man, int _team, bool _player);
    void StartFight() { start_fight = true; }
    /// The next round, or the result.
    void NextRound();
    /// Shows and pays the result.
    void Winner(bool _win);
    void ActivateGUI();
    /// Back to the campaign map, saving first.
    void Quit();

    void on_create() override;
    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("start_fight", start_fight)("profit", profit)("type_index", type_index)("round_index", round_index);
        v("kills", kills)("bet", bet)("type", type)("spawn_pints", spawn_pints)("team_points", team_points);
        v("_camera", _camera)("input_canvas_ob", input_canvas_ob)("gui", gui)("gui_bet", gui_bet);
        v("but_exit", but_exit)("but_quit", but_quit)("but_fight", but_fight)("but_bet_500", but_bet_500);
        v("but_bet_2500", but_bet_2500)("but_bet_5000", but_bet_5000)("lab_payment", lab_payment);
        v("lab_profit", lab_profit)("lab_bet", lab_bet)("lab_info", lab_info)("lab_money", lab_money);
        v("script_game", script_game)("language", language);
    }
    static void methods(engine::Methods<sc_arena>& m) {
        m.add("StartPlayerGame", &sc_arena::StartPlayerGame).add("StartFight", &sc_arena::StartFight);
        m.add("NextRound", &sc_arena::NextRound).add("ActivateGUI", &sc_arena::ActivateGUI);
        m.add("Quit", &sc_arena::Quit);
    }

private:
    bool quitting_ = false;
    engine::Handle<sc_man> player_man_;  // the player's soldier this round
    const ClassArenaRound* Round() const;
    void Labels();
    void Presses();
    void WatchRound();
    void NoMoney();
    int AliveIn(int _team) const;
    bool PlayerAlive() const;
};
