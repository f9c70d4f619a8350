// The campaign map "GlobalMap_2" in German under a virtual X server: the HUD's map
// button opens the strategic map, which shows the land from above, its button strip
// and the legend of clans in German.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_advisor.h"
#include "campaign/windows/gwn_map.h"
#include "widgets/gui_button2.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/canvas.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "engine/gui.h"
#include "support/shipped_map.h"
#include "support/world.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_STRATEGIC_MAP_CHILD";
constexpr const char* kCaptureDir = "RAVEN_STRATEGIC_MAP_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;

void DrawStrategicMap(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("strategic-map-render-data", 11, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    engine::Engine& game = *map.game;
    auto* desktop = map.desktop.get();
    const auto frames = [&](int n) { ASSERT_TRUE(map.frames(n)); };
    ASSERT_TRUE(map.start_campaign());
    frames(3);
    auto* button = game.find_any("Input/Buttons/Map")->get_component<engine::Button>();
    ASSERT_NE(button, nullptr);
    button->on_click.invoke();
    frames(3);
    auto* w = map.windows();
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::map));
    auto* strategic = w->window[Gwn(EnumGWN::map)].window->get_component<gwn_map>();
    ASSERT_NE(strategic, nullptr);
    // The legend names the clans as the German campaign calls them.
    bool german_row = false;
    for (const engine::DrawCommand& d : game.service<engine::Gui>().draws()) {
        german_row = german_row || (d.kind == engine::DrawKind::Text && d.text == "DEUTSCHLAND");
    }
    EXPECT_TRUE(german_row) << "a legend row in German";
    ASSERT_TRUE(desktop->capture_png(dir / "german.png"));
    desktop->swap();

    // The advisor, hired, with his trade advice.
    w->script_info->save_info.advisor = true;
    w->OpenWindow(EnumGWN::menu_advisor, true);
    frames(2);
    auto* advisor = w->window[Gwn(EnumGWN::menu_advisor)].window->get_component<gwn_advisor>();
    ASSERT_NE(advisor, nullptr);
    advisor->button_trade->down_pressed = true;
    frames(3);
    EXPECT_EQ(advisor->button_booty->text, "Trophäen");
    ASSERT_TRUE(desktop->capture_png(dir / "advisor.png"));
    desktop->swap();
}

}  // namespace

TEST(StrategicMapRender, TheMapButtonShowsTheLandAndAGermanLegend) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawStrategicMap(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-strategic-map");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "StrategicMapRender.TheMapButtonShowsTheLandAndAGermanLegend", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto german = engine::desktop::read_picture(dir / "german.png");
    ASSERT_TRUE(german) << child.output;
    ASSERT_EQ(german->width, kWidth);
    using xvfb::Rgb;
    constexpr auto At = xvfb::pixel_at;

    // The button strip along the right edge: a dark, untinted box below the buttons.
    EXPECT_GT(xvfb::share_of(*german, kWidth * 91 / 100, kWidth * 99 / 100, kHeight * 85 / 100, kHeight * 95 / 100,
                             [](Rgb c) {
                                 return c.r < 90 && std::abs(c.r - c.b) < 16 && std::abs(c.r - c.g) < 16;
                             }),
              0.8)
        << "the strip of the map's buttons";
    // Land seen from above fills the rest: grass, steppe, snow and water, not one flat colour.
    const int x0 = kWidth * 30 / 100, x1 = kWidth * 88 / 100, y0 = kHeight * 10 / 100, y1 = kHeight * 95 / 100;
    EXPECT_GT(xvfb::share_of(*german, x0, x1, y0, y1, [](Rgb c) { return c.g > c.r + 20 && c.g > c.b + 20; }), 0.1)
        << "grassland";
    EXPECT_GT(xvfb::share_of(*german, x0, x1, y0, y1, [](Rgb c) { return c.b > c.r + 30 && c.b > c.g; }), 0.01)
        << "water";
    // The legend down the left side: one row per clan, each in its clan's colour.
    const auto coloured = [](Rgb c) {
        const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        return hi - lo > 70;
    };
    int rows = 0;
    bool ink_before = false;
    for (int y = 15; y < kHeight * 85 / 100; ++y) {
        bool ink = false;
        for (int x = 24; x < 40 && !ink; ++x) {
            ink = coloured(At(*german, x, y));
        }
        rows += ink && !ink_before;
        ink_before = ink;
    }
    EXPECT_GT(rows, 15) << "the swatches of the legend's rows";
    std::cerr << "captures kept in " << dir << "\n";
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}
