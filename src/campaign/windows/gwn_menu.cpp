// The pause menu, the statistics page and the back-button size window.
#include "campaign/windows/gwn_menu.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "campaign/sc_global_game.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "data/sc_info.h"
#include "data/functions.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_variants.h"
#include "widgets/gui_label.h"
#include "widgets/gui_new_button.h"
#include "widgets/gui_text.h"

// Drives three campaign windows, each polled on every update, with button presses read through
// Take. The pause menu turns a button's position into an action in Pressed. The statistics page
// writes its counters when it is enabled and refreshes only its captions and difficulty icon
// afterwards. The size window edits the run's control layout in place and hands it to the profile
// on Back. Manager, texts and data are looked up again for each update or press and tested before
// use, because scene data may leave them out.
ENGINE_COMPONENT(gwn_menu);
ENGINE_COMPONENT(gwn_menu_difficulty);
ENGINE_COMPONENT(gwn_controll_settings);
ENGINE_COMPONENT(gwn_level);
ENGINE_COMPONENT(gwn_player_stats);

using window_kit::Take;

namespace {

constexpr int kTextBack = 2;                            // menu_button
constexpr int kTextKills = 71, kTextWounds = 101;       // gwn_other
constexpr int kTextDifficulty = 27;                     // gwn_other
constexpr int kTextScale = 38;                          // menu_options
// object_name: the weapon names of the per-weapon counters.
constexpr int kBow = 7, kSword = 4, kAxe = 5, kSpear = 6, kMace = 35, kCrossbow = 51;

// Joins name and counter: a count of 12 for "Bow" reads "Bow - 12".
void Caption(const engine::Handle<gui_label>& l, const std::string& name, int count) {
    window_kit::SetText(l, name + " - " + std::to_string(count));
}

}  // namespace

// ---- pause menu -------------------------------------------------------------------------

void gwn_menu::on_update() {
    // The position in the list is the action number, so the scene must list the buttons in the
    // order of the enum. A button beyond the last action falls into the default case and does
    // nothing.
    for (std::size_t i = 0; i < button.size(); ++i) {
        if (Take(button[i])) {
            Pressed(static_cast<int>(i));
        }
    }
}

void gwn_menu::Pressed(int i) {
    const window_kit::Context c = window_kit::Find(*this);
    switch (i) {
        case kContinue:
            if (c.w) {
                c.w->ActivateWindow(false, 0, true);
            }
            return;
        case kSave:
            // QuickSave is invoked on the manager, so without one there is nothing to run the save
            // and the menu stays as it is.
            if (!c.w) {
                return;
            }
            c.w->ActivateWindow(false, 0, true);
            if (c.game) {
                c.game->VisualSave();
            }
            // The save is started by name 0.1 seconds later, not inside this call, so the closing
            // of the menu comes first. The string has to match the manager's method name.
            c.w->invoke("QuickSave", 0.1f);
            return;
        case kMainMenu:
            // Leaving for the main menu keeps nothing of the map: the battle record
            // must not follow into the next campaign.
            if (engine::GameObject* fight = engine().find("FightInfo").get()) {
                engine().destroy(fight);
            }
            Functions::LoadLevel(engine(), -1);
            return;
        case kSaveAndQuit:
            // Quitting after a failed save would lose the campaign: stay and say so.
            if (c.info && c.info->Save()) {
                engine().request_quit();
                return;
            }
            // Reached when Save() returns false and also when there is no info object, since the
            // && stops at the null pointer.
            engine::log("gwn_menu: the campaign was not saved; the game stays open");
            if (c.w) {
                c.w->Help(kTextSaveFailed);
            }
            return;
        case kControls:
            if (c.w) {
                c.w->OpenWindow(EnumGWN::menu_controll, true);
            }
            return;
        default:
            return;
    }
}

// ---- statistics -------------------------------------------------------------------------

void gwn_menu_difficulty::on_enable() {
    Activate();
}

