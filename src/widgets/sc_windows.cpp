// The window managers' base: the item-selection slots of the item grids.
#include "widgets/sc_windows.h"

#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "engine/log.h"

ENGINE_COMPONENT(sc_windows);

void sc_windows::SelectObject(int index, const std::vector<ClassInventoryItem>& objects, int row) {
    if (index != 0 && index != 1) {
        return;
    }
    bool& selected = index == 0 ? select_object : select_object1;
    int& selected_row = index == 0 ? select_index : select_index1;
    int& object = index == 0 ? object_index : object_index1;
    ClassInventoryItem& item = index == 0 ? select_item : select_item1;

    const int count = static_cast<int>(objects.size());
    int r = 0;
    if (count > 0) {
        if (row < 0) {
            engine::log("sc_windows.SelectObject: row " + std::to_string(row) + " read as 0");
            row = 0;
        }
        r = row < count ? row : count - 1;
        item = objects[static_cast<std::size_t>(r)];
        object = item.index;
    } else {
        // An emptied grid must not leave the last item chosen: a window would sell or
        // equip an item that is no longer listed.
        item = ClassInventoryItem{};
        object = 0;
    }
    selected_row = r;
    selected = true;
}
