// The soldiers menu of a visited town, the player's own soldier types and their
// equipment chooser.
#include "campaign/windows/gwn_soldiers.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/gwn_inventory.h"
#include "campaign/windows/gwn_town.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_inventory_button.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"

// Runs the town's soldiers menu, the list of the player's own soldier types and the chooser that
// equips one of them. The windows pass data on through fields of global_windows, written just
// before OpenWindow: pool, price and unit kind for recruiting, create_solder_type for the chooser.
// The chooser must be activated with a valid type before its other methods have a soldier to work
// on. It edits the type inside the player's clan directly, then rebuilds the preview, the
// equipment total and the slot buttons from that record. Limit steps bought in the list window
// raise the chooser's spending limit at its next activation.
ENGINE_COMPONENT(qwn_solders_menu);
ENGINE_COMPONENT(gwn_create_solders);
ENGINE_COMPONENT(gwn_cs_inventory);

using window_kit::SetText;
using window_kit::Take;

namespace {

// From here to kTakeOff, the constants are row numbers in language tables; the remark at the end
// of each line names the table. The notice and price constants further down are not text rows.
constexpr int kBack = 2;                                                    // menu_button
constexpr int kRecruitSoldiers = 0, kTavern = 1, kHireTrainer = 9, kCreate = 10, kVolunteers = 14;  // gwn_town
constexpr int kUpgrade = 2, kLimitInfo = 36, kLimitStep = 37, kCaptives = 38, kSoldierCost = 128;  // gwn_other
constexpr int kPrice = 4, kNotChosen = 9, kMaxAmount = 33, kResidual = 34, kEdit = 35;          // other
constexpr int kPutOn = 0, kTakeOff = 1;                                     // inventory
constexpr int kNoVolunteers = 0, kNoPrisoners = 15;                         // gwn_help
constexpr int kNoMoney = 0, kRaiseLimit = 4;                                // gwn_help_simple
// Handed over as unit_price. The price for the player's own types is not among them: it comes from
// the campaign data as create_solder_price.
constexpr int kVolunteerPrice = 5, kTavernPrice = 50, kPrisonerPrice = 30;  // recruit price factors
// An object kind, equal to kSlots, so the first kind without a slot. gwn_cs_inventory::Take has to
// test for it before its general refusal of kinds outside the slots.
constexpr int kFood = 7;
constexpr int kRemoveQuestion = 2;  // apply_index of the equipping window's removal question
constexpr int kPlayerClan = 0;

std::string Text(sc_language* l, ClassLanguage& table, int i) {
    return l ? l->GetText(table, i) : std::string();
}

}  // namespace

// ---- the visited building ----------------------------------------------------------------

ClassGlobalMapUnit* BuildSoldierList(sc_global_build& build, int list) {
    // Takes a plain int because the list number travels through an int field of the manager, so an
    // unknown number has to be answered with null. The result points into the building itself: it
    // is not owned by the caller and must not outlive the building.
    switch (list) {
        case static_cast<int>(EnumBuildSoldiers::recruit):
            return &build.recruit;
        case static_cast<int>(EnumBuildSoldiers::mercenary):
            return &build.mercenary;
        case static_cast<int>(EnumBuildSoldiers::my_soldiers):
            return &build.my_soldiers;
        default:
            return nullptr;
    }
}

// Checks that there is something to show before touching the hand-over fields, so a refusal
// changes help_index and opens the notice but leaves the previous recruiting hand-over as it was.
bool OpenBuildList(global_windows& w, EnumBuildSoldiers list, EnumGwnTypeUnits type, int price, bool interior) {
    sc_global_unit* building = town_kit::Building(w);
    sc_global_build* b = town_kit::BuildOf(w);
    const ClassGlobalMapUnit* shown = b ? BuildSoldierList(*b, static_cast<int>(list)) : nullptr;
    if (!building || !shown || shown->unit.empty()) {
        w.help_index = kNoVolunteers;
        w.OpenWindow(EnumGWN::help1, true);
        return false;
    }
    // The recruiting window shows the named pool of the building it is given.
    w.global_unit = building->index;
    // Stored as the enum's number, which BuildSoldierList turns back into a pool. Renumbering the
    // enum therefore changes which list the hand-over means.
    w.global_unit_build_list = static_cast<int>(list);
    w.type_units = type;
    w.unit_price = price;
    if (interior) {
        w.body_screen_interior = 1;
    }
    w.OpenWindow(EnumGWN::units, true);
    return true;
}

