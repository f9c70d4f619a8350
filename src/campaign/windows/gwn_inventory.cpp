// The inventory menu and the equipping window.
#include "campaign/windows/gwn_inventory.h"

#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_inventory_button.h"
#include "widgets/gui_label.h"
#include "widgets/gui_new_button.h"

// Lets the player dress the army's characters from an inventory section, and offers the menu that
// picks the section. The equipping window keeps the clan and type of the character shown and looks
// up the live record through them for each change, while its member unit is a copy for display.
// Items move between that record and the section's item list, after which the figure, the slots
// and the list are refreshed together. The menu prepares the manager's inventory fields before it
// opens a window, since the opened window reads them.
ENGINE_COMPONENT(gwn_inventory);
ENGINE_COMPONENT(gwn_menu_inventory);

using window_kit::SetText;

namespace {

constexpr int kBack = 2;                                // menu_button
constexpr int kPutOn = 0, kTakeOff = 1;                 // inventory
constexpr int kThings = 87, kProvisions = 88;           // gwn_other
constexpr int kSiege = 3;                               // gwn_open_windows[0]
constexpr int kShips = 7;                               // gwn_town
constexpr int kOtherSection = 1, kAnimals = 3;          // shop_objects[3], shop_objects[4]
constexpr int kNoPlace = 2;                             // gwn_help_simple
// The kind of an object doubles as its slot number, so kind 4 goes to slot 4. Swords are the
// exception, as they may also use kSecondWeaponSlot.
constexpr int kWeapon = 4;                              // the sword's kind and slot
constexpr int kLastWorn = 6;                            // kinds above have no slot here

ClassInventoryItem EmptyItem() {
    return ClassInventoryItem{};
}

// Two pieces alike in all three values count as the same item, and it makes no difference which of
// them is removed.
bool SameItem(const ClassInventoryItem& a, const ClassInventoryItem& b) {
    return a.index == b.index && a.condition == b.condition && a.health == b.health;
}

}  // namespace

// ---- the equipping window ----------------------------------------------------------------

engine::Texture SlotPicture(sc_info& info, int object) {
    // Object numbers start at 1; 0 or less stands for an empty slot and gives an empty texture.
    ClassObject* o = object > 0 ? map_lookups::At(info.objects, object) : nullptr;
    if (!o) {
        return {};
    }
    if (auto picture = o->image_res.LoadAsync()) {
        return picture->texture();
    }
    return {};
}

global_windows* gwn_inventory::Manager() {
    if (!script_global_windows) {
        script_global_windows = engine::handle_of(engine().find_object_of_type<global_windows>());
    }
    return script_global_windows.get();
}

// Finds the character in the campaign data anew on each call. Writing through the result changes
// the campaign, while the member unit is just a copy that must be refreshed afterwards. Null when
// the clan or type has no entry.
ClassGlobalUnit* gwn_inventory::Dressed() {
    sc_info* info = window_kit::InfoOf(script_info, Manager());
    ClassClan* clan = info ? map_lookups::At(info->clan, unit_clan_) : nullptr;
    return clan ? map_lookups::At(clan->units, unit_type_) : nullptr;
}

// Returns the live item list of the section, so an erase or swap through it changes the player's
// inventory directly. A section that does not exist is logged; absent campaign data gives null
// without a log line.
std::vector<ClassInventoryItem>* gwn_inventory::Section() {
    sc_info* info = window_kit::InfoOf(script_info, Manager());
    ClassInventory* bag = info ? map_lookups::At(info->inventory, inventory_index) : nullptr;
    if (info && !bag) {
        log_.Log("gwn_inventory: no inventory section " + std::to_string(inventory_index));
    }
    return bag ? &bag->item : nullptr;
}

int gwn_inventory::SlotCount() {
    const ClassGlobalUnit* u = Dressed();
    if (!u) {
        return 0;
    }
    // Capped just past the second weapon slot, so SlotCount() > kSecondWeaponSlot holds exactly
    // when the character has that slot.
    return static_cast<int>(std::min(u->item.size(), static_cast<std::size_t>(kSecondWeaponSlot + 1)));
}

