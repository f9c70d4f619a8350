// The king's menu, diplomacy, respect payments and the clan overviews.
#include "campaign/windows/gwn_king.h"

#include <algorithm>
#include <string>

#include "campaign/sc_global_game.h"
#include "campaign/windows/gwn_war.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"
#include "widgets/gui_list2.h"

ENGINE_COMPONENT(gwn_king);
ENGINE_COMPONENT(gwn_diplomacy);
ENGINE_COMPONENT(gwn_respect_clans_menu);
ENGINE_COMPONENT(gwn_clans);
ENGINE_COMPONENT(gwn_respect_clans);

using window_kit::Enable;
using window_kit::SetText;
using window_kit::Take;

namespace {

// The numbers from here down to kWarlordMenu are row indexes handed to GetText together with the
// table named beside each group, so they have to follow the order of the language tables.
constexpr int kBack = 2;  // menu_button
// gwn_king
constexpr int kArmy = 0, kDeclareWar = 1, kMakePeace = 2, kGiveUpThrone = 3, kGiveUpPost = 4, kBecomeKing = 5,
              kDiplomacy = 6, kTribute = 7, kRelations = 8;
// gwn_other
constexpr int kAtWarWith = 28, kPayOut = 60, kPaymentSize = 61, kPaymentAmount = 62, kKingMenu = 99,
              kWarlordMenu = 100;
// gwn_help and the confirmations they ask for
constexpr int kNeedFame = 7, kNeedRespect = 8, kNeedThrone = 9, kAskKing = 10, kAskAbdicate = 12,
              kAskLeavePost = 21;
// Each apply code goes with one question: kAskKing with kApplyKing, kAskAbdicate with
// kApplyAbdicate, kAskLeavePost with kApplyLeavePost. They are written to the manager as a pair
// before the help window opens.
constexpr int kApplyKing = 4, kApplyAbdicate = 5, kApplyLeavePost = 7;
constexpr int kNoMoney = 0;  // gwn_help_simple
// Values of the army's king field; any other value, or no army, makes the king's menu close
// itself.
constexpr int kKing = 1, kWarlord = 2;
constexpr int kRespectFull = 100;

// The row carries the clan's own index, and ChosenClan looks the clan up by that. A list may
// therefore be filtered or reordered without breaking the choice.
ClassGUIList Row(const ClassClan& c, const std::string& name) {
    ClassGUIList row;
    row.name = name;
    row._color = c.color;
    row.index = c.index;
    return row;
}

// The clan of the list's chosen row, or none.
const ClassClan* ChosenClan(sc_info& info, gui_list_box* list) {
    // An empty list has to leave here: the clamp below would get an upper bound of -1, under its
    // lower bound, and there would be no element to read.
    if (!list || list->element.empty()) {
        return nullptr;
    }
    // A selection outside the list falls to the nearest row: with three rows, 7 gives row 2 and -1
    // gives row 0.
    const int row = std::clamp(list->select_num, 0, static_cast<int>(list->element.size()) - 1);
    return map_lookups::At(info.clan, list->element[static_cast<std::size_t>(row)].index);
}

// Every clan of the campaign into the list, named as `name_of` says.
template <class Name>
void ListAllClans(sc_info& info, gui_list_box* list, window_kit::Once& log, const char* who, Name name_of) {
    if (!list) {
        return;
    }
    list->Reset();
    for (int k : info.current_mod.all_clans) {
        if (const ClassClan* c = map_lookups::At(info.clan, k)) {
            list->element.push_back(Row(*c, name_of(*c)));
        } else {
            // A clan the setting names but the map lacks is logged and left out; the rest of the
            // list is still filled.
            log.Log(std::string(who) + ": the setting lists clan " + std::to_string(k) +
                    ", which does not exist");
        }
    }
}

// A clan overview's second list starts again for the chosen clan, and the tap that
// asked for it is taken; returns the chosen clan, or none.
template <class Window, class List>
const ClassClan* Reload(Window& s, List* second) {
    const window_kit::Context c = window_kit::Find(s);
    // Emptied before anything is looked up, so the rows of the previous clan go even when no clan
    // can be chosen now.
    if (second) {
        second->Reset();
    }
    if (c.w) {
        // The flag lives on the shared manager and on_update reloads for as long as it is set.
        // Without this the second list would be rebuilt on every update.
        c.w->select_list_0 = false;
    }
    return c.info ? ChosenClan(*c.info, s.list_0.get()) : nullptr;
}

}  // namespace

// ---- the king's menu --------------------------------------------------------------------

int gwn_king::ThroneNeed(int lords) {
    // Multiplied in 64 bits so that a large count cannot overflow before the result is limited to
    // kRightMax. No lords means a need of 0.
    return window_kit::Clamped(static_cast<std::int64_t>(kLordRight) * lords, 0, kRightMax);
}

