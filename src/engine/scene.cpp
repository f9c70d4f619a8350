// Scene objects, transforms, components and the component registry.
#include "engine/scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <typeindex>

#include "engine/component_lists.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

// ---- registry ----------------------------------------------------------------------

namespace {
// Building the map on first call lets a registration that runs during static initialisation find
// it ready, whatever order the source files initialise in. The map holds plain pointers, so a
// registered type must outlive every lookup. std::less<> lets a string_view be looked up without
// making a std::string.
std::map<std::string, ComponentType*, std::less<>>& registry() {
    static std::map<std::string, ComponentType*, std::less<>> types;
    return types;
}
}  // namespace

const ComponentType* find_component_type(std::string_view name) {
    auto& r = registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

static std::map<std::type_index, ComponentType*>& pointer_registry() {
    static std::map<std::type_index, ComponentType*> types;
    return types;
}

// The given name replaces type.name, so logs and lookups agree on it. Registering another type
// under a taken name replaces the entry in the name map, while the pointer map, keyed by class,
// still finds both.
void register_component_type(ComponentType& type, std::string_view name) {
    type.name = std::string(name);
    registry()[type.name] = &type;
    if (type.pointer_type) {
        pointer_registry()[std::type_index(*type.pointer_type)] = &type;
    }
}

const ComponentType* find_component_type(const std::type_info& pointer_type) {
    auto& r = pointer_registry();
    auto it = r.find(std::type_index(pointer_type));
    return it == r.end() ? nullptr : it->second;
}

// p must have been made from exactly the pointer type named, because to_component casts it back
// from void* with no check of its own; a base or derived pointer could give a wrong address.
Component* component_of(void* p, const std::type_info& pointer_type) {
    const ComponentType* type = find_component_type(pointer_type);
    if (!type) {
        log("handle_of: " + plain_type_name(pointer_type) + " is no registered component class");
        return nullptr;
    }
    return type->to_component(p);
}

std::vector<std::string> component_type_names() {
    std::vector<std::string> names;
    for (const auto& [name, type] : registry()) {
        names.push_back(name);
    }
    return names;
}

std::string plain_type_name(const std::type_info& info) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : info.name();
    // The demangler returns a malloc'd buffer, so it is freed here, after name has copied it. On
    // failure the pointer is null and free does nothing.
    std::free(demangled);
    // Drop namespaces but keep template arguments intact.
    std::size_t angle = name.find('<');
    // The search for "::" ends at the first '<'. For "engine::Box<game::Item>" the '<' is at 11,
    // the cut at 6, and the result is "Box<game::Item>"; an unlimited search would cut inside the
    // argument and leave "Item>".
    std::size_t cut = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

// ---- transform ---------------------------------------------------------------------

namespace {

// translate(p) * mat4_cast(q) * scale(s) as those products come out: every other term
// of them is a product with 0 or 1.
Mat4 Compose(Vec3 p, Quat q, Vec3 s) {
    // Scaling the columns of the rotation equals multiplying by the scale matrix on the right, so
    // scale applies in the object's own axes before rotation. With s = (2, 1, 1) only the first
    // column doubles.
    Mat4 m = glm::mat4_cast(q);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(p, 1.0f);
    return m;
}

}  // namespace

void Transform::refresh() const {
    const std::uint64_t now = clock_.load(std::memory_order_relaxed);
    // An unchanged clock means that no transform was touched since the last check, so the
    // ancestors need no visit.
    if (checked_ == now) {
        return;
    }
    const Transform* up = up_;
    std::uint64_t stamp = stamp_;
    if (up) {
        // The parent must be current before its world_stamp_ is read. The larger stamp wins: an
        // own stamp of 5 under a parent at 7 gives 7, so a placement made at 5 is redone.
        up->refresh();
        stamp = std::max(stamp, up->world_stamp_);
    }
    if (stamp != world_stamp_) {
        if (up) {
            // The position goes through the parent's full matrix, skew included, while rotation
            // and scale are combined separately and so carry no skew.
            world_position_ = Vec3(up->local_to_world() * Vec4(local_position_, 1.0f));
            world_rotation_ = glm::normalize(up->world_rotation_ * local_rotation_);
            world_scale_ = up->world_scale_ * local_scale_;
        } else {
            world_position_ = local_position_;
            world_rotation_ = local_rotation_;
            world_scale_ = local_scale_;
        }
        // Most reads want the position or rotation alone (a body's sync, a soldier's
        // ray): the matrix is built when first asked for. An affine matrix ends in 1,
        // so a 0 there says it is not built yet.
        world_[3][3] = 0;
        world_stamp_ = stamp;
    }
    // This stores the clock as read on entry, not a fresh reading, so a write that lands during
    // the refresh still makes the next read check again.
    checked_ = now;
}

Mat4 Transform::local_to_world() const {
    refresh();
    if (world_[3][3] == 0) {
        const Mat4 local = Compose(local_position_, local_rotation_, local_scale_);
        // The recursion builds and keeps each ancestor's matrix too, so siblings read afterwards
        // reuse the parent's.
        world_ = up_ ? up_->local_to_world() * local : local;
    }
    return world_;
}

Mat4 Transform::world_to_local() const {
    return glm::inverse(local_to_world());
}

Vec3 Transform::position() const {
    refresh();
    return world_position_;
}

void Transform::set_position(Vec3 world) {
    GameObject* parent = owner_->parent();
    // Only the parent's placement enters the conversion to local space, so the object's own
    // rotation and scale do not matter here. If the local result equals the held one, put() marks
    // nothing moved.
    set_local_position(parent ? parent->transform().inverse_transform_point(world) : world);
}

Quat Transform::rotation() const {
    refresh();
    return world_rotation_;
}

void Transform::set_rotation(Quat world) {
    GameObject* parent = owner_->parent();
    // World rotation is parent * local, so the local one is inverse(parent) * world. Normalizing
    // keeps rounding errors from building up over repeated writes.
    put(local_rotation_, glm::normalize(parent ? inverse(parent->transform().rotation()) * world : world));
}

void Transform::set_position_and_rotation(Vec3 p, Quat q) {
    set_position(p);
    set_rotation(q);
}

Vec3 Transform::lossy_scale() const {
    refresh();
    return world_scale_;
}

Vec3 Transform::transform_point(Vec3 local) const {
    return Vec3(local_to_world() * Vec4(local, 1.0f));
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    return Vec3(world_to_local() * Vec4(world, 1.0f));
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    Quat q = angle_axis(degrees, axis);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the World branch multiplies
        // on the left for the world's. This write bypasses put(), so touch() has to follow it or
        // cached world placements would stay stale.
        local_rotation_ = glm::normalize(local_rotation_ * q);
        touch();
    } else {
        set_rotation(q * rotation());
    }
}

