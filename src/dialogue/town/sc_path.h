// The walking graph of a town's streets: the holder on "Paths" and the markers that
// register its nodes and target areas as the scene starts.
#pragma once

#include <vector>

#include "data/records_battle.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

/// Holds the graph. The lists come filled with the scene (recorded by the authoring
/// tools) or are filled by the markers; either way they hold still afterwards.
class sc_path : public engine::Component {
public:
    std::vector<ClassPathPoint> path;
    std::vector<ClassTarget> target;

    /// Drops every neighbour that is no position of `path` (one log line per node),
    /// so no walker ever heads for a removed node. Returns the number dropped.
    int DropStrayLinks();
    /// The node at `index`, or nullptr when the index lies outside the list.
    const ClassPathPoint* At(int index) const;

    void on_start() override;

    template <class V>
    void fields(V& v) {
        v("path", path)("target", target);
    }
};

/// A node marker: registers its record at start, links its neighbours 0.001 s later.
class sc_path_point : public engine::Component {
public:
    float radius = 1;
    bool tunnel = false;
    bool normal = false;
    bool stop = false;
    int man = 0;
    std::vector<engine::Handle<engine::GameObject>> near_point;  // neighbour markers
    ClassPathPoint path;  // the record registered; its `create` comes from the scene
    engine::Handle<sc_path> script_path;

    void on_start() override;
    /// Links the record to its neighbours' records once every marker has registered.
    void FindNearPoint();
    /// True once this marker's record sits in the holder's list.
    bool Registered() const { return registered_; }

    template <class V>
    void fields(V& v) {
        v("radius", radius)("tunnel", tunnel)("normal", normal)("stop", stop)("man", man);
        v("near_point", near_point)("path", path)("script_path", script_path);
    }
    static void methods(engine::Methods<sc_path_point>& m) {
        m.add("FindNearPoint", &sc_path_point::FindNearPoint);
    }

private:
    bool registered_ = false;
};

/// A target-area marker: registers its area 0.001 s after start and binds the nodes
/// inside its binding rectangle 0.001 s after that.
class sc_target : public engine::Component {
public:
    engine::Vec2 size{0, 0};        // half extents of the area, x and z
    engine::Vec2 size_point{0, 0};  // half extents of the binding rectangle, x and z
    engine::Vec3 point_position{0, 0, 0};  // binding centre, from the marker
    ClassTarget target;
    engine::Handle<sc_path> script_path;

    void on_start() override;
    void RecPar();
    void FindNearPoint();

    template <class V>
    void fields(V& v) {
        v("size", size)("size_point", size_point)("point_position", point_position)("target", target);
        v("script_path", script_path);
    }
    static void methods(engine::Methods<sc_target>& m) {
        m.add("RecPar", &sc_target::RecPar);
        m.add("FindNearPoint", &sc_target::FindNearPoint);
    }

private:
    bool registered_ = false;
};

/// A spot marker inside a target area; the editor draws it, the game reads nothing.
class sc_target_point : public engine::Component {
public:
    float radius = 1;

    template <class V>
    void fields(V& v) {
        v("radius", radius);
    }
};
