// The platform at battle scale: ground-ray bodies and the height-field path of
// downward rays, far crowd agents at a lower rate, the shared path-search queue,
// the sight-line budget, settings held in range, and the same battle from the
// same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "support/world.h"

namespace {

using engine::Vec3;

constexpr float kStep = 0.02f;  // one fixed step per frame
constexpr int kGroundHold = 116;  // position y and every rotation held

engine::GameObject& add_box(engine::Engine& e, const char* name, Vec3 position, Vec3 size, int layer = 0) {
    auto& o = e.create_object(name);
    o.transform().set_position(position);
    o.set_layer(layer);
    o.add_component<engine::BoxCollider>().set_size(size);
    return o;
}

// A soldier-like body in ground-ray mode: an 80 kg capsule whose bottom sits 0.3 m
// above its object's origin, where the ground ray holds it.
engine::Rigidbody& add_soldier(engine::Engine& e, int layer, Vec3 at, int constraints) {
    auto& o = e.create_object("soldier");
    o.set_layer(layer);
    o.transform().set_position(at);
    auto& c = o.add_component<engine::CapsuleCollider>();
    c.set_radius(0.35f);
    c.set_height(1.5f);
    c.set_center({0, 1.05f, 0});
    auto& b = o.add_component<engine::Rigidbody>();
    b.set_mass(80);
    b.set_constraints(constraints);
    b.set_ground_ray(true);
    return b;
}

// 5 x 5 samples over 8 x 8 m with a 30 m cliff between the third and fourth
// columns: flat, sloped and steep cells.
constexpr float kFieldHeights[5][5] = {
    {0.0f, 0.1f, 0.2f, 0.9f, 1.0f},  //
    {0.0f, 0.0f, 0.3f, 1.0f, 0.8f},  //
    {0.1f, 0.2f, 0.1f, 0.9f, 0.9f},  //
    {0.0f, 0.4f, 0.2f, 0.7f, 1.0f},  //
    {0.3f, 0.0f, 0.0f, 1.0f, 0.6f},
};

// That field with its corner at a point off the origin.
class HeightFieldRays : public testing::Test {
protected:
    void SetUp() override {
        auto& land = world->create_object("land");
        land.transform().set_position(corner);
        std::vector<float> h(&kFieldHeights[0][0], &kFieldHeights[0][0] + 25);
        land.add_component<engine::TerrainCollider>().set_heights(5, 5, {8, 30, 8}, h);
    }
    testing_support::World world;
    engine::PhysicsWorld& physics = world->service<engine::PhysicsWorld>();
    const Vec3 corner{10, -3, 20};
};

TEST_F(HeightFieldRays, DownwardRaysMeetTheSameTrianglesAsBulletsRay) {
    struct Case {
        const char* what;
        float x, z;  // local, metres
    };
    const Case cases[] = {
        {"cell corner", 2, 2},         {"field corner", 0, 0},        {"edge between cells", 2, 3},
        {"on a cell's diagonal", 3, 3}, {"inside, first triangle", 0.5f, 0.7f},
        {"inside, second triangle", 1.6f, 1.5f},                       {"steep cell", 5.1f, 2.9f},
        {"steep cell, other triangle", 5.9f, 3.8f},                    {"near the far edge", 7.99f, 7.99f},
        {"outside, before", -0.5f, 4},  {"outside, beyond", 4, 8.5f},  {"far edge itself", 8, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 top(corner.x + c.x, 100, corner.z + c.z);
        auto fast = physics.raycast(top, {0, -1, 0}, 200);
        // A hair off the vertical takes Bullet's own path through the cell.
        const Vec3 bottom(top.x + 2e-4f, -100, top.z);
        auto bullet = physics.linecast(top, bottom);
        ASSERT_EQ(fast.has_value(), bullet.has_value());
        // The soldiers' ground ray gives the same answer, without the hit's handles.
        auto ground = physics.ground_ray(top, 200);
        ASSERT_EQ(ground.has_value(), fast.has_value());
        if (!fast) {
            continue;
        }
        EXPECT_EQ(ground->point, fast->point);
        EXPECT_EQ(ground->normal, fast->normal);
        EXPECT_FLOAT_EQ(ground->distance, fast->distance);
        EXPECT_NEAR(fast->point.y, bullet->point.y, 5e-3f);
        EXPECT_NEAR(fast->distance, bullet->distance, 5e-3f);
        EXPECT_EQ(fast->object->name(), "land");
        EXPECT_GT(fast->normal.y, 0);
        const bool inside = c.x != std::floor(c.x) && c.z != std::floor(c.z) &&
                            std::fabs((c.x - std::floor(c.x)) + (c.z - std::floor(c.z)) - 1) > 0.05f;
        if (inside) {
            EXPECT_NEAR(glm::distance(fast->normal, bullet->normal), 0, 1e-3f);
            EXPECT_EQ(fast->triangle_index, bullet->triangle_index);
        }
    }
    // A ray that ends above the ground, or starts below it, meets nothing.
    EXPECT_FALSE(physics.raycast({corner.x + 1, 40, corner.z + 1}, {0, -1, 0}, 10));
    EXPECT_FALSE(physics.raycast({corner.x + 1, -20, corner.z + 1}, {0, -1, 0}, 10));
}

TEST_F(HeightFieldRays, GroundRaysMeetWhatElseTheMaskHolds) {
    // A crate on the field: under a mask that holds it too, the ground ray takes
    // the general way and stands on the crate; under the field's alone, on the ground.
    auto& crate = world->create_object("crate");
    crate.transform().set_position({corner.x + 3, 20, corner.z + 3});
    crate.set_layer(4);
    crate.add_component<engine::BoxCollider>().set_size({2, 2, 2});
    engine::QueryOptions both;
    both.mask = engine::layer_bit(0) | engine::layer_bit(4);
    const Vec3 top(corner.x + 3.2f, 100, corner.z + 2.9f);
    auto on_crate = physics.ground_ray(top, 200, both);
    ASSERT_TRUE(on_crate);
    EXPECT_NEAR(on_crate->point.y, 21, 1e-4f);
    EXPECT_NEAR(on_crate->distance, 79, 1e-3f);
    EXPECT_NEAR(on_crate->normal.y, 1, 1e-5f);
    engine::QueryOptions field;
    field.mask = engine::layer_bit(0);
    auto on_ground = physics.ground_ray(top, 200, field);
    auto through = physics.raycast(top, {0, -1, 0}, 200, field);
    ASSERT_TRUE(on_ground && through);
    EXPECT_EQ(on_ground->point, through->point);
    EXPECT_LT(on_ground->point.y, 20);
    EXPECT_FALSE(physics.ground_ray(top, 50, field));  // ends above the ground
    EXPECT_FALSE(physics.ground_ray(top, 0, field));
}

// The nearest crossing of the segment a -> b with the test field, testing every
// triangle (Bullet's diagonal), in doubles: the answer a sight line must give.
std::optional<glm::dvec3> every_triangle(Vec3 corner, Vec3 a, Vec3 b, bool back_faces) {
    auto at = [&](int x, int z) {
        return glm::dvec3(corner) + glm::dvec3(2.0 * x, 30.0 * kFieldHeights[z][x], 2.0 * z);
    };
    const glm::dvec3 from(a), d = glm::dvec3(b) - glm::dvec3(a);
    std::optional<double> best;
    auto triangle = [&](glm::dvec3 p0, glm::dvec3 p1, glm::dvec3 p2) {
        const glm::dvec3 e1 = p1 - p0, e2 = p2 - p0;
        if (!back_faces && glm::dot(d, glm::cross(e1, e2)) >= 0) {
            return;  // met from below
        }
        const glm::dvec3 pv = glm::cross(d, e2);
        const double det = glm::dot(e1, pv);
        if (std::fabs(det) < 1e-12) {
            return;
        }
        const glm::dvec3 s0 = from - p0;
        const double u = glm::dot(s0, pv) / det;
        const glm::dvec3 q = glm::cross(s0, e1);
        const double v = glm::dot(d, q) / det;
        const double t = glm::dot(e2, q) / det;
        if (u >= 0 && v >= 0 && u + v <= 1 && t >= 0 && t <= 1 && (!best || t < *best)) {
            best = t;
        }
    };
    for (int z = 0; z < 4; ++z) {
        for (int x = 0; x < 4; ++x) {
            triangle(at(x, z), at(x, z + 1), at(x + 1, z));
            triangle(at(x + 1, z), at(x, z + 1), at(x + 1, z + 1));
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return from + d * *best;
}

TEST_F(HeightFieldRays, SightLinesOverTheFieldMeetWhatEveryTriangleMeets) {
    struct Case {
        const char* what;
        Vec3 a, b;  // local to the field's corner
        bool back_faces;
    };
    // The ridge of column 3 stands 21 to 30 m above the corner; column 1 is low.
    const Case cases[] = {
        {"over the low cells", {0.5f, 9.5f, 0.5f}, {3.5f, 9.5f, 7.5f}, false},
        {"just over the ridge's highest corner", {4, 30.05f, 0.3f}, {8, 30.05f, 0.3f}, false},
        {"just under it", {4, 29.9f, 0.2f}, {8, 29.9f, 0.2f}, false},
        {"into the cliff", {1, 5, 3}, {7.5f, 5, 3}, false},
        {"down the cliff's face, sloping", {7.5f, 33, 5}, {0.5f, 2, 5}, false},
        {"from outside, over the field and out", {-4, 32, -4}, {12, 32, 12}, false},
        {"from outside, into the ridge", {-4, 25, 6}, {12, 25, 6}, false},
        {"outside the field altogether", {-3, 1, -3}, {-3, 1, 12}, false},
        {"up from below, front faces only", {2.5f, -10, 2.5f}, {2.6f, 40, 2.7f}, false},
        {"up from below, back faces too", {2.5f, -10, 2.5f}, {2.6f, 40, 2.7f}, true},
        {"along a grid line", {0, 12, 4}, {8, 12, 4}, false},
        {"through a grid vertex, diagonally", {0, 8, 0}, {8, 8, 8}, false},
        // The first cell rises 3 m to its far corner: a fold, lower than its corner.
        {"skimming its slope 3 cm up", {0.1f, 0.18f, 0.2f}, {1.2f, 1.83f, 0.2f}, false},
        {"down through that slope", {0.1f, 0.18f, 0.2f}, {1.2f, 1.77f, 0.2f}, false},
        {"skimming the ridge along its diagonal", {0.4f, 1.17f, 1}, {1.6f, 1.17f, 1.8f}, false},
        {"into that ridge", {0.4f, 1.12f, 1}, {1.6f, 1.12f, 1.8f}, false},
    };
    auto check = [&](const char* what, Vec3 a, Vec3 b, bool back_faces) {
        SCOPED_TRACE(what);
        engine::QueryOptions options;
        options.hit_back_faces = back_faces;
        auto hit = physics.linecast(corner + a, corner + b, options);
        auto truth = every_triangle(corner, corner + a, corner + b, back_faces);
        ASSERT_EQ(hit.has_value(), truth.has_value());
        if (hit) {
            EXPECT_NEAR(glm::distance(glm::dvec3(hit->point), *truth), 0, 5e-3);
        }
    };
    for (const Case& c : cases) {
        check(c.what, c.a, c.b, c.back_faces);
    }
    // And lines anywhere over and around the field, from a seeded generator.
    std::uint32_t seed = 99;
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 400; ++i) {
        const Vec3 a(next(-2, 10), next(0, 34), next(-2, 10));
        const Vec3 b(next(-2, 10), next(0, 34), next(-2, 10));
        check("random line", a, b, i % 4 == 0);
    }
}

// 9 x 9 samples of rolling ground, 16 x 16 m, at most 2 m high, centred on the origin.
engine::TerrainCollider& add_rolling_field(engine::Engine& e) {
    auto& land = e.create_object("land");
    land.transform().set_position({-8, 0, -8});
    auto& t = land.add_component<engine::TerrainCollider>();
    std::vector<float> h(81);
    for (int z = 0; z < 9; ++z) {
        for (int x = 0; x < 9; ++x) {
            h[z * 9 + x] = 0.3f + 0.2f * std::sin(x * 0.9f) * std::cos(z * 0.7f);
        }
    }
    t.set_heights(9, 9, {16, 2, 16}, h);
    return t;
}

// A soldier-like body: a capsule 0.3 m above its feet, held by its ground ray.
class GroundRayBodies : public ::testing::Test {
protected:
    testing_support::World world;
    engine::PhysicsWorld& physics = world->service<engine::PhysicsWorld>();
    engine::TerrainCollider& field = add_rolling_field(*world);

    float ground(float x, float z) const { return field.sample_height(x + 8, z + 8); }

    // Stands on the ground at x, z, `above` metres up.
    engine::Rigidbody& soldier(float x, float z, float above = 0.05f) {
        return add_soldier(*world, 11, {x, ground(x, z) + above, z}, engine::kFreezeRotation);
    }

    // The soldier's ray: from a metre up, 1.1 m down, against the ground only; a
    // still body on the ground is put to sleep.
    void hold(engine::Rigidbody& b) {
        Vec3 p = b.transform().position();
        engine::QueryOptions only_ground;
        only_ground.mask = engine::layer_bit(0);
        if (auto hit = physics.raycast(p + Vec3(0, 1, 0), {0, -1, 0}, 1.1f, only_ground)) {
            b.set_constraints(kGroundHold);
            b.transform().set_position({p.x, hit->point.y, p.z});
            if (!b.is_sleeping() && b.speed() < 0.1f) {
                b.sleep();
            }
        } else {
            b.set_constraints(engine::kFreezeRotation);
        }
    }

    void run(std::vector<engine::Rigidbody*> bodies, int frames) {
        for (int i = 0; i < frames; ++i) {
            for (auto* b : bodies) {
                hold(*b);
            }
            world.step(1, kStep);
        }
    }
};

TEST_F(GroundRayBodies, StandAtTheRaysHeightAndNeverTouchTheTerrain) {
    auto& held = soldier(-2.5f, -2.5f, 0.4f);
    run({&held}, 120);  // falls until its ray reaches the ground, then stays there
    const Vec3 p = held.transform().position();
    auto under = physics.raycast(p + Vec3(0, 1, 0), {0, -1, 0}, 2);
    ASSERT_TRUE(under);
    EXPECT_NEAR(p.y, under->point.y, 1e-4f);
    EXPECT_NEAR(p.y, ground(p.x, p.z), 0.1f);  // the triangle under it, near the bilinear height

    // Without its ray it falls through the ground, as nothing holds it there...
    auto& loose = soldier(2, 2, 1);
    world.step(60, kStep);
    EXPECT_LT(loose.transform().position().y, -3);
    // ...while an ordinary body dropped on the same ground stands on it.
    auto& plain = soldier(-2, 2, 1);
    plain.set_ground_ray(false);
    world.step(120, kStep);
    EXPECT_GT(plain.transform().position().y, ground(-2, 2) - 0.45f);
}

TEST_F(GroundRayBodies, PushEachOtherStopAtAWallAndSleepWhenStill) {
    add_box(*world, "wall", {2.5f, 0, 0}, {0.5f, 8, 8}, 8);
    auto& walker = soldier(-3, 0.2f);
    auto& stander = soldier(-1.5f, 0);
    run({&walker, &stander}, 10);
    const float stander_x = stander.transform().position().x;
    for (int i = 0; i < 150; ++i) {
        walker.set_velocity({2, 0, 0});
        run({&walker, &stander}, 1);
    }
    // The walker shoved the other one along and both end at the wall's face.
    EXPECT_GT(stander.transform().position().x, stander_x + 1);
    EXPECT_LT(walker.transform().position().x, 2.25f - 0.3f);
    EXPECT_LT(stander.transform().position().x, 2.25f - 0.3f);
    // Still on their rays they sleep, and the ray's hold every frame keeps them asleep.
    walker.set_velocity({0, 0, 0});
    stander.set_velocity({0, 0, 0});
    run({&walker, &stander}, 5);
    EXPECT_TRUE(walker.is_sleeping());
    EXPECT_TRUE(stander.is_sleeping());
    const Vec3 rest = walker.transform().position();
    run({&walker, &stander}, 100);
    EXPECT_TRUE(walker.is_sleeping());
    EXPECT_TRUE(stander.is_sleeping());
    EXPECT_EQ(walker.transform().position(), rest);
}

TEST_F(GroundRayBodies, StillOnTheirRaysTheyFallAsleepByThemselvesAloneOrTogether) {
    // Nobody puts them to sleep here: one far from anything (its step goes round
    // Bullet's island passes) and two touching side by side (an island of two) each
    // sleep once still for long enough, and a push wakes the lone one.
    auto& alone = soldier(-5, -5);
    auto& left = soldier(3, 3);
    auto& right = soldier(3.72f, 3);
    for (auto* b : {&alone, &left, &right}) {
        b->set_constraints(kGroundHold);
    }
    world.step(10, kStep);
    EXPECT_FALSE(alone.is_sleeping());
    world.step(150, kStep);  // 3 s still
    EXPECT_TRUE(alone.is_sleeping());
    EXPECT_TRUE(left.is_sleeping());
    EXPECT_TRUE(right.is_sleeping());
    alone.set_velocity({1, 0, 0});
    world.step(5, kStep);
    EXPECT_FALSE(alone.is_sleeping());
    EXPECT_GT(alone.transform().position().x, -5 + 0.05f);

    // One standing 0.1 m from a walker that goes past it (their boxes meet, they
    // never touch) sleeps by itself while the walker walks on.
    auto& still = soldier(-4, 4);
    auto& walker = soldier(-4.5f, 4.8f);
    for (auto* b : {&still, &walker}) {
        b->set_constraints(kGroundHold);
    }
    for (int i = 0; i < 150; ++i) {
        walker.set_velocity({0.3f, 0, 0});
        world.step(1, kStep);
    }
    EXPECT_TRUE(still.is_sleeping());
    EXPECT_FALSE(walker.is_sleeping());
    EXPECT_NEAR(still.transform().position().x, -4, 1e-4f);
}

// ---- crowd ----------------------------------------------------------------------------

// A 40 x 40 floor with a wall across the middle (x = 0, z -20..8): the way round is
// by z 8..20.
engine::NavGeometry walled_floor() {
    engine::NavGeometry g;
    g.add_box({0, -0.1f, 0}, {40, 0.2f, 40});
    g.add_box({0, 1, -6}, {1, 2, 28}, engine::kNotWalkable);
    return g;
}

bool inside_wall(Vec3 p) {
    return std::fabs(p.x) < 0.5f && p.z < 8;
}

TEST(FarAgents, StepAtTheLowerRateYetArriveAndKeepToTheMesh) {
    testing_support::World world;
    auto& nav = world->service<engine::Navigation>();
    engine::NavBuildSettings settings;
    settings.far_distance = 15;
    settings.far_interval = 6;
    ASSERT_TRUE(nav.build(walled_floor(), settings));
    std::vector<engine::NavAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        auto& o = world->create_object("walker");
        o.transform().set_position({-6.0f - 3.0f * (i % 2), 0, -16.0f + 4.0f * (i / 2)});
        auto& a = o.add_component<engine::NavAgent>();
        a.stopping_distance = 0.3f;
        agents.push_back(&a);
    }
    for (std::size_t i = 0; i < agents.size(); ++i) {
        ASSERT_TRUE(agents[i]->set_destination({6.0f + 3.0f * (i % 2), 0, -16.0f + 4.0f * (i / 2)}));
    }
    world.step(2, 1.0f / 60);
    EXPECT_EQ(nav.far_agents(), 0);  // nothing to be far from
    // A camera at one corner: agents away from it step at the lower rate.
    auto& cam = world->create_object("camera");
    cam.transform().set_position({-18, 2, -18});
    cam.add_component<engine::Camera>();
    int most_far = 0;
    for (int f = 0; f < 60 * 40; ++f) {
        world.step(1, 1.0f / 60);
        most_far = std::max(most_far, nav.far_agents());
        for (auto* a : agents) {
            const Vec3 p = a->transform().position();
            ASSERT_FALSE(inside_wall(p)) << "frame " << f;
            ASSERT_TRUE(nav.sample_position(p, 0.05f)) << "frame " << f;
        }
        if (std::all_of(agents.begin(), agents.end(), [](auto* a) { return a->arrived(); })) {
            break;
        }
    }
    EXPECT_GE(most_far, 4);
    for (auto* a : agents) {
        EXPECT_TRUE(a->arrived());
        EXPECT_LT(glm::distance(a->transform().position(), a->destination()), 0.6f);
    }
}

// An open 40 x 40 floor under a camera: every agent on it is near.
struct OpenFloor {
    OpenFloor() {
        EXPECT_TRUE(nav.build([] {
            engine::NavGeometry g;
            g.add_box({0, -0.1f, 0}, {40, 0.2f, 40});
            return g;
        }()));
        auto& cam = world->create_object("camera");
        cam.transform().set_position({0, 10, -10});
        cam.add_component<engine::Camera>();
    }
    engine::NavAgent& agent(Vec3 at) {
        auto& o = world->create_object("walker");
        o.transform().set_position(at);
        return o.add_component<engine::NavAgent>();
    }
    testing_support::World world;
    engine::Navigation& nav = world->service<engine::Navigation>();
};

TEST(RestingAgents, StartOnTheNextFrameAndStillStandInTheWay) {
    OpenFloor floor;
    // Agents standing with nowhere to go take turns at the far rate: each must
    // still set off on the very frame after it is given somewhere to go.
    std::vector<engine::NavAgent*> standing;
    for (int i = 0; i < 4; ++i) {
        standing.push_back(&floor.agent({-12.0f + 3.0f * i, 0, 12}));
    }
    floor.world.step(10, 1.0f / 60);
    for (auto* a : standing) {
        ASSERT_TRUE(a->set_destination(a->transform().position() + Vec3(0, 0, -6)));
    }
    floor.world.step(1, 1.0f / 60);
    for (std::size_t i = 0; i < standing.size(); ++i) {
        EXPECT_GT(glm::length(standing[i]->velocity()), 0.0f) << "agent " << i;
    }
    // One standing in the way is seen between its turns: a walker goes round it.
    engine::NavAgent& post = floor.agent({0, 0, 0});
    engine::NavAgent& walker = floor.agent({-8, 0, 0.05f});
    floor.world.step(10, 1.0f / 60);
    ASSERT_TRUE(walker.set_destination({8, 0, 0}));
    float closest = 100;
    for (int f = 0; f < 60 * 10 && !walker.arrived(); ++f) {
        floor.world.step(1, 1.0f / 60);
        const Vec3 d = walker.transform().position() - post.transform().position();
        closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
    }
    EXPECT_TRUE(walker.arrived());
    EXPECT_GT(closest, 0.95f);  // radii 0.5 each; hidden between turns it comes within 0.85
}

TEST(RestingAgents, AgentsAloneInTheOpenStillAvoidWhatComesInRange) {
    // Head on along one line: each walks alone (nothing to steer round) until
    // the other comes in range, and must then step aside to get past at all.
    OpenFloor floor;
    engine::NavAgent& a = floor.agent({-10, 0, 0});
    engine::NavAgent& b = floor.agent({10, 0, 0});
    floor.world.step(2, 1.0f / 60);
    ASSERT_TRUE(a.set_destination({10, 0, 0}));
    ASSERT_TRUE(b.set_destination({-10, 0, 0}));
    float closest = 100;
    int f = 0;
    for (; f < 60 * 12 && !(a.arrived() && b.arrived()); ++f) {
        floor.world.step(1, 1.0f / 60);
        const Vec3 d = a.transform().position() - b.transform().position();
        closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
    }
    EXPECT_TRUE(a.arrived());
    EXPECT_TRUE(b.arrived());
    EXPECT_LT(f, 60 * 9);  // 20 m at 3.5 m/s is under 6 s
    EXPECT_GT(closest, 0.8f);
}

TEST(CrowdGrid, AgentsSpreadWiderThanItsCellsStillMeetTheirNeighbours) {
    // Small agents (a fine grid) at opposite corners of a wide floor: the grid
    // must widen its cells to cover them all, and each head-on pair must still
    // see the other and get past it rather than walk through it.
    testing_support::World world;
    auto& nav = world->service<engine::Navigation>();
    engine::NavGeometry g;
    g.add_box({0, -0.1f, 0}, {64, 0.2f, 64});
    engine::NavBuildSettings settings;
    settings.agent_radius = 0.05f;
    settings.far_distance = 0;  // all near: only the spread is tried
    ASSERT_TRUE(nav.build(g, settings));
    struct Pair {
        engine::NavAgent* a;
        engine::NavAgent* b;
        float closest = 100;
    };
    std::vector<Pair> pairs;
    for (float corner : {-28.0f, 28.0f}) {
        auto make = [&](float dx) -> engine::NavAgent& {
            auto& o = world->create_object("walker");
            o.transform().set_position({corner + dx, 0, corner + dx * 0.002f});
            auto& a = o.add_component<engine::NavAgent>();
            a.radius = 0.05f;
            a.speed = 1.0f;
            return a;
        };
        pairs.push_back({&make(-2), &make(2)});
    }
    world.step(2, 1.0f / 60);
    for (Pair& p : pairs) {
        ASSERT_TRUE(p.a->set_destination(p.b->transform().position()));
        ASSERT_TRUE(p.b->set_destination(p.a->transform().position()));
    }
    for (int f = 0; f < 60 * 10; ++f) {
        world.step(1, 1.0f / 60);
        for (Pair& p : pairs) {
            const Vec3 d = p.a->transform().position() - p.b->transform().position();
            p.closest = std::min(p.closest, std::sqrt(d.x * d.x + d.z * d.z));
        }
    }
    for (const Pair& p : pairs) {
        EXPECT_TRUE(p.a->arrived());
        EXPECT_TRUE(p.b->arrived());
        EXPECT_GT(p.closest, 0.08f);  // radii 0.05 each
    }
}

TEST(PathQueue, ServesOldestFirstWithinTheBudget) {
    testing_support::World world;
    auto& nav = world->service<engine::Navigation>();
    ASSERT_TRUE(nav.build(walled_floor()));
    nav.set_path_budget(2);
    auto& o = world->create_object("walker");
    o.transform().set_position({-10, 0, 0});
    auto& agent = o.add_component<engine::NavAgent>();
    auto& other = world->create_object("walker");
    other.transform().set_position({-10, 0, 4});
    auto& doomed = other.add_component<engine::NavAgent>();
    world.step(1, 1.0f / 60);  // the agents join the crowd; the frame's budget is untouched
    std::vector<std::shared_ptr<const engine::NavPath>> paths;
    for (int i = 0; i < 5; ++i) {
        paths.push_back(nav.request_path({-10, 0, -10}, {10, 0, -10.0f + i}));
    }
    // An agent's new destination waits in the same queue, behind them; one whose
    // agent is destroyed while it waits is let go.
    ASSERT_TRUE(agent.set_destination({10, 0, 0}));
    ASSERT_TRUE(doomed.set_destination({10, 0, 4}));
    world->destroy(&doomed.object());
    EXPECT_FALSE(paths[0]->pending());
    EXPECT_FALSE(paths[1]->pending());
    EXPECT_EQ(nav.queued_paths(), 5);  // three paths and the two agents

    std::vector<int> done_at(5, -1);
    for (int f = 0; f < 4; ++f) {
        for (int i = 0; i < 5; ++i) {
            if (done_at[i] < 0 && !paths[i]->pending()) {
                done_at[i] = f;
            }
        }
        world.step(1, 1.0f / 60);
        EXPECT_LE(nav.path_queue_stats().served_last_frame, 2);
    }
    EXPECT_EQ(done_at, (std::vector<int>{0, 0, 1, 1, 2}));
    for (auto& p : paths) {
        EXPECT_EQ(p->status(), engine::NavPathStatus::Complete);
    }
    const engine::NavQueueStats stats = nav.path_queue_stats();
    EXPECT_EQ(stats.queued, 0);
    EXPECT_EQ(stats.max_wait, 2);
    EXPECT_GT(stats.mean_wait, 0);
    EXPECT_EQ(stats.served, 6);
    EXPECT_TRUE(agent.has_path());
}

TEST(NavigationSettings, AbsurdCountsRatesAndBudgetsAreHeldWithOneLine) {
    testing_support::World world;
    auto& nav = world->service<engine::Navigation>();
    engine::set_log_echo(false);
    engine::clear_log();
    engine::NavBuildSettings s;
    s.max_agents = -3;
    s.path_budget = 1 << 30;
    s.far_distance = -5;
    s.far_interval = 1000;
    ASSERT_TRUE(nav.build(walled_floor(), s));
    engine::set_log_echo(true);
    int lines = 0;
    for (const auto& l : engine::log_lines()) {
        lines += l.find("navigation settings") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(engine::log_contains("max_agents -3 -> 1"));
    EXPECT_EQ(nav.settings().max_agents, 1);
    EXPECT_EQ(nav.settings().path_budget, 4096);
    EXPECT_EQ(nav.settings().far_distance, 0);
    EXPECT_EQ(nav.settings().far_interval, 30);
    // Room for a battle's crowd by default.
    EXPECT_GE(engine::NavBuildSettings{}.max_agents, 4096);
}

// ---- sight lines ----------------------------------------------------------------------

class SightLineBudget : public ::testing::Test {
protected:
    testing_support::World world;
    engine::PhysicsWorld& physics = world->service<engine::PhysicsWorld>();
    engine::SightLines& sight = world->service<engine::SightLines>();
    // A wall 2 m high at x = 0 between lookers at x = -5 and targets at x = 5.
    engine::GameObject& wall = add_box(*world, "wall", {0, 1, 0}, {0.5f, 2, 40}, 8);

    engine::GameObject& man(const char* name, Vec3 at) {
        auto& o = world->create_object(name);
        o.transform().set_position(at);
        auto& c = o.add_component<engine::CapsuleCollider>();
        c.set_radius(0.3f);
        c.set_height(1.8f);
        c.set_center({0, 0.9f, 0});
        return o;
    }
};

TEST_F(SightLineBudget, AnswersAtMostItsBudgetAFrameOldestFirst) {
    sight.set_budget(3);
    std::vector<engine::GameObject*> from, to;
    for (int i = 0; i < 8; ++i) {
        from.push_back(&man("looker", {-5, 0, i * 2.0f}));
        to.push_back(&man("target", {5, 0, i * 2.0f}));
    }
    world.step(1, kStep);
    for (int i = 0; i < 8; ++i) {
        // Eyes above the wall for the even ones, below it for the odd ones.
        sight.request(*from[i], *to[i], {0, i % 2 ? 1.0f : 3.0f, 0}, {0, i % 2 ? 1.0f : 3.0f, 0});
    }
    EXPECT_EQ(sight.result(*from[0], *to[0]), nullptr);  // answered on a later frame
    std::vector<int> answered_at(8, -1);
    for (int f = 0; f < 4; ++f) {
        world.step(1, kStep);
        EXPECT_LE(sight.cast_last_frame(), 3);
        for (int i = 0; i < 8; ++i) {
            if (answered_at[i] < 0 && sight.result(*from[i], *to[i])) {
                answered_at[i] = f;
            }
        }
    }
    EXPECT_EQ(answered_at, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2}));
    for (int i = 0; i < 8; ++i) {
        const engine::SightLine* line = sight.result(*from[i], *to[i]);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->clear, i % 2 == 0) << i;
        if (!line->clear) {
            EXPECT_EQ(line->hit->object->name(), "wall");
        }
    }
}

