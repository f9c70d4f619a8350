// The clan army orders, the go-to-castle window and the defence prompt.
#include "campaign/windows/gwn_army.h"

#include <algorithm>
#include <string>

#include "campaign/sc_clan_ai.h"
#include "campaign/sc_global_bot.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_variants.h"
#include "widgets/gui_clan_towns.h"
#include "widgets/gui_label.h"

// Turns presses in three windows into orders for lords and armies on the campaign map. The two
// windows with castle lists share one path: activation finds the player's clan and fills the list
// for the current mode, and a press resolves the selected row to a live map object just before the
// order goes out. One of them orders through the clan's AI, the other through the bot of the
// single lord met. The defence prompt has no list; it brings the player's army out of its building
// and, if the player chose to defend, has it meet the attacker.
ENGINE_COMPONENT(gwn_army);
ENGINE_COMPONENT(gwn_gocastle);
ENGINE_COMPONENT(gwn_defence_town);

using window_kit::SetText;
using window_kit::Take;

namespace {

constexpr int kBack = 2;  // menu_button
// gwn_army
constexpr int kAttack = 0, kMeetHere = 1, kAttackCastle = 2, kEnemyCastles = 3, kLords = 4, kInfo = 5,
              kDefendCastle = 6, kYourCastles = 7, kLeadership = 8;
constexpr int kGo = 6, kBesieged = 23, kDefend = 24;  // gwn_other

}  // namespace

// ---- the castle lists -------------------------------------------------------------------

void CastleLists::Fill(const engine::Handle<gui_clan_towns>& towns, global_windows* w, sc_info* info,
                       int player_clan, bool attack) {
    // Fill is static and has no window object to keep a log in, so both castle windows share this
    // one.
    static window_kit::Once log;
    gui_clan_towns* list = towns.get();
    if (list && info) {
        list->Reset();
        if (!attack) {
            if (const ClassClan* mine = map_lookups::At(info->clan, player_clan)) {
                list->clan.push_back(*mine);
            }
        } else {
            for (int k : info->current_mod.clans) {
                const ClassClan* c = map_lookups::At(info->clan, k);
                if (!c) {
                    log.Log("castle list: the setting lists clan " + std::to_string(k) +
                            ", which does not exist");
                } else if (!c->building.empty() &&
                           window_kit::HasState(*info, k, player_clan, EnumClanRespectType::War)) {
                    // Reached only by a clan that owns a building and is at war with the player;
                    // an enemy without buildings would give a row with nothing to choose.
                    list->clan.push_back(*c);
                }
            }
        }
    }
    if (w) {
        // Runs even when nothing could be filled, so the selection goes back to row 0 and does not
        // keep an index from the previous mode's list.
        w->SelectList(0, 0);
    }
}

// Refreshes the copies by clan index first, because SelectedBuilding reads them. If a copy holds
// buildings 4 and 9 and the clan has since lost 9, the copy is cut to 4 before the selection is
// resolved.
sc_global_unit* CastleLists::Chosen(gui_clan_towns& list, sc_info& info, sc_global_game& game) {
    // The list holds copies: a building taken since it was filled must not be chosen.
    for (ClassClan& copy : list.clan) {
        if (const ClassClan* now = map_lookups::At(info.clan, copy.index)) {
            copy.building = now->building;
        }
    }
    const int b = list.SelectedBuilding();
    // The selection is an index into the campaign's units. One that matches no unit gives null
    // here, and so does a handle whose object is gone, so callers must test the result.
    const engine::Handle<sc_global_unit>* h = map_lookups::At(game.unit, b);
    return h ? h->get() : nullptr;
}

// ---- the orders to the state's lords ----------------------------------------------------

void gwn_army::Activate() {
    CastleLists::Activate(*this);
}

// Changes the rows only. The attack flag belongs to the caller, which must set it to match, or the
// captions and the kind of order would disagree with the list.
void gwn_army::AddEnemy() {
    CastleLists::Refill(*this, true);
}

void gwn_army::AddCastles() {
    CastleLists::Refill(*this, false);
}

// Relies on player_clan having been set by Activate. Null means the order has to be dropped, and
// each caller tests for it.
sc_clan_ai* gwn_army::ClanAi(sc_info& info) {
    const ClassClan* c = map_lookups::At(info.clan, player_clan);
    sc_clan_ai* ai = c ? c->clan_ai.get() : nullptr;
    if (!ai) {
        log_.Log("gwn_army: clan " + std::to_string(player_clan) + " has no clan AI; the order goes nowhere");
    }
    return ai;
}

void gwn_army::on_update() {
    auto [w, l, info, game] = window_kit::Find(*this);
    if (!w || !l || !info || !game) {
        return;
    }
    SetText(button_back, l->GetText(l->menu_button, kBack));
    SetText(button_here, l->GetText(l->gwn_army, kMeetHere));
    SetText(button_attack, l->GetText(l->gwn_army, kAttack));
    SetText(button_ac, l->GetText(l->gwn_army, kAttack));
    SetText(button_dc, l->GetText(l->gwn_other, kDefend));
    SetText(label_count, l->GetText(l->gwn_army, kLords));
    SetText(lab_info, l->GetText(l->gwn_army, kInfo));
    SetText(lab_info2, l->GetText(l->gwn_army, kLeadership));
    if (gui_slider* s = slider_count.get()) {
        // Leadership is what lets more lords be sent.
        s->value = std::clamp(s->value, 0, std::max(0, info->GetSkill(EnumSkill::Лидерство)));
    }
    // Only the button of the mode not in force is looked at, so pressing the current mode's button
    // does not refill the list and lose the selection.
    if (attack && Take(button_dc)) {
        attack = false;
        AddCastles();
    } else if (!attack && Take(button_ac)) {
        attack = true;
        AddEnemy();
    }
    // These captions follow the mode switch above, so they match the new rows within the same
    // update.
    SetText(button_attack_castle, l->GetText(l->gwn_army, attack ? kAttackCastle : kDefendCastle));
    SetText(list, l->GetText(l->gwn_army, attack ? kEnemyCastles : kYourCastles));
    if (gui_button_active* ac = button_ac.get()) {
        ac->pressed = attack;
    }
    if (gui_button_active* dc = button_dc.get()) {
        dc->pressed = !attack;
    }
    Orders(*w, *info, *game);
}

