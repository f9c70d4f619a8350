// The fight window of the campaign map "GlobalMap_2" in a real window under a
// virtual X server, in German: the player's army reaches an army at war, its lord
// answers, and the attack answer opens the fight window over the map with its
// frame, both sides' lists and its captions from the text tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "campaign/global_map_scene.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_fight.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "dialogue/sc_dialog.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/shipped_map.h"
#include "support/world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_units_info.h"

namespace {

// Checks that attacking an army at war opens the fight window with its frame, German captions and
// a filled list. One test body runs in two processes: the outer run starts itself again under a
// virtual X server, and that child, told apart by two environment variables, plays the scene
// through DrawFight. The child leaves a picture and a text file in a shared directory. The outer
// run then reads both back and judges captions by text and drawing by the share of matching pixels
// in boxes scaled from the window size.
constexpr const char* kChildMark = "RAVEN_XVFB_FIGHT_CHILD";
constexpr const char* kCaptureDir = "RAVEN_FIGHT_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;
using xvfb::Rgb;

// A dark to middling tone with red clearly above blue and green at most 8 above red. For example
// (90, 60, 40) passes, while the grey (90, 90, 90) fails because red minus blue is 0, not 12.
bool Brown(Rgb c) {
    return c.r >= 25 && c.r <= 150 && c.r - c.b >= 12 && c.r + 8 >= c.g;
}
bool Ink(Rgb c) {
    return c.r > 190 && c.g > 190 && c.b > 190;
}

// Child side of the test. A failed ASSERT leaves just this function, so the steps go in order and
// each one checks the state that the next one relies on.
void DrawFight(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow m = xvfb::OpenMapWindow("fight-render-data", 5, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(m.desktop) << why;
    ASSERT_TRUE(m.start_campaign());
    ASSERT_TRUE(m.frames(2));
    m.desktop->swap();
    auto* windows = m.game->find("GlobalWindows")->get_component<global_windows>();
    auto* game = m.game->find("GlobalGame")->get_component<sc_global_game>();
    sc_info* info = windows->script_info.get();
    ASSERT_TRUE(windows && game && info);
    sc_global_unit* player = game->script_unit.get();
    ASSERT_NE(player, nullptr);
    sc_global_unit* enemy = xvfb::EnemyArmy(*m.game, *info, *player);
    ASSERT_NE(enemy, nullptr) << "the setting starts with a war";
    player->HitUnit(*enemy);  // as the army's movement reports its arrival
    // The meeting has to lead to the lord's dialog first, because the answer buttons searched
    // below belong to that panel.
    ASSERT_EQ(windows->window_num, Gwn(EnumGWN::dialog));
    sc_dialog* panel = windows->script_dialog.get();
    ASSERT_NE(panel, nullptr);
    sc_language* lang = windows->language.get();
    std::string attack = lang->GetText(lang->gwn_dialog, 53);
    // Trailing blanks of the table text go, so that the prefix match below doesn't depend on them.
    // A text of blanks alone becomes empty, as npos + 1 is 0.
    attack.erase(attack.find_last_not_of(' ') + 1);
    sc_dialog_button* answer = nullptr;
    std::string labels;
    for (const auto& b : panel->button_dialog) {
        // rfind with position 0 tests for a prefix, so a label may carry more text after the
        // attack caption. The loop runs on after a match, which lets the failure message list
        // every button, with "-" for an empty slot.
        if (b && b->label.rfind(attack, 0) == 0) {
            answer = b.get();
        }
        labels += (b ? b->label : std::string("-")) + "|";
    }
    ASSERT_NE(answer, nullptr) << "the lord of a clan at war can be attacked: " << labels;
    answer->PressButton();
    ASSERT_EQ(windows->window_num, Gwn(EnumGWN::fight));
    ASSERT_TRUE(m.frames(4));
    ASSERT_TRUE(m.desktop->capture_png(dir / "fight.png"));
    m.desktop->swap();
    gwn_fight* fight = windows->window[Gwn(EnumGWN::fight)].window->get_component<gwn_fight>();
    ASSERT_NE(fight, nullptr);
    std::ofstream out(dir / "captions.txt");
    // One value per line, in the order in which the outer run reads them back. Adding or moving
    // one here needs the same change there.
    out << fight->button_back->text << "\n"
        << fight->button_units->text << "\n"
        << fight->button_fight->text << "\n"
        << fight->button_auto_fight->text << "\n"
        << fight->button_siege_camp->text << "\n"
        << fight->list_info_1->global_unit.size() << "\n";
}

TEST(FightWindowRender, AttackingAnArmyAtWarShowsTheFightWindowInGerman) {
    // The child must branch off before the rerun below, or it would start another child in turn.
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawFight(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-fight");
    // The string repeats this test's suite and name, so renaming the test means changing it too.
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "FightWindowRender.AttackingAnArmyAtWarShowsTheFightWindowInGerman", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 100);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto picture = engine::desktop::read_picture(dir / "fight.png");
    ASSERT_TRUE(picture) << child.output;
    // The boxes below are computed from kWidth and kHeight, so they would land on the wrong places
    // in a picture of another width.
    ASSERT_EQ(picture->width, kWidth);

    std::ifstream in(dir / "captions.txt");
    std::string back, squad, fight, auto_fight, siege, enemies;
    std::getline(in, back);
    std::getline(in, squad);
    std::getline(in, fight);
    std::getline(in, auto_fight);
    std::getline(in, siege);
    std::getline(in, enemies);
    EXPECT_EQ(back, "Zurück");
    EXPECT_EQ(squad, "Trupp");
    EXPECT_EQ(fight, "Kämpfen");
    EXPECT_EQ(auto_fight, "Automatischer Kampf");
    EXPECT_EQ(siege, "Belagerung der Festung");
    EXPECT_NE(enemies, "0");

    auto share = [&](int x0, int x1, int y0, int y1, auto test) {
        return xvfb::share_of(*picture, x0, x1, y0, y1, test);
    };
    // The frame (0.84 of the width, centred) shows in its margin left of the lists.
    EXPECT_GT(share(kWidth * 84 / 1000, kWidth * 96 / 1000, kHeight / 4, kHeight * 3 / 4, Brown), 0.6)
        << "the frame left of the lists";
    // A frame of 0.84 of 800 pixels, centred, begins at x = 64, and this box ends at 48. The upper
    // limit keeps a picture that is brown all over from passing on the frame check alone.
    EXPECT_LT(share(0, kWidth * 6 / 100, kHeight / 4, kHeight * 3 / 4, Brown), 0.5) << "the map outside";
    // Light ink of the captions on the button row.
    EXPECT_GT(share(kWidth * 30 / 100, kWidth * 50 / 100, kHeight * 72 / 100, kHeight * 78 / 100, Ink), 0.01)
        << "a caption on the Fight button";
    // The box spans x 96 to 368 and y 67 to 192, about 34000 pixels, so some 170 light ones are
    // enough. Thin letters cover little of a list's area.
    EXPECT_GT(share(kWidth * 12 / 100, kWidth * 46 / 100, kHeight * 14 / 100, kHeight * 40 / 100, Ink), 0.005)
        << "names in the player's list";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << dir / "fight.png" << "\n" << child.output;
    }
}

}  // namespace
