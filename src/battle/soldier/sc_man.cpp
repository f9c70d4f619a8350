// The battle soldier: registered so that records holding handles to it can be read.
#include "battle/soldier/sc_man.h"

#include "engine/fields.h"

ENGINE_COMPONENT(sc_man);
