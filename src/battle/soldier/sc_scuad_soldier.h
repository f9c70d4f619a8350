// The squad marker under a soldier or an engine.
#pragma once

#include "engine/handle.h"
#include "engine/scene.h"

class sc_game;

class sc_scuad_soldier : public engine::Component {
public:
    engine::Handle<engine::GameObject> plane_select;

    void SetTeam(sc_game* game, int team, bool team_point);
    void Select(bool _select);

    template <class V>
    void fields(V& v) {
        v("plane_select", plane_select);
    }
};
