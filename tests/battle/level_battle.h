// A campaign battle on one of the game's own levels: "FightInfo" hands the scene two
// armies, the side that holds the ground and the landscape row, as the map would.
#pragma once

#include <cstdint>
#include <string>

#include "battle/scene/sc_fight.h"
#include "battle_world.h"
#include "campaign/sc_fight_info.h"
#include "engine/engine.h"

namespace battle_testing {

/// An army of one group; side 0's first group is the player's soldier alone, as the
/// campaign's army lists have it.
inline ClassGlobalMapUnit LevelArmy(int clan, int count, bool with_player) {
    ClassGlobalMapUnit a;
    ClassGlobalTypeUnit g;
    g.clan = clan;
    g.type = 0;
    if (with_player) {
        g.count = g.count_alive = 1;
        a.unit.push_back(g);
        --count;
    }
    g.count = g.count_alive = count;
    a.unit.push_back(g);
    a.ColculateSolders();
    return a;
}

struct LevelBattle {
    ForestField field;
    sc_fight* fight = nullptr;

    /// `team` is the side that holds the ground (the defenders of a shore or quay).
    LevelBattle(const std::string& scene, int landscape, int team, int count_0, int count_1,
                std::uint64_t seed = 1)
        : field(
              "level-" + scene,
              [=](engine::Engine& e) {
                  e.settings().set_int("game_mod", 0);
                  engine::GameObject& record = e.create_object("FightInfo");
                  sc_fight_info& info = record.add_component<sc_fight_info>();
                  info.team = team;
                  info.landscape = landscape;
                  info.FU_0 = {LevelArmy(1, count_0, true)};
                  info.FU_1 = {LevelArmy(2, count_1, false)};
                  e.dont_destroy_on_load(&record);
              },
              scene, seed) {
        if (field.e) {
            if (engine::GameObject* o = field.e->find("Fight").get()) {
                fight = o->get_component<sc_fight>();
            }
        }
    }

    engine::Engine& e() { return *field.e; }
};

}  // namespace battle_testing
