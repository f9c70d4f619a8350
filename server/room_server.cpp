// Room server logic: every request is decoded strictly, checked against the
// sender's place and rights, and forwarded stamped with the sender's actor number.
#include "room_server.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log.h"

namespace rooms {

namespace wire = engine::wire;
using engine::Delivery;
using engine::NetProperties;
using wire::Refusal;

namespace {

// Measures properties by encoding them into a scratch writer, so the limits compare real encoded
// bytes, key and value together, rather than a count of entries. The writer is thrown away; the
// cost is one full encoding per check.
std::size_t encoded_size(const NetProperties& p) {
    wire::Writer w;
    for (const auto& [k, v] : p) {
        w.text(k);
        w.value(v);
    }
    return w.size();
}

// View ids are dealt out in blocks by actor number. If a block held 1000 ids, actor 2 would own
// 2001 to 2999; 2000 is refused because the remainder 0 belongs to nobody.
bool in_block(int view_id, int actor) {
    return view_id / wire::kViewIdBlock == actor && view_id % wire::kViewIdBlock != 0;
}

// The block of actor 0 belongs to the scene: with blocks of 1000 that would be ids 1 to 999. Zero
// and negative ids are neither scene ids nor valid views.
bool is_scene_id(int view_id) {
    return view_id > 0 && view_id < wire::kViewIdBlock;
}

std::string in_quotes(std::string_view s) {
    return "\"" + engine::printable(s) + "\"";
}

// The room's password: its text, nullptr when none is set (the value is always a text).
const std::string* password_of(const engine::NetProperties& secret, const std::string& key) {
    // An empty key means the room was made without a password, and an empty text counts as none
    // too, so both give nullptr. Setting the password to "" therefore unlocks the room and clears
    // the lock shown in the lobby.
    const engine::Value* pw = key.empty() ? nullptr : secret.find(key);
    const std::string* text = pw ? std::get_if<std::string>(pw) : nullptr;
    return text && !text->empty() ? text : nullptr;
}

bool password_is_text(const engine::NetProperties& p, const std::string& key) {
    // Passes when there is no key or no value under it, and fails only for a value of another
    // type. Callers run this before storing properties, since password_of would read a number as
    // no password at all.
    const engine::Value* pw = key.empty() ? nullptr : p.find(key);
    return !pw || std::holds_alternative<std::string>(*pw);
}

}  // namespace

// Token bucket: tokens grow by rate per second up to burst, and an action goes through only if its
// amount is there. With rate 10, burst 20 and 5 tokens left, half a second later 10 are there, so
// taking 8 leaves 2. A refusal takes nothing, but the refill is kept.
bool RoomServer::Bucket::take(double now, double amount) {
    // A clock that steps back adds nothing instead of draining the bucket.
    tokens = std::min(burst, tokens + std::max(0.0, now - last) * rate);
    last = now;
    // An amount larger than the bucket could never be paid, so it is cut to a full bucket: it goes
    // through once the bucket is full and empties it.
    amount = std::min(amount, burst);
    if (tokens < amount) {
        return false;
    }
    tokens -= amount;
    return true;
}

RoomServer::RoomServer(engine::HostTransport& transport, ServerConfig config)
    : transport_(transport), config_(std::move(config)) {}

// One turn of the server, and the only place that sets now_; each limit and timeout below reads
// that one time. Events come first, so the checks after them see the fresh state, and lobby lists
// changed in this turn can leave with the flush at the end.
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
                // A peer refused in on_connect, or already dropped by the server, has no entry
                // here, so its disconnect event is ignored.
                if (auto it = clients_.find(ev.peer); it != clients_.end()) {
                    if (it->second.greeted) {
                        engine::log("rooms: " + who(it->second) + " disconnected");
                    }
                    drop_client(ev.peer);
                }
                break;
        }
    }
    // Queue checks run at most every 20 ms and sweeps every 100 ms, however often pump is called.
    // The second half of each condition restarts the interval if the clock went back, which would
    // otherwise hold the checks up until it caught up.
    if (now_ - last_queue_check_ >= 0.02 || now_ < last_queue_check_) {
        last_queue_check_ = now_;
        check_queues();
    }
    if (now_ - last_sweep_ >= 0.1 || now_ < last_sweep_) {
        last_sweep_ = now_;
        sweep();
    }
    send_lobbies();
    transport_.flush();
}

