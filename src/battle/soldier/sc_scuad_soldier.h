// The squad marker under a soldier or an engine.
#pragma once

#include "engine/handle.h"
#include "engine/scene.h"

class sc_game;

class sc_scuad_soldier : public engine::Component {
public:
    engine::Handle<engine::GameObject> plane_select;
    engine::Handle<engine::GameObject> team_point;  // the side's mark under the soldier

    void SetTeam(sc_game* game, int team, bool team_point);
    void Select(bool _select);

    template <class V>
    void fields(V& v) {
        v("plane_select", plane_select)("team_point", team_point);
    }
};
