// The town menus and the defences window.
#include "campaign/windows/gwn_town.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "campaign/map_lookups.h"
#include "campaign/sc_fight_info.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/gwn_soldiers.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_strips.h"

// Runs the menus met when the player enters a town, as guest or ruler, together with the town
// submenu and the window for buying gates and towers. The town_kit helpers find the visited
// building from the shared windows object, and the building's index leads to its record in the
// info data, which the windows read and the defences window changes. Each menu sets its captions
// every frame and then acts on at most one press. The oath takes two steps: Oath opens a question,
// and a later update sees the answer in the shared apply fields and calls Sworn. Trips into a
// level prepare the battle record, save, and only then load.
ENGINE_COMPONENT(gwn_menu_town);
ENGINE_COMPONENT(gwn_menu_st);
ENGINE_COMPONENT(gwn_menu_town2);
ENGINE_COMPONENT(gwn_town_control);

using window_kit::SetText;
using window_kit::Show;
using window_kit::Take;

namespace {

constexpr int kBack = 2;   // menu_button
constexpr int kSquad = 2;  // global_menu
// gwn_town
constexpr int kRecruitSoldiers = 0, kTavern = 1, kMarket = 2, kOathText = 3, kFightSquad = 4, kWaitText = 5,
              kControl = 6, kShips = 7, kBuyLand = 8, kTownText = 11, kStreet = 12, kCreateProduction = 13,
              kVolunteers = 14;
constexpr int kArena = 36, kBuy = 5;         // other
constexpr int kOwner = 97, kPurchased = 26;  // gwn_other
constexpr int kNoMoney = 0;                  // helpbox
// gwn_help
constexpr int kNoVolunteers = 0, kSwear = 1, kRenounce = 2, kRenounceFirst = 3, kSquadTooSmall = 17;
// Oath writes this to apply_index and on_update compares against it, so an answer to some other
// question is not taken for the oath.
constexpr int kApplyOath = 1;
constexpr int kBetrayal = 11;  // gwn_war_reason
// What Recruits passes to the build list as the price, for volunteers and for the tavern.
constexpr int kVolunteerPrice = 5, kTavernPrice = 50;

void Open(global_windows& w, EnumGWN n) {
    w.ActivateWindow(true, Gwn(n), true);
}

// The clan's name as the player reads it: his own by the name he typed.
std::string ClanName(const ClassClan& clan) {
    // Index 0 is the player's own clan; the oath code relies on the same meaning of 0.
    return clan.index == 0 ? clan.name : clan.name_text;
}

// One button of a menu and what its press does.
struct Press {
    // Only a reference, so a Press must not outlive its button. The lists built in the on_update
    // methods refer to members and are used up within the call.
    const engine::Handle<gui_button2>& button;
    std::function<void()> act;
};

// The first pressed button acts, in the menu's order; at most one a frame.
void FirstPress(std::initializer_list<Press> presses) {
    // Stops after one act, because that act may already have closed this window or opened another.
    for (const Press& p : presses) {
        if (Take(p.button)) {
            p.act();
            return;
        }
    }
}

bool HasArena(global_windows& w) {
    const sc_global_build* b = town_kit::BuildOf(w);
    // An arena number of 0 or below, or a building without build data, means there is no arena.
    return b && b->arena > 0;
}

}  // namespace

// ---- shared --------------------------------------------------------------------------------

