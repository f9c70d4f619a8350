// The states window of the campaign map "GlobalMap_2" in a real window under a
// virtual X server, in German: the HUD's states button opens it over the map with
// its frame, the clan list and its captions from the text tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "campaign/global_map_scene.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_king.h"
#include "data/sc_language.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/shipped_map.h"
#include "support/world.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_list.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_CLANS_CHILD";
constexpr const char* kCaptureDir = "RAVEN_CLANS_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;
using xvfb::Rgb;

// The frame's brown: the skin's dark box tinted warm.
bool Brown(Rgb c) {
    // Warm and dark: red must lead blue by 12 or more, while green may pass red by up to 8. For
    // example (60, 45, 30) counts, but the grey (60, 60, 60) does not, as red and blue are equal.
    return c.r >= 25 && c.r <= 150 && c.r - c.b >= 12 && c.r + 8 >= c.g;
}
bool Ink(Rgb c) {
    return c.r > 190 && c.g > 190 && c.b > 190;
}

// A failed ASSERT returns from here at once, so later files stay unwritten; the parent learns of
// it through the child's exit status.
void DrawClans(const std::filesystem::path& dir) {
    sc_language::ForgetBuiltTables();
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("clans-render-data");
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    options.seed = 3;
    engine::Engine game(options);
    game.settings().set_int("language", kGerman);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    RegisterGlobalMapScene(game);
    ASSERT_TRUE(game.load_scene("GlobalMap_2"));
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 1));
    ASSERT_TRUE(testing_support::StartNewCampaign(game));  // a fresh slot starts from its set-up window
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 2));
    desktop->swap();
    auto* windows = game.find("GlobalWindows")->get_component<global_windows>();
    ASSERT_NE(windows, nullptr);
    // The handler is called directly, without pointer input, so the button's place on the screen
    // is not covered here.
    windows->Button(3);  // the HUD's states button
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 4));
    ASSERT_TRUE(desktop->capture_png(dir / "clans.png"));
    desktop->swap();
    gwn_clans* clans = windows->window[Gwn(EnumGWN::clans)].window->get_component<gwn_clans>();
    ASSERT_NE(clans, nullptr);
    std::ofstream out(dir / "captions.txt");
    // The parent reads this file by position: the Back caption, the label, then one clan name per
    // row.
    out << clans->button_back->text << "\n" << clans->label_0->text << "\n";
    for (const ClassGUIList& row : clans->list_0->element) {
        out << row.name << "\n";
    }
}

TEST(ClansWindowRender, TheStatesWindowShowsItsFrameAndGermanCaptionsOverTheMap) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawClans(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-clans");
    // The name must match the TEST below its suite exactly, since it selects what the child runs;
    // renaming the test means changing this string too.
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "ClansWindowRender.TheStatesWindowShowsItsFrameAndGermanCaptionsOverTheMap", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 100);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto picture = engine::desktop::read_picture(dir / "clans.png");
    ASSERT_TRUE(picture) << child.output;
    ASSERT_EQ(picture->width, kWidth);

    std::ifstream in(dir / "captions.txt");
    // A line absent from the file leaves its string empty, which fails the checks on it. The first
    // clan name is read only to reach the second.
    std::string back, at_war, first, second;
    std::getline(in, back);
    std::getline(in, at_war);
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(back, "Zurück");
    EXPECT_NE(at_war.find(" ist im Krieg mit"), std::string::npos) << at_war;
    EXPECT_EQ(second, "RUS");

    // The frame fills its margins: left of the clan list and above it.
    auto share = [&](int x0, int x1, int y0, int y1, auto test) {
        // Bounds are in pixels, and the result is the fraction of that rectangle passing the test.
        return xvfb::share_of(*picture, x0, x1, y0, y1, test);
    };
    // Multiplying before dividing keeps the integer fractions from becoming 0: 800 * 102 / 1000 is
    // 81 and 800 * 118 / 1000 is 94, a strip 13 pixels wide.
    EXPECT_GT(share(kWidth * 102 / 1000, kWidth * 118 / 1000, kHeight / 4, kHeight * 3 / 4, Brown), 0.8)
        << "the frame left of the list";
    EXPECT_GT(share(kWidth / 5, kWidth * 4 / 5, kHeight * 97 / 1000, kHeight * 125 / 1000, Brown), 0.6)
        << "the frame above the lists";
    // The counter-check: a picture that was brown all over would pass the two checks above but
    // fail here.
    EXPECT_LT(share(0, kWidth * 8 / 100, kHeight / 4, kHeight * 3 / 4, Brown), 0.5)
        << "the map outside the frame";
    // Light ink of "Zurück" on the Back button.
    EXPECT_GT(share(kWidth * 41 / 100, kWidth * 59 / 100, kHeight * 84 / 100, kHeight * 90 / 100, Ink), 0.01)
        << "a caption on the Back button";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << dir / "clans.png"
                  << "\n"
                  << child.output;
    }
}

}  // namespace
