// World queries: ray, line and sphere casts and overlaps under a layer mask, with
// triggers, back faces and the caller's own colliders left out unless asked.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics_internal.h"

namespace engine {

namespace {

// Rays are clipped to 100 km so an "infinite" reach stays within float precision.
constexpr float kMaxReach = 100000.0f;

// Where the segment from → to (in the box's own axes) first enters the box, as a
// fraction of its length, with the face's outward normal; nothing when it misses.
// Only for segments starting outside, where the entry is the hit.
bool SegmentEntersBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
                      btVector3& normal) {
    const btVector3 d = to - from;
    btScalar enter = 0, leave = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (from[i] < -half[i] || from[i] > half[i]) {
                return false;
            }
            continue;
        }
        btScalar t0 = (-half[i] - from[i]) / d[i];
        btScalar t1 = (half[i] - from[i]) / d[i];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) {
            return false;
        }
    }
    if (axis < 0) {
        return false;  // starts inside
    }
    fraction = enter;
    normal = btVector3(0, 0, 0);
    normal[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

// A field's cells in grid units: the field is centred on its object, one unit a
// sample, `width` by `length` cells.
struct FieldGrid {
    explicit FieldGrid(const HeightField& field)
        : scale(field.scale()), width(field.columns() - 1), length(field.rows() - 1) {}
    bool sound() const { return width >= 1 && length >= 1 && scale.x() > 0 && scale.z() > 0; }
    btScalar x(btScalar local_x) const { return local_x / scale.x() + btScalar(width) / 2; }
    btScalar z(btScalar local_z) const { return local_z / scale.z() + btScalar(length) / 2; }
    btVector3 scale;
    int width, length;
};

// Where a ray straight down meets a height field: the fraction of the ray, the
// triangle's normal (in the field's axes, not normalised) and which triangle.
struct DownHit {
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
    int part = 0;  // Bullet's triangle numbering: 2 x + half, in row z
    int row = 0;
};

// a or b by `first`, as a select of bits rather than a jump (a compiler turns
// the plain ?: back into one).
inline btVector3 Pick(bool first, const btVector3& a, const btVector3& b) {
    const std::uint32_t keep = 0u - static_cast<std::uint32_t>(first);
    auto lane = [keep](btScalar x, btScalar y) {
        return std::bit_cast<float>((std::bit_cast<std::uint32_t>(x) & keep) |
                                    (std::bit_cast<std::uint32_t>(y) & ~keep));
    };
    return btVector3(lane(a.x(), b.x()), lane(a.y(), b.y()), lane(a.z(), b.z()));
}

// A ray straight down (in the field's axes, a above b) meets at most the one
// triangle under it: its plane gives the height, as Bullet's triangles of the cell
// do. Only the top faces are met going down, so back faces never count here.
inline bool DownOnField(const HeightField& field, const btVector3& a, const btVector3& b, DownHit& out) {
    const FieldGrid grid(field);
    if (!grid.sound()) {
        return false;
    }
    const int width = grid.width, length = grid.length;
    const btScalar gx = grid.x(a.x());
    const btScalar gz = grid.z(a.z());
    if (!(gx >= 0) || !(gz >= 0) || !(gx < btScalar(width)) || !(gz < btScalar(length))) {
        return false;  // off the field (its far edges too, as Bullet's walk has it)
    }
    const int x = std::min(static_cast<int>(gx), width - 1);
    const int z = std::min(static_cast<int>(gz), length - 1);
    const btScalar u = gx - btScalar(x), v = gz - btScalar(z);
    // Each cell is cut along the diagonal from (x + 1, z) to (x, z + 1). Which half
    // the ray falls in is a coin toss from one soldier to the next: the corners of
    // both are read and the half's picked without a branch to guess wrong.
    btVector3 near, side, across, far;
    field.vertex(x, z, near);
    field.vertex(x, z + 1, across);
    field.vertex(x + 1, z, side);
    field.vertex(x + 1, z + 1, far);
    const bool lower = u + v <= 1;
    const btVector3 p0 = Pick(lower, near, side);
    const btVector3& p1 = across;
    const btVector3 p2 = Pick(lower, side, far);
    out.part = 2 * x + (lower ? 0 : 1);
    const btVector3 n = (p1 - p0).cross(p2 - p0);
    if (!(n.y() > 0)) {
        return false;  // a degenerate or downward-facing cell: leave it to nobody
    }
    // Height of the plane at the ray, then where the ray reaches it.
    const btScalar h = p0.y() - (n.x() * (a.x() - p0.x()) + n.z() * (a.z() - p0.z())) / n.y();
    if (h > a.y() || h < b.y()) {
        return false;
    }
    out.fraction = (a.y() - h) / (a.y() - b.y());
    out.normal = n;
    out.row = z;
    return true;
}

// The squared distance between the segments p0 → p1 and q0 → q1.
btScalar SegmentsDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1) {
    const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) {
        return r.length2();
    }
    if (a <= SIMD_EPSILON) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).length2();
}

