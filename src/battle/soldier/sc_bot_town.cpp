// The townsperson control's registration; its behaviour comes with the town scene.
#include "battle/soldier/sc_bot_town.h"

#include "engine/fields.h"

ENGINE_COMPONENT(sc_bot_town);
