// The quick-battle set-up in real windows under a virtual X server, in Russian:
// the create-game screen with its clans and captions, and the profile window with
// its avatar grid and the title of the free pack, in the menu and on the campaign map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "data/sc_language.h"
#include "campaign/windows/global_windows.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "menu/menu_scene.h"
#include "menu/sc_main_menu.h"
#include "menu/wn_profile.h"
#include "support/shipped_map.h"
#include "support/world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_drop_down.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_QUICK_BATTLE_CHILD";
constexpr const char* kCaptureDir = "RAVEN_QUICK_BATTLE_CAPTURES";
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRussian = 1;

using xvfb::Rgb;
constexpr auto At = xvfb::pixel_at;

void Capture(sc_main_menu::EnumMenuWindow window, const std::filesystem::path& png) {
    sc_language::ForgetBuiltTables();
    engine::EngineOptions o;
    o.data_dir = testing_support::fresh_temp_dir("quick-battle-render");
    o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    engine::Engine game(o);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    game.settings().set_int("language", kRussian);
    RegisterMenuScene(game);
    ASSERT_TRUE(game.load_scene("MenuNew"));
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 2));
    desktop->swap();
    auto* menu = game.find_object_of_type<sc_main_menu>();
    ASSERT_NE(menu, nullptr);
    menu->ActivateWindow(window, 0, true);
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 4));
    ASSERT_TRUE(desktop->capture_png(png));
    if (window == sc_main_menu::EnumMenuWindow::create_game) {
        auto* play = game.find_any("MainMenu/Canvas/CreateGame/Play")->get_component<gui_button2>();
        EXPECT_EQ(play->text, "Играть");
        auto* team = game.find_any("MainMenu/Canvas/CreateGame/Team0")->get_component<gui_drop_down>();
        EXPECT_EQ(team->names.at(0), "ФРАНЦИЯ");
    }
}

/// The profile window opened from the campaign map's panel on a new campaign.
void CaptureCampaign(const std::filesystem::path& png) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("quick-battle-map-render", 7, kRussian, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    engine::Engine& game = *map.game;
    ASSERT_TRUE(map.start_campaign());
    ASSERT_TRUE(map.frames(3));
    auto* avatar = game.find_any("Input/TopBar/Avatar")->get_component<engine::Button>();
    ASSERT_NE(avatar, nullptr);
    avatar->on_click.invoke();
    ASSERT_TRUE(map.frames(3));
    auto* windows = map.windows();
    ASSERT_EQ(windows->window_num, 77);
    auto* profile = windows->window[77].window->get_component<wn_profile>();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->text_kills->text.rfind(profile->language->GetText(profile->language->gwn_other, 71), 0), 0u);
    ASSERT_TRUE(map.desktop->capture_png(png));
    map.desktop->swap();
}

/// Pixels in the box that `ink` accepts.
template <class Ink>
int Count(const engine::desktop::Pixels& p, int x0, int y0, int x1, int y1, Ink ink) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += ink(At(p, x, y)) ? 1 : 0;
        }
    }
    return n;
}

bool Cream(Rgb c) {
    return c.r > 200 && c.g > 185 && c.b > 140;
}

TEST(QuickBattleRender, TheCreateGameScreenAndTheProfileWindowInRussian) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        Capture(sc_main_menu::EnumMenuWindow::create_game, std::filesystem::path(dir) / "create_game.png");
        Capture(sc_main_menu::EnumMenuWindow::profile, std::filesystem::path(dir) / "profile.png");
        CaptureCampaign(std::filesystem::path(dir) / "campaign.png");
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-quick-battle");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "QuickBattleRender.TheCreateGameScreenAndTheProfileWindowInRussian", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()});
    ASSERT_EQ(child.status, 0) << child.output;

    const auto create = engine::desktop::read_picture(dir / "create_game.png");
    ASSERT_TRUE(create) << child.output;
    const auto profile = engine::desktop::read_picture(dir / "profile.png");
    ASSERT_TRUE(profile) << child.output;

    // The Russian caption on Play ("Играть" is wider than "Play"): 56 % to 73 % across, 84 % to 88 % down.
    const auto play = xvfb::ink_columns(*create, 560, 645, 750, 680, Cream);
    EXPECT_GT(play.second - play.first, 48) << "caption " << play.first << ".." << play.second;
    // The first team's clan in its own green on the closed drop-down.
    const int green = Count(*create, 620, 108, 815, 132, [](Rgb c) { return c.g > 150 && c.r < 150; });
    EXPECT_GT(green, 60) << "no clan name on the first team";
    // The map has two teams: no third drop-down where it would stand (31 % down).
    EXPECT_LT(Count(*create, 620, 240, 815, 260, [](Rgb c) { return c.r > 90 && c.r == c.g && c.g == c.b; }), 10);

    // The chosen avatar large, and its cell in the free pack carries the green mark.
    const Rgb big = At(*profile, 130, 110);
    EXPECT_TRUE(std::abs(big.r - 70) < 12 && std::abs(big.g - 90) < 12 && std::abs(big.b - 120) < 12);
    const Rgb mark = At(*profile, 551, 173);
    EXPECT_TRUE(mark.g > 190 && mark.r < 110) << mark.r << " " << mark.g << " " << mark.b;
    // The pack title "Бесплатные аватары" in gold, much wider than "Free avatars" would be.
    const auto title = xvfb::ink_columns(*profile, 480, 90, 760, 113, [](Rgb c) {
        return std::abs(c.r - 229) < 30 && std::abs(c.g - 189) < 30 && std::abs(c.b - 102) < 40;
    });
    EXPECT_GT(title.second - title.first, 180) << "title " << title.first << ".." << title.second;

    // On the campaign map the same window adds the save's figures: the kills line in cream.
    const auto campaign = engine::desktop::read_picture(dir / "campaign.png");
    ASSERT_TRUE(campaign) << child.output;
    EXPECT_GT(Count(*campaign, 122, 447, 422, 477, Cream), 30) << "no kills line";
    EXPECT_EQ(Count(*profile, 122, 447, 422, 477, Cream), 0) << "no campaign figures in the menu";
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
