// Rigid-body physics on Bullet: colliders, bodies, hinge joints and wheels as
// components, layers with a collision matrix, ray/line/sphere casts and overlaps,
// and contact and trigger events delivered to components after each fixed step.
//
// Model: a Rigidbody's shape is made of the convex, non-trigger colliders on its own
// object. Every other collider is a world object of its own: static when no body is
// above it, otherwise it follows its object kinematically each step (triggers,
// child colliders, meshes and terrain under a body). Events for a collider reach its
// own object and, when different, the object of the body it belongs to.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bounds.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/scene.h"

class btCollisionShape;
class btCollisionObject;
class btRigidBody;
class btCompoundShape;
class btHingeConstraint;
class btRaycastVehicle;
struct btBroadphaseProxy;

namespace engine {

class Rigidbody;
class HingeJoint;
class WheelCollider;
class PhysicsWorld;
struct WheelRaycaster;

// ---- layers and queries ---------------------------------------------------------------

/// A set of layers, bit n for layer n.
using LayerMask = std::uint32_t;
inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
/// Layer that default ray casts skip.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
/// Break force or torque of a joint that never breaks.
inline constexpr float kUnbreakable = std::numeric_limits<float>::max();

constexpr LayerMask layer_bit(int layer) {
    return (layer >= 0 && layer < kLayerCount) ? (1u << layer) : 0u;
}

/// What a query counts. Raw pointers here live for the call only.
struct QueryOptions {
    LayerMask mask = kDefaultRaycastLayers;
    bool hit_triggers = false;  ///< triggers count only when asked
    /// Back faces of meshes and terrain count only when asked. A ray that starts
    /// inside a box, sphere, capsule or convex mesh never sees that collider.
    bool hit_back_faces = false;
    const Collider* exclude = nullptr;         ///< this collider never counts (the shooter's own)
    const GameObject* exclude_tree = nullptr;  ///< nor any collider on this object or below it
};

/// A ray or sweep hit. The handles read empty once their targets are destroyed.
struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;  ///< from the origin along the direction, metres
    Handle<Collider> collider;
    Handle<GameObject> object;  ///< the collider's object
    Handle<GameObject> root;    ///< its topmost ancestor
    Handle<Rigidbody> rigidbody;
    std::string tag;  ///< the collider's object's tag at the time of the hit
    int layer = 0;
    int triangle_index = -1;  ///< meshes and terrain; -1 otherwise
};

/// Where a ray straight down meets the ground.
struct GroundPoint {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

/// One point of a contact, seen from the receiving collider: the normal points
/// from the other collider toward it.
struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};
    float separation = 0;  ///< negative when penetrating
};

/// A contact as one side receives it: the other collider and how they touch.
struct Collision {
    Handle<Collider> collider;    ///< the other collider
    Handle<GameObject> object;    ///< its object
    Handle<GameObject> root;      ///< its object's topmost ancestor
    Handle<Rigidbody> rigidbody;  ///< its body; empty for a static collider
    int layer = 0;                ///< its object's layer
    Handle<Collider> this_collider;
    std::vector<ContactPoint> contacts;
    Vec3 relative_velocity{0};  ///< other's velocity minus this one's at the first contact, before the step
    Vec3 impulse{0};            ///< total impulse the step applied to resolve the contact
};

enum class ForceMode {
    Force,           ///< newtons, applied over the step
    Acceleration,    ///< metres per second squared, whatever the mass
    Impulse,         ///< newton seconds, at once
    VelocityChange,  ///< metres per second, at once, whatever the mass
};

/// Rigidbody::constraints bits (world axes).
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

// ---- colliders --------------------------------------------------------------------------

/// Base of every collider. Enabled state is the component's; the layer and tag are
/// its object's. Scene fields: "is_trigger", "center", "material", "friction", "bounciness".
class Collider : public Component {
public:
    static constexpr unsigned kComponentKinds = kColliderKind;

    Collider();
    ~Collider() override;

    bool is_trigger() const { return is_trigger_; }
    void set_trigger(bool trigger);
    /// Offset of the shape from the object's origin, in the object's axes (scaled with it).
    Vec3 center() const { return center_; }
    void set_center(Vec3 center);
    /// Physic material name ("wood", "stone" ...), read by footstep and hit sounds.
    const std::string& material() const { return material_; }
    void set_material(std::string name) { material_ = std::move(name); }
    /// Friction and bounciness multiply with the other collider's where they touch.
    float friction() const { return friction_; }
    void set_friction(float friction);
    float bounciness() const { return bounciness_; }
    void set_bounciness(float bounciness);

