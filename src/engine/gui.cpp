// The immediate-mode GUI: pass state, pointer tracking, widgets, layout groups,
// rich text and the headless text metric.
#include "engine/gui.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform_services.h"

namespace engine {

// ---- small helpers -------------------------------------------------------------------

namespace {

// Runs an immediate-mode GUI in passes: begin_pass resets the state and samples the pointer,
// widget calls queue draw commands, and end_pass settles what carries over. Widgets get their
// identity from next_id, which counts calls, so the call order must stay the same between passes
// for a press or focus to stay put. track turns the pointer into hover, hold and release. Layout
// groups move a cursor through place and advance, while areas and scroll views push clips that
// shift and cut what is inside. paint_order then gives the commands back to front.
Rect intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x_max(), b.x_max());
    float y1 = std::min(a.y_max(), b.y_max());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Describes the same area with positive sides: x 50 with width -10 becomes x 40 with width 10. Hit
// tests and draw commands rely on this, since a caller may pass a mirrored rectangle.
Rect normalized(Rect r) {
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

// The third coordinate of 1 lets the matrix's translation act on the point. No division follows,
// so the matrix must be affine.
Vec2 apply(const Mat3& m, Vec2 p) {
    Vec3 q = m * Vec3(p.x, p.y, 1.0f);
    return {q.x, q.y};
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Length announced by a UTF-8 lead byte: 0xC3 gives 2, 0xE2 gives 3. In a cut string this can
// point past the end, which callers have to allow for.
std::size_t utf8_length(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead >> 5) == 0x6) {
        return 2;
    }
    if ((lead >> 4) == 0xE) {
        return 3;
    }
    if ((lead >> 3) == 0x1E) {
        return 4;
    }
    return 1;  // a stray continuation byte counts on its own
}

std::size_t code_points(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += utf8_length(static_cast<unsigned char>(s[i]))) {
        ++n;
    }
    return n;
}

/// The first `count` code points of `s`.
std::string first_code_points(std::string_view s, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < s.size(); ++n) {
        i += utf8_length(static_cast<unsigned char>(s[i]));
    }
    // A sequence cut off at the end can carry i past the size, so it is limited here.
    return std::string(s.substr(0, std::min(i, s.size())));
}

void pop_code_point(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        // Continuation bytes have the form 10xxxxxx. For "é", bytes C3 A9, A9 is removed and the
        // loop goes on; C3 is removed and ends it.
        if ((c & 0xC0) != 0x80) {
            break;
        }
    }
}

// Spreads neighbouring inputs, such as consecutive widget counts, over the whole 64-bit range. The
// steps can be reversed, so different inputs give different results, and unsigned overflow wraps
// as intended.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Makes style lookup forgiving: "Text_Field" and "text field" both become "textfield".
std::string style_key(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c != '_' && c != ' ') {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

// Gives the four states one text colour but sets the normal background alone; draw_style falls
// back to normal for a state without a picture.
GuiStyle make_style(std::string name, std::string background, Color text, RectOffset padding,
                    TextAnchor alignment = TextAnchor::UpperLeft) {
    GuiStyle s;
    s.name = std::move(name);
    if (!background.empty()) {
        s.normal.background.path = std::move(background);
    }
    s.normal.text_color = s.hover.text_color = s.active.text_color = s.focused.text_color = text;
    s.padding = padding;
    s.margin = {4, 4, 4, 4};
    s.alignment = alignment;
    return s;
}

}  // namespace

// ---- textures and styles -------------------------------------------------------------

bool FieldCodec<Texture>::read(const Json& j, Texture& t, FieldReader& ctx, const std::string& where) {
    // Null stands for no texture and is what write emits for an empty one.
    if (j.is_null()) {
        t = {};
        return true;
    }
    if (j.is_string()) {
        // The short form carries a path alone, so a size from an earlier value has to be cleared
        // first.
        t = {};
        t.path = j.get<std::string>();
        return true;
    }
    if (!j.is_object()) {
        ctx.report().add(where, "expected a texture path, got " + json_kind(j));
        return false;
    }
    Texture v;
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string here = where + "." + it.key();
        if (it.key() == "path") {
            // The read stands before ok in the condition, so later fields are still read after one
            // has failed.
            ok = ctx.read_value(it.value(), v.path, here) && ok;
        } else if (it.key() == "width") {
            ok = ctx.read_value(it.value(), v.width, here) && ok;
        } else if (it.key() == "height") {
            ok = ctx.read_value(it.value(), v.height, here) && ok;
        } else {
            ctx.report().add(here, "unknown field");
            ok = false;
        }
    }
    // Assigned even when the result is false, so a caller must go by the result and not by whether
    // t changed.
    t = v;
    return ok;
}

Json FieldCodec<Texture>::write(const Texture& t, FieldWriter&) {
    // Without a size the short form is enough, a string or null, and read accepts both. A size on
    // either side needs the object form.
    if (t.width == 0 && t.height == 0) {
        return t.path.empty() ? Json(nullptr) : Json(t.path);
    }
    return Json{{"path", t.path}, {"width", t.width}, {"height", t.height}};
}

// Grows the rectangle outwards: with 4 on the left and right, x 10 and width 20 become x 6 and
// width 28. remove goes the other way.
Rect RectOffset::add(Rect r) const {
    return {r.x - left, r.y - top, r.width + horizontal(), r.height + vertical()};
}

Rect RectOffset::remove(Rect r) const {
    return {r.x + left, r.y + top, r.width - horizontal(), r.height - vertical()};
}

// The fixed sizes set here are more than looks: begin_scroll_view takes the thickness of its bars
// from them, and horizontal_slider takes the size of its thumb.
GuiSkin::GuiSkin() {
    const Color light{0.9f, 0.9f, 0.9f, 1};
    const Color dim{0.8f, 0.8f, 0.8f, 1};
    box = make_style("box", "engine/gui/box", dim, {4, 4, 4, 4}, TextAnchor::UpperCenter);
    box.border = {6, 6, 6, 6};
    button = make_style("button", "engine/gui/button", light, {6, 6, 3, 3}, TextAnchor::MiddleCenter);
    button.hover.background.path = "engine/gui/button_hover";
    button.active.background.path = "engine/gui/button_active";
    button.border = {6, 6, 6, 6};
    label = make_style("label", "", light, {2, 2, 3, 3});
    // With wrapping on, place asks calc_height for the height that fits the width the label really
    // gets.
    label.word_wrap = true;
    text_field = make_style("textfield", "engine/gui/text_field", dim, {3, 3, 3, 3}, TextAnchor::MiddleLeft);
    text_field.focused.background.path = "engine/gui/text_field_focused";
    text_field.border = {3, 3, 3, 3};
    // Text in a field belongs to the user, so tags in it are measured as the plain characters they
    // are shown as.
    text_field.rich_text = false;
    horizontal_slider = make_style("horizontalslider", "engine/gui/slider", dim, {});
    horizontal_slider.border = {3, 3, 3, 3};
    horizontal_slider.fixed_height = 12;
    horizontal_slider_thumb = make_style("horizontalsliderthumb", "engine/gui/slider_thumb", dim, {});
    horizontal_slider_thumb.active.background.path = "engine/gui/slider_thumb_active";
    horizontal_slider_thumb.fixed_width = 10;
    horizontal_slider_thumb.fixed_height = 12;
    horizontal_scrollbar = make_style("horizontalscrollbar", "engine/gui/scrollbar_h", dim, {});
    horizontal_scrollbar.fixed_height = 15;
    horizontal_scrollbar_thumb =
        make_style("horizontalscrollbarthumb", "engine/gui/scrollbar_thumb_h", dim, {});
    horizontal_scrollbar_thumb.fixed_height = 15;
    vertical_scrollbar = make_style("verticalscrollbar", "engine/gui/scrollbar_v", dim, {});
    vertical_scrollbar.fixed_width = 15;
    vertical_scrollbar_thumb = make_style("verticalscrollbarthumb", "engine/gui/scrollbar_thumb_v", dim, {});
    vertical_scrollbar_thumb.fixed_width = 15;
    scroll_view.name = "scrollview";
}

