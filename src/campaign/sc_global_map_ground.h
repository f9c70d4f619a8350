// The campaign map's ground as the look needs it: the height field and the
// landscape kind of every sample, read from the landscape's colliders. Kept apart
// from the drawing code because the physics and render headers do not mix.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

struct GlobalMapGround {
    engine::Handle<engine::GameObject> map;  // the landscape's root
    engine::Vec3 origin{0, 0, 0};            // world corner of the field
    engine::Vec3 size{0, 0, 0};
    int nx = 0, nz = 0;             // samples along x and z
    std::vector<float> heights;     // 0..1 of size.y, row by row along z
    std::vector<signed char> kind;  // landscape kind per sample, -1 none
};

/// Reads the height field below `point` (its collider's samples or height file) and
/// marks each sample with the kind of the "ls_*" box over it; false (one log line)
/// when there is no readable field.
bool ReadGlobalMapGround(engine::GameObject& point, GlobalMapGround& out);
