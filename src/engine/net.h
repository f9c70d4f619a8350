// Room-service client: connection with a game version, lobby room list, rooms
// with custom properties and a master client, objects created over the network,
// remote calls by method name, state streams and ownership transfer. Outside a
// room (offline) every operation acts locally. Transports: ENet to the room
// server, or an in-process loopback for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/net_protocol.h"
#include "engine/scene.h"

namespace engine {

class NetClient;

// ---- transports ---------------------------------------------------------------------------

enum class Delivery : std::uint8_t {
    Reliable,    ///< ordered, resent until acknowledged
    Unreliable,  ///< sequenced: a late packet is dropped, never one older than the last
};

struct TransportEvent {
    enum class Kind : std::uint8_t { Connected, Received, Disconnected };
    Kind kind = Kind::Received;
    std::uint32_t peer = 0;  ///< host side: which client
    std::vector<std::uint8_t> data;
};

/// The client's end of a connection; destroying it closes the connection.
class ClientTransport {
public:
    virtual ~ClientTransport() = default;
    virtual void send(std::span<const std::uint8_t> bytes, Delivery delivery) = 0;
    /// Appends the events since the last call, waiting up to `timeout_ms` for the first.
    virtual void poll(std::vector<TransportEvent>& out, int timeout_ms) = 0;
    /// Pushes queued packets out now.
    virtual void flush() {}
};

/// The server's end: many peers.
class HostTransport {
public:
    virtual ~HostTransport() = default;
    virtual void send(std::uint32_t peer, std::span<const std::uint8_t> bytes, Delivery delivery) = 0;
    /// One packet to several peers (transports may share the buffer).
    virtual void send_many(std::span<const std::uint32_t> peers, std::span<const std::uint8_t> bytes,
                           Delivery delivery) {
        for (std::uint32_t p : peers) {
            send(p, bytes, delivery);
        }
    }
    /// Disconnects a peer once what is queued for it has gone; no event follows for it.
    virtual void close(std::uint32_t peer) = 0;
    /// Drops a peer at once, sending nothing more; no event follows for it.
    virtual void drop(std::uint32_t peer) { close(peer); }
    virtual void poll(std::vector<TransportEvent>& out, int timeout_ms) = 0;
    virtual void flush() {}
    /// The peer's network address (limits per address); empty when unknown.
    virtual std::string address(std::uint32_t) const { return {}; }
    /// Bytes sent to the peer that it has not taken yet.
    virtual std::size_t queued_bytes(std::uint32_t) const { return 0; }
    /// The peer greeted properly: it gets the patient timeouts of a real player.
    virtual void trust(std::uint32_t) {}
};

/// Initialises ENet once per process; false when it cannot.
bool enet_ready();

/// An ENet connection to a room server; nullptr when the address cannot be resolved.
/// A Connected or Disconnected event tells how the attempt ended.
std::unique_ptr<ClientTransport> connect_enet(const std::string& host, std::uint16_t port);

/// An in-process network for tests: the room server listens on the hub, clients
/// connect through it. Nothing moves until the receiving side polls; order is kept.
class LoopbackHub : public HostTransport {
public:
    LoopbackHub();
    ~LoopbackHub() override;
    /// A new client end from `address`; both sides see Connected at their next poll.
    std::unique_ptr<ClientTransport> connect(std::string address = "loopback");

