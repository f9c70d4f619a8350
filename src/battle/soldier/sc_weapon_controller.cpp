// The melee weapon trigger: registered so that records holding handles to it can be read.
#include "battle/soldier/sc_weapon_controller.h"

#include "engine/fields.h"

ENGINE_COMPONENT(sc_weapon_controller);
