// Records of the battle controller's catalogue that clans and attack kinds hold:
// the directions of a weapon attack and the per-mode unit ladders of a clan.
#pragma once

#include <string>
#include <vector>

#include "data/enums.h"
#include "data/records_basic.h"
#include "engine/math.h"

/// One attack direction of a weapon attack kind: animation, damage and timing.
class ClassKickDirection {
public:
    std::string name;
    int animation = 0;
    float damage = 1;
    float time_kick_start = 0.4f;
    float time_kick_end = 0.6f;
    float time_kick_middle = 0.5f;
    float time_kick_full = 2.5f;
    EnumAnimLegasy animation_legasy = EnumAnimLegasy::none;
    engine::Vec2 direction{0, 0};
    engine::Vec2 hit_direction{0, 0};

    template <class V>
    void fields(V& v) {
        v("name", name)("animation", animation)("damage", damage)("time_kick_start", time_kick_start);
        v("time_kick_end", time_kick_end)("time_kick_middle", time_kick_middle)("time_kick_full",
                                                                                time_kick_full);
        v("animation_legasy", animation_legasy)("direction", direction)("hit_direction", hit_direction);
    }
};

/// One entry of a ladder step: a unit type of the clan with its draw weight.
class ClassCGMMan {
public:
    int man = 0;
    int procent = 0;
    std::vector<int> weapon_race;
    std::vector<ClassInt> buy_armor;

    template <class V>
    void fields(V& v) {
        v("man", man)("procent", procent)("weapon_race", weapon_race)("buy_armor", buy_armor);
    }
};

/// One step of a game mode's unit ladder.
class ClassCGMMans {
public:
    std::vector<ClassCGMMan> man;

    template <class V>
    void fields(V& v) {
        v("man", man);
    }
};
