// Retained canvas UI: layout rectangles on scene objects under a Canvas, with
// images, texts, buttons, pointer events and layout groups. The canvas system
// turns touches into pointer events at the start of each frame and records the
// canvas's draws (same draw commands as the GUI) after the GUI pass.
//
// Canvas coordinates are canvas units with the origin at the bottom-left corner
// and y up; a unit is scale_factor screen pixels.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/math.h"

namespace engine {

class Input;
class Platform;

/// A picture cut from a texture: `rect` in texture pixels from the bottom-left
/// (empty: the whole texture) and the pivot in pixels from that rectangle's
/// lower-left corner.
struct Sprite {
    Texture texture;
    Rect rect;
    Vec2 pivot{0, 0};
    bool empty() const { return texture.empty(); }
    /// A sprite over `rect` of `texture`, its pivot given as a fraction of `rect`.
    static Sprite from_texture(Texture texture, Rect rect, Vec2 pivot_fraction = {0, 0});
    template <class V>
    void fields(V& v) {
        v("texture", texture)("rect", rect)("pivot", pivot);
    }
};

/// Root of a canvas tree: covers the screen.
class Canvas : public Component {
public:
    static constexpr unsigned kComponentKinds = kCanvasKind;
    int sort_order = 0;      ///< canvases with a larger order are drawn over and hit first
    float scale_factor = 1;  ///< screen pixels per canvas unit

    /// The canvas's size in canvas units (the screen size ÷ scale factor).
    Vec2 size() const;
    void on_create() override;

    template <class V>
    void fields(V& v) {
        v("sort_order", sort_order)("scale_factor", scale_factor);
    }
};

/// A layout rectangle placed relative to its parent's rectangle. The anchors are
/// fractions of the parent (y up from the bottom); the anchored position is the
/// pivot's offset from the anchor point; the size is the anchors' span plus the
/// size delta. Local scale and the z rotation come from the object's transform.
/// On a root Canvas's object the rectangle is the whole canvas.
class RectTransform : public Component {
public:
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 anchored_position{0, 0};
    Vec2 size_delta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    /// The lower-left corner's offset from the lower-left anchor.
    Vec2 offset_min() const { return anchored_position - size_delta * pivot; }
    /// The upper-right corner's offset from the upper-right anchor.
    Vec2 offset_max() const { return anchored_position + size_delta * (Vec2{1, 1} - pivot); }
    /// Moves the lower-left corner, keeping the upper-right one.
    void set_offset_min(Vec2 offset);
    /// Moves the upper-right corner, keeping the lower-left one.
    void set_offset_max(Vec2 offset);

    /// Size of the parent's rectangle (the canvas, or the screen outside any canvas).
    Vec2 parent_size() const;
    /// Size of this rectangle in canvas units.
    Vec2 size() const;
    /// The rectangle in its own space, origin at the pivot.
    Rect rect() const;
    /// Changes the size delta so the rectangle is `width` (or `height`) wide with
    /// the present anchors; the pivot stays where it is.
    void set_width(float width);
    void set_height(float height);
    /// The pivot's position relative to the parent's pivot, in canvas units.
    Vec2 local_position() const;

    /// The canvas this rectangle is drawn on, or nullptr.
    Canvas* canvas() const;
    /// Screen pixels (origin bottom-left) of the corners: bottom-left, top-left,
    /// top-right, bottom-right.
    std::array<Vec2, 4> screen_corners() const;
    /// Bounds of the corners in screen pixels, origin bottom-left.
    Rect screen_rect() const;
    /// The same bounds in GUI pixels, origin top-left.
    Rect gui_rect() const;
    /// True when a screen point (pixels, origin bottom-left) lies inside.
    bool contains_screen_point(Vec2 point) const;

    template <class V>
    void fields(V& v) {
        v("anchor_min", anchor_min)("anchor_max", anchor_max)("anchored_position", anchored_position);
        v("size_delta", size_delta)("pivot", pivot);
    }
};

/// A picture stretched over its rectangle (no sprite: a plain rectangle in the colour).
class Image : public Component {
public:
    static constexpr unsigned kComponentKinds = kImageKind;
    Sprite sprite;
    Color color = Color::white();
    bool raycast_target = true;  ///< takes pointer events

