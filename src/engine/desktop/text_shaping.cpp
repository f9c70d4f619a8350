// Arabic joining and a compact bidirectional reordering for single lines.
#include "engine/desktop/text_shaping.h"

#include <algorithm>

namespace engine::desktop {

namespace {

// Stands in for malformed input, so decoding never fails and each bad byte stays visible as one
// character.
constexpr char32_t kReplacement = 0xFFFD;

/// Length of the sequence a lead byte starts, 0 for a byte that cannot lead.
int sequence_length(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    // Leads above 0xF4 would encode values past 0x10FFFF.
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

/// Decodes the code point at `i`; `length` gets the bytes it takes (at least 1).
char32_t decode_at(std::string_view s, std::size_t i, std::size_t& length) {
    // `i` must be inside the string.
    const auto lead = static_cast<unsigned char>(s[i]);
    const int n = sequence_length(lead);
    length = 1;
    if (n == 1) {
        return lead;
    }
    // A sequence cut off by the end of the text is replaced too; the check keeps the loop below
    // from reading past the end.
    if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) {
        return kReplacement;
    }
    // Keeps the payload bits of the lead: 5, 4 or 3 for n = 2, 3 or 4. For C3 A9 that is 3, and 3
    // << 6 | 0x29 gives 0xE9.
    char32_t cp = lead & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            // `length` is still 1, so decoding resumes at the very next byte: E2 41 gives a
            // replacement and then 'A'.
            return kReplacement;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms and surrogates are not text.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        return kReplacement;
    }
    length = static_cast<std::size_t>(n);
    return cp;
}

// ---- Arabic joining ------------------------------------------------------------------

enum class Joining { None, Right, Dual, Causing, Transparent };

// The forms of a letter are consecutive code points, so a form is reached by adding to `isolated`:
// for 0x0628 they are 0xFE8F, 0xFE90, 0xFE91 and 0xFE92.
struct ArabicForms {
    char32_t letter;
    char32_t isolated;  ///< then final, initial, medial as far as `forms` goes
    int forms;
};

// clang-format off
constexpr ArabicForms kArabicForms[] = {
    {0x0621, 0xFE80, 1}, {0x0622, 0xFE81, 2}, {0x0623, 0xFE83, 2}, {0x0624, 0xFE85, 2},
    {0x0625, 0xFE87, 2}, {0x0626, 0xFE89, 4}, {0x0627, 0xFE8D, 2}, {0x0628, 0xFE8F, 4},
    {0x0629, 0xFE93, 2}, {0x062A, 0xFE95, 4}, {0x062B, 0xFE99, 4}, {0x062C, 0xFE9D, 4},
    {0x062D, 0xFEA1, 4}, {0x062E, 0xFEA5, 4}, {0x062F, 0xFEA9, 2}, {0x0630, 0xFEAB, 2},
    {0x0631, 0xFEAD, 2}, {0x0632, 0xFEAF, 2}, {0x0633, 0xFEB1, 4}, {0x0634, 0xFEB5, 4},
    {0x0635, 0xFEB9, 4}, {0x0636, 0xFEBD, 4}, {0x0637, 0xFEC1, 4}, {0x0638, 0xFEC5, 4},
    {0x0639, 0xFEC9, 4}, {0x063A, 0xFECD, 4}, {0x0641, 0xFED1, 4}, {0x0642, 0xFED5, 4},
    {0x0643, 0xFED9, 4}, {0x0644, 0xFEDD, 4}, {0x0645, 0xFEE1, 4}, {0x0646, 0xFEE5, 4},
    {0x0647, 0xFEE9, 4}, {0x0648, 0xFEED, 2}, {0x0649, 0xFEEF, 2}, {0x064A, 0xFEF1, 4},
};
// clang-format on

const ArabicForms* forms_of(char32_t c) {
    // Letters outside the table get nullptr; they keep their code point and break the joining
    // around them.
    for (const ArabicForms& f : kArabicForms) {
        if (f.letter == c) {
            return &f;
        }
    }
    return nullptr;
}

// Shared by joining and reordering, which must agree on what a mark is: joining looks through
// marks, reordering keeps them with their letter.
bool is_mark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06ED);
}

