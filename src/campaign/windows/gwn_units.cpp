// The recruiting and promotion window.
#include "campaign/windows/gwn_units.h"

#include <algorithm>
#include <limits>
#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/gwn_soldiers.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_inventory_custom.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"
#include "widgets/gui_new_button.h"
#include "widgets/gui_units.h"
#include "widgets/unit_stats_kit.h"

// Shows one list of soldier groups and lets the player hire from it or promote within it. Activate
// takes the map unit, list kind and building pool from the window manager; after that on_update
// handles a new selection, redraws, then acts on buttons. The manager's list_index_0 is the chosen
// group and list_index_1 the chosen promotion target. Shown and Row find the list again on each
// call, because hiring and promoting can add or erase groups and leave older pointers stale.
// Promotion works only on the player's own army.
ENGINE_COMPONENT(gwn_units);

using window_kit::Clamped;
using window_kit::Enable;
using window_kit::SetText;
using window_kit::Take;

namespace {

// Texts: window_level
constexpr int kLevel = 0;
constexpr int kPrice = 4;                      // other
constexpr int kSquad = 2;                      // global_menu
constexpr int kBack = 2;                       // menu_button
constexpr int kTavern = 1, kVolunteers = 14;   // gwn_town
// gwn_help_simple
constexpr int kNoMoney = 0, kSquadFull = 3, kLevelTooHigh = 6;
// SetUnit writes only to types of this clan numbered from kAuthoringFirstType up, and quietly
// ignores the rest.
constexpr int kAuthoringClan = 4, kAuthoringFirstType = 400;

// A group whose type can be promoted: it has gathered more than one maximum.
bool Promotable(const ClassGlobalTypeUnit& g, const ClassGlobalUnit* type) {
    return type && g.experience > g.experience_max && !type->next_solder.list().empty();
}

}  // namespace

// ---- the rows the army windows share ---------------------------------------------------

namespace army_rows {

// A group names its type by clan number and by position in that clan's unit list. If either lookup
// fails the result is null, which callers must expect.
ClassGlobalUnit* TypeOfMutable(sc_info& info, const ClassGlobalTypeUnit& group) {
    ClassClan* clan = map_lookups::At(info.clan, group.clan);
    return clan ? map_lookups::At(clan->units, group.type) : nullptr;
}

const ClassGlobalUnit* TypeOf(sc_info& info, const ClassGlobalTypeUnit& group) {
    return TypeOfMutable(info, group);
}

// Repairs the groups in place, so later sums, prices and promotions start from usable numbers.
// However many groups were mended, one message is written for the list.
void Sanitize(std::vector<ClassGlobalTypeUnit>& groups, const std::string& owner, window_kit::Once& log) {
    bool mended = false;
    for (ClassGlobalTypeUnit& g : groups) {
        if (g.count < 0 || g.experience < 0 || g.count_alive < 0 || g.count_alive > g.count ||
            g.experience_max < 1) {
            mended = true;
            // The count is mended first because the number alive is measured against it.
            g.count = std::max(g.count, 0);
            g.experience = std::max(g.experience, 0);
            g.AddCountAlive(0);
            if (g.experience_max < 1) {
                g.experience_max = ClassGlobalTypeUnit{}.experience_max;  // else promotions would cost nothing
            }
        }
    }
    if (mended) {
        log.Log(owner + ": a group with a negative count or experience, or no experience maximum, reads the default");
    }
}

namespace {
// Adds up one chosen field over the groups, counting negative values as 0: 5, -2 and 7 give 12.
// The sum runs in 64 bits and is brought into int range at the end.
int Sum(const std::vector<ClassGlobalTypeUnit>& groups, int ClassGlobalTypeUnit::*field) {
    std::int64_t sum = 0;
    for (const ClassGlobalTypeUnit& g : groups) {
        sum += std::max(g.*field, 0);
    }
    return Clamped(sum, 0);
}
}  // namespace

int CountSum(const std::vector<ClassGlobalTypeUnit>& groups) {
    return Sum(groups, &ClassGlobalTypeUnit::count);
}

int AliveSum(const std::vector<ClassGlobalTypeUnit>& groups) {
    return Sum(groups, &ClassGlobalTypeUnit::count_alive);
}

// The record's linked object counts only if it carries the same index; otherwise it belongs to
// another map unit and null is returned.
sc_global_unit* ObjectOf(ClassGlobalMapUnit& record) {
    sc_global_unit* u = record.script_unit.get();
    return u && u->index == record.index ? u : nullptr;
}

// Goes through the map object when it really belongs to the record, and otherwise recounts on the
// record alone.
void Recount(ClassGlobalMapUnit& record) {
    if (sc_global_unit* u = ObjectOf(record)) {
        u->ColculateSolders();
    } else {
        record.ColculateSolders();
    }
}

}  // namespace army_rows

