// The battle soldier: the player's, a computer soldier's or a townsperson's.
#pragma once

#include "engine/scene.h"

// The game's records hold handles to this class and include this header, so it
// must not include the record headers back; forward-declare what it needs.
class sc_man : public engine::Component {};
