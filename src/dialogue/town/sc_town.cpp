#include "dialogue/town/sc_town.h"

ENGINE_COMPONENT(sc_town);