// ---- the soldiers menu -------------------------------------------------------------------

void qwn_solders_menu::on_update() {
    // Texts are set again on each update, so a layout without one of the buttons or a changed
    // language needs no extra handling at opening time.
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w) {
        return;
    }
    if (sc_language* l = c.l) {
        SetText(label_name, Text(l, l->gwn_town, kRecruitSoldiers));
        SetText(button_back, Text(l, l->menu_button, kBack));
        SetText(button_recruit, Text(l, l->gwn_town, kVolunteers));
        SetText(button_mercenary, Text(l, l->gwn_town, kTavern));
        SetText(button_trainer, Text(l, l->gwn_town, kHireTrainer));
        SetText(button_prisoners, Text(l, l->gwn_other, kCaptives));
        SetText(button_create_soldiers, Text(l, l->gwn_town, kCreate));
    }
    global_windows& w = *c.w;
    // One chain handles at most one button per update, and its order decides when several are
    // pressed together: leaving comes first.
    if (Take(button_back)) {
        w.Back();
    } else if (Take(button_recruit)) {
        OpenBuildList(w, EnumBuildSoldiers::recruit, EnumGwnTypeUnits::volunteers, kVolunteerPrice);
    } else if (Take(button_mercenary)) {
        OpenBuildList(w, EnumBuildSoldiers::mercenary, EnumGwnTypeUnits::tavern, kTavernPrice);
    } else if (Take(button_trainer)) {
        w.OpenWindow(EnumGWN::trener, true);
    } else if (Take(button_create_soldiers)) {
        w.OpenWindow(EnumGWN::create_solders, true);
    } else if (Take(button_prisoners)) {
        // Prisoners belong to the player's army, not to the visited building, so this branch
        // bypasses OpenBuildList and passes them in units_0 to a different window.
        const ClassGlobalMapUnit* army = c.info ? window_kit::PlayerArmy(*c.info, c.game) : nullptr;
        if (!army || army->prisoner.empty()) {
            w.help_index = kNoPrisoners;
            w.OpenWindow(EnumGWN::help1, true);
        } else {
            w.unit_price = kPrisonerPrice;
            w.body_screen_interior = 1;
            w.units_0 = army->prisoner;
            w.OpenWindow(EnumGWN::units2, true);
        }
    }
}

// ---- the player's own soldier types ------------------------------------------------------

void gwn_create_solders::Activate() {
    // Empties the list before looking for the clan, so rows from an earlier opening cannot stay
    // behind when there is no clan to read.
    window_kit::Context c = window_kit::Find(*this);
    gui_list* l = list.get();
    if (l) {
        l->Reset();
        l->names.clear();
    }
    const ClassClan* mine = c.info ? map_lookups::At(c.info->clan, kPlayerClan) : nullptr;
    if (!mine) {
        engine::log("gwn_create_solders: no clan of the player; the list stays empty");
        return;
    }
    // Entry 0 of the clan's units is skipped, so row r stands for type r + 1. With four entries
    // the rows 0, 1 and 2 mean types 1, 2 and 3; the edit button relies on this shift.
    for (std::size_t i = 1; l && i < mine->units.size(); ++i) {
        // The state's name is the player's own: shown, never read as markup.
        l->names.push_back(Text(c.l, c.l->unit_type, static_cast<int>(mine->units[i].soldier_type)) + "-" +
                           Functions::EscapeRichText(mine->nation));
    }
    // The panel is offered while a step is left to buy; UpLevel hides it once the last one is
    // sold.
    if (engine::GameObject* panel = up_level.get()) {
        panel->set_active(c.info->max_price_level < max_price_level);
    }
}

// Tests the remaining steps before the money, so a player at the top level gets no money notice.
// Having exactly the price is enough: 30000 buys a step at the default price.
bool gwn_create_solders::UpLevel() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.info || c.info->max_price_level >= max_price_level) {
        return false;
    }
    if (c.info->money < price) {
        c.w->Help(kNoMoney);
        return false;
    }
    // The level is raised before the panel test, which needs the new value: with five steps on
    // sale, going from 4 to 5 hides the panel at once.
    c.info->max_price_level += 1;
    if (engine::GameObject* panel = up_level.get(); panel && c.info->max_price_level >= max_price_level) {
        panel->set_active(false);
    }
    // The payment goes through the game object when there is one; otherwise the campaign data is
    // charged directly, so the step is paid for either way.
    if (c.game) {
        c.game->AddMoney(-price, false);
    } else {
        c.info->AddMoney(-price);
    }
    return true;
}

