// The campaign map's claiming window.
#include "ads/gwn_shop_purchase.h"

#include "ads/reward_claim.h"
#include "campaign/sc_global_game.h"
#include "campaign/windows/window_kit.h"
#include "data/sc_info.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list_purchases.h"

// Each update copies the profile's pending entries into the list, then handles the apply and close
// buttons. Apply hands the picked entry to reward_claim, which pays through a callback and updates
// the pending list, and the window then goes back. List and apply panel take turns:
// OpenApplyWindow switches one on and the other off.
ENGINE_COMPONENT(gwn_shop_purchase);

global_windows* gwn_shop_purchase::Manager() {
    return window_kit::ManagerOf(script_windows, engine());
}

void gwn_shop_purchase::Sync() {
    // The list shows the profile's pending list as it stands.
    global_windows* w = Manager();
    sc_info_simple* simple = w ? w->script_info_simple.get() : nullptr;
    gui_list_purchases* list = list_purchases.get();
    if (list) {
        list->objects = simple ? simple->cp : std::vector<ClassPurchashing>{};
        if (w && !list->language) {
            list->language = w->language;
        }
    }
    // The note follows the copied list and is toggled only when its state has to change.
    if (gui_label* note = label_info.get()) {
        const bool empty = !list || list->objects.empty();
        if (note->enabled() != empty) {
            note->set_enabled(empty);
        }
    }
}

void gwn_shop_purchase::Activate() {
    OpenApplyWindow(false);
    Sync();
}

void gwn_shop_purchase::OpenApplyWindow(bool _enabled) {
    // The list must be the opposite of _enabled, so equal values mean it has to flip.
    if (gui_list_purchases* list = list_purchases.get(); list && list->enabled() == _enabled) {
        list->set_enabled(!_enabled);
    }
    if (engine::GameObject* panel = apply_window.get(); panel && panel->active_self() != _enabled) {
        panel->set_active(_enabled);
    }
}

void gwn_shop_purchase::on_update() {
    global_windows* w = Manager();
    if (!w) {
        return;
    }
    Sync();
    if (window_kit::Take(button_apply)) {
        gui_list_purchases* list = list_purchases.get();
        sc_info* info = w->script_info.get();
        sc_info_simple* simple = w->script_info_simple.get();
        if (list && list->current_set && info && simple) {
            sc_global_game* game = w->script_game.get();
            // Claim calls the callback before it returns, so the captured raw pointers are used
            // only during this call.
            reward_claim::Claim(*info, *simple, list->current_purchases, [game, info](int money) {
                if (game) {
                    game->AddMoney(money, true);
                } else {
                    info->AddMoney(money);
                }
            });
            // The next claim needs a fresh pick: the old one may be gone from the list.
            list->current_set = false;
        }
        // Runs even when nothing was picked or the claim failed; an entry that was not granted
        // stays pending and is listed again.
        OpenApplyWindow(false);
        w->Back();
        return;
    }
    if (window_kit::Take(button_close)) {
        OpenApplyWindow(false);
    }
}
