// Room server under load: 100 rooms of 16 clients, each streaming one seat-sized
// record at 10 Hz, against a real ravenmarch-rooms process on 127.0.0.1 for 10 s.
// Reports delivered stream records per second, the server's CPU share and the
// stream round trip.
//
// The clients are lean: no engines, just ENet peers speaking the wire protocol the
// engine's NetClient speaks (greeting, create or join, one owned object, one
// Streams message per send). Every received packet is decoded as a client would.
// The clients are spread over a few threads, each with whole rooms, so that the
// client side is not what limits the figures. Each room plays from its own
// address (127.0.1.N; all of 127.0.0.0/8 is local), as a household would.
//
// RoomServerUnderAbuse runs the same honest load while attackers from other
// local addresses try one abuse each (join/leave and create floods, password
// guessing, slow readers, byte-heavy calls and streams, connection floods), and
// adds the server's resident memory and how long it took to stop on SIGTERM.
// Each attack begins with the warm-up second before the window, reported apart.
//
// RoomServerOnlineMatch is the battle's own traffic at the same scale: every client
// streams its seat (team, money, kills, deaths, dead, admin), every room's master
// also streams the room's round state (mode, phases, spawn area, team, clock,
// landscape, trees, weather and two teams' score and spawn area) from a second
// object, and every client sends one chat line to the room every 10 s. One more room
// is made of 16 headless game clients: engines with the battle controller, the real
// room layer and its seats, stepping at 60 frames a second and chatting through the
// room layer; the benchmark reports how many seats and chat lines each of them saw.
//
// Round trip: every record starts with the time it was handed to ENet (µs, steady
// clock of this process); a receiver subtracts it from the time it decoded the
// server's forward. Sender and receiver both live here, so that is the trip from
// this process to the server and back: client -> server -> another client.
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "battle/scene/sc_game.h"
#include "engine/engine.h"
#include "engine/net.h"
#include "engine/net_protocol.h"
#include "menu/sc_net_work.h"
#include "menu/sc_player_info.h"
#include "support/room_server_process.h"
#include "support/world.h"

namespace {

namespace wire = engine::wire;
using Clock = std::chrono::steady_clock;

constexpr int kRooms = 100;
constexpr int kRoomSize = 16;
constexpr int kThreads = 4;  // client hosts; each holds kRooms / kThreads whole rooms
constexpr int kSendRate = 10;
constexpr double kIdle = 1.0;         // rooms full, nobody streaming: the server's baseline
constexpr double kWarmUp = 1.0;       // streaming before the window opens
constexpr double kWindow = 10.0;      // the measured streaming time
constexpr double kSetupLimit = 60.0;  // connect, create, join, instantiate
constexpr int kConnectsInFlight = 32;  // per thread
constexpr int kSocketBuffer = 1024 * 1024;  // per room's socket
constexpr const char* kGameVersion = "1.0";
constexpr double kChatInterval = 10.0;  // one chat line per client in the online match

static_assert(kRooms % kThreads == 0);

const Clock::time_point g_origin = Clock::now();

double seconds_now() {
    return std::chrono::duration<double>(Clock::now() - g_origin).count();
}

std::int32_t micros_now() {
    return static_cast<std::int32_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - g_origin).count());
}

using room_testing::ServerProcess;

// ---- the lean clients ---------------------------------------------------------------------------

/// What every driver sees: when streaming starts and the window, and whether to give up.
struct Shared {
    std::atomic<bool> abort{false};
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    double start = 0;  // written before go, read after
    double window_begin = 0;
    double window_end = 0;
    std::mutex error_mutex;
    std::string error;

    void fail(std::string why) {
        std::lock_guard lock(error_mutex);
        if (error.empty()) {
            error = std::move(why);
        }
        abort = true;
    }
};

/// A client ENet host on a local address, for `peers` connections.
ENetHost* open_host(const char* ip, int peers) {
    ENetAddress local{};
    enet_address_set_host_ip(&local, ip);
    local.port = 0;
    ENetHost* h = enet_host_create(&local, static_cast<std::size_t>(peers), 2, 0, 0);
    if (h) {
        h->maximumPacketSize = wire::kMaxServerMessageBytes;
        enet_socket_set_option(h->socket, ENET_SOCKOPT_RCVBUF, kSocketBuffer);
        enet_socket_set_option(h->socket, ENET_SOCKOPT_SNDBUF, kSocketBuffer);
    }
    return h;
}

void send_to(ENetPeer* peer, const wire::ClientMessage& m, bool reliable) {
    auto bytes = wire::encode(m);
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (p && enet_peer_send(peer, reliable ? 0 : 1, p) != 0) {
        enet_packet_destroy(p);
    }
}

struct Totals {
    std::uint64_t sent = 0;       // records sent in the window
    std::uint64_t delivered = 0;  // records decoded by a receiver in the window
    std::uint64_t undecodable = 0;
    std::uint64_t chat_sent = 0;       // chat lines sent in the window
    std::uint64_t chat_delivered = 0;  // chat lines received in the window
    std::vector<std::uint32_t> rtt_us;
    std::vector<std::uint32_t> warm_up_rtt_us;  // before the window: when an abuse begins
    std::vector<std::pair<std::uint32_t, std::uint32_t>> trace;  // ms from the start, round trip in µs
};

/// RAVEN_ROOMS_TRACE=PREFIX writes the round trips of every tenth of a second from the
/// start of streaming, warm-up included, to PREFIX-ABUSE.txt: when the slow ones came.
const char* const g_trace = std::getenv("RAVEN_ROOMS_TRACE");

class Driver {
public:
    Driver(int first_room, std::uint16_t port, Shared& shared, bool match = false)
        : first_room_(first_room), shared_(shared), match_(match) {
        server_.port = port;
        enet_address_set_host_ip(&server_, "127.0.0.1");
    }
    ~Driver() {
        for (ENetHost* h : hosts_) {
            enet_host_destroy(h);
        }
    }