// Needs only the texts and the data; without either, the labels keep what they had. The counters
// are read once here, so a change made while the page is open shows at the next enabling.
void gwn_menu_difficulty::Activate() {
    const window_kit::Context c = window_kit::Find(*this);
    if (!c.l || !c.info) {
        return;
    }
    sc_language& l = *c.l;
    const ClassSaveInfo& s = c.info->save_info;
    Caption(lab_kills, l.GetText(l.gwn_other, kTextKills), s.kills);
    Caption(lab_deaths, l.GetText(l.gwn_other, kTextWounds), s.deaths);
    // The handles are held by reference to the component's own members, which is fine because the
    // rows do not outlive this call.
    struct Row {
        int weapon;
        const engine::Handle<gui_label>& kills;
        int kill_count;
        const engine::Handle<gui_label>& deaths;
        int death_count;
    };
    const Row rows[] = {
        {kBow, lab_kills_bow, s.kills_bow, lab_deaths_bow, s.deaths_bow},
        {kSword, lab_kills_sword, s.kills_sword, lab_deaths_sword, s.deaths_sword},
        {kAxe, lab_kills_axe, s.kills_axe, lab_deaths_axe, s.deaths_axe},
        {kSpear, lab_kills_spear, s.kills_spear, lab_deaths_spear, s.deaths_spear},
        {kMace, lab_kills_mace, s.kills_mace, lab_deaths_mace, s.deaths_mace},
        {kCrossbow, lab_kills_crossbow, s.kills_crossbow, lab_deaths_crossbow, s.deaths_crossbow},
    };
    // One weapon name serves both columns: 12 kills and 3 wounds give "name - 12" and "name - 3".
    for (const Row& r : rows) {
        const std::string& name = l.GetText(l.object_name, r.weapon);
        Caption(r.kills, name, r.kill_count);
        Caption(r.deaths, name, r.death_count);
    }
}

void gwn_menu_difficulty::on_update() {
    const window_kit::Context c = window_kit::Find(*this);
    if (!c.l || !c.info) {
        return;
    }
    sc_language& l = *c.l;
    window_kit::SetText(button_back, l.GetText(l.menu_button, kTextBack));
    window_kit::SetText(box_difficulty, l.GetText(l.gwn_other, kTextDifficulty) + " - " +
                                            l.GetText(l.gwn_difficulty, c.info->difficulty));
    if (gui_label* icon = lab_difficulty.get()) {
        // While no asset is available the icon keeps its present texture, and the next update asks
        // again.
        if (engine::TextureAsset* t = c.info->res_icon_difficulty.LoadAsync(c.info->difficulty).get()) {
            icon->texture = t->texture();
        }
    }
    if (Take(button_back) && c.w) {
        c.w->Back();
    }
}

// ---- back-button size -------------------------------------------------------------------

int gwn_controll_settings::ChangeValue(int value, int change, int min, int max) {
    // Stops at the ends instead of wrapping: value 5, change 1 and range -5 to 5 give 5.
    // std::clamp requires min to be no greater than max.
    return std::clamp(value + change, min, max);
}

void gwn_controll_settings::on_update() {
    // A reference into the shared layout, so each click changes the run's setting at once, before
    // anything is stored.
    int& step = controll_info.bb_scale;
    if (gui_button2* back = button_back.get()) {
        // The Back button is scaled by the step itself and so serves as the preview; its depth
        // scale is left alone.
        const float f = gui_button_back::ScaleFor(step, false);
        back->transform().set_local_scale({f, f, back->transform().local_scale().z});
    }
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_language* l = w ? w->language.get() : nullptr;
    if (l) {
        window_kit::SetText(button_back, l->GetText(l->menu_button, kTextBack));
    }
    if (gui_label* label = lab_bb_sc.get()) {
        char size[16];
        // Shows the step as a factor: -5 gives "0.5", 0 gives "1.0" and 5 gives "1.5".
        std::snprintf(size, sizeof size, "%.1f", 1 + 0.1 * step);
        label->text = (l ? l->GetText(l->menu_options, kTextScale) : std::string()) + " " + size;
    }
    if (Take(but_bb_scale_plus)) {
        step = ChangeValue(step, 1, -kSteps, kSteps);
    } else if (Take(but_bb_scale_minus)) {
        step = ChangeValue(step, -1, -kSteps, kSteps);
    }
    // Handled after the plus and minus buttons, so a step changed in this same update is included
    // in what is stored. Storing comes before Back, and a missing profile object does not keep the
    // window open.
    if (Take(button_back)) {
        if (sc_info_simple* simple = engine().find_object_of_type<sc_info_simple>()) {
            simple->SaveControllInfo();
        } else {
            engine::log("gwn_controll_settings: no profile object; the back-button size is kept for this run only");
        }
        if (w) {
            w->Back();
        }
    }
}
