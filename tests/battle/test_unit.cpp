// Destructible battle objects: the base takes no damage, and removal happens at
// once offline and through the owner on every client online.
#include <gtest/gtest.h>

#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_unit.h"
#include "engine/engine.h"
#include "engine/net.h"
#include "server/room_fixture.h"
#include "support/world.h"

namespace {

using testing_support::World;

TEST(DestructibleBase, DamageChangesNothingAndRemovalIsImmediateOffline) {
    World w;
    engine::GameObject& o = w->create_object("Cart");
    sc_unit& u = o.add_component<sc_unit>();
    EXPECT_EQ(u.health, 100);
    EXPECT_EQ(u.health_max, 100);
    EXPECT_TRUE(u.damage_melee);
    EXPECT_EQ(u.unit_type, sc_unit::EnumUnitType::siege);
    u.Damage(500, {1, 0, 0}, 2, nullptr);
    EXPECT_EQ(u.health, 100);
    EXPECT_FALSE(u.death);

    const engine::Handle<engine::GameObject> h = o.handle();
    u.DestroyObject();
    w.step(1);
    EXPECT_FALSE(h);
}

class DestructibleOnline : public room_testing::RoomsTest {};

TEST_F(DestructibleOnline, RemovalReachesEveryClient) {
    engine::NetClient& a = host("A", "siege");
    engine::NetClient& b = guest("B", "siege");
    for (auto& world : worlds) {
        (*world)->register_template("Ram", [](engine::GameObject& g) {
            g.add_component<engine::NetView>();
            g.add_component<sc_gate>();
        });
    }
    engine::GameObject* made = a.instantiate_room_object("Ram", {0, 0, 0});
    ASSERT_NE(made, nullptr);
    sc_gate* gate = made->get_component<sc_gate>();
    gate->net_view = engine::handle_of(made->get_component<engine::NetView>());
    const int id = gate->net_view->id();
    ASSERT_TRUE(pump_until([&] { return b.find_view(id) != nullptr; }));
    engine::NetView* copy = b.find_view(id);
    sc_gate* remote = copy->get_component<sc_gate>();
    remote->net_view = engine::handle_of(copy);

    // The guest asks; the room's master (the owner of a room object) removes it everywhere.
    remote->DestroyObject();
    EXPECT_TRUE(pump_until([&] { return !a.find_view(id) && !b.find_view(id); }));

    // On the owner's own device the removal runs at once and reaches the others.
    engine::GameObject* second = a.instantiate_room_object("Ram", {5, 0, 0});
    ASSERT_NE(second, nullptr);
    sc_gate* own = second->get_component<sc_gate>();
    own->net_view = engine::handle_of(second->get_component<engine::NetView>());
    const int id2 = own->net_view->id();
    ASSERT_TRUE(pump_until([&] { return b.find_view(id2) != nullptr; }));
    const engine::Handle<engine::GameObject> here = second->handle();
    own->DestroyObject();
    EXPECT_TRUE(!here || here->pending_destroy());  // at once, not after a round trip
    EXPECT_TRUE(pump_until([&] { return !here && !b.find_view(id2); }));
}

}  // namespace
