// Canvas UI: layout-rectangle arithmetic, pointer events from touches, bound
// events, layout groups and the recorded canvas draws.
#include "engine/canvas.h"

#include <algorithm>
#include <unordered_map>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform_services.h"

namespace engine {

// Lays out canvas trees, turns touches into pointer events and records the images and texts to
// draw. A tree is walked from its root canvas down, parents before children, and an object's Frame
// is computed from its parent's; layout, hit tests and drawing share that walk, so what is hit
// matches what is drawn. CanvasSystem works twice a frame, on touches in the Input phase and on
// draws at GuiEnd, both after a fresh layout pass. Layout groups write into their children's
// RectTransforms, and buttons turn pointer events into state that tints their image.
ENGINE_COMPONENT(Canvas);
ENGINE_COMPONENT(RectTransform);
ENGINE_COMPONENT(Image);
ENGINE_COMPONENT(Text);
ENGINE_COMPONENT(Button);
ENGINE_COMPONENT(PointerEvents);
ENGINE_COMPONENT(VerticalLayoutGroup);
ENGINE_COMPONENT(HorizontalLayoutGroup);
ENGINE_COMPONENT(GridLayoutGroup);

namespace {

/// Placement of one object of a canvas tree.
struct Frame {
    Mat3 to_canvas{1.0f};  // own space (origin at the pivot, y up) to canvas units
    Rect rect;             // the rectangle in its own space
    Vec2 local_position{0, 0};
    float scale = 1;  // screen pixels per canvas unit
};

// The third component 1 makes the matrix's last column act as a translation, so this is for
// points, not directions.
Vec2 apply(const Mat3& m, Vec2 p) {
    Vec3 q = m * Vec3(p.x, p.y, 1.0f);
    return {q.x, q.y};
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Walks over the whole tree every frame: the kind bits spare a cast for every
// object that never held the component.
template <class T>
T* part_of(const GameObject& o, unsigned kind) {
    return (o.component_kinds() & kind) ? o.get_component<T>() : nullptr;
}

bool holds_canvas(const GameObject& o) {
    return part_of<Canvas>(o, kCanvasKind) != nullptr;
}

// Any canvas further up disqualifies this one, even a disabled one, since only the presence of the
// component is tested.
Canvas* root_canvas_of(const GameObject& o) {
    Canvas* c = part_of<Canvas>(o, kCanvasKind);
    if (!c) {
        return nullptr;
    }
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        if (holds_canvas(*p)) {
            return nullptr;  // a nested canvas is laid out as an element
        }
    }
    return c;
}

// A root's own RectTransform plays no part: its rectangle is the screen in canvas units with the
// origin at the bottom-left. Children inherit the scale, and a scale_factor of 0 or less counts as
// 1, which keeps later divisions valid.
Frame root_frame(const Canvas& c) {
    Frame f;
    f.rect = Rect(0, 0, c.size().x, c.size().y);
    f.scale = c.scale_factor > 0 ? c.scale_factor : 1;
    return f;
}

Frame screen_frame(const Engine& e) {
    Frame f;
    const Vec2 s = const_cast<Engine&>(e).service<Platform>().screen_size();
    f.rect = Rect(0, 0, s.x, s.y);
    return f;
}

// `child` is no root canvas: it lies under one, or no canvas holds its branch.
Frame child_frame(const Frame& parent, const GameObject& child) {
    const RectTransform* rt = child.get_component<RectTransform>();
    if (!rt) {
        return parent;  // objects without a rectangle take their parent's
    }
    const Vec2 psize{parent.rect.width, parent.rect.height};
    const Vec2 pmin{parent.rect.x, parent.rect.y};
    // The anchors claim a fraction of the parent and size_delta adds to it. In a parent 400 wide,
    // anchors 0.25 to 0.75 with size_delta 20 give 200 + 20 = 220.
    const Vec2 size = psize * (rt->anchor_max - rt->anchor_min) + rt->size_delta;
    // The reference point lies between the anchors at the pivot's fraction: with those anchors and
    // pivot 0.5 it is 0.5 × 400 = 200 from the parent's left edge. Starting at pmin matters
    // because the parent's rectangle is measured from the parent's pivot, not from its corner.
    const Vec2 anchor = pmin + psize * glm::mix(rt->anchor_min, rt->anchor_max, rt->pivot);
    const Vec2 pos = anchor + rt->anchored_position;

    const Transform& t = child.transform();
    const Quat q = t.local_rotation();
    const Vec3 x = q * kRight;
    const Vec3 y = q * kUp;
    const Vec3 s = t.local_scale();
    Mat3 local(1.0f);
    // The columns are the rotated, scaled x and y axes and then the pivot's position. Only the x
    // and y parts of the axes are kept, so a rotation out of the canvas plane shows up as
    // foreshortening.
    local[0] = Vec3(x.x * s.x, x.y * s.x, 0);
    local[1] = Vec3(y.x * s.y, y.y * s.y, 0);
    local[2] = Vec3(pos.x, pos.y, 1);

    Frame f;
    f.scale = parent.scale;
    f.to_canvas = parent.to_canvas * local;
    // The pivot is the origin of the object's own space, so a width of 220 with pivot 0.5 spans
    // −110 to 110, and rotation and scale turn about the pivot.
    f.rect = Rect(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y);
    f.local_position = pos;
    return f;
}

Frame frame_of(const GameObject& o) {
    // From the outermost canvas of the branch (else the screen) down to `o`.
    std::vector<const GameObject*> chain;
    const Canvas* root = nullptr;
    std::size_t below_root = 0;
    for (const GameObject* p = &o; p; p = p->parent()) {
        chain.push_back(p);
        // No break here: each canvas found higher up replaces the previous one, so the outermost
        // wins, as in root_canvas_of.
        if (const Canvas* c = part_of<Canvas>(*p, kCanvasKind)) {
            root = c;
            below_root = chain.size() - 1;
        }
    }
    // The chain runs from the object up to the top, so counting down from the root's index visits
    // the objects beneath it in parent-to-child order and leaves out the root, whose frame is
    // already made. Without a canvas the topmost object is placed too, against the screen.
    std::size_t i = root ? below_root : chain.size();
    Frame f = root ? root_frame(*root) : screen_frame(o.engine());
    while (i-- > 0) {
        f = child_frame(f, *chain[i]);
    }
    return f;
}

/// Screen pixels (origin bottom-left) of a frame's corners: bottom-left, top-left, top-right, bottom-right.
std::array<Vec2, 4> corners_of(const Frame& f) {
    const Rect& r = f.rect;
    std::array<Vec2, 4> c = {Vec2{r.x, r.y}, Vec2{r.x, r.y_max()}, Vec2{r.x_max(), r.y_max()},
                             Vec2{r.x_max(), r.y}};
    for (Vec2& p : c) {
        // The scale comes last because to_canvas works in canvas units; frame_contains undoes the
        // two steps in the opposite order.
        p = apply(f.to_canvas, p) * f.scale;
    }
    return c;
}

// The upright box around the corners, which for a rotated element is larger than the element
// itself.
Rect bounds(const std::array<Vec2, 4>& c) {
    Vec2 lo = c[0];
    Vec2 hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool frame_contains(const Frame& f, Vec2 screen_point) {
    // Bringing the point into the element's own space lets a rotated or scaled element be tested
    // against its plain rectangle.
    const Vec2 local = apply(glm::inverse(f.to_canvas), screen_point / f.scale);
    return f.rect.contains(local);
}

template <class Fn>
void walk(GameObject& o, const Frame& f, const Fn& fn) {
    if (!o.active_in_hierarchy()) {
        return;
    }
    // The callback runs before any child frame is computed. Layout relies on this: a group moves
    // and resizes its children here, and the frames made below already hold the result, so nested
    // groups settle in a single pass.
    fn(o, f);
    for (GameObject* child : o.children()) {
        if (child->active_in_hierarchy()) {
            walk(*child, child_frame(f, *child), fn);
        }
    }
}

// Handler interfaces are found by dynamic_cast, so any component can take part by deriving from
// one. Disabled components are left out and get no pointer events.
template <class H>
std::vector<H*> handlers_on(GameObject& o) {
    std::vector<H*> out;
    for (const auto& c : o.components()) {
        if (c->active_and_enabled()) {
            if (H* h = dynamic_cast<H*>(c.get())) {
                out.push_back(h);
            }
        }
    }
    return out;
}

// Chains are listed innermost first, so this finds the handler closest to the element hit; objects
// destroyed meanwhile are skipped.
template <class H>
GameObject* first_with(const std::vector<Handle<GameObject>>& chain) {
    for (const auto& h : chain) {
        if (GameObject* o = h.get(); o && !handlers_on<H>(*o).empty()) {
            return o;
        }
    }
    return nullptr;
}

bool takes_pointer(GameObject& o) {
    const Image* im = o.get_component<Image>();
    const Text* tx = o.get_component<Text>();
    return (im && im->raycast_target && im->active_and_enabled()) ||
           (tx && tx->raycast_target && tx->active_and_enabled());
}

bool holds(const std::vector<Handle<GameObject>>& list, const GameObject* o) {
    return std::any_of(list.begin(), list.end(), [o](const Handle<GameObject>& h) { return h.get() == o; });
}

}  // namespace

// ---- sprites, canvases, rectangles ---------------------------------------------------

Sprite Sprite::from_texture(Texture texture, Rect rect, Vec2 pivot_fraction) {
    Sprite s;
    s.texture = std::move(texture);
    s.rect = rect;
    // The pivot is stored in pixels: a fraction of 0.5, 0.5 in a 64 × 32 rectangle becomes 32, 16.
    s.pivot = pivot_fraction * Vec2{rect.width, rect.height};
    return s;
}

Vec2 Canvas::size() const {
    const float k = scale_factor > 0 ? scale_factor : 1;
    return engine().service<Platform>().screen_size() / k;
}

void Canvas::on_create() {
    engine().service<CanvasSystem>().add(*this);
}

void RectTransform::set_offset_min(Vec2 offset) {
    // Moves the lower-left corner and keeps the upper-right one still. With width 100, pivot 0.5
    // and d 10, the width becomes 90 and the pivot moves by 5, so the left edge shifts by 5 + 5 =
    // 10 and the right edge by 5 − 5 = 0.
    const Vec2 d = offset - offset_min();
    size_delta -= d;
    anchored_position += d * (Vec2{1, 1} - pivot);
}

void RectTransform::set_offset_max(Vec2 offset) {
    // The mirror case: the upper-right corner moves by d, and the pivot follows only by its own
    // fraction, which holds the lower-left corner in place.
    const Vec2 d = offset - offset_max();
    size_delta += d;
    anchored_position += d * pivot;
}

Vec2 RectTransform::parent_size() const {
    const GameObject* p = object().parent();
    const Frame f = p ? frame_of(*p) : screen_frame(engine());
    return {f.rect.width, f.rect.height};
}

Vec2 RectTransform::size() const {
    const Rect r = rect();
    return {r.width, r.height};
}

Rect RectTransform::rect() const {
    return frame_of(object()).rect;
}

void RectTransform::set_width(float width) {
    // Solves the size formula of child_frame for size_delta. With anchors 0 to 1 in a parent 400
    // wide, a width of 300 stores −100, so the result still stretches when the parent changes.
    size_delta.x = width - parent_size().x * (anchor_max.x - anchor_min.x);
}

void RectTransform::set_height(float height) {
    size_delta.y = height - parent_size().y * (anchor_max.y - anchor_min.y);
}

Vec2 RectTransform::local_position() const {
    return frame_of(object()).local_position;
}

Canvas* RectTransform::canvas() const {
    // Starts at the object itself and passes over nested canvases, for which root_canvas_of
    // answers nullptr.
    for (const GameObject* o = &object(); o; o = o->parent()) {
        if (Canvas* c = root_canvas_of(*o)) {
            return c;
        }
    }
    return nullptr;
}

std::array<Vec2, 4> RectTransform::screen_corners() const {
    return corners_of(frame_of(object()));
}

Rect RectTransform::screen_rect() const {
    return bounds(screen_corners());
}

Rect RectTransform::gui_rect() const {
    const Rect r = screen_rect();
    const float h = static_cast<float>(engine().service<Platform>().screen_height());
    // GUI space has y down from the top, so the top edge is the height minus y_max: on a screen
    // 600 high, a rectangle from 100 to 150 starts at 450.
    return {r.x, h - r.y_max(), r.width, r.height};
}

bool RectTransform::contains_screen_point(Vec2 point) const {
    return frame_contains(frame_of(object()), point);
}

// ---- events --------------------------------------------------------------------------

bool FieldCodec<EventArgument>::read(const Json& j, EventArgument& a, FieldReader& ctx,
                                     const std::string& where) {
    // The integer test has to stay ahead of is_number, which accepts integers too and would turn
    // them into floats.
    if (j.is_null()) {
        a.value = std::monostate{};
    } else if (j.is_boolean()) {
        a.value = j.get<bool>();
    } else if (j.is_number_integer()) {
        a.value = static_cast<int>(j.get<std::int64_t>());
    } else if (j.is_number()) {
        a.value = j.get<float>();
    } else if (j.is_string()) {
        a.value = j.get<std::string>();
    } else if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number()) {
        a.value = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    } else {
        ctx.report().add(where, "expected null, a boolean, number, string or 3 numbers, got " + json_kind(j));
        return false;
    }
    return true;
}

Json FieldCodec<EventArgument>::write(const EventArgument& a, FieldWriter&) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, Vec3>) {
                return Json::array({v.x, v.y, v.z});
            } else if constexpr (std::is_same_v<T, Quat>) {
                return Json::array({v.x, v.y, v.z, v.w});
            } else if constexpr (std::is_same_v<T, Vec2>) {
                return Json::array({v.x, v.y});
            } else {
                return v;
            }
        },
        a.value);
}