    /// The body this collider belongs to (its own object's or an ancestor's), or nullptr.
    Rigidbody* attached_rigidbody() const;
    /// World box around the shape; empty (zero) while the collider is not in the world.
    Bounds bounds() const;
    /// True while the collider takes part in the world (enabled on an active object).
    bool in_world() const { return registered_; }

    template <class V>
    void base_fields(V& v) {
        v("is_trigger", is_trigger_)("center", center_)("material", material_)("friction", friction_)(
            "bounciness", bounciness_);
    }

    void on_enable() override;
    void on_disable() override;

protected:
    /// Rebuilds the shape before the next step or query.
    void shape_changed();
    /// Builds the shape for the object's world scale; extra data the shape reads
    /// (triangles, heights) goes into `data`, which outlives the shape.
    virtual std::unique_ptr<btCollisionShape> build_shape(Vec3 scale, std::shared_ptr<void>& data) = 0;
    /// Whether the shape can be part of a moving body.
    virtual bool convex() const { return true; }
    /// Where the shape's centre sits, in the object's unscaled axes.
    virtual Vec3 shape_offset(Vec3 scale) const { return center_ * scale; }
    /// Volume for the body's centre of mass.
    virtual float volume(Vec3 scale) const;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    enum class Role : std::uint8_t { None, Static, Follower, Part };

    bool is_trigger_ = false;
    Vec3 center_{0};
    std::string material_;
    float friction_ = 0.6f;
    float bounciness_ = 0;

    // World bookkeeping. shape_data_ is declared first so it outlives shape_.
    std::shared_ptr<void> shape_data_;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // standalone roles only
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;  // owning body, kept current by the world
    Role role_ = Role::None;
    bool registered_ = false;
    bool dirty_ = false;
    bool shape_dirty_ = true;
    std::uint64_t serial_ = 0;  // new for every entry into the world
    std::size_t slot_ = 0;      // place in the world's standalone list
    int part_index_ = -1;       // child of the body's compound
    Vec3 synced_position_{0};
    Quat synced_rotation_ = kIdentity;
    Vec3 synced_scale_{1};
    Vec3 built_scale_{1};
    int synced_layer_ = -1;
    const GameObject* synced_parent_ = nullptr;
    // World stamp of the transform the synced placement was read from; skips the
    // placement checks while nothing at or above the object was written.
    std::uint64_t synced_stamp_ = std::numeric_limits<std::uint64_t>::max();
};

/// Box of `size` (full edge lengths) around the centre.
class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void set_size(Vec3 size);
    template <class V>
    void fields(V& v) {
        base_fields(v);
        v("size", size_);
    }

protected:
    std::unique_ptr<btCollisionShape> build_shape(Vec3 scale, std::shared_ptr<void>& data) override;
    float volume(Vec3 scale) const override;

private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void set_radius(float radius);
    template <class V>
    void fields(V& v) {
        base_fields(v);
        v("radius", radius_);
    }

protected:
    std::unique_ptr<btCollisionShape> build_shape(Vec3 scale, std::shared_ptr<void>& data) override;
    float volume(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
};

/// Capsule of total `height` (caps included) along axis `direction` (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void set_radius(float radius);
    float height() const { return height_; }
    void set_height(float height);
    int direction() const { return direction_; }
    void set_direction(int axis);
    template <class V>
    void fields(V& v) {
        base_fields(v);
        v("radius", radius_)("height", height_)("direction", direction_);
    }