// The number of forms tells the kind: 4 joins on both sides, 2 only to the letter before, 1 to
// neither.
Joining joining(char32_t c) {
    if (is_mark(c)) {
        return Joining::Transparent;
    }
    if (c == 0x0640 || c == 0x200D) {  // tatweel, zero-width joiner
        return Joining::Causing;
    }
    const ArabicForms* f = forms_of(c);
    if (!f || f->forms == 1) {
        return Joining::None;
    }
    return f->forms == 2 ? Joining::Right : Joining::Dual;
}

// "Forward" is towards the next character in reading order. Two neighbours connect only if the
// first joins forward and the second joins backward: alef after beh connects, beh after alef does
// not.
bool joins_forward(Joining j) {
    return j == Joining::Dual || j == Joining::Causing;
}

bool joins_backward(Joining j) {
    return j == Joining::Dual || j == Joining::Right || j == Joining::Causing;
}

/// The lam-alef ligature for an alef after lam (isolated form; +1 is final), or 0.
char32_t lam_alef(char32_t alef) {
    switch (alef) {
        case 0x0622:
            return 0xFEF5;
        case 0x0623:
            return 0xFEF7;
        case 0x0625:
            return 0xFEF9;
        case 0x0627:
            return 0xFEFB;
        default:
            return 0;
    }
}

// ---- bidirectional classes -----------------------------------------------------------

enum class Bidi { Left, Right, Number, Neutral, Mark };

// The order of the tests matters: marks, Arabic digits and Arabic punctuation lie inside the
// right-to-left range tested further down and must be caught before it.
Bidi bidi_class(char32_t c) {
    if (is_mark(c)) {
        return Bidi::Mark;
    }
    if ((c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9)) {
        return Bidi::Number;
    }
    if (c == 0x060C || c == 0x061B || c == 0x061F) {  // Arabic comma, semicolon, question mark
        return Bidi::Neutral;
    }
    // The range 0xFE70 to 0xFEFF holds the forms shape_arabic() puts out, so shaped letters still
    // count as right to left.
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) {
        return Bidi::Right;
    }
    if (c < 0x80) {
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        return alpha ? Bidi::Left : Bidi::Neutral;
    }
    if (c <= 0xBF || c == 0xD7 || c == 0xF7) {
        // The three letters among the Latin-1 symbols.
        return c == 0xAA || c == 0xB5 || c == 0xBA ? Bidi::Left : Bidi::Neutral;
    }
    if ((c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE30 && c <= 0xFE4F)) {
        return Bidi::Neutral;
    }
    // Everything not named above, such as accented Latin, Cyrillic or CJK letters, runs left to
    // right.
    return Bidi::Left;
}

// Used for characters on right-to-left levels, so an opening bracket still opens towards the text
// it encloses.
char32_t mirrored(char32_t c) {
    switch (c) {
        case '(':
            return ')';
        case ')':
            return '(';
        case '[':
            return ']';
        case ']':
            return '[';
        case '{':
            return '}';
        case '}':
            return '{';
        case '<':
            return '>';
        case '>':
            return '<';
        case 0xAB:
            return 0xBB;
        case 0xBB:
            return 0xAB;
        default:
            return c;
    }
}

}  // namespace

std::u32string decode_utf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        out.push_back(decode_at(text, i, n));
        i += n;
    }
    return out;
}

// Steps exactly as decode_utf8() does, so entry k is the byte where its character k starts: 0, 1,
// 3 for "aéb". The end of the text gets no entry.
std::vector<std::size_t> code_point_offsets(std::string_view text) {
    std::vector<std::size_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        decode_at(text, i, n);
        out.push_back(i);
        i += n;
    }
    return out;
}

