// What the market windows share: items told apart by object, condition and health
// (shops keep copies, so the item sold back is recognised by its state), and grids
// made from templates that still need the campaign data and the manager.
#pragma once

#include <algorithm>
#include <vector>

#include "campaign/windows/global_windows.h"
#include "data/records_units.h"
#include "data/sc_info.h"
#include "widgets/gui_inventory.h"

namespace shop_kit {

inline bool SameItem(const ClassInventoryItem& a, const ClassInventoryItem& b) {
    return a.index == b.index && a.condition == b.condition && a.health == b.health;
}

/// Takes the first item like `item` out of `list`; false when there is none.
inline bool RemoveFirst(std::vector<ClassInventoryItem>& list, const ClassInventoryItem& item) {
    auto it = std::find_if(list.begin(), list.end(), [&](const ClassInventoryItem& x) { return SameItem(x, item); });
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

/// The grid's choice, held to its list; an empty item when the grid is empty.
inline ClassInventoryItem Chosen(gui_inventory* grid) {
    if (!grid || grid->objects.empty()) {
        return {};
    }
    grid->SelectCurrentObject(false);
    return grid->select_object;
}

/// Gives a grid the campaign data and the manager it did not find itself.
inline void Bind(gui_inventory* grid, sc_info* info, global_windows* w) {
    if (!grid) {
        return;
    }
    if (!grid->script_info && info) {
        grid->script_info = engine::handle_of(info);
    }
    if (!grid->script_windows && w) {
        grid->script_windows = engine::handle_of(static_cast<sc_windows*>(w));
    }
}

}  // namespace shop_kit
