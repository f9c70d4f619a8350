// The 3D world under a virtual X server with Mesa's software renderer: a lit box
// in linear fog before a blended skybox, water, a particle and a text mesh,
// captured from the window and from an off-screen target and checked by pixel.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "engine/render.h"
#include "engine/standins.h"
#include "support/world.h"

extern char** environ;

namespace {

using engine::Vec3;
using engine::desktop::Pixels;

constexpr const char* kChildMark = "RAVEN_XVFB_WORLD_CHILD";
constexpr const char* kCaptureFile = "RAVEN_WORLD_CAPTURE";
constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Rgb {
    int r, g, b;
};

Rgb at(const Pixels& p, int x, int y) {
    const std::uint8_t* c = p.at(x, y);
    return {c[0], c[1], c[2]};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 8) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << got.r << "," << got.g << "," << got.b << ") is not near ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

void solid_png(const std::filesystem::path& file, Rgb c) {
    Pixels p(4, 4);
    for (int i = 0; i < 16; ++i) {
        p.rgba[i * 4] = static_cast<std::uint8_t>(c.r);
        p.rgba[i * 4 + 1] = static_cast<std::uint8_t>(c.g);
        p.rgba[i * 4 + 2] = static_cast<std::uint8_t>(c.b);
        p.rgba[i * 4 + 3] = 255;
    }
    ASSERT_TRUE(engine::desktop::write_png(file, p));
}

// Expected colours. The box faces the light fully: white × (ambient 0.2 + light 0.6)
// = 0.8, then fogged over 0..20 units at 5 units: 0.8 × 0.75 + 0.5 × 0.25.
const Rgb kBoxFace{185, 185, 185};
const Rgb kFog{128, 128, 128};
const Rgb kSky{64, 0, 191};  // blue sky a quarter of the way to red
const Rgb kParticle{234, 21, 21};
const Rgb kTeamTorso{170, 56, 170};  // 0.8 × team colour, fogged at 8.8 units

/// The pixel of a world point as the scene's camera sees it (rows from the top).
void draw_world_and_capture(const std::filesystem::path& out) {
    const auto content = testing_support::fresh_temp_dir("world-content");
    std::filesystem::create_directories(content / "sky");
    solid_png(content / "sky" / "a.png", {0, 0, 255});
    solid_png(content / "sky" / "b.png", {255, 0, 0});
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("world-data");
    options.content_dir = content;
    engine::Engine game(options);
    engine::desktop::DesktopOptions window;
    window.width = kWidth;
    window.height = kHeight;
    window.resizable = false;
    window.sound = false;
    std::string why;
    auto desktop = engine::desktop::Desktop::open(game, window, &why);
    ASSERT_TRUE(desktop) << why;

    auto& rs = game.service<engine::RenderSystem>();
    rs.settings.ambient_light = {0.2f, 0.2f, 0.2f, 1};
    rs.settings.fog = true;
    rs.settings.fog_color = {0.5f, 0.5f, 0.5f, 1};
    rs.settings.fog_start_distance = 0;
    rs.settings.fog_end_distance = 20;
    rs.settings.skybox.first.fill({"sky/a"});
    rs.settings.skybox.second.fill({"sky/b"});
    rs.settings.skybox.blend = 0.25f;

    engine::GameObject& cam_object = game.create_object("Camera");
    cam_object.set_tag(engine::kMainCameraTag);
    cam_object.transform().set_position({0, 1, -6});
    engine::Camera& cam = cam_object.add_component<engine::Camera>();

    auto& sun = game.create_object("Sun").add_component<engine::Light>();  // shines along +z
    sun.color = {0.6f, 0.6f, 0.6f, 1};

    auto white = std::make_shared<engine::Material>();
    for (Vec3 p : {Vec3(0, 1, 0), Vec3(10, 1, 19)}) {  // near, and beyond the fog's end
        engine::GameObject& o = game.create_object("Box");
        o.transform().set_position(p);
        auto& r = o.add_component<engine::MeshRenderer>();
        r.mesh = engine::make_box({2, 2, 2});
        r.set_shared_material(white);
    }
    game.create_object("Lake").add_component<engine::Water>();

    engine::GameObject& ground = game.create_object("Ground");
    ground.transform().set_position({1, 0, -5});
    auto& terrain = ground.add_component<engine::Terrain>();
    terrain.resolution = 5;
    terrain.size = {6, 0.4f, 6};
    terrain.set_heights(std::vector<float>(25, 0.25f));
    terrain.layers = {{{}, {0.2f, 0.8f, 0.2f, 1}}};

    engine::GameObject& soldier = game.create_object("Soldier");
    soldier.transform().set_position({-4, 0, 2});
    engine::StandinLook look;
    look.team = {1, 0, 1, 1};
    engine::build_standin_soldier(game, soldier, look);

    engine::GameObject& spark = game.create_object("Spark");
    spark.transform().set_position({-1.2f, 1.5f, -3});
    auto& particles = spark.add_component<engine::ParticleSystem>();
    particles.emission_rate = 0;
    particles.box = {0, 0, 0};
    particles.lifetime = 100;
    particles.start_size = 0.6f;
    particles.start_color = {1, 0, 0, 1};
    particles.emit(3);

    engine::GameObject& name = game.create_object("Name");
    name.transform().set_position({0, 2.6f, 0});
    auto& label = name.add_component<engine::TextMesh>();
    label.text = "Hrolf";
    label.font_size = 20;
    label.scale_with_distance = false;
    label.color = {1, 1, 0, 1};

    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(desktop->poll_events());
        game.step(1.0f / 60);
        desktop->draw();
    }
    ASSERT_TRUE(desktop->capture_png(out));
    desktop->swap();

