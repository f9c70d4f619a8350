// Waypoints and target areas register with the controller as the map scene starts.
#include "campaign/sc_global_point.h"

#include <string>

#include "campaign/sc_global_game.h"
#include "campaign/sc_global_place.h"
#include "engine/engine.h"
#include "engine/log.h"

// Fills the controller's lists of waypoints and target areas from components placed in the scene.
// A waypoint appends its record in its start call and takes the list position as its index. Links
// between waypoints are stored as those indices, so they are made in a second, delayed pass. A
// target area does all its work in one delayed call.
ENGINE_COMPONENT(sc_global_point);
ENGINE_COMPONENT(sc_global_place);

namespace {

// Keeps a reference that is already bound and otherwise caches the one it finds. The result is
// null, after a log entry, when the object or its component is absent, so callers must test it.
sc_global_game* FindGame(engine::Engine& e, engine::Handle<sc_global_game>& ref, const char* who) {
    if (!ref) {
        if (engine::GameObject* o = e.find("GlobalGame").get()) {
            ref = engine::handle_of(o->get_component<sc_global_game>());
        }
    }
    if (!ref) {
        engine::log(std::string(who) + ": no campaign controller on GlobalGame");
    }
    return ref.get();
}

}  // namespace

void sc_global_point::on_start() {
    sc_global_game* game = FindGame(engine(), script_path, "sc_global_point");
    if (!game) {
        return;
    }
    // The size before the push is the slot the record will take: with three waypoints registered,
    // the new one gets index 3.
    path.index = static_cast<int>(game->path.size());
    path._position = object().transform().position();
    path._rotation = object().transform().euler_angles();
    path.radius = radius;
    path.tunnel = tunnel;
    path.normal = normal;
    path.stop = stop;
    game->path.push_back(path);
    // The neighbours' indices exist only once every waypoint has started.
    invoke("FindNearPoint", 0.001f);
}

void sc_global_point::FindNearPoint() {
    sc_global_game* game = script_path.get();
    if (!game || path.index < 0 || static_cast<std::size_t>(path.index) >= game->path.size()) {
        return;
    }
    ClassPathPoint& registered = game->path[static_cast<std::size_t>(path.index)];
    for (const auto& near : near_point) {
        engine::GameObject* o = near.get();
        const sc_global_point* other = o ? o->get_component<sc_global_point>() : nullptr;
        if (!other) {
            engine::log("sc_global_point.FindNearPoint: a neighbour of point " + std::to_string(path.index) +
                        " is no waypoint");
            continue;
        }
        // Only this point's record gains the link, so a two-way road needs both ends to list each
        // other.
        registered.near_point.push_back(other->path.index);
    }
    path.near_point = registered.near_point;
}

void sc_global_place::on_start() {
    invoke("RecPar", 0.001f);
}

void sc_global_place::RecPar() {
    sc_global_game* game = FindGame(engine(), script_path, "sc_global_place");
    if (!game) {
        return;
    }
    target.index = static_cast<int>(game->target.size());
    target._position = object().transform().position();
    target.size = size;
    game->target.push_back(target);
}