// Custom styles are searched first, so one named like a built-in style hides it. The pointer leads
// into this skin: changes through it alter the skin, and it must not outlive it. Null when nothing
// matches.
GuiStyle* GuiSkin::find_style(std::string_view name) {
    const std::string key = style_key(name);
    for (GuiStyle& s : custom_styles) {
        if (style_key(s.name) == key) {
            return &s;
        }
    }
    GuiStyle* built_in[] = {&box,
                            &button,
                            &label,
                            &text_field,
                            &horizontal_slider,
                            &horizontal_slider_thumb,
                            &horizontal_scrollbar,
                            &horizontal_scrollbar_thumb,
                            &vertical_scrollbar,
                            &vertical_scrollbar_thumb,
                            &scroll_view};
    for (GuiStyle* s : built_in) {
        if (style_key(s->name) == key) {
            return s;
        }
    }
    return nullptr;
}

// Built on first use and then shared. begin_pass copies it, so a change made to the pass's skin
// does not reach this one.
const GuiSkin& GuiSkin::default_skin() {
    static const GuiSkin skin;
    return skin;
}

// ---- rich text -----------------------------------------------------------------------

std::optional<Color> parse_color_code(std::string_view code) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    if (!code.empty() && code[0] == '#') {
        if (code.size() != 7 && code.size() != 9) {
            return std::nullopt;
        }
        // Alpha starts at 1 and stays there if the code has no fourth pair: "#ff8000" gives 1,
        // about 0.502, 0 and 1.
        float ch[4] = {1, 1, 1, 1};
        // i walks the digit pairs after the '#': 0 reads characters 1 and 2 into channel 0, and 4
        // reads characters 5 and 6 into channel 2. With seven characters, i 6 ends the loop.
        for (std::size_t i = 0; i + 1 < code.size(); i += 2) {
            int hi = hex(code[i + 1]);
            int lo = hex(code[i + 2]);
            if (hi < 0 || lo < 0) {
                return std::nullopt;
            }
            ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color(ch[0], ch[1], ch[2], ch[3]);
    }
    static const std::map<std::string, std::string, std::less<>> names = {
        {"aqua", "#00ffff"},    {"black", "#000000"},    {"blue", "#0000ff"},      {"brown", "#a52a2a"},
        {"cyan", "#00ffff"},    {"darkblue", "#0000a0"}, {"fuchsia", "#ff00ff"},   {"green", "#008000"},
        {"grey", "#808080"},    {"gray", "#808080"},     {"lightblue", "#add8e6"}, {"lime", "#00ff00"},
        {"magenta", "#ff00ff"}, {"maroon", "#800000"},   {"navy", "#000080"},      {"olive", "#808000"},
        {"orange", "#ffa500"},  {"purple", "#800080"},   {"red", "#ff0000"},       {"silver", "#c0c0c0"},
        {"teal", "#008080"},    {"white", "#ffffff"},    {"yellow", "#ffff00"}};
    // Colour names are read as web colours are, in any letter case ("Green", "green").
    std::string lower(code);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto it = names.find(lower);
    // The table holds nothing but '#' codes, so the recursion is one level deep and cannot return
    // to the name lookup.
    return it == names.end() ? std::nullopt : parse_color_code(it->second);
}

// Cuts the text into tokens, pairs the tags, then walks the tokens with a stack of colours.
// "a<color=red>b</color>c" gives "a" without a colour, "b" in red and "c" without a colour.
// Malformed tags and unknown colours remain visible as text.
std::vector<RichTextSpan> parse_rich_text(std::string_view text) {
    struct Token {
        enum class Kind { Text, Open, Close } kind;
        std::string text;
        Color color;
        bool matched = false;
    };
    static constexpr std::string_view kOpen = "<color=";
    static constexpr std::string_view kClose = "</color>";
    std::vector<Token> tokens;
    std::string plain;
    // Must run before a tag is queued, so that the tokens keep the order of the text. The clear
    // matters because a moved-from string has unspecified contents.
    auto flush = [&] {
        if (!plain.empty()) {
            tokens.push_back({Token::Kind::Text, std::move(plain)});
            plain.clear();
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        std::string_view rest = text.substr(i);
        if (rest.starts_with(kClose)) {
            flush();
            tokens.push_back({Token::Kind::Close, std::string(kClose)});
            i += kClose.size();
            continue;
        }
        if (rest.starts_with(kOpen)) {
            std::size_t end = rest.find('>');
            if (end != std::string_view::npos) {
                std::string_view code = rest.substr(kOpen.size(), end - kOpen.size());
                // A '<' inside the code means that the '>' closes a later tag. In
                // "<color=<color=red>" the first "<color=" becomes text character by character,
                // and the scan then finds the good tag.
                auto color = code.find('<') == std::string_view::npos ? parse_color_code(code) : std::nullopt;
                if (color) {
                    flush();
                    tokens.push_back({Token::Kind::Open, std::string(rest.substr(0, end + 1)), *color});
                    i += end + 1;
                    continue;
                }
            }
        }
        plain += text[i];
        ++i;
    }
    flush();

    // Pair tags innermost first; whatever stays unpaired is plain text.
    std::vector<std::size_t> open;
    // In "<color=red>x<color=blue>y</color>" the closing tag takes blue, the latest one open, and
    // "<color=red>" is shown as text.
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == Token::Kind::Open) {
            open.push_back(k);
        } else if (tokens[k].kind == Token::Kind::Close && !open.empty()) {
            tokens[open.back()].matched = tokens[k].matched = true;
            open.pop_back();
        }
    }

    std::vector<RichTextSpan> spans;
    std::vector<Color> colors;
    auto emit = [&](const std::string& s) {
        std::optional<Color> c = colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
        // Merging equal neighbours keeps an unpaired tag from splitting the text around it into
        // several spans.
        if (!spans.empty() && spans.back().color == c) {
            spans.back().text += s;
        } else {
            spans.push_back({s, c});
        }
    };
    for (const Token& t : tokens) {
        if (t.kind == Token::Kind::Text || !t.matched) {
            emit(t.text);
        } else if (t.kind == Token::Kind::Open) {
            colors.push_back(t.color);
        } else {
            // A matched closing tag has its opening tag earlier in the list, so the stack is not
            // empty and its top is that tag's colour.
            colors.pop_back();
        }
    }
    return spans;
}

