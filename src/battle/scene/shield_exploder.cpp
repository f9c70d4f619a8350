/*
 * Replaces a mesh by smaller copies of it and moves them itself. Explode makes the copies and
 * stores their velocity and spin in flying_; on_update then advances each entry until its age
 * reaches life, and removes the object and its entry in the same update.
 */
#include "battle/scene/shield_exploder.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/random.h"

ENGINE_COMPONENT(shield_exploder);

using engine::Vec3;

void shield_exploder::Explode(engine::GameObject& mesh, Vec3 direction) {
    engine::Engine& e = engine();
    engine::Random& random = e.random();
    const engine::Transform& t = mesh.transform();
    const Vec3 along = engine::normalized(direction);
    const int count = std::clamp(pieces, 0, 64);
    for (int i = 0; i < count; ++i) {
        // The offset is in the mesh's own space, so transform_point scales the spread with the
        // mesh.
        const Vec3 offset(random.range(-0.2f, 0.2f), random.range(-0.2f, 0.2f), random.range(-0.05f, 0.05f));
        engine::GameObject* piece = e.instantiate(mesh, t.transform_point(offset), t.rotation());
        if (!piece) {
            continue;
        }
        piece->set_tag("Untagged");
        piece->transform().set_local_scale(t.lossy_scale() * piece_scale);
        const Vec3 kick(random.range(-scatter, scatter), random.range(0.0f, scatter), random.range(-scatter, scatter));
        const Vec3 spin(random.range(-360.0f, 360.0f), random.range(-360.0f, 360.0f), random.range(-360.0f, 360.0f));
        flying_.push_back({piece->handle(), along * speed + kick, spin, 0});
    }
    e.destroy(&mesh);
}

void shield_exploder::on_update() {
    const float dt = engine().time().delta_time;
    for (Piece& p : flying_) {
        engine::GameObject* o = p.object.get();
        if (!o) {
            continue;
        }
        p.age += dt;
        // Gravity acts before the move: an upward speed of 2 becomes 2 - 9.81 = -7.81 after one
        // second.
        p.velocity.y -= 9.81f * dt;
        o->transform().set_position(o->transform().position() + p.velocity * dt);
        o->transform().rotate(p.spin * dt, engine::Transform::Space::World);
        if (p.age >= life) {
            engine().destroy(o);
            p.object = {};
        }
    }
    // Erasing waits for the loop to end, since it would invalidate the loop's iterators.
    std::erase_if(flying_, [](const Piece& p) { return !p.object; });
}
