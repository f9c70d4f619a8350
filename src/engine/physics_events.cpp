// Contact and trigger events: after each step the world gathers the collider
// pairs that touch, compares them with the last step's and tells both sides.
#include <algorithm>

#include "engine/component_lists.h"
#include "engine/physics_internal.h"
#include "engine/prefetch.h"

namespace engine {

namespace {

constexpr float kContactOffset = 0.01f;  // points this close count as touching

}  // namespace

bool PhysicsWorld::listens(const Collider& c) {
    // Hooks reach the collider's object and the object of its body.
    return (c.object().component_kinds() & kContactHookKind) ||
           (c.body_ && (c.body_->object().component_kinds() & kContactHookKind));
}

void PhysicsWorld::gather_contacts() {
    Pairs& p = *pairs_;
    p.last.swap(p.order);
    p.order.clear();
    btDispatcher& dispatcher = bt_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    auto one_collider = [](const btCollisionObject* o) {
        return o->getUserIndex() != kKindBody ||
               static_cast<const Rigidbody*>(o->getUserPointer())->parts_.size() <= 1;
    };
    // A touching manifold leads to its two objects, a body's list of parts, the
    // collider and its object, each far from the last: each is asked for a few
    // manifolds ahead, reading only what an earlier stage asked for.
    auto fetch = [](const void* at) { __builtin_prefetch(at); };
    auto fetch_collider = [&](const Collider* c) {
        fetch(c);  // its object
        fetch(&c->body_);
        fetch(&c->serial_);
    };
    auto ahead = [&](int j, int stage) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(j);
        if (m->getNumContacts() == 0) {
            return;
        }
        for (const btCollisionObject* o : {m->getBody0(), m->getBody1()}) {
            if (stage == 0) {
                // Its user pointer and index lie together 96 bytes before its end.
                fetch(reinterpret_cast<const char*>(o) + sizeof(btCollisionObject) - 96);
                continue;
            }
            const Rigidbody* b = o->getUserIndex() == kKindBody ? static_cast<const Rigidbody*>(o->getUserPointer()) : nullptr;
            const Collider* c = o->getUserIndex() == kKindCollider ? static_cast<const Collider*>(o->getUserPointer()) : nullptr;
            if (stage == 1) {
                if (b) {
                    fetch(b);  // its object
                    fetch(&b->parts_);
                } else if (c) {
                    fetch_collider(c);
                }
                continue;
            }
            if (b) {
                if (b->parts_.empty()) {
                    continue;
                }
                if (stage == 2) {
                    fetch(b->parts_.data());
                    continue;
                }
                c = b->parts_[0];
                if (stage == 3) {
                    fetch_collider(c);
                    continue;
                }
            } else if (!c || stage == 3) {
                continue;
            }
            if (stage == 2) {
                fetch(&c->object());
                if (c->body_) {
                    fetch(c->body_);
                }
                continue;
            }
            fetch(&c->object());
            if (c->body_) {
                fetch(&c->body_->object());
            }
        }
    };
    constexpr int kStageGap = 2;  // manifolds between stages
    constexpr int kStages = 5;
    for (int i = 0; i < manifolds; ++i) {
        for (int stage = 0; stage < kStages; ++stage) {
            const int j = i + (kStages - stage) * kStageGap;
            if (j < manifolds) {
                ahead(j, stage);
            }
        }
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) {
            continue;
        }
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Only a body of several parts has a collider per point; for anything else
        // (a soldier's capsule, a wall) every point names the same one.
        const bool fixed0 = one_collider(o0), fixed1 = one_collider(o1);
        Collider* const same0 = fixed0 ? collider_of(o0, -1) : nullptr;
        Collider* const same1 = fixed1 ? collider_of(o1, -1) : nullptr;
        // The points of a manifold mostly share their colliders: look the pair up once a run.
        Collider* last0 = nullptr;
        Collider* last1 = nullptr;
        Pairs::State* state = nullptr;
        bool swap = false;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kContactOffset) {
                continue;
            }
            Collider* c0 = fixed0 ? same0 : collider_of(o0, pt.m_index0);
            Collider* c1 = fixed1 ? same1 : collider_of(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) {
                continue;
            }
            if (c0 != last0 || c1 != last1) {
                last0 = c0;
                last1 = c1;
                state = nullptr;
                // Contacts nobody hears of are not kept (a crowd of soldiers touches a lot).
                if (!listens(*c0) && !listens(*c1)) {
                    continue;
                }
                swap = c0->serial_ > c1->serial_;
                Pairs::Key key{swap ? c1->serial_ : c0->serial_, swap ? c0->serial_ : c1->serial_};
                auto [it, inserted] = p.map.try_emplace(key);
                state = &it->second;
                if (inserted) {
                    state->a = handle_of(swap ? c1 : c0);
                    state->b = handle_of(swap ? c0 : c1);
                    state->since = step_count_;
                    state->a_serial = key.a;
                    state->b_serial = key.b;
                }
                if (state->seen != step_count_) {
                    state->trigger = c0->is_trigger_ || c1->is_trigger_;
                    state->seen = step_count_;
                    state->contacts.clear();
                    state->impulse = Vec3(0);
                    p.order.push_back(state);
                }
            }
            if (!state) {
                continue;
            }
            Pairs::State& s = *state;
            if (!s.trigger) {
                // Bullet's normal points from the second object toward the first.
                Vec3 n = to_vec(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
                Vec3 at = to_vec((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
                s.contacts.push_back({at, n, pt.getDistance()});
                s.impulse += n * pt.getAppliedImpulse();
            }
        }
    }
}

