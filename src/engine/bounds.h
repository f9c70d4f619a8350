// One axis-aligned box type for the whole engine: meshes, renderers and physics
// queries all speak it, so a file may use them together.
#pragma once

#include "engine/math.h"

namespace engine {

/// An axis-aligned box.
struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool contains(Vec3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    /// Grows to hold `p`.
    void encapsulate(Vec3 p);
    /// The box holding this box carried through `m` (all eight corners).
    Bounds transformed(const Mat4& m) const;
};

}  // namespace engine
