// Rigid bodies on small worlds: resting contacts and their events, force modes,
// kinematic bodies, triggers, the layer matrix from scene data, joints and wheels.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"
#include "support/world.h"

namespace {

using engine::Vec3;
constexpr float kStep = 0.02f;  // one fixed step per frame

engine::GameObject& add_box(engine::Engine& e, const char* name, Vec3 position, Vec3 size = {1, 1, 1},
                            int layer = 0) {
    auto& o = e.create_object(name);
    o.transform().set_position(position);
    o.set_layer(layer);
    o.add_component<engine::BoxCollider>().set_size(size);
    return o;
}

engine::Rigidbody& add_body(engine::GameObject& o, float mass = 1) {
    auto& b = o.add_component<engine::Rigidbody>();
    b.set_mass(mass);
    return b;
}

// A soldier's capsule at (x, 5, 0), floating upright.
engine::Rigidbody& add_soldier(engine::Engine& e, const char* name, float x) {
    auto& o = e.create_object(name);
    o.transform().set_position({x, 5, 0});
    auto& c = o.add_component<engine::CapsuleCollider>();
    c.set_radius(0.3f);
    c.set_height(1.8f);
    auto& b = add_body(o, 80);
    b.set_use_gravity(false);
    b.set_constraints(engine::kFreezeRotation);
    return b;
}

// Notes every contact and trigger hook as "hook:other", runs of the same line once.
class Recorder : public engine::Component {
public:
    std::vector<std::string> lines;
    int stays = 0;
    engine::Collision entered;

    void on_collision_enter(const engine::Collision& c) override {
        entered = c;
        note("enter", c.object->name());
    }
    void on_collision_stay(const engine::Collision& c) override { note("stay", c.object->name()); }
    void on_collision_exit(const engine::Collision& c) override { note("exit", c.object->name()); }
    void on_trigger_enter(engine::Collider& c) override { note("trigger_enter", c.object().name()); }
    void on_trigger_stay(engine::Collider& c) override { note("trigger_stay", c.object().name()); }
    void on_trigger_exit(engine::Collider& c) override { note("trigger_exit", c.object().name()); }

private:
    void note(const char* hook, const std::string& other) {
        std::string line = std::string(hook) + ":" + other;
        if (line.find("stay") != std::string::npos) {
            ++stays;
        }
        if (lines.empty() || lines.back() != line) {
            lines.push_back(line);
        }
    }
};

class FixedCounter : public engine::Component {
public:
    int steps = 0;
    void on_fixed_update() override { ++steps; }
};

class PhysicsBodies : public ::testing::Test {
protected:
    testing_support::World world;
    engine::PhysicsWorld& physics = world->service<engine::PhysicsWorld>();
    engine::GameObject& ground = add_box(*world, "ground", {0, -0.5f, 0}, {100, 1, 100});
};

using Lines = std::vector<std::string>;

TEST_F(PhysicsBodies, StepsFollowTheFixedClockAfterTheComponentsStep) {
    auto& counter = world->create_object("clock").add_component<FixedCounter>();
    world.step(10, 0.05f);  // several steps in some frames
    EXPECT_EQ(counter.steps, physics.step_count());
    EXPECT_GE(physics.step_count(), 24);
    EXPECT_LE(physics.step_count(), 25);
    EXPECT_FLOAT_EQ(physics.fixed_step(), 0.02f);
    EXPECT_FLOAT_EQ(physics.gravity().y, -9.81f);
}

TEST_F(PhysicsBodies, FallingBoxComesToRestAndReportsTheContact) {
    auto& box = add_box(*world, "box", {0, 3, 0});
    auto& body = add_body(box);
    auto& seen_by_box = box.add_component<Recorder>();
    auto& seen_by_ground = ground.add_component<Recorder>();
    world.step(250, kStep);

    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.01f);
    EXPECT_LT(body.speed(), 0.01f);
    EXPECT_TRUE(body.is_sleeping());
    EXPECT_EQ(seen_by_box.lines, (Lines{"enter:ground", "stay:ground"}));
    EXPECT_EQ(seen_by_ground.lines, (Lines{"enter:box", "stay:box"}));
    EXPECT_GT(seen_by_box.stays, 10);

    const engine::Collision& hit = seen_by_box.entered;
    EXPECT_EQ(hit.collider.get(), ground.get_component<engine::Collider>());
    EXPECT_EQ(hit.root.get(), &ground);
    EXPECT_EQ(hit.layer, 0);
    EXPECT_FALSE(hit.rigidbody);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_GT(hit.contacts[0].normal.y, 0.99f);  // from the ground toward the box
    EXPECT_GT(hit.relative_velocity.y, 5.0f);    // it hit at about 7 m/s
    EXPECT_LT(seen_by_ground.entered.contacts[0].normal.y, -0.99f);
    EXPECT_EQ(seen_by_ground.entered.rigidbody.get(), &body);
}

