// One square of the campaign map's sector grid and the map objects listed in it.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

class sc_global_unit;

class ClassGlobalSector {
public:
    bool draw = false;
    bool activate = false;  // only an active sector keeps its members in place
    engine::Vec3 _position{0, 0, 0};
    std::vector<engine::Handle<sc_global_unit>> unit;

    /// Open-box test of x and z against the square of side `size` around the centre;
    /// a point on the border lies in neither neighbour.
    bool Contains(engine::Vec3 pos, float size) const;

    template <class V>
    void fields(V& v) {
        v("draw", draw)("activate", activate)("_position", _position)("unit", unit);
    }
};
