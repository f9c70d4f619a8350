// The market's stalls, shops and sale window.
#include "campaign/windows/gwn_shop.h"

#include <algorithm>
#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/shop_kit.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/audio.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_label.h"
#include "widgets/gui_new_button.h"
#include "widgets/gui_tumbler.h"

ENGINE_COMPONENT(gwn_c_shop);
ENGINE_COMPONENT(gwn_shop);
ENGINE_COMPONENT(gwn_shop2);
ENGINE_COMPONENT(gwn_sale);
ENGINE_COMPONENT(gwn_shop_objects);

using window_kit::SetText;
using window_kit::Take;
using shop_kit::Bind;
using shop_kit::Chosen;
using shop_kit::RemoveFirst;
using shop_kit::SameItem;

namespace {

constexpr int kBack = 2;                                     // menu_button
constexpr int kBuy = 5, kSell = 7, kInventory = 14;          // other
constexpr int kMarket = 2;                                   // gwn_town
constexpr int kAbundance = 118, kSkill = 119, kBoughtHere = 135, kSellAll = 15, kSaleMode = 16;  // gwn_other
constexpr int kTradeSkillName = 20;                          // skills
constexpr int kNoMoney = 0, kNoRoom = 2;                     // gwn_help_simple
constexpr float kGoodCondition = 50;  // above it an item moves the trade factor
constexpr int kPreviewGui = 1, kPreviewInterior = 1;
constexpr int kPreviewHealth = 99999;

const engine::Color kBlue{0.35f, 0.55f, 1, 1};

// Rows enough for `slots` cells in the grid's columns.
void SizeGrid(gui_inventory& grid, int slots) {
    grid.ReScale(std::max(slots, static_cast<int>(grid.objects.size())));
}

}  // namespace

// ---- the price-factor labels ---------------------------------------------------------

void gwn_c_shop::SetPriceFactor(gui_new_label* label, int percent, bool buy) {
    if (!label) {
        return;
    }
    engine::Color colour = kBlue;
    label->texture = texture_mp;
    if (percent > 0) {
        label->texture = texture_hp;
        colour = buy ? engine::Color::red() : engine::Color::green();
    } else if (percent < 0) {
        label->texture = texture_lp;
        colour = buy ? engine::Color::green() : engine::Color::red();
    }
    label->gui_style.normal.text_color = colour;
    label->text_params.gui_style.normal.text_color = colour;
    label->text = (percent > 0 ? "+" : "") + std::to_string(percent) + "%";
}

global_windows* gwn_c_shop::Windows() {
    if (!script_global_windows) {
        script_global_windows = engine::handle_of(engine().find_object_of_type<global_windows>());
    }
    return script_global_windows.get();
}

sc_global_game* gwn_c_shop::Game() {
    global_windows* w = Windows();
    return w ? w->script_game.get() : nullptr;
}

sc_global_build* gwn_c_shop::Build() {
    global_windows* w = Windows();
    return w ? w->shop_build.get() : nullptr;
}

void gwn_c_shop::ShowFactors(bool shown) {
    window_kit::Show(lab_price_procent, shown);
    window_kit::Show(lab_price_factor_count, shown);
    window_kit::Show(lab_price_factor_trade, shown);
    window_kit::Show(lab_price_count, shown);
    window_kit::Show(lab_price_trade, shown);
}

int gwn_c_shop::PriceType(int object) {
    const sc_info* info = script_info.get();
    const ClassObject* o = info ? map_lookups::At(info->objects, object) : nullptr;
    return o ? static_cast<int>(o->price_type) : 0;
}

int gwn_c_shop::Price(ClassInventoryItem& item, bool buy) {
    sc_info* info = script_info.get();
    if (!info) {
        return item.price;
    }
    const sc_global_build* build = Build();
    return build ? info->CalculateItemPrice(item, *build, true, buy) : info->CalculateItemPrice(item, 1.0f);
}

void gwn_c_shop::SetFactors(const ClassInventoryItem& item, bool buy, bool as_item) {
    sc_info* info = script_info.get();
    const sc_global_build* build = Build();
    if (!info) {
        return;
    }
    const int type = PriceType(item.index);
    const int supply = build ? info->GetPricePercent(*build, type) : 0;
    const int trade = build && as_item ? info->GetTradePercent(item, *build, buy) : info->GetTradePercent(buy);
    SetPriceFactor(lab_price_factor_count.get(), supply, buy);
    SetPriceFactor(lab_price_factor_trade.get(), trade, buy);
    SetPriceFactor(lab_price_procent.get(), supply + trade, buy);
}