void gwn_inventory::Sound(const engine::Handle<engine::AudioSource>& s) {
    if (engine::AudioSource* source = s.get()) {
        source->play();
    }
}

void gwn_inventory::PlayOwn() {
    if (engine::AudioSource* source = object().get_component<engine::AudioSource>()) {
        source->play();
    }
}

void gwn_inventory::Preview() {
    global_windows* w = Manager();
    sc_body_screen* stage = window_kit::StageOf(body_screen, w);
    sc_info* info = window_kit::InfoOf(script_info, w);
    if (stage && info) {
        const ClassGlobalMapUnit* army = window_kit::PlayerArmy(*info, window_kit::GameOf(script_game, w));
        // The figure is drawn with the flag of the player's army, or flag 0 when there is no army.
        stage->Activate(true, 1, 0, army ? army->flag : 0, 0);
    }
}

void gwn_inventory::Activate() {
    global_windows* w = Manager();
    sc_info* info = window_kit::InfoOf(script_info, w);
    if (!w || !info) {
        engine::log("gwn_inventory: no window manager or campaign data; nothing to equip");
        return;
    }
    // The section limits are brought up to date first, because TakeOff compares the list's size
    // with them.
    info->ColculateInventoryMax();
    for (ClassArmorButton& b : button_inventory) {
        if (gui_inventory_button* slot = b.button.get()) {
            slot->script_info = engine::handle_of(info);
        }
    }
    AddUnits();
    Preview();
    // Clan 0, type 0 is the player's own character. Both must be set before SetUnit, which ends in
    // UpdatePlayerItems and there reloads unit from this clan and type.
    unit_clan_ = 0;
    unit_type_ = 0;
    SetUnit(info->player_unit());
    current_unit = 0;
    if (gui_inventory* g = inventory.get()) {
        g->Reset();
        if (!g->script_info) {
            g->script_info = engine::handle_of(info);
        }
        if (!g->script_windows) {
            g->script_windows = engine::handle_of<sc_windows>(w);
        }
    }
    ShowSection(0);
    // The manager's selection starts at the first row too, in step with the list.
    if (std::vector<ClassInventoryItem>* bag = Section()) {
        w->SelectObject(0, *bag, 0);
    }
    // Shows the details of an empty item, so no text from an earlier visit stays on the labels.
    SetItem(EmptyItem());
}

void gwn_inventory::ShowSection(int row) {
    global_windows* w = Manager();
    std::vector<ClassInventoryItem>* bag = Section();
    gui_inventory* g = inventory.get();
    if (!w || !bag || !g) {
        return;
    }
    g->SetObjects(*bag, nullptr, true);
    g->ReScale(w->inventory_max);
    // Keeps the chosen row valid after a removal. Taking row 4 of five items leaves four, so the
    // choice becomes 3; an empty section gives max(0, -1) = 0.
    g->select_num = std::clamp(row, 0, std::max(0, static_cast<int>(bag->size()) - 1));
    // The list gets its own copy of the character, so it has to be handed over again after each
    // change.
    g->unit = unit;
}

void gwn_inventory::AddUnits() {
    // Holds army rows, not characters: if rows 0, 3 and 7 are characters, units is {0, 3, 7}, and
    // current_unit 1 means army row 3.
    units.clear();
    sc_info* info = window_kit::InfoOf(script_info, Manager());
    if (!info) {
        return;
    }
    const ClassGlobalMapUnit* army = window_kit::PlayerArmy(*info, window_kit::GameOf(script_game, Manager()));
    for (std::size_t i = 0; army && i < army->unit.size(); ++i) {
        const ClassClan* clan = map_lookups::At(info->clan, army->unit[i].clan);
        const ClassGlobalUnit* u = clan ? map_lookups::At(clan->units, army->unit[i].type) : nullptr;
        // Ordinary soldiers are passed over; they are not dressed one by one.
        if (u && u->character) {
            units.push_back(static_cast<int>(i));
        }
    }
    // With a single character there is nobody to step to, so both arrows are off.
    const bool step = units.size() >= 2;
    for (const auto& b : {button_unit_next, button_unit_prev}) {
        if (gui_new_button* button = b.get(); button && button->enabled() != step) {
            button->set_enabled(step);
        }
    }
}

