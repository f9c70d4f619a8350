// Room-service client, network views, state streams and the ENet and loopback
// transports.
#include "engine/net.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "engine/log.h"

namespace engine {

namespace {

// Cuts `s` to at most `max` bytes without splitting a UTF-8 sequence.
std::string clamp_utf8(std::string s, std::size_t max) {
    if (s.size() <= max) {
        return s;
    }
    std::size_t n = max;
    // s[n] is the first byte to be cut off. If it is a continuation byte, the cut would fall
    // inside a character, so n steps back to that character's lead byte, which then goes too. With
    // max 4 and the bytes a, b, c, C3, A9: s[4] is A9, so n becomes 3; s[3] is C3, a lead byte, so
    // "abc" stays.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) {
        --n;
    }
    s.resize(n);
    return s;
}

// Only text has a length to check; the other kinds of value pass as they are.
bool value_fits(const Value& v) {
    const auto* s = std::get_if<std::string>(&v);
    return !s || s->size() <= wire::kMaxTextBytes;
}

// A property set the server will take: the limits the decoder enforces.
bool properties_fit(const NetProperties& p) {
    if (p.size() > wire::kMaxProperties) {
        return false;
    }
    for (const auto& [k, v] : p) {
        // One bad entry fails the whole set, so a caller sends either all of its properties or
        // none of them.
        if (k.empty() || k.size() > wire::kMaxKeyBytes || !value_fits(v)) {
            return false;
        }
    }
    return true;
}

bool keys_fit(const std::vector<std::string>& keys) {
    return keys.size() <= wire::kMaxKeyList &&
           std::all_of(keys.begin(), keys.end(),
                       [](const std::string& k) { return k.size() <= wire::kMaxKeyBytes; });
}

// A hold that no scene ends is let go after this long in the room: the objects then
// come into whatever scene there is.
constexpr double kHoldLimit = 30.0;
// State records kept while holding; later ones are dropped (each record is whole, the
// next send brings the state again).
constexpr std::size_t kHeldStreamBytes = 4u << 20;
// Messages kept while holding; a room that sends more lets the hold go at once.
constexpr std::size_t kHeldMessages = 65536;

}  // namespace

// ---- ENet -----------------------------------------------------------------------------------

bool enet_ready() {
    static std::once_flag once;
    static bool ok = false;
    // The lambda runs once for the whole process and its result is kept, so after a failed start
    // later calls return false without trying again. ENet's shutdown is registered only when its
    // start succeeded.
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        if (ok) {
            std::atexit(enet_deinitialize);
        }
    });
    return ok;
}

namespace {

// Client end of one ENet connection. It owns host_, while peer_ belongs to that host and is only
// borrowed. Channel 0 carries reliable packets and channel 1 unreliable ones, so a lost reliable
// packet that is being sent again does not hold up state streams. What is sent before poll has
// seen the connect event is dropped.
class EnetClient : public ClientTransport {
public:
    // True means only that a connection attempt has begun; its outcome arrives later as an event
    // from poll. On a false return halfway through, the destructor frees whatever was already
    // made. Looking up the host name may block the caller.
    bool open(const std::string& host, std::uint16_t port) {
        if (!enet_ready()) {
            return false;
        }
        ENetAddress address{};
        if (enet_address_set_host(&address, host.c_str()) != 0) {
            return false;
        }
        address.port = port;
        // A null address makes a host that takes no incoming connections: one peer, two channels
        // and, by the zeros, no bandwidth limits.
        host_ = enet_host_create(nullptr, 1, 2, 0, 0);
        if (!host_) {
            return false;
        }
        // ENet holds packets in both directions to this size, so it must cover the largest message
        // the server may send.
        host_->maximumPacketSize = wire::kMaxServerMessageBytes;
        peer_ = enet_host_connect(host_, &address, 2, 0);
        return peer_ != nullptr;
    }

    ~EnetClient() override {
        // The notice has to go out before the host is destroyed, since destroying the host frees
        // the peer as well. It is sent at once and raises no event here.
        if (peer_ && connected_) {
            enet_peer_disconnect_now(peer_, 0);
        }
        if (host_) {
            enet_host_destroy(host_);
        }
    }

    void send(std::span<const std::uint8_t> bytes, Delivery delivery) override {
        if (!peer_ || !connected_) {
            return;
        }
        bool reliable = delivery == Delivery::Reliable;
        // ENet copies the bytes into the packet, so the caller's buffer may go as soon as send
        // returns.
        ENetPacket* packet =
            enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        // A packet that was queued belongs to ENet, which frees it once sent. When queuing fails,
        // ownership stays here and the packet must be destroyed, or it leaks.
        if (packet && enet_peer_send(peer_, reliable ? 0 : 1, packet) != 0) {
            enet_packet_destroy(packet);
        }
    }

    void poll(std::vector<TransportEvent>& out, int timeout_ms) override {
        if (!host_) {
            return;
        }
        ENetEvent ev;
        // Only this first call may wait, up to timeout_ms; the calls at the end of the loop use 0
        // and just drain what is already there. A negative timeout counts as 0, as the cast to
        // unsigned would otherwise turn it into a very long wait. A negative result, ENet's error,
        // ends the loop like an empty queue.
        int r = enet_host_service(host_, &ev, static_cast<enet_uint32>(std::max(0, timeout_ms)));
        while (r > 0) {
            switch (ev.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    connected_ = true;
                    out.push_back({TransportEvent::Kind::Connected, 0, {}});
                    break;
                case ENET_EVENT_TYPE_RECEIVE:
                    // The data is copied into the event because the packet is destroyed right
                    // after.
                    out.push_back({TransportEvent::Kind::Received, 0,
                                   std::vector<std::uint8_t>(ev.packet->data,
                                                             ev.packet->data + ev.packet->dataLength)});
                    enet_packet_destroy(ev.packet);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT:
                    // This also comes when a connection attempt fails. ENet reuses the peer's slot
                    // after a disconnect, so the pointer is cleared; send and the destructor then
                    // leave it alone.
                    connected_ = false;
                    peer_ = nullptr;
                    out.push_back({TransportEvent::Kind::Disconnected, 0, {}});
                    return;
                case ENET_EVENT_TYPE_NONE:
                    break;
            }
            r = enet_host_service(host_, &ev, 0);
        }
    }

    // enet_peer_send only queues. This puts the queued packets on the wire now instead of at the
    // next poll.
    void flush() override {
        if (host_) {
            enet_host_flush(host_);
        }
    }

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false;
};

}  // namespace

std::unique_ptr<ClientTransport> connect_enet(const std::string& host, std::uint16_t port) {
    auto t = std::make_unique<EnetClient>();
    if (!t->open(host, port)) {
        return nullptr;
    }
    return t;
}

// ---- loopback ---------------------------------------------------------------------------------

struct LoopbackHub::State {
    // One client as the hub sees it. When the host closes a link, host_closed is set but the link
    // stays until the client has read its last event or its end is destroyed, so data sent before
    // the close still arrives.
    struct Link {
        std::deque<TransportEvent> to_client;
        // Goes up with the data the host sends and down as the client polls. Connected and
        // Disconnected events carry no data and count as 0.
        std::size_t queued = 0;  // bytes in to_client
        std::string address;
        bool host_closed = false;
    };
    std::uint32_t next_peer = 1;
    // One queue for all clients, so the host sees their events in the order in which they were
    // sent.
    std::deque<TransportEvent> to_host;
    std::map<std::uint32_t, Link> links;
};

