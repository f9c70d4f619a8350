// Picture files through stb_image, the default skin's drawn looks, PNG writing.
#include "engine/desktop/pictures.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

namespace engine::desktop {

namespace {

struct PanelLook {
    Color top;     ///< fill at the top row
    Color bottom;  ///< fill at the bottom row
    Color edge;    ///< one-pixel outline
    float radius;  ///< corner rounding in pixels (0: square)
};

// Clamping comes first, so values outside 0..1 land on 0 or 255 instead of wrapping; 0.5 becomes
// 128.
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}

/// A small panel: a vertical gradient inside an outline, corners rounded with
/// soft edges so it stays smooth when nine-sliced.
Pixels panel(int size, const PanelLook& look) {
    Pixels p(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        // Runs from 0 at the top row to 1 at the last, 15/15 for size 16; `size` must be at least
        // 2 or this divides by zero.
        const float t = static_cast<float>(y) / static_cast<float>(size - 1);
        const Color fill = lerp(look.top, look.bottom, t);
        for (int x = 0; x < size; ++x) {
            // Distance outside the rounded rectangle (negative inside).
            const float cx = std::abs(static_cast<float>(x) + 0.5f - half) - (half - look.radius);
            const float cy = std::abs(static_cast<float>(y) + 0.5f - half) - (half - look.radius);
            // For size 16 and radius 3, the middle of the left edge has cx 2.5 and a negative cy,
            // so `outside` is 2.5 - 3 = -0.5. The corner pixel has 2.5 on both axes, so it is
            // hypot 3.54 - 3 = 0.54.
            const float outside = std::hypot(std::max(cx, 0.0f), std::max(cy, 0.0f)) +
                                  std::min(std::max(cx, cy), 0.0f) - look.radius;
            // Coverage falls from 1 to 0 across the one pixel around the outline: -0.5 is fully
            // covered, and the corner's 0.54 is fully clear.
            const float coverage = clamp01(0.5f - outside);
            const float edge = clamp01(outside + 1.5f);  // the outermost pixel
            const Color c = lerp(fill, look.edge, edge);
            std::uint8_t* px = p.at(x, y);
            px[0] = byte(c.r);
            px[1] = byte(c.g);
            px[2] = byte(c.b);
            px[3] = byte(c.a * coverage);
        }
    }
    return p;
}

Color grey(float v, float a = 1) {
    return {v, v, v, a};
}

}  // namespace

// The exact name is tried first, so a path with its extension works as it stands. The error_code
// overload makes an unreadable folder count as "not there" instead of throwing.
std::optional<std::filesystem::path> find_picture(const std::filesystem::path& content_dir,
                                                  std::string_view asset_path) {
    if (asset_path.empty() || content_dir.empty()) {
        return std::nullopt;
    }
    const std::filesystem::path base = content_dir / std::filesystem::path(std::string(asset_path));
    std::error_code ec;
    if (std::filesystem::is_regular_file(base, ec)) {
        return base;
    }
    for (const char* ext : {".png", ".jpg", ".tga"}) {
        std::filesystem::path file = base;
        // += appends text and replaces nothing, so "icon.v2" becomes "icon.v2.png".
        file += ext;
        if (std::filesystem::is_regular_file(file, ec)) {
            return file;
        }
    }
    return std::nullopt;
}

std::optional<Pixels> read_picture(const std::filesystem::path& file) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // The last argument makes stb_image deliver four channels whatever the file holds, which is
    // why the copy below can take w * h * 4 bytes; `channels` receives the file's own count and is
    // not used.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        return std::nullopt;
    }
    Pixels p(w, h);
    std::copy(data, data + p.rgba.size(), p.rgba.begin());
    stbi_image_free(data);
    return p;
}

std::optional<Pixels> builtin_skin_picture(std::string_view asset_path) {
    constexpr std::string_view kPrefix = "engine/gui/";
    if (!asset_path.starts_with(kPrefix)) {
        return std::nullopt;
    }
    const std::string_view name = asset_path.substr(kPrefix.size());
    // Dark panels with light text, as the default skin's text colours expect.
    struct Entry {
        std::string_view name;
        PanelLook look;
    };
    static const Entry kLooks[] = {
        {"box", {grey(0.20f, 0.92f), grey(0.15f, 0.92f), grey(0.45f), 3}},
        {"button", {grey(0.44f), grey(0.30f), grey(0.62f), 3}},
        {"button_hover", {grey(0.52f), grey(0.38f), grey(0.74f), 3}},
        {"button_active", {grey(0.24f), grey(0.30f), grey(0.55f), 3}},
        {"text_field", {grey(0.09f), grey(0.12f), grey(0.42f), 2}},
        {"text_field_focused", {grey(0.09f), grey(0.12f), Color(0.85f, 0.70f, 0.35f, 1), 2}},
        {"slider", {grey(0.14f), grey(0.18f), grey(0.40f), 2}},
        {"slider_thumb", {grey(0.70f), grey(0.55f), grey(0.80f), 2}},
        {"slider_thumb_active", {grey(0.85f), grey(0.70f), grey(0.95f), 2}},
        {"scrollbar_h", {grey(0.13f, 0.9f), grey(0.13f, 0.9f), grey(0.13f, 0.9f), 0}},
        {"scrollbar_v", {grey(0.13f, 0.9f), grey(0.13f, 0.9f), grey(0.13f, 0.9f), 0}},
        {"scrollbar_thumb_h", {grey(0.50f), grey(0.50f), grey(0.50f), 0}},
        {"scrollbar_thumb_v", {grey(0.50f), grey(0.50f), grey(0.50f), 0}},
    };
    for (const Entry& e : kLooks) {
        if (e.name == name) {
            // 16 pixels leave room for the largest radius in the table, 3, on both sides of a
            // plain middle that can be stretched.
            return panel(16, e.look);
        }
    }
    return std::nullopt;
}

bool write_png(const std::filesystem::path& file, const Pixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        return false;
    }
    // Written beside the target and moved over it, so a reader never sees half a file.
    std::filesystem::path partial = file;
    // The suffix goes after the whole name, as in "shot.png.partial", so the file stays in the
    // target's folder and the rename does not cross file systems.
    partial += ".partial";
    if (stbi_write_png(partial.string().c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(),
                       pixels.width * 4) == 0) {
        std::error_code ec;
        std::filesystem::remove(partial, ec);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    return !ec;
}

}  // namespace engine::desktop