void RoomServer::sweep() {
    // Peers are gathered first and dropped afterwards, because drop_client erases from clients_
    // and would break the loop over it. The else-if chain puts a peer in one list at most, so the
    // at() calls below find it.
    std::vector<std::uint32_t> late, silent, idle;
    for (auto& [peer, c] : clients_) {
        if (!c.spoke && now_ - c.connected_at > config_.silent_timeout) {
            silent.push_back(peer);
        } else if (!c.greeted && now_ - c.connected_at > config_.hello_timeout) {
            late.push_back(peer);
        } else if (c.greeted && now_ - c.last_heard > config_.idle_timeout) {
            idle.push_back(peer);
        }
    }
    for (std::uint32_t peer : silent) {
        // Never said a word: nothing to tell it, and ENet need not keep it any longer.
        auto& c = clients_.at(peer);
        log_quietly("silent " + c.address, "rooms: dropped a connection from " + engine::printable(c.address) +
                                               " that sent nothing");
        drop_client(peer, true);
    }
    for (std::uint32_t peer : late) {
        refuse(clients_.at(peer), Refusal::Timeout);
    }
    for (std::uint32_t peer : idle) {
        refuse(clients_.at(peer), Refusal::Timeout, "idle");
    }
    for (auto it = addresses_.begin(); it != addresses_.end();) {
        // A record outlives its connections a while, so reconnecting does not refill its
        // buckets, and a flooder's record outlives its block, so a repeat waits longer.
        const Address& a = it->second;
        bool remembered = a.floods > 0 && now_ < a.blocked_until + config_.flood_forget;
        if (a.connections == 0 && now_ - a.last_seen > 60.0 && !remembered) {
            it = addresses_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, room] : rooms_) {
        // A record of wrong passwords goes once its address has made no wrong try for
        // password_forget seconds; until then the failure count keeps growing from where it was.
        std::erase_if(room.penalties, [this](const auto& kv) {
            return now_ - kv.second.last > config_.password_forget;
        });
    }
    // Only records with no suppressed lines are removed, so a count still waiting to be reported
    // is not lost.
    std::erase_if(quiet_logs_, [this](const auto& kv) {
        return kv.second.count == 0 && now_ - kv.second.last > config_.limit_log_interval;
    });
}

// Writes at most one line per key and interval. The lines in between are only counted, and the
// next one written reports them: after one line and four suppressed ones, the next ends with "(and
// 4 more since the last line)".
void RoomServer::log_quietly(const std::string& key, const std::string& line) {
    LimitLog& l = quiet_logs_[key];
    if (now_ - l.last >= config_.limit_log_interval) {
        engine::log(line + (l.count > 0 ? " (and " + std::to_string(l.count) + " more since the last line)" : ""));
        l.last = now_;
        l.count = 0;
    } else {
        ++l.count;
    }
}

// Keeps slow readers from filling the server's memory. Each connection's queue is measured, its
// congested flag updated, and then the longest queues are dropped until both the limit per
// connection and the limit for all are met.
void RoomServer::check_queues() {
    std::vector<std::pair<std::size_t, std::uint32_t>> queues;  // bytes, peer
    std::size_t total = 0;
    for (auto& [peer, c] : clients_) {
        std::size_t q = transport_.queued_bytes(peer);
        total += q;
        bool congested = q > config_.unreliable_queue_bytes;
        if (congested != c.congested) {
            c.congested = congested;
            // The flag is copied into the room's member record because broadcast walks members,
            // not clients. Both copies must change together, and enter hands the current value to
            // a new member.
            if (c.room) {
                c.room->members[c.actor].congested = congested;
            }
        }
        if (q > config_.unreliable_queue_bytes) {
            queues.emplace_back(q, peer);
        }
    }
    // Longest first, so the fewest connections are lost. With a total limit of 8 MiB and queues of
    // 5, 3 and 2 MiB, dropping the first leaves 5 MiB and the loop stops. The break is right for
    // the rest as well: if this queue is under the limit for one connection, the shorter ones
    // after it are too.
    std::sort(queues.rbegin(), queues.rend());
    for (auto [bytes, peer] : queues) {
        bool over = bytes > config_.max_queued_bytes;
        if (!over && total <= config_.max_queued_bytes_total) {
            break;
        }
        // Looked up afresh for each entry, as the list holds peer numbers taken before any drop.
        auto it = clients_.find(peer);
        if (it == clients_.end()) {
            continue;
        }
        ++stats_.kicked_slow;
        engine::log("rooms: " + who(it->second) + " dropped: " + std::to_string(bytes / 1024) +
                    " KiB waiting to be sent, over the limit of " +
                    std::to_string((over ? config_.max_queued_bytes : config_.max_queued_bytes_total) / 1024) +
                    (over ? " KiB for one connection" : " KiB for all") + " (it reads too slowly)");
        // Dropped at once rather than closed: a peer that does not read its queue would not read a
        // farewell either.
        drop_client(peer, true);
        total -= bytes;
    }
}

// Closes the connections directly instead of through drop_client, so no leave messages are
// broadcast to peers that are going away too, and clients_ is not changed while it is walked.
// Clients go before rooms because they hold pointers into rooms_.
void RoomServer::shutdown() {
    engine::log("rooms: closing " + std::to_string(clients_.size()) + " connection(s)");
    for (const auto& [peer, c] : clients_) {
        transport_.close(peer);
    }
    clients_.clear();
    rooms_.clear();
    addresses_.clear();
    dirty_lobbies_.clear();
    list_cache_.clear();
    transport_.flush();
}

// The nickname and address come from outside, so both pass through engine::printable before they
// reach the log.
std::string RoomServer::who(const Client& c) const {
    std::string s = "peer " + std::to_string(c.peer);
    if (!c.nickname.empty()) {
        s += " " + in_quotes(c.nickname);
    }
    if (!c.address.empty()) {
        s += " (" + engine::printable(c.address) + ")";
    }
    return s;
}

// Counts every refused action but logs one line per interval for each client and kind of limit.
// The caller still has to drop the message or answer it; nothing is sent here.
void RoomServer::limited(Client& c, Limit which, std::string_view what) {
    ++stats_.rate_limited;
    LimitLog& l = c.logs[which];
    ++l.count;
    if (now_ - l.last >= config_.limit_log_interval) {
        engine::log("rooms: " + who(c) + " over the " + std::string(what) + " limit: " +
                    std::to_string(l.count) + " dropped or refused");
        l.last = now_;
        l.count = 0;
    }
}

// ---- connections ----------------------------------------------------------------------------

