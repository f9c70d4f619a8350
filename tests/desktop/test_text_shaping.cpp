// Text shaping of the desktop backend: UTF-8 decoding, Arabic joined forms and the
// left-to-right display order of mixed-direction lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/desktop/text_shaping.h"

namespace {

using engine::desktop::decode_utf8;
using engine::desktop::shape_line;
using engine::desktop::ShapedChar;

std::u32string code_points(const std::vector<ShapedChar>& chars) {
    std::u32string out;
    for (const ShapedChar& c : chars) {
        out += c.code_point;
    }
    return out;
}

TEST(TextShaping, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Aж渡", U"Aж渡"},
        {"\xF0\x9F\x99\x82", U"\U0001F642"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},                            // a byte that cannot start a character
        {"\xE6\xB8", U"\uFFFD\uFFFD"},            // cut short at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode_utf8(c.text), c.expected) << c.text;
    }
}

TEST(TextShaping, ArabicLettersTakeTheirJoinedForms) {
    struct Case {
        std::u32string logical;
        std::u32string visual;  // left to right on screen
    };
    const Case cases[] = {
        // alef and waw never join the letter after them.
        {U"\u0627\u0644\u0642\u0648\u0629", U"\uFE93\uFEEE\uFED8\uFEDF\uFE8D"},
        // beh alone, then beh-beh-beh: initial, medial, final.
        {U"\u0628", U"\uFE8F"},
        {U"\u0628\u0628\u0628", U"\uFE90\uFE92\uFE91"},
        // lam-alef becomes one ligature; after a joining letter it is the final form.
        {U"\u0644\u0627", U"\uFEFB"},
        {U"\u0628\u0644\u0627", U"\uFEFC\uFE91"},
        // a vowel mark between two letters does not break the join, and stays
        // after its letter so that it is drawn over it.
        {U"\u0628\u064E\u0628", U"\uFE90\uFE91\u064E"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(code_points(shape_line(c.logical)), c.visual);
    }
}

TEST(TextShaping, MixedDirectionLinesKeepLatinAndNumbersReadable) {
    struct Case {
        std::u32string logical;
        std::u32string visual;
    };
    const Case cases[] = {
        {U"Power 10", U"Power 10"},
        // Right-to-left line: the number stays left to right, placed at the left.
        {U"\u0628 100", U"100 \uFE8F"},
        // Left-to-right line with an Arabic word: only the word turns round.
        {U"A \u0628\u0628 B", U"A \uFE90\uFE91 B"},
        // Brackets inside right-to-left text are mirrored.
        {U"\u0628(\u0628)", U"(\uFE8F)\uFE8F"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(code_points(shape_line(c.logical)), c.visual);
    }
}

TEST(TextShaping, EveryShapedCharacterPointsBackToItsSource) {
    const std::u32string line = U"x \u0627\u0644\u0642\u0648\u0629 7";
    std::vector<int> seen(line.size(), 0);
    for (const ShapedChar& c : shape_line(line)) {
        ASSERT_GE(c.source, 0);
        ASSERT_LT(c.source, static_cast<int>(line.size()));
        ++seen[static_cast<std::size_t>(c.source)];
    }
    EXPECT_EQ(seen, std::vector<int>(line.size(), 1));
}

}  // namespace
