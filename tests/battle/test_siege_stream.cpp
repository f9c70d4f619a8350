// The siege engine's state stream between two loopback clients: the copy jumps when
// far behind and glides when close, keeps its own turn while the streamed one is
// (0, 0, 0), stops following once dead but still damps its body, seats the crewmen
// whose view ids it waits for one place a frame, and drops or clamps bad records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/sc_siege_network.h"
#include "battle/soldier/sc_man.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "server/room_fixture.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// The number of crew places on the test engine. The template and the hand-written record below
// must agree on it, because a record carries one man id for each place.
constexpr int kPlaces = 3;

/// The largest difference of two sets of Euler angles, each taken round the circle.
float TurnsApart(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    // The remainder folds a difference into -180 to 180 before its size is taken. Headings of 359
    // and 1 differ by 358, which folds to -2 and so counts as 2 degrees.
    return std::max({std::abs(std::remainder(d.x, 360.0f)), std::abs(std::remainder(d.y, 360.0f)),
                     std::abs(std::remainder(d.z, 360.0f))});
}

// Two clients share a room, and the same engine exists on both under one view id: own in the first
// client's world and copy in the second's. Tests change own, pump the network and watch copy, or
// feed records straight into copy_net.
class SiegeStream : public room_testing::RoomsTest {
protected:
    sc_siege* own = nullptr;
    sc_siege* copy = nullptr;
    sc_siege_network* copy_net = nullptr;

    /// Both clients in a room and an engine of the first one's on the second.
    void SetUp() override {
        host("A", "stream");
        engine::NetClient& b = guest("B", "stream");
        // The template is registered in both worlds, since the second client builds its copy from
        // its own registry when the room object arrives.
        for (auto& world : worlds) {
            (*world)->register_template("Catapult", [](GameObject& g) {
                g.add_component<engine::NetView>();
                // There is no ground in these worlds, so gravity is off. Otherwise the engines
                // would fall and the positions compared below would drift in y.
                g.add_component<engine::Rigidbody>().set_use_gravity(false);
                auto& source = g.add_component<engine::AudioSource>();
                source.play_on_awake = false;
                sc_siege& s = g.add_component<sc_siege>();
                // This maximum is what the streamed health of 5000 is clamped to in the test of
                // bad records.
                s.SetHealth(1000);
                s.place.resize(kPlaces);
                s.controlled = true;
                s.audio_source = engine::handle_of(&source);
                // An empty sound is enough: the test of the hand-over counts play events by the
                // asset's name and never listens to the samples.
                s.sound_fire.sound = {g.engine().service<engine::Assets>().add(
                    "catapult_fire", std::make_unique<engine::SoundAsset>())};
                g.add_component<sc_siege_network>();
            });
            (*world)->register_template("Crewman", [](GameObject& g) {
                g.add_component<engine::NetView>();
                g.add_component<sc_man>().set_enabled(false);  // only his view id counts here
            });
        }
        GameObject* made = net(0).instantiate_room_object("Catapult", {0, 0, 0});
        ASSERT_NE(made, nullptr);
        own = made->get_component<sc_siege>();
        ASSERT_TRUE(own->net_view) << "online the stream component links the engine's view";
        const int id = own->net_view->id();
        // The object reaches the second client only after some network traffic, so the copy is
        // looked up once its view id is known there.
        ASSERT_TRUE(pump_until([&] { return b.find_view(id) != nullptr; }));
        copy = b.find_view(id)->get_component<sc_siege>();
        copy_net = copy->get_component<sc_siege_network>();
        ASSERT_NE(copy_net, nullptr);
    }

    Vec3 CopyAt() const { return copy->transform().position(); }
};