namespace town_kit {

// The first entry of unit_1 wins. If the list is empty or that first handle no longer resolves,
// the single global_unit_1 is used, and the result can still be null.
sc_global_unit* Building(global_windows& w) {
    if (!w.unit_1.empty()) {
        if (sc_global_unit* u = w.unit_1.front().get()) {
            return u;
        }
    }
    return w.global_unit_1.get();
}

sc_global_build* BuildOf(global_windows& w) {
    sc_global_unit* u = Building(w);
    return u ? map_lookups::BuildOf(*u) : nullptr;
}

// Returns the live entry in info.global_unit, not a copy, so a write through it changes the
// building on the map. It is null when there is no building or its index has no record.
ClassGlobalMapUnit* RecordOf(global_windows& w, sc_info& info) {
    sc_global_unit* u = Building(w);
    return u ? map_lookups::At(info.global_unit, u->index) : nullptr;
}

void Visit(global_windows& w, sc_info& info, sc_global_game* game, int level) {
    sc_global_unit* building = Building(w);
    sc_fight_info* record = game ? game->script_fight.get() : nullptr;
    // Only the town level needs the building's data in the battle record; for another level this
    // step is skipped.
    if (record && building && level == gwn_menu_town2::kTownLevel) {
        record->LoadBuildInfo(building->index, info);
    }
    if (game) {
        game->BootyClear();
        game->SetLandscape();
    }
    // Saving comes after the preparation and before the level change. Both still happen when there
    // is no game object.
    info.Save();
    w.LoadLevel(level);
}

void Leave(global_windows& w, sc_global_game* game) {
    // Closes the window first; the steps after it depend on a game object and on an army that can
    // move, and are skipped without them.
    w.ActivateWindow(false, 0, true);
    if (sc_global_unit* army = game ? game->script_unit.get() : nullptr) {
        if (sc_global_move* move = map_lookups::MoveOf(*army)) {
            move->CreateDefaultIcon();
        }
    }
    if (game) {
        game->VisualSave();
    }
    // The method is named by a string and called with a delay of 0.1, so renaming QuickSave means
    // changing this text too; the compiler will not notice.
    w.invoke("QuickSave", 0.1f);
}

// One flag picks three matching values: true gives mercenaries, the tavern type and price 50,
// false gives recruits, the volunteers type and price 5. Keep them in step.
void Recruits(global_windows& w, bool tavern) {
    OpenBuildList(w, tavern ? EnumBuildSoldiers::mercenary : EnumBuildSoldiers::recruit,
                  tavern ? EnumGwnTypeUnits::tavern : EnumGwnTypeUnits::volunteers,
                  tavern ? kTavernPrice : kVolunteerPrice, false);
}

void Garrison(global_windows& w) {
    // Both the guest's and the ruler's menu come through here, and for both the way back is set to
    // menu_self_town.
    w.back_level = Gwn(EnumGWN::menu_self_town);
    w.body_screen_interior = 1;
    Open(w, EnumGWN::units_town);
}

void Wait(global_windows& w, sc_global_game* game) {
    // Takes the mover the game already holds, and looks one up on the player's army only if there
    // is none. The window closes even when neither is found.
    if (sc_global_move* move = game ? game->script_unit_move.get() : nullptr) {
        move->Hide(true, Building(w));
    } else if (sc_global_unit* army = game ? game->script_unit.get() : nullptr) {
        if (sc_global_move* m = map_lookups::MoveOf(*army)) {
            m->Hide(true, Building(w));
        }
    }
    w.ActivateWindow(false, 0, true);
}

}  // namespace town_kit

// ---- the guest's menu ----------------------------------------------------------------------

int gwn_menu_town::OathSoldiers(int difficulty) {
    // Soldiers needed before a lord accepts the oath: 5 at difficulty 0, 10 at 1, 15 at 2.
    return 5 * difficulty + 5;
}

void gwn_menu_town::Activate() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.info) {
        return;
    }
    // Done before the record is looked up, so the arena label is right even when the method gives
    // up below.
    Show(lab_arena, HasArena(*c.w));
    const ClassGlobalMapUnit* r = town_kit::RecordOf(*c.w, *c.info);
    if (!r) {
        log_.Log("gwn_menu_town: the building met has no map record");
        return;
    }
    if (const ClassClan* clan = map_lookups::At(c.info->clan, r->clan)) {
        SetText(lab_clan, ClanName(*clan));
        window_kit::SetTextColor(lab_clan, clan->color);
    }
    // The bracket holds the number of units, as in "Name(120)".
    SetText(lab_name, r->name_text + "(" + std::to_string(r->unit_count) + ")");
    // Stays empty when the building has no owner, which clears the text left by the town shown
    // before.
    std::string owner;
    if (r->owner >= 0 && c.l) {
        // The owner number is a position in the first army list of the building's old clan, not in
        // info.global_unit. The army found there supplies the index that leads to the map record.
        const ClassClan* old = map_lookups::At(c.info->clan, r->old_clan);
        const ClassGlobalUnitList* armies = old ? map_lookups::At(old->global_unit, 0) : nullptr;
        const ClassGlobalMapUnit* lord = armies ? map_lookups::At(armies->global_unit, r->owner) : nullptr;
        // The list holds copies; the lord's own record has his army as it is now.
        if (const ClassGlobalMapUnit* live =
                lord ? map_lookups::At(c.info->global_unit, lord->index) : nullptr) {
            lord = live;
        }
        if (lord) {
            owner = c.l->GetText(c.l->gwn_other, kOwner) + " - " + lord->name_text + "(" +
                    std::to_string(lord->unit_count) + ")";
        } else {
            log_.Log("gwn_menu_town: owner " + std::to_string(r->owner) + " is no army of clan " +
                     std::to_string(r->old_clan));
        }
    }
    SetText(lab_name_owner, owner);
    // The list is tested for emptiness before its first set is used. If no texture comes back, the
    // label keeps its present picture.
    if (gui_label* photo = lab_photo.get(); photo && !c.info->res_unit_photo.empty()) {
        if (engine::TextureAsset* t = c.info->res_unit_photo[0].LoadAsync(r->photo).get()) {
            photo->texture = t->texture();
        }
    }
}

