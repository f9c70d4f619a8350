// A quick battle in the forest drawn by the game itself under a virtual X server: with
// twenty bots set up in the settings, each side's soldiers stand in their own spawn
// area, the near one under green name labels and the far one under red ones, seen by
// a player who chose to look on in the unit window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "desktop/quick_battle_shot.h"
#include "desktop/xvfb.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;

struct Band {
    int y0, y1;  // rows of the field where a side stands
};

TEST(QuickBattleFieldRender, TwentyBotsStandTenASideInTheirAreas) {
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-quick-battle");
    const auto [game, png] = xvfb::look_on_quick_battle(dir, 2, 20, kWidth, kHeight, 40);
    ASSERT_EQ(game.status, 0) << game.output;
    EXPECT_NE(game.output.find("(2)BattleOfNations"), std::string::npos) << game.output;
    const auto picture = engine::desktop::read_picture(png);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, kWidth);

    // The camera looks from behind side 0 (near, green) toward side 1 (far, red); the
    // middle columns hold the two banners and are left out.
    const Band near{kHeight * 54 / 100, kHeight * 3 / 4};
    const Band far{kHeight * 29 / 100, kHeight * 38 / 100};
    auto count = [&](Band b, auto test) {
        int n = 0;
        for (int y = b.y0; y < b.y1; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (x > kWidth * 46 / 100 && x < kWidth * 52 / 100) {
                    continue;
                }
                const std::uint8_t* c = picture->at(x, y);
                n += test(c[0], c[1], c[2]);
            }
        }
        return n;
    };
    auto green = [](int r, int g, int) { return g > 150 && r < 80; };
    auto red = [](int r, int g, int) { return r > 150 && g < 90; };
    auto figure = [](int r, int g, int b) { return std::abs(r - 93) + std::abs(g - 127) + std::abs(b - 58) > 60; };
    EXPECT_GT(count(near, green), 40) << "side 0's labels near the camera";
    EXPECT_EQ(count(near, red), 0);
    EXPECT_GT(count(far, red), 8) << "side 1's labels across the field";
    EXPECT_EQ(count(far, green), 0);
    EXPECT_GT(count(near, figure), 200) << "soldiers on the near grass";
    EXPECT_GT(count(far, figure), 80) << "soldiers on the far grass";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << png << "\n" << game.output;
    }
}

}  // namespace
