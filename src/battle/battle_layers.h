// The physics layers of the battle scenes, as their scene files and templates set
// them (scripts/battle_layers.py writes the same table): soldiers, weapon triggers
// and horses by team, the local player, shields, engines, scenery and the ground.
#pragma once

#include <array>

namespace battle_layers {

inline constexpr int kTerrain = 0;
inline constexpr int kScenery = 8;
inline constexpr int kWalkable = 9;
inline constexpr int kProjectile = 10;
inline constexpr std::array<int, 3> kSoldier = {11, 12, 18};
inline constexpr std::array<int, 3> kWeapon = {13, 14, 19};
inline constexpr int kNoSide = 15;
inline constexpr int kEngine = 16;
inline constexpr int kLocalPlayer = 17;
inline constexpr int kShield = 31;

/// The layer of a soldier of `team`; a team outside 0..2 has no side.
constexpr int SoldierLayer(int team) {
    return team >= 0 && team < 3 ? kSoldier[static_cast<std::size_t>(team)] : kNoSide;
}
/// The layer of the melee trigger of a soldier of `team`; outside 0..2 the first team's.
constexpr int WeaponLayer(int team) {
    return team >= 0 && team < 3 ? kWeapon[static_cast<std::size_t>(team)] : kWeapon[0];
}
/// Whether soldiers of two teams fight each other: both on a side, and not the same
/// one. Team -1 is no side and nobody's enemy.
constexpr bool IsEnemy(int team_a, int team_b) {
    return team_a >= 0 && team_b >= 0 && team_a != team_b;
}
/// A horse rides on its rider's team layer, that of any of the three sides; one its
/// rider left (team -1) has no side.
constexpr int HorseLayer(int team) {
    return SoldierLayer(team);
}

}  // namespace battle_layers