void Transform::rotate(Vec3 euler_degrees, Space space) {
    Quat q = euler(euler_degrees);
    if (space == Space::Self) {
        local_rotation_ = glm::normalize(local_rotation_ * q);
        touch();
    } else {
        set_rotation(q * rotation());
    }
}

void Transform::translate(Vec3 delta, Space space) {
    if (space == Space::Self) {
        // The delta is turned by the world rotation but not scaled, so a length of 1 moves one
        // world unit whatever the object's scale.
        set_position(position() + rotation() * delta);
    } else {
        set_position(position() + delta);
    }
}

void Transform::touch() {
    // fetch_add returns the old value, so adding 1 gives the new clock value. From 41 the stamp
    // becomes 42, higher than any given before, and every transform last checked at 41 looks again
    // on its next read.
    stamp_ = clock_.fetch_add(1, std::memory_order_relaxed) + 1;
    owner_->note_moved();
}

std::uint64_t Transform::world_stamp() const {
    refresh();
    return world_stamp_;
}

void Transform::look_at(Vec3 world_target, Vec3 up) {
    Vec3 dir = world_target - position();
    // Comparing squared lengths avoids a square root. A target practically at the object's own
    // position gives no direction, so the rotation is left alone.
    if (glm::dot(dir, dir) > kEpsilon * kEpsilon) {
        set_rotation(look_rotation(dir, up));
    }
}

// ---- game object -------------------------------------------------------------------

GameObject::GameObject(Engine& engine, std::string name, std::uint64_t id)
    : engine_(&engine), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Handles share this flag through life_, which can outlive the object, so they can tell that
    // it is gone.
    life_->alive = false;
    if (moved_listed_) {
        engine_->forget_moved(*this);
    }
}

void GameObject::note_moved() {
    // The flag keeps an object from being listed twice however often it is written. It is only
    // read here.
    if (!moved_listed_) {
        engine_->list_moved(*this);
    }
}

void GameObject::set_layer(int layer) {
    // Clamping comes before the comparison, so asking for 40 on an object already at layer 31
    // changes nothing and lists nothing.
    layer = std::clamp(layer, 0, 31);
    if (layer != layer_) {
        layer_ = layer;
        note_moved();
    }
}

