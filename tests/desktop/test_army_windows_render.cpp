// The army windows of the campaign map "GlobalMap_2" in German in a real window under
// a virtual X server: the recruiting window on the player's own squad shows its frame,
// German captions and the chosen soldier on the preview stage through a gap in the
// frame, as the prisoners window shows its chosen prisoner, and meeting another army
// opens its information, whose Squad button lists that army's soldiers in the
// recruiting window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/global_map_scene.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_army_lists.h"
#include "campaign/windows/gwn_units.h"
#include "campaign/windows/window_kit.h"
#include "data/sc_info.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/shipped_map.h"
#include "support/world.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_units.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_ARMY_WINDOWS_CHILD";
constexpr const char* kCaptureDir = "RAVEN_ARMY_WINDOWS_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;
using xvfb::Rgb;

// Another army on the map than the player's, with soldiers.
sc_global_unit* OtherArmy(sc_global_game& game) {
    for (const auto& h : game.unit) {
        sc_global_unit* u = h.get();
        const ClassGlobalMapUnit* r = u ? u->global_unit() : nullptr;
        if (u && r && r->type == 0 && !u->player && !r->unit.empty() && u != game.script_unit.get() &&
            u->object().active_in_hierarchy()) {
            return u;
        }
    }
    return nullptr;
}

void DrawArmyWindows(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("army-windows-render-data", 5, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    engine::Engine& game = *map.game;
    auto* desktop = map.desktop.get();
    const auto frames = [&](int n) { ASSERT_TRUE(map.frames(n)); };
    ASSERT_TRUE(map.start_campaign());
    frames(3);
    desktop->swap();
    auto* w = map.windows();
    ASSERT_NE(w, nullptr);
    sc_global_game* controller = w->script_game.get();
    ASSERT_NE(controller, nullptr);
    sc_global_unit* mine = controller->script_unit.get();
    ASSERT_NE(mine, nullptr);
    std::ofstream out(dir / "captions.txt");

    // The player's own squad, as the squad menu opens it.
    w->type_units = EnumGwnTypeUnits::squad;
    w->global_unit = mine->index;
    w->unit_price = gwn_units::kPriceSquad;
    w->OpenWindow(EnumGWN::units, true);
    frames(4);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::units));
    gwn_units* units = w->window[Gwn(EnumGWN::units)].window->get_component<gwn_units>();
    ASSERT_NE(units, nullptr);
    ASSERT_TRUE(desktop->capture_png(dir / "squad.png"));
    desktop->swap();
    out << units->button_back->text << "\n" << units->label_count->text << "\n" << units->bar_squad->text << "\n"
        << units->button_upgrade->text << "\n";
    sc_body_screen* stage = window_kit::StageOf(units->body_screen, w);
    const bool dressed = stage && stage->activate && stage->unit;

    // Meeting another army opens its information; Squad shows its soldiers.
    w->Close();
    sc_global_unit* other = OtherArmy(*controller);
    ASSERT_NE(other, nullptr);
    controller->GoTo(*mine, *other);
    frames(3);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::unit_info));
    ASSERT_TRUE(desktop->capture_png(dir / "info.png"));
    desktop->swap();
    gwn_unit_info* info = w->window[Gwn(EnumGWN::unit_info)].window->get_component<gwn_unit_info>();
    ASSERT_NE(info, nullptr);
    info->button_units->down_pressed = true;
    frames(3);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::units));
    ASSERT_TRUE(desktop->capture_png(dir / "other.png"));
    desktop->swap();
    out << info->button_units->text << "\n" << units->list->global_unit << "\n" << other->index << "\n"
        << units->label_count->text << "\n";

    // The prisoners window, as the soldiers menu opens it, over two groups of the army met.
    ClassGlobalMapUnit* own = mine->global_unit();
    ClassGlobalMapUnit* met = other->global_unit();
    ASSERT_TRUE(own && met && met->unit.size() > 2);
    own->prisoner = {met->unit[1], met->unit[2]};
    w->units_0 = own->prisoner;
    w->unit_price = gwn_units::kPricePrisoners;
    w->body_screen_interior = 1;
    w->Close();
    w->OpenWindow(EnumGWN::units2, true);
    frames(3);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::units2));
    gwn_units2* prisoners = w->window[Gwn(EnumGWN::units2)].window->get_component<gwn_units2>();
    ASSERT_NE(prisoners, nullptr);
    ASSERT_TRUE(desktop->capture_png(dir / "prisoners.png"));
    desktop->swap();
    out << prisoners->button_sale->text << "\n" << prisoners->label_count->text << "\n";

    // The garrison exchange with the first building of the map.
    ASSERT_FALSE(controller->buildings.empty());
    w->Close();
    w->global_unit_0 = engine::handle_of(mine);
    w->global_unit_1 = controller->buildings[0];
    w->OpenWindow(EnumGWN::units_town, true);
    frames(3);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::units_town));
    gwn_units_town* garrison = w->window[Gwn(EnumGWN::units_town)].window->get_component<gwn_units_town>();
    ASSERT_NE(garrison, nullptr);
    ASSERT_TRUE(desktop->capture_png(dir / "garrison.png"));
    desktop->swap();
    out << garrison->button_give->text << "\n" << dressed << "\n";
}

