// The squad menu, the squad state, buying fighting spirit and hiring trainers.
#include "campaign/windows/gwn_squad.h"

#include <algorithm>
#include <limits>
#include <string>

#include "campaign/sc_global_game.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory_grids.h"
#include "widgets/gui_label.h"
#include "widgets/gui_new_button.h"
#include "widgets/gui_tumbler.h"

// Runs four campaign windows about the player's army, each polling its buttons every frame through
// window_kit. An update first fetches a context and gives up if the windows object, or the data it
// needs, is absent; then it refreshes the shown numbers and acts on presses. Spirit purchases and
// hiring check everything first and then pay, through the game object when there is one and
// straight into the shared info data otherwise. The skill menu and the trainers window also have
// an Activate that redraws what changes less often, and hiring or sacking calls it again.
ENGINE_COMPONENT(gwn_squad_menu);
ENGINE_COMPONENT(gwn_squad);
ENGINE_COMPONENT(gwn_spiritup);
ENGINE_COMPONENT(gwn_trainers);

using window_kit::SetText;
using window_kit::Take;

namespace {

// These are positions in the language list named beside them, so equal numbers can mean different
// texts: kBack and kSquad are both 2 but index different lists.
constexpr int kBack = 2;                                         // menu_button
constexpr int kSquad = 2;                                        // global_menu
constexpr int kInfo = 1;                                         // gwn_open_windows[1]
constexpr int kUse = 30, kTrainerInfo = 35, kBoostSpirit = 47, kSack = 54, kSetUpCamp = 74, kAdvisor = 77,
              kCamp = 78;                                        // gwn_other
constexpr int kPrice = 4, kWeekly = 30, kTrainerCount = 31, kInform = 32;  // other
constexpr int kHireTrainer = 9;                                  // gwn_town
constexpr int kSpirit = 3, kStamina = 13;                        // gwn_info
constexpr int kNoMoney = 0;                                      // gwn_help_simple
constexpr int kSquadPrice = 5;
constexpr int kFull = 1000;  // spirit and stamina

// The squad skills in label order: skill text, value and giver (none: -1 for no giver).
struct SquadSkill {
    // Position in the language's skills list. The numbers have gaps (17 is followed by 19, 20 by
    // 25), so the table row cannot stand in for it.
    int skill;
    // A member pointer lets SkillText read the right field of whichever army it is given, as
    // army.*value.
    int ClassGlobalMapUnit::*value;
    // The member holds an index into army.unit. A null pointer here means the army keeps no giver
    // for that skill, and SkillText then shows the value alone.
    int ClassGlobalMapUnit::*giver;
};
// Row k belongs to label_skill[k], so reordering rows reorders the window. Change kSkills together
// with the rows: with too few rows the rest would be null member pointers, which SkillText would
// dereference.
const SquadSkill kSquadSkills[gwn_squad_menu::kSkills] = {
    {12, &ClassGlobalMapUnit::engineering, &ClassGlobalMapUnit::enginer},
    {13, &ClassGlobalMapUnit::tactics, &ClassGlobalMapUnit::tactic},
    {14, &ClassGlobalMapUnit::scouting, &ClassGlobalMapUnit::scout},
    {15, &ClassGlobalMapUnit::surgery, &ClassGlobalMapUnit::surgeon},
    {16, &ClassGlobalMapUnit::bandaging, &ClassGlobalMapUnit::bandager},
    {17, &ClassGlobalMapUnit::veterinary, &ClassGlobalMapUnit::veterinar},
    {19, &ClassGlobalMapUnit::training, &ClassGlobalMapUnit::trainer},
    {20, &ClassGlobalMapUnit::trading, &ClassGlobalMapUnit::trader},
    {25, &ClassGlobalMapUnit::shipping, &ClassGlobalMapUnit::shipper},
    {26, &ClassGlobalMapUnit::packaging, nullptr},
    {27, &ClassGlobalMapUnit::animalcare, nullptr},
    {28, &ClassGlobalMapUnit::weaponcare, &ClassGlobalMapUnit::weaponcarer},
    {29, &ClassGlobalMapUnit::booting, nullptr},
};

// For example 350 becomes "350/1000".
std::string Bar(int value) {
    return std::to_string(value) + "/" + std::to_string(kFull);
}

// count_0 takes the full mark and count_1 the current value. The value is not clamped here, so the
// bar shows whatever the caller passes.
void Fill(const engine::Handle<gui_bar>& h, int value) {
    if (gui_bar* b = h.get()) {
        b->text = Bar(value);
        b->count_0 = kFull;
        b->count_1 = static_cast<float>(value);
    }
}

}  // namespace

