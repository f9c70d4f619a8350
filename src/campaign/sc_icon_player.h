// The player's icon on the strategic map window: hovers above the army it is given.
#pragma once

#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/scene.h"

class sc_icon_player : public engine::Component {
public:
    static constexpr float kHeight = 10;

    engine::Handle<engine::GameObject> target;  // set by the strategic map window

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("target", target);
    }
};