// Keeps the last contact record it was given on entering or staying.
class LastContact : public engine::Component {
public:
    engine::Collision last;
    void on_collision_enter(const engine::Collision& c) override { last = c; }
    void on_collision_stay(const engine::Collision& c) override { last = c; }
};

// A lasting contact names the other side's root and body as they are at each step,
// through a new parent, a body put on and a body replaced by another.
TEST_F(PhysicsBodies, ALastingContactNamesTheOthersRootAndBodyAsTheyAreNow) {
    auto& box = add_box(*world, "box", {0, 0.5f, 0});
    auto& body = add_body(box);
    auto& by_box = box.add_component<LastContact>();
    auto& by_ground = ground.add_component<LastContact>();
    world.step(20, kStep);
    EXPECT_EQ(by_box.last.root.get(), &ground);
    EXPECT_FALSE(by_box.last.rigidbody);
    EXPECT_EQ(by_ground.last.rigidbody.get(), &body);
    ASSERT_FALSE(by_box.last.contacts.empty());
    ASSERT_EQ(by_ground.last.contacts.size(), by_box.last.contacts.size());
    EXPECT_EQ(by_ground.last.contacts[0].normal, -by_box.last.contacts[0].normal);

    auto& stand = world->create_object("stand");
    ground.set_parent(&stand);
    world.step(1, kStep);
    EXPECT_EQ(by_box.last.root.get(), &stand);
    EXPECT_EQ(by_ground.last.root.get(), &box);

    auto make_holder = [&] {
        auto& held = ground.add_component<engine::Rigidbody>();
        held.set_kinematic(true);
        return &held;
    };
    engine::Rigidbody* holder = make_holder();
    world.step(2, kStep);
    EXPECT_EQ(by_box.last.rigidbody.get(), holder);
    // A new body made at once may take the old one's place in memory.
    world->destroy(holder);
    holder = make_holder();
    world.step(2, kStep);
    EXPECT_EQ(by_box.last.rigidbody.get(), holder);
    world->destroy(holder);
    world.step(2, kStep);
    EXPECT_FALSE(by_box.last.rigidbody);
    ground.set_parent(nullptr);
    world.step(1, kStep);
    EXPECT_EQ(by_box.last.root.get(), &ground);
    EXPECT_EQ(by_box.last.collider.get(), ground.get_component<engine::Collider>());
    EXPECT_EQ(by_box.last.this_collider.get(), box.get_component<engine::Collider>());
}

// Notes its name in a shared list at every contact event it hears.
class Hearer : public engine::Component {
public:
    std::vector<std::string>* heard = nullptr;
    std::string name;
    void on_collision_enter(const engine::Collision&) override { heard->push_back(name); }
    void on_collision_stay(const engine::Collision&) override { heard->push_back(name); }
};
class Deaf : public engine::Component {};

// Every hook component of the object hears each step of a lasting contact, in its
// place among the components, through components coming, going and switching off.
TEST_F(PhysicsBodies, EveryHookComponentHearsALastingContactThroughChangesToItsObject) {
    auto& box = add_box(*world, "box", {0, 0.5f, 0});
    add_body(box);
    std::vector<std::string> heard;
    auto hearer = [&](const char* name) {
        auto& h = box.add_component<Hearer>();
        h.heard = &heard;
        h.name = name;
        return &h;
    };
    auto& deaf = box.add_component<Deaf>();
    Hearer* one = hearer("one");
    auto& deaf_too = box.add_component<Deaf>();
    Hearer* two = hearer("two");
    auto steps = [&](int n) {
        heard.clear();
        world.step(n, kStep);
        return heard;
    };
    steps(3);
    EXPECT_EQ(steps(2), (Lines{"one", "two", "one", "two"}));
    world->destroy(&deaf);  // the hearers move up the list
    EXPECT_EQ(steps(2), (Lines{"one", "two", "one", "two"}));
    one->set_enabled(false);
    EXPECT_EQ(steps(1), (Lines{"two"}));
    one->set_enabled(true);
    world->destroy(&deaf_too);  // as many components as before
    hearer("three");
    EXPECT_EQ(steps(2), (Lines{"one", "two", "three", "one", "two", "three"}));
    world->destroy(two);
    EXPECT_EQ(steps(2), (Lines{"one", "three", "one", "three"}));
    world->destroy(one);
    EXPECT_EQ(steps(1), (Lines{"three"}));
}

