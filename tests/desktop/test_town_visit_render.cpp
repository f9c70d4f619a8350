// The town visit "TownInteriorNew" in a real window under a virtual X server, in
// German: a tavern visit starts inside the tavern; standing by the barman brings up
// the talk button with its German caption, and pressing it opens the dialogue panel
// on him with his German greeting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/scene/windows.h"
#include "battle/soldier/sc_bot_town.h"
#include "battle/soldier/sc_man.h"
#include "campaign/sc_fight_info.h"
#include "data/sc_language.h"
#include "desktop/xvfb.h"
#include "dialogue/sc_dialog.h"
#include "dialogue/town/sc_interior.h"
#include "dialogue/town/sc_town.h"
#include "dialogue/town/town_scene.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"
#include "widgets/gui_button2.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_TOWN_CHILD";
constexpr const char* kCaptureDir = "RAVEN_TOWN_CAPTURES";
// The child opens its window at this size and the parent turns its percentages into sample points
// with the same two numbers, so captures and checks stay in step.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kGerman = 8;
constexpr int kSay = 6;          // "Say" in the `other` table

// Runs in the child process and leaves talk.png, dialog.png and say.txt in `dir` for the parent to
// judge. A failed ASSERT returns from here at once, so the files after it are not written.
void DrawTavern(const std::filesystem::path& dir) {
    sc_language::ForgetBuiltTables();
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("town-render-data");
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    options.seed = 4;
    engine::Engine game(options);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    game.settings().set_int("language", kGerman);
    game.settings().set_int("open_button_opt", 1);
    RegisterTownScene(game);
    // The visit's record has to exist before the scene is loaded, and its holder is marked to
    // survive the load; otherwise the start point and clan set here would not reach the new scene.
    engine::GameObject& holder = game.create_object("FightInfo");
    sc_fight_info& record = holder.add_component<sc_fight_info>();
    record.interior_start_point = 5;
    record.clan = 1;
    game.dont_destroy_on_load(&holder);
    ASSERT_TRUE(game.load_scene("TownInteriorNew"));
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 3));
    sc_game* controller = game.find("Game")->get_component<sc_game>();
    sc_interior_control* control = game.find("Town")->get_component<sc_interior_control>();
    windows* w = game.find("Windows")->get_component<windows>();
    ASSERT_TRUE(controller && control && w && controller->script_man);
    sc_bot_town* barman = nullptr;
    for (sc_bot_town* b : game.find_objects_of_type<sc_bot_town>()) {
        if (b->type == sc_bot_town::EnumManTownType::barman) {
            barman = b;
        }
    }
    ASSERT_NE(barman, nullptr) << "the tavern's barman";
    // The player steps up to the bar in front of him.
    const engine::Transform& him = barman->script_man->transform();
    // Places him 1.2 units along the barman's own forward direction, so the spot follows the
    // barman wherever the scene puts him and whichever way he faces.
    controller->script_man->transform().set_position(him.position() + him.forward() * 1.2f);
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 80));
    // Compares the very object, so a different townsman picked as the talk partner fails here.
    ASSERT_EQ(control->talk_man.get(), barman);
    gui_button2& talk = *control->button_talk;
    ASSERT_TRUE(talk.enabled());
    sc_language* lang = game.find("Language")->get_component<sc_language>();
    // This only ties the caption to the loaded table; that the table is the German one is settled
    // by the parent, which compares with the literal word.
    EXPECT_EQ(talk.text, lang->GetText(lang->other, kSay));
    ASSERT_TRUE(desktop->capture_png(dir / "talk.png"));
    // Sets the pressed flag directly instead of sending a mouse event, so the test covers what a
    // press leads to and not the button's hit area.
    talk.down_pressed = true;
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 4));
    ASSERT_EQ(w->current_window, EnumWindow::dialog);
    sc_dialog* panel = w->script_dialog.get();
    ASSERT_TRUE(panel && panel->open);
    EXPECT_EQ(panel->current_dialog, static_cast<int>(EnumDialog::МестныйЖитель));
    ASSERT_FALSE(panel->button_dialog.empty());
    ASSERT_TRUE(desktop->capture_png(dir / "dialog.png"));
    std::ofstream(dir / "answer.txt") << panel->answer;
    // The temporary stream closes at the end of the statement, so the caption is on disk before
    // the parent reads it.
    std::ofstream(dir / "say.txt") << talk.text;
}

