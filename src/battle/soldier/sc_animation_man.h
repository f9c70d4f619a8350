// The baked-animation player of distant soldiers.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/scene.h"

class sc_game;
class sc_man;

class sc_animation_man : public engine::Component {
public:
    engine::Handle<sc_man> script_man;
    engine::Handle<sc_game> script_game;
    std::vector<int> anim_event = std::vector<int>(5, 0);

    void PlayAnimation(int clip);

    template <class V>
    void fields(V&) {}
};
