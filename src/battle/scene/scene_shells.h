// Battle components whose own parts come later; the controller holds handles to them.
#pragma once

#include "battle/scene/sc_arena.h"
#include "engine/scene.h"

/// The battle's weather, fog and water.
class sc_weather_new : public engine::Component {
public:
    template <class V>
    void fields(V&) {}
};

