// The unit window: side, soldier type, preview and play.
#include "battle/windows/win_units.h"

#include <algorithm>
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_body_screen.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "menu/sc_player_info.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory_custom.h"
#include "widgets/gui_label.h"
#include "widgets/gui_strips.h"
#include "widgets/gui_units.h"
#include "widgets/unit_stats_kit.h"
#include "widgets/window_widgets.h"

// Lets the player choose a side and a soldier type, and builds the soldier shown for that choice.
// Activate fills the team strip, balances the sides once and calls LoadUnits, which copies the
// side's types into the list and hands over to CreateUnit. CreateUnit makes the working copy that
// the stage, the bars and the skills are drawn from. on_update reacts to the strip, the list and
// the play button; Play passes the chosen entry to the game before asking it to spawn.
ENGINE_COMPONENT(win_units);

using window_kit::SetText;
using window_kit::Take;

namespace {

constexpr int kPlay = 3;                                // menu_button
constexpr int kLevel = 0, kDefence = 5;                 // window_level
constexpr int kSpectator = 92, kExperience = 129;       // gwn_other
constexpr int kTeamFull = 13;                           // gwn_help_simple
constexpr std::size_t kBowSlot = 5;                     // equipment slot of the bow

// Tested before each int index is cast and used; -1, the value for no choice, fails it.
template <class T>
bool Within(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size();
}

}  // namespace

// ---- lookups ------------------------------------------------------------------------------

int win_units::RaceWeapon(const sc_game& game, int _selection) {
    // Walks from the seat's side to its clan, then through the game mode, the roster row
    // current_unit and the entry _selection to the weapon ladder. Each index is checked before the
    // next step uses it.
    const sc_player_info* seat = game.player_info.get();
    const sc_info* info = game.script_info.get();
    auto refuse = [&](const std::string& what) {
        engine::log_once("win_units: the weapon race has no " + what + "; the type keeps its own weapon");
        return -1;
    };
    // A missing seat or catalogue gives -1 without a log line; only an index outside the data is
    // logged.
    if (!seat || !info) {
        return -1;
    }
    if (!Within(game.team, seat->team) || !Within(info->clan, game.team[static_cast<std::size_t>(seat->team)].clan)) {
        return refuse("clan for side " + std::to_string(seat->team));
    }
    const ClassClan& clan = info->clan[static_cast<std::size_t>(game.team[static_cast<std::size_t>(seat->team)].clan)];
    const int mode = static_cast<int>(game.game_mod);
    if (!Within(clan.game_mods.mod, mode)) {
        return refuse("roster for mode " + std::to_string(mode));
    }
    const ClassClanGameMod& roster = clan.game_mods.mod[static_cast<std::size_t>(mode)];
    if (!Within(roster.man, seat->current_unit)) {
        return refuse("roster row " + std::to_string(seat->current_unit));
    }
    const std::vector<ClassCGMMan>& row = roster.man[static_cast<std::size_t>(seat->current_unit)].man;
    if (!Within(row, _selection)) {
        return refuse("entry " + std::to_string(_selection));
    }
    const std::vector<int>& ladder = row[static_cast<std::size_t>(_selection)].weapon_race;
    if (!Within(ladder, seat->current_weapon)) {
        return refuse("rung " + std::to_string(seat->current_weapon));
    }
    // The seat's current_weapon is the rung: with a ladder of {12, 15, 20}, rung 1 gives 15 and
    // rung 3 is refused above.
    return ladder[static_cast<std::size_t>(seat->current_weapon)];
}

// ---- teams ---------------------------------------------------------------------------------

std::vector<int> win_units::CountTeams() {
    sc_game* g = Game();
    // One counter per team, all zero at first. Without a game the result is empty, so every team
    // number then counts as outside the list.
    std::vector<int> count(g ? g->team.size() : 0, 0);
    if (!g) {
        return count;
    }
    for (const engine::Handle<sc_player_info>& h : g->all_player_info) {
        const sc_player_info* seat = h.get();
        if (seat && Within(count, seat->team)) {
            ++count[static_cast<std::size_t>(seat->team)];
        }
    }
    return count;
}

bool win_units::CheckTeams(int _team) {
    const std::vector<int> count = CountTeams();
    if (!Within(count, _team)) {
        return true;  // the spectator cell
    }
    for (const int c : count) {
        // A lead of one is allowed. With 3 against 4 members the larger team is open, as 3 + 1 < 4
        // is false; with 3 against 5 it is closed, as 4 < 5. Comparing the team with itself never
        // refuses.
        if (c + 1 < count[static_cast<std::size_t>(_team)]) {
            return false;
        }
    }
    return true;
}

