// The parts of the battle frame around the authoritative block: the local player's
// prompts to choose a unit or to shop, the respawn countdown, the clearing of a
// restarted battle, the HUD texts that fade after a few seconds and the side
// counters; and the match start of a campaign battle, which needs no rounds.
#include <cstdio>
#include <string>
#include <vector>

#include "battle/scene/list_index.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_flag.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/scene_scripts.h"
#include "battle/scene/scene_shells.h"
#include "battle/scene/windows.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "campaign/sc_fight_info.h"
#include "data/sc_language.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "menu/sc_player_info.h"
#include "widgets/gui_battle_hud.h"
#include "widgets/gui_label.h"

namespace {

constexpr float kShownFor = 3;        // money label, kill-feed line and round winner stay this long
constexpr int kTextWinner = 90;       // "Winner" in the window texts
constexpr float kFlagRayAbove = 50;   // a flag base is grounded from this far above its point
constexpr float kFlagRayReach = 100;
constexpr float kFlagBaseLift = 0.4f;  // the base stands this far above the ground it finds

// Modes whose play phase offers the unit window to a player without a soldier.
bool UnitsInPlay(EnumGameMod m) {
    switch (m) {
        case EnumGameMod::BattleOfNations:
        case EnumGameMod::WeaponRace:
        case EnumGameMod::Mercenaries:
        case EnumGameMod::CaptureFlag:
        case EnumGameMod::Bomb:
        case EnumGameMod::OneKick:
            return true;
        default:
            return false;
    }
}

bool Shown(const engine::Component& c) {
    return c.enabled() && c.object().active_self();
}

}  // namespace

int sc_game::Soldiers(const ClassTeam& _team) {
    int n = 0;
    for (const engine::Handle<sc_man>& h : _team.man) {
        n += static_cast<bool>(h);
    }
    return n;
}

void sc_game::DestroyWithHorse(sc_man& _man) {
    if (sc_horse* h = _man.script_horse.get()) {
        h->DestroyObject();
    }
    _man.DestroyObject();
}

// ---- prompts ----------------------------------------------------------------------------

void sc_game::Prompts() {
    sc_player_info* s = player_info.get();
    if (!s || s->script_man) {
        return;
    }
    const windows* w = script_windows.get();
    const EnumWindow open = w ? w->current_window : EnumWindow::none;
    const bool options_open = open == EnumWindow::button_opt;
    const bool play = round_condition == EnumRoundCondition::play;
    if (play && UnitsInPlay(game_mod)) {
        // The shop opened from the unit window's play is part of the same choice.
        if (s->ready && s->team >= 0 && !options_open && open != EnumWindow::units && open != EnumWindow::shop) {
            OpenUnitsWindow();
        }
        return;
    }
    // The standard battle shops in its buy phase, the dynamic one whenever the seat may spawn.
    const bool shopping = (play && game_mod == EnumGameMod::Dynamic && s->ready) ||
                          (round_condition == EnumRoundCondition::buy && game_mod == EnumGameMod::Standard);
    if (!shopping || s->team < 0 || options_open) {
        return;
    }
    if (!s->chosen) {
        if (open != EnumWindow::units) {
            OpenUnitsWindow();
        }
    } else if (!s->buyed && s->money >= 1 && open != EnumWindow::shop) {
        OpenShopWindow();
    }
}

// ---- every client after the authoritative block ----------------------------------------

void sc_game::RespawnCountdown() {
    const sc_player_info* s = player_info.get();
    hud.timer = s && s->spawn_timer > 0;
    if (hud.timer) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(s->spawn_timer));
        hud.timer_text = text;
    }
}

void sc_game::RestartClearing() {
    restart_timer = 0;
    // One soldier and one body a frame; a destroyed entry leaves on a later frame.
    if (!man.empty()) {
        if (sc_man* m = man.front().get()) {
            DestroyWithHorse(*m);
        } else {
            man.erase(man.begin());
        }
    }
    if (!death_units.empty()) {
        engine::GameObject* body = death_units.front().get();
        // A body this client may not remove goes with its owner's removal.
        if (!body || !Net()->destroy(body)) {
            death_units.erase(death_units.begin());
        }
    }
    if (man.empty() && death_units.empty()) {
        RestartClear();
    }
}

