// The campaign map "GlobalMap_2" in German under a virtual X server: the camp
// menu's forging button opens the forge panel with its German caption and the
// queued weapon, its add button the panel of weapons; hunting shows its panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/windows/fgwn_camp_forging.h"
#include "campaign/windows/fgwn_camp_hunting.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_camp.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"
#include "widgets/gui_button2.h"

namespace {

// Different from the names used by the other render tests, so setting it switches only this test
// into its drawing branch.
constexpr const char* kChildMark = "RAVEN_XVFB_CAMP_WORK_CHILD";
constexpr const char* kCaptureDir = "RAVEN_CAMP_WORK_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;
constexpr int kIron = 41, kWood = 39, kCrossbow = 260;  // objects of the catalogue

// The panels' parchment ink.
bool Ink(xvfb::Rgb c) {
    // All three channels have a floor, with blue's the lowest, so a warm light tone such as (220,
    // 205, 170) counts and a mid grey such as (180, 180, 180) does not.
    return c.r > 200 && c.g > 190 && c.b > 150;
}

// Plays the whole scene in the child and saves forging.png, forging_add.png and hunting.png for
// the parent to measure. The skills, goods and queue are filled in before the menu opens, because
// the checks on the panels depend on them.
void DrawWork(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("camp-work-render-data", 9, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    auto* desktop = map.desktop.get();
    const auto frames = [&](int n) { ASSERT_TRUE(map.frames(n)); };
    ASSERT_TRUE(map.start_campaign());
    frames(3);
    auto* w = map.windows();
    sc_info& info = *w->script_info;
    // A reference into the player's own unit, so the hunting score raised further down reaches the
    // game as well.
    ClassSkills& skills = info.player_unit().skills;
    skills.skill[static_cast<std::size_t>(EnumSkill::Ковка)].score = 40;
    skills.skill[static_cast<std::size_t>(EnumSkill::ОхотаРыбалка)].score = 40;
    std::vector<ClassInventoryItem>& goods = info.GetInventory(static_cast<int>(EnumInventoryType::Другое));
    // Each number adds one item, so naming kWood twice gives 2 wood beside 1 iron, enough for the
    // weapon queued later.
    for (int object : {gwn_camp::kAnvil, gwn_camp::kInstruments, kIron, kWood, kWood}) {
        goods.push_back(Functions::ReturnInvetoryItem(object, 100, 100));
    }
    info.GetInventory(static_cast<int>(EnumInventoryType::Вещи)).push_back(Functions::ReturnInvetoryItem(kCrossbow, 100, 100));
    // Forging starts with one weapon in the queue and progress 40. The checks below rely on both:
    // one slot in the panel, a progress above 40, and a queue of 2 after the next weapon is added.
    info.save_info.camp_forge_object = {200};
    info.save_info.camp_forging = 40;

    w->ActivateWindow(true, Gwn(EnumGWN::menu_camp), true);
    frames(3);
    auto* menu = w->window[Gwn(EnumGWN::menu_camp)].window->get_component<gwn_camp>();
    ASSERT_NE(menu, nullptr);
    // Stands in for a mouse press: the flag is set by hand and the frames that follow let the menu
    // act on it.
    menu->button_forging->down_pressed = true;
    frames(30);
    // An ASSERT, because the lines below fetch the forge panel from this window and read its
    // members.
    ASSERT_EQ(w->current_window_fon, EnumGWindowFon::camp_forging);
    auto* forge = w->window_fon[static_cast<std::size_t>(EnumGWindowFon::camp_forging)]
                      .window->get_component<fgwn_camp_forging>();
    ASSERT_NE(forge, nullptr);
    EXPECT_EQ(forge->text_name->text, "Lager - Schmiedekunst");
    EXPECT_EQ(forge->text_bar->text, "Produktionsvorgang");
    EXPECT_EQ(forge->slot.size(), 1u);
    EXPECT_FALSE(forge->offer.empty());
    // Strictly greater than the starting value, which shows that work went on while the 30 frames
    // ran.
    EXPECT_GT(info.save_info.camp_forging, 40);
    ASSERT_TRUE(desktop->capture_png(dir / "forging.png"));
    desktop->swap();
    forge->ButtonAddObject();
    frames(5);
    // The add panel has to show one slot for each weapon on offer, whatever their number.
    EXPECT_EQ(forge->inv_add_objects->slot.size(), forge->offer.size());
    ASSERT_TRUE(desktop->capture_png(dir / "forging_add.png"));
    desktop->swap();
    // The dearest weapon a smith of 40 makes costs at most 1 iron and 2 wood: it is queued.
    forge->AddForgeWeapon();
    frames(2);
    EXPECT_EQ(info.save_info.camp_forge_object.size(), 2u);
    // The inner panel is closed before the forge panel, and the camp menu is then opened afresh
    // for hunting.
    forge->ButtonAddObjectClose();
    forge->ButtonClose();
    frames(2);

    w->ActivateWindow(true, Gwn(EnumGWN::menu_camp), true);
    frames(3);
    // The menu pointer fetched for forging is used again; only the window was activated anew.
    menu->button_hunting->down_pressed = true;
    frames(30);
    ASSERT_EQ(w->current_window_fon, EnumGWindowFon::camp_hunting);
    auto* hunt = w->window_fon[static_cast<std::size_t>(EnumGWindowFon::camp_hunting)]
                     .window->get_component<fgwn_camp_hunting>();
    ASSERT_NE(hunt, nullptr);
    EXPECT_EQ(hunt->text_name->text, "Lager - Jagd");
    ASSERT_NE(hunt->Current(), nullptr);
    // A master hunter on full ground catches every try.
    skills.skill[static_cast<std::size_t>(EnumSkill::ОхотаРыбалка)].score = 100;
    hunt->Current()->population = 100;
    hunt->AddLoot();
    frames(20);
    // A catch must exist by now, since the parent looks for its slot in hunting.png.
    EXPECT_FALSE(hunt->slot.empty());
    ASSERT_TRUE(desktop->capture_png(dir / "hunting.png"));
}

}  // namespace

TEST(CampActivitiesRender, TheForgeAndTheHuntShowInGerman) {
    // The child takes this branch and returns, so it neither starts another child nor measures
    // pictures.
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawWork(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-camp-work");
    // The first argument selects this very test in the child, so it has to follow any renaming.
    // The captures go to the fresh directory handed over in the environment.
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "CampActivitiesRender.TheForgeAndTheHuntShowInGerman", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    using xvfb::Rgb;
    // Dark and nearly neutral: red below 80 and within 23 of blue, with green left unchecked. (40,
    // 35, 30) counts, while a deep blue such as (30, 40, 90) does not.
    const auto dark = [](Rgb c) { return c.r < 80 && std::abs(c.r - c.b) < 24; };
    const auto forging = engine::desktop::read_picture(dir / "forging.png");
    ASSERT_TRUE(forging) << child.output;
    ASSERT_EQ(forging->width, kWidth);
    // The panel's frame at the left, below the queue, and the map to its right.
    EXPECT_GT(xvfb::share_of(*forging, kWidth * 3 / 100, kWidth * 37 / 100, kHeight * 50 / 100, kHeight * 58 / 100,
                             dark),
              0.85)
        << "the forge panel";
    // Samples x 360..760, y 144..336, to the right of the forge panel. An upper bound is used
    // because the map may have dark spots, but must not be covered by a dark panel.
    EXPECT_LT(xvfb::share_of(*forging, kWidth * 45 / 100, kWidth * 95 / 100, kHeight * 30 / 100, kHeight * 70 / 100,
                             dark),
              0.9)
        << "the map beside the panel";
    // "Lager - Schmiedekunst" in light ink along the panel's top.
    const auto title = xvfb::ink_columns(*forging, kWidth * 3 / 100, kHeight * 20 / 100, kWidth * 37 / 100,
                                         kHeight * 26 / 100, Ink);
    // The span between the outermost ink columns, searched in x 24..296, y 96..124. A missing or
    // much shorter caption stays under 120 pixels.
    EXPECT_GT(title.second - title.first, 120) << "the German caption";
    // The queued weapon's slot under the title.
    EXPECT_GT(xvfb::share_of(*forging, kWidth * 4 / 100, kWidth * 9 / 100, kHeight * 29 / 100, kHeight * 37 / 100,
                             [](Rgb c) { return c.r > 110 && c.g > 100; }),
              0.3)
        << "the queued weapon";
    // The add panel covers the left 0.6 of the screen with its grid of weapons.
    const auto add = engine::desktop::read_picture(dir / "forging_add.png");
    ASSERT_TRUE(add);
    // Samples x 320..464, y 360..408. The forge panel was measured only up to x 296, so darkness
    // here speaks for the wider add panel.
    EXPECT_GT(xvfb::share_of(*add, kWidth * 40 / 100, kWidth * 58 / 100, kHeight * 75 / 100, kHeight * 85 / 100, dark),
              0.6)
        << "the add panel";
    const auto hunting = engine::desktop::read_picture(dir / "hunting.png");
    ASSERT_TRUE(hunting);
    const auto hunt_title = xvfb::ink_columns(*hunting, kWidth * 3 / 100, kHeight * 20 / 100, kWidth * 37 / 100,
                                              kHeight * 26 / 100, Ink);
    // The bound is half the forge caption's, as "Lager - Jagd" has 12 characters against 21 in
    // "Lager - Schmiedekunst".
    EXPECT_GT(hunt_title.second - hunt_title.first, 60) << "the German hunting caption";
    // The first catch's slot under the title: its frame and price.
    EXPECT_GT(xvfb::share_of(*hunting, kWidth * 4 / 100, kWidth * 9 / 100, kHeight * 29 / 100, kHeight * 37 / 100,
                             [](Rgb c) { return c.r > 110 && c.g > 100; }),
              0.3)
        << "the catch";
    // Reached when only EXPECT checks failed, since a failed ASSERT returns earlier; it tells
    // where the pictures can be inspected.
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}
