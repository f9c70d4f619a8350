// Several client worlds and one room server over the in-process loopback: each
// frame steps every world and then the server, on the engines' clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net.h"
#include "engine/net_protocol.h"
#include "room_server.h"
#include "support/world.h"

namespace room_testing {

using namespace engine;
namespace wire = engine::wire;

// A seat of the tests: records the calls it gets, streams a score and a place.
class Seat : public Component {
public:
    int score = 0;
    Vec3 spot{0, 0, 0};
    std::vector<std::pair<int, int>> pings;  // value, sender

    int tallies = 0;  // a local-only method: no remote call may reach it

    void Ping(int v) { pings.emplace_back(v, engine().service<NetClient>().sender()); }
    void Tally() { ++tallies; }
    void on_stream(StateStream& s) override {
        s.serialize(score);
        s.serialize(spot);
    }
    static void methods(Methods<Seat>& m) { m.remote("Ping", &Seat::Ping).add("Tally", &Seat::Tally); }
};

/// The seat with that view id on one client, or nullptr.
inline Seat* seat_of(NetClient& c, int view_id) {
    NetView* v = c.find_view(view_id);
    return v ? v->get_component<Seat>() : nullptr;
}

/// The server messages a wire client received, oldest first.
struct Inbox {
    std::vector<wire::ServerMessage> got;

    template <class T>
    int count() const {
        return static_cast<int>(
            std::count_if(got.begin(), got.end(), [](const auto& m) { return std::holds_alternative<T>(m); }));
    }
    template <class T>
    const T* last() const {
        for (auto it = got.rbegin(); it != got.rend(); ++it) {
            if (auto* p = std::get_if<T>(&*it)) {
                return p;
            }
        }
        return nullptr;
    }
};

/// A client that speaks the wire directly, as a hostile program might.
struct RawClient : Inbox {
    std::unique_ptr<ClientTransport> link;
    bool disconnected = false;
    bool reading = true;  // false: a slow reader that takes nothing off its connection

    void send_bytes(const std::vector<std::uint8_t>& b, Delivery d = Delivery::Reliable) { link->send(b, d); }
    void send(const wire::ClientMessage& m, Delivery d = Delivery::Reliable) {
        send_bytes(wire::encode(m), d);
    }
    void poll() {
        std::vector<TransportEvent> evs;
        link->poll(evs, 0);
        for (auto& e : evs) {
            if (e.kind == TransportEvent::Kind::Disconnected) {
                disconnected = true;
            } else if (e.kind == TransportEvent::Kind::Received) {
                if (auto m = wire::decode_server(e.data)) {
                    got.push_back(std::move(*m));
                }
            }
        }
    }
};

class RoomsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    LoopbackHub hub;
    std::unique_ptr<rooms::RoomServer> server_ = std::make_unique<rooms::RoomServer>(hub);
    rooms::RoomServer& server() { return *server_; }
    /// A server with other limits; before anyone connects.
    void restart(rooms::ServerConfig config) { server_ = std::make_unique<rooms::RoomServer>(hub, std::move(config)); }
    std::vector<std::unique_ptr<testing_support::World>> worlds;
    std::vector<RawClient*> raws;
    double now = 0;

    /// A new client world, not yet connected.
    NetClient& add(const std::string& nickname) {
        worlds.push_back(std::make_unique<testing_support::World>(worlds.size() + 1));
        Engine& e = **worlds.back();
        e.register_template("Seat", [](GameObject& g) {
            g.add_component<NetView>();
            g.add_component<Seat>();
        });
        NetClient& net = e.service<NetClient>();
        net.use_loopback(hub);
        net.set_nickname(nickname);
        return net;
    }
    NetClient& net(std::size_t i) { return (*worlds[i])->service<NetClient>(); }

    void pump(int frames = 3) {
        for (int f = 0; f < frames; ++f) {
            for (auto& w : worlds) {
                w->step(1, kFrame);
            }
            now += kFrame;
            server_->pump(now);
            for (RawClient* r : raws) {
                if (r->reading) {
                    r->poll();
                }
            }
        }
    }
    /// Pumps until `done` holds; false after `frames` frames.
    bool pump_until(const std::function<bool()>& done, int frames = 120) {
        for (int f = 0; f < frames; ++f) {
            if (done()) {
                return true;
            }
            pump(1);
        }
        return done();
    }

    NetClient& connected(const std::string& nickname, const std::string& version = "1.0") {
        NetClient& c = add(nickname);
        c.connect(version);
        EXPECT_TRUE(pump_until([&] { return c.connected(); })) << nickname;
        return c;
    }
    /// Connects a client and has it create `room`.
    NetClient& host(const std::string& nickname, const std::string& room, RoomOptions options = {},
                    NetProperties properties = {}) {
        if (options.max_players == 0) {
            options.max_players = 8;
        }
        NetClient& c = connected(nickname);
        EXPECT_TRUE(c.create_room(room, options, std::move(properties)));
        EXPECT_TRUE(pump_until([&] { return c.in_room(); })) << nickname;
        return c;
    }
    NetClient& guest(const std::string& nickname, const std::string& room, const std::string& password = {}) {
        NetClient& c = connected(nickname);
        EXPECT_TRUE(c.join_room(room, password));
        EXPECT_TRUE(pump_until([&] { return c.in_room(); })) << nickname;
        return c;
    }
    /// A raw wire client greeted and, when `room` is given, in that room.
    RawClient& raw(const std::string& room = {}, const std::string& address = "loopback",
                   const std::string& nickname = "Mallory") {
        auto r = std::make_unique<RawClient>();
        r->link = hub.connect(address);
        r->send(wire::Hello{wire::kProtocolVersion, "1.0", nickname});
        if (!room.empty()) {
            r->send(wire::JoinRoom{room, {}, {}});
        }
        raws.push_back(r.get());
        raw_store.push_back(std::move(r));
        pump(2);
        return *raws.back();
    }

private:
    std::vector<std::unique_ptr<RawClient>> raw_store;
};

}  // namespace room_testing
