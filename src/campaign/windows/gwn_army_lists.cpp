// The prisoners window, the garrison exchange and the armies-met window.
#include "campaign/windows/gwn_army_lists.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_player.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/gwn_units.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_units.h"
#include "widgets/gui_units_info.h"
#include "widgets/unit_stats_kit.h"

// Runs three windows that work on groups of soldiers. The prisoners window edits the live prisoner
// list, then republishes it to the window manager and the list widget, while changes of respect
// and spirit are gathered and applied later. The garrison window moves soldiers between the army
// in global_unit_0 and the garrison in global_unit_1, and recounts both after each transfer. The
// armies-met window opens the squad of a picked army or sends the player to the first one. Context
// is looked up afresh on each update, so rows and pointers are not carried from one update to the
// next.
ENGINE_COMPONENT(gwn_units2);
ENGINE_COMPONENT(gwn_units_town);
ENGINE_COMPONENT(gwn_unit_info);

using window_kit::Clamped;
using window_kit::Enable;
using window_kit::SetText;
using window_kit::Take;

namespace {

constexpr int kBack = 2;                                 // menu_button
constexpr int kSquad = 2;                                // global_menu
constexpr int kLevel = 0;                                // window_level
constexpr int kPrice = 4, kSell = 7;                     // other
constexpr int kRespect = 1, kSpirit = 3;                 // gwn_info
constexpr int kRecruit = 1, kGo = 6, kGive = 11, kTake = 12, kCaptives = 38, kRelease = 39;  // gwn_other
constexpr int kCantTake = 1, kSquadFull = 3;             // gwn_help_simple

// Note the order: count_0 takes the maximum and count_1 the current value. For 12 held out of 50,
// count_0 is 50 and count_1 is 12.
void SetBar(const engine::Handle<gui_bar>& h, const std::string& text, int value, int max) {
    if (gui_bar* b = h.get()) {
        b->text = text;
        b->count_0 = static_cast<float>(max);
        b->count_1 = static_cast<float>(value);
    }
}

}  // namespace

// ---- prisoners ----------------------------------------------------------------------------

std::vector<ClassGlobalTypeUnit>* gwn_units2::Prisoners(window_kit::Context& c) {
    // Once both c.w and c.info are set the result cannot be null, since units_0 is the fallback.
    // Activate and on_update check both and then use the pointer without a further test.
    if (!c.info) {
        return nullptr;
    }
    // This is the campaign's own list, not a copy, so edits through the returned pointer change
    // the army at once.
    if (ClassGlobalMapUnit* army = window_kit::PlayerArmy(*c.info, c.game)) {
        return &army->prisoner;
    }
    return c.w ? &c.w->units_0 : nullptr;
}

// Must follow each change to the prisoners, because the window manager and the widget hold copies
// that would otherwise show the old rows.
void gwn_units2::Publish(window_kit::Context& c) {
    std::vector<ClassGlobalTypeUnit>* groups = Prisoners(c);
    if (!groups) {
        return;
    }
    // When there is no player's army the source is units_0 itself, and there is nothing to copy.
    if (c.w && &c.w->units_0 != groups) {
        c.w->units_0 = *groups;
    }
    if (gui_units2* l = list.get()) {
        l->unit = *groups;
    }
}

// Needs c.w, which on_update has checked before any path leads here. It works from the live list,
// so the change must already be made.
void gwn_units2::Reselect(window_kit::Context& c) {
    std::vector<ClassGlobalTypeUnit>* groups = Prisoners(c);
    const int rows = groups ? static_cast<int>(groups->size()) : 0;
    if (rows > 0) {
        c.w->SelectList(c.w->list_index_0, 0);
    }
    // If the last of three rows, index 2, was removed, two rows remain and the index drops to 1.
    // With no rows the upper bound is held at 0, so the index is 0 and not -1.
    c.w->list_index_0 = std::clamp(c.w->list_index_0, 0, std::max(rows - 1, 0));
    if (gui_units2* l = list.get()) {
        l->select_num = c.w->list_index_0;
    }
}

