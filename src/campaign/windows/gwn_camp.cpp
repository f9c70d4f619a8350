// The camp menu and the generic button menu.
#include "campaign/windows/gwn_camp.h"

#include <initializer_list>
#include <string>

#include "campaign/map_lookups.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "data/enums.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"

// Two menus that poll their buttons on each update and drive the shared window manager. The camp
// menu tests a pressed activity in a fixed order of skill, then items, then ground where it
// matters; the first failed test shows its help text and ends the attempt. An activity that passes
// goes through Start, which makes camp and then opens its screen. The generic menu holds no rules
// of its own: parallel lists, indexed by button, give the target window, an optional step before
// it and the inventory section.
ENGINE_COMPONENT(gwn_camp);
ENGINE_COMPONENT(gwn_open_window);

using window_kit::SetText;
using window_kit::Take;

namespace {

constexpr int kBack = 2;                                      // menu_button
constexpr int kSetUpCamp = 74, kCampTitle = 78, kCampInfo = 82;  // gwn_other
// gwn_help_simple
constexpr int kNotEnoughSkill = 15, kNeedLand = 16, kNeedWater = 17, kOneOfItems = 18, kItems = 19,
              kNoBooks = 20;
// These number texts, not catalogue objects, so the two sets must not be mixed: the rod is text 90
// but object 139, the anvil text 91 but object 137.
constexpr int kBow = 7, kCrossbow = 51, kFishingRodName = 90, kAnvilName = 91, kInstrumentsName = 92;  // object_name

}  // namespace

// ---- the camp menu -------------------------------------------------------------------------

global_windows* gwn_camp::Manager() {
    return window_kit::ManagerOf(script_global_windows, engine());
}

// The result can be null, with no game, no army or no movement component, so callers test it.
sc_global_move* gwn_camp::Move(sc_global_game* game) {
    if (!game) {
        return nullptr;
    }
    if (sc_global_move* m = game->script_unit_move.get()) {
        return m;
    }
    sc_global_unit* army = game->script_unit.get();
    return army ? army->object().get_component<sc_global_move>() : nullptr;
}

// Movement is optional here but the closing call is not: without an army to stop, the failure is
// logged and the window layer still closes.
void gwn_camp::MakeCamp(global_windows& w, sc_global_game* game) {
    if (sc_global_move* m = Move(game)) {
        m->camp = true;
        m->Stop();
        m->UpdateIcon();
    } else {
        engine::log("gwn_camp: the player's army has no movement; no camp is made");
    }
    w.ActivateWindow(false, 0, true);
}

// Reaching the requirement exactly is enough: with need 10, a skill of 10 passes and 9 shows the
// help text, which receives the skill's name for "*" and "10" for "&".
bool gwn_camp::SkillAtLeast(global_windows& w, sc_language& l, int have, int need, const std::string& name) {
    if (have >= need) {
        return true;
    }
    w.Help(l.GetText(l.gwn_help_simple, kNotEnoughSkill), name, "*", std::to_string(need), "&");
    return false;
}

bool gwn_camp::HasBow(sc_info& info) const {
    // Only a bow carried in the bags counts: the one in the hands is for battle.
    for (const ClassInventory& bag : info.inventory) {
        for (const ClassInventoryItem& item : bag.item) {
            const ClassObject* o = map_lookups::At(info.objects, item.index);
            // Type and sub-kind must both match, since the sub-kind numbers 7 and 8 are only
            // compared within this object type. An item whose index finds no catalogue entry is
            // passed over.
            if (o && o->type == static_cast<int>(EnumObjectType::Луки) &&
                (o->type2 == kBowSubKinds[0] || o->type2 == kBowSubKinds[1])) {
                return true;
            }
        }
    }
    return false;
}

// MakeCamp ends by closing the window layer, so the activity has to be opened after it, not
// before.
void gwn_camp::Start(global_windows& w, sc_global_game* game, EnumGWindowFon activity) {
    MakeCamp(w, game);
    w.OpenWindowFon(activity);
}

