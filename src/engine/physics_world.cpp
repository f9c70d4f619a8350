// The physics world: keeps Bullet in step with the scene's colliders and bodies,
// steps it on the fixed clock, writes bodies back and reports contacts and triggers.
#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/log.h"
#include "engine/physics_internal.h"
#include "engine/prefetch.h"

namespace engine {

namespace {

constexpr float kContactOffset = 0.01f;     // points this close count as touching
constexpr float kTeleportDistance = 1e-4f;  // a body's object moved by hand further than this
constexpr float kTeleportAngleDot = 1e-6f;
constexpr int kRebalanceAfterInserts = 64;  // colliders entering before queries rebuild the tree
constexpr int kRebalanceShare = 4;          // ... or this share of the tree, when more
// Tree passes (one leaf taken out and put back where it fits best) a frame while a
// rebalance is spread over frames: a few hundred cost a fraction of a millisecond.
constexpr int kRebalancePassesPerFrame = 256;
constexpr int kRebuildAtOnceLeaves = 512;  // a tree this small is rebuilt in a millisecond or two

// Searches from the end: what goes is usually what came last (teardown runs newest
// first, and an item marked dirty on its way out is the newest mark).
template <class T>
void erase_one(std::vector<T*>& list, T* item) {
    auto it = std::find(list.rbegin(), list.rend(), item);
    if (it != list.rend()) {
        list.erase(std::next(it).base());
    }
}

Vec3 abs_scale(Vec3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

struct Placement {
    Vec3 position;
    Quat rotation;
    Vec3 scale;  // lossy
};

// An object's world placement, as its transform keeps it.
Placement PlacementOf(const GameObject& o) {
    const Transform& t = o.transform();
    return {t.position(), t.rotation(), t.lossy_scale()};
}

// A follower's stamp and placement, read by a sync right after its body's while their
// shared chain of parents is in the cache, for the follower pass of the same sync
// (nothing is written in between). Indexed by the follower's slot.
struct Preread {
    const void* key = nullptr;  // the follower, or the body's object
    std::uint64_t stamp = 0;
    Placement at;
};
thread_local std::vector<Preread> t_preread;
// The placement the last body sync read, which a follower on the body's own object
// (a weapon's trigger) takes as it is.
thread_local Preread t_body_read;
// The bodies a sync left to box, with their places in Bullet's world, for their sort.
thread_local std::vector<std::pair<int, Rigidbody*>> t_unboxed_order;

// Boxing an object reads its shape and broadphase proxy, then the proxy's tree leaf
// and its neighbours in the broadphase's lists, each far from the object: a walk
// boxing many asks for these a few objects ahead, once the object itself is in.
void FetchBox(const btCollisionObject& o) {
    if (const btBroadphaseProxy* proxy = o.getBroadphaseHandle()) {
        fetch_lines(proxy, sizeof(btDbvtProxy));
    }
    fetch_lines(o.getCollisionShape(), 192);
}

void FetchLeaf(const btCollisionObject& o) {
    if (const auto* proxy = static_cast<const btDbvtProxy*>(o.getBroadphaseHandle())) {
        fetch_lines(proxy->leaf, sizeof(btDbvtNode));
        for (const btDbvtProxy* link : proxy->links) {
            if (link) {
                fetch_lines(&link->links[0], sizeof(link->links));
            }
        }
    }
}

}  // namespace

// ---- the step's short way for bodies that move without turning ---------------------------

namespace {

// Moves straight over a step: no turning possible, none under way, no sweep.
bool Straight(const btRigidBody& b) {
    return b.getAngularFactor().isZero() && b.getAngularVelocity().isZero() && b.getCcdSquareMotionThreshold() == 0;
}

// Passes over thousands of bodies or manifolds wait on memory for each (a crowd's
// lie all over the heap): they ask for the lines the next ones will read while one
// is worked on.

// The lines of a manifold that hold its count of points, its bodies and its
// threshold (its last).
void AskManifold(const btPersistentManifold* m) {
    const char* end = reinterpret_cast<const char*>(m) + sizeof(btPersistentManifold);
    __builtin_prefetch(end - 48);
    __builtin_prefetch(end - 8);
}

// The lines of an object the narrow phase reads: its placement, then its shape,
// flags and state.
void AskObject(const void* o) {
    const char* p = static_cast<const char*>(o);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
    __builtin_prefetch(p + 192);
}

// The lines of a body the step's own passes read: an object's, then its kind and
// sweep, its velocities and its factors.
void AskBody(const btRigidBody* b) {
    AskObject(b);
    const char* p = reinterpret_cast<const char*>(b);
    __builtin_prefetch(p + 300);
    __builtin_prefetch(&b->getLinearVelocity());
    __builtin_prefetch(&b->getAngularVelocity());
    __builtin_prefetch(&b->getAngularFactor());
}

// Where the body stands after moving `dt` at its velocity; the rotation stays as it is.
btTransform Moved(const btRigidBody& b, btScalar dt) {
    btTransform t = b.getWorldTransform();
    t.setOrigin(t.getOrigin() + b.getLinearVelocity() * dt);
    return t;
}

}  // namespace

SteppedWorld::SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                           btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // The world owns its island manager and frees it as Bullet allocated it.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(SteppedIslands), 16)) SteppedIslands();
}

void SteppedIslands::updateActivationState(btCollisionWorld* world, btDispatcher*) {
    // Bullet's: every moving object takes the next island tag, then the pairs join
    // the islands of two objects that both merge islands, in the pair cache's order.
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    int index = 0;
    for (int i = 0; i < objects.size(); ++i) {
        if (i + 8 < objects.size()) {
            const char* ahead = reinterpret_cast<const char*>(objects[i + 8]);
            __builtin_prefetch(ahead + 224);
            __builtin_prefetch(ahead + 300);
        }
        btCollisionObject* o = objects[i];
        if (!o->isStaticOrKinematicObject()) {
            o->setIslandTag(index++);
        }
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    btOverlappingPairCache* cache = world->getPairCache();
    const int n = cache->getNumOverlappingPairs();
    if (n == 0) {
        return;
    }
    const btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
    btUnionFind& islands = getUnionFind();
    constexpr int kProxiesAhead = 12, kObjectsAhead = 6;
    for (int i = 0; i < n; ++i) {
        if (i + kProxiesAhead < n) {
            __builtin_prefetch(pairs[i + kProxiesAhead].m_pProxy0);
            __builtin_prefetch(pairs[i + kProxiesAhead].m_pProxy1);
        }
        if (i + kObjectsAhead < n) {
            __builtin_prefetch(static_cast<const char*>(pairs[i + kObjectsAhead].m_pProxy0->m_clientObject) + 224);
            __builtin_prefetch(static_cast<const char*>(pairs[i + kObjectsAhead].m_pProxy1->m_clientObject) + 224);
        }
        const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (a && a->mergesSimulationIslands() && b && b->mergesSimulationIslands()) {
            islands.unite(a->getIslandTag(), b->getIslandTag());
        }
    }
}

void SteppedWorld::saveKinematicState(btScalar dt) {
    // Every rigid body of ours in the world is listed as non-static (a kinematic one
    // is flagged so, see PhysicsWorld::rebuild), so the walk below meets them all.
    kinematic_dt_ = dt;
    kinematic_due_ = true;
}

void SteppedWorld::applyGravity() {
    gravity_due_ = true;
}

void SteppedWorld::synchronizeMotionStates() {
    // No body of ours has a motion state: PhysicsWorld::after_step writes them back.
}

void SteppedWorld::update_sleep(btRigidBody& b, btScalar dt) {
    b.updateDeactivation(dt);
    if (b.wantsSleeping()) {
        if (b.isStaticOrKinematicObject()) {
            b.setActivationState(ISLAND_SLEEPING);
        } else {
            if (b.getActivationState() == ACTIVE_TAG) {
                b.setActivationState(WANTS_DEACTIVATION);
            }
            if (b.getActivationState() == ISLAND_SLEEPING) {
                b.setAngularVelocity(btVector3(0, 0, 0));
                b.setLinearVelocity(btVector3(0, 0, 0));
            }
        }
    } else if (b.getActivationState() != DISABLE_DEACTIVATION) {
        b.setActivationState(ACTIVE_TAG);
    }
}

void SteppedWorld::updateActivationState(btScalar dt) {
    if (after_done_) {
        return;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        update_sleep(*m_nonStaticRigidBodies[i], dt);
    }
}

void SteppedWorld::clearForces() {
    if (after_done_) {
        after_done_ = false;
        return;
    }
    btDiscreteDynamicsWorld::clearForces();
}

void SteppedWorld::predictUnconstraintMotion(btScalar dt) {
    // One pass over the bodies where Bullet makes four (their kinematic state, gravity,
    // then the prediction and the swept ones' noting): the swept ones are noted for
    // the predictive contacts that come next.
    swept_.clear();
    const bool kinematic = kinematic_due_, gravity = gravity_due_;
    kinematic_due_ = gravity_due_ = false;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (i + 6 < m_nonStaticRigidBodies.size()) {
            AskBody(m_nonStaticRigidBodies[i + 6]);
        }
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (kinematic && b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING) {
            b->saveKinematicState(kinematic_dt_);
        }
        if (gravity && b->isActive()) {
            b->applyGravity();
        }
        if (b->getCcdSquareMotionThreshold() != 0) {
            swept_.push_back(b);
        } else {
            b->setHitFraction(1);  // all the predictive pass does for a body it never sweeps
        }
        if (b->isStaticOrKinematicObject()) {
            continue;
        }
        if (!Straight(*b)) {
            b->applyDamping(dt);
            b->predictIntegratedTransform(dt, b->getInterpolationWorldTransform());
            continue;
        }
        // Bullet's damping with nothing to turn: pow(1, dt) is exactly 1.
        if (b->getLinearDamping() != 0) {
            b->setLinearVelocity(b->getLinearVelocity() * btPow(btScalar(1) - b->getLinearDamping(), dt));
        }
        b->setInterpolationWorldTransform(Moved(*b, dt));
    }
}

void SteppedWorld::createPredictiveContacts(btScalar dt) {
    releasePredictiveContacts();
    if (swept_.size() > 0) {
        createPredictiveContactsInternal(&swept_[0], swept_.size(), dt);
    }
}

void SteppedWorld::find_lone() {
    lone_.resize(0);
    engaged_.resize(0);
    touching_.assign(static_cast<std::size_t>(m_collisionObjects.size()), 0);
    auto mark = [this](const btCollisionObject* o) {
        const int at = o->getWorldArrayIndex();
        if (at >= 0 && at < m_collisionObjects.size()) {
            touching_[static_cast<std::size_t>(at)] = 1;
        }
    };
    const int manifolds = m_dispatcher1->getNumManifolds();
    btPersistentManifold* const* manifold = manifolds > 0 ? m_dispatcher1->getInternalManifoldPointer() : nullptr;
    for (int i = 0; i < manifolds; ++i) {
        if (i + 8 < manifolds) {
            AskManifold(manifold[i + 8]);
        }
        if (i + 4 < manifolds && manifold[i + 4]->getNumContacts() > 0) {
            __builtin_prefetch(reinterpret_cast<const char*>(manifold[i + 4]->getBody0()) + 236);
            __builtin_prefetch(reinterpret_cast<const char*>(manifold[i + 4]->getBody1()) + 236);
        }
        const btPersistentManifold* m = manifold[i];
        if (m->getNumContacts() > 0) {
            mark(m->getBody0());
            mark(m->getBody1());
        }
    }
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        mark(m_predictiveManifolds[i]->getBody0());
        mark(m_predictiveManifolds[i]->getBody1());
    }
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        if (i + 6 < m_collisionObjects.size()) {
            const btCollisionObject* ahead = m_collisionObjects[i + 6];
            if (const btRigidBody* b = btRigidBody::upcast(ahead)) {
                AskBody(b);
            } else {
                AskObject(ahead);
            }
        }
        btCollisionObject* o = m_collisionObjects[i];
        btRigidBody* b = btRigidBody::upcast(o);
        if (b && !touching_[static_cast<std::size_t>(i)] && !b->isStaticOrKinematicObject() &&
            b->hasContactResponse() && b->getNumConstraintRefs() == 0 && Straight(*b)) {
            lone_.push_back(b);
        } else {
            engaged_.push_back(o);
        }
    }
}

