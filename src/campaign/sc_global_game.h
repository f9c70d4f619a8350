// The campaign controller of the campaign map: calendar, timers, economy and the
// hand-over to battle. Only what the campaign data component calls is here so far.
#pragma once

#include "engine/handle.h"
#include "engine/scene.h"

class sc_global_game : public engine::Component {
public:
    bool pause = false;                           // the map is paused
    engine::Handle<engine::GameObject> input_ob;  // the map's input panel

    /// Builds the campaign map from the current setting's templates.
    void CreateMap() {}
    /// Shows the army-upgrade marker and opens the skills window on a pending level-up.
    void CheckExperience(bool mail) { (void)mail; }
};
