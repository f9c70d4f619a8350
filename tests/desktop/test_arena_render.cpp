// "NewArena" in German under a virtual X server: five seconds into the show bout
// the entry panel stands over the ring with its German captions and buttons, and
// kill-feed lines stand in their sides' colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_arena.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "campaign/sc_fight_info.h"
#include "data/catalogue.h"
#include "data/sc_language.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"
#include "widgets/gui_battle_hud.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/widget_layout.h"

namespace {

// One test draws the arena and a second launches it as a child under the virtual display, then
// examines the picture. Captions are compared inside the child, where the widgets can be reached;
// a mismatch there gives a nonzero exit status that stops the parent. The picture travels through
// the capture folder, while the kill feed's position travels as a FEED line in the child's printed
// output. The parent uses that position to choose where to look for the two sides' colours.
constexpr const char* kChildMark = "RAVEN_XVFB_ARENA_CHILD";
constexpr const char* kCaptureDir = "RAVEN_ARENA_CAPTURES";
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kGerman = 8;

// Filled in near the end of DrawArena, so it keeps its zeros when an assertion ends the drawing
// sooner.
struct Feed {
    float x, y;  // the feed's place, pixels from the top left
};

void DrawArena(const std::filesystem::path& dir, Feed& feed_at) {
    sc_language::ForgetBuiltTables();
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("arena-render-data");
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    options.seed = 4;
    engine::Engine game(options);
    game.settings().set_int("language", kGerman);
    game.settings().set_int("open_button_opt", 1);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    auto data = std::make_shared<Catalogue>();
    engine::FieldReport report;
    ASSERT_TRUE(LoadBattleSceneData(options.content_dir, *data, report));
    RegisterBattleScenes(game, data);
    ASSERT_TRUE(game.load_scene("NewArena"));
    // Added after the scene is loaded but before the frames below are stepped, so the bout runs
    // with arena 2 from its first step.
    game.create_object("FightInfo").add_component<sc_fight_info>().arena = 2;
    // 5 * 60 + 10 is 310 frames, a little over five seconds at 60 a second.
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 5 * 60 + 10));
    sc_arena* arena = game.find("Arena")->get_component<sc_arena>();
    sc_game* g = game.find("Game")->get_component<sc_game>();
    ASSERT_TRUE(arena && g);
    ASSERT_TRUE(arena->gui->active_self());
    EXPECT_EQ(arena->lab_payment->text, "Bezahlung - 500");
    EXPECT_EQ(arena->lab_profit->text, "Gewinn - 5000");
    EXPECT_EQ(arena->but_fight->text, "Kämpfen");
    EXPECT_EQ(arena->but_exit->text, "Ausgang");
    EXPECT_EQ(arena->lab_bet->text, "Auf dich selbst wetten");
    // Two kills, the first side's killer and the second's.
    ASSERT_GE(g->team_info.size(), 2u);
    // The two calls swap the sides: side 0 kills side 1, then side 1 kills side 0. That puts a
    // killer of each colour in the feed, which the parent's green and red checks rely on.
    g->AddKillsListNet("Anna", "Bot 12", 0, 1, 10000, false);
    g->AddKillsListNet("Bot 7", "Anna", 1, 0, 10000, true);
    g->script_input->object().set_active(true);  // the HUD, as in a round
    gui_kills_list* feed = g->script_input->list_kills.get();
    ASSERT_NE(feed, nullptr);
    const engine::Vec2 at = WidgetLayout::PlacementPosition(feed->transform());
    // The placement is a fraction of the screen and becomes pixels here: (0.5, 0.25) gives (640,
    // 180).
    feed_at = {at.x * kWidth, at.y * kHeight};
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 3));
    ASSERT_TRUE(desktop->capture_png(dir / "arena.png"));
}

