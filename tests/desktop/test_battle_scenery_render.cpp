// Battle scenery drawn by the game under a virtual X server: the forest battle on a
// snowy landscape in heavy snow (white flakes against the sky, the far ground lost in
// the weather's fog), and the besieged castle in its campaign record's sandstone with
// the building's banner over the keep.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scenery/sc_landscape.h"
#include "battle/scenery/sc_weather_new.h"
#include "battle/siege_forest.h"
#include "battle/soldier/sc_man.h"
#include "campaign/sc_fight_info.h"
#include "data/catalogue.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "engine/render.h"
#include "support/world.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_SCENERY_CHILD";
constexpr const char* kCaptureDir = "RAVEN_SCENERY_CAPTURES";
constexpr int kWidth = 1280;  // the HUD keeps its pixel sizes: a small window is all HUD
constexpr int kHeight = 720;

/// A campaign battle in `scene` from the record `dress` fills, drawn until the
/// scenery stands; `then` runs before the last frames. Writes dir/<name>.png.
void Draw(const std::filesystem::path& dir, const std::string& scene, const std::string& name,
          const std::function<void(sc_fight_info&)>& dress, const std::function<void(engine::Engine&)>& then) {
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("scenery-render-data");
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    options.seed = 5;
    engine::Engine game(options);
    game.settings().set_int("game_mod", 0);
    game.settings().set_int("open_button_opt", 1);
    game.settings().set_int("camera_distance", 400);
    game.settings().set_int("rain_particles", 100);
    game.settings().set_int("fog", 1);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    dress(battle_testing::SiegeFightInfo(game, 0));
    auto data = std::make_shared<Catalogue>();
    engine::FieldReport report;
    ASSERT_TRUE(LoadBattleSceneData(options.content_dir, *data, report));
    RegisterBattleScenes(game, data);
    ASSERT_TRUE(game.load_scene(scene));
    // The battle starts once its navigation is built, which a busy machine takes longer over.
    const auto started = [&] {
        engine::GameObject* go = game.find("Game").get();
        const sc_game* g = go ? go->get_component<sc_game>() : nullptr;
        return g && g->start_game_done() && g->script_man;
    };
    for (int i = 0; i < 3000 && !started(); ++i) {
        game.step(1.0f / 60);
    }
    ASSERT_TRUE(started());
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 30));
    desktop->swap();
    then(game);
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 240));
    ASSERT_TRUE(desktop->capture_png(dir / (name + ".png")));
    desktop->swap();
    const engine::RenderSettings& s = game.service<engine::RenderSystem>().settings;
    std::ofstream(dir / (name + ".txt")) << s.fog << " " << s.fog_color.r << " " << s.fog_color.g << " "
                                         << s.fog_color.b << "\n";
}

struct Capture {
    std::unique_ptr<engine::desktop::Pixels> picture;
    bool fog = false;
    xvfb::Rgb fog_color{0, 0, 0};
};

Capture RunChild(const std::string& test, const std::string& name) {
    const auto dir = testing_support::fresh_temp_dir("xvfb-scenery");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        test, dir, {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 150);
    EXPECT_EQ(child.status, 0) << child.output;
    Capture c;
    if (auto p = engine::desktop::read_picture(dir / (name + ".png"))) {
        c.picture = std::make_unique<engine::desktop::Pixels>(std::move(*p));
    }
    std::ifstream in(dir / (name + ".txt"));
    float r = 0, g = 0, b = 0;
    in >> c.fog >> r >> g >> b;
    c.fog_color = {static_cast<int>(r * 255), static_cast<int>(g * 255), static_cast<int>(b * 255)};
    if (!c.picture) {
        ADD_FAILURE() << "no capture in " << dir << "\n" << child.output;
    }
    return c;
}

bool Near(xvfb::Rgb a, xvfb::Rgb b, int d) {
    return std::abs(a.r - b.r) <= d && std::abs(a.g - b.g) <= d && std::abs(a.b - b.b) <= d;
}

