// The catalogue component's authoring commands on the names and profiles of clan 22's
// armies, the normal stocks of the goods' price classes and the experience table of
// the levels. Each checks first what it needs and stops before any change, with the
// reason in `AuthoringData::error`; on success it logs its own name.
#pragma once

#include <string>
#include <vector>

#include "tools/authoring_data.h"

/// The number of names the army name list holds.
inline constexpr int kArmyNameCount = 661;

/// The army name list, fresh on every call: the first 661 texts of `russian` (the
/// Russian list of the unit-name table), the bandit chiefs' titles 641 to 647 left
/// empty. Texts missing from a shorter list come out empty.
std::vector<std::string> CommandAddNames(const std::vector<std::string>& russian);

bool CommandAddUnitProfiles(AuthoringData& d);
bool CommandSetExperienceMax(AuthoringData& d);
bool CommandCalculatePriceCount(AuthoringData& d);
