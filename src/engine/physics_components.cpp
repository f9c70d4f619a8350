// Collider shapes, rigid bodies, hinge joints, wheels and the scene's physics
// settings as components; the world does the bookkeeping.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/log.h"
#include "engine/physics_internal.h"

namespace engine {

namespace {

// Drops the sign of each axis, because a mirrored scale such as (-1, 2, 1) must still give
// positive extents.
Vec3 abs_scale(Vec3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Turns a size into one that Bullet can use as an extent or divisor: -2 becomes 2, and 0 becomes
// 1e-4 with the default floor.
float positive(float v, float floor = 1e-4f) {
    return std::max(std::fabs(v), floor);
}

}  // namespace

// ---- collider -------------------------------------------------------------------------

Collider::Collider() = default;

// Covers a collider that is destroyed while still registered; on_disable does the same removal for
// one that is merely switched off.
Collider::~Collider() {
    if (registered_ && world_) {
        world_->remove(*this);
    }
}

void Collider::on_enable() {
    engine().service<PhysicsWorld>().add(*this);
}

void Collider::on_disable() {
    if (registered_ && world_) {
        world_->remove(*this);
    }
}

// Records that the shape needs rebuilding even while unregistered, but tells the world only when
// there is a registration to mark. Setters call it after storing the new value, and most compare
// first so that an unchanged value costs no rebuild.
void Collider::shape_changed() {
    shape_dirty_ = true;
    if (registered_) {
        world_->mark(*this);
    }
}

// Marks the collider without setting shape_dirty_, since the geometry stays the same.
void Collider::set_trigger(bool trigger) {
    if (is_trigger_ != trigger) {
        is_trigger_ = trigger;
        if (registered_) {
            world_->mark(*this);
        }
    }
}

void Collider::set_center(Vec3 center) {
    if (center_ != center) {
        center_ = center;
        shape_changed();
    }
}

// Friction and bounciness take a lighter path than the size setters: the world is told that the
// material changed, and the shape is not flagged for rebuilding.
void Collider::set_friction(float friction) {
    friction_ = friction;
    if (registered_) {
        world_->material_changed(*this);
    }
}

void Collider::set_bounciness(float bounciness) {
    bounciness_ = bounciness;
    if (registered_) {
        world_->material_changed(*this);
    }
}

Rigidbody* Collider::attached_rigidbody() const {
    if (registered_) {
        // Pending changes are flushed first, so that body_ reflects edits made since the last
        // step.
        world_->flush();
        return body_;
    }
    // An unregistered collider has no link from the world to rely on, so this walks from its own
    // object up through the parents. The nearest active and enabled body wins, and one on the same
    // object comes before a parent's.
    for (GameObject* o = &object(); o; o = o->parent()) {
        for (Rigidbody* b : o->get_components<Rigidbody>()) {
            if (b->active_and_enabled()) {
                return b;
            }
        }
    }
    return nullptr;
}

// Gives default-constructed Bounds while unregistered. Otherwise it flushes before asking the
// world, so a size set a moment ago is counted.
Bounds Collider::bounds() const {
    if (!registered_) {
        return {};
    }
    world_->flush();
    return world_->bounds_of(*this);
}

// Base value, the same at every scale; the box, sphere and capsule replace it with their real
// volume.
float Collider::volume(Vec3) const {
    return 1;
}

// ---- shapes ---------------------------------------------------------------------------

void BoxCollider::set_size(Vec3 size) {
    if (size_ != size) {
        size_ = size;
        shape_changed();
    }
}

std::unique_ptr<btCollisionShape> BoxCollider::build_shape(Vec3 scale, std::shared_ptr<void>&) {
    Vec3 half = abs_scale(size_ * scale) * 0.5f;
    // btBoxShape takes half extents, hence the 0.5 above. Size (2, 0, 4) at scale 1 gives (1,
    // 1e-4, 2), so a flat box keeps a sliver of thickness.
    return std::make_unique<btBoxShape>(btVector3(positive(half.x), positive(half.y), positive(half.z)));
}

float BoxCollider::volume(Vec3 scale) const {
    Vec3 s = abs_scale(size_ * scale);
    return s.x * s.y * s.z;
}

void SphereCollider::set_radius(float radius) {
    if (radius_ != radius) {
        radius_ = radius;
        shape_changed();
    }
}

// A Bullet sphere has a single radius, so uneven scale cannot stretch it. The largest axis
// decides: radius 0.5 at scale (1, 2, -3) gives 1.5. volume() must use the same rule to agree with
// this shape.
std::unique_ptr<btCollisionShape> SphereCollider::build_shape(Vec3 scale, std::shared_ptr<void>&) {
    Vec3 s = abs_scale(scale);
    return std::make_unique<btSphereShape>(positive(radius_ * std::max({s.x, s.y, s.z})));
}

float SphereCollider::volume(Vec3 scale) const {
    Vec3 s = abs_scale(scale);
    float r = radius_ * std::max({s.x, s.y, s.z});
    return 4.0f / 3.0f * kPi * r * r * r;
}

void CapsuleCollider::set_radius(float radius) {
    if (radius_ != radius) {
        radius_ = radius;
        shape_changed();
    }
}

void CapsuleCollider::set_height(float height) {
    if (height_ != height) {
        height_ = height;
        shape_changed();
    }
}

// Axis 0, 1 or 2 means x, y or z. Clamping comes before the comparison, so passing 5 when the
// direction is already 2 changes nothing.
void CapsuleCollider::set_direction(int axis) {
    axis = std::clamp(axis, 0, 2);
    if (direction_ != axis) {
        direction_ = axis;
        shape_changed();
    }
}

namespace {

// Radius and cylinder length of a capsule after scaling.
std::pair<float, float> capsule_dims(float radius, float height, int axis, Vec3 scale) {
    // Height is measured tip to tip, while Bullet wants the cylinder without its caps, so two
    // radii come off. Radius 0.5, height 2, axis 1 and scale (1, 2, 3) give along 2, across 3, r
    // 1.5 and a length of 4 - 3 = 1. When the caps use up the whole height the length stops at 0
    // and the capsule is a sphere.
    Vec3 s = abs_scale(scale);
    float along = s[axis];
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = positive(radius * across);
    return {r, std::max(0.0f, height * along - 2 * r)};
}

}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::build_shape(Vec3 scale, std::shared_ptr<void>&) {
    int axis = std::clamp(direction_, 0, 2);  // scene data may hold anything
    auto [r, h] = capsule_dims(radius_, height_, axis, scale);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, h);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, h);
        // Axis 1 lands here, because Bullet's plain capsule stands along y.
        default:
            return std::make_unique<btCapsuleShape>(r, h);
    }
}

