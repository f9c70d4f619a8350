// ENet host transport and the server's main loop.
#include "enet_host.h"

#include <enet/enet.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/log.h"

namespace rooms {

namespace {

constexpr int kSocketBuffer = 4 * 1024 * 1024;  // the kernel may grant less

std::uint32_t peer_id(const ENetPeer* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p->data));
}

ENetPacket* make_packet(std::span<const std::uint8_t> bytes, engine::Delivery d) {
    return enet_packet_create(bytes.data(), bytes.size(),
                              d == engine::Delivery::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
}

int channel(engine::Delivery d) {
    return d == engine::Delivery::Reliable ? 0 : 1;
}

}  // namespace

EnetHost::EnetHost(const std::string& address, std::uint16_t port, int max_peers) {
    if (!engine::enet_ready()) {
        return;
    }
    ENetAddress a{};
    if (enet_address_set_host_ip(&a, address.c_str()) != 0 &&
        enet_address_set_host(&a, address.c_str()) != 0) {
        engine::log("rooms: cannot resolve " + address);
        return;
    }
    a.port = port;
    host_ = enet_host_create(&a, static_cast<std::size_t>(max_peers), 2, 0, 0);
    if (!host_) {
        engine::log("rooms: cannot bind " + address + ":" + std::to_string(port));
        return;
    }
    // What clients send is capped here: bigger packets are dropped by ENet before
    // anything reads or buffers them. What the server sends may be bigger (send_packet).
    host_->maximumPacketSize = engine::wire::kMaxClientMessageBytes;
    host_->maximumWaitingData = 4 * engine::wire::kMaxClientMessageBytes;
    // One socket takes every player's traffic: room for bursts, so that a flood from
    // one sender does not push the others' packets out of a small buffer.
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, kSocketBuffer);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, kSocketBuffer);
    ENetAddress bound{};
    port_ = enet_socket_get_address(host_->socket, &bound) == 0 ? bound.port : port;
    capacity_ = host_->peerCount;
    fit_peer_span();
}

EnetHost::~EnetHost() {
    while (!backlogs_.empty()) {
        release_backlog(backlogs_.begin()->first, false);
    }
    if (host_) {
        host_->peerCount = capacity_;  // every slot is reset
        enet_host_destroy(host_);
    }
}

// Every pass of ENet walks its peer slots up to peerCount, used or not, three times
// per pass with the flush: with room for 4,000 players and 1,600 online, most of each
// walk is over empty slots, and it is what makes a pass expensive enough to ration.
// ENet puts a new connection in the lowest free slot, and ignores datagrams to slots
// past peerCount, which are all free here, so the count is cut to just above the
// highest slot in use with a margin of free ones for newcomers. It is fitted again
// soon after any connection comes and every few milliseconds otherwise; a newcomer
// that finds the margin full is not answered and retries its connect.
void EnetHost::fit_peer_span() {
    last_fit_ = enet_time_get();
    refit_ = false;
    std::size_t top = 0;
    for (std::size_t i = capacity_; i > 0; --i) {
        if (host_->peers[i - 1].state != ENET_PEER_STATE_DISCONNECTED) {
            top = i;
            break;
        }
    }
    host_->peerCount = std::min(capacity_, top + kSpareSlots);
}

std::size_t EnetHost::enet_queued(const ENetPeer* p) const {
    std::size_t bytes = 0;
    for (const ENetList* list : {&p->outgoingCommands, &p->sentReliableCommands}) {
        for (ENetListIterator i = enet_list_begin(list); i != enet_list_end(list); i = enet_list_next(i)) {
            bytes += reinterpret_cast<const ENetOutgoingCommand*>(i)->fragmentLength + sizeof(ENetProtocol);
        }
    }
    return bytes;
}

bool EnetHost::hand_to_enet(std::uint32_t id, ENetPeer* peer, ENetPacket* packet, engine::Delivery delivery) {
    // ENet checks the one size limit both ways; the server's own messages may use the
    // protocol's larger one.
    host_->maximumPacketSize = engine::wire::kMaxServerMessageBytes;
    int r = enet_peer_send(peer, static_cast<enet_uint8>(channel(delivery)), packet);
    host_->maximumPacketSize = engine::wire::kMaxClientMessageBytes;
    if (r == 0) {
        unsent_ = true;
        return true;
    }
    // The peer would miss this message and go on as if it had it: it is dropped.
    engine::log("rooms: peer " + std::to_string(id) + " dropped: a send of " +
                std::to_string(packet->dataLength) + " bytes failed");
    peer->data = nullptr;
    enet_peer_disconnect_now(peer, 0);
    peers_.erase(id);
    failed_.push_back(id);
    return false;
}

