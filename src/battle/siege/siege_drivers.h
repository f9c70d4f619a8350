// The drivers of the engines the campaign battle sets up (the ram, the siege tower)
// and the landing ship with its simple destructible.
#pragma once

#include "battle/siege/sc_ram.h"
#include "battle/siege/sc_ship.h"
#include "battle/siege/sc_siege_old.h"
#include "battle/siege/sc_siege_tower.h"
