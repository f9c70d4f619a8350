// The market of a visited building: stalls of goods groups, the equipment shop with
// its preview, the general shop that buys into a stall's inventory section (or shows
// one of the player's sections read-only), and the sale window. Prices follow the
// town's stock of each goods class and the player's trading.
#pragma once

#include <string>
#include <vector>

#include "campaign/windows/window_kit.h"
#include "data/records_basic.h"
#include "data/records_units.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/scene.h"
#include "widgets/sc_window.h"

class gui_bar;
class gui_button2;
class gui_inventory;
class gui_label;
class gui_new_label;
class gui_tumbler;
class global_windows;
class sc_body_screen;
class sc_global_build;
class sc_global_game;
class sc_man;

/// The price-factor labels the three shop windows share.
class gwn_c_shop : public sc_window {
public:
    engine::Handle<gui_new_label> lab_price_procent;       // supply and trade together
    engine::Handle<gui_new_label> lab_price_factor_count;  // supply
    engine::Handle<gui_new_label> lab_price_factor_trade;  // trade
    engine::Handle<gui_new_label> lab_price_count;         // caption of supply
    engine::Handle<gui_new_label> lab_price_trade;         // caption of trade
    engine::Texture texture_hp, texture_mp, texture_lp;    // positive, zero and negative factor

    /// "+12%", "0%" or "-7%" with its icon; red for what costs the player, green for what gains.
    void SetPriceFactor(gui_new_label* label, int percent, bool buy);

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("lab_price_procent", lab_price_procent)("lab_price_factor_count", lab_price_factor_count);
        v("lab_price_factor_trade", lab_price_factor_trade)("lab_price_count", lab_price_count);
        v("lab_price_trade", lab_price_trade)("texture_hp", texture_hp)("texture_mp", texture_mp)("texture_lp",
                                                                                                  texture_lp);
    }

protected:
    window_kit::Once log_;
    global_windows* Windows();
    sc_global_game* Game();
    sc_global_build* Build();
    /// The three factor labels shown or hidden.
    void ShowFactors(bool shown);
    /// Supply and trade parts of `item` at the visited building, on the three labels.
    void SetFactors(const ClassInventoryItem& item, bool buy, bool as_item);
    /// The supply caption and the trade caption (the skill's name).
    void CaptionFactors();
    /// The catalogue's goods class of an object; 0 for none or an unknown object.
    int PriceType(int object);
    /// `item`'s price at the visited building (catalogue price without one).
    int Price(ClassInventoryItem& item, bool buy);
    /// The item's name, price, description and bars in the window's labels.
    void ShowItem(const ClassInventoryItem& item, gui_label* info, gui_label* name, gui_label* price,
                  gui_bar* condition, gui_bar* health);
    /// A purchase: money, the bought-here mark and the trade factor. False, with the
    /// small help panel, when the money or the section refuses it.
    bool Pay(const ClassInventoryItem& shown, const ClassInventoryItem& received, int section);
    /// A bought item leaves the shop list and the town's stock list, and the stock counter falls.
    void TakeFromShop(const ClassInventoryItem& item);
};

/// The equipment shop (window 18): buys into the first inventory section.
class gwn_shop : public gwn_c_shop {
public:
    engine::Handle<gui_button2> button_back, button_buy;
    engine::Handle<gui_inventory> inventory;
    engine::Handle<gui_label> label_money, label_name, label_price, info;
    engine::Handle<gui_new_label> lab_skill_factor;
    engine::Handle<gui_bar> bar_health, bar_condition;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_body_screen> body_screen;
    bool product = true;  // a bought item leaves the shop list and the town's stock
    ClassGlobalUnit unit;  // the preview copy of the player's character

    void Activate() override;
    void Activate2();
    void SetItem(const ClassInventoryItem& item);
    /// Puts the chosen piece on the preview copy and shows it, horse and all.
    void PreviewOn(const ClassInventoryItem& item);
    /// The stage this window shows on: its own reference, else the map's.
    sc_body_screen* Stage();
    void CalculatePrice();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        gwn_c_shop::fields(v);
        v("button_back", button_back)("button_buy", button_buy)("inventory", inventory);
        v("label_money", label_money)("label_name", label_name)("label_price", label_price)("info", info);
        v("lab_skill_factor", lab_skill_factor)("bar_health", bar_health)("bar_condition", bar_condition);
        v("script_game", script_game)("body_screen", body_screen)("product", product)("unit", unit);
    }
};