TEST_F(PhysicsBodies, FrictionChangesTakeEffectAtOnceAndKeepTheContact) {
    auto& box = add_box(*world, "box", {0, 0.5f, 0});
    auto& body = add_body(box);
    auto& seen = box.add_component<Recorder>();
    auto& collider = *box.get_component<engine::BoxCollider>();
    world.step(20, kStep);
    // Slippery, a push carries it on; rough again, it stops at once.
    collider.set_friction(0);
    body.set_velocity({3, 0, 0});
    world.step(25, kStep);
    EXPECT_GT(body.speed(), 2.9f);
    collider.set_friction(1.5f);
    world.step(25, kStep);
    EXPECT_LT(body.speed(), 0.05f);
    // One contact all along: changing the material is no leaving and coming back.
    EXPECT_EQ(seen.lines, (Lines{"enter:ground", "stay:ground"}));
}

TEST_F(PhysicsBodies, ABodyThatCannotTurnMovesAsOneThatDoesNotSpin) {
    // Falling and dragged, far from everything: the straight way through the step
    // must land where the general one does.
    engine::Rigidbody* bodies[2];
    for (int i = 0; i < 2; ++i) {
        auto& o = add_box(*world, i ? "free" : "held", {i ? 20.0f : -20.0f, 50, 0});
        bodies[i] = &add_body(o, 80);
        bodies[i]->set_drag(0.5f);
        bodies[i]->set_constraints(i ? engine::kFreezeNone : engine::kFreezeRotation);
        bodies[i]->set_velocity({1, 2, 3});
    }
    world.step(40, kStep);
    const Vec3 held = bodies[0]->transform().position() - Vec3(-20, 50, 0);
    const Vec3 free = bodies[1]->transform().position() - Vec3(20, 50, 0);
    EXPECT_LT(glm::distance(held, free), 1e-4f);
    EXPECT_LT(glm::distance(bodies[0]->velocity(), bodies[1]->velocity()), 1e-4f);
    EXPECT_LT(held.y, -1);  // it fell
    EXPECT_LT(bodies[0]->velocity().x, 0.9f);  // and the drag slowed it
}

TEST_F(PhysicsBodies, ABodyPutToSleepIsFoundWhereItWasMoved) {
    // Enough objects on the layer that a ray walks the tree, which reads boxes.
    for (int i = 0; i < 20; ++i) {
        add_box(*world, "crate", {100.0f + 2 * static_cast<float>(i), 0.5f, 0}, {1, 1, 1}, 5);
    }
    auto& box = add_box(*world, "sleeper", {0, 10, 0}, {1, 1, 1}, 5);
    auto& body = add_body(box);
    body.set_use_gravity(false);
    world.step(2, kStep);
    // Moved by hand, seen by a ground ray (which reads no boxes), then put to sleep:
    // the soldier's frame.
    box.transform().set_position({5, 10, 0});
    engine::QueryOptions ground_only;
    ground_only.mask = engine::layer_bit(0);
    EXPECT_TRUE(physics.ground_ray({5, 9, 0}, 20, ground_only));
    body.sleep();
    engine::QueryOptions layer5;
    layer5.mask = engine::layer_bit(5);
    auto hit = physics.raycast({5, 30, 0}, {0, -1, 0}, 40, layer5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody.get(), &body);
    EXPECT_NEAR(hit->point.y, 10.5f, 1e-3f);
    EXPECT_TRUE(body.is_sleeping());
}

TEST_F(PhysicsBodies, ABodyMovedByHandMeetsWhatItWasMovedIntoAtTheNextStep) {
    // The step finds its pairs from the bodies' boxes, which are made lazily: the
    // hand's move must be boxed before the step, whether a query boxed the last
    // step's moves in between or not, and asleep as well as awake.
    struct Case {
        const char* what;
        bool ray_between;
        bool sleep;
    };
    const Case cases[] = {
        {"awake", false, false},
        {"awake, a ray between", true, false},
        {"put to sleep", false, true},
        {"put to sleep, a ray between", true, true},
    };
    for (const Case& c : cases) {
        testing_support::World w;
        auto& phys = w->service<engine::PhysicsWorld>();
        for (int i = 0; i < 20; ++i) {  // enough on the layer that a ray walks the tree
            add_box(*w, "crate", {100.0f + 2 * static_cast<float>(i), 0.5f, 0}, {1, 1, 1}, 5);
        }
        auto& target = add_box(*w, "target", {0, 5, 0});
        auto& held = add_body(target);
        held.set_use_gravity(false);
        auto& seen = target.add_component<Recorder>();
        auto& mover = add_box(*w, "mover", {10, 5, 0});
        auto& moved = add_body(mover);
        moved.set_use_gravity(false);
        w.step(2, kStep);
        held.set_velocity({0, 0, 0.5f});  // awake, so the pair is tested
        moved.set_velocity({0, 0, 0.5f});
        w.step(1, kStep);  // both moved by the step
        if (c.ray_between) {
            engine::QueryOptions layer0;
            layer0.mask = engine::layer_bit(0) | engine::layer_bit(5);
            ASSERT_TRUE(phys.raycast({10, 30, mover.transform().position().z}, {0, -1, 0}, 40, layer0)) << c.what;
        }
        const Vec3 at = target.transform().position();
        mover.transform().set_position(at + Vec3(0.6f, 0, 0));
        if (c.sleep) {
            // As a soldier does: his ground ray (which reads no boxes) takes in the move,
            // then he stands still.
            engine::QueryOptions ground_only;
            ground_only.mask = engine::layer_bit(0);
            phys.ground_ray(mover.transform().position(), 10, ground_only);
            moved.sleep();
        }
        EXPECT_TRUE(seen.lines.empty()) << c.what;
        w.step(1, kStep);
        EXPECT_EQ(seen.lines, (Lines{"enter:mover"})) << c.what;
        w.step(3, kStep);
        EXPECT_LT(target.transform().position().x, at.x - 0.01f) << c.what << ": pushed away";
    }
}