void RoomServer::on_connect(std::uint32_t peer) {
    // Counts connections still waiting for their greeting as well, so they use up places until
    // sweep removes them.
    if (static_cast<int>(clients_.size()) >= config_.max_clients) {
        log_quietly("full", "rooms: peer " + std::to_string(peer) + " refused: server full");
        send(peer, wire::Refused{Refusal::ServerFull, {}});
        transport_.close(peer);
        return;
    }
    std::string address = transport_.address(peer);
    if (!address.empty()) {
        Address& a = addresses_[address];
        // True only for a record just made. A returning address keeps its buckets as they were, so
        // reconnecting does not refill them.
        if (a.connections == 0 && a.last_seen == 0) {
            // A new bucket starts full, with its clock at the present, so the whole burst can be
            // used at once.
            auto fill = [this](Bucket& b, double rate, double burst) { b = Bucket{burst, rate, burst, now_}; };
            fill(a.membership, config_.address_membership_rate, config_.address_membership_burst);
            fill(a.creates, config_.address_create_rate, config_.address_create_burst);
            fill(a.forward, config_.address_forward_rate, config_.address_forward_burst);
            fill(a.flood, config_.address_flood_rate, config_.address_flood_burst);
            fill(a.byte_flood, config_.address_byte_flood_rate, config_.address_byte_flood_burst);
        }
        a.last_seen = now_;
        // Turned away before a Client is made and without a message. Adding 0.999 before the cut
        // to whole seconds rounds the logged wait up: 4.2 s left is shown as 5.
        if (now_ < a.blocked_until) {
            ++stats_.rate_limited;
            if (now_ - a.refusals.last >= config_.limit_log_interval) {
                engine::log("rooms: connections from " + engine::printable(address) + " refused for " +
                            std::to_string(static_cast<int>(a.blocked_until - now_ + 0.999)) +
                            " s after a flood");
                a.refusals.last = now_;
            }
            transport_.drop(peer);  // it was told when cut off; now it costs nothing more
            return;
        }
        if (a.connections >= config_.max_clients_per_address) {
            log_quietly("address " + address, "rooms: peer " + std::to_string(peer) + " (" +
                                                  engine::printable(address) + ") refused: " +
                                                  std::to_string(a.connections) + " connections from that address");
            send(peer, wire::Refused{Refusal::ServerFull, "too many connections from one address"});
            transport_.close(peer);
            return;
        }
        // Paired with the decrement in drop_client. It comes after the last refusal above, so
        // every count stands for an entry in clients_, and sweep can trust a count of 0.
        ++a.connections;
    }
    Client& c = clients_[peer];
    c.peer = peer;
    c.address = std::move(address);
    c.connected_at = now_;
    c.last_heard = now_;
    auto fill = [this](Bucket& b, double rate, double burst) { b = Bucket{burst, rate, burst, now_}; };
    fill(c.flood, config_.flood_rate, config_.flood_burst);
    fill(c.byte_flood, config_.byte_flood_rate, config_.byte_flood_burst);
    if (auto a = addresses_.find(c.address); a != addresses_.end() && a->second.floods > 0) {
        // On probation after a flood: counted a heavy sender, so a flood that comes back is
        // cut off as soon as it passes what the address earned since its block.
        c.probation_until = a->second.blocked_until + config_.flood_forget;
    }
    fill(c.messages, config_.message_rate, config_.message_burst);
    fill(c.bytes, config_.byte_rate, config_.byte_burst);
    fill(c.forward, config_.forward_rate, config_.forward_burst);
    fill(c.calls, config_.call_rate, config_.call_burst);
    fill(c.properties, config_.property_rate, config_.property_burst);
    fill(c.objects, config_.object_rate, config_.object_burst);
    fill(c.streams, config_.stream_rate, config_.stream_burst);
    fill(c.membership, config_.membership_rate, config_.membership_burst);
    fill(c.creates, config_.create_rate, config_.create_burst);
}

// The one way a client leaves while the server runs. Its room is left first, since leave needs the
// Client, then the address count is lowered and the entry erased. Any reference to this client is
// dangling afterwards, so callers must not touch it again. An unknown peer is ignored.
void RoomServer::drop_client(std::uint32_t peer, bool at_once) {
    auto it = clients_.find(peer);
    if (it == clients_.end()) {
        return;
    }
    leave(it->second);
    if (auto a = addresses_.find(it->second.address); a != addresses_.end()) {
        --a->second.connections;
        a->second.last_seen = now_;
    }
    clients_.erase(it);
    if (at_once) {
        transport_.drop(peer);
    } else {
        transport_.close(peer);
    }
}

// Sends the reason and ends the connection. The client is gone when this returns, so callers
// return at once. The log line is built first because detail is moved into the message.
void RoomServer::refuse(Client& c, Refusal reason, std::string detail) {
    std::string line = "rooms: " + who(c) + " refused: " + std::string(wire::refusal_text(reason)) +
                       (detail.empty() ? "" : " (" + engine::printable(detail) + ")");
    if (reason == Refusal::Timeout || reason == Refusal::TooFast) {
        log_quietly("refused " + c.address, line);  // many connections may end so at once
    } else {
        engine::log(line);
    }
    send(c.peer, wire::Refused{reason, std::move(detail)});
    drop_client(c.peer);
}

// A few broken messages are put up with: the first is logged, the rest are counted, and at
// malformed_limit the client is refused. It may therefore be gone after this call.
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

