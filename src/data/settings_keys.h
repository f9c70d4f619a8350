// Every settings key the menus, the loading screen and the room layer write or
// read, with the defaults the main menu writes at its start. One table, so that a
// key is spelt once and every reader agrees on what a missing key means.
#pragma once

#include <array>

namespace settings_keys {

/// An integer key and the value written when it is missing (or reset).
struct IntDefault {
    const char* key;
    int value;
};

// ---- options and graphics (options screen) ------------------------------------------
inline constexpr const char* kGraphics = "graphics";  ///< graphics preset number
inline constexpr const char* kCameraDistance = "camera_distance";
inline constexpr const char* kRainParticles = "rain_particles";
inline constexpr const char* kWaterQuality = "water_quality";
inline constexpr const char* kTrees = "trees";
inline constexpr const char* kShadow = "shadow";  ///< the preset's shadows
inline constexpr const char* kFog = "fog";
inline constexpr const char* kStorm = "storm";
inline constexpr const char* kSensitivity = "sensitivity";
inline constexpr const char* kVolume = "volume";             ///< percent
inline constexpr const char* kMusicVolume = "music_volume";  ///< percent
inline constexpr const char* kStormBlizzard = "storm_blizzard";
inline constexpr const char* kFightOpt = "fight_opt";
inline constexpr const char* kHorses = "horses";
inline constexpr const char* kTeamPoints = "team_points";
inline constexpr const char* kFps = "fps";
inline constexpr const char* kPostprocessing = "postprocessing";
inline constexpr const char* kShadows = "shadows";  ///< the player's shadow switch
inline constexpr const char* kAim = "aim";
inline constexpr const char* kAutoSetGraph = "auto_set_graph";

/// The preset applied when "graphics" was never written, and by the options' Default.
inline constexpr int kDefaultGraphics = 9;
/// Water mode indices the battle scenes hold; a stored value at or above this is
/// replaced at menu start by the current preset's.
inline constexpr int kWaterModes = 2;
inline constexpr int kVolumeMax = 100;

// ---- campaign battle set-up (pre-battle window) -------------------------------------
inline constexpr const char* kFightScale = "fight_scale";
inline constexpr const char* kFightDis = "fight_dis";
inline constexpr const char* kFightTime = "fight_time";
inline constexpr const char* kCatapultsActive = "catapults_active";
inline constexpr const char* kRamsActive = "rams_active";
inline constexpr const char* kTowersActive = "towers_active";
inline constexpr const char* kFireStoneActive = "fire_stone_active";
inline constexpr const char* kInTowerActive = "in_tower_active";

// ---- quick and online battle values (sc_main_menu.SaveMainOptions) ------------------
inline constexpr const char* kWeather = "weather";
inline constexpr const char* kLandscape = "landscape";
inline constexpr const char* kMaxPlayers = "max_players";
inline constexpr const char* kMaxBots = "max_bots";
inline constexpr const char* kMaxHorses = "max_horses";
inline constexpr const char* kMaxCatapults = "max_catapults";
inline constexpr const char* kBows = "bows";  ///< text "True" or "False"
inline constexpr const char* kGameMod = "game_mod";
inline constexpr const char* kTeamPrefix = "team_";  ///< followed by the team number 0..2
inline constexpr const char* kMultiplayer = "multiplayer";

// ---- language, scene change, help tips ----------------------------------------------
inline constexpr const char* kLanguage = "language";
inline constexpr const char* kLoadLevel = "LoadLevel";
inline constexpr const char* kHelp = "help";

// ---- save slots: the slot number in decimal, then the suffix ------------------------
inline constexpr int kSlotCount = 10;
inline constexpr const char* kSlotPlayerName = "player_name";
inline constexpr const char* kSlotClanName = "clan_name";
inline constexpr const char* kSlotDifficulty = "difficulty";
inline constexpr const char* kSlotSaveName = "save_name";
inline constexpr const char* kSlotSave = "save";
inline constexpr const char* kSlotMod = "mod";
inline constexpr const char* kSaveIndex = "save_index";
inline constexpr const char* kDefaultPlayerName = "Player";
inline constexpr const char* kDefaultClanName = "Player State";
inline constexpr int kDefaultDifficulty = 2;
// The single-save layout before the slots used the same suffixes without a number.
inline constexpr const char* kOldSave = "save";
inline constexpr const char* kOldPlayerName = "player_name";
inline constexpr const char* kOldClanName = "clan_name";

// ---- bans, messages, markers --------------------------------------------------------
inline constexpr const char* kBan = "ban";         ///< 1: banned for good
inline constexpr const char* kUnbanPrefix = "ub";  ///< followed by sc_main_menu.ub_version
inline constexpr const char* kMenuLog = "menu_log";
inline constexpr const char* kBanListCount = "ban_list_count";
inline constexpr const char* kBanListNamePrefix = "bln_";
inline constexpr const char* kBanListIdPrefix = "bl_";
inline constexpr const char* kShopBadgePrefix = "bp_press";

// ---- developer aids -----------------------------------------------------------------
inline constexpr const char* kAutoCreateGame = "auto_create_game";
inline constexpr const char* kAutoCreateMod = "auto_create_mod";

/// The option keys the main menu writes at every start when missing, in this order
/// (after the slots and the graphics preset).
inline constexpr std::array<IntDefault, 15> kStartDefaults = {{
    {kFightScale, 30},
    {kSensitivity, 50},
    {kVolume, 50},
    {kMusicVolume, 50},
    {kStormBlizzard, 30},
    {kFightOpt, 2},
    {kHorses, 1},
    {kTeamPoints, 1},
    {kPostprocessing, 0},
    {kShadows, 1},
    {kCatapultsActive, 1},
    {kRamsActive, 1},
    {kTowersActive, 1},
    {kFireStoneActive, 1},
    {kAim, 1},
}};

/// What the options screen's Default button writes whatever was stored, after
/// applying preset kDefaultGraphics; it leaves "aim" and the siege switches alone.
inline constexpr std::array<IntDefault, 11> kOptionsDefaults = {{
    {kFightScale, 30},
    {kSensitivity, 50},
    {kVolume, 50},
    {kMusicVolume, 50},
    {kStormBlizzard, 30},
    {kFightOpt, 2},
    {kHorses, 1},
    {kTeamPoints, 1},
    {kFps, 0},
    {kPostprocessing, 0},
    {kShadows, 1},
}};

/// The keys a graphics preset writes, in the order written ("graphics" first).
inline constexpr std::array<const char*, 8> kPresetKeys = {
    kGraphics, kCameraDistance, kRainParticles, kWaterQuality, kTrees, kShadow, kFog, kStorm};

}  // namespace settings_keys
