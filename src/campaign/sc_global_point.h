// A waypoint of the campaign map's road graph; registers itself with the controller.
#pragma once

#include <vector>

#include "data/records_battle.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_global_game;

class sc_global_point : public engine::Component {
public:
    float radius = 1;
    bool tunnel = false;
    bool normal = false;
    bool stop = false;
    std::vector<engine::Handle<engine::GameObject>> near_point;  // neighbouring waypoints
    ClassPathPoint path;                                         // a copy of the registered record
    engine::Handle<sc_global_game> script_path;

    void on_start() override;
    /// Links the registered point to its neighbours once every waypoint has registered.
    void FindNearPoint();

    template <class V>
    void fields(V& v) {
        v("radius", radius)("tunnel", tunnel)("normal", normal)("stop", stop)("near_point", near_point);
        v("path", path)("script_path", script_path);
    }
    static void methods(engine::Methods<sc_global_point>& m) {
        m.add("FindNearPoint", &sc_global_point::FindNearPoint);
    }
};