protected:
    std::unique_ptr<btCollisionShape> build_shape(Vec3 scale, std::shared_ptr<void>& data) override;
    float volume(Vec3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

/// Triangle mesh in the object's local space (vertices and three indices per
/// triangle, clockwise seen from the front in these left-handed axes). A convex
/// mesh becomes its hull and may be part of a moving body; a concave one never is.
class MeshCollider : public Collider {
public:
    void set_mesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    bool is_convex() const { return convex_; }
    void set_convex(bool convex);
    template <class V>
    void fields(V& v) {
        base_fields(v);
        v("vertices", vertices_)("triangles", triangles_)("convex", convex_);
    }

protected:
    std::unique_ptr<btCollisionShape> build_shape(Vec3 scale, std::shared_ptr<void>& data) override;
    bool convex() const override { return convex_; }
    Vec3 shape_offset(Vec3) const override { return Vec3(0); }

private:
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

/// Height field whose corner sits at the object's origin: `resolution_x` by
/// `resolution_z` samples spread over size.x by size.z metres, each sample 0..1 of
/// size.y, stored row by row along z (heights[z * resolution_x + x]). Never scaled.
/// Large terrains name a content file instead ("heights_file"): raw little-endian
/// unsigned 16-bit samples in the same order, 65535 being size.y.
class TerrainCollider : public Collider {
public:
    void set_heights(int resolution_x, int resolution_z, Vec3 size, std::vector<float> heights);
    int resolution_x() const { return resolution_x_; }
    int resolution_z() const { return resolution_z_; }
    Vec3 size() const { return size_; }
    const std::vector<float>& heights() const { return heights_; }
    /// Height in metres above the object's origin at a local x, z, interpolated
    /// between samples (clamped to the field).
    float sample_height(float x, float z) const;
    template <class V>
    void fields(V& v) {
        base_fields(v);
        v("resolution_x", resolution_x_)("resolution_z", resolution_z_)("size", size_)("heights", heights_)(
            "heights_file", heights_file_);
    }

protected:
    std::unique_ptr<btCollisionShape> build_shape(Vec3 scale, std::shared_ptr<void>& data) override;
    bool convex() const override { return false; }
    Vec3 shape_offset(Vec3 scale) const override;

private:
    int resolution_x_ = 2;
    int resolution_z_ = 2;
    Vec3 size_{1, 1, 1};
    std::vector<float> heights_;
    std::string heights_file_;
    float built_lo_ = 0;  // height range of the built field, metres
    float built_hi_ = 0;
};

// ---- bodies -----------------------------------------------------------------------------

/// A moving body. Its transform is written back to its object after every step;
/// moving the object by hand teleports the body (kinematic bodies follow their
/// object every step and push dynamic ones). Angular velocities are radians per
/// second about world axes. Scene fields: "mass", "drag", "angular_drag",
/// "use_gravity", "is_kinematic", "constraints", "continuous", "ground_ray".
class Rigidbody : public Component {
public:
    static constexpr unsigned kComponentKinds = kBodyKind;

    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void set_mass(float mass);
    float drag() const { return drag_; }
    void set_drag(float drag);
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float drag);
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool on);
    bool is_kinematic() const { return is_kinematic_; }
    void set_kinematic(bool on);
    int constraints() const { return constraints_; }
    void set_constraints(int flags);
    /// Sweeps fast motion so thin colliders are not passed through.
    bool continuous() const { return continuous_; }
    void set_continuous(bool on);
    /// Ground-ray mode: the body is held at its height by a downward ray its owner
    /// casts, so it never touches terrain colliders (height fields); it still meets
    /// other bodies, walls and every other collider.
    bool ground_ray() const { return ground_ray_; }
    void set_ground_ray(bool on);

    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 w);
    float speed() const { return magnitude(velocity()); }
    /// Velocity of a world point moving with the body.
    Vec3 point_velocity(Vec3 world_point) const;
    /// Centre of mass in world space.
    Vec3 world_center_of_mass() const;

    void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
    /// As add_force, with the force given in the body's own axes.
    void add_relative_force(Vec3 force, ForceMode mode = ForceMode::Force);
    void add_torque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void add_relative_torque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// A force at a world point: pushes and turns.
    void add_force_at_position(Vec3 force, Vec3 world_point, ForceMode mode = ForceMode::Force);

    void sleep();
    void wake_up();
    bool is_sleeping() const;

    /// Moves a kinematic body's object (a dynamic body is teleported).
    void move_position(Vec3 world);
    void move_rotation(Quat world);

    template <class V>
    void fields(V& v) {
        v("mass", mass_)("drag", drag_)("angular_drag", angular_drag_)("use_gravity", use_gravity_)(
            "is_kinematic", is_kinematic_)("constraints", constraints_)("continuous", continuous_)("ground_ray",
                                                                                            ground_ray_);
    }

    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsWorld;
    friend class WheelCollider;
    void apply_settings();
    void changed();

    float mass_ = 1;
    float drag_ = 0;
    float angular_drag_ = 0.05f;
    bool use_gravity_ = true;
    bool is_kinematic_ = false;
    int constraints_ = kFreezeNone;
    bool continuous_ = false;
    bool ground_ray_ = false;

    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::unique_ptr<WheelRaycaster> raycaster_;
    PhysicsWorld* world_ = nullptr;
    std::vector<Collider*> parts_;      // shape of the body, compound order
    std::vector<Collider*> followers_;  // other colliders below the body
    std::vector<HingeJoint*> joints_;   // joints on either end
    std::vector<WheelCollider*> wheels_;
    Vec3 com_local_{0};  // centre of mass from the object's origin, object axes, scaled
    Vec3 parts_scale_{0};  // the scale all parts were built at (NaN when they differ)
    Vec3 written_position_{0};
    Quat written_rotation_ = kIdentity;
    Vec3 step_velocity_{0};  // velocities before the last step, for contact reports
    Vec3 step_angular_{0};
    int synced_layer_ = -1;
    std::uint64_t synced_stamp_ = std::numeric_limits<std::uint64_t>::max();  // as the collider's
    bool registered_ = false;
    bool in_world_ = false;
    bool dirty_ = false;
    bool wheels_dirty_ = false;
    bool unboxed_ = false;  // listed in the world's unboxed_
    bool parked_ = false;   // listed in the world's parked_ instead of bodies_
    std::size_t slot_ = 0;  // place in that list
    // What a read of its followers' placements touches as the last sync found it (the
    // followers and the transforms up to the body's), which a sync fetches a few
    // bodies ahead so the climbs up their chains need not wait on each link in turn.
    // A stale entry costs one wasted fetch.
    static constexpr int kFollowerChainKept = 16;
    std::array<const void*, kFollowerChainKept> follower_chain_{};
    int follower_chain_size_ = 0;
};

