// Capture the flag in the forest drawn by the game itself under a virtual X server: a
// quick battle set up in the settings, seen by a player who chose to look on, shows
// both flags standing at their bases — the green side's near the camera, the red
// side's across the field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include "desktop/quick_battle_shot.h"
#include "desktop/xvfb.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;

struct Cloth {
    int count = 0;
    double y = 0;  // mean row
};

TEST(CaptureFlagRender, BothFlagsStandAtTheirBasesTheNearGreenAndTheFarRed) {
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-capture-flag");
    // The unit window opens at once; the player looks on.
    const auto [game, png] = xvfb::look_on_quick_battle(dir, 5, 6, kWidth, kHeight, 5);
    ASSERT_EQ(game.status, 0) << game.output;
    EXPECT_NE(game.output.find("(5)CaptureFlag"), std::string::npos) << game.output;
    const auto picture = engine::desktop::read_picture(png);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, kWidth);

    // The cloths' own colours (the flag textures lit by the sun), below the HUD's score
    // panel; the bots' name labels are a purer green and red, and far smaller.
    auto near = [](const std::uint8_t* c, int r, int g, int b) {
        return std::abs(c[0] - r) < 30 && std::abs(c[1] - g) < 30 && std::abs(c[2] - b) < 30;
    };
    Cloth green, red;
    for (int y = kHeight / 5; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* c = picture->at(x, y);
            for (auto [cloth, r, g, b] : {std::tuple{&green, 57, 207, 52}, std::tuple{&red, 237, 59, 51}}) {
                if (near(c, r, g, b)) {
                    ++cloth->count;
                    cloth->y += y;
                }
            }
        }
    }
    ASSERT_GT(green.count, 200) << "the green flag at its base";
    ASSERT_GT(red.count, 40) << "the red flag at its base";
    green.y /= green.count;
    red.y /= red.count;
    EXPECT_GT(green.count, red.count) << "the green flag is the nearer";
    EXPECT_GT(green.y, red.y + kHeight / 10) << "the red flag stands across the field, higher in the picture";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << png << "\n" << game.output;
    }
}

}  // namespace
