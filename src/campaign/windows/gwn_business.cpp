// Business purchase, production slots, the income report and the production business.
#include "campaign/windows/gwn_business.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "campaign/map_lookups.h"
#include "campaign/sc_fight_info.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/gwn_town.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/audio.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_variants.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_inventory_grids.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list2.h"

// Each window component here is registered by type name with the engine before any of its code
// below.
ENGINE_COMPONENT(gwn_bisnes);
ENGINE_COMPONENT(gwn_buisnes_empty);
ENGINE_COMPONENT(gwn_profit);
ENGINE_COMPONENT(gwn_create_buisnese);

using map_lookups::At;
using map_lookups::InRange;
using window_kit::SetText;
using window_kit::Take;

namespace {

// These constants are positions in text tables: the table is named in the comment beside each
// group, so a number has meaning only together with its table. kBack and kNeededThing would pick
// unrelated texts if swapped between tables.
constexpr int kBack = 2;                                                   // menu_button
constexpr int kPrice = 4, kBuy = 5, kProfitWord = 16, kWeeklySalary = 30;  // other
// gwn_other
constexpr int kRecruitWord = 1, kTake = 12, kTakeAll = 14, kNext = 18, kBought = 29, kSack = 54, kEmpty = 68;
constexpr int kSeller = 16, kSupplier = 17;  // gwn_profit
constexpr int kHeroWage = 22;                // a report line naming a character
// gwn_help_simple
constexpr int kNoMoney = 0, kNoRoom = 2, kNoResources = 8, kNotInInventory = 9, kNoThings = 10,
              kNoAnimals = 11, kNoWorkers = 12;
// gwn_create_buisnese
constexpr int kChooseKind = 0, kNeeded = 1, kRent = 2, kTabFirst = 3, kWorkersWord = 5, kRun = 9, kStop = 10,
              kReserves = 11, kViewInventory = 12, kEnterRoom = 13, kNeededThing = 14;
// The animals caption sits in a nested table: first the stall's entry in shop_objects, then the
// word inside that entry.
constexpr int kAnimalsStall = 4, kAnimalsWord = 1;  // shop_objects[4]
// Slot() rejects an index outside 0..4 and grows the building's list to this length, so both the
// bound check and the storage rest on this one number.
constexpr int kSlots = 5;
constexpr int kOther = static_cast<int>(EnumInventoryType::Другое);
constexpr int kProvisions = static_cast<int>(EnumInventoryType::Провиант);

// An object outside the catalogue costs 0. A negative catalogue price is raised to 0, so a charge
// computed from it cannot turn into income.
int CataloguePrice(const sc_info& info, int object) {
    const ClassObject* o = At(info.objects, object);
    return o ? std::max(o->price, 0) : 0;  // never a payment to the player
}

// Yields an empty texture when the object is not in the catalogue or no texture asset comes back,
// so the grid loaders can assign the result without a check of their own.
engine::Texture Picture(sc_info& info, int object) {
    ClassObject* o = At(info.objects, object);
    engine::TextureAsset* t = o ? o->image_res.LoadAsync().get() : nullptr;
    return t ? t->texture() : engine::Texture{};
}

// With a language present the name comes from its object table through name_index; without one the
// record's own name is used. An unknown object gives an empty string.
std::string ObjectName(sc_info& info, sc_language* l, int object) {
    const ClassObject* o = At(info.objects, object);
    if (!o) {
        return {};
    }
    return l ? l->GetText(l->object_name, o->name_index) : o->name;
}

// Rounds up to whole rows: 7 cells in a grid with scale.x of 3 give (7 + 2) / 3 = 3 rows, and 0
// cells give 0. The column count is held to at least 1, which keeps the division defined when
// scale.x is below 1.
int Rows(int cells, const gui_inventory_hard& grid) {
    const int columns = std::max(1, static_cast<int>(grid.scale.x));
    return (cells + columns - 1) / columns;
}

// A tap on a grid's cell or on its extra button; the flags are cleared.
bool Tapped(gui_inventory_hard* grid) {
    if (!grid || !(grid->selected || grid->button_pressed)) {
        return false;
    }
    // Both flags are cleared whichever one was set, so a single tap is not acted on again in the
    // next frame.
    grid->selected = false;
    grid->button_pressed = false;
    return true;
}

// Position of the first item of `object` in `bag` at or after `from`; -1 none.
int Find(const std::vector<ClassInventoryItem>& bag, int object, std::size_t from = 0) {
    for (std::size_t i = from; i < bag.size(); ++i) {
        if (bag[i].index == object) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Removes one item only, even when the bag holds several of the same object, and moves the later
// items down by one position. On false the bag is untouched, so callers can use the result as the
// test for having the item.
bool RemoveFirstOf(std::vector<ClassInventoryItem>& bag, int object) {
    const int at = Find(bag, object);
    if (at < 0) {
        return false;
    }
    bag.erase(bag.begin() + at);
    return true;
}

// A negative amount is a charge. The sum is taken in 64 bits and narrowed by Clamped, and goes
// through the game object when there is one; otherwise it is applied straight to the info record.
// There is no check that the player can afford it: callers do that first.
void AddMoney(sc_global_game* game, sc_info& info, std::int64_t amount, bool shown) {
    const int v = window_kit::Clamped(amount);
    if (game) {
        game->AddMoney(v, shown);
    } else {
        info.AddMoney(v);
    }
}

// Stores the building of the current town in the window's own handle and returns it. Both windows
// that use it call it on activation, so later frames work on the building that was found when the
// window opened. Without a manager the handle becomes empty.
sc_global_build* Bound(engine::Handle<sc_global_build>& own, global_windows* w) {
    own = engine::handle_of(w ? town_kit::BuildOf(*w) : nullptr);
    return own.get();
}

}  // namespace

// ---- shared --------------------------------------------------------------------------------

namespace business_kit {

// Maps a catalogue object to the inventory section that holds its kind. An object outside the
// catalogue is treated as having no type and so falls, like every type not listed, into the
// section for things.
int SectionOf(const sc_info& info, int object) {
    const ClassObject* o = At(info.objects, object);
    switch (o ? static_cast<EnumObjectType>(o->type) : EnumObjectType::Нет) {
        case EnumObjectType::Еда:
            return kProvisions;
        case EnumObjectType::Ресурсы:
        case EnumObjectType::Мебель:
        case EnumObjectType::Животные:
        case EnumObjectType::Удочки:
        case EnumObjectType::Рога_копыта:
        case EnumObjectType::Книги:
            return kOther;
        case EnumObjectType::Караван:
            return static_cast<int>(EnumInventoryType::ОбозныеЖивотные);
        case EnumObjectType::Стенобитные:
        case EnumObjectType::Осадные_башни:
        case EnumObjectType::Катапульты:
        case EnumObjectType::Огненныйе_камни:
            return static_cast<int>(EnumInventoryType::ОсадныеОрудия);
        case EnumObjectType::Корабли:
            return static_cast<int>(EnumInventoryType::Корабли);
        default:
            return static_cast<int>(EnumInventoryType::Вещи);
    }
}

// Kinds count from 1, because type 0 marks an empty slot; entry 0 of the catalogue is therefore
// not reachable here. Row 0 of a selection list corresponds to type 1, hence the + 1 where a row
// is turned into a type.
const ClassBuisneseCreate* Kind(const sc_info& info, int type) {
    return type > 0 ? At(info.buisnese_create, type) : nullptr;
}

// Repairs a slot in place so that the rest of the window can rely on it, and returns false when
// something had to be changed. The type is settled first, because all later limits come from the
// catalogue entry of that type.
bool CheckSlot(const sc_info& info, ClassBuildBuisnes& slot, const std::string& where) {
    if (info.buisnese_create.empty() || info.objects.empty()) {
        return true;  // a scene without the catalogue keeps what it read
    }
    // An empty slot must carry no leftovers, otherwise a business made later or a display could
    // pick them up. A slot already clean passes without a log line.
    if (slot.type <= 0) {
        if (slot.type < 0 || slot.start || slot.workers_count != 0 || slot.animals_count != 0 ||
            !slot.product.empty() || !slot.food.empty() || !slot.objects.empty()) {
            slot = ClassBuildBuisnes{};
            engine::log(where + ": an empty business slot held business data; emptied");
            return false;
        }
        return true;
    }
    const ClassBuisneseCreate* k = Kind(info, slot.type);
    if (!k) {
        engine::log(where + ": business kind " + std::to_string(slot.type) +
                    " is not in the catalogue; the slot is emptied");
        slot = ClassBuildBuisnes{};
        return false;
    }
    // From here on faults are repaired one by one and the check goes on, so one call can log
    // several of them and still keep what is good in the slot.
    bool sound = true;
    const auto fault = [&](const std::string& what) {
        engine::log(where + ": " + what);
        sound = false;
    };
    // Drops entries that are not catalogue objects. With zero_ok, zeros stay: {0, 5, -1} becomes
    // {0, 5} if 5 is in the catalogue. The bad entries are counted before the erase, since the
    // message needs the number.
    const auto objects_only = [&](std::vector<int>& list, const char* name, bool zero_ok) {
        const auto bad = [&](int v) { return !(zero_ok && v == 0) && (v <= 0 || !InRange(info.objects, v)); };
        const auto n = std::count_if(list.begin(), list.end(), bad);
        if (n > 0) {
            list.erase(std::remove_if(list.begin(), list.end(), bad), list.end());
            fault(std::to_string(n) + " " + name + " outside the catalogue dropped");
        }
    };
    // An empty product entry is harmless: the grid does not show it.
    objects_only(slot.product, "waiting products", true);
    objects_only(slot.food, "food entries", false);
    // The needed things keep their places: an unknown one counts as not yet put in.
    for (int& thing : slot.objects) {
        // The place is zeroed rather than erased because position i here belongs to position i of
        // the kind's needed things; erasing would shift every later thing onto the wrong
        // requirement.
        if (thing != 0 && !InRange(info.objects, thing)) {
            fault("needed thing " + std::to_string(thing) + " is not in the catalogue; its place is free");
            thing = 0;
        }
    }
    // Growing adds zeros, which mean not yet put in, and shrinking cuts the tail. Afterwards both
    // lists have the same length and can be walked by one index.
    if (slot.objects.size() != k->objects.size()) {
        slot.objects.resize(k->objects.size(), 0);
        fault("the needed things did not match the business kind; resized");
    }
    // The cut comes after the unknown entries are dropped, so they do not push real products out
    // of the limit. The entries at the front are the ones kept.
    if (slot.product.size() > static_cast<std::size_t>(kProductMax)) {
        slot.product.resize(kProductMax);
        fault("more than " + std::to_string(kProductMax) + " waiting products; the rest dropped");
    }
    if (slot.food.size() > static_cast<std::size_t>(kFoodMax)) {
        slot.food.resize(kFoodMax);
        fault("more than " + std::to_string(kFoodMax) + " food entries; the rest dropped");
    }
    // Holds a count to 0..max: with a maximum of 5, a count of 7 becomes 5 and -2 becomes 0. The
    // maximum itself is raised to at least 0 because std::clamp requires its lower bound not to
    // exceed the upper one.
    const auto places = [&](int& count, int max, const char* name) {
        const int held = std::clamp(count, 0, std::max(max, 0));
        if (held != count) {
            fault(std::string(name) + " " + std::to_string(count) + " outside 0.." + std::to_string(max) +
                  "; held to " + std::to_string(held));
            count = held;
        }
    };
    places(slot.workers_count, k->workers_count, "workers");
    places(slot.animals_count, k->animals_count, "animals");
    return sound;
}

}  // namespace business_kit

// ---- business purchase ---------------------------------------------------------------------

void gwn_bisnes::Activate() {
    window_kit::Context c = window_kit::Find(*this);
    sc_global_build* build = Bound(script_build, c.w);
    gui_inventory_simple* cells = inv_bisnes.get();
    if (!c.game || !cells) {
        return;
    }
    // The flags are grown to the number of kinds so that the loop below can index them by k. New
    // flags are false, meaning not bought; the list is not shortened.
    if (build && build->old_buisness.size() < c.game->bisnes.size()) {
        build->old_buisness.resize(c.game->bisnes.size(), false);
    }
    // Stops at the shorter of the two lists, so cells without a kind and kinds without a cell are
    // left alone.
    for (std::size_t k = 0; k < c.game->bisnes.size() && k < cells->objects.size(); ++k) {
        cells->objects[k].price = c.game->bisnes[k].price;
        const bool owned = build && build->old_buisness[k];
        cells->objects[k].text_0 = owned && c.l ? c.l->GetText(c.l->gwn_other, kBought) : "";
    }
}

// Refreshes the captions for the selected kind every frame, then handles at most one button: going
// back returns before the purchase is looked at.
void gwn_bisnes::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    gui_inventory_simple* cells = inv_bisnes.get();
    if (!c.w || !c.info || !c.l || !c.game) {
        return;
    }
    sc_language& l = *c.l;
    const int k = cells ? cells->select_num : 0;
    const ClassBisnes* kind = At(c.game->bisnes, k);
    SetText(button_back, l.GetText(l.menu_button, kBack));
    SetText(button_buy, l.GetText(l.other, kBuy));
    SetText(lab_money, std::to_string(c.info->money));
    SetText(lab_price, l.GetText(l.other, kPrice) + " - " + std::to_string(kind ? kind->price : 0));
    SetText(lab_name, l.GetText(l.gwn_bisnes, k));
    SetText(lab_profit, l.GetText(l.other, kProfitWord) + " - " + std::to_string(kind ? kind->profit : 0));
    if (cells) {
        // The selection is read from select_num each frame, so the change flag has no use here and
        // is just reset.
        cells->select = false;
    }
    if (Take(button_back)) {
        c.w->Back();
        return;
    }
    if (!Take(button_buy)) {
        return;
    }
    sc_global_build* build = script_build.get();
    if (!kind || !build) {
        log_.Log("gwn_bisnes: no business kind " + std::to_string(k) + " or no building; nothing bought");
        return;
    }
    // Covers a purchase of a kind beyond the stored flags, so that the index below exists.
    if (build->old_buisness.size() <= static_cast<std::size_t>(k)) {
        build->old_buisness.resize(static_cast<std::size_t>(k) + 1, false);
    }
    // A kind this building already has is refused without a message and without a charge.
    if (build->old_buisness[static_cast<std::size_t>(k)]) {
        return;
    }
    const int price = std::max(kind->price, 0);
    if (!c.info->CheckMoney(price)) {
        c.w->Help(kNoMoney);
        return;
    }
    // Reached only after the money check has passed. The flag is set on the building, while the
    // cell's text is updated separately because Activate, which otherwise fills it, does not run
    // again here.
    build->old_buisness[static_cast<std::size_t>(k)] = true;
    if (cells && InRange(cells->objects, k)) {
        cells->objects[static_cast<std::size_t>(k)].text_0 = l.GetText(l.gwn_other, kBought);
    }
    // The price is widened before the minus sign, so the negation happens in 64 bits.
    AddMoney(c.game, *c.info, -static_cast<std::int64_t>(price), true);
}

// ---- production slots ----------------------------------------------------------------------

void gwn_buisnes_empty::on_start() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    if (sc_language* l = window_kit::LanguageOf(language, w)) {
        SetText(button_back, l->GetText(l->menu_button, kBack));
    }
}

