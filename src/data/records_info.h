// The small records of the campaign data component: body looks per kind of man,
// recruit and hero prices, and the army's hunger flags.
#pragma once

#include <vector>

/// Look choices of one kind of man (indexed by ClassGlobalUnit.man).
class ClassBodyType {
public:
    std::vector<int> body;  // catalogue indices of the default body armour, one drawn at random
    std::vector<int> foot;  // not read

    template <class V>
    void fields(V& v) {
        v("body", body)("foot", foot);
    }
};

/// Campaign prices that scene data may change.
class ClassInfo {
public:
    int create_solder_price = 50;  // base price of recruiting a soldier

    template <class V>
    void fields(V& v) {
        v("create_solder_price", create_solder_price);
    }
};

/// A hero's prices, per level.
class ClassHeroInfo {
public:
    int price = 1000;      // hire
    int week_price = 100;  // weekly pay

    template <class V>
    void fields(V& v) {
        v("price", price)("week_price", week_price);
    }
};

/// Whether the player's army or its animals are starving; worked out again at
/// every map start, never saved.
class ClassGlobalUnitInfo {
public:
    bool hunger = false;
    bool hunger_animal = false;

    template <class V>
    void fields(V& v) {
        v("hunger", hunger)("hunger_animal", hunger_animal);
    }
};