void gwn_c_shop::CaptionFactors() {
    sc_language* l = language.get();
    if (!l) {
        return;
    }
    SetText(lab_price_count, l->GetText(l->gwn_other, kAbundance));
    SetText(lab_price_trade, l->GetText(l->gwn_other, kSkill) + " <" + l->GetText(l->skills, kTradeSkillName) + ">");
}

void gwn_c_shop::ShowItem(const ClassInventoryItem& item, gui_label* info, gui_label* name, gui_label* price,
                          gui_bar* condition, gui_bar* health) {
    global_windows* w = Windows();
    if (!w || !info || !name || !price) {
        return;
    }
    if (condition && health) {
        w->SetItem(item, *info, *name, *price, *condition, *health);
    } else {
        w->SetItem(item, *info, *name, *price);
    }
}

bool gwn_c_shop::Pay(const ClassInventoryItem& shown, const ClassInventoryItem& received, int section) {
    global_windows* w = Windows();
    sc_info* info = script_info.get();
    if (!w || !info) {
        return false;
    }
    ClassInventoryItem priced = shown;
    const int price = Price(priced, true);
    if (!info->CheckMoney(price)) {
        w->Help(kNoMoney);
        return false;
    }
    const int limit = map_lookups::InRange(info->inventory_max, section)
                          ? info->inventory_max[static_cast<std::size_t>(section)]
                          : 0;
    if (static_cast<int>(info->GetInventory(section).size()) >= limit) {
        w->Help(kNoRoom);
        return false;
    }
    if (!info->AddInventory(static_cast<EnumInventoryType>(section), received)) {
        log_.Log("gwn_shop: section " + std::to_string(section) + " refused the purchase; nothing paid");
        w->Help(kNoRoom);
        return false;
    }
    if (sc_global_game* game = Game()) {
        game->AddMoney(-price, true);
    } else {
        info->AddMoney(-price);
    }
    if (sc_global_build* build = Build(); build && PriceType(received.index) != 0) {
        build->buyed_products.push_back(received);
    }
    if (received.condition > kGoodCondition) {
        info->AddTradeFactor(price);
    }
    return true;
}

void gwn_c_shop::TakeFromShop(const ClassInventoryItem& item) {
    global_windows* w = Windows();
    if (!w) {
        return;
    }
    RemoveFirst(w->sh_objects, item);
    sc_global_build* build = Build();
    if (!build) {
        return;
    }
    if (map_lookups::InRange(build->product, w->shop_product_type)) {
        RemoveFirst(build->product[static_cast<std::size_t>(w->shop_product_type)].item, item);
    }
    build->AddProductPrice(item, -1);
    // The counter is a stock: what the player buys beyond it is not owed back.
    const int type = PriceType(item.index);
    if (map_lookups::InRange(build->product_price, type) && build->product_price[static_cast<std::size_t>(type)] < 0) {
        build->product_price[static_cast<std::size_t>(type)] = 0;
    }
}

// ---- equipment shop --------------------------------------------------------------------

void gwn_shop::Activate() {
    sc_info* info = script_info.get();
    if (!info) {
        return;
    }
    info->ColculateInventoryMax();
    if (sc_language* l = language.get()) {
        SetText(button_back, l->GetText(l->menu_button, kBack));
        SetText(button_buy, l->GetText(l->other, kBuy));
    }
    CaptionFactors();
    // The preview wears a copy, so trying things on never touches the real character.
    unit = info->player_unit().Clone(true);
    unit.health = kPreviewHealth;
    if (sc_body_screen* stage = Stage()) {
        stage->Activate(true, kPreviewGui, 0, 0, kPreviewInterior);
        stage->CreateUnit(unit, true, true, true, true, false, true, true, 0);
    }
    if (gui_inventory* grid = inventory.get()) {
        Bind(grid, info, Windows());
        grid->Reset();
        Activate2();
        grid->SelectObject(0, true);
        grid->unit = info->player_unit();
    }
}