void gwn_inventory::SetUnit(ClassGlobalUnit _unit) {
    unit = std::move(_unit);
    if (gui_inventory* g = inventory.get()) {
        g->unit = unit;
    }
    // Preview runs before the slots are refreshed; UpdatePlayerItems then replaces unit with the
    // live record of the stored clan and type.
    Preview();
    SetText(label_unit_name, unit.name_text);
    UpdatePlayerItems();
}

void gwn_inventory::SetUnit(int _unit) {
    sc_info* info = window_kit::InfoOf(script_info, Manager());
    // The argument is a place in units. It leads to an army row, and that row to the clan and type
    // of the character.
    const int* row = map_lookups::At(units, _unit);
    const ClassGlobalMapUnit* army =
        info ? window_kit::PlayerArmy(*info, window_kit::GameOf(script_game, Manager())) : nullptr;
    const ClassGlobalTypeUnit* entry = army && row ? map_lookups::At(army->unit, *row) : nullptr;
    const ClassClan* clan = entry ? map_lookups::At(info->clan, entry->clan) : nullptr;
    // Nothing has been changed yet, so on failure the character shown before stays. Passing this
    // test also means that Dressed, which makes the same lookups, is not null below.
    if (!clan || !map_lookups::At(clan->units, entry->type)) {
        log_.Log("gwn_inventory: army row of character " + std::to_string(_unit) + " is gone; nothing shown");
        return;
    }
    unit_clan_ = entry->clan;
    unit_type_ = entry->type;
    SetUnit(*Dressed());
}

void gwn_inventory::UnitNext() {
    if (units.empty()) {
        return;
    }
    // Wraps round at the end: with three characters, 2 is followed by 0.
    current_unit = (current_unit + 1) % static_cast<int>(units.size());
    SetUnit(current_unit);
}

void gwn_inventory::UnitPrev() {
    if (units.empty()) {
        return;
    }
    const int n = static_cast<int>(units.size());
    // n is added because the remainder of a negative number is negative in C++. From 0 with three
    // characters, (0 - 1 + 3) % 3 gives 2.
    current_unit = (current_unit - 1 + n) % n;
    SetUnit(current_unit);
}

void gwn_inventory::UpdatePlayerItems() {
    sc_info* info = window_kit::InfoOf(script_info, Manager());
    // Refreshes the display copy from the campaign data, which TakeRow and TakeOff change
    // directly. Without a record the old copy stays.
    if (ClassGlobalUnit* u = Dressed()) {
        unit = *u;
        if (gui_inventory* g = inventory.get()) {
            g->unit = unit;
        }
    }
    for (std::size_t i = 0; i < button_inventory.size(); ++i) {
        gui_inventory_button* slot = button_inventory[i].button.get();
        if (!slot) {
            continue;
        }
        if (i >= unit.item.size()) {
            // A character without this slot shows it empty.
            slot->item = EmptyItem();
            slot->texture = {};
            continue;
        }
        slot->item = unit.item[i];
        // The slot's picture is the first object listed in the armour entry of the same number. No
        // entry or an empty one gives 0, which SlotPicture turns into no picture.
        const int object = i < unit.armor.size() && !unit.armor[i].value.empty() ? unit.armor[i].value[0] : 0;
        slot->texture = info ? SlotPicture(*info, object) : engine::Texture{};
        if (info) {
            // The price is worked out on the button's own copy of the item; the character's record
            // is left alone.
            info->CalculateItemPrice(slot->item, 1);
        }
    }
}

void gwn_inventory::SetItem(ClassInventoryItem _item) {
    global_windows* w = Manager();
    if (!w) {
        return;
    }
    gui_label* text = info.get();
    gui_label* name = label_name.get();
    gui_label* price = label_price.get();
    // The manager fills the three labels together, so a layout lacking one of them shows no
    // details. The two bars are optional, but are used just as a pair.
    if (text && name && price) {
        if (bar_condition && bar_health) {
            w->SetItem(_item, *text, *name, *price, *bar_condition, *bar_health);
        } else {
            w->SetItem(_item, *text, *name, *price);
        }
    }
    // The requirement is checked against the character on display, not against the player.
    if (gui_new_label* requirement = lab_skill_factor.get()) {
        w->CheckSkillPermission(_item, unit, *requirement);
    }
}