// One cylinder plus two half spheres, taken from the same scaled dimensions that build_shape uses.
float CapsuleCollider::volume(Vec3 scale) const {
    auto [r, h] = capsule_dims(radius_, height_, std::clamp(direction_, 0, 2), scale);
    return kPi * r * r * h + 4.0f / 3.0f * kPi * r * r * r;
}

// Takes over both arrays and requests a rebuild on every call, with no comparison. Indices are not
// checked here; build_shape does that when it makes a triangle mesh.
void MeshCollider::set_mesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    shape_changed();
}

void MeshCollider::set_convex(bool convex) {
    if (convex_ != convex) {
        convex_ = convex;
        shape_changed();
    }
}

// Scale is baked into the vertices, so a change of scale needs a new shape. A convex collider uses
// only the vertices and ignores the triangle list. The data parameter carries out whatever storage
// the returned shape points into, and the caller must keep it for as long as the shape lives.
std::unique_ptr<btCollisionShape> MeshCollider::build_shape(Vec3 scale, std::shared_ptr<void>& data) {
    if (convex_ && vertices_.empty()) {
        return std::make_unique<btSphereShape>(1e-4f);  // a point: an empty hull has no bounds
    }
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (Vec3 v : vertices_) {
            // Passing false puts off the bounding box update, which would otherwise run for each
            // point; the single recalcLocalAabb() after the loop makes up for it.
            hull->addPoint(to_bt(v * scale), false);
        }
        hull->recalcLocalAabb();
        return hull;
    }
    auto mesh = std::make_shared<btTriangleMesh>();
    int bad = 0;
    // The i + 2 test ignores leftover indices at the end: seven indices give two triangles,
    // starting at 0 and 3.
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        int n = static_cast<int>(vertices_.size());
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            ++bad;
            continue;
        }
        // The final true makes Bullet share equal vertices. It searches the ones already added for
        // each corner, so build time climbs steeply on large meshes.
        mesh->addTriangle(to_bt(vertices_[a] * scale), to_bt(vertices_[b] * scale),
                          to_bt(vertices_[c] * scale), true);
    }
    if (bad > 0) {
        log("MeshCollider on \"" + object().path() + "\": " + std::to_string(bad) +
            " triangles name missing vertices and were left out");
    }
    if (mesh->getNumTriangles() == 0) {
        return std::make_unique<btCompoundShape>();  // nothing to hit
    }
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The Bullet shape keeps only a raw pointer to the triangle mesh, so this shared reference is
    // what keeps the triangles alive after the function returns.
    data = mesh;
    return shape;
}