// ---- the squad menu ----------------------------------------------------------------------

window_kit::Context gwn_squad_menu::Find() {
    // This class has no data or language handle of its own, so its context is built from the
    // windows handle and the engine.
    return window_kit::FromManager(script_windows, engine());
}

// Captions are written once here and not repeated in on_update, unlike in the other three windows.
void gwn_squad_menu::on_start() {
    window_kit::Context c = Find();
    if (sc_language* l = c.l) {
        SetText(button_back, l->GetText(l->menu_button, kBack));
        SetText(button_squad, l->GetText(l->global_menu, kSquad));
        SetText(button_info, l->GetText(l->gwn_open_windows[1], kInfo));
        SetText(button_advisor, l->GetText(l->gwn_other, kAdvisor));
        SetText(button_camp, l->GetText(l->gwn_other, kCamp));
    }
}

// Builds "skill - value (giver)". With tactics 4 and a giver found, k = 1 yields the text of skill
// 13, then " - 4" and the name in brackets; k = 9 has no giver member and ends after the value.
std::string gwn_squad_menu::SkillText(int k, const ClassGlobalMapUnit& army) {
    window_kit::Context c = Find();
    // Tested before the table is indexed; a bad k or a missing language gives an empty text.
    if (k < 0 || k >= kSkills || !c.l) {
        return {};
    }
    const SquadSkill& s = kSquadSkills[k];
    std::string text = c.l->GetText(c.l->skills, s.skill) + " - " + std::to_string(army.*s.value);
    if (!s.giver || !c.info) {
        return text;
    }
    // The giver's name takes three lookups: the army entry, that entry's clan, and the unit type
    // within the clan. A null at one step carries on to the last, so a single test below covers
    // them all.
    const ClassGlobalTypeUnit* entry = map_lookups::At(army.unit, army.*s.giver);
    const ClassClan* clan = entry ? map_lookups::At(c.info->clan, entry->clan) : nullptr;
    const ClassGlobalUnit* giver = clan ? map_lookups::At(clan->units, entry->type) : nullptr;
    if (!giver) {
        log_.Log("gwn_squad_menu: the giver of squad skill " + std::to_string(s.skill) + " is not in the army");
        return text;
    }
    return text + " (" + giver->name_text + ")";
}

void gwn_squad_menu::Activate() {
    window_kit::Context c = Find();
    // The army shown is the one selected in the shared windows object, which need not be the
    // player's own.
    ClassGlobalMapUnit* army = c.info && c.w ? map_lookups::At(c.info->global_unit, c.w->global_unit) : nullptr;
    if (!army) {
        if (c.info) {
            log_.Log("gwn_squad_menu: no map unit " + std::to_string(c.w ? c.w->global_unit : -1) + " to show");
        }
        return;
    }
    // Must come before the labels, because SkillText reads the values and givers from this same
    // record.
    c.info->SetSquadSkills(*army);
    // Stops at the shorter of the two: 10 labels show the first 10 skills, and labels beyond the
    // thirteenth are left alone.
    for (std::size_t k = 0; k < label_skill.size() && k < static_cast<std::size_t>(kSkills); ++k) {
        SetText(label_skill[k], SkillText(static_cast<int>(k), *army));
    }
}

void gwn_squad_menu::on_update() {
    window_kit::Context c = Find();
    if (!c.w) {
        return;
    }
    global_windows& w = *c.w;
    // An else-if chain, so at most one button acts in a frame and the earlier one wins.
    if (Take(button_back)) {
        w.Back();
    } else if (Take(button_squad)) {
        // These fields are shared with the units window, so they are set before it is opened.
        // Without info data the previously selected army stays.
        w.type_units = EnumGwnTypeUnits::squad;
        w.unit_price = kSquadPrice;
        w.body_screen_interior = 0;
        if (c.info) {
            w.global_unit = c.info->player_global_unit().index;
        }
        w.OpenWindow(EnumGWN::units, true);
    } else if (Take(button_info)) {
        w.OpenWindow(EnumGWN::squad_menu_info, true);
    } else if (Take(button_advisor)) {
        w.OpenWindow(EnumGWN::menu_advisor, true);
    } else if (Take(button_camp)) {
        w.OpenWindow(EnumGWN::menu_camp, true);
    }
}