    void run() {
        if (!open()) {
            return;
        }
        bool told_ready = false;
        while (!shared_.abort && connect_more()) {
            double now = seconds_now();
            if (!told_ready && ready_clients_ == static_cast<int>(clients_.size())) {
                told_ready = true;
                shared_.ready.fetch_add(1);
            }
            if (shared_.go) {
                if (now >= shared_.window_end) {
                    break;
                }
                send_due(now);
            }
            // Wakes at the first packet; sends are at most a millisecond late, and
            // each carries the time it really left.
            service(1);
        }
        // Leave politely so the server does not wait out timeouts while it stops.
        for (auto& c : clients_) {
            if (c.peer) {
                enet_peer_disconnect_now(c.peer, 0);
            }
        }
        for (ENetHost* h : hosts_) {
            enet_host_flush(h);
        }
    }

    const Totals& totals() const { return totals_; }

private:
    enum class Phase { Connecting, Greeting, Lobby, Joining, InRoom };
    struct Client {
        ENetPeer* peer = nullptr;
        int room = 0;
        bool creator = false;
        Phase phase = Phase::Connecting;
        int actor = 0;
        int view_id = 0;
        int others_seen = 0;  // objects of the other members this client knows
        bool ready = false;
        double next_send = 0;
        double next_chat = 0;
        int sequence = 0;
    };

