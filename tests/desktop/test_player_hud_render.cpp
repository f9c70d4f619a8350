// The player's HUD in "Fight_forest" under a virtual X server, in German: the
// practice armies line up, the enemy is called out, one of them stands in front
// of the player's soldier and is locked, and the picture shows his health bar
// over his head (half red) and the swipe help over the attack area.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/scenes.h"
#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "data/catalogue.h"
#include "data/sc_language.h"
#include "desktop/xvfb.h"
#include "engine/camera.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "engine/engine.h"
#include "engine/settings.h"
#include "support/world.h"
#include "widgets/gui_button2.h"

namespace {

using engine::Vec3;

constexpr const char* kChildMark = "RAVEN_XVFB_PLAYER_HUD_CHILD";
constexpr const char* kCaptureFile = "RAVEN_PLAYER_HUD_CAPTURE";
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kGerman = 8;
const std::filesystem::path kContent = RAVEN_DEFAULT_CONTENT_DIR;

bool Red(xvfb::Rgb c) {
    return c.r > 120 && c.g < 60 && c.b < 60;
}
bool Gold(xvfb::Rgb c) {  // the help text's ink
    return c.r > 180 && c.g > 140 && c.b < 120;
}

// The child: plays the forest until a target is locked, then writes the picture and,
// beside it, the bar's rectangle (GUI pixels) and the help text shown.
void PlayAndCapture(const std::filesystem::path& out) {
    auto data = std::make_shared<Catalogue>();
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("player-hud-data");
    options.content_dir = kContent;
    options.seed = 5;
    engine::Engine game(options);
    engine::Settings& s = game.settings();
    s.set_int("language", kGerman);
    s.set_int("open_button_opt", 1);
    s.set_int("fire_help", 0);
    s.set_int("but_attack", 0);  // the swipe area, not the stick
    s.set_int("aim", 1);
    s.set_int("camera_distance", 400);
    engine::FieldReport report;
    ASSERT_TRUE(LoadBattleSceneData(kContent, *data, report));
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    RegisterBattleScenes(game, data);
    ravenmarch::give_practice_armies(game, "Fight_forest");
    ASSERT_TRUE(game.load_scene("Fight_forest"));
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 90));
    desktop->swap();
    sc_game* g = game.find("Game")->get_component<sc_game>();
    sc_player* player = g->script_player.get();
    ASSERT_TRUE(player);
    sc_man* me = player->script_man.get();
    ASSERT_TRUE(me) << "the practice armies bring the player's soldier";
    // The enemy comes on the ready button, or by himself once the waiting time is up.
    if (engine::GameObject* ready = game.find("ReadyButton").get()) {
        ready->get_component<gui_button2>()->down_pressed = true;
    }
    ASSERT_GE(g->team.size(), 2u);
    for (int i = 0; i < 20 && g->team[1].man.empty(); ++i) {
        ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 30));
        desktop->swap();
    }
    sc_man* foe = nullptr;
    for (const auto& h : g->team[1].man) {
        if (h && !h->death) {
            foe = h.get();
            break;
        }
    }
    ASSERT_TRUE(foe) << "the enemy is on the field";
    // He stands 5 m ahead of the player, where the view looks, and waits there.
    if (sc_bot* bot = foe->script_bot.get()) {
        bot->set_enabled(false);
    }
    const float heading = player->_camera->transform().euler_angles().y * engine::kDeg2Rad;
    foe->transform().set_position(me->transform().position() + Vec3{5 * std::sin(heading), 0, 5 * std::cos(heading)});
    foe->health = foe->health_max / 2;
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 80));
    ASSERT_EQ(player->script_man_enemy.get(), foe) << "the enemy faced is locked";
    const engine::Camera* cam = engine::Camera::main(game);
    ASSERT_TRUE(cam);
    const engine::Rect bar = sc_player::TargetBarRect(
        cam->world_to_screen_point(foe->transform().position() + Vec3{0, 2, 0}), kWidth, kHeight);
    ASSERT_TRUE(desktop->capture_png(out));
    desktop->swap();
    sc_language* l = game.find("Language")->get_component<sc_language>();
    std::ofstream(out.string() + ".txt") << bar.x << " " << bar.y << " " << bar.width << " " << bar.height << "\n"
                                         << l->GetText(l->menu_options, 33) << "\n";
}

TEST(PlayerHudRender, ALockedTargetsBarAndTheSwipeHelpInGerman) {
    if (std::getenv(kChildMark)) {
        const char* out = std::getenv(kCaptureFile);
        ASSERT_TRUE(out);
        PlayAndCapture(out);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-player-hud");
    const auto png = dir / "player.png";
    const xvfb::Outcome child =
        xvfb::rerun_under_xvfb("PlayerHudRender.ALockedTargetsBarAndTheSwipeHelpInGerman", dir,
                               {std::string(kChildMark) + "=1", std::string(kCaptureFile) + "=" + png.string()}, 180);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto picture = engine::desktop::read_picture(png);
    ASSERT_TRUE(picture) << child.output;
    std::ifstream facts(png.string() + ".txt");
    float x = 0, y = 0, w = 0, h = 0;
    facts >> x >> y >> w >> h;
    std::string help;
    std::getline(facts >> std::ws, help);
    EXPECT_FLOAT_EQ(w, 66) << "(1280 + 720) / 30 whole pixels";
    EXPECT_EQ(help, "Wische über den Bildschirmbereich, um die Angriffsrichtung zu wählen");
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y), y1 = static_cast<int>(y + h);
    ASSERT_GT(x0, 0);
    ASSERT_LT(x0 + 66, kWidth);
    EXPECT_GT(xvfb::share_of(*picture, x0 + 3, x0 + 30, y0 + 2, y1 - 1, Red), 0.6) << "the left half is filled";
    EXPECT_LT(xvfb::share_of(*picture, x0 + 38, x0 + 63, y0 + 2, y1 - 1, Red), 0.2) << "half his health is gone";
    // The help's text box: x 0.56..0.99, y 0.68..0.78 of the screen from the bottom.
    EXPECT_GT(xvfb::share_of(*picture, 717, 1267, 158, 230, Gold), 0.01) << "the German help is written";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << png << "\n" << child.output;
    }
}

}  // namespace
