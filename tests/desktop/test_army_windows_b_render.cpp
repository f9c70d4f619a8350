// The squad windows and a town's soldier windows of the campaign map "GlobalMap_2" in
// German in a real window under a virtual X server: the squad menu as the HUD's squad
// button opens it, the squad state and fighting spirit, the trainers, the soldiers menu of a town, the list of the player's
// own soldier types and the equipment chooser of one of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "campaign/global_map_scene.h"
#include "campaign/sc_global_game.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_soldiers.h"
#include "campaign/windows/gwn_squad.h"
#include "data/sc_info.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"
#include "widgets/gui_new_button.h"

namespace {

// A child run walks through the windows in one continuous session, mostly by setting a button's
// pressed flag and stepping a few frames so that the window code reacts. At each stop it checks
// which window is current, saves a picture or notes a caption, and moves on, so each step depends
// on the one before. The parent then reads nine text lines by position and checks each picture for
// a brown frame edge and light caption text. Adding or moving an output line in the child means
// changing the parent's reading list as well.
constexpr const char* kChildMark = "RAVEN_XVFB_ARMY_B_CHILD";
constexpr const char* kCaptureDir = "RAVEN_ARMY_B_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;
using xvfb::Rgb;

// Looks up the window's slot by its number and gives null when the slot has no object or the
// object lacks a T. It does not tell whether the window is open, which is why most callers compare
// window_num first.
template <class T>
T* Shown(global_windows& w, EnumGWN n) {
    engine::GameObject* o = w.window[static_cast<std::size_t>(Gwn(n))].window.get();
    return o ? o->get_component<T>() : nullptr;
}

void Draw(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("army-b-render-data", 5, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    engine::Engine& game = *map.game;
    auto* desktop = map.desktop.get();
    // The assertion returns from the lambda only, so Draw carries on to its next statement; the
    // recorded failure still makes the child fail.
    const auto frames = [&](int n) { ASSERT_TRUE(map.frames(n)); };
    ASSERT_TRUE(map.start_campaign());
    frames(3);
    // Presents the frame that was left unswapped. The same swap follows every capture below.
    desktop->swap();
    auto* w = map.windows();
    ASSERT_NE(w, nullptr);
    std::ofstream out(dir / "captions.txt");

    w->Button(2);  // the HUD's squad button
    frames(3);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::menu_squad));
    auto* squad = Shown<gwn_squad_menu>(*w, EnumGWN::menu_squad);
    ASSERT_NE(squad, nullptr);
    // Also guards the read of label_skill[0] further down.
    ASSERT_EQ(squad->label_skill.size(), 13u);
    ASSERT_TRUE(desktop->capture_png(dir / "squad_menu.png"));
    desktop->swap();
    out << squad->button_back->text << "\n" << squad->label_skill[0]->text << "\n";

    // Stands in for a click: the flag is set by hand and the next four frames give the window time
    // to act on it and draw the window it opens.
    squad->button_info->down_pressed = true;
    frames(4);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::squad_menu_info));
    auto* state = Shown<gwn_squad>(*w, EnumGWN::squad_menu_info);
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(desktop->capture_png(dir / "squad_state.png"));
    desktop->swap();
    out << state->bar_spirit->text << "\n";
    // Must be set before the spirit button is pressed, as the press is handled in the frames that
    // follow.
    game.find("Info")->get_component<sc_info>()->difficulty = 2;  // one with fighting spirit
    state->button_spirit->down_pressed = true;
    frames(4);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::up_spirit));
    auto* spirit = Shown<gwn_spiritup>(*w, EnumGWN::up_spirit);
    ASSERT_NE(spirit, nullptr);
    ASSERT_TRUE(desktop->capture_png(dir / "spirit.png"));
    desktop->swap();
    out << spirit->lab_spirit->text << "\n";

    w->Close();
    auto* hud = game.find("GlobalGame")->get_component<sc_global_game>();
    ASSERT_NE(hud, nullptr);
    // front() on an empty list is undefined behaviour, so the test stops here when the map has no
    // buildings.
    ASSERT_FALSE(hud->buildings.empty());
    // The building has to be chosen before the window is opened, so that the soldiers menu opens
    // for it.
    w->unit_1 = {hud->buildings.front()};
    w->OpenWindow(EnumGWN::menu_soldiers_self, true);
    frames(3);
    auto* menu = Shown<qwn_solders_menu>(*w, EnumGWN::menu_soldiers_self);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(desktop->capture_png(dir / "soldiers_menu.png"));
    desktop->swap();
    out << menu->button_trainer->text << "\n";

    menu->button_trainer->down_pressed = true;
    frames(4);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::trener));
    ASSERT_TRUE(desktop->capture_png(dir / "trainers.png"));
    desktop->swap();
    // Returns from the trainers to the soldiers menu. The menu pointer fetched earlier is used
    // again below, so this relies on that window object living on while the trainers were shown.
    w->Back();
    frames(2);

    menu->button_create_soldiers->down_pressed = true;
    frames(4);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::create_solders));
    auto* types = Shown<gwn_create_solders>(*w, EnumGWN::create_solders);
    ASSERT_NE(types, nullptr);
    out << types->list->names.size() << "\n";
    // No type is picked from the list first, so the chooser opens for whichever one the window has
    // selected by itself.
    types->button_edit->down_pressed = true;
    frames(4);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::inventory_create_solders));
    auto* chooser = Shown<gwn_cs_inventory>(*w, EnumGWN::inventory_create_solders);
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(desktop->capture_png(dir / "chooser.png"));
    desktop->swap();
    // The last three of the nine lines: the caption, the number of items offered, and the money
    // limit.
    out << chooser->button_take->text << "\n" << chooser->inventory->objects.list().size() << "\n"
        << chooser->max_money << "\n";
}