// Handles at most one press per call. The lord count is read up front, and the windows are closed
// before the order is given.
void gwn_army::Orders(global_windows& w, sc_info& info, sc_global_game& game) {
    const gui_slider* s = slider_count.get();
    const int lords = s ? s->value : 0;
    if (Take(button_back)) {
        w.Back();
    } else if (Take(button_here)) {
        w.Close();
        sc_global_unit* army = game.script_unit.get();
        sc_clan_ai* ai = ClanAi(info);
        if (ai && army) {
            // This order names a place and no building: the spot where the player's army stands at
            // this moment.
            ai->Attack(false, map_lookups::Position(*army), sc_global_move::EnumDoing::attack, lords, nullptr,
                       true, 0);
        }
    } else if (Take(button_attack)) {
        w.Close();
        if (sc_clan_ai* ai = ClanAi(info)) {
            // Carries neither a target nor the lord count from the slider.
            ai->TargetAttacked(nullptr);
        }
    } else if (Take(button_attack_castle)) {
        w.Close();
        gui_clan_towns* l = list.get();
        sc_global_unit* building = l ? CastleLists::Chosen(*l, info, game) : nullptr;
        // The AI is looked up only once a building is found, so an empty choice does not log a
        // missing clan AI.
        sc_clan_ai* ai = building ? ClanAi(info) : nullptr;
        if (ai) {
            const auto doing =
                attack ? sc_global_move::EnumDoing::attack : sc_global_move::EnumDoing::defence;
            // The building is the target here, so the position is left at zero.
            ai->Attack(false, {0, 0, 0}, doing, lords, building, true, 0);
        }
    }
}

// ---- one lord to a castle ---------------------------------------------------------------

void gwn_gocastle::Activate() {
    CastleLists::Activate(*this);
}

void gwn_gocastle::AddEnemy() {
    CastleLists::Refill(*this, true);
}

void gwn_gocastle::AddCastles() {
    CastleLists::Refill(*this, false);
}

void gwn_gocastle::on_update() {
    auto [w, l, info, game] = window_kit::Find(*this);
    if (!w || !l || !info || !game) {
        return;
    }
    SetText(button_back, l->GetText(l->menu_button, kBack));
    SetText(button_go, l->GetText(l->gwn_other, kGo));
    SetText(list, l->GetText(l->gwn_army, attack ? kEnemyCastles : kYourCastles));
    if (Take(button_back)) {
        w->Back();
        return;
    }
    if (!Take(button_go)) {
        return;
    }
    gui_clan_towns* towns = list.get();
    sc_global_unit* building = towns ? CastleLists::Chosen(*towns, *info, *game) : nullptr;
    // The lord must have both a move component and a bot; if either link is missing, bot stays
    // null and nobody is sent.
    sc_global_unit* lord = w->global_unit_1.get();
    sc_global_move* move = lord ? map_lookups::MoveOf(*lord) : nullptr;
    sc_global_bot* bot = move ? move->script_bot.get() : nullptr;
    if (building && bot) {
        bot->GoToBuild(building->index);
    } else {
        log_.Log("gwn_gocastle: no building chosen or no computer-run lord met; nobody sent");
    }
    // The window goes back whether or not a lord was sent.
    w->Back();
}

// ---- the defence prompt -----------------------------------------------------------------

sc_global_unit* gwn_defence_town::Leave(global_windows& w) {
    w.Close();
    sc_global_unit* army = w.global_unit_0.get();
    if (!army) {
        // The encounter that brought the army here may be long gone; it is still the player's army.
        sc_global_game* game = w.script_game.get();
        army = game ? game->script_unit.get() : nullptr;
    }
    sc_global_move* move = army ? map_lookups::MoveOf(*army) : nullptr;
    if (!move) {
        engine::log("gwn_defence_town: no player's army to bring out");
        // The army is returned even though it could not be brought out, so the caller can still go
        // on to the fight.
        return army;
    }
    // The typed target is preferred; failing that, the unit component of the plain target object
    // is used. Both may be absent, and Hide is then called with a null building.
    sc_global_unit* building = move->script_target.get();
    if (!building) {
        engine::GameObject* target = move->target.get();
        building = target ? target->get_component<sc_global_unit>() : nullptr;
    }
    move->Hide(false, building);
    return army;
}

void gwn_defence_town::on_update() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_language* l = window_kit::LanguageOf(language, w);
    if (!w || !l) {
        return;
    }
    SetText(button_back, l->GetText(l->menu_button, kBack));
    SetText(button_defend, l->GetText(l->gwn_other, kDefend));
    SetText(label, l->GetText(l->gwn_other, kBesieged));
    if (Take(button_back)) {
        // Going back also brings the army out; it only skips the meeting with the attacker.
        Leave(*w);
    } else if (Take(button_defend)) {
        // The attacker is noted before Leave closes the windows.
        sc_global_unit* attacker = w->global_unit_1.get();
        sc_global_unit* army = Leave(*w);
        sc_global_game* game = w->script_game.get();
        if (army && attacker && game) {
            game->HitUnit(*army, *attacker, true);
        } else {
            engine::log("gwn_defence_town: no attacker to meet");
        }
    }
}
