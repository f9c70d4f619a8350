// The ad prompt and the house panel on the campaign map "GlobalMap_2" in German in a
// real window under a virtual X server: the prompt pauses the map with its German
// button caption, and its button shows the full-screen house panel with its picture
// and German caption while the map runs again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "ads/ad_show.h"
#include "ads/ads_manager.h"
#include "campaign/sc_global_game.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/ads.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "engine/platform_services.h"
#include "menu/menu_scene.h"
#include "support/world.h"
#include "widgets/gui_label.h"
#include "widgets/gui_new_button.h"

namespace {

// Two tests run themselves again as a child under the virtual display. The parent passes a mark
// and a capture folder through the environment, and a test that finds both set draws instead of
// checking. The child leaves PNG pictures and a small text file in that folder. The parent reads
// them once the child has exited with status 0, so a failed assertion in a draw function also
// fails the parent. Text lines are matched by position, so writer and reader must keep the same
// order, and picture checks measure the share of matching pixels in regions given as hundredths of
// the window.
constexpr const char* kChildMark = "RAVEN_XVFB_ADS_CHILD";
constexpr const char* kCaptureDir = "RAVEN_ADS_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;
constexpr int kSpanish = 5;
using xvfb::Rgb;

// Returns void because the ASSERT macros leave the function with a bare return. A failed one ends
// the drawing early, and the failure recorded makes the child's exit status nonzero.
void DrawAds(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("ads-render-data", 3, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    engine::Engine& game = *map.game;
    game.service<engine::Platform>().set_network_reachability(engine::NetworkReachability::ViaLocalArea);
    ASSERT_TRUE(map.start_campaign());
    AdShow* show = game.find("AdShow")->get_component<AdShow>();
    ASSERT_NE(show, nullptr);
    sc_global_game* controller = show->script_global_game.get();
    ASSERT_NE(controller, nullptr);
    // Ten seconds and a little of play, undrawn, until the counter opens the prompt.
    for (int i = 0; i < 12 * 60 && !show->prompt_open(); ++i) {
        // The cap is 720 steps of 1/60 second, twelve seconds in all. If the prompt is still
        // closed by then, the loop just ends and the first value written to state.txt is 0, which
        // the parent's comparison reports.
        game.step(1.0f / 60);
    }
    // The stream is flushed when it goes out of scope at the end of this function, before the
    // child exits, so the parent finds all four lines.
    std::ofstream out(dir / "state.txt");
    out << show->prompt_open() << " " << game.time().time_scale << " " << controller->pause << "\n";
    out << show->button->text << "\n";
    // The last of the three frames stays unswapped so that the capture can read it; the swap after
    // the capture then presents it before more frames are drawn.
    ASSERT_TRUE(map.frames(3));
    ASSERT_TRUE(map.desktop->capture_png(dir / "prompt.png"));
    map.desktop->swap();

    // Calls the button's handler directly, so no pointer input or hit area is tested here.
    show->ButtonPressed();
    ASSERT_TRUE(map.frames(3));
    engine::LocalAdProvider& house = game.service<engine::Ads>().local();
    out << house.viewing() << " " << game.time().time_scale << " " << controller->pause << "\n";
    out << house.caption(house.current_panel()) << "\n";
    ASSERT_TRUE(map.desktop->capture_png(dir / "panel.png"));
}

// The loading scene, entered again and again until the promotion panel's one-in-three
// draw comes up; Spanish captions.
void DrawPromotion(const std::filesystem::path& dir) {
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("ads-promotion-data");
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    options.seed = 11;
    engine::Engine game(options);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    game.settings().set_int("language", kSpanish);
    game.settings().set_int("more_games", 3);
    game.create_object("Ads").add_component<AdsManager>();
    RegisterLoadingScene(game);
    game.register_scene("MenuNew", engine::Engine::SceneBuilder{});
    std::ofstream out(dir / "promotion.txt");
    // The seed is fixed and each round loads the scene afresh. With a one-in-three draw, forty
    // rounds that all miss have a chance of about (2/3)^40, roughly one in ten million.
    for (int start = 0; start < 40; ++start) {
        ASSERT_TRUE(game.load_scene("Loading"));
        ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 1));
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* panel = game.find_any("MoreGames/Game" + std::to_string(i)).get();
            // Finding the object is not enough: a panel may exist and be hidden, so its own active
            // flag decides.
            if (panel && panel->active_self()) {
                // Three lines in the order the parent reads them: panel index, whether the loading
                // picture is active (0 or 1), install caption.
                out << i << "\n" << game.find_any("Picture")->active_self() << "\n";
                out << game.find_any("MoreGames/Game" + std::to_string(i) + "/Link/Install")
                           ->get_component<gui_label>()
                           ->text
                    << "\n";
                ASSERT_TRUE(desktop->capture_png(dir / "promotion.png"));
                return;
            }
        }
        // Reached when neither panel is up; the frame left unswapped for a capture is presented
        // before the next load.
        desktop->swap();
    }
    // Takes the place of the panel index, so the parent can tell a run without a panel from a
    // missing file.
    out << "none\n";
}