bool RoomServer::floods_its_address(const Client& c, Address& a, std::size_t bytes) {
    // Blocked, the address has no flood budget: what it spent comes back only after the block.
    bool within = now_ >= a.blocked_until && a.flood.take(now_) &&
                  a.byte_flood.take(now_, static_cast<double>(bytes));
    if (within) {
        return false;
    }
    // Sixteen connections must not add up to sixteen flood budgets, yet whoever shares the
    // address and sends like a player keeps going: only the heavy senders are cut off.
    const double heavy = config_.heavy_share;
    // Burst minus tokens is what the connection has spent lately. With a burst of 100 and a
    // heavy_share of 0.5, a client down to 40 tokens has spent 60, more than 50, and is cut off;
    // one with 70 left stays, though the address is over its budget. On probation any share is
    // enough.
    return now_ < c.probation_until || c.flood.burst - c.flood.tokens > c.flood.burst * heavy ||
           c.byte_flood.burst - c.byte_flood.tokens > c.byte_flood.burst * heavy;
}

void RoomServer::cut_off_flood(Client& c) {
    ++stats_.kicked_flood;
    if (auto it = addresses_.find(c.address); it != addresses_.end()) {
        // No fresh buckets by reconnecting. A flood after the block is over is a repeat:
        // the next block doubles, unless the address stayed clean long enough to be forgiven.
        Address& a = it->second;
        // Only the first cut-off starts a block. Other connections of the address cut off while it
        // runs neither lengthen it nor count as a repeat.
        if (now_ >= a.blocked_until) {
            a.floods = now_ - a.blocked_until > config_.flood_forget ? 1 : a.floods + 1;
            // With a flood_block of 10 s and a maximum of 60 s, floods in a row block for 10, 20,
            // 40, 60 and again 60 s. The exponent stops at 30 to keep the power bounded, and the
            // inner max keeps a maximum set below flood_block from shortening the first block.
            double block = config_.flood_block * std::pow(2.0, std::min(a.floods - 1, 30));
            a.blocked_until = now_ + std::min(block, std::max(config_.flood_block, config_.flood_block_max));
            // The address's flood buckets are emptied and their clocks set to the end of the
            // block, so they begin to refill only then.
            for (Bucket* b : {&a.flood, &a.byte_flood}) {
                b->tokens = 0;
                b->last = a.blocked_until;
            }
            engine::log("rooms: connections from " + engine::printable(c.address) + " blocked for " +
                        std::to_string(static_cast<int>(a.blocked_until - now_ + 0.5)) + " s after flood " +
                        std::to_string(a.floods));
        }
    }
    refuse(c, Refusal::TooFast, "flooding");
}

// The reason text explains the call sites to the reader; only the counter is kept, since one
// client could otherwise fill the log.
void RoomServer::dropped(const Client&, const char*) {
    ++stats_.dropped;
}

// The path of every message: flood limits, ordinary limits, decoding, greeting, then the handler
// for its type. Passing a flood limit ends the connection, while passing an ordinary limit only
// loses the message.
void RoomServer::on_receive(std::uint32_t peer, const std::vector<std::uint8_t>& data) {
    auto it = clients_.find(peer);
    if (it == clients_.end()) {
        return;
    }
    Client& c = it->second;
    ++stats_.messages;
    // Set before any check: even a malformed message takes the peer out of the silent group in
    // sweep, and a dropped one still counts as a sign of life against the idle timeout.
    c.spoke = true;
    c.last_heard = now_;
    // The cheap limits come before decoding, so that a flood costs little; no
    // player's game sends at five times the message rate.
    bool flooding = !c.flood.take(now_) || !c.byte_flood.take(now_, static_cast<double>(data.size()));
    if (!flooding) {
        if (auto a = addresses_.find(c.address); a != addresses_.end()) {
            flooding = floods_its_address(c, a->second, data.size());
        }
    }
    if (flooding) {
        cut_off_flood(c);
        // The client no longer exists here, so nothing below may run.
        return;
    }
    if (!c.messages.take(now_)) {
        limited(c, kMessages, "message rate");
        return;
    }
    if (!c.bytes.take(now_, static_cast<double>(data.size()))) {
        limited(c, kBytes, "received bytes");
        return;
    }
    // Kept for on_call, which charges for forwarding by the size of the message as it came in.
    received_bytes_ = data.size();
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
    // Dispatch by type at compile time. There is no final else, so a new message type without a
    // branch here would compile and be ignored silently.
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
                // Leaving is never refused; the join it ends paid for it.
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
    // Stored before the checks so that a refusal's log line can name the player.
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
    // Reached only once the protocol and the game version both fit; a peer that has merely
    // connected or sent a wrong greeting never gets this far.
    transport_.trust(c.peer);
    engine::log("rooms: " + who(c) + " connected with version " + in_quotes(c.version));
    // The Welcome goes before the room list, both reliably, so the client knows it is accepted
    // before the first page is sent.
    send(c.peer, wire::Welcome{config_.name});
    for (const auto& page : room_list(c.version)) {
        transport_.send(c.peer, page, Delivery::Reliable);
    }
}

// Shares the property budget, because in a room each rename is broadcast to all the others. The
// name lives both in the Client and in the member record, from which later joiners are told it, so
// both are updated.
void RoomServer::on_nickname(Client& c, const wire::SetNickname& m) {
    if (!c.properties.take(now_)) {
        limited(c, kProperties, "property");
        return;
    }
    c.nickname = m.nickname;
    if (c.room) {
        c.room->members[c.actor].nickname = m.nickname;
        broadcast(*c.room, wire::PlayerRenamed{c.actor, m.nickname}, c.actor);
    }
}