// Whether the segment a → b passes a capsule too far off for Bullet's ray test to
// call it a hit: that test stops within a centimetre of the surface, so a clear
// gap of a few centimetres (and some rounding on long rays) leaves no doubt. A
// sight line through a crowd passes many soldiers' boxes and touches few of them.
bool PassesCapsule(const btCapsuleShape& capsule, const btTransform& place, const btVector3& a,
                   const btVector3& b) {
    constexpr btScalar kSlack = 0.05f;  // metres
    const btVector3 axis = place.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    const btVector3& centre = place.getOrigin();
    const btScalar reach =
        std::max(capsule.getRadius(), capsule.getMargin()) + kSlack + btScalar(1e-4) * (b - a).length();
    const btScalar gap2 = SegmentsDistance2(centre - axis, centre + axis, a, b);
    return std::isfinite(gap2) && gap2 > reach * reach;
}

// The broadphase walk Bullet's own ray test makes, visiting leaves in the same order,
// with boxes (the ground and water of a map) hit exactly instead of by an iterative
// convex cast; every other shape, and a box the ray starts in, goes to Bullet.
struct RayWalk : btBroadphaseRayCallback {
    btTransform from, to;
    btCollisionWorld::RayResultCallback& result;
    bool body_boxes_fresh;

    // Whether the query turns away every hit on a body (one none of whose parts it
    // takes, such as the caster's own, which its sight line starts in): its shape
    // test is left out. Unset, every body is tested.
    using Refuses = bool (*)(const btCollisionWorld::RayResultCallback&, const btCollisionObject*);
    Refuses refuses = nullptr;

