// Destructible battle objects: the shared hit rule and removal over the network.
#include "battle/siege/sc_unit.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/physics.h"

// Removal goes to the object's owner when a network view is linked, and otherwise happens at once
// on this device.
ENGINE_COMPONENT(sc_unit);

void sc_unit::Damage(float, engine::Vec3, int, sc_man*) {}

void sc_unit::DestroyObject() {
    if (engine::NetView* view = net_view.get()) {
        view->rpc("DestroyObjectNet", engine::NetTarget::Owner);
        // Going on to the local destroy would bypass the owner, who runs DestroyObjectNet.
        return;
    }
    engine().destroy(&object());
}

void sc_unit::DestroyObjectNet() {
    engine::NetClient& net = engine().service<engine::NetClient>();
    if (!net.destroy(&object())) {
        engine::log("sc_unit: " + object().name() + " could not be removed over the network");
    }
}