TEST_F(SightLineBudget, ASecondRequestReplacesTheFirstAndTheGoneAreDropped) {
    auto& a = man("a", {-5, 0, 0});
    auto& b = man("b", {5, 0, 0});
    auto& c = man("c", {5, 0, 3});
    world.step(1, kStep);
    sight.request(a, b, {0, 1, 0}, {0, 1, 0});  // below the wall's top
    sight.request(a, c, {0, 1, 0}, {0, 1, 0});
    sight.request(a, b, {0, 3, 0}, {0, 1.5f, 0});  // over it, to b's chest: replaces the first
    EXPECT_EQ(sight.pending(), 2);
    world->destroy(&c);
    world.step(1, kStep);
    const engine::SightLine* ab = sight.result(a, b);
    ASSERT_NE(ab, nullptr);
    EXPECT_TRUE(ab->clear);  // meeting b's own capsule counts as seeing it
    EXPECT_EQ(sight.dropped(), 1);
    EXPECT_EQ(sight.pending(), 0);
    EXPECT_EQ(sight.cast_last_frame(), 1);
}

// ---- the same battle twice --------------------------------------------------------------

std::vector<Vec3> small_battle(std::uint64_t seed) {
    testing_support::World world(seed);
    auto& physics = world->service<engine::PhysicsWorld>();
    auto& nav = world->service<engine::Navigation>();
    engine::NavBuildSettings settings;
    settings.far_distance = 15;
    if (!nav.build(walled_floor(), settings)) {
        return {};
    }
    add_box(*world, "floor", {0, -0.5f, 0}, {40, 1, 40});
    add_box(*world, "wall", {0, 1, -6}, {1, 2, 28}, 8);
    auto& cam = world->create_object("camera");
    cam.transform().set_position({-15, 2, 0});
    cam.add_component<engine::Camera>();
    struct Man {
        engine::Rigidbody* body;
        engine::NavAgent* agent;
    };
    std::vector<Man> men;
    for (int i = 0; i < 60; ++i) {
        const int team = i % 2;
        auto& b = add_soldier(*world, 11 + team, {team ? 12.0f : -12.0f, 0, -15.0f + (i / 2)}, kGroundHold);
        auto& a = b.object().add_component<engine::NavAgent>();
        a.update_position = false;
        men.push_back({&b, &a});
    }
    for (int f = 0; f < 600; ++f) {
        if (f % 150 == 0) {
            for (std::size_t i = 0; i < men.size(); ++i) {
                const float side = i % 2 ? -1.0f : 1.0f;
                men[i].agent->set_destination(
                    {side * 12, 0, -15.0f + static_cast<float>((i / 2 + f / 150 * 7) % 30)});
            }
        }
        for (auto& m : men) {
            engine::QueryOptions ground;
            ground.mask = engine::layer_bit(0);
            Vec3 p = m.body->transform().position();
            if (auto hit = physics.raycast(p + Vec3(0, 1, 0), {0, -1, 0}, 1.1f, ground)) {
                m.body->transform().set_position({p.x, hit->point.y, p.z});
            }
            Vec3 v = m.agent->velocity();
            m.body->set_velocity({v.x, 0, v.z});
        }
        world.step(1, 1.0f / 60);
    }
    std::vector<Vec3> out;
    for (auto& m : men) {
        out.push_back(m.body->transform().position());
    }
    return out;
}

TEST(BattleRuns, TheSameSeedGivesTheSamePositionsAfter600Frames) {
    const std::vector<Vec3> first = small_battle(7);
    const std::vector<Vec3> second = small_battle(7);
    ASSERT_EQ(first.size(), 60u);
    EXPECT_EQ(first, second);
    // And the soldiers did go somewhere.
    float moved = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        moved += std::fabs(first[i].x - ((i % 2) ? 12.0f : -12.0f));
    }
    EXPECT_GT(moved, 100);
}

}  // namespace
