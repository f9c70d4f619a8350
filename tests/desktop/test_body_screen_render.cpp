// The unit preview stage of the campaign map "GlobalMap_2" in a real window under a
// virtual X server: a soldier of the player's army, dressed from his lists, on his
// horse beside the clan banner, drawn in the right part of the screen with the camera
// buttons above it; the map stays drawn around it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/global_map_scene.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/shipped_map.h"
#include "support/world.h"

namespace {

// The test body draws only when this variable and kCaptureDir's are both set; the parent run sets
// them for its child, so one test name serves both as launcher and as the process under the
// virtual display.
constexpr const char* kChildMark = "RAVEN_XVFB_BODY_SCREEN_CHILD";
constexpr const char* kCaptureDir = "RAVEN_BODY_SCREEN_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;
constexpr int kHorse = 60;  // the bay horse
using xvfb::Rgb;

// Runs in the child and leaves stage.png and state.txt for the parent. The text file holds four
// lines, hidden, person, horse and seated, which the parent reads back in that order, so a new
// line has to be added on both sides.
void DrawStage(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("body-screen-render-data", 3, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    engine::Engine& game = *map.game;
    // A failed ASSERT here returns from the lambda only: the failure is recorded, but DrawStage
    // goes on to its next step.
    const auto frames = [&](int n) { ASSERT_TRUE(map.frames(n)); };
    frames(1);
    sc_body_screen* stage = game.find_object_of_type<sc_body_screen>(true);
    ASSERT_NE(stage, nullptr);
    std::ofstream out(dir / "state.txt");
    // Streamed without boolalpha, a bool becomes "0" or "1", the strings the parent compares with.
    // It has to be written before Activate below changes the state.
    out << stage->object().active_self() << "\n";  // hidden as the map loads
    ASSERT_TRUE(testing_support::StartNewCampaign(game));
    frames(3);
    map.desktop->swap();
    auto* w = map.windows();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->body_screen.get(), stage);
    sc_global_unit* mine = w->script_game->script_unit.get();
    ASSERT_TRUE(mine && mine->global_unit() && !mine->global_unit()->unit.empty());
    sc_info* info = w->script_info.get();
    ASSERT_NE(info, nullptr);
    ClassGlobalUnit unit = info->GetClanUnit(mine->global_unit()->unit[0]);
    // Entry 6 is written next, so a shorter list is grown first: one of 5 entries gets two default
    // ones. The unit is a local object, edited here before the stage receives it.
    if (unit.armor.size() < 7) {
        unit.armor.resize(7);
    }
    unit.armor[6].value = {kHorse};  // a mounted soldier of the player's first group

    stage->Activate(true, 1, 0, 2, 0);
    stage->CreateUnit(unit, true, true, true, true, true, true, true, 0);
    frames(90);  // the camera settles on its point
    ASSERT_TRUE(map.desktop->capture_png(dir / "stage.png"));
    map.desktop->swap();
    // Climbs from the figure through its parents, so the horse counts at any depth above it, for
    // example through a saddle bone. Without a figure the loop never runs and seated stays false.
    bool seated = false;
    for (engine::GameObject* up = stage->unit ? stage->unit->parent() : nullptr; up; up = up->parent()) {
        seated = seated || up == stage->horse.get();
    }
    out << static_cast<bool>(stage->unit) << "\n" << static_cast<bool>(stage->horse) << "\n" << seated << "\n";
}

TEST(BodyScreenRender, TheMapsStageShowsAMountedSoldierOfThePlayersArmyBesideTheBanner) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawStage(dir);
        return;
    }
    // Asked only after the child branch, since the child already has its display and needs no
    // launcher.
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-body-screen");
    // The string must match this TEST's suite and name exactly; renaming the test means changing
    // it here too.
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "BodyScreenRender.TheMapsStageShowsAMountedSoldierOfThePlayersArmyBesideTheBanner", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    // Checked before the files are opened: failures inside the child arrive only through its exit
    // status, and its output explains them.
    ASSERT_EQ(child.status, 0) << child.output;
    const auto shot = engine::desktop::read_picture(dir / "stage.png");
    ASSERT_TRUE(shot) << child.output;
    ASSERT_EQ(shot->width, kWidth);
    std::ifstream in(dir / "state.txt");
    std::string hidden, person, horse, seated;
    for (std::string* s : {&hidden, &person, &horse, &seated}) {
        std::getline(in, *s);
    }
    EXPECT_EQ(hidden, "0") << "the stage loads hidden";
    EXPECT_EQ(person, "1");
    EXPECT_EQ(horse, "1");
    EXPECT_EQ(seated, "1") << "the rider sits on the horse";

    // The stage's view: x 0.5..0.95, y 0.1..0.9 of the screen.
    const int x0 = kWidth / 2, x1 = kWidth * 95 / 100, y0 = kHeight / 10, y1 = kHeight * 9 / 10;
    // Brown means red well over green and green over blue, in a middle brightness: (120, 85, 60)
    // counts, while (200, 150, 100) is too bright.
    const auto bay = [](Rgb c) { return c.r > c.g + 15 && c.g > c.b && c.r > 50 && c.r < 170; };
    // With the 800x480 window the view spans x 400..760 and y 48..432, so this samples x 460..700,
    // y 240..412, the lower half where the horse stands.
    EXPECT_GT(xvfb::share_of(*shot, x0 + 60, x1 - 60, (y0 + y1) / 2, y1 - 20, bay), 0.03) << "the horse";
    const auto white = [](Rgb c) { return c.r > 190 && c.g > 190 && c.b > 190; };
    EXPECT_GT(xvfb::share_of(*shot, x0 + 120, x1 - 120, y0 + 60, (y0 + y1) / 2, white), 0.03) << "the rider's coat";
    // Blue must lead both other channels, so (40, 60, 120) counts and a grey such as (120, 120,
    // 120) does not.
    const auto blue = [](Rgb c) { return c.b > c.r + 60 && c.b > c.g + 40; };
    EXPECT_GT(xvfb::share_of(*shot, x0, x0 + 160, y0 + 60, (y0 + y1) / 2, blue), 0.02) << "the clan banner";
    const auto grass = [](Rgb c) { return c.g > c.r && c.g > c.b + 20; };
    EXPECT_GT(xvfb::share_of(*shot, x0, x1, y1 - 30, y1, grass), 0.3) << "the landscape under the army";
    // The camera buttons in a row above the figure.
    const auto button = [](Rgb c) { return c.r > 60 && c.g > 50; };
    // Integer division gives x 424..440 and y 19..28, which lies above the view's top at y 48.
    EXPECT_GT(xvfb::share_of(*shot, kWidth * 53 / 100, kWidth * 55 / 100, kHeight * 4 / 100, kHeight * 6 / 100, button),
              0.5)
        << "a camera button";
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
