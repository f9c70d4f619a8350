// The goods trade, the ship shop and the siege shop.
#include "campaign/windows/gwn_trade.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/shop_kit.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"

// Runs three shop windows over the campaign's shared purse and bags in sc_info: provisions, ships
// and siege engines. In each, Activate fills the lists or labels, and on_update refreshes the
// captions, then acts on the buttons that Take reports. Buying puts the item in the bag before any
// money is deducted, so a refused item costs nothing. After a deal the window refills itself,
// because the bag behind its lists or labels has changed. The goods and ship windows read the
// chosen entry from their inventories or from global_windows, while the siege shop keeps its own
// index.
ENGINE_COMPONENT(gwn_trade);
ENGINE_COMPONENT(gwn_shop_ships);
ENGINE_COMPONENT(gwn_shop_siege);

using window_kit::SetText;
using window_kit::Take;
using shop_kit::Bind;
using shop_kit::Chosen;
using shop_kit::RemoveFirst;

namespace {

// The constants down to kNoRoom are positions in the language lists named beside them, so they
// must move together with those lists.
constexpr int kBack = 2;  // menu_button
// other
constexpr int kPriceCaption = 4, kBuy = 5, kSell = 7, kSellingPrice = 8, kYourShips = 23, kSpeed = 24,
              kCapacity = 25, kCapacityShort = 26, kPurchasePrice = 27, kYourProvisions = 28, kProvisions = 29;
constexpr int kShips = 7;         // gwn_town
constexpr int kSpeedWord = 11;    // object_info
constexpr int kNoMoney = 0, kNoRoom = 2;  // gwn_help_simple
// Bag numbers, used both to fetch a bag from sc_info and to look up its size limit.
constexpr int kProvisionsBag = static_cast<int>(EnumInventoryType::Провиант);
constexpr int kShipsBag = static_cast<int>(EnumInventoryType::Корабли);
constexpr int kSiegeBag = static_cast<int>(EnumInventoryType::ОсадныеОрудия);
constexpr int kShipStock = static_cast<int>(EnumProduct::Корабли);

// A bag without an entry in inventory_max gets limit 0. The buying code compares size >= limit, so
// such a bag counts as full even when empty.
int Limit(const sc_info& info, int bag) {
    return map_lookups::InRange(info.inventory_max, bag) ? info.inventory_max[static_cast<std::size_t>(bag)] : 0;
}

// A number as the catalogue's figures read: no trailing zeros.
std::string Number(float v) {
    // %g turns 3.0 into "3" and 2.50 into "2.5". It keeps six significant digits, so figures from
    // a million up switch to exponent form.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// A catalogue figure of an object; 0 when the object or the figure is missing.
float Figure(const sc_info& info, int object, std::size_t k) {
    const ClassObject* o = map_lookups::At(info.objects, object);
    return o && k < o->info.size() ? o->info[k] : 0.0f;
}

}  // namespace

// ---- goods trade -----------------------------------------------------------------------

void gwn_trade::Activate() {
    window_kit::Context c = window_kit::Find(*this);
    sc_global_unit* place = c.w ? c.w->global_unit_1.get() : nullptr;
    script_build = engine::handle_of(place ? place->get_component<sc_global_build>() : nullptr);
    Activate2();
    sell_money = 0;
    buy_money = 0;
}

// Rebinds, sorts and resizes both lists, then passes the current selection indexes on again. It
// runs on opening and after each deal, and leaves the sums and the history alone.
void gwn_trade::Activate2() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.info) {
        return;
    }
    const int limit = Limit(*c.info, kProvisionsBag);
    c.w->inventory_max = limit;
    if (gui_inventory* goods = inventory_0.get()) {
        Bind(goods, c.info, c.w);
        goods->Sort();
        // At least one column, so the grid always has spare cells. With 10 goods and 4 columns it
        // gets 14 cells.
        const int columns = std::max(1, static_cast<int>(goods->scale.x));
        goods->ReScale(static_cast<int>(goods->objects.size()) + columns);
        // Must follow Sort: the index counts positions in the sorted list, so selecting earlier
        // could point at another item.
        c.w->SelectObject(0, goods->objects.list(), c.w->select_index);
    }
    if (gui_inventory* mine = inventory_1.get()) {
        Bind(mine, c.info, c.w);
        mine->SetObjects(c.info->GetInventory(kProvisionsBag), nullptr, false);
        mine->Sort();
        // The grid shows the full capacity of the bag, or more if the bag already holds more than
        // the limit, so no item lacks a cell.
        mine->ReScale(std::max(limit, static_cast<int>(mine->objects.size())));
        c.w->SelectObject(1, mine->objects.list(), c.w->select_index1);
    }
}

