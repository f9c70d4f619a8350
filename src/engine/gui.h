// Immediate-mode GUI: components draw their widgets in on_gui, once per frame,
// and the same call handles the pointer. Drawing is recorded as a list of draw
// commands that the window backend paints (headless: tests read them).
//
// Coordinates are GUI pixels: origin at the top-left corner of the screen, y down.
// Touches arrive with y up, so a touch at (x, y) is tested at (x, H − y).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/math.h"

namespace engine {

class Input;
class Platform;

using Mat3 = glm::mat3;

/// A picture known by its asset path; the backend loads it on first draw.
/// Width and height are its size in pixels when known (0 otherwise).
struct Texture {
    std::string path;
    int width = 0;
    int height = 0;
    bool empty() const { return path.empty(); }
    bool operator==(const Texture&) const = default;
};

/// In data a texture is its path, or {"path": …, "width": …, "height": …}.
template <>
struct FieldCodec<Texture> {
    static bool read(const Json& j, Texture& t, FieldReader& ctx, const std::string& where);
    static Json write(const Texture& t, FieldWriter& ctx);
};

// clang-format off
enum class TextAnchor : int {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
// clang-format on
enum class FontStyle : int { Normal, Bold, Italic, BoldAndItalic };

/// Font size used when a style leaves it at 0.
inline constexpr int kDefaultFontSize = 14;
/// Headless text metric: each code point advances this many font sizes ...
inline constexpr float kHeadlessAdvance = 0.5f;
/// ... and a line is this many font sizes high.
inline constexpr float kHeadlessLineHeight = 1.0f;

/// Insets of a rectangle in whole pixels.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    /// The rectangle grown by the insets.
    Rect add(Rect r) const;
    /// The rectangle shrunk by the insets.
    Rect remove(Rect r) const;
    bool operator==(const RectOffset&) const = default;
    template <class V>
    void fields(V& v) {
        v("left", left)("right", right)("top", top)("bottom", bottom);
    }
};

/// Look of a style in one state. A state without a background draws as normal.
struct GuiStyleState {
    Texture background;
    Color text_color = Color::black();
    template <class V>
    void fields(V& v) {
        v("background", background)("text_color", text_color);
    }
};

/// A style: backgrounds per state, insets, font and text layout. A style is a
/// value: copying one gives an independent style. GuiStyle{} is the empty style;
/// used as a scroll bar it takes no room and draws nothing.
struct GuiStyle {
    std::string name;
    GuiStyleState normal, hover, active, focused;
    RectOffset border;   ///< unstretched edges of the background (nine-slice)
    RectOffset margin;   ///< room kept around the element in layout groups
    RectOffset padding;  ///< room between the edge and the content
    std::string font;    ///< empty: the skin's font
    int font_size = 0;   ///< pixels; 0: kDefaultFontSize
    FontStyle font_style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool word_wrap = false;
    bool rich_text = true;
    float fixed_width = 0;   ///< > 0: the element's width in layouts; a vertical bar's thickness
    float fixed_height = 0;  ///< > 0: the element's height in layouts; a horizontal bar's thickness
    bool stretch_width = true;

    template <class V>
    void fields(V& v) {
        v("name", name)("normal", normal)("hover", hover)("active", active)("focused", focused);
        v("border", border)("margin", margin)("padding", padding)("font", font)("font_size", font_size);
        v("font_style", font_style)("alignment", alignment)("word_wrap", word_wrap)("rich_text", rich_text);
        v("fixed_width", fixed_width)("fixed_height", fixed_height)("stretch_width", stretch_width);
    }
};

/// A set of styles. A default-constructed skin has the default look; data read
/// into it replaces what it names.
struct GuiSkin {
    std::string name;
    std::string font;
    GuiStyle box, button, label, text_field;
    GuiStyle horizontal_slider, horizontal_slider_thumb;
    GuiStyle horizontal_scrollbar, horizontal_scrollbar_thumb;
    GuiStyle vertical_scrollbar, vertical_scrollbar_thumb;
    GuiStyle scroll_view;
    std::vector<GuiStyle> custom_styles;

