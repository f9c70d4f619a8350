// A catapult of the forest's campaign battle in a real window under a virtual X
// server: the player stands behind his catapult, its wooden frame in the middle of
// the view and its health bar above it, shortened after a hit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_man.h"
#include "battle/siege_forest.h"
#include "data/catalogue.h"
#include "desktop/xvfb.h"
#include "engine/camera.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"

namespace {

// The drawing branch needs both variables. The parent passes them to the process it starts, so one
// test name serves as launcher outside and as painter inside, and the child does not start a
// further child.
constexpr const char* kChildMark = "RAVEN_XVFB_SIEGE_CHILD";
constexpr const char* kCaptureDir = "RAVEN_SIEGE_CAPTURES";
constexpr int kWidth = 1280;  // the HUD keeps its pixel sizes: a small window is all HUD
constexpr int kHeight = 720;

// Comparing ratios keeps a shaded red: (46, 11, 11) passes because 46 > 44, while (200, 50, 50)
// fails because 200 is not above 200.
bool BarRed(xvfb::Rgb c) { return c.r > 45 && c.r > 4 * c.g && c.r > 4 * c.b; }
// Brown is told by its falling channels: (120, 90, 60) passes with 120 > 102 and 90 > 68. A grey
// fails at any brightness, as its channels are equal.
bool Wood(xvfb::Rgb c) { return c.r > 60 && c.r > c.g + 12 && c.g > c.b + 8 && c.r < 200; }

// Runs in the child and leaves two files for the parent: the picture, and the numbers needed to
// know where to look in it. A failed ASSERT leaves only this function, but the test still fails,
// and the parent sees that as a non-zero status.
void Draw(const std::filesystem::path& dir) {
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("siege-render-data");
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    options.seed = 7;
    engine::Engine game(options);
    game.settings().set_int("game_mod", 0);
    game.settings().set_int("catapults_active", 1);
    game.settings().set_int("open_button_opt", 1);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    battle_testing::SiegeFightInfo(game, 1);
    auto data = std::make_shared<Catalogue>();
    engine::FieldReport report;
    ASSERT_TRUE(LoadBattleSceneData(options.content_dir, *data, report));
    RegisterBattleScenes(game, data);
    ASSERT_TRUE(game.load_scene("Fight_forest"));
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 2));
    desktop->swap();
    engine::GameObject* go = game.find("Game").get();
    sc_game* g = go ? go->get_component<sc_game>() : nullptr;
    ASSERT_NE(g, nullptr);
    sc_siege* mine = nullptr;
    // Gives the battle up to 1800 steps, 30 simulated seconds, to bring in the player's catapult,
    // and stops after the first step that shows one. Entries may be null, so each is tested before
    // its player flag is read.
    for (int i = 0; i < 60 * 30 && !mine; ++i) {
        game.step(1.0f / 60);
        for (const auto& h : g->siege) {
            mine = h && h->player ? h.get() : mine;
        }
    }
    ASSERT_NE(mine, nullptr);
    sc_man* me = g->script_man.get();
    ASSERT_NE(me, nullptr);
    // The player stands ten metres behind it, looking the way it faces.
    const engine::Transform& t = mine->transform();
    me->transform().set_position(t.position() - t.forward() * 10.0f);
    me->transform().set_rotation(t.rotation());
    // The hit comes before the last frames are drawn, so that the picture and the health written
    // below both show it.
    mine->Damage(100, engine::Vec3(0), 0, nullptr);  // the bar shortens
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 90));
    ASSERT_TRUE(desktop->capture_png(dir / "siege.png"));
    desktop->swap();
    // Where the bar's middle is on the screen, from the top left.
    const engine::Camera* camera = engine::Camera::main(game);
    ASSERT_NE(camera, nullptr);
    // Taken after the last frame, so the point fits the captured picture. Screen y counts from the
    // bottom here, hence the flip when it is written: 500 becomes 720 - 500 = 220.
    const engine::Vec3 bar = camera->world_to_screen_point(mine->health_mesh->transform().position());
    std::ofstream(dir / "siege.txt") << mine->health << " " << mine->health_max << " " << bar.x << " "
                                     << static_cast<float>(kHeight) - bar.y << "\n";
}

TEST(SiegeRender, ThePlayersCatapultAndItsHealthBarShowInTheField) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        Draw(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-siege");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "SiegeRender.ThePlayersCatapultAndItsHealthBarShowInTheField", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto picture = engine::desktop::read_picture(dir / "siege.png");
    ASSERT_TRUE(picture) << child.output;
    std::ifstream in(dir / "siege.txt");
    // Missing facts cannot pass: with nothing read, both healths are 0 and 0 < 0 fails.
    int health = 0, health_max = 0;
    float bar_x = 0, bar_y = 0;
    in >> health >> health_max >> bar_x >> bar_y;
    EXPECT_LT(health, health_max);
    const int bx = static_cast<int>(bar_x), by = static_cast<int>(bar_y);
    // The margin of 8 is wider than the 6 and 3 pixels sampled around the bar below, so that box
    // stays inside the picture.
    ASSERT_TRUE(bx > 8 && bx < kWidth - 8 && by > 8 && by < kHeight - 8) << "the bar is in view: " << bx << " " << by;
    // The middle half each way is 640 by 360 pixels, so 0.008 asks for roughly 1840 wooden ones.
    EXPECT_GT(xvfb::share_of(*picture, kWidth / 4, kWidth * 3 / 4, kHeight / 4, kHeight * 3 / 4, Wood), 0.008)
        << "the catapult's wood in the middle of the view";
    EXPECT_GT(xvfb::share_of(*picture, bx - 6, bx + 6, by - 3, by + 3, BarRed), 0.5) << "the health bar above it";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << dir / "siege.png" << "\n";
    }
}

}  // namespace
