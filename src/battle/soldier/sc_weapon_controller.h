// The trigger on a soldier's melee weapon that collects what the blade touches.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/scene.h"

namespace engine {
class Collider;
}

class sc_man;

class sc_weapon_controller : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> hit_objects;  // each toucher once; the soldier clears it
    engine::Handle<engine::GameObject> hit_point;                 // where blows land
    engine::Handle<engine::Collider> collision;
    engine::Handle<sc_man> script_man;

    // Every physics step, for each collider inside the trigger (its first step too).
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_stay(engine::Collider& other) override;

    template <class V>
    void fields(V& v) {
        v("hit_point", hit_point)("collision", collision);
    }
};
