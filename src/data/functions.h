// Functions: the game's static helpers (geometry, screen and touch, text, items,
// army lists, network targets). Stateless.
#pragma once

#include <string>
#include <string_view>

class Functions {
public:
    /// The text with its UTF-16 code units in reverse order (right-to-left texts are
    /// stored reversed because the renderer draws left to right).
    static std::string InvertText(std::string_view text);
};
