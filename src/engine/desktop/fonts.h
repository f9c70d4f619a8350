// Fonts of the desktop backend through FreeType: a chain of font files tried per
// character (so one line can mix Latin, Cyrillic, Arabic, Chinese and Japanese),
// glyph measuring and rasterising, and the text metric the GUI lays out with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gui.h"

namespace engine::desktop {

/// A font file and the face inside it (collections hold several).
struct FontFile {
    std::string path;
    int face_index = 0;
};

/// Debian's font files for the game's languages that exist on this machine, in
/// the order they are tried: DejaVu Sans (Latin, Cyrillic, Arabic), then
/// WenQuanYi Micro Hei (Chinese, Japanese), then larger CJK fonts when installed.
std::vector<FontFile> system_font_chain();

/// A glyph as coverage values (0..255), `left`/`top` its offset from the pen on
/// the baseline (top upwards).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<unsigned char> alpha;
};

class FontLibrary {
public:
    /// Opens the faces of `chain` that load. A style's named font is looked for as
    /// fonts/<name>.ttf or .otf under `content_dir` and tried before the chain.
    FontLibrary(const std::vector<FontFile>& chain, std::filesystem::path content_dir = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Faces opened (named fonts included once asked for).
    int face_count() const { return static_cast<int>(faces_.size()); }
    const std::string& face_path(int face) const;

    /// The face that draws `code_point` in `font`: the named font's own face when it
    /// has the glyph, else the first face of the chain that has it, else the first
    /// face (which draws its missing-glyph box); -1 only when no face opened.
    int face_for(char32_t code_point, const std::string& font);
    /// True when some face has a glyph for the code point.
    bool covers(char32_t code_point, const std::string& font = {});

    /// Pen advance in pixels of a glyph at a pixel size.
    float advance(int face, char32_t code_point, int size, FontStyle style);
    /// Distance between baselines and from the top of a line to its baseline, in
    /// pixels, from the font's main face.
    float line_height(const std::string& font, int size);
    float ascender(const std::string& font, int size);
    GlyphBitmap rasterize(int face, char32_t code_point, int size, FontStyle style);

private:
    struct Face;
    bool set_size(Face& f, int size);
    bool load_glyph(int face, char32_t code_point, int size, FontStyle style, bool render);
    int named_face(const std::string& font);
    int main_face(const std::string& font);

    void* library_ = nullptr;  // FT_Library
    std::filesystem::path content_dir_;
    std::vector<std::unique_ptr<Face>> faces_;
    int chain_size_ = 0;
    std::unordered_map<std::string, int> named_;
    std::unordered_map<std::uint64_t, int> face_cache_;
    std::unordered_map<std::uint64_t, float> advance_cache_;
};

/// Pixel sizes outside 1..kMaxFontSize are drawn at the nearest bound.
inline constexpr int kMaxFontSize = 256;

/// One glyph of a laid-out line, left to right.
struct PlacedGlyph {
    char32_t code_point = 0;
    int face = 0;
    float x = 0;           ///< pen position from the line's left edge, pixels
    std::size_t byte = 0;  ///< where its character starts in the line's text
};

struct LaidOutLine {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;
};

/// Shapes one line (no "\n") and places its glyphs.
LaidOutLine lay_out_line(std::string_view line, FontLibrary& fonts, const std::string& font, int size,
                         FontStyle style);

/// Byte range of one drawn line in a text.
struct LineRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

/// The lines engine::wrap_text gives, as ranges of `text` (so colours of the
/// characters can be followed onto the lines).
std::vector<LineRange> wrap_ranges(std::string_view text, float width, const TextMetrics& metrics,
                                   const std::string& font, int size, FontStyle style);

/// The GUI's text metric on real glyphs.
class FontTextMetrics : public TextMetrics {
public:
    explicit FontTextMetrics(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}
    float line_width(std::string_view text, const std::string& font, int size,
                     FontStyle style) const override;
    float line_height(const std::string& font, int size, FontStyle style) const override;

private:
    std::shared_ptr<FontLibrary> fonts_;
};

}  // namespace engine::desktop
