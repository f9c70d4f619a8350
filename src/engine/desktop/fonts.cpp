// FreeType faces, per-character font choice, glyph metrics and line layout.
#include "engine/desktop/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/desktop/text_shaping.h"
#include "engine/log.h"

namespace engine::desktop {

// Opens font files through FreeType, picks a face for each character, measures and rasterizes
// glyphs, and uses those measurements to place text on a line and to break it into lines.
// lay_out_line shapes the text, asks face_for for a face and advance for a width, and wrap_ranges
// sees only the resulting line widths through TextMetrics. Faces live in one list, the fallback
// chain first and fonts loaded by name after it, and a position in that list identifies a face in
// the caches and laid-out glyphs. Each face holds one current pixel size and one glyph slot, so a
// size must be set before its metrics are read and a glyph used before the next load.
struct FontLibrary::Face {
    FT_Face face = nullptr;
    std::string path;
    int size = 0;
};

namespace {

FT_Library ft(void* library) {
    return static_cast<FT_Library>(library);
}

// A requested size of zero or below becomes 1, so line_height and ascender stay usable even when
// no face is found.
int clamp_size(int size) {
    return std::clamp(size, 1, kMaxFontSize);
}

bool bold(FontStyle s) {
    return s == FontStyle::Bold || s == FontStyle::BoldAndItalic;
}

bool italic(FontStyle s) {
    return s == FontStyle::Italic || s == FontStyle::BoldAndItalic;
}

/// Characters that take no room and draw nothing (controls, the byte order mark).
bool invisible(char32_t c) {
    // Tab (0x09) falls in the control range, which is why lay_out_line turns it into a space
    // before measuring.
    return c < 0x20 || c == 0x7F || c == 0xFEFF || c == 0x200B || c == 0x200C || c == 0x200D;
}

}  // namespace

// The order is the priority: face_for takes the first chain face that has the character.
std::vector<FontFile> system_font_chain() {
    static const FontFile kCandidates[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0},
        {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 0},
    };
    std::vector<FontFile> out;
    for (const FontFile& f : kCandidates) {
        std::error_code ec;
        // The error_code overload reports an unreadable path as false instead of throwing.
        if (std::filesystem::is_regular_file(f.path, ec)) {
            out.push_back(f);
        }
    }
    return out;
}

FontLibrary::FontLibrary(const std::vector<FontFile>& chain, std::filesystem::path content_dir)
    : content_dir_(std::move(content_dir)) {
    FT_Library lib = nullptr;
    // On failure library_ stays null, which named_face and the destructor test before using
    // FreeType.
    if (FT_Init_FreeType(&lib) != 0) {
        log("fonts: FreeType did not start; text is not drawn");
        return;
    }
    library_ = lib;
    for (const FontFile& f : chain) {
        FT_Face face = nullptr;
        // A file that fails to open is skipped, so face indices count opened faces and may differ
        // from positions in the given chain.
        if (FT_New_Face(lib, f.path.c_str(), f.face_index, &face) != 0) {
            log("fonts: cannot open " + f.path);
            continue;
        }
        auto entry = std::make_unique<Face>();
        entry->face = face;
        entry->path = f.path;
        faces_.push_back(std::move(entry));
    }
    // Fixed here, before named_face can append to faces_, so the fallback search in face_for never
    // reaches a font loaded for another name.
    chain_size_ = static_cast<int>(faces_.size());
    if (faces_.empty()) {
        log("fonts: no font file found; text is not drawn");
    }
}

FontLibrary::~FontLibrary() {
    // Faces go before the library, because FT_Done_FreeType also destroys the faces still open and
    // releasing them afterwards would touch freed memory.
    for (auto& f : faces_) {
        FT_Done_Face(f->face);
    }
    if (library_) {
        FT_Done_FreeType(ft(library_));
    }
}

const std::string& FontLibrary::face_path(int face) const {
    // Static, so the returned reference stays valid for an index out of range.
    static const std::string kNone;
    return face >= 0 && face < face_count() ? faces_[face]->path : kNone;
}