    bool open() {
        for (int r = 0; r < kRooms / kThreads; ++r) {
            ENetHost* h = open_host(("127.0.1." + std::to_string(first_room_ + r + 1)).c_str(), kRoomSize);
            if (!h) {
                shared_.fail("cannot create a client host");
                return false;
            }
            hosts_.push_back(h);
            pollfds_.push_back({h->socket, POLLIN, 0});
            unsent_.push_back(true);
            last_service_.push_back(0);
        }
        const int count = kRooms / kThreads * kRoomSize;
        clients_.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            Client& c = clients_[static_cast<std::size_t>(i)];
            c.room = first_room_ + i / kRoomSize;
            c.creator = i % kRoomSize == 0;
        }
        return true;
    }

    // Players arrive a few at a time, room by room, creators first: 1,600 at once
    // would only measure a connection storm.
    bool connect_more() {
        while (in_flight_ < kConnectsInFlight && next_connect_ < clients_.size()) {
            Client& c = clients_[next_connect_++];
            c.peer = enet_host_connect(hosts_[static_cast<std::size_t>(c.room - first_room_)], &server_, 2, 0);
            unsent_[static_cast<std::size_t>(c.room - first_room_)] = true;
            if (!c.peer) {
                shared_.fail("cannot start a connection");
                return false;
            }
            c.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(next_connect_));
            ++in_flight_;
        }
        return true;
    }

    Client* client_of(const ENetPeer* peer) {
        auto i = reinterpret_cast<std::uintptr_t>(peer->data);
        return i == 0 ? nullptr : &clients_[i - 1];
    }
    Client& creator_of(const Client& c) {
        return clients_[static_cast<std::size_t>((c.room - first_room_) * kRoomSize)];
    }
    std::string room_name(int room) const { return "bench-" + std::to_string(room); }

    void send(Client& c, const wire::ClientMessage& m, bool reliable) {
        send_to(c.peer, m, reliable);
        unsent_[static_cast<std::size_t>(c.room - first_room_)] = true;
    }

    void send_due(double now) {
        if (!streaming_) {
            // Players are not in step: spread the sends over one interval.
            const double interval = 1.0 / kSendRate;
            for (std::size_t i = 0; i < clients_.size(); ++i) {
                const double share = static_cast<double>(i) / static_cast<double>(clients_.size());
                clients_[i].next_send = shared_.start + interval * share;
                clients_[i].next_chat = shared_.start + kChatInterval * share;
            }
            streaming_ = true;
        }
        const double interval = 1.0 / kSendRate;
        const bool in_window = now >= shared_.window_begin;
        for (auto& c : clients_) {
            if (now >= c.next_send) {
                c.next_send = std::max(c.next_send + interval, now);
                const int records = match_ ? match_stream(c) : (stream(c), 1);
                if (in_window) {
                    totals_.sent += static_cast<std::uint64_t>(records);
                }
            }
            if (match_ && now >= c.next_chat) {
                c.next_chat += kChatInterval;
                wire::Call chat;
                chat.view_id = c.view_id;
                chat.target = wire::Target::Others;
                chat.method = "InfoAddNet";
                chat.args = {0, std::string("<color=Green>b: </color>well met, all of you")};
                send(c, chat, true);
                if (in_window) {
                    ++totals_.chat_sent;
                }
            }
        }
    }

    // The seat record after its stamp; the master adds the room's round state from its
    // second object. The number of records sent.
    int match_stream(Client& c) {
        wire::Streams m;
        engine::StateStream seat;
        seat.send_next(static_cast<int>(micros_now()));
        seat.send_next(c.actor % 2);                       // team
        seat.send_next(800 + 100 * (c.sequence % 10));     // money
        seat.send_next(c.sequence / 50);                   // kills
        seat.send_next(c.sequence / 70);                   // deaths
        seat.send_next(c.sequence % 40 < 3);               // dead
        seat.send_next(c.creator);                         // admin: the master's own player
        m.entries.push_back({c.view_id, seat.bytes()});
        if (c.creator) {
            engine::StateStream room;
            room.send_next(static_cast<int>(micros_now()));
            room.send_next(2);                                      // mode
            room.send_next(2);                                      // round phase: play
            room.send_next(0);                                      // what follows
            room.send_next(0);                                      // spawn area
            room.send_next(c.sequence % 2);                         // current team
            room.send_next(300.0f - static_cast<float>(c.sequence) * 0.1f);  // round clock
            room.send_next(1);                                      // landscape
            room.send_next(0);                                      // terrain material
            room.send_next(true);                                   // trees
            room.send_next(0);                                      // weather
            for (int team = 0; team < 2; ++team) {
                room.send_next(100 - c.sequence / 30);  // score
                room.send_next(team);                   // spawn area
            }
            m.entries.push_back({c.view_id + 1, room.bytes()});
        }
        ++c.sequence;
        send(c, m, false);
        return static_cast<int>(m.entries.size());
    }

    // A seat-sized record: stamp, sequence, pose, motion and a few gameplay values.
    void stream(Client& c) {
        const float t = static_cast<float>(c.sequence) * 0.1f;
        engine::StateStream s;
        s.send_next(static_cast<int>(micros_now()));
        s.send_next(c.sequence++);
        s.send_next(engine::Vec3(static_cast<float>(c.actor), 0.0f, t));
        s.send_next(engine::euler(0.0f, t * 10.0f, 0.0f));
        s.send_next(engine::Vec3(0.0f, 0.0f, 1.0f));
        s.send_next(c.sequence % 7);          // animation
        s.send_next(1.0f);                    // animation speed
        s.send_next(100 - c.sequence % 100);  // health
        s.send_next(c.actor % 2);             // team
        s.send_next(c.sequence % 50 == 0);
        s.send_next(false);
        wire::Streams m;
        m.entries.push_back({c.view_id, s.bytes()});
        send(c, m, false);
    }

    // Services the hosts with datagrams waiting or sends queued, and each of them every
    // few milliseconds for ENet's resends and pings: a pass over a host with nothing
    // to do costs a system call or two, and there are 25 hosts to a thread.
    void service(int timeout_ms) {
        bool sending = std::find(unsent_.begin(), unsent_.end(), true) != unsent_.end();
        int ready = ::poll(pollfds_.data(), pollfds_.size(), sending ? 0 : timeout_ms);
        const double now = seconds_now();
        for (std::size_t i = 0; i < hosts_.size(); ++i) {
            bool readable = ready > 0 && (pollfds_[i].revents & POLLIN) != 0;
            if (readable || unsent_[i] || now - last_service_[i] >= 0.005) {
                unsent_[i] = false;
                last_service_[i] = now;
                if (service(hosts_[i])) {
                    enet_host_flush(hosts_[i]);  // replies queued while handling its events
                }
            }
        }
    }

    bool service(ENetHost* host) {
        ENetEvent ev;
        int r = enet_host_service(host, &ev, 0);
        bool any = r > 0;
        while (r > 0 && !shared_.abort) {
            Client* c = client_of(ev.peer);
            switch (ev.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    if (c) {
                        c->phase = Phase::Greeting;
                        send(*c,
                             wire::Hello{
                                 wire::kProtocolVersion, kGameVersion,
                                 "b" + std::to_string(c->room) + "-" + std::to_string(c - &clients_[0])},
                             true);
                    }
                    break;
                case ENET_EVENT_TYPE_RECEIVE:
                    if (c) {
                        receive(*c, std::span<const std::uint8_t>(ev.packet->data, ev.packet->dataLength));
                    }
                    enet_packet_destroy(ev.packet);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT:
                    if (c) {
                        c->peer = nullptr;
                    }
                    shared_.fail("a client lost its connection");
                    break;
                case ENET_EVENT_TYPE_NONE:
                    break;
            }
            r = enet_host_service(host, &ev, 0);
        }
        return any;
    }

    void receive(Client& c, std::span<const std::uint8_t> bytes) {
        auto m = wire::decode_server(bytes);
        if (!m) {
            ++totals_.undecodable;
            return;
        }
        if (auto* s = std::get_if<wire::StreamsDelivered>(&*m)) {
            on_streams(*s);
        } else if (std::holds_alternative<wire::CallDelivered>(*m)) {
            const double now = seconds_now();
            if (shared_.go && now >= shared_.window_begin && now < shared_.window_end) {
                ++totals_.chat_delivered;
            }
        } else if (std::holds_alternative<wire::Welcome>(*m)) {
            on_welcome(c);
        } else if (auto* j = std::get_if<wire::Joined>(&*m)) {
            on_joined(c, *j);
        } else if (auto* i = std::get_if<wire::Instantiated>(&*m)) {
            if (i->object.owner != c.actor) {
                see_object(c);
            }
        } else if (auto* r = std::get_if<wire::Refused>(&*m)) {
            shared_.fail("connection refused: " + std::string(wire::refusal_text(r->reason)) + " " +
                         r->detail);
        } else if (auto* jr = std::get_if<wire::JoinRefused>(&*m)) {
            shared_.fail("join refused: " + std::string(wire::refusal_text(jr->reason)));
        }
    }

    void on_welcome(Client& c) {
        c.phase = Phase::Lobby;
        if (c.creator) {
            wire::CreateRoom m;
            m.name = room_name(c.room);
            m.max_players = kRoomSize;
            m.send_rate = kSendRate;
            send(c, m, true);
            c.phase = Phase::Joining;
        } else if (creator_of(c).phase == Phase::InRoom) {
            join(c);
        }
    }

    void join(Client& c) {
        wire::JoinRoom m;
        m.name = room_name(c.room);
        send(c, m, true);
        c.phase = Phase::Joining;
    }

    void on_joined(Client& c, const wire::Joined& j) {
        c.phase = Phase::InRoom;
        --in_flight_;
        c.actor = j.actor;
        c.view_id = j.actor * wire::kViewIdBlock + 1;
        wire::Instantiate m;
        m.view_id = c.view_id;
        m.template_path = "Seat";
        send(c, m, true);
        if (match_ && c.creator) {
            // The room layer's stream comes from the master alone.
            wire::Instantiate layer;
            layer.view_id = c.view_id + 1;
            layer.template_path = "RoomLayer";
            send(c, layer, true);
        }
        for (const auto& o : j.objects) {
            if (o.owner != c.actor) {
                see_object(c);
            }
        }
        if (c.creator) {
            // The room exists now: let in those who waited for it.
            std::size_t first = static_cast<std::size_t>((c.room - first_room_) * kRoomSize);
            for (std::size_t i = first + 1; i < first + kRoomSize; ++i) {
                if (clients_[i].phase == Phase::Lobby) {
                    join(clients_[i]);
                }
            }
        }
        mark_ready(c);
    }

    void see_object(Client& c) {
        ++c.others_seen;
        mark_ready(c);
    }

    // Ready once every other member's object is known: then the server has taken
    // each one's Instantiate, and their streams will be forwarded.
    void mark_ready(Client& c) {
        if (!c.ready && c.phase == Phase::InRoom && c.others_seen >= kRoomSize - 1) {
            c.ready = true;
            ++ready_clients_;
        }
    }

    void on_streams(const wire::StreamsDelivered& m) {
        const double now = seconds_now();
        const std::int32_t now_us = micros_now();
        const bool in_window = shared_.go && now >= shared_.window_begin && now < shared_.window_end;
        for (const auto& e : m.entries) {
            engine::StateStream s(e.data, m.sender);
            std::int32_t stamp = s.receive_next<int>();
            if (s.failed()) {
                ++totals_.undecodable;
                continue;
            }
            if (g_trace && shared_.go && now >= shared_.start && now < shared_.window_end) {
                totals_.trace.emplace_back(static_cast<std::uint32_t>((now - shared_.start) * 1000.0),
                                           static_cast<std::uint32_t>(std::max(0, now_us - stamp)));
            }
            if (in_window) {
                ++totals_.delivered;
                totals_.rtt_us.push_back(static_cast<std::uint32_t>(std::max(0, now_us - stamp)));
            } else if (shared_.go && now >= shared_.start && now < shared_.window_begin) {
                totals_.warm_up_rtt_us.push_back(static_cast<std::uint32_t>(std::max(0, now_us - stamp)));
            }
        }
    }

    int first_room_;
    Shared& shared_;
    bool match_ = false;
    ENetAddress server_{};
    std::vector<ENetHost*> hosts_;  // one per room, each on its own address
    std::vector<pollfd> pollfds_;
    std::vector<bool> unsent_;           // per host: sends queued since it was serviced
    std::vector<double> last_service_;  // per host
    std::vector<Client> clients_;
    int ready_clients_ = 0;
    std::size_t next_connect_ = 0;
    int in_flight_ = 0;  // connected or connecting, not yet in a room
    bool streaming_ = false;
    Totals totals_;
};

