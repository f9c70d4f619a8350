// A catapult model that stones and blows may strike but that nothing harms: its
// hits are only written to the developer log.
#pragma once

#include "battle/siege/sc_unit.h"

class sc_catapult_new : public sc_unit {
public:
    int power = 0;  // kept for scene data; nothing reads it

    void Damage(float _damage, engine::Vec3 _force, int _material, sc_man* _killer) override;

    static void methods(engine::Methods<sc_catapult_new>& m) { sc_unit::methods(m); }

    template <class V>
    void fields(V& v) {
        sc_unit::fields(v);
        v("power", power);
    }
};
