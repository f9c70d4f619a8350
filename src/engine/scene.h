// Scene objects and their components: hierarchy, transforms, lifecycle hooks,
// component lookups, and the registry of component classes by name.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/prefetch.h"
#include "engine/time.h"

namespace engine {

class Engine;
struct TreeBuild;
class GameObject;
class Component;
class FieldReader;
class FieldWriter;

// Defined by the physics and network modules; the hooks only pass them on.
struct Collision;
class Collider;
class StateStream;

/// A component class as the engine knows it: its name, how to make one, how its
/// fields are read and written, and the methods callable by name.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;  ///< empty when not default-constructible
    void (*read_fields)(Component&, FieldReader&) = nullptr;
    void (*write_fields)(const Component&, FieldWriter&) = nullptr;
    MethodTable methods;
    unsigned frame_hooks = 0;  ///< which per-frame hooks the class overrides (FrameHook bits)
    unsigned kinds = 0;        ///< engine families the class belongs to (ComponentKind bits)
    /// The class inside a component (as void*, exactly the class's pointer), or nullptr.
    void* (*from_component)(Component*) = nullptr;
    /// A class pointer (as from_component gives it) back to its component.
    Component* (*to_component)(void*) = nullptr;
    const std::type_info* pointer_type = nullptr;  ///< typeid(T*)
};

/// Families that engine walks over many objects pick out without a dynamic_cast;
/// a class joins by declaring `static constexpr unsigned kComponentKinds`.
enum ComponentKind : unsigned {
    kColliderKind = 1u << 0,
    /// Set by itself for a class that overrides a contact or trigger hook: the
    /// physics world tells only objects that have one.
    kContactHookKind = 1u << 1,
    // What the canvas walks read on every object of the tree, every frame.
    kCanvasKind = 1u << 2,
    kLayoutGroupKind = 1u << 3,
    kImageKind = 1u << 4,
    kTextKind = 1u << 5,
    kButtonKind = 1u << 6,
    kBodyKind = 1u << 7,
    kRendererKind = 1u << 8,
    kLodGroupKind = 1u << 9,
};

/// Per-frame hooks; a component is only visited by the passes its class overrides.
enum FrameHook : unsigned {
    kUpdateHook = 0,
    kLateUpdateHook = 1,
    kFixedUpdateHook = 2,
    kGuiHook = 3,
    kFrameHookCount = 4
};

/// The registry of component classes that scene files may name.
const ComponentType* find_component_type(std::string_view name);
void register_component_type(ComponentType& type, std::string_view name);
/// Every registered name, sorted.
std::vector<std::string> component_type_names();
/// The registered class whose pointer type is `pointer_type` (typeid(T*), which a file
/// that only declares T can still name); nullptr when none is registered.
const ComponentType* find_component_type(const std::type_info& pointer_type);

/// The component holding `p`, a pointer of type `pointer_type` to a registered class;
/// nullptr (with a log line) when that class is not registered.
Component* component_of(void* p, const std::type_info& pointer_type);

/// Whether T is a complete type where this is asked.
template <class T>
concept CompleteType = requires {
    sizeof(T);
};

/// Demangled, namespace-free name of a C++ type ("sc_info").
std::string plain_type_name(const std::type_info& info);

template <class T>
ComponentType& component_type();

/// Local and world placement of a scene object.
class alignas(64) Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    // Writing the value already held moves nothing, so it marks nothing moved:
    // per-frame writes of unchanged placements cost the world's followers nothing.
    void set_local_position(Vec3 p) { put(local_position_, p); }
    void set_local_rotation(Quat q) { put(local_rotation_, glm::normalize(q)); }
    void set_local_scale(Vec3 s) { put(local_scale_, s); }
    /// Local Euler angles in degrees, each in [0, 360).
    Vec3 local_euler_angles() const { return to_euler(local_rotation_); }
    void set_local_euler_angles(Vec3 degrees) { put(local_rotation_, euler(degrees)); }

    Vec3 position() const;
    void set_position(Vec3 world);
    Quat rotation() const;
    void set_rotation(Quat world);
    Vec3 euler_angles() const { return to_euler(rotation()); }
    void set_euler_angles(Vec3 degrees) { set_rotation(euler(degrees)); }
    /// World scale, ignoring any skew from rotated parents.
    Vec3 lossy_scale() const;
    void set_position_and_rotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    Mat4 local_to_world() const;
    Mat4 world_to_local() const;
    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;
    /// Rotates a direction from local to world space (no scale).
    Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
    Vec3 inverse_transform_direction(Vec3 world) const { return inverse(rotation()) * world; }

    enum class Space { Self, World };
    /// Rotates by `degrees` about `axis`, given in the object's own axes or the world's.
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    /// Rotates by Euler angles (z, x, y order).
    void rotate(Vec3 euler_degrees, Space space = Space::Self);
    void translate(Vec3 delta, Space space = Space::Self);
    /// Turns the forward axis toward a world point.
    void look_at(Vec3 world_target, Vec3 up = kUp);

    /// Rises whenever this transform or an ancestor's changes or is reparented, so a
    /// cache of the world placement can tell that it may be out of date.
    std::uint64_t world_stamp() const;

    /// Asks the memory for all a read of the world placement touches: a walk over many
    /// objects far apart then waits for them together rather than one after another.
    void prefetch() const { fetch_lines(this, sizeof(Transform)); }
    /// As prefetch() for the parent's placement, which a read of this one brings up to date first.
    void prefetch_parent() const {
        if (up_) {
            up_->prefetch();
        }
    }
    /// The parent's transform (nullptr for a root): a walk that fetches a chain of
    /// placements ahead of reading it keeps the chain without reading the objects.
    const Transform* parent_transform() const { return up_; }

