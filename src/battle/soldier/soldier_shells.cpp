// The soldier's companions as far as the battle needs them today.
#include "battle/soldier/sc_squad_soldiers.h"
#include "engine/fields.h"

ENGINE_COMPONENT(sc_squad_soldiers);