void sc_game::RestartClear() {
    man.clear();
    death_units.clear();
    for (std::size_t t = 0; t < team.size() && t < 2; ++t) {
        team[t].man.clear();
    }
    restart = false;
    if (sc_arena* arena = script_arena.get()) {
        arena->invoke("StartPlayerGame", 1);
    } else if (sc_fight* fight = scrip_fight.get()) {
        // Nothing answers this yet: the engine notes the unknown call and the field stays empty.
        fight->invoke("AddUnits", 1);
    }
    // The unloading belongs with pause and restart; reached by name so either may come first.
    call("UnloaderStart", {});
}

void sc_game::TransientHud() {
    if (gui_label* label = lab_money_add.get(); label && Shown(*label)) {
        money_timer += DeltaTime;
        if (money_timer > kShownFor) {
            label->object().set_active(false);
            money_timer = 0;
        }
    }
    gui_kills_list* feed = nullptr;
    if (sc_input* input = script_input.get()) {
        feed = input->list_kills.get();
    }
    if (feed && !feed->element.empty()) {
        kills_timer += DeltaTime;
        if (kills_timer > kShownFor) {
            feed->element.erase(feed->element.begin());
            if (feed->element.empty()) {
                feed->set_enabled(false);
            }
            kills_timer = 0;
        }
    }
    if (hud.winner) {
        winner_timer += DeltaTime;
        if (winner_timer > kShownFor) {
            hud.winner = false;
            winner_timer = 0;
        }
    }
}

void sc_game::TeamBars() {
    hud.team.resize(team.size());
    const sc_player_info* s = player_info.get();
    const bool campaign = game_mod == EnumGameMod::Battle;
    const sc_fight* fight = campaign ? scrip_fight.get() : nullptr;
    auto reserve = [fight](std::size_t side) {
        return fight && side < fight->FU_all.size() ? static_cast<int>(fight->FU_all[side].FU.size()) : 0;
    };
    // Each side counted once a frame: a list of a thousand handles is a thousand reads.
    men_counted_.resize(team.size());
    for (std::size_t i = 0; i < team.size(); ++i) {
        men_counted_[i] = Soldiers(team[i]);
    }
    if (team.size() >= 2) {
        const int m0 = men_counted_[0] + reserve(0);
        const int all = m0 + men_counted_[1] + reserve(1);
        if (all > 0) {
            hud.soldier_bar = static_cast<float>(m0) / static_cast<float>(all);
        }
    }
    sc_input* input = script_input.get();
    for (std::size_t i = 0; i < team.size(); ++i) {
        ClassHudTeamShown& row = hud.team[i];
        row.count = std::to_string(men_counted_[i]);
        if (campaign) {
            if (const int r = reserve(i); r >= 1) {
                row.count += "/" + std::to_string(r);
            }
            row.score.clear();
            row.selected = false;
        } else {
            row.score = std::to_string(team[i].score);
            row.selected = s && s->team >= 0 && static_cast<std::size_t>(s->team) == i;
        }
        // The score panel's own rows, where the scene has them.
        if (!input || i >= input->team_score.size()) {
            continue;
        }
        ClassTeamScoreUI& ui = input->team_score[i];
        if (engine::Text* t = ui.count.get()) {
            t->text = row.count;
        }
        if (campaign) {
            continue;
        }
        if (engine::Text* t = ui.score.get()) {
            t->text = row.score;
        }
        if (engine::Image* im = ui.select.get()) {
            im->set_enabled(row.selected);
        }
    }
}

void sc_game::DrawHud() {
    sc_input* input = script_input.get();
    if (!input) {
        return;
    }
    if (engine::Text* t = input->text_winner.get()) {
        t->text = hud.winner ? hud.winner_text : std::string();
        if (hud.winner) {
            t->color = hud.winner_color;
        }
    }
    if (engine::GameObject* panel = input->input_timer.get(); panel && panel->active_self() != hud.timer) {
        panel->set_active(hud.timer);
    }
    if (engine::Text* t = input->text_timer.get(); t && hud.timer) {
        t->text = hud.timer_text;
    }
}

// ---- rounds -------------------------------------------------------------------------------