namespace {

// The client's end of a loopback link. It shares ownership of the state with the hub, so either
// may be destroyed first. The state has no lock, so both ends must be used from one thread.
class LoopbackEnd : public ClientTransport {
public:
    LoopbackEnd(std::shared_ptr<LoopbackHub::State> state, std::uint32_t peer)
        : state_(std::move(state)), peer_(peer) {}

    ~LoopbackEnd() override {
        // If poll has already removed the link after a close by the host, nothing is erased and
        // the host gets no event. In the other cases, including a closed link whose last event was
        // never read, the host is told that the client is gone.
        if (state_->links.erase(peer_) > 0) {
            state_->to_host.push_back({TransportEvent::Kind::Disconnected, peer_, {}});
        }
    }

    void send(std::span<const std::uint8_t> bytes, Delivery) override {
        auto it = state_->links.find(peer_);
        if (it == state_->links.end() || it->second.host_closed) {
            return;
        }
        state_->to_host.push_back(
            {TransportEvent::Kind::Received, peer_, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    }

    void poll(std::vector<TransportEvent>& out, int) override {
        auto it = state_->links.find(peer_);
        if (it == state_->links.end()) {
            return;
        }
        auto& queue = it->second.to_client;
        while (!queue.empty()) {
            TransportEvent ev = std::move(queue.front());
            queue.pop_front();
            // The size must be read before the event is moved into out, which leaves its data
            // empty.
            it->second.queued -= ev.data.size();
            bool last = ev.kind == TransportEvent::Kind::Disconnected;
            out.push_back(std::move(ev));
            if (last) {
                // Erasing the link destroys the queue the loop is running over, so the function
                // has to return at once. Nothing is lost by that, because a closed link takes no
                // events after Disconnected.
                state_->links.erase(it);  // the host closed it and knows
                return;
            }
        }
    }

private:
    std::shared_ptr<LoopbackHub::State> state_;
    std::uint32_t peer_;
};

}  // namespace

LoopbackHub::LoopbackHub() : state_(std::make_shared<State>()) {}

LoopbackHub::~LoopbackHub() = default;

std::unique_ptr<ClientTransport> LoopbackHub::connect(std::string address) {
    // Peer numbers start at 1 and count up, so a new client does not take over the number of one
    // that has just left. Both sides get a Connected event here, ahead of any data, as they would
    // from a real transport.
    std::uint32_t peer = state_->next_peer++;
    state_->links[peer].address = std::move(address);
    state_->links[peer].to_client.push_back({TransportEvent::Kind::Connected, peer, {}});
    state_->to_host.push_back({TransportEvent::Kind::Connected, peer, {}});
    return std::make_unique<LoopbackEnd>(state_, peer);
}

void LoopbackHub::send(std::uint32_t peer, std::span<const std::uint8_t> bytes, Delivery) {
    auto it = state_->links.find(peer);
    // Refusing to send on a closed link keeps Disconnected as the last event in the client's
    // queue, which LoopbackEnd::poll relies on.
    if (it == state_->links.end() || it->second.host_closed) {
        return;
    }
    it->second.to_client.push_back(
        {TransportEvent::Kind::Received, peer, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    it->second.queued += bytes.size();
}

std::string LoopbackHub::address(std::uint32_t peer) const {
    auto it = state_->links.find(peer);
    return it == state_->links.end() ? std::string() : it->second.address;
}

// What the host has sent and the client has not yet polled; 0 for an unknown peer.
std::size_t LoopbackHub::queued_bytes(std::uint32_t peer) const {
    auto it = state_->links.find(peer);
    return it == state_->links.end() ? 0 : it->second.queued;
}

void LoopbackHub::close(std::uint32_t peer) {
    auto it = state_->links.find(peer);
    if (it == state_->links.end() || it->second.host_closed) {
        return;
    }
    // The link is marked and not erased, so the client first reads what was queued and then the
    // Disconnected event. peer_count leaves the peer out from now on, and closing it a second time
    // does nothing.
    it->second.host_closed = true;
    it->second.to_client.push_back({TransportEvent::Kind::Disconnected, peer, {}});
}

void LoopbackHub::poll(std::vector<TransportEvent>& out, int) {
    while (!state_->to_host.empty()) {
        out.push_back(std::move(state_->to_host.front()));
        state_->to_host.pop_front();
    }
}

int LoopbackHub::peer_count() const {
    int n = 0;
    for (const auto& [peer, link] : state_->links) {
        n += link.host_closed ? 0 : 1;
    }
    return n;
}

// ---- state streams ------------------------------------------------------------------------------

StateStream::StateStream(std::span<const std::uint8_t> data, int sender)
    : writing_(false), sender_(sender), data_(data.begin(), data.end()), reader_(data_) {}

namespace {
// Each value in a stream follows a byte naming its type. StateStream::expect checks that byte, so
// a reader that asks for values in another order than the writer sent them is noticed, not fed
// wrong bytes.
void put_tag(wire::Writer& w, wire::Tag t) {
    w.u8(static_cast<std::uint8_t>(t));
}
}  // namespace

void StateStream::send_next(bool v) {
    put_tag(writer_, wire::Tag::Bool);
    writer_.boolean(v);
}
void StateStream::send_next(int v) {
    put_tag(writer_, wire::Tag::Int);
    writer_.i32(v);
}
void StateStream::send_next(float v) {
    put_tag(writer_, wire::Tag::Float);
    writer_.f32(v);
}
void StateStream::send_next(Vec2 v) {
    put_tag(writer_, wire::Tag::Vec2);
    writer_.vec2(v);
}
void StateStream::send_next(Vec3 v) {
    put_tag(writer_, wire::Tag::Vec3);
    writer_.vec3(v);
}
void StateStream::send_next(Quat v) {
    put_tag(writer_, wire::Tag::Quat);
    writer_.quat(v);
}
void StateStream::send_next(std::string_view v) {
    put_tag(writer_, wire::Tag::Text);
    // Text is cut to the same limit that receive_next passes to the reader, so its length alone
    // cannot make the other end fail.
    writer_.text(v.substr(0, wire::kMaxTextBytes));
}

// Checks the type of the next value before it is read. Failure sticks: after a wrong type, the end
// of the data or a read from a writing stream, each later read gives its default. If the writer
// sent an int and a float and the reader asks for a float first, it gets 0.0f, and so does a
// second request, though a float does follow.
bool StateStream::expect(wire::Tag tag) {
    if (writing_ || failed_ || reader_.at_end()) {
        failed_ = true;
        return false;
    }
    wire::Tag got = reader_.tag(true);
    if (!reader_.ok() || got != tag) {
        failed_ = true;
        return false;
    }
    return true;
}

// All the receive_next versions work alike. The value is read only if its tag matches, and the
// reader is checked again afterwards, because data may end in the middle of a value. On failure
// the caller gets a default and never a half-read value.
template <>
bool StateStream::receive_next<bool>() {
    bool v = expect(wire::Tag::Bool) && reader_.boolean();
    failed_ = failed_ || !reader_.ok();
    return failed_ ? false : v;
}
template <>
int StateStream::receive_next<int>() {
    int v = expect(wire::Tag::Int) ? reader_.i32() : 0;
    failed_ = failed_ || !reader_.ok();
    return failed_ ? 0 : v;
}
template <>
float StateStream::receive_next<float>() {
    float v = expect(wire::Tag::Float) ? reader_.f32() : 0.0f;
    failed_ = failed_ || !reader_.ok();
    return failed_ ? 0.0f : v;
}
template <>
Vec2 StateStream::receive_next<Vec2>() {
    Vec2 v = expect(wire::Tag::Vec2) ? reader_.vec2() : Vec2(0);
    failed_ = failed_ || !reader_.ok();
    return failed_ ? Vec2(0) : v;
}
template <>
Vec3 StateStream::receive_next<Vec3>() {
    Vec3 v = expect(wire::Tag::Vec3) ? reader_.vec3() : Vec3(0);
    failed_ = failed_ || !reader_.ok();
    return failed_ ? Vec3(0) : v;
}
template <>
Quat StateStream::receive_next<Quat>() {
    // The default here is the identity, not zeros, since a zero quaternion is no rotation.
    Quat v = expect(wire::Tag::Quat) ? reader_.quat() : kIdentity;
    failed_ = failed_ || !reader_.ok();
    return failed_ ? kIdentity : v;
}
template <>
std::string StateStream::receive_next<std::string>() {
    std::string v = expect(wire::Tag::Text) ? reader_.text(wire::kMaxTextBytes) : std::string();
    failed_ = failed_ || !reader_.ok();
    return failed_ ? std::string() : v;
}

// ---- network views ------------------------------------------------------------------------------

ENGINE_COMPONENT(NetView);

NetClient* NetView::client() const {
    return engine().find_service<NetClient>();
}

void NetView::claim() const {
    // A component of a fresh copy may ask before this view's own on_create ran.
    if (!registered_ && view_id == 0) {
        // Attaching does nothing unless a creation is under way and this is the root view of the
        // copy, so the call may be repeated. Views with an id set in the scene do not get here;
        // on_create registers them. The accessors are const but must be able to register the view
        // first, hence the cast.
        if (NetClient* c = client()) {
            c->attach(const_cast<NetView&>(*this));
        }
    }
}

int NetView::id() const {
    claim();
    return view_id;
}

bool NetView::is_mine() const {
    claim();
    NetClient* c = client();
    // Outside a room, and for offline or unregistered views, the answer is yes, so game code that
    // acts only on its own objects also runs without a network. In a room, owner 0 stands for the
    // room itself and the master acts for it: with master 2, such a view is mine on client 2 and
    // on no other.
    if (!c || !c->in_room() || offline_ || !registered_) {
        return true;
    }
    return owner_ != 0 ? owner_ == c->local_actor() : c->is_master();
}

int NetView::owner() const {
    claim();
    return owner_;
}

// Like owner(), but a view owned by the room gives the master's actor in place of 0.
int NetView::owner_target() const {
    claim();
    NetClient* c = client();
    return owner_ != 0 ? owner_ : (c ? c->master_actor() : 0);
}

bool NetView::transfer_ownership(int actor) {
    claim();
    NetClient* c = client();
    // Only the client that now controls the view may hand it on. Actor 0 gives the view to the
    // room, so whoever is master controls it; any other actor must be a player in the room.
    if (!c || !c->in_room() || !registered_ || offline_ || !is_mine()) {
        return false;
    }
    if (actor != 0 && !c->player(actor)) {
        return false;
    }
    if (actor != owner_) {
        // Changed here without waiting for the server, so is_mine gives the new answer at once.
        // Handing a view to the owner it already has sends nothing and still returns true.
        owner_ = actor;
        c->send(wire::Transfer{view_id, actor});
    }
    return true;
}

void NetView::rpc(std::string_view method, NetTarget target, const Args& args) {
    claim();
    engine().service<NetClient>().rpc(*this, method, target, args);
}

void NetView::rpc_to(int actor, std::string_view method, const Args& args) {
    claim();
    engine().service<NetClient>().rpc_to(*this, actor, method, args);
}

void NetView::on_create() {
    // Does nothing if claim has already registered the view. This is also where scene views, whose
    // ids are already set, are entered.
    engine().service<NetClient>().attach(*this);
}

void NetView::on_destroy() {
    // The client may already be gone when the last objects are destroyed, hence the check.
    if (NetClient* c = client()) {
        c->detach(*this);
    }
}

// ---- the client -----------------------------------------------------------------------------

std::string_view net_state_name(NetState s) {
    switch (s) {
        case NetState::Disconnected:
            return "Disconnected";
        case NetState::Connecting:
            return "Connecting";
        case NetState::Connected:
            return "Connected";
        case NetState::Joining:
            return "Joining";
        case NetState::Joined:
            return "Joined";
    }
    return "Disconnected";
}

NetClient::NetClient(Engine& engine) : engine_(engine) {
    if (const char* env = std::getenv("RAVENMARCH_ROOMS"); env && *env) {
        std::string_view v(env);
        // Splits at the last colon: "lan:7000" gives host "lan" and port 7000. With no colon the
        // whole text is the host and the port stays as it was. It also stays when the port is out
        // of range or no number, as with "lan:70000", but the host is still taken.
        std::size_t colon = v.rfind(':');
        host_ = std::string(v.substr(0, colon));
        if (colon != std::string_view::npos) {
            int port = std::atoi(std::string(v.substr(colon + 1)).c_str());
            if (port > 0 && port < 65536) {
                port_ = static_cast<std::uint16_t>(port);
            }
        }
    }
    // Messages are taken in during the input phase and state goes out at the end of the frame, so
    // streams carry what this frame's updates produced. The hooks hold this pointer, so the client
    // must live for as long as the engine runs them.
    engine_.add_frame_hook(FramePhase::Input, [this] { on_input(); });
    engine_.add_frame_hook(FramePhase::EndOfFrame, [this] { on_end_of_frame(); });
    engine_.on_scene_loaded([this](const std::string&) {
        if (hold_ == Hold::Waiting) {
            hold_ = Hold::SceneIn;  // let go at the next frame, when the whole scene has run its creation
        }
    });
}

NetClient::~NetClient() = default;

void NetClient::set_server(std::string host, std::uint16_t port) {
    host_ = std::move(host);
    port_ = port;
    // Dropping the factory makes the next connect use ENet again. A connection already open is not
    // touched.
    factory_ = nullptr;
}

void NetClient::set_transport_factory(std::function<std::unique_ptr<ClientTransport>()> factory) {
    factory_ = std::move(factory);
}

void NetClient::use_loopback(LoopbackHub& hub) {
    // The hub is held by reference and must outlive every connect made through this factory.
    // Connections already made share its state and do not need the hub.
    set_transport_factory([&hub] { return hub.connect(); });
}

void NetClient::wait_for_traffic(int timeout_ms) {
    if (transport_) {
        // The events only gather in inbox_. They are handled in the next on_input, so no listener
        // or game method runs inside this wait.
        transport_->poll(inbox_, timeout_ms);
    }
}

std::string NetClient::last_refusal_text() const {
    std::string text(wire::refusal_text(refusal_));
    if (!refusal_detail_.empty()) {
        text += " (" + refusal_detail_ + ")";
    }
    return text;
}

bool NetClient::connect(std::string game_version) {
    if (state_ != NetState::Disconnected) {
        return false;
    }
    // refusal_ is the last reason shown to the game; refused_ is what the server said about this
    // one connection, which lost() reports when it ends. Both start afresh, so an old refusal is
    // not taken for the reason of a new failure.
    refusal_ = wire::Refusal::None;
    refused_ = wire::Refusal::None;
    refusal_detail_.clear();
    if (game_version.size() > wire::kMaxNameBytes) {
        refusal_ = wire::Refusal::Version;
        return false;
    }
    game_version_ = std::move(game_version);
    transport_ = factory_ ? factory_() : connect_enet(host_, port_);
    if (!transport_) {
        refusal_ = wire::Refusal::NotConnected;
        log("net: cannot reach " + host_ + ":" + std::to_string(port_));
        return false;
    }
    // Only the attempt has begun. The state becomes Connected when the server's Welcome answers
    // the Hello that is sent once the transport is up.
    state_ = NetState::Connecting;
    return true;
}

void NetClient::disconnect() {
    if (state_ == NetState::Disconnected) {
        return;
    }
    // A close asked for by the game is no refusal, so lost() reports no reason. The exception is a
    // call while still connecting, which lost() reports as NotConnected.
    refused_ = wire::Refusal::None;
    lost();
}

void NetClient::lost() {
    // The reason is the server's refusal of this connection, if it gave one.
    wire::Refusal reason = refused_;
    if (reason == wire::Refusal::None && state_ == NetState::Connecting) {
        reason = wire::Refusal::NotConnected;
    }
    if (reason != wire::Refusal::None) {
        refusal_ = reason;
    }
    // The whole connection state is taken down before the event is raised, so a listener sees
    // Disconnected and may call connect again from inside the handler.
    clear_room();
    transport_.reset();
    state_ = NetState::Disconnected;
    rooms_.clear();
    rooms_pending_.clear();
    next_room_page_ = 0;
    emit(NetEventKind::Disconnected, nullptr, reason);
}

void NetClient::set_nickname(std::string nickname) {
    // A long name is shortened, not refused. Before connecting it is only stored, and the Hello
    // carries it to the server.
    nickname_ = clamp_utf8(std::move(nickname), wire::kMaxNameBytes);
    if (connected()) {
        send(wire::SetNickname{nickname_});
    }
    if (in_room()) {
        room_.players[actor_].nickname = nickname_;
    }
}

void NetClient::set_local_player_property(std::string key, Value value) {
    if (key.empty() || key.size() > wire::kMaxKeyBytes || !value_fits(value)) {
        log("net: player property \"" + key + "\" is over the limits");
        return;
    }
    // Kept apart from the room, so the properties outlast it and go along with the next create or
    // join. The local player's entry is changed at once, without waiting for the server. The moves
    // come last because key and value are still needed before them.
    local_properties_.set(key, value);
    if (in_room()) {
        room_.players[actor_].properties.set(key, value);
        NetProperties change;
        change.append(std::move(key), std::move(value));
        send(wire::SetPlayerProperties{std::move(change)});
    }
}

bool NetClient::create_room(std::string name, const RoomOptions& options, NetProperties properties) {
    if (state_ != NetState::Connected) {
        refusal_ = wire::Refusal::NotConnected;
        return false;
    }
    // Everything is checked before anything is sent, and any breach of a limit is reported as
    // BadName. A true return means that the request went out; JoinedRoom or JoinFailed brings the
    // outcome.
    if (name.empty() || name.size() > wire::kMaxNameBytes || !properties_fit(properties) ||
        !keys_fit(options.listed) || !keys_fit(options.private_keys) ||
        options.password_key.size() > wire::kMaxKeyBytes || !properties_fit(local_properties_)) {
        refusal_ = wire::Refusal::BadName;
        log("net: room \"" + name + "\" is over the limits");
        return false;
    }
    // The pointer is null when no password key is named or the properties do not hold it, and both
    // are accepted. Only a password property that exists and is not text is refused.
    if (const Value* pw = options.password_key.empty() ? nullptr : properties.find(options.password_key);
        pw && !std::holds_alternative<std::string>(*pw)) {
        refusal_ = wire::Refusal::BadPassword;
        log("net: room \"" + name + "\": the password property \"" + options.password_key + "\" is not a text");
        return false;
    }
    wire::CreateRoom m;
    m.name = std::move(name);
    m.visible = options.visible;
    m.open = options.open;
    // The value travels in one byte, so 300 becomes 255 and -5 becomes 0; a plain cast would wrap
    // 300 to 44. The send rate starts at 1 because streams are timed by dividing by it.
    m.max_players = static_cast<std::uint8_t>(std::clamp(options.max_players, 0, 255));
    m.send_rate = static_cast<std::uint8_t>(std::clamp(options.send_rate, 1, wire::kMaxSendRate));
    m.properties = std::move(properties);
    m.listed = options.listed;
    m.private_keys = options.private_keys;
    m.password_key = options.password_key;
    m.player_properties = local_properties_;
    send(m);
    state_ = NetState::Joining;
    return true;
}

bool NetClient::join_room(std::string name, std::string password) {
    if (state_ != NetState::Connected) {
        refusal_ = wire::Refusal::NotConnected;
        return false;
    }
    if (name.empty() || name.size() > wire::kMaxNameBytes || password.size() > wire::kMaxTextBytes ||
        !properties_fit(local_properties_)) {
        refusal_ = wire::Refusal::BadName;
        return false;
    }
    send(wire::JoinRoom{std::move(name), std::move(password), local_properties_});
    state_ = NetState::Joining;
    return true;
}

void NetClient::hold_room_until_next_scene() {
    // From here on, the objects and messages of a joined room are kept back. A loaded scene moves
    // the hold to SceneIn, and the next on_input replays them in order. Without this, objects
    // would be created in the old scene. The time is set again on joining, so a slow join does not
    // use up the limit.
    hold_ = Hold::Waiting;
    hold_since_ = engine_.time().real_time;
}

void NetClient::drop_held() {
    hold_ = Hold::None;
    held_.clear();
    held_stream_bytes_ = 0;
}

void NetClient::release_held() {
    hold_ = Hold::None;
    // The messages are moved out and the hold ended before the first one is handled, because a
    // handler may leave the room, which clears held_, or begin a new hold.
    std::vector<wire::ServerMessage> waiting = std::move(held_);
    held_.clear();
    held_stream_bytes_ = 0;
    for (const auto& m : waiting) {
        if (!in_room()) {
            return;  // a handler left the room: the rest was its
        }
        if (const auto* page = std::get_if<wire::RoomObjects>(&m)) {
            // Pages of objects are taken apart here because handle_room has no case for them.
            for (const auto& o : page->objects) {
                spawn_remote(o);
            }
        } else {
            handle_room(m);
        }
    }
}

void NetClient::leave_room() {
    if (state_ != NetState::Joined && state_ != NetState::Joining) {
        return;
    }
    // The state changes at once without waiting for the server, and a Joined message that was
    // still on its way is then ignored. Leaving while the join is pending raises no LeftRoom, as
    // no room was entered.
    bool was_in = state_ == NetState::Joined;
    send(wire::LeaveRoom{});
    clear_room();
    state_ = NetState::Connected;
    if (was_in) {
        emit(NetEventKind::LeftRoom);
    }
}

void NetClient::clear_room() {
    // Objects created over the network go with the room; scene views stay.
    std::vector<Handle<GameObject>> doomed;
    for (auto it = views_.begin(); it != views_.end();) {
        NetView* v = it->second.get();
        if (v && v->networked_) {
            // Objects are gathered as handles and destroyed after the loop, because destroying one
            // can run on_destroy, which detaches views and would change the map being walked. A
            // handle also goes empty if its object was destroyed along with an earlier one.
            doomed.push_back(v->object().handle());
            v->registered_ = false;
            it = views_.erase(it);
            continue;
        }
        if (v) {
            // A scene view stays registered but belongs to no player again, so an owner from the
            // old room is not carried into the next.
            v->owner_ = 0;
            v->creator_ = 0;
        }
        ++it;
    }
    for (auto& h : doomed) {
        if (GameObject* o = h.get()) {
            engine_.destroy(o);
        }
    }
    room_ = Room{};
    actor_ = 0;
    master_ = 0;
    next_view_slot_ = 0;
    object_pages_left_ = 0;
    drop_held();
}

const NetPlayer* NetClient::player(int actor) const {
    auto it = room_.players.find(actor);
    // The pointer leads into the room's own table and goes bad when that player leaves or the room
    // is cleared, so keep the actor number instead.
    return (in_room() && it != room_.players.end()) ? &it->second : nullptr;
}

std::vector<const NetPlayer*> NetClient::players() const {
    std::vector<const NetPlayer*> out;
    if (in_room()) {
        for (const auto& [actor, p] : room_.players) {
            out.push_back(&p);
        }
    }
    return out;
}

const Value* NetClient::player_property(int actor, std::string_view key) const {
    const NetPlayer* p = player(actor);
    return p ? p->properties.find(key) : nullptr;
}

void NetClient::set_room_property(std::string key, Value value) {
    NetProperties change;
    change.append(std::move(key), std::move(value));
    set_room_properties(change);
}

void NetClient::set_room_properties(const NetProperties& changes) {
    if (!in_room()) {
        log("net: room properties set outside a room");
        return;
    }
    // One entry over the limits stops the whole change; nothing is stored or sent.
    if (!properties_fit(changes)) {
        log("net: room properties over the limits");
        return;
    }
    for (const auto& [k, v] : changes) {
        // Private keys live on the server only, here too.
        if (std::find(room_.private_keys.begin(), room_.private_keys.end(), k) == room_.private_keys.end()) {
            // The local copy changes and the event is raised without waiting for the server. A
            // private key is sent with the others but not stored here.
            room_.properties.set(k, v);
        }
    }
    send(wire::SetRoomProperties{changes});
    emit(NetEventKind::RoomPropertiesChanged, local_player());
}

// ---- objects ----

void NetClient::assign(NetView& view, const Pending& identity) {
    view.view_id = identity.id;
    view.owner_ = identity.owner;
    view.creator_ = identity.creator;
    view.networked_ = identity.networked;
    view.offline_ = identity.offline;
}

// Enters a view in the table under its id. A view without an id takes the pending identity, if
// there is one; a view with an id must be free to use it. A refused view stays unregistered and so
// counts as local. Attaching a registered view again does nothing.
void NetClient::attach(NetView& view) {
    if (view.registered_) {
        return;
    }
    if (view.view_id == 0) {
        // Only the root view of the copy being created takes the new identity.
        if (!pending_ || view.object().parent() != nullptr) {
            return;
        }
        assign(view, *pending_);
        // Cleared as soon as it is taken, so no second view can get the same identity. An empty
        // pending_ also tells make that the copy's own view claimed it.
        pending_.reset();
    } else if (!view.networked_ && !view.offline_ && view.view_id >= wire::kViewIdBlock) {
        // Ids from one block upwards are the players': each actor has the block that starts at its
        // number times the block size. A scene view in that range could clash with an object some
        // player creates.
        log("net: scene view id " + std::to_string(view.view_id) + " on " + view.object().path() +
            " is not below " + std::to_string(wire::kViewIdBlock));
        return;
    }
    auto it = views_.find(view.view_id);
    // The view that came first keeps the id. An entry whose view is gone does not count and is
    // overwritten.
    if (it != views_.end() && it->second.get() && it->second.get() != &view) {
        log("net: view id " + std::to_string(view.view_id) + " on " + view.object().path() + " is taken");
        return;
    }
    views_[view.view_id] = handle_of(&view);
    view.registered_ = true;
}

void NetClient::detach(NetView& view) {
    if (!view.registered_) {
        return;
    }
    auto it = views_.find(view.view_id);
    // Only the address is compared, and the entry goes only if it is this view's own, so one that
    // another view has taken under the same id is left alone.
    if (it != views_.end() && it->second.raw_unchecked() == &view) {
        views_.erase(it);
    }
    view.registered_ = false;
}

NetView* NetClient::find_view(int view_id) const {
    auto it = views_.find(view_id);
    // Null both for an id that was never entered and for one whose view is gone.
    return it == views_.end() ? nullptr : it->second.get();
}

int NetClient::allocate_view_id() {
    // Rotate through the block so that a just-freed id is not handed out again at once.
    constexpr int kSlots = wire::kViewIdBlock - 1;
    for (int i = 0; i < kSlots; ++i) {
        // Slots run from 1 to kSlots, and the search starts after the last one given. With
        // next_view_slot_ at 5 it tries 6 first; at kSlots it wraps round to 1. If a block were
        // 1000 ids, actor 3 would hand out 3001 to 3999. A result of 0 means that all the slots
        // are in use.
        int slot = (next_view_slot_ + i) % kSlots + 1;
        int id = actor_ * wire::kViewIdBlock + slot;
        if (!find_view(id)) {
            next_view_slot_ = slot;
            return id;
        }
    }
    return 0;
}

GameObject* NetClient::make(std::string_view path, Vec3 pos, Quat rot, const Pending& identity) {
    // The identity cannot be passed to instantiate, so it waits in pending_ for the copy's root
    // view, which takes it in attach while it is being created. The id and owner are then already
    // right when the copy's components ask for them.
    pending_ = identity;
    GameObject* o = engine_.instantiate(path, pos, rot);
    // Emptied in every case, so that after a failed instantiate the identity does not go to
    // whatever is created next.
    std::optional<Pending> unclaimed = std::exchange(pending_, std::nullopt);
    if (!o || !unclaimed) {
        return o;
    }
    // The template has no view on its root: give it one.
    NetView* v = o->get_component<NetView>();
    if (!v) {
        v = &o->add_component<NetView>();
    }
    if (!v->registered_) {
        // With id 0, attach goes down the branch that takes the pending identity, even if the
        // template's view came with an id that could not be registered.
        v->view_id = 0;
        pending_ = unclaimed;
        attach(*v);
        pending_.reset();
    }
    return o;
}

GameObject* NetClient::spawn_local(std::string_view path, Vec3 pos, Quat rot, bool room_object) {
    if (!in_room()) {
        // Outside a room the object gets an id from a separate counter that runs downwards and is
        // marked offline, so calls on it run directly and it is never streamed.
        return make(path, pos, rot, Pending{next_offline_id_--, 0, 0, false, true});
    }
    if (room_object && !is_master()) {
        log("net: only the master client creates room objects (\"" + std::string(path) + "\")");
        return nullptr;
    }
    if (path.size() > wire::kMaxPathBytes) {
        log("net: template path too long: " + std::string(path));
        return nullptr;
    }
    int id = allocate_view_id();
    if (id == 0) {
        log("net: no free view id for " + std::string(path));
        return nullptr;
    }
    // A room object has owner 0, so control passes to the next master when the present one leaves;
    // its creator is still recorded. The message is sent only if the copy could be made here.
    GameObject* o = make(path, pos, rot, Pending{id, room_object ? 0 : actor_, actor_, true, false});
    if (o) {
        send(wire::Instantiate{id, std::string(path), pos, rot, room_object});
    }
    return o;
}

GameObject* NetClient::instantiate(std::string_view template_path, Vec3 position, Quat rotation) {
    return spawn_local(template_path, position, rotation, false);
}

GameObject* NetClient::instantiate_room_object(std::string_view template_path, Vec3 position, Quat rotation) {
    return spawn_local(template_path, position, rotation, true);
}

void NetClient::spawn_remote(const wire::ObjectEntry& o) {
    // An id already present is not created twice. An entry without a template path stands for a
    // view from the scene and brings only its owner.
    if (NetView* v = find_view(o.view_id)) {
        if (o.template_path.empty()) {
            v->owner_ = o.owner;  // a scene view that changed hands before this client came
        }
        return;
    }
    // A scene view that the current scene does not hold: there is no template to create it from.
    if (o.template_path.empty()) {
        return;
    }
    // The template name came over the network, so it goes through printable and the limited log.
    if (!make(o.template_path, o.position, o.rotation, Pending{o.view_id, o.owner, o.creator, true, false})) {
        log_from_peer("net: cannot create \"" + printable(o.template_path) + "\" for view " +
                      std::to_string(o.view_id));
    }
}

bool NetClient::destroy(GameObject* object) {
    if (!object) {
        return false;
    }
    NetView* v = object->get_component<NetView>();
    // Without a room, or for an object the room does not know, this is a plain local destroy.
    if (!in_room() || !v || !v->registered_ || v->offline_) {
        engine_.destroy(object);
        return true;
    }
    // The server has no template for a scene view and so it is not removed over the network; the
    // object stays and the caller gets false.
    if (!v->networked_) {
        log("net: scene view " + std::to_string(v->view_id) + " cannot be destroyed over the network");
        return false;
    }
    if (!v->is_mine()) {
        log("net: view " + std::to_string(v->view_id) + " is not this client's to destroy");
        return false;
    }
    send(wire::Destroy{v->view_id});
    // Detached first, so the id no longer finds this object even if the engine completes the
    // destroy later.
    detach(*v);
    engine_.destroy(object);
    return true;
}

// ---- remote calls ----

bool NetClient::remote_method(NetView& view, std::string_view method) {
    // One component with the method registered as remote is enough. The check covers both calls
    // made here and calls that arrive, so calls_refused counts both.
    for (Component* c : view.object().get_components<Component>()) {
        if (const Method* m = c->type().methods.find(method); m && m->remote) {
            return true;
        }
    }
    ++stats_.calls_refused;
    log_from_peer("net: call \"" + printable(method) + "\" refused: no method of " + view.object().path() +
                  " is registered for remote calls (" + std::to_string(stats_.calls_refused) + " refused so far)");
    return false;
}

void NetClient::log_from_peer(const std::string& line) {
    // One line a second at most: a hostile player may send a stream of these.
    double now = engine_.time().real_time;
    // A negative peer_logged_ means that nothing has been logged yet, so the first line passes
    // whatever the clock says. Lines within the same second are lost, which is why refused calls
    // also carry a running count.
    if (now - peer_logged_ >= 1.0 || peer_logged_ < 0) {
        peer_logged_ = now;
        log(line);
    }
}

void NetClient::deliver(int sender, NetView& view, std::string_view method, std::span<const Value> args) {
    if (!remote_method(view, method)) {
        return;
    }
    // Handles are gathered before the first call because a called method may destroy components or
    // add new ones. Those destroyed are skipped, and those added do not get this call.
    std::vector<Handle<Component>> targets;
    for (Component* c : view.object().get_components<Component>()) {
        if (const Method* m = c->type().methods.find(method); m && m->remote) {
            targets.push_back(c->handle());
        }
    }
    // Deliveries can nest: if a call from actor 2 makes an rpc to all, that one runs here at once
    // with this client as sender, and afterwards sender_ must be 2 again for the rest of the outer
    // method.
    int saved = std::exchange(sender_, sender);
    for (auto& h : targets) {
        if (Component* c = h.get()) {
            c->call(method, args);
        }
    }
    sender_ = saved;
    ++stats_.calls_delivered;
}

void NetClient::send_call(NetView& view, std::string_view method, wire::Target target, int actor,
                          const Args& args) {
    // A call over the limits is dropped whole with a log line and never shortened.
    if (method.size() > wire::kMaxPathBytes || args.size() > wire::kMaxArgs ||
        !std::all_of(args.begin(), args.end(), value_fits)) {
        log("net: call \"" + std::string(method) + "\" is over the limits");
        return;
    }
    send(wire::Call{view.view_id, target, actor, std::string(method), args});
}

void NetClient::rpc(NetView& view, std::string_view method, NetTarget target, const Args& args) {
    if (!remote_method(view, method)) {
        return;  // it would be refused at the other end too
    }
    bool networked = in_room() && view.registered_ && !view.offline_;
    if (!networked) {
        // Offline every call but one to the others runs here, as a direct call.
        if (target != NetTarget::Others) {
            // Sender 0 marks a call that came from no player.
            deliver(0, view, method, args);
        }
        return;
    }
    switch (target) {
        case NetTarget::All:
            // The local call runs at once and does not travel through the server, which is asked
            // to pass it to the others only. So it runs here once, and before it reaches anyone
            // else.
            deliver(actor_, view, method, args);
            send_call(view, method, wire::Target::Others, 0, args);
            break;
        case NetTarget::Others:
            send_call(view, method, wire::Target::Others, 0, args);
            break;
        case NetTarget::Master:
            if (is_master()) {
                deliver(actor_, view, method, args);
            } else {
                send_call(view, method, wire::Target::Master, 0, args);
            }
            break;
        case NetTarget::Owner:
            if (view.is_mine()) {
                // Also covers a view owned by the room when this client is the master, so the
                // branches below are for other clients' views.
                deliver(actor_, view, method, args);
            } else if (view.owner_ == 0) {
                // The server names the master at the moment the call arrives.
                send_call(view, method, wire::Target::Master, 0, args);
            } else {
                send_call(view, method, wire::Target::Player, view.owner_, args);
            }
            break;
    }
}

void NetClient::rpc_to(NetView& view, int actor, std::string_view method, const Args& args) {
    if (!remote_method(view, method)) {
        return;
    }
    bool networked = in_room() && view.registered_ && !view.offline_;
    if (!networked) {
        // Outside a room the call runs here whatever actor was named.
        deliver(0, view, method, args);
        return;
    }
    if (actor == actor_) {
        // A call to oneself does not go through the server.
        deliver(actor_, view, method, args);
    } else if (!player(actor)) {
        log("net: call \"" + std::string(method) + "\" to actor " + std::to_string(actor) +
            ", not in the room");
    } else {
        send_call(view, method, wire::Target::Player, actor, args);
    }
}

// ---- events ----

int NetClient::listen(std::function<void(const NetEvent&)> fn, Handle<Component> owner) {
    // Read before owner is moved from. A listener given a component is dropped once that component
    // is gone; one given none stays until unlisten.
    bool owned = owner.lifeline() != nullptr;
    listeners_.push_back({next_listener_, std::move(fn), std::move(owner), owned});
    return next_listener_++;
}

void NetClient::unlisten(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void NetClient::emit(NetEventKind kind, const NetPlayer* player, wire::Refusal reason) {
    std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner.get(); });
    NetEvent ev;
    ev.kind = kind;
    if (player) {
        // The player is copied into the event, so it stays valid even if a listener leaves the
        // room and the table is cleared.
        ev.player = *player;
    }
    ev.reason = reason;
    ev.text = reason == wire::Refusal::None ? std::string() : last_refusal_text();
    // Listeners may add or remove listeners while being called, which would upset a walk over the
    // list itself. So the ids are noted first and each is looked up again: one removed meanwhile
    // is skipped, and one added now waits for the next event.
    std::vector<int> ids;
    for (const auto& l : listeners_) {
        ids.push_back(l.id);
    }
    for (int id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [id](const Listener& l) { return l.id == id; });
        if (it == listeners_.end() || (it->owned && !it->owner.get())) {
            continue;
        }
        auto fn = it->fn;  // the listener may unlisten itself
        fn(ev);
    }
}

// ---- the frame ----

void NetClient::send(const wire::ClientMessage& m, Delivery d) {
    // With no connection the message is dropped without a word; callers that care check the state
    // first.
    if (transport_) {
        auto bytes = wire::encode(m);
        transport_->send(bytes, d);
    }
}

void NetClient::on_input() {
    // What waited for the scene is older than anything that came since.
    if (hold_ == Hold::SceneIn) {
        release_held();
    } else if (hold_ == Hold::Waiting && in_room() && engine_.time().real_time - hold_since_ > kHoldLimit) {
        log("net: no scene came within " + std::to_string(static_cast<int>(kHoldLimit)) +
            " s of joining \"" + printable(room_.name) + "\"; the room's objects come into \"" +
            engine_.scene_name() + "\"");
        release_held();
    }
    if (transport_) {
        transport_->poll(inbox_, 0);
    }
    // Taken out first, because a handler may call wait_for_traffic, which adds to inbox_ while
    // this loop runs.
    std::vector<TransportEvent> events = std::move(inbox_);
    inbox_.clear();
    // Remembered to notice a handler that disconnects, or disconnects and connects again. The
    // remaining events must not be applied to the new connection.
    ClientTransport* current = transport_.get();
    for (const auto& ev : events) {
        if (!transport_ || transport_.get() != current) {
            break;  // what is left belongs to a closed connection
        }
        handle(ev);
    }
}

void NetClient::on_end_of_frame() {
    write_streams();
    if (transport_) {
        // Sends out everything queued during the frame, not just the streams written above.
        transport_->flush();
    }
}

void NetClient::handle(const TransportEvent& ev) {
    switch (ev.kind) {
        case TransportEvent::Kind::Connected:
            if (state_ == NetState::Connecting) {
                // The transport is up but the server has not accepted the client yet, so the state
                // stays Connecting until Welcome.
                send(wire::Hello{wire::kProtocolVersion, game_version_, nickname_});
            }
            break;
        case TransportEvent::Kind::Received:
            if (auto m = wire::decode_server(ev.data)) {
                handle(*m);
            } else {
                // The message is counted and skipped; the connection stays open.
                ++stats_.malformed;
                log("net: malformed message from the server dropped");
            }
            break;
        case TransportEvent::Kind::Disconnected:
            lost();
            break;
    }
}

void NetClient::handle(const wire::ServerMessage& m) {
    if (std::get_if<wire::Welcome>(&m)) {
        if (state_ == NetState::Connecting) {
            state_ = NetState::Connected;
            emit(NetEventKind::Connected);
        }
    } else if (auto* r = std::get_if<wire::Refused>(&m)) {
        // Only noted here. If the connection then ends, lost() reports this reason with the
        // Disconnected event.
        refusal_ = r->reason;
        refused_ = r->reason;
        refusal_detail_ = r->detail;
        log("net: refused: " + printable(last_refusal_text()));
    } else if (auto* list = std::get_if<wire::RoomList>(&m)) {
        // Pages come in order; the list changes only once it is whole.
        if (list->page == 0) {
            rooms_pending_.clear();
            next_room_page_ = 0;
        }
        if (list->page != next_room_page_) {
            return;  // a page of a list whose start this client never saw
        }
        rooms_pending_.insert(rooms_pending_.end(), list->rooms.begin(), list->rooms.end());
        // With 3 pages, pages 0, 1 and 2 raise the counter to 3 and the list is swapped in. Until
        // then rooms_ keeps the previous complete list.
        if (++next_room_page_ == list->pages) {
            rooms_ = std::move(rooms_pending_);
            rooms_pending_.clear();
            next_room_page_ = 0;
            emit(NetEventKind::RoomListUpdated);
        }
    } else if (auto* jr = std::get_if<wire::JoinRefused>(&m)) {
        if (state_ == NetState::Joining) {
            state_ = NetState::Connected;
            drop_held();
            refusal_ = jr->reason;
            // A refused join carries no detail, and an older one would otherwise appear in
            // last_refusal_text.
            refusal_detail_.clear();
            emit(NetEventKind::JoinFailed, nullptr, jr->reason);
        }
    } else if (auto* j = std::get_if<wire::Joined>(&m)) {
        // An answer to a join that was given up in the meantime is ignored.
        if (state_ != NetState::Joining) {
            return;
        }
        room_ = Room{};
        room_.name = j->room;
        room_.visible = j->visible;
        room_.open = j->open;
        room_.max_players = j->max_players;
        // At least 1, since write_streams divides by it.
        room_.send_rate = std::clamp<int>(j->send_rate, 1, wire::kMaxSendRate);
        room_.properties = j->properties;
        room_.private_keys = j->private_keys;
        for (const auto& p : j->players) {
            room_.players[p.actor] = NetPlayer{p.actor, p.nickname, p.properties, p.actor == j->actor};
        }
        actor_ = j->actor;
        master_ = j->master;
        // Lets the first streams go out at the end of this frame without waiting an interval.
        next_stream_time_ = 0;
        state_ = NetState::Joined;
        if (hold_ != Hold::None) {
            hold_since_ = engine_.time().real_time;
            // Stored as a page like those that follow, so release_held has one form to replay.
            held_.push_back(wire::RoomObjects{j->objects});
        } else {
            for (const auto& o : j->objects) {
                spawn_remote(o);
            }
        }
        // With many objects the rest follow in pages; the room is ready after the last.
        object_pages_left_ = j->object_pages;
        // Raised even while a hold keeps the objects back, so a listener can load the room's scene
        // now. With object_pages at 2, it comes after the second further page instead.
        if (object_pages_left_ == 0) {
            emit(NetEventKind::JoinedRoom, local_player());
        }
    } else if (auto* page = std::get_if<wire::RoomObjects>(&m)) {
        if (in_room() && object_pages_left_ > 0) {
            if (hold_ != Hold::None) {
                held_.push_back(*page);
            } else {
                for (const auto& o : page->objects) {
                    spawn_remote(o);
                }
            }
            if (--object_pages_left_ == 0) {
                emit(NetEventKind::JoinedRoom, local_player());
            }
        }
    } else if (in_room() && hold_ != Hold::None) {
        hold(m);
    } else if (in_room()) {
        handle_room(m);  // what arrives for a room already left is dropped
    }
}

void NetClient::hold(const wire::ServerMessage& m) {
    if (held_.size() >= kHeldMessages) {
        log("net: over " + std::to_string(kHeldMessages) + " messages of \"" + printable(room_.name) +
            "\" waited for the scene; they come into \"" + engine_.scene_name() + "\"");
        // Everything waiting is replayed before the new message is handled, which keeps the order.
        // A replayed handler may have left the room, so that is checked again.
        release_held();
        if (in_room()) {
            handle_room(m);
        }
        return;
    }
    if (const auto* s = std::get_if<wire::StreamsDelivered>(&m)) {
        std::size_t bytes = 0;
        for (const auto& e : s->entries) {
            bytes += e.data.size();
        }
        // Only state records count towards this limit. Calls, spawns and property changes do not
        // repeat, so they are kept.
        if (held_stream_bytes_ + bytes > kHeldStreamBytes) {
            ++stats_.dropped_streams;  // a later record brings the same state
            return;
        }
        held_stream_bytes_ += bytes;
    }
    held_.push_back(m);
}

void NetClient::handle_room(const wire::ServerMessage& m) {
    if (auto* pj = std::get_if<wire::PlayerJoined>(&m)) {
        const auto& e = pj->player;
        room_.players[e.actor] = NetPlayer{e.actor, e.nickname, e.properties, false};
        emit(NetEventKind::PlayerJoined, player(e.actor));
    } else if (auto* pl = std::get_if<wire::PlayerLeft>(&m)) {
        auto it = room_.players.find(pl->actor);
        if (it != room_.players.end()) {
            // Copied before the erase so that listeners still learn who left.
            NetPlayer gone = it->second;
            room_.players.erase(it);
            emit(NetEventKind::PlayerLeft, &gone);
        }
        // The listener above may have left the room; setting the master then would put a stale
        // actor into the cleared state.
        if (in_room() && pl->master != master_) {
            master_ = pl->master;
            emit(NetEventKind::MasterSwitched, player(master_));
        }
    } else if (auto* rp = std::get_if<wire::RoomPropertiesChanged>(&m)) {
        room_.properties.merge(rp->changes);
        emit(NetEventKind::RoomPropertiesChanged, player(rp->sender));
    } else if (auto* pp = std::get_if<wire::PlayerPropertiesChanged>(&m)) {
        auto it = room_.players.find(pp->actor);
        if (it != room_.players.end()) {
            it->second.properties.merge(pp->changes);
            emit(NetEventKind::PlayerPropertiesChanged, &it->second);
        }
    } else if (auto* pr = std::get_if<wire::PlayerRenamed>(&m)) {
        auto it = room_.players.find(pr->actor);
        if (it != room_.players.end()) {
            it->second.nickname = pr->nickname;
        }
    } else if (auto* in = std::get_if<wire::Instantiated>(&m)) {
        spawn_remote(in->object);
    } else if (auto* d = std::get_if<wire::Destroyed>(&m)) {
        if (NetView* v = find_view(d->view_id)) {
            // Detached before the destroy so that messages handled after this one no longer find
            // the view.
            detach(*v);
            engine_.destroy(&v->object());
        }
    } else if (auto* oc = std::get_if<wire::OwnerChanged>(&m)) {
        if (NetView* v = find_view(oc->view_id)) {
            // The server's word replaces whatever was set here, including a transfer made locally
            // in the meantime.
            v->owner_ = oc->owner;
        }
    } else if (auto* call = std::get_if<wire::CallDelivered>(&m)) {
        if (NetView* v = find_view(call->view_id)) {
            deliver(call->sender, *v, call->method, call->args);
        } else {
            log_from_peer("net: call \"" + printable(call->method) + "\" for view " + std::to_string(call->view_id) +
                ", which is not here");
        }
    } else if (auto* s = std::get_if<wire::StreamsDelivered>(&m)) {
        read_streams(*s);
    }
}

// ---- state streams ----

namespace {
// The components a view's stream passes through, in order.
std::vector<Component*> stream_parts(NetView& v) {
    // A handle with a lifeline was set at some time, so its component is the only one used. If it
    // is gone, the list is empty and the view sends and reads nothing.
    if (v.observed.lifeline()) {
        Component* c = v.observed.get();  // once set, only that one, even when it is gone
        return c ? std::vector<Component*>{c} : std::vector<Component*>{};
    }
    // The stream holds no marks between components, so both ends must have the same components in
    // the same order for each to read what its counterpart wrote.
    std::vector<Component*> parts;
    for (Component* c : v.object().get_components<Component>()) {
        if (c != &v) {
            parts.push_back(c);
        }
    }
    return parts;
}
}  // namespace

void NetClient::write_streams() {
    if (!in_room() || !transport_) {
        return;
    }
    double now = engine_.time().real_time;
    if (now < next_stream_time_) {
        return;
    }
    double interval = 1.0 / room_.send_rate;
    // Adding the interval to the planned time, not to now, keeps the average rate steady. At 10 a
    // second, planned 5.00 and now 5.03 give 5.10. After a stall, with now 5.25, the sum lies in
    // the past and the next time becomes 5.35, so missed sends are not made up in a burst.
    next_stream_time_ = std::max(next_stream_time_ + interval, now);
    if (next_stream_time_ <= now) {
        next_stream_time_ = now + interval;
    }
    wire::Streams batch;
    std::size_t batch_bytes = 0;
    auto flush_batch = [&] {
        if (!batch.entries.empty()) {
            send(batch, Delivery::Unreliable);
            batch.entries.clear();
            batch_bytes = 0;
        }
    };
    // Gathered first because on_stream is game code and may create or destroy objects, which
    // changes views_. A view that disappears on the way is skipped below.
    std::vector<Handle<NetView>> mine;
    for (const auto& [id, h] : views_) {
        NetView* v = h.get();
        // Offline objects hold ids counted downwards, and the id test leaves them out.
        if (v && id > 0 && v->object().active_in_hierarchy() && !v->object().pending_destroy() &&
            v->is_mine()) {
            mine.push_back(h);
        }
    }
    for (auto& h : mine) {
        NetView* v = h.get();
        if (!v) {
            continue;
        }
        StateStream s;
        for (Component* c : stream_parts(*v)) {
            c->on_stream(s);
        }
        if (s.bytes().empty()) {
            continue;
        }
        // Too large a stream is left out whole, since a cut one could not be read. The log line
        // comes once per view, not at every send.
        if (s.bytes().size() > wire::kMaxStreamBytes) {
            if (!v->stream_failed_) {
                log("net: stream of " + v->object().path() + " is over " +
                    std::to_string(wire::kMaxStreamBytes) + " bytes; not sent");
                v->stream_failed_ = true;
            }
            continue;
        }
        // The batch goes out once it is full or would pass half the message limit; each entry is
        // counted with a few bytes beyond its data.
        if (batch.entries.size() == wire::kMaxStreamsPerBatch ||
            batch_bytes + s.bytes().size() + 8 > wire::kMaxClientMessageBytes / 2) {
            flush_batch();
        }
        batch_bytes += s.bytes().size() + 6;
        batch.entries.push_back({v->view_id, s.bytes()});
    }
    flush_batch();
}

void NetClient::read_streams(const wire::StreamsDelivered& m) {
    for (const auto& e : m.entries) {
        NetView* v = find_view(e.view_id);
        if (!v) {
            continue;
        }
        // Only the client in control of a view may write its state. With owner 0 and master 2, a
        // record from actor 3 is dropped and counted. This also catches records sent before a
        // change of owner that arrive after it.
        int writer = v->owner_ != 0 ? v->owner_ : master_;
        if (m.sender != writer || m.sender == actor_) {
            ++stats_.dropped_streams;
            continue;
        }
        StateStream s(e.data, m.sender);
        for (Component* c : stream_parts(*v)) {
            // If one component's reads fail, those after it are still called but get default
            // values, so on_stream should check failed() before it applies anything.
            c->on_stream(s);
        }
        if (s.failed() && !v->stream_failed_) {
            log("net: stream of " + v->object().path() + " did not match its reader");
            v->stream_failed_ = true;
        }
    }
}

}  // namespace engine