    GuiSkin();
    /// A style by name, case and underscores ignored: custom styles first, then the
    /// built-in ones ("box", "button", "label", "textfield", "verticalscrollbar" …);
    /// nullptr when none has it.
    GuiStyle* find_style(std::string_view name);
    /// The skin a pass starts with.
    static const GuiSkin& default_skin();

    template <class V>
    void fields(V& v) {
        v("name", name)("font", font)("box", box)("button", button)("label", label)("text_field", text_field);
        v("horizontal_slider", horizontal_slider)("horizontal_slider_thumb", horizontal_slider_thumb);
        v("horizontal_scrollbar", horizontal_scrollbar)("horizontal_scrollbar_thumb",
                                                        horizontal_scrollbar_thumb);
        v("vertical_scrollbar", vertical_scrollbar)("vertical_scrollbar_thumb", vertical_scrollbar_thumb);
        v("scroll_view", scroll_view)("custom_styles", custom_styles);
    }
};

// ---- rich text -------------------------------------------------------------------

/// A stretch of text in one colour; no colour means the style's text colour.
struct RichTextSpan {
    std::string text;
    std::optional<Color> color;
    bool operator==(const RichTextSpan&) const = default;
};

/// Splits rich text into coloured spans. Understood: "<color=#RRGGBB>",
/// "<color=#RRGGBBAA>" and "<color=name>" (web colour names such as red, yellow,
/// grey, in any letter case) closed by "</color>", nested. Any other text between angle brackets,
/// a tag that is never closed and a close without an open tag are text as they stand.
std::vector<RichTextSpan> parse_rich_text(std::string_view text);
/// The visible text: rich text without its colour tags.
std::string strip_rich_text(std::string_view text);
/// A colour code of the tags ("#RRGGBB", "#RRGGBBAA", a colour name); nullopt otherwise.
std::optional<Color> parse_color_code(std::string_view code);

// ---- text measuring --------------------------------------------------------------

/// Measures visible text (no tags). This default is the headless metric: each code
/// point advances kHeadlessAdvance × size and a line is kHeadlessLineHeight × size
/// high, whatever the font. The desktop backend installs one that measures glyphs.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual float line_width(std::string_view text, const std::string& font, int size, FontStyle style) const;
    virtual float line_height(const std::string& font, int size, FontStyle style) const;
};

/// Lines of `text` as drawn: broken at "\n" and, with a width above 0, wrapped
/// at spaces so that no line is wider (a longer single word keeps its own line).
std::vector<std::string> wrap_text(std::string_view text, float width, const TextMetrics& metrics,
                                   const std::string& font, int size, FontStyle style);

// ---- draw list -------------------------------------------------------------------

enum class DrawKind { Texture, Text };

/// A run of text in its final colour.
struct TextRun {
    std::string text;
    Color color;
};

/// One recorded draw. Everything is in screen pixels, origin top-left, y down.
struct DrawCommand {
    DrawKind kind = DrawKind::Texture;
    /// The rectangle the picture or text fills before any rotation; never of negative size.
    Rect rect;
    /// Where the rectangle's top-left, top-right, bottom-right and bottom-left corners land.
    std::array<Vec2, 4> corners{};
    /// Only the part inside this rectangle shows.
    Rect clip;
    /// A smaller depth is drawn over a larger one.
    int depth = 0;
    /// Final tint: GUI colour, state and opacity applied (channels unclamped).
    Color color = Color::white();
    /// Texture draws: the picture (empty: a plain rectangle in `color`), the texture
    /// coordinates at the top-left corner (x, y) and their span to the bottom-right
    /// (width, height; negative mirrors), from the picture's top-left, and the
    /// nine-slice border of a style background.
    Texture texture;
    Rect uv{0, 0, 1, 1};
    RectOffset border;
    /// Text draws: the visible text, its coloured runs and its layout.
    std::string text;
    std::vector<TextRun> runs;
    std::string font;
    int font_size = kDefaultFontSize;
    FontStyle font_style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool word_wrap = false;
    /// What drew it: "texture", "box", "button", "label", "text_field", "slider",
    /// "slider_thumb", "scrollbar", "scrollbar_thumb", "group", "area", "canvas_image", "canvas_text".
    std::string widget;
};

