// Soldiers and horses on two (or three) clients of a room over the loopback: the
// state streams and how a follower copy moves between their records, the horse's
// wounds counted once, its hand-over and rider id, the soldier's parameter exchange
// and seat, and what a record or a call with bad values leaves unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_horse_network.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_man_network.h"
#include "data/sc_info.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "menu/sc_player_info.h"
#include "server/room_fixture.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::NetClient;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60;

int LogCount(const std::string& what) {
    int n = 0;
    for (const std::string& l : engine::log_lines()) {
        n += l.find(what) != std::string::npos;
    }
    return n;
}

// Every client holds the same small catalogue (two clans of two unit types) and a
// controller, and knows the soldier, horse and seat templates.
class Streams : public room_testing::RoomsTest {
protected:
    std::vector<sc_game*> games;

    NetClient& Client(const std::string& nickname, bool create) {
        NetClient& c = create ? host(nickname, "streams") : guest(nickname, "streams");
        engine::Engine& e = **worlds.back();
        sc_info& info = e.create_object("Info").add_component<sc_info>();
        info.objects.resize(1000);  // as many as the stand-in looks name
        info.clan.resize(2);
        for (ClassClan& clan : info.clan) {
            clan.units.resize(2);
        }
        info.clan[1].units[1].name = "pikeman";
        GameObject& gh = e.create_object("Game");
        gh.set_active(false);
        sc_game* g = &gh.add_component<sc_game>();
        g->game_mod = EnumGameMod::Battle;
        g->team.resize(3);
        g->team_controll.resize(3);
        g->script_info = engine::handle_of(&info);
        gh.set_active(true);
        games.push_back(g);
        e.register_template("Soldier", [](GameObject& o) {
            o.add_component<engine::NetView>();
            o.add_component<engine::Rigidbody>().set_use_gravity(false);
            o.add_component<engine::CapsuleCollider>().set_height(1.8f);
            sc_man& m = o.add_component<sc_man>();
            m.aim_point_parent = o.engine().create_object("aim", &o).handle();
            o.add_component<sc_man_network>();
        });
        e.register_template("Horse", [](GameObject& o) {
            o.add_component<engine::NetView>();
            o.add_component<engine::Rigidbody>().set_use_gravity(false);
            o.add_component<engine::BoxCollider>();
            o.add_component<sc_horse>();
            o.add_component<sc_horse_network>();
        });
        e.register_template("Seat", [](GameObject& o) {
            o.add_component<engine::NetView>();
            o.add_component<sc_player_info>();
        });
        return c;
    }

    template <class T>
    T* CopyOf(NetClient& c, const T& original) {
        const int id = original.template get_component<engine::NetView>()->id();
        if (!pump_until([&] { return c.find_view(id) != nullptr; })) {
            return nullptr;
        }
        return c.find_view(id)->template get_component<T>();
    }

    // Steps only the world of client `i`: no new record arrives meanwhile.
    void StepOnly(std::size_t i, int frames = 1) { worlds[i]->step(frames, kFrame); }
};

// ---- the horse ----------------------------------------------------------------------------

TEST_F(Streams, AFollowerHorseGlidesSnapsCalmsAThrownBodyAndLeavesTheDeadWhereTheyLie) {
    NetClient& a = Client("A", true);
    NetClient& b = Client("B", false);
    GameObject* made = a.instantiate_room_object("Horse", {10, 0, 0}, engine::euler(0, 90, 0));
    ASSERT_NE(made, nullptr);
    sc_horse& owner = *made->get_component<sc_horse>();
    sc_horse* copy = CopyOf(b, owner);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(pump_until([&] { return engine::distance(copy->transform().position(), {10, 0, 0}) < 1e-3f; }));
    EXPECT_NEAR(copy->transform().euler_angles().y, 90, 0.5f);
    EXPECT_TRUE(owner.net_view->is_mine());
    EXPECT_FALSE(copy->net_view->is_mine());

    pump(30);  // the copy settles on the owner's records
    copy->transform().set_position({13.5f, 0, 0});
    StepOnly(1);
    EXPECT_NEAR(copy->transform().position().x, 10, 1e-4f) << "3.5 behind: placed at once";
    copy->transform().set_position({12.9f, 0, 0});
    StepOnly(1);
    EXPECT_NEAR(copy->transform().position().x, 10 + 2.9f * (1 - 10 * kFrame), 1e-3f) << "2.9 behind: glides";

    copy->rigid_body->set_velocity({12, 0, 0});
    StepOnly(1);
    EXPECT_EQ(copy->rigid_body->velocity(), Vec3(0)) << "thrown faster than 10: stopped at once";
    copy->rigid_body->set_velocity({8, 0, 0});
    StepOnly(1);
    EXPECT_NEAR(copy->rigid_body->velocity().x, 8 - 5 * kFrame, 1e-3f) << "slower: slowed toward rest";

    // The owner's record carries item, team, rider and clip.
    owner.team = 1;
    owner.man_id = 0;
    owner.anim_network = EnumAnimAnimal::forward_2;
    owner.anim_speed = 1.25f;
    ASSERT_TRUE(pump_until([&] { return copy->team == 1 && copy->anim_network == EnumAnimAnimal::forward_2; }));
    EXPECT_FLOAT_EQ(copy->anim_speed, 1.25f);
    EXPECT_EQ(copy->anim, EnumAnimAnimal::forward_2) << "the follower plays the streamed clip";

    owner.Death();
    ASSERT_TRUE(pump_until([&] { return copy->death; }));
    pump(5);
    const Vec3 lies = copy->transform().position() + Vec3(2.9f, 0, 0);
    copy->transform().set_position(lies);
    StepOnly(1);
    EXPECT_NEAR(copy->transform().position().x, lies.x, 1e-4f) << "a dead follower is not moved";
}