void SteppedWorld::set_aside(bool aside) {
    // Bullet's island passes walk the world's object list and join the islands of
    // bodies whose boxes meet: for them the list holds only the engaged objects, in
    // the same order, and a lone body answers that it joins no island (it touches
    // nothing, so no contact is lost).
    m_collisionObjects = aside ? engaged_ : all_;
    for (int i = 0; i < lone_.size(); ++i) {
        const int flags = lone_[i]->getCollisionFlags();
        lone_[i]->setCollisionFlags(aside ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                          : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
}

void SteppedWorld::calculateSimulationIslands() {
    find_lone();
    if (lone_.size() == 0) {
        btDiscreteDynamicsWorld::calculateSimulationIslands();
        return;
    }
    all_ = m_collisionObjects;
    set_aside(true);
    btDiscreteDynamicsWorld::calculateSimulationIslands();
    set_aside(false);
}

namespace {

// A joint's island, as Bullet reads it: its first body's, or else its second's.
int JointIsland(const btTypedConstraint* j) {
    const btCollisionObject& a = j->getRigidBodyA();
    const btCollisionObject& b = j->getRigidBodyB();
    return a.getIslandTag() >= 0 ? a.getIslandTag() : b.getIslandTag();
}

}  // namespace

void SteppedWorld::solve_islands(btContactSolverInfo& info) {
    btSimulationIslandManager& manager = *m_islandManager;
    if (!manager.getSplitIslands() || getDispatchInfo().m_deterministicOverlappingPairs) {
        btDiscreteDynamicsWorld::solveConstraints(info);  // Bullet's other ways, never taken here
        return;
    }
    // Bullet's constraint pass step by step: its joints sorted by island; its islands
    // put to sleep or woken whole; their manifolds gathered, sorted by island (the
    // same sort on the same islands leaves them in the same order) and handed to the
    // solver island by island, in batches of at least its batch size.
    m_sortedConstraints.resize(m_constraints.size());
    for (int i = 0; i < m_constraints.size(); ++i) {
        m_sortedConstraints[i] = m_constraints[i];
    }
    m_sortedConstraints.quickSort(
        [](const btTypedConstraint* a, const btTypedConstraint* b) { return JointIsland(a) < JointIsland(b); });
    const int joints = m_sortedConstraints.size();
    batch_bodies_.resize(0);
    batch_manifolds_.resize(0);
    batch_joints_.resize(0);
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());

    btCollisionObjectArray& objects = getCollisionObjectArray();
    btUnionFind& islands = manager.getUnionFind();
    islands.sortIslands();
    const int elements = islands.getNumElements();
    for (int start = 0, end = 0; start < elements; start = end) {
        const int id = islands.getElement(start).m_id;
        for (end = start + 1; end < elements && islands.getElement(end).m_id == id; ++end) {
        }
        bool asleep = true;
        for (int k = start; k < end && asleep; ++k) {
            if (k + 8 < elements) {
                __builtin_prefetch(reinterpret_cast<const char*>(objects[islands.getElement(k + 8).m_sz]) + 224);
            }
            const btCollisionObject* o = objects[islands.getElement(k).m_sz];
            asleep = !(o->getIslandTag() == id &&
                       (o->getActivationState() == ACTIVE_TAG || o->getActivationState() == DISABLE_DEACTIVATION));
        }
        for (int k = start; k < end; ++k) {
            btCollisionObject* o = objects[islands.getElement(k).m_sz];
            if (o->getIslandTag() != id) {
                continue;
            }
            if (asleep) {
                o->setActivationState(ISLAND_SLEEPING);
            } else if (o->getActivationState() == ISLAND_SLEEPING) {
                o->setActivationState(WANTS_DEACTIVATION);
                o->setDeactivationTime(0.f);
            }
        }
    }

    placed_.resize(0);
    const int manifolds = m_dispatcher1->getNumManifolds();
    btPersistentManifold** all = manifolds > 0 ? m_dispatcher1->getInternalManifoldPointer() : nullptr;
    for (int i = 0; i < manifolds; ++i) {
        if (i + 8 < manifolds) {
            AskManifold(all[i + 8]);
        }
        if (i + 4 < manifolds) {
            __builtin_prefetch(reinterpret_cast<const char*>(all[i + 4]->getBody0()) + 224);
            __builtin_prefetch(reinterpret_cast<const char*>(all[i + 4]->getBody1()) + 224);
        }
        btPersistentManifold* m = all[i];
        btCollisionObject* a = const_cast<btCollisionObject*>(m->getBody0());
        btCollisionObject* b = const_cast<btCollisionObject*>(m->getBody1());
        if (!((a && a->getActivationState() != ISLAND_SLEEPING) || (b && b->getActivationState() != ISLAND_SLEEPING))) {
            continue;
        }
        // Kinematic objects join no island but wake what they touch.
        if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING && a->hasContactResponse()) {
            b->activate();
        }
        if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING && b->hasContactResponse()) {
            a->activate();
        }
        if (m_dispatcher1->needsResponse(a, b)) {
            placed_.push_back({a->getIslandTag() >= 0 ? a->getIslandTag() : b->getIslandTag(), m});
        }
    }
    placed_.quickSort([](const Placed& x, const Placed& y) { return x.island < y.island; });
    const int count = placed_.size();
    sorted_.resize(count);
    for (int i = 0; i < count; ++i) {
        sorted_[i] = placed_[i].manifold;
    }

    const auto solve = [&] {
        m_constraintSolver->solveGroup(batch_bodies_.size() ? &batch_bodies_[0] : nullptr, batch_bodies_.size(),
                                       batch_manifolds_.size() ? &batch_manifolds_[0] : nullptr,
                                       batch_manifolds_.size(), batch_joints_.size() ? &batch_joints_[0] : nullptr,
                                       batch_joints_.size(), info, m_debugDrawer, m_dispatcher1);
        batch_bodies_.resize(0);
        batch_manifolds_.resize(0);
        batch_joints_.resize(0);
    };
    int next = 0;  // the first manifold not yet handed over
    for (int start = 0, end = 0; start < elements; start = end) {
        const int id = islands.getElement(start).m_id;
        bool asleep = true;
        island_.resize(0);
        for (end = start; end < elements && islands.getElement(end).m_id == id; ++end) {
            btCollisionObject* o = objects[islands.getElement(end).m_sz];
            island_.push_back(o);
            asleep = asleep && !o->isActive();
        }
        int from = next, to = next;
        if (next < count && placed_[next].island == id) {
            for (to = next + 1; to < count && placed_[to].island == id; ++to) {
            }
        }
        if (!asleep) {
            int first = 0;
            while (first < joints && JointIsland(m_sortedConstraints[first]) != id) {
                ++first;
            }
            int own = 0;
            for (int k = first; k < joints; ++k) {
                own += JointIsland(m_sortedConstraints[k]) == id ? 1 : 0;
            }
            if (info.m_minimumSolverBatchSize <= 1) {
                m_constraintSolver->solveGroup(&island_[0], island_.size(), to > from ? &sorted_[from] : nullptr,
                                               to - from, own ? &m_sortedConstraints[first] : nullptr, own, info,
                                               m_debugDrawer, m_dispatcher1);
            } else {
                for (int k = 0; k < island_.size(); ++k) {
                    batch_bodies_.push_back(island_[k]);
                }
                for (int k = from; k < to; ++k) {
                    batch_manifolds_.push_back(sorted_[k]);
                }
                for (int k = 0; k < own; ++k) {
                    batch_joints_.push_back(m_sortedConstraints[first + k]);
                }
                if (batch_joints_.size() + batch_manifolds_.size() > info.m_minimumSolverBatchSize) {
                    solve();
                }
            }
        }
        next = to;
    }
    solve();
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

void SteppedWorld::solveConstraints(btContactSolverInfo& info) {
    if (lone_.size() == 0) {
        solve_islands(info);
        return;
    }
    set_aside(true);
    solve_islands(info);
    set_aside(false);
    // What the island and solver passes do for an island of one straight body: it
    // falls asleep once it is ready to, and awake it takes its forces (its turning
    // is frozen, so no torque reaches it), in the solver's arithmetic.
    const btScalar dt = info.m_timeStep;
    for (int i = 0; i < lone_.size(); ++i) {
        btRigidBody* b = lone_[i];
        b->setCompanionId(-1);
        const int state = b->getActivationState();
        if (state != ACTIVE_TAG && state != DISABLE_DEACTIVATION) {
            b->setActivationState(ISLAND_SLEEPING);
        }
        if (b->isActive()) {
            b->setLinearVelocity(b->getLinearVelocity() + b->getTotalForce() * b->getInvMass() * dt);
        }
    }
}