void GameObject::set_active(bool active) {
    if (active_self_ == active) {
        return;
    }
    active_self_ = active;
    // Under an inactive parent only active_self_ changes: the effective state stays false and no
    // hooks run until the parent is activated.
    update_active_in_hierarchy(parent_ ? parent_->active_in_hierarchy_ : true);
}

// Recomputes the effective state from the parent's and runs the hooks for a change, own components
// first and then children. The children are visited even if nothing changed here.
void GameObject::update_active_in_hierarchy(bool parent_active) {
    bool now = parent_active && active_self_;
    if (now != active_in_hierarchy_) {
        active_in_hierarchy_ = now;
        // Hooks may add or remove components; walk a snapshot by handle.
        std::vector<Handle<Component>> comps;
        comps.reserve(components_.size());
        for (auto& c : components_) {
            comps.push_back(c->handle());
        }
        for (auto& h : comps) {
            Component* c = h.get();
            if (!c || c->destroyed_) {
                continue;
            }
            if (now) {
                // A component added while its object was inactive has not been created yet, so its
                // first activation goes through awaken() rather than on_enable() alone.
                if (!c->created_) {
                    engine_->awaken(*c);
                } else if (c->enabled_ && !c->enable_hook_ran_) {
                    // The flag is set before the hook so that a nested call sees it. If on_enable
                    // calls set_enabled(false), on_disable then runs as it should; setting it
                    // afterwards would skip that and leave the flag wrongly true.
                    c->enable_hook_ran_ = true;
                    c->on_enable();
                }
            } else {
                if (c->enable_hook_ran_) {
                    c->enable_hook_ran_ = false;
                    c->on_disable();
                }
                engine_->stop_routines(*c);
            }
            engine_->refresh(*c);
            // A hook may have flipped this object again; stop propagating a stale state.
            if (active_in_hierarchy_ != now) {
                // The nested call that flipped the state has already walked the components and
                // children with the newer value.
                return;
            }
        }
    }
    std::vector<Handle<GameObject>> kids;
    kids.reserve(children_.size());
    for (GameObject* ch : children_) {
        kids.push_back(ch->handle());
    }
    for (auto& k : kids) {
        if (GameObject* ch = k.get()) {
            // A hook may have moved the child elsewhere; set_parent has then already given it the
            // state of its new parent.
            if (ch->parent_ == this) {
                ch->update_active_in_hierarchy(active_in_hierarchy_);
            }
        }
    }
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
    // Besides no-op moves, this refuses to place an object under itself or a descendant, which
    // would make a loop that the walks up the parents never leave.
    if (parent == parent_ || parent == this || (parent && parent->is_child_of(*this))) {
        return;
    }
    // The world placement has to be read before link_parent, since afterwards it would be worked
    // out from the new parent.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 scale = transform_.lossy_scale();
    GameObject* old = parent_;
    if (old) {
        auto& sib = old->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    link_parent(parent);
    ++hierarchy_epoch_;
    // link_parent changes the parent link without going through put(), so the stamp must be raised
    // by hand. Without it, cached placements here and below would still follow the old parent.
    transform_.touch();
    if (parent) {
        parent->children_.push_back(this);
    }
    engine_->parent_changed(*this, old);
    if (keep_world) {
        transform_.set_position(pos);
        transform_.set_rotation(rot);
        Vec3 ps = parent ? parent->transform_.lossy_scale() : Vec3(1);
        // Dividing by the parent's scale restores the world scale: 6 under a parent scaled 2
        // becomes a local 3. An axis where the parent has scale 0 cannot be divided, so it takes
        // the world value as its local one.
        transform_.set_local_scale(Vec3(ps.x != 0 ? scale.x / ps.x : scale.x,
                                        ps.y != 0 ? scale.y / ps.y : scale.y,
                                        ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    // This comes last so that hooks run by the move see the final parent and placement.
    update_active_in_hierarchy(parent ? parent->active_in_hierarchy_ : true);
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_) {
        o = o->parent_;
    }
    return *o;
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

GameObject* GameObject::find_child(std::string_view path) const {
    const GameObject* o = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" and "/a/b/" both find the same object as "a/b".
        if (part.empty()) {
            continue;
        }
        const GameObject* next = nullptr;
        // The first child of that name is taken and there is no going back: with two children "a",
        // "a/b" looks for "b" only under the first.
        for (const GameObject* ch : o->children_) {
            if (ch->name_ == part) {
                next = ch;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        o = next;
    }
    // A path that is empty or only slashes never leaves this object and counts as not found.
    return o == this ? nullptr : const_cast<GameObject*>(o);
}

int GameObject::sibling_index() const {
    const auto& list = parent_ ? parent_->children_ : engine_->roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool GameObject::is_child_of(const GameObject& ancestor) const {
    // The walk starts at the parent, so an object is not a child of itself.
    for (const GameObject* o = parent_; o; o = o->parent_) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) {
        p = o->name_ + "/" + p;
    }
    return p;
}

Component& GameObject::attach(std::unique_ptr<Component> c, const ComponentType& type, bool run_hooks) {
    Component& ref = *c;
    // The owner and type must be set before the component is registered or awakened, since its
    // hooks reach the object, transform and engine through them. The reference stays valid if a
    // hook adds more components, because the vector holds pointers and the component itself does
    // not move.
    ref.object_ = this;
    ref.type_ = &type;
    component_kinds_ |= type.kinds;
    components_.push_back(std::move(c));
    ++component_lists_epoch;
    engine_->register_component(ref);
    if (run_hooks && active_in_hierarchy_) {
        engine_->awaken(ref);
    }
    return ref;
}

Component* GameObject::add_component(std::string_view type_name) {
    const ComponentType* type = find_component_type(type_name);
    // A registered class that is not default-constructible has an empty create and is reported
    // like an unknown one.
    if (!type || !type->create) {
        log("add_component: unknown component type \"" + std::string(type_name) + "\" on " + path());
        return nullptr;
    }
    return &attach(type->create(), *type, true);
}

bool GameObject::send_message(std::string_view method, std::span<const Value> args) {
    // Targets are collected first, by handle, because a called method may add or remove
    // components. One added during the calls is not called, and one that has gone is skipped.
    std::vector<Handle<Component>> targets;
    for (auto& c : components_) {
        if (!c->destroyed_ && c->type_->methods.find(method)) {
            targets.push_back(c->handle());
        }
    }
    if (targets.empty()) {
        log("send_message: no component of " + path() + " has a method \"" + std::string(method) + "\"");
        return false;
    }
    for (auto& h : targets) {
        if (Component* c = h.get()) {
            c->type_->methods.find(method)->call(*c, args);
        }
    }
    return true;
}

// ---- component ---------------------------------------------------------------------

Component::~Component() {
    life_->alive = false;
}

void Component::set_enabled(bool on) {
    if (enabled_ == on) {
        return;
    }
    enabled_ = on;
    // Before creation or after destruction only the flag is kept and no hook runs.
    if (!created_ || destroyed_) {
        return;
    }
    // Enabling on an inactive object runs nothing yet; update_active_in_hierarchy calls on_enable
    // once the object becomes active. enable_hook_ran_ keeps the two hooks strictly alternating.
    if (on && object_->active_in_hierarchy() && !enable_hook_ran_) {
        enable_hook_ran_ = true;
        on_enable();
    } else if (!on && enable_hook_ran_) {
        enable_hook_ran_ = false;
        on_disable();
    }
    engine().refresh(*this);
}

void Component::invoke(std::string_view method, float delay) {
    engine().invoke(handle(), method, delay);
}

void Component::invoke_repeating(std::string_view method, float delay, float rate) {
    engine().invoke(handle(), method, delay, rate);
}

void Component::cancel_invoke(std::string_view method) {
    engine().cancel_invoke(this, method);
}

void Component::cancel_invoke() {
    engine().cancel_invoke(this);
}

bool Component::is_invoking(std::string_view method) const {
    return engine().is_invoking(this, method);
}

bool Component::is_invoking() const {
    return engine().is_invoking(this);
}

std::uint64_t Component::start_routine(Routine routine) {
    return engine().start_routine(*this, std::move(routine));
}

bool Component::start_routine(std::string_view method) {
    // True means that the method was found and called. No routine id comes back, so stopping by id
    // needs the other overload.
    return call(method);
}

void Component::stop_routine(std::uint64_t id) {
    engine().stop_routine(id);
}

void Component::stop_all_routines() {
    engine().stop_routines(*this);
}

int Component::routine_count() const {
    return engine().routine_count(*this);
}

bool Component::call(std::string_view method, std::span<const Value> args) {
    const Method* m = type_->methods.find(method);
    if (!m) {
        log("call: " + type_->name + " on " + object_->path() + " has no method \"" + std::string(method) +
            "\"");
        return false;
    }
    m->call(*this, args);
    return true;
}

void start_routine_on(Component& c, Routine&& r) {
    c.start_routine(std::move(r));
}

}  // namespace engine
