// The game's two frame loops: headless for a number of frames, or in the desktop
// window until it is closed. Both end at the end of a frame in which the game asked
// to quit, with the settings written.
#pragma once

#include <string>

namespace engine {
class Engine;
namespace desktop {
class Desktop;
}
}  // namespace engine

namespace ravenmarch {

/// Runs up to `frames` frames; returns how many ran.
int run_headless(engine::Engine& game, int frames);

struct WindowRun {
    int frames = 0;     // frames run
    bool shot = false;  // the screenshot was written
    bool failed = false;
};

/// Runs in the window until it is closed, the game quits or `frames` is reached
/// (`frames` below 0: no limit), paced to the target frame rate; the last frame goes
/// to `screenshot` as PNG when one is named. With `fixed_step` the clock moves by the
/// target frame time whatever a frame really took, so a capture after N frames shows
/// the same moment on a loaded machine as on an idle one.
WindowRun run_window(engine::Engine& game, engine::desktop::Desktop& desktop, int frames,
                     const std::string& screenshot, bool fixed_step = false);

}  // namespace ravenmarch
