// Canvas item grid and its slots.
#include "widgets/ui_inventory.h"

#include <algorithm>
#include <string>

#include "data/sc_info.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "widgets/ui_canvas_bar.h"

// Keeps a grid of slots in step with a list of items, slot i standing for item i. SetItems
// rebuilds all slots at once, while on_update follows later edits of the list: it makes or removes
// one slot per frame until the counts agree, and then refills the slots that differ through
// SetSlot. A tap goes from the slot's Select to the grid's Select with the slot's position.
ENGINE_COMPONENT(ui_inventory_item);
ENGINE_COMPONENT(ui_inventory_item_simple);
ENGINE_COMPONENT(ui_inventory);

namespace {

// Decides whether a filled slot is out of date; a change outside these four values does not cause
// a refill.
bool SameItem(const ClassInventoryItem& a, const ClassInventoryItem& b) {
    return a.index == b.index && a.condition == b.condition && a.health == b.health && a.price == b.price;
}

}  // namespace

void ui_inventory_item::Select() {
    if (script_inventory) {
        script_inventory->Select(index);
    }
}

void ui_inventory_item::on_update() {
    // Bars and price come from the slot's own copy of the item, so an edit in the grid's list
    // shows up after SetSlot has copied it.
    ui_canvas_bar::SetValue(health, item.health);
    ui_canvas_bar::SetValue(condition, item.condition);
    if (price) {
        price->text = std::to_string(item.price);
    }
    // This removes the slot's object alone. The grid's item entry and the slot's position both
    // stay, so the other slots are not renumbered.
    if (destroy && item.health <= 0) {
        engine().destroy(&object());
    }
}

void ui_inventory::SetItems(const std::vector<ClassInventoryItem>& items, int select_at) {
    item = items;
    for (auto& s : slot) {
        if (s) {
            engine().destroy(&s->object());
        }
    }
    // MakeSlot appends, so the old handles must be gone before the loop, or slot.back() would not
    // be at the position of item i.
    slot.clear();
    for (std::size_t i = 0; i < item.size(); ++i) {
        MakeSlot();
        if (slot.back()) {
            SetSlot(*slot.back(), item[i], static_cast<int>(i));
        }
    }
    // A negative select_at skips the selection and its sound; select_index keeps its value until
    // on_update clamps it.
    if (select_at >= 0) {
        Select(select_at);
    }
}

void ui_inventory::MakeSlot() {
    engine::GameObject* parent = parent_slot ? &parent_slot->object() : nullptr;
    engine::GameObject* made = engine().instantiate(prefab_slot.path, parent);
    ui_inventory_item* s = made ? made->get_component<ui_inventory_item>() : nullptr;
    if (!s) {
        engine::log("ui_inventory: slot template '" + prefab_slot.path + "' has no ui_inventory_item");
    } else {
        made->transform().set_local_scale({1, 1, 1});
        s->script_inventory = engine::handle_of(this);
        s->index = -1;  // not filled yet: the next equal-count step fills it
    }
    // A failed slot still takes its position, as a destroyed one does.
    slot.push_back(s ? engine::handle_of(s) : engine::Handle<ui_inventory_item>{});
}

// Fills one slot for a position. The item comes as a changeable reference because pricing works on
// the list's own entry, not on a copy.
void ui_inventory::SetSlot(ui_inventory_item& target, ClassInventoryItem& shown, int position) {
    target.index = position;
    target.destroy = destroy;
    // An item index outside the object table gets no new picture or price; the slot is still
    // filled, with the price the item already has.
    if (script_info && shown.index >= 0 && shown.index < static_cast<int>(script_info->objects.size())) {
        engine::Handle<engine::TextureAsset> picture =
            script_info->objects[shown.index].image_res.LoadAsync();
        if (target.image && picture) {
            target.image->sprite = engine::Sprite{picture->texture()};
        }
        script_info->CalculateItemPrice(shown, 1);
    } else if (!script_info) {
        engine::log("ui_inventory: no sc_info to price slot " + std::to_string(position));
    }
    // Copied after the pricing: a price changed later on the list's entry would make SameItem
    // report a difference and cause another refill.
    target.item = shown;
    if (target.price) {
        target.price->text = std::to_string(shown.price);
    }
    if (target.number) {
        target.number->text = std::to_string(position);
    }
    ui_canvas_bar::Enable(target.image.get(), true);
    // From here on price, number, health and condition are the grid's display flags, not values of
    // the item.
    ui_canvas_bar::Enable(target.price.get(), price);
    ui_canvas_bar::Enable(target.number.get(), number);
    ui_canvas_bar::ShowFrame(target.health, health);
    ui_canvas_bar::ShowFrame(target.condition, condition);
}

void ui_inventory::on_update() {
    if (slot.size() < item.size()) {
        MakeSlot();
    } else if (slot.size() > item.size()) {
        // The front slot goes whichever item was removed. With 4 slots and 3 items, slots 1 to 3
        // move to positions 0 to 2, their index no longer matches, and the next frame refills
        // them.
        if (slot.front()) {
            engine().destroy(&slot.front()->object());
        }
        slot.erase(slot.begin());
    } else {
        for (std::size_t i = 0; i < slot.size(); ++i) {
            ui_inventory_item* s = slot[i].get();
            if (s && (s->index != static_cast<int>(i) || !SameItem(s->item, item[i]))) {
                SetSlot(*s, item[i], static_cast<int>(i));
            }
        }
    }
    // Gives -1 for an empty grid, otherwise a valid position: 7 with three slots becomes 2, and -1
    // becomes 0 once slots exist.
    select_index = slot.empty() ? -1 : std::clamp(select_index, 0, static_cast<int>(slot.size()) - 1);
}

void ui_inventory::Select(int index) {
    // Just the upper bound is refused. A negative index goes on, switches the old highlight off
    // and lights no other.
    if (!select || index >= static_cast<int>(slot.size())) {
        return;
    }
    selected = true;
    if (select_index >= 0 && select_index < static_cast<int>(slot.size()) && slot[select_index] &&
        slot[select_index]->select) {
        slot[select_index]->select->set_enabled(false);
    }
    select_index = index;
    if (index >= 0 && slot[index] && slot[index]->select) {
        slot[index]->select->set_enabled(true);
    }
    // Slots can outnumber items for some frames while on_update catches up, so the item list needs
    // its own bound check; without a match select_item keeps its last value.
    if (select_index >= 0 && select_index < static_cast<int>(item.size())) {
        select_item = item[select_index];
    }
    if (auto* sound = get_component<engine::AudioSource>()) {
        sound->play();
    }
}