    template <class V>
    void fields(V& v) {
        v("sprite", sprite)("color", color)("raycast_target", raycast_target);
    }
};

/// A text in its rectangle. The string is kept as given; colour tags are
/// applied when drawn (with rich_text).
class Text : public Component {
public:
    static constexpr unsigned kComponentKinds = kTextKind;
    std::string text;
    Color color{0.196f, 0.196f, 0.196f, 1};
    std::string font;
    int font_size = kDefaultFontSize;  ///< canvas units
    FontStyle font_style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool rich_text = true;
    bool word_wrap = true;
    bool raycast_target = true;

    template <class V>
    void fields(V& v) {
        v("text", text)("color", color)("font", font)("font_size", font_size)("font_style", font_style);
        v("alignment", alignment)("rich_text", rich_text)("word_wrap", word_wrap)("raycast_target",
                                                                                  raycast_target);
    }
};

// ---- pointer events ----------------------------------------------------------------

/// A pointer is a touch (the mouse is finger 0); positions are screen pixels,
/// origin bottom-left.
struct PointerEvent {
    int finger_id = 0;
    Vec2 position{0, 0};
    Vec2 press_position{0, 0};
};

// A component implements the handlers it wants. An event goes to the nearest
// object, from the one hit up through its parents, that has an enabled handler of
// that kind, and to every such handler on that object.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void on_pointer_down(const PointerEvent& e) = 0;
};
/// Receives the release of a pointer that went down on the object.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void on_pointer_up(const PointerEvent& e) = 0;
};
/// Released over the same object that the press began on.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void on_pointer_click(const PointerEvent& e) = 0;
};
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void on_pointer_enter(const PointerEvent& e) = 0;
};
/// The pointer left the object, or the touch over it ended.
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void on_pointer_exit(const PointerEvent& e) = 0;
};

/// Optional argument of a bound call: null, a boolean, integer, number, string or 3 numbers.
struct EventArgument {
    Value value;
};
template <>
struct FieldCodec<EventArgument> {
    static bool read(const Json& j, EventArgument& a, FieldReader& ctx, const std::string& where);
    static Json write(const EventArgument& a, FieldWriter& ctx);
};

/// A call that scene data binds: `method` of the component named `component` on
/// `target` (every component that has it when `component` is empty), by name.
struct EventBinding {
    Handle<GameObject> target;
    std::string component;
    std::string method;
    EventArgument argument;

    void invoke() const;
    template <class V>
    void fields(V& v) {
        v("target", target)("component", component)("method", method)("argument", argument);
    }
};

/// An event: scene-bound calls (in data: an array of bindings), then listeners
/// added at run time, in the order they were added.
class CanvasEvent {
public:
    std::vector<EventBinding> bindings;

    /// Adds a listener; returns its id for remove_listener.
    int add_listener(std::function<void()> listener);
    void remove_listener(int id);
    void remove_all_listeners() { listeners_.clear(); }
    int listener_count() const { return static_cast<int>(listeners_.size()); }
    void invoke() const;

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int next_id_ = 1;
};
template <>
struct FieldCodec<CanvasEvent> {
    static bool read(const Json& j, CanvasEvent& e, FieldReader& ctx, const std::string& where);
    static Json write(const CanvasEvent& e, FieldWriter& ctx);
};

/// Tints of a button's picture per state.
struct ColorBlock {
    Color normal_color = Color::white();
    Color highlighted_color{0.96f, 0.96f, 0.96f, 1};
    Color pressed_color{0.78f, 0.78f, 0.78f, 1};
    Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};
    float color_multiplier = 1;
    template <class V>
    void fields(V& v) {
        v("normal_color", normal_color)("highlighted_color", highlighted_color)("pressed_color",
                                                                                pressed_color);
        v("disabled_color", disabled_color)("color_multiplier", color_multiplier);
    }
};