// Button i stands for production slot i of the building. A missing building, a slot that does not
// exist yet and a slot without a known kind all show the same empty caption.
void gwn_buisnes_empty::on_update() {
    global_windows* w = window_kit::ManagerOf(script_windows, engine());
    sc_language* l = window_kit::LanguageOf(language, w);
    sc_info* info = w ? w->script_info.get() : nullptr;
    if (!w || !l || !info) {
        return;
    }
    sc_global_build* build = town_kit::BuildOf(*w);
    for (int i = 0; i < static_cast<int>(button.size()); ++i) {
        const ClassBuildBuisnes* s = build ? At(build->create_buisness, i) : nullptr;
        const ClassBuisneseCreate* k = s ? business_kit::Kind(*info, s->type) : nullptr;
        SetText(button[static_cast<std::size_t>(i)], k ? l->GetText(l->gwn_bisnes, k->name_index)
                                                       : "<< " + l->GetText(l->gwn_other, kEmpty) + " >>");
        if (Take(button[static_cast<std::size_t>(i)])) {
            // The index must be stored before the window is opened: gwn_create_buisnese finds its
            // slot through this field as soon as it activates.
            w->buisnese_index = i;
            w->ActivateWindow(true, Gwn(EnumGWN::menu_create_bisnes), true);
            return;
        }
    }
    if (Take(button_back)) {
        w->Back();
    }
}

