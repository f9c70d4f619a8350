// Encoding and strict decoding of the room service's messages. Each message has
// one field description (io) that both directions walk, so the two cannot drift.
#include "engine/net_protocol.h"

#include <cmath>
#include <cstring>

#include "engine/codec.h"

namespace engine {

// ---- NetProperties ---------------------------------------------------------------------

const Value* NetProperties::find(std::string_view key) const {
    // Keys are compared in insertion order and the first match wins. The pointer refers into
    // entries_, so a later set() or erase() can leave it dangling; copy the value if it must
    // outlive a change.
    for (const auto& [k, v] : entries_) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

void NetProperties::set(std::string key, Value value) {
    // An empty value means "remove this key", so set() stores no empty values itself. That is how
    // a clearing travels: a change list holding "map" with no value removes "map" when merge()
    // passes it here.
    if (std::holds_alternative<std::monostate>(value)) {
        erase(key);
        return;
    }
    // An existing key is overwritten in place and keeps its position; only a new key goes to the
    // end.
    for (auto& [k, v] : entries_) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

bool NetProperties::erase(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

void NetProperties::merge(const NetProperties& changes) {
    // Going through set() gives changes their meaning: empty values erase, known keys are
    // replaced, new ones appended. Keys absent from the changes stay as they are.
    for (const auto& [k, v] : changes) {
        set(k, v);
    }
}

namespace wire {

std::string_view refusal_text(Refusal r) {
    switch (r) {
        case Refusal::None:
            return "";
        case Refusal::Protocol:
            return "The server speaks another protocol version";
        case Refusal::Version:
            return "This game version is not served here; please update the game";
        case Refusal::ServerFull:
            return "The server is full";
        case Refusal::Malformed:
            return "Disconnected after malformed messages";
        case Refusal::Timeout:
            return "The connection timed out";
        case Refusal::BadName:
            return "The room name is empty or too long";
        case Refusal::RoomExists:
            return "A room of that name exists";
        case Refusal::NoSuchRoom:
            return "The room does not exist";
        case Refusal::RoomFull:
            return "The room is full";
        case Refusal::RoomClosed:
            return "The room is closed";
        case Refusal::WrongPassword:
            return "Invalid password";
        case Refusal::AlreadyInRoom:
            return "Already in a room";
        case Refusal::NotConnected:
            return "Not connected to the server";
        case Refusal::TooFast:
            return "Too many attempts; please wait a moment and try again";
        case Refusal::BadPassword:
            return "The room password must be a text";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new reason lacks its sentence.
    return "Refused";
}

// ---- primitives --------------------------------------------------------------------------

void Writer::u16(std::uint16_t v) {
    // Low byte first, whatever the machine's own order: 0x1234 goes out as 34 12, and Reader::u16
    // puts it back together the same way.
    u8(static_cast<std::uint8_t>(v));
    u8(static_cast<std::uint8_t>(v >> 8));
}

void Writer::i32(std::int32_t v) {
    // Shifting the unsigned form keeps the bit pattern of negative numbers: -2 becomes FE FF FF
    // FF.
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        u8(static_cast<std::uint8_t>(u >> (8 * i)));
    }
}

void Writer::f32(float v) {
    std::uint32_t u;
    // The bits are copied, not converted, so the value arrives exact. NaN and infinity are written
    // without complaint, but Reader::f32 refuses them and the whole message with them.
    std::memcpy(&u, &v, 4);
    i32(static_cast<std::int32_t>(u));
}

void Writer::text(std::string_view s) {
    s = s.substr(0, 0xFFFF);  // the reader refuses it then, but the framing stays intact
    u16(static_cast<std::uint16_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void Writer::vec2(Vec2 v) {
    f32(v.x);
    f32(v.y);
}

void Writer::vec3(Vec3 v) {
    f32(v.x);
    f32(v.y);
    f32(v.z);
}

void Writer::quat(Quat q) {
    f32(q.x);
    f32(q.y);
    f32(q.z);
    f32(q.w);
}

void Writer::value(const Value& v) {
    // A value is one tag byte followed by its payload, so the int 5 takes five bytes: the Int tag,
    // then 05 00 00 00. The final else stands for Quat, the one type left; a new alternative of
    // Value needs its own branch before it, a Tag, and a case in both Reader::value and
    // valid_stream.
    std::visit(
        [this](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                u8(static_cast<std::uint8_t>(Tag::None));
            } else if constexpr (std::is_same_v<T, bool>) {
                u8(static_cast<std::uint8_t>(Tag::Bool));
                boolean(x);
            } else if constexpr (std::is_same_v<T, int>) {
                u8(static_cast<std::uint8_t>(Tag::Int));
                i32(x);
            } else if constexpr (std::is_same_v<T, float>) {
                u8(static_cast<std::uint8_t>(Tag::Float));
                f32(x);
            } else if constexpr (std::is_same_v<T, std::string>) {
                u8(static_cast<std::uint8_t>(Tag::Text));
                text(x);
            } else if constexpr (std::is_same_v<T, Vec3>) {
                u8(static_cast<std::uint8_t>(Tag::Vec3));
                vec3(x);
            } else if constexpr (std::is_same_v<T, Vec2>) {
                u8(static_cast<std::uint8_t>(Tag::Vec2));
                vec2(x);
            } else {
                u8(static_cast<std::uint8_t>(Tag::Quat));
                quat(x);
            }
        },
        v);
}

std::span<const std::uint8_t> Reader::raw(std::size_t n) {
    // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could for a huge
    // n. Failure is sticky: once ok_ is false, later reads fail too, which lets callers read
    // several fields and check ok() once at the end.
    if (!ok_ || bytes_.size() - pos_ < n) {
        ok_ = false;
        return {};
    }
    // The result is a view into the packet, not a copy, so it is valid only as long as the
    // packet's bytes are.
    auto s = bytes_.subspan(pos_, n);
    pos_ += n;
    return s;
}

bool Reader::take(void* out, std::size_t n) {
    if (!ok_ || bytes_.size() - pos_ < n) {
        ok_ = false;
        // The output is zeroed on failure because u8(), u16() and i32() ignore the returned flag
        // and use the bytes regardless; without this they would read uninitialised memory.
        std::memset(out, 0, n);
        return false;
    }
    std::memcpy(out, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
}

std::uint8_t Reader::u8() {
    std::uint8_t b[1];
    take(b, 1);
    return b[0];
}

std::uint16_t Reader::u16() {
    std::uint8_t b[2];
    take(b, 2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::int32_t Reader::i32() {
    std::uint8_t b[4];
    take(b, 4);
    // The top byte is widened to unsigned before its shift, since a byte of 0x80 or more moved up
    // 24 places does not fit a signed int. The lower three fit after the usual promotion.
    std::uint32_t u = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return static_cast<std::int32_t>(u);
}

float Reader::f32() {
    auto u = static_cast<std::uint32_t>(i32());
    float f;
    std::memcpy(&f, &u, 4);
    // Vectors, quaternions, tagged values and stream records read their floats through here, so
    // one check keeps NaN and infinity out of decoded positions and properties.
    if (!std::isfinite(f)) {
        ok_ = false;
        return 0;
    }
    return f;
}

bool Reader::boolean() {
    std::uint8_t b = u8();
    // Only 0 and 1 are accepted, which leaves one encoding for each truth value.
    if (b > 1) {
        ok_ = false;
    }
    return b == 1;
}

std::string Reader::text(std::size_t max_bytes) {
    std::size_t n = u16();
    // The limit counts bytes, not characters. Both it and the remaining length are checked before
    // the string is built, so a false length cannot cause a large allocation or a read past the
    // packet.
    if (!ok_ || n > max_bytes || bytes_.size() - pos_ < n) {
        ok_ = false;
        return {};
    }
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    if (!utf8_valid(s)) {
        ok_ = false;
        return {};
    }
    return s;
}

Vec2 Reader::vec2() {
    float x = f32();
    float y = f32();
    return {x, y};
}

Vec3 Reader::vec3() {
    float x = f32();
    float y = f32();
    float z = f32();
    return {x, y, z};
}

Quat Reader::quat() {
    // The four reads stay separate statements because C++ does not fix the order in which
    // constructor arguments are evaluated. The wire order is x, y, z, w, while the Quat
    // constructor takes w first.
    float x = f32();
    float y = f32();
    float z = f32();
    float w = f32();
    return Quat(w, x, y, z);
}

Tag Reader::tag(bool allow_vec2) {
    std::uint8_t t = u8();
    // One upper bound does the whole check, so it relies on Tag being numbered without gaps and
    // with Vec2 directly after Quat. A bad tag yields Tag::None, which looks like an empty value
    // until ok() is checked.
    if (t > static_cast<std::uint8_t>(allow_vec2 ? Tag::Vec2 : Tag::Quat)) {
        ok_ = false;
        return Tag::None;
    }
    return static_cast<Tag>(t);
}

Value Reader::value(std::size_t max_text) {
    switch (tag(true)) {
        case Tag::None:
            return {};
        case Tag::Bool:
            return boolean();
        case Tag::Int:
            return static_cast<int>(i32());
        case Tag::Float:
            return f32();
        case Tag::Text:
            return text(max_text);
        case Tag::Vec3:
            return vec3();
        case Tag::Quat:
            return quat();
        case Tag::Vec2:
            return vec2();
    }
    ok_ = false;
    return {};
}

bool valid_stream(std::span<const std::uint8_t> data) {
    // Walks the record value by value and discards the results, using the same reads as a real
    // receiver. Every pass consumes a tag byte or fails, so the loop ends. An empty record is
    // valid, and a rejected tag comes back as None and takes the same branch as a real one.
    Reader r(data);
    while (r.ok() && !r.at_end()) {
        switch (r.tag(true)) {
            case Tag::None:
                r.fail();  // streams carry values only
                break;
            case Tag::Bool:
                r.boolean();
                break;
            case Tag::Int:
                r.i32();
                break;
            case Tag::Float:
                r.f32();
                break;
            case Tag::Text:
                r.text(kMaxTextBytes);
                break;
            case Tag::Vec3:
                r.vec3();
                break;
            case Tag::Quat:
                r.quat();
                break;
            case Tag::Vec2:
                r.vec2();
                break;
        }
    }
    return r.ok();
}

// ---- field descriptions --------------------------------------------------------------------

namespace {

// In these descriptions the order of the lines is the order on the wire, so moving, adding or
// removing one changes the format for both ends. F is Enc or Dec; the size limits passed along are
// enforced by Dec and ignored by Enc.
template <class F>
void io(F& f, Hello& m) {
    f.u16(m.protocol);
    f.text(m.game_version, kMaxNameBytes);
    f.text(m.nickname, kMaxNameBytes);
}
template <class F>
void io(F& f, SetNickname& m) {
    f.text(m.nickname, kMaxNameBytes);
}
template <class F>
void io(F& f, CreateRoom& m) {
    f.text(m.name, kMaxNameBytes);
    f.boolean(m.visible);
    f.boolean(m.open);
    f.u8(m.max_players);
    f.u8(m.send_rate);
    f.props(m.properties);
    f.keys(m.listed);
    f.keys(m.private_keys);
    f.text(m.password_key, kMaxKeyBytes);
    f.props(m.player_properties);
}
template <class F>
void io(F& f, JoinRoom& m) {
    f.text(m.name, kMaxNameBytes);
    f.text(m.password, kMaxTextBytes);
    f.props(m.player_properties);
}
// No fields: the message is its type byte alone, and any byte after it makes the decoder refuse
// it.
template <class F>
void io(F&, LeaveRoom&) {}
template <class F>
void io(F& f, SetRoomProperties& m) {
    f.props(m.changes);
}
template <class F>
void io(F& f, SetPlayerProperties& m) {
    f.props(m.changes);
}
template <class F>
void io(F& f, Instantiate& m) {
    f.i32(m.view_id);
    f.text(m.template_path, kMaxPathBytes);
    f.vec3(m.position);
    f.quat(m.rotation);
    f.boolean(m.room_object);
}
template <class F>
void io(F& f, Destroy& m) {
    f.i32(m.view_id);
}
template <class F>
void io(F& f, Transfer& m) {
    f.i32(m.view_id);
    f.i32(m.owner);
}
template <class F>
void io(F& f, Call& m) {
    f.i32(m.view_id);
    f.enumeration(m.target, Target::Player);
    // Written for every target, not only Target::Player, so the layout does not depend on the
    // value before it.
    f.i32(m.player);
    f.text(m.method, kMaxPathBytes);
    f.args(m.args);
}
template <class F>
void io(F& f, StreamEntry& m) {
    f.i32(m.view_id);
    f.stream(m.data);
}
template <class F>
void io(F& f, Streams& m) {
    f.list(m.entries, kMaxStreamsPerBatch);
}

template <class F>
void io(F& f, Welcome& m) {
    f.text(m.server, kMaxNameBytes);
}
template <class F>
void io(F& f, Refused& m) {
    // The second argument is the highest reason the decoder accepts. A reason added after
    // BadPassword must replace it here and in JoinRefused, or messages carrying it are refused.
    f.enumeration(m.reason, Refusal::BadPassword);
    f.text(m.detail, kMaxTextBytes);
}
template <class F>
void io(F& f, RoomListing& m) {
    f.text(m.name, kMaxNameBytes);
    f.u16(m.player_count);
    f.u8(m.max_players);
    f.boolean(m.open);
    f.boolean(m.has_password);
    f.props(m.properties);
}
template <class F>
void io(F& f, RoomList& m) {
    f.u16(m.page);
    f.u16(m.pages);
    f.list(m.rooms, kMaxListedRooms);
}
template <class F>
void io(F& f, PlayerEntry& m) {
    f.i32(m.actor);
    f.text(m.nickname, kMaxNameBytes);
    f.props(m.properties);
}
template <class F>
void io(F& f, ObjectEntry& m) {
    f.i32(m.view_id);
    f.i32(m.owner);
    f.i32(m.creator);
    f.boolean(m.room_object);
    f.text(m.template_path, kMaxPathBytes);
    f.vec3(m.position);
    f.quat(m.rotation);
}
template <class F>
void io(F& f, Joined& m) {
    f.text(m.room, kMaxNameBytes);
    f.i32(m.actor);
    f.i32(m.master);
    f.boolean(m.visible);
    f.boolean(m.open);
    f.u8(m.max_players);
    f.u8(m.send_rate);
    f.props(m.properties);
    f.keys(m.private_keys);
    f.list(m.players, kMaxPlayers);
    f.list(m.objects, kMaxObjects);
    // The number of RoomObjects messages that follow with further objects; a large room is thus
    // spread over several messages instead of one.
    f.u16(m.object_pages);
}
template <class F>
void io(F& f, RoomObjects& m) {
    f.list(m.objects, kMaxObjects);
}
template <class F>
void io(F& f, JoinRefused& m) {
    f.enumeration(m.reason, Refusal::BadPassword);
}
template <class F>
void io(F& f, PlayerJoined& m) {
    // Nested entries are written inline, with no type byte or length of their own, so a change to
    // PlayerEntry changes Joined as well as this message.
    io(f, m.player);
}
template <class F>
void io(F& f, PlayerLeft& m) {
    f.i32(m.actor);
    f.i32(m.master);
}
template <class F>
void io(F& f, RoomPropertiesChanged& m) {
    f.i32(m.sender);
    f.props(m.changes);
}
template <class F>
void io(F& f, PlayerPropertiesChanged& m) {
    f.i32(m.actor);
    f.props(m.changes);
}
template <class F>
void io(F& f, PlayerRenamed& m) {
    f.i32(m.actor);
    f.text(m.nickname, kMaxNameBytes);
}
template <class F>
void io(F& f, Instantiated& m) {
    io(f, m.object);
}
template <class F>
void io(F& f, Destroyed& m) {
    f.i32(m.view_id);
}
template <class F>
void io(F& f, OwnerChanged& m) {
    f.i32(m.view_id);
    f.i32(m.owner);
}
template <class F>
void io(F& f, CallDelivered& m) {
    f.i32(m.sender);
    f.i32(m.view_id);
    f.text(m.method, kMaxPathBytes);
    f.args(m.args);
}
template <class F>
void io(F& f, StreamsDelivered& m) {
    f.i32(m.sender);
    f.list(m.entries, kMaxStreamsPerBatch);
}

// Walks a message's fields, writing them.
struct Enc {
    Writer w;
    void u8(const std::uint8_t& v) { w.u8(v); }
    void u16(const std::uint16_t& v) { w.u16(v); }
    void i32(const std::int32_t& v) { w.i32(v); }
    void boolean(const bool& v) { w.boolean(v); }
    // The limit is not applied when writing: an overlong name is sent, and the receiver then
    // refuses the entire message. Length checks with a friendlier outcome belong before encoding.
    void text(const std::string& s, std::size_t) { w.text(s); }
    void vec3(const Vec3& v) { w.vec3(v); }
    void quat(const Quat& q) { w.quat(q); }
    template <class E>
    void enumeration(const E& e, E) {
        w.u8(static_cast<std::uint8_t>(e));
    }
    void props(const NetProperties& p) {
        w.u16(static_cast<std::uint16_t>(p.size()));
        for (const auto& [k, v] : p) {
            w.text(k);
            w.value(v);
        }
    }
    void keys(const std::vector<std::string>& ks) {
        w.u16(static_cast<std::uint16_t>(ks.size()));
        for (const auto& k : ks) {
            w.text(k);
        }
    }
    void args(const std::vector<Value>& a) {
        // The count has one byte here where the other lists use two, so the size must stay within
        // 255; the decoder also holds it to kMaxArgs.
        w.u8(static_cast<std::uint8_t>(a.size()));
        for (const auto& v : a) {
            w.value(v);
        }
    }
    void stream(const std::vector<std::uint8_t>& d) {
        w.u16(static_cast<std::uint16_t>(d.size()));
        w.raw(d);
    }
    template <class T>
    void list(const std::vector<T>& items, std::size_t) {
        w.u16(static_cast<std::uint16_t>(items.size()));
        for (const auto& it : items) {
            // io takes a plain reference because Dec has to fill the same fields. Enc only reads
            // them, so casting const away here modifies nothing.
            io(*this, const_cast<T&>(it));
        }
    }
};

// Walks a message's fields, reading and checking them.
struct Dec {
    Reader r;
    void u8(std::uint8_t& v) { v = r.u8(); }
    void u16(std::uint16_t& v) { v = r.u16(); }
    void i32(std::int32_t& v) { v = r.i32(); }
    void boolean(bool& v) { v = r.boolean(); }
    void text(std::string& s, std::size_t max) { s = r.text(max); }
    void vec3(Vec3& v) { v = r.vec3(); }
    void quat(Quat& q) { q = r.quat(); }
    template <class E>
    void enumeration(E& e, E last) {
        std::uint8_t b = r.u8();
        // An out-of-range byte is still stored in the field, but the failed reader makes
        // decode_index discard the message, so no handler sees it.
        if (b > static_cast<std::uint8_t>(last)) {
            r.fail();
        }
        e = static_cast<E>(b);
    }
    void props(NetProperties& p) {
        std::size_t n = r.u16();
        if (n > kMaxProperties) {
            r.fail();
            return;
        }
        for (std::size_t i = 0; i < n && r.ok(); ++i) {
            std::string k = r.text(kMaxKeyBytes);
            Value v = r.value();
            // An empty key also covers a key that failed to read. A repeated key is refused rather
            // than merged, so "map" sent twice fails the message instead of leaving the winner to
            // chance.
            if (k.empty() || p.find(k)) {
                r.fail();
                return;
            }
            // Not set(): that would turn an empty value into an erase, and a received clearing
            // would be lost before merge() could apply it.
            p.append(std::move(k), std::move(v));
        }
    }
    void keys(std::vector<std::string>& ks) {
        std::size_t n = r.u16();
        if (n > kMaxKeyList) {
            r.fail();
            return;
        }
        for (std::size_t i = 0; i < n && r.ok(); ++i) {
            // Unlike props(), this accepts empty and repeated keys; code using these lists must
            // tolerate them.
            ks.push_back(r.text(kMaxKeyBytes));
        }
    }
    void args(std::vector<Value>& a) {
        std::size_t n = r.u8();
        if (n > kMaxArgs) {
            r.fail();
            return;
        }
        for (std::size_t i = 0; i < n && r.ok(); ++i) {
            a.push_back(r.value());
        }
    }
    void stream(std::vector<std::uint8_t>& d) {
        std::size_t n = r.u16();
        if (n > kMaxStreamBytes) {
            r.fail();
            return;
        }
        std::span<const std::uint8_t> bytes = r.raw(n);
        // The record is checked while the message is decoded, so one bad record refuses the whole
        // batch, and accepted records hold only well-formed tagged values.
        if (r.ok() && !valid_stream(bytes)) {
            r.fail();
        }
        // Copied because the span points into the packet. After a failed read the span is empty,
        // and so is the data.
        d.assign(bytes.begin(), bytes.end());
    }
    template <class T>
    void list(std::vector<T>& items, std::size_t max) {
        std::size_t n = r.u16();
        if (n > max) {
            r.fail();
            return;
        }
        // The count is only a claim by the sender: with 200 announced and bytes for three, the
        // fourth entry fails and the loop stops there.
        for (std::size_t i = 0; i < n && r.ok(); ++i) {
            io(*this, items.emplace_back());
        }
    }
};

template <class Variant>
std::vector<std::uint8_t> encode_variant(const Variant& message, std::uint8_t base) {
    Enc e;
    // The type byte is the alternative's position in the variant plus the base. With the client
    // base of 1, index 2 is sent as 3. Reordering the variant or inserting in its middle therefore
    // renumbers messages; new ones go at the end.
    e.w.u8(static_cast<std::uint8_t>(base + message.index()));
    std::visit([&e](const auto& m) { io(e, const_cast<std::decay_t<decltype(m)>&>(m)); }, message);
    return e.w.take();
}

// Builds the alternative with index I of the variant when I matches the type byte.
template <class Variant, std::size_t I = 0>
std::optional<Variant> decode_index(Dec& d, std::size_t index) {
    // Past the last alternative: the type byte names no message of this direction.
    if constexpr (I == std::variant_size_v<Variant>) {
        return std::nullopt;
    } else {
        if (index != I) {
            return decode_index<Variant, I + 1>(d, index);
        }
        std::variant_alternative_t<I, Variant> m{};
        io(d, m);
        // Both conditions matter: every field must have read correctly, and nothing may be left
        // over. A valid message with one extra byte is refused.
        if (!d.r.ok() || !d.r.at_end()) {
            return std::nullopt;
        }
        return Variant(std::in_place_index<I>, std::move(m));
    }
}

template <class Variant>
std::optional<Variant> decode_variant(std::span<const std::uint8_t> bytes, std::uint8_t base,
                                      std::size_t max_bytes) {
    // Emptiness is tested first because bytes[0] is read next. The size limit applies to the whole
    // message, type byte included.
    if (bytes.empty() || bytes.size() > max_bytes) {
        return std::nullopt;
    }
    // Types below the base belong to no message of this direction; 0 is refused on the client side
    // this way. It also keeps the subtraction below from going negative and turning into a huge
    // index.
    if (bytes[0] < base) {
        return std::nullopt;
    }
    Dec d{Reader(bytes.subspan(1))};
    return decode_index<Variant>(d, bytes[0] - base);
}

}  // namespace

std::vector<std::uint8_t> encode(const ClientMessage& message) {
    return encode_variant(message, 1);
}

std::vector<std::uint8_t> encode(const ServerMessage& message) {
    return encode_variant(message, kServerTypeBase);
}

std::optional<ClientMessage> decode_client(std::span<const std::uint8_t> bytes) {
    return decode_variant<ClientMessage>(bytes, 1, kMaxClientMessageBytes);
}

std::optional<ServerMessage> decode_server(std::span<const std::uint8_t> bytes) {
    auto m = decode_variant<ServerMessage>(bytes, kServerTypeBase, kMaxServerMessageBytes);
    // Pages count from 0, so page 0 of 1 passes while page 1 of 1 does not. A list announcing 0
    // pages is refused too, which means an empty lobby still takes one page.
    if (auto* list = m ? std::get_if<RoomList>(&*m) : nullptr; list && list->page >= list->pages) {
        return std::nullopt;
    }
    return m;
}

std::size_t encoded_size(const RoomListing& entry) {
    // Measured by really encoding the entry, so it follows any change to its io. The result covers
    // the entry alone, without a message type byte or the list's two-byte count, so the sizes of
    // several entries can simply be added up.
    Enc e;
    io(e, const_cast<RoomListing&>(entry));
    return e.w.size();
}

std::size_t encoded_size(const ObjectEntry& entry) {
    Enc e;
    io(e, const_cast<ObjectEntry&>(entry));
    return e.w.size();
}

}  // namespace wire
}  // namespace engine
