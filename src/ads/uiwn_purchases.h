// The reward inventory window: the campaign money, a free-money button that asks
// for a rewarded ad, armour previews, and the pending reward entries of the
// profile, which can be received only on the campaign map (window 81); in the
// main menu (window 16) the list is for reading.
#pragma once

#include <string>
#include <vector>

#include "data/records_menu.h"
#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "widgets/sc_window.h"
#include "widgets/ui_canvas_kit.h"

class uiwn_purchases;

/// One row of the reward list.
class ui_purchase_element : public engine::Component {
public:
    engine::Handle<uiwn_purchases> script_purchases;
    ClassPurchashing purchase;
    int index = 0;  // the entry's place in the pending list when the row was built
    engine::Handle<engine::Text> text_name, text_button;
    engine::Handle<engine::Image> image;
    engine::Handle<engine::GameObject> button;  // "Receive"

    /// Chooses the row's entry and opens the confirmation panel.
    void ButtonPressed();

    template <class V>
    void fields(V& v) {
        v("script_purchases", script_purchases)("purchase", purchase)("index", index)("text_name", text_name);
        v("text_button", text_button)("image", image)("button", button);
    }
    static void methods(engine::Methods<ui_purchase_element>& m) {
        m.add("ButtonPressed", &ui_purchase_element::ButtonPressed);
    }
};

class uiwn_purchases : public sc_window {
public:
    static constexpr int kRewardPage = 4;
    static constexpr int kMoneySound = 3, kItemSound = 2;
    static constexpr double kPopupSeconds = 3, kFreeMoneySeconds = 10;

    engine::Handle<engine::Text> text_no_purchases, text_money, text_money_add;
    engine::Handle<engine::Button> button_free_money;
    engine::Handle<engine::AudioSource> audio_source;
    std::vector<std::string> sounds;
    engine::TemplateRef my_purchases_prefab;
    engine::Handle<engine::RectTransform> my_purchases_parent;
    engine::Handle<engine::GameObject> window_use_purchase;
    ClassPurchashing current_purchase;
    bool current_set = false;  // current_purchase holds a chosen entry
    std::vector<engine::Handle<ui_purchase_element>> my_purchases;
    std::vector<engine::Handle<engine::GameObject>> window;
    std::vector<engine::Handle<ui_button>> button;
    int select_window = 0;

    /// Shows page `_index`; the reward page rebuilds its rows.
    void OpenWindow(int _index);
    void OpenMyPurchases();
    ui_purchase_element* CreateMyPurchase(int _index);
    void OpenUsePurchase(bool _enabled);
    /// Claims the chosen entry into the running campaign.
    void UsePurchase();
    /// The "+amount" popup for 3 s of real time.
    void AddMoney(int _money);
    /// Hides the free-money button for 10 s of real time.
    void ButtonFreeMoney();
    void ButtonView(int _object);
    void ButtonViewClose() {}
    void ButtonBack();

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("text_no_purchases", text_no_purchases)("text_money", text_money)("text_money_add", text_money_add);
        v("button_free_money", button_free_money)("audio_source", audio_source)("sounds", sounds);
        v("my_purchases_prefab", my_purchases_prefab)("my_purchases_parent", my_purchases_parent);
        v("window_use_purchase", window_use_purchase)("current_purchase", current_purchase);
        v("current_set", current_set)("my_purchases", my_purchases)("window", window)("button", button);
        v("select_window", select_window);
    }
    static void methods(engine::Methods<uiwn_purchases>& m);

private:
    void Play(int sound);
    void ShowPage(int page, bool shown);
    engine::Routine HidePopup();
    engine::Routine ShowFreeMoney();
};

/// Marks the menu's shop object; no behaviour.
class sc_menu_shop : public engine::Component {
public:
    template <class V>
    void fields(V&) {}
};
