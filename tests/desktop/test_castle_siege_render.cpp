// The stormed castle in a real window under a virtual X server, seen from the yard: the
// attackers' siege towers have pushed up to the wall and laid their bridges on it, and
// the castle towers behind the wall wear the besieged castle's slate roofs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/sc_siege_tower.h"
#include "battle/siege/sc_tower.h"
#include "campaign/sc_fight_info.h"
#include "data/catalogue.h"
#include "desktop/xvfb.h"
#include "engine/camera.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"

namespace {

// A child process, started by the test under the virtual X server, sets up the siege by hand,
// steps the battle until both siege towers have opened their platforms, then moves the camera and
// takes one picture. Beside it the child writes a text file with one screen point for each roof
// and bridge it found. The parent samples a small patch of the picture at each point and judges
// its colour, then checks how many points there were. Capture and projection must share one camera
// position, or the patches would miss their targets.
constexpr const char* kChildMark = "RAVEN_XVFB_SIEGE_CHILD";
constexpr const char* kCaptureDir = "RAVEN_SIEGE_CAPTURES";
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The castle's slate roof (0.28, 0.33, 0.44) under the light: blue over red.
bool Slate(xvfb::Rgb c) { return c.b > c.r + 10 && c.b > c.g && c.r > 15; }
// The bridge's timber: red over green over blue.
bool Wood(xvfb::Rgb c) { return c.r > 40 && c.r > c.g + 10 && c.g > c.b + 5; }

engine::Vec2 Screen(engine::Engine& game, engine::Vec3 at) {
    const engine::Camera* camera = engine::Camera::main(game);
    // Screen points count y from the bottom and pictures from the top, so the height is turned
    // over: 700 becomes 20.
    const engine::Vec3 p = camera ? camera->world_to_screen_point(at) : engine::Vec3(0);
    return {p.x, static_cast<float>(kHeight) - p.y};
}

ClassGlobalTypeUnit Group(int clan, int count) {
    ClassGlobalTypeUnit g;
    g.clan = clan;
    g.type = 1;
    // Count and living count start equal, so the group enters the battle with no losses.
    g.count = g.count_alive = count;
    return g;
}

ClassInventoryItem Item(int index) {
    ClassInventoryItem item;
    item.index = index;
    // Condition and health are set together, so each siege engine starts at 100 in both.
    item.condition = item.health = 100;
    return item;
}

void Draw(const std::filesystem::path& dir) {
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("siege-render-data");
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    options.seed = 11;
    engine::Engine game(options);
    game.settings().set_int("game_mod", 0);
    game.settings().set_int("open_button_opt", 1);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    engine::GameObject& record = game.create_object("FightInfo");
    sc_fight_info& info = record.add_component<sc_fight_info>();
    info.team = 0;  // the player's side holds the castle
    info.gate = 3;
    info.gate_weapon = 1;
    info.type_castle = {1, 1, 2};  // sandstone under slate
    ClassGlobalMapUnit own, enemy;
    // Eleven defenders in two groups, the first a single soldier, face the thirty attackers below.
    own.unit = {Group(1, 1), Group(1, 10)};
    enemy.unit = {Group(2, 30)};
    info.FU_0 = {own};
    info.FU_1 = {enemy};
    // The resize must come before the writes to index 1, the attackers' side. The two towers given
    // there are the number that the wait below counts up to.
    info.team_set.resize(2);
    info.team_set[1].siege_ram2 = {Item(85)};
    info.team_set[1].siege_tower = {Item(86), Item(86)};
    info.tower = {3, 3};
    // Carries the hand-made record through load_scene, so that the castle scene can find the sides
    // and engines set above.
    game.dont_destroy_on_load(&record);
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
    if (engine::GameObject* ads = game.find("AdShow").get()) {
        ads->set_active(false);  // no rewarded-ad offer pausing the battle
    }
    // Each slot adds 1 when its tower exists and has opened its platform; an empty slot adds 0
    // because the null test comes first.
    const auto arrived = [&] {
        int open = 0;
        for (const ClassGSSiegeTower& slot : g->game_setting.siege_towers) {
            open += slot.tower && slot.tower->open_platform;
        }
        return open == 2;
    };
    // Up to 9000 undrawn frames, 150 s of game time, ending early on arrival. The loop can also
    // end by running out, so the condition is asserted again after it.
    for (int i = 0; i < 60 * 150 && !arrived(); ++i) {
        game.step(1.0f / 60);
    }
    ASSERT_TRUE(arrived()) << "the towers reach the wall";
    // The view from the yard, 45 m behind the wall and above the yard's crowd, over the
    // wall: the battle camera is set aside for it.
    for (sc_camera2* rig : game.find_objects_of_type<sc_camera2>(true)) {
        // Left enabled, the rig could take the camera back during the frames drawn before the
        // capture.
        rig->set_enabled(false);
    }
    engine::Camera* camera = engine::Camera::main(game);
    ASSERT_NE(camera, nullptr);
    // From 32 m up the view drops 28 m over 44 m, about 32 degrees down, which clears the near
    // wall of the yard's crowd and still shows the bridges.
    camera->transform().set_position({0, 32, 52});
    camera->transform().look_at({0, 4, 8});
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 45));
    ASSERT_TRUE(desktop->capture_png(dir / "storm.png"));
    desktop->swap();
    std::ofstream out(dir / "siege.txt");
    for (const ClassGSSiegeDefence& slot : g->game_setting.siege_defence) {
        const sc_siege* s = slot.siege.get();
        const sc_tower* t = s ? s->get_component<sc_tower>() : nullptr;
        if (t && t->roof) {
            // Aims 0.6 m above the roof's origin, so that the patch falls on the cap itself. No
            // frame is stepped after the capture, so the point fits the picture.
            const engine::Vec2 p = Screen(game, t->roof->transform().position() + engine::Vec3(0, 0.6f, 0));
            out << "roof " << p.x << " " << p.y << "\n";
        }
    }
    for (const ClassGSSiegeTower& slot : g->game_setting.siege_towers) {
        if (const engine::GameObject* deck = slot.tower->platform ? slot.tower->platform->find_child("deck") : nullptr) {
            const engine::Vec2 p = Screen(game, deck->transform().position());
            out << "deck " << p.x << " " << p.y << "\n";
        }
    }
}