void gwn_shop::Activate2() {
    global_windows* w = Windows();
    gui_inventory* grid = inventory.get();
    if (!w || !grid) {
        return;
    }
    const int row = grid->select_num;
    grid->SetObjects(w->sh_objects, Build(), true);
    grid->Sort();
    grid->select_num = row;
    SetItem(Chosen(grid));
}

sc_body_screen* gwn_shop::Stage() {
    return window_kit::StageOf(body_screen, Windows());
}

void gwn_shop::PreviewOn(const ClassInventoryItem& item) {
    sc_body_screen* stage = Stage();
    sc_info* i = script_info.get();
    if (!stage || !i || item.index == 0) {
        return;
    }
    const ClassObject* o = map_lookups::At(i->objects, item.index);
    if (o && o->type >= 0 && o->type < kEquipmentSlots) {  // goods and food are not worn
        ClassInventoryItem worn = item;
        worn.health = kPreviewHealth;
        unit.SetItem(worn, o->type);
    }
    stage->CreateUnit(unit, true, true, true, true, true, true, true, 0);
}

void gwn_shop::SetItem(const ClassInventoryItem& item) {
    ShowItem(item, info.get(), label_name.get(), label_price.get(), bar_condition.get(), bar_health.get());
    global_windows* w = Windows();
    sc_info* i = script_info.get();
    if (gui_new_label* skill = lab_skill_factor.get(); skill && w && i) {
        w->CheckSkillPermission(item, i->player_unit(), *skill);
    }
}

void gwn_shop::CalculatePrice() {
    if (gui_inventory* grid = inventory.get()) {
        grid->CalculatePrice(Build(), true);
    }
}

void gwn_shop::on_update() {
    sc_info* i = script_info.get();
    gui_inventory* grid = inventory.get();
    if (!i || !grid) {
        return;
    }
    SetText(label_money, std::to_string(i->money));
    const ClassInventoryItem chosen = Chosen(grid);
    SetFactors(chosen, true, false);
    if (grid->selected) {
        grid->selected = false;
        PreviewOn(chosen);
        SetItem(chosen);
    }
    if (Take(button_buy) && !grid->objects.empty() && chosen.index != 0) {
        const sc_info& data = *i;
        const ClassObject* o = map_lookups::At(data.objects, chosen.index);
        const bool leaves = product && o && !o->purchase;
        const ClassInventoryItem received =
            leaves ? chosen : Functions::ReturnInvetoryItem(chosen.index, chosen.condition, chosen.health);
        if (Pay(chosen, received, static_cast<int>(EnumInventoryType::Вещи)) && leaves) {
            TakeFromShop(chosen);
            Activate2();
        }
    }
    if (Take(button_back)) {
        if (sc_body_screen* stage = Stage()) {
            stage->Activate(false, kPreviewGui, 0, 0, kPreviewInterior);
        }
        if (global_windows* w = Windows()) {
            w->Back();
        }
    }
}

// ---- general shop ----------------------------------------------------------------------

bool gwn_shop2::ViewOnly() {
    global_windows* w = Windows();
    return w && w->inventory_type == EnumGwnInventoryType::inventory;
}

void gwn_shop2::Activate() {
    sc_info* i = script_info.get();
    if (!i) {
        return;
    }
    i->ColculateInventoryMax();
    const bool view = ViewOnly();
    ShowFactors(!view);
    if (sc_language* l = language.get()) {
        SetText(label_inventory, view ? l->GetText(l->other, kInventory) : l->GetText(l->gwn_town, kMarket));
    }
    if (!view) {
        CaptionFactors();
    }
    Fill(0);
}

void gwn_shop2::Fill(int select_row) {
    global_windows* w = Windows();
    gui_inventory* grid = inventory.get();
    if (!w || !grid) {
        return;
    }
    const bool view = ViewOnly();
    Bind(grid, script_info.get(), w);
    grid->SetObjects(w->sh_objects, Build(), true);
    grid->select_num = 0;
    SizeGrid(*grid, w->inventory_max);
    if (!view) {
        grid->Sort();
    }
    w->SelectObject(0, grid->objects.list(), select_row);
    SetItem(Chosen(grid));
    window_kit::Enable(button_buy, !view);
}

void gwn_shop2::Activate2() {
    global_windows* w = Windows();
    Fill(w ? w->select_index : 0);
}

void gwn_shop2::SetItem(const ClassInventoryItem& item) {
    ShowItem(item, info.get(), label_name.get(), label_price.get(), bar_condition.get(), bar_health.get());
}

