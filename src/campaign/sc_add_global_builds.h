// The map's building set: one marker per authored building, grouped by clan, and
// the registry on its root that enters them into the campaign when a map starts.
#pragma once

#include <vector>

#include "campaign/sc_global_build.h"
#include "data/records_units.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_info;
class sc_global_game;

/// A building's placement marker: the building as authored.
class sc_global_build_set : public engine::Component {
public:
    ClassGlobalMapUnit unit;  // the building's record
    ClassGlobalBuild build;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_global_game> script_global_game;
    engine::Color col = engine::Color::red();  // marker colour in the editor

    /// Enters the record into the campaign's map units and its clan's buildings,
    /// and this marker into the controller's building points.
    void AddBuild(sc_info& _info, sc_global_game& _game);

    template <class V>
    void fields(V& v) {
        v("unit", unit)("build", build)("script_info", script_info)("script_global_game", script_global_game);
        v("col", col);
    }
};

/// The building registry on the root of the building set.
class sc_add_global_builds : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> building_points;  // every marker

    /// Registers the active markers of the active groups, in child order, between
    /// the campaign data's AddGlobalUnits and SetGlobalOwners.
    void AddBuilds();

    template <class V>
    void fields(V& v) {
        v("building_points", building_points);
    }
    static void methods(engine::Methods<sc_add_global_builds>& m);
};
