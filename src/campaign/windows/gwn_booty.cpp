// The booty and prisoners window.
#include "campaign/windows/gwn_booty.h"

#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/sc_fight_info.h"
#include "campaign/sc_global_game.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_label.h"
#include "widgets/gui_units.h"

// Runs the booty window, which has two pages: items on page 0 and prisoners on page 1. Activate
// credits the money and opens page 0, Back leads from there to page 1, and Back on page 1 calls
// Leave, which closes the battle record. The take and give methods edit the real lists, held by
// the battle record on one side and by the player's inventory or army on the other. Widgets and
// the window manager work on what they were last handed, so ShowItems or ColculateSolders has to
// follow a move. on_update polls the buttons and starts those moves.
ENGINE_COMPONENT(gwn_booty);

using window_kit::SetText;

namespace {

// Row numbers in the language tables named at the line ends. A number has meaning only with its
// own table, so the two have to be changed together.
constexpr int kBack = 2;                                        // menu_button
constexpr int kSquad = 2;                                       // global_menu
constexpr int kPrice = 4, kInventory = 14, kYour = 37;          // other
constexpr int kThrow = 2;                                       // inventory
constexpr int kCaptives = 38, kTake = 12, kAll = 13, kTakeAll = 14, kRelease = 39;  // gwn_other
constexpr int kLevel = 0;                                       // window_level
constexpr int kNoPlace = 2, kNoPrisoners = 5;                   // gwn_help_simple
// A window number for the manager's ActivateWindow, used in Leave, and not a row of a text table.
constexpr int kSkills = 24;

// Counts soldiers, not groups: two groups of 3 and 4 give 7. The prisoner limit is compared with
// this sum.
int Sum(const std::vector<ClassGlobalTypeUnit>& list) {
    int n = 0;
    for (const ClassGlobalTypeUnit& g : list) {
        n += g.count;
    }
    return n;
}

// The clan has to be found first, because the unit types are looked up in that clan's own table.
bool KnownType(const sc_info& info, const ClassGlobalTypeUnit& g) {
    const ClassClan* c = map_lookups::At(info.clan, g.clan);
    return c && map_lookups::At(c->units, g.type);
}

}  // namespace

// Looks the manager up on first use and keeps the handle. If the handle is empty, the next call
// searches again, so callers have to accept null.
global_windows* gwn_booty::Manager() {
    if (!script_global_windows) {
        script_global_windows = engine::handle_of(engine().find_object_of_type<global_windows>());
    }
    return script_global_windows.get();
}

sc_global_game* gwn_booty::Game() {
    return window_kit::GameOf(script_game, Manager());
}

// Null when there is no game object or its battle record handle is empty; callers test for it.
sc_fight_info* gwn_booty::Record() {
    sc_global_game* game = Game();
    return game ? game->script_fight.get() : nullptr;
}

// Points into the campaign data at the item list of inventory 0, so an edit through it changes the
// player's real inventory.
std::vector<ClassInventoryItem>* gwn_booty::Section() {
    sc_info* info = window_kit::InfoOf(script_info, Manager());
    ClassInventory* bag = info ? map_lookups::At(info->inventory, 0) : nullptr;
    return bag ? &bag->item : nullptr;
}

// The prisoners the player's army already holds. Captured, below, is the other side: soldiers from
// the battle record who are still to be taken or left.
std::vector<ClassGlobalTypeUnit>* gwn_booty::Captives() {
    sc_info* info = window_kit::InfoOf(script_info, Manager());
    ClassGlobalMapUnit* army = info ? window_kit::PlayerArmy(*info, Game()) : nullptr;
    return army ? &army->prisoner : nullptr;
}

std::vector<ClassGlobalTypeUnit>* gwn_booty::Captured() {
    sc_fight_info* record = Record();
    return record ? &record->prisoner : nullptr;
}