TEST_F(Streams, AHorsesWoundIsCountedOnceByItsOwnerAndTheStreamEvensTheCopies) {
    NetClient& a = Client("A", true);
    NetClient& b = Client("B", false);
    sc_horse& owner = *a.instantiate_room_object("Horse", {0, 0, 0})->get_component<sc_horse>();
    sc_horse* copy = CopyOf(b, owner);
    ASSERT_NE(copy, nullptr);
    pump(5);

    owner.Damage(40, 1, nullptr);  // the owning device strikes its own horse
    const int after_own = owner.health;
    EXPECT_GE(500 - after_own, 40);
    EXPECT_LE(500 - after_own, 60);
    pump(10);
    EXPECT_EQ(owner.health, after_own) << "no second count of its own blow";
    EXPECT_EQ(copy->health, after_own);

    copy->Damage(40, 1, nullptr);  // a blow struck on the other device
    const int dealt = after_own - copy->health;
    ASSERT_TRUE(pump_until([&] { return owner.health != after_own; }));
    EXPECT_EQ(owner.health, after_own - dealt) << "the owner counts the other device's blow once";
    pump(10);
    EXPECT_EQ(copy->health, owner.health);

    // A forged negative wound heals nothing.
    copy->net_view->rpc("DamageNet", engine::NetTarget::Owner, {-300});
    pump(10);
    EXPECT_EQ(owner.health, after_own - dealt);
}

TEST_F(Streams, ARiderlessHorseIsHandedToTheAskerAndLearnsItsRidersId) {
    NetClient& a = Client("A", true);
    NetClient& b = Client("B", false);
    sc_horse& owner = *a.instantiate_room_object("Horse", {0, 0, 0})->get_component<sc_horse>();
    sc_horse* copy = CopyOf(b, owner);
    ASSERT_NE(copy, nullptr);
    sc_man& rider = *b.instantiate("Soldier", {0, 0, 0})->get_component<sc_man>();
    // He only lends his view id: off the battle's list, the copy binds nobody and asks for nothing.
    pump(1);
    std::erase_if(games[1]->man, [&](const engine::Handle<sc_man>& h) { return h.get() == &rider; });

    copy->SetViewID(rider.net_view.get());
    EXPECT_EQ(copy->man_id, rider.net_view->id());
    ASSERT_TRUE(pump_until([&] { return owner.man_id == rider.net_view->id(); }));

    // While ridden on the owner's device the horse is not handed over.
    GameObject& seat = (*worlds[0])->create_object("someone");
    seat.set_active(false);
    owner.script_man = engine::handle_of(&seat.add_component<sc_man>());
    copy->SetOwner();
    pump(10);
    EXPECT_TRUE(owner.net_view->is_mine());

    owner.script_man = {};
    copy->SetOwner();
    ASSERT_TRUE(pump_until([&] { return copy->net_view->is_mine(); }));
    EXPECT_FALSE(owner.net_view->is_mine());
    EXPECT_EQ(copy->net_view->owner(), b.local_actor());

    // The new owner drives; its record now moves the first device's copy.
    copy->transform().set_position({0, 0, 2});
    ASSERT_TRUE(pump_until([&] { return std::abs(owner.transform().position().z - 2) < 1e-3f; }));

    // Rider ids that are no soldier's view are dropped.
    const int before = copy->man_id;
    for (int id : {-4, 999999, copy->net_view->id()}) {
        copy->SetViewIDNet(id);
        EXPECT_EQ(copy->man_id, before) << id;
    }
}

