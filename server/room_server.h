// The room server's logic over any host transport (ENet, or the loopback of
// tests): greeting with a game version, lobby lists, rooms with properties and a
// master client, network objects and their owners, remote calls and state streams.
// The server stamps every forwarded message with the sender's actor number and
// checks every request against the sender's rights; it never trusts a client.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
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
    int max_clients_per_address = 32;
    int max_rooms = 10000;
    int max_objects_per_room = 5000;
    std::size_t max_room_property_bytes = 16 * 1024;   ///< encoded size of a room's public properties
    std::size_t max_player_property_bytes = 4 * 1024;  ///< encoded size of one player's properties
    std::size_t max_listed_property_bytes = 1024;      ///< of one room's row in the lobby
    /// Room lists and the objects of a join go out in pages of about this size.
    std::size_t page_bytes = engine::wire::kDefaultPageBytes;
    int malformed_limit = 10;     ///< malformed messages before a client is disconnected
    double hello_timeout = 5.0;   ///< seconds a connection may stay without greeting
    double silent_timeout = 2.0;  ///< seconds a connection that never sent anything may stay
    double idle_timeout = 600.0;  ///< seconds a greeted connection may stay without a message
    double lobby_interval = 0.25;  ///< shortest gap between two room lists to one lobby
    double limit_log_interval = 10.0;  ///< one log line per offender and limit in this time
    // Per-client token buckets: messages (or bytes) per second and burst.
    double message_rate = 400, message_burst = 800;  ///< every message; over it, messages are dropped
    double flood_rate = 2000, flood_burst = 4000;    ///< every message; over it, the sender is cut off
    /// Seconds an address that flooded may not connect again; each further flood doubles it,
    /// up to the maximum, until the address has stayed clean for `flood_forget` after a block.
    double flood_block = 10.0, flood_block_max = 600.0, flood_forget = 600.0;
    double byte_rate = 256 * 1024, byte_burst = 1024 * 1024;  ///< bytes received; over it, dropped
    double byte_flood_rate = 1024 * 1024, byte_flood_burst = 2 * 1024 * 1024;  ///< over it, cut off
    /// Bytes forwarded for the client: a call or stream batch costs its size times its receivers.
    double forward_rate = 1024 * 1024, forward_burst = 4 * 1024 * 1024;
    double call_rate = 100, call_burst = 200;
    double property_rate = 10, property_burst = 40;
    double object_rate = 30, object_burst = 120;
    double stream_rate = 70, stream_burst = 140;
    double membership_rate = 2, membership_burst = 6;  ///< joins and creations, refused or not
    double create_rate = 0.5, create_burst = 3;
    // The same per address, over all its connections.
    double address_membership_rate = 20, address_membership_burst = 60;
    double address_create_rate = 2, address_create_burst = 20;
    /// Bytes forwarded for all connections of one address: 32 connections must not add up
    /// to 32 budgets.
    double address_forward_rate = 2 * 1024 * 1024, address_forward_burst = 4 * 1024 * 1024;
    /// Flood limits of all connections of one address: past them, those of its connections
    /// that have used more than `heavy_share` of their own flood budget are cut off, and
    /// those opened since the address last flooded; the others (a household behind the
    /// same NAT) go on.
    double address_flood_rate = 4000, address_flood_burst = 8000;
    double address_byte_flood_rate = 2 * 1024 * 1024, address_byte_flood_burst = 4 * 1024 * 1024;
    double heavy_share = 0.125;
    // Wrong passwords: free tries per room and address, then a wait that doubles up to a maximum.
    int password_free_tries = 3;
    double password_wait = 1.0, password_wait_max = 60.0;
    double password_forget = 600.0;  ///< a record of wrong tries is forgotten after this quiet time
    // Outgoing queues.
    std::size_t unreliable_queue_bytes = 256 * 1024;     ///< over it, unreliable traffic to the peer is dropped
    std::size_t max_queued_bytes = 8 * 1024 * 1024;      ///< over it, the peer is disconnected
    std::size_t max_queued_bytes_total = 256 * 1024 * 1024;  ///< over it, the fullest queues go first
    /// Actor numbers: the highest handed out, and how long a freed one rests before reuse.
    int max_actor = std::numeric_limits<int>::max() / engine::wire::kViewIdBlock - 1;
    double actor_reuse_delay = 30.0;
};

class RoomServer {
public:
    RoomServer(engine::HostTransport& transport, ServerConfig config = {});

    /// Handles what the transport holds (waiting up to `timeout_ms` for the first
    /// event), then sends what is due. `now` is in seconds from any fixed origin.
    void pump(double now, int timeout_ms = 0);
    /// Disconnects every client at once, without the room traffic of their leaving.
    void shutdown();