bool EnetHost::send_packet(std::uint32_t id, ENetPeer* peer, ENetPacket* packet, engine::Delivery delivery) {
    if (delivery == engine::Delivery::Reliable) {
        auto bl = backlogs_.find(id);
        if ((bl != backlogs_.end() && !bl->second.packets.empty()) || enet_queued(peer) >= kEnetWindow) {
            Backlog& b = backlogs_[id];
            ++packet->referenceCount;
            b.packets.push_back(packet);
            b.bytes += packet->dataLength;
            return true;
        }
    }
    if (!hand_to_enet(id, peer, packet, delivery)) {
        release_backlog(id, false);
        return false;
    }
    return true;
}

void EnetHost::feed_backlogs() {
    std::vector<std::uint32_t> done;
    for (auto& [id, b] : backlogs_) {
        auto it = peers_.find(id);
        if (it == peers_.end()) {
            done.push_back(id);
            continue;
        }
        std::size_t queued = enet_queued(it->second);
        while (!b.packets.empty() && queued < kEnetWindow) {
            ENetPacket* p = b.packets.front();
            b.packets.pop_front();
            b.bytes -= p->dataLength;
            queued += p->dataLength;
            bool ok = hand_to_enet(id, it->second, p, engine::Delivery::Reliable);
            if (--p->referenceCount == 0) {
                enet_packet_destroy(p);
            }
            if (!ok) {
                break;  // the peer is gone: what waits goes with it
            }
        }
        if (b.packets.empty() || !peers_.count(id)) {
            done.push_back(id);
        }
    }
    for (std::uint32_t id : done) {
        release_backlog(id, false);
    }
}

void EnetHost::release_backlog(std::uint32_t id, bool send) {
    auto bl = backlogs_.find(id);
    if (bl == backlogs_.end()) {
        return;
    }
    std::deque<ENetPacket*> packets = std::move(bl->second.packets);
    backlogs_.erase(bl);
    auto peer = peers_.find(id);
    for (ENetPacket* p : packets) {
        if (send && peer != peers_.end()) {
            host_->maximumPacketSize = engine::wire::kMaxServerMessageBytes;
            enet_peer_send(peer->second, static_cast<enet_uint8>(channel(engine::Delivery::Reliable)), p);
            host_->maximumPacketSize = engine::wire::kMaxClientMessageBytes;
            unsent_ = true;
        }
        if (--p->referenceCount == 0) {
            enet_packet_destroy(p);
        }
    }
}

void EnetHost::send(std::uint32_t peer, std::span<const std::uint8_t> bytes, engine::Delivery delivery) {
    auto it = peers_.find(peer);
    if (it == peers_.end()) {
        return;
    }
    ENetPacket* p = make_packet(bytes, delivery);
    if (p && !send_packet(peer, it->second, p, delivery)) {
        enet_packet_destroy(p);
    }
}

void EnetHost::send_many(std::span<const std::uint32_t> peers, std::span<const std::uint8_t> bytes,
                         engine::Delivery delivery) {
    ENetPacket* p = make_packet(bytes, delivery);
    if (!p) {
        return;
    }
    for (std::uint32_t id : peers) {
        auto it = peers_.find(id);
        if (it != peers_.end()) {
            send_packet(id, it->second, p, delivery);
        }
    }
    if (p->referenceCount == 0) {
        enet_packet_destroy(p);
    }
}

void EnetHost::close(std::uint32_t peer) {
    auto it = peers_.find(peer);
    if (it == peers_.end()) {
        return;
    }
    release_backlog(peer, true);  // what waits goes before the disconnect
    it->second->data = nullptr;   // its disconnect event is not reported
    enet_peer_disconnect_later(it->second, 0);
    peers_.erase(it);
    unsent_ = true;
}

void EnetHost::drop(std::uint32_t peer) {
    auto it = peers_.find(peer);
    if (it == peers_.end()) {
        return;
    }
    release_backlog(peer, false);
    it->second->data = nullptr;
    enet_peer_disconnect_now(it->second, 0);  // one notice, and its queues are freed now
    peers_.erase(it);
}

std::string EnetHost::address(std::uint32_t peer) const {
    auto it = peers_.find(peer);
    if (it == peers_.end()) {
        return {};
    }
    char text[64] = {};
    if (enet_address_get_host_ip(&it->second->address, text, sizeof text) != 0) {
        return {};
    }
    return text;
}

std::size_t EnetHost::queued_bytes(std::uint32_t peer) const {
    auto it = peers_.find(peer);
    if (it == peers_.end()) {
        return 0;
    }
    auto bl = backlogs_.find(peer);
    return enet_queued(it->second) + (bl == backlogs_.end() ? 0 : bl->second.bytes);
}

void EnetHost::trust(std::uint32_t peer) {
    if (auto it = peers_.find(peer); it != peers_.end()) {
        enet_peer_timeout(it->second, ENET_PEER_TIMEOUT_LIMIT, ENET_PEER_TIMEOUT_MINIMUM, ENET_PEER_TIMEOUT_MAXIMUM);
    }
}

