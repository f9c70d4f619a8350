/*
 * Reads a play script, one step a line, into a list of typed steps, and looks up keys by name.
 * ReadPlayScript splits each line into words and picks the step by the first word, the word count
 * and often the second word. Numbers and names come from the split words, while free text is cut
 * from the raw line so that its inner spaces survive. The first bad line ends the reading and
 * leaves an error in place of the steps.
 */
#include "tools/play_script.h"

#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

namespace {

// Seconds a `wait scene` / `wait window` gives when the line names no limit.
constexpr float kDefaultWaitLimit = 30;

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

// The text after the first `skip` words, spaces inside it kept.
std::string Rest(std::string_view line, int skip) {
    // Works on the raw line, since joining split words would lose runs of spaces. The ends are
    // trimmed, and a trailing '\r' goes too, so files with Windows line ends read the same.
    std::size_t i = 0;
    for (int n = 0; n < skip; ++n) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::string_view r = line.substr(i);
    while (!r.empty() && (r.back() == ' ' || r.back() == '\t' || r.back() == '\r')) r.remove_suffix(1);
    return std::string(r);
}

// The whole word must be a number, but `out` can change even on failure: "2.5s" stores 2 and
// returns false.
bool Int(const std::string& s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool Float(const std::string& s, float& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// "12s" or "0.5s": seconds.
bool Seconds(const std::string& s, float& out) {
    return s.size() > 1 && s.back() == 's' && Float(s.substr(0, s.size() - 1), out) && out >= 0;
}

// `wait text NAME TEXT [LIMIT]` and `wait log TEXT [LIMIT]`: the limit is the last
// word when it reads as seconds, so that the text may hold spaces.
bool WaitForText(std::string_view line, const std::vector<std::string>& w, ClassPlayStep& s) {
    // The caller has checked the word count, so w[1] and, for the text form, w[2] exist.
    const bool text = w[1] == "text";
    s.kind = text ? EnumPlayStep::WaitText : EnumPlayStep::WaitLog;
    s.seconds = kDefaultWaitLimit;
    if (text) {
        s.name = w[2];
    }
    std::string rest = Rest(line, text ? 3 : 2);
    float limit = 0;
    if (Seconds(w.back(), limit)) {
        // `rest` is trimmed and so ends with the last word, which is cut off by length. "wait text
        // Title Game over 5s" gives the text "Game over" and a limit of 5. "wait log 5s" leaves no
        // text, and the empty result is refused below.
        rest = Rest(rest.substr(0, rest.size() - w.back().size()), 0);
        s.seconds = limit;
    }
    s.text = std::move(rest);
    return !s.text.empty();
}

}  // namespace

// Names are case-sensitive, so "Space" is found and "space" is not. Letters, digits and function
// keys are worked out by offset, which relies on each of those runs being consecutive in
// engine::Key.
std::optional<engine::Key> PlayKeyByName(std::string_view name) {
    using engine::Key;
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'A'));
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[0] - '0'));
    }
    if (name.size() >= 2 && name[0] == 'F') {
        int n = 0;
        const std::string digits(name.substr(1));
        // A lone "F" was already taken as a letter above. "F5" becomes F1 + 5 - 1, while "F13"
        // fails the range, is not in the table either and gives nullopt.
        if (Int(digits, n) && n >= 1 && n <= 12) {
            return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
        }
    }
    static const std::array<std::pair<std::string_view, Key>, 16> kNamed{{
        {"Space", Key::Space}, {"Return", Key::Return}, {"Escape", Key::Escape}, {"Backspace", Key::Backspace},
        {"Tab", Key::Tab}, {"Delete", Key::Delete}, {"LeftShift", Key::LeftShift}, {"RightShift", Key::RightShift},
        {"LeftControl", Key::LeftControl}, {"RightControl", Key::RightControl}, {"LeftAlt", Key::LeftAlt},
        {"RightAlt", Key::RightAlt}, {"Up", Key::UpArrow}, {"Down", Key::DownArrow}, {"Left", Key::LeftArrow},
        {"Right", Key::RightArrow},
    }};
    for (const auto& [n, k] : kNamed) {
        if (n == name) {
            return k;
        }
    }
    return std::nullopt;
}

