// Scancode table.
#include "engine/desktop/keys.h"

#include <SDL.h>

namespace engine::desktop {

// Answers the three contiguous runs of keys by arithmetic and the single keys through a switch; it
// holds no state, so calls are independent.
Key key_for_scancode(int scancode) {
    // The offset is added to the enum's underlying value, so Key must list A to Z, Alpha1 to
    // Alpha9 and F1 to F12 without gaps in SDL's order: SDL_SCANCODE_C gives offset 2, the value
    // two after Key::A.
    const auto k = [](Key first, int offset) { return static_cast<Key>(static_cast<int>(first) + offset); };
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return k(Key::A, scancode - SDL_SCANCODE_A);
    }
    // SDL numbers the digit row 1 to 9 and then 0, so zero cannot join this run and has its own
    // case below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return k(Key::Alpha1, scancode - SDL_SCANCODE_1);
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return k(Key::F1, scancode - SDL_SCANCODE_F1);
    }
    switch (scancode) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        // Both Enter keys give one engine key, so callers cannot tell them apart.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        default:
            return Key::None;
    }
}

}  // namespace engine::desktop
