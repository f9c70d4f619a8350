// The game executable: creates the engine, registers the scenes and runs the
// frame loop, in a window when a display is available, headless otherwise.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame_loops.h"
#include "app/play.h"
#include "app/scenes.h"
#include "engine/content_dir.h"
#include "engine/desktop/desktop.h"
#include "engine/developer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform_services.h"

namespace {

// Defaults stand until parse() overwrites them. Once `ok` is false, main prints the usage and
// exits with 2 without looking at the other fields, so a half-read value never reaches the engine.
struct Args {
    int frames = 120;  // headless: one second at the menu's frame rate
    // Tells a typed `--frames 120` from the default: a window gets -1 (no limit) unless the option
    // was given, while a headless run uses `frames` either way.
    bool frames_given = false;
    bool headless = false;
    int width = 1280;
    int height = 720;
    // A window takes width and height as they stand, defaults included. A headless run passes them
    // to the platform only when this is set.
    bool size_given = false;
    std::string screenshot;
    std::string data_dir;
    std::string content_dir;
    std::string scene = "MenuNew";
    bool developer = false;
    // Optional rather than a plain number, so that `--seed 0` is a real choice and not mistaken
    // for "no seed given".
    std::optional<std::uint64_t> seed;
    std::string play;
    std::string shots = ".";
    // Counted in lines of the script, not in steps: run_play skips each step whose line is lower
    // than this.
    int play_from = 1;
    bool ok = true;
};

void usage() {
    std::printf(
        "usage: ravenmarch [--headless] [--frames N] [--size WxH] [--screenshot FILE]\n"
        "                  [--data-dir DIR] [--content DIR] [--scene NAME] [--developer] [--seed N]\n"
        "                  [--play SCRIPT [--play-from LINE] [--shots DIR]]\n"
        "  --headless         no window even when a display is available\n"
        "  --frames N         stop after N frames (headless default 120; a window runs until closed)\n"
        "  --size WxH         window size, or the screen size reported headless (default 1280x720)\n"
        "  --screenshot FILE  write the last frame to FILE as PNG (needs a window)\n"
        "  --data-dir DIR     app data folder (default $RAVENMARCH_DATA_DIR or ~/.local/share/ravenmarch)\n"
        "  --content DIR      game content folder\n"
        "  --scene NAME       first scene (default MenuNew)\n"
        "  --developer        the makers' developer keys (never inside an online room)\n"
        "  --seed N           the random draws' seed (default a new one each start)\n"
        "  --play SCRIPT      carry out a play-through script on the fixed frame step; exits 1 at the\n"
        "                     first step that fails, naming its line\n"
        "  --play-from LINE   start the script at that line (after a restart step)\n"
        "  --shots DIR        where the script's screenshots go (default the working folder)\n");
}

// Reads the whole command line even after a bad option. `ok` is only ever lowered, so a later good
// option cannot hide an earlier bad one.
Args parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the argument after the option as it stands and moves `i` past it, so the loop does
        // not read it again as an option. Null when the option came last.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        auto text = [&](std::string& out) {
            const char* v = value();
            a.ok = a.ok && v;
            out = v ? v : "";
        };
        if (arg == "--frames") {
            const char* v = value();
            // The null test must come first, as strlen needs a real string. Zero is accepted and
            // means that no frame runs.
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
            // An empty name is refused because main reads an empty `screenshot` as "none wanted";
            // the same goes for `play` below.
            a.ok = a.ok && !a.screenshot.empty();
        } else if (arg == "--data-dir") {
            text(a.data_dir);
        } else if (arg == "--content") {
            text(a.content_dir);
        } else if (arg == "--scene") {
            text(a.scene);
        } else if (arg == "--play") {
            text(a.play);
            a.ok = a.ok && !a.play.empty();
        } else if (arg == "--play-from") {
            const char* v = value();
            if (!v || std::from_chars(v, v + std::strlen(v), a.play_from).ec != std::errc() || a.play_from < 1) {
                a.ok = false;
            }
        } else if (arg == "--shots") {
            text(a.shots);
        } else if (arg == "--developer") {
            a.developer = true;
        } else if (arg == "--seed") {
            const char* v = value();
            std::uint64_t n = 0;
            // Parsing into an unsigned type makes "-5" an error, as is a number too large for 64
            // bits.
            if (!v || std::from_chars(v, v + std::strlen(v), n).ec != std::errc()) {
                a.ok = false;
            }
            a.seed = n;
        } else {
            a.ok = false;
        }
    }
    return a;
}