// Heights are fractions of size.y, one per sample, with x running fastest. The count is checked
// against the resolutions when the shape is built, not here.
void TerrainCollider::set_heights(int resolution_x, int resolution_z, Vec3 size, std::vector<float> heights) {
    resolution_x_ = resolution_x;
    resolution_z_ = resolution_z;
    size_ = size;
    heights_ = std::move(heights);
    shape_changed();
}

namespace {

// Backing store for a height field, handed out through build_shape's data parameter. The shape
// reads the vector in place, so it must not be resized or freed while the shape exists.
struct TerrainData {
    std::vector<float> metres;  // what Bullet reads
    float lo = 0, hi = 0;
};

}  // namespace

// Ignores the object's scale; size_ alone sets the dimensions. Heights set from code take
// priority, and the file is read only when there are none. Each failure ends in an empty compound
// shape, so callers still get a valid shape that touches nothing.
std::unique_ptr<btCollisionShape> TerrainCollider::build_shape(Vec3, std::shared_ptr<void>& data) {
    const int nx = resolution_x_, nz = resolution_z_;
    // Below two samples on either side there is no cell to build, so the count becomes 0 and the
    // later check rejects the terrain. The cast comes before the multiplication to keep it out of
    // int range limits.
    const std::size_t count = nx >= 2 && nz >= 2 ? static_cast<std::size_t>(nx) * nz : 0;
    std::vector<float> unit = heights_;
    if (unit.empty() && !heights_file_.empty() && count > 0) {
        std::ifstream in(engine().content_path(heights_file_), std::ios::binary);
        std::vector<unsigned char> raw((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
        // The size must match exactly, at two bytes per sample. A file that cannot be opened reads
        // as 0 bytes and is reported here as well.
        if (raw.size() == count * 2) {
            unit.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                // Samples are unsigned 16-bit values, low byte first, mapped to 0..1. Bytes 0x00
                // 0x80 make 32768, or about 0.5.
                unit[i] = static_cast<float>(raw[2 * i] | (raw[2 * i + 1] << 8)) / 65535.0f;
            }
        } else {
            log("TerrainCollider on \"" + object().path() + "\": \"" + heights_file_ + "\" holds " +
                std::to_string(raw.size()) + " bytes, expected " + std::to_string(count * 2));
        }
    }
    auto terrain = std::make_shared<TerrainData>();
    if (count == 0 || unit.size() != count) {
        log("TerrainCollider on \"" + object().path() + "\": needs " + std::to_string(count) +
            " heights (at least 2 by 2 samples), has " + std::to_string(unit.size()));
        // shape_offset() reads these two, so they are reset to keep a failed build from using the
        // range of an earlier one.
        built_lo_ = built_hi_ = 0;
        data = terrain;
        return std::make_unique<btCompoundShape>();
    }
    terrain->metres.resize(count);
    // The range starts from the first sample rather than 0, so terrain lying wholly above or below
    // zero gets tight limits. Taking min and max of the scaled values also copes with a negative
    // size_.y.
    terrain->lo = terrain->hi = unit[0] * size_.y;
    for (std::size_t i = 0; i < count; ++i) {
        float h = unit[i] * size_.y;
        terrain->metres[i] = h;
        terrain->lo = std::min(terrain->lo, h);
        terrain->hi = std::max(terrain->hi, h);
    }
    built_lo_ = terrain->lo;
    built_hi_ = terrain->hi;
    auto shape = std::make_unique<HeightField>(nx, nz, terrain->metres.data(), terrain->lo,
                                                             terrain->hi, 1, false);
    // nx samples span nx - 1 cells, so 101 samples over 100 metres are spaced 1 metre apart. The y
    // scale stays 1 because the heights are already in metres.
    shape->setLocalScaling(btVector3(positive(size_.x) / (nx - 1), 1, positive(size_.z) / (nz - 1)));
    shape->buildAccelerator();
    shape->keep_cell_highs();
    data = terrain;
    return shape;
}

// Depends on the range saved by the last build_shape(), so it must be called after it. With size
// (100, 20, 100) and unit heights from 0.25 to 0.75, the range is 5 to 15 and the offset is (50,
// 10, 50).
Vec3 TerrainCollider::shape_offset(Vec3) const {
    // Bullet centres a height field on its bounding box; ours starts at the corner.
    return {size_.x * 0.5f, (built_lo_ + built_hi_) * 0.5f, size_.z * 0.5f};
}

// Bilinear height at a point measured from the terrain's corner, before any object transform.
// Points outside the terrain take the height of the nearest edge. It gives 0 unless both
// resolutions are at least 2 and heights_ holds exactly one value per sample.
float TerrainCollider::sample_height(float x, float z) const {
    const int nx = resolution_x_, nz = resolution_z_;
    if (nx < 2 || nz < 2 || heights_.size() != static_cast<std::size_t>(nx) * nz) {
        return 0;
    }
    float fx = std::clamp(x / positive(size_.x) * (nx - 1), 0.0f, static_cast<float>(nx - 1));
    float fz = std::clamp(z / positive(size_.z) * (nz - 1), 0.0f, static_cast<float>(nz - 1));
    // Capping at nx - 2 keeps the right-hand neighbour in range. With 3 samples over 10 metres, x
    // = 10 gives fx = 2, ix = 1 and tx = 1, which reads the last sample without stepping past it.
    int ix = std::min(static_cast<int>(fx), nx - 2), iz = std::min(static_cast<int>(fz), nz - 2);
    float tx = fx - ix, tz = fz - iz;
    auto at = [&](int i, int j) { return heights_[static_cast<std::size_t>(j) * nx + i]; };
    float near_row = at(ix, iz) + (at(ix + 1, iz) - at(ix, iz)) * tx;
    float far_row = at(ix, iz + 1) + (at(ix + 1, iz + 1) - at(ix, iz + 1)) * tx;
    return (near_row + (far_row - near_row) * tz) * size_.y;
}

// ---- rigid body -----------------------------------------------------------------------

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (registered_ && world_) {
        world_->remove(*this);
    }
}

