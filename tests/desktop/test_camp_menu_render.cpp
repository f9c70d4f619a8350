// The campaign map "GlobalMap_2" in German under a virtual X server: the camp menu
// shows its frame and German captions, its camp button makes the army camp, and
// its reading button opens the reading panel over the map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/sc_global_move.h"
#include "campaign/windows/fgwn_camp_reading.h"
#include "campaign/windows/fgwn_siege.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "campaign/windows/gwn_camp.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/canvas.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/ui_list.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_CAMP_CHILD";
constexpr const char* kCaptureDir = "RAVEN_CAMP_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;
constexpr int kBookObject = 118;  // a book of the catalogue

void DrawCamp(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("camp-render-data", 9, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    auto* desktop = map.desktop.get();
    const auto frames = [&](int n) { ASSERT_TRUE(map.frames(n)); };
    ASSERT_TRUE(map.start_campaign());
    frames(3);
    auto* w = map.windows();
    w->ActivateWindow(true, Gwn(EnumGWN::menu_camp), true);
    frames(3);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::menu_camp));
    auto* menu = w->window[Gwn(EnumGWN::menu_camp)].window->get_component<gwn_camp>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->button_camp->text, "Lager aufschlagen");
    EXPECT_EQ(menu->lab_name->text, "Lager");
    EXPECT_EQ(menu->button_hunting->text, "Jagd");
    EXPECT_EQ(menu->button_back->text, "Zurück");
    ASSERT_TRUE(desktop->capture_png(dir / "camp.png"));
    desktop->swap();
    menu->button_camp->down_pressed = true;
    frames(3);
    sc_global_move* move = gwn_camp::Move(w->script_game.get());
    ASSERT_NE(move, nullptr);
    EXPECT_TRUE(move->camp);
    EXPECT_EQ(move->icon_index, EnumGlobalMove::Camp);
    EXPECT_FALSE(menu->object().active_self());
    ASSERT_TRUE(desktop->capture_png(dir / "camped.png"));
    desktop->swap();
    // Reading: a book in the bag of other goods, the camp menu's reading button.
    sc_info& info = *w->script_info;
    info.player_unit().skills.base_skill[static_cast<std::size_t>(EnumBaseSkill::Интелект)].score = 40;
    ClassInventoryItem book;
    book.index = kBookObject;
    info.GetInventory(static_cast<int>(EnumInventoryType::Другое)).push_back(book);
    w->ActivateWindow(true, Gwn(EnumGWN::menu_camp), true);
    frames(2);
    menu->button_reading->down_pressed = true;
    frames(30);
    ASSERT_EQ(w->current_window_fon, EnumGWindowFon::camp_reading);
    auto* reading = w->window_fon[static_cast<std::size_t>(EnumGWindowFon::camp_reading)]
                        .window->get_component<fgwn_camp_reading>();
    ASSERT_NE(reading, nullptr);
    ASSERT_EQ(reading->books.size(), 1u);
    EXPECT_EQ(reading->text_name->text, "Lager - Lesen");
    ASSERT_NE(reading->list_books.get(), nullptr);
    EXPECT_EQ(reading->list_books->slot.size(), 1u);
    EXPECT_GT(reading->BookOf(reading->books[0])->process, 0.1f);
    ASSERT_TRUE(desktop->capture_png(dir / "reading.png"));
    desktop->swap();
    // A siege camp before a town of another clan, three quarters done.
    sc_global_game& game = *w->script_game;
    for (const auto& h : game.buildings) {
        const ClassGlobalMapUnit* r = h ? h->global_unit() : nullptr;
        if (r && r->type == 1 && r->clan != 0 && !w->global_unit_1) {
            w->global_unit_1 = h;
        }
    }
    ASSERT_TRUE(w->global_unit_1);
    sc_global_build* town = w->global_unit_1->script_build.get();
    ASSERT_NE(town, nullptr);
    w->SiegeCamp();
    ASSERT_EQ(town->status, EnumBuildStatus::Siege);
    town->siege.process = 75;
    frames(3);
    ASSERT_EQ(w->current_window_fon, EnumGWindowFon::siege);
    auto* camp = w->window_fon[static_cast<std::size_t>(EnumGWindowFon::siege)].window->get_component<fgwn_siege>();
    ASSERT_NE(camp, nullptr);
    ASSERT_TRUE(camp->bar && camp->bar_camp && camp->bar_weapon);
    EXPECT_NEAR(camp->bar_weapon->object().transform().local_scale().x, 0.5f, 0.02f);
    // The storm at once is offered from the start, in the player's language.
    engine::GameObject* storm = camp->object().find_child("Panel/Storm/Caption");
    ASSERT_NE(storm, nullptr);
    ASSERT_TRUE(storm->active_in_hierarchy());
    ASSERT_NE(storm->get_component<engine::Text>(), nullptr);
    EXPECT_EQ(storm->get_component<engine::Text>()->text, "K\u00e4mpfen");
    ASSERT_TRUE(desktop->capture_png(dir / "siege.png"));
}