// ---- the room of game clients ------------------------------------------------------------------

/// 16 headless engines in one room: each a battle controller with its network view,
/// the room layer with its own, and the seat the layer makes for its player.
class GameRoom {
public:
    GameRoom(std::uint16_t port, Shared& shared) : port_(port), shared_(shared) {}

    void run() {
        for (int i = 0; i < kRoomSize && !shared_.abort; ++i) {
            if (!add(i)) {
                shared_.fail("a game client did not reach its room");
                return;
            }
        }
        double deadline = seconds_now() + kSetupLimit;
        while (!shared_.abort && !seated()) {
            if (seconds_now() > deadline) {
                shared_.fail("the game clients did not see each other's seats");
                return;
            }
            step();
        }
        shared_.ready.fetch_add(1);
        double next_chat = 0;
        while (!shared_.abort && !(shared_.go && seconds_now() >= shared_.window_end)) {
            const double now = seconds_now();
            if (shared_.go && now >= shared_.start && now >= next_chat) {
                next_chat = now + kChatInterval / kRoomSize;  // one line per client every 10 s
                clients_[chat_turn_++ % clients_.size()].game->AddChatMessage("well met");
            }
            step();
            const double wait = 1.0 / 60 - (seconds_now() - now);
            if (wait > 0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            }
        }
        for (Client& c : clients_) {
            seats_seen_ += static_cast<int>(c.game->all_player_info.size());
            chat_lines_ += static_cast<int>(c.game->chat.size());
        }
        for (Client& c : clients_) {
            c.net->leave_room();
        }
    }

    /// Seats each client saw, added over the clients (16 × 16 when all see all).
    int seats_seen() const { return seats_seen_; }
    int chat_lines() const { return chat_lines_; }

private:
    struct Client {
        std::unique_ptr<engine::Engine> e;
        engine::NetClient* net = nullptr;
        sc_game* game = nullptr;
    };

