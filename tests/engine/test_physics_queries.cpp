// Physics queries on small worlds: nearest hits under masks, exclusions, triggers,
// back faces, line and sphere casts, overlaps, terrain, and colliders that move or go.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "support/world.h"

namespace {

using engine::Vec3;

engine::GameObject& add_box(engine::Engine& e, const char* name, Vec3 position, Vec3 size = {1, 1, 1},
                            int layer = 0, engine::GameObject* parent = nullptr) {
    auto& o = e.create_object(name, parent);
    o.transform().set_position(position);
    o.set_layer(layer);
    o.add_component<engine::BoxCollider>().set_size(size);
    return o;
}

std::string name_of(const std::optional<engine::RaycastHit>& hit) {
    return hit && hit->object ? hit->object->name() : "";
}

// Along +x from the origin: a hull (layer 8, child of "siege", tagged "wood") at
// x = 5 and a wall (layer 9) at x = 10; ground below everything.
class PhysicsQueries : public ::testing::Test {
protected:
    testing_support::World world;
    engine::PhysicsWorld& physics = world->service<engine::PhysicsWorld>();
    engine::GameObject& ground = add_box(*world, "ground", {0, -0.5f, 0}, {100, 1, 100});
    engine::GameObject& siege = world->create_object("siege");
    engine::GameObject& hull = add_box(*world, "hull", {5, 1, 0}, {1, 2, 1}, 8, &siege);
    engine::GameObject& wall = add_box(*world, "wall", {10, 1, 0}, {1, 2, 4}, 9);

    PhysicsQueries() { hull.set_tag("wood"); }
    engine::Collider* hull_collider() { return hull.get_component<engine::Collider>(); }
};

TEST_F(PhysicsQueries, RayCastFindsTheNearestHitUnderTheMask) {
    struct Case {
        const char* what;
        engine::LayerMask mask;
        bool exclude_hull;
        bool exclude_siege;
        const char* expected;
    };
    const Case cases[] = {
        {"every layer", engine::kAllLayers, false, false, "hull"},
        {"mask without the hull's layer", engine::kAllLayers & ~engine::layer_bit(8), false, false, "wall"},
        {"the shooter's own collider excluded", engine::kAllLayers, true, false, "wall"},
        {"the shooter's whole tree excluded", engine::kAllLayers, false, true, "wall"},
        {"a layer nothing is on", engine::layer_bit(3), false, false, ""},
    };
    for (const Case& c : cases) {
        engine::QueryOptions options;
        options.mask = c.mask;
        options.exclude = c.exclude_hull ? hull_collider() : nullptr;
        options.exclude_tree = c.exclude_siege ? &siege : nullptr;
        auto hit = physics.raycast({0, 1, 0}, {1, 0, 0}, 50, options);
        EXPECT_EQ(name_of(hit), c.expected) << c.what;
    }

    auto hit = physics.raycast({0, 1, 0}, {2, 0, 0}, 50);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-3f);
    EXPECT_EQ(hit->collider.get(), hull_collider());
    EXPECT_EQ(hit->root->name(), "siege");
    EXPECT_EQ(hit->tag, "wood");
    EXPECT_EQ(hit->layer, 8);
    EXPECT_FALSE(hit->rigidbody);
    // Too short to reach the hull.
    EXPECT_FALSE(physics.raycast({0, 1, 0}, {1, 0, 0}, 4.4f));
}