    RayWalk(const btVector3& a, const btVector3& b, btCollisionWorld::RayResultCallback& r, bool fresh)
        : result(r), body_boxes_fresh(fresh) {
        from.setIdentity();
        from.setOrigin(a);
        to.setIdentity();
        to.setOrigin(b);
        btVector3 dir = b - a;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(b - a);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == 0) {
            return false;
        }
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(o->getBroadphaseHandle())) {
            return true;
        }
        // The tree's leaves are wider than their objects (moving ones reach ahead):
        // the object's own box rules most of them out before any shape test.
        // (A body's box may predate the last step unless the caller refreshed them.)
        if (body_boxes_fresh || o->getUserIndex() != kKindBody) {
            const btVector3 box[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
            btScalar entry = 0;
            if (!btRayAabb2(from.getOrigin(), m_rayDirectionInverse, m_signs, box, entry, 0, m_lambda_max)) {
                return true;
            }
            // Entered beyond the nearest hit so far: nothing in the box can be nearer
            // (the walk visits leaves in tree order, not along the ray).
            if (entry > result.m_closestHitFraction * m_lambda_max) {
                return true;
            }
        }
        const btCollisionShape* shape = o->getCollisionShape();
        const btTransform& place = o->getWorldTransform();
        if (shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE) {
            const btTransform back = place.inverse();
            const btVector3 a = back * from.getOrigin();
            const btVector3 b = back * to.getOrigin();
            const auto& field = *static_cast<const HeightField*>(shape);
            if (a.x() == b.x() && a.z() == b.z() && b.y() < a.y()) {
                DownOnHeightField(o, field, place, a, b);
                return true;
            }
            if (PassesAbove(field, a, b)) {
                return true;  // a sight line over open ground: no triangle to test
            }
        }
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            const btTransform back = place.inverse();
            const btVector3 a = back * from.getOrigin();
            if (a.x() < -half.x() || a.x() > half.x() || a.y() < -half.y() || a.y() > half.y() ||
                a.z() < -half.z() || a.z() > half.z()) {
                btScalar fraction = 1;
                btVector3 normal;
                if (SegmentEntersBox(a, back * to.getOrigin(), half, fraction, normal) &&
                    fraction < result.m_closestHitFraction) {
                    btCollisionWorld::LocalRayResult hit(o, nullptr, place.getBasis() * normal, fraction);
                    result.addSingleResult(hit, true);
                }
                return true;
            }
        }
        if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
            PassesCapsule(*static_cast<const btCapsuleShape*>(shape), place, from.getOrigin(), to.getOrigin())) {
            return true;
        }
        if (refuses && o->getUserIndex() == kKindBody && refuses(result, o)) {
            return true;
        }
        btCollisionWorld::rayTestSingle(from, to, o, shape, place, result);
        return true;
    }

    // Whether the segment a → b (in the field's axes) stays above every cell it
    // crosses: then it meets no triangle, front or back. Cells are walked in
    // grid order; the first one the segment may touch hands the ray to Bullet.
    static bool PassesAbove(const HeightField& field, const btVector3& a, const btVector3& b) {
        constexpr btScalar kMargin = 0.01f;  // metres: Bullet's edge tolerance and rounding
        const FieldGrid grid(field);
        if (!grid.sound()) {
            return false;
        }
        const int width = grid.width, length = grid.length;
        const btScalar ax = grid.x(a.x());
        const btScalar az = grid.z(a.z());
        const btScalar dx = grid.x(b.x()) - ax;
        const btScalar dz = grid.z(b.z()) - az;
        const btScalar dy = b.y() - a.y();
        if (!std::isfinite(ax + az + dx + dz + dy)) {
            return false;
        }
        // The part of the segment over the field.
        btScalar t0 = 0, t1 = 1;
        auto clip = [&](btScalar start, btScalar d, btScalar hi) {
            if (d == 0) {
                return start >= 0 && start <= hi;
            }
            btScalar e0 = (0 - start) / d, e1 = (hi - start) / d;
            if (e0 > e1) {
                std::swap(e0, e1);
            }
            t0 = std::max(t0, e0);
            t1 = std::min(t1, e1);
            return t0 <= t1;
        };
        if (!clip(ax, dx, btScalar(width)) || !clip(az, dz, btScalar(length))) {
            return true;  // never over the field
        }
        int x = std::clamp(static_cast<int>(std::floor(ax + dx * t0)), 0, width - 1);
        int z = std::clamp(static_cast<int>(std::floor(az + dz * t0)), 0, length - 1);
        const int step_x = dx > 0 ? 1 : -1;
        const int step_z = dz > 0 ? 1 : -1;
        const btScalar inf = std::numeric_limits<btScalar>::infinity();
        btScalar next_x = dx != 0 ? (btScalar(x + (dx > 0 ? 1 : 0)) - ax) / dx : inf;
        btScalar next_z = dz != 0 ? (btScalar(z + (dz > 0 ? 1 : 0)) - az) / dz : inf;
        const btScalar delta_x = dx != 0 ? 1 / std::fabs(dx) : inf;
        const btScalar delta_z = dz != 0 ? 1 / std::fabs(dz) : inf;
        btScalar t = t0;
        for (int guard = width + length + 2; guard > 0; --guard) {
            const btScalar leave = std::min({next_x, next_z, t1});
            const btScalar y0 = a.y() + dy * t, y1 = a.y() + dy * leave;
            if (!(std::min(y0, y1) > field.cell_high(x, z) + kMargin) &&
                !ClearOfCell(field, x, z, ax + dx * t - btScalar(x), az + dz * t - btScalar(z), y0,
                             ax + dx * leave - btScalar(x), az + dz * leave - btScalar(z), y1, kMargin)) {
                return false;
            }
            if (leave >= t1) {
                return true;
            }
            if (next_x < next_z) {
                x += step_x;
                t = next_x;
                next_x += delta_x;
            } else {
                z += step_z;
                t = next_z;
                next_z += delta_z;
            }
            if (x < 0 || x >= width || z < 0 || z >= length) {
                return true;  // left the field
            }
        }
        return false;
    }

    // Whether the part of a segment over cell (x, z), from (u0, v0) in the cell's own
    // grid units at height y0 to (u1, v1) at y1, stays `margin` above both of the
    // cell's triangles. Over one triangle the gap is linear along the segment, so it
    // is least at an end or where the segment crosses the diagonal.
    static bool ClearOfCell(const HeightField& field, int x, int z, btScalar u0, btScalar v0, btScalar y0,
                            btScalar u1, btScalar v1, btScalar y1, btScalar margin) {
        constexpr btScalar kNearDiagonal = 1e-3f;  // both planes count this close to it
        btVector3 c00, c10, c01, c11;
        field.vertex(x, z, c00);
        field.vertex(x + 1, z, c10);
        field.vertex(x, z + 1, c01);
        field.vertex(x + 1, z + 1, c11);
        const btScalar h00 = c00.y(), h10 = c10.y(), h01 = c01.y(), h11 = c11.y();
        // The planes of the triangles (x, z)-(x + 1, z)-(x, z + 1) and the one across the diagonal.
        auto lower = [&](btScalar u, btScalar v) { return h00 + (h10 - h00) * u + (h01 - h00) * v; };
        auto upper = [&](btScalar u, btScalar v) { return h11 + (h11 - h01) * (u - 1) + (h11 - h10) * (v - 1); };
        auto surface = [&](btScalar u, btScalar v) {
            const btScalar side = u + v - 1;
            return side < -kNearDiagonal  ? lower(u, v)
                   : side > kNearDiagonal ? upper(u, v)
                                          : std::max(lower(u, v), upper(u, v));
        };
        if (!(y0 > surface(u0, v0) + margin) || !(y1 > surface(u1, v1) + margin)) {
            return false;
        }
        const btScalar s0 = u0 + v0 - 1, s1 = u1 + v1 - 1;
        if ((s0 < 0) != (s1 < 0) && s0 != s1) {
            const btScalar k = s0 / (s0 - s1);
            const btScalar u = u0 + (u1 - u0) * k, v = v0 + (v1 - v0) * k;
            if (!(y0 + (y1 - y0) * k > std::max(lower(u, v), upper(u, v)) + margin)) {
                return false;
            }
        }
        return true;
    }

    void DownOnHeightField(const btCollisionObject* o, const HeightField& field, const btTransform& place,
                           const btVector3& a, const btVector3& b) {
        DownHit down;
        if (!DownOnField(field, a, b, down) || !(down.fraction < result.m_closestHitFraction)) {
            return;
        }
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = down.part;
        info.m_triangleIndex = down.row;
        btCollisionWorld::LocalRayResult hit(o, &info, place.getBasis() * down.normal.normalized(), down.fraction);
        result.addSingleResult(hit, true);
    }
};

