// The equipment grid: the cell column, the highlight of the cell that fits the picked
// item, taking it into its slot, and each cell's picture.
#include "battle/soldier/sc_man_inventory.h"

#include <cstddef>

#include "campaign/sc_global_unit.h"
#include "campaign/windows/sc_gui.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform_services.h"

// Draws one soldier type's equipment as a column of cells and lets the player put the picked army
// item into the matching one. Each GUI pass works out the picked item's kind once, and a press on
// the cell with that index runs the exchange. The pick lives in sc_gui, the worn items in the clan
// data of sc_info and the loose ones in the army's inventory, so equipping touches all three.
// Lookups that fail give null or -1, and the column is still drawn.
ENGINE_COMPONENT(sc_man_inventory);

namespace {

// A negative or too large index gives null, so -1 can stand for none. The pointer goes into the
// vector itself and is void once the vector grows or loses an element before it.
template <class T>
T* At(std::vector<T>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

void sc_man_inventory::Log(const std::string& line) {
    // Bad scene data is read every frame: say each fault once.
    if (said_.insert(line).second) {
        engine::log("sc_man_inventory on " + object().name() + ": " + line);
    }
}

sc_info* sc_man_inventory::Info() {
    // The search repeats on each call until "Info" exists; after that the handle answers.
    if (!script_info) {
        if (engine::GameObject* o = engine().find_any("Info").get()) {
            script_info = engine::handle_of(o->get_component<sc_info>());
        }
    }
    return script_info.get();
}

ClassGlobalUnit* sc_man_inventory::Unit() {
    sc_info* info = Info();
    if (!info || unit.clan < 0) {
        return nullptr;
    }
    ClassClan* clan = At(info->clan, unit.clan);
    ClassGlobalUnit* type = clan ? At(clan->units, unit.type) : nullptr;
    if (!type) {
        Log("no soldier type " + std::to_string(unit.type) + " of clan " + std::to_string(unit.clan));
    }
    return type;
}

ClassInventoryItem* sc_man_inventory::Picked() {
    sc_gui* g = script_gui.get();
    if (!g || !g->inventory_select) {
        return nullptr;
    }
    sc_global_unit* army = script_unit.get();
    ClassInventoryItem* item = army ? At(army->inventory, g->inventory_select_num) : nullptr;
    if (!item) {
        Log("the picked inventory entry " + std::to_string(g->inventory_select_num) + " is not in the army's inventory");
    }
    return item;
}

int sc_man_inventory::SelectedType() {
    const ClassInventoryItem* item = Picked();
    sc_info* info = Info();
    if (!item || !info) {
        return -1;
    }
    const ClassObject* o = At(info->objects, item->index);
    if (!o) {
        Log("the picked item " + std::to_string(item->index) + " is not in the catalogue");
        return -1;
    }
    return o->type;
}

void sc_man_inventory::Equip(int slot) {
    ClassGlobalUnit* type = Unit();
    ClassInventoryItem* item = Picked();
    sc_global_unit* army = script_unit.get();
    if (!type || !item || !army) {
        return;
    }
    ClassInt* worn = At(type->armor, slot);
    if (!worn) {
        Log("the soldier type has no equipment slot " + std::to_string(slot));
        return;
    }
    // Slots keep their item in entry 0, and 0 there means nothing is worn.
    if (worn->value.empty()) {
        worn->value.push_back(0);
    }
    const int old = worn->value[0];
    // With 7 worn and 12 picked, the slot gets 12 and the inventory entry 7, so the list keeps its
    // length. With 0 worn, the entry is removed instead.
    worn->value[0] = item->index;
    if (old != 0) {
        item->index = old;  // the two swap
    } else {
        // Into an empty slot the item moves: left in the inventory too, it would be
        // worn and carried at once.
        army->inventory.erase(army->inventory.begin() + script_gui->inventory_select_num);
    }
    sc_gui* g = script_gui.get();
    g->UpdateInventory(slot, *type);
    g->inventory_select = false;
}

engine::Texture sc_man_inventory::Picture(int slot, const engine::Texture& empty) {
    ClassGlobalUnit* type = Unit();
    sc_info* info = Info();
    const ClassInt* worn = type ? At(type->armor, slot) : nullptr;
    if (!info || !worn || worn->value.empty() || worn->value[0] == 0) {
        return empty;
    }
    ClassObject* o = At(info->objects, worn->value[0]);
    if (!o) {
        Log("slot " + std::to_string(slot) + " wears " + std::to_string(worn->value[0]) +
            ", which is not in the catalogue");
        return empty;
    }
    engine::Handle<engine::TextureAsset> picture = o->image_res.LoadAsync();
    // Until the load yields a picture, the empty slot's picture stands in.
    return picture ? picture->texture() : empty;
}

void sc_man_inventory::on_gui() {
    if (inventory.empty()) {
        return;
    }
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_color(engine::Color::white());  // pictures as drawn, whatever tint the last widget left
    const float w = static_cast<float>(engine::screen_width());
    const float h = static_cast<float>(engine::screen_height());
    const engine::Vec2 anchor{_position.x * w, _position.y * h};
    // On a 1920x1080 screen with size 0.167, s is about 180; at _position (1, 0.2) cell 0 starts
    // at x 1740, y 216, and cell 2 at y 577.
    const float s = size * h;
    static const engine::GuiStyle kInvisible;
    const int fits = SelectedType();
    for (int i = 0; static_cast<std::size_t>(i) < inventory.size(); ++i) {
        const engine::Rect cell{anchor.x - s, anchor.y + static_cast<float>(i) * s, s, s};
        if (!tex_select.empty() && fits == i) {
            gui.draw_texture(cell, tex_select);
        }
        // The button call comes first so that every cell gets its button, fitting or not; a fit of
        // -1 matches no index.
        if (gui.button(cell, {}, gui_style ? &*gui_style : &kInvisible) && fits == i) {
            Equip(i);
        }
        const engine::Texture& empty = inventory[static_cast<std::size_t>(i)].texture_1;
        if (!empty.empty()) {
            gui.draw_texture(cell, Picture(i, empty));
        }
    }
}