TEST(CastleSiegeRender, TheTowersBridgesLieOnTheWallAndTheCastleTowersWearTheCastlesRoofs) {
    // Both variables must be set for the drawing role; the child returns here and never reaches
    // the rerun below.
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        Draw(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-siege");
    // The name must match the TEST line exactly, as it selects what the child runs; rename both
    // together.
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "CastleSiegeRender.TheTowersBridgesLieOnTheWallAndTheCastleTowersWearTheCastlesRoofs", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 150);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto storm = engine::desktop::read_picture(dir / "storm.png");
    ASSERT_TRUE(storm) << child.output;
    std::ifstream in(dir / "siege.txt");
    std::string what;
    float x = 0, y = 0;
    int roofs = 0, decks = 0;
    // Reads a word and two numbers at a time and stops at the end of the file or at the first line
    // that doesn't fit.
    while (in >> what >> x >> y) {
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        // The 6 pixel margin is wider than either patch below, so no sample leaves the picture.
        ASSERT_TRUE(px > 6 && px < kWidth - 6 && py > 6 && py < kHeight - 6) << what << " in view: " << px << " " << py;
        if (what == "roof") {
            // The roof's own colour is about (71, 84, 112) in bytes and passes Slate, as 112 > 81
            // and 112 > 84; more than half the patch must agree, which leaves room for edges and
            // shading.
            EXPECT_GT(xvfb::share_of(*storm, px - 4, px + 4, py - 3, py + 3, Slate), 0.5)
                << "the castle tower's cap in the castle's slate at " << px << " " << py;
            ++roofs;
        } else {
            EXPECT_GT(xvfb::share_of(*storm, px - 3, px + 3, py - 2, py + 2, Wood), 0.5)
                << "the siege tower's bridge over the wall at " << px << " " << py;
            ++decks;
        }
    }
    // An empty file would skip every colour check above, so these counts are what make a missing
    // roof or bridge fail.
    EXPECT_EQ(roofs, 2);
    EXPECT_EQ(decks, 2);
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n";
    }
}

}  // namespace
