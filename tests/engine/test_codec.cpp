// Base64 and UTF-8/UTF-16 conversion, including the strict and replacement rules.
#include <gtest/gtest.h>

#include <string>

#include "engine/codec.h"

using namespace engine;
using namespace std::string_literals;

TEST(Codec, Base64MatchesTheStandardVectorsBothWays) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The bytes FB FF give the six-bit groups 62, 63 and 60, and so reach the two signs '+' and
    // '/' as well as padding. The zero bytes need the s suffix, as a plain literal would end at
    // the first one.
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff", "+/8="},
        {"\0\0\0"s, "AAAA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base64_encode(c.bytes), c.text);
        EXPECT_EQ(base64_decode(c.text), c.bytes) << c.text;
    }
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all += static_cast<char>(i);
    }
    // Lengths 0 to 256 pass through the three remainders of a division by three. Taking both the
    // head and the tail puts different bytes at the padded end.
    for (std::size_t len = 0; len <= all.size(); ++len) {
        for (const std::string& part : {all.substr(0, len), all.substr(all.size() - len)}) {
            EXPECT_EQ(base64_decode(base64_encode(part)), part);
        }
    }
}

TEST(Codec, Base64DecoderRejectsAnythingNotCanonical) {
    // Each byte string has exactly one accepted text. "f" is 011001 10, filled up with zeros to
    // 100000, which is 'g'; 'h' is 100001 and differs only in bits that decoding would throw away.
    const char* bad[] = {
        "Zg=",         // length not a multiple of four
        "Zg",          // padding left off
        "Zm9v\n",      // whitespace
        " Zm9v",       //
        "Zm9v YmFy",   //
        "Zm=v",        // '=' before data
        "Zg==Zg==",    // padding in the middle
        "Z===",        // too much padding
        "====",        //
        "Zm9-",        // URL-safe alphabet
        "Zm9_",        //
        "Zh==",        // trailing bits set: "Zg==" is the only text for "f"
        "Zm9=",        // same for two bytes
        "Zm\xc3\xa9",  // non-ASCII
    };
    for (const char* t : bad) {
        // Failure is nullopt and not an empty string, since the empty text is valid and decodes to
        // one.
        EXPECT_EQ(base64_decode(t), std::nullopt) << t;
    }
}

TEST(Codec, Utf8ToUtf16ReplacesEachIllFormedPartOnce) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
        bool valid;
    };
    // A sequence cut short gives one replacement for all its bytes so far: E2 82 gives one. A byte
    // that cannot follow its lead ends the sequence at once: after E0 an 80 is not allowed, so E0,
    // 80 and AF give three. The literal before "A" is split because a hex escape would take the A
    // as another digit.
    const Case cases[] = {
        {"ascii", "Ab", u"Ab", true},
        {"two bytes", "\xC3\xA9", u"\u00e9", true},
        {"three bytes", "\xE2\x82\xAC", u"\u20ac", true},
        {"four bytes", "\xF0\x9F\x98\x80", u"\xD83D\xDE00", true},
        {"highest", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", true},
        {"nul", "a\0b"s, u"a\0b"s, true},
        {"overlong two", "\xC0\xAF", u"\uFFFD\uFFFD", false},
        {"overlong three", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
        {"overlong four", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        {"truncated at end", "a\xE2\x82", u"a\uFFFD", false},
        {"truncated before ascii",
         "\xE2\x82"
         "A",
         u"\uFFFDA", false},
        {"truncated four",
         "\xF0\x9F\x98"
         "x",
         u"\uFFFDx", false},
        {"stray continuation", "\x80x", u"\uFFFDx", false},
        {"invalid byte", "\xFF\xFE", u"\uFFFD\uFFFD", false},
        {"lead then lead", "\xC3\xC3\xA9", u"\uFFFD\u00e9", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_to_utf16(c.utf8), c.utf16) << c.what;
        // Checked apart from the conversion, because a replacement character in the output does
        // not prove that the input was ill-formed.
        EXPECT_EQ(utf8_valid(c.utf8), c.valid) << c.what;
    }
}

TEST(Codec, Utf16ToUtf8ReplacesUnpairedSurrogates) {
    struct Case {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    };
    // A high surrogate pairs only with a low one directly after it. In the case with two highs the
    // first is replaced and the second still forms its pair, and an ordinary character after a
    // lone high is kept.
    const Case cases[] = {
        {"pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {"lone high",
         u"\xD83D"
         u"A",
         "\xEF\xBF\xBD"
         "A"},
        {"high at end", u"A\xD83D", "A\xEF\xBF\xBD"},
        {"lone low", u"\xDE00", "\xEF\xBF\xBD"},
        {"reversed pair", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"two highs then low", u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"bmp", u"\u00e9\u20ac\uFFFF", "\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf16_to_utf8(c.utf16), c.utf8) << c.what;
        EXPECT_TRUE(utf8_valid(utf16_to_utf8(c.utf16))) << c.what;
    }
}

TEST(Codec, EveryScalarValueRoundTrips) {
    std::u16string all16;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates are not scalar values. Alone they would turn into replacement characters and
        // the comparison would fail.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        // For example 0x1F600 - 0x10000 = 0xF600: the upper ten bits, 0x3D, give D83D and the
        // lower ten, 0x200, give DE00.
        if (cp >= 0x10000) {
            all16 += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            all16 += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            all16 += static_cast<char16_t>(cp);
        }
    }
    // Converted as one long string, so the places where one, two, three and four byte forms meet
    // are covered too.
    const std::string all8 = utf16_to_utf8(all16);
    EXPECT_TRUE(utf8_valid(all8));
    EXPECT_EQ(utf8_to_utf16(all8), all16);
}
