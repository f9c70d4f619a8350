// Which game modes make a team pay one of its points for every soldier it loses.
#pragma once

#include "data/enums.h"

bool CountsTickets(EnumGameMod m);