// ---- lobby ------------------------------------------------------------------------------------

const std::vector<std::vector<std::uint8_t>>& RoomServer::room_list(const std::string& version) {
    // Every client of a version gets the same encoded pages, so they are built once and kept until
    // the cache entry is removed. The returned reference points into the cache.
    auto cached = list_cache_.find(version);
    if (cached != list_cache_.end()) {
        return cached->second;
    }
    // Starts with one page even when no room matches, so a client is told that the list is empty
    // rather than hearing nothing.
    std::vector<wire::RoomList> pages(1);
    std::size_t page_size = 0;
    std::size_t listed = 0;
    for (const auto& [key, room] : rooms_) {
        if (key.first != version || !room.visible) {
            continue;
        }
        if (listed++ == wire::kMaxListedRooms) {
            break;
        }
        wire::RoomListing r;
        // The row shows only whether a password is set, never its text; private properties are not
        // read for anything else here.
        r.name = room.name;
        r.player_count = static_cast<std::uint16_t>(room.members.size());
        r.max_players = static_cast<std::uint8_t>(room.max_players);
        r.open = room.open;
        r.has_password = password_of(room.private_properties, room.password_key) != nullptr;
        // Listed properties in their order, as many as the row's byte allowance takes.
        std::size_t row = 0;
        for (const auto& k : room.listed) {
            if (const engine::Value* v = room.properties.find(k)) {
                wire::Writer w;
                w.text(k);
                w.value(*v);
                if (row + w.size() > config_.max_listed_property_bytes) {
                    // Stops at the first property that does not fit instead of trying smaller ones
                    // after it, so a row always holds the leading listed properties. With an
                    // allowance of 100 bytes and sizes 60, 50 and 10, only the first is shown.
                    break;
                }
                row += w.size();
                r.properties.append(k, *v);
            }
        }
        std::size_t size = wire::encoded_size(r);
        // A new page begins when the next row would pass page_bytes. A row too big for any page
        // still gets one of its own, because an empty page is never closed.
        if (!pages.back().rooms.empty() && page_size + size > config_.page_bytes) {
            pages.emplace_back();
            page_size = 0;
        }
        page_size += size;
        pages.back().rooms.push_back(std::move(r));
    }
    auto& out = list_cache_[version];
    // Each page carries the number of pages, which is known only now, so encoding waits for this
    // second pass.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i].page = static_cast<std::uint16_t>(i);
        pages[i].pages = static_cast<std::uint16_t>(pages.size());
        out.push_back(wire::encode(wire::ServerMessage(std::move(pages[i]))));
    }
    return out;
}

// Sends changed lists to the clients of that version who are greeted and not in a room. A version
// sent too recently stays marked for a later pump, so many changes within one lobby_interval cost
// a single sending.
void RoomServer::send_lobbies() {
    for (auto it = dirty_lobbies_.begin(); it != dirty_lobbies_.end();) {
        const std::string version = *it;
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
            for (const auto& page : room_list(version)) {
                transport_.send_many(peers, page, Delivery::Reliable);
            }
        }
        // Recorded even when nobody was waiting, so the next change is held back for the interval
        // just the same.
        lobby_sent_[version] = now_;
        it = dirty_lobbies_.erase(it);
    }
}

// ---- rooms ------------------------------------------------------------------------------------

void RoomServer::refuse_join(Client& c, Refusal reason, const std::string& room) {
    // Refusals come at the join rate at most; still one line per interval for a busy refuser.
    LimitLog& l = c.logs[kRefusals];
    ++l.count;
    if (now_ - l.last >= config_.limit_log_interval) {
        engine::log("rooms: " + who(c) + " refused room " + in_quotes(room) + ": " +
                    std::string(wire::refusal_text(reason)) +
                    (l.count > 1 ? " (" + std::to_string(l.count) + " refusals)" : ""));
        l.last = now_;
        l.count = 0;
    }
    send(c.peer, wire::JoinRefused{reason});
}

bool RoomServer::membership_allowed(Client& c, bool create, const std::string& room) {
    // The client's own buckets are asked first, then those shared by its address; creating costs a
    // token of both kinds. Tokens already taken are not returned when a later bucket refuses, so
    // refused tries use up the budget as well.
    bool ok = c.membership.take(now_) && (!create || c.creates.take(now_));
    if (ok) {
        if (auto a = addresses_.find(c.address); a != addresses_.end()) {
            ok = a->second.membership.take(now_) && (!create || a->second.creates.take(now_));
        }
    }
    if (!ok) {
        limited(c, create ? kCreate : kMembership, create ? "room creation" : "join");
        send(c.peer, wire::JoinRefused{Refusal::TooFast});
        (void)room;
    }
    return ok;
}

