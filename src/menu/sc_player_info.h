// The seat record of one player in an online room.
#pragma once

#include "engine/scene.h"

class sc_player_info : public engine::Component {};