// Returns before changing anything when the manager, campaign data or battle record is absent, so
// the money stays in the record for a later opening.
void gwn_booty::Activate() {
    global_windows* w = Manager();
    sc_info* info = window_kit::InfoOf(script_info, w);
    sc_fight_info* record = Record();
    if (!w || !info || !record) {
        engine::log("gwn_booty: no window manager, campaign data or battle record; no booty");
        return;
    }
    w->inventory_type = EnumGwnInventoryType::booty;
    ActivateWindow(0);
    if (sc_language* l = window_kit::LanguageOf(language, w)) {
        SetText(lab_inventory_0, l->GetText(l->other, kInventory));
        SetText(lab_inventory_1, l->GetText(l->inventory, kThrow));
    }
    // Paid once per booty: the amount is cleared as it is credited, so a reopening pays nothing.
    if (record->booty.money != 0) {
        // Remembered because the record's amount is zeroed just below. With 300 in the booty, the
        // first opening credits 300 and shows +300; a reopening before Leave finds 0, credits
        // nothing and still shows +300.
        money_shown_ = record->booty.money;
        info->AddMoney(record->booty.money);
        record->booty.money = 0;
    }
    SetText(lab_money, "+" + std::to_string(money_shown_));
    // A stored booty may name objects the catalogue no longer has.
    std::vector<ClassInventoryItem>& objects = record->booty.objects;
    const std::size_t before = objects.size();
    // Index 0 counts as no object, although the catalogue has an entry there: with 50 entries,
    // indexes 1 to 49 stay. Done before ShowItems and SelectObject, so the grid and the selection
    // work on the rows that remain.
    std::erase_if(objects, [&](const ClassInventoryItem& item) {
        return item.index <= 0 || static_cast<std::size_t>(item.index) >= info->objects.size();
    });
    if (objects.size() != before) {
        engine::log("gwn_booty: " + std::to_string(before - objects.size()) +
                    " booty items name no catalogue object; dropped");
    }
    // The loop runs over copies of the handles, but get() reaches the real widgets. A link that is
    // already set is left as it is.
    for (const auto& grid : {inventory_0, inventory_1}) {
        if (gui_inventory* g = grid.get()) {
            g->Reset();
            if (!g->script_info) {
                g->script_info = engine::handle_of(info);
            }
            if (!g->script_windows) {
                g->script_windows = engine::handle_of<sc_windows>(w);
            }
        }
    }
    ShowItems();
    if (std::vector<ClassInventoryItem>* bag = Section()) {
        w->SelectObject(0, *bag, 0);
    }
    w->SelectObject(1, objects, 0);
}

// Rebuilds both item grids from the real lists. The item moves call it after their edit and before
// SelectObject.
void gwn_booty::ShowItems() {
    sc_info* info = window_kit::InfoOf(script_info, Manager());
    sc_fight_info* record = Record();
    if (!info || !record) {
        return;
    }
    if (gui_inventory* g = inventory_0.get()) {
        // Saved and put back around the rebuild, so the selected row does not depend on what
        // SetObjects and ReScale do to it.
        const int select = g->select_num;
        g->SetObjects(Section() ? *Section() : std::vector<ClassInventoryItem>{}, nullptr, true);
        // The first entry of inventory_max is the size of the player's grid, and an empty table
        // counts as 0. Take and TakeAll use the same value as their limit.
        g->ReScale(info->inventory_max.empty() ? 0 : info->inventory_max[0]);
        g->select_num = select;
    }
    if (gui_inventory* g = inventory_1.get()) {
        const int select = g->select_num;
        g->SetObjects(record->booty.objects, nullptr, true);
        // The booty side has no fixed capacity: the grid is scaled to ten more than its contents,
        // so 7 items give 17.
        g->ReScale(static_cast<int>(record->booty.objects.size()) + 10);
        g->select_num = select;
    }
}

// Turns on the page whose position equals _index and turns the others off; empty page handles are
// skipped. The stored index also decides what Back does and whether on_update handles prisoners.
// Page 1 is prepared anew on each opening.
void gwn_booty::ActivateWindow(int _index) {
    window_index = _index;
    for (std::size_t i = 0; i < window.size(); ++i) {
        if (engine::GameObject* page = window[i].get()) {
            page->set_active(static_cast<int>(i) == _index);
        }
    }
    if (_index == 1) {
        PrisonActivate();
    }
}