    void send(std::uint32_t peer, std::span<const std::uint8_t> bytes, Delivery delivery) override;
    void close(std::uint32_t peer) override;
    void poll(std::vector<TransportEvent>& out, int timeout_ms) override;
    std::string address(std::uint32_t peer) const override;
    /// What the client end has not polled yet.
    std::size_t queued_bytes(std::uint32_t peer) const override;
    /// Client ends currently connected.
    int peer_count() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// ---- room data ------------------------------------------------------------------------------

/// A player of the room: actor number (its id), nickname and custom properties.
struct NetPlayer {
    int actor = 0;
    std::string nickname;
    NetProperties properties;
    bool is_local = false;
};

/// One row of the lobby's room list.
using NetRoomInfo = wire::RoomListing;

struct RoomOptions {
    bool visible = true;
    bool open = true;
    int max_players = 0;                     ///< 0..255; a room of maximum 0 takes nobody but its creator
    int send_rate = wire::kDefaultSendRate;  ///< state streams per second
    std::vector<std::string> listed;         ///< property keys shown in the lobby
    std::vector<std::string> private_keys;   ///< keys that never leave the server
    /// The private key holding the room's password: joiners must give its text; the
    /// lobby only shows that one is set.
    std::string password_key;
};

/// Where a remote call goes.
enum class NetTarget : std::uint8_t {
    All,     ///< everybody; runs here at once, the others receive it
    Others,  ///< everybody but this client
    Master,  ///< the master client (here at once when this client is it)
    Owner,   ///< the view's owner, or the master for room objects
};

enum class NetState : std::uint8_t { Disconnected, Connecting, Connected, Joining, Joined };
std::string_view net_state_name(NetState s);

enum class NetEventKind : std::uint8_t {
    Connected,
    Disconnected,  ///< reason: why, when the server said
    JoinedRoom,
    JoinFailed,  ///< a creation or a join was refused; reason says why
    LeftRoom,
    PlayerJoined,    ///< player: who
    PlayerLeft,      ///< player: who left (the record as it was)
    MasterSwitched,  ///< player: the new master
    RoomListUpdated,
    RoomPropertiesChanged,
    PlayerPropertiesChanged,  ///< player: whose
};

struct NetEvent {
    NetEventKind kind = NetEventKind::Connected;
    NetPlayer player;
    wire::Refusal reason = wire::Refusal::None;
    std::string text;  ///< the reason as a sentence
};

// ---- state streams ----------------------------------------------------------------------------

/// One object's state record for one send: the owner writes typed values, every
/// other client reads the same values in the same order. Reading a value of
/// another type, or past the end, gives the type's default and marks the stream failed.
class StateStream {
public:
    /// A stream to write.
    StateStream() = default;
    /// A stream to read, written by `sender`.
    StateStream(std::span<const std::uint8_t> data, int sender);

    bool is_writing() const { return writing_; }
    bool is_reading() const { return !writing_; }
    /// Actor number of the writer (reading) or 0.
    int sender() const { return sender_; }

    void send_next(bool v);
    void send_next(int v);
    void send_next(float v);
    void send_next(Vec2 v);
    void send_next(Vec3 v);
    void send_next(Quat v);
    void send_next(std::string_view v);

    template <class T>
    T receive_next();

    /// Writes `v` when writing, reads into it when reading.
    template <class T>
    void serialize(T& v) {
        if (writing_) {
            send_next(v);
        } else {
            v = receive_next<T>();
        }
    }

    bool failed() const { return failed_; }
    /// Values left to read.
    bool has_next() const { return !writing_ && !failed_ && !reader_.at_end(); }
    const std::vector<std::uint8_t>& bytes() const { return writing_ ? writer_.bytes() : data_; }

    StateStream(const StateStream&) = delete;
    StateStream& operator=(const StateStream&) = delete;

private:
    bool expect(wire::Tag tag);
    bool writing_ = true;
    bool failed_ = false;
    int sender_ = 0;
    wire::Writer writer_;
    std::vector<std::uint8_t> data_;
    wire::Reader reader_{std::span<const std::uint8_t>()};
};

template <>
bool StateStream::receive_next<bool>();
template <>
int StateStream::receive_next<int>();
template <>
float StateStream::receive_next<float>();
template <>
Vec2 StateStream::receive_next<Vec2>();
template <>
Vec3 StateStream::receive_next<Vec3>();
template <>
Quat StateStream::receive_next<Quat>();
template <>
std::string StateStream::receive_next<std::string>();

// ---- network views ----------------------------------------------------------------------------

/// Makes its object a networked object: a view id shared by every copy, an owner,
/// remote calls by method name and the state stream of the observed component.
/// Views placed in scenes carry a fixed id below 1000 and belong to the room;
/// views of objects created over the network get their id at creation.
class NetView : public Component {
public:
    int view_id = 0;
    /// The component whose on_stream writes and reads; empty: every component of the object, in order.
    Handle<Component> observed;