// Clears the totals after use, so a second call adds nothing. That matters when TakeAway has
// applied them for the last prisoner and the Back button then calls this again.
void gwn_units2::ApplyCollected(window_kit::Context& c) {
    if (c.game) {
        if (temp_respect != 0) {
            c.game->AddRespect(temp_respect);
        }
        if (temp_spirit != 0) {
            c.game->AddSpirit(temp_spirit);
        }
    }
    temp_respect = 0;
    temp_spirit = 0;
}

// Removes one prisoner from a row, for a sale or a release. The caller must adjust money or
// respect itself, and must do so before the call, since emptying the list applies the gathered
// totals.
void gwn_units2::TakeAway(window_kit::Context& c, int row) {
    std::vector<ClassGlobalTypeUnit>* groups = Prisoners(c);
    ClassGlobalTypeUnit* g = groups ? map_lookups::At(*groups, row) : nullptr;
    if (!g) {
        return;
    }
    if (g->count > 0) {
        --g->count;
        g->AddCountAlive(0);  // a fit prisoner goes only when no wounded one is left
    }
    if (g->count < 1) {
        // The erase ends the life of g and moves later rows up by one, so g must not be used below
        // this line.
        groups->erase(groups->begin() + row);
    }
    Publish(c);
    Reselect(c);
    // With nobody left, the gathered respect and spirit are applied at once and do not wait for
    // the Back button.
    if (groups->empty()) {
        ApplyCollected(c);
    }
}

void gwn_units2::Activate() {
    window_kit::Context c = window_kit::Find(*this);
    // Starts each visit from zero, so nothing gathered earlier is counted in this one.
    temp_respect = 0;
    temp_spirit = 0;
    if (!c.w || !c.info) {
        engine::log("gwn_units2: no window manager or campaign data; the window stays empty");
        return;
    }
    std::vector<ClassGlobalTypeUnit>* groups = Prisoners(c);
    army_rows::Sanitize(*groups, "gwn_units2", log_);
    if (!groups->empty()) {
        if (const ClassGlobalUnit* first = army_rows::TypeOf(*c.info, (*groups)[0])) {
            // The first group's armour, to go with row 0, which is selected below.
            armor = c.info->CalculateArmor(*first, false);
        }
        if (sc_body_screen* stage = window_kit::StageOf(body_screen, c.w)) {
            stage->Activate(true, 1, 0, 0, c.w->body_screen_interior);
        }
    }
    ColculateSolders();
    c.w->SelectList(0, 0);
    if (gui_units2* l = list.get()) {
        l->Reset();
    }
    // Comes after the widget's Reset, so that the widget ends up with the current rows.
    Publish(c);
}

void gwn_units2::ColculateSolders() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.info) {
        return;
    }
    if (ClassGlobalMapUnit* army = window_kit::PlayerArmy(*c.info, c.game)) {
        // Brings the army's unit_count up to date, which the recruit button compares with the
        // leadership limit.
        army_rows::Recount(*army);
    }
    std::vector<ClassGlobalTypeUnit>* groups = Prisoners(c);
    if (c.l && groups) {
        // Counts heads, not rows: groups of 3 and 5 are shown as (8).
        SetText(label_count,
                c.l->GetText(c.l->gwn_other, kCaptives) + " (" + std::to_string(army_rows::CountSum(*groups)) + ")");
    }
}