void SteppedSolver::convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) {
    // A body's companion id names its place among the solver's bodies while it holds
    // one (every body of the island batch does, from the setup's start), and -1 or -2
    // otherwise; such a manifold's conversion would only look its two bodies up.
    const auto held = [](const btCollisionObject* o) { return o->getCompanionId() >= 0; };
    for (int i = 0; i < count; ++i) {
        if (i + 6 < count) {
            AskManifold(manifolds[i + 6]);
        }
        if (i + 3 < count && manifolds[i + 3]->getNumContacts() > 0) {
            fetch_lines(&manifolds[i + 3]->getContactPoint(0), sizeof(btManifoldPoint));
        }
        btPersistentManifold* m = manifolds[i];
        if (m->getNumContacts() == 0 && held(m->getBody0()) && held(m->getBody1())) {
            continue;
        }
        convertContact(m, info);
    }
}

void SteppedWorld::integrateTransforms(btScalar dt) {
    if (m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(dt);  // never on here; Bullet's whole pass if it were
        return;
    }
    // Between this pass and the sleep pass Bullet runs only the actions (we add none)
    // and the tick callback (none set): each body takes its sleep and clears its
    // forces right after it moves. A swept body's sweep reads where the others
    // stand, which neither changes.
    const bool along = m_actions.size() == 0 && m_internalTickCallback == nullptr;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (i + 6 < m_nonStaticRigidBodies.size()) {
            AskBody(m_nonStaticRigidBodies[i + 6]);
        }
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (!Straight(*b)) {
            integrateTransformsInternal(&m_nonStaticRigidBodies[i], 1, dt);
        } else {
            b->setHitFraction(1);
            if (b->isActive() && !b->isStaticOrKinematicObject()) {
                // Bullet's proceedToTransform, less the inertia tensor it would work out
                // again from a rotation that did not change.
                const btTransform t = Moved(*b, dt);
                b->setInterpolationWorldTransform(t);
                b->setInterpolationLinearVelocity(b->getLinearVelocity());
                b->setInterpolationAngularVelocity(b->getAngularVelocity());
                b->setWorldTransform(t);
            }
        }
        if (along) {
            update_sleep(*b, dt);
            b->clearForces();
        }
    }
    after_done_ = along;
}

void SteppedWorld::box(btCollisionObject* o) {
    btRigidBody* b = btRigidBody::upcast(o);
    if (!b || b->isStaticOrKinematicObject() || b->getCcdSquareMotionThreshold() != 0) {
        updateSingleAabb(o);
        return;
    }
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if ((hi - lo).length2() < btScalar(1e12)) {
        m_broadphasePairCache->setAabb(o->getBroadphaseHandle(), lo, hi, m_dispatcher1);
    } else {
        updateSingleAabb(o);  // Bullet's own report and removal of a runaway body
    }
}

void SteppedWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            box(m_collisionObjects[i]);
        }
        return;
    }
    // Every other object was boxed where it last moved: statics and followers as the
    // sync moves them, kinematic bodies likewise, dynamic bodies just before this
    // step (PhysicsWorld::fresh_boxes). Only a swept body's box reaches ahead to
    // where this step's prediction takes it.
    for (int i = 0; i < swept_.size(); ++i) {
        box(swept_[i]);
    }
}

void SteppedWorld::box_moving() {
    const int n = m_nonStaticRigidBodies.size();
    for (int i = 0; i < n; ++i) {
        if (i + 8 < n) {
            fetch_lines(m_nonStaticRigidBodies[i + 8], sizeof(btCollisionObject));
        }
        if (i + 4 < n) {
            FetchBox(*m_nonStaticRigidBodies[i + 4]);
        }
        if (i + 2 < n) {
            FetchLeaf(*m_nonStaticRigidBodies[i + 2]);
        }
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (!b->isStaticOrKinematicObject() && b->isActive()) {
            box(b);
        }
    }
}

// ---- the narrow phase's short way for capsules that stand apart -------------------------

namespace {

// How far apart two broadphase boxes stand along the axis that parts them most
// (negative when they overlap).
btScalar BoxGap(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    btScalar gap = -BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        gap = std::max({gap, b.m_aabbMin[i] - a.m_aabbMax[i], a.m_aabbMin[i] - b.m_aabbMax[i]});
    }
    return gap;
}

// A pair of capsules (soldiers) whose boxes the broadphase's tree still pairs (its
// leaves reach ahead of a walking body) but which stand apart: Bullet's capsule test
// would find them further apart than the contact threshold and add nothing to their
// empty manifold, so the test is left out. Every box holds its shape and the
// contact threshold besides, so the shapes stand at least the gap apart.
//
// Whether a pair is two capsules is told once, when its algorithm is made: the pair
// keeps its manifold in Bullet's spare pair field from then on (an object keeps its
// shape while it is in the broadphase: a new shape takes it out and back in, which
// drops its pairs), so later steps read neither object nor shape for it.
const btPersistentManifold* CapsuleManifold(const btBroadphasePair& pair) {
    return pair.m_algorithm ? static_cast<const btPersistentManifold*>(pair.m_internalInfo1) : nullptr;
}

void NoteCapsules(btBroadphasePair& pair) {
    pair.m_internalInfo1 = nullptr;
    if (!pair.m_algorithm) {
        return;
    }
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
        b->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        // Two capsules always meet through Bullet's convex pair algorithm, whose
        // manifold lives as long as it does.
        pair.m_internalInfo1 =
            const_cast<btPersistentManifold*>(static_cast<btConvexConvexAlgorithm*>(pair.m_algorithm)->getManifold());
    }
}

bool ApartCapsules(const btBroadphasePair& pair) {
    const btPersistentManifold* m = CapsuleManifold(pair);
    if (!m) {
        return false;
    }
    const btScalar gap = BoxGap(*pair.m_pProxy0, *pair.m_pProxy1);
    return gap > 0 && m->getNumContacts() == 0 && gap > m->getContactBreakingThreshold();
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (ApartCapsules(pair)) {
        return;
    }
    const bool fresh = !pair.m_algorithm;  // or dropped since: a new one is made
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (fresh) {
        NoteCapsules(pair);
    }
}

}  // namespace

void SteppedDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                                  btDispatcher* dispatcher) {
    if (getNearCallback() != &NearCallback || info.m_deterministicOverlappingPairs || cache->hasDeferredRemoval()) {
        btCollisionDispatcher::dispatchAllCollisionPairs(cache, info, dispatcher);
        return;
    }
    // Bullet's walk over the pair cache, in its order (the callback never removes a
    // pair), with what the pairs ahead read asked for while this one is tested: a
    // crowd's proxies, objects and manifolds lie all over the heap. First a pair's
    // proxies and manifold, then, once the proxies are in, the objects of a pair
    // that is not two capsules standing apart.
    constexpr int kProxiesAhead = 12, kObjectsAhead = 6;
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    const int n = pairs.size();
    for (int i = 0; i < n; ++i) {
        if (i + kProxiesAhead < n) {
            const btBroadphasePair& p = pairs[i + kProxiesAhead];
            __builtin_prefetch(p.m_pProxy0);
            __builtin_prefetch(p.m_pProxy1);
            if (const btPersistentManifold* m = CapsuleManifold(p)) {
                AskManifold(m);
            }
        }
        if (i + kObjectsAhead < n) {
            const btBroadphasePair& p = pairs[i + kObjectsAhead];
            if (!CapsuleManifold(p) || !(BoxGap(*p.m_pProxy0, *p.m_pProxy1) > 0)) {
                AskObject(p.m_pProxy0->m_clientObject);
                AskObject(p.m_pProxy1->m_clientObject);
                __builtin_prefetch(p.m_algorithm);
            }
        }
        NearCallback(pairs[i], *this, info);
    }
}

// ---- construction and settings --------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), bt_(std::make_unique<Bullet>()), pairs_(std::make_unique<Pairs>()) {
    bt_->filter.world = this;
    bt_->dispatcher.setNearCallback(&NearCallback);
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->world.setForceUpdateAllAabbs(false);
    // A moving body's broadphase leaf reaches ahead of it, so a walking soldier
    // re-enters the tree (and meets its neighbours' leaves anew) every few steps
    // instead of every step.
    bt_->broadphase.m_prediction = 0.5f;
    masks_.fill(kAllLayers);
    apply(settings_);
    engine_.add_frame_hook(FramePhase::FixedStep, [this] { step(engine_.time().fixed_delta_time); });
}

PhysicsWorld::~PhysicsWorld() {
    // Objects go before services, so nothing should be left; loosen what is.
    for (HingeJoint* j : std::vector(joints_)) {
        drop_joint(*j);
        j->registered_ = false;
        j->world_ = nullptr;
    }
    for (WheelCollider* w : wheels_) {
        w->registered_ = false;
        w->world_ = nullptr;
        w->body_ = nullptr;
    }
    std::vector<Rigidbody*> all = bodies_;
    all.insert(all.end(), parked_.begin(), parked_.end());
    for (Rigidbody* b : all) {
        drop_vehicle(*b);
        take_out(*b);
        for (Collider* c : b->parts_) {
            c->registered_ = false;
            c->world_ = nullptr;
        }
        b->registered_ = false;
        b->world_ = nullptr;
    }
    for (Collider* c : standalone_) {
        remove_object(*c);
        c->registered_ = false;
        c->world_ = nullptr;
    }
    for (Collider* c : dirty_colliders_) {
        c->registered_ = false;
        c->world_ = nullptr;
    }
}

float PhysicsWorld::fixed_step() const {
    return engine_.time().fixed_delta_time;
}

void PhysicsWorld::set_gravity(Vec3 g) {
    settings_.gravity = g;
    bt_->world.setGravity(to_bt(g));
    for (auto* list : {&bodies_, &parked_}) {
        for (Rigidbody* b : *list) {
            b->apply_settings();
        }
    }
}

bool PhysicsWorld::layers_collide(int a, int b) const {
    return (collision_mask(a) & layer_bit(b)) != 0;
}

LayerMask PhysicsWorld::collision_mask(int layer) const {
    return (layer >= 0 && layer < kLayerCount) ? masks_[layer] : 0u;
}

void PhysicsWorld::set_layers_collide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount || layers_collide(a, b) == collide) {
        return;
    }
    auto& pairs = settings_.ignored_layer_pairs;
    std::erase_if(pairs, [&](const std::array<int, 2>& p) {
        return (p[0] == a && p[1] == b) || (p[0] == b && p[1] == a);
    });
    if (collide) {
        masks_[a] |= layer_bit(b);
        masks_[b] |= layer_bit(a);
    } else {
        masks_[a] &= ~layer_bit(b);
        masks_[b] &= ~layer_bit(a);
        pairs.push_back({a, b});
    }
    refilter_layers(a, b);
}

