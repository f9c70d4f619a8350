// The castle gate of the castle campaign battle in a real window under a virtual X
// server: the player stands in front of the wall; the gate's timber leaves fill the
// gateway and its health bar hangs above them; once the gate has fallen the leaves
// are gone and the yard shows through.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_gate.h"
#include "battle/soldier/sc_man.h"
#include "battle/siege_forest.h"
#include "campaign/sc_fight_info.h"
#include "data/catalogue.h"
#include "desktop/xvfb.h"
#include "engine/camera.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"

namespace {

// Run plainly, the test starts itself again by name as a child process under the virtual X server;
// the child, known by two environment variables, plays the scene and checks no colours. It leaves
// two pictures and one line of numbers in a directory shared with the parent. The numbers are
// screen points projected through the live camera, and they tell the parent where to look for
// timber and for the bar's red. Both pictures are measured at the same places, so the view has to
// stay put between the captures.
constexpr const char* kChildMark = "RAVEN_XVFB_GATE_CHILD";
constexpr const char* kCaptureDir = "RAVEN_GATE_CAPTURES";
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Compares ratios rather than fixed levels, so a dimly lit bar still counts: (60, 14, 14) passes
// because 60 > 56, while (60, 15, 15) fails.
bool BarRed(xvfb::Rgb c) { return c.r > 45 && c.r > 4 * c.g && c.r > 4 * c.b; }
// Needs red over green over blue, which grey stone lacks: (100, 80, 60) passes as 100 > 92 and 80
// > 68.
bool Wood(xvfb::Rgb c) { return c.r > 60 && c.r > c.g + 12 && c.g > c.b + 8 && c.r < 200; }

// The screen point of `at`, from the top left.
engine::Vec2 Screen(engine::Engine& game, engine::Vec3 at) {
    const engine::Camera* camera = engine::Camera::main(game);
    // Without a main camera the point becomes (0, 720), which the parent's in-view checks reject.
    const engine::Vec3 p = camera ? camera->world_to_screen_point(at) : engine::Vec3(0);
    return {p.x, static_cast<float>(kHeight) - p.y};
}

void Draw(const std::filesystem::path& dir) {
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("gate-render-data");
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    options.seed = 7;
    engine::Engine game(options);
    game.settings().set_int("game_mod", 0);
    game.settings().set_int("open_button_opt", 1);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    sc_fight_info& info = battle_testing::SiegeFightInfo(game, 0);
    info.team = 1;
    info.gate = 3;
    auto data = std::make_shared<Catalogue>();
    engine::FieldReport report;
    ASSERT_TRUE(LoadBattleSceneData(options.content_dir, *data, report));
    RegisterBattleScenes(game, data);
    ASSERT_TRUE(game.load_scene("FightCastleNew"));
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 2));
    desktop->swap();
    engine::GameObject* go = game.find("Game").get();
    sc_game* g = go ? go->get_component<sc_game>() : nullptr;
    ASSERT_NE(g, nullptr);
    sc_gate* gate = g->game_setting.gate.get();
    ASSERT_NE(gate, nullptr);
    sc_man* me = nullptr;
    // Steps up to 1800 frames, 30 s of game time, without drawing, and stops as soon as the battle
    // has given the player his soldier.
    for (int i = 0; i < 60 * 30 && !me; ++i) {
        game.step(1.0f / 60);
        me = g->script_man.get();
    }
    ASSERT_NE(me, nullptr);
    game.step_frames(300, 1.0f / 60);  // his side has formed up
    // The player 40 m in front of the gate, facing it.
    const engine::Transform& t = gate->transform();
    // The gate's forward axis points away from the player's side, so stepping back along it puts
    // him in front, and copying the gate's rotation turns him towards it.
    me->transform().set_position(t.position() - t.forward() * 40.0f);
    me->transform().set_rotation(t.rotation());
    // This hit must leave the gate standing, or the first picture would have no leaves to measure.
    gate->Damage(1000, engine::Vec3(0), 0, nullptr);  // the bar shortens
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 90));
    ASSERT_TRUE(desktop->capture_png(dir / "standing.png"));
    desktop->swap();
    // The points are taken before the second hit and with no frame stepped since the capture, so
    // they match standing.png.
    const engine::Vec2 bar = Screen(game, gate->health_mesh->transform().position());
    const engine::Vec3 c = gate->center_point->transform().position();
    // A band 5 m wide about the gate's centre. The gate's right is also the viewer's right because
    // both face the same way; seen from the yard, the two edges would swap.
    const engine::Vec2 left = Screen(game, c - t.right() * 2.5f), right = Screen(game, c + t.right() * 2.5f);
    // A band of the gateway above the stumps and the fallen planks, below the HUD's top strip.
    const engine::Vec2 low = Screen(game, c - engine::Vec3(0, 1.3f, 0)), high = Screen(game, c);
    gate->Damage(100000, engine::Vec3(0), 0, nullptr);
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 60));
    ASSERT_TRUE(desktop->capture_png(dir / "fallen.png"));
    desktop->swap();
    // The parent reads these eight values by position, so both sides must keep the same order. The
    // temporary stream closes at the end of the statement, which puts the line on disk before the
    // child exits.
    std::ofstream(dir / "gate.txt") << gate->health << " " << gate->health_max << " " << bar.x << " " << bar.y << " "
                                    << left.x << " " << right.x << " " << high.y << " " << low.y << "\n";
}

