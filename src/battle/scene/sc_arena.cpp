// The arena tournament: the show bout while the entry panel waits, the fee and the
// bet, the rounds with their goals, the result, and the way back to the map.
#include "battle/scene/sc_arena.h"

#include <algorithm>
#include <string>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/windows.h"
#include "battle/soldier/sc_man.h"
#include "campaign/sc_fight_info.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/window_widgets.h"

// Runs a tournament as a chain of delayed calls and per-frame checks. The fight button charges the
// fee and restarts the battle; StartPlayerGame fields both teams and has start_fight set a second
// later, after which on_update watches until a side has nobody left. That schedules NextRound,
// which restarts the battle for a further round or hands over to Winner, and Winner leads to Quit.
// round_index, kills and bet carry over between these steps, while StartGame rebuilds current_type
// and the free spawn points.
ENGINE_COMPONENT(sc_arena);

namespace {

using window_kit::SetText;
using window_kit::SetTextColor;
using window_kit::Show;
using window_kit::Take;

constexpr float kShowPanelAfter = 5;
constexpr float kRoundEndDelay = 5;
constexpr float kQuitDelay = 5;
// Shorter than kQuitDelay, so the result line goes out about a second before Quit runs.
constexpr float kInfoShownFor = 4;
constexpr int kFameRound = 5;
constexpr int kFameVictory = 20;
constexpr int kTextExit = 0;         // entrance
constexpr int kTextFight = 0;        // fight
constexpr int kTextPayment = 1;      // other
constexpr int kTextProfit = 16;      // other
constexpr int kTextVictory = 19;     // gwn_other
constexpr int kTextLose = 20;        // gwn_other
constexpr int kTextBet = 42;         // gwn_other
constexpr int kTextAtLeast = 43;     // gwn_other
constexpr int kTextEliminateAll = 44;
constexpr int kTextOpponent = 45;
constexpr int kTextNoMoney = 0;  // helpbox

// The table comes as a member pointer, so one helper serves them all. Without a language object
// the text is empty; those written by Labels fill in once on_update has linked one.
std::string Word(sc_language* l, ClassLanguage sc_language::*table, int index) {
    return l ? l->GetText(l->*table, index) : std::string();
}

void Hide(const engine::Handle<engine::GameObject>& o) {
    if (engine::GameObject* g = o.get(); g && g->active_self()) {
        g->set_active(false);
    }
}

void Reveal(const engine::Handle<engine::GameObject>& o) {
    if (engine::GameObject* g = o.get(); g && !g->active_self()) {
        g->set_active(true);
    }
}

}  // namespace

void sc_arena::on_create() {
    sc_game* game = engine::Linked(engine(), script_game, "Game");
    engine::Linked(engine(), script_info, "Info");
    engine::Linked(engine(), language, "Language");
    if (game && !game->script_arena) {
        game->script_arena = engine::handle_of(this);
    }
    if (!_camera) {
        if (engine::Component* c = engine().find_object_of_type<sc_camera2>()) {
            _camera = engine::handle_of(&c->object());
        }
    }
    if (!input_canvas_ob) {
        if (engine::Component* c = engine().find_object_of_type<sc_input>()) {
            input_canvas_ob = engine::handle_of(&c->object());
        }
    }
}

void sc_arena::on_start() {
    if (engine::GameObject* o = engine().find("FightInfo").get()) {
        script_fi = engine::handle_of(o->get_component<sc_fight_info>());
    }
    // Without a fight record type_index keeps its value. With five kinds, arena 1 to 4 is
    // accepted, while 0 or 5 falls back to 1.
    if (const sc_fight_info* fi = script_fi.get()) {
        // Kind 0 is the show bout, never a tournament the town can hold.
        if (fi->arena >= 1 && fi->arena < static_cast<int>(type.size())) {
            type_index = fi->arena;
        } else {
            engine::log("sc_arena: \"FightInfo\" names arena kind " + std::to_string(fi->arena) + " of " +
                        std::to_string(type.size()) + "; kind 1 is fought");
            type_index = 1;
        }
    }
    Hide(gui);
    Hide(input_canvas_ob);  // the HUD is the player's, shown when he fights
    // Delayed calls go by name, so their targets must stay registered in methods().
    invoke("ActivateGUI", kShowPanelAfter);
}

void sc_arena::ActivateGUI() { Reveal(gui); }