void sc_game::ShowRoundWinner() {
    const bool known = battle::Within(team, team_winner);
    if (!known) {
        engine::log_once("sc_game: the round winner " + std::to_string(team_winner) +
                         " is no side of this battle; no name is shown");
    }
    sc_language* l = language.get();
    hud.winner_text = (l ? l->GetText(l->gwn_other, kTextWinner) : std::string()) + ": " +
                      (known ? battle::At(team, team_winner).team_name : std::string());
    hud.winner_color = battle::Within(team_info, team_winner) ? battle::At(team_info, team_winner).all_mod.color
                                                              : engine::Color::white();
    hud.winner = true;
    winner_timer = 0;
}

void sc_game::UpdateGameSettings() {
    if (game_mod != EnumGameMod::CaptureFlag) {
        return;
    }
    engine::PhysicsWorld& world = engine().service<engine::PhysicsWorld>();
    engine::QueryOptions all;
    all.mask = engine::kAllLayers;
    const bool has_base = engine().has_template(res_object.flag_base);
    for (ClassSpawnArea& area : game_setting.spawn_area) {
        engine::GameObject* p = area.flag_point.get();
        if (!p) {
            continue;
        }
        if (engine::GameObject* old = area.flag_base.get()) {
            engine().destroy(old);
        }
        const engine::Vec3 at = p->transform().position();
        if (const auto hit = world.raycast(at + engine::Vec3{0, kFlagRayAbove, 0}, {0, -1, 0}, kFlagRayReach, all)) {
            p->transform().set_position(hit->point + engine::Vec3{0, kFlagBaseLift, 0});
        }
        engine::GameObject* base =
            has_base ? engine().instantiate(res_object.flag_base, p->transform().position(), p->transform().rotation())
                     : nullptr;
        area.flag_base = engine::handle_of(base);
    }
    for (const ClassTeam& t : team) {
        sc_flag* flag = t.script_flag.get();
        if (!flag || !battle::Within(game_setting.spawn_area, t.spawn_area_index)) {
            continue;
        }
        if (const engine::GameObject* p = battle::At(game_setting.spawn_area, t.spawn_area_index).flag_point.get()) {
            flag->transform().set_position_and_rotation(p->transform().position(), p->transform().rotation());
        }
    }
}

// ---- the match start of a campaign battle or the arena --------------------------------

sc_siege* sc_game::PlaceDefence(int _slot, int _index, int _team) {
    ClassGSSiegeDefence& slot = game_setting.siege_defence[static_cast<std::size_t>(_slot)];
    const engine::GameObject* p = battle::Within(slot.point, _index) ? battle::At(slot.point, _index).get() : nullptr;
    if (!p) {
        engine::log("sc_game: castle defence slot " + std::to_string(_slot) + " has no point " +
                    std::to_string(_index) + "; nothing is placed");
        return nullptr;
    }
    sc_siege* made = CreateSiegeRes(_index, p->transform().position(), p->transform().euler_angles());
    if (made) {
        made->team = _team;
    }
    return made;
}

void sc_game::StartBattle() {
    const sc_fight_info* fight_info = script_fight_info.get();
    const sc_fight* fight = scrip_fight.get();
    if (fight_info) {
        level_info.landscape = fight_info->landscape;
    } else if (fight && fight->set_landscape >= 0) {
        level_info.landscape = fight->set_landscape;
    }
    for (std::size_t j = 0; j < game_setting.siege_defence.size(); ++j) {
        ClassGSSiegeDefence& slot = game_setting.siege_defence[j];
        if (slot.siege) {
            continue;
        }
        int kind = slot.siege_index;
        int side = fight ? fight->tactic_team : 0;
        if (fight_info) {
            // The campaign names each castle slot's engine; a slot it does not name has none.
            kind = battle::Within(fight_info->tower, static_cast<int>(j))
                       ? battle::At(fight_info->tower, static_cast<int>(j))
                       : 0;
            side = fight_info->team;
        }
        if (kind > 0) {
            slot.siege = engine::handle_of(PlaceDefence(static_cast<int>(j), kind, side));
        }
    }
    if (sc_arena* arena = script_arena.get()) {
        arena->StartBotGame();
    }
}
