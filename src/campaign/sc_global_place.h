// A target area of the campaign map; computer armies draw destinations from it.
#pragma once

#include "data/records_battle.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_global_game;

class sc_global_place : public engine::Component {
public:
    engine::Vec2 size{0, 0};  // half-extents in x and z
    ClassTarget target;       // a copy of the registered record
    engine::Handle<sc_global_game> script_path;

    void on_start() override;
    /// Registers the area with the controller.
    void RecPar();

    template <class V>
    void fields(V& v) {
        v("size", size)("target", target)("script_path", script_path);
    }
    static void methods(engine::Methods<sc_global_place>& m) { m.add("RecPar", &sc_global_place::RecPar); }
};