// Needs c.w, c.info and c.l, which on_update has checked. It only reads the campaign and handles
// no presses.
void gwn_units2::Display(window_kit::Context& c) {
    sc_language& l = *c.l;
    // Captioned on an empty list too, where the buttons do nothing but stay readable.
    SetText(button_back, l.GetText(l.menu_button, kBack));
    SetText(button_recruit, l.GetText(l.gwn_other, kRecruit));
    SetText(button_sale, l.GetText(l.other, kSell));
    SetText(button_out, l.GetText(l.gwn_other, kRelease));
    std::vector<ClassGlobalTypeUnit>* groups = Prisoners(c);
    const ClassGlobalTypeUnit* g = groups ? map_lookups::At(*groups, c.w->list_index_0) : nullptr;
    const ClassGlobalUnit* unit = g ? army_rows::TypeOf(*c.info, *g) : nullptr;
    if (unit) {
        SetText(label_money, std::to_string(c.info->money));
        // The cast makes the multiplication run in 64 bits, so a product such as 3,000,000,000
        // reaches Clamped whole and does not overflow int. Level 3, price index 4 and unit price
        // 10 give 120.
        const std::int64_t price = static_cast<std::int64_t>(unit->level) * unit->price_index * c.w->unit_price;
        SetText(label_price, std::to_string(Clamped(price, 0)));
        SetText(label_level, std::to_string(unit->level) + " - " + l.GetText(l.window_level, kLevel));
        SetText(lab_price, l.GetText(l.other, kPrice));
        SetText(label_recruit, l.GetText(l.gwn_info, kRespect) + " " + std::to_string(kRecruitRespect) + " " +
                                   l.GetText(l.gwn_info, kSpirit) + " " + std::to_string(kRecruitSpirit) + " ");
        SetText(label_out, l.GetText(l.gwn_info, kRespect) + " +" + std::to_string(kReleaseRespect));
        unit_stats_kit::Show(l, *unit, armor, label, bar, false);
    }
    // Stays outside the block above so that the bar is also kept current with an empty list, where
    // it reads 0 against the limit.
    const int held = groups ? army_rows::CountSum(*groups) : 0;
    const int limit = c.info->GetPrisonersCount();
    SetBar(bar_squad, l.GetText(l.gwn_other, kCaptives) + "  " + std::to_string(held) + " / " + std::to_string(limit),
           held, limit);
}

void gwn_units2::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.info || !c.l) {
        return;
    }
    std::vector<ClassGlobalTypeUnit>* groups = Prisoners(c);
    Display(c);
    // Read once, so that the preview and the buttons below all act on the same row in this update.
    const int row = c.w->list_index_0;
    // The flag is cleared as it is handled, so the armour and the preview figure are rebuilt on a
    // new selection and not on each update.
    if (c.w->select_list_0) {
        c.w->select_list_0 = false;
        const ClassGlobalTypeUnit* g = map_lookups::At(*groups, row);
        const ClassGlobalUnit* unit = g ? army_rows::TypeOf(*c.info, *g) : nullptr;
        if (unit) {
            // Display has already run in this update, so the new armour shows in the stats from
            // the next one.
            armor = c.info->CalculateArmor(*unit, false);
        }
        // The chosen prisoner, armed, on the preview stage.
        if (sc_body_screen* stage = window_kit::StageOf(body_screen, c.w)) {
            if (stage->buttons) {
                stage->buttons->set_active(true);
            }
            if (unit && stage->activate) {
                stage->CreateUnit(*unit, true, true, true, false, true, true, true, 0);
            }
        }
    }
    // An empty list leaves both pointers null. A row of an unknown type gives g without unit:
    // recruiting and selling need the type for their work, while releasing needs only the row.
    const ClassGlobalTypeUnit* g = map_lookups::At(*groups, row);
    const ClassGlobalUnit* unit = g ? army_rows::TypeOf(*c.info, *g) : nullptr;
    if (g && !unit) {
        log_.Log("gwn_units2: a prisoner group of unit type " + std::to_string(g->type) + " of clan " +
                 std::to_string(g->clan) + " has no unit type; it can only be released");
    }
    if (Take(button_recruit) && unit) {
        ClassGlobalMapUnit* army = window_kit::PlayerArmy(*c.info, c.game);
        // With a limit of 50, an army of 49 can still take one more, and at 50 the help text
        // appears instead. A missing army ends the same way, and nothing is gathered in either
        // case.
        if (!army || army->unit_count >= c.info->GetLidership()) {
            c.w->Help(kSquadFull);
            return;
        }
        // Recruiting does not go through TakeAway, so these totals wait for the Back button even
        // when the last prisoner has joined.
        temp_respect += kRecruitRespect;
        temp_spirit += kRecruitSpirit;
        Functions::ReplaceGlobalTypeUnit(army->unit, *groups, row, true);
        Publish(c);
        Reselect(c);
        // Recounts the army after the move, so the next press is tested against the new
        // unit_count.
        ColculateSolders();
        return;  // the rows moved: the picked row is looked up afresh next frame
    }
    if (Take(button_sale) && unit) {
        // The same product as the price in Display; the two must be changed together, or the
        // player is paid something other than the price shown.
        const std::int64_t price = static_cast<std::int64_t>(c.w->unit_price) * unit->level * unit->price_index;
        if (c.game) {
            c.game->AddMoney(Clamped(price, 0), true);
        }
        TakeAway(c, row);
        ColculateSolders();
        return;
    }
    if (Take(button_out) && g) {
        // Added before TakeAway, because releasing the last prisoner applies the totals inside
        // that call.
        temp_respect += kReleaseRespect;
        TakeAway(c, row);
        ColculateSolders();
        return;
    }
    if (Take(button_back)) {
        if (gui_units2* l = list.get()) {
            l->Reset();
        }
        if (sc_body_screen* stage = window_kit::StageOf(body_screen, c.w)) {
            stage->Activate(false, 1, 0, 0, 0);
        }
        if (c.game) {
            c.game->CheckExperience(false);
        }
        // Settles whatever was gathered on this visit before the window is left; Activate would
        // zero it on the next one.
        ApplyCollected(c);
        c.w->Back();
    }
}

