// The campaign-map object of one army or building.
#pragma once

#include "engine/handle.h"
#include "engine/scene.h"

// The game's records hold handles to this class and include this header, so it
// must not include the record headers back; forward-declare what it needs.
class sc_info;

class sc_global_unit : public engine::Component {
public:
    int index = 0;                               // its record in sc_info.global_unit
    engine::Handle<engine::GameObject> king_ob;  // crown marker
    engine::Handle<engine::GameObject> star_ob;  // warlord's star marker
    engine::Handle<sc_info> script_info;         // found on "Info" when empty

    /// Shows the crown for a king whose clan owns buildings, the star for a warlord,
    /// neither otherwise.
    void ActivateKing();
};