// Soldiers' capsules closing in and backing off at 4 mm a step: contact begins at the
// first step that starts with them within the contact offset (1 cm) and ends at the
// first that starts with them further apart, however long their boxes overlapped.
TEST_F(PhysicsBodies, CapsulesTouchAtTheStepTheyMeetAndPartAtTheStepTheyPart) {
    auto& mover = add_soldier(*world, "mover", 0);
    auto& stander = add_soldier(*world, "stander", 0.6f + 0.1502f);
    auto& heard = mover.object().add_component<Recorder>();
    const auto gap = [&] {
        return stander.transform().position().x - mover.transform().position().x - 0.6f;
    };
    // Each leg runs until its event; `expect_touch` says what the gap at the start
    // of the step that brings it must be.
    auto leg = [&](float speed, const std::string& event, bool expect_touch) {
        const std::size_t seen = heard.lines.size();
        for (int s = 0; s < 200; ++s) {
            mover.set_velocity({speed, 0, 0});
            const float before = gap();
            world.step(1, kStep);
            const bool now = std::find(heard.lines.begin() + static_cast<std::ptrdiff_t>(seen), heard.lines.end(),
                                       event) != heard.lines.end();
            if (now) {
                EXPECT_EQ(before <= 0.01f, expect_touch) << event << " with a gap of " << before;
                return;
            }
            // Until then the gap keeps to the other side of the offset.
            ASSERT_NE(before <= 0.01f, expect_touch) << "no " << event << " with a gap of " << before;
        }
        ADD_FAILURE() << "no " << event;
    };
    leg(0.2f, "enter:stander", true);
    leg(-0.2f, "exit:stander", false);
    leg(0.2f, "enter:stander", true);  // a pair that parted is tested again
}

// A pair of soldiers' capsules standing apart is known as such from its first test;
// once one of them takes a new shape (grown, then a box) the pair is made anew and
// meets what that shape reaches, as a box too.
TEST_F(PhysicsBodies, ACapsuleThatTakesANewShapeMeetsItsNeighbourWithIt) {
    auto& body = add_soldier(*world, "grower", 0);
    auto& grower = body.object();
    add_soldier(*world, "stander", 0.8f);
    auto& heard = grower.add_component<Recorder>();
    // Walking 5 cm toward the other: its box reaches ahead of it, over the other's,
    // while 15 cm stay between them.
    body.set_velocity({0.5f, 0, 0});
    world.step(5, kStep);
    body.set_velocity({0, 0, 0});
    world.step(2, kStep);
    EXPECT_TRUE(heard.lines.empty());
    grower.transform().set_local_scale(Vec3(1.6f));  // radius 0.48: 3 cm into the other
    world.step(2, kStep);
    EXPECT_EQ(heard.lines, (Lines{"enter:stander", "stay:stander"}));
    grower.transform().set_local_scale(Vec3(1));
    world.step(2, kStep);
    ASSERT_EQ(heard.lines.back(), "exit:stander");
    world->destroy(grower.get_component<engine::CapsuleCollider>());
    world.step(1, kStep);  // gone at the end of the frame
    grower.add_component<engine::BoxCollider>().set_size({1.2f, 1.8f, 1.2f});  // half width 0.6: 10 cm in
    world.step(2, kStep);
    EXPECT_EQ(heard.lines.back(), "stay:stander");
}

