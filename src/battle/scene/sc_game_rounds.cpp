// The ends of rounds and matches: the winner and the point the loser pays, the
// cheer, the clearing of the field one soldier and one horse a frame, and the phase
// timers that lead back into play.
#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/scene/windows.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net.h"
#include "menu/sc_player_info.h"

namespace {

// Seconds for the phases after a round: PhaseTimers runs down the cheer, then the clearing. The
// cheer delay must stay below the cheer time, or some soldiers would start cheering after EndCheer
// has begun to clear the field.
constexpr float kCheerTime = 10;
constexpr float kClearTime = 10;
constexpr float kCheerDelay = 5;
constexpr int kNoWinnerYet = 1000;  // above every side's soldier count

bool HasRounds(EnumGameMod m) {
    return m != EnumGameMod::Battle && m != EnumGameMod::Empty;
}

}  // namespace

void sc_game::Announce(const char* _method, int _team) {
    // Without a net view the method is called here directly. Any name except WinnerNet falls
    // through to WinnerRoundNet, so a third announcement would need its own branch.
    if (engine::NetView* view = net_view.get()) {
        view->rpc(_method, engine::NetTarget::All, {_team});
    } else if (std::string(_method) == "WinnerNet") {
        WinnerNet(_team);
    } else {
        WinnerRoundNet(_team);
    }
}

void sc_game::WinnerRound() {
    if (!HasRounds(game_mod)) {
        return;
    }
    round_condition = EnumRoundCondition::cheer;
    game_timer = kCheerTime;
    int winner = 0, best = 0, loser = 0, fewest = kNoWinnerYet;
    for (std::size_t i = 0; i < team.size(); ++i) {
        const int n = Soldiers(team[i]);
        // Both comparisons are strict, so on a tie the lower side index stands. Counts of 12, 5
        // and 5 make side 0 the winner and side 1 the loser, and only side 1 pays a point.
        if (n > best) {
            best = n;
            winner = static_cast<int>(i);
        }
        if (n < fewest) {
            fewest = n;
            loser = static_cast<int>(i);
        }
    }
    team_winner = winner;
    if (loser < static_cast<int>(team.size())) {
        team[static_cast<std::size_t>(loser)].score -= 1;
    }
    CheerMans();
    Announce("WinnerRoundNet", team_winner);
}

void sc_game::WinnerRound(int _team_win, int _team_lose) {
    if (!HasRounds(game_mod)) {
        return;
    }
    round_condition = EnumRoundCondition::cheer;
    game_timer = kCheerTime;
    team_winner = _team_win;
    const bool known = _team_lose >= 0 && _team_lose < static_cast<int>(team.size());
    if (known) {
        team[static_cast<std::size_t>(_team_lose)].score -= 1;
    } else {
        engine::log("sc_game: side " + std::to_string(_team_lose) +
                    " is not in the battle; no point is taken");
    }
    CheerMans();
    // Losing the last point ends the match at once, and the round announcement is skipped. The
    // overload without arguments has no such test; RoundTests makes it.
    if (known && team[static_cast<std::size_t>(_team_lose)].score < 1) {
        Winner();
        return;
    }
    Announce("WinnerRoundNet", team_winner);
}

void sc_game::Winner() {
    if (!HasRounds(game_mod)) {
        return;
    }
    ClearScene();
    game_condition = EnumGameCondition::restart_game;
    game_timer = kClearTime;
    int best = 0;
    // The match goes to the side with the highest score left, whoever won the last round. Equal
    // scores go to the lower index, and with no score above 0 the previous team_winner stays.
    for (std::size_t i = 0; i < team.size(); ++i) {
        if (team[i].score > best) {
            best = team[i].score;
            team_winner = static_cast<int>(i);
        }
    }
    Announce("WinnerNet", team_winner);
}

void sc_game::WinnerNet(int _team) {
    team_winner = _team;
    if (windows* w = script_windows.get()) {
        w->ActivateWindow(EnumWindow::winner);
    }
}