// Works in reading order and gives each result the index of its source character. The result is
// shorter than the line when lam and alef merge, so positions in it must not be taken for
// positions in the line.
std::vector<ShapedChar> shape_arabic(std::u32string_view line) {
    const int count = static_cast<int>(line.size());
    std::vector<Joining> kinds(line.size());
    for (int i = 0; i < count; ++i) {
        kinds[i] = joining(line[i]);
    }
    // Nearest neighbours that are not marks.
    auto neighbour = [&](int i, int step) {
        for (int k = i + step; k >= 0 && k < count; k += step) {
            if (kinds[k] != Joining::Transparent) {
                return k;
            }
        }
        // No neighbour on that side, which leaves the letter unjoined there.
        return -1;
    };

    std::vector<ShapedChar> out;
    out.reserve(line.size());
    for (int i = 0; i < count; ++i) {
        const char32_t c = line[i];
        const Joining kind = kinds[i];
        // These are copied as they are, but a tatweel or joiner still connects its neighbours,
        // because they look at `kinds`.
        if (kind == Joining::None || kind == Joining::Transparent || kind == Joining::Causing) {
            out.push_back({c, i});
            continue;
        }
        const int prev = neighbour(i, -1);
        const bool after = prev >= 0 && joins_forward(kinds[prev]) && joins_backward(kind);
        // Only an alef directly after the lam merges; with a mark between them both letters are
        // shaped separately. The following letter then sees the alef's kind, which does not join
        // forward, as is right after the ligature.
        if (c == 0x0644 && i + 1 < count) {
            if (const char32_t ligature = lam_alef(line[i + 1])) {
                out.push_back({after ? ligature + 1 : ligature, i});
                ++i;  // the alef is part of the ligature
                continue;
            }
        }
        const int next = neighbour(i, +1);
        const bool before = next >= 0 && joins_forward(kind) && joins_backward(kinds[next]);
        const ArabicForms* f = forms_of(c);
        // Three beh in a row have only a next, both, and only a previous neighbour: forms 2, 3 and
        // 1, so 0xFE91, 0xFE92, 0xFE90.
        int form = 0;  // isolated, final, initial, medial
        if (after && before) {
            form = 3;
        } else if (after) {
            form = 1;
        } else if (before) {
            form = 2;
        }
        if (form >= f->forms) {
            form = after ? 1 : 0;
        }
        out.push_back({f->isolated + static_cast<char32_t>(form), i});
    }
    return out;
}