TEST(AdsRender, ThePromptPausesTheMapAndItsButtonShowsTheHousePanelInGerman) {
    // This branch must come before the launch below, or the child would start a child of its own.
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawAds(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-ads");
    // The first argument must match this test's suite and name exactly, since it selects what the
    // child runs.
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "AdsRender.ThePromptPausesTheMapAndItsButtonShowsTheHousePanelInGerman", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto prompt = engine::desktop::read_picture(dir / "prompt.png");
    const auto panel = engine::desktop::read_picture(dir / "panel.png");
    ASSERT_TRUE(prompt && panel) << child.output;
    // The regions below are worked out from kWidth and kHeight, so they fit only a picture of the
    // window's size.
    ASSERT_EQ(prompt->width, kWidth);

    std::ifstream in(dir / "state.txt");
    std::string paused, caption, viewing, house_caption;
    std::getline(in, paused);
    std::getline(in, caption);
    std::getline(in, viewing);
    std::getline(in, house_caption);
    EXPECT_EQ(paused, "1 0 1") << "the prompt is open, time stands still and the map is paused";
    EXPECT_EQ(caption, "Werbung ansehen");
    EXPECT_EQ(viewing, "1 1 0") << "the house view plays while the map runs again";
    EXPECT_EQ(house_caption, "Ravenmarch: Hisse dein Banner über dem Reich");

    // The prompt's brown frame around the button, the button's light caption inside.
    const auto brown = [](Rgb c) { return c.r >= 60 && c.r <= 120 && c.g >= 35 && c.g <= 80 && c.b <= 50; };
    // At 800 by 480 this is columns 232 to 248 and rows 192 to 288, a narrow upright strip; more
    // than 60% of it must be brown.
    EXPECT_GT(xvfb::share_of(*prompt, kWidth * 29 / 100, kWidth * 31 / 100, kHeight * 40 / 100,
                             kHeight * 60 / 100, brown),
              0.6)
        << "the frame left of the button";
    EXPECT_GT(xvfb::share_of(*prompt, kWidth * 35 / 100, kWidth * 65 / 100, kHeight * 45 / 100,
                             kHeight * 55 / 100, xvfb::light_ink),
              0.01)
        << "a caption on the button";

    // The house panel: the picture's sky over the top of the screen, its yellow caption below.
    const auto sky = [](Rgb c) { return c.b > 140 && c.b > c.r + 60 && c.g > 80; };
    // Blue has to lead red by more than 60, which keeps grey and white pixels from counting as
    // sky.
    EXPECT_GT(xvfb::share_of(*panel, kWidth * 20 / 100, kWidth * 35 / 100, kHeight * 15 / 100,
                             kHeight * 40 / 100, sky),
              0.9)
        << "the house picture";
    const auto yellow = [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 130; };
    EXPECT_GT(xvfb::share_of(*panel, kWidth * 10 / 100, kWidth * 90 / 100, kHeight * 80 / 100,
                             kHeight * 95 / 100, yellow),
              0.01)
        << "the caption";
    const auto dark = [](Rgb c) { return c.r < 40 && c.g < 40 && c.b < 40; };
    // The left tenth over the full height, 80 columns by 480 rows, must be nearly all dark; map
    // showing through at that edge would lower the share.
    EXPECT_GT(xvfb::share_of(*panel, 0, kWidth * 10 / 100, 0, kHeight, dark), 0.95)
        << "the panel covers the map";
}

TEST(AdsRender, ThePromotionPanelTakesTheLoadingPicturesPlaceWithASpanishInstallCaption) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawPromotion(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-ads-promotion");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "AdsRender.ThePromotionPanelTakesTheLoadingPicturesPlaceWithASpanishInstallCaption", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    std::ifstream in(dir / "promotion.txt");
    std::string panel, picture, install;
    std::getline(in, panel);
    std::getline(in, picture);
    std::getline(in, install);
    // Must stop the test here: the colour check below treats every value other than 0 as panel 1.
    ASSERT_NE(panel, "none") << "one start in three shows a panel";
    EXPECT_EQ(picture, "0") << "the loading picture is hidden";
    EXPECT_EQ(install, "Instalar");
    const auto shot = engine::desktop::read_picture(dir / "promotion.png");
    ASSERT_TRUE(shot) << child.output;
    // The house picture's emblem at the centre of the screen: red on panel 0, yellow on panel 1.
    const Rgb c = xvfb::pixel_at(*shot, kWidth / 2, kHeight / 2);
    if (panel == "0") {
        EXPECT_TRUE(c.r > 170 && c.g < 80 && c.b < 80) << c.r << " " << c.g << " " << c.b;
    } else {
        EXPECT_TRUE(c.r > 200 && c.g > 180 && c.b < 100) << c.r << " " << c.g << " " << c.b;
    }
    // Columns 368 to 432 and rows 48 to 67; one light pixel in a hundred is enough, as letters
    // cover little of their box.
    EXPECT_GT(xvfb::share_of(*shot, kWidth * 46 / 100, kWidth * 54 / 100, kHeight * 10 / 100,
                             kHeight * 14 / 100, xvfb::light_ink),
              0.01)
        << "the install caption on the link button";
}

}  // namespace