void win_units::ChoseTeam(int _team) {
    // Set before any check, so the automatic choice is made only once, even if there was no game
    // or no smaller team at that time.
    chosen = true;
    const std::vector<int> count = CountTeams();
    sc_game* g = Game();
    if (!g || !Within(count, _team)) {
        return;
    }
    for (std::size_t k = 0; k < count.size(); ++k) {
        // Takes the first team that is small enough, not the smallest. For counts {5, 3, 1} and
        // team 0, team 1 is chosen because 3 + 1 < 5. With {4, 3} nothing matches and the seat
        // stays where it is.
        if (count[k] + 1 < count[static_cast<std::size_t>(_team)]) {
            if (gui_inventory_clamp* strip = list_teams.get()) {
                strip->select_index = static_cast<int>(k);
            }
            g->SetTeam(static_cast<int>(k));
            return;
        }
    }
}

// ---- opening ---------------------------------------------------------------------------------

void win_units::Activate() {
    windows* w = Windows();
    sc_game* g = Game();
    sc_language* l = w ? w->language.get() : nullptr;
    ReleaseCursor();
    if (gui_units2* units = list.get(); units && w && !given_) {
        units->script_info = w->script_info;
        units->language = w->language;
        given_ = true;
    }
    if (l) {
        SetText(button_play, l->GetText(l->menu_button, kPlay));
        unit_stats_kit::Show(*l, unit, armor, label, {}, false);
    }
    if (gui_inventory_clamp* strip = list_teams.get(); strip && g) {
        // Rebuilt on each opening, since cells would otherwise pile up. Cell i must stay team i,
        // because on_update passes the cell number to SetTeam; the spectator cell is appended last
        // and so falls just outside the team range.
        strip->element.clear();
        for (std::size_t i = 0; i < g->team.size(); ++i) {
            gui_inventory_clamp::ClassEement cell;
            cell.text = g->team[i].team_name;
            cell.color = i < g->team_info.size() ? g->team_info[i].all_mod.color : engine::Color::white();
            strip->element.push_back(std::move(cell));
        }
        gui_inventory_clamp::ClassEement spectator;
        spectator.text = l ? l->GetText(l->gwn_other, kSpectator) : std::string();
        strip->element.push_back(std::move(spectator));
    }
    // Runs before the strip is matched to the seat, because SetTeam may move the player to another
    // side.
    if (!chosen) {
        ChoseTeam(0);
    }
    const sc_player_info* seat = g ? g->player_info.get() : nullptr;
    if (gui_inventory_clamp* strip = list_teams.get(); strip && seat) {
        // A seat without a listed team gets -1, which marks no cell. The old index is set along
        // with it, as on_update goes back to it when a move is refused; the cleared flag keeps
        // this from being handled as a player's choice.
        strip->select_index = seat->team >= 0 && g && seat->team < static_cast<int>(g->team.size()) ? seat->team : -1;
        strip->select_index_old = strip->select_index;
        strip->selected = false;
    }
    LoadUnits();
}

void win_units::LoadUnits() {
    sc_game* g = Game();
    const sc_player_info* seat = g ? g->player_info.get() : nullptr;
    // A spectator has no side to list, so the list and the preview stay as they are. With no seat
    // at all the side's types are still loaded.
    if (!g || (seat && seat->team < 0)) {
        return;
    }
    sc_info* info = g->script_info.get();
    if (gui_label* clan = label_clan.get()) {
        // Cleared first, so an unknown clan or an empty list does not leave the previous side's
        // name.
        clan->text.clear();
        if (!g->player_units.empty() && info && Within(info->clan, g->player_units[0].clan)) {
            clan->text = info->GetClanName(g->player_units[0].clan);
            window_kit::SetTextColor(label_clan, info->clan[static_cast<std::size_t>(g->player_units[0].clan)].color);
        }
    }
    if (gui_units2* units = list.get()) {
        units->Reset();
        units->unit = g->player_units;
        if (seat) {
            const bool known = Within(g->player_units, seat->current_type);
            if (!known && !g->player_units.empty()) {
                engine::log_once("win_units: the seat's soldier type " + std::to_string(seat->current_type) +
                                 " is not on the side's list; the first is chosen");
            }
            // Used as an index into player_units, so a type that does not fit there falls back to
            // entry 0.
            units->select_num = known ? seat->current_type : 0;
        }
    }
    if (sc_body_screen* stage = Stage()) {
        // The stage is switched on before CreateUnit puts the soldier on it.
        stage->Activate(true, 1, 0, 0, 0);
    }
    CreateUnit();
}

