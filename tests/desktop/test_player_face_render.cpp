// The appearance editor (window 60 of "GlobalMap_2") in a real window under a virtual
// X server: the player's figure stands in the stage's gap of the frame, the colour
// pickers show the hair colours, and the row captions come from the text tables of
// the language played (English and German side by side).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_player_face.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_PLAYER_FACE_CHILD";
constexpr const char* kCaptureDir = "RAVEN_PLAYER_FACE_CAPTURES";
constexpr const char* kLanguage = "RAVEN_PLAYER_FACE_LANGUAGE";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kEnglish = 0, kGerman = 8;
using xvfb::Rgb;

void DrawEditor(const std::filesystem::path& dir, int language) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("player-face-render-data", 3, language, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    ASSERT_TRUE(map.start_campaign());
    ASSERT_TRUE(map.frames(3));
    map.desktop->swap();
    global_windows* w = map.windows();
    ASSERT_NE(w, nullptr);
    w->OpenWindow(EnumGWN::menu_player_face, true);
    ASSERT_TRUE(map.frames(60));
    ASSERT_TRUE(map.desktop->capture_png(dir / "editor.png"));
    map.desktop->swap();
    // The same screen with the figure taken off the stage.
    sc_body_screen* stage = w->body_screen.get();
    ASSERT_TRUE(stage && stage->unit);
    stage->DestroyUnit();
    ASSERT_TRUE(map.frames(2));
    ASSERT_TRUE(map.desktop->capture_png(dir / "empty.png"));
    map.desktop->swap();
}

struct Shots {
    std::optional<engine::desktop::Pixels> editor, empty;
    std::string output;
};

Shots RunEditor(int language) {
    Shots s;
    const auto dir = testing_support::fresh_temp_dir("xvfb-player-face-" + std::to_string(language));
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "PlayerFaceRender.TheEditorShowsTheFigureColoursAndCaptionsInTwoLanguages", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string(),
         std::string(kLanguage) + "=" + std::to_string(language)},
        120);
    s.output = child.output;
    if (child.status == 0) {
        s.editor = engine::desktop::read_picture(dir / "editor.png");
        s.empty = engine::desktop::read_picture(dir / "empty.png");
    }
    return s;
}

// Layout of the template, fractions of the screen: the rows' captions at x 0.17..0.37.
int X(double f) { return static_cast<int>(f * kWidth); }
int Y(double f) { return static_cast<int>(f * kHeight); }

int CaptionWidth(const engine::desktop::Pixels& p, double y) {
    const auto [low, high] = xvfb::ink_columns(p, X(0.17), Y(y - 0.03), X(0.37), Y(y + 0.03), xvfb::light_ink);
    return high < 0 ? 0 : high - low + 1;
}

TEST(PlayerFaceRender, TheEditorShowsTheFigureColoursAndCaptionsInTwoLanguages) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawEditor(dir, std::atoi(std::getenv(kLanguage)));
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const Shots de = RunEditor(kGerman);
    ASSERT_TRUE(de.editor && de.empty) << de.output;
    const Shots en = RunEditor(kEnglish);
    ASSERT_TRUE(en.editor && en.empty) << en.output;
    const engine::desktop::Pixels& shot = *de.editor;

    // The figure stands in the middle of the stage's gap.
    int changed = 0, all = 0;
    for (int y = Y(0.2); y < Y(0.85); ++y) {
        for (int x = X(0.65); x < X(0.8); ++x) {
            const Rgb a = xvfb::pixel_at(shot, x, y), b = xvfb::pixel_at(*de.empty, x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
            ++all;
        }
    }
    EXPECT_GT(static_cast<double>(changed) / all, 0.05) << "the figure";
    // The pickers: the fifth colour is a red-brown, the sixth a grey.
    const auto red = [](Rgb c) { return c.r > 100 && c.r > c.g + 50 && c.g > c.b; };
    for (double y : {0.415, 0.575}) {
        EXPECT_GT(xvfb::share_of(shot, X(0.135), X(0.4), Y(y), Y(y + 0.06), red), 0.02) << "picker at " << y;
    }
    // The captions from the tables: "Gesicht" is wider than "Face", "Bart" narrower than "Beard".
    EXPECT_GT(CaptionWidth(shot, 0.69), CaptionWidth(*en.editor, 0.69) + 5);
    EXPECT_LT(CaptionWidth(shot, 0.53), CaptionWidth(*en.editor, 0.53));
    EXPECT_GT(CaptionWidth(*en.editor, 0.53), 10) << "the beard row has a caption";
    if (::testing::Test::HasFailure()) {
        std::cerr << de.output << en.output;
    }
}

}  // namespace