void gwn_shop2::CalculatePrice() {
    if (gui_inventory* grid = inventory.get()) {
        grid->CalculatePrice(Build(), true);
    }
}

void gwn_shop2::on_update() {
    sc_info* i = script_info.get();
    global_windows* w = Windows();
    gui_inventory* grid = inventory.get();
    if (!i || !w || !grid) {
        return;
    }
    SetText(label_money, std::to_string(i->money));
    const ClassInventoryItem chosen = Chosen(grid);
    if (!ViewOnly()) {
        const ClassProduct* group = map_lookups::At(i->product, w->shop_product_type);
        const bool shown = PriceType(chosen.index) != 0 && group && group->add_price_count;
        ShowFactors(shown);
        if (shown) {
            SetFactors(chosen, true, false);
        }
    }
    if (sc_language* l = language.get()) {
        SetText(button_back, l->GetText(l->menu_button, kBack));
        SetText(button_buy, l->GetText(l->other, kBuy));
    }
    if (grid->selected) {
        grid->selected = false;
        SetItem(chosen);
    }
    if (Take(button_buy) && !grid->objects.empty() && chosen.index != 0) {
        const ClassInventoryItem received =
            product ? chosen : Functions::ReturnInvetoryItem(chosen.index, chosen.condition, chosen.health);
        if (Pay(chosen, received, w->inventory_index)) {
            if (product) {
                TakeFromShop(chosen);
                Activate2();
            }
            SetItem(grid->objects.empty() ? ClassInventoryItem{} : grid->objects[0]);
        }
    }
    if (Take(button_back)) {
        i->ColculateInventoryMax();
        w->Back();
    }
}

// ---- sale ------------------------------------------------------------------------------

int gwn_sale::Section() {
    global_windows* w = Windows();
    return w ? w->inventory_index : 0;
}

std::vector<ClassInventoryItem>& gwn_sale::Items() {
    return script_info->GetInventory(Section());
}

void gwn_sale::Refresh() {
    global_windows* w = Windows();
    gui_inventory* grid = inventory.get();
    if (!grid || !script_info) {
        return;
    }
    const int row = grid->select_num;
    grid->SetObjects(Items(), Build(), false);
    grid->select_num = row;
    SizeGrid(*grid, w ? w->inventory_max : 0);
    grid->not_sell_index = std::clamp(grid->not_sell_index, 0, static_cast<int>(grid->objects.size()));
}

void gwn_sale::Activate() {
    sc_info* i = script_info.get();
    gui_inventory* grid = inventory.get();
    if (!i || !grid) {
        return;
    }
    Bind(grid, i, Windows());
    money = 0;
    trade_experience = 0;
    SetText(label_money_plus, "");
    if (sc_language* l = language.get()) {
        SetText(lab_price_count, l->GetText(l->gwn_other, kAbundance));
    }
    grid->Reset();
    grid->not_sell_index = 0;
    Refresh();
    grid->ResetSelectObject();
    const int section = Section();
    const int locked = map_lookups::InRange(i->inventory_not_sell_index, section)
                           ? i->inventory_not_sell_index[static_cast<std::size_t>(section)]
                           : 0;
    grid->not_sell_index = std::clamp(locked, 0, static_cast<int>(grid->objects.size()));
}

void gwn_sale::SetItem(const ClassInventoryItem& item) {
    ShowItem(item, info.get(), label_name.get(), label_price.get(), bar_condition.get(), bar_health.get());
    const sc_global_build* build = Build();
    buyed_in_this_town = build && PriceType(item.index) != 0 &&
                         std::any_of(build->buyed_products.begin(), build->buyed_products.end(),
                                     [&](const ClassInventoryItem& x) { return SameItem(x, item); });
}

void gwn_sale::CalculatePrice() {
    if (gui_inventory* grid = inventory.get()) {
        grid->CalculatePrice(Build(), false);
    }
}

