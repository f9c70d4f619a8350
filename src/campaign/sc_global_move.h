// The map movement of a campaign army: its current order and the way to its target.
#pragma once

#include "engine/scene.h"

// The game's records hold this class's order enumeration and include this header,
// so it must not include the record headers back; forward-declare what it needs.
class sc_global_move : public engine::Component {
public:
    /// An army's order on the map, also kept with the clan AI's squads.
    enum class EnumDoing : int {
        idle = 0,
        attack = 1,
        defence = 2,
        attack_now = 3,
        siege = 4,
    };

    bool move = false;  // marching
    bool camp = false;  // camping
};
