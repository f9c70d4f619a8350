// Room server logic: every request is decoded strictly, checked against the
// sender's place and rights, and forwarded stamped with the sender's actor number.
#include "room_server.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"

namespace rooms {

namespace wire = engine::wire;
using engine::Delivery;
using engine::NetProperties;
using wire::Refusal;

namespace {

std::size_t encoded_size(const NetProperties& p) {
    wire::Writer w;
    for (const auto& [k, v] : p) {
        w.text(k);
        w.value(v);
    }
    return w.size();
}

bool in_block(int view_id, int actor) {
    return view_id / wire::kViewIdBlock == actor && view_id % wire::kViewIdBlock != 0;
}

bool is_scene_id(int view_id) {
    return view_id > 0 && view_id < wire::kViewIdBlock;
}

}  // namespace

bool RoomServer::Bucket::take(double now) {
    tokens = std::min(burst, tokens + std::max(0.0, now - last) * rate);
    last = now;
    if (tokens < 1) {
        return false;
    }
    tokens -= 1;
    return true;
}

RoomServer::RoomServer(engine::HostTransport& transport, ServerConfig config)
    : transport_(transport), config_(std::move(config)) {}

void RoomServer::pump(double now, int timeout_ms) {
    now_ = now;
    events_.clear();
    transport_.poll(events_, timeout_ms);
    for (auto& ev : events_) {
        switch (ev.kind) {
            case engine::TransportEvent::Kind::Connected:
                on_connect(ev.peer);
                break;
            case engine::TransportEvent::Kind::Received:
                on_receive(ev.peer, ev.data);
                break;
            case engine::TransportEvent::Kind::Disconnected:
                if (auto it = clients_.find(ev.peer); it != clients_.end()) {
                    engine::log("rooms: " + who(it->second) + " disconnected");
                    drop_client(ev.peer);
                }
                break;
        }
    }
    std::vector<std::uint32_t> late;
    for (auto& [peer, c] : clients_) {
        if (!c.greeted && now_ - c.connected_at > config_.hello_timeout) {
            late.push_back(peer);
        }
    }
    for (std::uint32_t peer : late) {
        refuse(clients_.at(peer), Refusal::Timeout);
    }
    send_lobbies();
    transport_.flush();
}

void RoomServer::shutdown() {
    std::vector<std::uint32_t> peers;
    for (const auto& [peer, c] : clients_) {
        peers.push_back(peer);
    }
    for (std::uint32_t peer : peers) {
        drop_client(peer);
    }
    transport_.flush();
}

std::string RoomServer::who(const Client& c) const {
    std::string s = "peer " + std::to_string(c.peer);
    if (!c.nickname.empty()) {
        s += " \"" + c.nickname + "\"";
    }
    return s;
}

// ---- connections ----------------------------------------------------------------------------

void RoomServer::on_connect(std::uint32_t peer) {
    if (static_cast<int>(clients_.size()) >= config_.max_clients) {
        engine::log("rooms: peer " + std::to_string(peer) + " refused: server full");
        send(peer, wire::Refused{Refusal::ServerFull, {}});
        transport_.close(peer);
        return;
    }
    Client& c = clients_[peer];
    c.peer = peer;
    c.connected_at = now_;
    auto fill = [this](Bucket& b, double rate, double burst) { b = Bucket{burst, rate, burst, now_}; };
    fill(c.calls, config_.call_rate, config_.call_burst);
    fill(c.properties, config_.property_rate, config_.property_burst);
    fill(c.objects, config_.object_rate, config_.object_burst);
    fill(c.streams, config_.stream_rate, config_.stream_burst);
}

void RoomServer::drop_client(std::uint32_t peer) {
    auto it = clients_.find(peer);
    if (it == clients_.end()) {
        return;
    }
    leave(it->second);
    clients_.erase(it);
    transport_.close(peer);
}

void RoomServer::refuse(Client& c, Refusal reason, std::string detail) {
    engine::log("rooms: " + who(c) + " refused: " + std::string(wire::refusal_text(reason)) +
                (detail.empty() ? "" : " (" + detail + ")"));
    send(c.peer, wire::Refused{reason, std::move(detail)});
    drop_client(c.peer);
}

void RoomServer::malformed(Client& c) {
    ++stats_.malformed;
    if (++c.malformed == 1) {
        engine::log("rooms: malformed message from " + who(c) + " dropped");
    }
    if (c.malformed >= config_.malformed_limit) {
        ++stats_.kicked_malformed;
        refuse(c, Refusal::Malformed);
    }
}

void RoomServer::dropped(const Client&, const char*) {
    ++stats_.dropped;
}

void RoomServer::on_receive(std::uint32_t peer, const std::vector<std::uint8_t>& data) {
    auto it = clients_.find(peer);
    if (it == clients_.end()) {
        return;
    }
    Client& c = it->second;
    ++stats_.messages;
    auto m = wire::decode_client(data);
    if (!m) {
        malformed(c);
        return;
    }
    if (!c.greeted) {
        if (auto* h = std::get_if<wire::Hello>(&*m)) {
            on_hello(c, *h);
        } else {
            malformed(c);  // everything else needs a greeting first
        }
        return;
    }
    std::visit(
        [this, &c](auto& msg) {
            using T = std::decay_t<decltype(msg)>;
            if constexpr (std::is_same_v<T, wire::Hello>) {
                dropped(c, "second greeting");
            } else if constexpr (std::is_same_v<T, wire::SetNickname>) {
                on_nickname(c, msg);
            } else if constexpr (std::is_same_v<T, wire::CreateRoom>) {
                on_create(c, msg);
            } else if constexpr (std::is_same_v<T, wire::JoinRoom>) {
                on_join(c, msg);
            } else if constexpr (std::is_same_v<T, wire::LeaveRoom>) {
                if (c.room) {
                    leave(c);
                } else {
                    dropped(c, "leave outside a room");
                }
            } else if constexpr (std::is_same_v<T, wire::SetRoomProperties>) {
                on_room_properties(c, msg);
            } else if constexpr (std::is_same_v<T, wire::SetPlayerProperties>) {
                on_player_properties(c, msg);
            } else if constexpr (std::is_same_v<T, wire::Instantiate>) {
                on_instantiate(c, msg);
            } else if constexpr (std::is_same_v<T, wire::Destroy>) {
                on_destroy(c, msg);
            } else if constexpr (std::is_same_v<T, wire::Transfer>) {
                on_transfer(c, msg);
            } else if constexpr (std::is_same_v<T, wire::Call>) {
                on_call(c, msg);
            } else if constexpr (std::is_same_v<T, wire::Streams>) {
                on_streams(c, msg);
            }
        },
        *m);
}

void RoomServer::on_hello(Client& c, const wire::Hello& m) {
    c.nickname = m.nickname;
    if (m.protocol != wire::kProtocolVersion) {
        refuse(c, Refusal::Protocol, "server protocol " + std::to_string(wire::kProtocolVersion));
        return;
    }
    const auto& versions = config_.game_versions;
    if (std::find(versions.begin(), versions.end(), m.game_version) == versions.end()) {
        std::string served;
        for (const auto& v : versions) {
            served += (served.empty() ? "" : ", ") + v;
        }
        refuse(c, Refusal::Version, "client " + m.game_version + ", server " + served);
        return;
    }
    c.greeted = true;
    c.version = m.game_version;
    engine::log("rooms: " + who(c) + " connected with version " + c.version);
    send(c.peer, wire::Welcome{config_.name});
    send(c.peer, room_list(c.version));
}

void RoomServer::on_nickname(Client& c, const wire::SetNickname& m) {
    if (!c.properties.take(now_)) {
        ++stats_.rate_limited;
        return;
    }
    c.nickname = m.nickname;
    if (c.room) {
        c.room->members[c.actor].nickname = m.nickname;
        broadcast(*c.room, wire::PlayerRenamed{c.actor, m.nickname}, c.actor);
    }
}

// ---- lobby ------------------------------------------------------------------------------------

wire::RoomList RoomServer::room_list(const std::string& version) const {
    wire::RoomList list;
    for (const auto& [key, room] : rooms_) {
        if (key.first != version || !room.visible) {
            continue;
        }
        if (list.rooms.size() == wire::kMaxListedRooms) {
            break;
        }
        wire::RoomListing& r = list.rooms.emplace_back();
        r.name = room.name;
        r.player_count = static_cast<std::uint16_t>(room.members.size());
        r.max_players = static_cast<std::uint8_t>(room.max_players);
        r.open = room.open;
        const engine::Value* pw = room.private_properties.find(room.password_key);
        const std::string* text = pw ? std::get_if<std::string>(pw) : nullptr;
        r.has_password = text && !text->empty();
        for (const auto& k : room.listed) {
            if (const engine::Value* v = room.properties.find(k)) {
                r.properties.append(k, *v);
            }
        }
    }
    return list;
}

void RoomServer::send_lobbies() {
    for (auto it = dirty_lobbies_.begin(); it != dirty_lobbies_.end();) {
        const std::string& version = *it;
        auto sent = lobby_sent_.find(version);
        if (sent != lobby_sent_.end() && now_ - sent->second < config_.lobby_interval) {
            ++it;
            continue;
        }
        std::vector<std::uint32_t> peers;
        for (const auto& [peer, c] : clients_) {
            if (c.greeted && !c.room && c.version == version) {
                peers.push_back(peer);
            }
        }
        if (!peers.empty()) {
            auto bytes = wire::encode(wire::ServerMessage(room_list(version)));
            transport_.send_many(peers, bytes, Delivery::Reliable);
        }
        lobby_sent_[version] = now_;
        it = dirty_lobbies_.erase(it);
    }
}

// ---- rooms ------------------------------------------------------------------------------------

void RoomServer::refuse_join(Client& c, Refusal reason, const std::string& room) {
    engine::log("rooms: " + who(c) + " refused room \"" + room +
                "\": " + std::string(wire::refusal_text(reason)));
    send(c.peer, wire::JoinRefused{reason});
}

void RoomServer::on_create(Client& c, wire::CreateRoom& m) {
    if (c.room) {
        refuse_join(c, Refusal::AlreadyInRoom, m.name);
        return;
    }
    if (m.name.empty()) {
        refuse_join(c, Refusal::BadName, m.name);
        return;
    }
    RoomKey key{c.version, m.name};
    if (rooms_.count(key)) {
        refuse_join(c, Refusal::RoomExists, m.name);
        return;
    }
    if (static_cast<int>(rooms_.size()) >= config_.max_rooms) {
        refuse_join(c, Refusal::ServerFull, m.name);
        return;
    }
    Room room;
    room.version = c.version;
    room.name = m.name;
    room.visible = m.visible;
    room.open = m.open;
    room.max_players = m.max_players;
    room.send_rate = std::clamp<int>(m.send_rate, 1, wire::kMaxSendRate);
    room.private_keys.insert(m.private_keys.begin(), m.private_keys.end());
    if (!m.password_key.empty()) {
        room.private_keys.insert(m.password_key);
    }
    room.password_key = m.password_key;
    if (room.private_keys.size() > wire::kMaxKeyList) {
        refuse_join(c, Refusal::BadName, m.name);
        return;
    }
    for (auto& [k, v] : m.properties) {
        (room.private_keys.count(k) ? room.private_properties : room.properties).set(k, v);
    }
    if (encoded_size(room.properties) > config_.max_room_property_bytes) {
        refuse_join(c, Refusal::BadName, m.name);
        return;
    }
    for (auto& k : m.listed) {
        if (!room.private_keys.count(k) &&
            std::find(room.listed.begin(), room.listed.end(), k) == room.listed.end()) {
            room.listed.push_back(k);
        }
    }
    Room& placed = rooms_.emplace(key, std::move(room)).first->second;
    engine::log("rooms: " + who(c) + " created room \"" + placed.name + "\"");
    enter(c, placed, std::move(m.player_properties));
}

void RoomServer::on_join(Client& c, wire::JoinRoom& m) {
    if (c.room) {
        refuse_join(c, Refusal::AlreadyInRoom, m.name);
        return;
    }
    auto it = rooms_.find(RoomKey{c.version, m.name});
    if (it == rooms_.end()) {
        refuse_join(c, Refusal::NoSuchRoom, m.name);
        return;
    }
    Room& room = it->second;
    if (!room.open) {
        refuse_join(c, Refusal::RoomClosed, m.name);
        return;
    }
    // A maximum of 0 takes nobody, as the lobby shows it full.
    if (static_cast<int>(room.members.size()) >= room.max_players ||
        room.next_actor >= std::numeric_limits<int>::max() / wire::kViewIdBlock) {
        refuse_join(c, Refusal::RoomFull, m.name);
        return;
    }
    const engine::Value* pw = room.private_properties.find(room.password_key);
    const std::string* text = pw ? std::get_if<std::string>(pw) : nullptr;
    if (text && !text->empty() && m.password != *text) {
        refuse_join(c, Refusal::WrongPassword, m.name);
        return;
    }
    enter(c, room, std::move(m.player_properties));
}

void RoomServer::enter(Client& c, Room& room, NetProperties player_properties) {
    if (encoded_size(player_properties) > config_.max_player_property_bytes) {
        player_properties.clear();  // over the limit: the player enters without them
    }
    int actor = room.next_actor++;
    room.members[actor] = Member{c.peer, c.nickname, player_properties};
    if (room.master == 0) {
        room.master = actor;
    }
    c.room = &room;
    c.actor = actor;

    wire::Joined j;
    j.room = room.name;
    j.actor = actor;
    j.master = room.master;
    j.visible = room.visible;
    j.open = room.open;
    j.max_players = static_cast<std::uint8_t>(room.max_players);
    j.send_rate = static_cast<std::uint8_t>(room.send_rate);
    j.properties = room.properties;
    j.private_keys.assign(room.private_keys.begin(), room.private_keys.end());
    for (const auto& [a, mem] : room.members) {
        j.players.push_back({a, mem.nickname, mem.properties});
    }
    for (const auto& [id, o] : room.objects) {
        if (!o.scene || o.entry.owner != 0) {
            j.objects.push_back(o.entry);
        }
    }
    send(c.peer, j);
    broadcast(room, wire::PlayerJoined{{actor, c.nickname, std::move(player_properties)}}, actor);
    engine::log("rooms: " + who(c) + " joined room \"" + room.name + "\" as actor " + std::to_string(actor));
    if (room.visible) {
        mark_lobby(room.version);
    }
}

void RoomServer::leave(Client& c) {
    Room* room = c.room;
    if (!room) {
        return;
    }
    int actor = c.actor;
    c.room = nullptr;
    c.actor = 0;
    room->members.erase(actor);
    engine::log("rooms: " + who(c) + " left room \"" + room->name + "\"");
    if (room->members.empty()) {
        if (room->visible) {
            mark_lobby(room->version);
        }
        rooms_.erase(RoomKey{room->version, room->name});
        return;
    }
    // Objects the leaver owned: its own go with it; room objects and scene views
    // go back to the room.
    for (auto it = room->objects.begin(); it != room->objects.end();) {
        wire::ObjectEntry& o = it->second.entry;
        if (o.owner != actor) {
            ++it;
            continue;
        }
        if (o.room_object || it->second.scene) {
            o.owner = 0;
            broadcast(*room, wire::OwnerChanged{o.view_id, 0}, 0);
            ++it;
        } else {
            broadcast(*room, wire::Destroyed{o.view_id}, 0);
            it = room->objects.erase(it);
        }
    }
    if (room->master == actor) {
        room->master = room->members.begin()->first;
        engine::log("rooms: room \"" + room->name + "\" master is now actor " + std::to_string(room->master));
    }
    broadcast(*room, wire::PlayerLeft{actor, room->master}, 0);
    if (room->visible) {
        mark_lobby(room->version);
    }
}

void RoomServer::on_room_properties(Client& c, const wire::SetRoomProperties& m) {
    if (!c.room) {
        dropped(c, "room properties outside a room");
        return;
    }
    if (!c.properties.take(now_)) {
        ++stats_.rate_limited;
        return;
    }
    Room& room = *c.room;
    NetProperties shared = room.properties;
    NetProperties secret = room.private_properties;
    NetProperties forwarded;
    bool listed = false;
    for (const auto& [k, v] : m.changes) {
        if (room.private_keys.count(k)) {
            if (c.actor == room.master) {
                secret.set(k, v);
                listed = listed || k == room.password_key;
            }
            continue;  // private keys never travel on
        }
        shared.set(k, v);
        forwarded.append(k, v);
        listed = listed || std::find(room.listed.begin(), room.listed.end(), k) != room.listed.end();
    }
    if (shared.size() > wire::kMaxProperties || encoded_size(shared) > config_.max_room_property_bytes) {
        dropped(c, "room properties over the limit");
        return;
    }
    room.properties = std::move(shared);
    room.private_properties = std::move(secret);
    if (!forwarded.empty()) {
        broadcast(room, wire::RoomPropertiesChanged{c.actor, std::move(forwarded)}, c.actor);
    }
    if (listed && room.visible) {
        mark_lobby(room.version);
    }
}

void RoomServer::on_player_properties(Client& c, const wire::SetPlayerProperties& m) {
    if (!c.room) {
        dropped(c, "player properties outside a room");
        return;
    }
    if (!c.properties.take(now_)) {
        ++stats_.rate_limited;
        return;
    }
    Member& me = c.room->members[c.actor];
    NetProperties merged = me.properties;
    merged.merge(m.changes);
    if (merged.size() > wire::kMaxProperties || encoded_size(merged) > config_.max_player_property_bytes) {
        dropped(c, "player properties over the limit");
        return;
    }
    me.properties = std::move(merged);
    broadcast(*c.room, wire::PlayerPropertiesChanged{c.actor, m.changes}, c.actor);
}

// ---- objects ----------------------------------------------------------------------------------

int RoomServer::writer_of(const Room& room, int view_id) const {
    auto it = room.objects.find(view_id);
    if (it != room.objects.end()) {
        return it->second.entry.owner != 0 ? it->second.entry.owner : room.master;
    }
    return is_scene_id(view_id) ? room.master : 0;  // 0: nobody, the view is unknown
}

void RoomServer::on_instantiate(Client& c, const wire::Instantiate& m) {
    if (!c.room) {
        dropped(c, "instantiate outside a room");
        return;
    }
    if (!c.objects.take(now_)) {
        ++stats_.rate_limited;
        return;
    }
    Room& room = *c.room;
    // A client creates in its own id block only, so no one can take over another's objects.
    if (!in_block(m.view_id, c.actor) || m.template_path.empty()) {
        dropped(c, "instantiate outside the sender's id block");
        return;
    }
    auto old = room.objects.find(m.view_id);
    if (old != room.objects.end()) {
        // The sender reuses an id of its block whose object it no longer has.
        broadcast(room, wire::Destroyed{m.view_id}, c.actor);
        room.objects.erase(old);
    } else if (static_cast<int>(room.objects.size()) >= config_.max_objects_per_room) {
        dropped(c, "too many objects");
        return;
    }
    Object o;
    o.entry = wire::ObjectEntry{
        m.view_id, m.room_object ? 0 : c.actor, c.actor, m.room_object, m.template_path, m.position,
        m.rotation};
    room.objects[m.view_id] = o;
    broadcast(room, wire::Instantiated{o.entry}, c.actor);
}

void RoomServer::on_destroy(Client& c, const wire::Destroy& m) {
    if (!c.room) {
        dropped(c, "destroy outside a room");
        return;
    }
    if (!c.objects.take(now_)) {
        ++stats_.rate_limited;
        return;
    }
    Room& room = *c.room;
    auto it = room.objects.find(m.view_id);
    if (it == room.objects.end() || it->second.scene || writer_of(room, m.view_id) != c.actor) {
        dropped(c, "destroy by someone who is not the owner");
        return;
    }
    room.objects.erase(it);
    broadcast(room, wire::Destroyed{m.view_id}, c.actor);
}

void RoomServer::on_transfer(Client& c, const wire::Transfer& m) {
    if (!c.room) {
        dropped(c, "transfer outside a room");
        return;
    }
    if (!c.objects.take(now_)) {
        ++stats_.rate_limited;
        return;
    }
    Room& room = *c.room;
    int writer = writer_of(room, m.view_id);
    if (writer == 0) {
        dropped(c, "transfer of an unknown view");
        return;
    }
    auto it = room.objects.find(m.view_id);
    int owner = it != room.objects.end() ? it->second.entry.owner : 0;
    if (writer != c.actor || (m.owner != 0 && !room.members.count(m.owner))) {
        // Refused: the sender took the change already, so tell it the real owner.
        dropped(c, "transfer by someone who is not the owner");
        send(c.peer, wire::OwnerChanged{m.view_id, owner});
        return;
    }
    if (it == room.objects.end()) {
        Object scene;
        scene.scene = true;
        scene.entry.view_id = m.view_id;
        it = room.objects.emplace(m.view_id, scene).first;
    }
    it->second.entry.owner = m.owner;
    broadcast(room, wire::OwnerChanged{m.view_id, m.owner}, c.actor);
}

// ---- calls and streams ------------------------------------------------------------------------

void RoomServer::on_call(Client& c, wire::Call& m) {
    if (!c.room) {
        dropped(c, "call outside a room");
        return;
    }
    if (!c.calls.take(now_)) {
        ++stats_.rate_limited;
        return;
    }
    Room& room = *c.room;
    // The sender is the connection's actor, whatever the client might claim.
    wire::ServerMessage out(wire::CallDelivered{c.actor, m.view_id, std::move(m.method), std::move(m.args)});
    switch (m.target) {
        case wire::Target::Others:
            broadcast(room, out, c.actor);
            break;
        case wire::Target::Master:
            send(room.members.at(room.master).peer, out);
            break;
        case wire::Target::Player: {
            auto it = room.members.find(m.player);
            if (it == room.members.end()) {
                dropped(c, "call to a player not in the room");
                return;
            }
            send(it->second.peer, out);
            break;
        }
    }
    ++stats_.calls_forwarded;
}

void RoomServer::on_streams(Client& c, wire::Streams& m) {
    if (!c.room) {
        dropped(c, "stream outside a room");
        return;
    }
    if (!c.streams.take(now_)) {
        ++stats_.rate_limited;
        return;
    }
    Room& room = *c.room;
    wire::StreamsDelivered out;
    out.sender = c.actor;
    for (auto& e : m.entries) {
        if (writer_of(room, e.view_id) == c.actor) {
            out.entries.push_back(std::move(e));
        } else {
            dropped(c, "stream of a view the sender does not own");
        }
    }
    if (!out.entries.empty()) {
        stats_.streams_forwarded += out.entries.size();
        broadcast(room, out, c.actor, Delivery::Unreliable);
    }
}

// ---- sending ----------------------------------------------------------------------------------

void RoomServer::send(std::uint32_t peer, const wire::ServerMessage& m, Delivery d) {
    auto bytes = wire::encode(m);
    transport_.send(peer, bytes, d);
}

void RoomServer::broadcast(const Room& room, const wire::ServerMessage& m, int except, Delivery d) {
    std::vector<std::uint32_t> peers;
    peers.reserve(room.members.size());
    for (const auto& [actor, mem] : room.members) {
        if (actor != except) {
            peers.push_back(mem.peer);
        }
    }
    if (!peers.empty()) {
        auto bytes = wire::encode(m);
        transport_.send_many(peers, bytes, d);
    }
}

}  // namespace rooms