// $RAVENMARCH_ROOMS names a room server, and $RAVENMARCH_OFFLINE does not forbid the network.
bool RoomServerNamed() {
    const char* rooms = std::getenv("RAVENMARCH_ROOMS");
    const char* offline = std::getenv(engine::kOfflineEnv);
    // Only the exact value "1" forbids the network; "0" or "true" does not. A room variable that
    // is set but empty counts as not set.
    return rooms && *rooms && !(offline && std::string_view(offline) == "1");
}

}  // namespace

// Exit codes: 2 for a bad command line, an unknown scene or an unreadable script; 1 for missing
// content or a screenshot that could not be made. With `--play`, run_play's result is the exit
// code.
int main(int argc, char** argv) {
    // Line by line even into a pipe: a runner waits on lines such as "scene: ...".
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Args args = parse(argc, argv);
    if (!args.ok) {
        usage();
        return 2;
    }
    engine::EngineOptions options;
    options.data_dir = args.data_dir;
    options.content_dir = args.content_dir;
    options.seed = args.seed ? *args.seed : std::random_device{}();
    engine::Engine game(options);
    std::error_code missing;
    // With the error_code overload a path that cannot be examined gives false instead of throwing,
    // so it ends in the same list of searched folders.
    if (!std::filesystem::is_directory(game.content_dir(), missing)) {
        std::fprintf(stderr, "no game content found; folders searched:\n");
        for (const std::filesystem::path& dir : engine::content_dir_candidates(args.content_dir)) {
            std::fprintf(stderr, "  %s\n", dir.string().c_str());
        }
        return 1;
    }
    std::printf("content: %s\n", game.content_dir().string().c_str());
    game.service<engine::DeveloperSwitch>().set_on(args.developer);
    ravenmarch::register_scenes(game);

    std::unique_ptr<engine::desktop::Desktop> desktop;  // destroyed before the engine
    if (!args.headless) {
        engine::desktop::DesktopOptions window;
        window.width = args.width;
        window.height = args.height;
        std::string why;
        desktop = engine::desktop::Desktop::open(game, window, &why);
        // Not fatal: the run goes on headless. From here on the code tests `desktop`, not
        // `args.headless`, so a window that failed to open and one that was never wanted are
        // treated alike.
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
    // Headless, the network counts as reachable only when a room server is named, so
    // that a headless run touches no network unless it is pointed at one.
    if (!desktop && RoomServerNamed()) {
        game.service<engine::Platform>().set_network_reachability(engine::NetworkReachability::ViaLocalArea);
    }

    std::vector<std::string> passed;
    // Registered before load_scene so that the first scene is reported too. Each load adds an
    // entry, so a scene entered twice counts twice in the total printed at the end.
    game.on_scene_loaded([&](const std::string& name) {
        passed.push_back(name);
        std::printf("scene: %s\n", name.c_str());
    });
    ravenmarch::give_practice_armies(game, args.scene);
    if (!game.load_scene(args.scene)) {
        std::fprintf(stderr, "unknown scene \"%s\"\n", args.scene.c_str());
        return 2;
    }
    // A script replaces the ordinary frame loops: it starts from the scene just loaded, and its
    // own steps decide how many frames run and which pictures are taken.
    if (!args.play.empty()) {
        std::ifstream in(args.play, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read the play script %s\n", args.play.c_str());
            return 2;
        }
        std::ostringstream text;
        text << in.rdbuf();
        return ravenmarch::run_play(game, desktop.get(), ReadPlayScript(text.str()), args.play, args.shots,
                                    args.play_from);
    }
    if (desktop) {
        std::printf("window %dx%d\n", desktop->width(), desktop->height());
        // The fixed step is used only when a frame count and a screenshot are both given:
        // `--frames 60 --screenshot a.png` captures the 60th frame with the clock moved by the
        // target frame time on each one.
        const ravenmarch::WindowRun run =
            ravenmarch::run_window(game, *desktop, args.frames_given ? args.frames : -1, args.screenshot,
                                   args.frames_given && !args.screenshot.empty());
        // run_window has already printed why the picture could not be written, so only the exit
        // code is left to set.
        if (run.failed) {
            return 1;
        }
        std::printf("ran %d frames in a window\n", run.frames);
        // Reached with `--frames 0`: the loop body never runs, so there is no last frame to
        // capture although nothing failed.
        if (!args.screenshot.empty() && !run.shot) {
            std::fprintf(stderr, "no frame was drawn, so no screenshot was written\n");
            return 1;
        }
        return 0;
    }
    // The count can be lower than asked for, as the loop also stops when the game asks to quit;
    // that still exits with 0.
    const int frames = ravenmarch::run_headless(game, args.frames);
    std::printf("ran %d frames headless through %zu scene(s)\n", frames, passed.size());
    return 0;
}