void gwn_create_solders::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.info) {
        return;
    }
    SetText(lab_money, std::to_string(c.info->money));
    if (sc_language* l = c.l) {
        SetText(lab_price, Text(l, l->other, kPrice) + " - " + std::to_string(price));
        SetText(lab_info, Text(l, l->gwn_other, kLimitInfo));
        SetText(lab_up_level, Text(l, l->gwn_other, kLimitStep));
        SetText(button_back, Text(l, l->menu_button, kBack));
        SetText(button_edit, Text(l, l->other, kEdit));
        SetText(button_recruit, Text(l, l->gwn_town, kRecruitSoldiers));
        SetText(button_up_level, Text(l, l->gwn_other, kUpgrade));
    }
    global_windows& w = *c.w;
    if (Take(button_back)) {
        w.Back();
        return;
    }
    if (Take(button_edit)) {
        const ClassClan* mine = map_lookups::At(c.info->clan, kPlayerClan);
        // Turns the list row back into a type number. A missing list counts as row 0, and a
        // selection of -1 gives type 0, which the range test refuses.
        const int type = (list ? list->select_num : 0) + 1;
        if (!mine || type < 1 || type >= static_cast<int>(mine->units.size())) {
            log_.Log("gwn_create_solders: no soldier type " + std::to_string(type) + " of the player to edit");
            return;
        }
        w.create_solder_type = type;
        w.body_screen_interior = 1;
        w.OpenWindow(EnumGWN::inventory_create_solders, true);
        return;
    }
    if (Take(button_recruit)) {
        // Passes the same create_solder_price that SoldierPrice multiplies by price index and
        // level, so changing that setting moves both.
        OpenBuildList(w, EnumBuildSoldiers::my_soldiers, EnumGwnTypeUnits::tavern, c.info->info.create_solder_price);
        return;
    }
    if (Take(button_up_level)) {
        UpLevel();
    }
}

// ---- the equipment chooser ---------------------------------------------------------------

global_windows* gwn_cs_inventory::Manager() {
    return window_kit::ManagerOf(script_global_windows, engine());
}

sc_info* gwn_cs_inventory::Info() {
    // Searches the scene while the handle is empty and keeps what it finds; a failed search is
    // simply repeated at the next call.
    if (!script_info) {
        if (engine::GameObject* o = engine().find("Info").get()) {
            script_info = engine::handle_of(o->get_component<sc_info>());
        }
    }
    return window_kit::InfoOf(script_info, Manager());
}

// Looks the type up afresh at each call, so no pointer into the clan's units is kept between
// updates. Null without campaign data or while type_ is -1, which makes Take and Out refuse and
// SoldierPrice return 0.
ClassGlobalUnit* gwn_cs_inventory::Dressed() {
    sc_info* i = Info();
    ClassClan* mine = i ? map_lookups::At(i->clan, kPlayerClan) : nullptr;
    return mine && type_ >= 1 ? map_lookups::At(mine->units, type_) : nullptr;
}

// The first value of a slot's entry is the worn object. Zero means empty, and is also returned for
// a missing slot or type.
int gwn_cs_inventory::ObjectIn(int slot) {
    const ClassGlobalUnit* u = Dressed();
    const ClassInt* worn = u ? map_lookups::At(u->armor, slot) : nullptr;
    return worn && !worn->value.empty() ? worn->value[0] : 0;
}

// Empty slots, unknown objects and negative prices count as 0, so none of them can lower the
// equipment total.
int gwn_cs_inventory::PriceOf(int object) {
    sc_info* i = Info();
    const ClassObject* o = i && object > 0 ? map_lookups::At(i->objects, object) : nullptr;
    return o ? std::max(0, o->price) : 0;
}

// Here money is the total price of the worn equipment, not the player's purse, which is sc_info's
// money. The sum is kept in 64 bits so that seven large prices cannot overflow before it is
// narrowed.
void gwn_cs_inventory::CalculateMoney() {
    std::int64_t sum = 0;
    for (int s = 0; s < kSlots; ++s) {
        sum += PriceOf(ObjectIn(s));
    }
    money = window_kit::Clamped(sum, 0);
}