int FontLibrary::named_face(const std::string& font) {
    if (font.empty() || !library_) {
        return -1;
    }
    // Misses are remembered as -1 too, so the disk is searched once per name; a font file added
    // later is not noticed by this library object.
    auto it = named_.find(font);
    if (it != named_.end()) {
        return it->second;
    }
    int index = -1;
    for (const char* ext : {".ttf", ".otf", ".ttc"}) {
        const std::filesystem::path file = content_dir_ / "fonts" / (font + ext);
        std::error_code ec;
        if (content_dir_.empty() || !std::filesystem::is_regular_file(file, ec)) {
            continue;
        }
        FT_Face face = nullptr;
        if (FT_New_Face(ft(library_), file.string().c_str(), 0, &face) == 0) {
            auto entry = std::make_unique<Face>();
            entry->face = face;
            entry->path = file.string();
            faces_.push_back(std::move(entry));
            index = face_count() - 1;
        }
        // The first extension that exists settles the search, even if FreeType could not open that
        // file.
        break;
    }
    named_[font] = index;
    return index;
}

int FontLibrary::main_face(const std::string& font) {
    const int named = named_face(font);
    return named >= 0 ? named : (faces_.empty() ? -1 : 0);
}

int FontLibrary::face_for(char32_t code_point, const std::string& font) {
    if (faces_.empty()) {
        return -1;
    }
    const int named = named_face(font);
    // Adding 1 maps "no named font" (-1) to 0 and keeps the upper half non-negative: face 5 with
    // 'A' gives 6 in the upper 32 bits and 0x41 in the lower.
    const std::uint64_t key = (static_cast<std::uint64_t>(named + 1) << 32) | code_point;
    auto it = face_cache_.find(key);
    if (it != face_cache_.end()) {
        return it->second;
    }
    int found = -1;
    if (named >= 0 && FT_Get_Char_Index(faces_[named]->face, code_point) != 0) {
        found = named;
    }
    for (int i = 0; found < 0 && i < chain_size_; ++i) {
        if (FT_Get_Char_Index(faces_[i]->face, code_point) != 0) {
            found = i;
        }
    }
    // No face has the character, so one is still chosen and its missing-glyph shape gets measured
    // and drawn.
    if (found < 0) {
        found = named >= 0 ? named : 0;
    }
    face_cache_[key] = found;
    return found;
}

bool FontLibrary::covers(char32_t code_point, const std::string& font) {
    // face_for may return a fallback that lacks the character, so the glyph index has to be
    // checked again; index 0 means missing.
    const int face = face_for(code_point, font);
    return face >= 0 && FT_Get_Char_Index(faces_[face]->face, code_point) != 0;
}

bool FontLibrary::set_size(Face& f, int size) {
    // f.size mirrors the size FreeType holds for this face. It changes only after a successful
    // call, so a failed one is tried again next time.
    if (f.size == size) {
        return true;
    }
    if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(size)) != 0) {
        return false;
    }
    f.size = size;
    return true;
}

