// A campaign map in a headless world: "Language", "Info" with the player's clan and
// army, and "GlobalGame" started on the first frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "campaign/sc_fight_info.h"
#include "campaign/sc_global_game.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "support/world.h"

class CampaignWorld : public ::testing::Test {
protected:
    testing_support::World world;
    sc_language& lang = world->create_object("Language").add_component<sc_language>();
    sc_info& info = world->create_object("Info").add_component<sc_info>();
    sc_global_game& game = world->create_object("GlobalGame").add_component<sc_global_game>();

    CampaignWorld() {
        ClassClan player;
        player.units.resize(1);
        player.global_unit.resize(1);
        player.global_unit[0].global_unit.resize(1);
        info.clan = {player};
        info.global_unit.resize(1);
        info.global_unit[0].unit.resize(1);  // the player himself
        info.inventory.resize(6);
    }

    /// Sets both copies of the money, as a loaded slot holds them.
    static void SetMoney(sc_info& i, int money) {
        i.money = money;
        i.money_current = sc_info::Encode(std::to_string(money));
    }
    void SetMoney(int money) { SetMoney(info, money); }

    /// A unit type of clan 0; returns its type index.
    int AddType(int level, int price_index, bool hero = false, int character = 0) {
        ClassGlobalUnit t;
        t.level = level;
        t.price_index = price_index;
        t.hero = hero;
        t.unit = character;
        info.clan[0].units.push_back(t);
        return static_cast<int>(info.clan[0].units.size()) - 1;
    }
    static ClassGlobalTypeUnit Group(int type, int count) {
        ClassGlobalTypeUnit g;
        g.type = type;
        g.count = count;
        g.count_alive = count;
        return g;
    }
    static ClassTime Time(int minute, int hour, int day, int day1, int mounth, int year) {
        ClassTime t;
        t.minute = minute;
        t.hour = hour;
        t.day = day;
        t.day1 = day1;
        t.mounth = mounth;
        t.year = year;
        return t;
    }
};