// The room is built in a local variable and placed in rooms_ only after every check has passed, so
// a refusal leaves no half-made room behind.
void RoomServer::on_create(Client& c, wire::CreateRoom& m) {
    if (!membership_allowed(c, true, m.name)) {
        return;
    }
    if (c.room) {
        refuse_join(c, Refusal::AlreadyInRoom, m.name);
        return;
    }
    if (m.name.empty()) {
        refuse_join(c, Refusal::BadName, m.name);
        return;
    }
    // Names are unique per game version: clients of two versions can each have a room of the same
    // name and never see the other's.
    RoomKey key{c.version, m.name};
    if (rooms_.count(key)) {
        refuse_join(c, Refusal::RoomExists, m.name);
        return;
    }
    if (static_cast<int>(rooms_.size()) >= config_.max_rooms) {
        refuse_join(c, Refusal::ServerFull, m.name);
        return;
    }
    // A password is a text or there is none: a number would list the room unlocked and
    // let anyone in.
    if (!password_is_text(m.properties, m.password_key)) {
        refuse_join(c, Refusal::BadPassword, m.name);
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
        // The password's key is made private even if the creator did not list it, so its value
        // goes to private_properties below and is never sent to players. The key limit is checked
        // after this, as it may add one.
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
        // Private keys are left out of the lobby's columns, and a key named twice is kept once.
        if (!room.private_keys.count(k) &&
            std::find(room.listed.begin(), room.listed.end(), k) == room.listed.end()) {
            room.listed.push_back(k);
        }
    }
    // Must come before enter, which stores a pointer to the room in the client; the pointer has to
    // lead to the map's element, not to the local variable.
    Room& placed = rooms_.emplace(key, std::move(room)).first->second;
    engine::log("rooms: " + who(c) + " created room " + in_quotes(placed.name));
    enter(c, placed, std::move(m.player_properties));
}

// During the wait a try is refused without comparing the password, so the answer tells nothing
// about it. Such a try is not counted as a failure and does not lengthen the wait.
bool RoomServer::password_wait_over(Client& c, Room& room) {
    auto it = room.penalties.find(c.address);
    if (it == room.penalties.end() || now_ >= it->second.until) {
        return true;
    }
    limited(c, kPassword, "password tries of room " + in_quotes(room.name));
    send(c.peer, wire::JoinRefused{Refusal::TooFast});
    return false;
}

void RoomServer::wrong_password(Client& c, Room& room) {
    ++stats_.wrong_passwords;
    if (room.penalties.size() >= 4096 && !room.penalties.count(c.address)) {
        // With 4096 addresses on record, those whose wait is over make room for a new one; running
        // waits are kept.
        std::erase_if(room.penalties, [this](const auto& kv) { return now_ >= kv.second.until; });
    }
    Penalty& p = room.penalties[c.address];
    ++p.failures;
    p.last = now_;
    // With 3 free tries and a password_wait of 2 s, the first two failures cost nothing, the third
    // gives over = 0 and a wait of 2 s, the fourth 4 s, the fifth 8 s, up to password_wait_max.
    // Failures count per room and address, so reconnecting does not reset them.
    int over = p.failures - config_.password_free_tries;
    if (over >= 0) {
        double wait = config_.password_wait * std::pow(2.0, std::min(over, 30));
        p.until = now_ + std::min(wait, config_.password_wait_max);
    }
    // The count and the wait, never what was typed.
    LimitLog& l = c.logs[kPassword];
    ++l.count;
    if (now_ - l.last >= config_.limit_log_interval) {
        engine::log("rooms: " + who(c) + " refused room " + in_quotes(room.name) + ": wrong password (" +
                    std::to_string(p.failures) + " wrong from its address" +
                    (over >= 0 ? ", next try in " + std::to_string(static_cast<int>(p.until - now_ + 0.999)) + " s"
                               : std::string()) +
                    ")");
        l.last = now_;
        l.count = 0;
    }
    send(c.peer, wire::JoinRefused{Refusal::WrongPassword});
}

void RoomServer::on_join(Client& c, wire::JoinRoom& m) {
    if (!membership_allowed(c, false, m.name)) {
        return;
    }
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
    if (static_cast<int>(room.members.size()) >= room.max_players) {
        refuse_join(c, Refusal::RoomFull, m.name);
        return;
    }
    // Asked last, so tries at a closed or full room neither reveal anything about the password nor
    // add to the penalties.
    if (const std::string* pw = password_of(room.private_properties, room.password_key)) {
        if (!password_wait_over(c, room)) {
            return;
        }
        if (m.password != *pw) {
            wrong_password(c, room);
            return;
        }
        // The right password clears the record for the whole address, not just for this client.
        room.penalties.erase(c.address);
    }
    enter(c, room, std::move(m.player_properties));
}

int RoomServer::take_actor(Room& room) {
    // A freed number rests first, so that nothing still in flight for its last holder
    // reaches the next; without fresh numbers left, the longest rested comes back.
    if (!room.freed_actors.empty() && now_ - room.freed_actors.front().second >= config_.actor_reuse_delay) {
        int a = room.freed_actors.front().first;
        room.freed_actors.pop_front();
        return a;
    }
    if (room.next_actor <= config_.max_actor) {
        return room.next_actor++;
    }
    if (!room.freed_actors.empty()) {
        int a = room.freed_actors.front().first;
        room.freed_actors.pop_front();
        return a;
    }
    // 0 is never a real actor, so it can mean that no number is left. enter turns it into
    // RoomFull.
    return 0;
}

