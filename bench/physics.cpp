// Physics cost on a battle-sized world: 2,000 soldier capsules (80 kg, upright,
// walking) on a 257 x 257 height field of 500 x 500 m. Reports ray casts per
// millisecond (straight down onto the ground from high up, a soldier's own ground
// ray from a metre above its feet, and chest-to-chest sight lines between
// soldiers) and the time of one physics step, with the capsules on the ground and
// with them held 0.3 m above it by their ground rays.
#include "engine/physics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace {

using engine::Vec3;

constexpr int kSoldiers = 2000;
constexpr int kSamples = 257;
constexpr float kSize = 500;

struct Battle {
    std::unique_ptr<engine::Engine> engine;
    engine::PhysicsWorld* physics = nullptr;
    engine::TerrainCollider* terrain = nullptr;
    std::vector<engine::Rigidbody*> soldiers;

    explicit Battle(bool ground_ray) {
        engine::set_log_echo(false);
        engine::EngineOptions options;
        options.data_dir = std::filesystem::temp_directory_path() / "ravenmarch-bench-physics";
        engine = std::make_unique<engine::Engine>(options);
        physics = &engine->service<engine::PhysicsWorld>();

        auto& land = engine->create_object("landscape");
        land.transform().set_position({-kSize / 2, 0, -kSize / 2});
        std::vector<float> heights(kSamples * kSamples);
        for (int z = 0; z < kSamples; ++z) {
            for (int x = 0; x < kSamples; ++x) {
                heights[z * kSamples + x] = 0.5f + 0.25f * std::sin(x * 0.11f) * std::cos(z * 0.07f);
            }
        }
        terrain = &land.add_component<engine::TerrainCollider>();
        terrain->set_heights(kSamples, kSamples, {kSize, 20, kSize}, heights);

        // Two armies facing each other across the middle, 1.5 m apart in ranks.
        for (int i = 0; i < kSoldiers; ++i) {
            int team = i % 2;
            int k = i / 2;
            float x = (k % 40) * 1.5f - 30;
            float z = (k / 40) * 1.5f + 3;
            z = team == 0 ? -z : z;
            float ground = terrain->sample_height(x + kSize / 2, z + kSize / 2);
            auto& o = engine->create_object("soldier");
            o.set_layer(11 + team);
            o.transform().set_position({x, ground + 0.05f, z});
            auto& capsule = o.add_component<engine::CapsuleCollider>();
            capsule.set_radius(0.35f);
            capsule.set_height(ground_ray ? 1.5f : 1.8f);
            capsule.set_center({0, ground_ray ? 1.05f : 0.9f, 0});
            auto& body = o.add_component<engine::Rigidbody>();
            body.set_mass(80);
            // Held by the ray: height and every rotation fixed.
            body.set_constraints(ground_ray ? 116 : engine::kFreezeRotation);
            body.set_ground_ray(ground_ray);
            soldiers.push_back(&body);
        }
        for (int s = 0; s < 50; ++s) {
            walk(s);
            physics->step(0.02f);
        }
    }

    // Soldiers walk toward the enemy, so none of them falls asleep.
    void walk(int s) {
        for (std::size_t i = 0; i < soldiers.size(); ++i) {
            Vec3 v = soldiers[i]->velocity();
            float ahead = (i % 2 == 0 ? 1.5f : -1.5f);
            soldiers[i]->set_velocity({0.3f * std::sin(0.1f * (s + static_cast<int>(i))), v.y, ahead});
        }
    }
};

Battle& battle() {
    static Battle b(false);
    return b;
}

Battle& held_battle() {
    static Battle b(true);
    return b;
}

// Casts run inside frames, as the game's do: the world syncs once per frame. The
// time scale is 0 so the frames run no physics step; each frame makes 1,000 casts.
constexpr int kCastsPerFrame = 1000;

enum class Cast { Down, Ground, SightLine };

class Caster : public engine::Component {
public:
    Battle* battle = nullptr;
    Cast cast = Cast::Down;
    int next = 0;

    void on_update() override {
        engine::QueryOptions options;
        options.mask = engine::layer_bit(0);
        if (cast == Cast::SightLine) {
            options.mask |= engine::layer_bit(11) | engine::layer_bit(12);
        }
        for (int k = 0; k < kCastsPerFrame; ++k, ++next) {
            if (cast == Cast::Ground) {
                auto& soldier = *battle->soldiers[next % kSoldiers];
                auto ground = battle->physics->ground_ray(soldier.transform().position() + Vec3(0, 1, 0), 1.1f, options);
                benchmark::DoNotOptimize(ground);
                continue;
            }
            std::optional<engine::RaycastHit> hit;
            if (cast == Cast::SightLine) {
                auto& from = *battle->soldiers[(next * 7) % kSoldiers];
                auto& to = *battle->soldiers[(next * 13 + 1) % kSoldiers];
                hit = battle->physics->linecast(from.transform().position() + Vec3(0, 2, 0),
                                                to.transform().position() + Vec3(0, 1.5f, 0), options);
            } else {
                float x = static_cast<float>((next * 37) % 400) - 200;
                float z = static_cast<float>((next * 53) % 400) - 200;
                hit = battle->physics->raycast({x, 500, z}, {0, -1, 0}, 1000, options);
            }
            benchmark::DoNotOptimize(hit);
        }
    }
};

void Casts(benchmark::State& state, Cast cast) {
    Battle& b = battle();
    auto& caster = b.engine->create_object("caster").add_component<Caster>();
    caster.battle = &b;
    caster.cast = cast;
    b.engine->set_time_scale(0);
    b.engine->step(0.02f);  // the caster's start
    for (auto _ : state) {
        b.engine->step(0.02f);
    }
    b.engine->set_time_scale(1);
    b.engine->destroy(&caster.object());
    b.engine->step(0);
    state.counters["casts_per_ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kCastsPerFrame / 1000, benchmark::Counter::kIsRate);
}

void GroundRayCasts(benchmark::State& state) {
    Casts(state, Cast::Down);
}

void SoldierGroundRays(benchmark::State& state) {
    Casts(state, Cast::Ground);
}

void SightLines(benchmark::State& state) {
    Casts(state, Cast::SightLine);
}

void Step(benchmark::State& state, Battle& b) {
    int s = 0;
    for (auto _ : state) {
        b.walk(s++);
        b.physics->step(0.02f);
    }
    state.counters["bodies"] = b.physics->body_count();
}

void PhysicsStep(benchmark::State& state) {
    Step(state, battle());
}

void PhysicsStepGroundRay(benchmark::State& state) {
    Step(state, held_battle());
}

}  // namespace

BENCHMARK(GroundRayCasts)->Unit(benchmark::kMillisecond);
BENCHMARK(SoldierGroundRays)->Unit(benchmark::kMillisecond);
BENCHMARK(SightLines)->Unit(benchmark::kMillisecond);
BENCHMARK(PhysicsStep)->Unit(benchmark::kMillisecond);
// Its soldiers keep walking from one iteration to the next, so a fixed count
// makes runs of different builds step through the same battle.
BENCHMARK(PhysicsStepGroundRay)->Unit(benchmark::kMillisecond)->Iterations(600);
