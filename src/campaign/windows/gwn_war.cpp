// The war and peace windows.
#include "campaign/windows/gwn_war.h"

#include <algorithm>
#include <string>

#include "campaign/sc_global_game.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"

// Drives three linked windows: a list of clans to declare war on or make peace with, a
// confirmation, and a report of the outcome. The list fills `clan` by the player's relation to
// each clan, and its go button writes the chosen clan to `clan_1` on the window manager and the
// mode to `war` on the confirmation. The confirmation works out a price when it opens, and on yes
// passes the declaration or peace to sc_global_game. The report reads `clan_0`, `clan_1` and the
// reason from the same manager, so `clan_1` is shared state and must be set before the
// confirmation opens.
ENGINE_COMPONENT(gwn_war);
ENGINE_COMPONENT(gwn_war_peace);
ENGINE_COMPONENT(gwn_wp_aply);

using window_kit::SetText;
using window_kit::Take;

namespace {

// Positions in the sc_language lists named beside them; reordering such a list changes which text
// these windows show.
constexpr int kYes = 0, kBack = 2;                    // menu_button
constexpr int kDeclareWar = 1, kMakePeace = 2;        // gwn_king
constexpr int kYouPay = 25, kNoPeace = 46;            // gwn_other
constexpr int kReasonExpand = 0, kReasonConsent = 8;  // gwn_war_reason
constexpr int kReasonPaidOff = 9, kReasonPrefix = 12;
constexpr int kNoMoney = 0;  // gwn_help_simple

}  // namespace

// ---- the report -----------------------------------------------------------------------

void gwn_war::ShowClan(const engine::Handle<gui_label>& label, sc_info& info, int clan) {
    // A lookup that finds nothing leaves the label empty instead of indexing out of range.
    const ClassClan* c = map_lookups::At(info.clan, clan);
    if (!c) {
        log_.Log("gwn_war: no clan " + std::to_string(clan) + "; its name stays empty");
        SetText(label, "");
        return;
    }
    // The player's own state carries the name the player chose.
    SetText(label, c->index == 0 ? c->name : c->name_text);
    window_kit::SetTextColor(label, c->color);
}

void gwn_war::on_update() {
    auto [w, l, info, game] = window_kit::Find(*this);
    if (!w || !l || !info) {
        return;
    }
    SetText(button_back, l->GetText(l->menu_button, kBack));
    SetText(lab_0, l->GetText(l->gwn_war, w->war_index));
    ShowClan(lab_fra_0, *info, w->clan_0);
    ShowClan(lab_fra_1, *info, w->clan_1);
    // A ready-made reason text wins; the numbered reason is used only when that text is empty.
    const std::string reason =
        !w->war_reason_text.empty() ? w->war_reason_text : l->GetText(l->gwn_war_reason, w->war_reason);
    // The lead-in words sit in the same list as the reasons, at kReasonPrefix.
    SetText(lab_info, l->GetText(l->gwn_war_reason, kReasonPrefix) + " " + reason);
    if (Take(button_back)) {
        w->Close();
        if (sc_global_game* game = w->script_game.get()) {
            game->VisualSave();
        }
        // Every war and peace is kept once its report has been read.
        w->invoke("QuickSave", 0.1f);
    }
}

// ---- the list of clans ------------------------------------------------------------------

void gwn_war_peace::Activate() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_info* info = window_kit::InfoOf(script_info, w);
    if (!w || !info) {
        engine::log("gwn_war_peace: no window manager or campaign data; the list stays empty");
        return;
    }
    // Must be set before the list is filled: AddClans uses it both to skip the player's clan and
    // to look up relations.
    player_clan = window_kit::PlayerClan(*info, w->script_game.get());
    // War can be declared only on clans at peace with the player, and peace made only with those
    // at war, so the mode picks the opposite state.
    if (war) {
        AddFriendClan();
    } else {
        AddEnemyClan();
    }
}

