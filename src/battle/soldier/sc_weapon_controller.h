// The trigger on a soldier's melee weapon that collects what the blade touches.
#pragma once

#include "engine/scene.h"

// The game's records hold handles to this class and include this header, so it
// must not include the record headers back; forward-declare what it needs.
class sc_weapon_controller : public engine::Component {};
