// A quick battle in the forest played by the game itself under a virtual X server, seen
// by a player who chose to look on: the settings a menu would write for `mode` with
// `bots` computer seats, the unit window's spectator cell tapped, and one capture
// `seconds` later.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "desktop/xvfb.h"

namespace xvfb {

struct QuickBattleShot {
    Outcome game;
    std::filesystem::path png;
};

inline QuickBattleShot look_on_quick_battle(const std::filesystem::path& dir, int mode, int bots, int width,
                                            int height, int seconds) {
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    // The menu's view distance; controls placed before.
    std::ofstream(data / "settings.json")
        << R"({"values": {"game_mod": {"int": )" << mode << R"(}, "max_bots": {"int": )" << bots
        << R"(}, "camera_distance": {"int": 400}, "landscape": {"int": 1}, "weather": {"int": 1},)"
           R"( "open_button_opt": {"int": 1}}, "version": 1})";
    // The battle opens on the unit window: the player looks on as a spectator (the strip's
    // last cell, at 0.42 of the width and 0.105 of the height), so the view stays on the field.
    std::ofstream(dir / "look_on.play") << "wait window UnitsWindow 10s\n"
                                        << "tap " << width * 417 / 1000 << " " << height * 105 / 1000 << "\n"
                                        << "wait 2\ntap UnitsWindow/Play\nwait " << seconds << "\nscreenshot battle\n";
    QuickBattleShot out;
    out.png = dir / "shots" / "battle.png";
    out.game = run(under_xvfb({RAVEN_GAME_EXECUTABLE, "--scene", "Fight_forest", "--size",
                               std::to_string(width) + "x" + std::to_string(height), "--play",
                               (dir / "look_on.play").string(), "--shots", (dir / "shots").string(), "--data-dir",
                               data.string(), "--seed", "9"},
                              dir),
                   dir / "game.log");
    return out;
}

}  // namespace xvfb