// Bullet's ray walk down the broadphase's two trees, node for node in its order,
// but a branch whose box the ray enters beyond the nearest hit so far is left out:
// every leaf in it would be (RayWalk::process), and a sight line through a crowd
// finds its first soldier early. Only while every body's box is fresh: a stale
// leaf need not hold its body.
void WalkTrees(btDbvtBroadphase& broadphase, RayWalk& walk, const btCollisionWorld::RayResultCallback& result) {
    thread_local std::vector<const btDbvtNode*> stack;
    const btVector3 origin = walk.from.getOrigin();
    const bool prune = walk.body_boxes_fresh;
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) {
            continue;
        }
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
            btScalar entry = 1;
            if (!btRayAabb2(origin, walk.m_rayDirectionInverse, walk.m_signs, bounds, entry, 0, walk.m_lambda_max) ||
                (prune && entry > result.m_closestHitFraction * walk.m_lambda_max)) {
                continue;
            }
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            } else {
                walk.process(static_cast<const btBroadphaseProxy*>(node->data));
            }
        }
    }
}

// Up to this many objects under a ray's mask are tested one by one: cheaper than the
// walk down a tree of every other layer's objects.
constexpr std::size_t kDirectRayObjects = 16;

// Whether a ray under `mask` tests its few objects one by one.
bool DirectRay(const std::array<std::vector<btCollisionObject*>, kLayerCount>& by_layer, LayerMask mask) {
    std::size_t under_mask = 0;
    for (LayerMask m = mask; m && under_mask <= kDirectRayObjects; m &= m - 1) {
        under_mask += by_layer[static_cast<std::size_t>(std::countr_zero(m))].size();
    }
    return under_mask <= kDirectRayObjects;
}

