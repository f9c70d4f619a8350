// A catapult stone from the battle's projectile pool.
#pragma once

#include "engine/handle.h"
#include "engine/scene.h"

namespace engine {
class Collider;
}

class sc_game;
class sc_man;

class sc_stone : public engine::Component {
public:
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_man> killer;
    engine::Handle<engine::Collider> collision;
    bool fake = false;  // a harmless copy for the other players' screens
    int damage = 0;
    int team = 0;
    float deactivate_timer = 0;

    /// Sends the stone back to its pool after `deactivate_timer` and stills it.
    void Activate();

    template <class V>
    void fields(V& v) {
        v("script_game", script_game)("collision", collision)("fake", fake)("damage", damage)("team", team);
        v("deactivate_timer", deactivate_timer);
    }
};
