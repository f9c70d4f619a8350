// The bomb of the bomb game mode: a destructible object carried, planted and defused.
#pragma once

#include "battle/siege/sc_unit.h"
#include "engine/handle.h"

class sc_game;

class sc_bomb : public sc_unit {
public:
    enum class EnumCondition : int { None = 0, Dropped = 1, Taken = 2, Planted = 3, Explode = 4, Destroy = 5 };

    EnumCondition condition = EnumCondition::None;
    int target_point_index = 0;  // into the scene's bomb target points
    engine::Handle<sc_game> script_game;

    sc_bomb() { unit_type = EnumUnitType::bomb; }

    void Damage(float _damage, engine::Vec3 _force, int _material, sc_man* _killer) override;

    template <class V>
    void fields(V& v) {
        sc_unit::fields(v);
        v("condition", condition)("target_point_index", target_point_index);
    }
};
