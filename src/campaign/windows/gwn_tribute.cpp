// The tribute windows and the relation grid.
#include "campaign/windows/gwn_tribute.h"

#include <algorithm>
#include <string>

#include "campaign/sc_global_game.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"

// Runs three windows over the clan records. The king's window keeps two rate lists indexed by clan
// number: Activate fills both from the records, on_update copies the slider into the chosen clan's
// entry, and Leave compares the lists to charge or grant respect, write new rates or have a clan
// declare war. The demand window copies the manager's pending demand when it opens and settles it
// on either button. The relation grid keeps no state between frames and redraws its cells and
// headers from the records.
ENGINE_COMPONENT(gwn_tribute);
ENGINE_COMPONENT(gwn_tribute_aply);
ENGINE_COMPONENT(gwn_unions);

using window_kit::SetText;
using window_kit::Take;

namespace {

constexpr int kBack = 2;  // menu_button
// gwn_other
constexpr int kUnion = 3, kTruce = 4, kWar = 5, kNotTaxed = 55, kTaxed = 56, kDemand = 57, kAgree = 58,
              kRefuse = 59, kProfitInfo = 63, kProfitCaption = 64, kTributeSize = 65;
constexpr int kReasonImpose = 2, kReasonRefused = 3;     // gwn_war_reason
constexpr engine::Color kTruceBlue{0.45f, 0.62f, 1, 1};  // a blue that reads on the dark frame

// The weekly income base of a clan: the hundredth of each building's income.
int IncomeBase(sc_info& info, const ClassClan& c) {
    // Each building is divided before the sum, so the remainder is lost per building: profits of
    // 250 and 199 give 2 + 1 = 3, not 4. A building number without a map unit adds nothing.
    std::int64_t sum = 0;
    for (int b : c.building) {
        if (const ClassGlobalMapUnit* building = map_lookups::At(info.global_unit, b)) {
            sum += building->profit / 100;
        }
    }
    return window_kit::Clamped(sum);
}

}  // namespace

// ---- the king's tribute rates -----------------------------------------------------------

void gwn_tribute::methods(engine::Methods<gwn_tribute>& m) {
    m.add("Tribute", &gwn_tribute::Tribute);
    m.add("CalculateTribute", &gwn_tribute::CalculateTribute);
}

// Callers get a rate from 0 to kRateMax whatever the widget holds; without a slider the rate is 0.
int gwn_tribute::SliderValue() const {
    const gui_slider* s = slider_tribute.get();
    return s ? std::clamp(s->value, 0, kRateMax) : 0;
}

void gwn_tribute::Activate() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_info* info = window_kit::InfoOf(script_info, w);
    gui_list_box* list = list_0.get();
    if (list) {
        // The list is emptied before the checks below, so an opening that fails shows no rows from
        // the last one.
        list->Reset();
    }
    current_clan = -1;
    profit = 0;
    if (!w || !info) {
        engine::log("gwn_tribute: no window manager or campaign data; no clan listed");
        return;
    }
    const int player = window_kit::PlayerClan(*info, window_kit::GameOf(script_game, w));
    for (int k : info->current_mod.clans) {
        const ClassClan* c = map_lookups::At(info->clan, k);
        if (!c) {
            log_.Log("gwn_tribute: the setting lists clan " + std::to_string(k) + ", which does not exist");
            continue;
        }
        // A clan the player pays tribute to cannot be made to pay him.
        if (k == player || c->tribute_my != 0 ||
            !window_kit::HasState(*info, k, player, EnumClanRespectType::Peace)) {
            continue;
        }
        if (list) {
            ClassGUIList row;
            row.name = c->name_text;
            row._color = c->color;
            // The row carries the clan number because skipped clans make the two differ: with only
            // clans 1 and 4 listed, row 1 stands for clan 4.
            row.index = k;
            list->element.push_back(row);
        }
    }
    // Every clan needs its place in both rate lists, whatever the layout holds.
    if (old_tribute.size() < info->clan.size()) {
        log_.Log("gwn_tribute: rate lists of " + std::to_string(old_tribute.size()) + " for " +
                 std::to_string(info->clan.size()) + " clans; made longer");
        old_tribute.resize(info->clan.size());
    }
    // Both lists need one length and equal starting values, since Leave acts on the difference
    // between them. Places past the last clan hold 0.
    current_tribute.resize(old_tribute.size());
    for (std::size_t i = 0; i < old_tribute.size(); ++i) {
        old_tribute[i] = current_tribute[i] = i < info->clan.size() ? info->clan[i].tribute : 0;
    }
    CalculateTribute();
}

