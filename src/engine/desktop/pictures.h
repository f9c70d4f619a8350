// Pictures as RGBA pixels: reading picture files of the content folder, the
// built-in looks of the default GUI skin, and writing PNG files (screen captures).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine::desktop {

/// Rows from the top, four bytes a pixel (straight alpha).
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Pixels() = default;
    Pixels(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    std::uint8_t* at(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* at(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

/// The file of a picture asset: content/<path> when it names a file, else
/// content/<path> with ".png", ".jpg" or ".tga" added; nullopt when none exists.
std::optional<std::filesystem::path> find_picture(const std::filesystem::path& content_dir,
                                                  std::string_view asset_path);

/// Reads a PNG, JPEG or TGA file; nullopt when it is missing or unreadable.
std::optional<Pixels> read_picture(const std::filesystem::path& file);

/// The look drawn for a path of the default skin ("engine/gui/button" ...) when
/// the content folder has no picture of its own for it; nullopt for other paths.
std::optional<Pixels> builtin_skin_picture(std::string_view asset_path);

/// Writes a PNG file; false when it could not be written.
bool write_png(const std::filesystem::path& file, const Pixels& pixels);

}  // namespace engine::desktop