void PhysicsWorld::apply(const PhysicsSettings& settings) {
    settings_ = settings;
    if (settings_.sight_lines_per_frame < 1 || settings_.sight_lines_per_frame > kMaxSightLinesPerFrame) {
        const int held = std::clamp(settings_.sight_lines_per_frame, 1, kMaxSightLinesPerFrame);
        log("physics settings: sight_lines_per_frame " + std::to_string(settings_.sight_lines_per_frame) +
            " is held to " + std::to_string(held));
        settings_.sight_lines_per_frame = held;
    }
    bt_->world.setGravity(to_bt(settings_.gravity));
    bt_->world.getSolverInfo().m_numIterations = std::max(1, settings_.solver_iterations);
    std::array<LayerMask, kLayerCount> masks;
    masks.fill(kAllLayers);
    for (const auto& p : settings_.ignored_layer_pairs) {
        if (p[0] < 0 || p[1] < 0 || p[0] >= kLayerCount || p[1] >= kLayerCount) {
            log("physics settings: ignored layer pair " + std::to_string(p[0]) + ", " + std::to_string(p[1]) +
                " is outside layers 0 to 31");
            continue;
        }
        masks[p[0]] &= ~layer_bit(p[1]);
        masks[p[1]] &= ~layer_bit(p[0]);
    }
    for (auto* list : {&bodies_, &parked_}) {
        for (Rigidbody* b : *list) {
            b->apply_settings();
        }
    }
    if (masks != masks_) {
        masks_ = masks;
        for (Collider* c : standalone_) {
            refilter(*c);
        }
        for (Rigidbody* b : bodies_) {
            if (b->in_world_) {
                take_out(*b);
                put_in(*b);
            }
        }
    }
}

void PhysicsWorld::ignore_collision(const Collider& a, const Collider& b, bool ignore) {
    if (!a.registered_ || !b.registered_ || &a == &b) {
        log("ignore_collision: both colliders must be in the world");
        return;
    }
    auto key = std::minmax(a.serial_, b.serial_);
    std::pair<std::uint64_t, std::uint64_t> p{key.first, key.second};
    auto it = std::lower_bound(ignored_.begin(), ignored_.end(), p);
    bool present = it != ignored_.end() && *it == p;
    if (ignore == present) {
        return;
    }
    if (ignore) {
        ignored_.insert(it, p);
    } else {
        ignored_.erase(it);
    }
    flush();
    refilter(const_cast<Collider&>(a));
}

bool PhysicsWorld::collision_ignored(const Collider& a, const Collider& b) const {
    auto key = std::minmax(a.serial_, b.serial_);
    return a.registered_ && b.registered_ &&
           std::binary_search(ignored_.begin(), ignored_.end(), std::pair(key.first, key.second));
}

// ---- pair rules -----------------------------------------------------------------------

namespace {

struct Side {
    int layer = 0;
    bool trigger = false;
    const Rigidbody* body = nullptr;
    bool dynamic = false;
    bool ground_ray = false;  // a body held by its ground ray
    bool terrain = false;     // a height field
};

}  // namespace

bool PhysicsWorld::pair_allowed(const btCollisionObject* a, const btCollisionObject* b) const {
    auto side = [](const btCollisionObject* o) {
        Side s;
        if (o->getUserIndex() == kKindBody) {
            auto* body = static_cast<const Rigidbody*>(o->getUserPointer());
            s.layer = body->synced_layer_;
            s.body = body;
            s.dynamic = !body->is_kinematic_;
            s.ground_ray = body->ground_ray_;
        } else {
            auto* c = static_cast<const Collider*>(o->getUserPointer());
            s.layer = c->synced_layer_;
            s.trigger = c->is_trigger_;
            s.body = c->body_;
            s.terrain = o->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE;
        }
        return s;
    };
    Side sa = side(a), sb = side(b);
    if (!(masks_[sa.layer] & layer_bit(sb.layer)) || !(masks_[sb.layer] & layer_bit(sa.layer))) {
        return false;
    }
    if ((sa.ground_ray && sb.terrain) || (sb.ground_ray && sa.terrain)) {
        return false;  // its ray holds it above the ground
    }
    if (sa.body && sa.body == sb.body) {
        return false;  // a body never touches its own colliders
    }
    if (!sa.dynamic && !sb.dynamic) {
        // Between things that do not move by themselves only triggers count, and
        // only when a body is involved.
        if (!(sa.trigger || sb.trigger) || !(sa.body || sb.body)) {
            return false;
        }
    }
    return ignored_.empty() || !ignored_objects(a, b);
}

bool PhysicsWorld::ignored_objects(const btCollisionObject* a, const btCollisionObject* b) const {
    auto serials = [](const btCollisionObject* o, std::vector<std::uint64_t>& out) {
        if (o->getUserIndex() == kKindBody) {
            for (const Collider* c : static_cast<const Rigidbody*>(o->getUserPointer())->parts_) {
                out.push_back(c->serial_);
            }
        } else {
            out.push_back(static_cast<const Collider*>(o->getUserPointer())->serial_);
        }
    };
    std::vector<std::uint64_t> sa, sb;
    serials(a, sa);
    serials(b, sb);
    for (std::uint64_t x : sa) {
        for (std::uint64_t y : sb) {
            auto key = std::minmax(x, y);
            if (std::binary_search(ignored_.begin(), ignored_.end(), std::pair(key.first, key.second))) {
                return true;
            }
        }
    }
    return false;
}

Bounds PhysicsWorld::bounds_of(const Collider& c) const {
    btTransform t;
    if (c.role_ == Collider::Role::Part && c.body_ && c.body_->body_) {
        t = c.body_->body_->getWorldTransform();
        if (c.body_->parts_.size() > 1 && c.part_index_ >= 0 &&
            c.part_index_ < c.body_->compound_->getNumChildShapes()) {
            t = t * c.body_->compound_->getChildTransform(c.part_index_);
        }
    } else if (c.object_) {
        t = c.object_->getWorldTransform();
    } else {
        return {};
    }
    btVector3 lo, hi;
    c.shape_->getAabb(t, lo, hi);
    return {to_vec(lo), to_vec(hi)};
}

Collider* PhysicsWorld::collider_of(const btCollisionObject* o, int child) const {
    if (!o) {
        return nullptr;
    }
    if (o->getUserIndex() == kKindCollider) {
        return static_cast<Collider*>(o->getUserPointer());
    }
    if (o->getUserIndex() != kKindBody) {
        return nullptr;
    }
    const auto& parts = static_cast<const Rigidbody*>(o->getUserPointer())->parts_;
    if (parts.empty()) {
        return nullptr;
    }
    if (parts.size() == 1 || child < 0 || child >= static_cast<int>(parts.size())) {
        return parts[0];
    }
    return parts[child];
}

// ---- registration ---------------------------------------------------------------------

void PhysicsWorld::add(Collider& c) {
    c.world_ = this;
    c.registered_ = true;
    c.serial_ = next_serial_++;
    c.role_ = Collider::Role::None;
    c.body_ = nullptr;
    ++collider_count_;
    mark(c);
}

void PhysicsWorld::remove(Collider& c) {
    detach(c);
    if (c.dirty_) {
        erase_one(dirty_colliders_, &c);
        c.dirty_ = false;
    }
    std::erase_if(ignored_, [&](const auto& p) { return p.first == c.serial_ || p.second == c.serial_; });
    c.registered_ = false;
    --collider_count_;
}

void PhysicsWorld::mark(Collider& c) {
    if (!c.dirty_) {
        c.dirty_ = true;
        dirty_colliders_.push_back(&c);
    }
    dirty_ = true;
}

void PhysicsWorld::add(Rigidbody& b) {
    b.world_ = this;
    b.registered_ = true;
    if (!b.body_) {
        b.compound_ = std::make_unique<btCompoundShape>();
        btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, b.compound_.get(),
                                                      btVector3(1, 1, 1));
        b.body_ = std::make_unique<btRigidBody>(info);
        b.body_->setUserPointer(&b);
        b.body_->setUserIndex(kKindBody);
    }
    b.parked_ = false;
    b.slot_ = bodies_.size();
    bodies_.push_back(&b);
    b.synced_layer_ = b.object().layer();
    mark(b);
    for (Collider* c : b.object().get_components_in_children<Collider>(true)) {
        if (c->registered_) {
            mark(*c);
        }
    }
    wheels_dirty_ = true;
}

void PhysicsWorld::remove(Rigidbody& b) {
    ++pairs_->bodies_gone;
    if (b.in_world_) {
        btVector3 lo, hi;
        b.body_->getAabb(lo, hi);
        wake_in({to_vec(lo), to_vec(hi)});
    }
    drop_vehicle(b);
    for (HingeJoint* j : std::vector(b.joints_)) {
        drop_joint(*j);
        j->dirty_ = true;
    }
    take_out(b);
    if (b.unboxed_) {
        erase_one(unboxed_, &b);
        b.unboxed_ = false;
    }
    std::vector<Collider*> members = b.parts_;
    members.insert(members.end(), b.followers_.begin(), b.followers_.end());
    for (Collider* c : members) {
        detach(*c);
        mark(*c);
    }
    take_from(b.parked_ ? parked_ : bodies_, b);
    b.parked_ = false;
    if (b.dirty_) {
        erase_one(dirty_bodies_, &b);
        b.dirty_ = false;
    }
    for (WheelCollider* w : b.wheels_) {
        w->body_ = nullptr;
        w->index_ = -1;
    }
    b.wheels_.clear();
    wheels_dirty_ = true;
    b.registered_ = false;
    dirty_ = true;
}

void PhysicsWorld::material_changed(Collider& c) {
    // Friction and bounciness are read afresh at every contact point, so they change
    // in place: rebuilding the collider would take its body out of the broadphase
    // and back in, and a few dozen of those rebuild the whole tree (soldiers switch
    // friction as they start and stop walking).
    using Role = Collider::Role;
    if (c.dirty_ || c.role_ == Role::None) {
        mark(c);  // its settling reads the new values
    } else if (c.role_ == Role::Part) {
        if (c.body_ && c.body_->body_ && !c.body_->parts_.empty() && c.body_->parts_[0] == &c) {
            c.body_->body_->setFriction(c.friction_);  // a body takes its first part's material
            c.body_->body_->setRestitution(c.bounciness_);
        }
    } else if (c.object_) {
        c.object_->setFriction(c.friction_);
        c.object_->setRestitution(c.bounciness_);
    }
}

void PhysicsWorld::mark(Rigidbody& b) {
    if (!b.dirty_) {
        b.dirty_ = true;
        dirty_bodies_.push_back(&b);
    }
    dirty_ = true;
}

