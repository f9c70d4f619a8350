// Lays a grid mesh onto the ground: sample points on a world-aligned grid, a ray
// straight down from each, and the mesh's vertices near a point moved onto the ground
// below it. Driven by tools and tests; it does nothing while the game runs.
#pragma once

#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "engine/mesh.h"
#include "engine/scene.h"

class Gizmos;

class PlaneEditor : public engine::Component {
public:
    bool draw = false;
    float width = 2;
    float height = 2;
    int width_count = 2;
    int height_count = 2;
    engine::Vec3 pos{0, 0, 0};
    float point_radius = 0.5f;
    std::vector<engine::Vec3> points;
    std::vector<engine::Vec3> mesh_vertices;  // the positions the last deform left

    /// Rebuilds `points` as the grid, x-major; none for a count of 0 or less.
    void RecPoints();
    /// Moves the vertices near each sample point onto the ground below it, in the
    /// holder's own copy of the mesh (made on first use).
    void DeformMesh();
    /// Flattens the mesh the last deform shaped to the holder's origin height; nothing
    /// before a deform.
    void Flatten();
    /// The mesh shown on the holder (null without a mesh renderer).
    engine::MeshRef ShownMesh() const;
    /// With `draw`, a red wire sphere of `point_radius` around each sample point.
    void OnDrawGizmos(Gizmos& g) const;

    template <class V>
    void fields(V& v) {
        v("draw", draw)("width", width)("height", height)("width_count", width_count)("height_count", height_count);
        v("pos", pos)("point_radius", point_radius)("points", points)("mesh_vertices", mesh_vertices);
    }

private:
    engine::MeshRef own_mesh_;  // the copy deforming writes to
};
