// The clans' indices into a campaign setting's relation list.
#pragma once

#include <string_view>
#include <vector>

#include "data/records_units.h"

/// A pair of clans the setting gives no relation.
constexpr int kNoRelation = -1;

/// Gives every clan a `respect_clan` entry per clan: the position in `clan_respect`
/// of their relation, or kNoRelation. A relation naming a clan outside `clan` is
/// skipped with one log line that starts with `who`.
void SetClanRespectIndices(std::vector<ClassClan>& clan, const std::vector<ClassClanRespect>& clan_respect,
                           std::string_view who);
