// The capture-the-flag flag.
#pragma once

#include "engine/scene.h"

// The game's records hold handles to this class and include this header, so it
// must not include the record headers back; forward-declare what it needs.
class sc_flag : public engine::Component {};
