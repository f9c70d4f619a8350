// The computer soldiers' cost per frame on one core: 2,000 bots, 1,000 a side, on a
// 500 x 500 m terrain crossed by walls, with a mesh built from the terrain's and the
// walls' colliders and riderless horses about. The two armies start 40 m apart and
// find enemies, walk (on paths round the walls), fight and reserve horses for 600
// frames after 120 of start-up, with physics and the soldiers' own frames running
// as usual (no skinned animation: bench_animation measures that).
//
// Printed per frame, median and 95th percentile: the bots' updates (including the
// path searches served at once within the budget), the path queue's service, the
// sight-line casts, their sum (AI plus navigation), the collider sync of the frame's
// first query (timed apart: a ground ray pays for it otherwise), the soldiers' own updates and
// the physics step with ground-ray soldiers; then the path queue length and the
// sight-line queue's wait.
//
// Usage: bench_battle_ai [--frames N] [soldiers]. The process pins itself to the
// first processor it may run on (choose it with taskset -c N).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "battle/battle_layers.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "bench_battle_field.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/navigation.h"
#include "engine/physics.h"

namespace {

using bench::now_ms;
using bench::Samples;
using engine::Vec3;

constexpr float kSide = 500;
constexpr int kSamples = 257;
constexpr float kRelief = 12;
constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUp = 120;
constexpr int kHorses = 100;

// Stamps the time when its update runs: the hook list runs components in the order
// they were made, so two stamps bracket everything made between them.
class Stamp : public engine::Component {
public:
    double* at = nullptr;
    void on_update() override { *at = now_ms(); }
};

engine::LayerMask UnitMask() {
    engine::LayerMask m = engine::layer_bit(battle_layers::kEngine) | engine::layer_bit(battle_layers::kScenery);
    for (int t = 0; t < 3; ++t) {
        m |= engine::layer_bit(battle_layers::SoldierLayer(t)) | engine::layer_bit(battle_layers::HorseLayer(t));
    }
    return m;
}

class Battle {
public:
    explicit Battle(int count) {
        engine::set_log_echo(false);
        engine::EngineOptions options;
        options.data_dir = std::filesystem::temp_directory_path() / "ravenmarch-bench-battle-ai";
        options.seed = 57;
        e = std::make_unique<engine::Engine>(options);
        // Stamps round the engine services' own frame steps, in the order they were added.
        e->add_frame_hook(engine::FramePhase::Input, [this] { t_input = now_ms(); });
        nav = &e->service<engine::Navigation>();
        e->add_frame_hook(engine::FramePhase::Input, [this] {
            t_nav = now_ms();
            // The frame's first query brings every moved collider up to date; without the
            // sight lines a soldier's ground ray would pay for it, so it is timed apart.
            physics->raycast({0, 1000, 0}, {0, 1, 0}, 0.001f);
            t_sync = now_ms();
        });
        sight = &e->service<engine::SightLines>();
        e->add_frame_hook(engine::FramePhase::Input, [this] { t_sight = now_ms(); });
        e->add_frame_hook(engine::FramePhase::FixedStep, [this] { t_fixed = now_ms(); });
        physics = &e->service<engine::PhysicsWorld>();
        e->add_frame_hook(engine::FramePhase::FixedStep, [this] { physics_frame += now_ms() - t_fixed; });
        sight->set_budget(64);

        engine::NavBuildSettings nav_settings;
        nav_settings.cell_size = 0.5f;
        e->create_object("Navigation").add_component<engine::NavMeshSettings>().settings = nav_settings;
        terrain = &bench::RollingTerrain(*e, kSide, kSamples, kRelief);
        engine::GameObject& land = terrain->object();
        land.add_component<engine::NavMeshSource>().shape = "colliders";
        // Walls between the armies with gaps, and a ring of walls further out.
        auto& walls = e->create_object("Walls");
        const auto wall = [&](Vec3 at, Vec3 size) {
            auto& w = e->create_object("Wall", &walls);
            w.set_layer(battle_layers::kScenery);
            at.y = Ground(at) + size.y / 2 - 1;
            w.transform().set_position(at);
            w.add_component<engine::BoxCollider>().set_size(size);
        };
        for (int i = -4; i <= 4; ++i) {
            wall({static_cast<float>(i) * 24, 0, 0}, {14, 4, 1.5f});
        }
        for (int i = -5; i <= 5; ++i) {
            wall({static_cast<float>(i) * 40, 0, 90}, {25, 4, 1.5f});
            wall({static_cast<float>(i) * 40, 0, -90}, {25, 4, 1.5f});
        }
        walls.add_component<engine::NavMeshSource>().shape = "colliders";

        auto& holder = e->create_object("Game");
        holder.set_active(false);  // its tables and lists only: the battle's own frame is not measured
        game = &holder.add_component<sc_game>();
        game->game_mod = EnumGameMod::Battle;
        game->navmesh = true;
        game->team.resize(2);
        game->team_info.resize(2);
        game->layer_mask_static_default = static_cast<int>(engine::layer_bit(battle_layers::kTerrain));
        game->layer_mask_unit = static_cast<int>(UnitMask());
        game->kick_type.resize(3);
        game->kick_type[1].direction.resize(3);
        game->kick_type[2].type = EnumWeaponType::bow;
        game->kick_type[2].distance = 2;
        game->kick_type[2].direction.resize(2);
        e->create_object("Fight").add_component<sc_fight>();

        for (int i = 0; i < kHorses; ++i) {
            auto& o = e->create_object("Horse");
            const Vec3 at{static_cast<float>(i % 20) * 10 - 95, 0, static_cast<float>(i / 20) * 14 - 28};
            o.transform().set_position({at.x, Ground(at), at.z});
            o.set_layer(battle_layers::HorseLayer(0));
            auto& box = o.add_component<engine::BoxCollider>();
            box.set_size({0.8f, 1.6f, 2.2f});
            box.set_center({0, 0.8f, 0});
            sc_horse& h = o.add_component<sc_horse>();
            h.collision = engine::handle_of(static_cast<engine::Collider*>(&box));
            h.script_game = engine::handle_of(game);
        }

        ClassGlobalUnit u;
        u.skills.skill[4].score = 50;
        e->create_object("MenBegin").add_component<Stamp>().at = &t_men_begin;
        std::vector<engine::GameObject*> objects;
        for (int i = 0; i < count; ++i) {
            const int team = i % 2;
            const int k = i / 2;
            const float side = team == 0 ? -1.0f : 1.0f;
            Vec3 at{static_cast<float>(k % 50) * 1.5f - 37, 0, side * (20 + static_cast<float>(k / 50) * 1.5f)};
            at.y = Ground(at);
            sc_man& m = bench::FieldSoldier(*e, *game, at, u, true);
            engine::GameObject& o = m.object();
            o.transform().set_euler_angles({0, team == 0 ? 0.0f : 180.0f, 0});
            men.push_back(&m);
            objects.push_back(&o);
        }
        e->create_object("BotsBegin").add_component<Stamp>().at = &t_bots_begin;
        for (std::size_t i = 0; i < men.size(); ++i) {
            sc_bot& b = objects[i]->add_component<sc_bot>();
            b.script_man = engine::handle_of(men[i]);
            b.script_game = engine::handle_of(game);
            men[i]->script_bot = engine::handle_of(&b);
            bots.push_back(engine::handle_of(&b));
        }
        e->create_object("BotsEnd").add_component<Stamp>().at = &t_bots_end;
        for (std::size_t i = 0; i < men.size(); ++i) {
            objects[i]->set_active(true);
            sc_man& m = *men[i];
            m.SetTeam(static_cast<int>(i % 2));
            const bool archer = i % 5 == 4;
            m.current_weapon.kick_type = game->kick_type[archer ? 2 : 1];
            m.current_weapon.info.info = {40, archer ? 1.0f : 1.5f, 0, 0};
            m.lod = 2;  // blows run on the swing clock, as most soldiers' do in a battle this size
        }
    }