private:
    friend class GameObject;
    void touch();
    template <class T>
    void put(T& field, const T& value) {
        if (value != field) {
            field = value;
            touch();
        }
    }

    // Brings the kept world placement up to date. Writes cost nothing: a read finds
    // it good at once while no transform anywhere was written since it was last
    // found good, else checks the parents' stamps and redoes only what changed.
    void refresh() const;

    inline static std::atomic<std::uint64_t> clock_{0};
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};
    // What a read that finds the placement good touches shares the first cache line:
    // thousands of soldiers' bodies and bones are read a frame, each far from the last.
    mutable std::uint64_t checked_ = kNever;  // clock_ when last found good
    const Transform* up_ = nullptr;           // the parent's transform
    mutable std::uint64_t world_stamp_ = kNever;  // world stamp it was made at
    std::uint64_t stamp_ = 0;                     // clock_ at the last write
    // The world placement as the walk up the parents gives it, to the bit.
    mutable Vec3 world_position_{0, 0, 0};
    mutable Vec3 world_scale_{1, 1, 1};
    GameObject* owner_;
    mutable Quat world_rotation_ = kIdentity;
    Vec3 local_position_{0, 0, 0};
    Quat local_rotation_ = kIdentity;
    Vec3 local_scale_{1, 1, 1};
    mutable Mat4 world_{1.0f};
};

/// A scene object: name, tag, layer, active flag, parent and ordered children,
/// a transform and its components. Owned by the engine; refer to it by Handle.
class GameObject {
public:
    GameObject(Engine& engine, std::string name, std::uint64_t id);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return *engine_; }
    std::uint64_t id() const { return id_; }
    Handle<GameObject> handle() { return Handle<GameObject>(this, life_); }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    /// Physics and camera layer, 0..31 (values outside are clamped).
    int layer() const { return layer_; }
    void set_layer(int layer);

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    /// Runs the enable/disable hooks of every component whose state changes and
    /// stops the routines of objects that become inactive.
    void set_active(bool active);

    /// Marked by Engine::destroy; the object lives until the end of the frame.
    bool pending_destroy() const { return pending_destroy_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    /// Moves under `parent` (nullptr for a root), keeping the world placement when asked.
    void set_parent(GameObject* parent, bool keep_world = true);
    GameObject& root();
    int child_count() const { return static_cast<int>(children_.size()); }
    /// Child by index, or nullptr outside 0..child_count-1.
    GameObject* child(int index) const;
    /// Direct child by name, or a descendant by path "a/b/c"; nullptr when absent.
    GameObject* find_child(std::string_view name_or_path) const;
    const std::vector<GameObject*>& children() const { return children_; }
    int sibling_index() const;
    bool is_child_of(const GameObject& ancestor) const;
    /// Rises whenever any object anywhere is given another parent, so a walk that found
    /// something among an object's ancestors can tell it may have to look again.
    static std::uint64_t hierarchy_epoch() { return hierarchy_epoch_; }
    /// Path from the root: "Canvas/Panel/Button".
    std::string path() const;

    // Components.
    /// Adds a component; when the object is active its created and enabled hooks
    /// run before this returns, so the caller then fills its fields.
    template <class T>
    T& add_component();
    /// Adds a component of a registered class by name; nullptr for an unknown one.
    Component* add_component(std::string_view type_name);

    template <class T>
    T* get_component() const;
    template <class T>
    std::vector<T*> get_components() const;
    /// This object or the nearest ancestor holding a T.
    template <class T>
    T* get_component_in_parent() const;
    /// This object or a descendant, depth first; inactive descendants only when asked.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Every ComponentKind a component of this object has had (kept after removal),
    /// so walks over many objects skip those without one unread.
    unsigned component_kinds() const { return component_kinds_; }

    /// Calls the named method on every component of this object that has it;
    /// false (and one log line) when none has.
    bool send_message(std::string_view method, std::span<const Value> args = {});

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    friend struct TreeBuild;
    friend class RenderSystem;
    Component& attach(std::unique_ptr<Component> c, const ComponentType& type, bool run_hooks);
    void update_active_in_hierarchy(bool parent_active);
    void note_moved();  // lists the object with the engine's written ones
    void link_parent(GameObject* parent) {
        parent_ = parent;
        transform_.up_ = parent ? &parent->transform_ : nullptr;
    }

    inline static std::uint64_t hierarchy_epoch_ = 0;
    // What the walks over thousands of objects read share the first cache line: the
    // parent link, the drawn frame, the kinds of components, the layer, the switches
    // and the component list.
    GameObject* parent_ = nullptr;
    // The render system's last recorded frame in which a camera drew a renderer on this
    // object or below it, so the animators' per-frame question reads one number.
    std::int64_t drawn_frame_ = -1;
    unsigned component_kinds_ = 0;
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool pending_destroy_ = false;
    bool survives_load_ = false;
    bool wanted_active_ = true;  // active flag an object gets once its tree is built
    bool moved_listed_ = false;  // in the engine's list of written objects
    std::vector<std::unique_ptr<Component>> components_;
    Engine* engine_;
    std::uint64_t id_;
    std::shared_ptr<Lifeline> life_ = std::make_shared<Lifeline>();
    std::vector<GameObject*> children_;
    std::size_t list_index_ = 0;  // place in the engine's object list
    std::size_t moved_slot_ = 0;  // place in the list of written objects
    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_{*this};
};

