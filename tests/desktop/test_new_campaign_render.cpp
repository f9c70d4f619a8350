// A fresh slot of "GlobalMap_2" in German in a real window under a virtual X server:
// the map opens on the new-campaign window, whose background page shows its frame,
// its German caption and a button for each background.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "campaign/global_map_scene.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_player_menu.h"
#include "data/sc_language.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "engine/settings.h"
#include "support/world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_SETUP_CHILD";
constexpr const char* kCaptureDir = "RAVEN_SETUP_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;

void DrawSetUp(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("setup-render-data", 11, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    engine::Engine& game = *map.game;
    auto* desktop = map.desktop.get();
    const auto frames = [&](int n) { ASSERT_TRUE(map.frames(n)); };
    frames(3);
    auto* w = map.windows();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::player_menu)) << "a fresh slot opens the set-up";
    auto* menu = w->window[Gwn(EnumGWN::player_menu)].window->get_component<gwn_player_menu>();
    ASSERT_NE(menu, nullptr);
    for (int page = 0; page < 3; ++page) {  // "Next" three times, as taps leave it
        menu->button_ok->down_pressed = true;
        frames(2);
    }
    ASSERT_EQ(menu->window_index, 3);
    frames(2);
    EXPECT_EQ(menu->lab_history->text, "Wer bist du?");
    EXPECT_FALSE(menu->button_ok->enabled()) << "only a background leads on";
    ASSERT_TRUE(desktop->capture_png(dir / "background.png"));
    desktop->swap();

    // A background starts the campaign and opens the skills window over the map.
    menu->button_history[3]->down_pressed = true;
    frames(3);
    EXPECT_EQ(w->window_num, Gwn(EnumGWN::menu_skills));
    EXPECT_TRUE(w->history.empty());
    ASSERT_TRUE(desktop->capture_png(dir / "skills.png"));
    desktop->swap();
}

using xvfb::Rgb;
constexpr auto At = xvfb::pixel_at;

constexpr auto Light = xvfb::light_ink;

TEST(NewCampaignRender, TheSetUpWindowShowsItsBackgroundPageInGerman) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawSetUp(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-setup");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "NewCampaignRender.TheSetUpWindowShowsItsBackgroundPageInGerman", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto picture = engine::desktop::read_picture(dir / "background.png");
    ASSERT_TRUE(picture) << child.output;
    ASSERT_EQ(picture->width, kWidth);
    // The frame: the box's edge rows are one even colour across the window's width.
    const auto same = [](Rgb a, Rgb b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24;
    };
    const int top = kHeight * 8 / 100 + 3;
    int even = 0;
    for (int x = kWidth * 15 / 100; x < kWidth * 85 / 100; x += 10) {
        even += same(At(*picture, x, top), At(*picture, kWidth / 2, top));
    }
    EXPECT_GT(even, 50) << "an even frame edge";
    // The German caption: light ink in its row, centred.
    int low = kWidth, high = -1;
    for (int y = kHeight * 18 / 100; y < kHeight * 22 / 100; ++y) {
        for (int x = kWidth / 5; x < kWidth * 4 / 5; ++x) {
            if (Light(At(*picture, x, y))) {
                low = std::min(low, x);
                high = std::max(high, x);
            }
        }
    }
    ASSERT_GT(high, low) << "a caption";
    EXPECT_NEAR((low + high) / 2, kWidth / 2, 10);
    // Nine background buttons in three rows: each row's middle has ink.
    for (int r = 0; r < 3; ++r) {
        const int y = kHeight * (36 + 15 * r) / 100;
        int ink = 0;
        for (int x = kWidth / 5; x < kWidth * 4 / 5; ++x) {
            ink += Light(At(*picture, x, y)) || Light(At(*picture, x, y + 1)) || Light(At(*picture, x, y - 1));
        }
        EXPECT_GT(ink, 6) << "row " << r << " of background buttons";
    }
    // The skills window's canvas covers the map in its dark wood.
    const auto skills = engine::desktop::read_picture(dir / "skills.png");
    ASSERT_TRUE(skills);
    const Rgb corner = At(*skills, kWidth - 4, kHeight / 2);
    EXPECT_LT(std::abs(corner.r - 31), 10) << corner.r << " " << corner.g << " " << corner.b;
    EXPECT_LT(std::abs(corner.b - 15), 10);
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
