/*
 * Each GUI pass gathers lines and wire spheres from the scene's tools into a new list, projects
 * them through the main camera and paints them as rows of small squares. Collect only records;
 * on_gui does the projecting and painting. Spheres are cut into short lines first, so both shapes
 * go through the same visibility and length tests. Nothing is kept from one pass to the next.
 */
#include "tools/gizmos.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/platform_services.h"
#include "tools/dev_scripts.h"
#include "tools/path_creator.h"
#include "tools/plane_editor.h"

ENGINE_COMPONENT(sc_gizmo_view);

namespace {

constexpr int kCircleSegments = 24;
// A line longer than this on screen is cut: a point behind the camera would
// otherwise stretch it across the whole view.
constexpr float kMaxScreenLine = 4000;

template <class T>
void Add(engine::Engine& e, Gizmos& g) {
    for (T* t : e.find_objects_of_type<T>()) {
        t->OnDrawGizmos(g);
    }
}

}  // namespace

Gizmos sc_gizmo_view::Collect(engine::Engine& e) {
    Gizmos g;
    Add<PathCreator>(e, g);
    Add<PlaneEditor>(e, g);
    Add<sc_test>(e, g);
    Add<sc_test_point>(e, g);
    return g;
}

void sc_gizmo_view::on_gui() {
    const engine::Camera* camera = engine::Camera::main(engine());
    if (!draw || !camera) {
        return;
    }
    const Gizmos g = Collect(engine());
    engine::Gui& gui = engine().service<engine::Gui>();
    const float h = engine().service<engine::Platform>().screen_size().y;
    // The floor of one pixel keeps the division by `side` below defined: a `dot` of 0 or less is
    // drawn as 1.
    const float side = std::max(dot, 1.0f);
    const auto segment = [&](engine::Vec3 a, engine::Vec3 b, engine::Color c) {
        const engine::Vec3 sa = camera->world_to_screen_point(a), sb = camera->world_to_screen_point(b);
        if (sa.z <= 0 || sb.z <= 0) {
            return;  // behind the camera
        }
        // Screen points count y from the bottom, the GUI from the top.
        const engine::Vec2 pa{sa.x, h - sa.y}, pb{sb.x, h - sb.y};
        const float length = glm::distance(pa, pb);
        if (length > kMaxScreenLine) {
            return;
        }
        gui.set_color(c);
        // A 100-pixel line with side 2 takes 50 steps and so 51 squares, both ends included. The
        // minimum of one step keeps the divisor in the loop from being 0 when the ends nearly
        // coincide.
        const int steps = std::max(1, static_cast<int>(length / side));
        for (int i = 0; i <= steps; ++i) {
            const engine::Vec2 p = pa + (pb - pa) * (static_cast<float>(i) / static_cast<float>(steps));
            gui.draw_texture({p.x - side / 2, p.y - side / 2, side, side}, engine::Texture{});
        }
    };
    for (const Gizmos::Line& l : g.lines) {
        segment(l.from, l.to, l.color);
    }
    // A wire sphere: a circle in each of the three planes through its centre.
    for (const Gizmos::Sphere& s : g.spheres) {
        for (int axis = 0; axis < 3; ++axis) {
            engine::Vec3 last{};
            // The count includes 24, where the angle is a full turn, so the last segment closes
            // the circle. Pass 0 only sets `last`.
            for (int k = 0; k <= kCircleSegments; ++k) {
                const float a = 2 * 3.14159265f * static_cast<float>(k) / kCircleSegments;
                const float u = std::cos(a) * s.radius, v = std::sin(a) * s.radius;
                const engine::Vec3 off = axis == 0 ? engine::Vec3(0, u, v)
                                                   : axis == 1 ? engine::Vec3(u, 0, v) : engine::Vec3(u, v, 0);
                const engine::Vec3 p = s.centre + off;
                if (k > 0) {
                    segment(last, p, s.color);
                }
                last = p;
            }
        }
    }
    gui.set_color(engine::Color::white());
}