/// Base of every component. Hooks run on the engine's main thread:
/// on_create (once the component lives on an object active in the hierarchy:
/// inside add_component or instantiate for active objects, at first activation
/// otherwise), on_enable/on_disable, on_start (before its first per-frame step),
/// on_update, on_late_update, on_gui, on_destroy.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    Engine& engine() const { return object_->engine(); }
    const ComponentType& type() const { return *type_; }
    Handle<Component> handle() { return Handle<Component>(this, life_); }

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    /// Enabled, on an object active in the hierarchy, and not destroyed.
    bool active_and_enabled() const { return enabled_ && !destroyed_ && object_->active_in_hierarchy(); }

    template <class T>
    T* get_component() const {
        return object_->get_component<T>();
    }

    // Timed calls by method name, in scaled time.
    /// Calls `method` once after `delay` seconds.
    void invoke(std::string_view method, float delay);
    /// Calls `method` after `delay` seconds and then every `rate` seconds.
    void invoke_repeating(std::string_view method, float delay, float rate);
    void cancel_invoke(std::string_view method);
    void cancel_invoke();
    bool is_invoking(std::string_view method) const;
    bool is_invoking() const;

    // Routines: stopped when the object is deactivated or destroyed.
    /// Starts `routine`; it runs at once up to its first wait. Returns its id.
    std::uint64_t start_routine(Routine routine);
    /// Starts the routine method registered under `method`.
    bool start_routine(std::string_view method);
    void stop_routine(std::uint64_t id);
    void stop_all_routines();
    int routine_count() const;

    /// Calls a registered method of this component by name; false (and one log
    /// line) for an unknown name.
    bool call(std::string_view method, std::span<const Value> args = {});

    // Hooks.
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_start() {}
    virtual void on_update() {}
    virtual void on_late_update() {}
    virtual void on_fixed_update() {}
    virtual void on_gui() {}
    virtual void on_destroy() {}
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_collision_stay(const Collision&) {}
    virtual void on_collision_exit(const Collision&) {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    /// Writes or reads the component's state stream of an online game.
    virtual void on_stream(StateStream&) {}

private:
    friend class GameObject;
    friend class Engine;
    friend struct TreeBuild;
    GameObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::shared_ptr<Lifeline> life_ = std::make_shared<Lifeline>();
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool enable_hook_ran_ = false;  // on_enable ran more recently than on_disable
    bool runs_ = false;             // started, enabled, active and alive: gets per-frame calls
    bool queued_start_ = false;
    std::size_t slots_[kFrameHookCount] = {};  // places in the engine's per-frame lists
};