int gwn_cs_inventory::SoldierPrice() {
    sc_info* i = Info();
    const ClassGlobalUnit* u = Dressed();
    if (!i || !u) {
        return 0;
    }
    // A hundredth of the equipment total, rounded down, plus index times level times the basic
    // rate. Equipment of 1250, index 2, level 3 and rate 5 give 12 + 30 = 42. It uses the stored
    // total, so CalculateMoney must have run after the last change.
    return window_kit::Clamped(money / 100 + static_cast<std::int64_t>(u->price_index) * u->level *
                                                 static_cast<std::int64_t>(i->info.create_solder_price),
                               0);
}

// The flag is set only once the lists were taken, so without a profile the next activation tries
// again.
void gwn_cs_inventory::AddAllArmour() {
    sc_info_simple* simple = script_info_simple.get();
    if (!simple) {
        return;
    }
    armor = simple->armor;
    add_armor = true;
}

void gwn_cs_inventory::Figure() {
    global_windows* w = Manager();
    // The window's own stage takes precedence over the manager's; without a stage or a type there
    // is simply no preview.
    sc_body_screen* stage = body_screen ? body_screen.get() : (w ? w->body_screen.get() : nullptr);
    if (const ClassGlobalUnit* u = Dressed(); stage && u) {
        stage->CreateUnit(*u, true, true, true, false, true, true, true, 0);
    }
}

void gwn_cs_inventory::Activate() {
    global_windows* w = Manager();
    sc_info* i = Info();
    if (!w || !i) {
        engine::log("gwn_cs_inventory: no window manager or campaign data; nothing to dress");
        return;
    }
    if (!script_info_simple) {
        script_info_simple = w->script_info_simple;
    }
    if (!script_info_simple) {
        if (engine::GameObject* o = engine().find("InfoSimple").get()) {
            script_info_simple = engine::handle_of(o->get_component<sc_info_simple>());
        }
    }
    const ClassClan* mine = map_lookups::At(i->clan, kPlayerClan);
    const int type = w->create_solder_type;
    if (!mine || type < 1 || type >= static_cast<int>(mine->units.size())) {
        engine::log("gwn_cs_inventory: no soldier type " + std::to_string(type) + " of the player; nothing to dress");
        // Forgets a type from an earlier opening, so that a failed activation cannot leave the
        // buttons editing the wrong soldier.
        type_ = -1;
        return;
    }
    // Must be set before the next line: Dressed reads type_, and its result is used there
    // unchecked because the range was tested just above.
    type_ = type;
    unit = *Dressed();
    if (sc_body_screen* stage = body_screen ? body_screen.get() : w->body_screen.get()) {
        const ClassGlobalMapUnit* army = window_kit::PlayerArmy(*i, window_kit::GameOf(script_game, w));
        stage->Activate(true, 1, 0, army ? army->flag : 0, 0);
    }
    Figure();
    const int* base = map_lookups::At(max_moneys, type);
    if (!base) {
        log_.Log("gwn_cs_inventory: no base money limit for soldier type " + std::to_string(type) + "; it is 0");
    }
    const std::int64_t b = base ? std::max(0, *base) : 0;
    const std::int64_t steps = std::max(0, i->max_price_level);
    // Each bought step adds a fifth of the base, with the division done first. A base of 1003 and
    // three steps give 1003 + 3 * 200 = 1603; five steps on 10000 double it.
    max_money = window_kit::Clamped(b + steps * (b / 5), 0);
    if (!add_armor) {
        AddAllArmour();
    }
    // current_inventory is listed in fields(), so it can arrive with a value set elsewhere and has
    // to be checked before it serves as an index.
    if (current_inventory < 0 || current_inventory >= kSlots) {
        log_.Log("gwn_cs_inventory: no equipment slot " + std::to_string(current_inventory) + "; slot 0 is shown");
        current_inventory = 0;
    }
    Activate2();
    // Neither money nor max_money is listed in fields(); both are worked out at each opening,
    // before the bar and the limit test use them.
    CalculateMoney();
    SetItem(ClassInventoryItem{});
    UpdateSlots();
}