    template <class V>
    void fields(V& v) {
        v("view_id", view_id)("observed", observed);
    }

    int id() const;
    /// This device writes the stream and answers owner calls: the owner, the master
    /// for room objects, and always when not in a room.
    bool is_mine() const;
    /// Owner's actor number; 0 for room objects (none).
    int owner() const;
    bool is_room_object() const { return owner() == 0; }
    /// The actor that created the object over the network (0 for scene views).
    int creator() const { return creator_; }
    /// Who owner-only calls go to: the owner, or the master client for room objects.
    int owner_target() const;
    /// Gives the object to `actor` (0: to the room). Only the current owner, or the
    /// master for a room object, may; false otherwise.
    bool transfer_ownership(int actor);

    /// Calls `method` by name on the components of this object at `target`.
    void rpc(std::string_view method, NetTarget target, const Args& args = {});
    /// Calls `method` on one player's copy (at once when that is this client).
    void rpc_to(int actor, std::string_view method, const Args& args = {});

    void on_create() override;
    void on_destroy() override;

private:
    friend class NetClient;
    void claim() const;
    NetClient* client() const;
    int owner_ = 0;
    int creator_ = 0;
    bool networked_ = false;  // created over the network (not a scene view)
    bool offline_ = false;    // created while not in a room
    bool registered_ = false;
    bool stream_failed_ = false;
};

// ---- the client -------------------------------------------------------------------------------

/// The engine's room-service client: `engine.service<NetClient>()`. It polls its
/// transport at the start of every frame (events and remote calls run then, on the
/// main thread) and sends state streams at the end of frames, at the room's send rate.
///
/// The sender of a remote call: while a call's handler runs, sender() gives the
/// actor number the server stamped on it (this client's own for calls that run here
/// at once); it is 0 when a handler is called directly, outside any delivery, and
/// for every call offline. A routine handler reads it before its first wait.
/// Player references travel as actor numbers (int).
/// Only methods registered with `Methods::remote` can be called this way, on
/// every side: a call to any other method is refused with a log line.
/// Objects created over the network get a NetView on their root if the template
/// has none; one view per object, on the root.
class NetClient : public Service {
public:
    explicit NetClient(Engine& engine);
    ~NetClient() override;

    // ---- transport ----
    /// The room server to connect to (default: $RAVENMARCH_ROOMS "host:port", else 127.0.0.1).
    void set_server(std::string host, std::uint16_t port);
    /// Connections are made by `factory` instead (loopback tests).
    void set_transport_factory(std::function<std::unique_ptr<ClientTransport>()> factory);
    void use_loopback(LoopbackHub& hub);
    /// Waits up to `timeout_ms` for traffic; what arrives is handled at the next frame.
    void wait_for_traffic(int timeout_ms);

    // ---- connection ----
    /// Starts connecting with the game version; false when an attempt runs or a
    /// connection exists. Asynchronous: watch connected() / connecting().
    bool connect(std::string game_version);
    void disconnect();
    NetState state() const { return state_; }
    std::string_view state_name() const { return net_state_name(state_); }
    /// Connected to the service (in the lobby or in a room).
    bool connected() const { return state_ >= NetState::Connected; }
    bool connecting() const { return state_ == NetState::Connecting; }
    /// The last refusal (connection, creation or join) and its sentence.
    wire::Refusal last_refusal() const { return refusal_; }
    std::string last_refusal_text() const;