/// Hinge between this object's body and `connected_body` (or the world when empty):
/// `anchor` in this object's local space, `axis` in its axes. Breaks when the force
/// (or torque) it transmits exceeds `break_force` (`break_torque`): the joint
/// then leaves the world and its component is destroyed, so its handles read empty.
class HingeJoint : public Component {
public:
    HingeJoint();
    ~HingeJoint() override;

    Handle<Rigidbody> connected_body;
    Vec3 anchor{0};
    Vec3 axis{1, 0, 0};
    float break_force = kUnbreakable;
    float break_torque = kUnbreakable;
    bool use_limits = false;
    float min_angle = 0;  ///< degrees
    float max_angle = 0;
    bool use_motor = false;
    float motor_velocity = 0;       ///< degrees per second
    float motor_force = 0;          ///< greatest torque the motor applies
    bool enable_collision = false;  ///< whether the two bodies still collide with each other

    /// True once the joint broke (until its component is removed at the end of the frame).
    bool broken() const { return broken_; }
    /// Angle about the axis since the joint was made, degrees.
    float angle() const;
    /// Rebuilds the constraint from the fields before the next step.
    void refresh();

    template <class V>
    void fields(V& v) {
        v("connected_body", connected_body)("anchor", anchor)("axis", axis)("break_force", break_force)(
            "break_torque", break_torque)("use_limits", use_limits)("min_angle", min_angle)(
            "max_angle", max_angle)("use_motor", use_motor)("motor_velocity", motor_velocity)(
            "motor_force", motor_force)("enable_collision", enable_collision);
    }

    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<btHingeConstraint> constraint_;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_a_ = nullptr;  // bodies the constraint was built on
    Rigidbody* body_b_ = nullptr;
    bool registered_ = false;
    bool in_world_ = false;
    bool broken_ = false;
    bool dirty_ = true;
};

/// What a wheel touches.
struct WheelHit {
    Vec3 point{0};
    Vec3 normal{0};
    float suspension_length = 0;
};

/// Ray-cast wheel of the body above it: suspension along the body's down axis from
/// the wheel's object position (plus `center`, read when the wheel joins its body),
/// driven by motor and brake torque, steered about the body's up axis (degrees,
/// positive turns right). The inputs are read every step; braking acts while the
/// motor torque is 0.
class WheelCollider : public Component {
public:
    WheelCollider();
    ~WheelCollider() override;

    float radius = 0.5f;
    float suspension_distance = 0.3f;
    float spring = 35000;  ///< newtons per metre of compression
    float damper = 4500;   ///< newton seconds per metre
    float friction = 1;    ///< tyre grip (slip limit relative to the load)
    Vec3 center{0};
    float steer_angle = 0;   ///< degrees
    float motor_torque = 0;  ///< newton metres, positive drives forward
    float brake_torque = 0;  ///< newton metres