// Must run whenever the selection moves: on_update stores the slider under current_clan, so a
// newly chosen clan needs its own rate on the slider first. With no rows, or a row whose clan does
// not exist, the choice falls back to -1 with an income of 0.
void gwn_tribute::CalculateTribute() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_info* info = window_kit::InfoOf(script_info, w);
    gui_list_box* list = list_0.get();
    if (!info || !list || list->element.empty()) {
        current_clan = -1;
        profit = 0;
        return;
    }
    const int row = std::clamp(list->select_num, 0, static_cast<int>(list->element.size()) - 1);
    const int k = list->element[static_cast<std::size_t>(row)].index;
    const ClassClan* c = map_lookups::At(info->clan, k);
    if (!c) {
        current_clan = -1;
        profit = 0;
        return;
    }
    current_clan = k;
    profit = IncomeBase(*info, *c);
    // Marks the selection as handled; otherwise on_update would load the row again on the next
    // frame.
    list->select = false;
    if (gui_slider* s = slider_tribute.get(); s && map_lookups::InRange(current_tribute, k)) {
        // Loaded from the pending list, not the clan record, so a rate picked earlier in this
        // opening returns when the player comes back to the clan.
        s->value = current_tribute[static_cast<std::size_t>(k)];
    }
}

void gwn_tribute::Tribute() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_info* info = window_kit::InfoOf(script_info, w);
    ClassClan* c = info ? map_lookups::At(info->clan, current_clan) : nullptr;
    if (!c) {
        return;
    }
    // Writes the clan record directly and leaves both rate lists alone; CalculateTribute then puts
    // the pending rate back on the slider.
    c->tribute = c->tribute != 0 ? 0 : SliderValue();
    CalculateTribute();
}

void gwn_tribute::on_update() {
    auto [w, l, info, game] = window_kit::Find(*this);
    if (!w || !l || !info || !game) {
        return;
    }
    SetText(button_back, l->GetText(l->menu_button, kBack));
    SetText(lab_info, l->GetText(l->gwn_other, kProfitInfo));
    SetText(lab_money2, l->GetText(l->gwn_other, kProfitCaption));
    SetText(lab_tribute_size, l->GetText(l->gwn_other, kTributeSize));
    const int rate = SliderValue();
    // An income base of 3 at rate 40 shows 120. The product is taken in 64 bits because two ints
    // could overflow.
    SetText(lab_money, std::to_string(static_cast<std::int64_t>(profit) * rate));
    if (map_lookups::InRange(current_tribute, current_clan)) {
        // Has to come before the selection check below: the slider still belongs to the clan
        // chosen earlier, and its last movement is saved here before CalculateTribute loads
        // another clan's rate.
        current_tribute[static_cast<std::size_t>(current_clan)] = rate;
        SetText(lab_tribute, l->GetText(l->gwn_other, rate != 0 ? kTaxed : kNotTaxed));
        window_kit::SetTextColor(lab_tribute, rate != 0 ? engine::Color::red() : engine::Color::green());
    }
    if (Take(button_back)) {
        Leave(*w, *info, *game);
        return;
    }
    if (gui_list_box* list = list_0.get(); list && list->select) {
        CalculateTribute();
    }
}

// Settles every clan whose pending rate differs from its opening rate, then goes back. Equal rates
// touch neither respect nor the record.
void gwn_tribute::Leave(global_windows& w, sc_info& info, sc_global_game& game) {
    const int player = window_kit::PlayerClan(info, &game);
    const ClassClan* mine = map_lookups::At(info.clan, player);
    // Without a player clan this is 0, so a clan with even one building refuses a raise.
    const std::size_t own = mine ? mine->building.size() : 0;
    for (std::size_t i = 0; i < old_tribute.size() && i < current_tribute.size() && i < info.clan.size();
         ++i) {
        const int k = static_cast<int>(i);
        const int was = old_tribute[i];
        const int now = std::clamp(current_tribute[i], 0, kRateMax);
        ClassClan& c = info.clan[i];
        if (now > was) {
            // Half the raise plus a flat 10, cut to a whole number: from 20 to 50 costs 15 + 10 =
            // 25 respect. It is charged whether or not the clan then agrees to pay.
            const double raise = (static_cast<double>(now) - was) * 0.5 + 10;
            game.AddClanRespect(
                player, k,
                -window_kit::Clamped(static_cast<std::int64_t>(raise), 0, window_kit::kRespectSpan));
            const int r = engine().random().range(0, 100);
            // A clan with more buildings than the player refuses outright; the others refuse when
            // the draw falls below the new rate, so higher rates fail more often. A refusing clan
            // keeps its old rate in the record.
            if (c.building.size() > own || r < now) {
                // The clan will not pay: its declaration reaches the map on a later frame.
                game.AddDeclareWar(k, player, kReasonImpose, "");
            } else {
                c.tribute = now;
            }
        } else if (now < was) {
            // Lowering a rate earns a quarter of the difference with no flat part: from 50 to 20
            // gives 7.5, cut to 7.
            const double relief = (static_cast<double>(was) - now) * 0.25;
            game.AddClanRespect(
                player, k,
                window_kit::Clamped(static_cast<std::int64_t>(relief), 0, window_kit::kRespectSpan));
            c.tribute = now;
        }
    }
    w.Back();
}