// The army's title decides which buttons work, which heading on_update writes and which portrait
// is shown. A king may abdicate and use diplomacy; a warlord may leave the post or try to become
// king.
void gwn_king::Activate() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_info* info = window_kit::InfoOf(script_info, w);
    if (!w || !info) {
        return;
    }
    const ClassGlobalMapUnit* army = window_kit::PlayerArmy(*info, w->script_game.get());
    const int title = army ? army->king : 0;
    ResourcesTexture* portrait = nullptr;
    if (title == kWarlord) {
        engine::log("warlord");
        Enable(button_throne, false);
        Enable(button_diplomacy, false);
        Enable(button_king, true);
        Enable(button_warlord, true);
        title_text_ = kWarlordMenu;
        portrait = &texture_warlord;
    } else if (title == kKing) {
        engine::log("king");
        Enable(button_throne, true);
        Enable(button_diplomacy, true);
        Enable(button_king, false);
        Enable(button_warlord, false);
        title_text_ = kKingMenu;
        portrait = &texture_king;
    } else {
        w->Close();
        // Leaving here also protects the portrait code below, which uses the pointer unchecked and
        // relies on one of the two titles having set it.
        return;
    }
    if (gui_label* foto = label_foto.get()) {
        // When no texture comes back, the label keeps the picture it had.
        if (engine::TextureAsset* t = portrait->LoadAsync().get()) {
            foto->texture = t->texture();
        }
    }
}

void gwn_king::on_update() {
    auto [w, l, info, game] = window_kit::Find(*this);
    if (!w || !l || !info) {
        return;
    }
    SetText(button_back, l->GetText(l->menu_button, kBack));
    SetText(button_army, l->GetText(l->gwn_king, kArmy));
    SetText(button_throne, l->GetText(l->gwn_king, kGiveUpThrone));
    SetText(button_warlord, l->GetText(l->gwn_king, kGiveUpPost));
    SetText(button_king, l->GetText(l->gwn_king, kBecomeKing));
    SetText(button_diplomacy, l->GetText(l->gwn_king, kDiplomacy));
    // A negative heading index means none has been picked, and the label is left alone.
    if (title_text_ >= 0) {
        SetText(label_name, l->GetText(l->gwn_other, title_text_));
    }
    // One chain, so at most one button is acted on in an update.
    if (Take(button_back)) {
        w->Close();
    } else if (Take(button_army)) {
        w->OpenWindow(EnumGWN::army, true);
    } else if (Take(button_throne)) {
        w->help_index = kAskAbdicate;
        w->apply_index = kApplyAbdicate;
        w->OpenWindow(EnumGWN::help, true);
    } else if (Take(button_warlord)) {
        w->help_index = kAskLeavePost;
        w->apply_index = kApplyLeavePost;
        w->OpenWindow(EnumGWN::help, true);
    } else if (Take(button_diplomacy)) {
        w->OpenWindow(EnumGWN::menu_diplomacy, true);
    } else if (Take(button_king)) {
        BecomeKing(*w, *info);
    }
}

// Checks fame, then respect, then the claim to the throne, and reports only the first that falls
// short: with both fame and respect too low, the player reads about fame alone. Nothing is granted
// here; passing all three only opens the confirmation.
void gwn_king::BecomeKing(global_windows& w, sc_info& info) {
    w.Close();
    const ClassGlobalMapUnit* army = window_kit::PlayerArmy(info, w.script_game.get());
    const ClassClan* state = army ? map_lookups::At(info.clan, army->clan) : nullptr;
    // The need grows with the number of units in the player's clan. Without an army or a clan the
    // count is 0, and so is the need.
    const int need = ThroneNeed(state ? static_cast<int>(state->unit.size()) : 0);
    auto refuse = [&w](int help, int number) {
        w.help_index = help;
        w.help_text_1 = " " + std::to_string(number);
        w.OpenWindow(EnumGWN::help1, true);
    };
    if (info.fame < info.info_king_fame) {
        refuse(kNeedFame, info.info_king_fame);
    } else if (info.respect < info.info_king_respect) {
        refuse(kNeedRespect, info.info_king_respect);
    } else if (info.throne >= need) {
        w.help_index = kAskKing;
        w.apply_index = kApplyKing;
        w.OpenWindow(EnumGWN::help, true);
    } else {
        refuse(kNeedThrone, need);
    }
}

// ---- diplomacy --------------------------------------------------------------------------