// ---- lookups ------------------------------------------------------------------------------

global_windows* gwn_units::Windows() {
    if (!script_global_windows) {
        script_global_windows = engine::handle_of(engine().find_object_of_type<global_windows>());
    }
    return script_global_windows.get();
}

// Borrowed from the window manager on first need and kept in the handle from then on.
sc_global_game* gwn_units::Game() {
    if (!script_game) {
        if (global_windows* w = Windows()) {
            script_game = w->script_game;
        }
    }
    return script_game.get();
}

sc_global_unit* gwn_units::PlayerArmy() {
    sc_global_game* game = Game();
    return game ? game->script_unit.get() : nullptr;
}

// Resolves the list this window works on, and both the display and the changes go through it. For
// volunteers and tavern soldiers global_unit names the building, but the groups come from one of
// its pools; a unit without a building object falls through to its own list.
ClassGlobalMapUnit* gwn_units::Shown() {
    sc_info* info = script_info.get();
    ClassGlobalMapUnit* shown = info ? map_lookups::At(info->global_unit, global_unit) : nullptr;
    // Volunteers and tavern soldiers wait in the building's own pools: the one its
    // opener named, else the recruits or the mercenaries.
    global_windows* w = Windows();
    sc_global_build* build = shown ? shown->script_build.get() : nullptr;
    if (build && w && w->type_units == EnumGwnTypeUnits::volunteers) {
        // A negative build_list_ means the opener named no pool, so the recruits are used here and
        // the mercenaries in the tavern case below.
        return build_list_ >= 0 ? BuildSoldierList(*build, build_list_) : &build->recruit;
    }
    if (build && w && w->type_units == EnumGwnTypeUnits::tavern) {
        return build_list_ >= 0 ? BuildSoldierList(*build, build_list_) : &build->mercenary;
    }
    return shown;
}

// True only when the window was opened for a squad and that squad is the player's army. It guards
// promotion: the groups of a pool or another squad can be looked at but not promoted.
bool gwn_units::OwnList() {
    global_windows* w = Windows();
    sc_global_unit* army = PlayerArmy();
    return w && w->type_units == EnumGwnTypeUnits::squad && army && army->index == global_unit;
}

// The pointer leads into the group vector and is good only until a group is added or erased; look
// the row up again after either.
ClassGlobalTypeUnit* gwn_units::Row(int row) {
    ClassGlobalMapUnit* shown = Shown();
    return shown ? map_lookups::At(shown->unit, row) : nullptr;
}

const ClassGlobalUnit* gwn_units::RowType(int row) {
    ClassGlobalTypeUnit* g = Row(row);
    sc_info* info = script_info.get();
    if (!g || !info) {
        return nullptr;
    }
    const ClassGlobalUnit* type = army_rows::TypeOf(*info, *g);
    if (!type) {
        log_.Log("gwn_units: a group has no unit type " + std::to_string(g->type) + " of clan " +
                 std::to_string(g->clan) + "; it is skipped");
    }
    return type;
}

// Level times price index times the manager's unit price: level 5, index 2 and unit price 10 give
// 100. A clan 0 type adds a hundredth of its armour price, so armour worth 3000 makes it 130. The
// result is never below 0.
int gwn_units::RecruitPrice(const ClassGlobalUnit& unit) {
    global_windows* w = Windows();
    sc_info* info = script_info.get();
    const std::int64_t per = w ? w->unit_price : 0;
    std::int64_t price = static_cast<std::int64_t>(unit.level) * unit.price_index * per;
    if (unit.clan == 0 && info) {
        price += info->GetUnitArmorPrice(unit) / 100;  // the player chose this type's equipment
    }
    return Clamped(price, 0);
}

