// One game year of the whole campaign map, headless: every clan, army and building
// of the WHOLE WORLD setting, their movement, computer control, clan AIs, map
// fights and the periodic campaign rules, stepped at 10 frames per second of play.
//
// A new campaign is built by the campaign scene's own builder from the catalogue and
// the map content, and starts on the map's first frame as in the game; any army that world creation leaves without computer control,
// or clan without its AI, gets one here so that the whole map plays.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "campaign/global_map_scene.h"
#include "campaign/sc_clan_ai.h"
#include "campaign/sc_global_bot.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "data/catalogue.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "support/shipped_map.h"

namespace {

constexpr float kFrame = 0.1f;
// The calendar's day is 24 hours of 60 minutes and its year 12 months of 31 days;
// the controller runs 60 game minutes per second of play.
constexpr double kDaySeconds = 24.0 * 60 / 60;
constexpr int kYearDays = 12 * 31;

struct Campaign {
    std::unique_ptr<engine::Engine> engine;
    sc_info* info = nullptr;
    sc_global_game* game = nullptr;
    int armies = 0, buildings = 0, bots_added = 0, ais_added = 0;
};

std::unique_ptr<Campaign> NewCampaign(std::uint64_t seed) {
    auto c = std::make_unique<Campaign>();
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("ravenmarch-campaign-year-" + std::to_string(seed));
    std::filesystem::create_directories(data);
    c->engine = testing_support::ShippedMapEngine(data, seed);
    if (!c->engine->load_scene("GlobalMap_2")) {
        return nullptr;
    }
    c->engine->step_frames(1, 1.0f / 60);
    engine::GameObject* info_object = c->engine->find("Info").get();
    engine::GameObject* game_object = c->engine->find("GlobalGame").get();
    c->info = info_object ? info_object->get_component<sc_info>() : nullptr;
    c->game = game_object ? game_object->get_component<sc_global_game>() : nullptr;
    if (!c->info || !c->game) {
        return nullptr;
    }
    testing_support::StartNewCampaign(*c->engine);  // as the set-up window's background button does
    c->engine->step_frames(3, 1.0f / 60);

    // Whatever world creation does not give yet, the whole map still needs to play.
    for (const engine::Handle<sc_global_unit>& h : c->game->unit) {
        sc_global_unit* u = h.get();
        if (!u) {
            continue;
        }
        if (u->IsBuilding()) {
            ++c->buildings;
            continue;
        }
        ++c->armies;
        if (u->player || u->index == 0) {
            continue;
        }
        if (!u->get_component<sc_global_move>()) {
            u->script_move = engine::handle_of(&u->object().add_component<sc_global_move>());
        }
        if (!u->get_component<sc_global_bot>()) {
            u->script_bot = engine::handle_of(&u->object().add_component<sc_global_bot>());
            ++c->bots_added;
        }
    }
    for (int clan : c->info->current_mod.clans) {
        ClassClan& record = c->info->clan[static_cast<std::size_t>(clan)];
        if (record.clan_ai) {
            continue;
        }
        sc_clan_ai& ai =
            c->engine->create_object("ClanAI_" + std::to_string(clan)).add_component<sc_clan_ai>();
        ai.clan = clan;
        ai.script_game = engine::handle_of(c->game);
        ai.script_info = engine::handle_of(c->info);
        record.clan_ai = engine::handle_of(&ai);
        ++c->ais_added;
    }
    c->game->pause = false;
    return c;
}

// Pairs of clans of the setting at war.
int Wars(const sc_info& info) {
    int n = 0;
    for (const ClassClanRespect& r : info.current_mod.clan_respect) {
        n += r.clan1 != r.clan2 && r.state == EnumClanRespectType::War;
    }
    return n;
}

// state.range(0) game days of the whole map (a year is 372).
void BM_CampaignDays(benchmark::State& state) {
    engine::set_log_echo(false);
    const int frames = static_cast<int>(static_cast<double>(state.range(0)) * kDaySeconds / kFrame);
    std::uint64_t seed = 1;
    int years = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Campaign> c = NewCampaign(seed++);
        if (!c) {
            state.SkipWithError("the campaign map did not build");
            return;
        }
        const int start_year = c->game->time.year;
        const int wars_at_start = Wars(*c->info);
        std::vector<int> owners;
        for (const engine::Handle<sc_global_unit>& h : c->game->buildings) {
            const ClassGlobalMapUnit* r = h ? h->global_unit() : nullptr;
            owners.push_back(r ? r->clan : -1);
        }
        state.counters["armies"] = c->armies;
        state.counters["buildings"] = c->buildings;
        state.counters["bots_added"] = c->bots_added;
        state.counters["clan_ais_added"] = c->ais_added;
        engine::clear_log();
        state.ResumeTiming();

        for (int f = 0; f < frames; ++f) {
            // The map pauses itself when a window would open; nobody is there to close it.
            c->game->pause = false;
            c->engine->set_time_scale(1);
            c->engine->step_frames(1, kFrame);
            if (f % 1000 == 0) {
                engine::clear_log();  // windows that never open log; keep memory flat
            }
        }

        state.PauseTiming();
        years = c->game->time.year - start_year;
        state.counters["frames"] = frames;
        int armies_left = 0, disbanded = 0;
        for (const engine::Handle<sc_global_unit>& h : c->game->unit) {
            armies_left += h && !h->IsBuilding();
            disbanded += h && !h->IsBuilding() && !h->object().active_self();  // broken up, off the map
        }
        state.counters["armies_left"] = armies_left;
        state.counters["armies_disbanded"] = disbanded;
        state.counters["wars_at_start"] = wars_at_start;
        state.counters["wars_at_end"] = Wars(*c->info);
        int taken = 0;
        for (std::size_t i = 0; i < owners.size() && i < c->game->buildings.size(); ++i) {
            const sc_global_unit* b = c->game->buildings[i].get();
            const ClassGlobalMapUnit* r = b ? const_cast<sc_global_unit*>(b)->global_unit() : nullptr;
            taken += r && r->clan != owners[i];
        }
        state.counters["buildings_changed_clan"] = taken;
        int squads = 0;
        for (const engine::Handle<sc_clan_ai>& ai : c->info->clan_ai) {
            squads += ai ? static_cast<int>(ai->squad.size()) : 0;
        }
        state.counters["squads_in_field"] = squads;
        state.counters["years"] = years;
        c.reset();
        state.ResumeTiming();
    }
}

}  // namespace

// A week for a quick look; the year is the figure that counts.
BENCHMARK(BM_CampaignDays)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CampaignDays)->Arg(kYearDays)->Unit(benchmark::kSecond)->Iterations(1);