TEST_F(PhysicsQueries, TriggersAndBackFacesCountOnlyWhenAsked) {
    auto& gate = add_box(*world, "gate", {2, 1, 0}, {1, 2, 2});
    gate.get_component<engine::BoxCollider>()->set_trigger(true);
    EXPECT_EQ(name_of(physics.raycast({0, 1, 0}, {1, 0, 0}, 50)), "hull");
    engine::QueryOptions triggers;
    triggers.hit_triggers = true;
    EXPECT_EQ(name_of(physics.raycast({0, 1, 0}, {1, 0, 0}, 50, triggers)), "gate");

    // One upward-facing triangle: seen from above, not from below unless asked.
    auto& floor = world->create_object("floor");
    floor.transform().set_position({0, 20, 0});
    floor.add_component<engine::MeshCollider>().set_mesh({{0, 0, 0}, {0, 0, 4}, {4, 0, 0}}, {0, 1, 2});
    EXPECT_EQ(name_of(physics.raycast({1, 30, 1}, {0, -1, 0}, 20)), "floor");
    EXPECT_EQ(name_of(physics.raycast({1, 15, 1}, {0, 1, 0}, 20)), "");
    engine::QueryOptions back;
    back.hit_back_faces = true;
    auto from_below = physics.raycast({1, 15, 1}, {0, 1, 0}, 20, back);
    EXPECT_EQ(name_of(from_below), "floor");
    EXPECT_GE(from_below->triangle_index, 0);

    // A ray that starts inside a solid collider does not see it.
    EXPECT_EQ(name_of(physics.raycast({5, 1, 0}, {1, 0, 0}, 50)), "wall");
}

// A turned, stretched box is hit on the face the ray meets, at that face, with its
// outward normal; a ray past its edge misses.
TEST_F(PhysicsQueries, TurnedBoxIsHitOnTheFaceTheRayMeets) {
    auto& crate = add_box(*world, "crate", {0, 30, 40}, {4, 2, 1}, 7);
    crate.transform().set_rotation(glm::angleAxis(glm::radians(90.0f), Vec3{0, 1, 0}));  // 4 m along z now
    engine::QueryOptions sevens;
    sevens.mask = engine::layer_bit(7);
    struct Case {
        Vec3 from, dir, point, normal;
    };
    const Case cases[] = {
        {{-10, 30, 40}, {1, 0, 0}, {-0.5f, 30, 40}, {-1, 0, 0}},
        {{0, 30, 30}, {0, 0, 1}, {0, 30, 38}, {0, 0, -1}},
        {{0.2f, 50, 41}, {0, -1, 0}, {0.2f, 31, 41}, {0, 1, 0}},
        {{3, 29.5f, 41.5f}, {-1, 0, 0}, {0.5f, 29.5f, 41.5f}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        for (const engine::QueryOptions& o : {sevens, engine::QueryOptions{}}) {
            auto hit = physics.raycast(c.from, c.dir, 100, o);
            ASSERT_TRUE(hit && hit->object && hit->object->name() == "crate") << c.from.x << "," << c.from.z;
            EXPECT_NEAR(glm::distance(hit->point, c.point), 0, 1e-4f) << c.from.x << "," << c.from.z;
            EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0, 1e-4f) << c.from.x << "," << c.from.z;
            EXPECT_NEAR(hit->distance, glm::distance(c.from, c.point), 1e-4f);
        }
    }
    EXPECT_FALSE(physics.raycast({-10, 30, 42.1f}, {1, 0, 0}, 100, sevens));
}

TEST_F(PhysicsQueries, LineCastEndsAtItsPointAndRayCastAllListsNearestFirst) {
    EXPECT_EQ(name_of(physics.linecast({0, 1, 0}, {7, 1, 0})), "hull");
    EXPECT_EQ(name_of(physics.linecast({0, 1, 0}, {4, 1, 0})), "");
    EXPECT_EQ(name_of(physics.linecast({7, 1, 0}, {0, 1, 0})), "hull");

    auto all = physics.raycast_all({0, 1, 0}, {1, 0, 0}, 50);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].object->name(), "hull");
    EXPECT_EQ(all[1].object->name(), "wall");
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsQueries, SphereCastAndOverlapsFindWhatARayMisses) {
    // A path 0.8 beside the hull's face: the ray passes, a sphere of radius 1 does not.
    EXPECT_EQ(name_of(physics.raycast({0, 1, 1.3f}, {1, 0, 0}, 8)), "");
    auto swept = physics.sphere_cast({0, 1, 1.3f}, 1, {1, 0, 0}, 8);
    ASSERT_TRUE(swept);
    EXPECT_EQ(swept->object->name(), "hull");
    EXPECT_GT(swept->distance, 3.5f);
    EXPECT_LT(swept->distance, 4.5f);

    engine::QueryOptions no_ground;
    no_ground.mask = engine::layer_bit(8) | engine::layer_bit(9);
    auto near_hull = physics.overlap_sphere({5, 1, 0}, 0.2f, no_ground);
    ASSERT_EQ(near_hull.size(), 1u);
    EXPECT_EQ(near_hull[0]->object().name(), "hull");
    EXPECT_EQ(physics.overlap_box({7.5f, 1, 0}, {3, 0.5f, 0.5f}, engine::kIdentity, no_ground).size(), 2u);
    EXPECT_TRUE(physics.overlap_sphere({7.5f, 1, 0}, 1, no_ground).empty());
    // The ground is found without the mask.
    EXPECT_EQ(physics.overlap_sphere({20, 0, 20}, 0.5f).size(), 1u);
}