// The highest level the player may hire: his own level plus 8, less 2 for each step of difficulty.
// At level 10 and difficulty 2 the cap is 14. A default-built group stands for the player's own
// type.
int gwn_units::LevelCap() {
    sc_info* info = script_info.get();
    if (!info) {
        return 0;
    }
    const ClassGlobalUnit* me = army_rows::TypeOf(*info, ClassGlobalTypeUnit{});
    const std::int64_t level = me ? me->level : 0;
    return Clamped(level - 2 * static_cast<std::int64_t>(info->difficulty) + 8);
}

// ---- opening ------------------------------------------------------------------------------

void gwn_units::Activate() {
    global_windows* w = Windows();
    sc_info* info = script_info.get();
    if (!w || !info) {
        engine::log("gwn_units: no window manager or campaign data; the window stays empty");
        return;
    }
    if (sc_global_unit* army = info->script_global_player.get()) {
        army->SetSquadSkills();
    } else if (sc_global_unit* own = PlayerArmy()) {
        own->SetSquadSkills();
    }
    // Read once per opening, after the squad's skills are set; Recruit and the squad bar both use
    // this limit until the window is opened again.
    max_units = info->GetLidership();
    if (gui_bar* b = bar_squad.get()) {
        b->set_enabled(w->type_units != EnumGwnTypeUnits::squad_other);
    }
    if (engine::GameObject* panel = recruit.get()) {
        panel->set_active(w->type_units == EnumGwnTypeUnits::volunteers ||
                          w->type_units == EnumGwnTypeUnits::tavern);
    }
    // Both values must be in place before the call to Shown below, which picks the list from them.
    global_unit = w->global_unit;
    build_list_ = w->global_unit_build_list;  // a hand-over for this opening only
    // Cleared once taken, so a later opening that names no pool falls back to the building's
    // recruits or mercenaries.
    w->global_unit_build_list = -1;
    ClassGlobalMapUnit* shown = Shown();
    if (!shown) {
        log_.Log("gwn_units: no map unit " + std::to_string(global_unit) + " to show");
    } else {
        army_rows::Sanitize(shown->unit, "gwn_units", log_);
    }
    if (upgrade_window) {
        upgrade_window->set_active(false);
    }
    if (shown && !shown->unit.empty()) {
        if (const ClassGlobalUnit* first = RowType(0)) {
            // Kept for Display, which shows it with the type's other values on each frame; Select
            // refreshes it when another row is chosen.
            armor = info->CalculateArmor(*first, false);
        }
        if (sc_body_screen* stage = window_kit::StageOf(body_screen, Windows())) {
            if (avatars) {
                stage->Activate(true, 3, 4, 0, 2);
            } else {
                stage->Activate(true, 1, 0, 0, w->body_screen_interior);
            }
        }
    }
    AddSkills();
    CheckUpgrade();
    ColculateSolders();
    w->SelectList(0, 0);
    if (gui_units* l = list.get()) {
        l->Reset();
        l->global_unit = global_unit;
        // The list widget asks for the groups through this call instead of holding a pointer, so
        // it follows each lookup. The lambda captures this window, so it must not be called after
        // the window is destroyed.
        l->shown = [this] { return static_cast<const ClassGlobalMapUnit*>(Shown()); };
    }
}

// ---- the frame ----------------------------------------------------------------------------

void gwn_units::on_update() {
    // Select, Display and Buttons rely on this check and use the manager and campaign data without
    // testing them again.
    global_windows* w = Windows();
    if (!w || !script_info) {
        return;
    }
    if (w->select_list_0) {
        // The flag is lowered before the work, so a selection raised later, while buttons are
        // handled, is kept for the next frame.
        w->select_list_0 = false;
        Select();
    }
    // A new promotion target needs no action of its own: Upgrade reads list_index_1 when the
    // player confirms.
    w->select_list_1 = false;
    // Drawn before the buttons are handled, so the price, money and squad figures affected by a
    // click change on the following frame.
    Display();
    Buttons();
}

