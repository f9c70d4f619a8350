// The keyboard as the engine's keys: SDL scancodes (physical positions, so WASD
// moves on every layout) to engine::Key.
#pragma once

#include "engine/input.h"

namespace engine::desktop {

/// The engine key at an SDL scancode; Key::None for keys the engine has no name for.
Key key_for_scancode(int scancode);

}  // namespace engine::desktop