// Refills the grid with what the profile offers for current_inventory, so it has to run after that
// slot changes. A slot without a list gives an empty grid.
void gwn_cs_inventory::Activate2() {
    global_windows* w = Manager();
    sc_info* i = Info();
    gui_inventory* g = inventory.get();
    if (!w || !i || !g) {
        return;
    }
    g->Reset();
    if (!g->script_info) {
        g->script_info = engine::handle_of(i);
    }
    if (!g->script_windows) {
        g->script_windows = engine::handle_of<sc_windows>(w);
    }
    std::vector<ClassInventoryItem> items;
    sc_info_simple* simple = script_info_simple.get();
    if (const ClassListInt* offered = simple ? map_lookups::At(simple->armor, current_inventory) : nullptr) {
        for (int object : offered->value) {
            // Object 0 is refused even if the catalogue has an entry there, because 0 stands for
            // an empty slot everywhere in this window.
            if (!map_lookups::At(i->objects, object) || object <= 0) {
                log_.Log("gwn_cs_inventory: the equipment list holds no catalogue object " + std::to_string(object));
                continue;
            }
            ClassInventoryItem item;
            item.index = object;
            i->CalculateItemPrice(item, 1);
            items.push_back(item);
        }
    }
    g->SetObjects(items, nullptr, true);
    // Sorting comes before the selection, so that row 0 is the first piece in the order the player
    // sees.
    g->Sort();
    g->select_num = 0;
    w->SelectObject(0, g->objects.list(), 0);
}

void gwn_cs_inventory::SetItem(ClassInventoryItem _item) {
    global_windows* w = Manager();
    gui_label* text = info.get();
    gui_label* name = label_name.get();
    gui_label* price = label_price.get();
    if (!w || !text || !name || !price) {
        return;
    }
    // An item without an object resets the labels to the not-chosen text and price 0; Activate
    // uses this to clear the details of an earlier visit.
    if (_item.index <= 0) {
        sc_language* l = window_kit::LanguageOf(language, w);
        name->text = l ? l->GetText(l->other, kNotChosen) : std::string();
        price->text = "0";
        text->text.clear();
        return;
    }
    w->SetItem(_item, *text, *name, *price);
}

// The player's purse is not charged here: equipment only counts against the type's limit and shows
// up later in the price of a soldier. False also covers the food case, where a question window has
// been opened.
bool gwn_cs_inventory::Take(int object) {
    global_windows* w = Manager();
    sc_info* i = Info();
    ClassGlobalUnit* u = Dressed();
    const ClassObject* o = i && object > 0 ? map_lookups::At(i->objects, object) : nullptr;
    if (!w || !u || !o) {
        return false;
    }
    const int kind = o->type;
    // The piece being replaced frees its own price. With a limit of 1000, 900 spent and a worn
    // sword of 300, the room is 400: a sword of 400 fits and brings the total to exactly 1000.
    // This test precedes the kind tests, so a food item beyond the limit gets the notice instead
    // of the question.
    const std::int64_t room = static_cast<std::int64_t>(max_money) - money +
                              (kind >= 0 && kind < kSlots ? PriceOf(ObjectIn(kind)) : 0);
    if (room < o->price) {
        w->Help(kRaiseLimit);
        return false;
    }
    if (gui_inventory* g = inventory.get()) {
        g->SelectObject();
    }
    if (kind == kFood) {
        // Nothing is put on in this branch. The question, its item and the window to go back to
        // are all set before the help window opens.
        w->back_level = Gwn(EnumGWN::inventory);
        w->apply_index = kRemoveQuestion;
        w->apply_item = w->select_item;
        w->OpenWindow(EnumGWN::help, true);
        CalculateMoney();
        return false;
    }
    if (kind < 0 || kind >= kSlots) {
        // Only the seven slots of a soldier type take equipment; the second weapon and
        // kinds past the slots would write outside them.
        log_.Log("gwn_cs_inventory: objects of kind " + std::to_string(kind) + " have no slot on a soldier type");
        return false;
    }
    // The record changes first, since the copy, preview, total and slot buttons below are all
    // derived from it. Moving one of them above this line would show the state before the change.
    u->SetItemIndex(kind, object);
    unit = *u;
    Figure();
    CalculateMoney();
    UpdateSlots();
    return true;
}

bool gwn_cs_inventory::Out() {
    ClassGlobalUnit* u = Dressed();
    if (!u || current_inventory < 0 || current_inventory >= kSlots || ObjectIn(current_inventory) == 0) {
        return false;
    }
    // Writing object 0 is what empties a slot. The test above has already turned away slots that
    // hold nothing, so the preview is not rebuilt needlessly.
    u->SetItemIndex(current_inventory, 0);
    unit = *u;
    Figure();
    CalculateMoney();
    UpdateSlots();
    return true;
}

