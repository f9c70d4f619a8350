// The trigger on a soldier's melee weapon that collects what the blade touches.
#pragma once

#include "engine/scene.h"

class sc_weapon_controller : public engine::Component {};