// ---- the squad state ---------------------------------------------------------------------

void gwn_squad::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.info) {
        return;
    }
    // These two handles are not listed in fields(), so they are filled from the first usable
    // context and then kept.
    if (!script_info) {
        script_info = engine::handle_of(c.info);
    }
    if (!language && c.l) {
        language = engine::handle_of(c.l);
    }
    if (sc_language* l = c.l) {
        SetText(button_back, l->GetText(l->menu_button, kBack));
        SetText(button_spirit, l->GetText(l->gwn_other, kBoostSpirit));
        SetText(button_stamina, l->GetText(l->gwn_other, kSetUpCamp));
        SetText(lab_spirit, l->GetText(l->gwn_info, kSpirit));
        SetText(lab_stamina, l->GetText(l->gwn_info, kStamina));
    }
    // Rewritten every frame, so money spent in another window shows here without a notification.
    SetText(lab_money, std::to_string(c.info->money));
    Fill(bar_spirit, c.info->spirit);
    Fill(bar_stamina, c.info->squad_stamina);
    // All three are handled in the frame they are pressed, in this order.
    if (Take(button_spirit)) {
        c.w->OpenWindow(EnumGWN::up_spirit, true);
    }
    if (Take(button_stamina)) {
        c.w->OpenWindow(EnumGWN::menu_camp, true);
    }
    if (Take(button_back)) {
        c.w->Back();
    }
}

// ---- fighting spirit ---------------------------------------------------------------------

int gwn_spiritup::Gain(int option) {
    // Gives price / 100 / divisor in whole numbers. A price of 5000 gives 50 at divisor 1, 25 at 2
    // and 16 at 3, so each repeat of the same option is worth less.
    gui_inventory_simple* list = inventory.get();
    const ClassISObject* o = list ? map_lookups::At(list->objects, option) : nullptr;
    const int* divisor = map_lookups::At(type, option);
    // A divisor of 0 or below counts as no gain, which also keeps the division below from dividing
    // by zero.
    if (!o || !divisor || *divisor <= 0) {
        return 0;
    }
    return std::max(0, o->price) / 100 / *divisor;
}

// Every refusal comes before the first change, so a false result leaves money, spirit and divisor
// untouched.
bool gwn_spiritup::Buy(int option) {
    window_kit::Context c = window_kit::Find(*this);
    gui_inventory_simple* list = inventory.get();
    const ClassISObject* o = list ? map_lookups::At(list->objects, option) : nullptr;
    if (!c.w || !c.info || !o) {
        return false;
    }
    const ClassDifficulty* d = map_lookups::At(c.info->difficulties, c.info->difficulty);
    if (!d || !d->squad_fight_spirit) {
        // The money would buy nothing at this difficulty.
        log_.Log("gwn_spiritup: the difficulty has no fighting spirit; nothing is bought");
        return false;
    }
    // A negative price counts as 0, so buying cannot add money.
    const int cost = std::max(0, o->price);
    // Money equal to the cost is enough.
    if (c.info->money < cost) {
        c.w->Help(kNoMoney);
        return false;
    }
    // Read before the divisor goes up; afterwards it would already be the smaller gain of the next
    // purchase.
    const int gain = Gain(option);
    // Without a game object the same two changes are made directly in info, and spirit is held
    // within 0 to 1000: 980 plus a gain of 50 ends at 1000.
    if (c.game) {
        c.game->AddSpirit(gain);
        c.game->AddMoney(-cost, true);
    } else {
        c.info->spirit = std::clamp(c.info->spirit + gain, 0, kFull);
        c.info->AddMoney(-cost);
    }
    // The divisor stops at the largest int, so adding one cannot overflow.
    if (int* divisor = map_lookups::At(type, option); divisor && *divisor < std::numeric_limits<int>::max()) {
        *divisor += 1;
    }
    return true;
}