    bool is_grounded() const;
    std::optional<WheelHit> ground_hit() const;
    /// Revolutions per minute.
    float rpm() const { return rpm_; }
    /// Wheel centre and rotation (steer and spin) in world space.
    void world_pose(Vec3& position, Quat& rotation) const;
    Rigidbody* attached_rigidbody() const { return body_; }

    template <class V>
    void fields(V& v) {
        v("radius", radius)("suspension_distance", suspension_distance)("spring", spring)("damper", damper)(
            "friction", friction)("center", center);
    }

    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    int index_ = -1;  // wheel of the body's vehicle
    bool registered_ = false;
    float rpm_ = 0;
};

// ---- world -----------------------------------------------------------------------------

/// Settings of the world; scenes carry them through a PhysicsScene component.
struct PhysicsSettings {
    Vec3 gravity{0, -9.81f, 0};
    /// Pairs of layers that do not collide (every other pair does).
    std::vector<std::array<int, 2>> ignored_layer_pairs;
    int solver_iterations = 10;
    float sleep_speed = 0.1f;          ///< metres per second below which a body may fall asleep
    float sleep_angular_speed = 0.1f;  ///< radians per second
    int sight_lines_per_frame = 64;    ///< sight lines the SightLines service casts a frame

    template <class V>
    void fields(V& v) {
        v("gravity", gravity)("ignored_layer_pairs", ignored_layer_pairs)(
            "solver_iterations", solver_iterations)("sleep_speed", sleep_speed)(
            "sleep_angular_speed", sleep_angular_speed)("sight_lines_per_frame", sight_lines_per_frame);
    }
};

/// The physics world of an engine: engine.service<PhysicsWorld>(). It steps once per
/// fixed step of the engine clock (time().fixed_delta_time, 0.02 s by default), after
/// the components' on_fixed_update, then writes bodies back and delivers events.
class PhysicsWorld : public Service {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // ---- settings --------------------------------------------------------------
    Vec3 gravity() const { return settings_.gravity; }
    void set_gravity(Vec3 g);
    /// Seconds of one physics step: the engine's fixed step.
    float fixed_step() const;
    bool layers_collide(int a, int b) const;
    void set_layers_collide(int a, int b, bool collide);
    /// Layers that `layer` collides with.
    LayerMask collision_mask(int layer) const;
    /// Makes two colliders pass through each other (or collide again).
    void ignore_collision(const Collider& a, const Collider& b, bool ignore = true);
    bool collision_ignored(const Collider& a, const Collider& b) const;
    /// Replaces gravity, the layer matrix and the solver settings.
    void apply(const PhysicsSettings& settings);
    const PhysicsSettings& settings() const { return settings_; }

