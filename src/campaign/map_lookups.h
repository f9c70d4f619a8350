// Lookups the campaign rules share: a list entry that may be out of range and the
// parts of a map object, found through its links or, before they are set, on it.
#pragma once

#include <cstddef>
#include <vector>

#include "campaign/sc_global_build.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"

namespace map_lookups {

template <class T>
bool InRange(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

template <class T>
T* At(std::vector<T>& list, int index) {
    return InRange(list, index) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

template <class T>
const T* At(const std::vector<T>& list, int index) {
    return InRange(list, index) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

inline engine::Vec3 Position(const sc_global_unit& u) {
    return u.object().transform().position();
}

inline sc_global_move* MoveOf(sc_global_unit& u) {
    if (sc_global_move* m = u.script_move.get()) {
        return m;
    }
    return u.get_component<sc_global_move>();
}

inline sc_global_build* BuildOf(sc_global_unit& u) {
    if (sc_global_build* b = u.script_build.get()) {
        return b;
    }
    return u.get_component<sc_global_build>();
}

inline sc_global_unit* UnitOf(sc_global_build& b) {
    if (sc_global_unit* u = b.script_unit.get()) {
        return u;
    }
    return b.get_component<sc_global_unit>();
}

}  // namespace map_lookups
