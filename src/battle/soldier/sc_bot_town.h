// The townsperson control of a soldier in a town scene. What the battle controller
// links when it makes a townsperson; the town scene brings its behaviour.
#pragma once

#include "engine/handle.h"
#include "engine/scene.h"

class sc_game;
class sc_man;

class sc_bot_town : public engine::Component {
public:
    engine::Handle<sc_man> script_man;
    engine::Handle<sc_game> script_game;

    template <class V>
    void fields(V&) {}
};
