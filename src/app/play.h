// The game's `--play SCRIPT` run: carries out a play-through script step by step
// on the fixed frame step, headless or in the window.
#pragma once

#include <string>

#include "tools/play_script.h"

namespace engine {
class Engine;
namespace desktop {
class Desktop;
}
}  // namespace engine

namespace ravenmarch {

/// What a `restart` step ends the program with.
inline constexpr int kPlayRestart = 3;

/// Runs `script` (read from the file `name`) from its line `from` on; screenshots go
/// to `shots` as NAME.png when there is a window. Returns 0 when every step passed,
/// 1 at the first that failed (its line is printed), kPlayRestart at a `restart`.
int run_play(engine::Engine& game, engine::desktop::Desktop* desktop, const ClassPlayScript& script,
             const std::string& name, const std::string& shots, int from = 1);

}  // namespace ravenmarch