// Kind 0 borrows the soldiers of the chosen tournament but keeps its own rounds and player flag.
// StartFight is not scheduled here, so this call does not set WatchRound going.
void sc_arena::StartBotGame() {
    if (type.empty() || type_index < 0 || type_index >= static_cast<int>(type.size())) {
        engine::log("sc_arena: the scene has no arena kind " + std::to_string(type_index) + "; no show bout");
        return;
    }
    type[0].man_0 = type[static_cast<std::size_t>(type_index)].man_0;
    type[0].man_1 = type[static_cast<std::size_t>(type_index)].man_1;
    StartGame(0);
}

// The soldiers are fielded at once but start_fight turns true a second later, so WatchRound does
// not count teams before they stand. Fame rewards reaching a later round: nothing at round_index
// 0, then 5 at the start of each further one.
void sc_arena::StartPlayerGame() {
    invoke("StartFight", 1);
    StartGame(type_index);
    if (round_index > 0) {
        if (sc_game* game = script_game.get()) {
            game->AddFame(kFameRound);
        }
    }
}

// Null when round_index lies outside current_type, as it does before the first StartGame. The
// pointer looks into current_type and must not be kept across a StartGame, which assigns it anew.
const ClassArenaRound* sc_arena::Round() const {
    if (round_index < 0 || round_index >= static_cast<int>(current_type.round.size())) {
        return nullptr;
    }
    return &current_type.round[static_cast<std::size_t>(round_index)];
}

// The order matters: Round() reads current_type, so that is assigned first, and LoadPoints must
// refill the points that CreatePlayer uses up. A bad kind or a missing round is logged and no
// soldier is created.
void sc_arena::StartGame(int _type) {
    if (_type < 0 || _type >= static_cast<int>(type.size())) {
        engine::log("sc_arena: the scene has no arena kind " + std::to_string(_type) + "; nobody fights");
        return;
    }
    current_type = type[static_cast<std::size_t>(_type)];
    LoadPoints();
    const ClassArenaRound* round = Round();
    if (!round) {
        engine::log("sc_arena: arena kind " + std::to_string(_type) + " has no round " +
                    std::to_string(round_index) + "; nobody fights");
        return;
    }
    const int n = round->max_unit;
    for (int side = 0; side < 2; ++side) {
        if ((side == 0 ? current_type.man_0 : current_type.man_1).empty() && n > side) {
            engine::log("sc_arena: arena kind " + std::to_string(_type) + " names no soldiers for team " +
                        std::to_string(side) + "; that side stays empty");
        }
    }
    engine::Random& random = engine().random();
    for (int i = 0; i < n; ++i) {
        // With max_unit 5, n / 2 is 2: i 0 and 1 join team 0, i 2 to 4 join team 1, so the odd
        // soldier strengthens the opponents.
        const int side = i < n / 2 ? 0 : 1;
        const std::vector<int>& men = side == 0 ? current_type.man_0 : current_type.man_1;
        if (men.empty()) {
            continue;
        }
        const int man = men[static_cast<std::size_t>(random.range(0, static_cast<int>(men.size())))];
        CreatePlayer(man, side, current_type.player && i == 0);
    }
    // With winner false and win_kill 3, the goal line joins the at-least text, the number 3 and
    // the opponent text.
    if (current_type.player) {
        sc_language* l = language.get();
        SetText(lab_info, round->winner ? Word(l, &sc_language::gwn_other, kTextEliminateAll)
                                        : Word(l, &sc_language::gwn_other, kTextAtLeast) +
                                              std::to_string(round->win_kill) +
                                              Word(l, &sc_language::gwn_other, kTextOpponent));
        SetTextColor(lab_info, engine::Color::white());
        Show(lab_info, true);
        if (gui_label* label = lab_info.get()) {
            label->set_enabled(true);
        }
        info_timer = 0;
    }
}