void WalkRay(btDbvtBroadphase& broadphase, const std::array<std::vector<btCollisionObject*>, kLayerCount>& by_layer,
             LayerMask mask, bool direct, bool fresh, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result, RayWalk::Refuses refuses) {
    RayWalk walk(from, to, result, fresh);
    walk.refuses = refuses;
    if (!direct) {
        WalkTrees(broadphase, walk, result);
        return;
    }
    for (LayerMask m = mask; m; m &= m - 1) {
        for (btCollisionObject* o : by_layer[static_cast<std::size_t>(std::countr_zero(m))]) {
            if (const btBroadphaseProxy* proxy = o->getBroadphaseHandle(); proxy && !walk.process(proxy)) {
                return;
            }
        }
    }
}

}  // namespace

bool PhysicsWorld::accepts(const Collider& c, const QueryOptions& options) const {
    if (!c.registered_ || (!options.hit_triggers && c.is_trigger_) || options.exclude == &c) {
        return false;
    }
    const GameObject& o = c.object();
    if (options.exclude_tree && (&o == options.exclude_tree || o.is_child_of(*options.exclude_tree))) {
        return false;
    }
    return (layer_bit(o.layer()) & options.mask) != 0;
}

RaycastHit PhysicsWorld::make_hit(Collider& c, Vec3 point, Vec3 normal, float distance, int triangle) const {
    RaycastHit hit;
    hit.point = point;
    hit.normal = normalized(normal);
    hit.distance = distance;
    hit.collider = handle_of(&c);
    hit.object = c.object().handle();
    hit.root = c.object().root().handle();
    hit.rigidbody = handle_of(c.body_);
    hit.tag = c.object().tag();
    hit.layer = c.object().layer();
    hit.triangle_index = triangle;
    return hit;
}

struct PhysicsWorld::RayCallback : btCollisionWorld::RayResultCallback {
    struct Found {
        Collider* collider = nullptr;
        float fraction = 1;
        btVector3 normal{0, 0, 0};
        int triangle = -1;
    };
    const PhysicsWorld* world;
    const QueryOptions* options;
    const Rigidbody* skip;
    bool all = false;
    Found best;
    std::vector<Found> found;

    RayCallback(const PhysicsWorld* w, const QueryOptions* o, const Rigidbody* s)
        : world(w), options(o), skip(s) {
        m_flags =
            o->hit_back_faces ? 0u : static_cast<unsigned>(btTriangleRaycastCallback::kF_FilterBackfaces);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world->query_proxy_ok(proxy, *options, skip);
    }
    // Every hit on a body names one of its parts (see collider_of), so one that
    // takes none of them has all its hits turned away below.
    static bool Refuses(const btCollisionWorld::RayResultCallback& result, const btCollisionObject* o) {
        const auto& self = static_cast<const RayCallback&>(result);
        const auto& parts = static_cast<const Rigidbody*>(o->getUserPointer())->parts_;
        return std::none_of(parts.begin(), parts.end(),
                            [&](const Collider* c) { return self.world->accepts(*c, *self.options); });
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const btCollisionObject* o = r.m_collisionObject;
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world->collider_of(o, index);
        if (!c || !world->accepts(*c, *options)) {
            return m_closestHitFraction;
        }
        Found f;
        f.collider = c;
        f.fraction = r.m_hitFraction;
        f.normal =
            normal_in_world ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        f.triangle = o->getUserIndex() == kKindCollider ? index : -1;
        if (all) {
            found.push_back(f);
            return m_closestHitFraction;
        }
        if (!best.collider || f.fraction < best.fraction) {
            best = f;
            m_closestHitFraction = f.fraction;
            m_collisionObject = o;
        }
        return m_closestHitFraction;
    }
};

struct PhysicsWorld::SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld* world;
    const QueryOptions* options;
    Collider* best = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};

    SweepCallback(const PhysicsWorld* w, const QueryOptions* o) : world(w), options(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world->query_proxy_ok(proxy, *options, nullptr);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world->collider_of(o, index);
        if (!c || !world->accepts(*c, *options)) {
            return m_closestHitFraction;
        }
        if (!best || r.m_hitFraction < m_closestHitFraction) {
            best = c;
            m_closestHitFraction = r.m_hitFraction;
            point = r.m_hitPointLocal;  // world space, despite the name
            normal =
                normal_in_world ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        }
        return m_closestHitFraction;
    }
};

struct PhysicsWorld::OverlapCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld* world;
    const QueryOptions* options;
    const btCollisionObject* probe;
    std::vector<Collider*> found;

    OverlapCallback(const PhysicsWorld* w, const QueryOptions* o, const btCollisionObject* p)
        : world(w), options(o), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world->query_proxy_ok(proxy, *options, nullptr);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        bool first_is_probe = w0->getCollisionObject() == probe;
        const btCollisionObject* o = first_is_probe ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = world->collider_of(o, first_is_probe ? index1 : index0);
        if (c && world->accepts(*c, *options) && std::find(found.begin(), found.end(), c) == found.end()) {
            found.push_back(c);
        }
        return 0;
    }
};