/// A clickable element: raises on_click when a tap that began on it ends on it
/// while it is interactable; tints its target picture (default: the Image on its
/// own object) by state.
class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler,
               public PointerEnterHandler,
               public PointerExitHandler {
public:
    static constexpr unsigned kComponentKinds = kButtonKind;
    bool interactable = true;
    ColorBlock colors;
    Handle<Image> target_graphic;
    CanvasEvent on_click;

    /// The picture's tint for the present state.
    Color state_color() const;
    Image* target() const;

    void on_pointer_down(const PointerEvent& e) override;
    void on_pointer_up(const PointerEvent& e) override;
    void on_pointer_click(const PointerEvent& e) override;
    void on_pointer_enter(const PointerEvent& e) override;
    void on_pointer_exit(const PointerEvent& e) override;
    void on_disable() override;

    template <class V>
    void fields(V& v) {
        v("interactable", interactable)("colors", colors)("target_graphic", target_graphic)("on_click",
                                                                                            on_click);
    }

private:
    bool held_ = false;
    bool hovered_ = false;
};

/// Pointer events bound in scene data.
class PointerEvents : public Component,
                      public PointerDownHandler,
                      public PointerUpHandler,
                      public PointerClickHandler,
                      public PointerEnterHandler,
                      public PointerExitHandler {
public:
    CanvasEvent on_down, on_up, on_click, on_enter, on_exit;

    void on_pointer_down(const PointerEvent&) override { on_down.invoke(); }
    void on_pointer_up(const PointerEvent&) override { on_up.invoke(); }
    void on_pointer_click(const PointerEvent&) override { on_click.invoke(); }
    void on_pointer_enter(const PointerEvent&) override { on_enter.invoke(); }
    void on_pointer_exit(const PointerEvent&) override { on_exit.invoke(); }

    template <class V>
    void fields(V& v) {
        v("on_down", on_down)("on_up", on_up)("on_click", on_click)("on_enter", on_enter)("on_exit", on_exit);
    }
};

// ---- layout parents ----------------------------------------------------------------

/// Arranges the active children with a RectTransform, from the upper-left corner
/// inside the padding, before pointer events and before drawing. Visual only.
class LayoutGroup : public Component {
public:
    static constexpr unsigned kComponentKinds = kLayoutGroupKind;
    RectOffset padding;
    /// Stretch children across the group (vertical: width; horizontal: height).
    bool control_child_size = false;
    /// Places the children of this object.
    void arrange();
    /// The same when the group's own size (canvas units) is already known.
    virtual void arrange(Vec2 area) = 0;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    using LayoutGroup::arrange;
    void arrange(Vec2 area) override;
    template <class V>
    void fields(V& v) {
        v("padding", padding)("spacing", spacing)("control_child_size", control_child_size);
    }
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    using LayoutGroup::arrange;
    void arrange(Vec2 area) override;
    template <class V>
    void fields(V& v) {
        v("padding", padding)("spacing", spacing)("control_child_size", control_child_size);
    }
};

/// Cells of `cell_size` row by row; `columns` 0 fits as many as the width allows.
class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cell_size{100, 100};
    Vec2 spacing{0, 0};
    int columns = 0;
    using LayoutGroup::arrange;
    void arrange(Vec2 area) override;
    template <class V>
    void fields(V& v) {
        v("padding", padding)("cell_size", cell_size)("spacing", spacing)("columns", columns);
    }
};

// ---- the canvas system -------------------------------------------------------------

class CanvasSystem : public Service {
public:
    explicit CanvasSystem(Engine& engine);

    /// This frame's canvas draws in painting order (canvases by sort order, each tree
    /// parent before children, siblings in order).
    const std::vector<DrawCommand>& draws() const { return draws_; }
    /// The topmost active picture or text taking pointer events at a screen point
    /// (pixels, origin bottom-left), or nullptr.
    GameObject* raycast(Vec2 screen_point);
    /// Runs every active layout group, parents before children.
    void update_layouts();
    /// Called by each Canvas as it is created.
    void add(Canvas& canvas);

private:
    struct Pointer {
        int finger_id;
        Vec2 press_position;
        Handle<GameObject> press;  // receives the up
        Handle<GameObject> click;  // receives the click when released over it
        std::vector<Handle<GameObject>> hovered;
    };

    std::vector<Canvas*> root_canvases() const;
    void process_pointers();
    void record_draws();

    Input& input_;
    Platform& platform_;
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Pointer> pointers_;
    std::vector<DrawCommand> draws_;
};

}  // namespace engine
