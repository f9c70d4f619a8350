/*
 * Builds a graph of points held as child objects and flattens it into index-linked records.
 * UpdateScene refreshes `mouse_position` and `near_point`, and Create then acts on them, so a new
 * point lands where the last update saw the pointer. `create_new`, `find_near_point` and
 * `end_point` form the chain state that decides whether Create starts, extends, closes or resumes
 * a chain. Links are object handles stored at both ends, which is why deleting the last point is
 * followed by a sweep over the others. RecPathes finally turns handles into record indices.
 */
#include "tools/path_creator.h"

#include <algorithm>
#include <string>

#include "dialogue/town/sc_path.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/platform_services.h"
#include "tools/gizmos.h"

ENGINE_COMPONENT(pc_point);
ENGINE_COMPONENT(PathCreator);

namespace {

// The comparison is strict, so a point exactly this far away is not picked.
constexpr float kSnapReach = 1000;
constexpr float kRise = 0.00001f;
constexpr float kRiseLimit = 0.001f;

// The common test for a usable point: null, an object awaiting destruction and one without the
// component all give null. Create, AddPoint and RecPathes rely on it to treat stale handles as
// unset.
pc_point* PointOf(engine::GameObject* o) {
    return o && !o->pending_destroy() ? o->get_component<pc_point>() : nullptr;
}

void RemoveFirst(std::vector<engine::Handle<engine::GameObject>>& list, const engine::GameObject* o) {
    const auto it = std::find_if(list.begin(), list.end(), [o](const auto& h) { return h.get() == o; });
    if (it != list.end()) {
        list.erase(it);
    }
}

}  // namespace

engine::Vec3 PathCreator::TerrainPosition() const {
    const engine::Camera* camera = view_camera.get();
    if (!camera) {
        return {0, 0, 0};
    }
    const float screen_h = engine().service<engine::Platform>().screen_size().y;
    // The pointer's y grows downward while the ray call gets y measured from the bottom. On a
    // screen 800 high, a pointer y of 100 becomes 800 - 125 = 675.
    const engine::Ray ray = camera->screen_point_to_ray({view_pointer.x, screen_h - (view_pointer.y + 25)});
    // No length limit: the query's own reach is the longest there is.
    const auto hit = engine().service<engine::PhysicsWorld>().raycast(ray.origin, ray.direction, 1e9f);
    return hit ? hit->point : engine::Vec3(0, 0, 0);
}

void PathCreator::UpdateScene() {
    engine::Transform& t = transform();
    t.set_euler_angles({0, 0, 0});
    engine::Vec3 local = t.local_position();
    local.y += kRise;
    // The height creeps up by 0.00001 per call and returns to the origin once it passes 0.001,
    // roughly every hundred calls.
    t.set_local_position(local.y > kRiseLimit ? engine::Vec3(0, 0, 0) : local);
    mouse_position = TerrainPosition();
    if (!find_near_point) {
        return;
    }
    engine::GameObject* best = nullptr;
    float best_d = kSnapReach;
    for (engine::GameObject* c : object().children()) {
        // The chain's own end is skipped, since it would otherwise be the nearest candidate right
        // after being placed and the chain would close onto itself.
        if (!PointOf(c) || c == end_point.get()) {
            continue;
        }
        const float d = glm::distance(c->transform().position(), mouse_position);
        if (d < best_d) {
            best_d = d;
            best = c;
        }
    }
    if (best) {
        near_point = engine::handle_of(best);
    }
}

engine::GameObject* PathCreator::NewPoint() {
    // The name uses the child count before the object is added, so the first point is `point_0`.
    engine::GameObject& o = engine().create_object("point_" + std::to_string(object().child_count()), &object());
    o.transform().set_position(mouse_position);
    pc_point& p = o.add_component<pc_point>();
    p.radius = point_radius;
    p.create = create_point;
    return &o;
}

// Example with snapping off and `create_new` set: the first call places A, the second places B
// linked to A, the third C linked to B. With snapping on and A nearest, the next call links A to
// C, places nothing and sets `create_new` again.
void PathCreator::Create() {
    const bool near_set = PointOf(near_point.get()) != nullptr;
    const bool end_set = PointOf(end_point.get()) != nullptr;
    if (!create_new) {
        if (find_near_point && near_set && end_set) {
            AddPoint(near_point.get(), end_point.get());
            create_new = true;
            find_near_point = false;
            return;
        }
        engine::GameObject* made = NewPoint();
        // If the old end has been deleted, AddPoint does nothing and the new point simply becomes
        // the end of an unlinked chain.
        AddPoint(end_point.get(), made);
        end_point = engine::handle_of(made);
        return;
    }
    // Resuming only makes the existing point the end; the next call attaches to it.
    if (find_near_point && near_set) {
        end_point = near_point;
        create_new = false;
        return;
    }
    end_point = engine::handle_of(NewPoint());
    create_new = false;
}

