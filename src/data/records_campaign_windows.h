// Catalogue records that the campaign windows own and the clan and skill records
// hold: a skill's description, a background's starting kit, a business's inputs.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/enums.h"
#include "data/records_basic.h"

/// The catalogue description of one skill, indexed by EnumSkill.
class ClassSkillInfo {
public:
    EnumSkill name = EnumSkill::Здоровье;
    ResourcesTexture image;
    int name_index = 0;
    int base_skill = 0;
    int type = 0;          // 3: an army's squad value is the sum over all its characters
    int type_man = 0;      // EnumSkillManType a high score gives; 0 none
    int second_skill = 0;  // added when the best character is chosen; 0 or less none
    int factor = 0;        // for skill 0 the health per point
    std::vector<int> experience;

    template <class V>
    void fields(V& v) {
        v("name", name)("image", image)("name_index", name_index)("base_skill", base_skill)("type", type);
        v("type_man", type_man)("second_skill", second_skill)("factor", factor)("experience", experience);
    }
};

/// The starting kit of a new campaign for one background of one clan.
class ClassClanPlayerHistory {
public:
    std::string name;
    int money = 0;
    int ship = 93;
    int inventory_count = 5;
    std::vector<int> hair_color;
    std::vector<ClassInt> body;
    std::vector<ClassInt> armor;
    std::vector<ClassInt> inventory;
    std::vector<ClassInt> inventory_main;

    template <class V>
    void fields(V& v) {
        v("name", name)("money", money)("ship", ship)("inventory_count", inventory_count)("hair_color",
                                                                                          hair_color);
        v("body", body)("armor", armor)("inventory", inventory)("inventory_main", inventory_main);
    }
};

/// An object a business consumes and how many of it.
class ClassIntAndCount {
public:
    int value = 0;
    int count = 0;

    template <class V>
    void fields(V& v) {
        v("value", value)("count", count);
    }
};