bool gwn_inventory::TakeRow(int row) {
    global_windows* w = Manager();
    sc_info* info = window_kit::InfoOf(script_info, w);
    std::vector<ClassInventoryItem>* bag = Section();
    ClassGlobalUnit* u = Dressed();
    // Points into the section's list, so it must not be used once the list has been changed; the
    // item is copied before that.
    ClassInventoryItem* chosen = bag ? map_lookups::At(*bag, row) : nullptr;
    if (!w || !info || !u || !chosen) {
        return false;
    }
    const ClassObject* object = map_lookups::At(info->objects, chosen->index);
    if (!object || chosen->index <= 0) {
        log_.Log("gwn_inventory: item of object " + std::to_string(chosen->index) + " is not in the catalogue");
        return false;
    }
    const ClassReturnSkillPermission permission = info->CheckSkillPermission(*u, chosen->index);
    // A refusal explains itself and plays the lock sound, with nothing moved yet.
    if (!permission.permission) {
        w->Help(permission.text);
        Sound(audio_lock);
        return false;
    }
    const int kind = object->type;
    if (kind < 0 || kind > kLastWorn) {
        // Food and the like have no slot; the second weapon slot takes swords only.
        log_.Log("gwn_inventory: objects of kind " + std::to_string(kind) + " are not worn");
        UpdatePlayerItems();
        return false;
    }
    int slot = kind;
    // A sword goes to its normal slot while that is free, and to the second slot once the first is
    // taken and the character has one. If both are taken, the second is the one exchanged.
    if (kind == kWeapon && u->item[kWeapon].index > 0 && SlotCount() > kSecondWeaponSlot) {
        slot = kSecondWeaponSlot;
    }
    const ClassInventoryItem taken = *chosen;
    // An empty slot takes the item and the row disappears. An occupied slot trades places with the
    // row, so the list keeps its length and needs no check against the section's limit.
    if (u->item[static_cast<std::size_t>(slot)].index <= 0) {
        u->SetItem(taken, slot);
        bag->erase(bag->begin() + row);
    } else {
        ClassInventoryItem old = u->item[static_cast<std::size_t>(slot)];
        // The piece going back to the list is priced again, so its row shows a current value.
        info->CalculateItemPrice(old, 1);
        u->SetItem(taken, slot);
        (*bag)[static_cast<std::size_t>(row)] = old;
    }
    w->SelectObject(0, *bag, row);
    Preview();
    PlayOwn();
    UpdatePlayerItems();
    // The same row is asked for again. After an exchange it holds the old piece; after a removal
    // it holds the next item, or ShowSection moves the choice up from the end.
    ShowSection(row);
    return true;
}

bool gwn_inventory::TakeOff() {
    global_windows* w = Manager();
    sc_info* info = window_kit::InfoOf(script_info, w);
    std::vector<ClassInventoryItem>* bag = Section();
    ClassGlobalUnit* u = Dressed();
    if (!w || !info || !bag || !u) {
        return false;
    }
    // current_inventory follows the slot buttons, and the character may have fewer slots than
    // there are buttons.
    if (current_inventory < 0 || current_inventory >= SlotCount()) {
        log_.Log("gwn_inventory: no equipment slot " + std::to_string(current_inventory));
        return false;
    }
    // Copied, because the slot is emptied further down, after the inventory has accepted the item.
    const ClassInventoryItem worn = u->item[static_cast<std::size_t>(current_inventory)];
    if (worn.index <= 0) {
        return false;
    }
    const int* limit = map_lookups::At(info->inventory_max, inventory_index);
    // The limit is tested first, so a full section is not added to: with a limit of 20, a list of
    // 19 may take the piece and a list of 20 may not. Either refusal leaves the item on the
    // character.
    if (!limit || static_cast<int>(bag->size()) >= *limit ||
        !info->AddInventory(static_cast<EnumInventoryType>(inventory_index), worn)) {
        w->Help(kNoPlace);
        return false;
    }
    u->SetItem(EmptyItem(), current_inventory);
    w->SelectObject(0, *bag, w->select_index);
    Preview();
    PlayOwn();
    UpdatePlayerItems();
    ShowSection(inventory ? inventory->select_num : 0);
    return true;
}

