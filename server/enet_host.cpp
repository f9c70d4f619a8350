// ENet host transport and the server's main loop.
#include "enet_host.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "engine/log.h"

namespace rooms {

namespace {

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
    // Bigger packets are dropped by ENet before anything reads them.
    host_->maximumPacketSize = engine::wire::kMaxClientMessageBytes;
    host_->maximumWaitingData = 4 * engine::wire::kMaxClientMessageBytes;
    ENetAddress bound{};
    port_ = enet_socket_get_address(host_->socket, &bound) == 0 ? bound.port : port;
}

EnetHost::~EnetHost() {
    if (host_) {
        enet_host_destroy(host_);
    }
}

void EnetHost::send(std::uint32_t peer, std::span<const std::uint8_t> bytes, engine::Delivery delivery) {
    auto it = peers_.find(peer);
    if (it == peers_.end()) {
        return;
    }
    ENetPacket* p = make_packet(bytes, delivery);
    if (p && enet_peer_send(it->second, static_cast<enet_uint8>(channel(delivery)), p) != 0) {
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
            enet_peer_send(it->second, static_cast<enet_uint8>(channel(delivery)), p);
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
    it->second->data = nullptr;  // its disconnect event is not reported
    enet_peer_disconnect_later(it->second, 0);
    peers_.erase(it);
}

void EnetHost::poll(std::vector<engine::TransportEvent>& out, int timeout_ms) {
    if (!host_) {
        return;
    }
    ENetEvent ev;
    int r = enet_host_service(host_, &ev, static_cast<enet_uint32>(std::max(0, timeout_ms)));
    while (r > 0) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                std::uint32_t id = next_peer_++;
                ev.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
                peers_[id] = ev.peer;
                out.push_back({engine::TransportEvent::Kind::Connected, id, {}});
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
                    peers_.erase(id);
                    out.push_back({engine::TransportEvent::Kind::Disconnected, id, {}});
                }
                ev.peer->data = nullptr;
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        r = enet_host_service(host_, &ev, 0);
    }
}

void EnetHost::flush() {
    if (host_) {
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
    while (!stop.load()) {
        server.pump(seconds(), 5);
    }
    server.shutdown();
    // Give the disconnects a moment to leave before the socket closes.
    std::vector<engine::TransportEvent> ignored;
    for (int i = 0; i < 20; ++i) {
        host.poll(ignored, 5);
        ignored.clear();
    }
    engine::log("rooms: stopped");
    return 0;
}

}  // namespace rooms
