// The developer scene in a real window under a virtual X server: Q makes both
// capture components write numbered PNG files into "Screens" of the app data folder,
// through the engine's one screen capture, and the pictures show the scene's overlays,
// the portrait the same Q made and the tools' gizmos.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/scenes.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "engine/input.h"
#include "engine/log.h"
#include "support/world.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kChildMark = "RAVEN_XVFB_DEV_TOOLS_CHILD";
constexpr const char* kCaptureDir = "RAVEN_DEV_TOOLS_CAPTURES";
constexpr int kWidth = 640;
constexpr int kHeight = 360;

void PressQ(const fs::path& dir) {
    engine::EngineOptions o;
    o.data_dir = dir / "data";
    o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    engine::Engine game(o);
    ravenmarch::register_scenes(game);
    ASSERT_TRUE(game.load_scene("DevTools"));
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 3));
    desktop->swap();
    game.service<engine::Input>().feed_key_down(engine::Key::Q);
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 40));  // the camera shot is read back after 0.3 s
    desktop->swap();
    EXPECT_TRUE(engine::log_contains("Screenshot saved: ")) << "reported once written";
}

TEST(DevToolsRender, QWritesNumberedShotsOfTheScene) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        PressQ(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const fs::path dir = testing_support::fresh_temp_dir("xvfb-dev-tools");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "DevToolsRender.QWritesNumberedShotsOfTheScene", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const fs::path screens = dir / "data" / "Screens";
    const auto screen = engine::desktop::read_picture(screens / "Screenshot_0.png");
    ASSERT_TRUE(screen) << child.output;
    EXPECT_EQ(screen->width, kWidth);
    EXPECT_EQ(screen->height, kHeight);
    EXPECT_TRUE(fs::exists(screens / "Screen_1.png")) << child.output;
    // The overlay pictures at the right differ from the bare scene at the left.
    const auto mean = [&](double x0, double x1, double y0, double y1) {
        long sum = 0, n = 0;
        for (int y = static_cast<int>(y0 * kHeight); y < static_cast<int>(y1 * kHeight); ++y) {
            for (int x = static_cast<int>(x0 * kWidth); x < static_cast<int>(x1 * kWidth); ++x) {
                const xvfb::Rgb c = xvfb::pixel_at(*screen, x, y);
                sum += c.r + c.g + c.b;
                ++n;
            }
        }
        return static_cast<double>(sum) / n;
    };
    const double overlay = mean(0.62, 0.93, 0.08, 0.37);
    const double bare = mean(0.05, 0.35, 0.08, 0.37);
    EXPECT_GT(std::abs(overlay - bare), 20) << overlay << " vs " << bare;
    // The same Q made a portrait of the blue bust, shown stretched into the top-left
    // 200 by 200 pixels.
    const auto blue = [](xvfb::Rgb c) { return c.b > 60 && c.b > c.r + 30 && c.b > c.g + 20; };
    EXPECT_GT(xvfb::share_of(*screen, 10, 190, 10, 190, blue), 0.6);
    EXPECT_LT(xvfb::share_of(*screen, 210, 400, 10, 190, blue), 0.1) << "only the corner";
    // The gizmos: the stop point of the sample graph is drawn yellow, with its links.
    const auto yellow = [](xvfb::Rgb c) { return c.r > 200 && c.g > 170 && c.b < 90; };
    EXPECT_GT(xvfb::share_of(*screen, 290, 350, 205, 260, yellow), 0.01);
}

}  // namespace