// Two distances on either side of the jump limit show the two ways of following. The turn is
// checked separately, because a streamed (0, 0, 0) counts as no turn at all.
TEST_F(SiegeStream, ACopyFarBehindJumpsCloseItGlidesAndAZeroTurnIsIgnored) {
    // The owner stands unturned, so it streams (0, 0, 0): the copy keeps its own turn.
    copy->transform().set_euler_angles({0, 30, 0});
    own->transform().set_position({2, 0, 0});
    // The comparison is exact, since the position crosses the stream unchanged. It waits for the
    // record's arrival, not for the copy's movement.
    ASSERT_TRUE(pump_until([&] { return copy_net->correctPlayerPos == Vec3(2, 0, 0); }));
    EXPECT_LT(TurnsApart(copy->transform().euler_angles(), {0, 30, 0}), 0.01f);
    // One more pump must leave the copy strictly between start and goal. A jump would land on 2
    // and a copy that ignored the record would stay at 0.
    pump(1);
    EXPECT_GT(CopyAt().x, 0.01f);
    EXPECT_LT(CopyAt().x, 1.99f) << "2 m behind: it glides";
    ASSERT_TRUE(pump_until([&] { return engine::distance(CopyAt(), {2, 0, 0}) < 0.01f; }));

    // The copy has settled at x = 2, so moving the owner to 12 leaves it 10 m behind.
    own->transform().set_position({12, 0, 0});
    own->transform().set_euler_angles({0, 90, 0});
    own->turret_angle = {10, 40, 0};
    ASSERT_TRUE(pump_until([&] { return copy_net->correctPlayerPos == Vec3(12, 0, 0); }));
    pump(1);
    EXPECT_LT(engine::distance(CopyAt(), {12, 0, 0}), 1e-3f) << "10 m behind: it jumps";
    // Unlike the position, the turn is approached over several frames even after a jump, hence the
    // wait and the half-degree tolerance.
    ASSERT_TRUE(pump_until([&] { return TurnsApart(copy->transform().euler_angles(), {0, 90, 0}) < 0.5f; }))
        << "a turn streamed, the copy turns toward it";
    EXPECT_TRUE(pump_until([&] { return TurnsApart(copy->turret_angle, {10, 40, 0}) < 0.5f; }))
        << "the turret turns toward the streamed one";
}

TEST_F(SiegeStream, ADeadCopyStopsFollowingButStillDampsItsBody) {
    // Death is set on the copy alone. The owner is still alive and goes on streaming, so records
    // keep arriving for the dead copy to leave unused.
    copy->death = true;
    engine::Rigidbody* body = copy->get_component<engine::Rigidbody>();
    body->set_velocity({4, 0, 0});
    own->transform().set_position({20, 0, 0});
    // The record is still read and stored in correctPlayerPos; what stops is moving toward it.
    // Waiting for this first proves that the copy had a goal to ignore.
    ASSERT_TRUE(pump_until([&] { return copy_net->correctPlayerPos == Vec3(20, 0, 0); }));
    pump(5);
    // The limit leaves room for a little drift from the 4 m/s given above, while following the
    // stream would have brought the copy toward 20.
    EXPECT_LT(CopyAt().x, 1) << "the dead copy stays";
    EXPECT_LT(engine::magnitude(body->velocity()), 4) << "its body slows toward rest";
}

