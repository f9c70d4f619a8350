// The computer crew's commander of a ballista: drives to its target, shoots only
// at soldiers once the bow's shot point has turned onto them.
#pragma once

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class sc_siege;

class sc_balista : public engine::Component {
public:
    engine::Handle<sc_siege> script_siege;
    float target_distance = 0;
    float enemy_distance = 0;
    engine::Vec3 target_angle{0, 0, 0};
    engine::Vec3 enemy_angle{0, 0, 0};

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_siege", script_siege);
    }
};
