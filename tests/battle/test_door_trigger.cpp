// The door trigger forgets what touched it when it leaves or a second after the
// last contact.
#include <gtest/gtest.h>

#include "battle/scene/scene_scripts.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "support/world.h"

namespace {

using testing_support::World;

TEST(SceneScripts, TheDoorForgetsOneSecondAfterTheLastContact) {
    World w;
    sc_door_trigger& door = w->create_object("Door").add_component<sc_door_trigger>();
    engine::GameObject& walker = w->create_object("Walker");
    engine::BoxCollider& body = walker.add_component<engine::BoxCollider>();
    door.on_trigger_enter(body);
    EXPECT_EQ(door.hit_object.get(), &walker);
    w.step(30, 1.0f / 60);  // 0.5 s
    EXPECT_EQ(door.hit_object.get(), &walker);
    door.on_trigger_stay(body);  // still touching: the count restarts
    w.step(40, 1.0f / 60);
    EXPECT_EQ(door.hit_object.get(), &walker);
    w.step(30, 1.0f / 60);  // past 1 s without contact, though it never left
    EXPECT_FALSE(door.hit_object);
    EXPECT_EQ(door.hit_timer, 0);

    door.on_trigger_enter(body);
    door.on_trigger_exit(body);
    EXPECT_FALSE(door.hit_object);
}

}  // namespace
