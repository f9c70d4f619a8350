// Static helpers shared by every subsystem.
#include "data/functions.h"

#include <algorithm>

#include "engine/codec.h"

std::string Functions::InvertText(std::string_view text) {
    // UTF-8 cannot hold the swapped halves of a surrogate pair; such a character
    // comes back as U+FFFD. The right-to-left tables hold none.
    std::u16string units = engine::utf8_to_utf16(text);
    std::reverse(units.begin(), units.end());
    return engine::utf16_to_utf8(units);
}
