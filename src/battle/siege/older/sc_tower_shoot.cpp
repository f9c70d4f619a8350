// The thrower model's animation relay.
#include "battle/siege/older/sc_tower_shoot.h"

#include "battle/siege/older/sc_catapult_old.h"
#include "battle/siege/older/sc_tower_old.h"
#include "engine/fields.h"

// Passes the animation's events on to the linked thrower; each handle is tested on its own, so an
// empty one is skipped and a relay linked to both releases both.
ENGINE_COMPONENT(sc_tower_shoot);

void sc_tower_shoot::Shoot() {
    if (sc_tower_old* t = script_tower.get()) {
        t->Shoot();
    }
    if (sc_catapult_old* c = script_catapult.get()) {
        c->Shoot();
    }
    if (engine::GameObject* b = bullet.get()) {
        b->set_active(false);
    }
}

void sc_tower_shoot::ShootFalse() {
    if (engine::GameObject* b = bullet.get()) {
        b->set_active(true);
    }
}