    // The same camera into a small off-screen picture.
    const auto image = rs.render_to_image(cam, 64, 48);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 64);
    const std::uint8_t* c = image->rgba.data() + (24 * 64 + 32) * 4;
    EXPECT_TRUE(near({c[0], c[1], c[2]}, kBoxFace));
    const std::uint8_t* top = image->rgba.data() + (1 * 64 + 32) * 4;
    EXPECT_TRUE(near({top[0], top[1], top[2]}, kSky));
    EXPECT_EQ(cam.target_size.x, 0) << "the camera draws to the screen again";
}

void check_world(const Pixels& p) {
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    EXPECT_TRUE(near(at(p, 160, 120), kBoxFace)) << "lit face in fog";
    EXPECT_TRUE(near(at(p, 243, 120), kFog, 10)) << "a box beyond the fog's end";
    EXPECT_TRUE(near(at(p, 160, 8), kSky)) << "skybox";
    EXPECT_TRUE(near(at(p, 77, 85), kParticle)) << "particle billboard";
    const Rgb water = at(p, 20, 230);
    EXPECT_GT(water.b, water.r) << "water below the horizon";
    EXPECT_FALSE(near(water, kSky, 30));
    EXPECT_TRUE(near(at(p, 54, 112), kTeamTorso, 12)) << "stand-in soldier's torso";
    const Rgb grass = at(p, 300, 200);
    EXPECT_TRUE(grass.g > grass.r + 15 && grass.g > grass.b + 15) << "terrain layer";
    int yellow = 0;
    for (int y = 50; y < 80; ++y) {
        for (int x = 110; x < 210; ++x) {
            const Rgb c = at(p, x, y);
            yellow += c.r > 200 && c.g > 200 && c.b < 80;
        }
    }
    EXPECT_GT(yellow, 20) << "the text mesh over the box";
}

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

int run_logged(std::vector<std::string> argv, const std::filesystem::path& log, std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (std::string& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    int status = -1;
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        waitpid(pid, &status, 0);
        status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    return status;
}

TEST(WorldRender, LitBoxInFogBeforeABlendedSkyUnderXvfb) {
    if (std::getenv(kChildMark)) {
        const char* out = std::getenv(kCaptureFile);
        ASSERT_TRUE(out);
        draw_world_and_capture(out);
        return;
    }
    if (!on_path("xvfb-run") || !on_path("timeout")) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-world");
    const auto png = dir / "world.png";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string output;
    const int status = run_logged({"timeout",
                                   "-k",
                                   "10",
                                   "90",
                                   "xvfb-run",
                                   "-a",
                                   "-n",
                                   std::to_string(300 + getpid() % 20000),
                                   "-f",
                                   (dir / "xauth").string(),
                                   "-s",
                                   "-screen 0 1024x768x24",
                                   "env",
                                   "-u",
                                   "WAYLAND_DISPLAY",
                                   "SDL_VIDEODRIVER=x11",
                                   "LIBGL_ALWAYS_SOFTWARE=1",
                                   "SDL_AUDIODRIVER=dummy",
                                   std::string(kChildMark) + "=1",
                                   std::string(kCaptureFile) + "=" + png.string(),
                                   self,
                                   "--gtest_filter=WorldRender.LitBoxInFogBeforeABlendedSkyUnderXvfb"},
                                  dir / "child.log", output);
    ASSERT_EQ(status, 0) << output;
    const auto picture = engine::desktop::read_picture(png);
    ASSERT_TRUE(picture) << output;
    check_world(*picture);
    if (::testing::Test::HasFailure()) {
        std::cerr << "capture kept at " << png << "\n";
    }
}

}  // namespace