    // ---- identity ----
    void set_nickname(std::string nickname);
    const std::string& nickname() const { return nickname_; }
    /// Sets a property of the local player's entry (an empty value clears it); sent
    /// with the next creation or join, and to the room when in one.
    void set_local_player_property(std::string key, Value value);

    // ---- lobby and rooms ----
    const std::vector<NetRoomInfo>& room_list() const { return rooms_; }
    /// Asks to create and join a room; false when not in the lobby.
    bool create_room(std::string name, const RoomOptions& options, NetProperties properties);
    bool join_room(std::string name, std::string password = {});
    void leave_room();
    bool in_room() const { return state_ == NetState::Joined; }
    /// For a client that joins and then changes scene: what the room sends from now
    /// on (its objects, calls, streams, players coming and going) waits, in order, and
    /// runs at the first frame after the next scene is in place, so the room's objects
    /// are made in that scene instead of being swept with the old one. Leaving the
    /// room, a refused join or a lost connection drops what waits.
    void hold_room_until_next_scene();
    /// Room traffic is being held for the next scene.
    bool holding_room() const { return hold_ != Hold::None; }
    const std::string& room_name() const { return room_.name; }
    int room_max_players() const { return room_.max_players; }
    bool room_open() const { return room_.open; }
    bool room_visible() const { return room_.visible; }

    // ---- players ----
    /// Local actor number; 0 when not in a room.
    int local_actor() const { return in_room() ? actor_ : 0; }
    /// True in a room when this client is the master, and always offline.
    bool is_master() const { return !in_room() || actor_ == master_; }
    int master_actor() const { return in_room() ? master_ : 0; }
    const NetPlayer* master() const { return player(master_actor()); }
    const NetPlayer* local_player() const { return player(local_actor()); }
    const NetPlayer* player(int actor) const;
    /// Every player of the room by actor number.
    std::vector<const NetPlayer*> players() const;

    // ---- properties ----
    const NetProperties& room_properties() const { return room_.properties; }
    const Value* room_property(std::string_view key) const { return room_.properties.find(key); }
    template <class T>
    T room_property_as(std::string_view key, T fallback) const {
        const Value* v = room_property(key);
        const T* t = v ? std::get_if<T>(v) : nullptr;
        return t ? *t : fallback;
    }
    void set_room_property(std::string key, Value value);
    void set_room_properties(const NetProperties& changes);
    /// nullptr when the player or the key is missing.
    const Value* player_property(int actor, std::string_view key) const;

    // ---- objects ----
    /// Creates an object owned by this client on every client of the room (a plain
    /// copy when not in a room). nullptr for an unknown template.
    GameObject* instantiate(std::string_view template_path, Vec3 position, Quat rotation = kIdentity);
    /// Creates an object owned by the room, driven by the master client.
    GameObject* instantiate_room_object(std::string_view template_path, Vec3 position,
                                        Quat rotation = kIdentity);
    /// Removes the object on every client (the owner, or the master for room
    /// objects, may); a plain destruction when not in a room. False when refused.
    bool destroy(GameObject* object);
    /// The registered view with that id, or nullptr.
    NetView* find_view(int view_id) const;

    // ---- remote calls and events ----
    /// The stamped sender of the call being delivered, or 0 (see the class comment).
    int sender() const { return sender_; }
    /// Calls `fn` for every event until unlisten(id), or until `owner` is destroyed
    /// when one is given.
    int listen(std::function<void(const NetEvent&)> fn, Handle<Component> owner = {});
    void unlisten(int id);