// Chooses the question from two clans. A player of clan 3 is asked about renouncing in a town of
// clan 3 and told to renounce first in a town of clan 5; a player with his own clan 0 may swear to
// another clan if his army is large enough.
void gwn_menu_town::Oath(global_windows& w, sc_info& info, sc_global_game* game) {
    const ClassGlobalMapUnit* army = window_kit::PlayerArmy(info, game);
    const ClassGlobalMapUnit* r = town_kit::RecordOf(w, info);
    // A missing army or record counts as clan 0, and a missing army also counts as 0 soldiers
    // below.
    const int p = army ? army->clan : 0;
    const int b = r ? r->clan : 0;
    EnumGWN question = EnumGWN::help;
    if (p != 0) {
        w.help_index = p == b ? kRenounce : kRenounceFirst;
        question = p == b ? EnumGWN::help : EnumGWN::help1;
    } else if (b == 0) {
        w.help_index = kRenounce;
    } else if (const int need = OathSoldiers(info.difficulty); (army ? army->unit_count : 0) < need) {
        // At difficulty 2 an army of 14 is refused and one of 15 passes; the number needed is
        // handed to the message as its extra text.
        w.help_index = kSquadTooSmall;
        w.help_text_1 = " " + std::to_string(need);
        question = EnumGWN::help1;
    } else {
        w.help_index = kSwear;
    }
    Open(w, question);
    // Marks the coming answer as the oath's. Nothing about the clan changes here; on_update calls
    // Sworn once apply is set as well.
    w.apply_index = kApplyOath;
    w.back_level = Gwn(EnumGWN::menu_town);
}

void gwn_menu_town::Sworn(global_windows& w, sc_info& info, sc_global_game* game) {
    sc_global_unit* u = game ? game->script_unit.get() : nullptr;
    const ClassGlobalMapUnit* army = window_kit::PlayerArmy(info, game);
    const ClassGlobalMapUnit* r = town_kit::RecordOf(w, info);
    // Cleared before any return, because on_update would otherwise carry out the same answer again
    // in every frame.
    w.apply = false;
    w.apply_index = 0;
    if (!u || !army || !r) {
        log_.Log("gwn_menu_town: the oath has no player's army or building; nothing changes");
        return;
    }
    // Both clans are copied before NewClan is called, since the choice of branch and the
    // declaration of war need the values from before the change. If they differ and neither of the
    // two cases below fits, nothing happens.
    const int p = army->clan;
    const int b = r->clan;
    // Joining: SetKing is called while the army still has clan 0, and only then does it move to
    // the new clan. The respect gained is drawn from the range 5 to 15.
    if (p == 0 && b != 0) {
        info.throne = 0;
        info.lord_support = 0;
        info.ResetLordDialog();
        info.SetKing(*u, 0);
        u->NewClan(b);
        game->AddClanRespect(0, b, engine().random().range(5, 15));
    } else if (p == b) {
        // Leaving runs the other way round: the army returns to clan 0 first and SetKing follows,
        // so in both directions SetKing sees the army in clan 0.
        info.throne = 0;
        info.lord_support = 0;
        info.ResetLordDialog();
        u->NewClan(0);
        info.SetKing(*u, 1);
        // Uses the copied clan number, because by now the army no longer belongs to it.
        game->AddDeclareWar(b, 0, kBetrayal, "");
    }
}