void gwn_units::Select() {
    global_windows* w = Windows();
    sc_info* info = script_info.get();
    const int row = w->list_index_0;
    const ClassGlobalTypeUnit* g = Row(row);
    const ClassGlobalUnit* type = RowType(row);
    if (type) {
        armor = info->CalculateArmor(*type, false);
    }
    // The chosen row's soldier, dressed on the preview stage with its horse.
    if (sc_body_screen* stage = window_kit::StageOf(body_screen, Windows())) {
        if (stage->buttons) {
            stage->buttons->set_active(true);
        }
        if (type && stage->activate) {
            stage->CreateUnit(*type, true, true, true, false, true, true, true, 0);
        }
    }
    if (upgrade_window) {
        // The open panel lists targets for the row chosen before, so it closes when the selection
        // changes.
        upgrade_window->set_active(false);
    }
    const bool own = OwnList();
    // Row 0 is never offered promotion here, whatever its experience.
    const bool promote = own && g && row >= 1 && Promotable(*g, type);
    // A hero with unspent skill points uses the same upgrade button, but OpenUpgradeList takes him
    // to the skills menu. The random button stays off for him unless the row can also be promoted.
    const bool hero_points = own && type && type->hero && type->skills.score > 0;
    Enable(button_upgrade, promote || hero_points);
    Enable(button_upgrade_type_random, promote);
    if (gui_inventory* grid = inventory.get(); grid && grid->object().active_in_hierarchy()) {
        // A row without a type passes an empty list, which clears the previous soldier's items.
        grid->SetObjects(type ? Functions::ReturnInvetoryItem(type->booty.list(), -1, -1)
                              : std::vector<ClassInventoryItem>{},
                         nullptr, true);
    }
    AddSkills();
}

void gwn_units::Display() {
    sc_info* info = script_info.get();
    sc_language* l = language.get();
    if (!l) {
        return;
    }
    SetText(label_money, std::to_string(info->money));
    // No table of the layout's localiser holds "Back", so the window writes it.
    SetText(button_back, l->GetText(l->menu_button, kBack));
    SetText(button_back_upgrade, l->GetText(l->menu_button, kBack));
    global_windows* w = Windows();
    // Without a valid row these labels keep their last text; the squad bar below is refreshed
    // either way.
    if (const ClassGlobalUnit* type = Row(w->list_index_0) ? RowType(w->list_index_0) : nullptr) {
        SetText(label_price, std::to_string(RecruitPrice(*type)));
        SetText(label_level, std::to_string(type->level) + " - " + l->GetText(l->window_level, kLevel));
        SetText(lab_price, l->GetText(l->other, kPrice));
        unit_stats_kit::Show(*l, *type, armor, label, bar, true);
    }
    if (gui_bar* b = bar_squad.get()) {
        const ClassGlobalMapUnit* mine = nullptr;
        if (sc_global_unit* army = PlayerArmy()) {
            mine = army->global_unit();
        }
        // This counts the player's army even when another list is on show, since hired soldiers
        // join that army.
        const int count = mine ? mine->unit_count : 0;
        b->text = l->GetText(l->global_menu, kSquad) + "  " + std::to_string(count) + " / " +
                  std::to_string(max_units);
        b->count_0 = static_cast<float>(max_units);
        b->count_1 = static_cast<float>(count);
    }
}