using xvfb::Rgb;
constexpr auto At = xvfb::pixel_at;

// Each channel must lie less than 30 from the target, so red passes from 165 to 223.
bool Gold(Rgb c) {
    return std::abs(c.r - 194) < 30 && std::abs(c.g - 153) < 30 && std::abs(c.b - 77) < 30;
}

TEST(TownVisitRender, TheTavernShowsTheTalkButtonInGermanAndOpensTheDialogue) {
    // Both variables must be set to take the child's path; the parent passes them to the rerun
    // below, which keeps the rerun from starting another one.
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawTavern(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-town");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "TownVisitRender.TheTavernShowsTheTalkButtonInGermanAndOpensTheDialogue", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    // Failures inside the child arrive here as a non-zero exit status, with its output as the
    // explanation.
    ASSERT_EQ(child.status, 0) << child.output;
    const auto talk = engine::desktop::read_picture(dir / "talk.png");
    const auto dialog = engine::desktop::read_picture(dir / "dialog.png");
    ASSERT_TRUE(talk && dialog) << child.output;
    std::ifstream say(dir / "say.txt");
    std::string caption;
    std::getline(say, caption);
    EXPECT_EQ(caption, "Sprechen") << "the German caption";

    // The talk button: a dark box centred at (84 %, 60 %) with its yellow caption inside.
    const int cx = kWidth * 84 / 100, cy = kHeight * 60 / 100;
    // Half extents: 15 % of 800 gives 60 and 8 % of 600 gives 24, so the button covers 120 × 48
    // pixels around (672, 360). The loops stay 2 pixels inside its edges.
    const int hw = kWidth * 15 / 200, hh = kHeight * 8 / 200;
    int box = 0, ink = 0;
    for (int y = cy - hh + 2; y < cy + hh - 2; ++y) {
        for (int x = cx - hw + 2; x < cx + hw - 2; ++x) {
            const Rgb c = At(*talk, x, y);
            box += c.r < 60 && c.g < 55 && c.b < 50;
            ink += c.r > 200 && c.g > 170 && c.b < 190;
        }
    }
    // Half of the button's full area: 60 * 24 * 2 = 2880 of 5760 pixels, which leaves room for the
    // caption and blended tones.
    EXPECT_GT(box, hw * hh * 2) << "the button's box";
    EXPECT_GT(ink, 20) << "its caption";
    // The tavern's warm light on its boards below the player.
    int warm = 0;
    // Every second pixel both ways gives 45 rows of 200, so 500 hits are about one sample in
    // eighteen.
    for (int y = kHeight * 80 / 100; y < kHeight * 95 / 100; y += 2) {
        for (int x = kWidth / 4; x < kWidth * 3 / 4; x += 2) {
            const Rgb c = At(*talk, x, y);
            warm += c.r > c.b + 20 && c.g > c.b;
        }
    }
    EXPECT_GT(warm, 500) << "the tavern floor";

    // The dialogue panel over the tavern: its gold frame and the barman's greeting.
    const int left = kWidth * 8 / 100, right = kWidth - left, top = kHeight * 6 / 100, bottom = kHeight - top;
    // One point in the middle of each side, 3 pixels in from the panel's edge: (67, 300), (733,
    // 300), (400, 39) and (400, 561).
    for (const auto& [x, y] : {std::pair{left + 3, kHeight / 2}, std::pair{right - 3, kHeight / 2},
                               std::pair{kWidth / 2, top + 3}, std::pair{kWidth / 2, bottom - 3}}) {
        EXPECT_TRUE(Gold(At(*dialog, x, y))) << "frame at " << x << ", " << y;
    }
    int greeting = 0;
    for (int y = kHeight * 26 / 100; y < kHeight * 48 / 100; ++y) {
        for (int x = left + 160; x < right - 20; ++x) {
            greeting += xvfb::light_ink(At(*dialog, x, y));
        }
    }
    EXPECT_GT(greeting, 100) << "the greeting drawn";
    // Reached after failed EXPECTs only, since a failed ASSERT has already left the test.
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