void gwn_war_peace::AddFriendClan() {
    AddClans(EnumClanRespectType::Peace);
}

void gwn_war_peace::AddEnemyClan() {
    AddClans(EnumClanRespectType::War);
}

void gwn_war_peace::AddClans(EnumClanRespectType state) {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_info* info = window_kit::InfoOf(script_info, w);
    if (gui_list* names = list.get()) {
        // The widget and `clan` are emptied together and before the early return, so old rows
        // can't be chosen when the data is missing.
        names->Reset();
    }
    clan.clear();
    if (!w || !info) {
        return;
    }
    for (int k : info->current_mod.all_clans) {
        const ClassClan* c = map_lookups::At(info->clan, k);
        if (!c) {
            log_.Log("gwn_war_peace: the setting lists clan " + std::to_string(k) + ", which does not exist");
            continue;
        }
        // The player's own state is no party to its wars.
        if (k == player_clan || !window_kit::HasState(*info, k, player_clan, state)) {
            continue;
        }
        // Row n of the widget must stand for `clan[n]`, so skipped clans enter neither. With
        // all_clans 0, 3, 5, player 0, clan 3 at war and clan 5 at peace, the peace list is just
        // clan 5 at row 0.
        if (gui_list* names = list.get()) {
            names->names.push_back(c->name_text);
            names->colors.push_back(c->color);
        }
        clan.push_back(k);
    }
    w->SelectList(0, 0);
}

void gwn_war_peace::on_update() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_language* l = window_kit::LanguageOf(language, w);
    if (!w || !l) {
        return;
    }
    SetText(button_back, l->GetText(l->menu_button, kBack));
    SetText(button_go, l->GetText(l->gwn_king, war ? kDeclareWar : kMakePeace));
    if (Take(button_back)) {
        w->Back();
        return;
    }
    if (!Take(button_go)) {
        return;
    }
    // The selected row is translated to a clan index through `clan`; an empty list or a row
    // outside it gives none.
    const int* chosen = map_lookups::At(clan, w->list_index_0);
    if (!chosen) {
        return;  // nothing listed
    }
    // Written before the window is activated, because gwn_wp_aply::Activate reads both this and
    // `war` to set its button and price.
    w->clan_1 = *chosen;
    if (gwn_wp_aply* question = window_kit::Script<gwn_wp_aply>(*w, EnumGWN::war_peace_aply)) {
        question->war = war;
        w->ActivateWindow(true, Gwn(EnumGWN::war_peace_aply), true);
    }
}

// ---- the confirmation -------------------------------------------------------------------

int gwn_wp_aply::PeacePrice(int buildings, int money) {
    if (buildings < kPaidBuildings) {
        return 0;
    }
    // A third of the player's money, rounded down, then held between kPeaceMin and kPeaceMax: 1000
    // gives 333 before the limits. The lower limit can exceed what the player owns, which Ok
    // catches.
    return window_kit::Clamped(static_cast<std::int64_t>(money) / 3, kPeaceMin, kPeaceMax);
}

ClassClan* gwn_wp_aply::Other(sc_info& info, global_windows& w) {
    ClassClan* c = map_lookups::At(info.clan, w.clan_1);
    if (!c) {
        log_.Log("gwn_wp_aply: no clan " + std::to_string(w.clan_1) + "; nothing to confirm");
    }
    return c;
}

void gwn_wp_aply::Activate() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_info* info = window_kit::InfoOf(script_info, w);
    // Cleared on each opening, since 0 means free peace to both on_update and Ok and an earlier
    // price must not linger.
    money = 0;
    window_kit::Show(lab_money, false);
    if (!w || !info) {
        window_kit::Enable(button_ok, false);
        return;
    }
    player_clan = window_kit::PlayerClan(*info, window_kit::GameOf(script_game, w));
    const ClassClan* other = Other(*info, *w);
    if (!other) {
        window_kit::Enable(button_ok, false);
        return;
    }
    if (war) {
        window_kit::Enable(button_ok, true);
        return;
    }
    // A clan agrees to peace only once its war_time is 0; until then the yes button stays
    // disabled.
    const bool willing = other->war_time == 0;
    window_kit::Enable(button_ok, willing);
    if (willing) {
        // The building count is the other clan's, the money the player's. The price is fixed here,
        // so Ok charges the amount that was displayed.
        money = PeacePrice(static_cast<int>(other->building.size()), info->money);
        window_kit::Show(lab_money, money != 0);
    }
}

