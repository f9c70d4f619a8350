// Helpers shared by the map units, clans and businesses files and world creation:
// the setting's clans, the identity of map units, checked lookups and random entries.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/sc_info.h"

namespace save_world {

inline int Size(std::size_t n) {
    return static_cast<int>(n);
}

inline std::string Num(std::string_view prefix, int k) {
    return std::string(prefix) + std::to_string(k);
}

template <class T>
bool InRange(const std::vector<T>& list, int i) {
    return i >= 0 && i < Size(list.size());
}

/// The clans of `current_mod.all_clans`, in order; an entry that names no clan is left
/// out with a log line naming `where`.
std::vector<ClassClan*> AllClans(sc_info& info, const char* where);
/// Clan `c`, or nullptr.
ClassClan* ClanAt(sc_info& info, int c);

/// (index_clan, index_type, index_unit): a map unit's identity in the files.
using Triple = std::tuple<int, int, int>;
/// Flat map-unit index by identity; the first record of each identity.
std::map<Triple, int> FlatByTriple(const sc_info& info);
/// The flat index of identity (clan, list, k), or -1.
int FlatIndex(const std::map<Triple, int>& index, int clan, int list, int k);
/// "c_l_k", the identity in the older keys.
std::string TripleText(int clan, int list, int k);
inline std::string TripleText(const ClassGlobalMapUnit& r) {
    return TripleText(r.index_clan, r.index_type, r.index_unit);
}

/// A random entry of `list`; none for an empty list (the caller logs what it skips).
std::optional<int> RandomEntry(sc_info& info, const std::vector<int>& list);

/// A map-unit index read from a save: kept when it names a map unit (or is -1 for
/// none), otherwise -1 with a log line naming `where` and `what`.
int CheckedMapUnit(const sc_info& info, int value, const std::string& where, const char* what);

/// The composition of map unit `r`: squad_type[clan[old_clan].squad_type_index].squad[squad], or nullptr.
const ClassSquadType* Composition(sc_info& info, const ClassGlobalMapUnit& r);

/// The new-campaign state of a record of the clan at position `p` of all_clans: start
/// of defeat none, a squad by its role, the commander first, generated soldiers.
void NewCampaignRecord(sc_info& info, ClassGlobalMapUnit& r, int p);
/// Links the flat list: titles, homes, the clans' lists of their map units, army icons,
/// and named characters who may not serve leave their armies.
void LinkUnits(sc_info& info);

/// Positions of the map objects the slot holds, by flat index (none: default placement).
std::vector<std::optional<engine::Vec3>> SavedPositions(sc_info& info);

}  // namespace save_world
