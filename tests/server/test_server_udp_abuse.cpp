// The real room server over UDP on 127.0.0.1 against abuses that only the
// transport shows: slow readers, messages past ENet's client packet limit,
// connections per address and a stop under a flood. Every wait is bounded.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/log.h"
#include "server/room_fixture.h"
#include "server/server_thread.h"

namespace room_testing {
namespace {

using Clock = std::chrono::steady_clock;

// Tests done() before each step, so a condition that already holds costs no step. The deadline is
// checked only between steps, so a long step can overrun it, and the last done() still counts what
// that step achieved.
bool within(double seconds, const std::function<bool()>& done, const std::function<void()>& step) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && Clock::now() < end) {
        step();
    }
    return done();
}

// A wire client over ENet from a chosen loopback address (127.0.0.0/8 is all local).
class EnetWire : public Inbox {
public:
    // Only starts the connection; the handshake advances in service(). The local port stays 0, so
    // the system picks one and several clients can share an address. If the host can't be created,
    // both pointers stay null and send() and service() do nothing.
    EnetWire(const char* local_ip, std::uint16_t port) {
        ENetAddress local{};
        enet_address_set_host_ip(&local, local_ip);
        host_ = enet_host_create(&local, 1, 2, 0, 0);
        if (!host_) {
            return;
        }
        // Raises what this host accepts to the largest server message; it is set before connecting
        // so that it holds for the first one.
        host_->maximumPacketSize = wire::kMaxServerMessageBytes;
        ENetAddress server{};
        enet_address_set_host_ip(&server, "127.0.0.1");
        server.port = port;
        peer_ = enet_host_connect(host_, &server, 2, 0);
    }
    // The peer lives inside the host, so the disconnect notice goes out first and the host is
    // destroyed last.
    ~EnetWire() {
        if (peer_ && connected) {
            enet_peer_disconnect_now(peer_, 0);
        }
        if (host_) {
            enet_host_destroy(host_);
        }
    }
    EnetWire(const EnetWire&) = delete;
    EnetWire& operator=(const EnetWire&) = delete;

    // Reliable messages go on channel 0 and the others on channel 1. Sending only queues the
    // packet, so a later service() call is needed to put it on the wire.
    void send(const wire::ClientMessage& m, bool reliable = true) {
        if (!peer_ || !connected) {
            return;
        }
        auto bytes = wire::encode(m);
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        // ENet takes over the packet only when the send succeeds; after a failure it is still ours
        // to destroy.
        if (enet_peer_send(peer_, reliable ? 0 : 1, p) != 0) {
            enet_packet_destroy(p);
        }
    }
    // Waits up to timeout_ms for the first event, then drains what else is ready without waiting.
    // Zero or an error from ENet ends the loop.
    void service(int timeout_ms = 2) {
        if (!host_) {
            return;
        }
        ENetEvent ev;
        int r = enet_host_service(host_, &ev, static_cast<enet_uint32>(timeout_ms));
        while (r > 0) {
            if (ev.type == ENET_EVENT_TYPE_CONNECT) {
                connected = true;
            } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
                connected = false;
                disconnected = true;
                // ENet has reset this peer for reuse, so dropping the pointer keeps send() and the
                // destructor away from it.
                peer_ = nullptr;
            } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                // Messages that don't decode are skipped; the others are kept in arrival order for
                // the tests to look up.
                if (auto m = wire::decode_server(std::span<const std::uint8_t>(ev.packet->data, ev.packet->dataLength))) {
                    got.push_back(std::move(*m));
                }
                enet_packet_destroy(ev.packet);
            }
            r = enet_host_service(host_, &ev, 0);
        }
    }
    /// Connects and greets; true once welcomed.
    bool greet(const std::string& nickname) {
        if (!within(3, [&] { return connected || disconnected; }, [&] { service(); })) {
            return false;
        }
        send(wire::Hello{wire::kProtocolVersion, "1.0", nickname});
        // A disconnect ends the wait early, so the welcome is looked up again to tell success from
        // a lost connection.
        return within(3, [&] { return last<wire::Welcome>() || disconnected; }, [&] { service(); }) &&
               last<wire::Welcome>();
    }
    bool join(const std::string& room) {
        send(wire::JoinRoom{room, {}, {}});
        // Waiting for either answer lets a refusal return at once instead of using up the 3
        // seconds.
        return within(3, [&] { return last<wire::Joined>() || last<wire::JoinRefused>(); }, [&] { service(); }) &&
               last<wire::Joined>();
    }
    bool connected = false;
    bool disconnected = false;

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

