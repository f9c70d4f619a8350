// The room server against abusive clients over the loopback, on the engines'
// clock: every limit holds, logs little, and honest players go on meanwhile.
#include <gtest/gtest.h>

#include <set>

#include "engine/log.h"
#include "server/room_fixture.h"

namespace room_testing {
namespace {

// Sends floods, guesses, oversized calls and forged requests at the room server and checks that
// its limits stop them while ordinary clients keep playing. Raw clients join under chosen
// addresses, because some limits count per connection and others per address. Time moves only with
// pumped frames, 60 to the second, so waits and refills come out the same in every run. The log is
// shared state: a test that counts lines clears it first, and counts a line once however often the
// text occurs in it. Tests that change limits restart the server before anyone connects.
int log_count(std::string_view part) {
    int n = 0;
    for (const auto& line : engine::log_lines()) {
        n += line.find(part) != std::string::npos ? 1 : 0;
    }
    return n;
}

// Takes a Value and not a string, so a test can also pass a number as the password.
NetProperties with_password(Value password) {
    NetProperties p;
    p.set("p", std::move(password));
    return p;
}

// Names "p" as the password key, the same key that with_password() fills. The two are meant to be
// used together.
RoomOptions locked(int max_players = 8) {
    RoomOptions o;
    o.max_players = max_players;
    o.password_key = "p";
    return o;
}

// Builds the wire message itself, so a creation can reach the server without passing the checks
// that NetClient makes first.
wire::CreateRoom create_message(std::string name, NetProperties properties = {}, std::string password_key = {}) {
    wire::CreateRoom m;
    m.name = std::move(name);
    m.max_players = 8;
    m.properties = std::move(properties);
    m.password_key = std::move(password_key);
    return m;
}

TEST_F(RoomsTest, JoinLeaveAndCreateFloodsAreLimitedWhileCallsFlow) {
    engine::clear_log();
    NetClient& a = host("Ann", "Room");
    NetClient& b = guest("Bob", "Room");
    int id = a.instantiate("Seat", Vec3(0))->get_component<NetView>()->id();
    ASSERT_TRUE(pump_until([&] { return seat_of(b, id); }));
    // The listener is added after Bob has joined, so it counts only the joins of the flood.
    int joined_seen = 0;
    a.listen([&](const NetEvent& e) { joined_seen += e.kind == NetEventKind::PlayerJoined ? 1 : 0; });

    // The two flooders have different addresses, so neither uses up a budget that the other is
    // measured by.
    RawClient& cycler = raw({}, "10.0.0.7", "Cycler");
    RawClient& creator = raw({}, "10.0.0.8", "Creator");
    // Four thousand messages are queued before the server runs again, so it meets them all in one
    // step, with no time for its buckets to refill.
    for (int i = 0; i < 1000; ++i) {
        cycler.send(wire::JoinRoom{"Room", {}, {}});
        cycler.send(wire::LeaveRoom{});
        creator.send(create_message("spam-" + std::to_string(i)));
        creator.send(wire::LeaveRoom{});
    }
    b.find_view(id)->rpc("Ping", NetTarget::Owner, {1});
    pump(4);

    // A default config, used only to read the limits; the fixture's server was also built without
    // changes to them.
    rooms::ServerConfig limits;
    EXPECT_LE(cycler.count<wire::Joined>(), limits.membership_burst);
    EXPECT_LE(joined_seen, limits.membership_burst);
    EXPECT_LE(creator.count<wire::Joined>(), limits.create_burst);
    // The 1 is Ann's room; on top of it there can be no more rooms than the creation burst allows.
    EXPECT_LE(server().room_count(), 1 + static_cast<int>(limits.create_burst));
    EXPECT_GT(cycler.count<wire::JoinRefused>(), 300);  // every join taken is answered: TooFast
    EXPECT_EQ(cycler.last<wire::JoinRefused>()->reason, wire::Refusal::TooFast);
    EXPECT_EQ(seat_of(a, id)->pings.size(), 1u);  // the honest call went through meanwhile
    // One line stands for the whole run of refusals; a line for each would let a client fill the
    // log.
    EXPECT_EQ(log_count("over the join limit"), 1);
    EXPECT_EQ(log_count("over the room creation limit"), 1);
    // One line for each of the two flooders.
    EXPECT_EQ(log_count("over the message rate limit"), 2);  // the rest of the flood went unread
    EXPECT_LT(log_count("Cycler"), 20);

    // The bucket refills: a moment later one more join is taken.
    pump(60);
    // Counted after the pause, so the check below sees just the one new join.
    int joins = cycler.count<wire::Joined>();
    cycler.send(wire::JoinRoom{"Room", {}, {}});
    pump(2);
    EXPECT_EQ(cycler.count<wire::Joined>(), joins + 1);

    // Far past the message rate, the sender is cut off.
    for (int i = 0; i < 5000 && !cycler.disconnected; ++i) {
        cycler.send(wire::LeaveRoom{});
    }
    pump(2);
    EXPECT_TRUE(cycler.disconnected);
    ASSERT_NE(cycler.last<wire::Refused>(), nullptr);
    EXPECT_EQ(cycler.last<wire::Refused>()->reason, wire::Refusal::TooFast);
    EXPECT_EQ(server().stats().kicked_flood, 1u);
    // raw() pumps two frames before it returns, so the answer to this connection is already known
    // in the next line.
    RawClient& again = raw({}, "10.0.0.7", "Cycler");  // its address waits a while
    EXPECT_TRUE(again.disconnected);
    EXPECT_EQ(again.last<wire::Welcome>(), nullptr);
    EXPECT_EQ(seat_of(a, id)->pings.size(), 1u);
    b.find_view(id)->rpc("Ping", NetTarget::Owner, {2});
    EXPECT_TRUE(pump_until([&] { return seat_of(a, id)->pings.size() == 2; }));
}

TEST_F(RoomsTest, WrongPasswordsWaitLongerEachTimeAndTheRightOneWorksAfter) {
    engine::clear_log();
    host("Ann", "Keep", locked(), with_password(std::string("secret")));
    RawClient& guesser = raw({}, "10.0.0.9", "Guesser");
    // Sends one join and returns the server's answer to it. One frame is enough because pump()
    // runs the server first and polls the raw clients after it. The index taken beforehand picks
    // the first message that came after the request; NotConnected stands for any message that is
    // neither a refusal nor a join.
    auto answer = [&](const std::string& password) {
        std::size_t before = guesser.got.size();
        guesser.send(wire::JoinRoom{"Keep", password, {}});
        pump(1);
        EXPECT_GT(guesser.got.size(), before);
        if (auto* r = std::get_if<wire::JoinRefused>(&guesser.got[before])) {
            return r->reason;
        }
        return std::holds_alternative<wire::Joined>(guesser.got[before]) ? wire::Refusal::None
                                                                          : wire::Refusal::NotConnected;
    };
    rooms::ServerConfig limits;
    // These tries are answered at once, and the last of them starts the first wait.
    for (int i = 0; i < limits.password_free_tries; ++i) {
        EXPECT_EQ(answer("guess" + std::to_string(i)), wire::Refusal::WrongPassword) << i;
    }
    EXPECT_EQ(answer("secret"), wire::Refusal::TooFast);  // a second's wait: even the right one waits

    // Another address is not held up.
    RawClient& friendly = raw({}, "10.0.0.2", "Friend");
    friendly.send(wire::JoinRoom{"Keep", "secret", {}});
    pump(1);
    EXPECT_NE(friendly.last<wire::Joined>(), nullptr);

    pump(70);  // past the wait
    EXPECT_EQ(answer("guess-again"), wire::Refusal::WrongPassword);  // the wait doubles: two seconds
    // 70 frames are about 1.2 s, enough for the first wait but not for the doubled one.
    pump(70);
    EXPECT_EQ(answer("secret"), wire::Refusal::TooFast);
    // With these 60 frames the pause comes to about 2.2 s. The try made in between did not start
    // the wait again.
    pump(60);
    EXPECT_EQ(answer("secret"), wire::Refusal::None);

    // Both the wrong guesses and the true password must stay out of the log.
    for (const auto& line : engine::log_lines()) {
        EXPECT_EQ(line.find("guess"), std::string::npos) << line;  // never what was typed
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
    EXPECT_EQ(log_count("wrong password (1 wrong from its address)"), 1);
    // The three free guesses plus "guess-again". Tries answered with TooFast are not checked
    // against the password and do not count.
    EXPECT_EQ(server().stats().wrong_passwords, 4u);
}

TEST_F(RoomsTest, APasswordIsATextOrThereIsNone) {
    NetClient& lobby = connected("Lobby");
    RawClient& m = raw();
    // Sent as a raw message, so it is the server's own check that has to refuse the number.
    m.send(create_message("Numeric", with_password(1234), "p"));
    pump(2);
    ASSERT_NE(m.last<wire::JoinRefused>(), nullptr);
    EXPECT_EQ(m.last<wire::JoinRefused>()->reason, wire::Refusal::BadPassword);
    // A refused creation leaves nothing behind, neither a room on the server nor a row in the
    // lobby.
    EXPECT_EQ(server().room_count(), 0);
    EXPECT_TRUE(lobby.room_list().empty());

    // The client refuses it before asking.
    NetClient& c = connected("Cid");
    EXPECT_FALSE(c.create_room("Numeric", locked(), with_password(7.5f)));
    EXPECT_EQ(c.last_refusal(), wire::Refusal::BadPassword);

    // Nor can the master turn a password into a number later.
    NetClient& a = host("Ann", "Keep", locked(), with_password(std::string("secret")));
    // Ann is the master and may change properties, but this change must not take effect: the room
    // stays locked and "secret" still opens it.
    a.set_room_property("p", 0);
    pump(2);
    ASSERT_TRUE(pump_until([&] { return lobby.room_list().size() == 1; }));
    EXPECT_TRUE(lobby.room_list()[0].has_password);
    NetClient& d = connected("Dan");
    ASSERT_TRUE(d.join_room("Keep", ""));
    ASSERT_TRUE(pump_until([&] { return d.state() != NetState::Joining; }));
    EXPECT_EQ(d.last_refusal(), wire::Refusal::WrongPassword);
    ASSERT_TRUE(d.join_room("Keep", "secret"));
    EXPECT_TRUE(pump_until([&] { return d.in_room(); }));
}

TEST_F(RoomsTest, ASlowReaderLosesItsStreamsThenIsDroppedAtTheCap) {
    // The caps are set low so that a few dozen frames reach them. The limit for streams is far
    // below the total, so streams are dropped long before the connection is.
    rooms::ServerConfig config;
    config.unreliable_queue_bytes = 8 * 1024;
    config.max_queued_bytes = 64 * 1024;
    restart(config);
    engine::clear_log();
    NetClient& a = host("Ann", "Room");
    NetClient& b = guest("Bob", "Room");
    GameObject* seat = a.instantiate("Seat", Vec3(0));
    int id = seat->get_component<NetView>()->id();
    RawClient& slow = raw("Room", "10.0.0.3", "Slow");
    ASSERT_NE(slow.last<wire::Joined>(), nullptr);
    // Copied out at once, since last() points into the inbox, which moves its messages as it
    // grows.
    int slow_actor = slow.last<wire::Joined>()->actor;
    ASSERT_TRUE(pump_until([&] { return seat_of(b, id); }));
    // From here on pump() skips this client's poll, so what the server sends it stays queued.
    slow.reading = false;

    RawClient& talker = raw("Room", "10.0.0.4", "Talker");
    const std::string text(1000, 'x');
    // Five calls of 1000 characters make about 5 KB a frame, so the 64 KB cap is reached after
    // roughly 13 of the 40 frames.
    for (int frame = 0; frame < 40 && !slow.disconnected; ++frame) {
        for (int i = 0; i < 5; ++i) {
            // Aimed at the slow client alone, so no other queue grows with it.
            talker.send(wire::Call{id, wire::Target::Player, slow_actor, "Ping", {Value(text)}});
        }
        // A new value each frame keeps the seat's stream going out beside the calls.
        seat->get_component<Seat>()->score = frame;
        pump(1);
    }
    EXPECT_EQ(server().stats().kicked_slow, 1u);
    EXPECT_GT(server().stats().queue_dropped, 0u);  // its streams went first
    EXPECT_EQ(log_count("it reads too slowly"), 1);
    ASSERT_TRUE(pump_until([&] { return a.players().size() == 3; }));  // Ann, Bob, Talker
    // The remaining members still get streams after the slow one has been dropped.
    seat->get_component<Seat>()->score = 1234;
    EXPECT_TRUE(pump_until([&] { return seat_of(b, id)->score == 1234; }));
}

TEST_F(RoomsTest, ListsAndJoinsPassingAPageArriveWhole) {
    // The page is small so that lists and joins need several. The object and message limits are
    // raised because the test makes a thousand objects in a single step.
    rooms::ServerConfig config;
    config.page_bytes = 4 * 1024;
    config.object_rate = 10000;
    config.object_burst = 10000;
    config.message_burst = 10000;
    restart(config);
    RawClient& lobby = raw();
    NetClient& watcher = connected("Watcher");
    RoomOptions listed;
    listed.max_players = 8;
    listed.listed = {"a", "b", "c", "d"};
    // Four listed values of 900 bytes are more than a row may carry, so one is kept. Twelve such
    // rows still hold about 10.8 KB, well over a 4 KB page.
    for (int i = 0; i < 12; ++i) {
        NetProperties p;
        for (const char* k : {"a", "b", "c", "d"}) {
            p.set(k, std::string(900, static_cast<char>('a' + i)));
        }
        host("Host" + std::to_string(i), "Big" + std::to_string(i), listed, p);
    }
    ASSERT_TRUE(pump_until([&] { return watcher.room_list().size() == 12; }, 60));
    for (const auto& r : watcher.room_list()) {
        EXPECT_EQ(r.properties.size(), 1u) << r.name;  // the row's allowance holds one of four
    }
    // The raw client sees the separate pages, while the watcher above only saw the list once it
    // was complete.
    const auto* list = lobby.last<wire::RoomList>();
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->pages, 1);

    // A late joiner of a room of a thousand objects gets them all, and then the event.
    NetClient& a = net(1);  // Host0, master of Big0
    ASSERT_EQ(a.room_name(), "Big0");
    NetClient& g = guest("Gus", "Big0");
    std::vector<int> ids;
    for (int i = 0; i < 500; ++i) {
        // Each round makes one object of the room and one owned by Gus, so the late joiner has to
        // receive both kinds, 1000 in all.
        for (NetClient* n : {&a, &g}) {
            GameObject* o = n == &a ? a.instantiate_room_object("Seat", Vec3(static_cast<float>(i), 0, 0))
                                    : g.instantiate("Seat", Vec3(0, static_cast<float>(i), 0));
            ASSERT_NE(o, nullptr);
            ids.push_back(o->get_component<NetView>()->id());
        }
    }
    pump(2);
    NetClient& late = connected("Late");
    std::size_t seats_at_event = 0;
    int events = 0;
    // The seats are counted inside the event itself. Counting after the wait would not show
    // whether they were there before JoinedRoom was raised.
    late.listen([&](const NetEvent& e) {
        if (e.kind == NetEventKind::JoinedRoom) {
            ++events;
            for (int id : ids) {
                seats_at_event += seat_of(late, id) ? 1 : 0;
            }
        }
    });
    ASSERT_TRUE(late.join_room("Big0"));
    ASSERT_TRUE(pump_until([&] { return events > 0; }));
    // The join is spread over pages, yet the event comes once.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(seats_at_event, 1000u);
}

TEST_F(RoomsTest, ByteBudgetsCapWhatOneClientCostsTheRoom) {
    NetClient& a = host("Ann", "Room");
    NetClient& b = guest("Bob", "Room");
    GameObject* seat = b.instantiate("Seat", Vec3(0));
    int id = seat->get_component<NetView>()->id();
    ASSERT_TRUE(pump_until([&] { return seat_of(a, id); }));
    RawClient& heavy = raw("Room", "10.0.0.5", "Heavy");
    const Args big(30, Value(std::string(1000, 'y')));  // a 30 KB call, inside the call bucket
    // Taken after the setup, so only the heavy client's calls enter the difference.
    auto forwarded = server().stats().calls_forwarded;
    // 100 calls of 30 KB are about 3 MB, all waiting for the same server step.
    for (int i = 0; i < 100; ++i) {
        heavy.send(wire::Call{id, wire::Target::Others, 0, "Ping", big});
    }
    seat->get_component<Seat>()->score = 77;
    pump(3);
    rooms::ServerConfig limits;
    auto passed = server().stats().calls_forwarded - forwarded;
    // The budget is in bytes: divided by the 30,000 of one call it gives the number of calls that
    // fit, and the 1 leaves room for rounding and refill.
    EXPECT_LE(static_cast<double>(passed), limits.byte_burst / 30000 + 1);
    EXPECT_GT(passed, 0u);
    EXPECT_TRUE(pump_until([&] { return seat_of(a, id)->score == 77; }));  // honest streams flow
}

TEST_F(RoomsTest, ConnectionsOfOneAddressShareOneForwardingBudget) {
    RoomOptions options;
    options.max_players = 16;
    host("Ann", "Room", options);
    std::vector<RawClient*> heavy;
    for (int i = 0; i < 6; ++i) {
        // The pointers stay valid as more clients are added, because the fixture holds each one in
        // its own allocation until the test ends.
        heavy.push_back(&raw("Room", "10.0.0.6", "Heavy"));
    }
    // With this one there are eight in the room, so a call to Others goes to seven.
    RawClient& other = raw("Room", "10.0.0.7", "Other");
    const Args big(30, Value(std::string(1000, 'y')));  // 30 KB to 7 receivers
    auto forwarded = server().stats().calls_forwarded;
    // The connections take turns, so the shared budget is used up by all six together and not by
    // the first alone.
    for (int round = 0; round < 15; ++round) {  // 15 calls: inside each connection's own budgets
        for (RawClient* h : heavy) {
            h->send(wire::Call{0, wire::Target::Others, 0, "Ping", big});
        }
    }
    pump(2);
    rooms::ServerConfig limits;
    auto passed = server().stats().calls_forwarded - forwarded;
    // Forwarding is charged by size times receivers: one call costs 30,000 * 7 = 210,000 bytes of
    // the address's budget.
    EXPECT_LE(static_cast<double>(passed), limits.address_forward_burst / (30000.0 * 7) + 1);
    EXPECT_GT(passed, 0u);
    other.send(wire::Call{0, wire::Target::Others, 0, "Ping", big});  // another address pays its own
    pump(2);
    // The counter goes up by one for a call, not by one for each of its seven receivers.
    EXPECT_EQ(server().stats().calls_forwarded, forwarded + passed + 1);
}

TEST_F(RoomsTest, AnAddressFloodingOverManyConnectionsIsCutOffAndEachRepeatWaitsLonger) {
    rooms::ServerConfig config;
    // After 30 s without a flood the address counts as new, which the last part of the test relies
    // on.
    config.flood_forget = 30;
    config.address_byte_flood_rate = 256 * 1024;  // what it earns back while the test sets up is small
    restart(config);
    engine::clear_log();
    NetClient& a = host("Ann", "Room");
    GameObject* seat = a.instantiate("Seat", Vec3(0));
    int id = seat->get_component<NetView>()->id();
    RawClient& mate = raw("Room", "10.0.0.40", "Mate");  // a household member behind the same NAT
    // Eight connections of the address send 900 KB each, in turns: inside every limit of
    // one connection, twice what the address may send. What the server took before it
    // cut them all off:
    const Args big(30, Value(std::string(1000, 'z')));
    auto flood = [&] {
        std::vector<RawClient*> flooders;
        for (int i = 0; i < 8; ++i) {
            flooders.push_back(&raw({}, "10.0.0.40", "Flooder"));
        }
        // Taken after the eight clients have been greeted, so their greetings are not part of the
        // result.
        auto before = server().stats().messages;
        // Each round sends one call per connection, so they all stay within their own limits while
        // their sum passes the one of the address.
        for (int round = 0; round < 30; ++round) {
            for (RawClient* f : flooders) {
                f->send(wire::Call{1, wire::Target::Others, 0, "Ping", big});
            }
        }
        pump(3);
        for (RawClient* f : flooders) {
            EXPECT_TRUE(f->disconnected);
            EXPECT_TRUE(f->last<wire::Refused>() && f->last<wire::Refused>()->reason == wire::Refusal::TooFast);
        }
        return server().stats().messages - before;
    };
    // The first flood meets a full budget; its count is the measure for the later ones.
    auto first = flood();
    EXPECT_EQ(server().stats().kicked_flood, 8u);
    mate.send(wire::Call{id, wire::Target::Master, 0, "Ping", {Value(5)}});
    EXPECT_TRUE(pump_until([&] { return seat->get_component<Seat>()->pings.size() == 1; }));
    EXPECT_FALSE(mate.disconnected);  // it sends like a player: it stays, and its call arrives
    EXPECT_EQ(log_count("blocked for 10 s after flood 1"), 1);  // one line for the whole flood

    // Blocked, then let in again on probation: a flood that comes back is cut off once it
    // passes what the address earned since, and the block doubles; a long clean spell forgives.
    auto admitted = [&] { return raw({}, "10.0.0.40", "Back").last<wire::Welcome>() != nullptr; };
    // Turns seconds into frames at 60 a second. raw() adds two frames of its own with each new
    // client, which the waits below have room for.
    auto wait = [&](double seconds) { pump(static_cast<int>(seconds * 60)); };
    EXPECT_FALSE(admitted());
    // The block of 10 s began with the flood above, so this goes past its end.
    wait(10);
    EXPECT_TRUE(admitted());  // a household member who comes back stays
    auto repeat = flood();
    // Less than a quarter of the first amount, because the budget has had only about ten seconds
    // to grow back.
    EXPECT_LT(repeat * 4, first) << repeat << " of " << first;
    EXPECT_EQ(log_count("blocked for 20 s after flood 2"), 1);
    // 15 s is inside the doubled block of 20 s, and the 6 s that follow lead past it. Being turned
    // away in between does not make the block longer.
    wait(15);
    EXPECT_FALSE(admitted());
    wait(6);
    EXPECT_TRUE(admitted());
    wait(config.flood_forget + 1);
    // With the flood forgotten, the budget is full again and the block is back at 10 s. The counts
    // can be compared exactly because the clock moves by frames.
    EXPECT_EQ(flood(), first);
    // One line from the very first flood and one from this one.
    EXPECT_EQ(log_count("blocked for 10 s after flood 1"), 2);
    EXPECT_FALSE(mate.disconnected);
}

TEST_F(RoomsTest, ConnectionsAreCappedPerAddressAndSilentOrIdleOnesDropped) {
    rooms::ServerConfig config;
    // Three connections are allowed per address, so the fourth made below is the one to be
    // refused.
    config.max_clients_per_address = 3;
    config.idle_timeout = 5;
    restart(config);
    engine::clear_log();
    std::vector<RawClient*> same;
    for (int i = 0; i < 4; ++i) {
        same.push_back(&raw({}, "10.9.9.9", "Same"));
    }
    pump(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(same[static_cast<std::size_t>(i)]->disconnected) << i;
    }
    EXPECT_TRUE(same[3]->disconnected);
    ASSERT_NE(same[3]->last<wire::Refused>(), nullptr);
    // The reason is ServerFull although only this address has used up its share; the next client,
    // from another address, gets in.
    EXPECT_EQ(same[3]->last<wire::Refused>()->reason, wire::Refusal::ServerFull);
    RawClient& other = raw({}, "10.9.9.8", "Other");
    EXPECT_FALSE(other.disconnected);

    // A connection that never speaks goes within the silent limit, without a word.
    auto mute = hub.connect("10.7.7.7");
    pump(1);
    // Three from the shared address, the other one, and the one that never speaks.
    EXPECT_EQ(server().client_count(), 5);
    // The ten extra frames lead past the limit. The four greeted clients are still there
    // afterwards, so this limit has to be shorter than the idle one of 5 s.
    pump(static_cast<int>(config.silent_timeout * 60) + 10);
    EXPECT_EQ(server().client_count(), 4);

    // Greeted ones that fall idle go at the idle limit; one that speaks stays.
    for (int f = 0; f < static_cast<int>(config.idle_timeout * 60) + 10; ++f) {
        // One message a second, well inside the idle limit of 5 s.
        if (f % 60 == 0) {
            other.send(wire::SetNickname{"Other"});
        }
        pump(1);
    }
    EXPECT_TRUE(same[0]->disconnected);
    EXPECT_FALSE(other.disconnected);
    // The three clients of the shared address are gone, and only the one that kept speaking is
    // left.
    EXPECT_EQ(server().client_count(), 1);
}

TEST_F(RoomsTest, RemoteCallsReachOnlyMethodsRegisteredForThem) {
    engine::clear_log();
    NetClient& a = host("Ann", "Room");
    GameObject* seat = a.instantiate("Seat", Vec3(0));
    int id = seat->get_component<NetView>()->id();
    RawClient& m = raw("Room");
    // Seat registers Tally with add() and Ping with remote(). The name exists on the target, so
    // only the kind of registration can stop these calls.
    for (int i = 0; i < 5; ++i) {
        m.send(wire::Call{id, wire::Target::Master, 0, "Tally", {}});
    }
    // A valid call behind the refused ones still gets through.
    m.send(wire::Call{id, wire::Target::Master, 0, "Ping", {Value(3)}});
    pump(3);
    Seat& s = *seat->get_component<Seat>();
    EXPECT_EQ(s.tallies, 0);
    EXPECT_EQ(s.pings.size(), 1u);
    // The refusals are counted by Ann's client, the receiver: it is there that the method's
    // registration is checked.
    EXPECT_EQ(a.stats().calls_refused, 5u);
    EXPECT_EQ(log_count("is registered for remote calls"), 1);  // one line for the burst

    // The same rule here: a local-only method is not sent either.
    seat->get_component<NetView>()->rpc("Tally", NetTarget::All);
    // Calls to All run on the sender at once, so a count of 0 without a pump shows that the local
    // run was refused too.
    EXPECT_EQ(s.tallies, 0);
    EXPECT_TRUE(s.call("Tally"));  // by name, locally, it still works
    EXPECT_EQ(s.tallies, 1);
}

TEST_F(RoomsTest, ALiveIdIsNeverReplacedAndOnlyTheMasterCreatesRoomObjects) {
    NetClient& a = host("Ann", "Room");
    RawClient& m = raw("Room");
    int mallory = m.last<wire::Joined>()->actor;
    // The first id of the sender's own block, so the creation is a permitted one and no id rule
    // can refuse it.
    int mine = mallory * wire::kViewIdBlock + 1;
    m.send(wire::Instantiate{mine, "Seat", Vec3(0), kIdentity, false});
    pump(2);
    ASSERT_TRUE(seat_of(a, mine));
    // Afterwards a live object in the sender's block belongs to Ann, which is the case the next
    // creation runs into.
    m.send(wire::Transfer{mine, a.local_actor()});
    pump(2);
    ASSERT_TRUE(a.find_view(mine)->is_mine());

    // Both of the following messages are well formed, so they must show up as dropped and not as
    // malformed.
    auto dropped = server().stats().dropped;
    m.send(wire::Instantiate{mine, "Seat", Vec3(5), kIdentity, false});  // taking it back
    // This id is free and in the sender's block, so the room object flag is the only ground for
    // refusing it.
    m.send(wire::Instantiate{mine + 1, "Seat", Vec3(0), kIdentity, true});  // a room object
    pump(3);
    EXPECT_EQ(server().stats().dropped, dropped + 2);
    ASSERT_TRUE(seat_of(a, mine));
    EXPECT_TRUE(a.find_view(mine)->is_mine());
    // The refused creation named Vec3(5); the old position shows that the first object was left as
    // it was.
    EXPECT_EQ(seat_of(a, mine)->transform().position(), Vec3(0));
    EXPECT_EQ(seat_of(a, mine + 1), nullptr);

    NetClient& b = guest("Bob", "Room");
    // The client itself says no and returns nullptr, without waiting for the server.
    EXPECT_EQ(b.instantiate_room_object("Seat", Vec3(0)), nullptr);  // not the master
}

TEST_F(RoomsTest, ClientTextIsEscapedInTheLog) {
    engine::clear_log();
    host("Ann", "Room");
    // The line break would let the rest of the name pass for a log line of the server, and the
    // control bytes could act on a terminal showing the log.
    const std::string nasty = "Eve\nrooms: peer 1 \"Ann\" left room \"Room\"\x1b[2J\xc2\x9b";
    RawClient& m = raw("Room", "loopback", nasty);
    // The name does not keep the client out of the room; it is changed only where it is written to
    // the log.
    ASSERT_NE(m.last<wire::Joined>(), nullptr);
    bool seen = false;
    for (const auto& line : engine::log_lines()) {
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(line.find('\x1b'), std::string::npos);
        EXPECT_EQ(line.find("\xc2\x9b"), std::string::npos);
        // In this raw string the backslashes are plain characters: the log must show \n as two
        // characters and each quote of the name with a backslash before it.
        seen = seen || line.find(R"("Eve\nrooms: peer 1 \"Ann\" left room \"Room\"\x1b[2J\x9b")") != std::string::npos;
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(log_count("\nrooms: peer 1 \"Ann\" left"), 0);
}

TEST_F(RoomsTest, ActorNumbersComeBackSoALongLivedRoomNeverFills) {
    rooms::ServerConfig config;
    // Ann keeps one of the four numbers, so 30 joins have to make do with the other three.
    config.max_actor = 4;
    config.actor_reuse_delay = 0.5;
    // The join limits are raised well out of the way, so running out of actor numbers is what
    // could refuse a join here.
    config.membership_rate = 100;
    config.address_membership_rate = 100;
    restart(config);
    NetClient& a = host("Ann", "Room");
    RawClient& m = raw();
    std::set<int> actors;
    for (int i = 0; i < 30; ++i) {
        int joins = m.count<wire::Joined>();
        m.send(wire::JoinRoom{"Room", {}, {}});
        pump(2);
        ASSERT_EQ(m.count<wire::Joined>(), joins + 1) << i;
        actors.insert(m.last<wire::Joined>()->actor);
        m.send(wire::LeaveRoom{});
        // Every third round waits 40 frames, about 0.67 s, which is longer than the reuse delay of
        // 0.5 s. The rounds between pauses come too quickly for reuse: rounds 1, 2 and 3 use up
        // the three free numbers, and the pause at the end of round 3 gives them back.
        pump(i % 3 == 0 ? 40 : 2);
    }
    EXPECT_EQ(m.count<wire::JoinRefused>(), 0);
    // The set is sorted, so its last element is the highest number ever given out.
    EXPECT_LE(*actors.rbegin(), 4);
    EXPECT_EQ(actors.count(a.local_actor()), 0u);  // the owner's number is never handed out
    EXPECT_EQ(a.players().size(), 1u);
}

}  // namespace
}  // namespace room_testing
