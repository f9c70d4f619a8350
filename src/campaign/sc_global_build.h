// The market and businesses of a map building.
#pragma once

#include "engine/scene.h"

// The game's records hold handles to this class and include this header, so it
// must not include the record headers back; forward-declare what it needs.
class sc_global_build : public engine::Component {};