/// Content of a box, label or button: a text, a picture, or both (picture under text).
struct GuiContent {
    std::string text;
    Texture image;
    GuiContent() = default;
    GuiContent(const char* t) : text(t) {}
    GuiContent(std::string t) : text(std::move(t)) {}
    GuiContent(std::string_view t) : text(t) {}
    GuiContent(Texture i) : image(std::move(i)) {}
    GuiContent(std::string t, Texture i) : text(std::move(t)), image(std::move(i)) {}
};

/// Size requests of a layout element; 0 leaves the size to the style and content.
struct LayoutOptions {
    float width = 0;
    float height = 0;
    /// Take the group's full width in a vertical group (default: the style's stretch_width).
    std::optional<bool> expand_width;
};

/// The GUI layer of one engine. State set during a pass (colour, enabled, depth,
/// skin, matrix) holds for the rest of that pass; every pass starts from opaque
/// white, enabled, depth 0, the default skin and no rotation.
class Gui : public Service {
public:
    explicit Gui(Engine& engine);
    ~Gui() override;

    // ---- pass state --------------------------------------------------------------
    int depth() const { return depth_; }
    void set_depth(int depth);
    /// Tint of textures and text. Channels are stored as given, unclamped.
    Color color() const { return color_; }
    void set_color(Color color);
    /// A disabled control takes no input and is drawn at half opacity.
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    /// The current skin; changes to its styles last as long as the skin does
    /// (the default skin is renewed every pass).
    GuiSkin& skin();
    /// Makes `skin` current for the rest of the pass (nullptr: the pass's default).
    /// The skin must outlive the pass.
    void set_skin(GuiSkin* skin);
    /// The GUI matrix, applied to everything drawn and to pointer tests.
    const Mat3& matrix() const { return matrix_; }
    void set_matrix(const Mat3& m);
    /// Rotates what is drawn next by `degrees` (clockwise on screen) about `pivot`
    /// (GUI coordinates of the current area or scroll view). Undo by restoring matrix().
    void rotate_around_pivot(float degrees, Vec2 pivot);
    /// Control ids are counted within the innermost scope; a widget that pushes its
    /// own scope keeps its controls' identity when others appear or vanish before it.
    void push_id(std::string_view key);
    void push_id(const void* key);
    void pop_id();

    // ---- widgets -----------------------------------------------------------------
    /// Stretches a picture into `rect`; a negative width or height mirrors it.
    void draw_texture(Rect rect, const Texture& texture);
    /// The same with explicit texture coordinates (see DrawCommand::uv).
    void draw_texture(Rect rect, const Texture& texture, Rect uv);
    /// The style's background with the content (default style: the skin's box).
    void box(Rect rect, const GuiContent& content = {}, const GuiStyle* style = nullptr);
    /// Text (rich text when the style allows it) in the style (default: the skin's label).
    void label(Rect rect, const GuiContent& content, const GuiStyle* style = nullptr);
    /// True once, in the pass where a tap completes: released inside after a press
    /// that began inside, the GUI enabled at the press and at the release. A button
    /// that sees the GUI disabled while it is held drops the press. Only the first
    /// touch that begins while no other is followed drives the GUI; the mouse is
    /// finger 0. A control under another of smaller depth (last pass) gets no press.
    bool button(Rect rect, const GuiContent& content, const GuiStyle* style = nullptr);
    /// Opens a scroll view showing `content` (coordinates inside the view) through
    /// `position`. Returns the scroll position clamped per axis to
    /// [0, max(0, content − view)], the view being `position` less the shown bars.
    /// A bar shows when forced or when the content does not fit; its thickness is its
    /// style's fixed width (vertical) or height (horizontal), so an empty style hides it.
    /// Null styles take the skin's scroll bars. Close with end_scroll_view().
    Vec2 begin_scroll_view(Rect position, Vec2 scroll, Rect content, bool always_horizontal = false,
                           bool always_vertical = false, const GuiStyle* horizontal = nullptr,
                           const GuiStyle* vertical = nullptr);
    void end_scroll_view();
    /// A slider from `min` to `max` (either order); the result is clamped to the range
    /// and follows the pointer while the slider is held.
    float horizontal_slider(Rect rect, float value, float min, float max, const GuiStyle* slider = nullptr,
                            const GuiStyle* thumb = nullptr);
    /// One line of editable text. A press inside gives it the keyboard; typed
    /// characters are added, "\b" erases, return, escape or a press elsewhere ends the
    /// edit. The result is at most `max_length` code points (negative: no limit).
    std::string text_field(Rect rect, std::string_view text, int max_length = -1,
                           const GuiStyle* style = nullptr);

