// The game executable: creates the engine, registers the scenes and runs the
// frame loop. Without a display it runs headless for a number of frames.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenes.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

struct Args {
    int frames = 120;  // one second at the menu's frame rate
    std::string data_dir;
    std::string content_dir;
    std::string scene = "MenuNew";
    bool ok = true;
};

void usage() {
    std::printf(
        "usage: ravenmarch [--frames N] [--data-dir DIR] [--content DIR] [--scene NAME]\n"
        "  --frames N      headless: step N frames and exit (default 120)\n"
        "  --data-dir DIR  app data folder (default $RAVENMARCH_DATA_DIR or ~/.local/share/ravenmarch)\n"
        "  --content DIR   game content folder\n"
        "  --scene NAME    first scene (default MenuNew)\n");
}

Args parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--frames") {
            const char* v = value();
            if (!v || std::from_chars(v, v + std::strlen(v), a.frames).ec != std::errc() || a.frames < 0) {
                a.ok = false;
            }
        } else if (arg == "--data-dir") {
            const char* v = value();
            a.ok = a.ok && v;
            a.data_dir = v ? v : "";
        } else if (arg == "--content") {
            const char* v = value();
            a.ok = a.ok && v;
            a.content_dir = v ? v : "";
        } else if (arg == "--scene") {
            const char* v = value();
            a.ok = a.ok && v;
            a.scene = v ? v : "";
        } else {
            a.ok = false;
        }
    }
    return a;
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

    std::vector<std::string> passed;
    game.on_scene_loaded([&](const std::string& name) {
        passed.push_back(name);
        std::printf("scene: %s\n", name.c_str());
    });
    if (!game.load_scene(args.scene)) {
        std::fprintf(stderr, "unknown scene \"%s\"\n", args.scene.c_str());
        return 2;
    }
    // No display yet: run headless at the target frame rate.
    for (int i = 0; i < args.frames; ++i) {
        int fps = game.time().target_frame_rate > 0 ? game.time().target_frame_rate : 60;
        game.step(1.0f / static_cast<float>(fps));
    }
    std::printf("ran %d frames headless through %zu scene(s)\n", args.frames, passed.size());
    return 0;
}
