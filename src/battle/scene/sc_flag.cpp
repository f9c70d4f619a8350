// The capture-the-flag flag: registered so that records holding handles to it can be read.
#include "battle/scene/sc_flag.h"

#include "engine/fields.h"

ENGINE_COMPONENT(sc_flag);