TEST_F(Streams, ARiderAsksForAHorseAnotherClientDrivesAndGetsOnOnceItIsHis) {
    NetClient& a = Client("A", true);
    NetClient& b = Client("B", false);
    for (sc_game* g : games) {
        g->game_mod = EnumGameMod::Empty;  // an online mode: the soldier retries the mount
    }
    sc_horse& owner = *a.instantiate_room_object("Horse", {0, 0, 0})->get_component<sc_horse>();
    sc_horse* copy = CopyOf(b, owner);
    ASSERT_NE(copy, nullptr);
    sc_man& rider = *b.instantiate("Soldier", {2, 0, 0})->get_component<sc_man>();
    pump(3);
    rider.Mounting(copy);
    EXPECT_FALSE(rider.script_horse);  // nothing is bound to a horse another client writes
    EXPECT_EQ(rider.script_horse_network.get(), copy);
    ASSERT_TRUE(pump_until([&] { return copy->net_view->is_mine(); }));
    ASSERT_TRUE(pump_until([&] { return rider.use == sc_man::EnumUse::horse; }));
    EXPECT_EQ(copy->script_man.get(), &rider);
    EXPECT_FALSE(rider.script_horse_network);
    EXPECT_FALSE(owner.net_view->is_mine());
    // The first client's copy learns its rider from the stream and binds his copy.
    ASSERT_TRUE(pump_until([&] { return owner.man_id == rider.net_view->id(); }));
    ASSERT_TRUE(pump_until([&] { return owner.script_man.get() != nullptr; }));
    EXPECT_EQ(owner.script_man->net_view->id(), rider.net_view->id());
}

// ---- the soldier --------------------------------------------------------------------------

TEST_F(Streams, ACopyWithoutAModelReadsTheOwnersRecordAndKeepsItsLastGoodValues) {
    NetClient& a = Client("A", true);
    NetClient& b = Client("B", false);
    sc_man& owner = *a.instantiate("Soldier", {3, 0, 4})->get_component<sc_man>();
    sc_man* copy = CopyOf(b, owner);
    ASSERT_NE(copy, nullptr);
    pump(3);  // both have started (and taken their unit's values)
    // Only the owner has built its body: the record carries its animator block.
    engine::Animator& animator = owner.object().add_component<engine::Animator>();
    owner.animator = engine::handle_of(&animator);
    animator.set_float("rotation_hor", 30);
    owner.health = 70;
    owner.health_max = 120;
    owner.team = 1;
    owner.current_body = 3;
    owner.current_weapon_index = 5;
    owner.shielding = true;
    owner.direction_defend = {0.5f, -0.5f};
    EXPECT_TRUE(owner.is_mine);
    EXPECT_FALSE(copy->is_mine);
    EXPECT_FALSE(copy->animator);
    const int dropped_before = LogCount("sc_man_network: record");
    ASSERT_TRUE(pump_until([&] { return copy->health == 70; }));
    pump(30);
    EXPECT_EQ(LogCount("sc_man_network: record"), dropped_before) << "the whole record read";
    EXPECT_EQ(copy->health_max, 120);
    EXPECT_EQ(copy->team, 1);
    EXPECT_EQ(copy->current_body, 3);
    EXPECT_EQ(copy->current_weapon_index, 5);
    EXPECT_TRUE(copy->shielding);
    EXPECT_NEAR(copy->direction_defend.x, 0.5f, 0.05f);
    EXPECT_NEAR(engine::distance(copy->transform().position(), {3, 0, 4}), 0, 0.01f);

    // Bad values from the owner: each bad index keeps the copy's last good one.
    owner.team = 7;
    owner.current_body = 5000;  // beyond the catalogue
    owner.current_helmet = -3;
    owner.health = 55;
    ASSERT_TRUE(pump_until([&] { return copy->health == 55; }));
    EXPECT_EQ(copy->team, 1);
    EXPECT_EQ(copy->current_body, 3);
    EXPECT_EQ(copy->current_helmet, 0);
    EXPECT_GT(LogCount("sc_man_network: record"), dropped_before);
    // A value that is no number drops the whole record.
    owner.team = 1;
    owner.direction_defend = {NAN, 0};
    owner.health = 40;
    pump(20);
    EXPECT_EQ(copy->health, 55);
    EXPECT_TRUE(std::isfinite(copy->direction_defend.x));

    // A dead copy keeps its equipment news but stays where it fell.
    owner.direction_defend = {0, 0};
    owner.health = 0;
    owner.current_shield = 2;
    ASSERT_TRUE(pump_until([&] { return copy->current_shield == 2; }));
    copy->death = true;
    copy->transform().set_position({5, 0, 4});
    StepOnly(1);
    EXPECT_EQ(copy->transform().position(), Vec3(5, 0, 4));
}

