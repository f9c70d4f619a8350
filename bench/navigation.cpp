// Navigation on a battle-sized map (500 x 500 m of rolling ground, 1 m grid, 300
// buildings): the build, 2,000 path queries across the map, and the per-frame cost
// of 500 and 2,000 agents walking to far destinations (2,000 also with a camera by
// one army, so the agents far from it step at the lower rate).
#include "engine/navigation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

// Agents writes the map's centre as a literal 250, so a change here needs its spawn, goal and
// camera positions changed as well.
constexpr float kSide = 500;

// A seeded generator so that every run walks the same map.
struct Lcg {
    std::uint32_t s = 12345;
    float next(float lo, float hi) {
        // Unsigned overflow wraps the state modulo 2^32, which the generator relies on.
        s = s * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and give a fraction from 0 to just under 1. With s
        // at 0x80000000 the fraction is 0.5, so next(4, 10) returns 7.
        return lo + (hi - lo) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

const engine::NavGeometry& battle_map() {
    // Built on the first call and then shared by all the benchmarks here, so they measure the same
    // geometry.
    static const engine::NavGeometry map = [] {
        engine::NavGeometry g;
        engine::NavHeightfield ground;
        // One sample more than the intervals: 501 samples bound 500 cells.
        ground.columns = ground.rows = static_cast<int>(kSide) + 1;
        ground.heights.resize(static_cast<std::size_t>(ground.columns) * ground.rows);
        for (int z = 0; z < ground.rows; ++z) {
            for (int x = 0; x < ground.columns; ++x) {
                // Heights stay within 3 m of zero, with a wave about 251 samples long in x and 220
                // in z.
                ground.heights[z * ground.columns + x] = 3 * std::sin(x / 40.0f) * std::cos(z / 35.0f);
            }
        }
        g.add_heightfield(ground);
        Lcg r;
        for (int i = 0; i < 300; ++i) {
            // The 20 m margin exceeds the largest box size of 10, so no building reaches the map's
            // edge. Buildings may overlap, as nothing rejects a draw.
            engine::Vec3 at(r.next(20, kSide - 20), 2, r.next(20, kSide - 20));
            g.add_box(at, {r.next(4, 10), 8, r.next(4, 10)}, engine::kNotWalkable);
        }
        return g;
    }();
    return map;
}

std::filesystem::path bench_dir() {
    return std::filesystem::temp_directory_path() / "ravenmarch-bench";
}

engine::EngineOptions options() {
    engine::set_log_echo(false);
    engine::EngineOptions o;
    o.data_dir = bench_dir();
    return o;
}

// Argument: build threads (0: one per hardware thread).
void BuildBattleMap(benchmark::State& state) {
    engine::Engine e(options());
    auto& nav = e.service<engine::Navigation>();
    engine::NavBuildSettings settings;
    settings.build_threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        nav.build(battle_map(), settings);
    }
    state.counters["tiles"] = nav.tile_count();
    state.counters["polygons"] = nav.polygon_count();
    state.counters["triangles"] = battle_map().triangle_count();
}
// Wall time is used because the benchmark's processor time would miss work done on other build
// threads.
BENCHMARK(BuildBattleMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void PathQueries2000(benchmark::State& state) {
    engine::Engine e(options());
    auto& nav = e.service<engine::Navigation>();
    nav.build(battle_map());
    Lcg r;
    std::vector<std::pair<engine::Vec3, engine::Vec3>> trips;
    // A pair is dropped unless both ends are found, so the loop draws until it has 2,000 usable
    // trips, all before timing starts.
    while (trips.size() < 2000) {
        // The height of 0 can be up to 3 m off the ground, which the search distance of 5 allows
        // for.
        auto a = nav.sample_position({r.next(5, kSide - 5), 0, r.next(5, kSide - 5)}, 5);
        auto b = nav.sample_position({r.next(5, kSide - 5), 0, r.next(5, kSide - 5)}, 5);
        if (a && b) {
            trips.emplace_back(a->position, b->position);
        }
    }
    engine::NavPath path;
    std::size_t corners = 0;
    int complete = 0;
    for (auto _ : state) {
        for (const auto& [from, to] : trips) {
            nav.calculate_path(from, to, engine::kAllAreas, path);
            // Both totals run over all iterations, hence the division by iterations times trips
            // below.
            corners += path.corners().size();
            complete += path.status() == engine::NavPathStatus::Complete;
        }
    }
    // An inverted rate is seconds per query: 2,000 queries in 0.1 s give 0.00005, which the
    // console shows with a micro prefix.
    state.counters["us_per_query"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * trips.size(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["corners_per_path"] = static_cast<double>(corners) / (state.iterations() * trips.size());
    state.counters["complete_share"] = static_cast<double>(complete) / (state.iterations() * trips.size());
}
BENCHMARK(PathQueries2000)->Unit(benchmark::kMillisecond);

void Agents(benchmark::State& state, std::size_t count, bool camera) {
    engine::Engine e(options());
    auto& nav = e.service<engine::Navigation>();
    nav.build(battle_map());
    if (camera) {
        auto& c = e.create_object("Camera");
        // The centre of the army on side -1: 250 - 30 = 220.
        c.transform().set_position({220, 10, 250});
        c.add_component<engine::Camera>();
    }
    Lcg r;
    std::vector<engine::NavAgent*> agents;
    // Two armies 60 m apart marching through each other.
    for (int i = 0; agents.size() < count; ++i) {
        float side = i % 2 ? 1.0f : -1.0f;
        // Side -1 spawns at x 205 to 235 and side 1 at 265 to 295.
        engine::Vec3 at(250 + side * 30 + r.next(-15, 15), 0, 250 + r.next(-40, 40));
        auto hit = nav.sample_position(at, 5);
        if (!hit) {
            continue;
        }
        // Side -1 heads for x = 450 and side 1 for x = 50, each soldier keeping its own z, so the
        // two columns must cross.
        auto goal = nav.sample_position({250 - side * 200, 0, hit->position.z}, 10);
        if (!goal) {
            continue;
        }
        auto& o = e.create_object("Soldier");
        o.transform().set_position(hit->position);
        auto& a = o.add_component<engine::NavAgent>();
        a.set_destination(goal->position);
        agents.push_back(&a);
    }
    // Untimed, so that the components' starts stay out of the figures.
    e.step(1.0f / 60);
    for (auto _ : state) {
        e.step(1.0f / 60);
    }
    int walking = 0;
    for (auto* a : agents) {
        // Counts agents that still have a path at the end; a low count would mean that many timed
        // frames had idle agents.
        walking += a->has_path();
    }
    state.counters["agents"] = static_cast<double>(agents.size());
    state.counters["still_walking"] = walking;
    state.counters["far"] = nav.far_agents();
}

void Agents500(benchmark::State& state) {
    Agents(state, 500, false);
}
// The fixed count makes every run time the same 10 simulated seconds of the march (600 steps of
// 1/60 s).
BENCHMARK(Agents500)->Unit(benchmark::kMillisecond)->Iterations(600);

// Argument: 1 with the camera.
void Agents2000(benchmark::State& state) {
    Agents(state, 2000, state.range(0) != 0);
}
BENCHMARK(Agents2000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
