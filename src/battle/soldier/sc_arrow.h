// An arrow from the battle's projectile pool.
#pragma once

#include "engine/handle.h"
#include "engine/scene.h"

class sc_game;
class sc_man;

class sc_arrow : public engine::Component {
public:
    float power = 0;
    float speed = 0;
    bool fake = false;  // a harmless copy
    engine::Handle<sc_man> script_man;
    engine::Handle<sc_game> script_game;

    void SetVelocity();

    template <class V>
    void fields(V& v) {
        v("speed", speed);
    }
};
