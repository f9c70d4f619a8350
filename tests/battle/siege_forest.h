// The cross-scene record of a forest campaign battle with catapults: 30 soldiers a
// side and `catapults` catapult items a side, the player's side's first one his.
#pragma once

#include "campaign/sc_fight_info.h"
#include "data/functions.h"
#include "engine/engine.h"

namespace battle_testing {

inline constexpr int kCatapultItem = 91;

/// "FightInfo", kept across the scene load, for a battle the campaign would open.
inline sc_fight_info& SiegeFightInfo(engine::Engine& e, int catapults) {
    auto army = [](int clan) {
        ClassGlobalMapUnit a;
        ClassGlobalTypeUnit g;
        g.clan = clan;
        g.type = 1;
        g.count = g.count_alive = 30;
        a.unit.push_back(g);
        return a;
    };
    engine::GameObject& record = e.create_object("FightInfo");
    sc_fight_info& info = record.add_component<sc_fight_info>();
    info.FU_0 = {army(1)};
    info.FU_1 = {army(2)};
    for (int i = 0; i < catapults; ++i) {
        info.siege_weapon_0.push_back(Functions::AddInvetoryItem(kCatapultItem, -1, -1));
        info.siege_weapon_1.push_back(Functions::AddInvetoryItem(kCatapultItem, -1, -1));
    }
    if (catapults > 0) {
        info.siege_weapon_player = {info.siege_weapon_0[0]};
    }
    e.dont_destroy_on_load(&record);
    return info;
}

}  // namespace battle_testing