    /// Counters for logs and tests.
    struct Stats {
        std::uint64_t malformed = 0;        ///< server messages that failed to decode
        std::uint64_t dropped_streams = 0;  ///< from a client that does not own the view
        std::uint64_t calls_delivered = 0;
        std::uint64_t calls_refused = 0;  ///< to a method not registered for remote calls
    };
    const Stats& stats() const { return stats_; }

private:
    friend class NetView;
    struct Pending {
        int id = 0;
        int owner = 0;
        int creator = 0;
        bool networked = false;
        bool offline = false;
    };
    struct Room {
        std::string name;
        bool visible = true;
        bool open = true;
        int max_players = 0;
        int send_rate = wire::kDefaultSendRate;
        NetProperties properties;
        std::vector<std::string> private_keys;
        std::map<int, NetPlayer> players;
    };
    struct Listener {
        int id;
        std::function<void(const NetEvent&)> fn;
        Handle<Component> owner;
        bool owned;
    };

    enum class Hold : std::uint8_t { None, Waiting, SceneIn };

    void on_input();
    void on_end_of_frame();
    /// Runs what waited for the scene, oldest first, while the client stays in the room.
    void release_held();
    void drop_held();
    /// Keeps a message of the room for the next scene.
    void hold(const wire::ServerMessage& m);
    void handle(const TransportEvent& ev);
    void handle(const wire::ServerMessage& m);
    void handle_room(const wire::ServerMessage& m);
    void send(const wire::ClientMessage& m, Delivery d = Delivery::Reliable);
    void lost();
    void clear_room();
    void emit(NetEventKind kind, const NetPlayer* player = nullptr,
              wire::Refusal reason = wire::Refusal::None);
    GameObject* make(std::string_view path, Vec3 pos, Quat rot, const Pending& identity);
    GameObject* spawn_local(std::string_view path, Vec3 pos, Quat rot, bool room_object);
    void spawn_remote(const wire::ObjectEntry& o);
    int allocate_view_id();
    void attach(NetView& view);
    void detach(NetView& view);
    /// Logs a line another player's traffic caused, at most one a second.
    void log_from_peer(const std::string& line);
    /// True when a component of the view's object registered `method` for remote calls.
    bool remote_method(NetView& view, std::string_view method);
    void deliver(int sender, NetView& view, std::string_view method, std::span<const Value> args);
    void rpc(NetView& view, std::string_view method, NetTarget target, const Args& args);
    void rpc_to(NetView& view, int actor, std::string_view method, const Args& args);
    void send_call(NetView& view, std::string_view method, wire::Target target, int actor, const Args& args);
    static void assign(NetView& view, const Pending& identity);
    void write_streams();
    void read_streams(const wire::StreamsDelivered& m);

    Engine& engine_;
    std::function<std::unique_ptr<ClientTransport>()> factory_;
    std::string host_ = "127.0.0.1";
    std::uint16_t port_ = wire::kDefaultPort;
    std::unique_ptr<ClientTransport> transport_;
    std::vector<TransportEvent> inbox_;
    NetState state_ = NetState::Disconnected;
    wire::Refusal refusal_ = wire::Refusal::None;
    wire::Refusal refused_ = wire::Refusal::None;  // the server's refusal of this connection
    std::string refusal_detail_;
    std::string game_version_;
    std::string nickname_;
    NetProperties local_properties_;
    std::vector<NetRoomInfo> rooms_;
    std::vector<NetRoomInfo> rooms_pending_;  // pages of the list being received
    int next_room_page_ = 0;
    int object_pages_left_ = 0;  // RoomObjects still to come after a Joined
    Hold hold_ = Hold::None;
    double hold_since_ = 0;                   // real time the hold began
    std::vector<wire::ServerMessage> held_;  // the room's traffic waiting for the scene
    std::size_t held_stream_bytes_ = 0;      // state records in held_
    double peer_logged_ = -1;  // when a line caused by another player last went out
    Room room_;
    int actor_ = 0;
    int master_ = 0;
    std::map<int, Handle<NetView>> views_;
    std::optional<Pending> pending_;
    int next_view_slot_ = 0;
    int next_offline_id_ = -1;
    int sender_ = 0;
    double next_stream_time_ = 0;
    std::vector<Listener> listeners_;
    int next_listener_ = 1;
    Stats stats_;
};

}  // namespace engine
