// The squad marker under a soldier or an engine: a plane in its side's selection
// colour, an optional team-colour point, and a highlight while its squad is selected.
#pragma once

#include "engine/handle.h"
#include "engine/scene.h"

namespace engine {
class MeshRenderer;
}

class sc_game;

class sc_scuad_soldier : public engine::Component {
public:
    engine::Handle<engine::MeshRenderer> plane;
    engine::Handle<engine::MeshRenderer> team_point;  // may be absent
    engine::Handle<engine::GameObject> plane_select;

    void SetTeam(sc_game* _script_game, int _team, bool _team_point);
    void Select(bool _select);

    template <class V>
    void fields(V& v) {
        v("plane", plane)("team_point", team_point)("plane_select", plane_select);
    }
};