    // ---- layout ------------------------------------------------------------------
    // Elements of a group are placed one after the other as they are called, with
    // their styles' margins added between them. Vertical groups give elements that
    // stretch their full width; a group with a style draws its background behind
    // what it holds. Layout scroll views take the group's width and the height left
    // in it, and clamp with the content size measured in the previous pass (unknown
    // in the first pass: only negative positions are clamped).
    void begin_area(Rect rect, const GuiStyle* style = nullptr);
    void end_area();
    void begin_vertical(const GuiStyle* style = nullptr, LayoutOptions options = {});
    void end_vertical();
    void begin_horizontal(const GuiStyle* style = nullptr, LayoutOptions options = {});
    void end_horizontal();
    void layout_label(std::string_view text, const GuiStyle* style = nullptr, LayoutOptions options = {});
    bool layout_button(const GuiContent& content, const GuiStyle* style = nullptr,
                       LayoutOptions options = {});
    void layout_box(const GuiContent& content, const GuiStyle* style = nullptr, LayoutOptions options = {});
    void layout_space(float pixels);
    Vec2 begin_layout_scroll_view(Vec2 scroll, bool always_horizontal = false, bool always_vertical = false,
                                  const GuiStyle* horizontal = nullptr, const GuiStyle* vertical = nullptr,
                                  LayoutOptions options = {});
    void end_layout_scroll_view();
    /// Reserves room for an element of `size` in the current group and returns its
    /// rectangle; outside any area the rectangle is (0, 0, size).
    Rect layout_rect(Vec2 size, const GuiStyle& style, LayoutOptions options = {});

    // ---- measuring ---------------------------------------------------------------
    /// Size of the content in the style, padding included, on one line per "\n".
    Vec2 calc_size(const GuiStyle& style, const GuiContent& content) const;
    /// Height of the content wrapped to `width` (padding included).
    float calc_height(const GuiStyle& style, const GuiContent& content, float width) const;
    const TextMetrics& text_metrics() const { return *metrics_; }
    void set_text_metrics(std::unique_ptr<TextMetrics> metrics);

    // ---- for backends and tests --------------------------------------------------
    /// This frame's draws in the order they were made.
    const std::vector<DrawCommand>& draws() const { return draws_; }
    /// The same in painting order: larger depth first, equal depths in call order.
    std::vector<const DrawCommand*> paint_order() const;
    /// A text field has the keyboard (the backend shows the on-screen keyboard).
    bool keyboard_open() const { return focus_ != 0; }
    /// Pointer position the GUI follows, in GUI coordinates.
    Vec2 pointer_position() const { return pointer_; }

private:
    struct Clip {
        Vec2 offset;  // local to screen
        Rect clip;    // screen
    };
    struct Group {
        enum class Kind { Area, Vertical, Horizontal, Scroll } kind;
        Vec2 origin;  // content origin, local coordinates
        Vec2 cursor;
        Vec2 extent{0, 0};
        float avail_width = 0;
        float avail_height = 0;
        Vec2 outer{0, 0};  // top-left of the group's box in its parent
        GuiStyle style;
        bool has_style = false;
        LayoutOptions options;
        int placeholder = -1;
        std::uint64_t id = 0;
        std::size_t clips = 0;  // clip stack size to return to
    };
    struct IdScope {
        std::uint64_t seed;
        std::uint32_t count;
    };
    struct Region {
        Rect rect;
        int depth;
    };
    struct Hold {
        bool held = false;      // the control has the pointer in this pass
        bool released = false;  // ... and it was let go in this pass
        bool inside = false;    // the pointer is over the control
    };
    enum class State { Normal, Hover, Active, Focused };