std::string strip_rich_text(std::string_view text) {
    std::string out;
    for (const RichTextSpan& s : parse_rich_text(text)) {
        out += s.text;
    }
    return out;
}

// ---- text measuring ------------------------------------------------------------------

float TextMetrics::line_width(std::string_view text, const std::string&, int size, FontStyle) const {
    // Gives each code point the same advance whatever the font or style, so sizes can be worked
    // out with no font loaded.
    return static_cast<float>(code_points(text)) * kHeadlessAdvance * static_cast<float>(size);
}

float TextMetrics::line_height(const std::string&, int size, FontStyle) const {
    return kHeadlessLineHeight * static_cast<float>(size);
}

// Splits at newlines, then fills lines word by word. A width of zero or less turns wrapping off,
// which calc_size uses for natural lines. Empty text gives one empty line, and a trailing newline
// adds another.
std::vector<std::string> wrap_text(std::string_view text, float width, const TextMetrics& metrics,
                                   const std::string& font, int size, FontStyle style) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (width <= 0) {
            lines.emplace_back(paragraph);
        } else {
            std::string line;
            bool first = true;
            std::size_t w = 0;
            while (true) {
                // Two spaces in a row yield an empty word, which is joined back with a space, so
                // spacing inside a line survives.
                std::size_t space = paragraph.find(' ', w);
                std::string_view word =
                    paragraph.substr(w, space == paragraph.npos ? paragraph.npos : space - w);
                std::string candidate = first ? std::string(word) : line + " " + std::string(word);
                // With room for five characters, "aa bb cc" becomes "aa bb" and "cc". The first
                // word is taken unmeasured, otherwise one wider than the line would leave an empty
                // line before it; such a word is not split and overhangs.
                if (first || metrics.line_width(candidate, font, size, style) <= width) {
                    line = std::move(candidate);
                } else {
                    lines.push_back(std::move(line));
                    line = std::string(word);
                }
                first = false;
                if (space == paragraph.npos) {
                    break;
                }
                w = space + 1;
            }
            lines.push_back(std::move(line));
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

// ---- the GUI service -----------------------------------------------------------------

Gui::Gui(Engine& engine)
    : engine_(engine),
      input_(engine.service<Input>()),
      platform_(engine.service<Platform>()),
      metrics_(std::make_unique<TextMetrics>()) {
    // Both hooks capture this, so the object must stay alive and in place for as long as the
    // engine can run them.
    engine.add_frame_hook(FramePhase::GuiBegin, [this] { begin_pass(); });
    engine.add_frame_hook(FramePhase::GuiEnd, [this] { end_pass(); });
}

Gui::~Gui() = default;

void Gui::set_text_metrics(std::unique_ptr<TextMetrics> metrics) {
    // Null brings back the headless metric, so metrics_ can be used without a check.
    metrics_ = metrics ? std::move(metrics) : std::make_unique<TextMetrics>();
}

// Widgets and setters call this before touching pass state. The frame number catches a pass that
// an earlier frame left open.
void Gui::ensure_pass() {
    // A GUI made inside a pass, or used outside a frame, starts its pass here.
    if (!in_pass_ || pass_frame_ != engine_.time().frame_count) {
        begin_pass();
    }
}

// Puts the pass state back to its defaults, so that a colour, matrix or clip set in one pass does
// not leak into the next. active_, focus_, last_regions_ and layout_content_ are left alone,
// because they are the memory between passes.
void Gui::begin_pass() {
    in_pass_ = true;
    pass_frame_ = engine_.time().frame_count;
    // Copied anew for the pass, so edits made through skin() last until the next one begins.
    pass_skin_ = GuiSkin::default_skin();
    skin_ = &pass_skin_;
    color_ = Color::white();
    enabled_ = true;
    depth_ = 0;
    matrix_ = Mat3(1.0f);
    rotated_ = false;
    const Vec2 screen = platform_.screen_size();
    // The bottom clip is the whole screen with no offset. end_scroll_view and end_area leave it in
    // place.
    clips_.assign(1, Clip{{0, 0}, Rect(0, 0, screen.x, screen.y)});
    groups_.clear();
    // Starting from the same seed and count is what gives an unchanged call order the same ids as
    // before.
    ids_.assign(1, IdScope{0x5eedull, 0});
    open_scroll_views_ = 0;
    draws_.clear();
    regions_.clear();
    seen_layout_content_.clear();
    active_seen_ = focus_seen_ = focus_pressed_ = press_taken_ = false;

    // Follow one finger from its press to its release; pick the first to begin.
    pointer_pressed_ = pointer_released_ = pointer_cancelled_ = false;
    // If the followed finger is no longer known, another that has just gone down may take its
    // place.
    const Touch* t = finger_ >= 0 ? input_.find_touch(finger_) : nullptr;
    if (!t) {
        finger_ = -1;
        for (const Touch& c : input_.touches()) {
            if (c.phase == TouchPhase::Began) {
                t = &c;
                finger_ = c.finger_id;
                break;
            }
        }
    }
    if (t) {
        // Input measures y up from the bottom, the GUI down from the top: on a screen 600 high,
        // 100 becomes 500.
        pointer_ = {t->position.x, screen.y - t->position.y};
        pointer_known_ = true;
        pointer_pressed_ = t->phase == TouchPhase::Began;
        pointer_released_ = t->phase == TouchPhase::Ended;
        pointer_cancelled_ = t->phase == TouchPhase::Cancelled;
    } else if (input_.mouse_present()) {
        // The mouse supplies a position, enough for hovering; the press and release flags are set
        // from a touch alone.
        const Vec2 m = input_.mouse_position();
        pointer_ = {m.x, screen.y - m.y};
        pointer_known_ = true;
    } else {
        pointer_known_ = false;
    }
}

// Holds are dropped here and not at the release itself, because widgets must still see the release
// during the pass. The draw commands stay for paint_order until the next pass begins.
void Gui::end_pass() {
    if (!in_pass_) {
        return;
    }
    if (!groups_.empty() || open_scroll_views_ > 0) {
        log("gui: a pass ended with layout groups or scroll views still open");
    }
    groups_.clear();
    clips_.resize(1);
    // A group's background is queued without a rectangle and gets one in end_group. If the group
    // was left open or came out without width, there is nothing to paint.
    std::erase_if(draws_, [](const DrawCommand& d) { return d.widget == "group" && d.rect.width <= 0; });
    // A held widget that was not called this pass loses its hold, or the press would stay tied to
    // something no longer shown.
    if (!active_seen_ || pointer_released_ || pointer_cancelled_) {
        active_ = 0;
    }
    // Focus ends when its field was not called, or when a press landed somewhere other than on a
    // text field.
    if (focus_ != 0 && (!focus_seen_ || (pointer_pressed_ && !focus_pressed_))) {
        focus_ = 0;
    }
    if (pointer_released_ || pointer_cancelled_) {
        finger_ = -1;
    }
    // This pass's regions become those that occluded reads in the next. begin_pass clears the
    // swapped-out list before it is filled again.
    last_regions_.swap(regions_);
    layout_content_.swap(seen_layout_content_);
    in_pass_ = false;
}

// ---- pass state ----------------------------------------------------------------------

void Gui::set_depth(int depth) {
    ensure_pass();
    depth_ = depth;
}

void Gui::set_color(Color color) {
    ensure_pass();
    color_ = color;
}

void Gui::set_enabled(bool enabled) {
    ensure_pass();
    enabled_ = enabled;
}

GuiSkin& Gui::skin() {
    ensure_pass();
    return *skin_;
}

// Null returns to the pass's copy of the default skin. A given skin is used through its pointer,
// not copied, so it must live while the pass uses it, and edits through skin() change it for good.
void Gui::set_skin(GuiSkin* skin) {
    ensure_pass();
    skin_ = skin ? skin : &pass_skin_;
}

void Gui::set_matrix(const Mat3& m) {
    ensure_pass();
    matrix_ = m;
    // Set for scaling and shifting too, not just turning. With an identity matrix, drawing and hit
    // tests can skip the matrix work.
    rotated_ = m != Mat3(1.0f);
}

// The pivot is in local coordinates, so the clip offset is added to reach the screen. As y points
// down, positive angles turn clockwise: at 90 degrees a point 10 to the right of the pivot ends up
// 10 below it.
void Gui::rotate_around_pivot(float degrees, Vec2 pivot) {
    ensure_pass();
    const Vec2 p = pivot + clip().offset;
    const float a = degrees * kDeg2Rad;
    Mat3 to(1.0f), back(1.0f), turn(1.0f);
    to[2] = Vec3(p.x, p.y, 1);
    back[2] = Vec3(-p.x, -p.y, 1);
    turn[0] = Vec3(std::cos(a), std::sin(a), 0);
    turn[1] = Vec3(-std::sin(a), std::cos(a), 0);
    // Reads from right to left: the matrix so far, then the pivot to the origin, the turn, and the
    // pivot back.
    set_matrix(to * turn * back * matrix_);
}

// Opens a scope whose seed depends on the outer seed and the key, not on how many widgets came
// before. Rows of a list therefore keep their ids when something is inserted above them. Keys
// under one parent must differ, or their widgets share ids.
void Gui::push_id(std::string_view key) {
    ensure_pass();
    ids_.push_back({mix(ids_.back().seed ^ std::hash<std::string_view>{}(key)), 0});
}

// The address itself is the key, so an object that moves between passes gives its widgets new ids,
// and they lose hold and focus.
void Gui::push_id(const void* key) {
    ensure_pass();
    ids_.push_back({mix(ids_.back().seed ^ reinterpret_cast<std::uintptr_t>(key)), 0});
}

void Gui::pop_id() {
    if (ids_.size() > 1) {
        ids_.pop_back();
    } else {
        log("gui: pop_id without push_id");
    }
}

// The lowest bit is set so that no id is 0, the value with which active_ and focus_ say "none". An
// interactive widget has to call this even when idle, or the ids after it in the scope shift.
std::uint64_t Gui::next_id() {
    IdScope& s = ids_.back();
    return mix(s.seed + 0x1000193ull * ++s.count) | 1;
}

// ---- pointer -------------------------------------------------------------------------

Vec2 Gui::to_local(Vec2 screen) const {
    // Reverses the way to the screen: the matrix is undone first, then the clip offset. The matrix
    // must have an inverse, so a scale of zero will not do.
    Vec2 p = rotated_ ? apply(glm::inverse(matrix_), screen) : screen;
    return p - clip().offset;
}

// The clip is tested in screen coordinates and the rectangle in local ones. Both must hold, so the
// part of a button scrolled out of view does not react.
bool Gui::pointer_inside(Rect local) const {
    return pointer_known_ && clip().clip.contains(pointer_) && normalized(local).contains(to_local(pointer_));
}

// Smaller depth is nearer the front. The last pass's regions are used because a widget in front
// may be called later in this one, so something newly shown begins to block one pass later. Equal
// depths do not block each other.
bool Gui::occluded(Vec2 screen) const {
    for (const Region& r : last_regions_) {
        if (r.depth < depth_ && r.rect.contains(screen)) {
            return true;
        }
    }
    return false;
}

// A press makes the widget active, and the hold lasts until the release even if the pointer leaves
// the rectangle; callers use inside to decide what that means. held is still true in the pass of
// the release, so a slider takes the final position.
Gui::Hold Gui::track(std::uint64_t id, Rect local) {
    Hold h;
    h.inside = pointer_inside(local);
    Rect shown = intersect(to_screen(normalized(local)), clip().clip);
    // A widget clipped away completely leaves no region and so cannot block one behind it.
    if (shown.width > 0 && shown.height > 0) {
        regions_.push_back({shown, depth_});
    }
    if (active_ == id) {
        active_seen_ = true;
        if (!enabled_ || pointer_cancelled_) {
            active_ = 0;  // disabled while held: the press is dropped
            return h;
        }
        h.held = true;
        if (pointer_released_) {
            h.released = true;
            active_ = 0;
        }
        return h;
    }
    // One press goes to one widget: the first in call order that is enabled, under the pointer and
    // not covered.
    if (enabled_ && pointer_pressed_ && !press_taken_ && h.inside && !occluded(pointer_)) {
        active_ = id;
        active_seen_ = true;
        press_taken_ = true;
        h.held = true;
    }
    return h;
}

// ---- drawing -------------------------------------------------------------------------

Color Gui::tint(Color c) const {
    Color t = multiply(c, color_);
    if (!enabled_) {
        // Halves the alpha after the pass colour is applied: with an alpha of 0.8 in set_color,
        // white comes out at 0.4.
        t.a *= 0.5f;
    }
    return t;
}

// Adds what the pass state determines: place, clip, depth and corners. The pointer leads into
// draws_ and may be lost at the next push; null means nothing was queued.
DrawCommand* Gui::push(DrawCommand cmd, Rect local) {
    cmd.rect = to_screen(normalized(local));
    cmd.clip = clip().clip;
    cmd.depth = depth_;
    const Rect& r = cmd.rect;
    cmd.corners = {Vec2{r.x, r.y}, Vec2{r.x_max(), r.y}, Vec2{r.x_max(), r.y_max()}, Vec2{r.x, r.y_max()}};
    // rect keeps the unturned place and the corners the turned one. The clip test is left out here
    // because the unturned place says little about where the picture shows.
    if (rotated_) {
        for (Vec2& c : cmd.corners) {
            c = apply(matrix_, c);
        }
    } else if (!cmd.clip.overlaps(cmd.rect)) {
        return nullptr;  // wholly clipped away
    }
    draws_.push_back(std::move(cmd));
    return &draws_.back();
}

// A negative size asks for a mirrored picture: x 50, width -10 and uv from 0 to 1 become x 40,
// width 10 and uv from 1 back to 0. This must come before push, which straightens the rectangle
// and would lose the mirroring.
void Gui::draw_picture(Rect local, const Texture& texture, Rect uv, const RectOffset& border, Color color,
                       const char* widget) {
    if (local.width < 0) {
        local.x += local.width;
        local.width = -local.width;
        uv.x += uv.width;
        uv.width = -uv.width;
    }
    if (local.height < 0) {
        local.y += local.height;
        local.height = -local.height;
        uv.y += uv.height;
        uv.height = -uv.height;
    }
    DrawCommand c;
    c.kind = DrawKind::Texture;
    c.texture = texture;
    c.uv = uv;
    c.border = border;
    c.color = tint(color);
    c.widget = widget;
    push(std::move(c), local);
}

int Gui::font_size(const GuiStyle& style) const {
    return style.font_size > 0 ? style.font_size : kDefaultFontSize;
}

// A style without a font of its own takes the current skin's. The reference leads into the style
// or the skin.
const std::string& Gui::font(const GuiStyle& style) const {
    return style.font.empty() && skin_ ? skin_->font : style.font;
}

void Gui::draw_text(Rect local, std::string_view text, const GuiStyle& style, Color base, const char* widget,
                    bool rich) {
    if (text.empty()) {
        return;
    }
    DrawCommand c;
    c.kind = DrawKind::Text;
    // Without rich text the whole string is one span with no colour, so tags in it are shown as
    // typed.
    std::vector<RichTextSpan> spans =
        rich ? parse_rich_text(text) : std::vector<RichTextSpan>{{std::string(text), std::nullopt}};
    for (RichTextSpan& s : spans) {
        c.text += s.text;
        // Moves the text away, so it must follow the line that appends it. A tag's colour replaces
        // the base, but the pass colour and the fading of disabled widgets still apply.
        c.runs.push_back({std::move(s.text), tint(s.color.value_or(base))});
    }
    c.color = tint(base);
    c.font = font(style);
    c.font_size = font_size(style);
    c.font_style = style.font_style;
    c.alignment = style.alignment;
    c.word_wrap = style.word_wrap;
    c.widget = widget;
    push(std::move(c), local);
}

// Queues the background, then the image, then the text, so that within one depth the later ones
// lie on top.
void Gui::draw_style(Rect local, const GuiContent& content, const GuiStyle& style, State state,
                     const char* widget) {
    const GuiStyleState* look = &style.normal;
    switch (state) {
        case State::Hover:
            look = &style.hover;
            break;
        case State::Active:
            look = &style.active;
            break;
        case State::Focused:
            look = &style.focused;
            break;
        case State::Normal:
            break;
    }
    // The fallback takes the whole normal look, text colour included: a hover text colour has no
    // effect without a hover background.
    if (look->background.empty()) {
        look = &style.normal;
    }
    if (!look->background.empty()) {
        draw_picture(local, look->background, {0, 0, 1, 1}, style.border, Color::white(), widget);
    }
    const Rect inner = style.padding.remove(local);
    if (!content.image.empty()) {
        draw_picture(inner, content.image, {0, 0, 1, 1}, {}, Color::white(), widget);
    }
    draw_text(inner, content.text, style, look->text_color, widget, style.rich_text);
}

// ---- widgets -------------------------------------------------------------------------

void Gui::draw_texture(Rect rect, const Texture& texture) {
    draw_texture(rect, texture, {0, 0, 1, 1});
}

void Gui::draw_texture(Rect rect, const Texture& texture, Rect uv) {
    ensure_pass();
    draw_picture(rect, texture, uv, {}, Color::white(), "texture");
}

// box, label and draw_texture take no id, so adding or leaving one out does not disturb the ids of
// the widgets after it.
void Gui::box(Rect rect, const GuiContent& content, const GuiStyle* style) {
    ensure_pass();
    draw_style(rect, content, style ? *style : skin_->box, State::Normal, "box");
}

void Gui::label(Rect rect, const GuiContent& content, const GuiStyle* style) {
    ensure_pass();
    draw_style(rect, content, style ? *style : skin_->label, State::Normal, "label");
}

// The click counts on release and needs the pointer still inside, so dragging off before letting
// go cancels it. While held outside, the button looks normal.
bool Gui::button(Rect rect, const GuiContent& content, const GuiStyle* style) {
    ensure_pass();
    const GuiStyle& s = style ? *style : skin_->button;
    const Hold h = track(next_id(), rect);
    const State state = h.held && h.inside ? State::Active : h.inside ? State::Hover : State::Normal;
    draw_style(rect, content, s, state, "button");
    return h.released && h.inside;
}

// Gives the thumb's leading edge as a share of its free travel. With a track of 100, a thumb of
// 10, grab_ 5 and the pointer 50 along, (50 - 5) / 90 is 0.5. grab_ must be set beforehand; a
// thumb that fills the track gives 0.
float Gui::track_fraction(Rect track, float thumb, bool horizontal) const {
    const Vec2 p = to_local(pointer_);
    const float along = horizontal ? p.x - track.x : p.y - track.y;
    const float room = (horizontal ? track.width : track.height) - thumb;
    return room > 0 ? clamp01((along - grab_) / room) : 0;
}

// Draws the bar and changes scroll in place while it is dragged. For a bar of 200, a view of 100
// and content of 400, the thumb is 50 long, its travel 150 and the scroll range 300, so a scroll
// of 100 puts the thumb at 50.
void Gui::draw_scrollbar(std::uint64_t id, Rect bar, bool horizontal, const GuiStyle& style,
                         const GuiStyle& thumb_style, float view, float content, float& scroll) {
    draw_style(bar, {}, style, State::Normal, "scrollbar");
    const float length = horizontal ? bar.width : bar.height;
    float least = horizontal ? thumb_style.fixed_width : thumb_style.fixed_height;
    // Without a size in the style, the thumb is at least as long as the bar is thick, so long
    // content does not shrink it to nothing.
    if (least <= 0) {
        least = horizontal ? bar.height : bar.width;
    }
    const float thumb =
        std::min(length, content > 0 ? std::max(least, length * std::min(1.0f, view / content)) : length);
    const float max_scroll = std::max(0.0f, content - view);
    const Hold h = track(id, bar);
    // Both conditions guard what follows: there must be something to scroll, and the thumb must
    // have room to move.
    if (h.held && max_scroll > 0 && length > thumb) {
        if (pointer_pressed_) {
            // Taken by the thumb: keep that grip; elsewhere: centre the thumb on the pointer.
            const Vec2 p = to_local(pointer_);
            const float along = horizontal ? p.x - bar.x : p.y - bar.y;
            const float at = scroll / max_scroll * (length - thumb);
            // Kept for the rest of the drag, so the thumb does not jump. With a thumb of 50 at 50,
            // a press at 60 gives 10 and a press at 150 gives 25.
            grab_ = along >= at && along < at + thumb ? along - at : thumb * 0.5f;
        }
        scroll = track_fraction(bar, thumb, horizontal) * max_scroll;
    }
    // Worked out again because the drag above may just have changed scroll.
    const float at = max_scroll > 0 ? scroll / max_scroll * (length - thumb) : 0;
    const Rect t =
        horizontal ? Rect{bar.x + at, bar.y, thumb, bar.height} : Rect{bar.x, bar.y + at, bar.width, thumb};
    draw_style(t, {}, thumb_style, h.held ? State::Active : State::Normal, "scrollbar_thumb");
}

// Returns the scroll after clamping and dragging. It is not stored here, so the caller must pass
// the result in again next pass. Until end_scroll_view, positions are in content coordinates.
Vec2 Gui::begin_scroll_view(Rect position, Vec2 scroll, Rect content, bool always_horizontal,
                            bool always_vertical, const GuiStyle* horizontal, const GuiStyle* vertical) {
    ensure_pass();
    const GuiStyle& hs = horizontal ? *horizontal : skin_->horizontal_scrollbar;
    const GuiStyle& vs = vertical ? *vertical : skin_->vertical_scrollbar;
    const float bar_v = std::max(0.0f, vs.fixed_width);
    const float bar_h = std::max(0.0f, hs.fixed_height);
    bool need_v = always_vertical || content.height > position.height;
    bool need_h = always_horizontal || content.width > position.width;
    // A bar on one axis takes room from the other. With a view of 100 by 100, content of 90 by 120
    // and bars of 15, the vertical bar leaves 85 for a width of 90, so the horizontal bar is
    // needed too.
    if (need_h && !need_v) {
        need_v = content.height > position.height - bar_h;
    }
    if (need_v && !need_h) {
        need_h = content.width > position.width - bar_v;
    }
    const float vw = need_v ? bar_v : 0;
    const float hh = need_h ? bar_h : 0;
    const Rect view{position.x, position.y, std::max(0.0f, position.width - vw),
                    std::max(0.0f, position.height - hh)};
    const Vec2 max_scroll{std::max(0.0f, content.width - view.width),
                          std::max(0.0f, content.height - view.height)};
    // A scroll that is infinite or not a number goes back to the start and stays out of the
    // offsets below.
    scroll.x = std::isfinite(scroll.x) ? clamp(scroll.x, 0.0f, max_scroll.x) : 0.0f;
    scroll.y = std::isfinite(scroll.y) ? clamp(scroll.y, 0.0f, max_scroll.y) : 0.0f;

    // Both ids are taken even if no bar shows, so a bar that comes or goes does not shift the ids
    // after it.
    const std::uint64_t id_v = next_id();
    const std::uint64_t id_h = next_id();
    if (vw > 0) {
        draw_scrollbar(id_v, {view.x_max(), view.y, vw, view.height}, false, vs,
                       skin_->vertical_scrollbar_thumb, view.height, content.height, scroll.y);
    }
    if (hh > 0) {
        draw_scrollbar(id_h, {view.x, view.y_max(), view.width, hh}, true, hs,
                       skin_->horizontal_scrollbar_thumb, view.width, content.width, scroll.x);
    }
    // Read by begin_layout_scroll_view, which needs the size left beside the bars.
    last_view_ = view;
    // With the view at 10, content starting at 0 and a scroll of 30, an element at 40 lands at 20
    // in the parent. This and the clip are built before the push, while clip() is still the
    // parent's, so nested views stay inside the outer one.
    const Vec2 offset = clip().offset + Vec2{view.x, view.y} - scroll - Vec2{content.x, content.y};
    clips_.push_back({offset, intersect(clip().clip, to_screen(view))});
    ++open_scroll_views_;
    return scroll;
}

void Gui::end_scroll_view() {
    if (open_scroll_views_ <= 0 || clips_.size() <= 1) {
        log("gui: end_scroll_view without begin_scroll_view");
        return;
    }
    clips_.pop_back();
    --open_scroll_views_;
}

// min may be greater than max: the left end still stands for min, so from 10 to 0 the middle is 5.
// The value is returned and not kept.
float Gui::horizontal_slider(Rect rect, float value, float min, float max, const GuiStyle* slider,
                             const GuiStyle* thumb) {
    ensure_pass();
    const GuiStyle& ss = slider ? *slider : skin_->horizontal_slider;
    const GuiStyle& ts = thumb ? *thumb : skin_->horizontal_slider_thumb;
    const float lo = std::min(min, max);
    const float hi = std::max(min, max);
    const float thumb_width = std::min(rect.width, ts.fixed_width > 0 ? ts.fixed_width : rect.height);
    const Hold h = track(next_id(), rect);
    if (h.held) {
        // Half the thumb as grip centres it on the pointer for the whole drag, unlike a scroll
        // bar, which keeps the point where it was taken.
        grab_ = thumb_width * 0.5f;
        value = min + track_fraction(rect, thumb_width, true) * (max - min);
    }
    // Also covers a value passed in from outside; one that is not finite goes to the lower bound,
    // so the thumb has a place.
    value = std::isfinite(value) ? clamp(value, lo, hi) : lo;
    const float f = max != min ? (value - min) / (max - min) : 0;
    draw_style(rect, {}, ss, State::Normal, "slider");
    const Rect t{rect.x + f * (rect.width - thumb_width), rect.y, thumb_width,
                 ts.fixed_height > 0 ? ts.fixed_height : rect.height};
    draw_style(t, {}, ts, h.held ? State::Active : State::Normal, "slider_thumb");
    return value;
}

// Returns the edited text, which the caller must pass in again next pass. Typing works at the end
// of the text. max_length counts code points, not bytes, and a negative value means no limit.
std::string Gui::text_field(Rect rect, std::string_view text, int max_length, const GuiStyle* style) {
    ensure_pass();
    const GuiStyle& s = style ? *style : skin_->text_field;
    const std::uint64_t id = next_id();
    // Text over the limit is cut even when the field has no focus.
    std::string value =
        max_length >= 0 ? first_code_points(text, static_cast<std::size_t>(max_length)) : std::string(text);
    const Hold h = track(id, rect);
    if (h.held && pointer_pressed_) {
        focus_ = id;
        focus_pressed_ = true;
    }
    if (focus_ == id) {
        focus_seen_ = true;
        // Losing focus this way also skips whatever was typed in this pass.
        if (!enabled_ || input_.key_pressed(Key::Escape)) {
            focus_ = 0;
        } else {
            const std::string& typed = input_.typed_text();
            for (std::size_t i = 0; i < typed.size() && focus_ == id;) {
                // Steps by whole code points, so a letter of several bytes is added or refused as
                // one. The minimum covers a sequence cut off at the end.
                const std::size_t n =
                    std::min(utf8_length(static_cast<unsigned char>(typed[i])), typed.size() - i);
                const unsigned char c = static_cast<unsigned char>(typed[i]);
                if (c == '\b') {
                    pop_code_point(value);
                } else if (c == '\n' || c == '\r') {
                    // Clearing the focus also ends the loop, so input after the line break is
                    // dropped.
                    focus_ = 0;
                } else if (c >= 0x20 && c != 0x7f &&
                           (max_length < 0 || code_points(value) < static_cast<std::size_t>(max_length))) {
                    value.append(typed, i, n);
                }
                i += n;
            }
        }
    }
    // Chosen after the typing, so the field looks unfocused in the same pass in which Enter or
    // Escape arrived.
    const State state = focus_ == id ? State::Focused : State::Normal;
    const GuiStyleState& look =
        state == State::Focused && !s.focused.background.empty() ? s.focused : s.normal;
    if (!look.background.empty()) {
        draw_picture(rect, look.background, {0, 0, 1, 1}, s.border, Color::white(), "text_field");
    }
    draw_text(s.padding.remove(rect), value, s, look.text_color, "text_field", false);
    return value;
}

// ---- layout --------------------------------------------------------------------------

Gui::Group* Gui::group() {
    return groups_.empty() ? nullptr : &groups_.back();
}

Vec2 Gui::element_origin(const Group& g, const RectOffset& margin) const {
    return {g.cursor.x + margin.left, g.cursor.y + margin.top};
}

// Width left for the next element. In a horizontal group the cursor shows what is used: of 300,
// with the cursor 120 along and margins of 4 and 4, 172 remain. In other groups elements lie below
// each other, and each may have the full width.
float Gui::element_width(const Group& g, const RectOffset& margin) const {
    float used = g.kind == Group::Kind::Horizontal ? g.cursor.x - g.origin.x : 0;
    return std::max(0.0f, g.avail_width - used - margin.horizontal());
}

float Gui::element_height(const Group& g, const RectOffset& margin) const {
    float used = g.kind == Group::Kind::Horizontal ? 0 : g.cursor.y - g.origin.y;
    return std::max(0.0f, g.avail_height - used - margin.vertical());
}

// Moves the cursor along the group's axis and widens extent across it to the largest element.
// Margins add up: in a vertical group two elements of 20 and 30 with margins of 4 take 4 + 20 + 4
// + 4 + 30 + 4 = 66.
void Gui::advance(Group& g, Rect placed, const RectOffset& margin) {
    if (g.kind == Group::Kind::Horizontal) {
        g.cursor.x = placed.x_max() + margin.right;
        g.extent.x = g.cursor.x - g.origin.x;
        g.extent.y = std::max(g.extent.y, placed.y_max() + margin.bottom - g.origin.y);
    } else {
        g.cursor.y = placed.y_max() + margin.bottom;
        g.extent.x = std::max(g.extent.x, placed.x_max() + margin.right - g.origin.x);
        g.extent.y = g.cursor.y - g.origin.y;
    }
}

Rect Gui::layout_rect(Vec2 size, const GuiStyle& style, LayoutOptions options) {
    return place(size, style, options, nullptr);
}

// Settles the width before the height, because wrapped text needs its width to know its height. An
// explicit option wins over the style's fixed size, which wins over stretching and then over the
// natural size. Stretching does not apply in a horizontal group, where the first element would
// take all the room.
Rect Gui::place(Vec2 natural, const GuiStyle& style, LayoutOptions options, const GuiContent* wrapped) {
    ensure_pass();
    Group* g = group();
    float w = options.width > 0       ? options.width
              : style.fixed_width > 0 ? style.fixed_width
              : g && g->kind != Group::Kind::Horizontal && options.expand_width.value_or(style.stretch_width)
                  ? element_width(*g, style.margin)
                  : natural.x;
    float h = options.height > 0           ? options.height
              : style.fixed_height > 0     ? style.fixed_height
              : wrapped && style.word_wrap ? calc_height(style, *wrapped, w)
                                           : natural.y;
    // With no group there is no cursor to place by or to move, so the element goes to the local
    // origin.
    if (!g) {
        return {0, 0, w, h};
    }
    const Vec2 o = element_origin(*g, style.margin);
    const Rect r{o.x, o.y, w, h};
    advance(*g, r, style.margin);
    return r;
}

// Starts at the parent's cursor but does not move it: the size is known at end_group, which then
// advances the parent.
void Gui::begin_group(Group::Kind kind, const GuiStyle* style, LayoutOptions options) {
    ensure_pass();
    Group g{kind};
    g.has_style = style != nullptr;
    if (style) {
        g.style = *style;
    }
    g.options = options;
    const RectOffset margin = g.style.margin;
    const RectOffset padding = g.style.padding;
    float w = 0;
    float h = 0;
    if (const Group* parent = group()) {
        g.outer = element_origin(*parent, margin);
        w = element_width(*parent, margin);
        h = element_height(*parent, margin);
    } else {
        // Outside any area the whole screen is the area.
        g.outer = {0, 0};
        w = clip().clip.width;
        h = clip().clip.height;
    }
    if (options.width > 0) {
        w = options.width;
    }
    if (options.height > 0) {
        h = options.height;
    }
    // w and h are outer sizes, so the padding comes off before the children see them. end_group
    // adds it back.
    g.avail_width = std::max(0.0f, w - padding.horizontal());
    g.avail_height = std::max(0.0f, h - padding.vertical());
    g.origin = g.outer + Vec2{static_cast<float>(padding.left), static_cast<float>(padding.top)};
    g.cursor = g.origin;
    if (style && !style->normal.background.empty()) {
        // Drawn behind the group's elements; its rectangle is known at the end.
        DrawCommand c;
        c.texture = style->normal.background;
        c.border = style->border;
        c.color = tint(Color::white());
        c.depth = depth_;
        c.clip = clip().clip;
        c.widget = "group";
        // Stored as an index, since a pointer into draws_ could dangle as the children are queued.
        // Queuing it now puts the background beneath children of the same depth.
        g.placeholder = static_cast<int>(draws_.size());
        draws_.push_back(std::move(c));
    }
    groups_.push_back(std::move(g));
}

// The innermost open group must be of the same kind; otherwise the call is logged and the stack
// stays as it was.
void Gui::end_group(Group::Kind kind) {
    if (groups_.empty() || groups_.back().kind != kind) {
        log(kind == Group::Kind::Vertical ? "gui: end_vertical without begin_vertical"
                                          : "gui: end_horizontal without begin_horizontal");
        return;
    }
    // Taken off the stack first, so that group() below returns the parent.
    Group g = std::move(groups_.back());
    groups_.pop_back();
    const RectOffset& padding = g.style.padding;
    Vec2 size =
        g.extent + Vec2{static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical())};
    Group* parent = group();
    // An explicit width wins. Otherwise the group fills its parent's width unless told not to, but
    // inside a horizontal group it keeps to its content and leaves room for its neighbours.
    if (g.options.width > 0) {
        size.x = g.options.width;
    } else if (parent && parent->kind != Group::Kind::Horizontal && g.options.expand_width.value_or(true)) {
        size.x = g.avail_width + padding.horizontal();
    }
    if (g.options.height > 0) {
        size.y = g.options.height;
    }
    const Rect placed{g.outer.x, g.outer.y, size.x, size.y};
    if (parent) {
        advance(*parent, placed, g.style.margin);
    }
    // The background queued in begin_group gets its place now. It did not go through push, so the
    // corners are worked out here in the same way.
    if (g.placeholder >= 0 && g.placeholder < static_cast<int>(draws_.size())) {
        DrawCommand& c = draws_[g.placeholder];
        c.rect = to_screen(placed);
        const Rect& r = c.rect;
        c.corners = {Vec2{r.x, r.y}, Vec2{r.x_max(), r.y}, Vec2{r.x_max(), r.y_max()}, Vec2{r.x, r.y_max()}};
        if (rotated_) {
            for (Vec2& p : c.corners) {
                p = apply(matrix_, p);
            }
        }
    }
}