void Rigidbody::on_enable() {
    engine().service<PhysicsWorld>().add(*this);
}

void Rigidbody::on_disable() {
    if (registered_ && world_) {
        world_->remove(*this);
    }
}

// Used for mass and the kinematic switch, which are left to the world to carry out. Drag, gravity,
// constraints and continuous mode go straight to the Bullet body through apply_settings() instead.
void Rigidbody::changed() {
    if (registered_) {
        world_->mark(*this);
    }
}

// Bullet treats a mass of 0 as a static body, so zero and negative values are raised to a tiny
// positive one.
void Rigidbody::set_mass(float mass) {
    mass_ = std::max(mass, 1e-7f);
    changed();
}

void Rigidbody::set_drag(float drag) {
    drag_ = std::max(drag, 0.0f);
    apply_settings();
}

void Rigidbody::set_angular_drag(float drag) {
    angular_drag_ = std::max(drag, 0.0f);
    apply_settings();
}

void Rigidbody::set_use_gravity(bool on) {
    use_gravity_ = on;
    apply_settings();
}

void Rigidbody::set_kinematic(bool on) {
    if (is_kinematic_ != on) {
        is_kinematic_ = on;
        changed();
    }
}

void Rigidbody::set_constraints(int flags) {
    constraints_ = flags;
    apply_settings();
}

void Rigidbody::set_continuous(bool on) {
    continuous_ = on;
    apply_settings();
}

void Rigidbody::set_ground_ray(bool on) {
    if (ground_ray_ == on) {
        return;
    }
    ground_ray_ = on;
    // Outside the world only the flag is stored, as there are no existing pairs to sort out again.
    if (world_ && registered_ && in_world_) {
        // Re-entering the broadphase asks the pair filter again: terrain pairs go or come.
        world_->take_out(*this);
        world_->put_in(*this);
        body_->activate(true);
    }
}

