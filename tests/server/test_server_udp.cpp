// The real room server on 127.0.0.1 with an ephemeral port, in a thread of the
// test: two clients over ENet join a room and exchange a call and a stream.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>


#include "server/room_fixture.h"
#include "server/server_thread.h"

namespace room_testing {
namespace {

// Sends one UDP datagram that is not ENet at all.
void send_junk(std::uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The array takes its size from the literal, so sizeof also sends the closing zero byte.
    const char junk[] = "\x01\x02junk that is no protocol at all";
    ::sendto(fd, junk, sizeof junk, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    ::close(fd);
}

// The stages build on each other: connect, create and join a room, stream a score, make a call,
// leave. An ASSERT ends the test at the first stage that fails, because the later ones use its
// result.
TEST(RoomServerUdp, TwoClientsExchangeACallAndAStreamPastJunk) {
    ServerThread server;
    std::uint16_t port = server.port();
    ASSERT_NE(port, 0);

    testing_support::World wa(1), wb(2), wc(3);
    std::vector<NetClient*> clients;
    for (auto* w : {&wa, &wb, &wc}) {
        (*w)->register_template("Seat", [](GameObject& g) {
            g.add_component<NetView>();
            g.add_component<Seat>();
        });
        NetClient& n = (*w)->service<NetClient>();
        n.set_server("127.0.0.1", port);
        clients.push_back(&n);
    }
    NetClient& a = *clients[0];
    NetClient& b = *clients[1];
    NetClient& c = *clients[2];
    // Steps the three worlds in this one thread until done() holds, for at most 2000 rounds. The
    // closing done() also counts a condition that came true in the last round.
    auto run_until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            for (auto* w : {&wa, &wb, &wc}) {
                w->step(1, 1.0f / 60);
            }
            for (NetClient* n : clients) {
                n->wait_for_traffic(1);
            }
        }
        return done();
    };

    a.set_nickname("Ann");
    b.set_nickname("Bob");
    ASSERT_TRUE(a.connect("1.0"));
    ASSERT_TRUE(b.connect("1.0"));
    ASSERT_TRUE(c.connect("0.1"));
    // The third client offers version 0.1 and is expected to be turned away, so its part of the
    // wait ends when it stops connecting.
    ASSERT_TRUE(run_until([&] { return a.connected() && b.connected() && !c.connecting(); }));
    EXPECT_EQ(c.last_refusal(), wire::Refusal::Version);

    RoomOptions options;
    options.max_players = 4;
    ASSERT_TRUE(a.create_room("Field", options, {}));
    // The join below goes by name, so wait until the room has reached b's list.
    ASSERT_TRUE(run_until([&] { return a.in_room() && b.room_list().size() == 1; }));
    ASSERT_TRUE(b.join_room("Field"));
    ASSERT_TRUE(run_until([&] { return b.in_room(); }));

    send_junk(port);

    GameObject* seat = a.instantiate("Seat", Vec3(0, 1, 0));
    int id = seat->get_component<NetView>()->id();
    seat->get_component<Seat>()->score = 42;
    // The seat may not have reached b yet, so the pointer is tested before the score is read.
    ASSERT_TRUE(run_until([&] { return seat_of(b, id) && seat_of(b, id)->score == 42; }));
    b.find_view(id)->rpc("Ping", NetTarget::Owner, {5});
    ASSERT_TRUE(run_until([&] { return !seat->get_component<Seat>()->pings.empty(); }));
    // A ping pairs the argument with the caller: the 5 sent above and b's actor number.
    EXPECT_EQ(seat->get_component<Seat>()->pings[0], std::make_pair(5, b.local_actor()));

    b.disconnect();
    ASSERT_TRUE(run_until([&] { return a.players().size() == 1; }));
}

}  // namespace
}  // namespace room_testing