void gwn_camp::on_update() {
    global_windows* manager = Manager();
    // The component's own handle wins and the manager's is the fallback; with neither, the update
    // stops below before any button is looked at.
    sc_language* lang = language ? language.get() : manager ? manager->language.get() : nullptr;
    sc_info* info = script_info ? script_info.get() : manager ? manager->script_info.get() : nullptr;
    if (!manager || !lang || !info) {
        return;
    }
    global_windows& w = *manager;
    sc_language& l = *lang;
    sc_global_game* game = w.script_game.get();
    SetText(button_back, l.GetText(l.menu_button, kBack));
    SetText(button_camp, l.GetText(l.gwn_other, kSetUpCamp));
    SetText(lab_name, l.GetText(l.gwn_other, kCampTitle));
    SetText(lab_info, l.GetText(l.gwn_other, kCampInfo));

    // Without an army movement this is false, which counts as land: hunting may go ahead and
    // fishing is refused. It is asked before Start, because making camp updates the icon.
    const auto on_water = [&] {
        const sc_global_move* m = Move(game);
        return m && m->icon_index == EnumGlobalMove::Water;
    };
    const auto hunting_skill = [&] {
        return SkillAtLeast(w, l, info->GetSkill(EnumSkill::ОхотаРыбалка), kHuntingSkill,
                            l.GetText(l.skills, static_cast<int>(EnumSkill::ОхотаРыбалка)));
    };
    // Joins object names with commas for the refusal texts; the separator is left out while the
    // string is still empty, so two names give one comma.
    const auto names = [&](std::initializer_list<int> objects) {
        std::string s;
        for (int o : objects) {
            s += (s.empty() ? "" : ", ") + l.GetText(l.object_name, o);
        }
        return s;
    };

    // One chain, so at most one button is acted on per update and an earlier branch wins.
    if (Take(button_back)) {
        w.Back();
    } else if (Take(button_camp)) {
        MakeCamp(w, game);
    } else if (Take(button_hunting)) {
        if (!hunting_skill()) {
            return;
        }
        if (!HasBow(*info)) {
            w.Help(l.GetText(l.gwn_help_simple, kOneOfItems) + names({kBow, kCrossbow}));
        } else if (on_water()) {
            w.Help(kNeedLand);
        } else {
            Start(w, game, EnumGWindowFon::camp_hunting);
        }
    } else if (Take(button_fishing)) {
        if (!hunting_skill()) {
            return;
        }
        if (!info->CheckObjectInInventory(kFishingRod)) {
            w.Help(l.GetText(l.gwn_help_simple, kItems) + names({kFishingRodName}));
        } else if (!on_water()) {
            w.Help(kNeedWater);
        } else {
            Start(w, game, EnumGWindowFon::camp_fishing);
        }
    } else if (Take(button_forging)) {
        if (!SkillAtLeast(w, l, info->GetSkill(EnumSkill::Ковка), kForgingSkill,
                          l.GetText(l.skills, static_cast<int>(EnumSkill::Ковка)))) {
            return;
        }
        // Both tools are required, and the refusal names both even when just one is missing.
        if (!info->CheckObjectInInventory(kAnvil) || !info->CheckObjectInInventory(kInstruments)) {
            w.Help(l.GetText(l.gwn_help_simple, kItems) + names({kAnvilName, kInstrumentsName}));
        } else {
            Start(w, game, EnumGWindowFon::camp_forging);
        }
    } else if (Take(button_reading)) {
        // Intelligence is a base skill, so its value and its name come from the base-skill getter
        // and text table, unlike the checks above.
        if (!SkillAtLeast(w, l, info->GetBaseSkill(EnumBaseSkill::Интелект), kReadingIntelligence,
                          l.GetText(l.base_skills, static_cast<int>(EnumBaseSkill::Интелект)))) {
            return;
        }
        if (info->CheckTypesInInventory(EnumInventoryType::Другое, static_cast<int>(EnumObjectType::Книги))
                .empty()) {
            w.Help(l.GetText(l.gwn_help_simple, kNoBooks));
        } else {
            Start(w, game, EnumGWindowFon::camp_reading);
        }
    }
}

// ---- the generic button menu ---------------------------------------------------------------

void gwn_open_window::Activate() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.l) {
        return;
    }
    for (const ClassGuiLabel& e : label) {
        const std::string& text =
            c.l->GetLanguageType(static_cast<int>(e.language_type), e.language_index, e.language_type_index);
        // An entry without its label is scene data gone wrong; skip it rather than fail.
        if (gui_label* widget = e.label.get()) {
            widget->text = text;
        } else {
            once_.Log("gwn_open_window: a label entry has no label");
        }
    }
}

// Any step number other than 1 does nothing, so 0 can fill the list for buttons that need no step.
void gwn_open_window::Function(int _index) {
    if (_index != kShowPlayerArmy) {
        return;
    }
    window_kit::Context c = window_kit::Find(*this);
    if (c.w && c.info) {
        c.w->global_unit = c.info->player_global_unit().index;
    }
}

void gwn_open_window::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.l) {
        return;
    }
    global_windows& w = *c.w;
    sc_language& l = *c.l;
    // The back button is optional. Once it is taken the update ends, so no target window opens in
    // the same pass.
    if (button_back) {
        SetText(button_back, l.GetText(l.menu_button, kBack));
        if (Take(button_back)) {
            w.Back();
            return;
        }
    }
    // A bad table index costs only the captions: the buttons below still respond and open their
    // windows.
    const bool table_ok = index >= 0 && index < static_cast<int>(l.gwn_open_windows.size());
    if (!table_ok) {
        once_.Log("gwn_open_window: no button-menu table " + std::to_string(index));
    }
    // The lists may be shorter than the button list, so each is bounds-checked separately. With
    // four windows and two functions, button 3 opens window[3] without a step.
    for (std::size_t i = 0; i < button.size(); ++i) {
        if (table_ok) {
            SetText(button[i], l.GetText(l.gwn_open_windows[static_cast<std::size_t>(index)], static_cast<int>(i)));
        }
        if (!Take(button[i])) {
            continue;
        }
        if (i >= window.size()) {
            continue;  // a button without a target does nothing
        }
        // The step runs before the window opens, so the army it selects is already set by then.
        if (i < function.size()) {
            Function(function[i]);
        }
        // The manager refuses, with its own log line, a number outside its table.
        w.ActivateWindow(true, window[i], true);
        w.inventory_type = EnumGwnInventoryType::shop;
        w.shop_sale = true;
        // A button without an entry here leaves the manager's inventory_index at its earlier
        // value, while the shop type and sale flag are set for every target.
        if (i < inventory_type.size()) {
            w.inventory_index = inventory_type[i];
        }
        return;
    }
}