void gwn_menu_town::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.info || !c.l) {
        return;
    }
    global_windows& w = *c.w;
    sc_language& l = *c.l;
    const ClassGlobalMapUnit* army = window_kit::PlayerArmy(*c.info, c.game);
    const ClassGlobalMapUnit* r = town_kit::RecordOf(w, *c.info);
    SetText(button_back, l.GetText(l.menu_button, kBack));
    SetText(button_solders, l.GetText(l.gwn_town, kRecruitSoldiers));
    SetText(button_solders_self, l.GetText(l.gwn_town, kRecruitSoldiers));
    SetText(button_recruit, l.GetText(l.gwn_town, kVolunteers));
    SetText(button_market, l.GetText(l.gwn_town, kMarket));
    SetText(button_oath, l.GetText(l.gwn_town, kOathText));
    SetText(button_town, l.GetText(l.gwn_town, kTownText));
    SetText(button_squad, l.GetText(l.global_menu, kSquad));
    SetText(button_control, l.GetText(l.gwn_town, kControl));
    SetText(button_ships, l.GetText(l.gwn_town, kShips));
    SetText(button_bis, l.GetText(l.gwn_town, kBuyLand));
    SetText(button_wait, l.GetText(l.gwn_town, kWaitText));
    // False when the army or the record is missing, so the button then keeps its fighting caption.
    // Only the caption depends on this; the press opens the same window either way.
    const bool same_clan = army && r && army->clan == r->clan;
    SetText(button_fight, same_clan ? l.GetText(l.global_menu, kSquad) : l.GetText(l.gwn_town, kFightSquad));

    // Turns a window number into an action for the list below. The number must be captured by
    // value, since it is a parameter that is gone when the action runs.
    const auto open = [&](EnumGWN n) { return [&w, n] { Open(w, n); }; };
    // The order here is the priority when several buttons are pressed in one frame, with leaving
    // first.
    FirstPress({{button_back, [&] { town_kit::Leave(w, c.game); }},
                {button_solders, open(EnumGWN::menu_soldiers)},
                {button_solders_self, open(EnumGWN::menu_soldiers_self)},
                {button_fight, open(EnumGWN::fight)},
                {button_recruit, [&] { town_kit::Recruits(w, false); }},
                {button_oath, [&] { Oath(w, *c.info, c.game); }},
                {button_market, open(EnumGWN::market)},
                {button_wait, [&] { town_kit::Wait(w, c.game); }},
                {button_ships, open(EnumGWN::shop_ship)},
                {button_bis, open(EnumGWN::menu_town_bisnes)},
                {button_town, open(EnumGWN::menu_town2)},
                {button_squad, [&] { town_kit::Garrison(w); }},
                {button_control, open(EnumGWN::menu_town_control)}});
    // Checked every frame, independent of the presses above, because the answer is given in the
    // question window and comes back only through these shared fields.
    if (w.apply && w.apply_index == kApplyOath) {
        Sworn(w, *c.info, c.game);
    }
}

// ---- the ruler's menu ----------------------------------------------------------------------

void gwn_menu_st::Activate() {
    window_kit::Context c = window_kit::Find(*this);
    if (c.w) {
        Show(lab_arena, HasArena(*c.w));
    }
}