// Engine worlds of honest players, stepped together.
struct Players {
    explicit Players(std::uint16_t port, const std::string& template_name = "Seat") : port(port) {
        name = template_name;
    }
    // Sets up a client but doesn't connect it. The worlds are held by pointer, so references
    // returned earlier stay valid when the vector grows. Seeds run from 1, because the size is
    // read before the new world is added.
    NetClient& add(const std::string& nickname) {
        worlds.push_back(std::make_unique<testing_support::World>(worlds.size() + 1));
        Engine& e = **worlds.back();
        e.register_template(name, [](GameObject& g) {
            g.add_component<NetView>();
            g.add_component<Seat>();
        });
        NetClient& n = e.service<NetClient>();
        n.set_server("127.0.0.1", port);
        n.set_nickname(nickname);
        return n;
    }
    // All worlds advance before any of them waits for traffic.
    void step() {
        for (auto& w : worlds) {
            w->step(1, 1.0f / 60);
        }
        for (auto& w : worlds) {
            (*w)->service<NetClient>().wait_for_traffic(1);
        }
    }
    bool until(double seconds, const std::function<bool()>& done) {
        return within(seconds, done, [this] { step(); });
    }
    // Returns with the client inside its new room. Whatever the caller's options say, max_players
    // becomes 16. The checks are EXPECT because ASSERT needs a function that returns void.
    NetClient& host(const std::string& nickname, const std::string& room, RoomOptions options = {},
                    NetProperties properties = {}) {
        NetClient& n = add(nickname);
        n.connect("1.0");
        EXPECT_TRUE(until(3, [&] { return n.connected(); }));
        options.max_players = 16;
        EXPECT_TRUE(n.create_room(room, options, std::move(properties)));
        EXPECT_TRUE(until(3, [&] { return n.in_room(); }));
        return n;
    }

    std::uint16_t port;
    std::string name;
    std::vector<std::unique_ptr<testing_support::World>> worlds;
};

TEST(RoomServerUdpAbuse, ASlowReaderIsDroppedAtTheQueueCapWhileOthersPlay) {
    // The loop below stops on a log line, so one left by an earlier test would end it at once.
    engine::clear_log();
    rooms::ServerConfig config;
    config.unreliable_queue_bytes = 64 * 1024;
    config.max_queued_bytes = 256 * 1024;
    ServerThread server(config);
    std::uint16_t port = server.port();
    ASSERT_NE(port, 0);
    Players players(port);
    NetClient& a = players.host("Ann", "Field");
    NetClient& b = players.add("Bob");
    b.connect("1.0");
    ASSERT_TRUE(players.until(3, [&] { return b.connected(); }));
    ASSERT_TRUE(b.join_room("Field"));
    ASSERT_TRUE(players.until(3, [&] { return b.in_room(); }));
    GameObject* seat = a.instantiate("Seat", Vec3(0));
    int id = seat->get_component<NetView>()->id();
    ASSERT_TRUE(players.until(3, [&] { return seat_of(b, id) != nullptr; }));

    EnetWire slow("127.0.0.21", port);
    ASSERT_TRUE(slow.greet("Slow"));
    ASSERT_TRUE(slow.join("Field"));
    int slow_actor = slow.last<wire::Joined>()->actor;
    EnetWire talker("127.0.0.22", port);
    ASSERT_TRUE(talker.greet("Talker"));
    ASSERT_TRUE(talker.join("Field"));

    // The slow one stops reading; the talker keeps calling it, inside every rate.
    const std::string text(1000, 'x');
    int score = 0;
    // At most 400 calls of 1000 characters go to the slow client, about 400,000 bytes against a
    // queue cap of 262,144. From here on slow.service() isn't called, so nothing is read or
    // acknowledged.
    for (int i = 0; i < 800 && !engine::log_contains("it reads too slowly"); ++i) {
        if (i % 2 == 0) {
            talker.send(wire::Call{id, wire::Target::Player, slow_actor, "Ping", {Value(text)}});
        }
        seat->get_component<Seat>()->score = ++score;
        players.step();
        talker.service(0);
    }
    EXPECT_TRUE(engine::log_contains("it reads too slowly"));
    EXPECT_TRUE(players.until(3, [&] { return a.players().size() == 3; }));  // Ann, Bob, Talker
    // The loop can't raise the score past 800, so seeing 4321 on b proves that the stream still
    // flows after the drop.
    seat->get_component<Seat>()->score = 4321;
    EXPECT_TRUE(players.until(3, [&] { return seat_of(b, id)->score == 4321; }));
}

