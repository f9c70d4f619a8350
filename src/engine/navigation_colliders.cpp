// The mesh from physics colliders: a NavMeshSource of shape "colliders" walks the
// static colliders on its object and below (boxes, meshes, terrain) and turns each
// into navigation geometry where it stands, so a scene's ground and walls need no
// second description.
#include <algorithm>
#include <cmath>

#include "engine/navigation.h"
#include "engine/physics.h"

namespace engine {

namespace {

// A terrain's grid is sampled at most this many points a side: the mesh's voxels
// are coarser than that anyway.
constexpr int kMaxTerrainSamples = 257;

void add_terrain(NavGeometry& out, const TerrainCollider& t, int area) {
    const Vec3 size = t.size();
    const int nx = std::clamp(t.resolution_x(), 2, kMaxTerrainSamples);
    const int nz = std::clamp(t.resolution_z(), 2, kMaxTerrainSamples);
    NavHeightfield field;
    field.columns = nx;
    field.rows = nz;
    field.spacing = Vec2(size.x / static_cast<float>(nx - 1), size.z / static_cast<float>(nz - 1));
    field.area = area;
    field.heights.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz));
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            field.heights[static_cast<std::size_t>(z) * nx + x] =
                t.sample_height(field.spacing.x * static_cast<float>(x), field.spacing.y * static_cast<float>(z));
        }
    }
    // The field is never scaled: only its object's place and turn count.
    const Transform& tr = t.transform();
    const Mat4 to_world = glm::translate(Mat4(1), tr.position()) * glm::mat4_cast(tr.rotation());
    out.add_heightfield(field, to_world);
}

void add_collider(NavGeometry& out, const Collider& c, int area) {
    if (c.is_trigger() || !c.enabled() || !c.object().active_in_hierarchy() || c.attached_rigidbody()) {
        return;  // only what stands still shapes the mesh
    }
    const Mat4 to_world = c.transform().local_to_world();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        out.add_box(box->center(), box->size(), area, to_world);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
        out.add_triangles(mesh->vertices(), mesh->triangles(), area, to_world);
    } else if (const auto* terrain = dynamic_cast<const TerrainCollider*>(&c)) {
        add_terrain(out, *terrain, area);
    }
}

}  // namespace

NavGeometry nav_geometry_from_colliders(const GameObject& root, int area) {
    NavGeometry out;
    for (const Collider* c : root.get_components_in_children<Collider>()) {
        add_collider(out, *c, area);
    }
    return out;
}

}  // namespace engine
