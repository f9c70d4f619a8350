// The game's frame loops.
#include "app/frame_loops.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/desktop/desktop.h"
#include "engine/engine.h"

namespace ravenmarch {

namespace {

/// Longest frame the clock is told about: after a stall the game slows rather than jumps.
constexpr double kMaxFrameSeconds = 0.1;

float frame_seconds(const engine::Engine& game) {
    const int fps = game.time().target_frame_rate > 0 ? game.time().target_frame_rate : 60;
    return 1.0f / static_cast<float>(fps);
}

// A quit keeps what the player chose: the settings go to disk before the program ends.
void finish_quit(engine::Engine& game) {
    if (game.quit_requested()) {
        game.settings().save();
        std::printf("quit requested\n");
    }
}

}  // namespace

int run_headless(engine::Engine& game, int frames) {
    int ran = 0;
    while (ran < frames && !game.quit_requested()) {
        game.step(frame_seconds(game));
        ++ran;
    }
    finish_quit(game);
    return ran;
}

WindowRun run_window(engine::Engine& game, engine::desktop::Desktop& desktop, int frames,
                     const std::string& screenshot, bool fixed_step) {
    WindowRun run;
    double last = engine::desktop::Desktop::seconds();
    float dt = frame_seconds(game);
    bool open = true;
    while (open && (frames < 0 || run.frames < frames)) {
        open = desktop.poll_events();
        game.step(dt);
        desktop.draw();
        ++run.frames;
        open = open && !game.quit_requested();
        const bool last_frame = !open || (frames >= 0 && run.frames >= frames);
        if (last_frame && !screenshot.empty()) {
            if (!desktop.capture_png(screenshot)) {
                std::fprintf(stderr, "could not write the screenshot %s\n", screenshot.c_str());
                run.failed = true;
                return run;
            }
            std::printf("screenshot: %s\n", screenshot.c_str());
            run.shot = true;
        }
        desktop.swap();
        // Wait out the rest of the frame, then tell the clock how long it really took.
        const double left = frame_seconds(game) - (engine::desktop::Desktop::seconds() - last);
        if (left > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(left));
        }
        const double now = engine::desktop::Desktop::seconds();
        dt = fixed_step ? frame_seconds(game) : static_cast<float>(std::min(now - last, kMaxFrameSeconds));
        last = now;
    }
    finish_quit(game);
    return run;
}

}  // namespace ravenmarch