void PhysicsWorld::add(HingeJoint& j) {
    j.world_ = this;
    j.registered_ = true;
    j.dirty_ = true;
    joints_.push_back(&j);
    dirty_ = true;
}

void PhysicsWorld::remove(HingeJoint& j) {
    drop_joint(j);
    erase_one(joints_, &j);
    j.registered_ = false;
}

void PhysicsWorld::add(WheelCollider& w) {
    w.world_ = this;
    w.registered_ = true;
    wheels_.push_back(&w);
    wheels_dirty_ = true;
    dirty_ = true;
}

void PhysicsWorld::remove(WheelCollider& w) {
    if (w.body_) {
        drop_vehicle(*w.body_);
        erase_one(w.body_->wheels_, &w);
    }
    erase_one(wheels_, &w);
    w.registered_ = false;
    w.body_ = nullptr;
    w.index_ = -1;
    wheels_dirty_ = true;
    dirty_ = true;
}

// ---- bringing Bullet up to date -------------------------------------------------------

void PhysicsWorld::flush() {
    if (!dirty_) {
        return;
    }
    dirty_ = false;
    while (!dirty_colliders_.empty()) {
        std::vector<Collider*> list;
        list.swap(dirty_colliders_);
        for (Collider* c : list) {
            c->dirty_ = false;
        }
        for (Collider* c : list) {
            if (c->registered_ && !c->dirty_) {
                settle(*c);
            }
        }
    }
    std::vector<Rigidbody*> bodies;
    bodies.swap(dirty_bodies_);
    for (Rigidbody* b : bodies) {
        b->dirty_ = false;
        if (b->registered_) {
            rebuild(*b);
        }
    }
    if (wheels_dirty_) {
        wheels_dirty_ = false;
        // Only the bodies of wheels have any (a removed wheel or body leaves none behind).
        for (WheelCollider* w : wheels_) {
            if (w->body_) {
                drop_vehicle(*w->body_);
                w->body_->wheels_.clear();
            }
        }
        for (WheelCollider* w : wheels_) {
            w->body_ = nullptr;
            w->index_ = -1;
            for (GameObject* g = &w->object(); g && !w->body_; g = g->parent()) {
                for (Rigidbody* b : g->get_components<Rigidbody>()) {
                    if (b->registered_) {
                        w->body_ = b;
                        break;
                    }
                }
            }
            if (w->body_) {
                w->body_->wheels_.push_back(w);
            }
        }
        for (Rigidbody* b : std::vector(parked_)) {
            if (!b->wheels_.empty()) {
                bring_in(*b);
            }
        }
        for (Rigidbody* b : bodies_) {
            if (!b->wheels_.empty()) {
                build_vehicle(*b);
            }
        }
    }
    for (HingeJoint* j : joints_) {
        if (j->registered_ && !j->broken_ && (j->dirty_ || !j->constraint_)) {
            build_joint(*j);
        }
    }
    dirty_ = !dirty_colliders_.empty() || !dirty_bodies_.empty();
}

void PhysicsWorld::settle(Collider& c) {
    detach(c);
    GameObject& obj = c.object();
    Rigidbody* body = nullptr;
    for (GameObject* g = &obj; g && !body; g = g->parent()) {
        for (Rigidbody* b : g->get_components<Rigidbody>()) {
            if (b->registered_) {
                body = b;
                break;
            }
        }
    }
    using Role = Collider::Role;
    Role role = Role::Static;
    if (body) {
        bool own = &body->object() == &obj;
        role = (own && !c.is_trigger_ && c.convex()) ? Role::Part : Role::Follower;
        if (own && !c.is_trigger_ && !c.convex() && !body->is_kinematic_) {
            log("physics: a concave collider on \"" + obj.path() +
                "\" cannot shape its moving body; it only follows it (use a convex mesh)");
        }
    }
    Vec3 scale = abs_scale(obj.transform().lossy_scale());
    if (c.shape_dirty_ || !c.shape_ || scale != c.built_scale_) {
        std::shared_ptr<void> data;
        auto shape = c.build_shape(scale, data);
        c.shape_ = std::move(shape);  // the old shape goes before the data it read
        c.shape_data_ = std::move(data);
        c.built_scale_ = scale;
        c.shape_dirty_ = false;
    }
    c.body_ = body;
    c.role_ = role;
    c.synced_layer_ = obj.layer();
    c.synced_parent_ = obj.parent();
    c.synced_position_ = obj.transform().position();
    c.synced_rotation_ = obj.transform().rotation();
    c.synced_scale_ = scale;
    c.synced_stamp_ = obj.transform().world_stamp();
    if (role == Role::Part) {
        c.part_index_ = static_cast<int>(body->parts_.size());
        body->parts_.push_back(&c);
        mark(*body);
        return;
    }
    if (role == Role::Follower) {
        body->followers_.push_back(&c);
        if (body->parked_ && !c.is_trigger_) {
            mark(*body);  // a solid follower's contacts read its body's speed: it comes back in
        }
    }
    c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(&c);
    o.setUserIndex(kKindCollider);
    int flags =
        role == Role::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.is_trigger_) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    o.setCollisionFlags(flags);
    o.setFriction(c.friction_);
    o.setRestitution(c.bounciness_);
    // Sleeping statics are skipped against sleeping bodies; followers move every step.
    o.forceActivationState(role == Role::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    btTransform t =
        to_bt(c.synced_position_ + c.synced_rotation_ * c.shape_offset(scale), c.synced_rotation_);
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    c.slot_ = standalone_.size();
    standalone_.push_back(&c);
    insert_object(c);
}

void PhysicsWorld::detach(Collider& c) {
    using Role = Collider::Role;
    switch (c.role_) {
        case Role::Static:
        case Role::Follower: {
            if (c.role_ == Role::Static) {
                wake_in(bounds_of(c));  // what rested on it falls
            }
            remove_object(c);
            standalone_[c.slot_] = standalone_.back();
            standalone_[c.slot_]->slot_ = c.slot_;
            standalone_.pop_back();
            c.object_.reset();
            if (c.role_ == Role::Follower && c.body_) {
                erase_one(c.body_->followers_, &c);
            }
            break;
        }
        case Role::Part: {
            Rigidbody& b = *c.body_;
            erase_one(b.parts_, &c);
            take_out(b);
            // The compound may hold this collider's shape; never leave it reachable.
            b.compound_ = std::make_unique<btCompoundShape>();
            b.body_->setCollisionShape(b.compound_.get());
            mark(b);
            break;
        }
        case Role::None:
            break;
    }
    c.role_ = Role::None;
    c.body_ = nullptr;
    c.part_index_ = -1;
}

void PhysicsWorld::rebuild(Rigidbody& b) {
    take_out(b);
    b.compound_ = std::make_unique<btCompoundShape>();
    btCollisionShape* shape = b.compound_.get();
    b.com_local_ = Vec3(0);
    // The scale every part was built at, when they share one (they stand on the body's
    // own object, so they do unless one waits for its rebuild): the sync compares it
    // without reading the parts.
    b.parts_scale_ = b.parts_.empty() ? Vec3(0) : b.parts_[0]->built_scale_;
    for (const Collider* p : b.parts_) {
        if (p->built_scale_ != b.parts_scale_) {
            b.parts_scale_ = Vec3(std::numeric_limits<float>::quiet_NaN());  // equals nothing
        }
    }
    if (b.parts_.size() == 1) {
        Collider& p = *b.parts_[0];
        p.part_index_ = 0;
        b.com_local_ = p.shape_offset(p.built_scale_);
        shape = p.shape_.get();
    } else if (b.parts_.size() > 1) {
        // Centre of mass by volume, as if every part had the same density.
        float total = 0;
        Vec3 sum(0);
        for (Collider* p : b.parts_) {
            float v = std::max(p->volume(p->built_scale_), 1e-6f);
            total += v;
            sum += p->shape_offset(p->built_scale_) * v;
        }
        b.com_local_ = sum / total;
        for (std::size_t i = 0; i < b.parts_.size(); ++i) {
            Collider* p = b.parts_[i];
            p->part_index_ = static_cast<int>(i);
            btTransform local(btQuaternion::getIdentity(),
                              to_bt(p->shape_offset(p->built_scale_) - b.com_local_));
            b.compound_->addChildShape(local, p->shape_.get());
        }
    }
    btRigidBody& body = *b.body_;
    body.setCollisionShape(shape);
    btVector3 inertia(0.4f * b.mass_, 0.4f * b.mass_, 0.4f * b.mass_);  // a unit ball's
    if (!b.parts_.empty()) {
        btVector3 computed;
        shape->calculateLocalInertia(b.mass_, computed);
        bool sound = true;
        for (int k = 0; k < 3; ++k) {
            sound = sound && std::isfinite(computed[k]) && computed[k] > 0;
        }
        if (sound) {
            inertia = computed;
        }
    }
    if (b.is_kinematic_) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // Bullet marks zero-mass bodies static; a kinematic one must stay listed as moving.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setMassProps(b.mass_, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                            btCollisionObject::CF_STATIC_OBJECT));
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();
    Vec3 pos = b.transform().position();
    Quat rot = b.transform().rotation();
    btTransform t = to_bt(pos + rot * b.com_local_, rot);
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    b.written_position_ = pos;
    b.written_rotation_ = rot;
    b.synced_stamp_ = std::numeric_limits<std::uint64_t>::max();  // check again at the next sync
    b.synced_layer_ = b.object().layer();
    b.apply_settings();
    if (shapeless(b)) {
        park(b);
        return;
    }
    unpark(b);
    put_in(b);
    if (!b.wheels_.empty()) {
        build_vehicle(b);
    }
}

void PhysicsWorld::take_from(std::vector<Rigidbody*>& list, Rigidbody& b) {
    list[b.slot_] = list.back();
    list[b.slot_]->slot_ = b.slot_;
    list.pop_back();
}

void PhysicsWorld::park(Rigidbody& b) {
    take_out(b);
    if (b.parked_) {
        return;
    }
    if (b.unboxed_) {
        erase_one(unboxed_, &b);
        b.unboxed_ = false;
    }
    take_from(bodies_, b);
    b.slot_ = parked_.size();
    parked_.push_back(&b);
    b.parked_ = true;
    b.step_velocity_ = b.step_angular_ = Vec3(0);  // it never moves in Bullet's eyes
}

void PhysicsWorld::unpark(Rigidbody& b) {
    if (!b.parked_) {
        return;
    }
    take_from(parked_, b);
    b.slot_ = bodies_.size();
    bodies_.push_back(&b);
    b.parked_ = false;
}