bool EnetHost::readable(int timeout_ms) const {
    pollfd p{host_->socket, POLLIN, 0};
    return ::poll(&p, 1, std::max(0, timeout_ms)) > 0 && (p.revents & POLLIN) != 0;
}

void EnetHost::poll(std::vector<engine::TransportEvent>& out, int timeout_ms) {
    if (!host_) {
        return;
    }
    feed_backlogs();
    for (std::uint32_t id : failed_) {
        out.push_back({engine::TransportEvent::Kind::Disconnected, id, {}});
    }
    failed_.clear();
    // Servicing the socket walks every peer slot twice, thousands of them: it is done
    // when datagrams wait, or when resends and timeouts are due, not on every event.
    // What is already received is handed out without touching the socket.
    ENetEvent ev;
    int r = enet_host_check_events(host_, &ev);
    if (r == 0 && (readable(timeout_ms) || enet_time_get() - last_service_ >= kServiceIntervalMs)) {
        r = service(ev);
    }
    int events = 0;
    while (r > 0) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                std::uint32_t id = next_peer_++;
                ev.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
                peers_[id] = ev.peer;
                // Until it greets, a connection that goes quiet is let go soon.
                enet_peer_timeout(ev.peer, 8, 1000, 3000);
                // ENet thins unreliable traffic whenever a round trip is slower than the last
                // ones, which a busy host's jitter alone causes; queues are bounded here instead.
                // The setting travels to the client for its sends too.
                enet_peer_throttle_configure(ev.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                             ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
                out.push_back({engine::TransportEvent::Kind::Connected, id, {}});
                refit_ = true;
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                if (std::uint32_t id = peer_id(ev.peer)) {
                    out.push_back({engine::TransportEvent::Kind::Received, id,
                                   std::vector<std::uint8_t>(ev.packet->data,
                                                             ev.packet->data + ev.packet->dataLength)});
                }
                enet_packet_destroy(ev.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (std::uint32_t id = peer_id(ev.peer)) {
                    release_backlog(id, false);
                    peers_.erase(id);
                    out.push_back({engine::TransportEvent::Kind::Disconnected, id, {}});
                }
                ev.peer->data = nullptr;
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        if (++events >= kMaxEventsPerPoll) {
            break;  // the rest waits for the next poll
        }
        r = enet_host_check_events(host_, &ev);
        if (r == 0 && readable(0)) {
            r = service(ev);
        }
    }
}

int EnetHost::service(ENetEvent& ev) {
    last_service_ = enet_time_get();
    if (refit_ || last_service_ - last_fit_ >= kFitIntervalMs) {
        fit_peer_span();
    }
    unsent_ = false;  // a service sends what is queued
    // After any connection comes or goes, ENet tells every connected peer the host's
    // bandwidth limits again, once a second: a reliable command to each of thousands,
    // and a stall of tens of milliseconds under connection churn. This host has no
    // limits, which every peer learnt when it connected, so there is no news to send.
    if (host_->incomingBandwidth == 0 && host_->outgoingBandwidth == 0) {
        host_->recalculateBandwidthLimits = 0;
    }
    return enet_host_service(host_, &ev, 0);
}

void EnetHost::flush() {
    if (host_ && unsent_) {
        unsent_ = false;
        enet_host_flush(host_);
    }
}

int serve(const ServeOptions& options, const std::atomic<bool>& stop,
          const std::function<void(std::uint16_t)>& on_ready) {
    // A few peers over the limit, so that late comers hear "server full".
    int peers = std::min(options.config.max_clients + 16, static_cast<int>(ENET_PROTOCOL_MAXIMUM_PEER_ID));
    EnetHost host(options.bind, options.port, peers);
    if (!host.ok()) {
        return 1;
    }
    RoomServer server(host, options.config);
    engine::log("rooms: listening on " + options.bind + ":" + std::to_string(host.port()));
    if (on_ready) {
        on_ready(host.port());
    }
    auto start = std::chrono::steady_clock::now();
    auto seconds = [start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // Passes over the network at most once a pump interval: each pass walks every peer,
    // and what arrives meanwhile goes out together, several records to a datagram,
    // however many packets a flood sends.
    while (!stop.load()) {
        const double begun = seconds();
        server.pump(begun, 5);  // bounded: a backlog is served a slice at a time
        const double rest = options.pump_interval - (seconds() - begun);
        if (rest > 0 && !stop.load()) {
            std::this_thread::sleep_for(std::chrono::duration<double>(rest));
        }
    }
    server.shutdown();
    // Give the disconnects a moment to leave before the socket closes, no more.
    std::vector<engine::TransportEvent> ignored;
    const double deadline = seconds() + 0.2;
    while (seconds() < deadline) {
        host.poll(ignored, 5);
        ignored.clear();
    }
    engine::log("rooms: stopped");
    return 0;
}

}  // namespace rooms