// Places a group at a fixed rectangle, given in the coordinates of whatever encloses it. It does
// not advance an outer group's cursor, so it takes no room there.
void Gui::begin_area(Rect rect, const GuiStyle* style) {
    ensure_pass();
    if (style) {
        draw_style(rect, {}, *style, State::Normal, "area");
    }
    Group g{Group::Kind::Area};
    // The number of clips before the push below, to which end_area cuts the stack back.
    g.clips = clips_.size();
    const RectOffset padding = style ? style->padding : RectOffset{};
    // Moves the offset to the area's corner, so positions inside count from 0, 0 and the origin
    // below is just the padding.
    clips_.push_back({clip().offset + Vec2{rect.x, rect.y}, intersect(clip().clip, to_screen(rect))});
    g.origin = {static_cast<float>(padding.left), static_cast<float>(padding.top)};
    g.cursor = g.origin;
    g.avail_width = std::max(0.0f, rect.width - padding.horizontal());
    g.avail_height = std::max(0.0f, rect.height - padding.vertical());
    groups_.push_back(std::move(g));
}

void Gui::end_area() {
    if (groups_.empty() || groups_.back().kind != Group::Kind::Area) {
        log("gui: end_area without begin_area");
        return;
    }
    clips_.resize(std::max<std::size_t>(1, groups_.back().clips));
    groups_.pop_back();
}