void gwn_sale::Sell(ClassInventoryItem item) {
    sc_info* i = script_info.get();
    if (!i || item.index == 0) {
        return;
    }
    sc_global_build* build = Build();
    const int price = Price(item, false);
    const ClassObject* o = map_lookups::At(i->objects, item.index);
    if (item.condition > kGoodCondition && build && i->GetPriceBuildFactor(*build, PriceType(item.index)) > 1 && o) {
        trade_experience += o->price / 100;
    }
    // Equal items are interchangeable, but the locked ones at the front stay put.
    std::vector<ClassInventoryItem>& items = Items();
    const gui_inventory* grid = inventory.get();
    const std::size_t from = grid ? static_cast<std::size_t>(std::max(0, grid->not_sell_index)) : 0;
    auto it = std::find_if(items.begin() + static_cast<std::ptrdiff_t>(std::min(from, items.size())), items.end(),
                           [&](const ClassInventoryItem& x) { return SameItem(x, item); });
    if (it == items.end()) {
        log_.Log("gwn_sale: the item to sell is not among the unlocked items of section " +
                 std::to_string(Section()));
        return;
    }
    items.erase(it);
    i->AddMoney(price);
    money += price;
    if (build) {
        build->AddProductPrice(item, 1);
    }
    Refresh();
    if (item.condition > kGoodCondition) {
        i->AddTradeFactor(price);
    }
}

void gwn_sale::SellAll() {
    gui_inventory* grid = inventory.get();
    if (!grid || !script_info) {
        return;
    }
    const int n = static_cast<int>(grid->objects.size());
    for (int k = grid->not_sell_index; k < n; ++k) {
        if (grid->not_sell_index >= static_cast<int>(grid->objects.size())) {
            break;
        }
        Sell(grid->objects[static_cast<std::size_t>(grid->not_sell_index)]);
    }
    SellEffect();
}

void gwn_sale::SellEffect() {
    SetText(label_money_plus, "+" + std::to_string(money));
    window_kit::Show(label_money_plus, true);
    if (engine::GameObject* o = audio_source.get()) {
        if (auto* sound = o->get_component<engine::AudioSource>()) {
            sound->play();
        }
    }
}

void gwn_sale::on_update() {
    sc_info* i = script_info.get();
    global_windows* w = Windows();
    gui_inventory* grid = inventory.get();
    if (!i || !w || !grid) {
        return;
    }
    sc_language* l = language.get();
    SetText(label_money, std::to_string(i->money));
    const ClassInventoryItem chosen = Chosen(grid);
    const bool classed = PriceType(chosen.index) != 0;
    ShowFactors(classed);
    if (classed) {
        SetFactors(chosen, false, true);
    }
    if (l) {
        if (buyed_in_this_town) {
            SetText(lab_price_trade, l->GetText(l->gwn_other, kBoughtHere));
        } else {
            CaptionFactors();
        }
        SetText(button_back, l->GetText(l->menu_button, kBack));
        SetText(button_sale, l->GetText(l->other, kSell));
        SetText(button_sale_all, l->GetText(l->gwn_other, kSellAll));
        if (gui_tumbler* mode = button_sale_mode.get()) {
            mode->text = l->GetText(l->gwn_other, kSaleMode);
        }
    }
    const bool quick = button_sale_mode && button_sale_mode->pressed;
    if (!grid->objects.empty()) {
        SetItem(chosen);
        const bool tapped = grid->selected;
        if (tapped && !quick) {
            grid->selected = false;
        }
        if (Take(button_sale_all)) {
            SellAll();
        } else if (Take(button_sale) || (quick && tapped)) {
            grid->selected = false;
            if (chosen.index != 0 && grid->select_num >= grid->not_sell_index) {
                Sell(chosen);
                SellEffect();
            }
        }
    }
    const int count = static_cast<int>(Items().size());
    if (Take(button_lock_plus)) {
        if (grid->not_sell_index < count) {
            ++grid->not_sell_index;
        }
    } else if (Take(button_lock_minus)) {
        const int section = Section();
        const int least = map_lookups::InRange(i->inventory_not_sell_min, section)
                              ? i->inventory_not_sell_min[static_cast<std::size_t>(section)]
                              : 0;
        if (grid->not_sell_index > least) {
            --grid->not_sell_index;
        }
    }
    if (Take(button_back)) {
        window_kit::Show(label_money_plus, false);
        if (gui_tumbler* mode = button_sale_mode.get()) {
            mode->pressed = false;
        }
        i->ColculateInventoryMax();
        const int section = Section();
        w->Back();
        if (i->inventory_not_sell_index.size() <= static_cast<std::size_t>(std::max(section, 0)) && section >= 0) {
            i->inventory_not_sell_index.resize(static_cast<std::size_t>(section) + 1);
        }
        if (map_lookups::InRange(i->inventory_not_sell_index, section)) {
            i->inventory_not_sell_index[static_cast<std::size_t>(section)] = grid->not_sell_index;
        }
        if (trade_experience > 0) {
            if (sc_global_game* game = Game()) {
                game->AddSkillExperience(EnumSkill::Торговля, std::min(trade_experience, kExperienceAtOnce), true);
            }
            trade_experience = 0;
        }
    }
}