void PhysicsWorld::deliver_events() {
    using Event = Pairs::Event;
    using Kind = Event::Kind;
    Pairs& p = *pairs_;
    std::vector<Event> events;
    events.swap(p.spare_events);
    events.clear();
    events.reserve(p.order.size());
    for (Pairs::State* s : p.order) {
        events.push_back({s->since == step_count_ ? Kind::Enter : Kind::Stay, s->trigger, s, {}, {}});
    }
    // Every pair the map held before this step's gathering was among the last step's;
    // those not seen again are over.
    std::vector<Pairs::State*> gone;
    gone.swap(p.spare_gone);
    gone.clear();
    for (Pairs::State* s : p.last) {
        if (s->seen != step_count_) {
            gone.push_back(s);
        }
    }
    std::sort(gone.begin(), gone.end(), [](const Pairs::State* x, const Pairs::State* y) {
        return x->a_serial != y->a_serial ? x->a_serial < y->a_serial : x->b_serial < y->b_serial;
    });
    for (Pairs::State* s : gone) {
        Collider* a = s->a.get();
        Collider* b = s->b.get();
        // A collider that left the world (disabled or destroyed) ends its pairs quietly.
        if (a && b && a->registered_ && b->registered_ && a->serial_ == s->a_serial && b->serial_ == s->b_serial) {
            events.push_back({Kind::Exit, s->trigger, nullptr, s->a, s->b});
        }
        p.map.erase(Pairs::key_of(*s));
    }
    p.last.clear();
    gone.clear();
    p.spare_gone.swap(gone);
    if (events.empty()) {
        p.spare_events.swap(events);
        return;
    }

    auto velocity_at = [](const Collider& c, Vec3 point) {
        const Rigidbody* b = c.body_;
        if (!b) {
            return Vec3(0);
        }
        return b->step_velocity_ + glm::cross(b->step_angular_, point - b->world_center_of_mass());
    };
    // Hooks may add or remove components, or (outside the frame loop) destroy at
    // once: walk by index and test both colliders before every call. A side of a
    // touching pair keeps the hook components its walk met and, while no list can
    // have changed, calls those alone; once a hook changes one it goes on by index
    // from there, as the walk would.
    using Told = Pairs::State::Told;
    auto send = [](const Handle<Collider>& self, const Handle<Collider>& other, Told* told, const auto& hook) {
        GameObject* objects[2] = {&self->object(), nullptr};
        if (self->body_ && &self->body_->object() != objects[0]) {
            objects[1] = &self->body_->object();
        }
        auto count = [&](int k) {
            return objects[k] ? static_cast<std::uint32_t>(objects[k]->components().size()) : 0u;
        };
        auto unchanged = [&](const Told& t) {
            return t.hearers_epoch == component_lists_epoch && t.hearers_counts[0] == count(0) &&
                   t.hearers_counts[1] == count(1);
        };
        bool kept = true;  // every hook component met went into `keep`
        auto walk = [&](int from, std::size_t first, Told* keep) {
            for (int k = from; k < 2; ++k) {
                GameObject* o = objects[k];
                if (!o) {
                    continue;
                }
                const auto& comps = o->components();
                // The colliders first: a hook that destroyed them at once took the objects along.
                for (std::size_t i = k == from ? first : 0; self && other && i < comps.size(); ++i) {
                    Component* comp = comps[i].get();
                    // The collider and its body have no hook: passed by unread.
                    if (comp == self.get() || comp == self->body_) {
                        continue;
                    }
                    // Only classes with a contact or trigger hook of their own hear of it.
                    if (!(comp->type().kinds & kContactHookKind)) {
                        continue;
                    }
                    if (keep && kept) {
                        if (keep->heard <= Told::kMostHearers && i < 0x8000) {
                            keep->hearers[keep->heard - 1] = comp;
                            keep->hearer_at[keep->heard - 1] = static_cast<std::uint16_t>(i | (k << 15));
                            ++keep->heard;
                        } else {
                            kept = false;
                        }
                    }
                    if (comp->active_and_enabled()) {
                        hook(*comp);
                    }
                }
            }
        };
        if (!told) {
            walk(0, 0, nullptr);
            return;
        }
        Told& t = *told;
        if (t.heard > 0 && t.hearers_body == objects[1] && unchanged(t)) {
            for (int h = 0; h + 1 < t.heard && self && other; ++h) {
                Component* comp = t.hearers[h];
                if (!comp->active_and_enabled()) {
                    continue;
                }
                hook(*comp);
                if (!(self && other)) {
                    return;
                }
                if (!unchanged(t)) {
                    t.heard = 0;
                    walk(t.hearer_at[h] >> 15, (t.hearer_at[h] & 0x7fffu) + 1, nullptr);
                    return;
                }
            }
            return;
        }
        t.heard = 1;
        t.hearers_epoch = component_lists_epoch;
        t.hearers_counts[0] = count(0);
        t.hearers_counts[1] = count(1);
        t.hearers_body = objects[1];
        walk(0, 0, &t);
        if (!kept || !(self && other) || !unchanged(t)) {
            t.heard = 0;
        }
    };
    // The last two parts of a record: the points as the receiving side sees them and
    // the velocities at the first.
    auto points = [&](Collision& seen, Collider& self, Collider& other, const Pairs::State* s, bool self_is_a) {
        seen.contacts.clear();
        seen.impulse = Vec3(0);
        if (s) {
            float sign = self_is_a ? 1.0f : -1.0f;
            for (const ContactPoint& cp : s->contacts) {
                seen.contacts.push_back({cp.point, cp.normal * sign, cp.separation});
            }
            seen.impulse = s->impulse * sign;
        }
        Vec3 at = seen.contacts.empty() ? other.transform().position() : seen.contacts[0].point;
        seen.relative_velocity = velocity_at(other, at) - velocity_at(self, at);
    };
    // An exit's record, its pair being gone.
    Collision ended;
    auto fill = [&](Collider& self, Collider& other) -> const Collision& {
        ended.collider = handle_of(&other);
        ended.object = other.object().handle();
        ended.root = other.object().root().handle();
        ended.rigidbody = handle_of(other.body_);
        ended.layer = other.object().layer();
        ended.this_collider = handle_of(&self);
        points(ended, self, other, nullptr, true);
        return ended;
    };
    // A touching pair's record for one side, kept in the pair: what it held last step
    // is taken again where it still names the same (the handles are most of the cost
    // of a record, thousands of pairs a step).
    const std::uint64_t hierarchy = GameObject::hierarchy_epoch();
    auto tell = [&](Collider& self, Collider& other, Pairs::State& s, int side) -> const Collision& {
        Pairs::State::Told& t = s.told[side];
        Collision& seen = t.record;
        if (!t.made) {
            seen.collider = side == 0 ? s.b : s.a;
            seen.this_collider = side == 0 ? s.a : s.b;
            seen.object = other.object().handle();  // a component never changes its object
            t.made = true;
        }
        // Another object at the same address can be its root or body only after a
        // reparenting or a body's removal since the handle was taken.
        GameObject& root = other.object().root();
        bool same = seen.root.raw_unchecked() == &root;
        if (same && t.hierarchy != hierarchy) {
            same = seen.root.get() == &root;
        }
        if (!same) {
            seen.root = root.handle();
        }
        t.hierarchy = hierarchy;
        same = seen.rigidbody.raw_unchecked() == other.body_;
        if (same && t.bodies != p.bodies_gone) {
            same = seen.rigidbody.get() == other.body_;
        }
        if (!same) {
            seen.rigidbody = handle_of(other.body_);
        }
        t.bodies = p.bodies_gone;
        seen.layer = other.object().layer();
        points(seen, self, other, &s, side == 0);
        return seen;
    };

    // An event reads its pair, both colliders, their objects, the objects' component
    // lists and components, and the bodies, each far from the last: each is asked for
    // a few events ahead, reading only what an earlier stage asked for.
    auto ahead = [&](const Event& e, int stage) {
        const Pairs::State* s = e.state;
        if (!s) {
            return;
        }
        if (stage == 0) {
            fetch_lines(s, sizeof(Pairs::State));
            return;
        }
        if (stage == 1) {
            fetch_lines(s->contacts.data(), s->contacts.size() * sizeof(ContactPoint));
            for (const Told& t : s->told) {
                fetch_lines(t.record.contacts.data(), t.record.contacts.size() * sizeof(ContactPoint));
            }
        }
        for (int side = 0; side < 2; ++side) {
            const Handle<Collider>& h = side == 0 ? s->a : s->b;
            if (stage == 1) {
                if (h.lifeline()) {
                    fetch_lines(h.lifeline().get(), sizeof(Lifeline));
                }
                continue;
            }
            const Collider* c = h.get();
            if (!c) {
                continue;
            }
            if (stage == 2) {
                fetch_lines(c, 64);
                fetch_lines(&c->body_, sizeof(c->body_));
                continue;
            }
            const GameObject& o = c->object();
            const Rigidbody* b = c->body_;
            const Told& t = s->told[side];
            if (stage == 3) {
                fetch_lines(&o, 64);
                if (b) {
                    fetch_lines(b, 64);
                    fetch_lines(&b->body_, sizeof(b->body_));
                    fetch_lines(&b->step_velocity_, 2 * sizeof(Vec3));
                }
                continue;
            }
            if (stage == 4) {
                if (t.heard == 0) {
                    fetch_lines(o.components().data(), o.components().size() * sizeof(void*));
                }
                if (b) {
                    fetch_lines(&b->object(), 64);
                    if (b->body_) {
                        fetch_lines(b->body_.get(), 128);
                    }
                }
                continue;
            }
            if (t.heard > 0) {
                for (int k = 0; k + 1 < t.heard; ++k) {
                    fetch_lines(t.hearers[k], 64);
                }
                continue;
            }
            for (const auto& comp : o.components()) {
                fetch_lines(comp.get(), 64);
            }
            if (b && &b->object() != &o) {
                for (const auto& comp : b->object().components()) {
                    fetch_lines(comp.get(), 64);
                }
            }
        }
    };
    constexpr std::size_t kStageGap = 2;  // events between stages
    constexpr int kStages = 6;

    for (std::size_t i = 0; i < events.size(); ++i) {
        for (int stage = 0; stage < kStages; ++stage) {
            const std::size_t j = i + (kStages - stage) * kStageGap;
            if (j < events.size()) {
                ahead(events[j], stage);
            }
        }
        const Event& e = events[i];
        const Handle<Collider>& a = e.state ? e.state->a : e.a;
        const Handle<Collider>& b = e.state ? e.state->b : e.b;
        for (int side = 0; side < 2; ++side) {
            const Handle<Collider>& self = side == 0 ? a : b;
            const Handle<Collider>& other = side == 0 ? b : a;
            if (!self || !other) {
                break;
            }
            if (!listens(*self)) {
                continue;
            }
            Told* told = e.state ? &e.state->told[side] : nullptr;
            if (e.trigger) {
                send(self, other, told, [&](Component& comp) {
                    switch (e.kind) {
                        case Kind::Enter:
                            comp.on_trigger_enter(*other);
                            break;
                        case Kind::Stay:
                            comp.on_trigger_stay(*other);
                            break;
                        case Kind::Exit:
                            comp.on_trigger_exit(*other);
                            break;
                    }
                });
                continue;
            }
            const Collision& seen = e.state ? tell(*self, *other, *e.state, side) : fill(*self, *other);
            send(self, other, told, [&](Component& comp) {
                switch (e.kind) {
                    case Kind::Enter:
                        comp.on_collision_enter(seen);
                        break;
                    case Kind::Stay:
                        comp.on_collision_stay(seen);
                        break;
                    case Kind::Exit:
                        comp.on_collision_exit(seen);
                        break;
                }
            });
        }
    }
    events.clear();
    p.spare_events.swap(events);
}

}  // namespace engine