// Skips itself in an ordinary run, where the mark is not set. The launcher below selects it by its
// full name, so renaming it means changing that string too.
TEST(ArenaRender, Child) {
    const char* mark = std::getenv(kChildMark);
    if (!mark) {
        GTEST_SKIP() << "runs only under the virtual X server";
    }
    Feed feed{};
    DrawArena(std::getenv(kCaptureDir), feed);
    // Printed even after a failed drawing, but the parent checks the exit status before it looks
    // for this line.
    std::cout << "FEED " << feed.x << " " << feed.y << "\n";
}

TEST(ArenaRender, TheEntryPanelAndTheKillFeedShowInGerman) {
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-arena");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "ArenaRender.Child", dir, {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()});
    ASSERT_EQ(child.status, 0) << child.output;
    const auto shot = engine::desktop::read_picture(dir / "arena.png");
    ASSERT_TRUE(shot) << child.output;
    const engine::desktop::Pixels& p = *shot;
    // Turns fractions into a pixel pair. Callers take one half of it and pass 0 for the other, so
    // at(0.3, 0).first is column 384.
    const auto at = [&](double fx, double fy) { return std::pair<int, int>{int(fx * kWidth), int(fy * kHeight)}; };
    // The panel's dark back, between its captions.
    const auto dark = [](xvfb::Rgb c) { return c.r < 50 && c.g < 50 && c.b < 50; };
    // Mind the argument order: share_of takes both columns and then both rows, while ink_columns
    // below takes left, top, right, bottom.
    EXPECT_GT(xvfb::share_of(p, at(0.3, 0).first, at(0.33, 0).first, at(0, 0.3).second, at(0, 0.5).second, dark), 0.8);
    // The fight and exit buttons carry their captions.
    for (double x : {0.4, 0.6}) {
        // For the button at 0.4 this searches columns 409 to 614 and rows 352 to 381.
        const auto [low, high] =
            xvfb::ink_columns(p, at(x - 0.08, 0).first, at(0, 0.49).second, at(x + 0.08, 0).first,
                              at(0, 0.53).second, xvfb::light_ink);
        EXPECT_GT(high - low, 30) << "the caption of the button at " << x;
    }
    // The payment caption: German "Bezahlung - 500" is wider than the English "payment - 500".
    const auto [low, high] = xvfb::ink_columns(p, at(0.28, 0).first, at(0, 0.3).second, at(0.72, 0).first,
                                               at(0, 0.34).second, xvfb::light_ink);
    EXPECT_GT(high - low, 95) << "the payment caption";
    // The feed's lines carry both sides' colours.
    const std::string out = child.output;
    // The output also holds the test framework's own lines, so the tag is searched for instead of
    // expected at the start.
    const std::size_t f = out.find("FEED ");
    ASSERT_NE(f, std::string::npos) << out;
    float fx = 0, fy = 0;
    std::sscanf(out.c_str() + f, "FEED %f %f", &fx, &fy);
    // The box around the feed is cut to the picture: a feed at x = 1200 gives columns 800 to 1280,
    // not 1600.
    const int x0 = std::max(0, int(fx) - 400), x1 = std::min(kWidth, int(fx) + 400);
    const int y0 = std::max(0, int(fy) - 40), y1 = std::min(kHeight, int(fy) + 120);
    const auto green = [](xvfb::Rgb c) { return c.g > 150 && c.r < 100 && c.b < 100; };
    const auto red = [](xvfb::Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; };
    // Thin coloured letters fill very little of the box. An uncut box has 800 * 160 = 128000
    // pixels, so 0.0002 asks for at least 26 of them.
    EXPECT_GT(xvfb::share_of(p, x0, x1, y0, y1, green), 0.0002) << "green names";
    EXPECT_GT(xvfb::share_of(p, x0, x1, y0, y1, red), 0.0002) << "red names";
    // Reached after failed EXPECT checks; a failed ASSERT has already left the test, so no copy is
    // kept then.
    if (HasFailure()) {
        std::filesystem::copy_file(dir / "arena.png", "/tmp/ravenmarch-arena-render.png",
                                   std::filesystem::copy_options::overwrite_existing);
        std::cerr << "capture kept as /tmp/ravenmarch-arena-render.png; feed at " << fx << ", " << fy << "\n";
    }
}

}  // namespace