bool Ink(Rgb c) {
    return c.r > 190 && c.g > 190 && c.b > 190;
}

TEST(ArmyWindowsRender, TheRecruitingWindowShowsItsFrameAndGermanCaptionsAndSquadListsAnotherArmy) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawArmyWindows(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-army-windows");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "ArmyWindowsRender.TheRecruitingWindowShowsItsFrameAndGermanCaptionsAndSquadListsAnotherArmy", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto squad = engine::desktop::read_picture(dir / "squad.png");
    const auto other = engine::desktop::read_picture(dir / "other.png");
    const auto prisoners = engine::desktop::read_picture(dir / "prisoners.png");
    ASSERT_TRUE(squad && other && prisoners) << child.output;
    ASSERT_EQ(squad->width, kWidth);

    std::ifstream in(dir / "captions.txt");
    std::string back, count, bar, upgrade, squad_button, shown, other_index, other_count, sell, captives, give,
        dressed;
    for (std::string* s : {&back, &count, &bar, &upgrade, &squad_button, &shown, &other_index, &other_count, &sell,
                           &captives, &give, &dressed}) {
        std::getline(in, *s);
    }
    EXPECT_EQ(back, "Zurück");
    EXPECT_NE(count.find(" ("), std::string::npos) << count;
    EXPECT_EQ(bar.rfind("Trupp", 0), 0u) << bar;
    EXPECT_FALSE(upgrade.empty()) << "the localiser captions the promotion button";
    EXPECT_EQ(squad_button, "Trupp");
    EXPECT_EQ(shown, other_index) << "Squad shows the army met";
    EXPECT_NE(other_count.find(" ("), std::string::npos) << other_count;
    EXPECT_EQ(sell, "Verkaufen");
    EXPECT_EQ(captives.rfind("Gefangene (", 0), 0u) << captives;
    EXPECT_EQ(give, "Geben");
    EXPECT_EQ(dressed, "1") << "the map's stage shows the chosen row's soldier";

    // The frame's box covers 0.05 to 0.95 of the width; the map shows outside it.
    const auto brown = [](Rgb c) { return c.r >= 25 && c.r <= 150 && c.r - c.b >= 12 && c.r + 8 >= c.g; };
    EXPECT_GT(xvfb::share_of(*squad, kWidth * 6 / 100, kWidth * 7 / 100, kHeight / 4, kHeight * 3 / 4, brown), 0.6)
        << "the frame left of the list";
    // Light ink of "Zurück" on the Back button at 0.2 of the width.
    EXPECT_GT(xvfb::share_of(*squad, kWidth * 13 / 100, kWidth * 27 / 100, kHeight * 84 / 100, kHeight * 90 / 100, Ink), 0.01)
        << "a caption on the Back button";
    // The stage in view through the frame's gap (0.52 to 0.93 wide, 0.15 to 0.7 high):
    // the soldier's light coat in the middle, the frame's brown on both sides of it.
    const auto coat = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 190; };
    EXPECT_GT(xvfb::share_of(*squad, kWidth * 66 / 100, kWidth * 79 / 100, kHeight * 33 / 100, kHeight * 55 / 100, coat),
              0.2)
        << "the soldier on the stage";
    EXPECT_LT(xvfb::share_of(*squad, kWidth * 55 / 100, kWidth * 90 / 100, kHeight * 20 / 100, kHeight * 65 / 100, brown),
              0.3)
        << "no frame over the gap";
    EXPECT_GT(xvfb::share_of(*squad, kWidth * 55 / 100, kWidth * 90 / 100, kHeight * 72 / 100, kHeight * 80 / 100, brown),
              0.6)
        << "the frame below the gap";
    EXPECT_GT(xvfb::share_of(*prisoners, kWidth * 66 / 100, kWidth * 79 / 100, kHeight * 33 / 100, kHeight * 55 / 100,
                             coat),
              0.2)
        << "the chosen prisoner on the stage, as in the recruiting window";
    // Rows of the other army's list: ink in the list's column.
    EXPECT_GT(xvfb::share_of(*other, kWidth * 9 / 100, kWidth * 46 / 100, kHeight * 17 / 100, kHeight * 40 / 100, Ink), 0.005)
        << "the other army's soldiers";
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
