// A world holding "Language" and "Info", with a player's clan, character and army
// and a catalogue of default objects that tests fill where they need stats.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "data/sc_info.h"
#include "support/world.h"

class InfoWorld : public ::testing::Test {
protected:
    testing_support::World world;
    sc_language& lang = world->create_object("Language").add_component<sc_language>();
    sc_info& info = world->create_object("Info").add_component<sc_info>();

    InfoWorld() {
        info.objects.resize(100);
        ClassClan player;
        player.units.resize(1);
        player.global_unit.resize(1);
        player.global_unit[0].global_unit.resize(1);
        info.clan = {player};
        info.inventory.resize(6);
    }

    /// Catalogue object `index` with its kind and stats.
    ClassObject& Object(int index, int type, std::vector<float> stats, int price = 0) {
        ClassObject& o = info.objects.at(static_cast<std::size_t>(index));
        o.type = type;
        o.info = std::move(stats);
        o.price = price;
        return o;
    }

    static ClassInventoryItem Item(int index, float condition = 100, float health = 100) {
        ClassInventoryItem i;
        i.index = index;
        i.condition = condition;
        i.health = health;
        return i;
    }
};
