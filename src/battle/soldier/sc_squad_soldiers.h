// One squad of a campaign battle.
#pragma once

#include "engine/scene.h"

class sc_squad_soldiers : public engine::Component {
public:
    int squad_command = 0;  // 0: no command

    template <class V>
    void fields(V&) {}
};
