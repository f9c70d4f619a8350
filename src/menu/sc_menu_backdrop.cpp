// The menu backdrop's movers.
#include "menu/sc_menu_backdrop.h"

#include <cmath>

#include "engine/engine.h"

// Each component reads a transform in on_update, changes one axis and writes it back; the three
// share no state and need no order among themselves.
ENGINE_COMPONENT(sc_menu_camera);
ENGINE_COMPONENT(sc_menu_camera2);
ENGINE_COMPONENT(sc_menu_location);

void sc_menu_camera::on_update() {
    engine::Transform& t = transform();
    engine::Vec3 p = t.position();
    p.z += speed * engine().time().delta_time;
    // Subtracting the length instead of setting zero keeps the overshoot: 200.3 becomes 0.3, so
    // the glide stays even across the jump.
    if (p.z >= kWrap) {
        p.z -= kWrap;
    }
    t.set_position(p);
}

void sc_menu_camera2::on_start() {
    start_angle = transform().local_euler_angles().y;
}

void sc_menu_camera2::on_update() {
    if (!animate) {
        return;
    }
    engine::Transform& t = transform();
    const engine::Vec3 e = t.local_euler_angles();
    // Worked out from total time and the starting angle, not added to the current one, so rounding
    // errors can't pile up.
    const float swing = std::sin(static_cast<float>(engine().time().time) * speed) * offset;
    t.set_local_euler_angles({e.x, start_angle + swing, e.z});
}

void sc_menu_location::on_update() {
    engine::Transform& t = transform();
    engine::Vec3 p = t.position();
    p.z -= speed * engine().time().delta_time;
    t.set_position(p);
    // Once past the line, not only on it: a long frame must not carry a piece past for good.
    if (engine::GameObject* g = ground.get()) {
        engine::Vec3 at = g->transform().position();
        // trunc cuts toward zero: -49.9 gives -49 and stays, -50.4 gives -50 and moves to -0.4.
        if (std::trunc(at.z) <= kRecycleZ) {
            at.z += kGroundLength;
            g->transform().set_position(at);
        }
    }
    for (const auto& handle : block) {
        if (engine::GameObject* b = handle.get(); b && std::trunc(b->transform().position().z) <= kRecycleZ) {
            b->transform().set_position({0, 0, kBlockRestartZ});
        }
    }
}
