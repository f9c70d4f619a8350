// The door trigger of town interiors: what touches it, forgotten when it leaves or
// a second after the last contact.
#include "battle/scene/scene_scripts.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"

ENGINE_COMPONENT(sc_door_trigger);

namespace {

constexpr float kDoorForget = 1;  // seconds after the last contact

}  // namespace

void sc_door_trigger::on_trigger_enter(engine::Collider& other) {
    on_trigger_stay(other);
}

void sc_door_trigger::on_trigger_stay(engine::Collider& other) {
    hit_object = other.object().handle();
    hit_timer = 0;
}

void sc_door_trigger::on_trigger_exit(engine::Collider&) {
    hit_object.reset();
}

void sc_door_trigger::on_update() {
    if (!hit_object) {
        return;
    }
    hit_timer += engine().time().delta_time;
    if (hit_timer > kDoorForget) {
        hit_object.reset();
        hit_timer = 0;
    }
}