    // ---- queries ----------------------------------------------------------------
    // Inside the frame loop queries see colliders where they stood at the frame's
    // first query or physics step (sync_transforms() shows later moves at once);
    // outside it every query looks at where they are now. Reach is clipped to 100 km.
    /// Nearest hit along the ray within `max_distance`; nullopt when nothing is hit.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance,
                                      const QueryOptions& options = {});
    /// The nearest hit straight down from `origin` within `max_distance`: the point,
    /// the surface's normal and the distance, as raycast gives them, without the
    /// hit's handles (every soldier casts one a frame).
    std::optional<GroundPoint> ground_ray(Vec3 origin, float max_distance, const QueryOptions& options = {});
    /// Every collider the ray hits (its nearest hit each), nearest first.
    std::vector<RaycastHit> raycast_all(Vec3 origin, Vec3 direction, float max_distance,
                                        const QueryOptions& options = {});
    /// Nearest hit on the segment from `from` to `to`.
    std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, const QueryOptions& options = {});
    /// Nearest collider a sphere of `radius` meets when swept along the ray.
    std::optional<RaycastHit> sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance,
                                          const QueryOptions& options = {});
    std::vector<Handle<Collider>> overlap_sphere(Vec3 center, float radius, const QueryOptions& options = {});
    std::vector<Handle<Collider>> overlap_box(Vec3 center, Vec3 half_extents, Quat rotation = kIdentity,
                                              const QueryOptions& options = {});

    // ---- stepping -------------------------------------------------------------
    /// One physics step of `dt` seconds; the frame loop calls it on every fixed step.
    void step(float dt);
    /// Brings every collider and body up to its object's placement now (queries do
    /// this once per frame by themselves).
    void sync_transforms();
    std::int64_t step_count() const { return step_count_; }
    int body_count() const { return static_cast<int>(bodies_.size() + parked_.size()); }
    int collider_count() const { return collider_count_; }
    /// Broadphase tree passes a rebalance spread over frames still owes (0 when none
    /// is under way): a frame's first query takes a few hundred of them.
    int rebalance_passes_left() const { return rebalance_left_; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class HingeJoint;
    friend class WheelCollider;
    friend struct WheelRaycaster;
    struct Bullet;
    struct Pairs;
    struct Filter;
    struct RayCallback;
    struct SweepCallback;
    struct OverlapCallback;

    // Registration from the components' hooks.
    void add(Collider& c);
    void remove(Collider& c);
    void mark(Collider& c);
    void material_changed(Collider& c);
    void add(Rigidbody& b);
    void remove(Rigidbody& b);
    void mark(Rigidbody& b);
    void add(HingeJoint& j);
    void remove(HingeJoint& j);
    void add(WheelCollider& w);
    void remove(WheelCollider& w);

    // Bringing Bullet up to date.
    void flush();
    void settle(Collider& c);
    void detach(Collider& c);
    void rebuild(Rigidbody& b);
    void take_out(Rigidbody& b);
    void put_in(Rigidbody& b);
    void build_joint(HingeJoint& j);
    void drop_joint(HingeJoint& j);
    void build_vehicle(Rigidbody& b);
    void drop_vehicle(Rigidbody& b);
    void insert_object(Collider& c);
    void remove_object(Collider& c);
    void refilter_layers(int a, int b);
    void refilter(Collider& c);
    void wake_in(const Bounds& box);
    /// Boxes the bodies moved since their last box, by the last step or by hand: the
    /// queries that read boxes and the step's pairs need them (`stepping`: for the step).
    void fresh_boxes(bool stepping = false);
    /// A dynamic body moved by hand: its box waits for the next query or step.
    void box_later(Rigidbody& b);
    void sync(bool statics);
    void sync_collider(Collider& c);
    Bounds bounds_of(const Collider& c) const;
    void sync_body(Rigidbody& b);
    /// A kinematic body with no shape, joint or wheel and only triggers below it: nothing
    /// in Bullet reads where it stands (its triggers follow their own objects), so the
    /// syncs pass it by; a joint made on it later reads it first.
    static bool shapeless(const Rigidbody& b);
    /// A shapeless body stays out of Bullet's world and out of every per-step pass (a
    /// soldier's weapon trigger holder: thousands of them); it comes in when it takes
    /// a shape, a solid follower, a wheel or a joint.
    void park(Rigidbody& b);
    /// Takes a body from the list its slot indexes (the last takes its place).
    static void take_from(std::vector<Rigidbody*>& list, Rigidbody& b);
    void unpark(Rigidbody& b);
    void bring_in(Rigidbody& b);
    void before_step(float dt);
    void after_step(float dt);
    void gather_contacts();
    /// Whether any component its contact events reach has a contact or trigger hook.
    static bool listens(const Collider& c);
    void deliver_events();
    void query_sync();
    Collider* collider_of(const btCollisionObject* o, int child) const;
    bool accepts(const Collider& c, const QueryOptions& options) const;
    bool query_proxy_ok(btBroadphaseProxy* proxy, const QueryOptions& options, const Rigidbody* skip) const;
    RaycastHit make_hit(Collider& c, Vec3 point, Vec3 normal, float distance, int triangle) const;
    bool ignored_objects(const btCollisionObject* a, const btCollisionObject* b) const;
    bool pair_allowed(const btCollisionObject* a, const btCollisionObject* b) const;
    struct DownAnswer {
        Collider* collider = nullptr;  // nothing hit when empty
        float fraction = 1;
        Vec3 normal{0};
        int row = -1;
    };
    bool down_on_fields(Vec3 from, Vec3 to, const QueryOptions& options, const Rigidbody* skip, DownAnswer& out);
    std::optional<RaycastHit> cast_ray(Vec3 from, Vec3 to, const QueryOptions& options,
                                       const Rigidbody* skip_body);

    Engine& engine_;
    PhysicsSettings settings_;
    std::unique_ptr<Bullet> bt_;
    std::unique_ptr<Pairs> pairs_;
    std::array<LayerMask, kLayerCount> masks_{};
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ignored_;  // sorted collider serial pairs
    std::vector<Collider*> standalone_;
    std::vector<Collider*> written_;  // standalone colliders a full sync looks at
    std::vector<Rigidbody*> bodies_;
    std::vector<Rigidbody*> parked_;  ///< shapeless bodies out of Bullet's world (see park)
    std::vector<Collider*> dirty_colliders_;
    std::vector<Rigidbody*> dirty_bodies_;
    std::vector<HingeJoint*> joints_;
    std::vector<WheelCollider*> wheels_;
    bool dirty_ = false;
    bool wheels_dirty_ = false;
    std::uint64_t next_serial_ = 1;
    std::int64_t step_count_ = 0;
    std::int64_t synced_frame_ = -1;
    int broadphase_inserts_ = 0;  ///< since the tree was last rebalanced
    /// What is in the broadphase, by layer in the order it entered: a ray under a mask
    /// of few objects (a map's ground and water) tests them without walking the tree.
    std::array<std::vector<btCollisionObject*>, kLayerCount> in_broadphase_;
    void entered_broadphase(btCollisionObject* o, int layer);
    void left_broadphase(btCollisionObject* o);
    float damping_dt_ = 0;
    int collider_count_ = 0;
    /// Dynamic bodies moved by hand since they were last boxed. Every other object
    /// is boxed where it moves (statics, followers and kinematic bodies by the sync),
    /// so each move is boxed once, by whatever reads boxes first.
    std::vector<Rigidbody*> unboxed_;
    bool stepped_ = false;  ///< the bodies the last step moved await their boxes
    /// Tree passes still owed by a rebalance spread over frames (see rebalance).
    int rebalance_left_ = 0;
    std::int64_t insert_frame_ = -1;  ///< frame of the last broadphase insert
    int frame_inserts_ = 0;           ///< inserts in that frame
    int prior_inserts_ = 0;           ///< inserts in the frame before it
    /// Keeps the broadphase tree balanced for the queries; `first`: the frame's first query.
    void rebalance(bool first);
};

