// The levels drawn by the game itself under a virtual X server, opened as a map
// encounter would open them (the content's practice armies stand in for the map's):
// on the field both sides' soldiers close and fight; at sea the landing ships sail in
// over open water.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "desktop/xvfb.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"

namespace {

constexpr int kWidth = 1280;  // the HUD's controls keep their pixel sizes: a small window is all HUD
constexpr int kHeight = 720;

struct Rgb {
    int r, g, b;
};

struct Shot {
    std::filesystem::path png;
    xvfb::Outcome game;
};

Shot Play(const std::string& scene, int frames, const std::string& tag) {
    const auto dir = testing_support::fresh_temp_dir(tag);
    Shot s{dir / (scene + ".png"), {}};
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.json")
        << R"({"values": {"open_button_opt": {"int": 1}, "camera_distance": {"int": 400}}, "version": 1})";
    s.game = xvfb::run(xvfb::under_xvfb({RAVEN_GAME_EXECUTABLE, "--scene", scene, "--size",
                                         std::to_string(kWidth) + "x" + std::to_string(kHeight), "--frames",
                                         std::to_string(frames), "--screenshot", s.png.string(), "--data-dir",
                                         (dir / "data").string(), "--seed", "3"},
                                        dir),
                       dir / "game.log");
    return s;
}

// Pixels of the picture that pass `test`, within the rows [top, bottom) and the columns [left, right).
int Count(const engine::desktop::Pixels& p, int top, int bottom, const std::function<bool(Rgb)>& test,
          int left = 0, int right = kWidth) {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint8_t* c = p.at(x, y);
            n += test({c[0], c[1], c[2]}) ? 1 : 0;
        }
    }
    return n;
}

TEST(BattleLevelsRender, OnTheFieldSoldiersOfBothSidesColoursCloseAndFight) {
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    // Before the first advertisement prompt (after 10 s), with the lines closing.
    const Shot s = Play("Fight_forest", 590, "xvfb-level-field");
    ASSERT_EQ(s.game.status, 0) << s.game.output;
    EXPECT_NE(s.game.output.find("the practice armies fight"), std::string::npos) << s.game.output;
    const auto picture = engine::desktop::read_picture(s.png);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, kWidth);
    // The field between the HUD's controls: team 0's armour bright green (brighter than
    // the grass), team 1's red.
    const int green = Count(
        *picture, 92, 445, [](Rgb c) { return c.g > 130 && c.g > 2 * c.r && c.g > 3 * c.b; }, 250, 1000);
    const int red = Count(
        *picture, 92, 445, [](Rgb c) { return c.r > 110 && c.r > 3 * c.g && c.r > 3 * c.b; }, 250, 1000);
    EXPECT_GT(green, 400) << "team 0's soldiers";
    EXPECT_GT(red, 300) << "team 1's soldiers";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << s.png << "\n" << s.game.output;
    }
}

TEST(BattleLevelsRender, AtSeaTheLandingShipsSailInOverOpenWater) {
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const Shot s = Play("Fight_sea", 300, "xvfb-level-sea");
    ASSERT_EQ(s.game.status, 0) << s.game.output;
    const auto picture = engine::desktop::read_picture(s.png);
    ASSERT_TRUE(picture);
    // The sea: a deep blue-green, darker than the sky.
    const int water = Count(*picture, 0, kHeight, [](Rgb c) {
        return c.r < 80 && c.b > 60 && c.b < 190 && c.b > c.r + 35 && c.g < c.b + 10;
    });
    // The hulls' dark wood and the sails' pale cloth above the waterline.
    const int hull = Count(*picture, 0, kHeight, [](Rgb c) {
        return c.r > 35 && c.r < 130 && c.r > c.g + 12 && c.g > c.b + 4 && c.r > 2 * c.b - 10;
    });
    EXPECT_GT(water, kWidth * kHeight / 15) << "open water fills the view toward the sea";
    EXPECT_GT(hull, 300) << "the ships";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << s.png << "\n" << s.game.output;
    }
}

}  // namespace