/// A handle to a component of a known type.
template <class T>
requires(CompleteType<T>&& std::is_base_of_v<Component, T>) Handle<T> handle_of(T* c) {
    return c ? Handle<T>(c, c->handle().lifeline()) : Handle<T>();
}
/// A handle to a component of a class this file only declares, through its registration;
/// empty (with a log line) when the class is not registered.
template <class T>
requires(!CompleteType<T>) Handle<T> handle_of(T* c) {
    Component* base = c ? component_of(c, typeid(T*)) : nullptr;
    return base ? Handle<T>(c, base->handle().lifeline()) : Handle<T>();
}
inline Handle<GameObject> handle_of(GameObject* o) {
    return o ? o->handle() : Handle<GameObject>();
}

// ---- templates ---------------------------------------------------------------

template <class T>
concept HasMethods = requires(Methods<T>& m) {
    T::methods(m);
};

/// Which per-frame hooks T overrides: taking the address of a hook T does not
/// declare names the base's member.
template <class T>
constexpr unsigned frame_hooks_of() {
    using Hook = void (Component::*)();
    unsigned bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::on_update), Hook>)
        bits |= 1u << kUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::on_late_update), Hook>)
        bits |= 1u << kLateUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::on_fixed_update), Hook>)
        bits |= 1u << kFixedUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::on_gui), Hook>)
        bits |= 1u << kGuiHook;
    return bits;
}

/// Whether T overrides any contact or trigger hook (as frame_hooks_of tells).
template <class T>
constexpr bool has_contact_hooks() {
    using Contact = void (Component::*)(const Collision&);
    using Trigger = void (Component::*)(Collider&);
    return !std::is_same_v<decltype(&T::on_collision_enter), Contact> ||
           !std::is_same_v<decltype(&T::on_collision_stay), Contact> ||
           !std::is_same_v<decltype(&T::on_collision_exit), Contact> ||
           !std::is_same_v<decltype(&T::on_trigger_enter), Trigger> ||
           !std::is_same_v<decltype(&T::on_trigger_stay), Trigger> ||
           !std::is_same_v<decltype(&T::on_trigger_exit), Trigger>;
}

template <class T>
ComponentType make_component_type() {
    ComponentType t;
    t.frame_hooks = frame_hooks_of<T>();
    if constexpr (requires { T::kComponentKinds; }) {
        t.kinds = T::kComponentKinds;
    }
    if constexpr (has_contact_hooks<T>()) {
        t.kinds |= kContactHookKind;
    }
    t.name = plain_type_name(typeid(T));
    t.from_component = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
    t.to_component = [](void* p) -> Component* { return static_cast<T*>(p); };
    t.pointer_type = &typeid(T*);
    if constexpr (std::is_default_constructible_v<T>) {
        t.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    if constexpr (HasMethods<T>) {
        Methods<T> m(t.methods);
        T::methods(m);
    }
    return t;
}

template <class T>
ComponentType& component_type() {
    static ComponentType type = make_component_type<T>();
    return type;
}

template <class T>
T& GameObject::add_component() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::unique_ptr<Component>(new T());
    return static_cast<T&>(attach(std::move(c), component_type<T>(), true));
}

template <class T>
T* GameObject::get_component() const {
    // A component of exactly T needs no cast through the class tree.
    const ComponentType* exact = nullptr;
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
        exact = &component_type<T>();
    }
    for (const auto& c : components_) {
        if (c->destroyed_) {
            continue;
        }
        if (exact && c->type_ == exact) {
            return static_cast<T*>(c.get());
        }
        if (auto p = dynamic_cast<T*>(c.get())) {
            return p;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->destroyed_) {
            continue;
        }
        if (auto p = dynamic_cast<T*>(c.get())) {
            out.push_back(p);
        }
    }
    return out;
}

template <class T>
T* GameObject::get_component_in_parent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (auto p = o->get_component<T>()) {
            return p;
        }
    }
    return nullptr;
}

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) {
        return nullptr;
    }
    if (auto p = get_component<T>()) {
        return p;
    }
    for (const GameObject* ch : children_) {
        if (auto p = ch->get_component_in_children<T>(include_inactive)) {
            return p;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components_in_children(bool include_inactive) const {
    std::vector<T*> out;
    if (!include_inactive && !active_in_hierarchy_) {
        return out;
    }
    for (T* p : get_components<T>()) {
        out.push_back(p);
    }
    for (const GameObject* ch : children_) {
        for (T* p : ch->get_components_in_children<T>(include_inactive)) {
            out.push_back(p);
        }
    }
    return out;
}

}  // namespace engine
