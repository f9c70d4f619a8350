// A battle scene drawn by the game itself under a virtual X server: the battle
// camera looks over the grass of the field toward the two sides' banners, under the HUD.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "desktop/xvfb.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"

namespace {

constexpr int kWidth = 1280;  // the HUD's controls keep their pixel sizes: a small window is all HUD
constexpr int kHeight = 720;

TEST(BattleFieldRender, TheFieldShowsGrassAndBothBanners) {
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-battle");
    const auto png = dir / "field.png";
    // The view distance the main menu writes, and a player who has placed the controls before.
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.json")
        << R"({"values": {"open_button_opt": {"int": 1}, "camera_distance": {"int": 400}}, "version": 1})";
    const xvfb::Outcome game =
        xvfb::run(xvfb::under_xvfb({RAVEN_GAME_EXECUTABLE, "--scene", "Fight_forest", "--size",
                                    std::to_string(kWidth) + "x" + std::to_string(kHeight), "--frames", "60",
                                    "--screenshot", png.string(), "--data-dir", (dir / "data").string(),
                                    "--seed", "3"},
                                   dir),
                  dir / "game.log");
    ASSERT_EQ(game.status, 0) << game.output;
    EXPECT_NE(game.output.find("(0)Battle"), std::string::npos) << game.output;
    const auto picture = engine::desktop::read_picture(png);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, kWidth);
    int grass = 0, red = 0, green_banner = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* c = picture->at(x, y);
            const int r = c[0], g = c[1], b = c[2];
            grass += y > kHeight / 2 && g > r + 15 && g > b + 30;
            red += r > 120 && r > 3 * g && r > 3 * b;                 // the far side's banner
            green_banner += g > 130 && g > 2 * r && g > 3 * b;        // the near side's, brighter than grass
        }
    }
    EXPECT_GT(grass, kWidth * kHeight / 3) << "the lower half is the field";
    EXPECT_GT(red, 10) << "team 1's banner";
    EXPECT_GT(green_banner, 10) << "team 0's banner";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << png << "\n" << game.output;
    }
}

}  // namespace