void EventBinding::invoke() const {
    GameObject* o = target.get();
    if (!o) {
        log("canvas event: the binding of \"" + method + "\" has no target");
        return;
    }
    std::vector<Value> args;
    // An empty argument means a call with no arguments, not a call with one empty value.
    if (!std::holds_alternative<std::monostate>(argument.value)) {
        args.push_back(argument.value);
    }
    if (component.empty()) {
        o->send_message(method, args);
        return;
    }
    // Only the first component whose type name matches exactly is called, even when the object
    // holds several of that type.
    for (Component* c : o->get_components<Component>()) {
        if (c->type().name == component) {
            c->call(method, args);
            return;
        }
    }
    log("canvas event: \"" + o->name() + "\" has no component " + component + " for \"" + method + "\"");
}

int CanvasEvent::add_listener(std::function<void()> listener) {
    listeners_.emplace_back(next_id_, std::move(listener));
    // Ids count up and are not handed out again by this event, so a stale id can't remove a later
    // listener.
    return next_id_++;
}

void CanvasEvent::remove_listener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void CanvasEvent::invoke() const {
    // Bindings run before listeners added in code.
    for (const EventBinding& b : bindings) {
        b.invoke();
    }
    // A listener may add or remove listeners; this call runs those present now.
    const auto now = listeners_;
    // Because the copy is what runs, a listener removed by an earlier one is still called this
    // time, and one added now waits for the next invoke.
    for (const auto& l : now) {
        if (l.second) {
            l.second();
        }
    }
}