TEST(ArmyWindowsBRender, SquadAndSoldierWindowsShowTheirFramesAndGermanCaptions) {
    // The child is recognised first; otherwise it would go on to launch another run of itself.
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        Draw(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-army-b");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "ArmyWindowsBRender.SquadAndSoldierWindowsShowTheirFramesAndGermanCaptions", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 180);
    ASSERT_EQ(child.status, 0) << child.output;

    std::ifstream in(dir / "captions.txt");
    std::string back, skill, spirit_bar, spirit_gain, trainer, types, take, offered, limit;
    // The order must follow the child's writes. A line that is missing leaves its string empty.
    for (std::string* s : {&back, &skill, &spirit_bar, &spirit_gain, &trainer, &types, &take, &offered, &limit}) {
        std::getline(in, *s);
    }
    EXPECT_EQ(back, "Zurück");
    EXPECT_NE(skill.find(" - "), std::string::npos) << skill;
    EXPECT_NE(spirit_bar.find("/1000"), std::string::npos) << spirit_bar;
    EXPECT_NE(spirit_gain.find(" +"), std::string::npos) << spirit_gain;
    EXPECT_FALSE(trainer.empty());
    // std::stoi throws on an empty string, so a missing line is read as 0 and fails the check
    // instead of ending the test with an exception.
    EXPECT_GT(std::stoi(types.empty() ? "0" : types), 0) << "the player's own soldier types are listed";
    EXPECT_FALSE(take.empty());
    EXPECT_GT(std::stoi(offered.empty() ? "0" : offered), 0) << "the helmets on offer";
    EXPECT_GT(std::stoi(limit.empty() ? "0" : limit), 0);

    // Red must lead blue by at least 12, so (90, 60, 30) counts and the grey (80, 80, 80) does
    // not. Red may fall behind green by up to 8.
    const auto brown = [](Rgb c) { return c.r >= 25 && c.r <= 150 && c.r - c.b >= 12 && c.r + 8 >= c.g; };
    struct Shot {
        const char* file;
        int frame_x;  // a column inside the frame's edge, in hundredths of the width
        int ink_y;    // a row of captions, in hundredths of the height
    };
    // The numbers are hundredths: for squad_menu.png, 6 means columns 48 to 56 for the frame and
    // 84 means rows 388 to 417 for the captions.
    for (const Shot& s : {Shot{"squad_menu.png", 6, 84}, Shot{"squad_state.png", 22, 60}, Shot{"spirit.png", 22, 74},
                          Shot{"soldiers_menu.png", 32, 50},
                          Shot{"trainers.png", 20, 74}, Shot{"chooser.png", 6, 87}}) {
        // Adds the file name to any failure in this round, since all the pictures share the same
        // checks.
        SCOPED_TRACE(s.file);
        const auto picture = engine::desktop::read_picture(dir / s.file);
        ASSERT_TRUE(picture) << child.output;
        ASSERT_EQ(picture->width, kWidth);
        EXPECT_GT(xvfb::share_of(*picture, kWidth * s.frame_x / 100, kWidth * (s.frame_x + 1) / 100, kHeight * 40 / 100,
                                 kHeight * 60 / 100, brown),
                  0.6)
            << "the frame";
        // The strip is 640 columns wide; at 29 rows it has 18560 pixels, so 0.005 asks for about
        // 93 light ones.
        EXPECT_GT(xvfb::share_of(*picture, kWidth * 10 / 100, kWidth * 90 / 100, kHeight * (s.ink_y - 3) / 100,
                                 kHeight * (s.ink_y + 3) / 100, xvfb::light_ink),
                  0.005)
            << "captions";
    }
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