/// The answer to a sight-line request.
struct SightLine {
    bool clear = false;              ///< nothing under the mask stands between (the target aside)
    std::optional<RaycastHit> hit;   ///< what stands between, when something does
    std::int64_t frame = -1;         ///< frame in which it was cast
};

/// Sight lines for many soldiers at a steady cost (engine.service<SightLines>()):
/// requests wait in a queue and at most budget() are cast a frame, oldest first,
/// at the start of the next frame, between where the two objects stand then
/// (positions plus world offsets). The answer is read on a later frame. Asking
/// again for the same pair while it waits replaces the waiting request in its
/// place in the queue; a request whose object is destroyed is dropped. The line
/// never sees the asking object's own colliders; reaching the target's is clear.
class SightLines : public Service {
public:
    explicit SightLines(Engine& engine);
    ~SightLines() override;

    void request(GameObject& from, GameObject& to, Vec3 from_offset = Vec3(0), Vec3 to_offset = Vec3(0),
                 LayerMask mask = kDefaultRaycastLayers);
    /// The latest answer for the pair, or nullptr before the first.
    const SightLine* result(const GameObject& from, const GameObject& to) const;
    /// Lines cast a frame: the physics settings' sight_lines_per_frame unless set here.
    void set_budget(int lines_per_frame);
    int budget() const;
    int pending() const;
    int cast_last_frame() const { return cast_last_frame_; }
    /// Requests dropped because an object was destroyed, so far.
    std::int64_t dropped() const { return dropped_; }
    /// Frames the oldest waiting request has waited.
    int oldest_wait() const;

private:
    struct Queue;
    void serve();
    Engine& engine_;
    std::unique_ptr<Queue> queue_;
    int budget_override_ = 0;
    int cast_last_frame_ = 0;
    std::int64_t dropped_ = 0;
};

/// Scene data for the physics world: gravity and the layer matrix, applied while
/// the component is enabled; the defaults come back when it goes.
class PhysicsScene : public Component {
public:
    PhysicsSettings settings;
    template <class V>
    void fields(V& v) {
        settings.fields(v);
    }
    void on_enable() override;
    void on_disable() override;
};

}  // namespace engine