bool PhysicsWorld::query_proxy_ok(btBroadphaseProxy* proxy, const QueryOptions& options,
                                  const Rigidbody* skip) const {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o || o->getUserIndex() == kKindNone) {
        return false;
    }
    if (!(static_cast<LayerMask>(proxy->m_collisionFilterGroup) & options.mask)) {
        return false;
    }
    if (o->getUserIndex() == kKindBody) {
        return static_cast<const Rigidbody*>(o->getUserPointer()) != skip;
    }
    auto* c = static_cast<const Collider*>(o->getUserPointer());
    return (!skip || c->body_ != skip) && accepts(*c, options);
}

bool PhysicsWorld::down_on_fields(Vec3 from, Vec3 to, const QueryOptions& options, const Rigidbody* skip,
                                  DownAnswer& out) {
    // Only height fields placed without a turn under the mask: anything else, and
    // the walk answers (what was found so far is then not used). Their order is the
    // walk's, so ties go the same way.
    const btVector3 a0 = to_bt(from), b0 = to_bt(to);
    out = DownAnswer{};
    for (LayerMask m = options.mask; m; m &= m - 1) {
        for (btCollisionObject* o : in_broadphase_[static_cast<std::size_t>(std::countr_zero(m))]) {
            if (o->getUserIndex() != kKindCollider ||
                o->getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE ||
                !(o->getWorldTransform().getBasis() == btMatrix3x3::getIdentity())) {
                return false;
            }
            btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            if (!proxy || !query_proxy_ok(proxy, options, skip)) {
                continue;
            }
            // In the field's axes: a move alone, which is what the inverse placement gives.
            const btVector3& at = o->getWorldTransform().getOrigin();
            DownHit down;
            if (DownOnField(*static_cast<const HeightField*>(o->getCollisionShape()), a0 - at, b0 - at, down) &&
                down.fraction < out.fraction) {
                out.fraction = down.fraction;
                out.normal = to_vec(down.normal.normalized());
                out.row = down.row;
                out.collider = static_cast<Collider*>(o->getUserPointer());
            }
        }
    }
    return true;
}

std::optional<RaycastHit> PhysicsWorld::cast_ray(Vec3 from, Vec3 to, const QueryOptions& options,
                                                 const Rigidbody* skip_body) {
    const bool direct = DirectRay(in_broadphase_, options.mask);
    if (direct && from.x == to.x && from.z == to.z && to.y < from.y) {
        DownAnswer down;
        if (down_on_fields(from, to, options, skip_body, down)) {
            if (!down.collider) {
                return std::nullopt;
            }
            return make_hit(*down.collider, from + (to - from) * down.fraction, down.normal,
                            down.fraction * distance(from, to), down.row);
        }
    }
    RayCallback cb(this, &options, skip_body);
    if (!direct) {
        fresh_boxes();  // the tree walk reads the bodies' boxes
    }
    WalkRay(bt_->broadphase, in_broadphase_, options.mask, direct, !stepped_ && unboxed_.empty(), to_bt(from), to_bt(to), cb,
            &RayCallback::Refuses);
    if (!cb.best.collider) {
        return std::nullopt;
    }
    float length = distance(from, to);
    Vec3 point = from + (to - from) * cb.best.fraction;
    return make_hit(*cb.best.collider, point, to_vec(cb.best.normal), cb.best.fraction * length,
                    cb.best.triangle);
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance,
                                                const QueryOptions& options) {
    Vec3 dir = normalized(direction);
    if (magnitude(dir) < 0.5f || !(max_distance > 0)) {
        return std::nullopt;
    }
    query_sync();
    return cast_ray(origin, origin + dir * std::min(max_distance, kMaxReach), options, nullptr);
}