// Order matters here: unknown types are dropped first, then the widgets are reset and linked, then
// the lists are copied into them, and the preview and the counts come last.
void gwn_booty::PrisonActivate() {
    global_windows* w = Manager();
    sc_info* info = window_kit::InfoOf(script_info, w);
    std::vector<ClassGlobalTypeUnit>* captured = Captured();
    std::vector<ClassGlobalTypeUnit>* captives = Captives();
    if (!w || !info || !captured || !captives) {
        engine::log("gwn_booty: no prisoners to show");
        return;
    }
    // Captured soldiers of a type the campaign lacks can be neither shown nor taken;
    // the army's own prisoners stay as saved.
    const std::size_t before = captured->size();
    // Erases from the battle record itself and not from a copy, so the row numbers the widget
    // reports later still match the record.
    std::erase_if(*captured, [&](const ClassGlobalTypeUnit& g) { return !KnownType(*info, g); });
    if (captured->size() != before) {
        log_.Log("gwn_booty: captured soldiers of an unknown clan or unit type; skipped");
    }
    w->body_screen_interior = 0;
    // on_update multiplies by this value when it works out the price of the previewed soldier.
    w->unit_price = kPrisonerPrice;
    // Drops selections still pending in the manager; otherwise the next on_update would preview a
    // row picked before this page was opened.
    w->select_list_0 = w->select_list_1 = false;
    for (const auto& list : {units_list_0, units_list_1}) {
        if (gui_units2* u = list.get()) {
            u->Reset();
            if (!u->script_info) {
                u->script_info = engine::handle_of(info);
            }
            if (!u->language) {
                u->language = w->language;
            }
            if (!u->script_global_windows) {
                u->script_global_windows = engine::handle_of<WindowHost>(w);
            }
        }
    }
    // 0 stands for the army's prisoners and 1 for the captured soldiers, the same numbering as the
    // manager's units_0 and units_1.
    if (units_list_0) {
        units_list_0->select_index = 0;
    }
    if (units_list_1) {
        units_list_1->select_index = 1;
    }
    ShowUnits();
    // Forgets the soldier of an earlier visit. While unit is empty, on_update leaves the price and
    // level labels alone.
    unit.reset();
    // Captured soldiers are previewed first and the army's own prisoners only when there are none.
    // With both lists empty the stage is still switched on, but no type is chosen.
    if (!captured->empty()) {
        Preview(*captured, 0);
    } else if (!captives->empty()) {
        Preview(*captives, 0);
    } else if (sc_body_screen* stage = w->body_screen.get()) {
        stage->Activate(true, 1, 0, 0, w->body_screen_interior);
    }
    if (engine::GameObject* panel = window_info.get()) {
        panel->set_active(!captured->empty() || !captives->empty());
    }
    w->SetWindowSettings(true, 1, false, false);
    // on_update does not recount, so without this call the bars would show the counts of an
    // earlier state.
    ColculateSolders();
}

// Makes the type in the given row the one whose price and level are shown. A row out of range or
// an unknown type is logged and leaves the earlier choice in place.
void gwn_booty::Preview(const std::vector<ClassGlobalTypeUnit>& list, int row) {
    global_windows* w = Manager();
    sc_info* info = window_kit::InfoOf(script_info, w);
    const ClassGlobalTypeUnit* g = map_lookups::At(list, row);
    if (!w || !info || !g || !KnownType(*info, *g)) {
        log_.Log("gwn_booty: no soldier type in row " + std::to_string(row) + "; nothing previewed");
        return;
    }
    // KnownType has passed by now, so the clan and type that GetClanUnit is asked for exist in the
    // campaign data.
    unit = info->GetClanUnit(*g);
    // The preview stage is optional: without one the page shows the type's figures only.
    if (sc_body_screen* stage = w->body_screen.get()) {
        stage->Activate(true, 1, 0, 0, w->body_screen_interior);
        if (engine::GameObject* buttons = stage->buttons.get()) {
            buttons->set_active(true);
        }
    }
}