// ---- garrison -----------------------------------------------------------------------------

ClassGlobalMapUnit* gwn_units_town::Army(window_kit::Context& c) {
    sc_global_unit* u = c.w ? c.w->global_unit_0.get() : nullptr;
    return u ? u->global_unit() : nullptr;
}

ClassGlobalMapUnit* gwn_units_town::Garrison(window_kit::Context& c) {
    sc_global_unit* u = c.w ? c.w->global_unit_1.get() : nullptr;
    return u ? u->global_unit() : nullptr;
}

// The common gate for both directions: a row may move only if it exists, its unit type is known
// and that type is not a character.
bool gwn_units_town::Movable(window_kit::Context& c, const std::vector<ClassGlobalTypeUnit>& groups, int row) {
    const ClassGlobalTypeUnit* g = map_lookups::At(groups, row);
    if (!g || !c.info) {
        return false;
    }
    const ClassGlobalUnit* type = army_rows::TypeOf(*c.info, *g);
    if (!type) {
        log_.Log("gwn_units_town: a group has no unit type " + std::to_string(g->type) +
                 " of clan " + std::to_string(g->clan) + "; it stays");
        return false;
    }
    return !type->character;
}

void gwn_units_town::Activate() {
    window_kit::Context c = window_kit::Find(*this);
    ClassGlobalMapUnit* a = Army(c);
    ClassGlobalMapUnit* b = Garrison(c);
    // Both sides must exist, since the exchange has no meaning with one of them missing; on_update
    // makes the same test on each call.
    if (!c.w || !c.info || !a || !b) {
        engine::log("gwn_units_town: no army or garrison to exchange soldiers between");
        return;
    }
    // Both lists are put in order before the widgets and the counts below use them.
    army_rows::Sanitize(a->unit, "gwn_units_town", log_);
    army_rows::Sanitize(b->unit, "gwn_units_town", log_);
    if (!a->unit.empty()) {
        if (sc_body_screen* stage = window_kit::StageOf(body_screen, c.w)) {
            stage->Activate(true, 1, 0, 0, c.w->body_screen_interior);
        }
    }
    // The second argument is the list: 0 for the army, 1 for the garrison. Each keeps its own
    // selected row.
    c.w->SelectList(0, 0);
    c.w->SelectList(0, 1);
    if (gui_units* l = list_0.get()) {
        l->Reset();
        l->global_unit = a->index;
    }
    if (gui_units* l = list_1.get()) {
        l->Reset();
        l->global_unit = b->index;
    }
    // A garrison with recruit at 0 gives up nobody, so all three take buttons are switched off.
    // TakeSoldiers tests the same value again.
    const bool takes = b->recruit != 0;
    Enable(button_take, takes);
    Enable(button_take_type, takes);
    Enable(button_take_all, takes);
    CalculateSoldiers();
}