    bool add(int i) {
        Client c;
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir("bench-game-room");
        o.seed = static_cast<std::uint64_t>(i + 1);
        c.e = std::make_unique<engine::Engine>(o);
        c.e->register_template("templates/player_info", [](engine::GameObject& g) {
            g.add_component<engine::NetView>();
            g.add_component<sc_player_info>();
        });
        c.net = &c.e->service<engine::NetClient>();
        c.net->set_server("127.0.0.1", port_);
        c.net->set_nickname("g" + std::to_string(i));
        c.net->connect(kGameVersion);
        if (!until([&] { return c.net->connected(); }, c)) {
            return false;
        }
        if (i == 0) {
            engine::RoomOptions options;
            options.max_players = kRoomSize;
            options.send_rate = kSendRate;
            c.net->create_room("bench-game", options, {});
        } else {
            c.net->join_room("bench-game");
        }
        if (!until([&] { return c.net->in_room(); }, c)) {
            return false;
        }
        engine::Engine& e = *c.e;
        engine::GameObject& layer = e.create_object("Network");
        layer.set_active(false);
        layer.add_component<engine::NetView>().view_id = 50;
        sc_net_work& network = layer.add_component<sc_net_work>();
        network.prefab_player_info = "templates/player_info";
        engine::GameObject& holder = e.create_object("Game");
        holder.set_active(false);
        engine::NetView& view = holder.add_component<engine::NetView>();
        view.view_id = 1;
        c.game = &holder.add_component<sc_game>();
        c.game->net_view = engine::handle_of(&view);
        c.game->game_mod = EnumGameMod::BattleOfNations;
        c.game->team_info.resize(2);
        c.game->team_controll.resize(2);
        c.game->script_network = engine::handle_of(&network);
        network.script_game = engine::handle_of(c.game);
        layer.set_active(true);
        holder.set_active(true);
        clients_.push_back(std::move(c));
        return true;
    }

    template <class Done>
    bool until(Done done, Client& c) {
        const double deadline = seconds_now() + 10;
        while (!done() && seconds_now() < deadline && !shared_.abort) {
            c.e->step_frames(1, 1.0f / 60);
            for (Client& other : clients_) {
                other.e->step_frames(1, 1.0f / 60);
            }
            c.net->wait_for_traffic(1);
        }
        return done();
    }

    bool seated() const {
        for (const Client& c : clients_) {
            if (c.game->all_player_info.size() != clients_.size()) {
                return false;
            }
        }
        return true;
    }

    void step() {
        for (Client& c : clients_) {
            c.e->step_frames(1, 1.0f / 60);
        }
    }

    std::uint16_t port_;
    Shared& shared_;
    std::vector<Client> clients_;
    std::size_t chat_turn_ = 0;
    int seats_seen_ = 0;
    int chat_lines_ = 0;
};

// ---- the attackers ----------------------------------------------------------------------------

/// The abuses, numbered as the benchmark's argument.
enum Abuse : int {
    kNoAbuse = 0,
    kJoinFlood = 1,     // join/leave cycling and create/leave cycling, as fast as sent
    kPasswords = 2,     // wrong passwords for a locked room, as fast as sent
    kSlowReaders = 4,   // 8 pairs: one stops reading, the other calls it with 30 KB calls
    kHeavyTraffic = 6,  // 16 clients at the call and stream rates with 30 KB calls, 60 KB batches
    kConnections = 7,   // 50 idle greeted connections from one address, and connections that vanish
};

/// The attackers of one abuse, in one thread, from addresses 127.0.2.N.
class Attacker {
public:
    Attacker(int abuse, std::uint16_t port, Shared& shared) : abuse_(abuse), shared_(shared) {
        bots_.reserve(64);  // bots are found by their place
        server_.port = port;
        enet_address_set_host_ip(&server_, "127.0.0.1");
    }
    ~Attacker() {
        for (auto& b : bots_) {
            if (b.host) {
                enet_host_destroy(b.host);
            }
        }
    }

    /// Sets up (rooms to attack, connections) until ready, then attacks from the start to the window's end.
    void run() {
        setup();
        while (!shared_.abort && !shared_.go) {
            service_all(1);
        }
        const double start = shared_.start;
        while (!shared_.abort && seconds_now() < shared_.window_end) {
            attack(seconds_now() - start);
            // A round, then a millisecond's rest: the attacker shares the benchmark's cores with the
            // server, and a spinning one would measure the scheduler; each round still sends
            // at many times every limit.
            service_all(1);
        }
    }

    bool ready() const { return ready_; }
    std::uint64_t sent() const { return sent_; }
    int respawns() const { return respawns_; }

private:
    struct Bot {
        ENetHost* host = nullptr;
        ENetPeer* peer = nullptr;
        bool welcomed = false, in_room = false, lost = false, reading = true;
        bool respawn = false;  // a flooder connects again when the server cuts it off
        int actor = 0;
        double next = 0;  // next paced send, from the start
        std::string ip;
        double back_at = 0;  // when a flooder that was cut off connects again
        std::vector<std::uint8_t> call, batch;  // its big messages, encoded once
    };

    Bot& bot(const std::string& ip, bool respawn = false) {
        Bot& b = bots_.emplace_back();
        b.ip = ip;
        b.respawn = respawn;
        connect(b);
        return b;
    }
    void connect(Bot& b) {
        b.host = open_host(b.ip.c_str(), 1);
        if (b.host) {
            b.peer = enet_host_connect(b.host, &server_, 2, 0);
        }
    }

    void send(Bot& b, const wire::ClientMessage& m, bool reliable = true) {
        if (b.peer && b.welcomed && !b.lost) {
            send_to(b.peer, m, reliable);
            ++sent_;
        }
    }

    // An attacker builds its big messages once and spends its time sending them, as
    // fast as its connection takes them: a queue growing inside its own ENet would only
    // cost this process (and the cores it shares with the server) ever longer walks.
    void send_encoded(Bot& b, const std::vector<std::uint8_t>& bytes, bool reliable) {
        if (b.peer && b.welcomed && !b.lost && enet_list_size(&b.peer->outgoingCommands) < 256) {
            ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
            if (p && enet_peer_send(b.peer, reliable ? 0 : 1, p) != 0) {
                enet_packet_destroy(p);
            }
            ++sent_;
        }
    }