TEST_F(PhysicsQueries, TerrainIsHitFromAboveWithItsTag) {
    auto& land = world->create_object("landscape");
    land.transform().set_position({100, 0, 100});
    land.set_tag("ls_g");
    auto& terrain = land.add_component<engine::TerrainCollider>();
    // 3 by 3 samples over 20 by 20 m, a 6 m hill in the middle.
    terrain.set_heights(3, 3, {20, 6, 20}, {0, 0, 0, 0, 1, 0, 0, 0, 0});
    struct Case {
        float x, z, height;
    };
    for (const Case& c : {Case{10, 10, 6}, Case{5, 10, 3}, Case{0, 0, 0}, Case{10, 15, 3}}) {
        auto hit = physics.raycast({100 + c.x, 500, 100 + c.z}, {0, -1, 0}, 1000);
        ASSERT_TRUE(hit) << c.x << "," << c.z;
        EXPECT_EQ(hit->tag, "ls_g");
        EXPECT_NEAR(hit->point.y, c.height, 1e-3f) << c.x << "," << c.z;
        EXPECT_NEAR(terrain.sample_height(c.x, c.z), c.height, 1e-3f);
    }
    EXPECT_FALSE(physics.raycast({110, -50, 110}, {0, 1, 0}, 40));
}

TEST_F(PhysicsQueries, StaticCollidersFollowTheirObjects) {
    siege.transform().set_position({0, 0, 3});
    EXPECT_EQ(name_of(physics.raycast({0, 1, 0}, {1, 0, 0}, 50)), "wall");
    EXPECT_EQ(name_of(physics.raycast({0, 1, 3}, {1, 0, 0}, 50)), "hull");
    hull.set_layer(9);
    engine::QueryOptions only_eight;
    only_eight.mask = engine::layer_bit(8);
    EXPECT_EQ(name_of(physics.raycast({0, 1, 3}, {1, 0, 0}, 50, only_eight)), "");
}

TEST_F(PhysicsQueries, CollidersLeaveTheWorldWhenDisabledOrDestroyed) {
    int colliders = physics.collider_count();
    auto* collider = hull_collider();
    collider->set_enabled(false);
    EXPECT_EQ(name_of(physics.raycast({0, 1, 0}, {1, 0, 0}, 50)), "wall");
    EXPECT_EQ(physics.collider_count(), colliders - 1);
    collider->set_enabled(true);
    EXPECT_EQ(name_of(physics.raycast({0, 1, 0}, {1, 0, 0}, 50)), "hull");

    // A box asleep on a plank falls once the plank is destroyed.
    add_box(*world, "plank", {30, 2, 0}, {2, 0.2f, 2});
    auto& crate = add_box(*world, "crate", {30, 2.6f, 0});
    auto& body = crate.add_component<engine::Rigidbody>();
    world.step(250, 0.02f);
    ASSERT_TRUE(body.is_sleeping());
    EXPECT_NEAR(crate.transform().position().y, 2.6f, 0.02f);
    world->destroy(world->find("plank").get());
    EXPECT_EQ(name_of(physics.raycast({30, 10, 0}, {0, -1, 0}, 20)), "crate");
    world.step(40, 0.02f);
    EXPECT_LT(crate.transform().position().y, 1.0f);

    auto hit = physics.raycast({0, 1, 0}, {1, 0, 0}, 50);
    world->destroy(&siege);
    EXPECT_FALSE(hit->collider);  // the handle reads empty once the collider is gone
    EXPECT_EQ(name_of(physics.raycast({0, 1, 0}, {1, 0, 0}, 50)), "wall");
}

