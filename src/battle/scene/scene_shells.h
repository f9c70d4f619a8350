// Battle components whose own parts come later; the controller holds handles to them.
#pragma once

#include "engine/scene.h"

/// The battle's weather, fog and water.
class sc_weather_new : public engine::Component {
public:
    template <class V>
    void fields(V&) {}
};

/// The arena tournament.
class sc_arena : public engine::Component {
public:
    int kills = 0;  // the player's kills in the current bout

    /// The show bout between computer soldiers that opens the arena.
    void StartBotGame();

    template <class V>
    void fields(V&) {}
};