void PathCreator::AddPoint(engine::GameObject* _point1, engine::GameObject* _point2) {
    pc_point* a = PointOf(_point1);
    pc_point* b = PointOf(_point2);
    if (!a || !b) {
        return;
    }
    // Removing any earlier link first keeps a repeated call from storing the neighbour twice; the
    // link just moves to the back of both lists.
    RemoveFirst(a->point, _point2);
    RemoveFirst(b->point, _point1);
    a->point.push_back(engine::handle_of(_point2));
    b->point.push_back(engine::handle_of(_point1));
}

void PathCreator::ClearPoint(engine::GameObject* _point) {
    pc_point* p = PointOf(_point);
    if (!p) {
        return;
    }
    std::erase_if(p->point, [](const auto& h) { return !PointOf(h.get()); });
}

void PathCreator::ClearEnd() {
    if (object().child_count() == 0) {
        return;
    }
    // Must precede the sweep, because ClearPoint drops only links whose target no longer passes
    // PointOf.
    engine().destroy_immediate(object().child(object().child_count() - 1));
    // Links are held on both sides: every neighbour of the deleted point, not only
    // the new last one, must forget it.
    for (engine::GameObject* c : object().children()) {
        ClearPoint(c);
    }
}

void PathCreator::Clear() {
    // The loop runs over its own copy, as destroying a child changes the holder's list.
    const std::vector<engine::GameObject*> children = object().children();
    for (engine::GameObject* c : children) {
        engine().destroy_immediate(c);
    }
}

bool PathCreator::RecPathes() {
    engine::GameObject* holder = engine().find("Paths").get();
    sc_path* graph = holder ? holder->get_component<sc_path>() : nullptr;
    if (!graph) {
        return false;
    }
    // Cleared only after the graph has been found; recording again replaces the old records
    // instead of adding to them.
    graph->path.clear();
    // A record's index is its place in the list, so a child without a point (left
    // out) shifts the later ones; links name records, not child positions.
    std::vector<std::pair<pc_point*, std::size_t>> recorded;
    for (engine::GameObject* c : object().children()) {
        pc_point* p = PointOf(c);
        if (!p) {
            continue;
        }
        ClassPathPoint r;
        r.index = static_cast<int>(graph->path.size());
        // Written back to the point so that the second pass can translate a link into a record
        // number. With a plain child between two points, the points get 0 and 1.
        p->index = r.index;
        r._position = c->transform().position();
        r._rotation = c->transform().euler_angles();
        r.radius = p->radius;
        r.stop = p->stop;
        r.tunnel = p->tunnel;
        r.create = p->create;
        recorded.emplace_back(p, graph->path.size());
        graph->path.push_back(std::move(r));
    }
    // A separate pass is needed because a link may lead to a later child, whose index is not yet
    // assigned during the first.
    for (const auto& [p, k] : recorded) {
        for (const auto& n : p->point) {
            if (const pc_point* other = PointOf(n.get())) {
                graph->path[k].near_point.push_back(other->index);
            }
        }
    }
    return true;
}

void PathCreator::OnDrawGizmos(Gizmos& g) const {
    const float r = point_radius;
    const engine::Vec3 m = mouse_position;
    if (create) {
        const struct {
            engine::Vec3 axis;
            engine::Color color;
        } cross[] = {{{0, 1, 0}, engine::Color::green()}, {{1, 0, 0}, engine::Color::red()},
                     {{0, 0, 1}, engine::Color::blue()}};
        for (const auto& c : cross) {
            g.color = c.color;
            g.DrawLine(m - c.axis * r, m + c.axis * r);
        }
    }
    // A point that may make townspeople and is no stop sets no colour of its own: it
    // keeps the one of the point before it.
    g.color = engine::Color::black();
    for (engine::GameObject* c : object().children()) {
        const engine::Vec3 at = c->transform().position();
        const pc_point* p = PointOf(c);
        if (!p) {
            g.DrawWireSphere(at, 2);
            continue;
        }
        // `stop` takes precedence: a stop is yellow whatever its `create` flag says.
        if (p->stop) {
            g.color = engine::Color::yellow();
        } else if (!p->create) {
            g.color = engine::Color::black();
        }
        for (const auto& n : p->point) {
            if (const engine::GameObject* o = n.get(); o && !o->pending_destroy()) {
                g.DrawLine(at, o->transform().position());
            }
        }
        g.DrawWireSphere(at, p->radius);
    }
    g.color = engine::Color::red();
    if (const engine::GameObject* near = near_point.get(); near && find_near_point) {
        g.DrawWireSphere(near->transform().position(), 5);
    }
    // Drawn only while a chain is open, previewing the link that placing a point would add; it
    // uses the red set above.
    if (const engine::GameObject* end = end_point.get(); end && !create_new) {
        g.DrawLine(m, end->transform().position());
    }
}