void gwn_diplomacy::on_update() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_language* l = window_kit::LanguageOf(language, w);
    if (!w || !l) {
        return;
    }
    SetText(button_back, l->GetText(l->menu_button, kBack));
    SetText(button_war, l->GetText(l->gwn_king, kDeclareWar));
    SetText(button_peace, l->GetText(l->gwn_king, kMakePeace));
    SetText(button_tribute, l->GetText(l->gwn_king, kTribute));
    SetText(button_respect, l->GetText(l->gwn_king, kRelations));
    // One window serves both war and peace, so its flag is set before it is opened. If its script
    // is not found, nothing opens.
    auto war_peace = [w](bool war) {
        if (gwn_war_peace* list = window_kit::Script<gwn_war_peace>(*w, EnumGWN::war_peace)) {
            list->war = war;
            w->OpenWindow(EnumGWN::war_peace, true);
        }
    };
    if (Take(button_back)) {
        w->Back();
    } else if (Take(button_war)) {
        war_peace(true);
    } else if (Take(button_peace)) {
        war_peace(false);
    } else if (Take(button_tribute)) {
        w->OpenWindow(EnumGWN::tribute, true);
    } else if (Take(button_respect)) {
        w->OpenWindow(EnumGWN::respect_clan_menu, true);
    }
}

// ---- respect payments -------------------------------------------------------------------

void gwn_respect_clans_menu::Activate() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_info* info = window_kit::InfoOf(script_info, w);
    gui_list_box* list = list_0.get();
    // Cleared ahead of the early return, so a clan picked on an earlier visit cannot be paid when
    // this list could not be filled.
    current_clan = -1;
    if (list) {
        list->Reset();
    }
    if (!w || !info || !list) {
        return;
    }
    const int player = window_kit::PlayerClan(*info, window_kit::GameOf(script_game, w));
    for (int k : info->current_mod.clans) {
        const ClassClan* c = map_lookups::At(info->clan, k);
        // Only clans at peace with the player are offered, and the player's own clan is skipped.
        if (c && k != player && window_kit::HasState(*info, k, player, EnumClanRespectType::Peace)) {
            list->element.push_back(Row(*c, c->name_text));
        }
    }
    // Makes a row current without waiting for a tap. With an empty list current_clan stays -1, and
    // on_update then finds no relation and pays nobody.
    ChooseRow();
}

void gwn_respect_clans_menu::ChooseRow() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_info* info = window_kit::InfoOf(script_info, w);
    const ClassClan* c = info ? ChosenClan(*info, list_0.get()) : nullptr;
    current_clan = c ? c->index : -1;
}

void gwn_respect_clans_menu::on_update() {
    auto [w, l, info, game] = window_kit::Find(*this);
    if (!w || !l || !info || !game) {
        return;
    }
    SetText(button_back, l->GetText(l->menu_button, kBack));
    SetText(button_pay, l->GetText(l->gwn_other, kPayOut));
    SetText(lab_pay, l->GetText(l->gwn_other, kPaymentSize));
    SetText(lab_money2, l->GetText(l->gwn_other, kPaymentAmount));
    const gui_slider* slider = slider_money.get();
    // The slider counts in steps of kThousand; a missing slider or a negative value counts as 0.
    const int thousands = slider ? std::max(0, slider->value) : 0;
    SetText(lab_money, std::to_string(static_cast<std::int64_t>(thousands) * kThousand));
    const int player = window_kit::PlayerClan(*info, game);
    const ClassClanRespect* r =
        current_clan >= 0 ? window_kit::Relation(*info, player, current_clan) : nullptr;
    if (r) {
        if (gui_bar* bar = bar_respect.get()) {
            // Both comparisons are strict, so a respect of exactly plus or minus kBarBand is
            // yellow.
            bar->_color = r->respect < -gui_list_bar::kBarBand  ? engine::Color::red()
                          : r->respect > gui_list_bar::kBarBand ? engine::Color::green()
                                                                : engine::Color::yellow();
            // Respect is moved up by 100 to fit a bar running from 0 to 200: -40 fills 60 of 200,
            // while the text still reads -40.
            bar->count_0 = 200;
            bar->count_1 = static_cast<float>(r->respect + 100);
            bar->text = std::to_string(r->respect);
        }
    }
    // Take stands first so that a press made with no relation is used up, instead of waiting and
    // paying once a clan is chosen.
    if (Take(button_pay) && r) {
        Pay(*w, *info, *game, r->respect);
    }
    if (Take(button_back)) {
        w->Back();
        return;
    }
    // Handled after the payment, so a press and a tap in the same update pay the clan whose
    // respect was on show, not the newly tapped one.
    if (gui_list_box* list = list_0.get(); list && list->select) {
        ChooseRow();
        list->select = false;
    }
}

