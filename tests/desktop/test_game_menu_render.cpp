// The campaign map "GlobalMap_2" in German in a real window under a virtual X
// server: the HUD's menu button opens the pause menu, whose frame and German
// captions the capture shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "campaign/global_map_scene.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_menu.h"
#include "data/sc_info.h"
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
    ASSERT_TRUE(map.start_campaign());
    frames(3);
    auto* w = map.windows();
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

    // Controls from the menu, the statistics from the HUD's difficulty icon, and the
    // rate prompt from its countdown.
    menu->button[gwn_menu::kControls]->down_pressed = true;
    frames(3);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::menu_controll));
    ASSERT_TRUE(map.desktop->capture_png(dir / "controls.png"));
    map.desktop->swap();

    w->Close();
    game.find_any("Input/TopBar/Difficulty")->get_component<engine::Button>()->on_click.invoke();
    frames(3);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::menu_difficulty));
    ASSERT_TRUE(map.desktop->capture_png(dir / "statistics.png"));
    map.desktop->swap();

    w->Close();
    w->script_info->game_info.rate_time = 0.01f;
    frames(3);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::rate_app));
    ASSERT_TRUE(map.desktop->capture_png(dir / "rate.png"));
    map.desktop->swap();
}

using xvfb::Rgb;
constexpr auto At = xvfb::pixel_at;

// Share of the pixels in the box (percent of the picture) that `match`.
template <class Match>
double Share(const engine::desktop::Pixels& p, int x0, int y0, int x1, int y1, Match match) {
    return xvfb::share_of(p, kWidth * x0 / 100, kWidth * x1 / 100, kHeight * y0 / 100, kHeight * y1 / 100, match);
}
bool Dark(Rgb c) {
    return c.r < 80 && c.g < 80 && c.b < 80;
}
bool Light(Rgb c) {
    return c.r > 190 && c.g > 190 && c.b > 150;
}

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

    // The statistics, the back-button size and the rate prompt: each its dark frame
    // over the map and light German captions where the layout puts them.
    struct Shot {
        const char* file;
        int frame[4];    // a box inside the frame
        int caption[4];  // a box around a caption
    };
    const Shot shots[] = {
        {"statistics.png", {20, 25, 80, 75}, {40, 13, 60, 19}},
        {"controls.png", {30, 38, 70, 55}, {45, 29, 55, 35}},
        {"rate.png", {17, 60, 83, 68}, {30, 19, 70, 26}},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        const auto p = engine::desktop::read_picture(dir / shot.file);
        ASSERT_TRUE(p);
        const int* f = shot.frame;
        const int* c = shot.caption;
        EXPECT_GT(Share(*p, f[0], f[1], f[2], f[3], Dark), 0.6) << "the window's frame";
        EXPECT_GT(Share(*p, c[0], c[1], c[2], c[3], Light), 0.02) << "a caption";
    }
    const auto rate = engine::desktop::read_picture(dir / "rate.png");
    ASSERT_TRUE(rate);
    EXPECT_GT(Share(*rate, 27, 48, 33, 56, [](Rgb c) { return c.r > 240 && c.g > 240 && c.b > 240; }), 0.9)
        << "the first star, not chosen yet";
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