// A map's worth of colliders with no body to step the world: queries rebuild the
// tree they entered, and every tile is still found, moved and taken out after it.
TEST_F(PhysicsQueries, ManyCollidersStayFoundAfterTheTreeIsRebuilt) {
    std::vector<engine::GameObject*> tiles;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "tile" + std::to_string(i);
        tiles.push_back(&add_box(*world, name.c_str(), {(i % 30) * 2.0f, 20, (i / 30) * 2.0f}, {1.5f, 0.5f, 1.5f},
                                 i % 2 ? 9 : 10));
    }
    engine::QueryOptions tens;
    tens.mask = engine::layer_bit(10);
    auto below = [&](float x, float z, const engine::QueryOptions& o = {}) {
        return name_of(physics.raycast({x, 40, z}, {0, -1, 0}, 100, o));
    };
    for (int i : {0, 1, 29, 150, 299}) {
        const Vec3 p = tiles[static_cast<std::size_t>(i)]->transform().position();
        EXPECT_EQ(below(p.x, p.z), tiles[static_cast<std::size_t>(i)]->name());
        EXPECT_EQ(below(p.x, p.z, tens), i % 2 ? "" : tiles[static_cast<std::size_t>(i)]->name());
    }
    tiles[150]->transform().set_position({100, 20, 100});
    EXPECT_EQ(below(100, 100), "tile150");
    EXPECT_EQ(below(0, 10), "ground");
    world->destroy(tiles[299]);
    EXPECT_EQ(below(58, 18), "");  // beyond the ground
}

// A tree that grows a few colliders a frame inside the frame loop is rebalanced a
// few hundred leaves at each frame's first query, never all at once, and every
// collider stays found meanwhile; a frame that brings a share of the tree by itself,
// or a query outside the frame loop, rebuilds it at once.
TEST_F(PhysicsQueries, ATreeGrownOverFramesIsRebalancedAFewLeavesAFrame) {
    std::vector<engine::GameObject*> tiles;
    auto add_tiles = [&](int count) {
        for (int k = 0; k < count; ++k) {
            const int i = static_cast<int>(tiles.size());
            const std::string name = "tile" + std::to_string(i);
            tiles.push_back(&add_box(*world, name.c_str(), {(i % 40) * 2.0f - 40, 20, (i / 40) * 2.0f - 40},
                                     {1.5f, 0.5f, 1.5f}, 10));
        }
    };
    auto found = [&](std::size_t i) {
        const Vec3 p = tiles[i]->transform().position();
        return name_of(physics.raycast({p.x, 40, p.z}, {0, -1, 0}, 100)) == tiles[i]->name();
    };
    add_tiles(800);
    ASSERT_TRUE(found(0));  // outside the frame loop: rebuilt at once
    EXPECT_EQ(physics.rebalance_passes_left(), 0);

    int per_frame = 10, most_left = 0, last_left = 0, frames_spread = 0;
    bool all_found = true;
    bool steady = true;  // the passes owed fall by at most one frame's share
    world->add_frame_hook(engine::FramePhase::Input, [&] {
        add_tiles(per_frame);
        const int before = physics.rebalance_passes_left();
        for (std::size_t i = 0; i < tiles.size(); i += 37) {
            all_found = all_found && found(i);
        }
        all_found = all_found && found(tiles.size() - 1);
        const int left = physics.rebalance_passes_left();
        steady = steady && (before == 0 || (left < before && before - left <= 256));
        most_left = std::max(most_left, left);
        frames_spread += left > 0 ? 1 : 0;
        last_left = left;
    });
    for (int f = 0; f < 40; ++f) {
        world->step(1 / 60.0f);
    }
    EXPECT_TRUE(all_found);
    EXPECT_TRUE(steady);
    EXPECT_GT(most_left, 500) << "the 200 colliders that came over 20 frames start a spread rebalance";
    EXPECT_GT(frames_spread, 2);
    EXPECT_EQ(last_left, 0) << "and it ends";

    per_frame = 600;  // one frame that brings a third of the tree: rebuilt in that frame
    world->step(1 / 60.0f);
    EXPECT_EQ(last_left, 0);
    per_frame = 0;
    world->step(1 / 60.0f);
    EXPECT_TRUE(all_found);
}

