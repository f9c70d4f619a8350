// The campaign map "GlobalMap_2" in German under a virtual X server: the HUD buttons
// glow in their hint phase, and the shop button opens the market menu, whose frame
// and German department captions the capture shows; the units-at-one-spot window
// lists the objects under a tap with its German Go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "campaign/windows/global_windows.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/gwn_many_units.h"
#include "campaign/windows/sc_button_help.h"
#include "widgets/gui_list.h"
#include "data/sc_language.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/canvas.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/shipped_map.h"
#include "support/world.h"
#include "widgets/gui_button2.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_MARKET_CHILD";
constexpr const char* kCaptureDir = "RAVEN_MARKET_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;

void DrawMarket(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("market-render-data", 7, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    engine::Engine& game = *map.game;
    auto* desktop = map.desktop.get();
    const auto frames = [&](int n) { ASSERT_TRUE(map.frames(n)); };
    ASSERT_TRUE(map.start_campaign());
    frames(3);
    ASSERT_TRUE(desktop->capture_png(dir / "still.png"));
    desktop->swap();
    // Past the second half-second phase change the hint colour is on.
    frames(70);
    auto* help = game.find("ButtonHelp")->get_component<sc_button_help>();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->draw) << "canvas hint phase";
    ASSERT_TRUE(desktop->capture_png(dir / "hint.png"));
    desktop->swap();

    auto* shop = game.find_any("Input/Buttons/Shop")->get_component<engine::Button>();
    ASSERT_NE(shop, nullptr);
    shop->on_click.invoke();
    frames(3);
    auto* w = map.windows();
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::menu_shop));
    auto* menu = w->window[Gwn(EnumGWN::menu_shop)].window->get_component<gwn_simple_windows>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->button[0]->text, "Rüstung");
    EXPECT_EQ(menu->button[7]->text, "Proviant");
    ASSERT_TRUE(desktop->capture_png(dir / "german.png"));
    desktop->swap();
    w->language->language = 0;
    frames(3);
    EXPECT_EQ(menu->button[0]->text, "Armor");
    ASSERT_TRUE(desktop->capture_png(dir / "english.png"));
    desktop->swap();

    w->language->language = kGerman;
    w->ActivateWindow(false, 0, true);
    std::vector<engine::Handle<sc_global_unit>> spot;
    for (const auto& h : w->script_game->unit) {
        sc_global_unit* u = h.get();
        // Armies of other clans, each drawn in its clan's colour.
        if (u && u != w->script_game->script_unit.get() && !u->script_build && u->color.a > 0 && spot.size() < 3) {
            spot.push_back(h);
        }
    }
    w->unit_0 = spot;
    w->OpenWindow(EnumGWN::many_units, true);
    frames(3);
    auto* units = w->window[Gwn(EnumGWN::many_units)].window->get_component<gwn_many_units>();
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->list->names.size(), 3u);
    EXPECT_EQ(units->button_go->text, "Los");
    ASSERT_TRUE(desktop->capture_png(dir / "units.png"));
    desktop->swap();
}

using xvfb::Rgb;
constexpr auto At = xvfb::pixel_at;

constexpr auto Light = xvfb::light_ink;

/// Columns of light ink on the first department button (centre 0.2, 0.38; 0.2 by 0.09).
std::pair<int, int> InkSpan(const engine::desktop::Pixels& p) {
    return xvfb::ink_columns(p, kWidth * 11 / 100, kHeight * 35 / 100, kWidth * 29 / 100, kHeight * 41 / 100, Light);
}

TEST(MarketMenuRender, HintsMarketMenuAndUnitsAtOneSpotInGerman) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawMarket(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-market");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "MarketMenuRender.HintsMarketMenuAndUnitsAtOneSpotInGerman", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto still = engine::desktop::read_picture(dir / "still.png");
    const auto hint = engine::desktop::read_picture(dir / "hint.png");
    const auto german = engine::desktop::read_picture(dir / "german.png");
    const auto english = engine::desktop::read_picture(dir / "english.png");
    const auto units = engine::desktop::read_picture(dir / "units.png");
    ASSERT_TRUE(still && hint && german && english && units) << child.output;
    ASSERT_EQ(german->width, kWidth);

    // The HUD bar along the bottom: wood-brown when still, bright orange in the hint phase.
    const auto wood = [](Rgb c) { return c.r > c.g + 20 && c.g > c.b + 20 && c.r > 80 && c.r < 130; };
    const auto glow = [](Rgb c) { return c.r > 180 && c.r > c.g + 50 && c.g > c.b + 50; };
    int brown = 0, lit = 0;
    for (int x = kWidth * 55 / 100; x < kWidth * 60 / 100; ++x) {
        brown += wood(At(*still, x, kHeight - 10));
        lit += glow(At(*hint, x, kHeight - 10));
    }
    EXPECT_GT(brown, kWidth * 4 / 100) << "the HUD before the hint phase";
    EXPECT_GT(lit, kWidth * 4 / 100) << "the HUD in the hint phase";

    // The frame: a dark, untinted box over the map between the two button rows.
    int dark = 0, probes = 0;
    for (int y = kHeight * 30 / 100; y < kHeight * 33 / 100; y += 3) {
        for (int x = kWidth * 10 / 100; x < kWidth * 90 / 100; x += 6, ++probes) {
            const Rgb c = At(*german, x, y);
            dark += c.r < 80 && std::abs(c.r - c.b) < 16;
        }
    }
    EXPECT_GT(dark, probes * 8 / 10) << "the menu's frame";
    // "Rüstung" is wider than "Armor", both centred on the first button.
    const auto [de_low, de_high] = InkSpan(*german);
    const auto [en_low, en_high] = InkSpan(*english);
    ASSERT_GT(de_high, de_low) << "a caption on the first department button";
    ASSERT_GT(en_high, en_low);
    EXPECT_GT(de_high - de_low, en_high - en_low + 4);
    EXPECT_NEAR((de_low + de_high) / 2, kWidth / 5, 8);
    // Units at one spot: three rows of text in the objects' clan colours.
    const auto coloured = [](Rgb c) {
        const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        return hi - lo > 70;
    };
    int rows = 0;
    bool ink_before = false;
    for (int y = kHeight * 16 / 100; y < kHeight * 40 / 100; ++y) {
        bool ink = false;
        for (int x = kWidth * 30 / 100; x < kWidth * 70 / 100 && !ink; ++x) {
            ink = coloured(At(*units, x, y));
        }
        rows += ink && !ink_before;
        ink_before = ink;
    }
    EXPECT_EQ(rows, 3) << "one text row per object";
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
