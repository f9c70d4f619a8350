// The campaign map "GlobalMap_2" in German under a virtual X server: the player's army
// meets a friendly town, whose guest menu shows its frame and German captions; the
// town submenu, defences, businesses, production and the income report are captured
// for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_business.h"
#include "campaign/windows/gwn_town.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_TOWN_CHILD";
constexpr const char* kCaptureDir = "RAVEN_TOWN_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;

void DrawTown(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("town-render-data", 9, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    auto* desktop = map.desktop.get();
    const auto frames = [&](int n) { ASSERT_TRUE(map.frames(n)); };
    ASSERT_TRUE(map.start_campaign());
    frames(3);
    auto* w = map.windows();
    sc_global_game& game = *w->script_game;
    sc_global_unit* army = game.script_unit.get();
    ASSERT_NE(army, nullptr);
    // A town (not a village or port) of another clan, as the army reaches it.
    sc_global_unit* town = nullptr;
    for (const auto& h : game.buildings) {
        const ClassGlobalMapUnit* r = h ? h->global_unit() : nullptr;
        if (r && r->type == 1 && r->clan != 0 && !town) {
            town = h.get();
        }
    }
    ASSERT_NE(town, nullptr);
    game.HitUnit(*army, *town, false);
    frames(3);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::menu_town));
    auto* menu = w->window[Gwn(EnumGWN::menu_town)].window->get_component<gwn_menu_town>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->button_recruit->text, "Freiwillige");
    EXPECT_EQ(menu->button_oath->text, "Eid");
    EXPECT_EQ(menu->button_back->text, "Zurück");
    EXPECT_EQ(menu->lab_name->text,
              town->global_unit()->name_text + "(" + std::to_string(town->global_unit()->unit_count) + ")");
    ASSERT_TRUE(desktop->capture_png(dir / "town.png"));
    desktop->swap();
    // The other windows, for a look.
    game.profit = {{320, 5, 0, town->global_unit()->name_text}, {-150, 0, 0, ""}, {170, 13, 0, ""}};
    for (EnumGWN n : {EnumGWN::menu_town2, EnumGWN::menu_town_control, EnumGWN::menu_town_bisnes,
                      EnumGWN::menu_bisnes_empty, EnumGWN::menu_create_bisnes, EnumGWN::profit,
                      EnumGWN::menu_self_town}) {
        w->ActivateWindow(true, Gwn(n), true);
        frames(3);
        ASSERT_TRUE(desktop->capture_png(dir / ("window" + std::to_string(Gwn(n)) + ".png")));
        desktop->swap();
    }
    // The defences with the gate list open, and a coop running in the first slot.
    w->ActivateWindow(true, Gwn(EnumGWN::menu_town_control), true);
    auto* control = w->window[Gwn(EnumGWN::menu_town_control)].window->get_component<gwn_town_control>();
    control->button_gate[static_cast<std::size_t>(control->type)]->down_pressed = true;
    frames(3);
    ASSERT_TRUE(desktop->capture_png(dir / "gates.png"));
    desktop->swap();
    ClassBuildBuisnes& slot = town->get_component<sc_global_build>()->create_buisness[0];
    slot.type = 1;
    slot.objects = {49};
    slot.animals_count = 3;
    slot.workers_count = 1;
    slot.food = {35, 35};
    slot.product = {30, 26, 30};
    w->buisnese_index = 0;
    w->ActivateWindow(true, Gwn(EnumGWN::menu_create_bisnes), true);
    frames(3);
    ASSERT_TRUE(desktop->capture_png(dir / "business.png"));
    desktop->swap();
    auto* production =
        w->window[Gwn(EnumGWN::menu_create_bisnes)].window->get_component<gwn_create_buisnese>();
    for (int tab = 1; tab < 4; ++tab) {
        production->OpenWindow(tab);
        frames(2);
        ASSERT_TRUE(desktop->capture_png(dir / ("business" + std::to_string(tab) + ".png")));
        desktop->swap();
    }
}

}  // namespace

TEST(TownMenuRender, MeetingAFriendlyTownOpensItsMenuInGerman) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawTown(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-town");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "TownMenuRender.MeetingAFriendlyTownOpensItsMenuInGerman", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto shot = engine::desktop::read_picture(dir / "town.png");
    ASSERT_TRUE(shot) << child.output;
    ASSERT_EQ(shot->width, kWidth);
    using xvfb::Rgb;
    // The frame: dark and untinted between the name and the buttons, at both sides.
    EXPECT_GT(xvfb::share_of(*shot, kWidth * 20 / 100, kWidth * 24 / 100, kHeight * 30 / 100,
                             kHeight * 80 / 100, [](Rgb c) { return c.r < 80 && std::abs(c.r - c.b) < 24; }),
              0.8)
        << "the menu's frame";
    // "Freiwillige" in light ink on the first button of the left column (centre 0.36, 0.34).
    const auto ink = xvfb::ink_columns(*shot, kWidth * 24 / 100, kHeight * 31 / 100, kWidth * 48 / 100,
                                       kHeight * 37 / 100, xvfb::light_ink);
    EXPECT_GT(ink.second - ink.first, 30) << "a German caption on the volunteers button";
    // Nothing of the menu outside its frame: the map shows at the left edge.
    EXPECT_LT(xvfb::share_of(*shot, 0, kWidth * 10 / 100, kHeight * 30 / 100, kHeight * 70 / 100,
                             [](Rgb c) { return c.r < 80 && std::abs(c.r - c.b) < 24; }),
              0.9);
    // The income report: a gain in yellow ink, a loss in red, both at the right of their rows.
    const auto report = engine::desktop::read_picture(dir / "window23.png");
    ASSERT_TRUE(report);
    const auto yellow = [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 110; };
    const auto red = [](Rgb c) { return c.r > 200 && c.g < 130 && c.b < 130; };
    EXPECT_GT(xvfb::share_of(*report, kWidth * 70 / 100, kWidth * 80 / 100, kHeight * 17 / 100,
                             kHeight * 21 / 100, yellow),
              0.02)
        << "the coop's income in yellow";
    EXPECT_GT(xvfb::share_of(*report, kWidth * 70 / 100, kWidth * 80 / 100, kHeight * 22 / 100,
                             kHeight * 26 / 100, red),
              0.02)
        << "the wages in red";
    // The business's room: the trough in place carries the green mark.
    const auto room = engine::desktop::read_picture(dir / "business.png");
    ASSERT_TRUE(room);
    EXPECT_GT(xvfb::share_of(*room, kWidth * 17 / 100, kWidth * 21 / 100, kHeight * 30 / 100,
                             kHeight * 37 / 100, [](Rgb c) { return c.g > 90 && c.r < 80 && c.b < 80; }),
              0.3)
        << "the mark of a thing in place";
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}