// A ray after any write to a collider's placement, its ancestors' or its place in
// the tree sees it where it now is, even when the previous ray found it unmoved.
TEST_F(PhysicsQueries, RaysSeeEveryWriteSinceTheLastQuery) {
    struct Setup {
        engine::GameObject& army;   // root at the origin
        engine::GameObject& siege;  // under the army at x = 5
        engine::GameObject& hull;   // box under the siege, one up
        engine::GameObject& other;  // empty root at x = 2
    };
    struct Case {
        const char* what;
        Vec3 direction;  // from {0, 1, 0}
        float distance;  // < 0: no hit
        std::function<void(Setup&)> move;
    };
    const Vec3 east{1, 0, 0}, west{-1, 0, 0};
    const Case cases[] = {
        {"own local position", east, 6.5f,
         [](Setup& s) { s.hull.transform().set_local_position(Vec3(2, 1, 0)); }},
        {"own world position", east, 6.5f, [](Setup& s) { s.hull.transform().set_position(Vec3(7, 1, 0)); }},
        {"parent's local position", east, 6.5f,
         [](Setup& s) { s.siege.transform().set_local_position(Vec3(7, 0, 0)); }},
        {"parent translated", east, 6.5f, [](Setup& s) { s.siege.transform().translate(Vec3(2, 0, 0)); }},
        {"grandparent placed", east, 6.5f, [](Setup& s) { s.army.transform().set_position(Vec3(2, 0, 0)); }},
        {"grandparent rotated in place", west, 4.5f,
         [](Setup& s) { s.army.transform().rotate(Vec3(0, 1, 0), 180); }},
        {"grandparent's Euler angles", west, 4.5f,
         [](Setup& s) { s.army.transform().set_local_euler_angles(Vec3(0, 180, 0)); }},
        {"grandparent's world rotation", west, 4.5f,
         [](Setup& s) { s.army.transform().set_rotation(engine::euler(0, 180, 0)); }},
        {"own scale", east, 2.5f, [](Setup& s) { s.hull.transform().set_local_scale(Vec3(5, 1, 1)); }},
        {"parent's scale", east, 2.5f, [](Setup& s) { s.siege.transform().set_local_scale(Vec3(5, 1, 1)); }},
        {"moved under another parent, local kept", east, 1.5f,
         [](Setup& s) { s.hull.set_parent(&s.other, false); }},
        {"parent moved under another parent, local kept", east, 6.5f,
         [](Setup& s) { s.siege.set_parent(&s.other, false); }},
        {"grandparent deactivated", east, -1, [](Setup& s) { s.army.set_active(false); }},
        {"collider disabled", east, -1,
         [](Setup& s) { s.hull.get_component<engine::Collider>()->set_enabled(false); }},
        {"grandparent destroyed", east, -1, [](Setup& s) { s.army.engine().destroy(&s.army); }},
        {"parent's body switched off, then grandparent placed", east, 6.5f,
         [](Setup& s) {
             if (auto* b = s.siege.get_component<engine::Rigidbody>()) {
                 b->set_enabled(false);
                 s.army.engine().service<engine::PhysicsWorld>().raycast({0, 1, 0}, {1, 0, 0}, 50);
             }
             s.army.transform().set_position(Vec3(2, 0, 0));
         }},
    };
    // The hull alone; following a kinematic body on the siege; a trigger on a kinematic
    // body of its own, as a weapon's trigger is. Each among a few other static colliders
    // and among more of them than objects a case writes (the sync then finds what was
    // written from the written objects rather than from every static).
    const char* const setups[] = {"alone", "under a body", "a trigger with its own body"};
    for (int setup = 0; setup < 6; ++setup) {
        for (const Case& c : cases) {
            testing_support::World w;
            auto& phys = w->service<engine::PhysicsWorld>();
            const int still = setup < 3 ? 0 : 40;
            for (int i = 0; i < still; ++i) {
                add_box(*w, "still", {static_cast<float>(i), 1, 30}, {0.5f, 0.5f, 0.5f});
            }
            // Placed first, so a new parent's own writes are older than the collider's.
            auto& other = w->create_object("other");
            other.transform().set_position({2, 0, 0});
            auto& army = w->create_object("army");
            auto& siege = w->create_object("siege", &army);
            siege.transform().set_local_position({5, 0, 0});
            if (setup % 3 == 1) {
                siege.add_component<engine::Rigidbody>().set_kinematic(true);
            }
            Setup s{army, siege, add_box(*w, "hull", {5, 1, 0}, {1, 1, 1}, 0, &siege), other};
            engine::QueryOptions options;
            if (setup % 3 == 2) {
                s.hull.get_component<engine::Collider>()->set_trigger(true);
                s.hull.add_component<engine::Rigidbody>().set_kinematic(true);
                options.hit_triggers = true;
            }
            const std::string what =
                std::string(c.what) + ", " + setups[setup % 3] + (still ? ", among still colliders" : "");
            auto before = phys.raycast({0, 1, 0}, east, 50, options);
            ASSERT_TRUE(before) << what;
            ASSERT_NEAR(before->distance, 4.5f, 1e-3f) << what;
            c.move(s);
            w.step();  // a destroyed object goes at the frame's end
            auto after = phys.raycast({0, 1, 0}, c.direction, 50, options);
            if (c.distance < 0) {
                EXPECT_FALSE(after) << what;
            } else {
                ASSERT_TRUE(after) << what;
                EXPECT_NEAR(after->distance, c.distance, 1e-3f) << what;
            }
        }
    }
}

