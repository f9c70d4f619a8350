// Canvas item grid: one slot per owned item, re-matched to the list by position
// and following a change of its length at one slot per frame.
#pragma once

#include <vector>

#include "data/records_units.h"
#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_info;
class ui_inventory;

/// One slot of the grid (also used alone by windows that manage their slots).
class ui_inventory_item : public engine::Component {
public:
    engine::Handle<ui_inventory> script_inventory;
    engine::Handle<engine::Image> image;
    engine::Handle<engine::Image> select;
    engine::Handle<engine::Text> price;
    engine::Handle<engine::Text> number;
    engine::Handle<engine::RectTransform> health;
    engine::Handle<engine::RectTransform> condition;
    ClassInventoryItem item;
    int index = 0;
    bool destroy = false;

    /// Bound to the slot's button: forwards to the grid.
    void Select();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_inventory", script_inventory)("image", image)("select", select)("price", price);
        v("number", number)("health", health)("condition", condition)("item", item)("index", index);
        v("destroy", destroy);
    }
    static void methods(engine::Methods<ui_inventory_item>& m) {
        m.add("Select", &ui_inventory_item::Select);
    }
};

/// The plain slot of a window's own slot records; its holder fills it.
class ui_inventory_item_simple : public engine::Component {
public:
    engine::Handle<engine::Image> image;
    engine::Handle<engine::Image> select;
    engine::Handle<engine::Text> price;
    ClassInventoryItem item;

    template <class V>
    void fields(V& v) {
        v("image", image)("select", select)("price", price)("item", item);
    }
};

class ui_inventory : public engine::Component {
public:
    engine::Handle<sc_info> script_info;
    bool number = true;
    bool price = true;
    bool select = true;
    bool health = true;
    bool condition = true;
    bool destroy = true;
    // The grid keeps its own list; holders edit it in place and the slots follow.
    std::vector<ClassInventoryItem> item;
    std::vector<engine::Handle<ui_inventory_item>> slot;
    engine::TemplateRef prefab_slot;
    engine::Handle<engine::RectTransform> parent_slot;
    ClassInventoryItem select_item;
    bool selected = false;
    int select_index = 0;

    void SetItems(const std::vector<ClassInventoryItem>& items, int select_at);
    void Select(int index);
    void SetSlot(ui_inventory_item& target, ClassInventoryItem& shown, int position);

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_info", script_info)("number", number)("price", price)("select", select)("health", health);
        v("condition", condition)("destroy", destroy)("item", item)("slot", slot)("prefab_slot", prefab_slot);
        v("parent_slot", parent_slot)("select_item", select_item)("selected", selected)("select_index",
                                                                                        select_index);
    }
    static void methods(engine::Methods<ui_inventory>& m) { m.add("Select", &ui_inventory::Select); }

private:
    void MakeSlot();
};