// ---- income report -------------------------------------------------------------------------

void gwn_profit::Activate() {
    window_kit::Context c = window_kit::Find(*this);
    if (engine::AudioSource* sound = object().get_component<engine::AudioSource>()) {
        sound->play();
    }
    gui_list2* rows = list.get();
    if (!rows || !c.game || !c.info) {
        return;
    }
    // The icon, the three texts and the colour are parallel lists, where one index makes one row.
    // They are emptied together, and each report line below adds one entry to every list.
    rows->Reset();
    rows->texture_icon.clear();
    rows->text_0.clear();
    rows->text_1.clear();
    rows->text_2.clear();
    rows->colors.clear();
    global_windows* w = c.w;
    for (const ClassProfit& line : c.game->profit) {
        engine::Texture icon;
        std::string name;
        // For this type the line names a character, so type2 is a position among the units and
        // gives both the name and the icon. If that unit does not exist, the row still appears
        // with its money, but with no name or icon, which keeps the lists aligned.
        if (line.type == kHeroWage) {
            if (ClassUnit* hero = At(c.info->unit, line.type2)) {
                name = hero->name_text;
                if (engine::TextureAsset* t = hero->image.LoadAsync().get()) {
                    icon = t->texture();
                }
            }
        } else {
            name = c.l ? c.l->GetText(c.l->gwn_profit, line.type) : "";
            if (engine::TextureAsset* t = w ? w->res_icons_profit.LoadAsync(line.type).get() : nullptr) {
                icon = t->texture();
            }
        }
        rows->texture_icon.push_back(icon);
        rows->text_0.push_back(name);
        // Only gains need a sign added, as std::to_string writes the minus itself: 50 gives
        // \"+50\" and -50 gives \"-50\". Zero stays \"0\" and takes the colour of the expenses.
        rows->text_1.push_back(line.money > 0 ? "+" + std::to_string(line.money)
                                              : std::to_string(line.money));
        rows->text_2.push_back(line.text);
        rows->colors.push_back(line.money > 0 ? plus_color : minus_color);
    }
}