void gwn_units_town::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    ClassGlobalMapUnit* a = Army(c);
    ClassGlobalMapUnit* b = Garrison(c);
    if (!c.w || !c.info || !c.l || !a || !b) {
        return;
    }
    sc_language& l = *c.l;
    // The army's limit comes from leadership, while the garrison's bar uses the garrison's own
    // max_units.
    max_units = c.info->GetLidership();
    SetText(button_back, l.GetText(l.menu_button, kBack));
    SetText(button_give, l.GetText(l.gwn_other, kGive));
    SetText(button_take, l.GetText(l.gwn_other, kTake));
    SetText(label_count_0, a->name_text + " (" + std::to_string(a->unit_count) + ")");
    SetText(label_count_1, b->name_text + " (" + std::to_string(b->unit_count) + ")");
    const std::string squad = l.GetText(l.global_menu, kSquad) + "  ";
    SetBar(bar_squad_0, squad + std::to_string(a->unit_count) + " / " + std::to_string(max_units), a->unit_count,
           max_units);
    SetBar(bar_squad_1, squad + std::to_string(b->unit_count) + " / " + std::to_string(b->max_units), b->unit_count,
           b->max_units);
    // Rows may have vanished since the last update, so both indexes are pulled back before a
    // button uses them. The size is cast to int before the subtraction because an unsigned 0 - 1
    // would wrap round; the max then turns -1 into 0.
    c.w->list_index_0 = std::clamp(c.w->list_index_0, 0, std::max(static_cast<int>(a->unit.size()) - 1, 0));
    c.w->list_index_1 = std::clamp(c.w->list_index_1, 0, std::max(static_cast<int>(b->unit.size()) - 1, 0));
    // The preview follows the picked rows once the stage has figures.
    if (c.w->select_list_0 && map_lookups::At(a->unit, c.w->list_index_0)) {
        c.w->select_list_0 = false;
    }
    if (c.w->select_list_1 && map_lookups::At(b->unit, c.w->list_index_1)) {
        c.w->select_list_1 = false;
    }
    if (Take(button_give)) {
        GiveSoldiers(c.w->list_index_0);
        UpdateGiveList();
    }
    if (Take(button_give_type)) {
        GiveSoldiersType(c.w->list_index_0);
        UpdateGiveList();
    }
    if (Take(button_give_all)) {
        GiveSoldiersAll();
        UpdateGiveList();
    }
    if (Take(button_take)) {
        TakeSoldiers(c.w->list_index_1);
        UpdateTeakeList();
    }
    if (Take(button_take_type)) {
        TakeSoldiersType(c.w->list_index_1);
        UpdateTeakeList();
    }
    if (Take(button_take_all)) {
        TakeSoldiersAll();
        UpdateTeakeList();
    }
    if (Take(button_back)) {
        if (sc_body_screen* stage = window_kit::StageOf(body_screen, c.w)) {
            stage->object().set_active(false);
        }
        c.w->Back();
    }
}

// Moves one soldier; the destination is the first argument. The counts are left stale until
// UpdateGiveList runs, which on_update does right after.
void gwn_units_town::GiveSoldiers(int _index) {
    window_kit::Context c = window_kit::Find(*this);
    ClassGlobalMapUnit* a = Army(c);
    ClassGlobalMapUnit* b = Garrison(c);
    if (a && b && Movable(c, a->unit, _index)) {
        Functions::ReplaceGlobalTypeUnit(b->unit, a->unit, _index, true);
    }
}