void gwn_booty::ShowUnits() {
    global_windows* w = Manager();
    std::vector<ClassGlobalTypeUnit>* captured = Captured();
    std::vector<ClassGlobalTypeUnit>* captives = Captives();
    if (!w || !captured || !captives) {
        return;
    }
    // The lists and the manager hold copies: each move writes them again.
    w->units_0 = *captives;
    w->units_1 = *captured;
    if (gui_units2* u = units_list_0.get()) {
        u->unit = *captives;
        // Keeps the selection on an existing row after a group has gone: with the selection at 2
        // and two groups left, it becomes 1. The inner max covers an empty list, where size minus
        // one is -1 and std::clamp would get an upper bound below its lower one.
        u->select_num = std::clamp(u->select_num, 0, std::max(0, static_cast<int>(captives->size()) - 1));
    }
    if (gui_units2* u = units_list_1.get()) {
        u->unit = *captured;
        u->select_num = std::clamp(u->select_num, 0, std::max(0, static_cast<int>(captured->size()) - 1));
    }
}

// Has to follow each prisoner move, because the move methods change only the records. It copies
// the lists to the views and then stores the two sums that on_update shows in the bars. An
// unavailable list counts as 0.
void gwn_booty::ColculateSolders() {
    ShowUnits();
    const std::vector<ClassGlobalTypeUnit>* captured = Captured();
    const std::vector<ClassGlobalTypeUnit>* captives = Captives();
    unit_count_0 = captives ? Sum(*captives) : 0;
    unit_count_1 = captured ? Sum(*captured) : 0;
    if (sc_language* l = window_kit::LanguageOf(language, Manager())) {
        const std::string captives_word = l->GetText(l->gwn_other, kCaptives);
        SetText(lab_units_0, l->GetText(l->other, kYour) + " " + captives_word + " (" +
                                 std::to_string(unit_count_0) + ")");
        SetText(lab_units_1, captives_word + " (" + std::to_string(unit_count_1) + ")");
    }
}

// True when at least one more prisoner fits: with a limit of 20, a sum of 19 passes and 20 does
// not. Absent data also gives false.
bool gwn_booty::CheckMaxPrisoners() {
    sc_info* info = window_kit::InfoOf(script_info, Manager());
    const std::vector<ClassGlobalTypeUnit>* captives = Captives();
    return info && captives && Sum(*captives) < info->GetPrisonersCount();
}

// Moves one soldier from the battle record to the army. The row is checked before the limit, so a
// bad row is logged and not reported to the player as a lack of room. False tells the loops below
// to stop.
bool gwn_booty::AddPrisoner(int _index) {
    std::vector<ClassGlobalTypeUnit>* captured = Captured();
    std::vector<ClassGlobalTypeUnit>* captives = Captives();
    global_windows* w = Manager();
    if (!captured || !captives || !w) {
        return false;
    }
    if (!map_lookups::At(*captured, _index)) {
        log_.Log("gwn_booty: no captured group " + std::to_string(_index) + "; nobody taken");
        return false;
    }
    if (!CheckMaxPrisoners()) {
        sc_info* info = window_kit::InfoOf(script_info, w);
        sc_language* l = window_kit::LanguageOf(language, w);
        // CheckMaxPrisoners also fails without campaign data, so the pointer is tested here before
        // the factor is read. A factor of 4 is shown as 1/4.
        if (info && l) {
            w->Help(l->GetText(l->gwn_help_simple, kNoPrisoners), "1/" + std::to_string(info->GetPrisonerFactor()),
                    "*", "", "");
        }
        return false;
    }
    // The receiving list comes first, then the list _index refers to. The loops below count on one
    // soldier moving per call and on an emptied group leaving its list.
    Functions::ReplaceGlobalTypeUnit(*captives, *captured, _index, true);
    return true;
}

// Takes a group one soldier at a time, so the limit is tested for each. With 5 in the group and
// room for 3, three move, the fourth call refuses and the result is false. A row that does not
// exist moves nobody and returns true.
bool gwn_booty::AddPrisonerType(int _index) {
    const std::vector<ClassGlobalTypeUnit>* captured = Captured();
    const ClassGlobalTypeUnit* g = captured ? map_lookups::At(*captured, _index) : nullptr;
    // Read once before the loop: the moves change the vector g points into, so g must not be used
    // after the first of them.
    const int n = g ? g->count : 0;
    for (int i = 0; i < n; ++i) {
        if (!AddPrisoner(_index)) {
            return false;
        }
    }
    return true;
}

