// The custom properties of an online room: what the creator publishes and how a
// lobby row or a joining client reads them back. Rows come from other clients, so
// reading never trusts a key to be there or to have its type.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net_protocol.h"

namespace room_properties {

/// The password key: a private property the server checks and never sends on.
inline constexpr const char* kPassword = "p";
inline constexpr int kTeams = 3;

/// The battle a creator sets up.
struct Created {
    int game_type = 0;
    int map = 0;
    int mod = 0;
    int game_mod = 0;
    int privileged = 0;
    float version = 1;
    int bots = 0;
    int horses = 0;
    int catapults = 0;
    bool bows = true;
    std::array<int, kTeams> clans{};
    std::string password;
};

/// A listed room's properties as read. -1 for "l", "m" and "gm" means missing.
struct Listed {
    int game_type = 0;
    int map = -1;
    int mod = -1;
    int game_mod = -1;
    int privileged = 0;
    float version = 0;
    int bots = 0;
    int horses = 0;
    int catapults = 0;
    bool bows = true;
    std::array<int, kTeams> clans{};
};

/// "t", "l", "m", "gm", "a", "v", "b", "i", "c0", "c1", "c2" and "p", in that order.
engine::NetProperties Make(const Created& battle);
/// The eleven keys shown in the lobby (all but the password).
std::vector<std::string> ListedKeys();
/// Horses, catapults and bows as "i" carries them: "2|2|True|0|0|0".
std::string InfoText(int horses, int catapults, bool bows);
/// "i" read back: fewer than three fields, or counts that are no whole numbers,
/// give 0, 0 and bows allowed.
void ReadInfo(std::string_view text, int& horses, int& catapults, bool& bows);
/// The minute stamp of the local time now: day of month, hour and minute.
int LocalMinuteStamp();
/// A row's properties; a missing or mistyped key reads its default.
Listed Read(const engine::NetProperties& properties);

}  // namespace room_properties