    void ensure_pass();
    void begin_pass();
    void end_pass();
    std::uint64_t next_id();
    const Clip& clip() const { return clips_.back(); }
    Vec2 to_local(Vec2 screen) const;
    Rect to_screen(Rect local) const {
        return {local.x + clip().offset.x, local.y + clip().offset.y, local.width, local.height};
    }
    bool pointer_inside(Rect local) const;
    bool occluded(Vec2 screen) const;
    Hold track(std::uint64_t id, Rect local);
    Color tint(Color c) const;
    DrawCommand* push(DrawCommand cmd, Rect local);
    void draw_picture(Rect local, const Texture& texture, Rect uv, const RectOffset& border, Color color,
                      const char* widget);
    void draw_text(Rect local, std::string_view text, const GuiStyle& style, Color base, const char* widget,
                   bool rich);
    void draw_style(Rect local, const GuiContent& content, const GuiStyle& style, State state,
                    const char* widget);
    int font_size(const GuiStyle& style) const;
    const std::string& font(const GuiStyle& style) const;
    float track_fraction(Rect track, float thumb, bool horizontal) const;
    void draw_scrollbar(std::uint64_t id, Rect bar, bool horizontal, const GuiStyle& style,
                        const GuiStyle& thumb_style, float view, float content, float& scroll);
    Group* group();
    Vec2 element_origin(const Group& g, const RectOffset& margin) const;
    float element_width(const Group& g, const RectOffset& margin) const;
    float element_height(const Group& g, const RectOffset& margin) const;
    void advance(Group& g, Rect placed, const RectOffset& margin);
    Rect place(Vec2 natural, const GuiStyle& style, LayoutOptions options, const GuiContent* wrapped);
    void begin_group(Group::Kind kind, const GuiStyle* style, LayoutOptions options);
    void end_group(Group::Kind kind);

    Engine& engine_;
    Input& input_;
    Platform& platform_;
    std::unique_ptr<TextMetrics> metrics_;

    bool in_pass_ = false;
    std::int64_t pass_frame_ = -1;
    GuiSkin pass_skin_;
    GuiSkin* skin_ = nullptr;
    Color color_ = Color::white();
    bool enabled_ = true;
    int depth_ = 0;
    Mat3 matrix_{1.0f};
    bool rotated_ = false;
    std::vector<Clip> clips_;
    std::vector<Group> groups_;
    std::vector<IdScope> ids_;
    int open_scroll_views_ = 0;
    Rect last_view_;  // view of the scroll view opened last
    std::vector<DrawCommand> draws_;
    std::vector<Region> regions_, last_regions_;

    // The pointer the GUI follows: one finger from its press to its release.
    int finger_ = -1;
    Vec2 pointer_{-1, -1};
    bool pointer_known_ = false;
    bool pointer_pressed_ = false;
    bool pointer_released_ = false;
    bool pointer_cancelled_ = false;
    bool press_taken_ = false;
    std::uint64_t active_ = 0;
    bool active_seen_ = false;
    float grab_ = 0;  // where in the thumb a dragged scroll bar was taken

    std::uint64_t focus_ = 0;
    bool focus_seen_ = false;
    bool focus_pressed_ = false;

    std::map<std::uint64_t, Vec2> layout_content_, seen_layout_content_;
};

}  // namespace engine