void PhysicsWorld::bring_in(Rigidbody& b) {
    if (!b.parked_ || !b.registered_) {
        return;
    }
    unpark(b);
    put_in(b);
    sync_body(b);  // where its object stands now: nothing read it while it was out
}

void PhysicsWorld::put_in(Rigidbody& b) {
    if (b.in_world_ || !b.registered_) {
        return;
    }
    int layer = b.synced_layer_;
    bt_->world.addRigidBody(b.body_.get(), static_cast<int>(layer_bit(layer)),
                            static_cast<int>(masks_[layer]));
    entered_broadphase(b.body_.get(), layer);
    b.in_world_ = true;
    for (HingeJoint* j : b.joints_) {
        if (!j->in_world_ && j->constraint_ && j->body_a_->in_world_ &&
            (!j->body_b_ || j->body_b_->in_world_)) {
            bt_->world.addConstraint(j->constraint_.get(), !j->enable_collision);
            j->in_world_ = true;
        }
    }
}

void PhysicsWorld::take_out(Rigidbody& b) {
    if (!b.in_world_) {
        return;
    }
    for (HingeJoint* j : b.joints_) {
        if (j->in_world_) {
            bt_->world.removeConstraint(j->constraint_.get());
            j->in_world_ = false;
        }
    }
    left_broadphase(b.body_.get());
    bt_->world.removeRigidBody(b.body_.get());
    b.in_world_ = false;
}

void PhysicsWorld::insert_object(Collider& c) {
    int layer = c.synced_layer_;
    bt_->world.addCollisionObject(c.object_.get(), static_cast<int>(layer_bit(layer)),
                                  static_cast<int>(masks_[layer]));
    entered_broadphase(c.object_.get(), layer);
}

void PhysicsWorld::remove_object(Collider& c) {
    if (c.object_) {
        left_broadphase(c.object_.get());
        bt_->world.removeCollisionObject(c.object_.get());
    }
}

void PhysicsWorld::entered_broadphase(btCollisionObject* o, int layer) {
    in_broadphase_[static_cast<std::size_t>(layer)].push_back(o);
    ++broadphase_inserts_;
    const std::int64_t frame = engine_.time().frame_count;
    if (frame != insert_frame_) {
        prior_inserts_ = frame == insert_frame_ + 1 ? frame_inserts_ : 0;
        frame_inserts_ = 0;
        insert_frame_ = frame;
    }
    ++frame_inserts_;
}

void PhysicsWorld::left_broadphase(btCollisionObject* o) {
    // Its filter group is the bit of the layer it entered on.
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    const int layer = p ? std::countr_zero(static_cast<unsigned>(p->m_collisionFilterGroup)) : kLayerCount;
    if (layer < kLayerCount) {
        erase_one(in_broadphase_[static_cast<std::size_t>(layer)], o);
    }
}

void PhysicsWorld::refilter(Collider& c) {
    // Re-entering the broadphase drops the pairs and asks the filter again.
    if (c.role_ == Collider::Role::Part && c.body_ && c.body_->in_world_) {
        take_out(*c.body_);
        put_in(*c.body_);
    } else if (c.object_) {
        remove_object(c);
        insert_object(c);
    }
}

void PhysicsWorld::refilter_layers(int a, int b) {
    for (Collider* c : standalone_) {
        if (c->synced_layer_ == a || c->synced_layer_ == b) {
            refilter(*c);
        }
    }
    for (Rigidbody* body : bodies_) {
        if (body->in_world_ && (body->synced_layer_ == a || body->synced_layer_ == b)) {
            take_out(*body);
            put_in(*body);
        }
    }
}

void PhysicsWorld::box_later(Rigidbody& b) {
    if (!b.unboxed_) {
        b.unboxed_ = true;
        unboxed_.push_back(&b);
    }
}

void PhysicsWorld::fresh_boxes(bool stepping) {
    // Each of the walks below reads a body, its Bullet body, then that one's shape,
    // proxy and leaf: every stage is asked for a few bodies ahead.
    const auto fetch = [](const std::vector<Rigidbody*>& list, std::size_t i) {
        const std::size_t n = list.size();
        if (i + 12 < n) {
            const Rigidbody* b = list[i + 12];
            fetch_lines(&b->is_kinematic_, 1);
            fetch_lines(&b->body_, sizeof(b->body_));
            fetch_lines(&b->in_world_, 1);
        }
        if (i + 8 < n) {
            fetch_lines(list[i + 8]->body_.get(), sizeof(btCollisionObject));
        }
        if (i + 4 < n) {
            FetchBox(*list[i + 4]->body_);
        }
        if (i + 2 < n) {
            FetchLeaf(*list[i + 2]->body_);
        }
    };
    if (stepped_) {
        // Every body the step moved is awake: one pass boxes them with those moved by
        // hand since (a sleeper among those is boxed by nobody else).
        stepped_ = false;
        for (Rigidbody* b : unboxed_) {
            b->unboxed_ = false;
            if (b->in_world_ && !b->body_->isActive()) {
                bt_->world.box(b->body_.get());
            }
        }
        unboxed_.clear();
        if (stepping) {
            bt_->world.box_moving();  // in the world's order, as Bullet's own pass
        } else {
            for (std::size_t i = 0; i < bodies_.size(); ++i) {
                fetch(bodies_, i);
                Rigidbody* b = bodies_[i];
                if (b->in_world_ && !b->is_kinematic_ && b->body_->isActive()) {
                    bt_->world.box(b->body_.get());
                }
            }
        }
        return;
    }
    if (unboxed_.empty()) {
        return;
    }
    // In the world's order, as Bullet's own pass would box them: the pairs a move
    // makes enter the pair cache in that order. Each body's place is read once, its
    // bodies fetched ahead, so the sort compares numbers in one array (no two bodies
    // share a place, so any sort gives the one order).
    t_unboxed_order.clear();
    for (std::size_t i = 0; i < unboxed_.size(); ++i) {
        if (i + 8 < unboxed_.size()) {
            fetch_lines(&unboxed_[i + 8]->body_, sizeof(unboxed_[i + 8]->body_));
        }
        if (i + 4 < unboxed_.size()) {
            fetch_lines(unboxed_[i + 4]->body_.get(), sizeof(btCollisionObject));
        }
        t_unboxed_order.push_back({unboxed_[i]->body_->getWorldArrayIndex(), unboxed_[i]});
    }
    std::sort(t_unboxed_order.begin(), t_unboxed_order.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < t_unboxed_order.size(); ++i) {
        unboxed_[i] = t_unboxed_order[i].second;
    }
    for (std::size_t i = 0; i < unboxed_.size(); ++i) {
        fetch(unboxed_, i);
        Rigidbody* b = unboxed_[i];
        b->unboxed_ = false;
        if (b->in_world_) {
            bt_->world.box(b->body_.get());
        }
    }
    unboxed_.clear();
}

void PhysicsWorld::wake_in(const Bounds& box) {
    fresh_boxes();
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
            if (body && !body->isStaticOrKinematicObject()) {
                body->activate(true);
            }
            return true;
        }
    } waker;
    Vec3 pad(0.05f);
    bt_->broadphase.aabbTest(to_bt(box.min - pad), to_bt(box.max + pad), waker);
}

// ---- joints and vehicles --------------------------------------------------------------

void PhysicsWorld::build_joint(HingeJoint& j) {
    drop_joint(j);
    Rigidbody* a = nullptr;
    for (Rigidbody* r : j.object().get_components<Rigidbody>()) {
        bring_in(*r);  // a joint needs both its bodies in Bullet's world
        if (r->registered_ && r->in_world_) {
            a = r;
        }
    }
    Rigidbody* b = j.connected_body.get();
    if (b) {
        bring_in(*b);
    }
    if (!a || (b && (!b->registered_ || !b->in_world_)) || b == a) {
        return;  // waits for its bodies
    }
    // A body the syncs passed by (see shapeless) stands where it was last read.
    for (Rigidbody* r : {a, b}) {
        if (r && shapeless(*r)) {
            sync_body(*r);
        }
    }
    Vec3 anchor = j.transform().transform_point(j.anchor);
    Vec3 axis = normalized(j.transform().rotation() * j.axis);
    if (magnitude(axis) < 0.5f) {
        axis = j.transform().right();
    }
    auto local = [&](Rigidbody& body, Vec3& pivot, Vec3& dir) {
        btTransform inv = body.body_->getWorldTransform().inverse();
        pivot = to_vec(inv * to_bt(anchor));
        dir = to_vec(inv.getBasis() * to_bt(axis));
    };
    Vec3 pa, da;
    local(*a, pa, da);
    if (b) {
        Vec3 pb, db;
        local(*b, pb, db);
        j.constraint_ = std::make_unique<btHingeConstraint>(*a->body_, *b->body_, to_bt(pa), to_bt(pb),
                                                            to_bt(da), to_bt(db), false);
    } else {
        j.constraint_ = std::make_unique<btHingeConstraint>(*a->body_, to_bt(pa), to_bt(da), false);
    }
    if (j.use_limits) {
        j.constraint_->setLimit(j.min_angle * kDeg2Rad, j.max_angle * kDeg2Rad);
    }
    j.body_a_ = a;
    j.body_b_ = b;
    a->joints_.push_back(&j);
    if (b) {
        b->joints_.push_back(&j);
    }
    bt_->world.addConstraint(j.constraint_.get(), !j.enable_collision);
    j.in_world_ = true;
    j.dirty_ = false;
}

void PhysicsWorld::drop_joint(HingeJoint& j) {
    if (j.in_world_) {
        bt_->world.removeConstraint(j.constraint_.get());
        j.in_world_ = false;
    }
    if (j.body_a_) {
        erase_one(j.body_a_->joints_, &j);
        j.body_a_->body_->activate(true);
    }
    if (j.body_b_) {
        erase_one(j.body_b_->joints_, &j);
        j.body_b_->body_->activate(true);
    }
    j.body_a_ = j.body_b_ = nullptr;
    j.constraint_.reset();
}