// Covers the two halves of seating: the ids travel in the stream, but a place gets its man only
// when the copy's own battle can match the id to a soldier.
TEST_F(SiegeStream, TwoWaitingPlacesAreFilledOnTwoFramesAndAnEmptiedIdClearsItsPlace) {
    std::vector<sc_man*> crew;
    for (int i = 0; i < 2; ++i) {
        GameObject* m = net(1).instantiate("Crewman", {0, 0, 0});
        ASSERT_NE(m, nullptr);
        crew.push_back(m->get_component<sc_man>());
        // The crewman's script is disabled in the template, so its view is linked by hand. Without
        // this link its id could not be compared.
        crew.back()->net_view = engine::handle_of(m->get_component<engine::NetView>());
    }
    own->place[1].man_id = crew[0]->net_view->id();
    own->place[2].man_id = crew[1]->net_view->id();
    // One record carries the ids of all places, in order, so once place 2 has its id, place 1 has
    // too. Neither has a man yet, as this copy knows no battle.
    ASSERT_TRUE(pump_until([&] { return copy->place[2].man_id != 0; }));
    EXPECT_EQ(copy->place[1].man_id, crew[0]->net_view->id());
    // The copy's battle knows the soldiers from now on.
    engine::Engine& b = **worlds[1];
    GameObject& holder = b.create_object("Game");
    holder.set_active(false);
    sc_game& game = holder.add_component<sc_game>();
    // The list of soldiers in which the copy finds the owner of a waiting view id.
    for (sc_man* m : crew) {
        game.man.push_back(engine::handle_of(m));
    }
    copy->script_game = engine::handle_of(&game);
    // Just the second world is stepped, and by exactly one frame. Pumping could run several frames
    // and hide that one place is filled at a time.
    worlds[1]->step(1, kFrame);
    EXPECT_EQ(copy->place[1].man.get(), crew[0]);
    EXPECT_EQ(copy->place[1].busy_man.get(), crew[0]);
    EXPECT_FALSE(copy->place[2].man) << "one place a frame";
    // Seating works in both directions: the place knows its man, and the man knows his engine and
    // his place number.
    EXPECT_EQ(crew[0]->script_siege.get(), copy);
    EXPECT_EQ(crew[0]->siege_place, 1);
    worlds[1]->step(1, kFrame);
    EXPECT_EQ(copy->place[2].man.get(), crew[1]);
    EXPECT_EQ(crew[1]->siege_place, 2);

    own->place[1].man_id = 0;  // he left his place on the owner's device
    // An id of 0 means an empty place. It must clear man and busy_man on the copy while the
    // neighbouring place keeps its crewman.
    ASSERT_TRUE(pump_until([&] { return !copy->place[1].man; }));
    EXPECT_FALSE(copy->place[1].busy_man);
    EXPECT_EQ(copy->place[2].man.get(), crew[1]);
}

// Bypasses the network and hands records to on_stream directly, so values that a proper owner
// would not send can be tried. A record that is too short is dropped whole; a complete one is
// judged value by value.
TEST_F(SiegeStream, ShortRecordsAreDroppedAndOutOfRangeValuesIgnoredOrClamped) {
    auto read = [&](const std::function<void(engine::StateStream&)>& write) {
        engine::StateStream w;
        write(w);
        engine::StateStream r(w.bytes(), 1);
        copy_net->on_stream(r);
    };
    // Writes one complete record in the order on_stream reads it: three vectors, five ints, a
    // float, a vector, two flags, then one man id per place. Values must keep this order and these
    // types, or later fields would be read from the wrong bytes.
    const auto record = [&](engine::StateStream& w, Vec3 at, int anim, int team_spawn, int slot, int health,
                            int driver, int man_id) {
        w.send_next(at);
        w.send_next(Vec3(0));
        w.send_next(Vec3(0));
        for (int v : {anim, team_spawn, slot, health, driver}) {
            w.send_next(v);
        }
        w.send_next(1.0f);
        w.send_next(Vec3(0));
        w.send_next(false);
        w.send_next(false);
        for (int i = 0; i < kPlaces; ++i) {
            w.send_next(man_id);
        }
    };
    const Vec3 before = copy_net->correctPlayerPos;
    // The position itself is complete here, yet it must not be taken over. The length is thus
    // judged for the record as a whole before anything is applied.
    read([&](engine::StateStream& w) { w.send_next(Vec3(5, 0, 0)); });
    EXPECT_EQ(copy_net->correctPlayerPos, before) << "a short record changes nothing";

    // Set to a known valid place, so that keeping the old value can be told apart from accepting
    // the streamed 3.
    copy->controll_place = 0;
    // Every value after the position is out of range: clip 9, team 7, slot 3, health 5000, driver
    // place 3 and man ids of -4.
    read([&](engine::StateStream& w) { record(w, {5, 0, 0}, 9, 7, 3, 5000, 3, -4); });
    EXPECT_EQ(copy_net->correctPlayerPos, Vec3(5, 0, 0)) << "the good values of the record count";
    EXPECT_EQ(copy->network_anim, sc_siege::EnumAnim::none) << "clip 9 is none of 0..5";
    EXPECT_EQ(copy->team_spawn, -1) << "no engine lists on this copy";
    EXPECT_EQ(copy->spawn_defence_index, -1);
    EXPECT_EQ(copy->health, 1000) << "clamped at the maximum";
    EXPECT_EQ(copy->controll_place, 0) << "place 3 of 3 is outside";
    // A negative id is stored as 0, the mark of an empty place, so the copy does not wait for a
    // crewman who cannot exist.
    EXPECT_EQ(copy->place[0].man_id, 0);

    // The counterpart with values in range. Driver place 2 is the last of places 0 to 2, so it is
    // accepted where 3 was not.
    read([&](engine::StateStream& w) { record(w, {6, 0, 0}, 2, -1, -1, 400, 2, 0); });
    EXPECT_EQ(copy->network_anim, sc_siege::EnumAnim::move);
    EXPECT_EQ(copy->health, 400);
    EXPECT_EQ(copy->controll_place, 2);
}

