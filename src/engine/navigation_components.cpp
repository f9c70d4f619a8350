// The navigation components: scene build settings, static geometry sources, agents
// and obstacles. Each registers with the Navigation service while it is enabled.
#include "engine/log.h"
#include "engine/navigation.h"

namespace engine {

ENGINE_COMPONENT(NavMeshSettings);
ENGINE_COMPONENT(NavMeshSource);
ENGINE_COMPONENT(NavAgent);
ENGINE_COMPONENT(NavObstacle);

// Takes the geometry by value and moves it in. Once set, it outranks `shape` in world_geometry(),
// even if `shape` names a box, colliders or a file.
void NavMeshSource::set_geometry(NavGeometry geometry) {
    custom_ = std::move(geometry);
    // Only an enabled source is registered with the service, so a change to a disabled one leaves
    // the mesh unmarked.
    if (auto* nav = engine().find_service<Navigation>(); nav && active_and_enabled()) {
        nav->mark_dirty();
    }
}

NavGeometry NavMeshSource::world_geometry() const {
    NavGeometry out;
    const Mat4 to_world = transform().local_to_world();
    if (custom_) {
        out.append(*custom_, to_world);
    } else if (shape == "box") {
        out.add_box(center, size, area, to_world);
    } else if (shape == "colliders") {
        // `to_world` is not passed on: each collider is placed by its own transform, and this
        // object's would count twice.
        out = nav_geometry_from_colliders(object(), area);
    } else if (shape == "file") {
        FieldReport report;
        auto g = load_nav_geometry(engine().content_path(file), report, to_world);
        // Logged before the result is looked at, so what the report holds comes out whether or not
        // the load succeeds.
        report.log_all();
        if (g) {
            out = std::move(*g);
        } else {
            log("NavMeshSource on \"" + object().path() + "\": cannot read geometry file \"" + file + "\"");
        }
    } else {
        log("NavMeshSource on \"" + object().path() + "\": unknown shape \"" + shape + "\"");
    }
    // After a failed load or an unknown shape this is still empty: the source adds nothing and the
    // caller gets no error.
    return out;
}

void NavMeshSource::on_enable() {
    engine().service<Navigation>().add_source(*this);
}

void NavMeshSource::on_disable() {
    // The service may be absent here, and then there is no registration to undo; on_enable() asks
    // for it outright.
    if (auto* nav = engine().find_service<Navigation>()) {
        nav->remove_source(*this);
    }
}

bool NavAgent::set_destination(Vec3 target) {
    return engine().service<Navigation>().agent_destination(*this, target);
}

void NavAgent::reset_path() {
    engine().service<Navigation>().agent_reset(*this);
}

bool NavAgent::warp(Vec3 position) {
    return engine().service<Navigation>().agent_warp(*this, position);
}

void NavAgent::on_enable() {
    engine().service<Navigation>().add_agent(*this);
}

void NavAgent::on_disable() {
    if (auto* nav = engine().find_service<Navigation>()) {
        nav->remove_agent(*this);
    }
}

void NavObstacle::on_enable() {
    engine().service<Navigation>().add_obstacle(*this);
}

void NavObstacle::on_disable() {
    if (auto* nav = engine().find_service<Navigation>()) {
        nav->remove_obstacle(*this);
    }
}

}  // namespace engine
