// The hired advisor: until hired, an offer with its price; once hired, written advice
// on foreign policy, trade, trophies, other states and tribute, worked out from the
// campaign as it stands, and a Sack button that asks once before it dismisses him.
#pragma once

#include <string>
#include <vector>

#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_box;
class gui_box_scroll;
class gui_button2;
class gui_label;
class sc_global_unit;

class gwn_advisor : public gwn_activate {
public:
    /// A place and the kind of goods the advice names there.
    class ClassProductBuild {
    public:
        engine::Handle<sc_global_unit> build;
        int product = 0;

        template <class V>
        void fields(V& v) {
            v("build", build)("product", product);
        }
    };

    class ClassProductBuildArray {
    public:
        std::vector<ClassProductBuild> product_build;

        template <class V>
        void fields(V& v) {
            v("product_build", product_build);
        }
    };

    // A surcharge past this, either way, makes a place cheap or dear for the trade advice.
    static constexpr int kPriceThreshold = 5;

    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_button2> button_recruit;
    engine::Handle<gui_button2> button_politic;
    engine::Handle<gui_button2> button_trade;
    engine::Handle<gui_button2> button_booty;
    engine::Handle<gui_button2> button_clans;
    engine::Handle<gui_button2> button_tribute;
    engine::Handle<gui_button2> button_kicks;
    engine::Handle<gui_label> lab_money;
    engine::Handle<gui_label> lab_price;
    engine::Handle<gui_label> lab_price_week;
    engine::Handle<gui_label> lab_price_text;
    engine::Handle<gui_label> lab_price_week_text;
    engine::Handle<gui_box_scroll> lab_info;
    engine::Handle<gui_box> lab_buy_advisor;
    engine::Handle<global_windows> script_windows;
    engine::Handle<engine::GameObject> win_buy_advisor;
    engine::Handle<engine::GameObject> win_advisor;
    int price = 5000;
    int price_week = 200;  // shown only: nothing in the campaign charges it
    std::vector<int> products;
    std::vector<ClassProductBuildArray> low_product_build;
    std::vector<ClassProductBuildArray> high_product_build;
    bool kick = false;  // Sack pressed once and not yet confirmed

    int rank() const override { return 73; }
    void Activate() override;
    void Politic();
    void Trade();
    void Booty();
    void Clans();
    void Tribute();
    void Kick();
    std::vector<ClassProductBuild> FindLowPrice();
    std::vector<ClassProductBuild> FindHighPrice();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_recruit", button_recruit)("button_politic", button_politic);
        v("button_trade", button_trade)("button_booty", button_booty)("button_clans", button_clans);
        v("button_tribute", button_tribute)("button_kicks", button_kicks)("lab_money", lab_money);
        v("lab_price", lab_price)("lab_price_week", lab_price_week)("lab_price_text", lab_price_text);
        v("lab_price_week_text", lab_price_week_text)("lab_info", lab_info)("lab_buy_advisor", lab_buy_advisor);
        v("script_windows", script_windows)("win_buy_advisor", win_buy_advisor)("win_advisor", win_advisor);
        v("price", price)("price_week", price_week)("products", products);
        v("low_product_build", low_product_build)("high_product_build", high_product_build)("kick", kick);
    }

private:
    window_kit::Once log_;
    // Both searches: `cheap` keeps surcharges below -5, else above 5.
    std::vector<ClassProductBuild> FindPrice(std::vector<ClassProductBuildArray>& lists, bool cheap);
    window_kit::Context Find();
    void Say(const std::string& text);
    std::string Text(int index);
};