// Asks for row 0 each time, because a group taken whole drops out and the next one moves up.
// Counting rows upwards would skip groups. Stops at the first refusal, leaving the rest in the
// record.
void gwn_booty::AddPrisonerAll() {
    const std::vector<ClassGlobalTypeUnit>* captured = Captured();
    const int groups = captured ? static_cast<int>(captured->size()) : 0;
    for (int i = 0; i < groups; ++i) {
        if (!AddPrisonerType(0)) {
            return;
        }
    }
}

// The reverse of AddPrisoner: the soldier goes back to the battle record. That side has no limit,
// so there is nothing to refuse but a bad row.
void gwn_booty::GivePrisoner(int _index) {
    std::vector<ClassGlobalTypeUnit>* captured = Captured();
    std::vector<ClassGlobalTypeUnit>* captives = Captives();
    if (!captured || !captives || !map_lookups::At(*captives, _index)) {
        log_.Log("gwn_booty: no prisoner group " + std::to_string(_index) + "; nobody released");
        return;
    }
    Functions::ReplaceGlobalTypeUnit(*captured, *captives, _index, true);
}

void gwn_booty::GivePrisonerType(int _index) {
    const std::vector<ClassGlobalTypeUnit>* captives = Captives();
    const ClassGlobalTypeUnit* g = captives ? map_lookups::At(*captives, _index) : nullptr;
    // The size is fixed before the first release for the same reason as in AddPrisonerType: the
    // pointer may not outlast a change to the list.
    const int n = g ? g->count : 0;
    for (int i = 0; i < n; ++i) {
        GivePrisoner(_index);
    }
}

void gwn_booty::GivePrisonerAll() {
    const std::vector<ClassGlobalTypeUnit>* captives = Captives();
    const int groups = captives ? static_cast<int>(captives->size()) : 0;
    // Row 0 again, as in AddPrisonerAll: a released group makes way for the next.
    for (int i = 0; i < groups; ++i) {
        GivePrisonerType(0);
    }
}

// Moves the selected booty item to the inventory. An object_index1 of 0 means nothing is selected,
// and the row is checked as well, since the manager's selection is kept apart from the list.
void gwn_booty::Take() {
    global_windows* w = Manager();
    sc_info* info = window_kit::InfoOf(script_info, w);
    sc_fight_info* record = Record();
    std::vector<ClassInventoryItem>* bag = Section();
    if (!w || !info || !record || !bag || w->object_index1 == 0) {
        return;
    }
    std::vector<ClassInventoryItem>& objects = record->booty.objects;
    const int row = w->select_index1;
    if (!map_lookups::At(objects, row)) {
        return;
    }
    const int room = info->inventory_max.empty() ? 0 : info->inventory_max[0];
    if (static_cast<int>(bag->size()) >= room) {
        w->Help(kNoPlace);
        return;
    }
    // The copy has to come before the erase, which shifts the later items down and would put
    // another item, or none, at this row.
    bag->push_back(objects[static_cast<std::size_t>(row)]);
    objects.erase(objects.begin() + row);
    ShowItems();
    // The same row now holds the item that followed: after row 2 of five is taken, the old row 3
    // is selected.
    w->SelectObject(1, objects, row);
    w->SelectObject(0, *bag, w->select_index);
}

// Takes from the front until the inventory is full, so with 10 items and 4 free places the first
// four move and six stay in their order. The help text appears once, and not at all when
// everything fits.
void gwn_booty::TakeAll() {
    global_windows* w = Manager();
    sc_info* info = window_kit::InfoOf(script_info, w);
    sc_fight_info* record = Record();
    std::vector<ClassInventoryItem>* bag = Section();
    if (!w || !info || !record || !bag) {
        return;
    }
    std::vector<ClassInventoryItem>& objects = record->booty.objects;
    const int room = info->inventory_max.empty() ? 0 : info->inventory_max[0];
    const std::size_t n = objects.size();
    for (std::size_t i = 0; i < n && !objects.empty(); ++i) {
        if (static_cast<int>(bag->size()) >= room) {
            w->Help(kNoPlace);
            break;
        }
        bag->push_back(objects.front());
        objects.erase(objects.begin());
    }
    ShowItems();
    w->SelectObject(0, *bag, w->select_index);
    w->SelectObject(1, objects, 0);
}

