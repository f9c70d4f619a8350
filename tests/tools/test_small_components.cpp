// The small authoring components: overlay rectangles, the trigger probe's memory,
// the hit flag and an object that keeps facing its target.
#include <gtest/gtest.h>

#include "engine/physics.h"
#include "support/world.h"
#include "tools/small_components.h"

namespace {

using testing_support::World;

TEST(Overlay, RectanglesAreFractionsOfTheScreen) {
    struct Case {
        engine::Vec2 position, size;
        engine::Rect rect;
    };
    const engine::Vec2 screen{800, 600};
    for (const Case& c : {
             Case{{1, 1}, {1, 1}, {800, 600, 800, 600}},  // the default lies wholly off screen
             Case{{0, 0}, {1, 1}, {0, 0, 800, 600}},
             Case{{0.25f, 0.5f}, {0.5f, 0.25f}, {200, 300, 400, 150}},
         }) {
        ClassGUITexture t;
        t._position = c.position;
        t.size = c.size;
        const engine::Rect r = OverlayRect(t, screen);
        EXPECT_FLOAT_EQ(r.x, c.rect.x);
        EXPECT_FLOAT_EQ(r.y, c.rect.y);
        EXPECT_FLOAT_EQ(r.width, c.rect.width);
        EXPECT_FLOAT_EQ(r.height, c.rect.height);
    }
}

TEST(Trigger, ForgetsAfterOneSecondWithoutAStayAndOnLeaving) {
    World w;
    sc_trigger& probe = w->create_object("Probe").add_component<sc_trigger>();
    engine::GameObject& visitor = w->create_object("Visitor");
    engine::Collider& body = visitor.add_component<engine::BoxCollider>();
    probe.on_trigger_stay(body);
    EXPECT_EQ(probe.hit_object.get(), &visitor);
    w.step(1, 0.6f);
    probe.on_trigger_stay(body);  // a stay report starts the second again
    w.step(1, 0.6f);
    EXPECT_EQ(probe.hit_object.get(), &visitor);
    w.step(1, 0.6f);
    EXPECT_FALSE(probe.hit_object);
    EXPECT_FLOAT_EQ(probe.hit_timer, 0);

    probe.on_trigger_stay(body);
    w.step(1, 0.5f);
    probe.on_trigger_exit(body);
    EXPECT_FALSE(probe.hit_object);
    EXPECT_NEAR(probe.hit_timer, 0.5f, 1e-5f);  // kept until the next stay
}

TEST(HitArea, ClearedByALeavingCollider) {
    World w;
    sc_hitarea& area = w->create_object("Area").add_component<sc_hitarea>();
    engine::Collider& body = w->create_object("Visitor").add_component<engine::BoxCollider>();
    area.hit = true;
    area.on_trigger_stay(body);
    EXPECT_TRUE(area.hit);
    area.on_trigger_exit(body);
    EXPECT_FALSE(area.hit);
}

TEST(LookAtTarget, FacesTheTargetAndIdlesWithout) {
    World w;
    engine::GameObject& watcher = w->create_object("Watcher");
    LookAt& look = watcher.add_component<LookAt>();
    w.step();  // no target: nothing moves
    EXPECT_NEAR(watcher.transform().forward().z, 1, 1e-5f);
    engine::GameObject& target = w->create_object("Target");
    target.transform().set_position({10, 0, 0});
    look.target = target.handle();
    w.step();
    const engine::Vec3 f = watcher.transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-4f);
    EXPECT_NEAR(f.z, 0, 1e-4f);
    target.transform().set_position({0, 0, 0});  // on the watcher: no direction, no turn
    w.step();
    EXPECT_NEAR(watcher.transform().forward().x, 1, 1e-4f);
}

}  // namespace