bool FontLibrary::load_glyph(int face, char32_t code_point, int size, FontStyle style, bool render) {
    if (face < 0 || face >= face_count()) {
        return false;
    }
    Face& f = *faces_[face];
    if (!set_size(f, clamp_size(size))) {
        return false;
    }
    // Index 0 is not rejected: it loads the face's missing-glyph shape.
    const FT_UInt index = FT_Get_Char_Index(f.face, code_point);
    FT_Int32 flags = FT_LOAD_TARGET_LIGHT;
    if (style != FontStyle::Normal) {
        flags |= FT_LOAD_NO_BITMAP;  // slanting and emboldening work on outlines
    }
    if (FT_Load_Glyph(f.face, index, flags) != 0) {
        return false;
    }
    // Both effects change the loaded outline, so they must come before rendering.
    if (italic(style)) {
        FT_GlyphSlot_Oblique(f.face->glyph);
    }
    if (bold(style)) {
        FT_GlyphSlot_Embolden(f.face->glyph);
    }
    return !render || FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

float FontLibrary::advance(int face, char32_t code_point, int size, FontStyle style) {
    if (invisible(code_point)) {
        return 0;
    }
    size = clamp_size(size);
    // Packs the face into bits 56 to 63, the style from bit 52, the size from bit 32 and the
    // character below. Face 2 at size 16 with 'A' gives 2<<56, 16<<32 and 0x41, plus the style
    // bits.
    const std::uint64_t key = (static_cast<std::uint64_t>(face & 0xFF) << 56) |
                              (static_cast<std::uint64_t>(style) << 52) |
                              (static_cast<std::uint64_t>(size) << 32) | code_point;
    auto it = advance_cache_.find(key);
    if (it != advance_cache_.end()) {
        return it->second;
    }
    float a = 0;
    if (load_glyph(face, code_point, size, style, false)) {
        // FreeType counts in 1/64 pixel, so 640 is 10 pixels. A glyph that fails to load is cached
        // with advance 0.
        a = static_cast<float>(faces_[face]->face->glyph->advance.x) / 64.0f;
    }
    advance_cache_[key] = a;
    return a;
}

float FontLibrary::line_height(const std::string& font, int size) {
    const int face = main_face(font);
    // The size must be set first, since the metrics read below belong to the face's current size.
    if (face < 0 || !set_size(*faces_[face], clamp_size(size))) {
        return static_cast<float>(clamp_size(size));
    }
    return static_cast<float>(faces_[face]->face->size->metrics.height) / 64.0f;
}

float FontLibrary::ascender(const std::string& font, int size) {
    const int face = main_face(font);
    if (face < 0 || !set_size(*faces_[face], clamp_size(size))) {
        return static_cast<float>(clamp_size(size)) * 0.8f;
    }
    return static_cast<float>(faces_[face]->face->size->metrics.ascender) / 64.0f;
}

GlyphBitmap FontLibrary::rasterize(int face, char32_t code_point, int size, FontStyle style) {
    GlyphBitmap out;
    if (invisible(code_point) || !load_glyph(face, code_point, size, style, true)) {
        return out;
    }
    // The slot is overwritten by the next load on this face, so the pixels are copied out.
    const FT_GlyphSlot slot = faces_[face]->face->glyph;
    const FT_Bitmap& b = slot->bitmap;
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.alpha.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        // Source rows are pitch bytes apart while out.alpha is packed: with pitch 8 and width 5,
        // row 2 is read from byte 16 and written at 10.
        const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
        std::copy(row, row + out.width, out.alpha.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
    }
    return out;
}

// ---- layout ----------------------------------------------------------------------------

LaidOutLine lay_out_line(std::string_view line, FontLibrary& fonts, const std::string& font, int size,
                         FontStyle style) {
    LaidOutLine out;
    const std::u32string code_points = decode_utf8(line);
    const std::vector<std::size_t> offsets = code_point_offsets(line);
    float pen = 0;
    for (const ShapedChar& c : shape_line(code_points)) {
        const char32_t cp = c.code_point == '\t' ? U' ' : c.code_point;
        const int face = fonts.face_for(cp, font);
        if (face < 0) {
            break;
        }
        // Shaping may change the characters, so c.source leads back to the byte offset in the
        // original line.
        out.glyphs.push_back({cp, face, pen, offsets[static_cast<std::size_t>(c.source)]});
        pen += fonts.advance(face, cp, size, style);
    }
    out.width = pen;
    return out;
}

// Returns byte ranges into text, without the newline or the space at a break. "aa bb cc", where
// only "aa bb" fits, gives 0-5 and 6-8. Empty text gives one empty range, and a trailing newline
// adds one at the end. A width of zero or less breaks at newlines only.
std::vector<LineRange> wrap_ranges(std::string_view text, float width, const TextMetrics& metrics,
                                   const std::string& font, int size, FontStyle style) {
    std::vector<LineRange> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        if (width <= 0) {
            lines.push_back({start, end});
        } else {
            // Greedy at spaces, a long word keeping its own line: as engine::wrap_text.
            LineRange line{start, start};
            bool first = true;
            std::size_t w = start;
            while (true) {
                std::size_t space = text.find(' ', w);
                // A space beyond this paragraph's newline belongs to a later line, so the current
                // word ends at the newline.
                if (space == std::string_view::npos || space > end) {
                    space = std::string_view::npos;
                }
                const std::size_t word_end = space == std::string_view::npos ? end : space;
                // The first word is taken unmeasured, so an overlong word never leaves an empty
                // line before it.
                if (first) {
                    // Measures the whole candidate line rather than adding word widths, because
                    // shaping can depend on neighbouring characters.
                    line = {w, word_end};
                } else if (metrics.line_width(text.substr(line.begin, word_end - line.begin), font, size,
                                              style) <= width) {
                    line.end = word_end;
                } else {
                    lines.push_back(line);
                    line = {w, word_end};
                }
                first = false;
                if (space == std::string_view::npos) {
                    break;
                }
                w = space + 1;
            }
            lines.push_back(line);
        }
        if (newline == std::string_view::npos) {
            break;
        }
        start = newline + 1;
    }
    return lines;
}

float FontTextMetrics::line_width(std::string_view text, const std::string& font, int size,
                                  FontStyle style) const {
    // The width is the final pen position of the same layout that places the glyphs, so measured
    // and placed text agree.
    return lay_out_line(text, *fonts_, font, size, style).width;
}

float FontTextMetrics::line_height(const std::string& font, int size, FontStyle) const {
    return fonts_->line_height(font, size);
}

}  // namespace engine::desktop