    void service(Bot& b) {
        if (b.lost && b.respawn && shared_.go && seconds_now() >= b.back_at) {
            // A persistent attacker: back a tenth of a second after being cut off.
            enet_host_destroy(b.host);
            b = Bot{nullptr, nullptr, false, false, false, true, true, 0, 0, b.ip};
            connect(b);
            ++respawns_;
        }
        if (!b.host || !b.reading) {
            return;
        }
        ENetEvent ev;
        int r = enet_host_service(b.host, &ev, 0);
        while (r > 0) {
            if (ev.type == ENET_EVENT_TYPE_CONNECT) {
                send_to(b.peer, wire::Hello{wire::kProtocolVersion, kGameVersion, "attacker"}, true);
            } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
                b.lost = true;
                b.peer = nullptr;
                b.back_at = seconds_now() + 0.1;
            } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                // Only the first bytes matter here: skip decoding the honest rooms' traffic.
                std::uint8_t type = ev.packet->dataLength ? ev.packet->data[0] : 0;
                if (type == wire::kServerTypeBase + 0) {
                    b.welcomed = true;
                } else if (type == wire::kServerTypeBase + 3) {
                    if (auto m = wire::decode_server(std::span<const std::uint8_t>(ev.packet->data,
                                                                                   ev.packet->dataLength))) {
                        b.in_room = true;
                        b.actor = std::get<wire::Joined>(*m).actor;
                    }
                }
                enet_packet_destroy(ev.packet);
            }
            r = enet_host_service(b.host, &ev, 0);
        }
        enet_host_flush(b.host);
    }

    void service_all(int sleep_ms) {
        for (auto& b : bots_) {
            service(b);
        }
        if (sleep_ms > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(sleep_ms));
        }
    }

    /// Services until every bot passes `done`, for a few seconds at most.
    void settle(const std::function<bool(const Bot&)>& done) {
        double end = seconds_now() + 5;
        while (!shared_.abort && seconds_now() < end &&
               !std::all_of(bots_.begin(), bots_.end(), [&](const Bot& b) { return b.lost || done(b); })) {
            service_all(1);
        }
    }

    void create(Bot& b, const std::string& room, const char* password = nullptr) {
        wire::CreateRoom m;
        m.name = room;
        m.max_players = kRoomSize;
        if (password) {
            m.password_key = "p";
            m.properties.set("p", std::string(password));
        }
        send(b, m);
    }

    void setup() {
        auto welcomed = [](const Bot& b) { return b.welcomed; };
        auto in_room = [](const Bot& b) { return b.in_room; };
        switch (abuse_) {
            case kJoinFlood:
                bot("127.0.2.1");  // owner of the room cycled through
                bot("127.0.2.2", true);  // join/leave
                bot("127.0.2.3", true);  // create/leave
                settle(welcomed);
                create(bots_[0], "abuse-room");
                settle([this](const Bot& b) { return b.in_room || &b != &bots_[0]; });
                break;
            case kPasswords:
                bot("127.0.2.4");
                bot("127.0.2.5", true);
                settle(welcomed);
                create(bots_[0], "locked", "secret");
                break;
            case kSlowReaders:
                for (int i = 0; i < 8; ++i) {
                    bot("127.0.2." + std::to_string(10 + i));  // readers: even bots
                    bot("127.0.2." + std::to_string(20 + i));  // senders: odd bots
                }
                settle(welcomed);
                for (int i = 0; i < 8; ++i) {
                    create(bots_[static_cast<std::size_t>(2 * i)], "slow-" + std::to_string(i));
                }
                settle([this](const Bot& b) { return b.in_room || (&b - &bots_[0]) % 2 == 1; });
                for (int i = 0; i < 8; ++i) {
                    send(bots_[static_cast<std::size_t>(2 * i + 1)], wire::JoinRoom{"slow-" + std::to_string(i), {}, {}});
                }
                settle(in_room);
                break;
            case kHeavyTraffic:
                for (int i = 0; i < 16; ++i) {
                    bot("127.0.2.40", true);
                }
                settle(welcomed);
                create(bots_[0], "heavy");
                settle([this](const Bot& b) { return b.in_room || &b != &bots_[0]; });
                for (std::size_t i = 1; i < bots_.size(); ++i) {
                    send(bots_[i], wire::JoinRoom{"heavy", {}, {}});
                }
                settle(in_room);
                for (auto& b : bots_) {
                    send(b, wire::Instantiate{b.actor * wire::kViewIdBlock + 1, "Seat", {}, engine::kIdentity, false});
                }
                break;
            case kConnections:
                for (int i = 0; i < 50; ++i) {
                    bot("127.0.2.50");  // idle, greeted: the server takes 32 of them
                }
                settle([](const Bot& b) { return b.welcomed; });
                break;
            default:
                break;
        }
        ready_ = true;
    }

    void attack(double t) {
        switch (abuse_) {
            case kJoinFlood:
                for (int i = 0; i < 100; ++i) {
                    send(bots_[1], wire::JoinRoom{"abuse-room", {}, {}});
                    send(bots_[1], wire::LeaveRoom{});
                    wire::CreateRoom m;
                    m.name = "spam-" + std::to_string(sent_);
                    m.max_players = 4;
                    send(bots_[2], m);
                    send(bots_[2], wire::LeaveRoom{});
                }
                break;
            case kPasswords:
                for (int i = 0; i < 100; ++i) {
                    send(bots_[1], wire::JoinRoom{"locked", "guess-" + std::to_string(sent_), {}});
                }
                break;
            case kSlowReaders:
                for (int i = 0; i < 8; ++i) {
                    Bot& reader = bots_[static_cast<std::size_t>(2 * i)];
                    reader.reading = false;  // from now on it takes nothing off its connection
                    Bot& sender = bots_[static_cast<std::size_t>(2 * i + 1)];
                    if (t >= sender.next) {
                        sender.next = t + 0.01;  // the call rate
                        if (sender.call.empty()) {
                            sender.call = wire::encode(
                                wire::ClientMessage(wire::Call{1, wire::Target::Player, reader.actor, "Ping", big_args()}));
                        }
                        send_encoded(sender, sender.call, true);
                    }
                }
                break;
            case kHeavyTraffic:
                for (auto& b : bots_) {
                    if (t >= b.next) {
                        b.next = t + 0.01;  // calls at 100/s, batches at 70/s
                        if (b.call.empty()) {
                            b.call = wire::encode(wire::ClientMessage(wire::Call{1, wire::Target::Others, 0, "Ping", big_args()}));
                            b.batch = wire::encode(wire::ClientMessage(big_batch(b.actor * wire::kViewIdBlock + 1)));
                        }
                        send_encoded(b, b.call, true);
                        if (static_cast<int>(t * 100) % 10 < 7) {
                            send_encoded(b, b.batch, false);
                        }
                    }
                }
                break;
            case kConnections:
                // 25 connections every 100 ms that complete the handshake and vanish.
                if (t >= next_churn_) {
                    next_churn_ = t + 0.1;
                    ENetHost* h = open_host("127.0.2.51", 25);
                    if (h) {
                        for (int i = 0; i < 25; ++i) {
                            enet_host_connect(h, &server_, 2, 0);
                        }
                        double end = seconds_now() + 0.03;
                        ENetEvent ev;
                        while (seconds_now() < end) {
                            if (enet_host_service(h, &ev, 1) > 0 && ev.type == ENET_EVENT_TYPE_RECEIVE) {
                                enet_packet_destroy(ev.packet);
                            }
                        }
                        sent_ += 25;
                        enet_host_destroy(h);  // gone without a word
                    }
                }
                break;
            default:
                break;
        }
    }

    static const std::vector<engine::Value>& big_args() {
        static const std::vector<engine::Value> args(30, engine::Value(std::string(1000, 'a')));
        return args;
    }
    static wire::Streams big_batch(int view_id) {
        engine::StateStream s;
        while (s.bytes().size() < 4000) {
            s.send_next(std::string_view("................................................................"));
        }
        wire::Streams m;
        for (int i = 0; i < 15; ++i) {
            m.entries.push_back({view_id, s.bytes()});
        }
        return m;
    }

    int abuse_;
    Shared& shared_;
    ENetAddress server_{};
    std::vector<Bot> bots_;
    bool ready_ = false;
    double next_churn_ = 0;
    std::uint64_t sent_ = 0;
    int respawns_ = 0;
};