bool FieldCodec<CanvasEvent>::read(const Json& j, CanvasEvent& e, FieldReader& ctx,
                                   const std::string& where) {
    if (j.is_null()) {
        e.bindings.clear();
        return true;
    }
    if (!j.is_array()) {
        ctx.report().add(where, "expected an array of bindings, got " + json_kind(j));
        return false;
    }
    e.bindings.clear();
    e.bindings.resize(j.size());  // sized first: object references bind into these places later
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        // read_value stands before && ok so that the remaining bindings are still read, and their
        // errors reported, after one has failed. The index in the path, such as [1], tells which
        // binding a message is about.
        ok = ctx.read_value(j[i], e.bindings[i], where + "[" + std::to_string(i) + "]") && ok;
    }
    return ok;
}

Json FieldCodec<CanvasEvent>::write(const CanvasEvent& e, FieldWriter& ctx) {
    Json out = Json::array();
    // Listeners are functions and have no written form; only the bindings are saved.
    for (const EventBinding& b : e.bindings) {
        out.push_back(ctx.write_value(b));
    }
    return out;
}

// ---- buttons -------------------------------------------------------------------------

Image* Button::target() const {
    if (Image* i = target_graphic.get()) {
        return i;
    }
    return get_component<Image>();
}

Color Button::state_color() const {
    // The order decides: disabled beats everything, and pressed needs the pointer to be over the
    // button as well. A finger that slides off while held therefore shows the normal colour, and
    // the pressed one again when it returns.
    const Color c = !interactable       ? colors.disabled_color
                    : held_ && hovered_ ? colors.pressed_color
                    : hovered_          ? colors.highlighted_color
                                        : colors.normal_color;
    return c * colors.color_multiplier;
}