// Pushes the stored settings onto the Bullet body in one go. It can be repeated at any time, since
// it works from the fields; before a body exists it does nothing and the fields simply keep their
// values.
void Rigidbody::apply_settings() {
    if (!body_ || !world_) {
        return;
    }
    float dt = world_->damping_dt_ > 0 ? world_->damping_dt_ : world_->fixed_step();
    auto damping = [dt](float drag) {
        // Matches a per-step velocity factor of 1 - dt * drag, the usual game-engine drag.
        if (drag <= 0 || dt <= 0) {
            return 0.0f;
        }
        float keep = std::clamp(1 - dt * drag, 0.0f, 1.0f);
        // Bullet multiplies velocity by (1 - damping)^dt each step, so the wanted per-step factor
        // is raised to 1 / dt to cancel that. With dt 0.02 and drag 5, keep is 0.9 and damping is
        // 1 - 0.9^50, about 0.995; Bullet's power of 0.02 then brings back 0.9. The result fits
        // only the dt it was computed for.
        return 1 - std::pow(keep, 1 / dt);
    };
    body_->setDamping(damping(drag_), damping(angular_drag_));
    int flags = body_->getFlags();
    if (use_gravity_) {
        body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(to_bt(world_->gravity()));
    } else {
        // The flag stops the Bullet world from handing its gravity to this body, but does not
        // clear a value already stored there, so gravity is zeroed as well.
        body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    // A set constraint bit becomes factor 0, which blocks that world axis; a clear bit becomes 1.
    auto free = [this](int bit) { return (constraints_ & bit) ? 0.0f : 1.0f; };
    body_->setLinearFactor(btVector3(free(kFreezePositionX), free(kFreezePositionY), free(kFreezePositionZ)));
    body_->setAngularFactor(
        btVector3(free(kFreezeRotationX), free(kFreezeRotationY), free(kFreezeRotationZ)));
    // A body that cannot turn has no gyroscopic effect to work out each step.
    if ((constraints_ & kFreezeRotation) == kFreezeRotation) {
        body_->setFlags(body_->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    } else {
        body_->setFlags(body_->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    }
    // Bullet's factors scale what forces and contacts add; a frozen axis also
    // drops the speed it had (a falling body held by its ground ray stops falling).
    body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
    body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
    body_->setSleepingThresholds(world_->settings().sleep_speed, world_->settings().sleep_angular_speed);
    // Extents come from the shape, so a body without parts falls through to the branch that turns
    // continuous detection off. With a smallest extent of 0.2, sweeping starts once a step moves
    // the body more than 0.1, using a sphere of radius 0.08 that fits inside the shape.
    if (continuous_ && !parts_.empty()) {
        btVector3 lo, hi;
        body_->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = hi - lo;
        float smallest = std::min({ext.x(), ext.y(), ext.z()});
        body_->setCcdMotionThreshold(smallest * 0.5f);
        body_->setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        // A threshold of 0 is how Bullet marks a body as having no continuous detection.
        body_->setCcdMotionThreshold(0);
    }
    // This sets a single friction and bounciness on the body, taken from the first part even when
    // there are several.
    if (!parts_.empty()) {
        body_->setFriction(parts_[0]->friction_);
        body_->setRestitution(parts_[0]->bounciness_);
    }
}

Vec3 Rigidbody::velocity() const {
    return body_ ? to_vec(body_->getLinearVelocity()) : Vec3(0);
}

// Has no effect before the Bullet body exists; the value is not kept for later. Waking the body
// matters because Bullet does not move a sleeping one.
void Rigidbody::set_velocity(Vec3 v) {
    if (body_) {
        body_->setLinearVelocity(to_bt(v) * body_->getLinearFactor());  // frozen axes stay still
        body_->activate();
    }
}

Vec3 Rigidbody::angular_velocity() const {
    return body_ ? to_vec(body_->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::set_angular_velocity(Vec3 w) {
    if (body_) {
        body_->setAngularVelocity(to_bt(w) * body_->getAngularFactor());
        body_->activate();
    }
}

Vec3 Rigidbody::world_center_of_mass() const {
    if (body_) {
        // Bullet places a body's origin at its centre of mass, so the origin is already the
        // answer. Without a body, the local offset is rotated and added to the object's position,
        // with no scale applied.
        return to_vec(body_->getWorldTransform().getOrigin());
    }
    return transform().position() + transform().rotation() * com_local_;
}

Vec3 Rigidbody::point_velocity(Vec3 world_point) const {
    if (!body_) {
        return Vec3(0);
    }
    // Bullet wants the point relative to the centre of mass but in world axes, and returns v + w x
    // r. With v (1, 0, 0), w (0, 0, 2) and r (0, 1, 0) the result is (-1, 0, 0).
    return to_vec(
        body_->getVelocityInLocalPoint(to_bt(world_point) - body_->getWorldTransform().getOrigin()));
}

namespace {

// Inertia tensor in world axes, for torques given as angular accelerations.
btVector3 inertia_times(const btRigidBody& b, const btVector3& v) {
    const btMatrix3x3& inv = b.getInvInertiaTensorWorld();
    if (std::fabs(inv.determinant()) < 1e-12f) {
        return btVector3(0, 0, 0);
    }
    // Bullet stores only the inverse tensor, so it is inverted back to turn an angular
    // acceleration into a torque.
    return inv.inverse() * v;
}

}  // namespace

// Force and Acceleration build up and act over the next step, while the two impulse modes change
// velocity at once. Acceleration and VelocityChange multiply by mass because Bullet divides by it:
// with mass 2, a VelocityChange of (0, 3, 0) becomes an impulse of (0, 6, 0) and adds exactly 3 to
// the speed. Kinematic bodies ignore all of it.
void Rigidbody::add_force(Vec3 force, ForceMode mode) {
    if (world_) {
        world_->flush();  // impulses need the mass set since the last step
    }
    if (!body_ || is_kinematic_) {
        return;
    }
    btVector3 f = to_bt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body_->applyCentralImpulse(f * mass_);
            break;
    }
    body_->activate();
}

// Rotates the vector from the object's axes into world axes; scale plays no part, so the strength
// stays as given.
void Rigidbody::add_relative_force(Vec3 force, ForceMode mode) {
    add_force(transform().rotation() * force, mode);
}

// Follows the same four modes as add_force(), with the inertia tensor in the place of mass. The
// torque is in world axes, which is why inertia_times() works with the world tensor.
void Rigidbody::add_torque(Vec3 torque, ForceMode mode) {
    if (world_) {
        world_->flush();  // impulses need the mass set since the last step
    }
    if (!body_ || is_kinematic_) {
        return;
    }
    btVector3 t = to_bt(torque);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            body_->applyTorque(inertia_times(*body_, t));
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body_->applyTorqueImpulse(inertia_times(*body_, t));
            break;
    }
    body_->activate();
}

void Rigidbody::add_relative_torque(Vec3 torque, ForceMode mode) {
    add_torque(transform().rotation() * torque, mode);
}

void Rigidbody::add_force_at_position(Vec3 force, Vec3 world_point, ForceMode mode) {
    if (world_) {
        world_->flush();  // impulses need the mass set since the last step
    }
    if (!body_ || is_kinematic_) {
        return;
    }
    // Bullet expects the offset from the centre of mass in world axes, and adds the torque rel x f
    // to the central push. An offset of (1, 0, 0) with force (0, 10, 0) gives a torque of (0, 0,
    // 10). In the mass-free modes only mass is cancelled, so the spin gained still depends on the
    // body's inertia.
    btVector3 rel = to_bt(world_point) - body_->getWorldTransform().getOrigin();
    btVector3 f = to_bt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            body_->applyImpulse(f * mass_, rel);
            break;
    }
    body_->activate();
}

// Speeds are cleared first, or the body would carry on with its old motion when woken. Forcing the
// state gets past Bullet's refusal to change it on bodies whose deactivation is disabled.
void Rigidbody::sleep() {
    if (body_ && !is_kinematic_) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wake_up() {
    if (body_ && !is_kinematic_) {
        body_->forceActivationState(ACTIVE_TAG);
        // Besides the state, this resets the timer that counts how long the body has been slow, so
        // it does not drop straight back to sleep.
        body_->activate(true);
    }
}

bool Rigidbody::is_sleeping() const {
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

// Writes the transform rather than the Bullet body, and leaves the velocity alone.
void Rigidbody::move_position(Vec3 world) {
    transform().set_position(world);
}

void Rigidbody::move_rotation(Quat world) {
    transform().set_rotation(world);
}

// ---- joints and wheels ----------------------------------------------------------------

HingeJoint::HingeJoint() = default;

HingeJoint::~HingeJoint() {
    if (registered_ && world_) {
        world_->remove(*this);
    }
}

void HingeJoint::on_enable() {
    engine().service<PhysicsWorld>().add(*this);
}

void HingeJoint::on_disable() {
    if (registered_ && world_) {
        world_->remove(*this);
    }
}

// Flags both the joint and the world, so that the world knows there is work to do as well as which
// joint needs it.
void HingeJoint::refresh() {
    dirty_ = true;
    if (world_) {
        world_->dirty_ = true;
    }
}

// Bullet reports radians; the result is in degrees, and 0 while no constraint exists.
float HingeJoint::angle() const {
    return constraint_ ? constraint_->getHingeAngle() * kRad2Deg : 0.0f;
}

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
    if (registered_ && world_) {
        world_->remove(*this);
    }
}

void WheelCollider::on_enable() {
    engine().service<PhysicsWorld>().add(*this);
}

void WheelCollider::on_disable() {
    if (registered_ && world_) {
        world_->remove(*this);
    }
}

// A wheel counts only once its body has a vehicle and it holds a slot there; a negative index_
// means no slot. The answer is that of the vehicle's latest suspension cast.
bool WheelCollider::is_grounded() const {
    if (!body_ || !body_->vehicle_ || index_ < 0) {
        return false;
    }
    return body_->vehicle_->getWheelInfo(index_).m_raycastInfo.m_isInContact;
}

std::optional<WheelHit> WheelCollider::ground_hit() const {
    if (!is_grounded()) {
        return std::nullopt;
    }
    // is_grounded() has already checked the body, the vehicle and the index, so these can be
    // followed without further tests.
    const auto& info = body_->vehicle_->getWheelInfo(index_).m_raycastInfo;
    return WheelHit{to_vec(info.m_contactPointWS), to_vec(info.m_contactNormalWS), info.m_suspensionLength};
}

void WheelCollider::world_pose(Vec3& position, Quat& rotation) const {
    Quat base = transform().rotation();
    if (body_ && body_->vehicle_ && index_ >= 0) {
        // Where the last suspension cast put the wheel, turned by steering and spin.
        const btWheelInfo& info = body_->vehicle_->getWheelInfo(index_);
        const auto& ray = info.m_raycastInfo;
        // The wheel centre lies along the suspension from its mounting point: a hard point at y =
        // 1, direction (0, -1, 0) and length 0.3 put it at y = 0.7.
        position = to_vec(ray.m_hardPointWS + ray.m_wheelDirectionWS * ray.m_suspensionLength);
        // Read right to left: spin about the axle first, then steering about up, then the body's
        // rotation. Swapping the first two would leave the axle unsteered. It starts from the
        // body's rotation, not the wheel object's own.
        rotation = body_->transform().rotation() * angle_axis(steer_angle, kUp) *
                   angle_axis(info.m_rotation * kRad2Deg, kRight);
        return;
    }
    // With no vehicle to ask, the wheel is shown hanging at full suspension travel below its
    // centre, without steering or spin.
    position = transform().transform_point(center) - transform().up() * suspension_distance;
    rotation = base;
}

// ---- scene settings -------------------------------------------------------------------

void PhysicsScene::on_enable() {
    engine().service<PhysicsWorld>().apply(settings);
}

// Goes back to default settings, not to those in force before on_enable(). The lookup may find no
// world, in which case there is nothing to reset.
void PhysicsScene::on_disable() {
    if (PhysicsWorld* w = engine().find_service<PhysicsWorld>()) {
        w->apply(PhysicsSettings{});
    }
}

ENGINE_COMPONENT(BoxCollider);
ENGINE_COMPONENT(SphereCollider);
ENGINE_COMPONENT(CapsuleCollider);
ENGINE_COMPONENT(MeshCollider);
ENGINE_COMPONENT(TerrainCollider);
ENGINE_COMPONENT(Rigidbody);
ENGINE_COMPONENT(HingeJoint);
ENGINE_COMPONENT(WheelCollider);
ENGINE_COMPONENT(PhysicsScene);

}  // namespace engine