// Adds one deal to a running sum and shows that sum as a single history row. A sum of 0 before the
// deal, or a row number outside the list, starts a new row; otherwise the existing row is
// rewritten. Sales of 30 and then 20 give one row that reads "+30" and then "+50". The sum is
// updated even when there is no history list.
void gwn_trade::AddLine(int& sum, int& line, int money, bool sale) {
    gui_list* history = list_history.get();
    const int was = sum;
    // The addition is done in 64 bits, so two large int amounts cannot overflow before Clamped
    // narrows the result.
    sum = window_kit::Clamped(static_cast<std::int64_t>(sum) + money);
    const std::string text = (sale ? "+" : "") + std::to_string(sum);
    if (!history) {
        return;
    }
    if (was == 0 || line < 0 || line >= static_cast<int>(history->names.size())) {
        line = static_cast<int>(history->names.size());
        history->names.push_back(text);
        // Keeps one colour per name. Rows that had none become white, and the new last row then
        // gets its own colour.
        history->colors.resize(history->names.size(), engine::Color::white());
        history->colors.back() = sale ? green_color : red_color;
    } else {
        history->names[static_cast<std::size_t>(line)] = text;
    }
}

// Expects a negative amount: a purchase at 30 arrives as -30, and the row gets its minus sign from
// the number itself. The session sum and the overall total are kept separately.
void gwn_trade::AddBuy(int money) {
    AddLine(buy_money, buy_index, money, false);
    buy_money_all = window_kit::Clamped(static_cast<std::int64_t>(buy_money_all) + money);
}

void gwn_trade::AddSell(int money) {
    AddLine(sell_money, sell_index, money, true);
    sell_money_all = window_kit::Clamped(static_cast<std::int64_t>(sell_money_all) + money);
}