void Button::on_pointer_down(const PointerEvent&) {
    held_ = true;
}
void Button::on_pointer_up(const PointerEvent&) {
    held_ = false;
}
void Button::on_pointer_click(const PointerEvent&) {
    // A button that is not interactable still receives the click and swallows it, so the click
    // doesn't pass to a handler further up.
    if (interactable) {
        on_click.invoke();
    }
}
void Button::on_pointer_enter(const PointerEvent&) {
    hovered_ = true;
}
void Button::on_pointer_exit(const PointerEvent&) {
    hovered_ = false;
}
void Button::on_disable() {
    // A disabled component gets no up or exit events, so without this reset the button would come
    // back still looking held or hovered.
    held_ = hovered_ = false;
}

// ---- layout groups -------------------------------------------------------------------

namespace {
template <class Place>
void arrange_children(GameObject& parent, Place place) {
    int i = 0;
    for (GameObject* child : parent.children()) {
        if (!child->active_in_hierarchy()) {
            continue;
        }
        if (RectTransform* rt = child->get_component<RectTransform>()) {
            // The size must be read before the anchors change, because it depends on them: a
            // stretched child would otherwise lose the part its anchors supply. Once both anchors
            // meet in one point, size_delta alone is the size, which is what put relies on.
            const Vec2 size = rt->size();
            rt->anchor_min = rt->anchor_max = {0, 1};  // from the parent's upper-left corner
            // The index counts only active children with a RectTransform, so hidden ones leave no
            // gap in the layout.
            place(*rt, size, i++);
        }
    }
}

/// Places a rectangle of `size` with its upper-left corner `from_top_left` below
/// and right of the parent's upper-left corner.
void put(RectTransform& rt, Vec2 size, Vec2 from_top_left) {
    rt.size_delta = size;
    // Turns a top-left offset, y down, into the pivot's position, y up. A 100 × 40 rectangle with
    // a centred pivot, placed 10 right and 20 down, gets x 10 + 50 = 60 and y −(20 + 20) = −40.
    rt.anchored_position = {from_top_left.x + rt.pivot.x * size.x,
                            -(from_top_left.y + (1 - rt.pivot.y) * size.y)};
}

}  // namespace

