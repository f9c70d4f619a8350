// The seat record of one player in an online room.
#pragma once

#include "engine/scene.h"

// The game's records hold handles to this class and include this header, so it
// must not include the record headers back; forward-declare what it needs.
class sc_player_info : public engine::Component {};