void PhysicsWorld::build_vehicle(Rigidbody& b) {
    drop_vehicle(b);
    if (b.wheels_.empty()) {
        return;
    }
    b.raycaster_ = std::make_unique<WheelRaycaster>();
    b.raycaster_->world = this;
    b.raycaster_->body = &b;
    btRaycastVehicle::btVehicleTuning tuning;
    b.vehicle_ = std::make_unique<btRaycastVehicle>(tuning, b.body_.get(), b.raycaster_.get());
    b.vehicle_->setCoordinateSystem(0, 1, 2);
    Vec3 pos = b.transform().position();
    Quat inv = inverse(b.transform().rotation());
    for (std::size_t i = 0; i < b.wheels_.size(); ++i) {
        WheelCollider& w = *b.wheels_[i];
        Vec3 mount = inv * (w.transform().transform_point(w.center) - pos) - b.com_local_;
        b.vehicle_->addWheel(to_bt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0), w.suspension_distance,
                             w.radius, tuning, false);
        w.index_ = static_cast<int>(i);
    }
}

void PhysicsWorld::drop_vehicle(Rigidbody& b) {
    if (!b.vehicle_) {
        return;
    }
    for (WheelCollider* w : b.wheels_) {
        w->index_ = -1;
    }
    b.vehicle_.reset();
    b.raycaster_.reset();
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    QueryOptions options;
    options.mask = world->collision_mask(body->object().layer());
    auto hit = world->cast_ray(to_vec(from), to_vec(to), options, body);
    if (!hit) {
        return nullptr;
    }
    result.m_hitPointInWorld = to_bt(hit->point);
    result.m_hitNormalInWorld = to_bt(hit->normal);
    float length = (to - from).length();
    result.m_distFraction = length > 0 ? hit->distance / length : 0;
    return hit->collider.get();
}

// ---- stepping -------------------------------------------------------------------------

void PhysicsWorld::sync_transforms() {
    flush();
    sync(true);
}

void PhysicsWorld::query_sync() {
    flush();
    // Once per frame inside the frame loop; every time from tools and tests.
    std::int64_t frame = engine_.time().frame_count;
    const bool first = !engine_.in_frame() || frame != synced_frame_;
    if (first) {
        synced_frame_ = frame;
        sync(true);
    }
    rebalance(first);
}

void PhysicsWorld::rebalance(bool first) {
    // Bullet rebalances its tree only a little while stepping; a world of colliders
    // alone (a loaded map) would otherwise keep the lopsided tree it was built as.
    // The rebuild costs in proportion to the tree, so it waits for a share of it to
    // be new: thousands of soldiers spawning a few at a time rebuild it a handful of
    // times, not once every few dozen.
    btDbvtBroadphase& bp = bt_->broadphase;
    const int leaves = bp.m_sets[0].m_leaves + bp.m_sets[1].m_leaves;
    const int due = std::max(kRebalanceAfterInserts, leaves / kRebalanceShare);
    if (broadphase_inserts_ >= due) {
        broadphase_inserts_ = 0;
        // Whether a share of the tree came in at once: in the last frame that brought
        // any and the one before it (a level loaded some frames before its first query).
        const bool burst = frame_inserts_ + prior_inserts_ >= due;
        if (!engine_.in_frame() || burst || leaves <= kRebuildAtOnceLeaves) {
            // Outside the frame loop, for a small tree, or after a burst (a level's
            // load, a battle's spawning, which pay for as many inserts already):
            // rebuilt at once.
            bp.optimize();
            rebalance_left_ = 0;
            return;
        }
        // A tree grown over many frames (raised shields, a few soldiers at a time) is
        // rebalanced a few hundred leaves a frame, so no ordinary frame takes the whole.
        rebalance_left_ = leaves;
    }
    if (!first || rebalance_left_ <= 0) {
        return;
    }
    const int passes = std::min(rebalance_left_, kRebalancePassesPerFrame);
    rebalance_left_ -= passes;
    // Each set takes its share of the passes (at least one while it holds leaves).
    if (leaves > 0) {
        const int fixed = static_cast<int>(static_cast<std::int64_t>(passes) * bp.m_sets[1].m_leaves / leaves);
        bp.m_sets[0].optimizeIncremental(std::max(bp.m_sets[0].m_leaves > 0 ? 1 : 0, passes - fixed));
        bp.m_sets[1].optimizeIncremental(std::max(bp.m_sets[1].m_leaves > 0 ? 1 : 0, fixed));
    }
}

void PhysicsWorld::sync(bool statics) {
    t_preread.assign(standalone_.size(), Preread{});
    // Bodies and their objects live apart on the heap, and most of a sync is the wait
    // for them: fetch the bodies a few ahead, and the objects of those already fetched,
    // with every link of their followers' chains (a raised shield's climbs through the
    // arm to the body, each bone far from the last).
    constexpr std::size_t kAhead = 8;
    const std::size_t n = bodies_.size();
    std::size_t followers = 0;  // in the standalone list, read here
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            fetch_lines(bodies_[i + kAhead], std::min<std::size_t>(sizeof(Rigidbody), 640));
        }
        if (i + kAhead / 2 < n) {
            const Rigidbody& next = *bodies_[i + kAhead / 2];
            next.object().transform().prefetch();
            for (int k = 0; k < next.follower_chain_size_; ++k) {
                fetch_lines(next.follower_chain_[k], sizeof(Transform));
            }
        }
        if (i + kAhead / 4 < n) {
            // Bullet's body is written only where the object moved, as its transform
            // (in by now) tells; asked of dynamic bodies only (a kinematic one may be a
            // weapon's trigger holder the sync passes by, deep in a skeleton).
            const Rigidbody& next = *bodies_[i + kAhead / 4];
            if (next.in_world_ && !next.is_kinematic_ &&
                next.object().transform().world_stamp() != next.synced_stamp_) {
                fetch_lines(next.body_.get(), sizeof(btCollisionObject));
            }
        }
        Rigidbody& b = *bodies_[i];
        t_body_read.key = nullptr;
        if (!shapeless(b)) {
            sync_body(b);
        }
        for (Collider* f : b.followers_) {
            if (f->slot_ < standalone_.size() && standalone_[f->slot_] == f) {
                ++followers;
                Preread& p = t_preread[f->slot_];
                p.key = f;
                p.stamp = f->object().transform().world_stamp();
                if (p.stamp == f->synced_stamp_) {
                    continue;
                }
                if (t_body_read.key == &f->object() && t_body_read.stamp == p.stamp) {
                    p.at = t_body_read.at;
                } else {
                    p.at = PlacementOf(f->object());
                }
            }
        }
        // The chains as they stand now, while they are in the cache, for the next sync.
        int kept = 0;
        const Transform* top = &b.object().transform();
        for (const Collider* f : b.followers_) {
            if (kept + 2 > Rigidbody::kFollowerChainKept) {
                break;
            }
            b.follower_chain_[kept++] = f;
            b.follower_chain_[kept++] = &f->synced_stamp_;
            for (const Transform* t = &f->object().transform(); t && t != top && kept < Rigidbody::kFollowerChainKept;
                 t = t->parent_transform()) {
                b.follower_chain_[kept++] = t;
            }
        }
        b.follower_chain_size_ = kept;
    }
    // A follower's sync reads the collider, its object, its Bullet object and shape, and
    // the proxy and leaf its box goes to: each asked for a few colliders ahead of its use.
    const auto fetch_standalone = [this](std::size_t i) {
        constexpr std::size_t kAhead = 8;
        const std::size_t n = standalone_.size();
        if (i + kAhead < n) {
            fetch_lines(standalone_[i + kAhead], sizeof(Collider));
        }
        if (i + kAhead / 2 < n) {
            const Collider& c = *standalone_[i + kAhead / 2];
            if (c.role_ == Collider::Role::Follower && c.object_) {
                fetch_lines(&c.object(), 64);
                fetch_lines(c.object_.get(), sizeof(btCollisionObject));
            }
        }
        if (i + kAhead / 4 < n) {
            const Collider& c = *standalone_[i + kAhead / 4];
            if (c.role_ == Collider::Role::Follower && c.object_) {
                FetchBox(*c.object_);
            }
        }
        if (i + 1 < n) {
            const Collider& c = *standalone_[i + 1];
            if (c.role_ == Collider::Role::Follower && c.object_) {
                FetchLeaf(*c.object_);
            }
        }
    };
    if (statics && standalone_.size() - followers <= engine_.moved_count()) {
        // No more statics than objects written since the last full sync (a battle's
        // posed bones and formation places over a ground of a few colliders): reading
        // each static costs less than walking what was written, and finds the same
        // ones changed (a static whose object and parents nobody wrote is as synced).
        engine_.clear_moved();
        for (std::size_t i = 0; i < standalone_.size(); ++i) {
            fetch_standalone(i);
            sync_collider(*standalone_[i]);
        }
    } else if (statics) {
        // Only a static collider at or below an object whose placement or layer was
        // written since the last full sync can be out of date. Every collider under a
        // body is its part or follower (settled by the flush above), so the walk skips
        // bodies' subtrees and the followers are all read, as a follower-only sync does.
        // All go in list order, so Bullet sees the same updates in the same order as
        // from a visit of all.
        written_.clear();
        engine_.drain_moved([this](GameObject& o) {
            const unsigned kinds = o.component_kinds();
            if (!(kinds & (kColliderKind | kBodyKind))) {
                return true;
            }
            if (kinds & kBodyKind) {
                for (const auto& comp : o.components()) {
                    if ((comp->type().kinds & kBodyKind) &&
                        static_cast<Rigidbody*>(comp.get())->registered_) {
                        return false;
                    }
                }
            }
            for (const auto& comp : o.components()) {
                if (!(comp->type().kinds & kColliderKind)) {
                    continue;
                }
                auto* c = static_cast<Collider*>(comp.get());
                if (c->role_ == Collider::Role::Static && c->slot_ < standalone_.size() &&
                    standalone_[c->slot_] == c) {
                    written_.push_back(c);
                }
            }
            return true;
        });
        std::sort(written_.begin(), written_.end(),
                  [](const Collider* a, const Collider* b) { return a->slot_ < b->slot_; });
        std::size_t next = 0;
        for (std::size_t i = 0; i < standalone_.size(); ++i) {
            fetch_standalone(i);
            Collider& c = *standalone_[i];
            if (next < written_.size() && written_[next] == &c) {
                ++next;
                sync_collider(c);
            } else if (c.role_ == Collider::Role::Follower) {
                sync_collider(c);
            }
        }
    } else if (!bodies_.empty() || !parked_.empty()) {
        // Followers need a body, so without one only a full sync has work here.
        for (std::size_t i = 0; i < standalone_.size(); ++i) {
            fetch_standalone(i);
            Collider& c = *standalone_[i];
            if (c.role_ == Collider::Role::Follower) {
                sync_collider(c);
            }
        }
    }
    t_preread.clear();
    flush();
}