TEST(RoomServerUdpAbuse, ListsAndJoinsPastTheClientPacketLimitArrive) {
    rooms::ServerConfig config;
    // Each room lists 15 values of 1000 characters, some 15 KB, which fits under this cap of
    // 16,384 bytes.
    config.max_listed_property_bytes = 16 * 1024;
    config.object_rate = 2000;
    config.object_burst = 2000;
    ServerThread server(config);
    std::uint16_t port = server.port();
    ASSERT_NE(port, 0);
    // A long template name makes each object's entry big: 300 of them pass 64 KiB.
    Players players(port, "Seat/" + std::string(200, 's'));

    NetClient& lobby = players.add("Lobby");
    lobby.connect("1.0");
    ASSERT_TRUE(players.until(3, [&] { return lobby.connected(); }));
    RoomOptions listed;
    NetProperties p;
    for (int k = 0; k < 15; ++k) {
        listed.listed.push_back("k" + std::to_string(k));
        p.set("k" + std::to_string(k), std::string(1000, 'v'));
    }
    for (int i = 0; i < 5; ++i) {
        players.host("Host" + std::to_string(i), "Wide" + std::to_string(i), listed, p);
    }
    ASSERT_TRUE(players.until(5, [&] { return lobby.room_list().size() == 5; }));
    EXPECT_EQ(lobby.room_list()[0].properties.size(), 15u);  // some 75 KB in all

    // The lobby is world 0, so world 1 is the client that hosts "Wide0".
    NetClient& a = (*players.worlds[1])->service<NetClient>();
    std::vector<int> ids;
    for (int i = 0; i < 300; ++i) {
        ids.push_back(a.instantiate_room_object(players.name, Vec3(0))->get_component<NetView>()->id());
    }
    players.step();
    // Joins after the objects exist, so it must get them by joining and not as they are made. They
    // are counted as soon as in_room() holds, with no further steps.
    NetClient& late = players.add("Late");
    late.connect("1.0");
    ASSERT_TRUE(players.until(3, [&] { return late.connected(); }));
    ASSERT_TRUE(late.join_room("Wide0"));
    ASSERT_TRUE(players.until(5, [&] { return late.in_room(); }));
    int seen = 0;
    for (int id : ids) {
        seen += seat_of(late, id) ? 1 : 0;
    }
    EXPECT_EQ(seen, 300);
}

TEST(RoomServerUdpAbuse, ConnectionsFromOneAddressAreCapped) {
    rooms::ServerConfig config;
    config.max_clients_per_address = 2;
    ServerThread server(config);
    std::uint16_t port = server.port();
    ASSERT_NE(port, 0);
    EnetWire first("127.0.0.31", port), second("127.0.0.31", port), third("127.0.0.31", port);
    EXPECT_TRUE(first.greet("One"));
    EXPECT_TRUE(second.greet("Two"));
    EXPECT_FALSE(third.greet("Three"));
    ASSERT_NE(third.last<wire::Refused>(), nullptr);
    EXPECT_EQ(third.last<wire::Refused>()->reason, wire::Refusal::ServerFull);
    // The first two clients are still connected, so this welcome shows that the cap counts per
    // address and not in total.
    EnetWire elsewhere("127.0.0.32", port);
    EXPECT_TRUE(elsewhere.greet("Four"));
}

