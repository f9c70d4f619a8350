// The reward inventory window.
#include "ads/uiwn_purchases.h"

#include <string>

#include "ads/ad_show.h"
#include "ads/reward_claim.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "menu/sc_main_menu.h"
#include "save/sc_info_simple.h"

// Runs the reward window: its pages, the list of pending entries, and the steps that receive one.
// A row's button copies its entry into current_purchase and opens the confirmation panel;
// UsePurchase then claims that copy into the campaign, clears the choice and rebuilds the list
// from the profile. The rows are therefore only a picture of the profile's list at the time they
// were built. The free-money button, the money popup and the preview and back buttons work beside
// this path, finding their owner through handles that may be empty.
ENGINE_COMPONENT(ui_purchase_element);
ENGINE_COMPONENT(uiwn_purchases);
ENGINE_COMPONENT(sc_menu_shop);

namespace {

constexpr int kReceive = 49;  // menu_window

void Show(const engine::Handle<engine::GameObject>& o, bool shown) {
    // An object already in the wanted state is left alone, so no needless activation change is
    // made.
    if (engine::GameObject* g = o.get(); g && g->active_self() != shown) {
        g->set_active(shown);
    }
}

}  // namespace

void ui_purchase_element::ButtonPressed() {
    if (uiwn_purchases* w = script_purchases.get()) {
        // The entry is copied, so the choice outlives this row, which the next rebuild of the list
        // destroys.
        w->current_purchase = purchase;
        // Set before the panel opens, because UsePurchase does nothing without it.
        w->current_set = true;
        w->OpenUsePurchase(true);
    }
}

void uiwn_purchases::methods(engine::Methods<uiwn_purchases>& m) {
    m.add("OpenWindow", &uiwn_purchases::OpenWindow);
    m.add("OpenUsePurchase", &uiwn_purchases::OpenUsePurchase);
    m.add("UsePurchase", &uiwn_purchases::UsePurchase);
    m.add("ButtonFreeMoney", &uiwn_purchases::ButtonFreeMoney);
    m.add("ButtonView", &uiwn_purchases::ButtonView);
    m.add("ButtonViewClose", &uiwn_purchases::ButtonViewClose);
    m.add("ButtonBack", &uiwn_purchases::ButtonBack);
}

void uiwn_purchases::on_start() {
    // The free-money button asks the scene's ad trigger for a rewarded view.
    engine::GameObject* ads = engine().find("AdShow").get();
    AdShow* trigger = ads ? ads->get_component<AdShow>() : nullptr;
    if (engine::Button* b = button_free_money.get(); b && trigger) {
        // The listener keeps a handle and resolves it at each click, so a trigger destroyed in the
        // meantime makes the click do nothing instead of leaving a dangling pointer.
        engine::Handle<AdShow> h = engine::handle_of(trigger);
        b->on_click.add_listener([h] {
            if (AdShow* a = h.get()) {
                a->ShowButtonReward();
            }
        });
    }
}

void uiwn_purchases::on_update() {
    if (sc_info* info = script_info.get(); info && text_money) {
        text_money->text = std::to_string(info->money);
    }
}

void uiwn_purchases::ShowPage(int page, bool shown) {
    if (page < 0) {
        return;
    }
    // The two lists are checked separately: a page may have a window without a tab button, or the
    // reverse.
    if (static_cast<std::size_t>(page) < window.size()) {
        Show(window[static_cast<std::size_t>(page)], shown);
    }
    if (static_cast<std::size_t>(page) < button.size()) {
        if (ui_button* b = button[static_cast<std::size_t>(page)].get()) {
            Show(b->rect_select, shown);
        }
    }
}

void uiwn_purchases::OpenWindow(int _index) {
    // The reward page is accepted even when the window list is too short to hold it, since its
    // rows are built below in any case. With 4 windows, index 4 passes and index 5 is refused.
    if (_index < 0 || (static_cast<std::size_t>(_index) >= window.size() && _index != kRewardPage)) {
        engine::log("uiwn_purchases: no page " + std::to_string(_index) + "; the page shown stays");
        return;
    }
    // The old page is hidden before the new one is shown, so reopening the current page ends with
    // it visible.
    ShowPage(select_window, false);
    select_window = _index;
    ShowPage(select_window, true);
    if (_index == kRewardPage) {
        OpenMyPurchases();
    }
}

void uiwn_purchases::OpenMyPurchases() {
    for (auto& row : my_purchases) {
        if (ui_purchase_element* r = row.get()) {
            engine().destroy(&r->object());
        }
    }
    // The handles go together with their rows; the emptiness test below then counts only the rows
    // made in this pass.
    my_purchases.clear();
    if (sc_info_simple* simple = script_info_simple.get()) {
        for (std::size_t i = 0; i < simple->cp.size(); ++i) {
            CreateMyPurchase(static_cast<int>(i));
        }
    }
    if (engine::Text* t = text_no_purchases.get()) {
        // This depends on rows built, not on entries pending: if the row template fails, the
        // notice shows although the profile has entries.
        t->set_enabled(my_purchases.empty());
    }
}