// Deals whole groups at random, equally many to each side. With 5 groups each team gets 2 and one
// stays in all_points; with a single group k / 2 is 0 and neither team has a place.
void sc_arena::LoadPoints() {
    const int k = static_cast<int>(spawn_pints.size());
    all_points.clear();
    for (int i = 0; i < k; ++i) {
        all_points.push_back(i);
    }
    team_points.resize(2);
    team_points[0]._transform.clear();
    team_points[1]._transform.clear();
    engine::Random& random = engine().random();
    const auto give = [&](int side) {
        const std::size_t pick = static_cast<std::size_t>(random.range(0, static_cast<int>(all_points.size())));
        const ClassTransform& group = spawn_pints[static_cast<std::size_t>(all_points[pick])];
        for (const engine::Handle<engine::GameObject>& p : group._transform) {
            team_points[static_cast<std::size_t>(side)]._transform.push_back(p);
        }
        // Removing the index keeps a group from being dealt twice.
        all_points.erase(all_points.begin() + static_cast<std::ptrdiff_t>(pick));
    };
    for (int i = 0; i < k / 2; ++i) {
        give(0);
    }
    if (k >= 2) {
        for (int i = 0; i < k / 2; ++i) {
            give(1);
        }
    }
}

// Each soldier uses up a free point, so no two start from the same entry in a round. Returns null
// and creates nobody without a controller, for a team out of range or when no point is left.
sc_man* sc_arena::CreatePlayer(int _man, int _team, bool _player) {
    sc_game* game = script_game.get();
    if (!game || _team < 0 || _team >= static_cast<int>(team_points.size())) {
        return nullptr;
    }
    std::vector<engine::Handle<engine::GameObject>>& points = team_points[static_cast<std::size_t>(_team)]._transform;
    // Empty handles go first, because the point drawn below is dereferenced without a test.
    std::erase_if(points, [](const engine::Handle<engine::GameObject>& p) { return !p; });
    if (points.empty()) {
        engine::log_once("sc_arena: team " + std::to_string(_team) +
                         " has fewer spawn points than soldiers; the rest stay out");
        return nullptr;
    }
    const std::size_t pick = static_cast<std::size_t>(engine().random().range(0, static_cast<int>(points.size())));
    const engine::Transform& at = points[pick]->transform();
    const engine::Vec3 position = at.position();
    const engine::Vec3 angles = at.euler_angles();
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(pick));
    sc_man* m = game->CreateUnit(nullptr, kClan, _man, position, angles, _player, _team, nullptr, 0, true, true);
    if (_player) {
        player_man_ = engine::handle_of(m);
        if (engine::GameObject* camera = _camera.get()) {
            camera->transform().set_euler_angles(angles);
        }
        Reveal(input_canvas_ob);
    }
    return m;
}

// A missing controller or team also yields 0, which WatchRound takes for a side wiped out.
int sc_arena::AliveIn(int _team) const {
    const sc_game* game = script_game.get();
    if (!game || _team < 0 || _team >= static_cast<int>(game->team.size())) {
        return 0;
    }
    int alive = 0;
    for (const engine::Handle<sc_man>& h : game->team[static_cast<std::size_t>(_team)].man) {
        if (const sc_man* m = h.get(); m && !m->death) {
            ++alive;
        }
    }
    return alive;
}

bool sc_arena::PlayerAlive() const {
    const sc_man* m = player_man_.get();
    return m && !m->death;
}

// Does not ask which side won. Before the final a living player goes on, and a fallen one only if
// winner is false and he has his kills: with win_kill 3 he passes on 3 and is out on 2.
void sc_arena::NextRound() {
    sc_game* game = script_game.get();
    const ClassArenaRound* round = Round();
    const int rounds = static_cast<int>(current_type.round.size());
    if (!game || !round) {
        Winner(false);
        return;
    }
    if (round_index < rounds - 1) {
        if (!PlayerAlive() && (kills < round->win_kill || round->winner)) {
            Winner(false);
            return;
        }
        Hide(input_canvas_ob);
        // RestartBattle runs with kills already zero but round_index still on the finished round.
        kills = 0;
        game->RestartBattle();
        round_index += 1;
        return;
    }
    // A player who fell in the final has lost the tournament and goes home like any loser.
    Winner(PlayerAlive());
}

void sc_arena::Winner(bool _win) {
    sc_language* l = language.get();
    if (_win) {
        SetText(lab_info, Word(l, &sc_language::gwn_other, kTextVictory));
        SetTextColor(lab_info, engine::Color::white());
        if (sc_game* game = script_game.get()) {
            // The stake was taken when the bet was placed, so twice the bet returns it and adds as
            // much again. With profit 1000 and bet 500 the fee was 100 and the payout is 2000, a
            // gain of 1400.
            game->AddMoney(profit + 2 * bet);
            game->AddFame(kFameVictory);
        }
    } else {
        SetTextColor(lab_info, engine::Color::red());
        SetText(lab_info, Word(l, &sc_language::gwn_other, kTextLose));
    }
    Show(lab_info, true);
    info_timer = 0;
    invoke("Quit", kQuitDelay);
}

