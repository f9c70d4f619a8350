// Soldier and horse state streams: the bytes one soldier and one horse put into a
// stream send, and the cost of writing records, over 900 soldiers and 90 horses (a
// client holds at most 999 views). A room of one client over the in-process
// loopback keeps the stream components alive, as online.
//
// Reported counters: soldier_bytes and horse_bytes (one record each, as encoded),
// records_per_s_1000v1000 (what a room of 2,000 soldiers sends at the room's default
// send rate, every soldier once per send: the figure the room server's throughput
// of about 240,000 records a second on one core is measured against) and
// bytes_per_s_1000v1000 (their payload). The time is for writing all 990 records once.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_horse_network.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_man_network.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "room_server.h"
#include "support/world.h"

namespace {

constexpr int kSoldiers = 900;
constexpr int kHorses = 90;
constexpr int kBattle = 2000;  // soldiers of a 1,000 v 1,000 battle
constexpr float kFrame = 1.0f / 60;

struct Room {
    engine::LoopbackHub hub;
    rooms::RoomServer server{hub};
    testing_support::World w;
    double now = 0;

    Room() {
        engine::NetClient& net = w->service<engine::NetClient>();
        net.use_loopback(hub);
        net.connect("1.0");
        Pump([&] { return net.connected(); });
        engine::RoomOptions o;
        o.max_players = 2;
        net.create_room("bench", o, {});
        Pump([&] { return net.in_room(); });
        w->register_template("Soldier", [](engine::GameObject& g) {
            g.add_component<engine::NetView>();
            g.add_component<engine::Rigidbody>().set_use_gravity(false);
            sc_man& m = g.add_component<sc_man>();
            m.aim_point_parent = g.engine().create_object("aim", &g).handle();
            m.animator = engine::handle_of(&g.add_component<engine::Animator>());
            g.add_component<sc_man_network>();
        });
        w->register_template("Horse", [](engine::GameObject& g) {
            g.add_component<engine::NetView>();
            g.add_component<engine::Rigidbody>().set_use_gravity(false);
            g.add_component<sc_horse>();
            g.add_component<sc_horse_network>();
        });
    }
    template <class F>
    void Pump(F done) {
        for (int i = 0; i < 600 && !done(); ++i) {
            w.step(1, kFrame);
            now += kFrame;
            server.pump(now);
        }
    }
};

std::size_t RecordBytes(engine::Component& c) {
    engine::StateStream s;
    c.on_stream(s);
    return s.bytes().size();
}

void StreamRecords(benchmark::State& state) {
    Room room;
    engine::NetClient& net = room.w->service<engine::NetClient>();
    std::vector<engine::Component*> parts;
    for (int i = 0; i < kSoldiers; ++i) {
        engine::GameObject* o = net.instantiate_room_object("Soldier", {static_cast<float>(i % 50), 0, i / 50.0f});
        parts.push_back(o->get_component<sc_man_network>());
    }
    for (int i = 0; i < kHorses; ++i) {
        engine::GameObject* o = net.instantiate_room_object("Horse", {static_cast<float>(i), 0, -5});
        parts.push_back(o->get_component<sc_horse_network>());
    }
    room.w.step(2, kFrame);
    const std::size_t soldier = RecordBytes(*parts.front());
    const std::size_t horse = RecordBytes(*parts.back());
    std::size_t total = 0;
    for (auto _ : state) {
        for (engine::Component* c : parts) {
            engine::StateStream s;
            c->on_stream(s);
            total += s.bytes().size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["soldier_bytes"] = static_cast<double>(soldier);
    state.counters["horse_bytes"] = static_cast<double>(horse);
    state.counters["records_per_s_1000v1000"] = static_cast<double>(kBattle * engine::wire::kDefaultSendRate);
    state.counters["bytes_per_s_1000v1000"] = static_cast<double>(soldier * kBattle * engine::wire::kDefaultSendRate);
    state.counters["records"] = static_cast<double>(parts.size());
}
BENCHMARK(StreamRecords)->Unit(benchmark::kMillisecond);

}  // namespace