// Makes the client a member, sends it the whole state of the room, then tells the others. The
// member is stored first, so the Joined lists the newcomer among the players and names the right
// master even when it is the first one in.
void RoomServer::enter(Client& c, Room& room, NetProperties player_properties) {
    int actor = take_actor(room);
    if (actor == 0) {
        refuse_join(c, Refusal::RoomFull, room.name);
        return;
    }
    if (encoded_size(player_properties) > config_.max_player_property_bytes) {
        player_properties.clear();  // over the limit: the player enters without them
    }
    room.members[actor] = Member{c.peer, c.nickname, player_properties, c.congested};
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
    // The objects: as many as a page holds in the Joined, the rest in pages after it.
    // Properties and players are capped, so no message passes the protocol's maximum.
    std::vector<wire::RoomObjects> pages;
    std::vector<wire::ObjectEntry>* into = &j.objects;
    std::size_t used = 0;
    for (const auto& [id, o] : room.objects) {
        // A scene view back in the room's hands is written by the master, just as if it had no
        // record, so the joiner need not hear of it.
        if (o.scene && o.entry.owner == 0) {
            continue;
        }
        std::size_t size = wire::encoded_size(o.entry);
        // An object goes into the current page unless that page already holds something and would
        // pass page_bytes. The first page is the Joined itself; object_pages counts only the extra
        // ones that follow it.
        if (!into->empty() && used + size > config_.page_bytes) {
            into = &pages.emplace_back().objects;
            used = 0;
        }
        used += size;
        into->push_back(o.entry);
    }
    j.object_pages = static_cast<std::uint16_t>(pages.size());
    send(c.peer, j);
    for (auto& page : pages) {
        send(c.peer, std::move(page));
    }
    // Sent only after the joiner's own messages, and not to the joiner, who found itself in the
    // Joined.
    broadcast(room, wire::PlayerJoined{{actor, c.nickname, std::move(player_properties)}}, actor);
    engine::log("rooms: " + who(c) + " joined room " + in_quotes(room.name) + " as actor " + std::to_string(actor));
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
    // The client is taken out of the room before anything is sent, so the broadcasts below reach
    // only those who remain. A second call finds no room and does nothing.
    c.room = nullptr;
    c.actor = 0;
    room->members.erase(actor);
    engine::log("rooms: " + who(c) + " left room " + in_quotes(room->name));
    if (room->members.empty()) {
        if (room->visible) {
            mark_lobby(room->version);
        }
        // The last one out removes the room with its objects, penalties and freed numbers; room is
        // dangling after this line, hence the return.
        rooms_.erase(RoomKey{room->version, room->name});
        return;
    }
    room->freed_actors.emplace_back(actor, now_);
    // Objects the leaver owned: its own go with it; room objects and scene views
    // go back to the room.
    for (auto it = room->objects.begin(); it != room->objects.end();) {
        wire::ObjectEntry& o = it->second.entry;
        if (o.owner != actor) {
            ++it;
            continue;
        }
        // Owner 0 means the room owns it, and writer_of then names the master. These objects
        // survive because other players still rely on them.
        if (o.room_object || it->second.scene) {
            o.owner = 0;
            broadcast(*room, wire::OwnerChanged{o.view_id, 0}, 0);
            ++it;
        } else {
            broadcast(*room, wire::Destroyed{o.view_id}, 0);
            it = room->objects.erase(it);
        }
    }
    // Done after the objects are settled. PlayerLeft carries the resulting master in any case, so
    // clients need no separate message about the change.
    if (room->master == actor) {
        room->master = room->members.begin()->first;
        engine::log("rooms: room " + in_quotes(room->name) + " master is now actor " + std::to_string(room->master));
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
        limited(c, kProperties, "property");
        return;
    }
    Room& room = *c.room;
    // The changes are applied to copies and moved in only after every check, so a message over a
    // limit changes nothing, not even in part.
    NetProperties shared = room.properties;
    NetProperties secret = room.private_properties;
    NetProperties forwarded;
    bool listed = false;
    for (const auto& [k, v] : m.changes) {
        if (room.private_keys.count(k)) {
            // Only the master may change private keys. From anyone else such a change is skipped,
            // while the shared changes of the same message still count.
            if (c.actor == room.master) {
                secret.set(k, v);
                listed = listed || k == room.password_key;
            }
            continue;  // private keys never travel on
        }
        shared.set(k, v);
        forwarded.append(k, v);
        // Tells whether the lobby row may look different: a listed property changed or, above, the
        // password, which can switch the row's lock on or off.
        listed = listed || std::find(room.listed.begin(), room.listed.end(), k) != room.listed.end();
    }
    if (shared.size() > wire::kMaxProperties || encoded_size(shared) > config_.max_room_property_bytes) {
        dropped(c, "room properties over the limit");
        return;
    }
    if (!password_is_text(secret, room.password_key)) {
        dropped(c, "a password that is not a text");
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
        limited(c, kProperties, "property");
        return;
    }
    Member& me = c.room->members[c.actor];
    // Merged into a copy first, so a change that would pass the limit leaves the old properties
    // whole. The others get only the changes, not the merged set.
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
        limited(c, kObjects, "object");
        return;
    }
    Room& room = *c.room;
    // A client creates in its own id block only, so no one can take over another's objects.
    if (!in_block(m.view_id, c.actor) || m.template_path.empty()) {
        dropped(c, "instantiate outside the sender's id block");
        return;
    }
    // A live id is never replaced: its object may have changed hands, or be the room's.
    if (room.objects.count(m.view_id)) {
        dropped(c, "instantiate with the id of a live object");
        return;
    }
    if (m.room_object && c.actor != room.master) {
        dropped(c, "room object created by a client that is not the master");
        return;
    }
    if (static_cast<int>(room.objects.size()) >= config_.max_objects_per_room) {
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
        limited(c, kObjects, "object");
        return;
    }
    Room& room = *c.room;
    auto it = room.objects.find(m.view_id);
    // Scene views are part of the scene and cannot be destroyed, not even by their owner. An
    // object the room owns can be destroyed by the master, because writer_of names the master for
    // owner 0.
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
        limited(c, kObjects, "object");
        return;
    }
    Room& room = *c.room;
    int writer = writer_of(room, m.view_id);
    if (writer == 0) {
        dropped(c, "transfer of an unknown view");
        return;
    }
    auto it = room.objects.find(m.view_id);
    // The stored owner, which can differ from the writer: a view the room owns has owner 0 while
    // its writer is the master. The refusal below sends back this value, so the client restores
    // the same state.
    int owner = it != room.objects.end() ? it->second.entry.owner : 0;
    // Owner 0 is allowed as a new owner and gives the view back to the room; any other number must
    // be a member right now.
    if (writer != c.actor || (m.owner != 0 && !room.members.count(m.owner))) {
        // Refused: the sender took the change already, so tell it the real owner.
        dropped(c, "transfer by someone who is not the owner");
        send(c.peer, wire::OwnerChanged{m.view_id, owner});
        return;
    }
    // Scene views have no record until someone first takes one over. Reaching this line without a
    // record means it is a scene id, since writer_of gave 0 for other unknown ids.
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
        limited(c, kCalls, "call");
        return;
    }
    Room& room = *c.room;
    // Using 0 for "the others" needs peer numbers that are never 0.
    std::uint32_t to = 0;  // one receiver, or 0 for the others
    if (m.target == wire::Target::Master) {
        // The room always has a master among its members: enter appoints the first one and leave
        // replaces a departing one. The master calling the master gets its own call back.
        to = room.members.at(room.master).peer;
    } else if (m.target == wire::Target::Player) {
        auto it = room.members.find(m.player);
        if (it == room.members.end()) {
            dropped(c, "call to a player not in the room");
            return;
        }
        to = it->second.peer;
    }
    // A 200-byte call to the others in a room of 5 is charged as 4 times 200, so 800 bytes. Alone
    // in the room it costs nothing, and broadcast finds nobody to send to.
    std::size_t receivers = to ? 1 : room.members.size() - 1;
    if (!forward_allowed(c, received_bytes_ * receivers)) {
        return;
    }
    // The sender is the connection's actor, whatever the client might claim.
    wire::ServerMessage out(wire::CallDelivered{c.actor, m.view_id, std::move(m.method), std::move(m.args)});
    if (to) {
        send(to, out);
    } else {
        broadcast(room, out, c.actor);
    }
    ++stats_.calls_forwarded;
}