void LayoutGroup::arrange() {
    const Rect r = frame_of(object()).rect;
    arrange(Vec2{r.width, r.height});
}

void VerticalLayoutGroup::arrange(Vec2 area) {
    float y = static_cast<float>(padding.top);
    arrange_children(object(), [&](RectTransform& rt, Vec2 size, int) {
        if (control_child_size) {
            size.x = area.x - padding.horizontal();
        }
        put(rt, size, {static_cast<float>(padding.left), y});
        // With top padding 10, children 30 high and spacing 5, the tops fall at 10, 45 and 80.
        y += size.y + spacing;
    });
}

void HorizontalLayoutGroup::arrange(Vec2 area) {
    float x = static_cast<float>(padding.left);
    arrange_children(object(), [&](RectTransform& rt, Vec2 size, int) {
        if (control_child_size) {
            size.y = area.y - padding.vertical();
        }
        put(rt, size, {x, static_cast<float>(padding.top)});
        x += size.x + spacing;
    });
}

void GridLayoutGroup::arrange(Vec2 area) {
    int cols = columns;
    if (cols <= 0) {
        const float step = cell_size.x + spacing.x;
        // A row of n cells has n − 1 gaps, so one spacing is added to the width before dividing.
        // Cells of 100 with spacing 10 fit three times into 320 (330 / 110 = 3) but only twice
        // into 319.
        cols = step > 0 ? static_cast<int>((area.x - padding.horizontal() + spacing.x) / step) : 1;
    }
    // An area narrower than one cell still gets a column; a count of 0 would make the division and
    // remainder below undefined.
    cols = std::max(1, cols);
    arrange_children(object(), [&](RectTransform& rt, Vec2, int i) {
        // Fills row by row: with three columns, child 4 goes to column 4 % 3 = 1 and row 4 / 3 =
        // 1.
        const Vec2 at{padding.left + (i % cols) * (cell_size.x + spacing.x),
                      padding.top + (i / cols) * (cell_size.y + spacing.y)};
        put(rt, cell_size, at);
    });
}

