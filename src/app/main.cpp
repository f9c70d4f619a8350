// The game executable: creates the engine, registers the scenes and runs the
// frame loop, in a window when a display is available, headless otherwise.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/scenes.h"
#include "engine/desktop/desktop.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform_services.h"

namespace {

/// Longest frame the clock is told about: after a stall the game slows rather than jumps.
constexpr double kMaxFrameSeconds = 0.1;

struct Args {
    int frames = 120;  // headless: one second at the menu's frame rate
    bool frames_given = false;
    bool headless = false;
    int width = 1280;
    int height = 720;
    bool size_given = false;
    std::string screenshot;
    std::string data_dir;
    std::string content_dir;
    std::string scene = "MenuNew";
    bool ok = true;
};

void usage() {
    std::printf(
        "usage: ravenmarch [--headless] [--frames N] [--size WxH] [--screenshot FILE]\n"
        "                  [--data-dir DIR] [--content DIR] [--scene NAME]\n"
        "  --headless         no window even when a display is available\n"
        "  --frames N         stop after N frames (headless default 120; a window runs until closed)\n"
        "  --size WxH         window size, or the screen size reported headless (default 1280x720)\n"
        "  --screenshot FILE  write the last frame to FILE as PNG (needs a window)\n"
        "  --data-dir DIR     app data folder (default $RAVENMARCH_DATA_DIR or ~/.local/share/ravenmarch)\n"
        "  --content DIR      game content folder\n"
        "  --scene NAME       first scene (default MenuNew)\n");
}

Args parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        auto text = [&](std::string& out) {
            const char* v = value();
            a.ok = a.ok && v;
            out = v ? v : "";
        };
        if (arg == "--frames") {
            const char* v = value();
            if (!v || std::from_chars(v, v + std::strlen(v), a.frames).ec != std::errc() || a.frames < 0) {
                a.ok = false;
            }
            a.frames_given = true;
        } else if (arg == "--headless") {
            a.headless = true;
        } else if (arg == "--size") {
            const char* v = value();
            auto size = v ? engine::desktop::parse_window_size(v) : std::nullopt;
            a.ok = a.ok && size;
            if (size) {
                a.width = size->first;
                a.height = size->second;
                a.size_given = true;
            }
        } else if (arg == "--screenshot") {
            text(a.screenshot);
            a.ok = a.ok && !a.screenshot.empty();
        } else if (arg == "--data-dir") {
            text(a.data_dir);
        } else if (arg == "--content") {
            text(a.content_dir);
        } else if (arg == "--scene") {
            text(a.scene);
        } else {
            a.ok = false;
        }
    }
    return a;
}

float frame_seconds(const engine::Engine& game) {
    const int fps = game.time().target_frame_rate > 0 ? game.time().target_frame_rate : 60;
    return 1.0f / static_cast<float>(fps);
}

/// Runs in the window until it is closed or the frame count is reached, paced to
/// the target frame rate.
int run_window(engine::Engine& game, engine::desktop::Desktop& desktop, const Args& args) {
    std::printf("window %dx%d\n", desktop.width(), desktop.height());
    int frames = 0;
    double last = engine::desktop::Desktop::seconds();
    float dt = frame_seconds(game);
    bool open = true;
    bool shot = false;
    while (open && (!args.frames_given || frames < args.frames)) {
        open = desktop.poll_events();
        game.step(dt);
        desktop.draw();
        ++frames;
        open = open && !game.quit_requested();
        const bool last_frame = !open || (args.frames_given && frames >= args.frames);
        if (last_frame && !args.screenshot.empty()) {
            if (!desktop.capture_png(args.screenshot)) {
                std::fprintf(stderr, "could not write the screenshot %s\n", args.screenshot.c_str());
                return 1;
            }
            std::printf("screenshot: %s\n", args.screenshot.c_str());
            shot = true;
        }
        desktop.swap();
        // Wait out the rest of the frame, then tell the clock how long it really took.
        const double left = frame_seconds(game) - (engine::desktop::Desktop::seconds() - last);
        if (left > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(left));
        }
        const double now = engine::desktop::Desktop::seconds();
        dt = static_cast<float>(std::min(now - last, kMaxFrameSeconds));
        last = now;
    }
    if (game.quit_requested()) {
        game.settings().save();
        std::printf("quit requested\n");
    }
    std::printf("ran %d frames in a window\n", frames);
    if (!args.screenshot.empty() && !shot) {
        std::fprintf(stderr, "no frame was drawn, so no screenshot was written\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args args = parse(argc, argv);
    if (!args.ok) {
        usage();
        return 2;
    }
    engine::EngineOptions options;
    options.data_dir = args.data_dir;
    options.content_dir = args.content_dir;
    options.seed = std::random_device{}();
    engine::Engine game(options);
    ravenmarch::register_scenes(game);

    std::unique_ptr<engine::desktop::Desktop> desktop;  // destroyed before the engine
    if (!args.headless) {
        engine::desktop::DesktopOptions window;
        window.width = args.width;
        window.height = args.height;
        std::string why;
        desktop = engine::desktop::Desktop::open(game, window, &why);
        if (!desktop) {
            std::printf("running headless: %s\n", why.c_str());
        }
    }
    if (!desktop && !args.screenshot.empty()) {
        std::fprintf(stderr, "--screenshot needs a window; none could be opened\n");
        return 1;
    }
    if (!desktop && args.size_given) {
        game.service<engine::Platform>().set_screen_size(args.width, args.height);
    }

    std::vector<std::string> passed;
    game.on_scene_loaded([&](const std::string& name) {
        passed.push_back(name);
        std::printf("scene: %s\n", name.c_str());
    });
    if (!game.load_scene(args.scene)) {
        std::fprintf(stderr, "unknown scene \"%s\"\n", args.scene.c_str());
        return 2;
    }
    if (desktop) {
        return run_window(game, *desktop, args);
    }
    int frames = 0;
    while (frames < args.frames && !game.quit_requested()) {
        game.step(frame_seconds(game));
        ++frames;
    }
    if (game.quit_requested()) {
        game.settings().save();
        std::printf("quit requested\n");
    }
    std::printf("ran %d frames headless through %zu scene(s)\n", frames, passed.size());
    return 0;
}
