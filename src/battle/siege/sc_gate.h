// The castle gate: a destructible object that closes the gateway.
#pragma once

#include "battle/siege/sc_unit.h"
#include "engine/handle.h"
#include "engine/navigation.h"

class sc_fight;

class sc_gate : public sc_unit {
public:
    engine::Handle<engine::NavObstacle> stop_object;  // may be empty
    engine::Handle<sc_fight> script_fight;

    sc_gate() { unit_type = EnumUnitType::gate; }

    /// The gate takes no part in this battle: the gateway opens for navigation, the
    /// attackers may storm and the gate is hidden.
    void Open();
    void Damage(float _damage, engine::Vec3 _force, int _material, sc_man* _killer) override;

    template <class V>
    void fields(V& v) {
        sc_unit::fields(v);
        v("stop_object", stop_object)("script_fight", script_fight);
    }
};
