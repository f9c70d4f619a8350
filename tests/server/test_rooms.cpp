// Room server and client together over the loopback: versions, lobby, joins,
// properties, objects, calls, streams, ownership and the server's safe forms.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "server/room_fixture.h"

namespace room_testing {
namespace {

// Plays short sessions of client worlds against one room server in a single thread and checks what
// the clients see of each other. A test brings players in through connected(), host() and guest(),
// makes a change on one client, pumps frames until it shows on another, then checks the details.
// Nothing crosses between clients unless frames are pumped, so a check made without a pump tests
// what happens locally and at once. Raw wire clients stand in where a message is needed that
// breaks the rules or comes from outside a room. The room helper names "p" as its password key, so
// it belongs with the property helper that fills "p".
RoomOptions password_room(int max_players = 8) {
    RoomOptions o;
    o.max_players = max_players;
    o.listed = {"t", "v", "p"};
    o.password_key = "p";
    return o;
}

// Fills the three keys that password_room() lists plus one it does not, so a single room shows
// listed, private and unlisted properties side by side.
NetProperties battle_properties(const std::string& password) {
    NetProperties p;
    p.set("t", 0);
    p.set("v", 1.0f);
    p.set("p", password);
    p.set("x", 9);  // not listed
    return p;
}

TEST_F(RoomsTest, AnotherGameVersionIsRefusedWithAReason) {
    NetClient& old = add("Old");
    // connect() only starts the attempt and returns true even for a version the server will
    // refuse. The refusal takes frames to arrive, so connecting() must hold here, before the first
    // pump.
    ASSERT_TRUE(old.connect("0.9"));
    EXPECT_TRUE(old.connecting());
    EXPECT_TRUE(pump_until([&] { return old.state() == NetState::Disconnected; }));
    EXPECT_EQ(old.last_refusal(), wire::Refusal::Version);
    // The text for the player names the version that was turned away, not just the reason code.
    EXPECT_NE(old.last_refusal_text().find("0.9"), std::string::npos);

    NetClient& current = connected("New");
    EXPECT_EQ(current.state_name(), "Connected");
    EXPECT_FALSE(current.connect("1.0"));  // no second attempt while connected
}

TEST_F(RoomsTest, LobbyListsListedPropertiesAndNeverThePassword) {
    // The watcher connects before the room exists, so the row has to reach it as an update and not
    // as part of its greeting.
    NetClient& lobby = connected("Lobby");
    NetClient& a = host("Ann", "Castle", password_room(4), battle_properties("secret"));
    ASSERT_TRUE(pump_until([&] { return lobby.room_list().size() == 1; }));

    // This reference is used only until the next pump, because a newer list may replace the rows.
    // The wait at the end therefore calls room_list() afresh in every frame.
    const NetRoomInfo& r = lobby.room_list()[0];
    EXPECT_EQ(r.name, "Castle");
    EXPECT_EQ(r.player_count, 1);
    EXPECT_EQ(r.max_players, 4);
    EXPECT_TRUE(r.has_password);
    EXPECT_EQ(r.properties.size(), 2u);  // t and v; p is private, x unlisted
    EXPECT_EQ(std::get<float>(*r.properties.find("v")), 1.0f);
    EXPECT_EQ(r.properties.find("p"), nullptr);
    EXPECT_EQ(a.room_property("p"), nullptr);  // not even back to its creator
    EXPECT_EQ(a.room_property_as<int>("x", -1), 9);

    // A listed change and a new player reach the lobby.
    a.set_room_property("t", 5);
    NetClient& b = guest("Bob", "Castle", "secret");
    EXPECT_EQ(b.room_property("p"), nullptr);
    // The new value of "t" and the second player may arrive in different lists, so one predicate
    // waits for both together. The size is tested first, which keeps rows[0] valid.
    EXPECT_TRUE(pump_until([&] {
        const auto& rows = lobby.room_list();
        return rows.size() == 1 && rows[0].player_count == 2 &&
               std::get<int>(*rows[0].properties.find("t")) == 5;
    }));
}

// Sets up rooms that refuse for different reasons, then sends a new client at them for each row of
// the table.
TEST_F(RoomsTest, JoinsAreRefusedByTheServerWithAReason) {
    host("Ann", "Locked", password_room(), battle_properties("secret"));
    // The creator counts as a player: with a limit of 1, Cid alone fills the room.
    host("Cid", "Small", password_room(1), battle_properties(""));
    RoomOptions closed = password_room();
    closed.open = false;
    host("Dan", "Closed", closed, battle_properties(""));

    struct Case {
        const char* room;
        const char* password;
        wire::Refusal want;
    };
    // "Locked" appears with wrong passwords and, in the last row, with the right one, which shows
    // that the password alone made the difference.
    const Case cases[] = {
        {"Locked", "guess", wire::Refusal::WrongPassword},
        {"Locked", "", wire::Refusal::WrongPassword},
        {"Small", "", wire::Refusal::RoomFull},
        {"Closed", "", wire::Refusal::RoomClosed},
        {"Nowhere", "", wire::Refusal::NoSuchRoom},
        {"Locked", "secret", wire::Refusal::None},
    };
    for (const auto& c : cases) {
        NetClient& joiner = connected(std::string("J-") + c.room);
        // Changes only if a JoinFailed event comes. The last row expects None, so it passes when
        // the join goes through without such an event.
        wire::Refusal reason = wire::Refusal::None;
        joiner.listen([&](const NetEvent& e) {
            if (e.kind == NetEventKind::JoinFailed) {
                reason = e.reason;
            }
        });
        ASSERT_TRUE(joiner.join_room(c.room, c.password));
        // Waits for the end of Joining, not for in_room(), since a refused joiner never gets into
        // a room.
        EXPECT_TRUE(pump_until([&] { return joiner.state() != NetState::Joining; }));
        EXPECT_EQ(reason, c.want) << c.room << " / " << c.password;
        EXPECT_EQ(joiner.in_room(), c.want == wire::Refusal::None) << c.room;
    }

    // The name is taken by Ann's room. The refused creation leaves the client connected, with the
    // reason kept in last_refusal().
    NetClient& again = connected("Eve");
    again.create_room("Locked", RoomOptions{}, {});
    EXPECT_TRUE(pump_until([&] { return again.state() == NetState::Connected; }));
    EXPECT_EQ(again.last_refusal(), wire::Refusal::RoomExists);
}

TEST_F(RoomsTest, PropertiesReachEveryMember) {
    NetClient& a = host("Ann", "Room");
    NetClient& b = guest("Bob", "Room");
    b.set_local_player_property("pw", std::string("typed"));
    // Bob did not create the room and is not its master, yet his change to a room property counts.
    b.set_room_property("b", 3);
    ASSERT_TRUE(pump_until([&] { return a.room_property_as<int>("b", 0) == 3; }));
    // "pw" was set before "b", so once "b" has reached Ann, "pw" must be there too and needs no
    // wait of its own.
    const Value* pw = a.player_property(b.local_actor(), "pw");
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(std::get<std::string>(*pw), "typed");

    // Setting an empty Value removes the key: the lookup then gives nullptr, not a pointer to an
    // empty value.
    b.set_local_player_property("pw", Value());  // cleared
    ASSERT_TRUE(pump_until([&] { return a.player_property(b.local_actor(), "pw") == nullptr; }));
    ASSERT_EQ(a.players().size(), 2u);
    EXPECT_EQ(a.player(b.local_actor())->nickname, "Bob");
    EXPECT_TRUE(a.local_player()->is_local);
}

TEST_F(RoomsTest, CallsReachTheirTargetsStampedWithTheSenderInOrder) {
    NetClient& a = host("Ann", "Room");   // actor 1, master
    NetClient& b = guest("Bob", "Room");  // actor 2
    NetClient& c = guest("Cid", "Room");  // actor 3
    // The object exists on Bob's side at once and its view already has an id; the other clients
    // get their copies over the next frames.
    GameObject* mine = b.instantiate("Seat", Vec3(1, 2, 3));
    ASSERT_NE(mine, nullptr);
    int id = mine->get_component<NetView>()->id();
    // A view id carries its maker's actor number: it is the actor times kViewIdBlock plus a small
    // number, so dividing gives the actor back.
    EXPECT_EQ(id / wire::kViewIdBlock, b.local_actor());
    // Both copies must exist before the calls below, which go through the views of Ann and Cid.
    ASSERT_TRUE(pump_until([&] { return seat_of(a, id) && seat_of(c, id); }));
    EXPECT_EQ(seat_of(c, id)->transform().position(), Vec3(1, 2, 3));
    NetView* at_a = a.find_view(id);
    NetView* at_c = c.find_view(id);
    EXPECT_FALSE(at_a->is_mine());
    EXPECT_EQ(at_a->owner(), b.local_actor());

    // To all: on the sender at once, before any traffic.
    at_a->rpc("Ping", NetTarget::All, {1});
    at_a->rpc("Ping", NetTarget::All, {2});
    at_a->rpc("Ping", NetTarget::All, {3});
    // No frame has run since the three calls, so these entries can only come from running them
    // locally on the sender.
    EXPECT_EQ(seat_of(a, id)->pings.size(), 3u);
    // Four more targets, each with its own value, so the lists below show exactly who received
    // what. Others leaves out Bob, who sends it; Master is Ann; Owner is Bob.
    mine->get_component<NetView>()->rpc("Ping", NetTarget::Others, {10});
    at_c->rpc("Ping", NetTarget::Master, {20});
    at_a->rpc_to(c.local_actor(), "Ping", {30});
    at_c->rpc("Ping", NetTarget::Owner, {40});
    pump(6);

    using Calls = std::vector<std::pair<int, int>>;
    // Pairs are value and sender: {10, 2} is Bob's call to Others and {20, 3} is Cid's to the
    // master. In Cid's list 10 stands before 30, so calls of two different senders also arrive in
    // the order they were made.
    EXPECT_EQ(seat_of(a, id)->pings, (Calls{{1, 1}, {2, 1}, {3, 1}, {10, 2}, {20, 3}}));
    EXPECT_EQ(seat_of(b, id)->pings, (Calls{{1, 1}, {2, 1}, {3, 1}, {40, 3}}));
    EXPECT_EQ(seat_of(c, id)->pings, (Calls{{1, 1}, {2, 1}, {3, 1}, {10, 2}, {30, 1}}));
    EXPECT_EQ(a.sender(), 0);  // only during a delivery
}

// Tries to speak with the master's actor number in two ways; the value of each call (66 or 7)
// tells which one got through.
TEST_F(RoomsTest, AClientCannotForgeTheSenderOfACall) {
    NetClient& a = host("Ann", "Room");
    GameObject* seat = a.instantiate("Seat", Vec3(0));
    int id = seat->get_component<NetView>()->id();
    RawClient& mallory = raw("Room");
    auto* joined = mallory.last<wire::Joined>();
    ASSERT_NE(joined, nullptr);
    ASSERT_NE(joined->actor, a.local_actor());

    // A server message posing as the master's call is not a client message at all.
    mallory.send_bytes(
        wire::encode(wire::ServerMessage(wire::CallDelivered{a.local_actor(), id, "Ping", {Value(66)}})));
    // The one call form there is names no sender; the server puts the connection's.
    mallory.send(wire::Call{id, wire::Target::Others, 0, "Ping", {Value(7)}});
    pump(4);
    using Calls = std::vector<std::pair<int, int>>;
    EXPECT_EQ(seat->get_component<Seat>()->pings, (Calls{{7, joined->actor}}));
    // Exactly one: the posed server message was counted as malformed, while the proper call was
    // not.
    EXPECT_EQ(server().stats().malformed, 1u);
}

TEST_F(RoomsTest, OnlyTheOwnerStreamsAndTransfers) {
    NetClient& a = host("Ann", "Room");
    NetClient& b = guest("Bob", "Room");
    NetClient& c = guest("Cid", "Room");
    GameObject* horse = a.instantiate_room_object("Seat", Vec3(0));  // the master drives it
    int id = horse->get_component<NetView>()->id();
    ASSERT_TRUE(pump_until([&] { return seat_of(b, id) && seat_of(c, id); }));
    EXPECT_TRUE(a.find_view(id)->is_mine());
    // Owner 0 means that the room owns the object. owner_target() turns that into the actor who
    // drives it, here the master.
    EXPECT_EQ(b.find_view(id)->owner(), 0);
    EXPECT_EQ(b.find_view(id)->owner_target(), a.local_actor());

    // Only the local field is written; on_stream() carries it to the other copies during the next
    // frames.
    seat_of(a, id)->score = 5;
    ASSERT_TRUE(pump_until([&] { return seat_of(b, id)->score == 5 && seat_of(c, id)->score == 5; }));

    // A forged stream and a forged transfer from a non-owner go nowhere.
    RawClient& mallory = raw("Room");
    // Written in the order Seat::on_stream() reads, score and then spot, so a receiver could take
    // it as a valid state. Only the ownership rule stands in its way.
    StateStream forged;
    forged.send_next(99);
    forged.send_next(Vec3(9));
    auto dropped_before = server().stats().dropped;
    mallory.send(wire::Streams{{{id, forged.bytes()}}}, Delivery::Unreliable);
    mallory.send(wire::Transfer{id, mallory.last<wire::Joined>()->actor});
    pump(4);
    EXPECT_EQ(seat_of(b, id)->score, 5);
    EXPECT_EQ(b.find_view(id)->owner(), 0);
    // One for the stream and one for the transfer. The count is taken before both are sent, so
    // earlier drops do not matter.
    EXPECT_EQ(server().stats().dropped, dropped_before + 2);
    // A refused transfer is answered with the true owner, so a client that had already changed its
    // own copy can put it right.
    const auto* correction = mallory.last<wire::OwnerChanged>();
    ASSERT_NE(correction, nullptr);
    EXPECT_EQ(correction->owner, 0);
    EXPECT_FALSE(b.find_view(id)->transfer_ownership(b.local_actor()));  // not Bob's to give

    // The master hands it to Bob: Bob writes, Ann's writes no longer count.
    ASSERT_TRUE(a.find_view(id)->transfer_ownership(b.local_actor()));
    // The change reaches each client separately, so the wait covers the new owner and a bystander.
    ASSERT_TRUE(pump_until(
        [&] { return b.find_view(id)->is_mine() && c.find_view(id)->owner() == b.local_actor(); }));
    EXPECT_FALSE(a.find_view(id)->is_mine());
    // Both copies are written with different values. If Ann still streamed, 1 could spread;
    // instead Bob's 7 has to overwrite it even on her own copy.
    seat_of(b, id)->score = 7;
    seat_of(a, id)->score = 1;  // Ann's copy now only reads
    ASSERT_TRUE(pump_until([&] { return seat_of(c, id)->score == 7 && seat_of(a, id)->score == 7; }));
}

TEST_F(RoomsTest, MasterLeavingHandsOverAndTakesItsObjects) {
    NetClient& a = host("Ann", "Room");
    NetClient& b = guest("Bob", "Room");
    NetClient& c = guest("Cid", "Room");
    // Two objects made by the same player: the seat belongs to Ann and the bot to the room. Her
    // leaving must remove the first and keep the second.
    int seat = a.instantiate("Seat", Vec3(0))->get_component<NetView>()->id();
    int bot = a.instantiate_room_object("Seat", Vec3(0))->get_component<NetView>()->id();
    ASSERT_TRUE(pump_until([&] { return seat_of(c, seat) && seat_of(c, bot); }));

    // Both listeners append to one list, so it records the order across clients as well as within
    // each.
    std::vector<std::string> lines;
    for (NetClient* n : {&b, &c}) {
        // n is captured by value because the loop variable moves on to the next client.
        n->listen([&lines, n](const NetEvent& e) {
            if (e.kind == NetEventKind::PlayerLeft) {
                lines.push_back(std::to_string(n->local_actor()) + " left " + e.player.nickname);
            } else if (e.kind == NetEventKind::MasterSwitched) {
                lines.push_back(std::to_string(n->local_actor()) + " master " +
                                std::to_string(e.player.actor));
            }
        });
    }
    // Read while Ann is still in the room; the check on Cid's side needs the number she had there.
    int ann = a.local_actor();
    a.leave_room();
    EXPECT_FALSE(a.in_room());
    ASSERT_TRUE(pump_until([&] { return b.is_master(); }));
    // The wait above ends as soon as Bob is master; these frames let Cid hear the same news.
    pump(2);
    // Each client hears of the leaving before it hears of the new master. Bob's pair comes first
    // because pump() steps his world before Cid's.
    EXPECT_EQ(lines, (std::vector<std::string>{"2 left Ann", "2 master 2", "3 left Ann", "3 master 2"}));
    EXPECT_EQ(c.player(ann), nullptr);
    EXPECT_EQ(c.master_actor(), b.local_actor());
    EXPECT_EQ(seat_of(b, seat), nullptr);  // Ann's own seat is gone everywhere
    EXPECT_EQ(seat_of(c, seat), nullptr);
    ASSERT_NE(seat_of(c, bot), nullptr);  // the room's bot stays, now Bob's to drive
    EXPECT_TRUE(b.find_view(bot)->is_mine());
    EXPECT_EQ(a.find_view(seat), nullptr);  // the leaver's copies went with the room
}

TEST_F(RoomsTest, NetworkDestroyAndLateJoinersSeeTheCurrentObjects) {
    NetClient& a = host("Ann", "Room");
    NetClient& b = guest("Bob", "Room");
    int keep = a.instantiate_room_object("Seat", Vec3(0))->get_component<NetView>()->id();
    GameObject* gone = a.instantiate_room_object("Seat", Vec3(0));
    int gone_id = gone->get_component<NetView>()->id();
    GameObject* bobs = b.instantiate("Seat", Vec3(0));
    int bobs_id = bobs->get_component<NetView>()->id();
    ASSERT_TRUE(pump_until([&] { return seat_of(b, gone_id) && seat_of(a, bobs_id); }));

    EXPECT_FALSE(b.destroy(&b.find_view(gone_id)->object()));  // only the master destroys room objects
    EXPECT_TRUE(a.destroy(gone));
    // The surviving object changes owner before Cid arrives, so its state differs from the one it
    // was created with.
    ASSERT_TRUE(a.find_view(keep)->transfer_ownership(b.local_actor()));
    ASSERT_TRUE(pump_until([&] { return !seat_of(b, gone_id); }));

    // Cid was not there for the creations, the destroy or the transfer, so what he sees can only
    // come from what the server keeps of the room.
    NetClient& c = guest("Cid", "Room");
    ASSERT_TRUE(pump_until([&] { return seat_of(c, keep) && seat_of(c, bobs_id); }));
    EXPECT_EQ(seat_of(c, gone_id), nullptr);
    EXPECT_EQ(c.find_view(keep)->owner(), b.local_actor());
    EXPECT_EQ(c.find_view(bobs_id)->owner(), b.local_actor());
}

// A newcomer who changes scene after the join, as the menu does: what the room sends
// waits for the new scene and then comes in the order it was sent.
TEST_F(RoomsTest, ANewcomerHoldingForItsSceneGetsTheRoomThereInOrder) {
    using Calls = std::vector<std::pair<int, int>>;
    NetClient& a = host("Ann", "Room");
    int keep = a.instantiate_room_object("Seat", Vec3(1, 0, 2))->get_component<NetView>()->id();
    GameObject* gone = a.instantiate("Seat", Vec3(0));
    int gone_id = gone->get_component<NetView>()->id();
    seat_of(a, keep)->score = 4;
    pump(2);

    NetClient& c = connected("Cid");
    // connected() has just added Cid's world at the back, so this is his engine.
    Engine& ce = **worlds.back();
    ce.register_scene("Field", [](Engine& e) { e.create_object("Ground"); });
    // Set before the join, so that even the first objects the room sends are already held back.
    c.hold_room_until_next_scene();
    ASSERT_TRUE(c.join_room("Room"));
    ASSERT_TRUE(pump_until([&] { return c.in_room(); }));
    a.find_view(keep)->rpc("Ping", NetTarget::All, {1});
    EXPECT_TRUE(a.destroy(gone));
    // Made and called during the hold. On release the creation has to run before the call, or the
    // call would find no view.
    int later = a.instantiate("Seat", Vec3(5, 0, 0))->get_component<NetView>()->id();
    a.find_view(later)->rpc("Ping", NetTarget::Others, {2});
    seat_of(a, keep)->score = 6;
    pump(6);
    EXPECT_TRUE(c.holding_room());
    EXPECT_EQ(c.find_view(keep), nullptr) << "nothing made in the scene that goes";
    EXPECT_EQ(c.find_view(later), nullptr);
    EXPECT_EQ(c.players().size(), 2u) << "the room itself is there";

    ASSERT_TRUE(ce.load_scene("Field"));  // outside a frame: at once
    EXPECT_EQ(c.find_view(keep), nullptr) << "not before the scene's first frame";
    pump(1);
    EXPECT_FALSE(c.holding_room());
    ASSERT_NE(seat_of(c, keep), nullptr);
    EXPECT_EQ(seat_of(c, keep)->transform().position(), Vec3(1, 0, 2));
    // The held call runs once, and still carries Ann as its sender although it was delivered late.
    EXPECT_EQ(seat_of(c, keep)->pings, (Calls{{1, a.local_actor()}}));
    EXPECT_EQ(seat_of(c, gone_id), nullptr) << "made and destroyed while it waited";
    ASSERT_NE(seat_of(c, later), nullptr);
    EXPECT_EQ(seat_of(c, later)->pings, (Calls{{2, a.local_actor()}}));
    EXPECT_TRUE(ce.find("Ground"));
    // The score travels by stream and not with the held calls, so it may need a few more frames.
    ASSERT_TRUE(pump_until([&] { return seat_of(c, keep) && seat_of(c, keep)->score == 6; }));
}

TEST_F(RoomsTest, AHoldEndsWithARefusedJoinAndLetsGoWhenNoSceneComes) {
    NetClient& a = host("Ann", "Room");
    int id = a.instantiate("Seat", Vec3(0))->get_component<NetView>()->id();

    NetClient& b = connected("Bob");
    b.hold_room_until_next_scene();
    ASSERT_TRUE(b.join_room("Nowhere"));
    ASSERT_TRUE(pump_until([&] { return b.state() == NetState::Connected; }));
    EXPECT_FALSE(b.holding_room()) << "the hold went with the refused join";
    ASSERT_TRUE(b.join_room("Room"));
    // Three frames are far too few for a hold to time out, so the seat appears in time only if the
    // earlier hold is really gone.
    ASSERT_TRUE(pump_until([&] { return seat_of(b, id) != nullptr; }, 3)) << "the next room at once";

    NetClient& c = connected("Cid");
    c.hold_room_until_next_scene();
    ASSERT_TRUE(c.join_room("Room"));
    ASSERT_TRUE(pump_until([&] { return c.in_room(); }));
    // 25 * 60 frames of 1/60 s make 25 s, still inside the 30 s hold.
    pump(25 * 60);
    EXPECT_EQ(c.find_view(id), nullptr);
    // Cleared so that the line found below must come from the release.
    clear_log();
    // Up to 10 s more, which takes the clock to about 35 s and past the limit.
    ASSERT_TRUE(pump_until([&] { return seat_of(c, id) != nullptr; }, 10 * 60)) << "let go after 30 s";
    EXPECT_TRUE(log_contains("no scene came within 30 s"));
    EXPECT_FALSE(c.holding_room());
}

TEST_F(RoomsTest, MalformedMessagesAreCountedAndTheirSenderCutOff) {
    NetClient& a = host("Ann", "Room");
    RawClient& mallory = raw("Room");
    const std::vector<std::uint8_t> junk = {0xEE, 1, 2, 3};
    for (int i = 0; i < 9; ++i) {
        mallory.send_bytes(junk);
    }
    pump(2);
    EXPECT_FALSE(mallory.disconnected);  // the odd bad packet is dropped and counted
    EXPECT_EQ(server().stats().malformed, 9u);
    EXPECT_EQ(a.players().size(), 2u);

    // The tenth bad message is the one that goes over the limit; nine were put up with.
    mallory.send_bytes(junk);
    ASSERT_TRUE(pump_until([&] { return mallory.disconnected; }));
    // The reason is sent ahead of the disconnection, so it is already in the inbox.
    const auto* why = mallory.last<wire::Refused>();
    ASSERT_NE(why, nullptr);
    EXPECT_EQ(why->reason, wire::Refusal::Malformed);
    EXPECT_EQ(server().stats().kicked_malformed, 1u);
    ASSERT_TRUE(pump_until([&] { return a.players().size() == 1; }));
}

TEST_F(RoomsTest, RequestsOutsideARoomAndFloodsAreDropped) {
    NetClient& a = host("Ann", "Room");
    GameObject* seat = a.instantiate("Seat", Vec3(0));
    int id = seat->get_component<NetView>()->id();
    RawClient& lobby = raw();  // greeted, in no room
    // The id names a seat that exists, so the call is dropped because its sender is in no room,
    // not because its target is unknown.
    lobby.send(wire::Call{id, wire::Target::Others, 0, "Ping", {Value(1)}});
    lobby.send(wire::SetRoomProperties{[] {
        NetProperties p;
        p.set("b", 1);
        return p;
    }()});
    pump(3);
    EXPECT_TRUE(seat->get_component<Seat>()->pings.empty());
    EXPECT_EQ(a.room_property("b"), nullptr);
    EXPECT_EQ(server().stats().dropped, 2u);

    RawClient& flood = raw("Room");
    // No frame runs inside the loop, so all the calls wait for the server at once.
    for (int i = 0; i < 1000; ++i) {
        flood.send(wire::Call{id, wire::Target::Master, 0, "Ping", {Value(i)}});
    }
    pump(3);
    EXPECT_GT(server().stats().rate_limited, 0u);
    EXPECT_LT(seat->get_component<Seat>()->pings.size(), 1000u);
    // Calls over the limit are thrown away one by one; a flood of this size does not cost the
    // sender its connection.
    EXPECT_FALSE(flood.disconnected);
}

}  // namespace
}  // namespace room_testing
