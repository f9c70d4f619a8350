// The catalogue component's authoring commands on catalogue items and culture goods:
// condition wording, health meaning, price class, value arrays, required score and
// stamina cost derived from each item's kind. Like the other catalogue commands each
// checks first what it needs and stops before any change, with the reason in
// `AuthoringData::error`; on success it logs its own name.
#pragma once

#include "tools/authoring_data.h"

bool CommandSetObjectCondition(AuthoringData& d);
bool CommandSetObjectHealth(AuthoringData& d);
bool CommandSetObjectPriceType(AuthoringData& d);
bool CommandAddObjectInfo(AuthoringData& d);
bool CommandSetObjectSkillInfo(AuthoringData& d);
bool CommandSetWeaponStamina(AuthoringData& d);
bool CommandSetObjectGlobalType(AuthoringData& d);  // changes nothing
bool CommandSetObjectNewFalse(AuthoringData& d);
bool CommandSetCultureProduct(AuthoringData& d);