// Each press is taken and followed by its own refresh. The row is read once at the top, so presses
// handled in one frame share that index even if an earlier one moved the selection.
void gwn_units::Buttons() {
    global_windows* w = Windows();
    const int row = w->list_index_0;
    if (Take(button_recruit)) {
        Recruit(row);
        UpdateRecruit();
        ColculateSolders();
    }
    if (Take(button_recruit_type)) {
        const ClassGlobalTypeUnit* g = Row(row);
        // The number of attempts is read before hiring starts. It must not exceed the group's
        // count: a used-up group is erased, and one more attempt would hire from the group that
        // moved into its row.
        RecruitRepeated(row, g ? g->count : 0);
        UpdateRecruit();
        ColculateSolders();
    }
    if (Take(button_recruit_all)) {
        // Goes from the last row to the first because used-up groups are erased on the way:
        // removing row 2 leaves rows 1 and 0 in place, while a forward walk would skip groups.
        for (int r = Shown() ? static_cast<int>(Shown()->unit.size()) - 1 : -1; r >= 0; --r) {
            const ClassGlobalTypeUnit* g = Row(r);
            RecruitRepeated(r, g ? g->count : 0);
        }
        UpdateRecruit();
        ColculateSolders();
    }
    if (Take(button_upgrade)) {
        OpenUpgradeList();
    }
    if (Take(button_window_upgrade)) {
        Upgrade(row, false);
        UpdateUpgrade();
        ColculateSolders();
    }
    if (Take(button_window_upgrade_all)) {
        const ClassGlobalTypeUnit* g = Row(row);
        // With need_experience false the loop relies on Upgrade's result to stop once the group's
        // experience runs out.
        UpgradeRepeated(row, g ? g->count : 0, false, false);
        UpdateUpgrade();
        ColculateSolders();
    }
    // Taken before the condition below; written inside it after the ||, this press would be left
    // untaken whenever the other button was pressed too.
    const bool random_type = Take(button_upgrade_type_random);
    if (Take(button_window_upgrade_all_random) || random_type) {
        const ClassGlobalTypeUnit* g = Row(row);
        UpgradeRepeated(row, g ? g->count : 0, true, true);
        UpdateUpgrade();
        ColculateSolders();
    }
    if (Take(button_upgrade_all_random)) {
        UpgradeAllRandom();
        UpdateUpgrade();
        ColculateSolders();
    }
    if (Take(button_back_upgrade)) {
        ActivateUpgrateWindow(false);
    }
    if (Take(button_dialog)) {
        if (ClassGlobalUnit* type = Row(row) ? army_rows::TypeOfMutable(*script_info, *Row(row)) : nullptr) {
            w->OpenDialog(EnumDialog::Лорд, *type, true);
        }
        // Ends the frame's handling, so no later button acts once the dialog has been asked for.
        return;
    }
    if (Take(button_set_unit)) {
        SetUnit();
    }
    if (Take(button_back)) {
        if (gui_units* l = list.get()) {
            l->Reset();
        }
        if (sc_body_screen* stage = window_kit::StageOf(body_screen, Windows())) {
            stage->Activate(false, 1, 0, 0, 0);
        }
        if (sc_global_game* game = Game()) {
            game->CheckExperience(false);
        }
        // Comes last, after the list is reset, the preview stage switched off and experience
        // checked.
        w->Back();
    }
}

// ---- recruiting ---------------------------------------------------------------------------

bool gwn_units::Recruit(int _row) {
    global_windows* w = Windows();
    sc_info* info = script_info.get();
    ClassGlobalMapUnit* shown = Shown();
    if (!w || !info || !shown || shown->unit.empty()) {
        return false;
    }
    const ClassGlobalTypeUnit* g = Row(_row);
    const ClassGlobalUnit* unit = RowType(_row);
    if (!g || !unit || g->count <= 0) {
        return false;
    }
    const int price = RecruitPrice(*unit);
    if (!info->CheckMoney(price)) {
        w->Help(kNoMoney);
        return false;
    }
    sc_global_unit* army = PlayerArmy();
    ClassGlobalMapUnit* mine = army ? army->global_unit() : nullptr;
    if (!mine) {
        log_.Log("gwn_units: no army of the player to recruit into");
        return false;
    }
    if (mine->unit_count >= max_units) {
        w->Help(kSquadFull);
        return false;
    }
    if (unit->level > LevelCap()) {
        w->Help(kLevelTooHigh);
        return false;
    }
    if (unit->hero) {
        // A named hero joins once, and his place in the world moves with him; a hire
        // that did not happen costs nothing.
        if (!info->AddHero(g->clan, g->type)) {
            log_.Log("gwn_units: hero " + std::to_string(g->type) + " of clan " + std::to_string(g->clan) +
                     " is not hired");
            return false;
        }
        // AddHero has already placed the hero, so only the army's totals need counting again;
        // ordinary soldiers go through AddSoldersSingle instead.
        army->ColculateSolders();
    } else {
        const ClassGlobalTypeUnit joining = *g;  // the army's list may grow under the reference
        army->AddSoldersSingle(joining, false);
    }
    if (sc_global_game* game = Game()) {
        game->AddMoney(-price, true);
    } else {
        info->AddMoney(-price);
    }
    // The shown list may be the army itself; look the row up again.
    if (ClassGlobalTypeUnit* from = Row(_row)) {
        if (from->count > 0) {
            from->AddCount(-1);
        }
        if (from->count <= 0) {
            // An empty group leaves the list at once, so every row below it moves up by one.
            shown->unit.erase(shown->unit.begin() + _row);
        }
    }
    return true;
}

void gwn_units::RecruitRepeated(int row, int times) {
    for (int i = 0; i < times; ++i) {
        Recruit(row);  // a refusal shows its text; the later attempts are refused alike
    }
}

