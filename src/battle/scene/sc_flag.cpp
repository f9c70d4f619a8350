// The capture-the-flag flag.
#include "battle/scene/sc_flag.h"

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "engine/fields.h"

ENGINE_COMPONENT(sc_flag);

void sc_flag::SetTeam(int _team) {
    team = _team;
}
