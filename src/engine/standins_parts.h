// Pieces shared by the stand-in model builders: placing coloured parts into a
// mesh and the stand-in soldier's skeleton.
#pragma once

#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/math.h"
#include "engine/mesh.h"
#include "engine/scene.h"

namespace engine {

inline Mat4 at(Vec3 p) {
    return glm::translate(Mat4(1.0f), p);
}

inline void paint(Mesh& part, Color c) {
    part.colors.assign(part.positions.size(), c);
}

/// Appends a coloured part placed by `m`, tagged with `bone`.
inline void part(Mesh& into, MeshRef piece, Color c, const Mat4& m, int bone = -1) {
    paint(*piece, c);
    into.append(*piece, m, bone);
}

/// Bone indices of standin_bones().
enum StandinBone {
    kAbdomen,
    kSpine,
    kThorax,
    kHead,
    kShoulderL,
    kUpperarmL,
    kForearmL,
    kHandL,
    kItemL,
    kShoulderR,
    kUpperarmR,
    kForearmR,
    kHandR,
    kItemR,
    kThighL,
    kCalfL,
    kThighR,
    kCalfR,
};

/// Creates the bones of standin_bones() under `root`; returns each bone's point
/// relative to the root.
std::array<Vec3, 18> build_standin_skeleton(Engine& engine, GameObject& root);

}  // namespace engine