// Tells apart an event stream that skips or repeats a beat: enter only when apart,
// stay and exit only while touching.
class Ledger : public engine::Component {
public:
    std::map<const engine::GameObject*, bool> touching;
    int enters = 0, exits = 0, faults = 0;
    void on_collision_enter(const engine::Collision& c) override {
        faults += touching[c.object.get()] ? 1 : 0;
        touching[c.object.get()] = true;
        ++enters;
    }
    void on_collision_stay(const engine::Collision& c) override { faults += touching[c.object.get()] ? 0 : 1; }
    void on_collision_exit(const engine::Collision& c) override {
        faults += touching[c.object.get()] ? 0 : 1;
        touching[c.object.get()] = false;
        ++exits;
    }
};

// A milling crowd holds over a thousand touching pairs at once, beginning and ending
// by the hundred: every pair keeps its own beat through all of it.
TEST_F(PhysicsBodies, ACrowdsContactsBeginStayAndEndInStepWithItsPairs) {
    std::mt19937 draw(7);
    std::uniform_real_distribution<float> spot(-9, 9), turn(-1, 1);
    std::vector<engine::Rigidbody*> bodies;
    std::vector<Ledger*> ledgers;
    for (int i = 0; i < 500; ++i) {
        auto& o = world->create_object("man");
        o.transform().set_position({spot(draw), 0.91f, spot(draw)});
        auto& c = o.add_component<engine::CapsuleCollider>();
        c.set_radius(0.3f);
        c.set_height(1.8f);
        auto& b = add_body(o, 80);
        b.set_constraints(engine::kFreezeRotation);
        bodies.push_back(&b);
        ledgers.push_back(&o.add_component<Ledger>());
    }
    int most = 0;
    for (int s = 0; s < 300; ++s) {
        for (engine::Rigidbody* b : bodies) {
            // Wander, drawn back toward the middle so the crowd stays dense.
            const Vec3 p = b->transform().position();
            b->set_velocity({turn(draw) * 2 - p.x * 0.2f, b->velocity().y, turn(draw) * 2 - p.z * 0.2f});
        }
        world.step(1, kStep);
        int now = 0;
        for (const Ledger* l : ledgers) {
            now += static_cast<int>(std::count_if(l->touching.begin(), l->touching.end(),
                                                  [](const auto& t) { return t.second; }));
        }
        most = std::max(most, now);
    }
    int enters = 0, exits = 0, faults = 0;
    for (const Ledger* l : ledgers) {
        enters += l->enters;
        exits += l->exits;
        faults += l->faults;
    }
    EXPECT_EQ(faults, 0);
    EXPECT_GT(most, 1500);   // pairs heard from both sides, the ground's among them
    EXPECT_GT(exits, 1000);  // and many ended along the way
    EXPECT_GT(enters, exits);
}

// A body's shape follows its object's scale each time it changes, back and forth.
TEST_F(PhysicsBodies, ABodysShapeTakesEveryNewScaleOfItsObject) {
    auto& crate = add_box(*world, "crate", {0, 5, 0});
    add_body(crate).set_kinematic(true);
    // Where a ray from x = 5 toward the crate meets it: 4.5 at unit size.
    const auto face = [&] {
        auto hit = physics.raycast({5, 5, 0}, {-1, 0, 0}, 10);
        return hit ? hit->distance : -1.0f;
    };
    EXPECT_NEAR(face(), 4.5f, 1e-4f);
    for (float scale : {3.0f, 1.0f, 3.0f}) {
        crate.transform().set_local_scale(Vec3(scale));
        world.step(1, kStep);
        EXPECT_NEAR(face(), 5 - scale / 2, 1e-4f) << "at scale " << scale;
    }
}

TEST_F(PhysicsBodies, ForceModesScaleWithMassAsNamed) {
    struct Case {
        engine::ForceMode mode;
        bool every_step;
        float light, heavy;  // speed after 10 steps of masses 1 and 10
    };
    const Case cases[] = {
        {engine::ForceMode::Force, true, 2, 0.2f},
        {engine::ForceMode::Acceleration, true, 2, 2},
        {engine::ForceMode::Impulse, false, 10, 1},
        {engine::ForceMode::VelocityChange, false, 10, 10},
    };
    float x = 10;
    for (const Case& c : cases) {
        engine::Rigidbody* bodies[2];
        for (int i = 0; i < 2; ++i) {
            auto& o = add_box(*world, "puck", {x, 5, i * 5.0f});
            bodies[i] = &add_body(o, i == 0 ? 1 : 10);
            bodies[i]->set_use_gravity(false);
        }
        x += 10;
        for (int s = 0; s < 10; ++s) {
            for (auto* b : bodies) {
                if (c.every_step || s == 0) {
                    b->add_force({0, 0, 10}, c.mode);
                }
            }
            world.step(1, kStep);
        }
        EXPECT_NEAR(bodies[0]->velocity().z, c.light, 1e-3f) << static_cast<int>(c.mode);
        EXPECT_NEAR(bodies[1]->velocity().z, c.heavy, 1e-3f) << static_cast<int>(c.mode);
    }

    // A relative force acts in the body's own axes: turned a quarter right, forward is +x.
    auto& turned = add_box(*world, "turned", {0, 5, 30});
    turned.transform().set_rotation(engine::euler(0, 90, 0));
    auto& body = add_body(turned, 3);
    body.set_use_gravity(false);
    body.add_relative_force({0, 0, 2}, engine::ForceMode::VelocityChange);
    world.step(1, kStep);
    EXPECT_NEAR(body.velocity().x, 2, 1e-3f);
    EXPECT_NEAR(body.velocity().z, 0, 1e-3f);
}

