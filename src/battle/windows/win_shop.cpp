// The battle shop.
#include "battle/windows/win_shop.h"

#include <string>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_body_screen.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "menu/sc_player_info.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_inventory_button.h"
#include "widgets/gui_label.h"
#include "widgets/window_widgets.h"

// Sells the soldier's equipment one slot at a time. Activate binds the local seat, then refreshes
// the preview, the goods grid and the slot buttons; pressing a slot button moves current_inventory
// and refills the grid for it. A choice in the grid only changes the labels, while Buy checks the
// choice, takes the money and writes the object into the record that Unit() returns. The preview
// and the slot buttons read that same record, so both are refreshed after a purchase.
ENGINE_COMPONENT(win_shop);

using window_kit::SetText;
using window_kit::Take;

namespace {

constexpr int kPlay = 3;             // menu_button
constexpr int kPrice = 4, kBuy = 5;  // other
constexpr int kNoMoney = 0;          // helpbox

// Condition and health start equal. Object 0 stands for no item, which is how the labels and bare
// slots are filled.
ClassInventoryItem Item(int object, float condition) {
    ClassInventoryItem item;
    item.index = object;
    item.condition = condition;
    item.health = condition;
    return item;
}

// The object worn in `slot`; 0 for an empty or missing slot.
int Worn(const ClassGlobalUnit& unit, int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= unit.armor.size()) {
        return 0;
    }
    const std::vector<int>& v = unit.armor[static_cast<std::size_t>(slot)].value;
    // Only the first value of a slot counts as worn; Buy replaces the same element.
    return v.empty() ? 0 : v[0];
}

}  // namespace

ClassGlobalUnit& win_shop::Unit() {
    // The handle is resolved on each call, so the record falls back to the window's own unit once
    // the seat is gone. The result is a reference for immediate use, not one to keep between
    // frames.
    sc_player_info* seat = seat_.get();
    return seat ? seat->unit : unit;
}

void win_shop::Preview() {
    if (sc_body_screen* stage = Stage()) {
        // Named so that it lives to the end of the block and spans both stage calls; an unnamed
        // temporary would end before them.
        const PreviewDraws draws(engine().random());
        stage->Activate(true, 1, 0, 0, 0);
        stage->CreateUnit(Unit(), true, true, true, false, false, true, true, 0);
    }
}

void win_shop::Activate() {
    windows* w = Windows();
    sc_game* g = Game();
    sc_language* l = w ? w->language.get() : nullptr;
    ReleaseCursor();
    for (std::size_t i = 0; i < button_armor.size(); ++i) {
        if (gui_inventory_button* b = button_armor[i].button.get()) {
            // The bow slot is blocked only when a game exists and has bows off. A blocked button's
            // presses are skipped in on_update, so its goods cannot be brought up from there.
            b->blocked = static_cast<int>(i) == kBowSlot && g && !g->bows;
            if (w && !b->script_info) {
                b->script_info = w->script_info;
            }
        }
    }
    if (l) {
        SetText(button_play, l->GetText(l->menu_button, kPlay));
        SetText(button_buy, l->GetText(l->other, kBuy));
    }
    if (gui_inventory* grid = inventory.get(); grid && w) {
        if (!grid->script_info) {
            grid->script_info = w->script_info;
        }
        if (!grid->script_windows) {
            grid->script_windows = engine::handle_of<sc_windows>(w);
        }
    }
    // Has to come before Preview and UpdatePlayerItems, because both go through Unit() and would
    // otherwise show the window's own unit on a first opening. Without a local seat the earlier
    // handle stays.
    if (sc_player_info* seat = g ? g->player_info.get() : nullptr) {
        seat_ = engine::handle_of(seat);
    }
    Preview();
    AddArmor();
    UpdatePlayerItems();
    SetItem(Item(0, 100));
}

void win_shop::SetItem(ClassInventoryItem _item) {
    windows* w = Windows();
    gui_label* text = info.get();
    gui_label* name = label_name.get();
    gui_label* cost = price.get();
    // The manager takes the labels by reference, so one missing label leaves the other two
    // unchanged as well.
    if (w && text && name && cost) {
        w->SetItem(_item, *text, *name, *cost);
    }
}

void win_shop::AddArmor() {
    windows* w = Windows();
    gui_inventory* grid = inventory.get();
    sc_info_simple* simple = w ? w->script_info_simple.get() : nullptr;
    const sc_info* data = w ? w->script_info.get() : nullptr;
    if (!grid) {
        return;
    }
    // Emptied before the goods list is looked up, so a slot without a list does not keep showing
    // the previous slot's goods.
    grid->Reset();
    std::vector<ClassInventoryItem> goods;
    if (simple && current_inventory >= 0 && static_cast<std::size_t>(current_inventory) < simple->armor.size()) {
        for (const int object : simple->armor[static_cast<std::size_t>(current_inventory)].value) {
            // Valid objects run from 1 to size - 1: with 10 catalogue entries, 1 to 9 are offered
            // while 0 and 10 are skipped. Without a catalogue every entry is skipped. The flag
            // limits the log to one line per window, not per slot.
            if (object < 1 || !data || static_cast<std::size_t>(object) >= data->objects.size()) {
                if (!logged_) {
                    logged_ = true;
                    engine::log("win_shop: slot " + std::to_string(current_inventory) + " lists object " +
                                std::to_string(object) + ", which the catalogue lacks; it is not offered");
                }
                continue;
            }
            // As new goods: a worn-looking price (condition -1) would show a ninth of what is charged.
            goods.push_back(Item(object, 100));
        }
    } else if (simple) {
        engine::log_once("win_shop: no goods list for slot " + std::to_string(current_inventory));
    }
    grid->SetObjects(goods, nullptr, true);
    grid->Sort();
    if (w) {
        // Comes after Sort, since index 0 is a place in the list and sorting can put another
        // object there.
        w->SelectObject(0, grid->objects.list(), 0);
    }
}