// A layer change alone, with no placement written, still reaches the broadphase filter.
TEST_F(PhysicsQueries, RaysSeeALayerChangeSinceTheLastQuery) {
    testing_support::World w;
    auto& phys = w->service<engine::PhysicsWorld>();
    auto& box = add_box(*w, "box", {5, 1, 0}, {1, 1, 1}, engine::kIgnoreRaycastLayer);
    EXPECT_FALSE(phys.raycast({0, 1, 0}, {1, 0, 0}, 50));
    box.set_layer(0);
    auto hit = phys.raycast({0, 1, 0}, {1, 0, 0}, 50);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    box.set_layer(engine::kIgnoreRaycastLayer);
    EXPECT_FALSE(phys.raycast({0, 1, 0}, {1, 0, 0}, 50));
}

// Inside the frame loop the first ray of a frame brings the world up to date: what
// moved after the last frame's ray is seen where it went.
class ProbeAndPush : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;
    std::vector<float> seen;
    void on_update() override {
        auto& phys = engine().service<engine::PhysicsWorld>();
        auto hit = phys.raycast({0, 1, 0}, {1, 0, 0}, 50);
        seen.push_back(hit ? hit->distance : -1);
        target->transform().translate({1, 0, 0}, engine::Transform::Space::World);
    }
};