void gwn_profit::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.l) {
        return;
    }
    SetText(button_back, c.l->GetText(c.l->menu_button, kBack));
    // Closing the report is also the point where the game is saved: the window is switched off
    // first, then the visual state is stored, and the quick save is requested last through the
    // manager with a delay of 0.1.
    if (Take(button_back)) {
        c.w->ActivateWindow(false, 0, true);
        if (c.game) {
            c.game->VisualSave();
        }
        c.w->invoke("QuickSave", 0.1f);
    }
}

// ---- production business -------------------------------------------------------------------

ClassBuildBuisnes* gwn_create_buisnese::Slot() {
    // Gives the slot picked in the slots window, or null when there is no manager, no bound
    // building or no such index. The building is bound in Activate, so a call before that finds
    // nothing.
    window_kit::Context c = window_kit::Find(*this);
    sc_global_build* build = script_build.get();
    if (!c.w || !build) {
        return nullptr;
    }
    if (c.w->buisnese_index < 0 || c.w->buisnese_index >= kSlots) {
        log_.Log("gwn_create_buisnese: business slot " + std::to_string(c.w->buisnese_index) +
                 " does not exist; nothing shown");
        return nullptr;
    }
    // Growing the list moves its elements. After this first growth further calls leave the size
    // alone, so a pointer held by one method stays valid while the helpers it calls fetch the slot
    // again.
    if (build->create_buisness.size() < static_cast<std::size_t>(kSlots)) {
        build->create_buisness.resize(kSlots);
    }
    return &build->create_buisness[static_cast<std::size_t>(c.w->buisnese_index)];
}

// The kind of the business being run, taken from current_buisness, which Activate copies from the
// slot. It is not the row selected in the creation list; that one is worked out from select_num.
const ClassBuisneseCreate* gwn_create_buisnese::ShownKind() {
    window_kit::Context c = window_kit::Find(*this);
    return c.info ? business_kit::Kind(*c.info, current_buisness) : nullptr;
}

void gwn_create_buisnese::Help(int text) {
    if (global_windows* w = window_kit::ManagerOf(script_windows, engine())) {
        w->Help(text);
    }
}

// Takes a positive price and charges it with the shown flag off. Affordability is not tested here:
// BuyWorkers and Recruit call CheckMoney first.
void gwn_create_buisnese::Pay(int price) {
    window_kit::Context c = window_kit::Find(*this);
    if (c.info) {
        AddMoney(c.game, *c.info, -static_cast<std::int64_t>(price), false);
    }
}

// Sets the captions that do not depend on the slot. Those of the start and recruit buttons change
// with its state and are set by LoadStartBuisness and CheckWorkersButtons instead.
void gwn_create_buisnese::on_start() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.l) {
        return;
    }
    sc_language& l = *c.l;
    const ClassLanguage& t = l.gwn_create_buisnese;
    SetText(button_back, l.GetText(l.menu_button, kBack));
    SetText(button_next, l.GetText(l.gwn_other, kNext));
    SetText(but_take_obj_inv, l.GetText(t, kViewInventory));
    SetText(button_go_build, l.GetText(t, kEnterRoom));
    SetText(but_take_product, l.GetText(l.gwn_other, kTake));
    SetText(but_take_product_all, l.GetText(l.gwn_other, kTakeAll));
    SetText(lab_cb_info, l.GetText(t, kChooseKind));
    SetText(lab_cb_resources, l.GetText(t, kNeeded));
    SetText(lab_need_objects, l.GetText(t, kNeededThing));
    SetText(lab_animals, l.GetText(l.shop_objects[kAnimalsStall], kAnimalsWord));
    SetText(lab_workers, l.GetText(t, kWorkersWord));
    SetText(lab_resources, l.GetText(t, kReserves));
    SetText(lab_need_resources, l.GetText(t, kNeeded));
    SetText(lab_price_trader, l.GetText(l.other, kWeeklySalary) + " - " + std::to_string(trader_price));
    SetText(lab_price_provider, l.GetText(l.other, kWeeklySalary) + " - " + std::to_string(provider_price));
    SetText(box_trader, l.GetText(l.gwn_profit, kSeller));
    SetText(box_provider, l.GetText(l.gwn_profit, kSupplier));
    // Tab captions lie one after another in the table: button 0 takes text 3, and button 2 takes
    // text 5, the same entry that lab_workers shows.
    for (std::size_t i = 0; i < button_activate.size(); ++i) {
        SetText(button_activate[i], l.GetText(t, static_cast<int>(i) + kTabFirst));
    }
}

// Decides between two panels: creating a business in an empty slot or managing the one that is
// there. CreateBuisnese calls it again after filling the slot, which is how the window changes
// from the first panel to the second.
void gwn_create_buisnese::Activate() {
    window_kit::Context c = window_kit::Find(*this);
    Bound(script_build, c.w);
    ClassBuildBuisnes* slot = Slot();
    if (slot && c.info) {
        // The check must precede the test of the type, since it may empty a slot whose kind is
        // unknown; that slot then opens the creation panel.
        business_kit::CheckSlot(*c.info, *slot, "gwn_create_buisnese");
    }
    const bool held = slot && slot->type > 0;
    if (engine::GameObject* panel = win_create.get()) {
        // Without a slot both panels are hidden, because neither condition holds.
        panel->set_active(slot && !held);
    }
    if (engine::GameObject* panel = win_buisness.get()) {
        panel->set_active(held);
    }
    if (held) {
        // This has to come before the loaders, as several of them ask ShownKind, which reads it.
        current_buisness = slot->type;
        LoadObjects();
        LoadAnimals();
        LoadFood();
        LoadFoodNeed();
        LoadWorkers();
        LoadProducts();
        LoadStartBuisness();
        CheckWorkersButtons();
        OpenWindow(0);
    } else if (gui_inventory_simple* kinds = inv_create_buisness.get()) {
        kinds->select = true;  // the next frame shows the resources of the row in use
    }
}

