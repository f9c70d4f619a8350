// A full save of the slot and a full load into the campaign map, on the shipped
// WHOLE WORLD setting, in process: the catalogue and the map content are read once
// (cached, as a running game holds them), each load is a fresh engine over the saved
// folder that opens the map scene and runs world creation on its first frame.
// Twenty repetitions each; the median is the figure.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "campaign/global_map_scene.h"
#include "campaign/sc_global_game.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "support/shipped_map.h"

namespace {

std::filesystem::path Folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / "ravenmarch-bench-save-load";
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

struct Map {
    std::unique_ptr<engine::Engine> engine;
    sc_info* info = nullptr;
};

// The map over the folder: a new campaign on a fresh slot, else the saved world.
std::unique_ptr<Map> Open(std::uint64_t seed) {
    auto m = std::make_unique<Map>();
    m->engine = testing_support::ShippedMapEngine(Folder(), seed);
    if (!m->engine->load_scene("GlobalMap_2")) {
        return nullptr;
    }
    m->engine->step_frames(1, 1.0f / 60);
    engine::GameObject* o_info = m->engine->find("Info").get();
    m->info = o_info ? o_info->get_component<sc_info>() : nullptr;
    if (m->info && !m->info->world_loaded) {
        testing_support::StartNewCampaign(*m->engine);
    }
    return m->info && m->info->world_loaded ? std::move(m) : nullptr;
}

// A campaign with a saved slot, played for a game day first.
std::unique_ptr<Map>& Saved() {
    static std::unique_ptr<Map> map = [] {
        std::unique_ptr<Map> m = Open(5);
        if (m) {
            if (engine::GameObject* g = m->engine->find("GlobalGame").get()) {
                g->get_component<sc_global_game>()->pause = false;
            }
            m->engine->step_frames(240, 0.1f);
            m->info->Save();
        }
        return m;
    }();
    return map;
}

void BM_SaveWholeSlot(benchmark::State& state) {
    engine::set_log_echo(false);
    std::unique_ptr<Map>& m = Saved();
    if (!m) {
        state.SkipWithError("the campaign map did not build");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        m->info->AddMoney(1);  // each save has something new, as in play
        state.ResumeTiming();
        m->info->Save();
    }
    engine::clear_log();
}

void BM_LoadIntoMap(benchmark::State& state) {
    engine::set_log_echo(false);
    if (!Saved()) {
        state.SkipWithError("the campaign map did not build");
        return;
    }
    std::uint64_t seed = 11;
    for (auto _ : state) {
        std::unique_ptr<Map> m = Open(seed++);
        state.PauseTiming();
        if (!m) {
            state.SkipWithError("the saved campaign did not load");
            return;
        }
        m.reset();  // tearing the world down is not part of the load
        engine::clear_log();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_SaveWholeSlot)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(20);
BENCHMARK(BM_LoadIntoMap)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(20);