// Ownership follows the driver. The copy becomes the owner's side, the former owner becomes a
// copy, and a shot fired by the new owner must be seen by the old one.
TEST_F(SiegeStream, ADriverOnAnotherClientTakesTheEngineOverAndItsFireReachesTheFormerOwner) {
    GameObject* driver = net(1).instantiate("Crewman", {0, 0, 0});
    ASSERT_NE(driver, nullptr);
    engine::NetView* seat = driver->get_component<engine::NetView>();
    // The seat's id is sent before ownership is asked for. The check on place 0 below relies on
    // this order: the former owner must know who sits there by the time it gives the engine up.
    copy->SetViewID(seat, copy->controll_place);
    copy->SetOwner();
    ASSERT_TRUE(pump_until([&] { return copy->net_view->is_mine(); }));
    EXPECT_FALSE(own->net_view->is_mine());
    EXPECT_EQ(own->place[0].man_id, seat->id()) << "the seat's id reached the owner before the hand-over";

    // The new owner's device runs the cycle: its fire goes and the former owner replays it.
    ASSERT_TRUE(copy->OwnerSide());
    copy->Fire();
    EXPECT_EQ(copy->condition, sc_siege::EnumCondition::fire);
    const engine::Audio& heard = (*worlds[0])->service<engine::Audio>();
    // Exactly one play event is expected in the first world, whose sound log is separate from the
    // second's. Two would mean that the shot was replayed twice.
    EXPECT_TRUE(pump_until([&] { return heard.count(engine::SoundEvent::Kind::Play, "catapult_fire") == 1; }));
    EXPECT_EQ(own->condition, sc_siege::EnumCondition::idle) << "the copy replays, it does not fire";
}

// With no room joined, the room object is still created, but there is nobody to stream to. After
// one frame the stream component and the view must be gone and the engine must hold no view link.
TEST(SiegeStreamOffline, OfflineTheStreamComponentRemovesItselfAndTheView) {
    testing_support::World w(3);
    w->register_template("Catapult", [](GameObject& g) {
        g.add_component<engine::NetView>();
        g.add_component<sc_siege>();
        g.add_component<sc_siege_network>();
    });
    GameObject* made = w->service<engine::NetClient>().instantiate_room_object("Catapult", {0, 0, 0});
    ASSERT_NE(made, nullptr);
    w.step(1);
    EXPECT_EQ(made->get_component<sc_siege_network>(), nullptr);
    EXPECT_EQ(made->get_component<engine::NetView>(), nullptr);
    EXPECT_FALSE(made->get_component<sc_siege>()->net_view);
}

}  // namespace