double cpu_seconds_self() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    auto sec = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return sec(u.ru_utime) + sec(u.ru_stime);
}

double percentile_ms(std::vector<std::uint32_t>& v, double q) {
    if (v.empty()) {
        return 0;
    }
    auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return static_cast<double>(v[k]) / 1000.0;
}

// Each line: seconds from the start (the window opens at the warm-up's end), records,
// p50, p99 and the slowest round trip in ms.
void write_trace(const std::string& path, const Totals& all, double start) {
    std::vector<std::vector<std::uint32_t>> slots(static_cast<std::size_t>((kWarmUp + kWindow) * 10) + 1);
    for (auto [at_ms, rtt_us] : all.trace) {
        slots[std::min<std::size_t>(at_ms / 100, slots.size() - 1)].push_back(rtt_us);
    }
    std::ofstream out(path);
    // The start on the steady clock, to line the trace up with other records of the run.
    out << "# start " << std::chrono::duration<double>(g_origin.time_since_epoch()).count() + start << "\n";
    for (std::size_t i = 0; i < slots.size(); ++i) {
        auto& v = slots[i];
        double slowest = v.empty() ? 0 : static_cast<double>(*std::max_element(v.begin(), v.end())) / 1000.0;
        out << static_cast<double>(i) / 10.0 << " " << v.size() << " " << percentile_ms(v, 0.5) << " "
            << percentile_ms(v, 0.99) << " " << slowest << "\n";
    }
}