TEST_F(PhysicsQueries, TheFirstRayOfAFrameSeesLastFramesMoves) {
    auto& probe = world->create_object("probe").add_component<ProbeAndPush>();
    probe.target = siege.handle();
    world.step(3);
    ASSERT_EQ(probe.seen.size(), 3u);
    for (std::size_t i = 0; i < probe.seen.size(); ++i) {
        EXPECT_NEAR(probe.seen[i], 4.5f + static_cast<float>(i), 1e-3f) << "frame " << i;
    }
}

// Capsules standing, lying, turned and scaled: rays meet each where its surface is
// and pass one they clear by a few centimetres (ray walks rule capsules out by their
// own distance test before Bullet's).
TEST(CapsuleRays, MeetEachCapsuleWhereItsSurfaceIs) {
    testing_support::World w;
    auto add_capsule = [&](const char* name, Vec3 at, int direction, float height) -> engine::GameObject& {
        auto& o = w->create_object(name);
        o.transform().set_position(at);
        auto& c = o.add_component<engine::CapsuleCollider>();
        c.set_radius(0.35f);
        c.set_height(height);
        c.set_direction(direction);
        return o;
    };
    add_capsule("standing", {0, 0, 0}, 1, 1.8f);                              // core y in [-0.55, 0.55]
    add_capsule("lying", {0, 0, 10}, 0, 2.2f);                                // core x in [-0.75, 0.75]
    auto& scaled = add_capsule("scaled", {0, 0, 20}, 1, 1.8f);                // radius 0.7, core y in [-1.1, 1.1]
    scaled.transform().set_local_scale({2, 2, 2});
    scaled.add_component<engine::Rigidbody>().set_kinematic(true);            // a body's own shape
    auto& turned = add_capsule("turned", {0, 0, 30}, 1, 1.8f);                // core x in [-0.55, 0.55]
    turned.transform().set_rotation(engine::angle_axis(90, {0, 0, 1}));
    struct Case {
        const char* what;
        Vec3 from, direction;
        const char* expected;  // "" for a miss
        float distance;
    };
    const Vec3 east{1, 0, 0}, down{0, -1, 0};
    const Case cases[] = {
        {"side, through the axis", {-5, 0, 0}, east, "standing", 4.65f},
        {"side, inside the radius", {-5, 0, 0.3f}, east, "standing", 5 - std::sqrt(0.35f * 0.35f - 0.09f)},
        {"side, a few centimetres clear", {-5, 0, 0.42f}, east, "", 0},
        {"down onto the top cap, off the axis", {0.2f, 5, 0}, down, "standing",
         5 - 0.55f - std::sqrt(0.35f * 0.35f - 0.04f)},
        {"down onto a lying one's end cap", {0.9f, 5, 10}, down, "lying", 5 - std::sqrt(0.35f * 0.35f - 0.0225f)},
        {"along a lying one's axis", {-5, 0, 10}, east, "lying", 3.9f},
        {"down beside a lying one's end", {1.2f, 5, 10}, down, "", 0},
        {"scaled, inside the doubled radius", {-5, 0, 20.6f}, east, "scaled", 5 - std::sqrt(0.49f - 0.36f)},
        {"scaled, down onto its top", {0, 5, 20}, down, "scaled", 5 - 1.8f},
        {"turned, down onto its end cap", {0.7f, 5, 30}, down, "turned", 5 - std::sqrt(0.35f * 0.35f - 0.0225f)},
        {"turned, down past its end", {1.0f, 5, 30}, down, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = w->service<engine::PhysicsWorld>().raycast(c.from, c.direction, 20);
        ASSERT_EQ(name_of(hit), c.expected);
        if (hit) {
            EXPECT_NEAR(hit->distance, c.distance, 0.01f);
        }
    }
    // A body of two parts on its own object, a capsule in front of a box: leaving
    // out one part still meets the other; leaving out the whole body meets nothing.
    auto& cart = add_capsule("cart", {0, 0, 40}, 1, 1.8f);
    auto& bed = cart.add_component<engine::BoxCollider>();
    bed.set_size({0.5f, 0.5f, 0.5f});
    bed.set_center({1, 0, 0});
    cart.add_component<engine::Rigidbody>().set_kinematic(true);
    auto& physics = w->service<engine::PhysicsWorld>();
    auto pole = physics.raycast({-5, 0, 40}, east, 20);
    ASSERT_TRUE(pole);
    EXPECT_NEAR(pole->distance, 4.65f, 0.01f);
    engine::QueryOptions without_pole;
    without_pole.exclude = cart.get_component<engine::CapsuleCollider>();
    auto on_bed = physics.raycast({-5, 0, 40}, east, 20, without_pole);
    ASSERT_TRUE(on_bed);
    EXPECT_EQ(on_bed->collider.get(), &bed);
    EXPECT_NEAR(on_bed->distance, 5.75f, 0.01f);
    engine::QueryOptions without_cart;
    without_cart.exclude_tree = &cart;
    EXPECT_FALSE(physics.raycast({-5, 0, 40}, east, 20, without_cart));
}

// A sight line through a crowd reports its nearest hit, whatever order the
// broadphase tree visits the soldiers in: the same one the list of every hit
// starts with.
TEST(CapsuleRays, LinesThroughACrowdReportTheNearestOfEveryHit) {
    testing_support::World w;
    std::uint32_t seed = 7;
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<engine::GameObject*> crowd;
    for (int i = 0; i < 40; ++i) {
        auto& o = w->create_object("soldier");
        o.transform().set_position({next(-10, 10), next(-0.5f, 0.5f), next(-10, 10)});
        auto& c = o.add_component<engine::CapsuleCollider>();
        c.set_radius(next(0.25f, 0.45f));
        c.set_height(next(1.2f, 2));
        c.set_direction(i % 7 == 0 ? 0 : 1);  // some lie on the ground
        c.set_center({0, 0.9f, 0});
        o.add_component<engine::Rigidbody>().set_kinematic(true);
        crowd.push_back(&o);
    }
    auto& physics = w->service<engine::PhysicsWorld>();
    int reached = 0, blocked = 0;
    for (int k = 0; k < 300; ++k) {
        SCOPED_TRACE(k);
        engine::GameObject& from = *crowd[static_cast<std::size_t>(k) % crowd.size()];
        engine::GameObject& to = *crowd[static_cast<std::size_t>(k * 13 + 5) % crowd.size()];
        if (&from == &to) {
            continue;
        }
        const Vec3 a = from.transform().position() + Vec3(0, 1.6f, 0);
        const Vec3 b = to.transform().position() + Vec3(0, next(0.2f, 1.6f), 0);
        engine::QueryOptions options;
        options.exclude_tree = &from;
        auto line = physics.linecast(a, b, options);
        auto all = physics.raycast_all(a, b - a, glm::distance(a, b), options);
        ASSERT_EQ(line.has_value(), !all.empty());
        if (!line) {
            continue;
        }
        EXPECT_EQ(line->collider, all.front().collider);
        EXPECT_NEAR(line->distance, all.front().distance, 1e-4f);
        (line->object.get() == &to ? reached : blocked) += 1;
    }
    EXPECT_GT(reached, 30);
    EXPECT_GT(blocked, 30);
}

// One box type serves drawing and physics, so a collider and the renderer of the same
// cube report the same box.
TEST(SharedBounds, AColliderAndARendererOfOneCubeReportOneBox) {
    testing_support::World w;
    auto& cube = add_box(*w, "Cube", {2, 1, -3}, {2, 2, 2});
    cube.add_component<engine::MeshRenderer>().mesh = engine::make_box({2, 2, 2});
    w->step(0.02f);
    const engine::Bounds drawn = cube.get_component<engine::MeshRenderer>()->world_bounds();
    const engine::Bounds solid = cube.get_component<engine::BoxCollider>()->bounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(drawn.min[i], solid.min[i], 0.05f);
        EXPECT_NEAR(drawn.max[i], solid.max[i], 0.05f);
    }
    EXPECT_TRUE(solid.contains(drawn.center()));
}

}  // namespace