// Lists what the selected kind costs in resources and marks each one as available or not. The grid
// is emptied before the kind is looked up, so a row without a kind leaves no resources of the
// previous one on show.
void gwn_create_buisnese::SelectBuisnese() {
    window_kit::Context c = window_kit::Find(*this);
    gui_inventory_hard* grid = inv_resources.get();
    gui_inventory_simple* kinds = inv_create_buisness.get();
    if (!grid || !c.info) {
        return;
    }
    grid->objects.clear();
    const ClassBuisneseCreate* k = business_kit::Kind(*c.info, (kinds ? kinds->select_num : 0) + 1);
    if (!k) {
        return;
    }
    const std::vector<ClassInventoryItem>& bag = c.info->GetInventory(kOther);
    for (const ClassIntAndCount& r : k->resources) {
        ClassISObjectHard cell;
        cell.index = r.value;
        cell.text_0 = ObjectName(*c.info, c.l, r.value);
        cell.image = Picture(*c.info, r.value);
        cell.text_1 = std::to_string(r.count);
        // Items are single entries in the section, so the stock is the number of entries with that
        // object. With 2 entries and 3 required the cell gets tex_have_not; with 3 or more it gets
        // tex_have.
        const auto have = std::count_if(bag.begin(), bag.end(),
                                        [&](const ClassInventoryItem& i) { return i.index == r.value; });
        cell.image2 = have >= r.count ? tex_have : tex_have_not;
        grid->objects.push_back(cell);
    }
    grid->scale.y = static_cast<float>(Rows(static_cast<int>(grid->objects.size()), *grid));
}