std::optional<GroundPoint> PhysicsWorld::ground_ray(Vec3 origin, float max_distance, const QueryOptions& options) {
    if (!(max_distance > 0)) {
        return std::nullopt;
    }
    query_sync();
    const Vec3 to = origin + Vec3(0, -1, 0) * std::min(max_distance, kMaxReach);
    DownAnswer down;
    if (DirectRay(in_broadphase_, options.mask) && down_on_fields(origin, to, options, nullptr, down)) {
        if (!down.collider) {
            return std::nullopt;
        }
        return GroundPoint{origin + (to - origin) * down.fraction, normalized(down.normal),
                           down.fraction * distance(origin, to)};
    }
    const auto hit = cast_ray(origin, to, options, nullptr);
    if (!hit) {
        return std::nullopt;
    }
    return GroundPoint{hit->point, hit->normal, hit->distance};
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(Vec3 origin, Vec3 direction, float max_distance,
                                                  const QueryOptions& options) {
    std::vector<RaycastHit> hits;
    Vec3 dir = normalized(direction);
    if (magnitude(dir) < 0.5f || !(max_distance > 0)) {
        return hits;
    }
    query_sync();
    float reach = std::min(max_distance, kMaxReach);
    Vec3 to = origin + dir * reach;
    RayCallback cb(this, &options, nullptr);
    cb.all = true;
    const bool direct = DirectRay(in_broadphase_, options.mask);
    if (!direct) {
        fresh_boxes();
    }
    WalkRay(bt_->broadphase, in_broadphase_, options.mask, direct, !stepped_ && unboxed_.empty(), to_bt(origin), to_bt(to), cb,
            &RayCallback::Refuses);
    // Nearest hit of each collider, nearest first (ties in the order colliders joined).
    auto& found = cb.found;
    std::sort(found.begin(), found.end(), [](const RayCallback::Found& a, const RayCallback::Found& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->serial_ < b.collider->serial_;
    });
    std::vector<const Collider*> seen;
    for (const auto& f : found) {
        if (std::find(seen.begin(), seen.end(), f.collider) != seen.end()) {
            continue;
        }
        seen.push_back(f.collider);
        hits.push_back(make_hit(*f.collider, origin + dir * (reach * f.fraction), to_vec(f.normal),
                                reach * f.fraction, f.triangle));
    }
    return hits;
}

std::optional<RaycastHit> PhysicsWorld::linecast(Vec3 from, Vec3 to, const QueryOptions& options) {
    if (from == to) {
        return std::nullopt;
    }
    query_sync();
    return cast_ray(from, to, options, nullptr);
}

std::optional<RaycastHit> PhysicsWorld::sphere_cast(Vec3 origin, float radius, Vec3 direction,
                                                    float max_distance, const QueryOptions& options) {
    Vec3 dir = normalized(direction);
    if (magnitude(dir) < 0.5f || !(max_distance > 0) || !(radius > 0)) {
        return std::nullopt;
    }
    query_sync();
    float reach = std::min(max_distance, kMaxReach);
    fresh_boxes();
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), to_bt(origin));
    btTransform to(btQuaternion::getIdentity(), to_bt(origin + dir * reach));
    SweepCallback cb(this, &options);
    bt_->world.convexSweepTest(&sphere, from, to, cb, 0);
    if (!cb.best) {
        return std::nullopt;
    }
    return make_hit(*cb.best, to_vec(cb.point), to_vec(cb.normal), cb.m_closestHitFraction * reach, -1);
}

namespace {

std::vector<Handle<Collider>> handles(const std::vector<Collider*>& found) {
    std::vector<Handle<Collider>> out;
    out.reserve(found.size());
    for (Collider* c : found) {
        out.push_back(handle_of(c));
    }
    return out;
}

}  // namespace

std::vector<Handle<Collider>> PhysicsWorld::overlap_sphere(Vec3 center, float radius,
                                                           const QueryOptions& options) {
    if (!(radius > 0)) {
        return {};
    }
    query_sync();
    fresh_boxes();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(center)));
    OverlapCallback cb(this, &options, &probe);
    bt_->world.contactTest(&probe, cb);
    return handles(cb.found);
}

std::vector<Handle<Collider>> PhysicsWorld::overlap_box(Vec3 center, Vec3 half_extents, Quat rotation,
                                                        const QueryOptions& options) {
    if (!(half_extents.x > 0 && half_extents.y > 0 && half_extents.z > 0)) {
        return {};
    }
    query_sync();
    fresh_boxes();
    btBoxShape box(to_bt(half_extents));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(to_bt(center, rotation));
    OverlapCallback cb(this, &options, &probe);
    bt_->world.contactTest(&probe, cb);
    return handles(cb.found);
}

}  // namespace engine
