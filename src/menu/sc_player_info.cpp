// A player's seat in an online room: registered so that records holding handles to it can be read.
#include "menu/sc_player_info.h"

#include "engine/fields.h"

ENGINE_COMPONENT(sc_player_info);
