// World reads of a transform: each must equal a walk of the whole chain of parents,
// to the bit, whatever was written or reparented since and whichever objects were
// read in between, so a kept world placement can never go stale unseen; and the
// world stamp that physics and culling compare must rise exactly on a change.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Mat4;
using engine::Quat;
using engine::Vec3;

struct Walked {
    Mat4 matrix;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The placement from the locals alone, top down, in the transform's own arithmetic.
Walked Walk(const GameObject& o) {
    std::vector<const GameObject*> chain;
    for (const GameObject* g = &o; g; g = g->parent()) {
        chain.push_back(g);
    }
    Mat4 m(1.0f);
    Mat4 parent(1.0f);
    Quat r = engine::kIdentity;
    Vec3 s(1);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const engine::Transform& t = (*it)->transform();
        const Mat4 local = glm::translate(Mat4(1.0f), t.local_position()) *
                           glm::mat4_cast(t.local_rotation()) * glm::scale(Mat4(1.0f), t.local_scale());
        const bool top = it == chain.rbegin();
        parent = m;
        m = top ? local : m * local;
        r = top ? t.local_rotation() : glm::normalize(r * t.local_rotation());
        s = top ? t.local_scale() : s * t.local_scale();
    }
    const Vec3 p = chain.size() == 1 ? o.transform().local_position()
                                     : Vec3(parent * engine::Vec4(o.transform().local_position(), 1.0f));
    return {m, p, r, s};
}

template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Random writes, world writes, turns and reparenting over a small forest, each followed
// by reads of a few objects only, as in a game frame (where a kept placement would
// stand part fresh, part stale); every read is checked against the walk, and every
// world stamp rises exactly when the object or an ancestor was written since it was
// last read.
TEST(TransformCache, EveryReadMatchesAWalkOfTheParentsAfterAnyWrites) {
    testing_support::World world;
    std::vector<GameObject*> all;
    GameObject& a = world->create_object("a");
    GameObject& b = world->create_object("b", &a);
    GameObject& c = world->create_object("c", &b);
    GameObject& d = world->create_object("d", &c);
    GameObject& e = world->create_object("e", &a);
    GameObject& f = world->create_object("f", &e);
    GameObject& g = world->create_object("g");
    GameObject& h = world->create_object("h", &g);
    all = {&a, &b, &c, &d, &e, &f, &g, &h};

    std::mt19937 rng(40);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto unit = [&] { return static_cast<float>(rng() % 2001) / 1000.0f - 1.0f; };
    auto vec = [&](float k) { return Vec3(unit() * k, unit() * k, unit() * k); };
    auto quat = [&] { return engine::euler(vec(180)); };

    std::map<const GameObject*, std::uint64_t> stamp;  // at its last read
    std::map<const GameObject*, bool> written;         // it or an ancestor since then
    for (GameObject* o : all) {
        stamp[o] = o->transform().world_stamp();
        written[o] = false;
    }
    auto wrote = [&](GameObject& o) {
        for (GameObject* x : all) {
            if (x == &o || x->is_child_of(o)) {
                written[x] = true;
            }
        }
    };
    auto check = [&](GameObject& o, int step) {
        const engine::Transform& t = o.transform();
        const Walked w = Walk(o);
        SCOPED_TRACE("step " + std::to_string(step) + " object " + o.name());
        EXPECT_TRUE(Same(t.position(), w.position));
        EXPECT_TRUE(Same(t.rotation(), w.rotation));
        EXPECT_TRUE(Same(t.lossy_scale(), w.scale));
        EXPECT_TRUE(Same(t.local_to_world(), w.matrix));
        const std::uint64_t now = t.world_stamp();
        if (written[&o]) {
            EXPECT_GT(now, stamp[&o]);
        } else {
            EXPECT_EQ(now, stamp[&o]);
        }
        stamp[&o] = now;
        written[&o] = false;
    };

    for (int step = 0; step < 3000; ++step) {
        GameObject& o = *all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
        engine::Transform& t = o.transform();
        bool changed = true;  // every case but a stay-put reparent changes the placement
        switch (pick(8)) {
            case 0:
                t.set_local_position(vec(5));
                break;
            case 1:
                t.set_local_rotation(quat());
                break;
            case 2:
                t.set_local_scale(Vec3(1.5f) + vec(0.4f));
                break;
            case 3:
                t.set_position(vec(20));
                break;
            case 4:
                t.set_rotation(quat());
                break;
            case 5:
                t.rotate(Vec3(0, 1, 0), 10 + unit() * 5);
                break;
            case 6: {
                // Under another object that is not below it, or to the top.
                GameObject* to = all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
                if (to == &o || to->is_child_of(o) || to == o.parent()) {
                    to = nullptr;
                }
                changed = to != o.parent();
                if (changed) {
                    o.set_parent(to, pick(2) == 0);
                }
                break;
            }
            default:
                t.set_local_position(t.local_position() + Vec3(0.25f, 0, 0));
                break;
        }
        if (changed) {
            wrote(o);
        }
        for (int reads = pick(3); reads > 0; --reads) {
            check(*all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))], step);
        }
        if (step % 97 == 0) {
            for (GameObject* x : all) {
                check(*x, step);
            }
        }
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

}  // namespace
