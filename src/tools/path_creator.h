// The walking-graph builder: an author lays the town's street graph out point by
// point on the ground under the pointer, chains the points, closes a chain onto an
// existing point, and records the whole graph into `sc_path.path` on "Paths". The
// points are the holder's children; nothing of this runs while the game plays.
#pragma once

#include <vector>

#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class Gizmos;

namespace engine {
class Camera;
}

/// A point of the graph: its neighbours (linked on both sides) and the properties
/// recorded with it.
class pc_point : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> point;
    int index = 0;
    float radius = 1;
    bool stop = false;
    bool tunnel = false;
    bool create = true;

    template <class V>
    void fields(V& v) {
        v("point", point)("index", index)("radius", radius)("stop", stop)("tunnel", tunnel)("create", create);
    }
};

class PathCreator : public engine::Component {
public:
    bool create = false;
    bool create_new = false;
    bool find_near_point = false;
    bool create_point = true;
    float point_radius = 1;
    engine::Vec3 mouse_position{0, 0, 0};
    engine::Handle<engine::GameObject> end_point;
    engine::Handle<engine::GameObject> near_point;

    // The view the author works in: the camera that renders it and the pointer in
    // GUI pixels (y down). The tool that drives the builder sets both.
    engine::Handle<engine::Camera> view_camera;
    engine::Vec2 view_pointer{0, 0};

    /// The ground point under the pointer; the origin without a camera or a hit.
    engine::Vec3 TerrainPosition() const;
    /// Keeps the holder unrotated at its parent's origin, refreshes the ground point
    /// under the pointer and, when snapping, the point nearest to it.
    void UpdateScene();
    /// Places a point, or links or resumes the chain, by the chain state.
    void Create();
    /// Links two points once, on both sides.
    void AddPoint(engine::GameObject* _point1, engine::GameObject* _point2);
    /// Drops the links of a point to deleted points.
    void ClearPoint(engine::GameObject* _point);
    /// Deletes the last point and every link to it.
    void ClearEnd();
    /// Deletes every point.
    void Clear();
    /// Records the graph into `sc_path.path` on "Paths"; false when there is none.
    bool RecPathes();
    /// The cursor cross, the points with their links and the snapping target.
    void OnDrawGizmos(Gizmos& g) const;

    template <class V>
    void fields(V& v) {
        v("create", create)("create_new", create_new)("find_near_point", find_near_point)("create_point",
                                                                                           create_point);
        v("point_radius", point_radius)("mouse_position", mouse_position)("end_point", end_point)("near_point",
                                                                                                  near_point);
    }

private:
    engine::GameObject* NewPoint();
};
