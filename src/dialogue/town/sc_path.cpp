// Registration of the town's walking graph.
#include "dialogue/town/sc_path.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"

// Fills one holder's `path` and `target` lists so that a record's index equals its position. Node
// markers append themselves as they start and link to one another 0.001 s later; target areas
// append themselves at 0.001 s and stamp their index on the nodes they cover at 0.002 s. The
// delays carry the order: links need the other nodes' indices, and binding needs both the nodes
// and the area's own index. Links and bindings are written to the holder's records, not just to
// the markers.
ENGINE_COMPONENT(sc_path);
ENGINE_COMPONENT(sc_path_point);
ENGINE_COMPONENT(sc_target);
ENGINE_COMPONENT(sc_target_point);

namespace {

// The handle found is kept in `ref`, so a marker already wired to a holder skips the search.
// Returns nullptr, after one log line, when there is no graph to register with.
sc_path* FindPath(engine::Engine& e, engine::Handle<sc_path>& ref, const char* who) {
    if (!ref) {
        if (engine::GameObject* o = e.find("Paths").get()) {
            ref = engine::handle_of(o->get_component<sc_path>());
        }
    }
    if (!ref) {
        engine::log_once(std::string(who) + ": no walking graph on \"Paths\"");
    }
    return ref.get();
}

}  // namespace

// The pointer leads into `path` itself, so it holds only until another node is appended.
const ClassPathPoint* sc_path::At(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= path.size()) {
        return nullptr;
    }
    return &path[static_cast<std::size_t>(index)];
}

int sc_path::DropStrayLinks() {
    int dropped = 0;
    for (ClassPathPoint& p : path) {
        const std::size_t before = p.near_point.size();
        std::erase_if(p.near_point, [this](int n) { return At(n) == nullptr; });
        const int gone = static_cast<int>(before - p.near_point.size());
        if (gone > 0) {
            engine::log("sc_path: node " + std::to_string(p.index) + " dropped " + std::to_string(gone) +
                        " link(s) to no node");
            dropped += gone;
        }
    }
    return dropped;
}

void sc_path::on_start() {
    // Recorded lists are scene data: the positions must be the indices and the links
    // must point at nodes.
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Renumbered before DropStrayLinks, whose log lines name a node by this index.
        path[i].index = static_cast<int>(i);
        if (path[i].radius < 0) {
            path[i].radius = 0;
        }
    }
    for (std::size_t i = 0; i < target.size(); ++i) {
        target[i].index = static_cast<int>(i);
    }
    DropStrayLinks();
}

void sc_path_point::on_start() {
    sc_path* holder = FindPath(engine(), script_path, "sc_path_point");
    if (!holder) {
        return;
    }
    // Taken before the push_back, so it is the position the record is about to get: with 4 nodes
    // in the list this one becomes 4.
    path.index = static_cast<int>(holder->path.size());
    path._position = object().transform().position();
    path._rotation = object().transform().euler_angles();
    path.radius = radius < 0 ? 0 : radius;
    path.tunnel = tunnel;
    path.normal = normal;
    path.stop = stop;
    path.man = man;
    path.near_point.clear();
    holder->path.push_back(path);
    registered_ = true;
    // The neighbours' indices exist only once every marker has started.
    invoke("FindNearPoint", 0.001f);
}

void sc_path_point::FindNearPoint() {
    sc_path* holder = script_path.get();
    if (!holder || !registered_ || !holder->At(path.index)) {
        return;
    }
    // The reference stays valid through the loop because nothing is appended to the holder's list
    // here.
    ClassPathPoint& registered = holder->path[static_cast<std::size_t>(path.index)];
    int stray = 0;
    for (const auto& near : near_point) {
        engine::GameObject* o = near.get();
        const sc_path_point* other = o ? o->get_component<sc_path_point>() : nullptr;
        // A removed or never-started marker has no node: walking to it would leave the graph.
        if (!other || !other->Registered() || other->script_path.get() != holder || !holder->At(other->path.index)) {
            ++stray;
            continue;
        }
        registered.near_point.push_back(other->path.index);
    }
    if (stray > 0) {
        engine::log("sc_path_point: node " + std::to_string(path.index) + " dropped " + std::to_string(stray) +
                    " link(s) to no node");
    }
    path.near_point = registered.near_point;
}

void sc_target::on_start() {
    invoke("RecPar", 0.001f);
    invoke("FindNearPoint", 0.002f);
}

void sc_target::RecPar() {
    sc_path* holder = FindPath(engine(), script_path, "sc_target");
    if (!holder) {
        return;
    }
    // FindNearPoint stamps this index on nodes, so RecPar has to run first; `registered_` guards
    // against the reverse.
    target.index = static_cast<int>(holder->target.size());
    target._position = object().transform().position();
    target.size = size;
    holder->target.push_back(target);
    registered_ = true;
}

void sc_target::FindNearPoint() {
    sc_path* holder = script_path.get();
    if (!holder || !registered_) {
        return;
    }
    const engine::Vec3 centre = object().transform().position() + point_position;
    for (ClassPathPoint& p : holder->path) {
        // Strictly inside: a node on the rectangle's edge stays unbound.
        const bool inside_x = p._position.x > centre.x - size_point.x && p._position.x < centre.x + size_point.x;
        const bool inside_z = p._position.z > centre.z - size_point.y && p._position.z < centre.z + size_point.y;
        // Only x and z count, and size_point.y reaches along z. With centre.x 10 and size_point.x
        // 2 a node at x 8.5 is inside, one at 8 or 12 is not. Where rectangles overlap, the area
        // handled last keeps the node.
        if (inside_x && inside_z) {
            p.target = target.index;
        }
    }
}