void gwn_inventory::on_update() {
    global_windows* w = Manager();
    sc_info* info = window_kit::InfoOf(script_info, w);
    sc_language* l = window_kit::LanguageOf(language, w);
    if (!w || !info) {
        return;
    }
    SetText(label_money, std::to_string(info->money));
    if (l) {
        SetText(button_take, l->GetText(l->inventory, kPutOn));
        SetText(button_out, l->GetText(l->inventory, kTakeOff));
        SetText(button_back, l->GetText(l->menu_button, kBack));
    }
    ClassGlobalUnit* u = Dressed();
    // An object chosen through the manager moves the highlight to the slot it would go to.
    if (w->select_object) {
        const ClassObject* object = w->object_index > 0 ? map_lookups::At(info->objects, w->object_index) : nullptr;
        if (object && object->type >= 0 && object->type <= kLastWorn) {
            current_inventory = object->type;
            // The same rule as in TakeRow, so the marked slot is the one a second sword would
            // really take.
            if (object->type == kWeapon && u && u->item[kWeapon].index > 0 && SlotCount() > kSecondWeaponSlot) {
                current_inventory = kSecondWeaponSlot;
            }
            w->select_object = false;
        } else if (!object) {
            w->select_object = false;
        }
    }
    for (std::size_t i = 0; i < button_inventory.size(); ++i) {
        gui_inventory_button* slot = button_inventory[i].button.get();
        if (!slot) {
            continue;
        }
        if (slot->down_pressed) {
            // Cleared at once, so one press selects the slot once.
            slot->down_pressed = false;
            current_inventory = static_cast<int>(i);
            info->CalculateItemPrice(slot->item, 1);
            SetItem(slot->item);
        }
        // Set for each button in each frame, so the earlier slot loses its mark as soon as another
        // is chosen.
        slot->pressed = static_cast<int>(i) == current_inventory;
    }
    std::vector<ClassInventoryItem>* bag = Section();
    if (bag && !bag->empty()) {
        if (window_kit::Take(button_take)) {
            if (gui_inventory* g = inventory.get()) {
                // Lets the list settle its selection before select_num is read for TakeRow.
                g->SelectObject();
            }
            TakeRow(inventory ? inventory->select_num : w->select_index);
        }
        // The message window sets apply on OK; the index 2 marks the answer as the one about
        // removing an item here.
        if (w->apply && w->apply_index == 2) {
            // Only the item the question was asked about goes: the row must still hold it.
            // The selection is no guide, this window chose its own first row when it opened.
            w->apply = false;
            w->apply_index = 0;
            const int row = w->select_index;
            ClassInventoryItem* asked = map_lookups::At(*bag, row);
            // An item worn or exchanged since the question changes what the row holds, and the
            // comparison then prevents removing its successor.
            if (asked && SameItem(*asked, w->apply_item)) {
                bag->erase(bag->begin() + row);
                w->SelectObject(0, *bag, row);
                ShowSection(row);
            } else {
                engine::log("gwn_inventory: the item to remove is no longer in its row; nothing removed");
            }
        }
    } else if (w->apply && w->apply_index == 2) {
        // With no items left the answer has nothing to act on. It is dropped, or it would be acted
        // on later, when the section fills again.
        w->apply = false;
        w->apply_index = 0;
    }
    // Outside the test for a filled section, so a character can be undressed into an empty one.
    if (window_kit::Take(button_out)) {
        TakeOff();
    }
    if (window_kit::Take(button_back)) {
        if (sc_body_screen* stage = window_kit::StageOf(body_screen, w)) {
            // The figure's stage is switched off before leaving, because Preview switched it on.
            stage->Activate(false, 1, 0, 0, 0);
        }
        w->Back();
        // A horse changes the army's icon and speed.
        if (sc_global_move* move = window_kit::PlayerMove(w->script_player, w)) {
            move->CreateDefaultIcon();
        }
        if (sc_global_game* game = window_kit::GameOf(script_game, w)) {
            if (sc_global_unit* army = game->script_unit.get()) {
                army->ColculateSolders();
            }
        }
        // The window has been left, so selections and arrow presses of this frame are not handled
        // any more.
        return;
    }
    if (gui_inventory* g = inventory.get(); g && g->selected) {
        g->selected = false;
        // The list may have shrunk earlier in this frame, so the row is looked up again and may be
        // gone.
        if (const ClassInventoryItem* item = bag ? map_lookups::At(*bag, g->select_num) : nullptr) {
            SetItem(*item);
        }
    }
    // A disabled arrow is ignored even if it reports a press, and one step at most is made in a
    // frame.
    if (gui_new_button* b = button_unit_next.get(); b && b->enabled() && b->down_pressed) {
        b->down_pressed = false;
        UnitNext();
    } else if (gui_new_button* p = button_unit_prev.get(); p && p->enabled() && p->down_pressed) {
        p->down_pressed = false;
        UnitPrev();
    }
}