TEST_F(Streams, ANewCopyAsksItsOwnerAndTakesNameClanTypeAndSeatFromTheAnswerOnly) {
    NetClient& a = Client("A", true);
    NetClient& b = Client("B", false);
    NetClient& c = Client("C", false);
    sc_player_info& seat = *a.instantiate("Seat", {0, 0, 0})->get_component<sc_player_info>();
    ASSERT_TRUE(pump_until([&] { return b.find_view(seat.get_component<engine::NetView>()->id()) != nullptr; }));
    sc_man& owner = *a.instantiate("Soldier", {0, 0, 0})->get_component<sc_man>();
    owner.player_name = "Aldric";
    owner.is_player = true;
    owner.unit.clan = 1;
    owner.unit.type = 1;
    owner.SetPlayerInfo(&seat);
    EXPECT_EQ(seat.script_man.get(), &owner);
    sc_man* copy = CopyOf(b, owner);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(pump_until([&] { return copy->set_params; }));
    EXPECT_EQ(copy->player_name, "Aldric");
    EXPECT_TRUE(copy->is_player);
    EXPECT_EQ(copy->clan, 1);
    EXPECT_EQ(copy->type, 1);
    EXPECT_EQ(copy->unit.name, "pikeman") << "the unit comes from the copy's own catalogue";
    sc_player_info* seat_b = b.find_view(seat.get_component<engine::NetView>()->id())->get_component<sc_player_info>();
    EXPECT_EQ(copy->player_info.get(), seat_b);
    EXPECT_EQ(seat_b->script_man.get(), copy);

    // A forged answer naming a clan outside the catalogue changes nothing.
    owner.net_view->rpc_to(b.local_actor(), "SendParamsNet", {std::string("Mallory"), false, 99, 0, 0});
    pump(10);
    EXPECT_EQ(copy->player_name, "Aldric");
    EXPECT_EQ(copy->clan, 1);
    // Nor does a well-formed one from a client that does not own the soldier.
    sc_man* third = CopyOf(c, owner);
    ASSERT_NE(third, nullptr);
    third->net_view->rpc_to(b.local_actor(), "SendParamsNet", {std::string("Mallory"), false, 0, 0, 0});
    pump(10);
    EXPECT_EQ(copy->player_name, "Aldric");
    EXPECT_EQ(copy->clan, 1);
    ASSERT_TRUE(pump_until([&] { return third->set_params; })) << "the third client got its own answer";
    EXPECT_EQ(third->player_name, "Aldric");
    // Only the owner links a soldier to a seat, and only to one that exists.
    const int other_seat = a.instantiate("Seat", {0, 0, 0})->get_component<engine::NetView>()->id();
    ASSERT_TRUE(pump_until([&] { return b.find_view(other_seat) && c.find_view(other_seat); }));
    third->net_view->rpc_to(b.local_actor(), "SetPlayerInfoNet", {other_seat});
    owner.net_view->rpc_to(b.local_actor(), "SetPlayerInfoNet", {424242});
    pump(10);
    EXPECT_EQ(copy->player_info.get(), seat_b);
    owner.net_view->rpc_to(b.local_actor(), "SetPlayerInfoNet", {other_seat});
    ASSERT_TRUE(pump_until([&] { return copy->player_info.get() != seat_b; }));
    EXPECT_EQ(copy->player_info->get_component<engine::NetView>()->id(), other_seat);
}

TEST(SoldierStreamsOffline, OfflineTheStreamComponentsRemoveThemselvesAndTheView) {
    testing_support::World w;
    w->register_template("Soldier", [](GameObject& o) {
        o.add_component<engine::NetView>();
        o.add_component<sc_man>().is_mine = false;
        o.add_component<sc_man_network>();
    });
    w->register_template("Horse", [](GameObject& o) {
        o.add_component<engine::NetView>();
        o.add_component<sc_horse>();
        o.add_component<sc_horse_network>();
    });
    sc_man& m = *w->instantiate("Soldier", Vec3(0), engine::kIdentity)->get_component<sc_man>();
    sc_horse& h = *w->instantiate("Horse", Vec3(0), engine::kIdentity)->get_component<sc_horse>();
    w.step(1);
    EXPECT_TRUE(m.is_mine);
    EXPECT_EQ(m.get_component<engine::NetView>(), nullptr);
    EXPECT_EQ(m.get_component<sc_man_network>(), nullptr);
    EXPECT_FALSE(m.net_view);
    EXPECT_EQ(h.get_component<engine::NetView>(), nullptr);
    EXPECT_EQ(h.get_component<sc_horse_network>(), nullptr);
    h.Damage(10, 1, nullptr);  // offline: counted here, nothing sent
    EXPECT_LT(h.health, 500);
}

}  // namespace