void gwn_menu_st::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    // Needs no info data, unlike the guest's menu: neither the captions nor the actions here read
    // it.
    if (!c.w || !c.l) {
        return;
    }
    global_windows& w = *c.w;
    sc_language& l = *c.l;
    SetText(button_back, l.GetText(l.menu_button, kBack));
    // This button and button_solders1 carry the same caption but lead to different places: this
    // one to the volunteers list, the other to the menu for the ruler's own soldiers.
    SetText(button_recruit, l.GetText(l.gwn_town, kRecruitSoldiers));
    SetText(button_solders1, l.GetText(l.gwn_town, kRecruitSoldiers));
    SetText(button_mercenary, l.GetText(l.gwn_town, kTavern));
    SetText(button_market, l.GetText(l.gwn_town, kMarket));
    SetText(button_solders, l.GetText(l.global_menu, kSquad));
    SetText(button_control, l.GetText(l.gwn_town, kControl));
    SetText(button_wait, l.GetText(l.gwn_town, kWaitText));
    SetText(button_town, l.GetText(l.gwn_town, kTownText));
    SetText(button_ships, l.GetText(l.gwn_town, kShips));
    SetText(button_bis, l.GetText(l.gwn_town, kBuyLand));

    const auto open = [&](EnumGWN n) { return [&w, n] { Open(w, n); }; };
    // Unlike in the guest's menu, the tavern's mercenaries can be hired from here directly, and
    // there is neither an oath nor a fight.
    FirstPress({{button_back, [&] { town_kit::Leave(w, c.game); }},
                {button_solders1, open(EnumGWN::menu_soldiers_self)},
                {button_recruit, [&] { town_kit::Recruits(w, false); }},
                {button_mercenary, [&] { town_kit::Recruits(w, true); }},
                {button_solders, [&] { town_kit::Garrison(w); }},
                {button_market, open(EnumGWN::market)},
                {button_control, open(EnumGWN::menu_town_control)},
                {button_wait, [&] { town_kit::Wait(w, c.game); }},
                {button_ships, open(EnumGWN::shop_ship)},
                {button_bis, open(EnumGWN::menu_town_bisnes)},
                {button_town, open(EnumGWN::menu_town2)}});
}

// ---- the town submenu ----------------------------------------------------------------------

void gwn_menu_town2::Activate() {
    window_kit::Context c = window_kit::Find(*this);
    if (c.w) {
        // Here the button itself is hidden, not a label; on_update still tests for the arena
        // before it takes the press.
        Show(button_arena, HasArena(*c.w));
    }
}

void gwn_menu_town2::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.l || !c.info) {
        return;
    }
    global_windows& w = *c.w;
    sc_language& l = *c.l;
    SetText(button_back, l.GetText(l.menu_button, kBack));
    SetText(button_bis, l.GetText(l.gwn_town, kBuyLand));
    SetText(button_create_buisnese, l.GetText(l.gwn_town, kCreateProduction));
    SetText(button_street, l.GetText(l.gwn_town, kStreet));
    SetText(button_arena, l.GetText(l.other, kArena));

    sc_fight_info* record = c.game ? c.game->script_fight.get() : nullptr;
    // Shared by the street and the tavern, which differ in the start point and in whether the
    // building's interior is copied. Without a battle record the visit is dropped before anything
    // is saved or loaded.
    const auto visit = [&](int start, bool tavern) {
        if (!record) {
            log_.Log("gwn_menu_town2: no battle record to carry the visit; nothing happens");
            return;
        }
        if (tavern) {
            if (const sc_global_build* b = town_kit::BuildOf(w)) {
                record->interior = b->build.interior;
            }
        }
        // Must be written before Visit, which ends by loading the level.
        record->interior_start_point = start;
        town_kit::Visit(w, *c.info, c.game, kTownLevel);
    };
    if (Take(button_back)) {
        w.Back();
    } else if (Take(button_bis)) {
        Open(w, EnumGWN::menu_town_bisnes);
    } else if (Take(button_create_buisnese)) {
        Open(w, EnumGWN::menu_bisnes_empty);
    } else if (Take(button_street)) {
        visit(kStreetStart, false);
    } else if (Take(button_tavern)) {
        visit(kTavernStart, true);
    } else if (HasArena(w) && Take(button_arena)) {
        // Getting here means HasArena found build data with an arena number above 0, which is why
        // BuildOf is used below without a null test.
        if (!record) {
            log_.Log("gwn_menu_town2: no battle record to carry the arena; nothing happens");
            return;
        }
        if (c.game) {
            c.game->BootyClear();
            c.game->SetLandscape();
        }
        c.info->Save();
        record->arena = town_kit::BuildOf(w)->arena;
        // The arena number is already in the battle record at this point; loading the level comes
        // last.
        w.LoadLevel(kArenaLevel);
    }
}

// ---- defences ------------------------------------------------------------------------------

ClassGlobalMapUnit* gwn_town_control::Record() {
    window_kit::Context c = window_kit::Find(*this);
    return c.w && c.info ? town_kit::RecordOf(*c.w, *c.info) : nullptr;
}

// Null for an index outside the row as well as for an empty handle, so callers need a single test.
// It serves both the row of layouts and the row of towers within one layout.
gui_button2* gwn_town_control::Button(std::vector<engine::Handle<gui_button2>>& row, int i) {
    return map_lookups::InRange(row, i) ? row[static_cast<std::size_t>(i)].get() : nullptr;
}

