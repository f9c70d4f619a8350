// The road into a campaign in real windows under a virtual X server: the save-slot
// screen in German, and the loading screen's bar part filled over its picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "data/sc_language.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "menu/loading_component.h"
#include "menu/menu_scene.h"
#include "support/world.h"
#include "widgets/gui_button2.h"

namespace {

// The test body has two roles, and the environment picks one. With this mark and the capture
// directory both set, the process is the child that draws and writes the pictures; otherwise it is
// the parent, which starts the child under xvfb and checks the pixels.
constexpr const char* kChildMark = "RAVEN_XVFB_SCREENS_CHILD";
constexpr const char* kCaptureDir = "RAVEN_SCREENS_CAPTURES";
// The child opens its windows at this size and the parent derives every sample position from it,
// so both roles must keep sharing these constants.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

using xvfb::Rgb;
constexpr auto At = xvfb::pixel_at;

engine::EngineOptions Options(const char* tag) {
    engine::EngineOptions o;
    o.data_dir = testing_support::fresh_temp_dir(tag);
    o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    return o;
}

/// Runs frames in the window until `done` holds after one (at most `limit`), then captures it.
void RunAndCapture(engine::Engine& game, engine::desktop::Desktop& desktop, const std::function<bool()>& done,
                   int limit, const std::filesystem::path& png) {
    // The order within a frame matters: `done` runs exactly once, after the draw, so a predicate
    // may count frames by its calls. The capture comes before the swap, so the picture is the
    // frame `done` has just accepted.
    for (int i = 0; i < limit; ++i) {
        ASSERT_TRUE(desktop.poll_events());
        game.step(1.0f / 60);
        desktop.draw();
        if (done()) {
            ASSERT_TRUE(desktop.capture_png(png));
            desktop.swap();
            return;
        }
        desktop.swap();
    }
    // Like the asserts above, this returns from the helper only; DrawScreens goes on, and the
    // failure reaches the parent through the child's exit status.
    FAIL() << "the awaited frame never came";
}

// Each screen gets its own block, so the first engine and window are destroyed before the second
// pair is built. The window is declared after its engine and therefore goes first.
void DrawScreens(const std::filesystem::path& dir) {
    {
        sc_language::ForgetBuiltTables();
        engine::Engine game(Options("slots-render"));
        std::string why;
        auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
        ASSERT_TRUE(desktop) << why;
        game.settings().set_int("language", 8);
        RegisterMenuScene(game);
        ASSERT_TRUE(game.load_scene("MenuNew"));
        int frame = 0;
        RunAndCapture(
            game, *desktop,
            [&] {
                // The press is set after frame 3 is drawn, so the step of frame 4 is the first
                // that can see it. The capture at frame 8 leaves five frames for the slots to
                // open.
                if (++frame == 3) {
                    game.find_any("MainMenu/Canvas/MainPanel/ContinueGame")
                        ->get_component<gui_button2>()
                        ->down_pressed = true;
                }
                return frame == 8;
            },
            20, dir / "slots.png");
        // The exact wording is checked here, where the widget is at hand; the parent sees only
        // pixels and can merely count ink.
        auto* play = game.find_any("MainMenu/Canvas/SaveSlots/Play")->get_component<gui_button2>();
        EXPECT_EQ(play->text, "Spiel fortsetzen");
    }
    {
        engine::Engine game(Options("loading-render"));
        std::string why;
        auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
        ASSERT_TRUE(desktop) << why;
        RegisterLoadingScene(game);
        // A map of three files: the bar stands at a half for one frame.
        game.register_scene("GlobalMap_2",
                            {"scenes/Loading.json", "scenes/Loading.json", "scenes/Loading.json"});
        game.settings().set_int("LoadLevel", 0);
        ASSERT_TRUE(game.load_scene("Loading"));
        auto* screen = game.find_object_of_type<LoadingComponent>();
        ASSERT_NE(screen, nullptr);
        float drawn = -1;  // the progress the last GUI pass drew
        RunAndCapture(
            game, *desktop,
            [&] {
                // Compare before updating: if one call records 0.5, the next call returns true,
                // and that later frame is the one captured. Exact equality works because a float
                // holds 0.5 exactly, and -1 can never match.
                const bool half = drawn == 0.5f;
                drawn = screen->asy ? screen->asy->progress() : -1;
                return half;
            },
            30, dir / "loading.png");
    }
}

// The bounds are strict, so red passes from 195 to 233. Blue ends at 99 here but starts at 151 in
// FrameLight, so no pixel counts as both fill and frame.
bool FillGold(Rgb c) {
    return std::abs(c.r - 214) < 20 && std::abs(c.g - 170) < 20 && std::abs(c.b - 80) < 20;
}
bool FrameLight(Rgb c) {
    return c.r > 210 && c.g > 195 && c.b > 150;
}
bool PanelGold(Rgb c) {
    return std::abs(c.r - 194) < 25 && std::abs(c.g - 153) < 25 && std::abs(c.b - 77) < 25;
}

TEST(MenuScreensRender, TheSaveSlotScreenInGermanAndTheLoadingBar) {
    // This branch must come before the xvfb check and the rerun, or the child would start another
    // child.
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawScreens(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-screens");
    // The name must match the TEST below its suite exactly, so renaming the test means changing
    // this string too.
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "MenuScreensRender.TheSaveSlotScreenInGermanAndTheLoadingBar", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()});
    ASSERT_EQ(child.status, 0) << child.output;

    const auto slots = engine::desktop::read_picture(dir / "slots.png");
    ASSERT_TRUE(slots) << child.output;
    // The panel's gold border at its left edge, 7 % in; dark inside.
    EXPECT_TRUE(PanelGold(At(*slots, kWidth * 7 / 100 + 3, kHeight / 2)));
    EXPECT_FALSE(PanelGold(At(*slots, kWidth * 7 / 100 + 30, kHeight / 2)));
    // The German caption's light ink on the Play button (54 % to 74 % across, 83 % to 91 % down).
    int ink = 0;
    // The scan stays one percent inside the button on each side, which keeps its edges out of the
    // count: rows 645 to 690 and columns 563 to 746.
    for (int y = kHeight * 84 / 100; y < kHeight * 90 / 100; ++y) {
        for (int x = kWidth * 55 / 100; x < kWidth * 73 / 100; ++x) {
            const Rgb c = At(*slots, x, y);
            ink += c.r > 200 && c.g > 185 && c.b > 140 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 40) << "no caption on Play";

    const auto loading = engine::desktop::read_picture(dir / "loading.png");
    ASSERT_TRUE(loading) << child.output;
    // The bar: 10 % in, at 88 % down, 26 px high, 80 % wide; half filled.
    const int mid = kHeight * 88 / 100 + 13;
    // The bar runs from x 102 to about 921 with its middle near 511, so x 256 and x 768 fall well
    // inside the filled and the empty half.
    EXPECT_TRUE(FillGold(At(*loading, kWidth * 25 / 100, mid))) << "the filled part";
    EXPECT_FALSE(FillGold(At(*loading, kWidth * 75 / 100, mid))) << "the empty part";
    EXPECT_TRUE(FrameLight(At(*loading, kWidth * 10 / 100 + 1, mid))) << "the frame's left edge";
    // At x 819 the sample lies over the empty half, one pixel below the bar's top at y 675.
    EXPECT_TRUE(FrameLight(At(*loading, kWidth * 80 / 100, kHeight * 88 / 100 + 1)))
        << "the frame's top edge";
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
