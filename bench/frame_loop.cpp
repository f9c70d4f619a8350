// Frame-loop cost: 10,000 objects with two components each, per-frame and
// after-frame hooks, and 1,000 pending timed calls. Reports ns per component per frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"

namespace {

struct Mover : engine::Component {
    float x = 0;
    void on_update() override { x += engine().time().delta_time; }
    void on_late_update() override { x *= 0.999f; }
};

struct Pinger : engine::Component {
    int pings = 0;
    void Ping() { ++pings; }
    void on_update() override { ++pings; }
    static void methods(engine::Methods<Pinger>& m) { m.add("Ping", &Pinger::Ping); }
};

void FrameLoop(benchmark::State& state) {
    engine::set_log_echo(false);
    auto dir = std::filesystem::temp_directory_path() / "ravenmarch-bench";
    engine::EngineOptions options;
    options.data_dir = dir;
    engine::Engine e(options);
    const int objects = 10000;
    for (int i = 0; i < objects; ++i) {
        auto& o = e.create_object("o");
        o.add_component<Mover>();
        auto& p = o.add_component<Pinger>();
        if (i % 10 == 0) {
            // Long periods keep 1,000 calls pending while a few come due each frame.
            p.invoke_repeating("Ping", 1.0f + static_cast<float>(i % 97) * 0.01f, 5.0f);
        }
    }
    e.step(1.0f / 60);  // run the starts
    for (auto _ : state) {
        e.step(1.0f / 60);
    }
    state.counters["ns_per_component_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects * 2,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pending_calls"] = e.pending_calls();
}
BENCHMARK(FrameLoop)->Unit(benchmark::kMillisecond);

}  // namespace