TEST_F(PhysicsBodies, KinematicBodyFollowsItsObjectAndPushesDynamicOnes) {
    auto& pusher = add_box(*world, "pusher", {0, 0.5f, 0});
    auto& kinematic = add_body(pusher, 50);
    kinematic.set_kinematic(true);
    auto& crate = add_box(*world, "crate", {2, 0.5f, 0});
    add_body(crate);
    world.step(20, kStep);
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f);  // no gravity, no push from the crate

    for (int s = 0; s < 50; ++s) {
        kinematic.move_position(pusher.transform().position() + Vec3(0.05f, 0, 0));
        world.step(1, kStep);
    }
    EXPECT_NEAR(pusher.transform().position().x, 2.5f, 1e-4f);
    EXPECT_GT(crate.transform().position().x, 3.3f);
    EXPECT_NEAR(kinematic.velocity().x, 2.5f, 0.05f);  // 0.05 m per 0.02 s step

    // As a kinematic trigger (a seated rider) it passes through without pushing.
    auto* collider = pusher.get_component<engine::Collider>();
    collider->set_trigger(true);
    world.step(60, kStep);  // the crate slides to a stop
    float crate_x = crate.transform().position().x;
    for (int s = 0; s < 30; ++s) {
        kinematic.move_position(pusher.transform().position() + Vec3(0.05f, 0, 0));
        world.step(1, kStep);
    }
    EXPECT_NEAR(crate.transform().position().x, crate_x, 0.01f);

    collider->set_trigger(false);
    pusher.transform().set_position({0, 5, 10});
    kinematic.set_kinematic(false);
    world.step(100, kStep);
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsBodies, TriggerSeesABodyPassThrough) {
    auto& gate = add_box(*world, "gate", {5, 2, 0}, {1, 2, 2});
    gate.get_component<engine::BoxCollider>()->set_trigger(true);
    auto& post = add_box(*world, "post", {5, 2, 0.8f}, {0.2f, 0.2f, 0.2f});  // static inside: never reported
    auto& ball = world->create_object("ball");
    ball.transform().set_position({0, 2, 0});
    ball.add_component<engine::SphereCollider>().set_radius(0.25f);
    auto& body = add_body(ball);
    body.set_use_gravity(false);
    body.set_velocity({10, 0, 0});
    auto& seen_by_gate = gate.add_component<Recorder>();
    auto& seen_by_ball = ball.add_component<Recorder>();
    auto& seen_by_post = post.add_component<Recorder>();
    world.step(100, kStep);

    EXPECT_EQ(seen_by_gate.lines, (Lines{"trigger_enter:ball", "trigger_stay:ball", "trigger_exit:ball"}));
    EXPECT_EQ(seen_by_ball.lines, (Lines{"trigger_enter:gate", "trigger_stay:gate", "trigger_exit:gate"}));
    EXPECT_TRUE(seen_by_post.lines.empty());
    EXPECT_GT(ball.transform().position().x, 15);  // a trigger does not stop it
}

// Statics alone never touch; a body that appears inside a trigger is reported, and
// when it goes back to being a plain static its pair ends.
TEST_F(PhysicsBodies, TriggerAmongStaticsWaitsForABody) {
    auto& gate = add_box(*world, "gate", {5, 2, 0}, {1, 2, 2});
    gate.get_component<engine::BoxCollider>()->set_trigger(true);
    auto& post = add_box(*world, "post", {5, 2, 0.5f}, {0.2f, 0.2f, 0.2f});
    auto& seen_by_gate = gate.add_component<Recorder>();
    world.step(5, kStep);
    EXPECT_TRUE(seen_by_gate.lines.empty());

    auto& body = add_body(post);
    body.set_kinematic(true);
    world.step(5, kStep);
    EXPECT_EQ(seen_by_gate.lines, (Lines{"trigger_enter:post", "trigger_stay:post"}));

    world->destroy(&body);
    world.step(5, kStep);
    EXPECT_EQ(seen_by_gate.lines, (Lines{"trigger_enter:post", "trigger_stay:post", "trigger_exit:post"}));
}