/// The general shop (window 35): buys into the section the stall names, or shows one
/// of the player's sections read-only.
class gwn_shop2 : public gwn_c_shop {
public:
    engine::Handle<gui_button2> button_back, button_buy;
    engine::Handle<gui_inventory> inventory;
    engine::Handle<gui_label> label_inventory, label_money, label_name, label_price, info;
    engine::Handle<gui_bar> bar_health, bar_condition;
    engine::Handle<sc_global_game> script_game;
    bool product = false;  // set by the stall that opened it

    void Activate() override;
    void Activate2();
    void SetItem(const ClassInventoryItem& item);
    void CalculatePrice();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        gwn_c_shop::fields(v);
        v("button_back", button_back)("button_buy", button_buy)("inventory", inventory);
        v("label_inventory", label_inventory)("label_money", label_money)("label_name", label_name);
        v("label_price", label_price)("info", info)("bar_health", bar_health)("bar_condition", bar_condition);
        v("script_game", script_game)("product", product);
    }

private:
    bool ViewOnly();
    void Fill(int select_row);
};

/// The sale window (window 20): sells items of one inventory section to the town.
class gwn_sale : public gwn_c_shop {
public:
    static constexpr int kExperienceAtOnce = 1000;

    engine::Handle<gui_button2> button_back, button_lock_plus, button_lock_minus, button_sale, button_sale_all;
    engine::Handle<gui_tumbler> button_sale_mode;  // quick sale: a tap sells
    engine::Handle<gui_inventory> inventory;
    engine::Handle<gui_label> label_inventory, label_money, label_money_plus, label_name, label_price,
        label_price_sell, info;
    engine::Handle<gui_bar> bar_health, bar_condition;
    engine::Handle<engine::GameObject> audio_source;
    engine::Handle<sc_man> script_man;
    int money = 0;             // taken in since the window opened
    int trade_experience = 0;  // Trade experience earned since the window opened
    bool buyed_in_this_town = false;

    void Activate() override;
    void SetItem(const ClassInventoryItem& item);
    void Sell(ClassInventoryItem item);
    void SellAll();
    void SellEffect();
    void CalculatePrice();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        gwn_c_shop::fields(v);
        v("button_back", button_back)("button_lock_plus", button_lock_plus)("button_lock_minus", button_lock_minus);
        v("button_sale", button_sale)("button_sale_all", button_sale_all)("button_sale_mode", button_sale_mode);
        v("inventory", inventory)("label_inventory", label_inventory)("label_money", label_money);
        v("label_money_plus", label_money_plus)("label_name", label_name)("label_price", label_price);
        v("label_price_sell", label_price_sell)("info", info)("bar_health", bar_health);
        v("bar_condition", bar_condition)("audio_source", audio_source)("script_man", script_man);
        v("money", money)("trade_experience", trade_experience)("buyed_in_this_town", buyed_in_this_town);
    }

private:
    int Section();
    std::vector<ClassInventoryItem>& Items();
    // The grid shows the section again, priced as selling prices here, the choice kept.
    void Refresh();
};

/// A stall: one button per group of goods; a press fills the shop list and opens a shop.
class gwn_shop_objects : public sc_window {
public:
    bool shop2 = false;  // open the general shop instead of the equipment shop
    engine::Handle<gui_button2> button_back;
    std::vector<engine::Handle<gui_button2>> button;
    std::vector<ClassListInt> objects;  // per button: catalogue objects, or in product mode the stock list
    std::vector<int> inventory_type;    // per button: the section purchases go to
    int index = 0;                      // the stall: its caption table and clan shop entry
    bool product = false;               // sell the town's own stock

    void on_update() override;

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("shop2", shop2)("button_back", button_back)("button", button)("objects", objects);
        v("inventory_type", inventory_type)("index", index)("product", product);
    }

private:
    window_kit::Once log_;
    void Choose(global_windows& w, int i);
};
