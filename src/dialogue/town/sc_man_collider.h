// The spawn probe of a street townsperson: a trigger placed at a walking-graph node
// that creates one townsperson a moment later unless a soldier or a wall takes the spot.
#pragma once

#include "data/records_battle.h"
#include "dialogue/town/sc_path.h"
#include "dialogue/town/sc_town.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_game;

class sc_man_collider : public engine::Component {
public:
    ClassPathPoint point;
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_path> script_path;
    engine::Handle<sc_town> script_town;
    ClassTownMan man;
    bool counted = false;  // placed by the town's pass, which counts it until it is done

    void on_start() override;
    void on_destroy() override;
    void on_trigger_stay(engine::Collider& other) override;
    /// Creates the townsperson and removes the probe.
    void Create();

    template <class V>
    void fields(V& v) {
        v("point", point)("script_game", script_game)("script_path", script_path)("script_town", script_town);
        v("man", man);
    }
    static void methods(engine::Methods<sc_man_collider>& m) {
        m.add("Create", &sc_man_collider::Create);
    }

private:
    bool blocked_ = false;
};