// Both the delayed call from Winner and the exit buttons lead here, so quitting_ lets only the
// first one save and load. A failed save is logged and the level is left all the same.
void sc_arena::Quit() {
    if (quitting_) {
        return;
    }
    quitting_ = true;
    if (sc_info* info = script_info.get()) {
        if (!info->SaveArenaExit()) {
            engine::log("sc_arena: the campaign could not be saved on leaving the arena");
        }
    } else {
        engine::log("sc_arena: no campaign data; nothing is saved on leaving the arena");
    }
    Functions::LoadLevel(engine(), 0);
}

void sc_arena::NoMoney() {
    sc_game* game = script_game.get();
    if (windows* w = game ? game->script_windows.get() : nullptr) {
        w->OpenHelpBox(Word(language.get(), &sc_language::helpbox, kTextNoMoney));
    }
}

// Rewritten every frame, so spent money shows without any event. The fee is a whole-number tenth:
// profit 1005 gives 100.
void sc_arena::Labels() {
    sc_language* l = language.get();
    if (const sc_info* info = script_info.get()) {
        SetText(lab_money, std::to_string(info->money));
    }
    SetText(but_exit, Word(l, &sc_language::entrance, kTextExit));
    SetText(but_quit, Word(l, &sc_language::entrance, kTextExit));
    SetText(but_fight, Word(l, &sc_language::fight, kTextFight));
    SetText(lab_payment, Word(l, &sc_language::other, kTextPayment) + " - " + std::to_string(Payment()));
    SetText(lab_profit, Word(l, &sc_language::other, kTextProfit) + " - " + std::to_string(profit));
    SetText(lab_bet, Word(l, &sc_language::gwn_other, kTextBet));
}

void sc_arena::Presses() {
    sc_game* game = script_game.get();
    const sc_info* info = script_info.get();
    const auto afford = [&](int amount) { return info && info->CheckMoney(amount); };
    // A press without the money is used up and explained, never kept for later.
    if (Take(but_fight)) {
        if (game && afford(Payment())) {
            Hide(gui);
            game->RestartBattle();
            game->AddMoney(-Payment());
        } else {
            NoMoney();
        }
    }
    const engine::Handle<gui_button2>* bets[3] = {&but_bet_500, &but_bet_2500, &but_bet_5000};
    for (int i = 0; i < 3; ++i) {
        if (!Take(*bets[i])) {
            continue;
        }
        // The stake must leave the fee payable: with profit 1000, a bet of 500 needs 600 in hand.
        // Missing campaign data counts as too little money.
        if (game && afford(Payment() + kBets[i])) {
            bet = kBets[i];
            game->AddMoney(-kBets[i]);
            Hide(gui_bet);
        } else {
            NoMoney();
        }
    }
}

// start_fight is cleared as soon as a side is empty, so NextRound is scheduled once per fight. If
// both sides fall together nobody is named winner or cheers, yet NextRound still follows.
void sc_arena::WatchRound() {
    if (!start_fight) {
        return;
    }
    const int alive0 = AliveIn(0);
    const int alive1 = AliveIn(1);
    if (alive0 > 0 && alive1 > 0) {
        return;
    }
    if (sc_game* game = script_game.get()) {
        if (alive0 == 0 && alive1 > 0) {
            game->team_winner = 1;
            game->CheerMans();
        } else if (alive1 == 0 && alive0 > 0) {
            game->team_winner = 0;
            game->CheerMans();
        }
    }
    engine::log("NextRound");
    invoke("NextRound", kRoundEndDelay);
    start_fight = false;
}

void sc_arena::on_update() {
    if (!script_info) {
        engine::Linked(engine(), script_info, "Info");
    }
    if (!language) {
        engine::Linked(engine(), language, "Language");
    }
    Labels();
    Presses();
    WatchRound();
    // The time counts only while the line is visible; StartGame and Winner reset it so that a new
    // text gets its full 4 seconds.
    if (gui_label* label = lab_info.get(); label && label->object().active_self()) {
        info_timer += engine().time().delta_time;
        if (info_timer > kInfoShownFor) {
            label->object().set_active(false);
            info_timer = 0;
        }
    }
    if (Take(but_exit) || Take(but_quit)) {
        Quit();
    }
}
