// A campaign map at a market: the player's army, a town of clan 1 whose building is
// the one the market windows trade with, and helpers that build windows by hand.
#pragma once

#include <string>
#include <vector>

#include "campaign/sc_global_build.h"
#include "test_encounter_world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"

inline ClassInventoryItem ShopItem(int object, float condition = 100, float health = 100) {
    ClassInventoryItem i;
    i.index = object;
    i.condition = condition;
    i.health = health;
    return i;
}

class ShopWorld : public EncounterWorld {
protected:
    sc_global_unit* town_unit = nullptr;
    sc_global_build* town = nullptr;

    /// `objects` catalogue entries, a town (kind 1) or port (kind 3) met at (50, 0, 0).
    void OpenMarket(std::size_t objects, int kind) {
        windows.language = engine::handle_of(&lang);
        windows.script_info = engine::handle_of(&info);
        info.objects.resize(objects);
        info.product_price.resize(sc_global_build::kPriceClasses);
        info.player_unit().skills.skill.resize(30);
        info.ColculateInventoryMax();
        AddPlayer();
        town_unit = &Add(1, kind, {50, 0, 0});
        town = town_unit->object().get_component<sc_global_build>();
        windows.shop_build = engine::handle_of(town);
        windows.global_unit_1 = engine::handle_of(town_unit);
    }
    /// Window `n` of the table as a bare object carrying `T`.
    template <class T>
    T& Window(EnumGWN n, engine::GameObject*& root) {
        engine::GameObject& o = world->create_object("Window" + std::to_string(Gwn(n)));
        o.set_active(false);
        windows.window[static_cast<std::size_t>(Gwn(n))].window = o.handle();
        root = &o;
        return o.add_component<T>();
    }
    template <class W>
    W* Child(engine::GameObject& parent, const char* name) {
        return &world->create_object(name, &parent).add_component<W>();
    }
    /// An item grid reporting to selection slot `slot`.
    gui_inventory* Grid(engine::GameObject& parent, int slot = 0) {
        gui_inventory* g = Child<gui_inventory>(parent, "Grid");
        g->script_info = engine::handle_of(&info);
        g->script_windows = engine::handle_of(&windows);
        g->scale = {5, 0};
        g->index = slot;
        return g;
    }
    void Press(gui_button2* b) {
        b->down_pressed = true;
        world.step();
    }
    std::vector<ClassInventoryItem>& Bag(int section) { return info.GetInventory(section); }
    std::vector<ClassInventoryItem>& Bag(EnumInventoryType t) { return Bag(static_cast<int>(t)); }
};