void gwn_wp_aply::on_update() {
    auto [w, l, info, game] = window_kit::Find(*this);
    if (!w || !l || !info) {
        return;
    }
    SetText(button_back, l->GetText(l->menu_button, kBack));
    SetText(button_ok, l->GetText(l->menu_button, kYes));
    SetText(lab_money, std::to_string(money));
    const ClassClan* other = Other(*info, *w);
    std::string question;
    // The order matters: a declaration ignores price and war_time, and a clan's refusal comes
    // before any offer to pay.
    if (war) {
        question = l->GetText(l->gwn_king, kDeclareWar) + "?";
    } else if (other && other->war_time > 0) {
        question = other->name_text + l->GetText(l->gwn_other, kNoPeace);
    } else if (money != 0) {
        question = l->GetText(l->gwn_other, kYouPay) + " " + l->GetText(l->gwn_king, kMakePeace) + "?";
    } else {
        question = l->GetText(l->gwn_king, kMakePeace) + "?";
    }
    SetText(label, question);
    if (Take(button_back)) {
        w->Back();
    } else if (Take(button_ok)) {
        Ok(*w, *info, *l);
    }
}

void gwn_wp_aply::Ok(global_windows& w, sc_info& info, sc_language& l) {
    // Done ahead of the checks, so the early returns below leave the confirmation too.
    w.ActivateWindow(false, 0, true);
    sc_global_game* game = window_kit::GameOf(script_game, &w);
    ClassClan* other = Other(info, w);
    if (!game || !other) {
        return;
    }
    const int k = w.clan_1;
    if (war) {
        // A declaration on one's own state, or on a clan already at war, declares
        // nothing; it must not cost respect either.
        const ClassClanRespect* r = window_kit::Relation(info, player_clan, k);
        // A missing relation is refused like an existing war.
        if (k == player_clan || !r || r->state == EnumClanRespectType::War) {
            engine::log("gwn_wp_aply: no war to declare on clan " + std::to_string(k));
            return;
        }
        game->AddRespect(kWarRespect);
        game->DeclareWarSingle(player_clan, k, true, kReasonExpand, "");
        return;
    }
    // Tested again at the press, as war_time may differ from its value when the window opened.
    if (other->war_time != 0) {
        return;
    }
    // Peace is paid for only while there is a war to end.
    if (!window_kit::HasState(info, player_clan, k, EnumClanRespectType::War)) {
        engine::log("gwn_wp_aply: clan " + std::to_string(k) + " is not at war; no peace to make");
        return;
    }
    // Free peace skips the money check and leaves respect alone.
    if (money == 0) {
        game->MakesPeaceSingle(player_clan, k, kReasonConsent, "");
        return;
    }
    // The player's money may have changed since the price was set. Checking before AddRespect and
    // AddMoney means a refusal changes neither.
    if (!info.CheckMoney(money)) {
        w.Help(kNoMoney);
        return;
    }
    // If the player's clan can't be found, payment and peace still go ahead, with no name in the
    // reason.
    const ClassClan* mine = map_lookups::At(info.clan, player_clan);
    const std::string payer = mine ? mine->name_text : std::string();
    game->AddRespect(kPeaceRespect);
    game->AddMoney(-money, true);
    game->MakesPeaceSingle(player_clan, k, 0, payer + " " + l.GetText(l.gwn_war_reason, kReasonPaidOff));
}