void win_units::CreateUnit() {
    gui_units2* units = list.get();
    sc_game* g = Game();
    sc_info* info = g ? g->script_info.get() : nullptr;
    if (!units || units->unit.empty() || !info) {
        return;
    }
    // Pulls a stray selection back into the list: with 4 entries, 9 becomes 3 and -1 becomes 0.
    // The empty list was turned away above, as std::clamp needs an upper bound that is not below
    // the lower one.
    units->select_num = std::clamp(units->select_num, 0, static_cast<int>(units->unit.size()) - 1);
    const ClassGlobalTypeUnit& entry = units->unit[static_cast<std::size_t>(units->select_num)];
    if (!Within(info->clan, entry.clan) || !Within(info->clan[static_cast<std::size_t>(entry.clan)].units, entry.type)) {
        engine::log_once("win_units: the side's list names a soldier type the catalogue lacks; nothing shown");
        return;
    }
    // A clone, because health and equipment are changed below and the catalogue entry is to stay
    // as it is.
    unit = info->clan[static_cast<std::size_t>(entry.clan)].units[static_cast<std::size_t>(entry.type)].Clone(true);
    if (unit.health <= 0) {
        info->SetHealthUnit(unit);  // the catalogue leaves it to the health skill, as the spawned soldier's is
    }
    if (g->game_mod == EnumGameMod::WeaponRace) {
        // Each slot keeps only its first value in this mode, so {5, 8} becomes {5}.
        for (ClassInt& slot : unit.armor) {
            if (slot.value.size() > 1) {
                slot.value.resize(1);
            }
        }
        const int weapon = g->player_info ? RaceWeapon(*g, units->select_num) : -1;
        // A weapon of -1 leaves the type's own equipment in place. The size test makes sure the
        // bow slot exists, which takes at least six slots.
        if (weapon >= 0 && unit.armor.size() > kBowSlot) {
            sc_game::PutRaceWeapon(unit, weapon);
        }
    }
    // From here on the copy is complete: the armour sums, the stage and the skills all read it, so
    // changes to health or weapon belong above this line. The object lives to the end of the
    // method and spans those calls.
    const PreviewDraws draws(engine().random());
    armor = info->CalculateArmor(unit, false, true);
    defence = info->CalculateArmor(unit, true);
    if (sc_body_screen* stage = Stage()) {
        stage->CreateUnit(unit, true, true, true, false, false, true, true, 0);
    }
    if (windows* w = Windows(); w && skills) {
        w->AddSkills(*skills, unit);
    }
}

// ---- the frame -----------------------------------------------------------------------------

void win_units::Bars() {
    windows* w = Windows();
    sc_language* l = w ? w->language.get() : nullptr;
    gui_units2* units = list.get();
    if (!l || !units || units->unit.empty()) {
        return;
    }
    SetText(label_level, std::to_string(unit.level) + " - " + l->GetText(l->window_level, kLevel));
    unit_stats_kit::Show(*l, unit, armor, label, bar, false);
    if (gui_bar* b = bar_defence.get()) {
        b->text = l->GetText(l->window_level, kDefence);
        b->count_0 = 500;
        // Takes armor, the sum without weapon and shield, and sets it against a fixed 500.
        b->count_1 = static_cast<float>(armor);
    }
    sc_game* g = Game();
    if (const sc_player_info* seat = g ? g->player_info.get() : nullptr) {
        if (gui_bar* b = bar_experience.get()) {
            b->text = l->GetText(l->gwn_other, kExperience);
            b->count_0 = static_cast<float>(seat->experience_max);
            b->count_1 = static_cast<float>(seat->experience);
        }
    }
}

void win_units::Play() {
    sc_game* g = Game();
    Close();
    gui_units2* units = list.get();
    const sc_player_info* seat = g ? g->player_info.get() : nullptr;
    // A spectator or a missing seat only closes the window; nobody is spawned.
    if (g && seat && seat->team >= 0) {
        if (units && Within(units->unit, units->select_num)) {
            const ClassGlobalTypeUnit& entry = units->unit[static_cast<std::size_t>(units->select_num)];
            // The choice is handed over before the spawn is requested, so the spawn can use it.
            g->SetPIUnit(entry.clan, entry.type, units->select_num);
            g->SpawnAndPlay(true);
        } else {
            engine::log_once("win_units: the side offers no soldier type; the player does not spawn");
        }
    }
    // Comes last, because entry refers into the list's own data and the selection is read from
    // there too.
    if (units) {
        units->Reset();
    }
}

void win_units::on_update() {
    sc_game* g = Game();
    // Drawn before the choices below are handled, so the texts and bars of a newly chosen soldier
    // appear one frame later.
    Bars();
    if (gui_units2* units = list.get(); units && units->selected) {
        units->selected = false;
        CreateUnit();
    }
    if (gui_inventory_clamp* strip = list_teams.get(); strip && strip->selected) {
        strip->selected = false;
        const int cell = strip->select_index;
        // Checked before SetTeam, so a refused move never reaches the game; the strip, which
        // already shows the new cell, is put back to the old one.
        if (CheckTeams(cell)) {
            if (g) {
                g->SetTeam(cell);
            }
            LoadUnits();
        } else {
            strip->select_index = strip->select_index_old;
            if (windows* w = Windows()) {
                sc_language* l = w->language.get();
                w->OpenHelpBox(l ? l->GetText(l->gwn_help_simple, kTeamFull) : std::string());
            }
        }
    }
    const bool standard_play =
        g && g->game_mod == EnumGameMod::Standard && g->round_condition == EnumRoundCondition::play;
    // In Standard mode the window plays by itself once the round is in play, with whichever entry
    // is selected then.
    if (Take(button_play) || standard_play) {
        Play();
        return;
    }
    ShowTimer(label_timer);
}
