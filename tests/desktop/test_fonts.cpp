// Fonts of the desktop backend on the installed Debian fonts: every character of
// the game's texts has a glyph, and the GUI's wrapping agrees with the renderer's.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/desktop/fonts.h"
#include "engine/desktop/text_shaping.h"
#include "engine/gui.h"

namespace {

using engine::FontStyle;
using engine::desktop::FontLibrary;
using engine::desktop::FontTextMetrics;

// Tests the font library and the text metrics built on it against the fonts installed on the
// machine and the game's own text files. The fixture makes one library from the system's font
// chain and the content directory, and the metrics share it, so glyph lookup and measuring see the
// same faces. The tests go from the order of the faces, through glyph coverage of shaped text, to
// line wrapping and sizes.
class FontsTest : public ::testing::Test {
protected:
    std::shared_ptr<FontLibrary> fonts =
        std::make_shared<FontLibrary>(engine::desktop::system_font_chain(), RAVEN_DEFAULT_CONTENT_DIR);
    // Has to stay below fonts: members are initialised in order of declaration, and this one takes
    // the finished pointer.
    FontTextMetrics metrics{fonts};
};

TEST_F(FontsTest, ChainHasLatinAndCjkFacesFirst) {
    ASSERT_GE(fonts->face_count(), 2) << "scripts/deps.sh installs fonts-dejavu-core and fonts-wqy-microhei";
    EXPECT_NE(fonts->face_path(0).find("DejaVuSans.ttf"), std::string::npos);
    struct Case {
        char32_t code_point;
        int face;
    };
    // Latin, Cyrillic and Arabic should come from face 0, Chinese and Japanese from face 1. Arabic
    // appears both as a plain letter (U+0642) and as a joined form (U+FEDF), the kind that shaping
    // produces.
    const Case cases[] = {{U'R', 0}, {U'Ж', 0}, {U'\u0642', 0}, {U'\uFEDF', 0}, {U'渡', 1}, {U'の', 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(fonts->face_for(c.code_point, {}), c.face) << static_cast<int>(c.code_point);
    }
}

TEST_F(FontsTest, EveryCharacterOfTheGameTextsHasAGlyph) {
    // Arabic is drawn in its joined forms, so those are checked rather than the letters.
    std::set<char32_t> missing;
    // A std::function, since the lambda calls itself by name for nested values. Iterating over an
    // object yields its values, so keys are not checked for glyphs.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_string()) {
            const std::u32string line = engine::desktop::decode_utf8(j.get<std::string>());
            for (const auto& c : engine::desktop::shape_line(line)) {
                // Control characters such as a line break lie below 0x20 and need no glyph.
                if (c.code_point >= 0x20 && !fonts->covers(c.code_point)) {
                    missing.insert(c.code_point);
                }
            }
        } else if (j.is_array() || j.is_object()) {
            for (const auto& v : j) {
                walk(v);
            }
        }
    };
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(RAVEN_DEFAULT_CONTENT_DIR) / "texts")) {
        if (entry.path().extension() == ".json") {
            std::ifstream in(entry.path());
            walk(nlohmann::json::parse(in, nullptr, false));
            ++files;
        }
    }
    // Without any text file the set of missing characters would be empty and the test would pass
    // having checked nothing.
    ASSERT_GT(files, 0);
    std::string list;
    for (char32_t c : missing) {
        list += " U+" + std::to_string(static_cast<unsigned>(c));
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " code points without a glyph:" << list;
}

TEST_F(FontsTest, WrappedRangesMatchTheGuiWrapping) {
    const std::string texts[] = {
        "Ravenmarch rides at dawn with all the clans of the north",
        "Вороний поход выходит на рассвете со всеми кланами",
        "one\ntwo three four five six\n\nseven",
        "averyveryverylongwordthatcannotbreak and more",
        "double  spaces   kept",
        "",
    };
    for (const std::string& text : texts) {
        // Each text is wrapped at three widths, so the same words break at different places.
        for (float width : {0.0f, 60.0f, 150.0f}) {
            const auto lines = engine::wrap_text(text, width, metrics, {}, 16, FontStyle::Normal);
            const auto ranges = engine::desktop::wrap_ranges(text, width, metrics, {}, 16, FontStyle::Normal);
            // Equal counts are required before the loop, which indexes ranges by the positions of
            // lines.
            ASSERT_EQ(lines.size(), ranges.size()) << text << " @" << width;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // A range is a half-open pair of byte offsets into the UTF-8 text, hence end -
                // begin as the length. Offsets counted in characters would show up in the Cyrillic
                // line, whose letters take two bytes each.
                EXPECT_EQ(text.substr(ranges[i].begin, ranges[i].end - ranges[i].begin), lines[i]);
            }
        }
    }
}

TEST_F(FontsTest, MeasuresRealGlyphs) {
    const float latin = metrics.line_width("Ravenmarch", {}, 20, FontStyle::Normal);
    // The limits are wide on purpose: ten letters at size 20 may average between 6 and 16 units
    // each, which leaves room for differences between font versions.
    EXPECT_GT(latin, 60.0f);
    EXPECT_LT(latin, 160.0f);
    // Equal letter counts with different widths show that real advances are summed, not a fixed
    // width per character.
    EXPECT_LT(metrics.line_width("iiii", {}, 20, FontStyle::Normal),
              metrics.line_width("WWWW", {}, 20, FontStyle::Normal));
    EXPECT_GT(metrics.line_width("渡鸦", {}, 20, FontStyle::Normal), 30.0f);  // two full-width glyphs
    EXPECT_FLOAT_EQ(metrics.line_width("", {}, 20, FontStyle::Normal), 0.0f);
    EXPECT_GT(metrics.line_width("Bold", {}, 20, FontStyle::Bold),
              metrics.line_width("Bold", {}, 20, FontStyle::Normal));
    const float line = metrics.line_height({}, 20, FontStyle::Normal);
    EXPECT_GT(line, 20.0f);
    EXPECT_LT(line, 30.0f);
    // Sizes out of range are drawn at the nearest bound instead of failing.
    EXPECT_GT(metrics.line_width("x", {}, 0, FontStyle::Normal), 0.0f);
    // The bound is twice the largest size because a line is taller than its font size, as the
    // limits of 20 to 30 for size 20 above show. An unclamped 100000 would go far past it.
    EXPECT_LE(metrics.line_height({}, 100000, FontStyle::Normal), 2.0f * engine::desktop::kMaxFontSize);
}

}  // namespace
