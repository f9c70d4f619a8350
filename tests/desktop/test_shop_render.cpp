// The campaign map "GlobalMap_2" in German under a virtual X server: at a town the HUD's
// shop button leads through the market menu and the weapon stall to the equipment shop,
// whose frame, goods grid and German captions the capture shows, with the player
// trying the chosen piece on the preview stage through a gap in the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_shop.h"
#include "campaign/windows/sc_button_help.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/canvas.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/shipped_map.h"
#include "support/world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_SHOP_CHILD";
constexpr const char* kCaptureDir = "RAVEN_SHOP_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;

void DrawShop(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("shop-render-data", 5, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    engine::Engine& game = *map.game;
    auto* desktop = map.desktop.get();
    const auto frames = [&](int n) { ASSERT_TRUE(map.frames(n)); };
    ASSERT_TRUE(map.start_campaign());
    frames(30);  // the towns stock their markets a moment after the start
    auto* w = map.windows();
    // As a meeting with a town leaves it: the town whose stock has the most swords.
    sc_global_unit* town = nullptr;
    std::size_t most = 0;
    for (const auto& h : w->script_game->buildings) {
        sc_global_build* b = h ? h->get_component<sc_global_build>() : nullptr;
        if (b && b->product.size() > 13 && b->product[13].item.size() > most) {
            most = b->product[13].item.size();
            town = h.get();
        }
    }
    ASSERT_NE(town, nullptr) << "a town that sells swords";
    w->global_unit_1 = engine::handle_of(town);
    w->shop_build = engine::handle_of(town->get_component<sc_global_build>());

    game.find_any("Input/Buttons/Shop")->get_component<engine::Button>()->on_click.invoke();
    frames(2);
    auto* market = w->window[Gwn(EnumGWN::menu_shop)].window->get_component<gwn_simple_windows>();
    ASSERT_NE(market, nullptr);
    market->button[1]->down_pressed = true;  // "Waffen"
    frames(2);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::market_weapon));
    auto* stall = w->window[Gwn(EnumGWN::market_weapon)].window->get_component<gwn_shop_objects>();
    ASSERT_NE(stall, nullptr);
    EXPECT_EQ(stall->button[0]->text, "Schwerter");
    stall->button[0]->down_pressed = true;
    frames(3);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::shop));
    auto* shop = w->window[Gwn(EnumGWN::shop)].window->get_component<gwn_shop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->button_buy->text, "Kaufen");
    EXPECT_EQ(shop->inventory->objects.size(), most);
    // The stage dresses a copy of the player's character in the chosen piece.
    sc_body_screen* stage = shop->Stage();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->activate);
    EXPECT_NE(stage->unit.get(), nullptr);
    const ClassInventoryItem picked = shop->inventory->objects[0];
    const int slot = w->script_info->objects.at(static_cast<std::size_t>(picked.index)).type;
    EXPECT_EQ(shop->unit.GetItem(slot).index, picked.index);
    EXPECT_EQ(shop->unit.GetItem(slot).health, 99999);
    EXPECT_NE(w->script_info->player_unit().GetItem(slot).health, 99999) << "the real character stays as he was";
    EXPECT_NE(stage->unit.get(), nullptr) << "the figure is rebuilt wearing it";
    ASSERT_TRUE(desktop->capture_png(dir / "shop.png"));
    desktop->swap();
    // The other market windows, for a look.
    for (EnumGWN n : {EnumGWN::trade, EnumGWN::market_siege, EnumGWN::sell, EnumGWN::shop_ship}) {
        w->OpenWindow(n, true);
        frames(3);
        ASSERT_TRUE(desktop->capture_png(dir / ("window" + std::to_string(Gwn(n)) + ".png")));
        desktop->swap();
    }
}

}  // namespace

TEST(ShopRender, TheWeaponStallOpensTheEquipmentShopInGerman) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawShop(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-shop");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "ShopRender.TheWeaponStallOpensTheEquipmentShopInGerman", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto shot = engine::desktop::read_picture(dir / "shop.png");
    ASSERT_TRUE(shot) << child.output;
    ASSERT_EQ(shot->width, kWidth);
    using xvfb::Rgb;
    // The frame: dark, untinted, below the grid's first row.
    EXPECT_GT(xvfb::share_of(*shot, kWidth * 10 / 100, kWidth * 50 / 100, kHeight * 40 / 100, kHeight * 60 / 100,
                             [](Rgb c) { return c.r < 80 && std::abs(c.r - c.b) < 24; }),
              0.8)
        << "the shop's frame";
    // The goods grid: a row of light cells along its top, the stall's swords in it.
    EXPECT_GT(xvfb::share_of(*shot, kWidth * 8 / 100, kWidth * 51 / 100, kHeight * 20 / 100, kHeight * 20 / 100 + 1,
                             [](Rgb c) { return c.r > 90 && std::abs(c.r - c.b) < 20; }),
              0.8)
        << "the grid's first row of cells";
    // The player trying the piece on, in view through the frame's gap over the stage.
    EXPECT_GT(xvfb::share_of(*shot, kWidth * 68 / 100, kWidth * 77 / 100, kHeight * 36 / 100, kHeight * 48 / 100,
                             [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 190; }),
              0.3)
        << "the player's coat on the stage";
    // "Kaufen" in light ink on the buy button (centre 0.66, 0.86).
    const auto ink = xvfb::ink_columns(*shot, kWidth * 58 / 100, kHeight * 83 / 100, kWidth * 74 / 100,
                                       kHeight * 89 / 100,
                                       [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    EXPECT_GT(ink.second - ink.first, 20) << "a caption on the buy button";
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}