// Brings the totals, the selection and the widget into line after hiring, when rows may have
// vanished.
void gwn_units::UpdateRecruit() {
    global_windows* w = Windows();
    ClassGlobalMapUnit* shown = Shown();
    if (!w || !shown) {
        return;
    }
    army_rows::Recount(*shown);
    const int rows = static_cast<int>(shown->unit.size());
    if (rows > 0) {
        w->SelectList(w->list_index_0, 0);
    }
    // If row 2 of three was used up, two rows remain and the index drops to 1. The inner max keeps
    // the upper bound at 0 for an empty list, since std::clamp needs bounds in order.
    w->list_index_0 = std::clamp(w->list_index_0, 0, std::max(rows - 1, 0));
    if (gui_units* l = list.get()) {
        l->select_num = w->list_index_0;
    }
    if (rows == 0) {
        // Nothing is left to hire, so the recruiting panel goes away.
        if (engine::GameObject* panel = recruit.get()) {
            panel->set_active(false);
        }
    }
}

// Writes the heading only and changes no group. Pools show their total; other lists add the number
// alive when it differs, so 7 living of 10 reads (7/10) and a full squad reads (10).
void gwn_units::ColculateSolders() {
    global_windows* w = Windows();
    sc_language* l = language.get();
    ClassGlobalMapUnit* shown = Shown();
    if (!w || !l || !shown) {
        return;
    }
    const int count = army_rows::CountSum(shown->unit);
    const int alive = army_rows::AliveSum(shown->unit);
    std::string text;
    if (w->type_units == EnumGwnTypeUnits::tavern) {
        text = l->GetText(l->gwn_town, kTavern) + " (" + std::to_string(count) + ")";
    } else if (w->type_units == EnumGwnTypeUnits::volunteers) {
        text = l->GetText(l->gwn_town, kVolunteers) + " (" + std::to_string(count) + ")";
    } else if (alive != count) {
        text = shown->name_text + " (" + std::to_string(alive) + "/" + std::to_string(count) + ")";
    } else {
        text = shown->name_text + " (" + std::to_string(count) + ")";
    }
    SetText(label_count, text);
}

// ---- promotion ----------------------------------------------------------------------------

void gwn_units::ActivateUpgrateWindow(bool _activate) {
    if (sc_body_screen* stage = window_kit::StageOf(body_screen, Windows()); stage && stage->buttons) {
        stage->buttons->set_active(!_activate);
    }
    if (engine::GameObject* panel = upgrade_window.get()) {
        panel->set_active(_activate);
    }
}

void gwn_units::OpenUpgradeList() {
    global_windows* w = Windows();
    sc_info* info = script_info.get();
    sc_language* l = language.get();
    const int row = w->list_index_0;
    ClassGlobalTypeUnit* g = Row(row);
    const ClassGlobalUnit* type = RowType(row);
    if (!OwnList() || !g || !type) {
        return;
    }
    gui_list* names = list_upgrade.get();
    if (names) {
        names->Reset();
        names->names.clear();
    }
    if (type->hero) {
        // The skills menu receives a copy of the group through the manager, so it has to be filled
        // before the menu opens.
        w->menu_skills_unit = *g;
        w->OpenWindow(EnumGWN::menu_skills, true);
        return;
    }
    if (names && l) {
        const ClassClan* clan = map_lookups::At(info->clan, g->clan);
        const std::string nation = type->nation != EnumUnitNation::нет
                                       ? l->GetText(l->unit_nation, static_cast<int>(type->nation))
                                       : (clan ? clan->nation : std::string());
        // One name is added per successor, in the order of next_solder, and a missing type still
        // gets a "?" entry. Upgrade uses the chosen line directly as an index into that list, so
        // skipping an entry would promote to the wrong type.
        for (int next : type->next_solder.list()) {
            ClassGlobalTypeUnit target;
            target.clan = g->clan;
            target.type = next;
            const ClassGlobalUnit* to = army_rows::TypeOf(*info, target);
            const std::string kind = to ? l->GetText(l->unit_type, static_cast<int>(to->soldier_type)) : "?";
            names->names.push_back(kind + "-" + nation);
        }
    }
    w->SelectList(0, 1);
    ActivateUpgrateWindow(true);
}

