// The catalogue component's authoring commands on unit types, one clan's battle-mode
// rosters and the commanders of the clans' armies. Each works on the loaded data,
// checks first what it needs and, when something is missing, stops before any change
// with the reason in `AuthoringData::error`; on success it logs its own name.
#pragma once

#include "tools/authoring_data.h"

bool CommandSetUnitType(AuthoringData& d);
bool CommandSetGameModToClan(AuthoringData& d);
bool CommandSetHealthUnits(AuthoringData& d);
bool CommandSetRandomSkills(AuthoringData& d);  // empty
bool CommandSetLordsSkills(AuthoringData& d);   // empty
bool CommandSetSingleSkill(AuthoringData& d);   // empty
bool CommandSetItems(AuthoringData& d);
bool CommandSetUnitNativeClan(AuthoringData& d);
bool CommandSetCommandersAndResetUnits(AuthoringData& d);
bool CommandSetUnitCharacter(AuthoringData& d);
bool CommandSetCommanders(AuthoringData& d);
bool CommandSetRandomUnits(AuthoringData& d);
bool CommandSetUnitsRange(AuthoringData& d);
bool CommandSetBanditsCommanders(AuthoringData& d);