namespace {

void Icon(gui_button2* b, ResourcesTextures& set, int kind) {
    if (!b) {
        return;
    }
    engine::TextureAsset* t = set.LoadAsync(kind).get();
    // A kind without a texture clears the button's picture, so the icon of an earlier building
    // does not stay behind.
    b->texture = t ? t->texture() : engine::Texture{};
}

}  // namespace

void gwn_town_control::Activate() {
    // The record's type_level picks the layout: 2, 4 and 8 give type 0, 1 and 2. From then on type
    // indexes the gate, gate weapon and tower rows and the window panels, so all of these must
    // keep the same order.
    ClassGlobalMapUnit* r = Record();
    if (!r) {
        log_.Log("gwn_town_control: the building met has no map record");
        return;
    }
    // Villages have no layout of their own: the one last used stays.
    type = r->type_level == 2 ? 0 : r->type_level == 4 ? 1 : r->type_level == 8 ? 2 : type;
    index = kGate;
    if (gui_inv_list* list = inv_list.get()) {
        // The list starts empty with nothing selected, and Buy refuses until LoadList has filled
        // it and a row is chosen.
        list->element.clear();
        list->select = false;
        list->select_index = -1;
    }
    SetText(lab_info, "");
    if (gui_button2* gate = Button(button_gate, type)) {
        gate->text = std::to_string(r->gate);
    }
    Icon(Button(button_gate_weapon, type), res_texture_gate_weapon, r->gate_weapon);
    if (map_lookups::InRange(button_tower, type)) {
        std::vector<engine::Handle<gui_button2>>& row = button_tower[static_cast<std::size_t>(type)].button;
        for (int i = 0; i < static_cast<int>(row.size()); ++i) {
            // A layout can have more tower buttons than the record has towers; the surplus ones
            // show kind 0.
            const int* kind = map_lookups::At(r->tower, i);
            Icon(row[static_cast<std::size_t>(i)].get(), res_texture, kind ? *kind : 0);
        }
    }
    for (int i = 0; i < static_cast<int>(window.size()); ++i) {
        if (engine::GameObject* panel = window[static_cast<std::size_t>(i)].get()) {
            // Exactly the panel of the current layout is switched on, the others are switched off.
            panel->set_active(i == type);
        }
    }
}

// Fills the list with one category and remembers in index and tower_index what a later Buy is for.
// The tower number matters only for kTower; the other two callers pass 0.
void gwn_town_control::LoadList(int _index, int _tower_index) {
    window_kit::Enable(button_buy, true);
    index = _index;
    tower_index = _tower_index;
    SetText(lab_info, "");
    gui_inv_list* list = inv_list.get();
    if (list) {
        // The selection goes with the old rows; if kept, the old row number would pick an item
        // from the new category.
        list->element.clear();
        list->select = false;
        list->select_index = -1;
    }
    if (list && map_lookups::InRange(objects, index)) {
        // Rows are added in the order of the category and none is left out, because Buy uses the
        // selected row number directly as the position in this same category.
        for (ClassOS& o : objects[static_cast<std::size_t>(index)].element) {
            ClassGiuInvList row;
            if (engine::TextureAsset* t = o.res_texture.LoadAsync().get()) {
                row.texture = t->texture();
            }
            row.text_1 = std::to_string(o.price);
            // Gates are shown by number, here as on the gate button, so their rows carry the type
            // as text.
            if (index == kGate) {
                row.text_0 = std::to_string(o.type);
            }
            list->element.push_back(row);
        }
    }
    SelectButton(index, tower_index);
}

// Marks the button whose category is open and unmarks the others of this layout. For towers the
// position must match too, so only one tower in the row is marked.
void gwn_town_control::SelectButton(int _type, int _button) {
    if (gui_button2* gate = Button(button_gate, type)) {
        gate->select = _type == kGate;
    }
    if (gui_button2* weapon = Button(button_gate_weapon, type)) {
        weapon->select = _type == kGateWeapon;
    }
    if (map_lookups::InRange(button_tower, type)) {
        std::vector<engine::Handle<gui_button2>>& row = button_tower[static_cast<std::size_t>(type)].button;
        for (int i = 0; i < static_cast<int>(row.size()); ++i) {
            if (gui_button2* b = row[static_cast<std::size_t>(i)].get()) {
                b->select = _type == kTower && i == _button;
            }
        }
    }
}