// HUD button 5: the player menu in German; its squad button shows the player's army.
void DrawPlayerMenu(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("player-menu-render-data", 9, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    const auto frames = [&](int n) { ASSERT_TRUE(map.frames(n)); };
    ASSERT_TRUE(map.start_campaign());
    frames(3);
    auto* w = map.windows();
    w->Button(5);
    frames(3);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::player));
    auto* menu = w->window[Gwn(EnumGWN::player)].window->get_component<gwn_open_window>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->button.size(), 5u);
    const char* captions[] = {"Stufe", "Info", "Flaggen", "Trupp", "Charakter"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(menu->button[i]->text, captions[i]) << i;
    }
    EXPECT_EQ(menu->button_back->text, "Zurück");
    ASSERT_TRUE(map.desktop->capture_png(dir / "player.png"));
    map.desktop->swap();
    w->global_unit = -1;
    menu->button[3]->down_pressed = true;
    frames(3);
    EXPECT_EQ(w->window_num, Gwn(EnumGWN::squad_menu_info));
    EXPECT_EQ(w->global_unit, w->script_info->player_global_unit().index);
    // Back returns to the player menu.
    ASSERT_FALSE(w->history.empty());
    EXPECT_EQ(w->history.front(), Gwn(EnumGWN::player));
}

}  // namespace

TEST(CampMenuRender, ThePlayerMenuOpensFromTheHudInGerman) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawPlayerMenu(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-player-menu");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "CampMenuRender.ThePlayerMenuOpensFromTheHudInGerman", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto shot = engine::desktop::read_picture(dir / "player.png");
    ASSERT_TRUE(shot) << child.output;
    using xvfb::Rgb;
    const auto dark = [](Rgb c) { return c.r < 80 && std::abs(c.r - c.b) < 24; };
    // The frame beside the buttons, and the map outside it.
    EXPECT_GT(xvfb::share_of(*shot, kWidth * 31 / 100, kWidth * 34 / 100, kHeight * 25 / 100,
                             kHeight * 75 / 100, dark),
              0.8)
        << "the menu's frame";
    EXPECT_LT(xvfb::share_of(*shot, 0, kWidth * 8 / 100, kHeight * 30 / 100, kHeight * 70 / 100, dark), 0.9);
    // "Flaggen" in light ink on the third button (centre 0.5, 0.46).
    const auto ink = xvfb::ink_columns(*shot, kWidth * 36 / 100, kHeight * 43 / 100, kWidth * 64 / 100,
                                       kHeight * 49 / 100, xvfb::light_ink);
    EXPECT_GT(ink.second - ink.first, 25) << "the German caption of the flags button";
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}

TEST(CampMenuRender, TheCampMenuShowsInGermanAndMakesCamp) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawCamp(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-camp");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "CampMenuRender.TheCampMenuShowsInGermanAndMakesCamp", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto shot = engine::desktop::read_picture(dir / "camp.png");
    ASSERT_TRUE(shot) << child.output;
    ASSERT_EQ(shot->width, kWidth);
    using xvfb::Rgb;
    const auto dark = [](Rgb c) { return c.r < 80 && std::abs(c.r - c.b) < 24; };
    // The frame: dark between the text and the buttons, at both sides.
    EXPECT_GT(xvfb::share_of(*shot, kWidth * 14 / 100, kWidth * 18 / 100, kHeight * 25 / 100,
                             kHeight * 80 / 100, dark),
              0.8)
        << "the menu's frame";
    // "Lager aufschlagen" in light ink on the camp button (centre 0.5, 0.5).
    const auto ink = xvfb::ink_columns(*shot, kWidth * 36 / 100, kHeight * 47 / 100, kWidth * 64 / 100,
                                       kHeight * 53 / 100, xvfb::light_ink);
    EXPECT_GT(ink.second - ink.first, 60) << "the German caption of the camp button";
    // The map shows at the left edge, outside the frame.
    EXPECT_LT(xvfb::share_of(*shot, 0, kWidth * 8 / 100, kHeight * 30 / 100, kHeight * 70 / 100, dark), 0.9);
    // Reading: the panel at the left, the selected book's row lit inside it, the map to its right.
    const auto reading = engine::desktop::read_picture(dir / "reading.png");
    ASSERT_TRUE(reading);
    EXPECT_GT(xvfb::share_of(*reading, kWidth * 3 / 100, kWidth * 37 / 100, kHeight * 45 / 100,
                             kHeight * 70 / 100, dark),
              0.9)
        << "the reading panel";
    EXPECT_GT(xvfb::share_of(*reading, kWidth * 10 / 100, kWidth * 36 / 100, kHeight * 26 / 100,
                             kHeight * 29 / 100, [](Rgb c) { return c.r > 90 && c.r > c.b + 30; }),
              0.5)
        << "the selected book's row";
    // The siege camp at the left: the storm button lit at its bottom left with its caption,
    // the attack button still hidden at its bottom right (the siege is three quarters done).
    const auto siege = engine::desktop::read_picture(dir / "siege.png");
    ASSERT_TRUE(siege);
    const auto red = [](Rgb c) { return c.r > 90 && c.r > c.g + 50 && c.r > c.b + 50; };
    const int panel_bottom = kHeight / 2 + 100;
    EXPECT_GT(xvfb::share_of(*siege, 28, 150, panel_bottom - 36, panel_bottom - 10, red), 0.4) << "the storm button";
    const auto storm_ink =
        xvfb::ink_columns(*siege, 24, panel_bottom - 36, 154, panel_bottom - 10,
                          [](Rgb c) { return c.r > 200 && c.g > 180 && c.b > 140; });
    EXPECT_GT(storm_ink.second - storm_ink.first, 30) << "the German caption of the storm button";
    EXPECT_LT(xvfb::share_of(*siege, 182, 304, panel_bottom - 36, panel_bottom - 10, red), 0.1)
        << "the attack button, hidden until the siege is complete";
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}
