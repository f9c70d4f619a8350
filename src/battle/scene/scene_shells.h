// Battle components whose own parts come later; the controller holds handles to them.
#pragma once

#include "battle/scene/sc_arena.h"
#include "battle/scenery/sc_weather_new.h"
#include "engine/scene.h"

