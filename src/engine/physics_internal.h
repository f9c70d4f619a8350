// Private to the physics module: Bullet includes, conversions and the world's
// Bullet objects. Game code includes physics.h only.
#pragma once

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics.h"

namespace engine {

inline btVector3 to_bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 to_vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion to_bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat to_quat(const btQuaternion& q) {
    return glm::normalize(Quat(q.w(), q.x(), q.y(), q.z()));
}
inline btTransform to_bt(Vec3 p, Quat q) {
    return btTransform(to_bt(q), to_bt(p));
}

/// Most sight lines a frame may cast, whatever the settings ask.
inline constexpr int kMaxSightLinesPerFrame = 65536;

/// Bullet's height field, with its size in samples readable: every terrain shape
/// in the world is one of these.
struct HeightField : btHeightfieldTerrainShape {
    using btHeightfieldTerrainShape::btHeightfieldTerrainShape;
    int columns() const { return m_heightStickWidth; }
    int rows() const { return m_heightStickLength; }
    /// getLocalScaling without its virtual call.
    const btVector3& scale() const { return m_localScaling; }
    /// getVertex without its calls, for the float samples every terrain of ours
    /// holds: the same arithmetic, so the same triangles.
    void vertex(int x, int z, btVector3& v) const {
        if (m_heightDataType != PHY_FLOAT || m_upAxis != 1) {
            getVertex(x, z, v);
            return;
        }
        v.setValue((-m_width / btScalar(2.0)) + x,
                   m_heightfieldDataFloat[(z * m_heightStickWidth) + x] - m_localOrigin.getY(),
                   (-m_length / btScalar(2.0)) + z);
        v *= m_localScaling;
    }
    /// The highest of a cell's four corners, in the field's axes, as vertex() gives
    /// them; read from a table once keep_cell_highs() made it.
    btScalar cell_high(int x, int z) const {
        if (!cell_high_.empty()) {
            return cell_high_[static_cast<std::size_t>(z) * static_cast<std::size_t>(columns() - 1) +
                              static_cast<std::size_t>(x)];
        }
        btVector3 p[4];
        vertex(x, z, p[0]);
        vertex(x + 1, z, p[1]);
        vertex(x, z + 1, p[2]);
        vertex(x + 1, z + 1, p[3]);
        return std::max({p[0].y(), p[1].y(), p[2].y(), p[3].y()});
    }
    /// Makes the table of cell highs; call once the scaling is set (a field's samples
    /// and scaling never change: new ones make a new shape).
    void keep_cell_highs() {
        cell_high_.clear();
        std::vector<btScalar> highs;
        highs.reserve(static_cast<std::size_t>(columns() - 1) * static_cast<std::size_t>(rows() - 1));
        for (int z = 0; z + 1 < rows(); ++z) {
            for (int x = 0; x + 1 < columns(); ++x) {
                highs.push_back(cell_high(x, z));
            }
        }
        cell_high_ = std::move(highs);
    }

private:
    std::vector<btScalar> cell_high_;
};

/// What a Bullet collision object stands for (its user index).
enum ObjectKind : int { kKindNone = 0, kKindCollider = 1, kKindBody = 2 };

/// Only standalone colliders and bodies enter the broadphase; this decides which
/// of their pairs Bullet may ever consider.
struct PhysicsWorld::Filter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Everything in the broadphase entered it with its layer's bit and that layer's
        // mask, and re-enters when either changes (insert_object, put_in): the layer
        // test of pair_allowed, answered from the proxies before either object is read
        // (the tree meets many boxes whose layers never touch: shields and soldiers).
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            return false;
        }
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!a || !b) {
            return false;
        }
        // Query objects (kind none) test everything; their own callbacks filter.
        if (a->getUserIndex() == kKindNone || b->getUserIndex() == kKindNone) {
            return true;
        }
        return world->pair_allowed(a, b);
    }
};

/// Bullet's island manager, whose join of the islands over the pair cache asks for
/// the pairs ahead from memory while one is joined.
struct SteppedIslands : btSimulationIslandManager {
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
};

/// Bullet's world with a short way through the step for bodies that cannot turn
/// and are not swept (soldiers held by their rays, thousands of them): their
/// motion over a step is a straight move, so they skip the general integration
/// (a rotation through quaternions that stays the same) and the second prediction
/// made for continuous collision. Every other body takes Bullet's own path, in
/// the same order as before.
struct SteppedWorld : btDiscreteDynamicsWorld {
    SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                 btCollisionConfiguration* config);

    /// Boxes one object in the broadphase: a body that is not swept where it
    /// stands (its contacts are found from where it stands, so the box need not
    /// reach where the step will take it), anything else as Bullet does.
    void box(btCollisionObject* o);
    void updateAabbs() override;
    /// Boxes every awake dynamic body, in the world's order.
    void box_moving();
    // The passes of a step that each body takes by itself (its kinematic state and
    // gravity before, its sleep and forces after) are taken in the step's own walks
    // over the bodies instead of walks of their own: each body's values come out the
    // same, as nothing in them reads another body.
    void applyGravity() override;
    void synchronizeMotionStates() override;
    void clearForces() override;

protected:
    void saveKinematicState(btScalar dt) override;
    void updateActivationState(btScalar dt) override;
    void predictUnconstraintMotion(btScalar dt) override;
    void createPredictiveContacts(btScalar dt) override;
    void calculateSimulationIslands() override;
    void solveConstraints(btContactSolverInfo& info) override;
    void integrateTransforms(btScalar dt) override;