// Promotes one soldier of the row, to a random successor or the chosen one. return_true means the
// group has experience for another promotion; return_restart means it was used up and erased, so
// row numbers have shifted; return_break means stop, either after a refusal or after a promotion
// that used the last full maximum. It does not test experience beforehand, so that is for the
// caller to ensure.
EnumReturnVoid gwn_units::Upgrade(int _unit, bool _random) {
    global_windows* w = Windows();
    sc_info* info = script_info.get();
    ClassGlobalMapUnit* shown = Shown();
    ClassGlobalTypeUnit* g = Row(_unit);
    const ClassGlobalUnit* type = RowType(_unit);
    if (!w || !info || !shown || !g || !type || !OwnList()) {
        return EnumReturnVoid::return_break;
    }
    const std::vector<int>& next = type->next_solder.list();
    if (next.empty()) {
        return EnumReturnVoid::return_break;
    }
    const int k = _random ? engine().random().range(0, static_cast<int>(next.size())) : w->list_index_1;
    // The chosen index comes from a widget selection and may not fit this type's successors, so it
    // is checked before use.
    if (k < 0 || static_cast<std::size_t>(k) >= next.size()) {
        log_.Log("gwn_units: no promotion target " + std::to_string(k));
        return EnumReturnVoid::return_break;
    }
    ClassGlobalTypeUnit target;
    target.clan = g->clan;
    target.type = next[static_cast<std::size_t>(k)];
    const ClassGlobalUnit* to = army_rows::TypeOf(*info, target);
    if (!to) {
        log_.Log("gwn_units: promotion target type " + std::to_string(target.type) + " of clan " +
                 std::to_string(target.clan) + " does not exist");
        return EnumReturnVoid::return_break;
    }
    // The price follows the target type, not the present one, and unlike RecruitPrice adds nothing
    // for armour.
    const int price =
        Clamped(static_cast<std::int64_t>(to->level) * to->price_index * static_cast<std::int64_t>(w->unit_price), 0);
    if (!info->CheckMoney(price)) {
        w->Help(kNoMoney);
        return EnumReturnVoid::return_break;
    }
    if (sc_global_game* game = Game()) {
        game->AddMoney(-price, true);
    } else {
        info->AddMoney(-price);
    }
    Functions::UpgrateGlobalTypeUnit(shown->unit, target, _unit);
    g = Row(_unit);  // the list may have grown
    // Each promotion costs the group one maximum: 250 with a maximum of 100 leaves 150, enough for
    // another, and the next leaves 50, which ends the run.
    g->experience = Clamped(static_cast<std::int64_t>(g->experience) - g->experience_max);
    if (g->count < 1) {
        // The erase leaves g invalid, so this branch finishes without touching it again.
        shown->unit.erase(shown->unit.begin() + _unit);
        army_rows::Recount(*shown);
        Enable(button_upgrade, false);
        Enable(button_upgrade_type_random, false);
        ActivateUpgrateWindow(false);
        return EnumReturnVoid::return_restart;
    }
    army_rows::Recount(*shown);
    if (g->experience >= g->experience_max) {
        return EnumReturnVoid::return_true;
    }
    Enable(button_upgrade, false);
    Enable(button_upgrade_type_random, false);
    ActivateUpgrateWindow(false);
    return EnumReturnVoid::return_break;
}

// Promotes up to the given number of soldiers, stopping at the first refusal or when experience is
// spent. Five soldiers with 250 experience and a maximum of 100 yield two promotions: 250 to 150,
// then 150 to 50.
void gwn_units::UpgradeRepeated(int row, int times, bool random, bool need_experience) {
    for (int i = 0; i < times; ++i) {
        const ClassGlobalTypeUnit* g = Row(row);
        if (need_experience && (!g || g->count <= 0 || g->experience < g->experience_max)) {
            return;
        }
        // A used-up group has left the list: the row now holds another group.
        const EnumReturnVoid r = Upgrade(row, random);
        if (r == EnumReturnVoid::return_break || r == EnumReturnVoid::return_restart) {
            return;
        }
    }
}