void sleep_until_time(double t, const Shared& shared) {
    while (!shared.abort && seconds_now() < t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void run_load(benchmark::State& state, int abuse, bool match = false) {
#ifndef RAVEN_ROOMS_EXE
    state.SkipWithError("built without the ravenmarch-rooms executable");
    for (auto _ : state) {
    }
#else
    if (!engine::enet_ready()) {
        state.SkipWithError("ENet does not initialise");
        return;
    }
    for (auto _ : state) {
        ServerProcess server;
        std::string error;
        // RAVEN_ROOMS_SERVER=PATH runs another build of the server, to compare two under one load.
        const char* exe = std::getenv("RAVEN_ROOMS_SERVER");
        if (!server.start(exe && *exe ? exe : RAVEN_ROOMS_EXE, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        Shared shared;
        std::vector<std::unique_ptr<Driver> > drivers;
        for (int t = 0; t < kThreads; ++t) {
            drivers.push_back(std::make_unique<Driver>(t * (kRooms / kThreads), server.port(), shared, match));
        }
        Attacker attacker(abuse, server.port(), shared);
        GameRoom game_room(server.port(), shared);
        // Whatever way this iteration ends, the drivers stop before they are destroyed.
        struct Threads {
            Shared& shared;
            std::vector<std::thread> list;
            void join() {
                for (auto& t : list) {
                    if (t.joinable()) {
                        t.join();
                    }
                }
            }
            ~Threads() {
                shared.abort = true;
                join();
            }
        } threads{shared, {}};
        for (auto& d : drivers) {
            threads.list.emplace_back([&d] {
                ::prctl(PR_SET_NAME, "rooms-clients");  // for top and perf
                d->run();
            });
        }
        if (match) {
            threads.list.emplace_back([&game_room] {
                ::prctl(PR_SET_NAME, "rooms-game");
                game_room.run();
            });
        }
        if (abuse != kNoAbuse) {
            threads.list.emplace_back([&attacker] {
                ::prctl(PR_SET_NAME, "rooms-attacker");
                attacker.run();
            });
        }

        double setup_begin = seconds_now();
        while (!shared.abort && shared.ready.load() < kThreads + (match ? 1 : 0)) {
            if (seconds_now() - setup_begin > kSetupLimit) {
                shared.fail("rooms were not filled within the setup limit");
            } else if (!server.running()) {
                shared.fail("the server ended during setup");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        double setup_seconds = seconds_now() - setup_begin;

        double idle_cpu = 0;
        if (!shared.abort) {
            double t0 = seconds_now();
            double c0 = server.cpu_seconds().value_or(0);
            sleep_until_time(t0 + kIdle, shared);
            idle_cpu = (server.cpu_seconds().value_or(0) - c0) / (seconds_now() - t0);
        }
        double cpu0 = 0, cpu1 = 0, self0 = 0, self1 = 0, wall0 = 0, wall1 = 0;
        const double rss_before = server.memory_mib("VmRSS");
        double rss_after = 0, rss_peak = 0;
        while (abuse != kNoAbuse && !shared.abort && !attacker.ready()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!shared.abort) {
            shared.start = seconds_now() + 0.05;
            shared.window_begin = shared.start + kWarmUp;
            shared.window_end = shared.window_begin + kWindow;
            shared.go = true;
            sleep_until_time(shared.window_begin, shared);
            wall0 = seconds_now();
            cpu0 = server.cpu_seconds().value_or(0);
            self0 = cpu_seconds_self();
            sleep_until_time(shared.window_end, shared);
            wall1 = seconds_now();
            cpu1 = server.cpu_seconds().value_or(0);
            self1 = cpu_seconds_self();
            rss_after = server.memory_mib("VmRSS");
            rss_peak = server.memory_mib("VmHWM");
            if (!server.running()) {
                shared.fail("the server ended during the run");
            }
        }
        threads.join();
        const double stop_seconds = server.stop();
        if (shared.abort) {
            state.SkipWithError(shared.error.c_str());
            break;
        }

        Totals all;
        for (auto& d : drivers) {
            const Totals& t = d->totals();
            all.sent += t.sent;
            all.delivered += t.delivered;
            all.undecodable += t.undecodable;
            all.chat_sent += t.chat_sent;
            all.chat_delivered += t.chat_delivered;
            all.rtt_us.insert(all.rtt_us.end(), t.rtt_us.begin(), t.rtt_us.end());
            all.warm_up_rtt_us.insert(all.warm_up_rtt_us.end(), t.warm_up_rtt_us.begin(), t.warm_up_rtt_us.end());
            all.trace.insert(all.trace.end(), t.trace.begin(), t.trace.end());
        }
        if (g_trace) {
            write_trace(std::string(g_trace) + "-" + std::to_string(abuse) + ".txt", all, shared.start);
        }
        const double wall = wall1 - wall0;
        const double expected = static_cast<double>(all.sent) * (kRoomSize - 1);
        state.counters["clients"] = kRooms * kRoomSize;
        state.counters["setup_s"] = setup_seconds;
        state.counters["delivered_per_s"] = static_cast<double>(all.delivered) / wall;
        state.counters["expected_per_s"] = expected / wall;
        state.counters["delivered_share"] = expected > 0 ? static_cast<double>(all.delivered) / expected : 0;
        state.counters["server_cpu"] = (cpu1 - cpu0) / wall;  // of one core
        state.counters["server_cpu_idle"] = idle_cpu;
        state.counters["client_cpu"] = (self1 - self0) / wall;
        state.counters["rtt_p50_ms"] = percentile_ms(all.rtt_us, 0.50);
        state.counters["rtt_p99_ms"] = percentile_ms(all.rtt_us, 0.99);
        // The attacks start with the warm-up: its second shows how each one's first blow lands.
        state.counters["warm_up_rtt_p99_ms"] = percentile_ms(all.warm_up_rtt_us, 0.99);
        state.counters["undecodable"] = static_cast<double>(all.undecodable);
        state.counters["server_rss_mib"] = rss_after;
        state.counters["server_rss_growth_mib"] = rss_after - rss_before;
        state.counters["server_rss_peak_mib"] = rss_peak;
        state.counters["stop_s"] = stop_seconds;
        if (match) {
            state.counters["game_room_seats_seen"] = game_room.seats_seen();
            state.counters["game_room_chat_lines"] = game_room.chat_lines();
            state.counters["chat_per_s"] = static_cast<double>(all.chat_sent) / wall;
            state.counters["chat_delivered_share"] =
                all.chat_sent > 0 ? static_cast<double>(all.chat_delivered) /
                                        (static_cast<double>(all.chat_sent) * (kRoomSize - 1))
                                  : 0;
        }
        if (abuse != kNoAbuse) {
            state.counters["attack_sends"] = static_cast<double>(attacker.sent());
            state.counters["attack_reconnects"] = attacker.respawns();
        }
    }
#endif
}

void RoomServerStreams(benchmark::State& state) {
    run_load(state, kNoAbuse);
}
BENCHMARK(RoomServerStreams)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void RoomServerOnlineMatch(benchmark::State& state) {
    run_load(state, kNoAbuse, true);
}
BENCHMARK(RoomServerOnlineMatch)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Argument: the abuse (1 join/leave and create floods, 2 wrong passwords, 4 slow readers,
// 6 byte-heavy calls and streams, 7 idle and vanishing connections).
void RoomServerUnderAbuse(benchmark::State& state) {
    run_load(state, static_cast<int>(state.range(0)));
}
BENCHMARK(RoomServerUnderAbuse)
    ->ArgName("abuse")
    ->Arg(kJoinFlood)
    ->Arg(kPasswords)
    ->Arg(kSlowReaders)
    ->Arg(kHeavyTraffic)
    ->Arg(kConnections)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
