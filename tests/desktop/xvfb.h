// Running programs, and this test program again, under a fresh virtual X server
// with Mesa's software GL and no sound device, so that a window never lands on a
// developer's own display.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"

extern char** environ;

namespace xvfb {

inline bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

/// True when xvfb-run (and timeout to bound it) can be started.
inline bool available() {
    return on_path("xvfb-run") && on_path("timeout");
}

struct Outcome {
    int status = -1;
    std::string output;  ///< standard output and error together
};

/// Runs `argv` to its end with its output in `log`.
inline Outcome run(std::vector<std::string> argv, const std::filesystem::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (std::string& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    Outcome out;
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    out.output = text.str();
    return out;
}

/// `command` (which may begin with NAME=VALUE settings) under xvfb-run, ended after
/// `seconds` at most. Server numbers start from one of this process's own so that
/// tests running side by side do not race for the same display.
inline std::vector<std::string> under_xvfb(const std::vector<std::string>& command,
                                           const std::filesystem::path& dir, int seconds = 90) {
    std::vector<std::string> argv = {"timeout",
                                     "-k",
                                     "10",
                                     std::to_string(seconds),
                                     "xvfb-run",
                                     "-a",
                                     "-n",
                                     std::to_string(200 + getpid() % 20000),
                                     "-f",
                                     (dir / "xauth").string(),
                                     "-s",
                                     "-screen 0 1024x768x24",
                                     "env",
                                     "-u",
                                     "WAYLAND_DISPLAY",
                                     "SDL_VIDEODRIVER=x11",
                                     "LIBGL_ALWAYS_SOFTWARE=1",
                                     "SDL_AUDIODRIVER=dummy"};
    argv.insert(argv.end(), command.begin(), command.end());
#ifdef RAVEN_GAME_EXECUTABLE
    // The game draws its weather, line-ups and blows at random: a picture test that
    // names no seed gets a fixed one, so a capture is the same on every run.
    if (!command.empty() && command.front() == RAVEN_GAME_EXECUTABLE &&
        std::find(command.begin(), command.end(), "--seed") == command.end()) {
        argv.insert(argv.end(), {"--seed", "1"});
    }
#endif
    return argv;
}

/// This test program again, running only `test` (Suite.Name), under xvfb-run with
/// the settings `env` (NAME=VALUE); its log is dir/child.log.
inline Outcome rerun_under_xvfb(const std::string& test, const std::filesystem::path& dir,
                                std::vector<std::string> env, int seconds = 90) {
    env.push_back(std::filesystem::read_symlink("/proc/self/exe").string());
    env.push_back("--gtest_filter=" + test);
    // A virtual server that did not come up (a busy machine, a display taken meanwhile)
    // is the harness's failure, not the test's: start once more.
    Outcome out;
    for (int attempt = 0; attempt < 3; ++attempt) {
        out = run(under_xvfb(env, dir, seconds), dir / "child.log");
        const bool no_server = out.output.find("SDL video did not start") != std::string::npos ||
                               out.output.find("xvfb-run: error") != std::string::npos;
        if (out.status == 0 || !no_server) {
            break;
        }
    }
    return out;
}

/// One pixel of a capture, 0..255 a channel.
struct Rgb {
    int r, g, b;
};

/// The pixel at column x, row y (rows from the top).
inline Rgb pixel_at(const engine::desktop::Pixels& p, int x, int y) {
    const std::uint8_t* c = p.at(x, y);
    return {c[0], c[1], c[2]};
}

/// Light caption ink: every channel above 200.
inline bool light_ink(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}

/// The first and last columns in [x0, x1) × [y0, y1) holding a pixel that `ink`
/// accepts: how wide a caption came out. {picture width, -1} when there is none.
template <class Ink>
std::pair<int, int> ink_columns(const engine::desktop::Pixels& p, int x0, int y0, int x1, int y1, Ink ink) {
    int low = p.width, high = -1;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (ink(pixel_at(p, x, y))) {
                low = std::min(low, x);
                high = std::max(high, x);
            }
        }
    }
    return {low, high};
}

/// The share of the pixels in [x0, x1) × [y0, y1) that `test` accepts; 0 for an empty box.
template <class Test>
double share_of(const engine::desktop::Pixels& p, int x0, int x1, int y0, int y1, Test test) {
    int hits = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            hits += test(pixel_at(p, x, y)) ? 1 : 0;
            ++all;
        }
    }
    return all ? static_cast<double>(hits) / all : 0.0;
}

/// A window of exactly width × height with no sound device, for pictures taken on
/// the virtual display; null, with the reason in `why`, when it does not open.
inline std::unique_ptr<engine::desktop::Desktop> open_picture_window(engine::Engine& game, int width, int height,
                                                                    std::string& why) {
    engine::desktop::DesktopOptions window;
    window.width = width;
    window.height = height;
    window.resizable = false;
    window.sound = false;
    return engine::desktop::Desktop::open(game, window, &why);
}

/// Steps and draws `n` frames of `game`, the last one left unswapped so that it can
/// be captured; false when the window went away.
inline bool draw_frames(engine::desktop::Desktop& desktop, engine::Engine& game, int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) {
        if (!desktop.poll_events()) {
            return false;
        }
        game.step(dt);
        desktop.draw();
        if (i + 1 < n) {
            desktop.swap();
        }
    }
    return true;
}

}  // namespace xvfb