// Works in two passes: first it marks the items to be spent, and only when every resource is
// covered does it remove them. A shortage of the last resource therefore costs nothing.
void gwn_create_buisnese::CreateBuisnese() {
    window_kit::Context c = window_kit::Find(*this);
    ClassBuildBuisnes* slot = Slot();
    gui_inventory_simple* kinds = inv_create_buisness.get();
    const int type = (kinds ? kinds->select_num : 0) + 1;
    const ClassBuisneseCreate* k = c.info ? business_kit::Kind(*c.info, type) : nullptr;
    // A slot that already has a business is refused here too, so an existing business is not
    // overwritten.
    if (!slot || !k || slot->type > 0) {
        log_.Log("gwn_create_buisnese: no free slot or no business kind " + std::to_string(type) +
                 "; nothing made");
        return;
    }
    std::vector<ClassInventoryItem>& bag = c.info->GetInventory(kOther);
    // The first items found of each resource, walking the section from the start.
    std::vector<bool> taken(bag.size(), false);
    for (const ClassIntAndCount& r : k->resources) {
        int found = 0;
        for (std::size_t i = 0; i < bag.size() && found < r.count; ++i) {
            // An item marked for one resource line is not counted for another, even if both lines
            // name the same object.
            if (!taken[i] && bag[i].index == r.value) {
                taken[i] = true;
                ++found;
            }
        }
        if (found < r.count) {
            Help(kNoResources);
            return;
        }
    }
    // Goes from the end so that an erase does not shift the marked positions still to come. For a
    // bag {7, 3, 7, 7} and a need of two 7s, positions 0 and 2 are marked; 2 goes first, then 0,
    // leaving {3, 7}. The test before the decrement also handles an empty bag, where an unsigned i
    // must not go below 0.
    for (std::size_t i = bag.size(); i-- > 0;) {
        if (taken[i]) {
            bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    *slot = ClassBuildBuisnes{};
    slot->type = type;
    // One zero for each needed thing, meaning none is in place yet. This is the length CheckSlot
    // expects in the Activate call that follows.
    slot->objects.assign(k->objects.size(), 0);
    Activate();
}

// True when every needed place is filled. A kind that needs no things passes as well, since all_of
// is true for an empty list; a missing slot gives false.
bool gwn_create_buisnese::CheckObjInv() {
    const ClassBuildBuisnes* slot = Slot();
    return slot && std::all_of(slot->objects.begin(), slot->objects.end(), [](int o) { return o != 0; });
}

// Moves as many of the needed things as the player has, so the room may be filled in several
// visits. Help appears when nothing could be moved.
void gwn_create_buisnese::TakeObjInv() {
    window_kit::Context c = window_kit::Find(*this);
    ClassBuildBuisnes* slot = Slot();
    const ClassBuisneseCreate* k = ShownKind();
    if (!slot || !k || !c.info) {
        return;
    }
    slot->objects.resize(k->objects.size(), 0);
    std::vector<ClassInventoryItem>& bag = c.info->GetInventory(kOther);
    bool any = false;
    for (std::size_t i = 0; i < k->objects.size(); ++i) {
        // The comparison comes first so that a thing already in place does not use up another one
        // from the inventory.
        if (slot->objects[i] != k->objects[i] && RemoveFirstOf(bag, k->objects[i])) {
            slot->objects[i] = k->objects[i];
            any = true;
        }
    }
    LoadObjects();
    if (!any) {
        Help(kNotInInventory);
    }
}

void gwn_create_buisnese::LoadObjects() {
    window_kit::Context c = window_kit::Find(*this);
    ClassBuildBuisnes* slot = Slot();
    const ClassBuisneseCreate* k = ShownKind();
    gui_inventory_hard* grid = inv_objects.get();
    if (!slot || !k || !c.info) {
        return;
    }
    if (grid) {
        grid->objects.clear();
        for (std::size_t i = 0; i < k->objects.size(); ++i) {
            ClassISObjectHard cell;
            cell.index = k->objects[i];
            cell.text_0 = ObjectName(*c.info, c.l, k->objects[i]);
            cell.image = Picture(*c.info, k->objects[i]);
            // The size is tested before the place is read, because the slot's list may be shorter
            // than the kind's; a missing place counts as not filled.
            const bool in_place = i < slot->objects.size() && slot->objects[i] != 0;
            cell.image2 = in_place ? tex_have : tex_have_not;
            grid->objects.push_back(cell);
        }
        grid->scale.y = static_cast<float>(Rows(static_cast<int>(grid->objects.size()), *grid));
    }
    // Stands outside the grid block so that the button follows the slot even when there is no grid
    // to fill.
    window_kit::Enable(but_take_obj_inv, !CheckObjInv());
}

// Puts in one animal for each tap. The limit is tested before the inventory is touched, so no
// animal is removed when all places are taken.
void gwn_create_buisnese::TakeAnimalsInv() {
    window_kit::Context c = window_kit::Find(*this);
    ClassBuildBuisnes* slot = Slot();
    const ClassBuisneseCreate* k = ShownKind();
    if (!slot || !k || !c.info || slot->animals_count >= k->animals_count) {
        return;
    }
    if (!RemoveFirstOf(c.info->GetInventory(kOther), k->animals_index)) {
        Help(kNotInInventory);
        return;
    }
    ++slot->animals_count;
    LoadAnimals();
}

void gwn_create_buisnese::LoadAnimals() {
    window_kit::Context c = window_kit::Find(*this);
    ClassBuildBuisnes* slot = Slot();
    const ClassBuisneseCreate* k = ShownKind();
    gui_inventory_hard* grid = inv_animals.get();
    if (!slot || !k || !c.info || !grid) {
        return;
    }
    grid->objects.clear();
    // The number of animals the present workers can tend. It decides the colour only; the animals
    // beyond it remain in the slot.
    const std::int64_t tended = static_cast<std::int64_t>(slot->workers_count) * k->one_worker_animals;
    for (int i = 0; i < k->animals_count; ++i) {
        ClassISObjectHard cell;
        cell.index = k->animals_index;
        cell.image = Picture(*c.info, k->animals_index);
        // Grey is a free place, white a tended animal, red one without enough workers. With 5
        // places, 3 animals, 1 worker and 2 animals per worker, cells 0 and 1 are white, cell 2 is
        // red, and cells 3 and 4 are grey.
        cell.color = i >= slot->animals_count ? gray_color
                     : i < tended             ? engine::Color::white()
                                              : engine::Color::red();
        grid->objects.push_back(cell);
    }
    grid->scale.y = static_cast<float>(Rows(k->animals_count, *grid));
}

void gwn_create_buisnese::TakeFoodInv() {
    window_kit::Context c = window_kit::Find(*this);
    ClassBuildBuisnes* slot = Slot();
    const ClassBuisneseCreate* k = ShownKind();
    if (!slot || !k || !c.info) {
        return;
    }
    if (static_cast<int>(slot->food.size()) < business_kit::kFoodMax) {
        std::vector<ClassInventoryItem>& bag = c.info->GetInventory(kProvisions);
        // Foods are tried in the order the kind lists them, and the first one found in the
        // provisions is moved. One tap adds one portion, so the method returns at once.
        for (int food : k->food) {
            if (RemoveFirstOf(bag, food)) {
                slot->food.push_back(food);
                LoadFood();
                return;
            }
        }
    }
    Help(kNotInInventory);
}

// Shows the food already stored in the slot, one cell per portion. What the business accepts is
// shown by LoadFoodNeed.
void gwn_create_buisnese::LoadFood() {
    window_kit::Context c = window_kit::Find(*this);
    ClassBuildBuisnes* slot = Slot();
    gui_inventory_hard* grid = inv_food.get();
    if (!slot || !c.info || !grid) {
        return;
    }
    grid->objects.clear();
    for (int food : slot->food) {
        ClassISObjectHard cell;
        cell.index = food;
        cell.image = Picture(*c.info, food);
        grid->objects.push_back(cell);
    }
    grid->scale.y = static_cast<float>(Rows(static_cast<int>(grid->objects.size()), *grid));
}

// Depends on the kind alone, not on the stock, so Activate is the one place that calls it and
// TakeFoodInv need not.
void gwn_create_buisnese::LoadFoodNeed() {
    window_kit::Context c = window_kit::Find(*this);
    const ClassBuisneseCreate* k = ShownKind();
    gui_inventory_hard* grid = inv_food_need.get();
    if (!k || !c.info || !grid) {
        return;
    }
    grid->objects.clear();
    for (int food : k->food) {
        ClassISObjectHard cell;
        cell.index = food;
        cell.text_0 = ObjectName(*c.info, c.l, food);
        cell.image = Picture(*c.info, food);
        grid->objects.push_back(cell);
    }
    grid->scale.y = static_cast<float>(Rows(static_cast<int>(grid->objects.size()), *grid));
}

// Hires one worker for each tap. A full staff returns without a message, and the money is checked
// before the count goes up, so a refusal changes nothing.
void gwn_create_buisnese::BuyWorkers() {
    window_kit::Context c = window_kit::Find(*this);
    ClassBuildBuisnes* slot = Slot();
    const ClassBuisneseCreate* k = ShownKind();
    if (!slot || !k || !c.info || slot->workers_count >= k->workers_count) {
        return;
    }
    const int price = CataloguePrice(*c.info, k->workers_index);
    if (!c.info->CheckMoney(price)) {
        Help(kNoMoney);
        return;
    }
    ++slot->workers_count;
    Pay(price);
    LoadWorkers();
    // The animals are redrawn as well because one more worker raises the number tended and may
    // turn red cells white.
    LoadAnimals();
}

// Draws every place the kind offers, with the hired ones in white first and the free ones in grey
// after them. All carry the price.
void gwn_create_buisnese::LoadWorkers() {
    window_kit::Context c = window_kit::Find(*this);
    ClassBuildBuisnes* slot = Slot();
    const ClassBuisneseCreate* k = ShownKind();
    gui_inventory_hard* grid = inv_workers.get();
    if (!slot || !k || !c.info || !grid) {
        return;
    }
    grid->objects.clear();
    for (int i = 0; i < k->workers_count; ++i) {
        ClassISObjectHard cell;
        cell.index = k->workers_index;
        cell.image = Picture(*c.info, k->workers_index);
        cell.price = CataloguePrice(*c.info, k->workers_index);
        cell.color = i < slot->workers_count ? engine::Color::white() : gray_color;
        grid->objects.push_back(cell);
    }
    grid->scale.y = static_cast<float>(Rows(k->workers_count, *grid));
}

void gwn_create_buisnese::LoadProducts() {
    window_kit::Context c = window_kit::Find(*this);
    ClassBuildBuisnes* slot = Slot();
    gui_inventory* grid = inv_products.get();
    if (!slot || !c.info || !grid) {
        return;
    }
    std::vector<ClassInventoryItem> items;
    for (int p : slot->product) {
        // Empty entries are skipped, so a row in the grid is not the same as a position in
        // slot->product. TakeProduct has to translate between the two.
        if (p > 0) {
            items.push_back(Functions::ReturnInvetoryItem(p, 100, 100));
        }
    }
    if (!grid->script_info) {
        grid->script_info = engine::handle_of(c.info);
    }
    grid->SetObjects(items, nullptr, false);
    const int columns = std::max(1, static_cast<int>(grid->scale.x));
    // Asks for at least one full row of cells: with 4 columns and no products it passes 4, and
    // with 6 products it passes 6.
    grid->ReScale(std::max(static_cast<int>(items.size()), columns));
}

// Moves one product into the player's inventory. The caller must have checked that the info record
// exists and that `at` lies within the list, as neither is tested here.
bool gwn_create_buisnese::TakeProductAt(ClassBuildBuisnes& slot, std::size_t at) {
    window_kit::Context c = window_kit::Find(*this);
    const int object = slot.product[at];
    // Each product goes where its kind is kept, so that forging finds wood among the resources.
    const int section = business_kit::SectionOf(*c.info, object);
    // The item is added before it is erased from the slot, so a refusal for lack of room leaves
    // the product waiting.
    if (!c.info->AddInventory(static_cast<EnumInventoryType>(section),
                              Functions::ReturnInvetoryItem(object, 100, 100))) {
        Help(kNoRoom);
        return false;
    }
    slot.product.erase(slot.product.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

void gwn_create_buisnese::TakeProduct() {
    window_kit::Context c = window_kit::Find(*this);
    ClassBuildBuisnes* slot = Slot();
    gui_inventory* grid = inv_products.get();
    if (!slot || !c.info || slot->product.empty()) {
        return;
    }
    // The grid shows only real products: its row is the row-th of them, not the row-th entry.
    int row = grid ? grid->select_num : 0;
    std::size_t at = 0;
    for (; at < slot->product.size(); ++at) {
        // The counter goes down at real products alone, because the left test fails first for
        // empty entries. For {0, 12, 0, 15} and row 1, position 1 lowers the row to 0, position 2
        // is passed over and the loop stops at position 3.
        if (slot->product[at] > 0 && row-- == 0) {
            break;
        }
    }
    // The selected row lies beyond the real products, so there is nothing to take.
    if (at >= slot->product.size()) {
        return;
    }
    if (TakeProductAt(*slot, at)) {
        LoadProducts();
    }
}

void gwn_create_buisnese::TakeProductAll() {
    window_kit::Context c = window_kit::Find(*this);
    ClassBuildBuisnes* slot = Slot();
    if (!slot || !c.info) {
        return;
    }
    // Products that do not fit stay, and the next kinds may still fit their own sections.
    std::size_t at = 0;
    bool full = false;
    // `at` moves on only past a product whose section is full. After an erase the next entry
    // slides into the same position, so advancing there would skip it.
    while (at < slot->product.size()) {
        if (slot->product[at] <= 0) {
            slot->product.erase(slot->product.begin() + static_cast<std::ptrdiff_t>(at));
            continue;
        }
        const int section = business_kit::SectionOf(*c.info, slot->product[at]);
        const std::vector<ClassInventoryItem>& bag = c.info->GetInventory(section);
        const int* limit = At(c.info->inventory_max, section);
        // Room is tested here, ahead of the move, so that a full section is reported once after
        // the loop rather than for each product. The size is read afresh each round: with a limit
        // of 10 and 9 items, the first product fits and the second finds 10 and stays. A section
        // without a limit entry counts as full.
        if (!limit || static_cast<int>(bag.size()) >= *limit) {
            full = true;
            ++at;
            continue;
        }
        TakeProductAt(*slot, at);
    }
    if (full) {
        Help(kNoRoom);
    }
    LoadProducts();
}

// Tests things, animals and workers in that order and reports the first one lacking, so the player
// gets one message at a time. With help off it is a silent query, used for the colour of the state
// label. Food is not part of the test.
bool gwn_create_buisnese::CheckStartBuisness(bool help) {
    ClassBuildBuisnes* slot = Slot();
    const auto refuse = [&](int text) {
        if (help) {
            Help(text);
        }
        return false;
    };
    // A missing slot is refused in the same way as missing things.
    if (!slot || !CheckObjInv()) {
        return refuse(kNoThings);
    }
    if (slot->animals_count < 1) {
        return refuse(kNoAnimals);
    }
    if (slot->workers_count < 1) {
        return refuse(kNoWorkers);
    }
    return true;
}

// The button names what a tap will do, while the label's colour tells the state: green for
// running, white for stopped but able to start, red for stopped with something lacking.
void gwn_create_buisnese::LoadStartBuisness() {
    window_kit::Context c = window_kit::Find(*this);
    ClassBuildBuisnes* slot = Slot();
    if (!slot || !c.l) {
        return;
    }
    if (slot->start) {
        SetText(button_start, c.l->GetText(c.l->gwn_create_buisnese, kStop));
        window_kit::SetTextColor(lab_start_buisness, engine::Color::green());
    } else {
        SetText(button_start, c.l->GetText(c.l->gwn_create_buisnese, kRun));
        window_kit::SetTextColor(lab_start_buisness,
                                 CheckStartBuisness(false) ? engine::Color::white() : engine::Color::red());
    }
}

void gwn_create_buisnese::CheckWorkersButtons() {
    window_kit::Context c = window_kit::Find(*this);
    ClassBuildBuisnes* slot = Slot();
    if (!slot || !c.l) {
        return;
    }
    // The caption is the action available next: dismissal for someone hired, recruitment for
    // someone who is not.
    const auto caption = [&](bool hired) {
        return c.l->GetText(c.l->gwn_other, hired ? kSack : kRecruitWord);
    };
    SetText(but_recruit_trader, caption(slot->trader));
    SetText(but_recruit_provider, caption(slot->provider));
}

// Pages and tab buttons share one index, so exactly the page and button numbered `tab` are
// switched on. A number outside the lists switches all of them off.
void gwn_create_buisnese::OpenWindow(int tab) {
    for (int i = 0; i < static_cast<int>(window.size()); ++i) {
        if (engine::GameObject* page = window[static_cast<std::size_t>(i)].get()) {
            page->set_active(i == tab);
        }
    }
    for (int i = 0; i < static_cast<int>(button_activate.size()); ++i) {
        if (gui_button_active* b = button_activate[static_cast<std::size_t>(i)].get()) {
            b->pressed = i == tab;
        }
    }
    // Each tab has its own flag for showing the money; a tab without a flag hides the label.
    window_kit::Show(lab_money, InRange(draw_money, tab) && draw_money[static_cast<std::size_t>(tab)]);
}

// Switches one hired person on or off. `hired` refers to the trader or provider flag inside the
// slot, so the change is kept there. Money is tested and paid when hiring, which means that
// dismissing and hiring again costs the price a second time.
void gwn_create_buisnese::Recruit(bool& hired, int price) {
    window_kit::Context c = window_kit::Find(*this);
    if (hired) {
        hired = false;  // dismissed without a refund
    } else if (c.info && c.info->CheckMoney(price)) {
        Pay(price);
        hired = true;
    } else {
        Help(kNoMoney);
    }
    CheckWorkersButtons();
}

// Fills the battle record with the place to enter and then starts the visit. The record has to be
// complete before town_kit::Visit is called, which comes last for that reason.
void gwn_create_buisnese::Visit() {
    window_kit::Context c = window_kit::Find(*this);
    ClassBuildBuisnes* slot = Slot();
    sc_fight_info* record = c.game ? c.game->script_fight.get() : nullptr;
    sc_global_build* build = script_build.get();
    if (!c.w || !c.info || !slot || !record || !build) {
        log_.Log("gwn_create_buisnese: no battle record or building for the visit; nothing happens");
        return;
    }
    record->interior_start_point = c.w->buisnese_index;
    record->interior = build->build.interior;
    // The record counts kinds from 0 while the slot counts from 1: type 1 is written as 0, and an
    // empty slot as -1.
    record->buisness_type = slot->type - 1;
    town_kit::Visit(*c.w, *c.info, c.game, gwn_menu_town2::kTownLevel);
}

// Handles the creation panel and the tabs first, then the controls that need an existing business.
// Several taps can be served in one frame, except that going back and entering the room end it at
// once.
void gwn_create_buisnese::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.info || !c.l) {
        return;
    }
    sc_language& l = *c.l;
    gui_inventory_simple* kinds = inv_create_buisness.get();
    // This is the kind selected in the creation list, which may differ from the one the slot
    // holds.
    const ClassBuisneseCreate* chosen = business_kit::Kind(*c.info, (kinds ? kinds->select_num : 0) + 1);
    SetText(lab_money, std::to_string(c.info->money));
    SetText(lab_info1, chosen ? l.GetText(l.gwn_bisnes, chosen->name_index) : "");
    SetText(lab_cb_buildprice, std::to_string(chosen ? chosen->build_price : 0) + " - " +
                                   l.GetText(l.gwn_create_buisnese, kRent));
    if (Take(button_back)) {
        c.w->Back();
        return;
    }
    if (Take(button_next)) {
        CreateBuisnese();
    }
    // Set by the list, and also by Activate when the creation panel opens, so that the resources
    // appear without a tap.
    if (kinds && kinds->select) {
        kinds->select = false;
        SelectBuisnese();
    }
    if (Take(button_go_build)) {
        Visit();
        return;
    }
    if (Take(but_take_obj_inv)) {
        TakeObjInv();
    }
    for (int i = 0; i < static_cast<int>(button_activate.size()); ++i) {
        if (gui_button_active* b = button_activate[static_cast<std::size_t>(i)].get(); b && b->down_pressed) {
            b->down_pressed = false;
            OpenWindow(i);
        }
    }
    // Fetched after CreateBuisnese has had its turn, so a business made in this frame is already
    // seen here. Everything below changes the contents of the slot and is meaningless while it is
    // empty.
    ClassBuildBuisnes* slot = Slot();
    if (!slot || slot->type <= 0) {
        return;
    }
    if (Take(button_start)) {
        // Stopping needs no conditions. Starting runs the check with help on, so a refusal tells
        // the player what is lacking.
        if (slot->start) {
            slot->start = false;
        } else if (CheckStartBuisness(true)) {
            slot->start = true;
        }
        LoadStartBuisness();
    }
    if (Take(but_recruit_trader)) {
        // A negative price is raised to 0 before it is passed on, since Pay turns the price around
        // and would otherwise credit the player.
        Recruit(slot->trader, std::max(trader_price, 0));
    }
    if (Take(but_recruit_provider)) {
        Recruit(slot->provider, std::max(provider_price, 0));
    }
    // These grids have no separate action for each cell: a tap on any of them adds one animal, one
    // portion of food or one worker.
    if (Tapped(inv_animals.get())) {
        TakeAnimalsInv();
    }
    if (Tapped(inv_food.get())) {
        TakeFoodInv();
    }
    if (Tapped(inv_workers.get())) {
        BuyWorkers();
    }
    if (Take(but_take_product)) {
        TakeProduct();
    }
    if (Take(but_take_product_all)) {
        TakeProductAll();
    }
}