TEST_F(PhysicsBodies, SceneLayerMatrixAndIgnoredPairsLetCollidersPass) {
    ground.set_layer(12);
    engine::FieldReport report;
    world->build_objects(engine::Json::parse(R"([
        { "name": "Physics", "components": [{ "type": "PhysicsScene",
            "fields": { "gravity": [0, -5, 0], "ignored_layer_pairs": [[11, 12]] } }] },
        { "name": "soldier", "layer": 11, "position": [0, 2, 0], "components": [
            { "type": "CapsuleCollider", "fields": { "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0] } },
            { "type": "Rigidbody", "fields": { "mass": 80, "constraints": 112 } }] },
        { "name": "stone", "layer": 13, "position": [3, 2, 0], "components": [
            { "type": "SphereCollider", "fields": { "radius": 0.5 } },
            { "type": "Rigidbody", "fields": { "mass": 20 } }] },
        { "name": "loose", "layer": 13, "position": [6, 2, 0], "components": [
            { "type": "SphereCollider", "fields": { "radius": 0.5 } },
            { "type": "Rigidbody", "fields": { "mass": 20 } }] }
    ])"),
                         report);
    ASSERT_TRUE(report.ok()) << report.issues()[0];
    EXPECT_FLOAT_EQ(physics.gravity().y, -5);
    EXPECT_FALSE(physics.layers_collide(12, 11));
    EXPECT_TRUE(physics.layers_collide(12, 13));
    auto* loose = world->find("loose")->get_component<engine::Collider>();
    physics.ignore_collision(*loose, *ground.get_component<engine::Collider>());
    world.step(100, kStep);

    EXPECT_LT(world->find("soldier")->transform().position().y, -5);
    EXPECT_NEAR(world->find("stone")->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(world->find("loose")->transform().position().y, -5);

    // The world's defaults come back with the scene's settings object.
    world->destroy(world->find("Physics").get());
    EXPECT_FLOAT_EQ(physics.gravity().y, -9.81f);
    EXPECT_TRUE(physics.layers_collide(12, 11));
}

// A kinematic holder with no shape of its own and only a trigger below it (a weapon's
// hand) is passed by the syncs: the trigger still goes where the holder goes, and a
// joint made on the holder later starts from where it stands, not from a stale place.
TEST_F(PhysicsBodies, AShapelessHolderCarriesItsTriggerAndAJointMadeLaterStartsWhereItStands) {
    add_box(*world, "post", {10, 2, 0}, {0.2f, 2, 0.2f});
    auto& hand = world->create_object("hand");
    hand.transform().set_position({0, 2, 0});
    auto& holder = add_body(hand);
    holder.set_kinematic(true);
    auto& blade = world->create_object("blade", &hand);
    auto& box = blade.add_component<engine::BoxCollider>();
    box.set_size({0.2f, 0.2f, 1});
    box.set_trigger(true);
    auto& seen = blade.add_component<Recorder>();
    world.step(3, kStep);
    EXPECT_TRUE(seen.lines.empty());
    hand.transform().set_position({10, 2, 0});
    world.step(2, kStep);
    EXPECT_EQ(seen.lines, (Lines{"trigger_enter:post", "trigger_stay:post"}));

    hand.transform().set_position({20, 6, 0});
    world.step(2, kStep);
    auto& leaf = add_box(*world, "leaf", {20, 5, 0}, {2, 2, 0.2f});
    add_body(leaf, 10);
    auto& hinge = leaf.add_component<engine::HingeJoint>();
    hinge.anchor = {0, 1, 0};  // the leaf's top edge, where the hand is
    hinge.axis = {1, 0, 0};
    hinge.connected_body = engine::handle_of(&holder);
    world.step(50, kStep);
    EXPECT_LT(engine::distance(leaf.transform().position(), Vec3(20, 5, 0)), 0.05f) << "it hangs where it was hung";
}

// A shapeless holder is kept out of the step altogether; whatever gives it a part in
// the step brings it back: its own shape and dynamics (a soldier's capsule switched
// back on), or a solid collider below it, whose contacts carry the holder's speed.
TEST_F(PhysicsBodies, AShapelessHolderComesBackWhenItTakesAShapeOrASolidFollower) {
    auto& man = world->create_object("man");
    man.transform().set_position({0, 3, 0});
    auto& capsule = man.add_component<engine::CapsuleCollider>();
    capsule.set_radius(0.3f);
    capsule.set_height(1.8f);
    capsule.set_center({0, 0.9f, 0});
    auto& body = add_body(man, 80);
    body.set_constraints(engine::kFreezeRotation);
    // Dead, as a soldier is laid out: no capsule, kinematic; moved by hand.
    capsule.set_enabled(false);
    body.set_kinematic(true);
    world.step(5, kStep);
    man.transform().set_position({0, 4, 0});
    world.step(5, kStep);
    EXPECT_FLOAT_EQ(man.transform().position().y, 4);
    // Up again: it falls from where it was put and stands on the ground.
    capsule.set_enabled(true);
    body.set_kinematic(false);
    world.step(100, kStep);
    EXPECT_NEAR(man.transform().position().y, 0, 0.02f);
    EXPECT_NEAR(man.transform().position().x, 0, 0.02f);

    auto& hand = world->create_object("hand");
    hand.transform().set_position({10, 1, 0});
    auto& holder = add_body(hand);
    holder.set_kinematic(true);
    world.step(3, kStep);
    auto& shield = world->create_object("shield", &hand);
    shield.add_component<engine::BoxCollider>().set_size({0.2f, 1, 1});
    auto& crate = add_box(*world, "crate", {12, 0.5f, 0});
    add_body(crate, 5);
    auto& seen = crate.add_component<Recorder>();
    world.step(20, kStep);  // the crate settles
    for (int i = 0; i < 40 && seen.lines.size() < 3; ++i) {
        hand.transform().translate({0.05f, 0, 0}, engine::Transform::Space::World);  // 2.5 m/s
        world.step(1, kStep);
    }
    ASSERT_EQ(seen.lines, (Lines{"enter:ground", "stay:ground", "enter:shield"}));
    EXPECT_NEAR(seen.entered.relative_velocity.x, 2.5f, 0.3f) << "the shield's speed is its holder's";
}

TEST_F(PhysicsBodies, HingeJointBreaksAboveItsForce) {
    struct Case {
        float break_force;
        bool breaks;
    };
    // A 10 kg leaf hangs from a hinge at its top edge: the hinge carries about 98 N.
    for (const Case c : {Case{300, false}, Case{50, true}}) {
        auto& leaf = add_box(*world, "leaf", {c.breaks ? 20.0f : -20.0f, 5, 0}, {2, 2, 0.2f});
        add_body(leaf, 10);
        auto& hinge = leaf.add_component<engine::HingeJoint>();
        hinge.anchor = {0, 1, 0};
        hinge.axis = {1, 0, 0};
        hinge.break_force = c.break_force;
        auto handle = engine::handle_of(&hinge);
        world.step(1, kStep);
        EXPECT_EQ(static_cast<bool>(handle), !c.breaks) << c.break_force;
        world.step(50, kStep);
        EXPECT_EQ(static_cast<bool>(handle), !c.breaks) << c.break_force;
        float fallen = 5 - leaf.transform().position().y;
        if (c.breaks) {
            EXPECT_GT(fallen, 2) << c.break_force;
        } else {
            EXPECT_LT(fallen, 0.05f) << c.break_force;
        }
    }
}

TEST_F(PhysicsBodies, WheelsCarryDriveSteerAndBrakeABody) {
    auto& cart = add_box(*world, "cart", {0, 0.9f, 0}, {2, 0.5f, 4});
    auto& body = add_body(cart, 500);
    std::vector<engine::WheelCollider*> wheels;  // rear left, front left, rear right, front right
    for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.5f, 1.5f}) {
            auto& w = world->create_object("wheel", &cart);
            w.transform().set_local_position({x, -0.2f, z});
            wheels.push_back(&w.add_component<engine::WheelCollider>());
        }
    }
    world.step(100, kStep);
    for (auto* w : wheels) {
        EXPECT_TRUE(w->is_grounded());
    }
    // Fully extended the cart would sit at 1 m; 500 kg on four 35 kN/m springs
    // presses them about 3.5 cm.
    EXPECT_NEAR(cart.transform().position().y, 0.965f, 0.01f);
    EXPECT_LT(body.speed(), 0.05f);

    for (auto* w : wheels) {
        w->motor_torque = 500;
    }
    world.step(100, kStep);
    EXPECT_GT(cart.transform().position().z, 8);
    EXPECT_NEAR(cart.transform().position().x, 0, 0.1f);
    EXPECT_GT(wheels[0]->rpm(), 100);

    wheels[1]->steer_angle = wheels[3]->steer_angle = 20;
    world.step(50, kStep);
    EXPECT_GT(cart.transform().position().x, 2);  // positive steering turns right

    for (auto* w : wheels) {
        w->motor_torque = 0;
        w->brake_torque = 3000;
    }
    world.step(150, kStep);
    EXPECT_LT(body.speed(), 0.1f);
}

}  // namespace