void Gui::begin_vertical(const GuiStyle* style, LayoutOptions options) {
    begin_group(Group::Kind::Vertical, style, options);
}
void Gui::end_vertical() {
    end_group(Group::Kind::Vertical);
}
void Gui::begin_horizontal(const GuiStyle* style, LayoutOptions options) {
    begin_group(Group::Kind::Horizontal, style, options);
}
void Gui::end_horizontal() {
    end_group(Group::Kind::Horizontal);
}

void Gui::layout_label(std::string_view text, const GuiStyle* style, LayoutOptions options) {
    ensure_pass();
    const GuiStyle& s = style ? *style : skin_->label;
    const GuiContent content(text);
    // The natural size is measured unwrapped. Passing the content along lets place work out the
    // height again if the label ends up narrower and wraps.
    label(place(calc_size(s, content), s, options, &content), content, &s);
}

bool Gui::layout_button(const GuiContent& content, const GuiStyle* style, LayoutOptions options) {
    ensure_pass();
    const GuiStyle& s = style ? *style : skin_->button;
    return button(place(calc_size(s, content), s, options, &content), content, &s);
}

void Gui::layout_box(const GuiContent& content, const GuiStyle* style, LayoutOptions options) {
    ensure_pass();
    const GuiStyle& s = style ? *style : skin_->box;
    box(place(calc_size(s, content), s, options, &content), content, &s);
}