    struct Stats {
        std::uint64_t messages = 0;
        std::uint64_t malformed = 0;     ///< failed to decode
        std::uint64_t dropped = 0;       ///< well-formed but not allowed (not in a room, not the owner ...)
        std::uint64_t rate_limited = 0;  ///< over a per-client or per-address limit
        std::uint64_t kicked_malformed = 0;
        std::uint64_t kicked_slow = 0;        ///< disconnected for a full outgoing queue
        std::uint64_t kicked_flood = 0;       ///< disconnected for sending far over the message rate
        std::uint64_t queue_dropped = 0;      ///< unreliable sends skipped for a congested peer
        std::uint64_t wrong_passwords = 0;
        std::uint64_t calls_forwarded = 0;
        std::uint64_t streams_forwarded = 0;
    };
    const Stats& stats() const { return stats_; }
    int client_count() const { return static_cast<int>(clients_.size()); }
    int room_count() const { return static_cast<int>(rooms_.size()); }

private:
    struct Bucket {
        double tokens = 0, rate = 0, burst = 0, last = 0;
        /// Takes `amount` tokens (at most the burst, so that a big item can pass a full bucket).
        bool take(double now, double amount = 1);
        void give_back(double amount) { tokens = std::min(burst, tokens + std::min(amount, burst)); }
    };
    /// What the server logs about one offender and one limit.
    enum Limit : std::uint8_t {
        kMessages, kBytes, kForward, kCalls, kProperties, kObjects, kStreams,
        kMembership, kCreate, kPassword, kRefusals, kLimitCount
    };
    struct LimitLog {
        double last = -1e18;
        std::uint64_t count = 0;
    };
    struct Address {
        int connections = 0;
        double last_seen = 0;
        double blocked_until = 0;  // after a flood
        int floods = 0;            // since it last stayed clean a while: each doubles the block
        Bucket membership, creates, forward, flood, byte_flood;
        LimitLog refusals;
    };
    struct Room;
    struct Client {
        std::uint32_t peer = 0;
        std::string address;
        double connected_at = 0;
        double last_heard = 0;
        double probation_until = 0;  // its address flooded: a heavy sender whenever the address floods
        bool spoke = false;  // sent anything at all
        bool greeted = false;
        bool congested = false;  // its outgoing queue is over the unreliable limit
        std::string version;
        std::string nickname;
        Room* room = nullptr;
        int actor = 0;
        int malformed = 0;
        Bucket flood, byte_flood, messages, bytes, forward, calls, properties, objects, streams, membership, creates;
        std::array<LimitLog, kLimitCount> logs{};
    };
    struct Member {
        std::uint32_t peer = 0;
        std::string nickname;
        engine::NetProperties properties;
        bool congested = false;
    };
    struct Object {
        engine::wire::ObjectEntry entry;
        bool scene = false;  // a view placed in the scenes, known here once its owner changed
    };
    /// Wrong passwords for one room from one address.
    struct Penalty {
        int failures = 0;
        double until = 0;  // no tries before this
        double last = 0;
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
        std::deque<std::pair<int, double>> freed_actors;  // number and when it was freed, oldest first
        std::map<int, Object> objects;  // by view id
        std::unordered_map<std::string, Penalty> penalties;  // by address
    };
    using RoomKey = std::pair<std::string, std::string>;  // game version, room name

    void on_connect(std::uint32_t peer);
    void on_receive(std::uint32_t peer, const std::vector<std::uint8_t>& data);
    void drop_client(std::uint32_t peer, bool at_once = false);
    void refuse(Client& c, engine::wire::Refusal reason, std::string detail = {});
    void malformed(Client& c);
    /// Whether `c`, within its own flood limits, is one of the heavy senders that spent its
    /// address's.
    bool floods_its_address(const Client& c, Address& a, std::size_t bytes);
    /// Cuts off a flooding sender and blocks its address, longer for each repeated flood.
    void cut_off_flood(Client& c);
    void dropped(const Client& c, const char* what);
    /// Counts a message over a limit; logs one line per offender and limit per interval.
    void limited(Client& c, Limit which, std::string_view what);
    /// Logs `line` unless a line of the same `key` went out within the interval; then
    /// the next one says how many were left out.
    void log_quietly(const std::string& key, const std::string& line);
    /// Timeouts, forgotten records: a few times a second.
    void sweep();
    /// Drops unreliable traffic to peers whose queues fill, then the peers themselves.
    void check_queues();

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

    /// Takes a join or creation token of the connection and of its address.
    bool membership_allowed(Client& c, bool create, const std::string& room);
    /// Takes `bytes` from the forwarding budgets of the connection and of its address.
    bool forward_allowed(Client& c, std::size_t bytes);
    /// False (and a refusal) while the address waits after wrong passwords for the room.
    bool password_wait_over(Client& c, Room& room);
    void wrong_password(Client& c, Room& room);
    void enter(Client& c, Room& room, engine::NetProperties player_properties);
    void leave(Client& c);
    /// A free actor number of the room, or 0 when none is left.
    int take_actor(Room& room);
    void refuse_join(Client& c, engine::wire::Refusal reason, const std::string& room);
    /// The lobby's rows, encoded in pages (kept until the lobby changes).
    const std::vector<std::vector<std::uint8_t>>& room_list(const std::string& version);
    void send_lobbies();
    void mark_lobby(const std::string& version) {
        dirty_lobbies_.insert(version);
        list_cache_.erase(version);
    }
    /// Who writes a view's stream: its owner, or the master for room objects and scene views.
    int writer_of(const Room& room, int view_id) const;

    void send(std::uint32_t peer, const engine::wire::ServerMessage& m,
              engine::Delivery d = engine::Delivery::Reliable);
    /// To every member of `room` but `except` (0: to all); unreliable traffic skips congested members.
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
    std::map<std::string, std::vector<std::vector<std::uint8_t>>> list_cache_;
    std::unordered_map<std::string, Address> addresses_;
    std::unordered_map<std::string, LimitLog> quiet_logs_;
    std::vector<engine::TransportEvent> events_;
    std::size_t received_bytes_ = 0;  // size of the message being handled
    double last_sweep_ = 0;
    double last_queue_check_ = 0;
    Stats stats_;
};

}  // namespace rooms
