// Gizmos of the authoring tools: coloured lines and wire spheres in the world that
// show what a tool works on (the walking graph's points and links, the plane's
// sample points, the launcher's ruler). Tools record them into a list; with no scene
// editor the developer scene's gizmo view draws the list over the 3D view.
#pragma once

#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "engine/scene.h"

/// One frame's gizmos, drawn in the colour current when each was added.
class Gizmos {
public:
    struct Line {
        engine::Vec3 from, to;
        engine::Color color;
    };
    struct Sphere {
        engine::Vec3 centre;
        float radius = 0;
        engine::Color color;
    };

    engine::Color color = engine::Color::white();
    std::vector<Line> lines;
    std::vector<Sphere> spheres;

    void DrawLine(engine::Vec3 from, engine::Vec3 to) { lines.push_back({from, to, color}); }
    void DrawWireSphere(engine::Vec3 centre, float radius) { spheres.push_back({centre, radius, color}); }
};

/// Draws the gizmos of every tool in the scene over the main camera's view, as the
/// scene view of an editor would. Meant for the developer scene.
class sc_gizmo_view : public engine::Component {
public:
    bool draw = true;
    float dot = 2;  // side of the squares the lines are drawn with, in pixels

    /// The gizmos of every active tool of the scene, in object order.
    static Gizmos Collect(engine::Engine& e);
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("draw", draw)("dot", dot);
    }
};