ClassPlayScript ReadPlayScript(std::string_view source) {
    ClassPlayScript script;
    int number = 0;
    // Clears the steps already read, so a script with an error never holds half a run. Each caller
    // returns right after it.
    auto fail = [&](const std::string& why) {
        script.error_line = number;
        script.error = why;
        script.steps.clear();
    };
    while (!source.empty()) {
        const std::size_t end = source.find('\n');
        // On a last line without a newline `end` is npos, and substr then takes all that is left.
        const std::string_view line = source.substr(0, end);
        source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
        ++number;
        std::vector<std::string> w = Words(line);
        // '#' starts a comment only at the start of the first word; later in a line it belongs to
        // the step, so texts may contain it.
        if (w.empty() || w[0][0] == '#') {
            continue;
        }
        ClassPlayStep s;
        // "touch 2 down ...": a finger other than the first
        if (w[0] == "touch" && w.size() >= 3 && w[1].size() == 1 && w[1][0] >= '1' && w[1][0] <= '0' + kPlayFingers) {
            // Fingers are counted from 1 in the script and from 0 in the step: "touch 2 down"
            // gives finger 1.
            s.finger = w[1][0] - '1';
            // With the number gone, the touch branches below see the same words with or without a
            // finger. From here `w` no longer lines up with `line`, so those branches must not use
            // Rest with a word count.
            w.erase(w.begin() + 1);
        }
        s.line = number;
        s.source = Rest(line, 0);
        const std::string& verb = w[0];
        const std::size_t n = w.size();
        if (verb == "wait" && n == 2) {
            // Whole numbers are tried first: "wait 30" is 30 frames and "wait 30s" is 30 seconds.
            if (Int(w[1], s.frames) && s.frames >= 0) {
                s.kind = EnumPlayStep::Wait;
            } else if (Seconds(w[1], s.seconds)) {
                s.kind = EnumPlayStep::WaitSeconds;
            } else {
                fail("wait needs a number of frames or of seconds (\"2.5s\"): " + w[1]);
                return script;
            }
        } else if (verb == "wait" && (n == 3 || n == 4) && (w[1] == "scene" || w[1] == "window")) {
            s.kind = w[1] == "scene" ? EnumPlayStep::WaitScene : EnumPlayStep::WaitWindow;
            s.name = w[2];
            s.seconds = kDefaultWaitLimit;
            if (n == 4 && !Seconds(w[3], s.seconds)) {
                fail("the limit of a wait is seconds (\"60s\"): " + w[3]);
                return script;
            }
        } else if (verb == "tap" && n >= 3 && w[1] == "text") {
            // This test has to stay ahead of the three-word tap below, which would read "tap text
            // Play" as a screen point and fail. "tap text" alone has two words and taps an object
            // named "text".
            s.kind = EnumPlayStep::TapText;
            s.text = Rest(line, 2);
        } else if (verb == "touch" && n == 2 && w[1] == "up") {
            s.kind = EnumPlayStep::TouchUp;
        } else if (verb == "touch" && n == 3 && w[1] == "down") {
            // Three words name an object, four give a point, so an object name here cannot contain
            // spaces.
            s.kind = EnumPlayStep::TouchDown;
            s.name = w[2];
        } else if (verb == "touch" && n == 4 && (w[1] == "down" || w[1] == "move")) {
            s.kind = w[1] == "down" ? EnumPlayStep::TouchDown : EnumPlayStep::TouchMove;
            s.at_point = true;
            if (!Float(w[2], s.x) || !Float(w[3], s.y) || s.x < 0 || s.y < 0) {
                fail("a finger is put on an object or a screen point x y");
                return script;
            }
        } else if (verb == "mouse" && (n == 3 || n == 5) && (w[1] == "down" || w[1] == "up")) {
            s.kind = w[1] == "down" ? EnumPlayStep::MouseDown : EnumPlayStep::MouseUp;
            if (w[2] == "left") {
                s.button = engine::kMouseLeft;
            } else if (w[2] == "right") {
                s.button = engine::kMouseRight;
            } else if (w[2] == "middle") {
                s.button = engine::kMouseMiddle;
            } else {
                fail("a mouse button is left, right or middle: " + w[2]);
                return script;
            }
            // The point is optional: "mouse down left" has none, "mouse down left 100 200" has
            // one.
            s.at_point = n == 5;
            if (s.at_point && (!Float(w[3], s.x) || !Float(w[4], s.y) || s.x < 0 || s.y < 0)) {
                fail("a mouse button is pressed at a screen point x y");
                return script;
            }
        } else if (verb == "wait" && ((n >= 4 && w[1] == "text") || (n >= 3 && w[1] == "log"))) {
            if (!WaitForText(line, w, s)) {
                fail(w[1] == "text" ? "wait text needs an object and a text" : "wait log needs a text");
                return script;
            }
        } else if (verb == "tap" && n == 2) {
            s.kind = EnumPlayStep::TapObject;
            s.name = w[1];
        } else if (verb == "tap" && n == 3) {
            s.kind = EnumPlayStep::TapPoint;
            if (!Float(w[1], s.x) || !Float(w[2], s.y) || s.x < 0 || s.y < 0) {
                fail("tap needs an object name or a screen point x y");
                return script;
            }
        } else if (verb == "key" && (n == 2 || (n == 3 && (w[1] == "down" || w[1] == "up")))) {
            // The key is the last word in both forms. "key Down" presses the arrow key, "key down
            // Down" holds it, and "key down" fails because no key has the lower-case name.
            const std::optional<engine::Key> k = PlayKeyByName(w[n - 1]);
            if (!k) {
                fail("unknown key: " + w[n - 1]);
                return script;
            }
            s.key = *k;
            s.kind = n == 2 ? EnumPlayStep::KeyPress : (w[1] == "down" ? EnumPlayStep::KeyDown : EnumPlayStep::KeyUp);
        } else if (verb == "type" && n >= 2) {
            s.kind = EnumPlayStep::Type;
            s.text = Rest(line, 1);
        } else if (verb == "expect" && n == 3 && w[1] == "scene") {
            s.kind = EnumPlayStep::ExpectScene;
            s.name = w[2];
        } else if (verb == "expect" && n == 3 && w[1] == "window") {
            s.kind = EnumPlayStep::ExpectWindow;
            s.name = w[2];
        } else if (verb == "expect" && n >= 4 && w[1] == "text") {
            s.kind = EnumPlayStep::ExpectText;
            s.name = w[2];
            s.text = Rest(line, 3);
        } else if (verb == "expect" && n >= 4 && w[1] == "setting") {
            s.kind = EnumPlayStep::ExpectSetting;
            s.name = w[2];
            s.text = Rest(line, 3);
        } else if (verb == "expect" && n >= 3 && w[1] == "log") {
            s.kind = EnumPlayStep::ExpectLog;
            s.text = Rest(line, 2);
        } else if (verb == "screenshot" && n == 2) {
            s.kind = EnumPlayStep::Screenshot;
            s.name = w[1];
            // The name is a word and so not empty, which makes name[0] valid. Separators and a
            // leading dot are refused to keep it a single file name.
            if (s.name.find_first_of("/\\") != std::string::npos || s.name[0] == '.') {
                fail("a screenshot name is a plain file name: " + s.name);
                return script;
            }
        } else if (verb == "dismiss" && n == 2) {
            s.kind = EnumPlayStep::Dismiss;
            // "off" is stored as an empty name, so an object really called "off" cannot be given
            // here.
            s.name = w[1] == "off" ? std::string() : w[1];
        } else if (verb == "restart" && n == 1) {
            s.kind = EnumPlayStep::Restart;
        } else {
            // Known verbs with the wrong number of words end up here too: "restart now" is
            // reported as an unknown step.
            fail("unknown step: " + Rest(line, 0));
            return script;
        }
        script.steps.push_back(std::move(s));
    }
    return script;
}