void win_shop::UpdatePlayerItems() {
    windows* w = Windows();
    sc_info* data = w ? w->script_info.get() : nullptr;
    const ClassGlobalUnit& u = Unit();
    for (std::size_t i = 0; i < button_armor.size(); ++i) {
        gui_inventory_button* b = button_armor[i].button.get();
        if (!b) {
            continue;
        }
        const int object = Worn(u, static_cast<int>(i));
        b->item = Item(object, 100);
        // Cleared first, so a bare slot or a picture that is not there yet does not keep the old
        // image. on_update does not try the load again; the next attempt comes with the next
        // opening or purchase.
        b->texture = {};
        if (data && object > 0 && static_cast<std::size_t>(object) < data->objects.size()) {
            if (auto picture = data->objects[static_cast<std::size_t>(object)].image_res.LoadAsync()) {
                b->texture = picture->texture();
            }
        }
        if (data) {
            data->CalculateItemPrice(b->item, 1);
        }
    }
}

void win_shop::ShowSlot(int slot) {
    // AddArmor reads current_inventory, so it is set before the grid is refilled. The slot indexes
    // button_armor unchecked: the caller must pass a valid index, as the loop in on_update does.
    current_inventory = slot;
    gui_inventory_button* b = button_armor[static_cast<std::size_t>(slot)].button.get();
    windows* w = Windows();
    if (b && w) {
        if (sc_info* data = w->script_info.get()) {
            data->CalculateItemPrice(b->item, 1);
        }
        SetItem(b->item);
    }
    AddArmor();
}

win_shop::EnumBuy win_shop::Buy() {
    windows* w = Windows();
    sc_game* g = Game();
    sc_info* data = w ? w->script_info.get() : nullptr;
    if (!w || !g || !data) {
        return EnumBuy::nothing;
    }
    // Every refusal below returns before money is taken, so a charge is always followed by the
    // write into the slot.
    const int bought = w->select_item.index;
    if (bought < 1 || static_cast<std::size_t>(bought) >= data->objects.size()) {
        return EnumBuy::nothing;
    }
    ClassGlobalUnit& u = Unit();
    if (current_inventory < 0 || static_cast<std::size_t>(current_inventory) >= u.armor.size()) {
        return EnumBuy::nothing;
    }
    if (Worn(u, current_inventory) == bought) {
        return EnumBuy::nothing;  // already worn: nothing to pay for
    }
    int cost = data->objects[static_cast<std::size_t>(bought)].price;
    // The charge is passed on negated, so a price of -50 left as it is would add 50 to the
    // player's money.
    if (cost < 0) {
        engine::log_once("win_shop: object " + std::to_string(bought) + " has a price below 0; it is sold for 0");
        cost = 0;
    }
    if (!g->CheckMoneyInfo(cost)) {
        sc_language* l = w->language.get();
        w->OpenHelpBox(l ? l->GetText(l->helpbox, kNoMoney) : std::string());
        return EnumBuy::no_money;
    }
    g->AddMoneyInfo(-cost, false);
    // Only the first value is replaced: a slot holding {7, 9} becomes {4, 9} when 4 is bought. An
    // empty slot gains its first element instead.
    std::vector<int>& worn = u.armor[static_cast<std::size_t>(current_inventory)].value;
    if (worn.empty()) {
        worn.push_back(bought);
    } else {
        worn[0] = bought;
    }
    Preview();
    if (engine::AudioSource* sound = object().get_component<engine::AudioSource>()) {
        sound->play();
    }
    UpdatePlayerItems();
    return EnumBuy::bought;
}

void win_shop::on_update() {
    windows* w = Windows();
    sc_game* g = Game();
    sc_language* l = w ? w->language.get() : nullptr;
    if (l) {
        SetText(label_price, l->GetText(l->other, kPrice));
    }
    if (const sc_player_info* seat = g ? g->player_info.get() : nullptr) {
        SetText(money, std::to_string(seat->money));
    }
    if (gui_inventory* grid = inventory.get(); grid && grid->selected) {
        grid->selected = false;
        if (w) {
            SetItem(w->select_item);
        }
    }
    for (std::size_t i = 0; i < button_armor.size(); ++i) {
        gui_inventory_button* b = button_armor[i].button.get();
        if (b && b->down_pressed && !b->blocked) {
            b->down_pressed = false;
            ShowSlot(static_cast<int>(i));
        }
    }
    // A separate pass after the presses, so the highlight follows the slot just chosen. If two
    // buttons were pressed in one frame, the higher index wins.
    for (std::size_t i = 0; i < button_armor.size(); ++i) {
        if (gui_inventory_button* b = button_armor[i].button.get()) {
            b->pressed = static_cast<int>(i) == current_inventory;
        }
    }
    // After a refused purchase neither the play button nor the automatic start is looked at until
    // the next frame, so the help text is not followed at once by a spawn.
    if (Take(button_buy) && Buy() == EnumBuy::no_money) {
        return;  // the rest of this frame waits
    }
    const bool standard_play =
        g && g->game_mod == EnumGameMod::Standard && g->round_condition == EnumRoundCondition::play;
    // Take stands first so that it runs even when standard_play holds. In Standard mode the window
    // closes by itself once the round is in play; a purchase made earlier in this frame is already
    // in the record.
    if (Take(button_play) || standard_play) {
        Close();
        if (g) {
            g->SpawnAndPlay(false);
        }
        return;
    }
    ShowTimer(label_timer);
}
