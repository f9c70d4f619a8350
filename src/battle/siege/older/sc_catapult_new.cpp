// The harmless catapult's one operation.
#include "battle/siege/older/sc_catapult_new.h"

#include "engine/fields.h"
#include "engine/log.h"
#include "engine/physics.h"

// The damage amount becomes one log line; force, material and killer are dropped, and no health
// changes.
ENGINE_COMPONENT(sc_catapult_new);

void sc_catapult_new::Damage(float _damage, engine::Vec3, int, sc_man*) {
    engine::log("UnitDamage" + engine::float_text(_damage));
}