// Puts the selected inventory item into the booty. The booty has no limit, so unlike Take there is
// no test for room.
void gwn_booty::Give() {
    global_windows* w = Manager();
    sc_fight_info* record = Record();
    std::vector<ClassInventoryItem>* bag = Section();
    if (!w || !record || !bag || w->object_index == 0) {
        return;
    }
    const int row = w->select_index;
    if (!map_lookups::At(*bag, row)) {
        return;
    }
    record->booty.objects.push_back((*bag)[static_cast<std::size_t>(row)]);
    bag->erase(bag->begin() + row);
    ShowItems();
    w->SelectObject(0, *bag, row);
    w->SelectObject(1, record->booty.objects, w->select_index1);
}

void gwn_booty::GiveAll() {
    global_windows* w = Manager();
    sc_fight_info* record = Record();
    std::vector<ClassInventoryItem>* bag = Section();
    if (!w || !record || !bag) {
        return;
    }
    const std::size_t n = bag->size();
    for (std::size_t i = 0; i < n && !bag->empty(); ++i) {
        // Taking from the front and adding at the back keeps the items in their order, behind what
        // the booty already held.
        record->booty.objects.push_back(bag->front());
        bag->erase(bag->begin());
    }
    ShowItems();
    w->SelectObject(0, *bag, 0);
    w->SelectObject(1, record->booty.objects, w->select_index1);
}

// Closes the record even when there is no window manager. The window and the stage are switched
// off before the next step is chosen.
void gwn_booty::Leave() {
    global_windows* w = Manager();
    sc_info* info = window_kit::InfoOf(script_info, w);
    sc_global_game* game = Game();
    if (sc_fight_info* record = Record()) {
        record->booty.active = false;
    }
    money_shown_ = 0;  // this booty is done: the next one shows its own money
    if (game) {
        game->AddInfo();
    }
    if (!w) {
        return;
    }
    w->ActivateWindow(false, 0, true);
    if (sc_body_screen* stage = w->body_screen.get()) {
        stage->Activate(false, 1, 0, 0, 0);
    }
    // With add_level set, the skills window opens and the function returns, so neither VisualSave
    // nor QuickSave is called from here.
    if (info && info->add_level) {
        w->ActivateWindow(true, kSkills, true);
        return;
    }
    if (game) {
        game->VisualSave();
    }
    // The method is named by a string, so the compiler will not notice if it is renamed in the
    // manager.
    w->invoke("QuickSave", 0.1f);
}

// Runs on each update, so the numbers on the group buttons follow the selection and the moves.
void gwn_booty::Captions(sc_language& l) {
    SetText(but_take, l.GetText(l.gwn_other, kTake));
    SetText(but_take_all, l.GetText(l.gwn_other, kTakeAll));
    SetText(but_give, l.GetText(l.inventory, kThrow));
    SetText(but_give_all, l.GetText(l.gwn_other, kAll));
    // The group buttons tell how many soldiers the picked group holds.
    auto group = [&](const std::vector<ClassGlobalTypeUnit>* list, const engine::Handle<gui_units2>& view) {
        // Reads the real list and takes only the row from the widget. A selected group of 5 gives
        // (5); no list, widget or group gives (0).
        const ClassGlobalTypeUnit* g = list && view ? map_lookups::At(*list, view->select_num) : nullptr;
        return " (" + std::to_string(g ? g->count : 0) + ")";
    };
    SetText(but_take_prisoner, l.GetText(l.gwn_other, kTake));
    SetText(but_take_prisoner_type, l.GetText(l.gwn_other, kTake) + group(Captured(), units_list_1));
    SetText(but_take_prisoner_all, l.GetText(l.gwn_other, kAll));
    SetText(but_give_prisoner, l.GetText(l.gwn_other, kRelease));
    SetText(but_give_prisoner_type, l.GetText(l.gwn_other, kRelease) + group(Captives(), units_list_0));
    SetText(but_give_prisoner_all, l.GetText(l.gwn_other, kAll));
}