void gwn_spiritup::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.info) {
        return;
    }
    gui_inventory_simple* list = inventory.get();
    // Without a list the option falls back to 0. Gain and Buy do their own range checks, so the
    // selection is passed on as it is.
    const int option = list ? list->select_num : 0;
    if (sc_language* l = c.l) {
        SetText(button_back, l->GetText(l->menu_button, kBack));
        SetText(button_buy, l->GetText(l->gwn_other, kUse));
        for (std::size_t i = 0; list && i < list->objects.size(); ++i) {
            list->objects[i].text_0 = l->GetText(l->gwn_spirit, static_cast<int>(i));
        }
    }
    // Without fighting spirit at this difficulty there is nothing to buy.
    const ClassDifficulty* d = map_lookups::At(c.info->difficulties, c.info->difficulty);
    // A difficulty that is not found counts as one without fighting spirit.
    const bool on = d && d->squad_fight_spirit;
    window_kit::Enable(button_buy, on);
    if (sc_language* l = c.l) {
        // Shows what the next purchase would add. It is written before Buy runs, so the reduced
        // gain appears in the following frame.
        SetText(lab_spirit, l->GetText(l->gwn_info, kSpirit) + " +" + std::to_string(on ? Gain(option) : 0));
    }
    SetText(lab_money, std::to_string(c.info->money));
    if (Take(button_back)) {
        c.w->Back();
        // Leaves at once, so a buy press in the same frame does not spend money after the window
        // has been told to go back.
        return;
    }
    if (Take(button_buy)) {
        Buy(option);
    }
}

// ---- trainers ----------------------------------------------------------------------------

void gwn_trainers::Activate() {
    // Hire and Sack call this again after changing the count, so the buttons follow it: at 0 only
    // hiring is enabled, at 10 only sacking, in between both.
    window_kit::Context c = window_kit::Find(*this);
    if (!c.info) {
        return;
    }
    const int n = c.info->save_info.trainers;
    window_kit::Enable(button_recruit, n < kMaxTrainers);
    window_kit::Enable(button_sack, n > 0);
    // Copies the saved choice to the switch; on_update copies it the other way when the player
    // presses it.
    if (gui_tumbler* t = button_mail.get()) {
        t->pressed = c.info->save_info.mail_trainers;
    }
}

bool gwn_trainers::Hire() {
    window_kit::Context c = window_kit::Find(*this);
    // The limit is checked again here, so the cap of 10 does not depend on the button being
    // disabled.
    if (!c.w || !c.info || c.info->save_info.trainers >= kMaxTrainers) {
        return false;
    }
    // At the default price 10000 is just enough. Only this refusal shows a help message; the full
    // count fails silently.
    if (c.info->money < price) {
        c.w->Help(kNoMoney);
        return false;
    }
    c.info->save_info.trainers += 1;
    if (c.game) {
        c.game->AddMoney(-price, true);
    } else {
        c.info->AddMoney(-price);
    }
    Activate();
    return true;
}

// Costs and returns nothing: only the count drops, and it cannot go below 0.
bool gwn_trainers::Sack() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.info || c.info->save_info.trainers <= 0) {
        return false;
    }
    c.info->save_info.trainers -= 1;
    Activate();
    return true;
}

void gwn_trainers::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.info) {
        return;
    }
    SetText(lab_money, std::to_string(c.info->money));
    if (sc_language* l = c.l) {
        SetText(button_back, l->GetText(l->menu_button, kBack));
        SetText(button_recruit, l->GetText(l->gwn_town, kHireTrainer));
        SetText(lab_name, l->GetText(l->gwn_town, kHireTrainer));
        SetText(button_sack, l->GetText(l->gwn_other, kSack));
        SetText(button_mail, l->GetText(l->other, kInform));
        SetText(lab_info, l->GetText(l->gwn_other, kTrainerInfo));
        SetText(lab_price, l->GetText(l->other, kPrice) + " - " + std::to_string(price));
        // Shown only; neither Hire nor Sack takes price2 from the money.
        SetText(lab_price2, l->GetText(l->other, kWeekly) + " - " + std::to_string(price2));
        SetText(lab_count, l->GetText(l->other, kTrainerCount) + " - " + std::to_string(c.info->save_info.trainers));
    }
    if (Take(button_back)) {
        c.w->Back();
        return;
    }
    if (Take(button_recruit)) {
        Hire();
        return;
    }
    if (Take(button_sack)) {
        Sack();
    }
    // The press flag is cleared so that one press is handled once, and the switch's new state goes
    // into the saved data.
    if (gui_tumbler* t = button_mail.get(); t && t->down_pressed) {
        t->down_pressed = false;
        c.info->save_info.mail_trainers = t->pressed;
    }
}
