/*
 * Grants the aids only while a DeveloperSwitch service is on and no NetClient reports a room.
 */
#include "engine/developer.h"

#include "engine/net.h"

namespace engine {

bool developer_aids(Engine& engine) {
    const DeveloperSwitch* sw = engine.find_service<DeveloperSwitch>();
    if (!sw || !sw->on()) {
        return false;
    }
    const NetClient* net = engine.find_service<NetClient>();
    return !net || !net->in_room();
}

}  // namespace engine