// Replaces the piece in the chosen slot with the selected one. The checks run from selection to
// slot to duplicate to money, and the record and the money change only after all of them.
void gwn_town_control::Buy(sc_info& info, sc_language& l) {
    gui_inv_list* list = inv_list.get();
    ClassGlobalMapUnit* r = Record();
    if (!list || !r || !list->select || list->select_index < 0) {
        return;
    }
    const ClassOSList* category = map_lookups::At(objects, index);
    const ClassOS* o = category ? map_lookups::At(category->element, list->select_index) : nullptr;
    if (!o) {
        return;
    }
    // Points straight into the building's record, so one assignment below serves the gate, the
    // gate weapon and a tower alike. It is null for a tower the record does not have.
    int* held = index == kGate         ? &r->gate
                : index == kGateWeapon ? &r->gate_weapon
                : index == kTower      ? map_lookups::At(r->tower, tower_index)
                                       : nullptr;
    if (!held) {
        log_.Log("gwn_town_control: the building has no tower " + std::to_string(tower_index));
        return;
    }
    // Buying what is already fitted costs nothing and only shows the notice.
    if (*held == o->type) {
        SetText(lab_info, l.GetText(l.gwn_other, kPurchased));
        return;
    }
    const int price = std::max(o->price, 0);  // a price below 0 in the layout would pay the player
    if (!info.CheckMoney(price)) {
        SetText(lab_info, l.GetText(l.helpbox, kNoMoney));
        return;
    }
    // The full price is taken; the replaced piece gives nothing back.
    info.AddMoney(-price);
    *held = o->type;
    SetText(lab_info, "");
    // Only the button of the changed slot is redrawn; the rest of the layout stays as it was
    // drawn.
    if (index == kGate) {
        if (gui_button2* gate = Button(button_gate, type)) {
            gate->text = std::to_string(r->gate);
        }
    } else if (index == kGateWeapon) {
        Icon(Button(button_gate_weapon, type), res_texture_gate_weapon, o->type);
    } else if (map_lookups::InRange(button_tower, type)) {
        Icon(Button(button_tower[static_cast<std::size_t>(type)].button, tower_index), res_texture, o->type);
    }
}

void gwn_town_control::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.info || !c.l) {
        return;
    }
    sc_language& l = *c.l;
    SetText(button_back, l.GetText(l.menu_button, kBack));
    SetText(button_buy, l.GetText(l.other, kBuy));
    SetText(lab_money, std::to_string(c.info->money));
    // Refreshed every frame from the record, whereas the gate weapon and tower icons are redrawn
    // only by Activate and Buy.
    if (const ClassGlobalMapUnit* r = Record()) {
        if (gui_button2* gate = Button(button_gate, type)) {
            gate->text = std::to_string(r->gate);
        }
    }
    // An unknown layout passes an empty handle instead of indexing outside the row.
    if (Take(map_lookups::InRange(button_gate, type) ? button_gate[static_cast<std::size_t>(type)]
                                                     : engine::Handle<gui_button2>())) {
        LoadList(kGate, 0);
    }
    if (Take(map_lookups::InRange(button_gate_weapon, type)
                 ? button_gate_weapon[static_cast<std::size_t>(type)]
                 : engine::Handle<gui_button2>())) {
        LoadList(kGateWeapon, 0);
    }
    if (map_lookups::InRange(button_tower, type)) {
        std::vector<engine::Handle<gui_button2>>& row = button_tower[static_cast<std::size_t>(type)].button;
        // Every tower is polled. If two were pressed in one frame, the later one would decide the
        // list, since each LoadList overwrites the one before.
        for (int i = 0; i < static_cast<int>(row.size()); ++i) {
            if (Take(row[static_cast<std::size_t>(i)])) {
                LoadList(kTower, i);
            }
        }
    }
    // Comes after the category buttons: when one of them was pressed in the same frame, the list
    // has just lost its selection and Buy does nothing, so an item from the old list cannot be
    // charged to the new slot.
    if (Take(button_buy)) {
        Buy(*c.info, l);
    }
    if (Take(button_back)) {
        c.w->Back();
    }
}