void gwn_trade::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.info || !c.l) {
        return;
    }
    sc_language& l = *c.l;
    SetText(lab_money, std::to_string(c.info->money));
    SetText(button_back, l.GetText(l.menu_button, kBack));
    SetText(button_buy, l.GetText(l.other, kBuy));
    SetText(button_sell, l.GetText(l.other, kSell));
    SetText(lab_goods, l.GetText(l.other, kProvisions));
    SetText(lab_your_goods, l.GetText(l.other, kYourProvisions));
    SetText(text_sell_price, l.GetText(l.other, kSellingPrice));
    SetText(text_buy_price, l.GetText(l.other, kPurchasePrice));
    SetText(lab_sell_money, "+" + std::to_string(sell_money_all));
    SetText(lab_buy_money, std::to_string(buy_money_all));
    const auto arrow = [&](engine::Handle<gui_label>& icon, engine::Color colour) {
        SetText(icon, "100%");
        window_kit::SetTextColor(icon, colour);
        if (gui_label* label = icon.get()) {
            label->texture = arrow_down;
        }
    };
    // With an empty list the price label and arrow are not touched and keep what they showed
    // before.
    if (inventory_0 && !inventory_0->objects.empty()) {
        SetText(lab_buy_price, std::to_string(buy_price));
        arrow(icon_arrow_buy, green_color);
    }
    if (inventory_1 && !inventory_1->objects.empty()) {
        SetText(lab_sell_price, std::to_string(sell_price));
        arrow(icon_arrow_sell, red_color);
    }
    // A reference to the real bag, so the selling branch below already sees an item bought earlier
    // in the same call.
    std::vector<ClassInventoryItem>& bag = c.info->GetInventory(kProvisionsBag);
    // Selection index 0 or below blocks buying. Room is checked before money, so a player lacking
    // both is told about the room.
    if (c.w->object_index > 0 && Take(button_buy)) {
        if (static_cast<int>(bag.size()) >= Limit(*c.info, kProvisionsBag)) {
            c.w->Help(kNoRoom);
        } else if (!c.info->CheckMoney(buy_price)) {
            c.w->Help(kNoMoney);
        } else {
            const ClassInventoryItem& goods = c.w->select_item;
            // The item is built anew from the chosen one's index, condition and health. The
            // merchant's list is not reduced by a purchase, nor does a sale add to it.
            if (!c.info->AddInventory(EnumInventoryType::Провиант,
                                      Functions::ReturnInvetoryItem(goods.index, goods.condition, goods.health))) {
                log_.Log("gwn_trade: the provisions refused the purchase; nothing paid");
                c.w->Help(kNoRoom);
            } else {
                if (c.game) {
                    c.game->AddMoney(-buy_price, false);
                } else {
                    c.info->AddMoney(-buy_price);
                }
                // The lists are refilled before the deal is recorded. Activate would be wrong
                // here, since it clears the sums that AddBuy extends.
                Activate2();
                AddBuy(-buy_price);
            }
        }
    }
    if (c.w->object_index1 > 0 && !bag.empty() && Take(button_sell)) {
        // Money is paid only if a matching item was found and removed, so a stale selection cannot
        // earn anything.
        if (RemoveFirst(bag, c.w->select_item1)) {
            if (c.game) {
                c.game->AddMoney(sell_price, false);
            } else {
                c.info->AddMoney(sell_price);
            }
            Activate2();
            AddSell(sell_price);
        } else {
            log_.Log("gwn_trade: the chosen provisions are no longer in the bag");
        }
    }
    if (Take(button_back)) {
        c.w->Back();
    }
}

// ---- ship shop -------------------------------------------------------------------------

void gwn_shop_ships::Activate() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.info) {
        return;
    }
    const sc_global_build* port = c.w->shop_build.get();
    if (gui_inventory* offer = inventory_0.get()) {
        Bind(offer, c.info, c.w);
        const std::vector<ClassInventoryItem> none;
        offer->SetObjects(port && map_lookups::InRange(port->product, kShipStock)
                              ? port->product[static_cast<std::size_t>(kShipStock)].item
                              : none,
                          port, true);
        offer->Sort();
        offer->SelectCurrentObject(true);
    }
    if (gui_inventory* fleet = inventory_1.get()) {
        Bind(fleet, c.info, c.w);
        // The player's ships go at the port's selling price, as other goods do.
        fleet->SetObjects(c.info->GetInventory(kShipsBag), port, false);
        fleet->SelectCurrentObject(false);
    }
    c.info->ColculateShips();
}