TEST(CastleGateRender, TheGatesLeavesAndBarShowUntilItFallsThenTheGatewayIsOpen) {
    // This branch has to come before the rest: without it the child would go on to start another
    // child. A failed assertion in Draw reaches the parent through the child's exit status.
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        Draw(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-gate");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "CastleGateRender.TheGatesLeavesAndBarShowUntilItFallsThenTheGatewayIsOpen", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto standing = engine::desktop::read_picture(dir / "standing.png");
    const auto fallen = engine::desktop::read_picture(dir / "fallen.png");
    ASSERT_TRUE(standing && fallen) << child.output;
    std::ifstream in(dir / "gate.txt");
    int health = 0, health_max = 0;
    // If the file is missing these stay 0, and the bar's range check below then stops the test.
    float bar_x = 0, bar_y = 0, x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    in >> health >> health_max >> bar_x >> bar_y >> x0 >> x1 >> y0 >> y1;
    EXPECT_EQ(health, 0);
    const int bx = static_cast<int>(bar_x), by = static_cast<int>(bar_y);
    // The margin of 8 pixels keeps the patch sampled round this point, 6 to each side and 2 up and
    // down, inside the picture.
    ASSERT_TRUE(bx > 8 && bx < kWidth - 8 && by > 8 && by < kHeight - 8) << "the bar is in view: " << bx << " " << by;
    const int l = static_cast<int>(x0), r = static_cast<int>(x1), top = static_cast<int>(y0), bottom = static_cast<int>(y1);
    ASSERT_TRUE(l > 0 && r < kWidth && r - l > 40 && top > 0 && bottom < kHeight && bottom - top > 10)
        << "the gateway is in view: " << l << ".." << r << " x " << top << ".." << bottom;
    const double before = xvfb::share_of(*standing, l, r, top, bottom, Wood);
    const double after = xvfb::share_of(*fallen, l, r, top, bottom, Wood);
    EXPECT_GT(before, 0.5) << "the leaves' timber fills the gateway";
    // Measured against the first picture, since other brown things may remain in the band: a share
    // of 0.8 before must drop below 0.4.
    EXPECT_LT(after, before / 2) << "the fallen gate's leaves are gone from the gateway";
    EXPECT_GT(xvfb::share_of(*standing, bx - 6, bx + 6, by - 2, by + 2, BarRed), 0.5) << "the health bar above it";
    EXPECT_LT(xvfb::share_of(*fallen, bx - 6, bx + 6, by - 2, by + 2, BarRed), 0.1) << "the bar is hidden at the fall";
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n";
    }
}

}  // namespace
