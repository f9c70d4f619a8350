// Results of the campaign rules: may a unit use an item, which character lends an
// army a squad skill, and the casualties of an automatically resolved fight.
#pragma once

#include <string>
#include <vector>

#include "data/records_units.h"
#include "engine/math.h"

/// Whether a unit may use an item, with the requirement line the item windows show.
class ClassReturnSkillPermission {
public:
    bool permission = false;
    std::string text;  // empty: no requirement line
    engine::Color color = engine::Color::clear();

    template <class V>
    void fields(V& v) {
        v("permission", permission)("text", text)("color", color);
    }
};

/// The squad value an army gets for one skill and who gives it.
class ClassReturnSquadSkill {
public:
    bool has = false;     // a character gives the skill
    int skill = 0;        // the value the army gets
    int unit = 0;         // position in the army's unit list of the giver
    int skill_count = 0;  // never set

    template <class V>
    void fields(V& v) {
        v("has", has)("skill", skill)("unit", unit)("skill_count", skill_count);
    }
};

/// Casualties of an automatically resolved fight, per side. A group is listed once
/// for every soldier it loses.
class ClassAutoFightUnit {
public:
    std::vector<ClassGlobalTypeUnit> unit_0, unit_1;                  // the dead
    std::vector<ClassGlobalTypeUnit> wounded_unit_0, wounded_unit_1;  // the wounded

    template <class V>
    void fields(V& v) {
        v("unit_0", unit_0)("unit_1", unit_1)("wounded_unit_0", wounded_unit_0)("wounded_unit_1",
                                                                                wounded_unit_1);
    }
};