// Hands over the whole row in a single call. Taking a row goes soldier by soldier instead, because
// there the limit can be reached partway.
void gwn_units_town::GiveSoldiersType(int _index) {
    window_kit::Context c = window_kit::Find(*this);
    ClassGlobalMapUnit* a = Army(c);
    ClassGlobalMapUnit* b = Garrison(c);
    if (a && b && Movable(c, a->unit, _index)) {
        Functions::AddGlobalTypeUnit(b->unit, a->unit, _index, true);
    }
}

void gwn_units_town::GiveSoldiersAll() {
    window_kit::Context c = window_kit::Find(*this);
    ClassGlobalMapUnit* a = Army(c);
    ClassGlobalMapUnit* b = Garrison(c);
    if (!a || !b) {
        return;
    }
    for (int i = 0; i < static_cast<int>(a->unit.size()); ++i) {
        if (Movable(c, a->unit, i)) {
            // The last argument is false here so that emptied rows stay in place during the loop.
            // If a row were removed at once, the next would slide into index i and be skipped; the
            // emptied ones are cleared after the loop.
            Functions::AddGlobalTypeUnit(b->unit, a->unit, i, false);
        }
    }
    Functions::RemoveEmptyGlobalTypeUnit(*c.info, a->unit);
}

// False means that taking must stop, because the army is full or the garrison may give no more.
// True means only that neither was the case: a row that cannot move also returns true with nobody
// moved.
bool gwn_units_town::TakeSoldiers(int _index) {
    window_kit::Context c = window_kit::Find(*this);
    ClassGlobalMapUnit* a = Army(c);
    ClassGlobalMapUnit* b = Garrison(c);
    if (!c.w || !a || !b) {
        return false;
    }
    max_units = c.info->GetLidership();
    if (a->unit_count >= max_units) {
        c.w->Help(kSquadFull);
        return false;
    }
    // The garrison keeps at least one soldier.
    if (b->recruit == 0 || b->unit.empty() || (b->unit.size() == 1 && b->unit[0].count <= 1)) {
        // One group of one soldier is refused here, but two groups of one each pass, since a
        // soldier remains after the move.
        c.w->Help(kCantTake);
        return false;
    }
    if (Movable(c, b->unit, _index)) {
        Functions::ReplaceGlobalTypeUnit(a->unit, b->unit, _index, true);
    }
    // TakeSoldiersType calls this method in a loop, and the limit test at the top of each call
    // needs a current unit_count.
    army_rows::Recount(*a);
    return true;
}

bool gwn_units_town::TakeSoldiersType(int _index) {
    window_kit::Context c = window_kit::Find(*this);
    ClassGlobalMapUnit* b = Garrison(c);
    const ClassGlobalTypeUnit* g = b ? map_lookups::At(b->unit, _index) : nullptr;
    // The number of calls is fixed beforehand, and g is not used after this line, because the last
    // soldier's move can remove the row. With the army at 48 of 50 and a row of 5, two soldiers
    // move and the third call stops the loop.
    const int times = g ? g->count : 0;
    for (int i = 0; i < times; ++i) {
        if (!TakeSoldiers(_index)) {
            return false;
        }
    }
    return true;
}

