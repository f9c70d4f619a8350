// Text and byte codecs: Base64, UTF-8 and UTF-16.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Standard alphabet, padded.
std::string base64_encode(std::string_view bytes);
/// Strict decoder: any character outside the alphabet, wrong padding or a length
/// that is not a multiple of four gives nullopt.
std::optional<std::string> base64_decode(std::string_view text);

/// Invalid sequences become U+FFFD.
std::u16string utf8_to_utf16(std::string_view utf8);
/// Unpaired surrogates become U+FFFD.
std::string utf16_to_utf8(std::u16string_view utf16);
/// True when `text` is well-formed UTF-8.
bool utf8_valid(std::string_view text);

}  // namespace engine