void gwn_shop_ships::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.info || !c.l) {
        return;
    }
    sc_language& l = *c.l;
    sc_info& data = *c.info;
    SetText(button_back, l.GetText(l.menu_button, kBack));
    SetText(button_buy, l.GetText(l.other, kBuy));
    SetText(button_sell, l.GetText(l.other, kSell));
    SetText(lab_ships, l.GetText(l.gwn_town, kShips));
    SetText(lab_yourships, l.GetText(l.other, kYourShips));
    char speed[32];
    std::snprintf(speed, sizeof speed, "%.1f", static_cast<double>(data.overall_speed));
    SetText(lab_speed, l.GetText(l.other, kSpeed) + " - " + speed);
    const ClassGlobalMapUnit* army = window_kit::PlayerArmy(data, c.game);
    SetText(lab_capacity, l.GetText(l.other, kCapacity) + " - " + std::to_string(army ? army->unit_count : 0) +
                              " / " + std::to_string(data.overall_capacity));
    SetText(lab_money, std::to_string(data.money));
    gui_inventory* offer = inventory_0.get();
    gui_inventory* fleet = inventory_1.get();
    // Both choices are copies, so they stay valid while the deals below remove entries from the
    // port's stock and the fleet.
    const ClassInventoryItem offered = Chosen(offer);
    const ClassInventoryItem owned = Chosen(fleet);
    SetText(lab_money1, std::to_string(offer && !offer->objects.empty() ? offered.price : 0));
    SetText(lab_money2, std::to_string(fleet && !fleet->objects.empty() ? owned.price : 0));
    // A reference to the fleet itself: the size checks below see each change at once.
    std::vector<ClassInventoryItem>& ships = data.GetInventory(kShipsBag);
    // An item index of 0 means no ship and is never traded. Here money is checked before room, the
    // reverse of the goods trade.
    if (Take(button_buy) && offer && !offer->objects.empty() && offered.index != 0) {
        sc_global_build* port = c.w->shop_build.get();
        if (!data.CheckMoney(offered.price)) {
            c.w->Help(kNoMoney);
        } else if (static_cast<int>(ships.size()) >= Limit(data, kShipsBag)) {
            c.w->Help(kNoRoom);
        } else if (!data.AddInventory(EnumInventoryType::Корабли, offered)) {
            log_.Log("gwn_shop_ships: the fleet refused the ship; nothing paid");
            c.w->Help(kNoRoom);
        } else {
            // The ship leaves the port's stock only after the fleet has accepted it, so a refusal
            // leaves both sides unchanged.
            if (port && map_lookups::InRange(port->product, kShipStock)) {
                RemoveFirst(port->product[static_cast<std::size_t>(kShipStock)].item, offered);
            }
            if (c.game) {
                c.game->AddMoney(-offered.price, true);
            } else {
                data.AddMoney(-offered.price);
            }
            Activate();
        }
    }
    // The last ship cannot be sold: with two ships one may go, with one left the press has no
    // effect. A sold ship is not added to the port's stock.
    if (Take(button_sell) && fleet && !fleet->objects.empty() && owned.index != 0 && ships.size() > 1) {
        if (RemoveFirst(ships, owned)) {
            if (c.game) {
                c.game->AddMoney(owned.price, true);
            } else {
                data.AddMoney(owned.price);
            }
            Activate();
        }
    }
    if (Take(button_back)) {
        // The fleet may have changed during the visit, so its figures and the icon of the player's
        // unit are renewed before the window closes.
        data.ColculateShips();
        if (sc_global_unit* mine = c.game ? c.game->script_unit.get() : nullptr) {
            if (sc_global_move* move = mine->get_component<sc_global_move>()) {
                move->CreateDefaultIcon();
            }
        }
        c.w->Back();
        return;
    }
    // Read after the deals, since refilling the lists can change the selection. Figure 0 of the
    // catalogue entry is shown as speed and figure 1 as capacity.
    const int shown = c.w->object_index;
    SetText(info, l.GetText(l.object_info, kSpeedWord) + " - " + Number(Figure(data, shown, 0)) +
                            std::string(kInfoGap, ' ') + l.GetText(l.other, kCapacityShort) + " - " +
                            Number(Figure(data, shown, 1)));
}

// ---- siege shop ------------------------------------------------------------------------

int gwn_shop_siege::FireStones() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.info) {
        return 0;
    }
    int n = 0;
    for (const ClassInventoryItem& item : c.info->GetInventory(kSiegeBag)) {
        const ClassObject* o = map_lookups::At(c.info->objects, item.index);
        if (o && static_cast<EnumObjectType>(o->type) == EnumObjectType::Огненныйе_камни) {
            n += static_cast<int>(item.health / kHealthPerStone);
        }
    }
    return n;
}

