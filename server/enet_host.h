// The room server's UDP side: an ENet host as a HostTransport, and the serve loop
// that the executable and the integration tests run.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net.h"
#include "room_server.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetPacket;
struct _ENetEvent;

namespace rooms {

class EnetHost : public engine::HostTransport {
public:
    /// Binds `address:port`; port 0 takes any free port. Check ok().
    EnetHost(const std::string& address, std::uint16_t port, int max_peers);
    ~EnetHost() override;
    EnetHost(const EnetHost&) = delete;
    EnetHost& operator=(const EnetHost&) = delete;

    bool ok() const { return host_ != nullptr; }
    /// The bound port (the one chosen when 0 was asked).
    std::uint16_t port() const { return port_; }

    void send(std::uint32_t peer, std::span<const std::uint8_t> bytes, engine::Delivery delivery) override;
    void send_many(std::span<const std::uint32_t> peers, std::span<const std::uint8_t> bytes,
                   engine::Delivery delivery) override;
    void close(std::uint32_t peer) override;
    void drop(std::uint32_t peer) override;
    /// Hands out at most kMaxEventsPerPoll events, so that a flood cannot hold the caller.
    void poll(std::vector<engine::TransportEvent>& out, int timeout_ms) override;
    /// Sends what was queued since ENet last serviced the socket (nothing: no pass over the peers).
    void flush() override;
    std::string address(std::uint32_t peer) const override;
    /// Bytes of packets queued for the peer or sent and not yet acknowledged.
    std::size_t queued_bytes(std::uint32_t peer) const override;
    void trust(std::uint32_t peer) override;

    static constexpr int kMaxEventsPerPoll = 2048;

    /// Reliable bytes a peer may have inside ENet; the rest waits here. ENet walks a
    /// peer's whole queue at every service, so long queues there would cost every player.
    static constexpr std::size_t kEnetWindow = 128 * 1024;

    /// Longest time between two passes of ENet when nothing arrives (resends, timeouts, pings).
    static constexpr std::uint32_t kServiceIntervalMs = 5;

    /// Free slots kept inside the span for connections that arrive before it is fitted again.
    static constexpr std::size_t kSpareSlots = 256;
    /// Longest time between two fittings of the span.
    static constexpr std::uint32_t kFitIntervalMs = 20;

private:
    struct Backlog {
        std::deque<_ENetPacket*> packets;  // reliable, in order; each holds a reference
        std::size_t bytes = 0;
    };
    bool send_packet(std::uint32_t id, _ENetPeer* peer, _ENetPacket* packet, engine::Delivery delivery);
    bool hand_to_enet(std::uint32_t id, _ENetPeer* peer, _ENetPacket* packet, engine::Delivery delivery);
    /// Moves waiting packets into ENet as its queues empty.
    void feed_backlogs();
    /// Sends (`send` true, past the window) or drops what waits for the peer.
    void release_backlog(std::uint32_t id, bool send);
    std::size_t enet_queued(const _ENetPeer* peer) const;
    /// True once the socket holds a datagram, waiting up to `timeout_ms`.
    bool readable(int timeout_ms) const;
    /// One pass of ENet over the socket and every peer: sends, receives, resends, timeouts.
    int service(_ENetEvent& ev);
    /// Lets ENet's passes walk only the slots in use and a margin above them (see .cpp).
    void fit_peer_span();

    _ENetHost* host_ = nullptr;
    std::uint16_t port_ = 0;
    std::uint32_t next_peer_ = 1;
    std::unordered_map<std::uint32_t, _ENetPeer*> peers_;
    std::unordered_map<std::uint32_t, Backlog> backlogs_;
    std::uint32_t last_service_ = 0;  // ENet's clock, ms
    bool unsent_ = false;             // packets handed to ENet since it last sent
    std::vector<std::uint32_t> failed_;  // peers whose send failed: reported as disconnected
    std::size_t capacity_ = 0;           // peer slots ENet allocated
    std::uint32_t last_fit_ = 0;         // ENet's clock when the span was last fitted, ms
    bool refit_ = true;                  // a slot was taken since
};

struct ServeOptions {
    std::string bind = "127.0.0.1";
    std::uint16_t port = engine::wire::kDefaultPort;
    /// Shortest time between two passes over the network, in seconds.
    double pump_interval = 0.001;
    ServerConfig config;
};

/// Serves until `stop` becomes true, then disconnects everyone. `on_ready` gets the
/// bound port once listening. Returns 0, or 1 when the address cannot be bound.
int serve(const ServeOptions& options, const std::atomic<bool>& stop,
          const std::function<void(std::uint16_t)>& on_ready = {});

}  // namespace rooms