ui_purchase_element* uiwn_purchases::CreateMyPurchase(int _index) {
    sc_info_simple* simple = script_info_simple.get();
    if (!simple || _index < 0 || static_cast<std::size_t>(_index) >= simple->cp.size()) {
        return nullptr;
    }
    engine::GameObject* parent = my_purchases_parent ? &my_purchases_parent->object() : nullptr;
    engine::GameObject* made =
        my_purchases_prefab.empty() ? nullptr : engine().instantiate(my_purchases_prefab.path, parent);
    ui_purchase_element* row = made ? made->get_component<ui_purchase_element>() : nullptr;
    if (!row) {
        engine::log_once("uiwn_purchases: row template '" + my_purchases_prefab.path + "' has no ui_purchase_element");
        // The instance already sits in the scene, so one without the row component is removed
        // instead of staying as an empty line.
        if (made) {
            engine().destroy(made);
        }
        return nullptr;
    }
    made->transform().set_local_scale({1, 1, 1});
    row->index = _index;
    // A copy of the entry, because `simple->cp` can change while the row is on screen.
    row->purchase = simple->cp[static_cast<std::size_t>(_index)];
    if (engine::Image* image = row->image.get()) {
        if (engine::TextureAsset* t = row->purchase.image.LoadAsync().get()) {
            image->sprite = engine::Sprite{t->texture()};
        }
    }
    if (row->text_name) {
        row->text_name->text = row->purchase.name;
    }
    if (sc_language* l = language.get(); l && row->text_button) {
        row->text_button->text = l->GetText(l->menu_window, kReceive);
    }
    row->script_purchases = engine::handle_of(this);
    // Entries are received into a running campaign only.
    Show(row->button, static_cast<bool>(script_global_windows));
    my_purchases.push_back(engine::handle_of(row));
    return row;
}

void uiwn_purchases::OpenUsePurchase(bool _enabled) {
    Show(window_use_purchase, _enabled);
}

void uiwn_purchases::Play(int sound) {
    engine::AudioSource* a = audio_source.get();
    if (a && sound >= 0 && static_cast<std::size_t>(sound) < sounds.size() && !sounds[static_cast<std::size_t>(sound)].empty() &&
        a->object().active_in_hierarchy()) {
        a->play_one_shot(sounds[static_cast<std::size_t>(sound)], 1);
    }
}

void uiwn_purchases::UsePurchase() {
    if (!current_set) {
        return;
    }
    sc_info* info = script_info.get();
    sc_info_simple* simple = script_info_simple.get();
    // The choice is kept on this path, so the confirmation can be tried again once a campaign is
    // present.
    if (!info || !simple || !script_global_windows) {
        engine::log("uiwn_purchases: no campaign to receive \"" + current_purchase.id + "\" into");
        return;
    }
    // No `pay` function is given, so Claim itself adds the money to the campaign. It looks the
    // entry up again among the pending ones, so an outdated choice grants nothing.
    const reward_claim::Outcome out = reward_claim::Claim(*info, *simple, current_purchase);
    // The amounts come from the outcome, not from the chosen entry, so the popup and the sounds
    // follow what was really granted.
    if (out.money > 0) {
        AddMoney(out.money);
        Play(kMoneySound);
    }
    if (out.items > 0) {
        Play(kItemSound);
    }
    // Cleared whatever the outcome was, so a second press returns at the first check.
    current_purchase = ClassPurchashing();
    current_set = false;
    // Rebuilt after the claim, as the entry may have left the list, shifting the later indices, or
    // stayed with only the items that did not fit.
    OpenMyPurchases();
    OpenUsePurchase(false);
}

void uiwn_purchases::AddMoney(int _money) {
    // Only displays the amount; the campaign's money has already been changed by the claim.
    engine::Text* t = text_money_add.get();
    if (!t) {
        return;
    }
    t->text = "+" + std::to_string(_money);
    // The whole popup is the text's parent object, so the label has to stay a direct child of it.
    if (engine::GameObject* popup = t->object().parent()) {
        popup->set_active(true);
    }
    start_routine(HidePopup());
}

engine::Routine uiwn_purchases::HidePopup() {
    co_await engine::wait_real_seconds(kPopupSeconds);
    // The handle is resolved again after the wait, as the text may have been destroyed meanwhile.
    if (engine::Text* t = text_money_add.get()) {
        if (engine::GameObject* popup = t->object().parent()) {
            popup->set_active(false);
        }
    }
}

void uiwn_purchases::ButtonFreeMoney() {
    if (engine::Button* b = button_free_money.get()) {
        // Only hides the button and times its return; the ad request itself comes from the
        // listener added in on_start.
        b->object().set_active(false);
        start_routine(ShowFreeMoney());
    }
}

engine::Routine uiwn_purchases::ShowFreeMoney() {
    co_await engine::wait_real_seconds(kFreeMoneySeconds);
    if (engine::Button* b = button_free_money.get()) {
        b->object().set_active(true);
    }
}

void uiwn_purchases::ButtonView(int _object) {
    // The campaign windows take precedence; the main menu is asked only when there are none.
    if (global_windows* w = script_global_windows.get()) {
        w->OpenArmorPreview(_object);
        return;
    }
    if (sc_main_menu* menu = dynamic_cast<sc_main_menu*>(parent_windows.get())) {
        menu->OpenArmorPreview(_object);
    }
}

void uiwn_purchases::ButtonBack() {
    // The object's own root is tried first, then the stored handles, and the first owner found
    // gets the call.
    engine::GameObject& root = object().root();
    if (global_windows* w = root.get_component<global_windows>()) {
        w->Back();
    } else if (sc_main_menu* menu = root.get_component<sc_main_menu>()) {
        menu->Back();
    } else if (global_windows* map = script_global_windows.get()) {
        map->Back();  // a window made from a template sits on its own
    } else if (sc_main_menu* m = dynamic_cast<sc_main_menu*>(parent_windows.get())) {
        m->Back();
    }
}