// The host lets ENet walk only the slots in use and a margin of free ones: a burst
// of connections larger than the margin must still all get in (the late ones retry),
// and so must a second burst once the first has gone.
TEST(RoomServerUdpAbuse, AConnectionBurstPastTheFreeSlotMarginAllGetIn) {
    rooms::ServerConfig config;
    config.max_clients_per_address = 1000;
    config.silent_timeout = config.hello_timeout = 60;  // no slot is freed by a timeout
    ServerThread server(config);
    std::uint16_t port = server.port();
    ASSERT_NE(port, 0);
    constexpr int kBurst = static_cast<int>(rooms::EnetHost::kSpareSlots) + 120;
    for (int round = 0; round < 2; ++round) {
        ENetAddress local{};
        enet_address_set_host_ip(&local, "127.0.0.51");
        // One host holds the whole burst, so these connections share one address and socket; the
        // raised per-address limit allows for that.
        ENetHost* h = enet_host_create(&local, kBurst, 2, 0, 0);
        ASSERT_NE(h, nullptr);
        ENetAddress to{};
        enet_address_set_host_ip(&to, "127.0.0.1");
        to.port = port;
        for (int i = 0; i < kBurst; ++i) {
            ASSERT_NE(enet_host_connect(h, &to, 2, 0), nullptr);
        }
        int connected = 0;
        within(
            10, [&] { return connected == kBurst; },
            [&] {
                ENetEvent ev;
                int r = enet_host_service(h, &ev, 2);
                while (r > 0) {
                    connected += ev.type == ENET_EVENT_TYPE_CONNECT;
                    r = enet_host_service(h, &ev, 0);
                }
            });
        EXPECT_EQ(connected, kBurst) << "round " << round;
        for (std::size_t i = 0; i < h->peerCount; ++i) {
            // With both timeouts at 60 seconds, these notices are what tells the server that the
            // first burst has gone before round two.
            enet_peer_disconnect_now(&h->peers[i], 0);
        }
        enet_host_flush(h);
        enet_host_destroy(h);
    }
}

TEST(RoomServerUdpAbuse, TheServerStopsWithinASecondUnderAFlood) {
    auto server = std::make_unique<ServerThread>();
    std::uint16_t port = server->port();
    ASSERT_NE(port, 0);
    std::atomic<bool> flooding{true};
    std::atomic<int> sent{0};
    // The client is created, used and destroyed on this thread, as an ENet host must not be shared
    // between threads without locking.
    std::thread flooder([&] {
        EnetWire w("127.0.0.41", port);
        if (!w.greet("Flood")) {
            return;
        }
        // The flood may last 4 seconds from the greeting, longer than the 3-second wait below, yet
        // the thread still ends by itself.
        auto end = Clock::now() + std::chrono::seconds(4);
        while (flooding && Clock::now() < end) {
            for (int i = 0; i < 200; ++i) {
                w.send(wire::JoinRoom{"Nowhere", {}, {}}, false);
                w.send(wire::LeaveRoom{}, false);
            }
            sent += 400;
            w.service(0);
        }
    });
    // Batches add 400, so the count passes 20,000 with the 51st batch, at 20,400.
    within(3, [&] { return sent.load() > 20000; }, [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    double took = server->stop();
    // Cleared only after stop() returns, so the flood goes on while the server shuts down; cleared
    // before join() so that the thread ends promptly.
    flooding = false;
    flooder.join();
    EXPECT_GT(sent.load(), 20000);
    EXPECT_LT(took, 1.0);
}

}  // namespace
}  // namespace room_testing