// ---- the canvas system ---------------------------------------------------------------

CanvasSystem::CanvasSystem(Engine& engine)
    : input_(engine.service<Input>()), platform_(engine.service<Platform>()) {
    engine.add_frame_hook(FramePhase::Input, [this] { process_pointers(); });
    engine.add_frame_hook(FramePhase::GuiEnd, [this] { record_draws(); });
}

void CanvasSystem::add(Canvas& canvas) {
    std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h; });
    canvases_.push_back(handle_of(&canvas));
}

std::vector<Canvas*> CanvasSystem::root_canvases() const {
    std::vector<Canvas*> out;
    for (const Handle<Canvas>& h : canvases_) {
        Canvas* c = h.get();
        if (c && c->active_and_enabled() && root_canvas_of(c->object()) == c) {
            out.push_back(c);
        }
    }
    // Lowest sort_order first, so higher ones are drawn later and lie on top. The stable sort
    // keeps canvases of equal order in the order they were created, which drawing and raycast both
    // depend on.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
    return out;
}

void CanvasSystem::update_layouts() {
    for (Canvas* c : root_canvases()) {
        walk(c->object(), root_frame(*c), [](GameObject& o, const Frame& f) {
            if (!(o.component_kinds() & kLayoutGroupKind)) {
                return;
            }
            for (LayoutGroup* g : o.get_components<LayoutGroup>()) {
                if (g->active_and_enabled()) {
                    // Passing the size the walk already knows spares the climb through the parents
                    // that the argument-free arrange makes.
                    g->arrange({f.rect.width, f.rect.height});
                }
            }
        });
    }
}

GameObject* CanvasSystem::raycast(Vec2 screen_point) {
    GameObject* best = nullptr;  // the last one drawn is on top
    for (Canvas* c : root_canvases()) {
        walk(c->object(), root_frame(*c), [&](GameObject& o, const Frame& f) {
            if (takes_pointer(o) && frame_contains(f, screen_point)) {
                // Later hits overwrite earlier ones, since the walk follows drawing order. An
                // element is tested against its own rectangle only, so a child that sticks out of
                // its parent can still be hit there.
                best = &o;
            }
        });
    }
    return best;
}