// ---- the menu of sections ----------------------------------------------------------------

global_windows* gwn_menu_inventory::Manager() {
    if (!script_global_windows) {
        script_global_windows = engine::handle_of(engine().find_object_of_type<global_windows>());
    }
    return script_global_windows.get();
}

void gwn_menu_inventory::OpenSection(int i) {
    global_windows* w = Manager();
    sc_info* info = window_kit::InfoOf(script_info, w);
    if (!w || !info || i < 0 || i >= kSections) {
        return;
    }
    // Must precede the reading of inventory_max below, which would otherwise give the old limit.
    info->ColculateInventoryMax();
    w->sh_objects = info->GetInventory(i);
    w->inventory_type = EnumGwnInventoryType::inventory;
    const int* limit = map_lookups::At(info->inventory_max, i);
    // A section without a limit entry gets 0.
    w->inventory_max = limit ? *limit : 0;
    w->inventory_index = i;
    // While selling, each section opens the sale window. Otherwise section 0, the things that can
    // be worn, opens the equipping window and the other sections the shop window.
    if (w->shop_sale) {
        w->OpenWindow(EnumGWN::sell, true);
    } else if (i == 0) {
        // Set before opening, because the equipping window shows its section as soon as it is
        // activated.
        if (gwn_inventory* equip = window_kit::Script<gwn_inventory>(*w, EnumGWN::inventory)) {
            equip->inventory_index = 0;
        }
        w->OpenWindow(EnumGWN::inventory, true);
    } else {
        w->OpenWindow(EnumGWN::shop2, true);
    }
}

void gwn_menu_inventory::on_update() {
    global_windows* w = Manager();
    if (!w) {
        return;
    }
    if (sc_language* l = window_kit::LanguageOf(language, w)) {
        SetText(button_back, l->GetText(l->menu_button, kBack));
        // The order is that of the section numbers: caption i belongs to button i, which opens
        // section i.
        const std::string captions[kSections] = {
            l->GetText(l->gwn_other, kThings),          l->GetText(l->gwn_other, kProvisions),
            l->GetText(l->gwn_open_windows[0], kSiege), l->GetText(l->gwn_town, kShips),
            l->GetText(l->shop_objects[3], kOtherSection), l->GetText(l->shop_objects[4], kAnimals)};
        for (std::size_t i = 0; i < button_inv.size() && i < static_cast<std::size_t>(kSections); ++i) {
            SetText(button_inv[i], captions[i]);
        }
    }
    if (window_kit::Take(button_back)) {
        w->Back();
        return;
    }
    // Buttons beyond the known sections are neither captioned nor read. One section at most opens
    // in a frame.
    for (std::size_t i = 0; i < button_inv.size() && i < static_cast<std::size_t>(kSections); ++i) {
        if (window_kit::Take(button_inv[i])) {
            OpenSection(static_cast<int>(i));
            return;
        }
    }
}
