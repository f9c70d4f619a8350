// The self-driving engine between two loopback clients: a hit on a copy reaches the
// owner once and the owner's own hit counts once; the view goes to the player who
// asked, whatever the call names.
#include <gtest/gtest.h>

#include "battle/siege/sc_siege_new.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "server/room_fixture.h"
#include "support/world.h"

namespace {

using engine::GameObject;

class SiegeNewOnline : public room_testing::RoomsTest {
protected:
    sc_siege_new* own = nullptr;
    sc_siege_new* copy = nullptr;

    void SetUp() override {
        host("A", "older");
        engine::NetClient& b = guest("B", "older");
        for (auto& world : worlds) {
            (*world)->register_template("SelfRam", [](GameObject& g) {
                g.add_component<engine::AudioSource>().play_on_awake = false;
                sc_siege_new& s = g.add_component<sc_siege_new>();
                s.net_view = engine::handle_of(&g.add_component<engine::NetView>());
                s.type = sc_siege_new::EnumSiegeType::ram;
                s.health = s.health_max = 1000;
            });
        }
        GameObject* made = net(0).instantiate_room_object("SelfRam", {0, 0, 0});
        ASSERT_NE(made, nullptr);
        own = made->get_component<sc_siege_new>();
        const int id = own->net_view->id();
        ASSERT_TRUE(pump_until([&] { return b.find_view(id) != nullptr; }));
        copy = b.find_view(id)->get_component<sc_siege_new>();
    }
};

TEST_F(SiegeNewOnline, EachHitCountsOnceOnTheOwner) {
    own->Damage(100, {0, 0, 0}, 0, nullptr);
    const int owner_hit = 1000 - own->health;
    EXPECT_GE(owner_hit, 100);
    copy->Damage(200, {0, 0, 0}, 0, nullptr);
    const int copy_hit = 1000 - copy->health;
    ASSERT_GE(copy_hit, 200);
    ASSERT_TRUE(pump_until([&] { return own->health < 1000 - owner_hit; }));
    pump(10);
    EXPECT_EQ(own->health, 1000 - owner_hit - copy_hit);
}

TEST_F(SiegeNewOnline, TheViewGoesToThePlayerWhoAskedWhateverTheCallNames) {
    engine::NetView* view = copy->net_view.get();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->is_mine());
    // The call names the owner himself; the server's stamp says who asked.
    view->rpc("SetViewIDNet", engine::NetTarget::Owner, {net(0).local_actor()});
    EXPECT_TRUE(pump_until([&] { return copy->net_view->is_mine(); }));
    EXPECT_FALSE(own->net_view->is_mine());
}

}  // namespace
