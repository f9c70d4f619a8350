// The levels drawn under a virtual X server, opened as a map encounter would open them
// (the content's practice armies stand in for the map's):
// on the field both sides' soldiers close and fight; at sea the landing ships sail in
// over open water.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "battle/scene/battle_scene.h"
#include "campaign/sc_fight_info.h"
#include "data/catalogue.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "support/world.h"

namespace {

constexpr int kWidth = 1280;  // the HUD's controls keep their pixel sizes: a small window is all HUD
constexpr int kHeight = 720;
constexpr const char* kLevelChild = "RAVEN_XVFB_LEVEL";  // the level the child draws
constexpr const char* kLevelCapture = "RAVEN_XVFB_LEVEL_CAPTURE";
const std::filesystem::path kContent = RAVEN_DEFAULT_CONTENT_DIR;

struct Rgb {
    int r, g, b;
};

struct Shot {
    std::filesystem::path png;
    xvfb::Outcome game;
};

// Pixels of the picture that pass `test`, within the rows [top, bottom) and the columns [left, right).
int Count(const engine::desktop::Pixels& p, int top, int bottom, const std::function<bool(Rgb)>& test,
          int left = 0, int right = kWidth) {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint8_t* c = p.at(x, y);
            n += test({c[0], c[1], c[2]}) ? 1 : 0;
        }
    }
    return n;
}

// A level's practice battle as the game opens it, stepped without drawing for `frames`
// (a drawn frame costs the virtual display far more), then drawn once.
void LevelInChild(const std::string& scene, int frames, const std::filesystem::path& out) {
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("level-data");
    options.content_dir = kContent;
    options.seed = 3;
    engine::Engine game(options);
    game.settings().set_int("open_button_opt", 1);
    game.settings().set_int("camera_distance", 400);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    auto data = std::make_shared<Catalogue>();
    engine::FieldReport report;
    ASSERT_TRUE(LoadBattleSceneData(kContent, *data, report));
    RegisterBattleScenes(game, data);
    engine::GameObject& holder = game.create_object("FightInfo");
    game.dont_destroy_on_load(&holder);
    std::filesystem::path practice = kContent / "battle" / ("practice_" + scene + ".json");
    if (!std::filesystem::exists(practice)) {
        practice = kContent / "battle" / "practice_fight.json";
    }
    ASSERT_TRUE(engine::load_record_file(practice, holder.add_component<sc_fight_info>(), report));
    ASSERT_TRUE(game.load_scene(scene));
    for (int i = 0; i < frames; ++i) {
        game.step(1.0f / 60);
        if (engine::GameObject* ad = game.find("AdShow").get(); ad && ad->active_self()) {
            ad->set_active(false);  // the advertisement prompt stays out of the picture
        }
    }
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 3));
    ASSERT_TRUE(desktop->capture_png(out));
    desktop->swap();
}

// Runs the test `test` again under the virtual display, the child drawing `scene` after `frames`.
Shot Capture(const std::string& test, const std::string& scene, int frames, const std::string& tag) {
    if (const char* level = std::getenv(kLevelChild)) {
        const char* out = std::getenv(kLevelCapture);
        EXPECT_TRUE(out);
        if (out && scene == level) {
            LevelInChild(scene, frames, out);
        }
        return {};
    }
    const auto dir = testing_support::fresh_temp_dir(tag);
    Shot s{dir / (scene + ".png"), {}};
    s.game = xvfb::rerun_under_xvfb(
        test, dir,
        {std::string(kLevelChild) + "=" + scene, std::string(kLevelCapture) + "=" + s.png.string()});
    return s;
}

TEST(BattleLevelsRender, OnTheFieldSoldiersOfBothSidesColoursCloseAndFight) {
    if (!std::getenv(kLevelChild) && !xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    // Twelve seconds in: the lines have met.
    const Shot s = Capture("BattleLevelsRender.OnTheFieldSoldiersOfBothSidesColoursCloseAndFight",
                           "Fight_forest", 720, "xvfb-level-field");
    if (std::getenv(kLevelChild)) {
        return;
    }
    ASSERT_EQ(s.game.status, 0) << s.game.output;
    const auto picture = engine::desktop::read_picture(s.png);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, kWidth);
    // The field between the HUD's controls: team 0's armour bright green (brighter than
    // the grass), team 1's red.
    const int green = Count(
        *picture, 92, 445, [](Rgb c) { return c.g > 130 && c.g > 2 * c.r && c.g > 3 * c.b; }, 250, 1000);
    const int red = Count(
        *picture, 92, 445, [](Rgb c) { return c.r > 110 && c.r > 3 * c.g && c.r > 3 * c.b; }, 250, 1000);
    EXPECT_GT(green, 400) << "team 0's soldiers";
    EXPECT_GT(red, 300) << "team 1's soldiers";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << s.png << "\n" << s.game.output;
    }
}

TEST(BattleLevelsRender, AtSeaTheLandingShipsSailInOverOpenWater) {
    if (!std::getenv(kLevelChild) && !xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    // Five seconds in: the ships are halfway to the beach.
    const Shot s = Capture("BattleLevelsRender.AtSeaTheLandingShipsSailInOverOpenWater", "Fight_sea", 300,
                           "xvfb-level-sea");
    if (std::getenv(kLevelChild)) {
        return;
    }
    ASSERT_EQ(s.game.status, 0) << s.game.output;
    const auto picture = engine::desktop::read_picture(s.png);
    ASSERT_TRUE(picture);
    // The sea: a deep blue-green, darker than the sky.
    const int water = Count(*picture, 0, kHeight, [](Rgb c) {
        return c.r < 80 && c.b > 60 && c.b < 190 && c.b > c.r + 35 && c.g < c.b + 10;
    });
    // The hulls' dark wood and the sails' pale cloth above the waterline.
    const int hull = Count(*picture, 0, kHeight, [](Rgb c) {
        return c.r > 35 && c.r < 130 && c.r > c.g + 12 && c.g > c.b + 4 && c.r > 2 * c.b - 10;
    });
    EXPECT_GT(water, kWidth * kHeight / 15) << "open water fills the view toward the sea";
    EXPECT_GT(hull, 300) << "the ships";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << s.png << "\n" << s.game.output;
    }
}

}  // namespace
