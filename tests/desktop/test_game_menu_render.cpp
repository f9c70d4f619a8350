// The campaign map "GlobalMap_2" in German in a real window under a virtual X
// server: the HUD's menu button opens the pause menu, whose frame and German
// captions the capture shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "campaign/global_map_scene.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_menu.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/canvas.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/shipped_map.h"
#include "support/world.h"
#include "widgets/gui_button2.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_GAME_MENU_CHILD";
constexpr const char* kCaptureDir = "RAVEN_GAME_MENU_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;

void DrawMenu(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("game-menu-render-data", 7, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    engine::Engine& game = *map.game;
    const auto frames = [&](int n) { ASSERT_TRUE(map.frames(n)); };
    frames(1);
    ASSERT_TRUE(testing_support::StartNewCampaign(game));
    frames(3);
    auto* w = game.find("GlobalWindows")->get_component<global_windows>();
    ASSERT_NE(w, nullptr);
    auto* button = game.find_any("Input/Buttons/Menu")->get_component<engine::Button>();
    ASSERT_NE(button, nullptr);
    button->on_click.invoke();
    frames(3);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::menu));
    gwn_menu* menu = w->window[Gwn(EnumGWN::menu)].window->get_component<gwn_menu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->button.size(), 5u);
    EXPECT_EQ(menu->button[gwn_menu::kContinue]->text, "Weiter");
    ASSERT_TRUE(map.desktop->capture_png(dir / "german.png"));
    map.desktop->swap();
}

using xvfb::Rgb;
constexpr auto At = xvfb::pixel_at;

TEST(GameMenuRender, TheMenuButtonShowsThePauseMenuInGerman) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawMenu(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-game-menu");
    const xvfb::Outcome child =
        xvfb::rerun_under_xvfb("GameMenuRender.TheMenuButtonShowsThePauseMenuInGerman", dir,
                               {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto german = engine::desktop::read_picture(dir / "german.png");
    ASSERT_TRUE(german) << child.output;
    ASSERT_EQ(german->width, kWidth);
    // The frame's inside is dark over the map; the Continue button carries light ink.
    int dark = 0, probes = 0;
    for (int y = kHeight * 20 / 100; y < kHeight * 28 / 100; y += 4) {
        for (int x = kWidth * 33 / 100; x < kWidth * 67 / 100; x += 6, ++probes) {
            const Rgb c = At(*german, x, y);
            dark += c.r < 80 && std::abs(c.r - c.b) < 16;
        }
    }
    EXPECT_GT(dark, probes * 6 / 10) << "the menu's frame";
    int ink = 0;
    for (int y = kHeight * 31 / 100; y < kHeight * 37 / 100; ++y) {
        for (int x = kWidth * 40 / 100; x < kWidth * 60 / 100; ++x) {
            const Rgb c = At(*german, x, y);
            ink += c.r > 200 && c.g > 200 && c.b > 200;
        }
    }
    EXPECT_GT(ink, 8) << "a caption on the Continue button";
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