TEST(BattleSceneryRender, TheForestInHeavySnowShowsFlakesSkyAndFog) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        Draw(
            dir, "Fight_forest", "snow", [](sc_fight_info& info) { info.landscape = 1; },
            [](engine::Engine& game) {
                sc_weather_new* weather = game.find_object_of_type<sc_weather_new>();
                ASSERT_NE(weather, nullptr);
                weather->weather = sc_weather_new::EnumWeather::snow_hight;  // as a room's stream writes it
            });
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const Capture c = RunChild("BattleSceneryRender.TheForestInHeavySnowShowsFlakesSkyAndFog", "snow");
    ASSERT_TRUE(c.picture);
    const auto& p = *c.picture;
    ASSERT_EQ(p.width, kWidth);
    EXPECT_TRUE(c.fog);
    // The sky: the upper band is blue, with white flakes falling across it.
    const double sky = xvfb::share_of(p, 0, kWidth, 0, kHeight / 8, [](xvfb::Rgb x) {
        return x.b > x.r + 25 && x.b > 150;
    });
    const double flakes = xvfb::share_of(p, 0, kWidth, 0, kHeight / 8, [](xvfb::Rgb x) {
        return x.r > 240 && x.g > 240 && x.b > 240;
    });
    EXPECT_GT(sky, 0.3) << "the sunny sky of heavy snow";
    EXPECT_GT(flakes, 0.0005) << "snow flakes in the sky";
    // The snowfield fades into the weather's fog tint toward the horizon: the rows just
    // below the sky.
    int horizon = 0;
    while (horizon < kHeight / 2 &&
           xvfb::share_of(p, 0, kWidth, horizon, horizon + 1, [](xvfb::Rgb x) { return x.b > x.r + 25; }) > 0.5) {
        ++horizon;
    }
    const double fogged = xvfb::share_of(p, 0, kWidth, horizon, horizon + 40,
                                         [&](xvfb::Rgb x) { return Near(x, c.fog_color, 16); });
    EXPECT_GT(fogged, 0.05) << "far ground in the fog colour " << c.fog_color.r << "," << c.fog_color.g << ","
                            << c.fog_color.b << " below the horizon at row " << horizon;
    // Between the soldiers and the HUD the ground is snow, not the plain field's grass.
    const double snow = xvfb::share_of(p, 0, kWidth / 2, kHeight / 4, kHeight / 2, [](xvfb::Rgb x) {
        return x.r > 200 && x.g > 200 && x.b > 210;
    });
    EXPECT_GT(snow, 0.5) << "a snowfield";
}

TEST(BattleSceneryRender, TheBesiegedCastleWearsItsRecordAndBanner) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        Draw(
            dir, "FightCastleNew", "castle",
            [](sc_fight_info& info) {
                info.landscape = 0;
                info.type_castle = {1, 1, 2};  // sandstone, slate, the flat roof
                info.flag = 4;                 // the purple banner
            },
            [](engine::Engine& game) {
                engine::GameObject* go = game.find("Game").get();
                sc_game* g = go ? go->get_component<sc_game>() : nullptr;
                ASSERT_NE(g, nullptr);
                ASSERT_NE(g->script_man.get(), nullptr);
                // A clear day, whatever the landscape drew.
                sc_weather_new* weather = game.find_object_of_type<sc_weather_new>();
                ASSERT_NE(weather, nullptr);
                weather->weather = sc_weather_new::EnumWeather::sunny;
                weather->weather_old = sc_weather_new::EnumWeather::rain;
                // The player stands back on the field, looking at the keep.
                g->script_man->transform().set_position({10, 0, -60});
                g->script_man->transform().set_euler_angles({0, 0, 0});
                // The camera, turned at random when the landscape was laid, looks the same way.
                sc_camera2* camera = game.find_object_of_type<sc_camera2>();
                ASSERT_NE(camera, nullptr);
                camera->transform().set_euler_angles({0, 0, 0});
            });
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const Capture c = RunChild("BattleSceneryRender.TheBesiegedCastleWearsItsRecordAndBanner", "castle");
    ASSERT_TRUE(c.picture);
    const auto& p = *c.picture;
    const double banner = xvfb::share_of(p, 0, kWidth, 0, kHeight, [](xvfb::Rgb x) {
        return x.r > x.g + 35 && x.b > x.g + 35;
    });
    const double sandstone = xvfb::share_of(p, 0, kWidth, 0, kHeight * 2 / 3, [](xvfb::Rgb x) {
        return x.r > x.b + 45 && x.g > x.b + 25 && x.r < 230;
    });
    EXPECT_GT(banner, 0.0005) << "the building's purple banner";
    EXPECT_GT(sandstone, 0.05) << "the walls in sandstone";
}

}  // namespace