void CanvasSystem::process_pointers() {
    // Hit tests need positions that reflect changes made since the last pass.
    update_layouts();
    auto hover = [](Pointer& p, const std::vector<Handle<GameObject>>& now, const PointerEvent& e) {
        // Sends only the differences between the old and new chains: exits go from the inside out,
        // then enters from the outside in. Moving from a button's label to its background inside
        // the same button thus causes no exit on the button.
        for (const auto& h : p.hovered) {
            if (GameObject* o = h.get(); o && !holds(now, o)) {
                for (PointerExitHandler* x : handlers_on<PointerExitHandler>(*o)) {
                    x->on_pointer_exit(e);
                }
            }
        }
        for (auto it = now.rbegin(); it != now.rend(); ++it) {
            if (GameObject* o = it->get(); o && !holds(p.hovered, o)) {
                for (PointerEnterHandler* x : handlers_on<PointerEnterHandler>(*o)) {
                    x->on_pointer_enter(e);
                }
            }
        }
        p.hovered = now;
    };

    std::vector<int> present;
    for (const Touch& t : input_.touches()) {
        present.push_back(t.finger_id);
        auto found = std::find_if(pointers_.begin(), pointers_.end(),
                                  [&](const Pointer& p) { return p.finger_id == t.finger_id; });
        if (found == pointers_.end()) {
            // A finger is followed only from its Began on; a touch first seen in mid-gesture
            // produces no events.
            if (t.phase != TouchPhase::Began) {
                continue;
            }
            pointers_.push_back({t.finger_id, t.position});
            found = pointers_.end() - 1;
        }
        const std::size_t index = static_cast<std::size_t>(found - pointers_.begin());
        Pointer& p = pointers_[index];

        // The element hit and its parents up to the canvas, innermost first.
        std::vector<Handle<GameObject>> chain;
        for (GameObject* o = raycast(t.position); o; o = o->parent()) {
            chain.push_back(o->handle());
            if (root_canvas_of(*o)) {
                break;
            }
        }
        if (t.phase == TouchPhase::Began) {
            p.press_position = t.position;
        }
        const PointerEvent e{t.finger_id, t.position, p.press_position};
        hover(p, chain, e);

        if (t.phase == TouchPhase::Began) {
            GameObject* down = first_with<PointerDownHandler>(chain);
            GameObject* click = first_with<PointerClickHandler>(chain);
            // The press is remembered even when only a click handler exists, so the release has an
            // object to report to. Both targets are kept as handles because they may be destroyed
            // before the finger lifts.
            p.press = handle_of(down ? down : click);
            p.click = handle_of(click);
            if (down) {
                for (PointerDownHandler* h : handlers_on<PointerDownHandler>(*down)) {
                    h->on_pointer_down(e);
                }
            }
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
            // Up goes to the object that was pressed, wherever the finger is now, which lets a
            // button clear its held state after the finger has slid off.
            if (GameObject* o = p.press.get()) {
                for (PointerUpHandler* h : handlers_on<PointerUpHandler>(*o)) {
                    h->on_pointer_up(e);
                }
            }
            GameObject* click = first_with<PointerClickHandler>(chain);
            // A click needs the same click target at press and release; which child was hit may
            // differ. A cancelled touch gets its up event but no click.
            if (t.phase == TouchPhase::Ended && click && click == p.click.get()) {
                for (PointerClickHandler* h : handlers_on<PointerClickHandler>(*click)) {
                    h->on_pointer_click(e);
                }
            }
            hover(p, {}, e);  // the finger is gone: it leaves whatever it was over
            pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    // Forgets fingers missing from this frame's touches, so an id used again must start with a new
    // Began.
    std::erase_if(pointers_, [&](const Pointer& p) {
        return std::find(present.begin(), present.end(), p.finger_id) == present.end();
    });
}

namespace {
// The state colour of every active button's picture in the branch.
void gather_tints(const GameObject& o, std::unordered_map<const Image*, Color>& tints) {
    if (!o.active_in_hierarchy()) {
        return;
    }
    if (o.component_kinds() & kButtonKind) {
        for (Button* b : o.get_components<Button>()) {
            if (b->active_and_enabled()) {
                if (const Image* im = b->target()) {
                    // If several buttons share an image, the last one in tree order sets the tint.
                    tints[im] = b->state_color();
                }
            }
        }
    }
    for (const GameObject* child : o.children()) {
        gather_tints(*child, tints);
    }
}
}  // namespace

void CanvasSystem::record_draws() {
    draws_.clear();
    // Laid out again because sizes, texts or children may have changed since the pass in the Input
    // phase.
    update_layouts();
    const Vec2 screen = platform_.screen_size();
    for (Canvas* c : root_canvases()) {
        std::unordered_map<const Image*, Color> tints;
        // Tints are gathered before the walk because a button may colour an image that is drawn
        // ahead of the button itself.
        gather_tints(c->object(), tints);
        walk(c->object(), root_frame(*c), [&](GameObject& o, const Frame& f) {
            const Image* im = part_of<Image>(o, kImageKind);
            const Text* tx = part_of<Text>(o, kTextKind);
            const bool image = im && im->active_and_enabled();
            const bool text = tx && tx->active_and_enabled() && !tx->text.empty();
            if (!image && !text) {
                return;
            }
            // To GUI pixels: y down from the top; corners top-left, top-right, bottom-right, bottom-left.
            const std::array<Vec2, 4> up = corners_of(f);
            DrawCommand d;
            d.corners = {Vec2{up[1].x, screen.y - up[1].y}, Vec2{up[2].x, screen.y - up[2].y},
                         Vec2{up[3].x, screen.y - up[3].y}, Vec2{up[0].x, screen.y - up[0].y}};
            const Rect b = bounds(up);
            d.rect = {b.x, screen.y - b.y_max(), b.width, b.height};
            d.clip = {0, 0, screen.x, screen.y};
            if (image) {
                DrawCommand pic = d;
                pic.kind = DrawKind::Texture;
                pic.texture = im->sprite.texture;
                const Texture& tex = im->sprite.texture;
                const Rect& sr = im->sprite.rect;
                if (sr.width > 0 && sr.height > 0 && tex.width > 0 && tex.height > 0) {
                    const float tw = static_cast<float>(tex.width);
                    const float th = static_cast<float>(tex.height);
                    // Sprite rectangles count y from the texture's bottom, while v here runs from
                    // the top: in a texture 256 high, a sprite from 0 to 64 starts at (256 − 64) /
                    // 256 = 0.75 and is 0.25 high. Without a valid size the default uv stays.
                    pic.uv = {sr.x / tw, (th - sr.y_max()) / th, sr.width / tw, sr.height / th};
                }
                auto tint = tints.find(im);
                pic.color = tint == tints.end() ? im->color : multiply(im->color, tint->second);
                pic.widget = "canvas_image";
                draws_.push_back(std::move(pic));
            }
            if (text) {
                DrawCommand t = d;
                t.kind = DrawKind::Text;
                std::vector<RichTextSpan> spans = tx->rich_text
                                                      ? parse_rich_text(tx->text)
                                                      : std::vector<RichTextSpan>{{tx->text, std::nullopt}};
                for (RichTextSpan& s : spans) {
                    // The text is appended before the next line moves it out of the span; the runs
                    // joined together equal t.text.
                    t.text += s.text;
                    t.runs.push_back({std::move(s.text), s.color.value_or(tx->color)});
                }
                t.color = tx->color;
                // The length of the transformed y axis is the accumulated vertical scale, whatever
                // the rotation. Size 20 at canvas scale 2 and object scale 1.5 gives 60 pixels,
                // and the result never drops below 1.
                const float vertical = glm::length(Vec2{f.to_canvas[1].x, f.to_canvas[1].y});
                t.font_size = std::max(1, static_cast<int>(std::lround(tx->font_size * f.scale * vertical)));
                t.font = tx->font;
                t.font_style = tx->font_style;
                t.alignment = tx->alignment;
                t.word_wrap = tx->word_wrap;
                t.widget = "canvas_text";
                // Pushed after the image, so text on the same object is drawn over its picture.
                draws_.push_back(std::move(t));
            }
        });
    }
}

}  // namespace engine
