// The player's target-lock search over 1,000 enemies on one core: soldier capsules
// scattered over a 500 x 500 m field, or all 1,000 packed into the 40 degree
// wedge ahead of the player within 150 m (the worst case for a bow: every one of
// them is in range and in the cone). Reported per search; the search runs every
// 0.5 s, so a 60 frames-per-second battle pays it once in 30 frames.
// Cases: melee (range 10 m), bow (range 200 m), and a kept lock (the target
// already held passes its one sight line and the run ends).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "battle/battle_layers.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/settings.h"

namespace {

using engine::Vec3;

constexpr int kEnemies = 1000;

struct LockField {
    std::unique_ptr<engine::Engine> e;
    sc_player* player = nullptr;
    sc_man* man = nullptr;

    LockField(bool bow, bool wedge) {
        engine::set_log_echo(false);
        engine::EngineOptions o;
        o.data_dir = std::filesystem::temp_directory_path() / "ravenmarch-bench-lock";
        o.seed = 7;
        e = std::make_unique<engine::Engine>(o);
        e->settings().set_int("aim", 1);
        engine::GameObject& gh = e->create_object("Game");
        gh.set_active(false);
        sc_game& game = gh.add_component<sc_game>();
        game.team.resize(2);
        game.layer_mask_kick = static_cast<int>(engine::layer_bit(battle_layers::SoldierLayer(1)) |
                                                engine::layer_bit(battle_layers::kTerrain));
        engine::Random& r = e->random();
        for (int i = 0; i < kEnemies; ++i) {
            Vec3 at;
            if (wedge) {
                const float a = r.range(-20.0f, 20.0f) * engine::kDeg2Rad;
                const float d = r.range(3.0f, 150.0f);
                at = {d * std::sin(a), 0, d * std::cos(a)};
            } else {
                at = {r.range(-250.0f, 250.0f), 0, r.range(-250.0f, 250.0f)};
            }
            engine::GameObject& f = e->create_object("Foe");
            f.set_active(false);
            f.set_layer(battle_layers::SoldierLayer(1));
            f.transform().set_position(at);
            auto& c = f.add_component<engine::CapsuleCollider>();
            c.set_height(1.8f);
            c.set_center({0, 0.9f, 0});
            sc_man& m = f.add_component<sc_man>();
            m.set_enabled(false);
            m.team = 1;
            f.set_active(true);
            game.team[1].man.push_back(engine::handle_of(&m));
        }
        engine::GameObject& mo = e->create_object("Player soldier");
        mo.set_active(false);
        man = &mo.add_component<sc_man>();
        man->team_enemy = 1;
        if (bow) {
            man->current_weapon.kick_type.type = EnumWeaponType::bow;
            man->current_weapon.kick_type.distance = 2;
            man->weapon_skill = 50;  // 200 m
        }
        engine::GameObject& rig = e->create_object("Camera");
        engine::GameObject& ph = e->create_object("Player");
        ph.set_active(false);
        player = &ph.add_component<sc_player>();
        player->_camera = rig.handle();
        player->script_game = engine::handle_of(&game);
        player->script_man = engine::handle_of(man);
        ph.set_active(true);
        e->step_frames(2, 1.0f / 60);  // the colliders join the world
        player->cancel_invoke();
    }
};

void Search(benchmark::State& state, bool bow, bool wedge, bool keep) {
    bench::pin_to_one_core();
    LockField f(bow, wedge);
    f.player->FindEnemy();
    f.player->cancel_invoke();
    int locked = f.player->script_man_enemy ? 1 : 0;
    for (auto _ : state) {
        if (!keep) {
            f.player->script_man_enemy = {};
        }
        f.player->FindEnemy();
        f.player->cancel_invoke();
        benchmark::DoNotOptimize(f.player->script_man_enemy);
    }
    state.counters["locked"] = locked;
}

void BM_LockMeleeField(benchmark::State& s) { Search(s, false, false, false); }
void BM_LockBowField(benchmark::State& s) { Search(s, true, false, false); }
void BM_LockBowWedge(benchmark::State& s) { Search(s, true, true, false); }
void BM_LockBowWedgeKept(benchmark::State& s) { Search(s, true, true, true); }

BENCHMARK(BM_LockMeleeField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LockBowField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LockBowWedge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LockBowWedgeKept)->Unit(benchmark::kMicrosecond);

}  // namespace