// A gap along the group's axis with no size across it and no margins. Outside a group it does
// nothing.
void Gui::layout_space(float pixels) {
    ensure_pass();
    if (Group* g = group()) {
        const Rect r = g->kind == Group::Kind::Horizontal ? Rect{g->cursor.x, g->cursor.y, pixels, 0}
                                                          : Rect{g->cursor.x, g->cursor.y, 0, pixels};
        advance(*g, r, {});
    }
}

Vec2 Gui::begin_layout_scroll_view(Vec2 scroll, bool always_horizontal, bool always_vertical,
                                   const GuiStyle* horizontal, const GuiStyle* vertical,
                                   LayoutOptions options) {
    ensure_pass();
    const std::uint64_t id = next_id();
    const RectOffset margin = skin_->scroll_view.margin;
    Rect r{0, 0, clip().clip.width, clip().clip.height};
    if (Group* parent = group()) {
        const Vec2 o = element_origin(*parent, margin);
        r = {o.x, o.y, options.width > 0 ? options.width : element_width(*parent, margin),
             options.height > 0 ? options.height : element_height(*parent, margin)};
        // The parent can move on at once, because the view's size does not depend on its content.
        advance(*parent, r, margin);
    }
    // The content is measured as the group closes, so a pass clamps with the last one's.
    auto known = layout_content_.find(id);
    // Before the first measurement the content is assumed large enough to keep the caller's
    // scroll: a view 200 high with a scroll of 50 gets 250, so clamping does not pull it back to
    // 0.
    const Rect content = known != layout_content_.end() ? Rect{0, 0, known->second.x, known->second.y}
                                                        : Rect{0, 0, r.width + std::max(0.0f, scroll.x),
                                                               r.height + std::max(0.0f, scroll.y)};
    const Vec2 result =
        begin_scroll_view(r, scroll, content, always_horizontal, always_vertical, horizontal, vertical);
    Group g{Group::Kind::Scroll};
    g.id = id;
    // Must be read right after begin_scroll_view, as the next scroll view overwrites last_view_.
    // Children are laid out in the width left beside the bars.
    g.avail_width = last_view_.width;
    g.avail_height = last_view_.height;
    groups_.push_back(std::move(g));
    return result;
}

