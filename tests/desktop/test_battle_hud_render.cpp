// The battle HUD drawn by the game over "Fight_forest" under a virtual X server:
// the joystick, the attack and defence sticks and the canvas buttons stand where
// the HUD template puts them, over the field; the first battle opens the control
// layout editor over it, captioned in the player's language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "desktop/xvfb.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Rgb {
    int r, g, b;
};

// How many pixels from (x0, y0) to (x1, y1) (y from the top, both corners included) match.
template <class Match>
int CountRect(const engine::desktop::Pixels& p, int x0, int y0, int x1, int y1, Match match) {
    int n = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const std::uint8_t* c = p.at(x, y);
            n += match(Rgb{c[0], c[1], c[2]});
        }
    }
    return n;
}

// The same over the square of half size `half` around (x, y).
template <class Match>
int Count(const engine::desktop::Pixels& p, int x, int y, int half, Match match) {
    return CountRect(p, x - half, y - half, x + half, y + half, match);
}

xvfb::Outcome RunForest(const std::filesystem::path& dir, const std::string& settings, const std::filesystem::path& png) {
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.json") << settings;
    return xvfb::run(xvfb::under_xvfb({RAVEN_GAME_EXECUTABLE, "--scene", "Fight_forest", "--size",
                                       std::to_string(kWidth) + "x" + std::to_string(kHeight), "--frames", "60",
                                       "--screenshot", png.string(), "--data-dir", (dir / "data").string(),
                                       "--seed", "3"},
                                      dir),
                     dir / "game.log");
}

TEST(BattleHudRender, TheSticksAndButtonsStandOverTheField) {
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-hud");
    const auto png = dir / "hud.png";
    // A player who has seen the layout editor before, in German, with a far view.
    const xvfb::Outcome game = RunForest(
        dir,
        R"({"values": {"open_button_opt": {"int": 1}, "camera_distance": {"int": 400}, "language": {"int": 8}},)"
        R"( "version": 1})",
        png);
    ASSERT_EQ(game.status, 0) << game.output;
    const auto picture = engine::desktop::read_picture(png);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, kWidth);
    const auto red = [](Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; };
    const auto steel = [](Rgb c) { return c.r > 140 && std::abs(c.r - c.b) < 25 && std::abs(c.g - c.b) < 25; };
    const auto blue = [](Rgb c) { return c.b > 170 && c.r < 100; };
    const auto wood = [](Rgb c) { return c.r > 80 && c.r < 140 && c.g > 50 && c.g < 100 && c.b < 70; };
    // Green by ratio, as the weather may dim the field.
    const auto grass = [](Rgb c) { return c.g > 50 && c.g * 10 > c.r * 11 && c.g * 10 > c.b * 13; };
    // Screen places of the template (x, y from the top).
    EXPECT_GT(Count(*picture, 1101, 504, 20, red), 1500) << "the attack stick's knob";
    EXPECT_GT(Count(*picture, 179, 518, 20, steel), 1500) << "the joystick's knob";
    EXPECT_GT(Count(*picture, 896, 605, 12, blue), 500) << "the defence stick's knob";
    EXPECT_GT(Count(*picture, 1222, 23, 6, wood), 120) << "the menu button";
    EXPECT_GT(Count(*picture, 31, 124, 6, wood), 120) << "the squad button";
    // Somewhere along the bottom the field shows between the HUD and whoever stands there
    // (the frame count is fixed, the time a frame covers is not).
    EXPECT_GT(CountRect(*picture, 300, 560, 980, 700, grass), 4000) << "the field under the HUD";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << png << "\n" << game.output;
    }
}

TEST(BattleHudRender, TheFirstBattleOpensTheLayoutEditorWithItsCaptionsInGerman) {
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-layout");
    const auto png = dir / "layout.png";
    const xvfb::Outcome game = RunForest(
        dir, R"({"values": {"camera_distance": {"int": 400}, "language": {"int": 8}}, "version": 1})", png);
    ASSERT_EQ(game.status, 0) << game.output;
    const auto picture = engine::desktop::read_picture(png);
    ASSERT_TRUE(picture);
    const std::string settings = [&] {
        std::ifstream in(dir / "data" / "settings.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_NE(settings.find("0button_Joystick"), std::string::npos) << "the scene places are stored";
    const auto ink = [](Rgb c) { return c.r > 200 && c.g > 190 && c.b > 150; };
    // The caption rows of the editor (screen fractions of the template, y from the top).
    struct Row {
        const char* what;
        int x, y, half_w, half_h;
    };
    for (const Row& r : {Row{"the instruction", 640, 65, 380, 25}, Row{"static joystick", 640, 144, 190, 16},
                         Row{"static impact button", 640, 187, 190, 16}, Row{"attack button", 640, 230, 190, 16},
                         Row{"Back, Reset, Save", 640, 302, 280, 18}}) {
        EXPECT_GT(CountRect(*picture, r.x - r.half_w, r.y - r.half_h, r.x + r.half_w, r.y + r.half_h, ink), 60)
            << r.what << ": its caption is drawn";
    }
    // The German instruction is longer than the English one: its ink spans more of the box.
    int left = kWidth, right = 0;
    for (int y = 50; y <= 80; ++y) {
        for (int x = 260; x < 1020; ++x) {
            const std::uint8_t* c = picture->at(x, y);
            if (ink(Rgb{c[0], c[1], c[2]})) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_LT(left, 440) << "\"Verschiebe die Tasten, ...\" starts further left than the English text";
    EXPECT_GT(right, 840);
    const auto wood = [](Rgb c) { return c.r > 80 && c.r < 140 && c.g > 50 && c.g < 100 && c.b < 70; };
    EXPECT_GT(Count(*picture, 1196, 210, 6, wood), 120) << "the HUD stays shown to be placed";
    const auto red = [](Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; };
    EXPECT_LT(Count(*picture, 1101, 504, 20, red), 50) << "a stick being placed shows its handle, not its knob";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << png << "\n" << game.output;
    }
}

}  // namespace