void sc_game::WinnerRoundNet(int _team) {
    team_winner = _team;
    ShowRoundWinner();
    // Money and sound depend on the local player's side, so without a seat only the round winner
    // is shown.
    const sc_player_info* seat = player_info.get();
    if (!seat) {
        return;
    }
    const ClassGameModInfo& info = ModInfo(game_mod);
    const bool won = seat->team == team_winner;
    if (game_mod == EnumGameMod::Standard) {
        AddMoneyInfo(won ? info.winner_money : info.loser_money, true);
    }
    if (game_mod == EnumGameMod::CaptureFlag) {
        if (team_winner >= 0 && team_winner < static_cast<int>(team_info.size())) {
            PlaySoundLanguage(team_info[static_cast<std::size_t>(team_winner)].flag_scored);
        }
    } else {
        PlaySoundEffect(won ? EnumSoundEffect::winner_round : EnumSoundEffect::loser_round, 1);
    }
}

void sc_game::CheerMans() {
    // team_winner must be set before this call, which is why both WinnerRound overloads assign it
    // first.
    if (team_winner < 0 || team_winner >= static_cast<int>(team.size())) {
        return;
    }
    engine::Random& random = engine().random();
    for (const engine::Handle<sc_man>& h : team[static_cast<std::size_t>(team_winner)].man) {
        if (sc_man* m = h.get(); m && !m->death) {
            m->invoke("CheeringPlayer", random.range(0.0f, kCheerDelay));
        }
    }
}

void sc_game::EndCheer() {
    game_condition = EnumGameCondition::restart_round;
    ClearScene();
    game_timer = kClearTime;
}

void sc_game::ClearScene() {
    round_condition = EnumRoundCondition::clear_scene;
    // Only the engines go at once; soldiers and horses are left to ClearStep.
    for (const engine::Handle<sc_siege>& h : siege) {
        if (sc_siege* s = h.get()) {
            s->DestroyObject();
        }
    }
    siege.clear();
}

void sc_game::Restart() {
    if (round_condition != EnumRoundCondition::play || game_mod == EnumGameMod::Battle) {
        return;
    }
    if (game_mod == EnumGameMod::Standard) {
        WinnerRound();
    } else {
        Winner();
    }
}

// ---- the authoritative phase steps of the frame ----------------------------------------

void sc_game::ClearStep() {
    destroy_timer = 0;
    // A handle whose object is already gone still uses up this step, because it is erased either
    // way.
    if (!man.empty()) {
        if (sc_man* m = man.front().get()) {
            DestroyWithHorse(*m);
        }
        man.erase(man.begin());
    }
    if (!horse.empty()) {
        if (sc_horse* h = horse.front().get()) {
            h->DestroyObject();
        }
        horse.erase(horse.begin());
    }
}

void sc_game::RoundTests() {
    if (game_mod == EnumGameMod::Standard) {
        // A side may still count 0 soldiers before the units are made, and without this test that
        // would end the round at once.
        if (!create_units) {
            return;
        }
        for (const ClassTeam& t : team) {
            if (Soldiers(t) == 0) {
                WinnerRound();
                // One empty side is enough. Going on would take a second point if two sides were
                // empty together.
                break;
            }
        }
    }
    // This follows in the same call, so a point taken by WinnerRound above can end the match
    // without waiting for the cheer.
    for (const ClassTeam& t : team) {
        if (t.score < 1) {
            Winner();
            break;
        }
    }
}

void sc_game::PhaseTimers() {
    const EnumRoundCondition phase = round_condition;
    if (phase != EnumRoundCondition::cheer && phase != EnumRoundCondition::clear_scene &&
        phase != EnumRoundCondition::play) {
        return;
    }
    if (game_timer <= 0) {
        return;  // no limit
    }
    game_timer -= DeltaTime;
    if (game_timer > 0) {
        return;
    }
    // The timer is zeroed before the handlers run, since EndCheer sets it to 10 again for the
    // clearing. In a mode without rounds WinnerRound returns at once and the 0 stays, which means
    // no limit from then on.
    game_timer = 0;
    if (phase == EnumRoundCondition::cheer) {
        EndCheer();
    } else if (phase == EnumRoundCondition::clear_scene) {
        if (game_condition == EnumGameCondition::restart_game) {
            StartMod();
        } else if (game_condition == EnumGameCondition::restart_round) {
            StartRound();
        }
    } else {
        WinnerRound();
    }
}
