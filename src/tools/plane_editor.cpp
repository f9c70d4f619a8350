/*
 * Samples the ground under a flat grid of points and pulls nearby mesh vertices down onto it.
 * RecPoints fills `points` in world space, DeformMesh casts a ray from each and edits the vertices
 * in the holder's local space, and Flatten levels the result. RecPoints has to run first, and
 * again after the holder or the grid settings change, since the points do not follow by
 * themselves.
 */
#include "tools/plane_editor.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "tools/gizmos.h"

ENGINE_COMPONENT(PlaneEditor);

namespace {

constexpr float kGroundReach = 1000;

engine::Vec3 Apply(const engine::Mat4& m, engine::Vec3 p) {
    return engine::Vec3(m * engine::Vec4(p, 1.0f));
}

}  // namespace

void PlaneEditor::RecPoints() {
    points.clear();
    if (width_count == 0 || height_count == 0) {
        // A step of width / 0 would put every point at infinity.
        engine::log("PlaneEditor: width_count " + std::to_string(width_count) + " and height_count " +
                    std::to_string(height_count) + " must both be at least 1; no points");
        return;
    }
    if (width_count < 0 || height_count < 0) {
        return;
    }
    // The counts are cells, not points: width 2 with a count of 2 gives steps of 1 and three
    // points along x.
    const float sx = width / static_cast<float>(width_count);
    const float sz = height / static_cast<float>(height_count);
    // The grid starts at this corner and takes only the holder's position, not its rotation or
    // scale.
    const engine::Vec3 origin = transform().position() + pos;
    points.reserve(static_cast<std::size_t>(width_count + 1) * (height_count + 1));
    for (int i = 0; i <= width_count; ++i) {
        for (int j = 0; j <= height_count; ++j) {
            points.push_back(origin + engine::Vec3(sx * i, 0, sz * j));
        }
    }
}

engine::MeshRef PlaneEditor::ShownMesh() const {
    const engine::MeshRenderer* r = object().get_component<engine::MeshRenderer>();
    return r ? r->mesh : nullptr;
}

void PlaneEditor::DeformMesh() {
    engine::MeshRenderer* r = object().get_component<engine::MeshRenderer>();
    if (!r || !r->mesh) {
        return;
    }
    const engine::Mat4 m = transform().world_to_local();
    std::vector<engine::Vec3> vertices = r->mesh->positions;
    engine::PhysicsWorld& physics = engine().service<engine::PhysicsWorld>();
    const float reach2 = point_radius * point_radius;
    for (const engine::Vec3& p : points) {
        // The points are in world space and the vertices in local space, so the point is converted
        // before distances are measured.
        const engine::Vec3 local = Apply(m, p);
        const std::optional<engine::RaycastHit> hit = physics.raycast(p, {0, -1, 0}, kGroundReach);
        if (!hit) {
            continue;
        }
        const engine::Vec3 ground = Apply(m, hit->point);
        for (engine::Vec3& v : vertices) {
            const engine::Vec3 d = v - local;
            if (glm::dot(d, d) <= reach2) {
                // The vertex takes the hit's whole position, x and z included, and later points
                // test it where it now lies.
                v = ground;
            }
        }
    }
    // A mesh may be shared by other renderers, so edits go to a private copy. It is made anew if
    // the renderer has since been given another mesh.
    if (!own_mesh_ || r->mesh != own_mesh_) {
        own_mesh_ = std::make_shared<engine::Mesh>(*r->mesh);
        r->mesh = own_mesh_;
    }
    own_mesh_->positions = vertices;
    // The normals depend on the new positions, so they are worked out after the assignment.
    own_mesh_->recalculate_normals();
    own_mesh_->mark_changed();
    mesh_vertices = std::move(vertices);
}

void PlaneEditor::Flatten() {
    const engine::MeshRef mesh = ShownMesh();
    if (!mesh || mesh_vertices.empty()) {
        return;
    }
    const float y = Apply(transform().world_to_local(), transform().position()).y;
    for (engine::Vec3& v : mesh->positions) {
        v.y = y;
    }
    mesh->recalculate_normals();
    mesh->mark_changed();
    mesh_vertices = mesh->positions;
}

void PlaneEditor::OnDrawGizmos(Gizmos& g) const {
    if (!draw) {
        return;
    }
    g.color = engine::Color::red();
    for (const engine::Vec3& p : points) {
        g.DrawWireSphere(p, point_radius);
    }
}
