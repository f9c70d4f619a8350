// A marker that follows a scene point across the map at a fixed height.
#pragma once

#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/scene.h"

class sc_mp_object : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;
    bool set_position = false;
    bool set_rotation = false;
    float angle = 0;  // degrees added to the target's yaw
    float height = 100;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("target", target)("set_position", set_position)("set_rotation", set_rotation)("angle", angle);
        v("height", height);
    }
};