// Rebuilds each button from the type's record rather than from the last press, so buttons and
// equipment cannot drift apart. Layout entries beyond the seven slots are shown empty.
void gwn_cs_inventory::UpdateSlots() {
    sc_info* i = Info();
    for (std::size_t s = 0; s < button_inventory.size(); ++s) {
        gui_inventory_button* b = button_inventory[s].get();
        if (!b) {
            continue;
        }
        const int object = static_cast<int>(s) < kSlots ? ObjectIn(static_cast<int>(s)) : 0;
        b->item = ClassInventoryItem{};
        b->item.index = object;
        b->texture = i ? SlotPicture(*i, object) : engine::Texture{};
        b->pressed = static_cast<int>(s) == current_inventory;
    }
}

void gwn_cs_inventory::on_update() {
    global_windows* w = Manager();
    sc_info* i = Info();
    if (!w || !i) {
        return;
    }
    sc_language* l = window_kit::LanguageOf(language, w);
    SetText(label_money, std::to_string(i->money));
    if (gui_bar* b = bar_money.get()) {
        // count_0 is the limit and count_1 the part used, the same order as in UpdateSlots'
        // neighbour Take, where the room is limit minus total.
        b->count_0 = static_cast<float>(max_money);
        b->count_1 = static_cast<float>(money);
        b->text = std::to_string(money) + " / " + std::to_string(max_money);
    }
    if (l) {
        SetText(lab_unit_money, l->GetText(l->gwn_other, kSoldierCost) + " - " + std::to_string(SoldierPrice()));
        SetText(lab_max_money, l->GetText(l->other, kMaxAmount) + " - " + std::to_string(max_money));
        // Can be negative when the type already wears more than its limit: 1200 worn under a limit
        // of 1000 shows -200. Take then refuses pieces that do not bring the total back within the
        // limit.
        SetText(lab_end_money, l->GetText(l->other, kResidual) + " - " + std::to_string(max_money - money));
        SetText(button_take, l->GetText(l->inventory, kPutOn));
        SetText(button_out, l->GetText(l->inventory, kTakeOff));
        SetText(button_back, l->GetText(l->menu_button, kBack));
    }
    for (std::size_t s = 0; s < button_inventory.size(); ++s) {
        gui_inventory_button* b = button_inventory[s].get();
        if (b && b->down_pressed && static_cast<int>(s) < kSlots) {
            // Clearing the flag makes one press count once; otherwise the grid would be refilled
            // and its selection reset on every update.
            b->down_pressed = false;
            current_inventory = static_cast<int>(s);
            ClassInventoryItem item = b->item;
            i->CalculateItemPrice(item, 1);
            SetItem(item);
            Activate2();
        }
    }
    // The qualifier is needed: inside this class a plain Take means the member that puts equipment
    // on, which hides the button helper of the same name.
    if (window_kit::Take(button_take)) {
        if (gui_inventory* g = inventory.get()) {
            // The grid passes its choice to the manager before object_index is read; the selection
            // branch below keeps the same order.
            g->SelectObject();
        }
        Take(w->object_index);
    }
    if (window_kit::Take(button_out)) {
        Out();
    }
    if (window_kit::Take(button_back)) {
        // Switches the preview stage off before leaving. Equipment changes were written to the
        // type as they were made, so there is nothing to save or undo here.
        if (sc_body_screen* stage = body_screen ? body_screen.get() : w->body_screen.get()) {
            stage->Activate(false, 1, 0, 0, 0);
        }
        w->Back();
        return;
    }
    if (gui_inventory* g = inventory.get(); g && g->selected) {
        g->selected = false;
        g->SelectObject();
        ClassInventoryItem item;
        item.index = w->object_index;
        const ClassObject* o = item.index > 0 ? map_lookups::At(i->objects, item.index) : nullptr;
        if (o) {
            i->CalculateItemPrice(item, 1);
            SetItem(item);
            // The current slot follows the kind of the chosen piece, so the take-off button acts
            // on the slot that piece belongs to. Kinds without a slot leave it alone, which keeps
            // the index within 0 to 6.
            if (o->type >= 0 && o->type < kSlots) {
                current_inventory = o->type;
            }
        }
    }
    UpdateSlots();
}