void gwn_units_town::TakeSoldiersAll() {
    window_kit::Context c = window_kit::Find(*this);
    ClassGlobalMapUnit* b = Garrison(c);
    if (!b) {
        return;
    }
    // Rows that cannot move (named characters) are stepped over, so every other row is taken.
    const int rows = static_cast<int>(b->unit.size());
    int row = 0;
    // k allows no more steps than there were rows at the start, so the loop ends whatever happens
    // to the list.
    for (int k = 0; k < rows && row < static_cast<int>(b->unit.size()); ++k) {
        if (!Movable(c, b->unit, row)) {
            ++row;
            continue;
        }
        const std::size_t before = b->unit.size();
        // A refusal ends the whole transfer; going on would only bring up the same help text for
        // each remaining row.
        if (!TakeSoldiersType(row)) {
            return;
        }
        // If the row was used up, the next one has slid into its place and the index must stay.
        // With a soldier row, a character and another soldier row, the first is taken at 0, the
        // character is passed at 0, and the last is taken at 1.
        if (b->unit.size() == before) {
            ++row;
        }
    }
}

void gwn_units_town::UpdateGiveList() {
    window_kit::Context c = window_kit::Find(*this);
    if (c.w) {
        // Selects the same index again, since a different group may now stand there. An index past
        // the end is corrected by on_update.
        c.w->SelectList(c.w->list_index_0, 0);
    }
    CalculateSoldiers();
}

void gwn_units_town::UpdateTeakeList() {
    window_kit::Context c = window_kit::Find(*this);
    if (c.w) {
        c.w->SelectList(c.w->list_index_1, 1);
    }
    CalculateSoldiers();
}

// A transfer changes both sides, so both are recounted whichever way the soldiers went.
void gwn_units_town::CalculateSoldiers() {
    window_kit::Context c = window_kit::Find(*this);
    if (ClassGlobalMapUnit* a = Army(c)) {
        army_rows::Recount(*a);
    }
    if (ClassGlobalMapUnit* b = Garrison(c)) {
        army_rows::Recount(*b);
    }
}

// ---- armies met ---------------------------------------------------------------------------

void gwn_unit_info::Activate() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w) {
        return;
    }
    if (gui_units_info* l = list_info.get()) {
        l->Reset();
        // The widget's rows and unit_1 must keep the same order, because on_update uses the
        // selected row as an index into unit_1.
        l->global_unit = c.w->unit_1;
    }
    c.w->SelectList(0, 0);
}

void gwn_unit_info::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.l) {
        return;
    }
    SetText(button_back, c.l->GetText(c.l->menu_button, kBack));
    SetText(button_units, c.l->GetText(c.l->global_menu, kSquad));
    SetText(button_go, c.l->GetText(c.l->gwn_other, kGo));
    if (Take(button_back)) {
        c.w->Back();  // the window before this one, or the map when there was none
        return;
    }
    if (Take(button_units)) {
        const engine::Handle<sc_global_unit>* h = map_lookups::At(c.w->unit_1, c.w->list_index_0);
        sc_global_unit* picked = h ? h->get() : nullptr;
        // The picked army can be gone by the time the button is pressed, or the object may carry
        // no unit data; the window then stays open.
        if (!picked || !picked->global_unit()) {
            engine::log("gwn_unit_info: no army at row " + std::to_string(c.w->list_index_0));
            return;
        }
        // What to show, whose squad and at what price are all set before OpenWindow, so that they
        // are in place when the units window opens.
        c.w->type_units = EnumGwnTypeUnits::squad_other;
        c.w->global_unit = picked->index;
        c.w->unit_price = kSquadPrice;
        c.w->OpenWindow(EnumGWN::units, true);
        // A stale back_level would reopen this window at some later confirmation.
        if (c.w->window_num == Gwn(EnumGWN::units)) {
            c.w->back_level = Gwn(EnumGWN::unit_info);
        }
        return;
    }
    if (Take(button_go)) {
        c.w->ActivateWindow(false, 0, true);
        // The target is the first army met, whichever row is selected.
        sc_global_unit* target = c.w->unit_1.empty() ? nullptr : c.w->unit_1[0].get();
        sc_global_move* move = window_kit::PlayerMove(script_player, c.w);
        if (!target || !move) {
            engine::log("gwn_unit_info: nothing to go to");
            return;
        }
        // The target's object is what the army is sent to, so the position is left at zero.
        move->Go(engine::Vec3{0, 0, 0}, &target->object());
    }
}