// Promotes at random through the whole army, stopping within a row when its experience or the
// money runs out and then trying the next. The list length is tested afresh on each pass, so
// groups added by promotions are reached as well.
void gwn_units::UpgradeAllRandom() {
    if (!OwnList()) {
        return;
    }
    int row = 0;
    while (ClassGlobalTypeUnit* g = Row(row)) {
        const ClassGlobalUnit* type = RowType(row);
        bool restart = false;
        if (type && !type->next_solder.list().empty() && g->experience >= g->experience_max) {
            // Copied out because the first promotion may change the list and leave g stale.
            const int times = g->count;
            for (int i = 0; i < times; ++i) {
                const ClassGlobalTypeUnit* now = Row(row);
                if (!now || now->count <= 0 || now->experience < now->experience_max) {
                    break;
                }
                const EnumReturnVoid r = Upgrade(row, true);
                if (r == EnumReturnVoid::return_break) {
                    break;
                }
                if (r == EnumReturnVoid::return_restart) {
                    restart = true;
                    break;
                }
            }
        }
        // After an erase the following groups have moved up, so the walk starts over from row 1
        // rather than stepping past one; row 0 is not visited again.
        row = restart ? 1 : row + 1;
    }
}

// The soldier totals are not recounted here, since Upgrade does that after each promotion; only
// the selection and the button for all groups need refreshing.
void gwn_units::UpdateUpgrade() {
    global_windows* w = Windows();
    ClassGlobalMapUnit* shown = Shown();
    if (!w || !shown) {
        return;
    }
    const int rows = static_cast<int>(shown->unit.size());
    w->list_index_0 = std::clamp(w->list_index_0, 0, std::max(rows - 1, 0));
    if (gui_units* l = list.get()) {
        l->select_num = w->list_index_0;
    }
    CheckUpgrade();
}

// Looks for the first group that can be promoted and stops there. For any list but the player's
// own army the button is switched off.
void gwn_units::CheckUpgrade() {
    bool any = false;
    if (OwnList()) {
        if (ClassGlobalMapUnit* shown = Shown()) {
            for (int r = 0; r < static_cast<int>(shown->unit.size()) && !any; ++r) {
                const ClassGlobalUnit* type = army_rows::TypeOf(*script_info, shown->unit[static_cast<std::size_t>(r)]);
                any = Promotable(shown->unit[static_cast<std::size_t>(r)], type);
            }
        }
    }
    Enable(button_upgrade_all_random, any);
}

void gwn_units::AddSkills() {
    global_windows* w = Windows();
    gui_inventory_custom* grid = skills.get();
    if (!w || !grid) {
        return;
    }
    if (const ClassGlobalUnit* type = Row(w->list_index_0) ? RowType(w->list_index_0) : nullptr) {
        w->AddSkills(*grid, *type);
    } else {
        // With no valid row the grid is emptied, or it would go on showing the previous soldier's
        // skills.
        grid->objects.clear();
    }
}

// ---- authoring ----------------------------------------------------------------------------

void gwn_units::SetUnit() {
    global_windows* w = Windows();
    sc_info* catalogue = w ? w->SET_script_info.get() : nullptr;
    const ClassGlobalTypeUnit* g = w ? Row(w->list_index_0) : nullptr;
    ClassGlobalMapUnit* shown = Shown();
    if (!catalogue || !g || !shown || g->clan != kAuthoringClan || g->type < kAuthoringFirstType) {
        return;
    }
    ClassGlobalUnit* target = army_rows::TypeOfMutable(*catalogue, *g);
    const ClassGlobalUnit* me = army_rows::TypeOf(*script_info, ClassGlobalTypeUnit{});
    if (!target || !me) {
        return;
    }
    // The name joins the type number and the shown unit's name, so type 412 of "Guard" becomes
    // "412)Guard".
    target->name = std::to_string(g->type) + ")" + shown->name_text;
    // Copies only the first value of each slot and keeps the target's further values. Slots that
    // are empty in the source, or that only one side has, stay as they were; an empty target slot
    // gains the value as its first.
    auto copy_first = [](std::vector<ClassInt>& to, const std::vector<ClassInt>& from) {
        for (std::size_t i = 0; i < to.size() && i < from.size(); ++i) {
            if (from[i].value.empty()) {
                continue;
            }
            if (to[i].value.empty()) {
                to[i].value.push_back(from[i].value[0]);
            } else {
                to[i].value[0] = from[i].value[0];
            }
        }
    };
    copy_first(target->body, me->body);
    copy_first(target->armor, me->armor);
    engine::log("SET UNIT GOOD!!!");
}
