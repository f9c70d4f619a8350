// The one developer switch: off unless the game was started with --developer, and
// read as off whenever the client is in an online room, so that no shortcut meant
// for the makers can touch other players' games. Every developer key asks here.
#pragma once

#include "engine/engine.h"

namespace engine {

class DeveloperSwitch : public Service {
public:
    explicit DeveloperSwitch(Engine&) {}
    void set_on(bool on) { on_ = on; }
    bool on() const { return on_; }

private:
    bool on_ = false;
};

/// True when the developer aids may act now: the switch is on and the client is in no room.
bool developer_aids(Engine& engine);

}  // namespace engine