// Both refusals, too little money and respect already full, come before any change, so a refused
// payment costs nothing.
void gwn_respect_clans_menu::Pay(global_windows& w, sc_info& info, sc_global_game& game, int respect) {
    const gui_slider* slider = slider_money.get();
    const int v = slider ? std::max(0, slider->value) : 0;
    const int price = window_kit::Clamped(static_cast<std::int64_t>(v) * kThousand);
    if (!info.CheckMoney(price)) {
        w.Help(kNoMoney);
        return;
    }
    // A clan that could not think better of the player takes nothing.
    if (respect >= kRespectFull) {
        return;
    }
    const int player = window_kit::PlayerClan(info, &game);
    // The gain is drawn at random between 70 percent of the slider value, rounded down, and the
    // value itself: a slider at 5 gives bounds of 3 and 5.
    const int gain = engine().random().range(static_cast<int>(v * 0.7), v);
    // A single payment adds no more than kRespectSpan, however far the slider goes.
    game.AddClanRespect(player, current_clan, std::min(gain, window_kit::kRespectSpan));
    game.AddMoney(-price, true);
}

// ---- the clans and their wars -----------------------------------------------------------

void gwn_clans::on_start() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    if (sc_language* l = window_kit::LanguageOf(language, w)) {
        SetText(button_back, l->GetText(l->menu_button, kBack));
    }
}

void gwn_clans::Activate() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_info* info = window_kit::InfoOf(script_info, w);
    // Emptied before the check on info, so old rows do not outlive a failed activation.
    if (gui_list_box* enemies = list_1.get()) {
        enemies->Reset();
    }
    if (!info) {
        return;
    }
    ListAllClans(*info, list_0.get(), log_, "gwn_clans", [](const ClassClan& c) { return c.name_text; });
    // Fills the second list for the row that counts as chosen from the start, and clears any
    // waiting tap.
    LoadEnemies();
}

void gwn_clans::LoadEnemies() {
    sc_info* info = window_kit::Find(*this).info;
    gui_list_box* enemies = list_1.get();
    const ClassClan* chosen = Reload(*this, enemies);
    // A chosen clan also proves that info was found, since Reload obtains it the same way; the
    // loop below uses it without a check of its own.
    if (!chosen || !enemies) {
        return;
    }
    for (int k : info->current_mod.all_clans) {
        const ClassClan* c = map_lookups::At(info->clan, k);
        // War is looked up from the chosen clan's side, whichever clan that is, not from the
        // player's.
        if (c && window_kit::HasState(*info, chosen->index, k, EnumClanRespectType::War)) {
            enemies->element.push_back(Row(*c, c->name_text));
        }
    }
}

void gwn_clans::on_update() {
    auto [w, l, info, game] = window_kit::Find(*this);
    if (!w || !l || !info) {
        return;
    }
    // Read again on every update, so the heading follows the selected row; with no clan to choose
    // it is blank.
    const ClassClan* chosen = ChosenClan(*info, list_0.get());
    SetText(label_0, chosen ? chosen->name_text + l->GetText(l->gwn_other, kAtWarWith) : std::string());
    if (w->select_list_0) {
        LoadEnemies();
    }
    if (Take(button_back)) {
        w->Back();
    }
}

// ---- the clans and their respect --------------------------------------------------------

void gwn_respect_clans::on_start() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    if (sc_language* l = window_kit::LanguageOf(language, w)) {
        SetText(button_back, l->GetText(l->menu_button, kBack));
    }
}

void gwn_respect_clans::Activate() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_info* info = window_kit::InfoOf(script_info, w);
    if (!info) {
        return;
    }
    // The player's own state under the name the player gave it.
    ListAllClans(*info, list_0.get(), log_, "gwn_respect_clans",
                 [](const ClassClan& c) { return c.index == 0 ? c.name : c.name_text; });
    LoadEnemies();
}

void gwn_respect_clans::LoadEnemies() {
    sc_info* info = window_kit::Find(*this).info;
    gui_list_bar* bars = list_1.get();
    const ClassClan* chosen = Reload(*this, bars);
    if (!chosen || !bars) {
        return;
    }
    for (int k : info->current_mod.all_clans) {
        const ClassClan* c = map_lookups::At(info->clan, k);
        // Comparing pointers is enough to leave out the chosen clan, as both come from the same
        // clan map.
        const ClassClanRespect* r =
            c && c != chosen ? window_kit::Relation(*info, chosen->index, k) : nullptr;
        // A pair with no recorded relation gets no row, rather than one showing 0.
        if (!r) {
            continue;
        }
        ClassGUIListBar row;
        row.name = c->name_text;
        row._color = c->color;
        // Unlike the bar in the payment window, this one takes respect unshifted against 100, so
        // -40 is passed on as -40.
        row.bar_count_0 = 100;
        row.bar_count_1 = r->respect;
        bars->element.push_back(row);
    }
}

void gwn_respect_clans::on_update() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    if (!w) {
        return;
    }
    // LoadEnemies clears this flag through Reload, so one tap causes one reload.
    if (w->select_list_0) {
        LoadEnemies();
    }
    if (Take(button_back)) {
        w->Back();
    }
}
