// The room server's logic over any host transport (ENet, or the loopback of
// tests): greeting with a game version, lobby lists, rooms with properties and a
// master client, network objects and their owners, remote calls and state streams.
// The server stamps every forwarded message with the sender's actor number and
// checks every request against the sender's rights; it never trusts a client.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/net.h"
#include "engine/net_protocol.h"

namespace rooms {

struct ServerConfig {
    std::vector<std::string> game_versions{"1.0"};  ///< versions served; each has its own lobby
    std::string name = "ravenmarch-rooms 1";
    int max_clients = 4000;  ///< ENet takes at most 4095 peers
    int max_rooms = 10000;
    int max_objects_per_room = 5000;
    std::size_t max_room_property_bytes = 16 * 1024;   ///< encoded size of a room's public properties
    std::size_t max_player_property_bytes = 4 * 1024;  ///< encoded size of one player's properties
    int malformed_limit = 10;                          ///< malformed messages before a client is disconnected
    double hello_timeout = 5.0;                        ///< seconds a connection may stay without greeting
    double lobby_interval = 0.25;                      ///< shortest gap between two room lists to one lobby
    // Per-client token buckets: messages per second and burst.
    double call_rate = 100, call_burst = 200;
    double property_rate = 10, property_burst = 40;
    double object_rate = 30, object_burst = 120;
    double stream_rate = 70, stream_burst = 140;
};

class RoomServer {
public:
    RoomServer(engine::HostTransport& transport, ServerConfig config = {});

    /// Handles what the transport holds (waiting up to `timeout_ms` for the first
    /// event), then sends what is due. `now` is in seconds from any fixed origin.
    void pump(double now, int timeout_ms = 0);
    /// Disconnects every client.
    void shutdown();

    struct Stats {
        std::uint64_t messages = 0;
        std::uint64_t malformed = 0;     ///< failed to decode
        std::uint64_t dropped = 0;       ///< well-formed but not allowed (not in a room, not the owner ...)
        std::uint64_t rate_limited = 0;  ///< over a per-client rate
        std::uint64_t kicked_malformed = 0;
        std::uint64_t calls_forwarded = 0;
        std::uint64_t streams_forwarded = 0;
    };
    const Stats& stats() const { return stats_; }
    int client_count() const { return static_cast<int>(clients_.size()); }
    int room_count() const { return static_cast<int>(rooms_.size()); }

private:
    struct Bucket {
        double tokens = 0, rate = 0, burst = 0, last = 0;
        bool take(double now);
    };
    struct Room;
    struct Client {
        std::uint32_t peer = 0;
        double connected_at = 0;
        bool greeted = false;
        std::string version;
        std::string nickname;
        Room* room = nullptr;
        int actor = 0;
        int malformed = 0;
        Bucket calls, properties, objects, streams;
    };
    struct Member {
        std::uint32_t peer = 0;
        std::string nickname;
        engine::NetProperties properties;
    };
    struct Object {
        engine::wire::ObjectEntry entry;
        bool scene = false;  // a view placed in the scenes, known here once its owner changed
    };
    struct Room {
        std::string version;
        std::string name;
        bool visible = true;
        bool open = true;
        int max_players = 0;
        int send_rate = engine::wire::kDefaultSendRate;
        engine::NetProperties properties;          // sent to members
        engine::NetProperties private_properties;  // never sent
        std::vector<std::string> listed;
        std::set<std::string> private_keys;
        std::string password_key;
        std::map<int, Member> members;  // by actor number: the first is the lowest
        int master = 0;
        int next_actor = 1;
        std::map<int, Object> objects;  // by view id
    };
    using RoomKey = std::pair<std::string, std::string>;  // game version, room name

    void on_connect(std::uint32_t peer);
    void on_receive(std::uint32_t peer, const std::vector<std::uint8_t>& data);
    void drop_client(std::uint32_t peer);
    void refuse(Client& c, engine::wire::Refusal reason, std::string detail = {});
    void malformed(Client& c);
    void dropped(const Client& c, const char* what);

    void on_hello(Client& c, const engine::wire::Hello& m);
    void on_nickname(Client& c, const engine::wire::SetNickname& m);
    void on_create(Client& c, engine::wire::CreateRoom& m);
    void on_join(Client& c, engine::wire::JoinRoom& m);
    void on_room_properties(Client& c, const engine::wire::SetRoomProperties& m);
    void on_player_properties(Client& c, const engine::wire::SetPlayerProperties& m);
    void on_instantiate(Client& c, const engine::wire::Instantiate& m);
    void on_destroy(Client& c, const engine::wire::Destroy& m);
    void on_transfer(Client& c, const engine::wire::Transfer& m);
    void on_call(Client& c, engine::wire::Call& m);
    void on_streams(Client& c, engine::wire::Streams& m);

    void enter(Client& c, Room& room, engine::NetProperties player_properties);
    void leave(Client& c);
    void refuse_join(Client& c, engine::wire::Refusal reason, const std::string& room);
    engine::wire::RoomList room_list(const std::string& version) const;
    void send_lobbies();
    void mark_lobby(const std::string& version) { dirty_lobbies_.insert(version); }
    /// Who writes a view's stream: its owner, or the master for room objects and scene views.
    int writer_of(const Room& room, int view_id) const;

    void send(std::uint32_t peer, const engine::wire::ServerMessage& m,
              engine::Delivery d = engine::Delivery::Reliable);
    /// To every member of `room` but `except` (0: to all).
    void broadcast(const Room& room, const engine::wire::ServerMessage& m, int except,
                   engine::Delivery d = engine::Delivery::Reliable);
    std::string who(const Client& c) const;

    engine::HostTransport& transport_;
    ServerConfig config_;
    double now_ = 0;
    std::unordered_map<std::uint32_t, Client> clients_;
    std::map<RoomKey, Room> rooms_;
    std::set<std::string> dirty_lobbies_;
    std::map<std::string, double> lobby_sent_;
    std::vector<engine::TransportEvent> events_;
    Stats stats_;
};

}  // namespace rooms
