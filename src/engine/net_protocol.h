// Wire format of the room service, shared by the client (net.h) and the room
// server: one message per packet, a type byte, then little-endian fields. The
// decoder checks every length, count, tag and value and refuses trailing bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math.h"
#include "engine/methods.h"

namespace engine {

/// Custom properties of a room or a player, in the order they were first set.
/// An empty value (std::monostate) in a change means "remove the key".
class NetProperties {
public:
    using Entry = std::pair<std::string, Value>;

    /// The value under `key`, or nullptr.
    const Value* find(std::string_view key) const;
    /// Sets `key` (an empty value removes it); keeps the key's first place.
    void set(std::string key, Value value);
    bool erase(std::string_view key);
    /// Applies a change list: sets every entry, removing those with empty values.
    void merge(const NetProperties& changes);
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    const std::vector<Entry>& entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const NetProperties&) const = default;

    /// Adds an entry without looking for an existing key (decoder use; it checks duplicates).
    void append(std::string key, Value value) { entries_.emplace_back(std::move(key), std::move(value)); }

private:
    std::vector<Entry> entries_;
};

namespace wire {

inline constexpr std::uint16_t kProtocolVersion = 2;
inline constexpr std::uint16_t kDefaultPort = 5056;
/// Largest message a client may send; the server drops bigger packets unread.
inline constexpr std::size_t kMaxClientMessageBytes = 64 * 1024;
/// Largest message the server sends (room lists of many rooms).
inline constexpr std::size_t kMaxServerMessageBytes = 4 * 1024 * 1024;
/// The server splits room lists and the objects of a join into pages of about this size.
inline constexpr std::size_t kDefaultPageBytes = 1024 * 1024;
inline constexpr std::size_t kMaxNameBytes = 64;    ///< room names, nicknames, versions
inline constexpr std::size_t kMaxKeyBytes = 32;     ///< property keys
inline constexpr std::size_t kMaxTextBytes = 1024;  ///< string values, passwords
inline constexpr std::size_t kMaxPathBytes = 256;   ///< template paths, method names
inline constexpr std::size_t kMaxProperties = 64;
inline constexpr std::size_t kMaxKeyList = 64;
inline constexpr std::size_t kMaxArgs = 32;
inline constexpr std::size_t kMaxStreamBytes = 4096;  ///< one view's stream record
inline constexpr std::size_t kMaxStreamsPerBatch = 512;
inline constexpr std::size_t kMaxPlayers = 255;
inline constexpr std::size_t kMaxObjects = 65535;
inline constexpr std::size_t kMaxListedRooms = 4096;
/// View ids: actor a allocates a*kViewIdBlock + 1 .. a*kViewIdBlock + kViewIdBlock - 1;
/// ids below kViewIdBlock belong to views placed in scenes.
inline constexpr int kViewIdBlock = 1000;
inline constexpr int kDefaultSendRate = 10;
inline constexpr int kMaxSendRate = 60;

/// Value tags on the wire (call arguments, properties, stream items).
enum class Tag : std::uint8_t {
    None = 0,
    Bool = 1,
    Int = 2,
    Float = 3,
    Text = 4,
    Vec3 = 5,
    Quat = 6,
    Vec2 = 7
};

/// Targets of a remote call as the server sees them. A call to everybody runs on
/// its sender at once and travels as Others.
enum class Target : std::uint8_t { Others = 0, Master = 1, Player = 2 };

/// Why the server refused a connection, a creation or a join.
enum class Refusal : std::uint8_t {
    None = 0,
    Protocol,  ///< another wire format
    Version,   ///< another game version
    ServerFull,
    Malformed,  ///< too many malformed messages
    Timeout,    ///< no greeting in time
    BadName,    ///< empty or over-long room name
    RoomExists,
    NoSuchRoom,
    RoomFull,
    RoomClosed,
    WrongPassword,
    AlreadyInRoom,
    NotConnected,  ///< client side: no connection to ask with
    TooFast,       ///< over a rate or in a wait after wrong passwords: try again later
    BadPassword,   ///< a room's password value is not a text
};
/// A sentence the client can show for a refusal.
std::string_view refusal_text(Refusal r);

// ---- messages, client to server ------------------------------------------------------

struct Hello {
    std::uint16_t protocol = kProtocolVersion;
    std::string game_version;
    std::string nickname;
};
struct SetNickname {
    std::string nickname;
};
struct CreateRoom {
    std::string name;
    bool visible = true;
    bool open = true;
    std::uint8_t max_players = 0;
    std::uint8_t send_rate = kDefaultSendRate;
    NetProperties properties;
    std::vector<std::string> listed;        ///< keys shown in the lobby
    std::vector<std::string> private_keys;  ///< keys kept on the server only
    std::string password_key;               ///< a private key whose text a joiner must give
    NetProperties player_properties;
};
struct JoinRoom {
    std::string name;
    std::string password;
    NetProperties player_properties;
};
struct LeaveRoom {};
struct SetRoomProperties {
    NetProperties changes;
};
struct SetPlayerProperties {
    NetProperties changes;
};
struct Instantiate {
    std::int32_t view_id = 0;
    std::string template_path;
    Vec3 position{0, 0, 0};
    Quat rotation = kIdentity;
    bool room_object = false;
};
struct Destroy {
    std::int32_t view_id = 0;
};
struct Transfer {
    std::int32_t view_id = 0;
    std::int32_t owner = 0;  ///< 0: back to the room
};
struct Call {
    std::int32_t view_id = 0;
    Target target = Target::Others;
    std::int32_t player = 0;  ///< receiver for Target::Player
    std::string method;
    std::vector<Value> args;
};
struct StreamEntry {
    std::int32_t view_id = 0;
    std::vector<std::uint8_t> data;  ///< a sequence of tagged items (see StateStream)
};
struct Streams {
    std::vector<StreamEntry> entries;
};

using ClientMessage = std::variant<Hello, SetNickname, CreateRoom, JoinRoom, LeaveRoom, SetRoomProperties,
                                   SetPlayerProperties, Instantiate, Destroy, Transfer, Call, Streams>;

// ---- messages, server to client ------------------------------------------------------

struct Welcome {
    std::string server;  ///< the server program's name and version, for logs
};
struct Refused {
    Refusal reason = Refusal::None;
    std::string detail;  ///< e.g. the versions the server serves
};
struct RoomListing {
    std::string name;
    std::uint16_t player_count = 0;
    std::uint8_t max_players = 0;
    bool open = true;
    bool has_password = false;
    NetProperties properties;  ///< only the listed ones
};
/// The lobby's rooms, in `pages` messages numbered from 0; the list is whole at the last.
struct RoomList {
    std::uint16_t page = 0;
    std::uint16_t pages = 1;
    std::vector<RoomListing> rooms;
};
struct PlayerEntry {
    std::int32_t actor = 0;
    std::string nickname;
    NetProperties properties;
};
struct ObjectEntry {
    std::int32_t view_id = 0;
    std::int32_t owner = 0;  ///< 0: the room
    std::int32_t creator = 0;
    bool room_object = false;
    std::string template_path;
    Vec3 position{0, 0, 0};
    Quat rotation = kIdentity;
};
struct Joined {
    std::string room;
    std::int32_t actor = 0;
    std::int32_t master = 0;
    bool visible = true;
    bool open = true;
    std::uint8_t max_players = 0;
    std::uint8_t send_rate = kDefaultSendRate;
    NetProperties properties;               ///< every property but the private ones
    std::vector<std::string> private_keys;  ///< their names only
    std::vector<PlayerEntry> players;
    std::vector<ObjectEntry> objects;
    std::uint16_t object_pages = 0;  ///< RoomObjects messages that follow with the rest of the objects
};
/// More of the objects a Joined announced, in order, before any other message of the room.
struct RoomObjects {
    std::vector<ObjectEntry> objects;
};
struct JoinRefused {
    Refusal reason = Refusal::None;
};
struct PlayerJoined {
    PlayerEntry player;
};
struct PlayerLeft {
    std::int32_t actor = 0;
    std::int32_t master = 0;  ///< the master after the leave
};
struct RoomPropertiesChanged {
    std::int32_t sender = 0;
    NetProperties changes;
};
struct PlayerPropertiesChanged {
    std::int32_t actor = 0;
    NetProperties changes;
};
struct PlayerRenamed {
    std::int32_t actor = 0;
    std::string nickname;
};
struct Instantiated {
    ObjectEntry object;
};
struct Destroyed {
    std::int32_t view_id = 0;
};
struct OwnerChanged {
    std::int32_t view_id = 0;
    std::int32_t owner = 0;
};
struct CallDelivered {
    std::int32_t sender = 0;  ///< stamped by the server
    std::int32_t view_id = 0;
    std::string method;
    std::vector<Value> args;
};
struct StreamsDelivered {
    std::int32_t sender = 0;  ///< stamped by the server
    std::vector<StreamEntry> entries;
};

using ServerMessage = std::variant<Welcome, Refused, RoomList, Joined, JoinRefused, PlayerJoined, PlayerLeft,
                                   RoomPropertiesChanged, PlayerPropertiesChanged, PlayerRenamed,
                                   Instantiated, Destroyed, OwnerChanged, CallDelivered, StreamsDelivered,
                                   RoomObjects>;

/// First type byte of server messages; client messages start at 1.
inline constexpr std::uint8_t kServerTypeBase = 64;

std::vector<std::uint8_t> encode(const ClientMessage& message);
std::vector<std::uint8_t> encode(const ServerMessage& message);
/// nullopt for anything malformed: unknown type, short or long packet, a length or
/// count over its limit, an unknown tag, a non-finite float, invalid UTF-8, a
/// duplicate property key.
std::optional<ClientMessage> decode_client(std::span<const std::uint8_t> bytes);
std::optional<ServerMessage> decode_server(std::span<const std::uint8_t> bytes);
/// Encoded sizes of list entries, for splitting lists into pages.
std::size_t encoded_size(const RoomListing& entry);
std::size_t encoded_size(const ObjectEntry& entry);

// ---- primitive codec, also used by StateStream --------------------------------------

class Writer {
public:
    void u8(std::uint8_t v) { bytes_.push_back(v); }
    void u16(std::uint16_t v);
    void i32(std::int32_t v);
    void f32(float v);
    void boolean(bool v) { u8(v ? 1 : 0); }
    void text(std::string_view s);
    /// Bytes as they are, without a length.
    void raw(std::span<const std::uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void vec2(Vec2 v);
    void vec3(Vec3 v);
    void quat(Quat q);
    void value(const Value& v);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }
    std::size_t size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    bool at_end() const { return pos_ == bytes_.size(); }
    void fail() { ok_ = false; }

    std::uint8_t u8();
    std::uint16_t u16();
    std::int32_t i32();
    /// Non-finite values fail the reader.
    float f32();
    /// Only 0 and 1 are booleans.
    bool boolean();
    /// Fails on a length over `max_bytes` or invalid UTF-8.
    std::string text(std::size_t max_bytes);
    /// The next `n` bytes, viewed in place; empty (and failed) when fewer are left.
    std::span<const std::uint8_t> raw(std::size_t n);
    Vec2 vec2();
    Vec3 vec3();
    Quat quat();
    Value value(std::size_t max_text = kMaxTextBytes);
    /// Reads a tag and checks it lies in the value set (None .. Vec2 when `allow_vec2`).
    Tag tag(bool allow_vec2);

private:
    bool take(void* out, std::size_t n);
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

/// True when `data` is a well-formed stream record: tagged items only.
bool valid_stream(std::span<const std::uint8_t> data);

}  // namespace wire
}  // namespace engine
