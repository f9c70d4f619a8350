// Market windows of fixed prices and of fleets: provisions bought and sold at set
// prices with a running money list, the port's ship shop with the fleet's speed and
// capacity, and the siege shop whose engines join the army's siege kit.
#pragma once

#include <string>
#include <vector>

#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_button2;
class gui_inventory;
class gui_label;
class gui_list;
class sc_global_build;
class sc_global_game;
class sc_info;
class sc_language;

/// Provisions at fixed prices (window 51).
class gwn_trade : public gwn_activate {
public:
    engine::Handle<gui_button2> button_back, button_buy, button_sell;
    engine::Handle<gui_inventory> inventory_0;  // the goods on offer (scene data)
    engine::Handle<gui_inventory> inventory_1;  // the player's provisions
    engine::Handle<gui_list> list_history;
    engine::Handle<gui_label> lab_your_goods, lab_goods, lab_money, lab_sell_price, lab_buy_price, lab_sell_money,
        lab_buy_money, icon_arrow_sell, icon_arrow_buy, text_sell_price, text_buy_price;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_language> language;
    engine::Texture arrow_up, arrow_down, arrow_middle;
    engine::Color red_color = engine::Color::red();
    engine::Color green_color = engine::Color::green();
    engine::Handle<sc_global_build> script_build;
    int sell_price = 0, buy_price = 0;
    int sell_money_all = 0, buy_money_all = 0;  // since the window was made
    int sell_money = 0, buy_money = 0;          // this opening
    int sell_index = 0, buy_index = 0;          // their lines in the history

    int rank() const override { return 51; }
    void Activate() override;
    void Activate2();
    void AddBuy(int money);
    void AddSell(int money);
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_buy", button_buy)("button_sell", button_sell);
        v("inventory_0", inventory_0)("inventory_1", inventory_1)("list_history", list_history);
        v("lab_your_goods", lab_your_goods)("lab_goods", lab_goods)("lab_money", lab_money);
        v("lab_sell_price", lab_sell_price)("lab_buy_price", lab_buy_price)("lab_sell_money", lab_sell_money);
        v("lab_buy_money", lab_buy_money)("icon_arrow_sell", icon_arrow_sell)("icon_arrow_buy", icon_arrow_buy);
        v("text_sell_price", text_sell_price)("text_buy_price", text_buy_price)("script_windows", script_windows);
        v("script_info", script_info)("script_game", script_game)("language", language);
        v("arrow_up", arrow_up)("arrow_down", arrow_down)("arrow_middle", arrow_middle);
        v("red_color", red_color)("green_color", green_color)("script_build", script_build);
        v("sell_price", sell_price)("buy_price", buy_price)("sell_money_all", sell_money_all);
        v("buy_money_all", buy_money_all)("sell_money", sell_money)("buy_money", buy_money);
        v("sell_index", sell_index)("buy_index", buy_index);
    }

private:
    window_kit::Once log_;
    // One history line per opening and direction, rewritten as the sum grows.
    void AddLine(int& sum, int& line, int money, bool sale);
};

/// The port's ships and the player's fleet (window 44).
class gwn_shop_ships : public gwn_activate {
public:
    static constexpr int kInfoGap = 28;  // blanks between the speed and the capacity

    engine::Handle<gui_button2> button_back, button_buy, button_sell;
    engine::Handle<gui_inventory> inventory_0;  // the port's ships
    engine::Handle<gui_inventory> inventory_1;  // the player's ships
    engine::Handle<gui_label> info, lab_ships, lab_yourships, lab_speed, lab_capacity, lab_money, lab_money1,
        lab_money2;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_language> language;

    int rank() const override { return 44; }
    void Activate() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_buy", button_buy)("button_sell", button_sell);
        v("inventory_0", inventory_0)("inventory_1", inventory_1)("info", info)("lab_ships", lab_ships);
        v("lab_yourships", lab_yourships)("lab_speed", lab_speed)("lab_capacity", lab_capacity);
        v("lab_money", lab_money)("lab_money1", lab_money1)("lab_money2", lab_money2);
        v("script_windows", script_windows)("script_info", script_info)("script_game", script_game);
        v("language", language);
    }

private:
    window_kit::Once log_;
};

/// Siege engines for the army's siege kit (window 34).
class gwn_shop_siege : public gwn_activate {
public:
    static constexpr int kFireEntry = 3;
    static constexpr float kHealthPerStone = 20;  // a fire-stone item holds health / 20 projectiles

    engine::Handle<gui_button2> button_back, button_buy;
    std::vector<engine::Handle<gui_button2>> button_siege;
    engine::Handle<gui_label> lab_money, lab_price, lab_info;
    std::vector<int> price;    // per entry
    std::vector<int> objects;  // per entry, the catalogue object delivered
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_language> language;
    int index = 0;  // the chosen entry

    int rank() const override { return 34; }
    void Activate() override;
    void on_update() override;
    /// Fire projectiles in the siege section.
    int FireStones();

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_buy", button_buy)("button_siege", button_siege);
        v("lab_money", lab_money)("lab_price", lab_price)("lab_info", lab_info)("price", price)("objects", objects);
        v("script_windows", script_windows)("script_info", script_info)("script_game", script_game);
        v("language", language)("index", index);
    }

private:
    window_kit::Once log_;
    void Buy(global_windows& w, sc_info& info);
};
