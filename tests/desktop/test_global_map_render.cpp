// The campaign map "GlobalMap_2" of the game's own content drawn under a virtual X
// server as a new campaign opens it: the map camera starts over the player's army,
// tilted, high enough that the capture shows land, sea and the stand-in walls of the
// towns at their screen points with banners in their clans' colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "campaign/global_map_scene.h"
#include "campaign/sc_global_camera.h"
#include "campaign/sc_global_map_look.h"
#include "campaign/sc_global_unit.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "engine/render.h"
#include "support/shipped_map.h"
#include "support/world.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_MAP_CHILD";
constexpr const char* kCaptureFile = "RAVEN_MAP_CAPTURE";
constexpr const char* kPointFile = "RAVEN_MAP_POINTS";
constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr int kNation = 11;  // the player starts at a building of this nation (England)
using xvfb::Rgb;
constexpr auto at = xvfb::pixel_at;

bool land(Rgb c) {
    return c.g > c.r + 10 && c.g > c.b + 15;
}
bool water(Rgb c) {
    return c.b > c.r + 30 && c.b > c.g + 10;
}
// The stand-in stone: light and hardly tinted (the shore is yellower, the land greener).
bool stone(Rgb c) {
    return c.r > 70 && std::abs(c.r - c.g) < 20 && c.r - c.b < 40 && c.r - c.b > -10;
}

/// Opens the map in a window as a new campaign and lets the camera settle over the
/// player's army; writes the picture and the screen points (x y, rows from the top)
/// of the towns and castles in view.
void draw_map(const std::filesystem::path& png, const std::filesystem::path& points) {
    sc_language::ForgetBuiltTables();
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("map-render-data");
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    options.seed = 31;
    engine::Engine game(options);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    RegisterGlobalMapScene(game);
    ASSERT_TRUE(game.load_scene("GlobalMap_2"));
    sc_info* info = game.find("Info")->get_component<sc_info>();
    ASSERT_NE(info, nullptr);
    ASSERT_FALSE(info->global_unit.empty());
    game.step_frames(1, 1.0f / 60);
    ASSERT_TRUE(testing_support::StartNewCampaign(game, 0, kNation));  // the set-up window's choices
    game.step_frames(59, 1.0f / 60);

    auto* look = game.find_object_of_type<sc_global_map_look>();
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(look->ground_built());
    ASSERT_GT(look->building_count(), 300);
    engine::GameObject* rig_object = game.find("Camera").get();
    ASSERT_NE(rig_object, nullptr);
    auto* rig = rig_object->get_component<sc_global_camera>();
    ASSERT_NE(rig, nullptr);
    ASSERT_TRUE(rig->camera_main && rig->main_camera);
    // The camera as the scene starts it: over the player's army, looking down at a slant.
    ASSERT_TRUE(info->global_unit[0].script_unit);
    const engine::Vec3 army = info->global_unit[0].script_unit->object().transform().position();
    EXPECT_LT(glm::distance(rig_object->transform().position(), army), 1.0f);
    const engine::Vec3 forward = rig->main_camera->object().transform().forward();
    const float down = glm::degrees(std::asin(-forward.y));
    EXPECT_GT(down, 30.0f);
    EXPECT_LT(down, 80.0f);

    engine::Camera& camera = *rig->main_camera;
    auto& rs = game.service<engine::RenderSystem>();
    const auto image = rs.render_to_image(camera, kWidth, kHeight);
    ASSERT_TRUE(image);
    engine::desktop::Pixels pixels(image->width, image->height);
    pixels.rgba = image->rgba;
    ASSERT_TRUE(engine::desktop::write_png(png, pixels));
    camera.target_size = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
    std::ofstream out(points);
    for (const ClassGlobalMapUnit& r : info->global_unit) {
        if (r.type != 1 || !r.transform_point) {
            continue;
        }
        const engine::Vec3 v = camera.world_to_viewport_point(r.transform_point->transform().position());
        if (v.z > 0 && v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f) {
            out << static_cast<int>(v.x * kWidth) << " " << static_cast<int>((1 - v.y) * kHeight) << "\n";
        }
    }
}

TEST(GlobalMapRender, TheMapCameraStartsOverThePlayerSeeingLandSeaAndTowns) {
    if (std::getenv(kChildMark)) {
        const char* png = std::getenv(kCaptureFile);
        const char* points = std::getenv(kPointFile);
        ASSERT_TRUE(png && points);
        draw_map(png, points);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-map");
    const auto png = dir / "map.png";
    const auto points = dir / "points.txt";
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "GlobalMapRender.TheMapCameraStartsOverThePlayerSeeingLandSeaAndTowns", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureFile) + "=" + png.string(),
         std::string(kPointFile) + "=" + points.string()},
        100);
    const int status = child.status;
    const std::string& output = child.output;
    ASSERT_EQ(status, 0) << output;
    const auto picture = engine::desktop::read_picture(png);
    ASSERT_TRUE(picture) << output;
    ASSERT_EQ(picture->width, kWidth);
    std::vector<std::pair<int, int>> towns;
    std::ifstream in(points);
    for (int x = 0, y = 0; in >> x >> y;) {
        towns.emplace_back(x, y);
    }
    EXPECT_GE(towns.size(), 2u) << "a few towns in view";

    int lands = 0, waters = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb c = at(*picture, x, y);
            lands += land(c);
            waters += water(c);
        }
    }
    const int all = kWidth * kHeight;
    EXPECT_GT(lands, all / 20) << "green land round the army";
    EXPECT_GT(waters, all / 50) << "the sea off the coast";
    // A town's walls and its banner in its clan's colour (England's red), within a few
    // pixels of its point.
    int shown = 0;
    for (const auto& [tx, ty] : towns) {
        int walls = 0, banner = 0;
        for (int y = std::max(0, ty - 30); y < std::min(kHeight, ty + 10); ++y) {
            for (int x = std::max(0, tx - 20); x < std::min(kWidth, tx + 20); ++x) {
                const Rgb c = at(*picture, x, y);
                walls += stone(c);
                banner += c.r > 60 && c.r > 4 * c.g + 10 && c.r > 3 * c.b;
            }
        }
        shown += walls > 10 && banner > 3;
    }
    EXPECT_GE(shown, 1) << "stone walls and a banner at a town's point";
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << png << "\n" << output;
    }
}

}  // namespace