private:
    /// What updateActivationState does for one body.
    static void update_sleep(btRigidBody& b, btScalar dt);
    btScalar kinematic_dt_ = 0;
    bool kinematic_due_ = false;  // saveKinematicState asked for, not yet done
    bool gravity_due_ = false;    // applyGravity asked for, not yet done
    bool after_done_ = false;     // integrateTransforms took sleep and forces along
    void find_lone();
    void set_aside(bool aside);
    /// Bullet's pass over the islands and their solving, with each manifold's island
    /// read once rather than at every comparison of the sort.
    void solve_islands(btContactSolverInfo& info);
    struct Placed {
        int island;
        btPersistentManifold* manifold;
    };
    btAlignedObjectArray<Placed> placed_;                  // the islands' manifolds, sorted by island
    btAlignedObjectArray<btPersistentManifold*> sorted_;   // the same manifolds, for the solver
    btAlignedObjectArray<btCollisionObject*> island_;      // one island's bodies
    btAlignedObjectArray<btCollisionObject*> batch_bodies_;
    btAlignedObjectArray<btPersistentManifold*> batch_manifolds_;
    btAlignedObjectArray<btTypedConstraint*> batch_joints_;
    btAlignedObjectArray<btRigidBody*> swept_;  // bodies with continuous collision, this step
    // Bodies that move straight and touch nothing this step (no contact point, no
    // joint): each is an island of its own, so the island and solver passes are
    // left to the others and these take the same few steps directly.
    btAlignedObjectArray<btRigidBody*> lone_;
    btAlignedObjectArray<btCollisionObject*> engaged_;  // every other object, in world order
    btAlignedObjectArray<btCollisionObject*> all_;
    std::vector<char> touching_;  // by world array index
};

/// Bullet's dispatcher, walking the pair cache with the pairs ahead asked for from
/// memory while one is tested.
struct SteppedDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
};

/// Bullet's solver, passing over a manifold with no points whose bodies it already
/// holds (all Bullet would do with it is look them up).
struct SteppedSolver : btSequentialImpulseConstraintSolver {
protected:
    void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override;
};

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    SteppedDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    SteppedSolver solver;
    SteppedWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
};

/// Contacts and trigger overlaps that lasted into the last step, by collider pair.
struct PhysicsWorld::Pairs {
    struct Key {
        std::uint64_t a, b;  // collider serials, a < b
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
        }
    };
    struct State {
        Handle<Collider> a, b;  // a holds the smaller serial
        bool trigger = false;
        std::int64_t seen = -1;              // step in which the pair last touched
        std::int64_t since = -1;             // step in which it began
        std::vector<ContactPoint> contacts;  // this step's points, seen from a
        Vec3 impulse{0};                     // on a
        std::uint64_t a_serial = 0, b_serial = 0;  // its key
        /// What each side was told at its last contact event (a's side first), kept
        /// for the next: the other side's handles stay as they are until it is given
        /// another parent or body, and the contact points reuse their storage.
        struct Told {
            Collision record;
            std::uint64_t hierarchy = 0;  // GameObject::hierarchy_epoch() when its root was taken
            std::uint64_t bodies = 0;     // Pairs::bodies_gone when its body was taken
            bool made = false;
            // The hook components the side tells, in the order the walk meets them: kept
            // while component_lists_epoch and both objects' component counts stay as
            // they were (see component_lists.h); `heard` 0 when unknown.
            static constexpr int kMostHearers = 2;
            std::uint8_t heard = 0;  // hearers kept + 1
            std::uint16_t hearer_at[kMostHearers] = {};  // index in its object's list; the body's object + 0x8000
            Component* hearers[kMostHearers] = {};
            std::uint64_t hearers_epoch = 0;
            std::uint32_t hearers_counts[2] = {};  // of the collider's object and the body's (0 if none)
            const GameObject* hearers_body = nullptr;  // the body's object, when not the collider's
        };
        Told told[2];
    };
    std::unordered_map<Key, State, KeyHash> map;
    /// Pairs that touched this step, in the order Bullet reported them (the map's
    /// nodes stay where they are until erased).
    std::vector<State*> order;
    /// The last step's pairs: every pair the map holds before a step's gathering,
    /// so those not seen again are found without a walk over the map.
    std::vector<State*> last;
    static Key key_of(const State& s) { return {s.a_serial, s.b_serial}; }
    /// What a step tells, in order; exits carry their colliders, their state being gone.
    struct Event {
        enum class Kind : std::uint8_t { Enter, Stay, Exit } kind;
        bool trigger;
        State* state;  // null for exits
        Handle<Collider> a, b;
    };
    /// Buffers the delivery reuses from step to step (empty while one runs).
    std::vector<Event> spare_events;
    std::vector<State*> spare_gone;
    /// Bodies taken out of the world so far: a body's handle kept by a pair may name
    /// another body at the same address only after one was.
    std::uint64_t bodies_gone = 0;
};

/// Wheels cast against what their body's layer collides with, never their own body.
struct WheelRaycaster : btVehicleRaycaster {
    PhysicsWorld* world = nullptr;
    Rigidbody* body = nullptr;
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
};

}  // namespace engine