void Gui::end_layout_scroll_view() {
    if (groups_.empty() || groups_.back().kind != Group::Kind::Scroll) {
        log("gui: end_layout_scroll_view without begin_layout_scroll_view");
        return;
    }
    // Saved before the group is popped; end_pass then swaps the maps, and the next pass finds the
    // size under the same id. A view that is not closed leaves no entry.
    seen_layout_content_[groups_.back().id] = groups_.back().extent;
    groups_.pop_back();
    end_scroll_view();
}

// ---- measuring -----------------------------------------------------------------------

Vec2 Gui::calc_size(const GuiStyle& style, const GuiContent& content) const {
    // Tags take no room on screen, so they are removed before measuring.
    const std::string visible = style.rich_text ? strip_rich_text(content.text) : content.text;
    const int size = font_size(style);
    const std::string& f = font(style);
    float w = 0;
    float h = 0;
    if (!visible.empty()) {
        // Width 0 splits at newlines alone, so the result is the size the text has without
        // wrapping.
        for (const std::string& line : wrap_text(visible, 0, *metrics_, f, size, style.font_style)) {
            w = std::max(w, metrics_->line_width(line, f, size, style.font_style));
            h += metrics_->line_height(f, size, style.font_style);
        }
    }
    // Image and text share the same inner rectangle, so the larger one counts and not the sum.
    w = std::max(w, static_cast<float>(content.image.width));
    h = std::max(h, static_cast<float>(content.image.height));
    Vec2 out{w + style.padding.horizontal(), h + style.padding.vertical()};
    // A fixed size replaces the whole sum, padding included.
    if (style.fixed_width > 0) {
        out.x = style.fixed_width;
    }
    if (style.fixed_height > 0) {
        out.y = style.fixed_height;
    }
    return out;
}