// Refreshes the description, the price and the stone count for the current index. An index without
// a price shows 0 here, and Buy refuses it.
void gwn_shop_siege::Activate() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.l) {
        return;
    }
    SetText(lab_info, c.l->GetText(c.l->gwn_siege_shop, index));
    const int cost = map_lookups::InRange(price, index) ? price[static_cast<std::size_t>(index)] : 0;
    SetText(lab_price, c.l->GetText(c.l->other, kPriceCaption) + " " + std::to_string(cost));
    if (map_lookups::InRange(button_siege, kFireEntry)) {
        SetText(button_siege[static_cast<std::size_t>(kFireEntry)], std::to_string(FireStones()));
    }
}

// Sells the entry at the current index, with price and objects read as parallel lists. All checks
// come before the bag is touched, and payment comes last. Labels are not refreshed here; the
// caller runs Activate afterwards.
void gwn_shop_siege::Buy(global_windows& w, sc_info& info) {
    if (!map_lookups::InRange(price, index) || !map_lookups::InRange(objects, index)) {
        log_.Log("gwn_shop_siege: entry " + std::to_string(index) + " has no price or object; nothing sold");
        return;
    }
    const int cost = price[static_cast<std::size_t>(index)];
    const int object = objects[static_cast<std::size_t>(index)];
    // Object 0 is refused although it may lie within the catalogue, as it does not stand for a
    // real item.
    if (!map_lookups::InRange(info.objects, object) || object == 0) {
        log_.Log("gwn_shop_siege: entry " + std::to_string(index) + " names object " + std::to_string(object) +
                 ", which is not in the catalogue; nothing sold");
        return;
    }
    if (!info.CheckMoney(cost)) {
        w.Help(kNoMoney);
        return;
    }
    // One fire-stone item holds a single projectile; engines are whole and new.
    const bool fire = static_cast<EnumObjectType>(info.objects[static_cast<std::size_t>(object)].type) ==
                      EnumObjectType::Огненныйе_камни;
    const ClassInventoryItem item = Functions::ReturnInvetoryItem(object, 100, fire ? kHealthPerStone : 100);
    if (!info.AddInventory(EnumInventoryType::ОсадныеОрудия, item)) {
        w.Help(kNoRoom);
        return;
    }
    info.AddMoney(-cost);
}

void gwn_shop_siege::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.info || !c.l) {
        return;
    }
    SetText(button_back, c.l->GetText(c.l->menu_button, kBack));
    SetText(button_buy, c.l->GetText(c.l->other, kBuy));
    SetText(lab_money, std::to_string(c.info->money));
    for (std::size_t i = 0; i < button_siege.size(); ++i) {
        if (static_cast<int>(i) != kFireEntry) {  // that one shows the projectiles in stock
            SetText(button_siege[i], c.l->GetText(c.l->gwn_siege_shop, static_cast<int>(i)));
        }
        if (Take(button_siege[i])) {
            // The old button is released before the new one is marked, so pressing the selected
            // button again leaves it selected.
            if (map_lookups::InRange(button_siege, index)) {
                if (gui_button2* old = button_siege[static_cast<std::size_t>(index)].get()) {
                    old->select = false;
                }
            }
            if (gui_button2* chosen = button_siege[i].get()) {
                chosen->select = true;
            }
            // Must be set before Activate, which reads it for the description and the price.
            index = static_cast<int>(i);
            Activate();
        }
    }
    if (Take(button_buy)) {
        Buy(*c.w, *c.info);
        // Runs even after a refused purchase, which is harmless. After a successful one it brings
        // the stone count up to date.
        Activate();
    }
    if (Take(button_back)) {
        c.w->Back();
    }
}
