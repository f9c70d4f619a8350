// Turns a line of text in reading order into the characters to draw from left to
// right: Arabic letters take their joined forms and right-to-left stretches are
// turned round, so Arabic lines read correctly beside Latin ones and numbers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::desktop {

/// Code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string decode_utf8(std::string_view text);
/// Byte offset in `text` where each code point of decode_utf8(text) starts.
std::vector<std::size_t> code_point_offsets(std::string_view text);

/// One character to draw and the code point of the source line it came from.
struct ShapedChar {
    char32_t code_point = 0;
    int source = 0;  ///< index into the line's code points
};

/// Arabic letters replaced by their isolated, initial, medial or final
/// presentation forms by their neighbours (lam with alef as one ligature);
/// everything else as it stands. Still in reading order.
std::vector<ShapedChar> shape_arabic(std::u32string_view line);

/// Reorders a shaped line for display, left to right. The line runs right to left
/// when its first strong character is right-to-left (Arabic, Hebrew); numbers keep
/// their digits left to right inside right-to-left text, and brackets in
/// right-to-left stretches are mirrored.
std::vector<ShapedChar> visual_order(std::vector<ShapedChar> shaped);

/// shape_arabic then visual_order.
std::vector<ShapedChar> shape_line(std::u32string_view line);

}  // namespace engine::desktop