float Gui::calc_height(const GuiStyle& style, const GuiContent& content, float width) const {
    if (style.fixed_height > 0) {
        return style.fixed_height;
    }
    const std::string visible = style.rich_text ? strip_rich_text(content.text) : content.text;
    const int size = font_size(style);
    const std::string& f = font(style);
    float h = 0;
    if (!visible.empty()) {
        // Kept at 1 or more, because wrap_text takes zero as "do not wrap" and the height would
        // come out too small.
        const float inner = std::max(1.0f, width - style.padding.horizontal());
        h = static_cast<float>(wrap_text(visible, inner, *metrics_, f, size, style.font_style).size()) *
            metrics_->line_height(f, size, style.font_style);
    }
    return std::max(h, static_cast<float>(content.image.height)) + style.padding.vertical();
}

// Puts larger depths first, so smaller ones are painted later and end up on top. The stable sort
// keeps the call order within one depth. The pointers lead into draws_ and hold until another
// command is queued or a new pass begins.
std::vector<const DrawCommand*> Gui::paint_order() const {
    std::vector<const DrawCommand*> out;
    out.reserve(draws_.size());
    for (const DrawCommand& d : draws_) {
        out.push_back(&d);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const DrawCommand* a, const DrawCommand* b) { return a->depth > b->depth; });
    return out;
}

}  // namespace engine
