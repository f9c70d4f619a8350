// A map marker at a fixed height over its target.
#include "campaign/sc_mp_object.h"

#include "engine/engine.h"

ENGINE_COMPONENT(sc_mp_object);

void sc_mp_object::on_update() {
    engine::GameObject* followed = target.get();
    if (!followed) {
        return;
    }
    if (set_position) {
        const engine::Vec3 p = followed->transform().position();
        transform().set_position({p.x, height, p.z});
    }
    if (set_rotation) {
        transform().set_rotation(engine::euler(0, followed->transform().euler_angles().y + angle, 0));
    }
}
