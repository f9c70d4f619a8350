// Frame time of a battle-sized crowd: 2,000 stand-in soldiers with levels of
// detail (skinned near the camera, a coarse model further out) on terrain, drawn
// by the desktop's OpenGL renderer on Mesa's software rasteriser. It starts its own
// virtual X server (Xvfb) so the figure always comes from llvmpipe; without Xvfb it
// uses a named display with software GL, and with neither it skips.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/standins.h"

namespace {

constexpr int kSoldiers = 2000;
constexpr int kColumns = 50;
constexpr float kSpacing = 1.6f;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

/// An Xvfb of our own for the whole run, stopped at exit.
class VirtualDisplay {
public:
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    /// Starts Xvfb and points DISPLAY at it; false (and the reason) when it cannot.
    bool start(std::string& why) {
        int fds[2];
        if (pipe(fds) != 0) {
            why = "no pipe for Xvfb";
            return false;
        }
        // Xvfb picks a free display and writes its number to the pipe once it is ready.
        std::vector<std::string> argv = {
            "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"};
        std::vector<char*> args;
        for (std::string& a : argv) {
            args.push_back(a.data());
        }
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            pid_ = -1;
            why = "Xvfb did not start";
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 15000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            why = "Xvfb reported no display";
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }

private:
    pid_t pid_ = -1;
};

/// The display for the run: ours when Xvfb exists, else the named one; software GL either way.
bool have_display(std::string& why) {
    static VirtualDisplay display;
    static int state = 0;  // 0 untried, 1 ready, 2 none
    static std::string reason;
    if (state == 0) {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("WAYLAND_DISPLAY");
        if (xvfb::on_path("Xvfb") && display.start(reason)) {
            state = 1;
        } else if (std::getenv("DISPLAY")) {
            state = 1;
        } else {
            state = 2;
            reason = "no display: install Xvfb (scripts/deps.sh) or set DISPLAY" +
                     (reason.empty() ? std::string() : " (" + reason + ")");
        }
    }
    why = reason;
    return state == 1;
}

struct Scene {
    ~Scene() {
        desktop.reset();
        game.reset();
        if (!dir.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    }
    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<engine::desktop::Desktop> desktop;
    std::vector<engine::LodGroup*> groups;
    engine::Camera* camera = nullptr;
};

/// The army in a grid of kColumns files on a gentle field, seen from behind and above its front corner.
bool build(Scene& s, engine::LightShadows shadows, std::string& why) {
    engine::EngineOptions options;
    s.dir = std::filesystem::temp_directory_path() / ("raven-bench-render-" + std::to_string(getpid()));
    const std::filesystem::path& dir = s.dir;
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "content");
    options.data_dir = dir / "data";
    options.content_dir = dir / "content";
    s.game = std::make_unique<engine::Engine>(options);
    engine::Engine& game = *s.game;
    s.desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    if (!s.desktop) {
        return false;
    }
    auto& rs = game.service<engine::RenderSystem>();
    rs.settings.fog = true;
    rs.settings.fog_color = {0.6f, 0.65f, 0.7f, 1};
    rs.settings.fog_start_distance = 30;
    rs.settings.fog_end_distance = 250;
    rs.settings.background = rs.settings.fog_color;

    engine::GameObject& sun_object = game.create_object("Sun");
    sun_object.transform().set_rotation(engine::euler(50, 30, 0));
    auto& sun = sun_object.add_component<engine::Light>();
    sun.color = {1, 0.95f, 0.85f, 1};
    sun.shadows = shadows;

    const int rows = kSoldiers / kColumns;
    engine::GameObject& field = game.create_object("Field");
    field.transform().set_position({-20, 0, -20});
    auto& terrain = field.add_component<engine::Terrain>();
    terrain.resolution = 65;
    terrain.size = {kColumns * kSpacing + 40, 2, rows * kSpacing + 40};
    std::vector<float> heights(static_cast<std::size_t>(65 * 65));
    for (int z = 0; z < 65; ++z) {
        for (int x = 0; x < 65; ++x) {
            heights[static_cast<std::size_t>(z * 65 + x)] =
                0.5f + 0.25f * std::sin(x * 0.3f) * std::cos(z * 0.2f);
        }
    }
    terrain.set_heights(heights);
    terrain.layers = {{{}, {0.3f, 0.55f, 0.25f, 1}}};

    const engine::StandinLook looks[2] = {{{0.8f, 0.1f, 0.1f, 1}}, {{0.1f, 0.2f, 0.8f, 1}}};
    const engine::MeshRef low[2] = {engine::make_standin_soldier_low(looks[0]),
                                    engine::make_standin_soldier_low(looks[1])};
    for (int i = 0; i < kSoldiers; ++i) {
        const int team = (i / kColumns) < rows / 2 ? 0 : 1;
        engine::GameObject& soldier = game.create_object("Soldier");
        const float x = static_cast<float>(i % kColumns) * kSpacing;
        const float z = static_cast<float>(i / kColumns) * kSpacing;
        soldier.transform().set_position({x, terrain.height_at(x, z), z});
        s.groups.push_back(&engine::build_standin_soldier_lod(game, soldier, looks[team], low[team]));
    }

    engine::GameObject& cam_object = game.create_object("Camera");
    cam_object.set_tag(engine::kMainCameraTag);
    cam_object.transform().set_position({-4, 5, -6});
    cam_object.transform().look_at({kColumns * kSpacing * 0.4f, 0, rows * kSpacing * 0.35f});
    s.camera = &cam_object.add_component<engine::Camera>();
    s.camera->far_clip_plane = 400;
    return true;
}

void frame(Scene& s) {
    s.game->step(1.0f / 60);
    s.desktop->poll_events();
    s.desktop->draw();
    glFinish();
    s.desktop->swap();
}

void BM_RenderSoldiers(benchmark::State& state) {
    std::string why;
    if (!have_display(why)) {
        state.SkipWithError(("skipped: " + why).c_str());
        return;
    }
    Scene s;
    if (!build(s, state.range(0) ? engine::LightShadows::Hard : engine::LightShadows::None, why)) {
        state.SkipWithError(("skipped: no window: " + why).c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) {
        frame(s);  // uploads and first-use costs stay out of the figure
    }
    for (auto _ : state) {
        frame(s);
    }
    int levels[3] = {0, 0, 0};
    for (const engine::LodGroup* g : s.groups) {
        ++levels[g->current_level() + 1];
    }
    state.counters["soldiers"] = kSoldiers;
    state.counters["skinned"] = levels[1];
    state.counters["coarse"] = levels[2];
    state.counters["culled"] = levels[0];
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

BENCHMARK(BM_RenderSoldiers)
    ->ArgName("shadows")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