    float Ground(Vec3 at) const { return terrain->sample_height(at.x + kSide / 2, at.z + kSide / 2); }

    void Step() {
        physics_frame = 0;
        const std::int64_t served = nav->path_queue_stats().served;
        e->step(kFrame);
        // The Input hooks ran first: navigation between t_input and t_nav, the collider
        // sync up to t_sync, sight lines up to t_sight.
        nav_ms.ms.push_back(t_nav - t_input);
        sync_ms.ms.push_back(t_sync - t_nav);
        sight_ms.ms.push_back(t_sight - t_sync);
        bots_ms.ms.push_back(t_bots_end - t_bots_begin);
        men_ms.ms.push_back(t_bots_begin - t_men_begin);
        ai_ms.ms.push_back((t_nav - t_input) + (t_sight - t_sync) + (t_bots_end - t_bots_begin));
        physics_ms.ms.push_back(physics_frame);
        path_queue.ms.push_back(nav->queued_paths());
        paths_served += nav->path_queue_stats().served - served;
        sight_pending.ms.push_back(sight->pending());
        sight_wait.ms.push_back(sight->oldest_wait());
        sight_cast += sight->cast_last_frame();
    }

    std::unique_ptr<engine::Engine> e;
    engine::PhysicsWorld* physics = nullptr;
    engine::Navigation* nav = nullptr;
    engine::SightLines* sight = nullptr;
    engine::TerrainCollider* terrain = nullptr;
    sc_game* game = nullptr;
    std::vector<sc_man*> men;
    std::vector<engine::Handle<sc_bot>> bots;  // a bot goes with its soldier's death
    double t_input = 0, t_nav = 0, t_sync = 0, t_sight = 0, t_fixed = 0;
    double t_men_begin = 0, t_bots_begin = 0, t_bots_end = 0;
    double physics_frame = 0;
    std::int64_t paths_served = 0;
    std::int64_t sight_cast = 0;
    Samples nav_ms, sync_ms, sight_ms, bots_ms, men_ms, ai_ms, physics_ms, path_queue, sight_pending, sight_wait;
};

void clear(std::initializer_list<Samples*> all) {
    for (Samples* s : all) {
        s->ms.clear();
    }
}

void run(int count, int frames) {
    Battle b(count);
    const double build0 = now_ms();
    for (int i = 0; i < kWarmUp; ++i) {
        b.Step();
    }
    std::printf("start-up %d frames %.0f ms (mesh %d tiles, built in %.2f s)\n", kWarmUp, now_ms() - build0,
                b.nav->tile_count(), b.nav->last_build_seconds());
    clear({&b.nav_ms, &b.sync_ms, &b.sight_ms, &b.bots_ms, &b.men_ms, &b.ai_ms, &b.physics_ms, &b.path_queue, &b.sight_pending,
           &b.sight_wait});
    b.paths_served = 0;
    b.sight_cast = 0;
    for (int i = 0; i < frames; ++i) {
        b.Step();
    }
    int fighting = 0, reserved = 0, walking = 0, fallen = 0;
    for (const auto& handle : b.bots) {
        const sc_bot* bot = handle.get();
        if (!bot) {
            ++fallen;
            continue;
        }
        fighting += static_cast<bool>(bot->enemy);
        reserved += static_cast<bool>(bot->script_horse);
        walking += bot->target && !bot->enemy;
    }
    const auto row = [](const char* name, const Samples& s) {
        std::printf("  %-28s %7.3f %7.3f\n", name, s.at(0.5), s.at(0.95));
    };
    std::printf("%d bots, %d frames of %.1f ms; processor time per frame in ms: median p95\n", count, frames,
                kFrame * 1000);
    row("AI plus navigation", b.ai_ms);
    row("  bots' updates", b.bots_ms);
    row("  path queue service", b.nav_ms);
    row("  sight-line casts", b.sight_ms);
    row("collider sync (first query)", b.sync_ms);
    row("soldiers' own updates", b.men_ms);
    row("physics step (ground rays)", b.physics_ms);
    std::printf("  %-28s %7.0f %7.0f   (%lld searches served, %.1f a frame)\n", "path queue length", b.path_queue.at(0.5),
                b.path_queue.at(0.95), static_cast<long long>(b.paths_served),
                static_cast<double>(b.paths_served) / frames);
    std::printf("  %-28s %7.0f %7.0f   frames (queue %0.f / %0.f; %lld lines cast, %.1f a frame)\n",
                "sight-line queue wait", b.sight_wait.at(0.5), b.sight_wait.at(0.95), b.sight_pending.at(0.5),
                b.sight_pending.at(0.95), static_cast<long long>(b.sight_cast),
                static_cast<double>(b.sight_cast) / frames);
    std::printf("  at the end: %d fighting, %d walking to a goal, %d with a horse reserved, %d fallen\n", fighting,
                walking, reserved, fallen);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    int count = 2000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (std::atoi(argv[i]) > 0) {
            count = std::atoi(argv[i]);
        }
    }
    bench::pin_to_one_core();
    run(count, frames);
    return 0;
}