// Texts and bars are refreshed before the buttons are polled, so the effect of a move shows in
// them at the next update.
void gwn_booty::on_update() {
    global_windows* w = Manager();
    sc_language* l = window_kit::LanguageOf(language, w);
    sc_info* info = window_kit::InfoOf(script_info, w);
    if (!w || !l || !info) {
        return;
    }
    SetText(but_back, l->GetText(l->menu_button, kBack));
    Captions(*l);
    max_units_0 = info->GetPrisonersCount();
    auto show_bar = [&](const engine::Handle<gui_bar>& b, int count, int max) {
        if (gui_bar* bar = b.get()) {
            bar->text = l->GetText(l->global_menu, kSquad) + "  " + std::to_string(count) + " / " + std::to_string(max);
            // count_1 is the current number and count_0 the maximum: 12 prisoners out of 20 set
            // them to 12 and 20.
            bar->count_1 = static_cast<float>(count);
            bar->count_0 = static_cast<float>(max);
        }
    };
    show_bar(bar_squad_0, unit_count_0, max_units_0);
    // Gives the bar its maximum; none of the moves in this window tests it as a limit.
    max_units_1 = kCaptured;
    show_bar(bar_squad_1, unit_count_1, max_units_1);
    if (unit) {
        // The cast applies to the first factor, so the whole product is computed in 64 bits. Level
        // 3, price index 20 and a unit_price of 5 give 300.
        const std::int64_t cost = static_cast<std::int64_t>(unit->level) * unit->price_index * w->unit_price;
        SetText(price, std::to_string(window_kit::Clamped(cost)));
        SetText(lab_level, std::to_string(unit->level) + " - " + l->GetText(l->window_level, kLevel));
        SetText(lab_price, l->GetText(l->other, kPrice));
    }
    // On page 0 Back leads on to the prisoners, and only page 1 leaves the window. The return
    // keeps the rest of this update from acting on a page that has just changed.
    if (window_kit::Take(but_back)) {
        if (window_index == 1) {
            Leave();
        } else {
            ActivateWindow(1);
        }
        return;
    }
    if (window_kit::Take(but_take)) {
        Take();
    } else if (window_kit::Take(but_take_all)) {
        TakeAll();
    } else if (window_kit::Take(but_give)) {
        Give();
    } else if (window_kit::Take(but_give_all)) {
        GiveAll();
    }
    if (window_index != 1) {
        return;
    }
    // The flag is cleared before the preview, so one selection is handled once. If both flags are
    // set, the second list waits for the next update.
    if (w->select_list_0) {
        w->select_list_0 = false;
        if (const std::vector<ClassGlobalTypeUnit>* captives = Captives()) {
            Preview(*captives, w->list_index_0);
        }
    } else if (w->select_list_1) {
        w->select_list_1 = false;
        if (const std::vector<ClassGlobalTypeUnit>* captured = Captured()) {
            Preview(*captured, w->list_index_1);
        }
    }
    const std::vector<ClassGlobalTypeUnit>* captured = Captured();
    if (captured && !captured->empty()) {
        // The row comes from the widget, whose selection ShowUnits keeps within the list; without
        // a widget the first group is used.
        const int row = units_list_1 ? units_list_1->select_num : 0;
        if (window_kit::Take(but_take_prisoner)) {
            // The result is ignored: the views are refreshed whether or not the soldier moved.
            AddPrisoner(row);
            ColculateSolders();
        } else if (window_kit::Take(but_take_prisoner_type)) {
            AddPrisonerType(row);
            ColculateSolders();
        } else if (window_kit::Take(but_take_prisoner_all)) {
            AddPrisonerAll();
            ColculateSolders();
        }
    }
    const std::vector<ClassGlobalTypeUnit>* captives = Captives();
    // Tested after the take buttons, so soldiers taken in this same update already count here.
    if (captives && !captives->empty()) {
        const int row = units_list_0 ? units_list_0->select_num : 0;
        if (window_kit::Take(but_give_prisoner)) {
            GivePrisoner(row);
            ColculateSolders();
        } else if (window_kit::Take(but_give_prisoner_type)) {
            GivePrisonerType(row);
            ColculateSolders();
        } else if (window_kit::Take(but_give_prisoner_all)) {
            GivePrisonerAll();
            ColculateSolders();
        }
    }
}