bool RoomServer::forward_allowed(Client& c, std::size_t bytes) {
    const double amount = static_cast<double>(bytes);
    bool ok = c.forward.take(now_, amount);
    if (ok) {
        // The client's bucket and the address's must both allow the bytes, so several connections
        // from one address share one forwarding budget.
        if (auto a = addresses_.find(c.address); a != addresses_.end() && !a->second.forward.take(now_, amount)) {
            c.forward.give_back(amount);  // nothing went out
            ok = false;
        }
    }
    if (!ok) {
        limited(c, kForward, "forwarded bytes");
    }
    return ok;
}

void RoomServer::on_streams(Client& c, wire::Streams& m) {
    if (!c.room) {
        dropped(c, "stream outside a room");
        return;
    }
    if (!c.streams.take(now_)) {
        limited(c, kStreams, "stream");
        return;
    }
    Room& room = *c.room;
    wire::StreamsDelivered out;
    out.sender = c.actor;
    std::size_t bytes = 0;
    for (auto& e : m.entries) {
        // Checked entry by entry: views the sender may not write are left out, while the rest of
        // the message still goes through.
        if (writer_of(room, e.view_id) == c.actor) {
            // Two entries of 20 bytes count as 52, and in a room of 4 the sender pays for three
            // receivers, 156 bytes.
            bytes += e.data.size() + 6;
            out.entries.push_back(std::move(e));
        } else {
            dropped(c, "stream of a view the sender does not own");
        }
    }
    if (!out.entries.empty() && !forward_allowed(c, bytes * (room.members.size() - 1))) {
        return;
    }
    if (!out.entries.empty()) {
        stats_.streams_forwarded += out.entries.size();
        // Unreliable, since the next update replaces a lost one; broadcast may therefore skip
        // congested members.
        broadcast(room, out, c.actor, Delivery::Unreliable);
    }
}

// ---- sending ----------------------------------------------------------------------------------

void RoomServer::send(std::uint32_t peer, const wire::ServerMessage& m, Delivery d) {
    auto bytes = wire::encode(m);
    transport_.send(peer, bytes, d);
}

// Encodes the message once for all receivers, and not at all if none are left. Passing 0 as except
// leaves nobody out, because no actor has that number.
void RoomServer::broadcast(const Room& room, const wire::ServerMessage& m, int except, Delivery d) {
    std::vector<std::uint32_t> peers;
    peers.reserve(room.members.size());
    for (const auto& [actor, mem] : room.members) {
        if (actor == except) {
            continue;
        }
        if (mem.congested && d == Delivery::Unreliable) {
            ++stats_.queue_dropped;  // what is late is worth nothing; reliable traffic goes first
            continue;
        }
        peers.push_back(mem.peer);
    }
    if (!peers.empty()) {
        auto bytes = wire::encode(m);
        transport_.send_many(peers, bytes, d);
    }
}

}  // namespace rooms
