// The campaign map "GlobalMap_2" in German in a real window under a virtual X
// server: the HUD's task button opens the notice window, whose frame and German
// "Back" the capture shows; the same notice in English has the shorter caption.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "campaign/global_map_scene.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_help.h"
#include "data/sc_language.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/canvas.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "engine/settings.h"
#include "support/shipped_map.h"
#include "support/world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_NOTICE_CHILD";
constexpr const char* kCaptureDir = "RAVEN_NOTICE_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;

void DrawNotice(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("notice-render-data", 7, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    engine::Engine& game = *map.game;
    auto* desktop = map.desktop.get();
    const auto frames = [&](int n) { ASSERT_TRUE(map.frames(n)); };
    ASSERT_TRUE(map.start_campaign());
    frames(3);
    ASSERT_TRUE(desktop->capture_png(dir / "map.png"));
    desktop->swap();
    auto* w = map.windows();
    ASSERT_NE(w, nullptr);
    // The task button, as a tap on it calls it.
    auto* task = game.find_any("Input/Buttons/Task")->get_component<engine::Button>();
    ASSERT_NE(task, nullptr);
    task->on_click.invoke();
    frames(3);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::help1));
    gwn_help* notice = w->window[Gwn(EnumGWN::help1)].window->get_component<gwn_help>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->button_back->text, "Zurück");
    EXPECT_EQ(notice->label->text, "Du hast keine Aufgaben");
    ASSERT_TRUE(desktop->capture_png(dir / "german.png"));
    desktop->swap();

    w->language->language = 0;
    frames(3);
    EXPECT_EQ(notice->button_back->text, "Back");
    ASSERT_TRUE(desktop->capture_png(dir / "english.png"));
    desktop->swap();
}

using xvfb::Rgb;
constexpr auto At = xvfb::pixel_at;

constexpr auto Light = xvfb::light_ink;

/// Columns of light ink inside the Back button of the notice.
std::pair<int, int> InkSpan(const engine::desktop::Pixels& p) {
    return xvfb::ink_columns(p, kWidth * 42 / 100, kHeight * 55 / 100, kWidth * 58 / 100, kHeight * 61 / 100, Light);
}

TEST(GlobalMapNoticeRender, TheTaskButtonShowsTheNoticeFrameWithItsGermanBack) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawNotice(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-notice");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "GlobalMapNoticeRender.TheTaskButtonShowsTheNoticeFrameWithItsGermanBack", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto map = engine::desktop::read_picture(dir / "map.png");
    const auto german = engine::desktop::read_picture(dir / "german.png");
    const auto english = engine::desktop::read_picture(dir / "english.png");
    ASSERT_TRUE(map && german && english) << child.output;
    ASSERT_EQ(german->width, kWidth);

    // The frame: the notice's box spans 0.2 to 0.8 of the width and 0.26 to 0.66 of
    // the height, a grey edge round a dark, untinted inside over the map.
    const auto grey = [](Rgb c) {
        return std::abs(c.r - c.g) < 6 && std::abs(c.g - c.b) < 6 && c.r > 80 && c.r < 140;
    };
    const auto edge = [&](int from, int to) {
        for (int y = kHeight * from / 100; y <= kHeight * to / 100; ++y) {
            int n = 0, all = 0;
            for (int x = kWidth * 22 / 100; x < kWidth * 78 / 100; x += 4, ++all) {
                n += grey(At(*german, x, y));
            }
            if (n * 10 > all * 9) {
                return y;
            }
        }
        return -1;
    };
    EXPECT_GE(edge(24, 28), 0) << "the frame's top edge";
    EXPECT_GE(edge(64, 68), 0) << "the frame's bottom edge";
    EXPECT_LT(edge(10, 20), 0) << "no such edge above the frame";
    int dark = 0, probes = 0;
    for (int y = kHeight * 30 / 100; y < kHeight * 50 / 100; y += 6) {
        for (int x = kWidth * 25 / 100; x < kWidth * 75 / 100; x += 6, ++probes) {
            const Rgb c = At(*german, x, y);
            dark += c.r < 80 && std::abs(c.r - c.b) < 16;
        }
    }
    EXPECT_GT(dark, probes * 8 / 10) << "the frame's inside";
    // The HUD's button bar along the bottom shows over the map and gives way to the notice.
    const auto wood = [](Rgb c) { return c.r > c.g + 20 && c.g > c.b + 20 && c.r > 80 && c.r < 130; };
    int bar = 0, bar_after = 0;
    for (int x = kWidth * 55 / 100; x < kWidth * 60 / 100; ++x) {
        bar += wood(At(*map, x, kHeight - 10));
        bar_after += wood(At(*german, x, kHeight - 10));
    }
    EXPECT_GT(bar, kWidth * 4 / 100) << "the HUD on the map";
    EXPECT_LT(bar_after, kWidth / 100) << "the HUD hidden behind the notice";

    // "Zurück" is wider than "Back", both centred on the button.
    const auto [de_low, de_high] = InkSpan(*german);
    const auto [en_low, en_high] = InkSpan(*english);
    ASSERT_GT(de_high, de_low) << "a caption on the Back button";
    ASSERT_GT(en_high, en_low);
    EXPECT_GT(de_high - de_low, en_high - en_low + 6);
    EXPECT_NEAR((de_low + de_high) / 2, kWidth / 2, 8);
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