void PhysicsWorld::sync_collider(Collider& c) {
    const GameObject& o = c.object();
    if (o.parent() != c.synced_parent_) {
        mark(c);  // may belong to another body now
        return;
    }
    const Transform& t = o.transform();
    const Preread* early =
        c.slot_ < t_preread.size() && t_preread[c.slot_].key == &c ? &t_preread[c.slot_] : nullptr;
    const std::uint64_t stamp = early ? early->stamp : t.world_stamp();
    const bool written = stamp != c.synced_stamp_;
    Placement at{};
    if (written) {
        at = early ? early->at : PlacementOf(o);
        Vec3 scale = abs_scale(at.scale);
        if (scale != c.synced_scale_) {
            c.synced_scale_ = scale;
            mark(c);
            return;
        }
    }
    if (o.layer() != c.synced_layer_) {
        c.synced_layer_ = o.layer();
        refilter(c);
    }
    if (!written) {
        return;  // placement and scale are as last read
    }
    c.synced_stamp_ = stamp;
    const Vec3 pos = at.position;
    const Quat rot = at.rotation;
    if (pos == c.synced_position_ && rot == c.synced_rotation_) {
        return;
    }
    bool is_static = c.role_ == Collider::Role::Static;
    Bounds before = is_static ? bounds_of(c) : Bounds{};
    btTransform bt = to_bt(pos + rot * c.shape_offset(c.built_scale_), rot);
    c.object_->setWorldTransform(bt);
    c.object_->setInterpolationWorldTransform(bt);
    bt_->world.updateSingleAabb(c.object_.get());
    c.synced_position_ = pos;
    c.synced_rotation_ = rot;
    if (is_static) {
        wake_in(before);
        wake_in(bounds_of(c));
    }
}

bool PhysicsWorld::shapeless(const Rigidbody& b) {
    if (!b.is_kinematic_ || !b.parts_.empty() || !b.joints_.empty() || !b.wheels_.empty()) {
        return false;
    }
    return std::all_of(b.followers_.begin(), b.followers_.end(), [](const Collider* f) { return f->is_trigger_; });
}

void PhysicsWorld::sync_body(Rigidbody& b) {
    if (!b.in_world_) {
        return;
    }
    const GameObject& o = b.object();
    if (o.layer() != b.synced_layer_) {
        b.synced_layer_ = o.layer();
        take_out(b);
        put_in(b);
    }
    const Transform& t = o.transform();
    const std::uint64_t stamp = t.world_stamp();
    if (stamp == b.synced_stamp_) {
        return;  // nothing at or above the body was written since the last check
    }
    b.synced_stamp_ = stamp;
    const Placement at = PlacementOf(o);
    t_body_read = Preread{&o, stamp, at};
    if (!b.parts_.empty() && abs_scale(at.scale) != b.parts_scale_) {
        Vec3 scale = abs_scale(at.scale);
        for (Collider* p : b.parts_) {
            if (p->built_scale_ != scale) {
                mark(*p);
            }
        }
    }
    const Vec3 pos = at.position;
    const Quat rot = at.rotation;
    bool moved;
    if (b.is_kinematic_) {
        moved = pos != b.written_position_ || rot != b.written_rotation_;
    } else {
        moved = distance(pos, b.written_position_) > kTeleportDistance ||
                1 - std::fabs(glm::dot(rot, b.written_rotation_)) > kTeleportAngleDot;
    }
    if (!moved) {
        return;
    }
    // Moved without a turn (a soldier's ground ray setting its height): the body
    // keeps the basis it has, as the same rotation would give it again.
    btTransform bt = rot == b.written_rotation_
                         ? btTransform(b.body_->getWorldTransform().getBasis(), to_bt(pos + rot * b.com_local_))
                         : to_bt(pos + rot * b.com_local_, rot);
    b.body_->setWorldTransform(bt);
    if (!b.is_kinematic_) {
        // A dynamic body moved by hand jumps there; a kinematic one sweeps, pushing others.
        // It is boxed by the next step or the next query that reads boxes, whichever
        // comes first (a soldier's ray and turn move it a little every frame).
        b.body_->setInterpolationWorldTransform(bt);
        b.body_->activate(true);
        box_later(b);
    } else {
        bt_->world.updateSingleAabb(b.body_.get());
    }
    b.written_position_ = pos;
    b.written_rotation_ = rot;
}

void PhysicsWorld::step(float dt) {
    if (!(dt > 0)) {
        return;
    }
    before_step(dt);
    // Without a body nothing moves and no pair may touch (see pair_allowed), so
    // the step would only walk every static collider.
    if (!bodies_.empty() || !parked_.empty()) {
        bt_->world.stepSimulation(dt, 0, dt);
    }
    ++step_count_;
    after_step(dt);
    deliver_events();
}

void PhysicsWorld::before_step(float dt) {
    flush();
    std::int64_t frame = engine_.time().frame_count;
    bool statics = !engine_.in_frame() || frame != synced_frame_;
    synced_frame_ = frame;
    sync(statics);
    fresh_boxes(true);  // the step itself boxes only what it sweeps
    if (dt != damping_dt_) {
        damping_dt_ = dt;
        for (auto* list : {&bodies_, &parked_}) {
            for (Rigidbody* b : *list) {
                b->apply_settings();
            }
        }
    }
    for (Rigidbody* b : bodies_) {
        b->step_velocity_ = to_vec(b->body_->getLinearVelocity());
        b->step_angular_ = to_vec(b->body_->getAngularVelocity());
        if (!b->vehicle_) {
            continue;
        }
        float mass = std::max(b->mass_, 1e-3f);
        bool driven = false;
        for (WheelCollider* w : b->wheels_) {
            if (w->index_ < 0) {
                continue;
            }
            btWheelInfo& info = b->vehicle_->getWheelInfo(w->index_);
            float radius = std::max(w->radius, 1e-3f);
            // Bullet scales suspension by the chassis mass; ours are plain newtons per metre.
            info.m_suspensionStiffness = w->spring / mass;
            info.m_wheelsDampingCompression = w->damper / mass;
            info.m_wheelsDampingRelaxation = w->damper / mass;
            info.m_maxSuspensionForce = 1e9f;
            info.m_maxSuspensionTravelCm = w->suspension_distance * 100;
            info.m_suspensionRestLength1 = w->suspension_distance;
            info.m_wheelsRadius = radius;
            info.m_frictionSlip = w->friction;
            b->vehicle_->setSteeringValue(w->steer_angle * kDeg2Rad, w->index_);
            b->vehicle_->applyEngineForce(w->motor_torque / radius, w->index_);
            b->vehicle_->setBrake(std::max(0.0f, w->brake_torque) / radius * dt, w->index_);
            driven = driven || w->motor_torque != 0;
        }
        if (driven) {
            b->body_->activate(true);
        }
        // Run before the step rather than as a Bullet action after it, so the
        // suspension's push and gravity cancel within the step and a parked
        // vehicle reads zero speed.
        if (b->in_world_ && b->body_->isActive()) {
            b->vehicle_->updateVehicle(dt);
        }
    }
    for (HingeJoint* j : joints_) {
        if (!j->in_world_) {
            continue;
        }
        float limit = std::min(j->break_force, j->break_torque);
        j->constraint_->setBreakingImpulseThreshold(limit >= kUnbreakable ? SIMD_INFINITY : limit * dt);
        j->constraint_->enableAngularMotor(j->use_motor, j->motor_velocity * kDeg2Rad, j->motor_force * dt);
    }
}

void PhysicsWorld::after_step(float dt) {
    // A body, its Bullet body and its object lie far apart on the heap and the
    // write-back mostly waits for them: fetch the fields it reads a few bodies ahead,
    // and what those already fetched point to (Bullet's body and the transform)
    // nearer. Only the lines read are asked for: more would fill the memory queue.
    auto fetch = [](const void* at) { __builtin_prefetch(at); };
    constexpr std::size_t kAhead = 8;
    const std::size_t n = bodies_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const Rigidbody& r = *bodies_[i + kAhead];
            fetch(&r);        // its object's address, at the head of the component
            fetch(&r.body_);  // the kinematic switch and the vehicle lie next to it
            fetch(&r.com_local_);
            fetch(&r.written_rotation_);
            fetch(&r.in_world_);  // and the synced stamp
        }
        if (i + kAhead / 2 < n) {
            const Rigidbody& ahead = *bodies_[i + kAhead / 2];
            if (const btRigidBody* rb = ahead.body_.get()) {
                // Its placement, sleep state, sweep threshold, velocities and angular factor.
                const char* p = reinterpret_cast<const char*>(rb);
                for (std::size_t at : {0, 64, 192, 256, 384, 448, 640}) {
                    if (at < sizeof(btRigidBody)) {
                        fetch(p + at);
                    }
                }
            }
            ahead.object().transform().prefetch();
        }
        Rigidbody* b = bodies_[i];
        // Wheels turn whether their body moved or not.
        if (b->vehicle_) {
            for (WheelCollider* w : b->wheels_) {
                if (w->index_ >= 0) {
                    const btWheelInfo& info = b->vehicle_->getWheelInfo(w->index_);
                    w->rpm_ = info.m_deltaRotation / dt * 60 / (2 * kPi);
                }
            }
        }
        if (!b->in_world_ || b->is_kinematic_ || !b->body_->isActive()) {
            continue;
        }
        const btTransform& t = b->body_->getWorldTransform();
        Transform& placed = b->transform();
        const bool synced = placed.world_stamp() == b->synced_stamp_;
        if (Straight(*b->body_)) {
            // It moved without turning: its rotation is still the one written.
            const Vec3 pos = to_vec(t.getOrigin()) - b->written_rotation_ * b->com_local_;
            placed.set_position(pos);
            b->written_position_ = pos;
        } else {
            Quat rot = to_quat(t.getRotation());
            Vec3 pos = to_vec(t.getOrigin()) - rot * b->com_local_;
            placed.set_position_and_rotation(pos, rot);
            b->written_position_ = pos;
            b->written_rotation_ = rot;
        }
        if (synced) {
            b->synced_stamp_ = placed.world_stamp();  // its own write-back is no news to the next sync
        }
    }
    // Bullet boxes the bodies at the start of its step, before they move; the first
    // query that reads boxes, or else the next step, boxes the moved ones once.
    stepped_ = !bodies_.empty();

    std::vector<HingeJoint*> broken;
    for (HingeJoint* j : joints_) {
        if (j->in_world_ && !j->constraint_->isEnabled()) {
            broken.push_back(j);
        }
    }
    for (HingeJoint* j : broken) {
        drop_joint(*j);
        j->broken_ = true;
    }
    for (HingeJoint* j : broken) {
        engine_.destroy(j);
    }

    gather_contacts();
}

}  // namespace engine