// Classifies the characters, settles numbers and neutrals, gives each a level (even reads left to
// right, odd right to left) and reverses runs by level. Source indices travel with their
// characters, so a caller can still map back to the line.
std::vector<ShapedChar> visual_order(std::vector<ShapedChar> shaped) {
    const std::size_t n = shaped.size();
    std::vector<Bidi> cls(n);
    int base = -1;
    for (std::size_t i = 0; i < n; ++i) {
        cls[i] = bidi_class(shaped[i].code_point);
        if (cls[i] == Bidi::Mark) {  // a mark goes with the character it sits on
            cls[i] = i > 0 ? cls[i - 1] : Bidi::Neutral;
        }
        // The first letter with a direction sets the direction of the whole line; a line without
        // one runs left to right.
        if (base < 0 && (cls[i] == Bidi::Left || cls[i] == Bidi::Right)) {
            base = cls[i] == Bidi::Right ? 1 : 0;
        }
    }
    if (base < 0) {
        base = 0;
    }
    if (base == 0 && std::none_of(cls.begin(), cls.end(), [](Bidi b) { return b == Bidi::Right; })) {
        return shaped;  // nothing right to left: already in display order
    }

    // Numbers after a left-to-right letter are plain left-to-right text.
    Bidi last_strong = base == 1 ? Bidi::Right : Bidi::Left;
    // The last letter seen counts across spaces: in "abc 12" the digits become Left, after a
    // Hebrew word they stay Number.
    for (Bidi& b : cls) {
        if (b == Bidi::Left || b == Bidi::Right) {
            last_strong = b;
        } else if (b == Bidi::Number && last_strong == Bidi::Left) {
            b = Bidi::Left;
        }
    }
    // Neutrals between two like directions take that direction (numbers count as
    // right to left here), otherwise the line's.
    auto direction = [](Bidi b) { return b == Bidi::Left ? 0 : 1; };
    std::vector<int> levels(n, base);
    for (std::size_t i = 0; i < n;) {
        if (cls[i] != Bidi::Neutral) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && cls[end] == Bidi::Neutral) {
            ++end;
        }
        // The line's own direction stands in for a missing neighbour, so spaces at either end
        // follow the line.
        const int before = i == 0 ? base : direction(cls[i - 1]);
        const int after = end == n ? base : direction(cls[end]);
        const int resolved = before == after ? before : base;
        for (std::size_t k = i; k < end; ++k) {
            // After this loop only Left, Right and Number remain, including for a mark that opened
            // the line as Neutral; the levels below rely on that.
            cls[k] = resolved == 1 ? Bidi::Right : Bidi::Left;
        }
        i = end;
    }
    int highest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (base == 0) {
            // In a left-to-right line a number among right-to-left text gets level 2: it is
            // reversed with its surroundings and once by itself, so its digits keep their order.
            levels[i] = cls[i] == Bidi::Right ? 1 : cls[i] == Bidi::Number ? 2 : 0;
        } else {
            levels[i] = cls[i] == Bidi::Right ? 1 : 2;
        }
        highest = std::max(highest, levels[i]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (levels[i] % 2 == 1) {
            shaped[i].code_point = mirrored(shaped[i].code_point);
        }
    }
    // From the highest level down, reverse every run at that level or above.
    for (int level = highest; level >= 1; --level) {
        for (std::size_t i = 0; i < n;) {
            if (levels[i] < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < n && levels[end] >= level) {
                ++end;
            }
            // Example with letters A B and digits 1 2 at levels 1 1 2 2: level 2 gives A B 2 1,
            // then level 1 turns the whole into 1 2 B A.
            std::reverse(shaped.begin() + static_cast<std::ptrdiff_t>(i),
                         shaped.begin() + static_cast<std::ptrdiff_t>(end));
            // The levels must move with their characters, or the next pass and the mark step would
            // read those of others.
            std::reverse(levels.begin() + static_cast<std::ptrdiff_t>(i),
                         levels.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
    // A mark turned round with its letter now stands before it: put it back after,
    // where the font expects to draw it over the letter.
    for (std::size_t i = 0; i < n; ++i) {
        // Characters on an even level were reversed twice or not at all, so their marks already
        // follow them.
        if (levels[i] % 2 == 0 || !is_mark(shaped[i].code_point)) {
            continue;
        }
        std::size_t base = i;
        while (base < n && is_mark(shaped[base].code_point)) {
            ++base;
        }
        // Only marks are left up to the end, with no letter to put in front of them.
        if (base == n) {
            break;
        }
        // Moves the letter in front of its marks and keeps the marks' order: m2 m1 L becomes L m2
        // m1.
        std::rotate(shaped.begin() + static_cast<std::ptrdiff_t>(i),
                    shaped.begin() + static_cast<std::ptrdiff_t>(base),
                    shaped.begin() + static_cast<std::ptrdiff_t>(base) + 1);
        // Stands on the last character of the group, so the loop goes on with the one after it.
        i = base;
    }
    return shaped;
}

// Shaping comes first because joining depends on neighbours in reading order, which reordering
// would turn round.
std::vector<ShapedChar> shape_line(std::u32string_view line) {
    return visual_order(shape_arabic(line));
}

}  // namespace engine::desktop