// ---- the demand -------------------------------------------------------------------------

void gwn_tribute_aply::Activate() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    if (!w) {
        return;
    }
    // Rate and amount are bounded once here, while the clan number is taken as it stands and
    // looked up on each update.
    tribute = std::clamp(w->tribute_aply.tribute, 0, gwn_tribute::kRateMax);
    money = std::max(0, w->tribute_aply.money);
    clan = w->tribute_aply.clan;
}

void gwn_tribute_aply::on_update() {
    auto [w, l, info, game] = window_kit::Find(*this);
    if (!w || !l || !info || !game) {
        return;
    }
    ClassClan* c = map_lookups::At(info->clan, clan);
    if (!c) {
        log_.Log("gwn_tribute_aply: no clan " + std::to_string(clan) + "; the demand changes nothing");
    }
    SetText(button_back, l->GetText(l->gwn_other, kRefuse));
    SetText(button_ok, l->GetText(l->gwn_other, kAgree));
    SetText(lab_money, std::to_string(money));
    SetText(label, c ? c->name_text + " " + l->GetText(l->gwn_other, kDemand) : std::string());
    const int player = window_kit::PlayerClan(*info, game);
    engine::Random& random = engine().random();
    if (Take(button_back)) {
        // The window is left before the missing clan is checked, so a demand from a clan that does
        // not exist can still be dismissed.
        w->Back();
        if (!c) {
            return;
        }
        // A draw of 0 brings war at once; any other draw costs respect only.
        if (random.range(0, 3) != 0) {
            game->AddClanRespect(player, clan, -random.range(30, 60));
        } else {
            game->DeclareWarSingle(clan, player, true, kReasonRefused, "");
        }
    } else if (Take(button_ok)) {
        w->Close();
        if (!c) {
            return;
        }
        // Agreeing costs respect too, drawn between a quarter and half of the rate in whole
        // numbers: for rate 50 the bounds are 12 and 25.
        game->AddClanRespect(player, clan, -random.range(tribute / 4, tribute / 2));
        // A nonzero value here also keeps this clan out of the list built by
        // gwn_tribute::Activate.
        c->tribute_my = tribute;
    }
}

// ---- the relation grid ------------------------------------------------------------------

const ClassClan* gwn_unions::Clan(sc_info& info, int position) {
    const int* k = map_lookups::At(clan, position);
    const ClassClan* c = k ? map_lookups::At(info.clan, *k) : nullptr;
    if (k && !c) {
        log_.Log("gwn_unions: no clan " + std::to_string(*k) + "; its cells stay empty");
    }
    return c;
}

void gwn_unions::on_update() {
    auto [w, l, info, game] = window_kit::Find(*this);
    if (!w || !l || !info) {
        return;
    }
    SetText(button_back, l->GetText(l->menu_button, kBack));
    const int n = static_cast<int>(clan.size());
    for (int k = 0; k < static_cast<int>(label.size()); ++k) {
        // The remainder gives the column and the quotient the row: with 3 clans, cell 5 is column
        // 2 of row 1. Cells past the last full row find no clan and stay blank, and the test on n
        // prevents a division by zero.
        const ClassClan* a = n > 0 ? Clan(*info, k % n) : nullptr;
        const ClassClan* b = n > 0 ? Clan(*info, k / n) : nullptr;
        std::string text;
        engine::Color color = engine::Color::white();
        // Both pointers lead into the same clan list, so equal pointers mean a clan met with
        // itself, and that cell is left empty.
        if (a && b && a != b) {
            const ClassClanRespect* r = window_kit::Relation(*info, a->index, b->index);
            if (!r) {
                log_.Log("gwn_unions: no relation between clans " + std::to_string(a->index) + " and " +
                         std::to_string(b->index));
            } else if (r->state == EnumClanRespectType::Union) {
                text = l->GetText(l->gwn_other, kUnion);
                color = engine::Color::gray();
            } else if (r->state == EnumClanRespectType::Peace) {
                text = l->GetText(l->gwn_other, kTruce);
                color = kTruceBlue;
            } else {
                // Every state other than union and peace is shown as war.
                text = l->GetText(l->gwn_other, kWar);
                color = engine::Color::red();
            }
        }
        const engine::Handle<gui_label>& cell = label[static_cast<std::size_t>(k)];
        SetText(cell, text);
        window_kit::SetTextColor(cell, color);
    }
    for (std::size_t i = 0; i < lab_clan_0.size(); ++i) {
        const ClassClan* c = Clan(*info, static_cast<int>(i));
        // The catalogue leaves most clans' own name empty: they go by their localised one.
        const std::string name = !c ? std::string() : !c->name.empty() ? c->name : c->name_text;
        SetText(lab_clan_0[i], name);
        if (i < lab_clan_1.size()) {
            SetText(lab_clan_1[i], name);
        }
    }
    if (Take(button_back)) {
        w->Close();
    }
}