// ---- stalls ----------------------------------------------------------------------------

void gwn_shop_objects::Choose(global_windows& w, int i) {
    const std::size_t at = static_cast<std::size_t>(i);
    if (at < inventory_type.size()) {
        const int section = inventory_type[at];
        if (section < 0 || section >= static_cast<int>(EnumInventoryType::ОбозныеЖивотные) + 1) {
            log_.Log("gwn_shop_objects: stall " + std::to_string(index) + " names inventory section " +
                     std::to_string(section) + ", which does not exist; section 0 used");
            w.inventory_index = 0;
        } else {
            w.inventory_index = section;
        }
    }
    w.inventory_max = 0;
    w.inventory_type = EnumGwnInventoryType::shop;
    const std::vector<int>* group = at < objects.size() ? &objects[at].value : nullptr;
    w.sh_objects.clear();
    sc_global_unit* place = w.global_unit_1.get();
    sc_global_build* build = place ? place->get_component<sc_global_build>() : nullptr;
    if (product) {
        const int kind = group && !group->empty() ? group->front() : -1;
        w.shop_product_type = kind;
        if (build && map_lookups::InRange(build->product, kind)) {
            w.sh_objects = build->product[static_cast<std::size_t>(kind)].item;
        } else if (!group || group->empty() || kind < 0 || kind >= sc_global_build::kProductKinds) {
            log_.Log("gwn_shop_objects: stall " + std::to_string(index) + " button " + std::to_string(i) +
                     " names no stock list");
        }
    } else {
        sc_info* info = script_info.get();
        const auto add = [&](int o) {
            if (o == 0) {
                return;
            }
            if (info && !map_lookups::InRange(info->objects, o)) {
                log_.Log("gwn_shop_objects: stall " + std::to_string(index) + " lists object " + std::to_string(o) +
                         ", which is not in the catalogue");
                return;
            }
            w.sh_objects.push_back(Functions::ReturnInvetoryItem(o, static_cast<float>(engine().random().range(50, 100)), 100));
        };
        for (int o : group ? *group : std::vector<int>{}) {
            add(o);
        }
        const ClassGlobalMapUnit* r = place ? place->global_unit() : nullptr;
        const ClassClan* founder = r && info ? map_lookups::At(info->clan, r->old_clan) : nullptr;
        const ClassClanShopType* kind = founder ? map_lookups::At(founder->shop, index) : nullptr;
        if (const ClassClanShopObj* extra = kind ? map_lookups::At(kind->type, i) : nullptr) {
            for (int o : extra->obj) {
                add(o);
            }
        }
    }
    if (shop2) {
        w.OpenWindow(EnumGWN::shop2, true);
        if (gwn_shop2* shop = window_kit::Script<gwn_shop2>(w, EnumGWN::shop2)) {
            shop->product = product;
        }
    } else {
        w.OpenWindow(EnumGWN::shop, true);
    }
}

void gwn_shop_objects::on_update() {
    global_windows* w = script_global_windows.get();
    if (!w) {
        script_global_windows = engine::handle_of(engine().find_object_of_type<global_windows>());
        w = script_global_windows.get();
    }
    sc_language* l = language.get();
    if (!w || !l) {
        return;
    }
    SetText(button_back, l->GetText(l->menu_button, kBack));
    if (Take(button_back)) {
        w->Back();
        return;
    }
    const ClassLanguage* captions =
        index >= 0 && static_cast<std::size_t>(index) < l->shop_objects.size() ? &l->shop_objects[static_cast<std::size_t>(index)] : nullptr;
    if (!captions) {
        log_.Log("gwn_shop_objects: no caption table " + std::to_string(index));
    }
    for (std::size_t i = 0; i < button.size(); ++i) {
        if (captions) {
            SetText(button[i], l->GetText(*captions, static_cast<int>(i)));
        }
        if (Take(button[i])) {
            Choose(*w, static_cast<int>(i));
            return;
        }
    }
}
