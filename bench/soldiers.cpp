// The battle soldiers' own cost per frame on one core: 2,000 soldiers, 1,000 a
// side, on a 500 x 500 m terrain, each walking through sc_man.Run toward a target
// that moves with its army, for 600 frames after 60 of start-up. Prints the median
// and 95th percentile of the soldiers' updates and of the physics step, first with
// every soldier in ground-ray mode (as the battle template has it), then with the
// same soldiers as free capsules on the terrain.
//
// Then the cost of making one soldier of the forest battle through sc_game.CreateUnit,
// and last the cost of 1,000 arrows in flight in the forest (one line cast each a
// frame, launched from their pools and topped up as they land).
//
// Usage: bench_soldiers [--frames N] [--create-only] [--arrows-only] [--rays-only] [soldiers];
// --rays-only stops after the ground-ray run. The process pins itself to the first
// processor it may run on (choose it with taskset -c N).
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "battle/battle_layers.h"
#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_arrow.h"
#include "battle/soldier/sc_man.h"
#include "bench_battle_field.h"
#include "bench_support.h"
#include "data/catalogue.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/random.h"

namespace {

using engine::Vec3;

constexpr float kSide = 500;
constexpr int kSamples = 257;
constexpr float kRelief = 20;
constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUp = 60;

double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct Samples {
    std::vector<double> ms;
    double at(double q) const {
        if (ms.empty()) {
            return 0;
        }
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
        return v[std::min(v.size() - 1, i)];
    }
};

class Battle;

// The soldiers' controllers: each frame every soldier is told where to go. Made
// before the soldiers, so its update runs first and the soldiers' follow it.
class Orders : public engine::Component {
public:
    Battle* battle = nullptr;
    void on_update() override;
};

// Made after the soldiers: its update closes their timing.
class Clock : public engine::Component {
public:
    Battle* battle = nullptr;
    void on_update() override;
};

class Battle {
public:
    Battle(int count, bool grounded) {
        engine::set_log_echo(false);
        engine::EngineOptions options;
        options.data_dir = std::filesystem::temp_directory_path() / "ravenmarch-bench-soldiers";
        e = std::make_unique<engine::Engine>(options);
        e->add_frame_hook(engine::FramePhase::FixedStep, [this] { mark = now_ms(); });
        physics = &e->service<engine::PhysicsWorld>();
        e->add_frame_hook(engine::FramePhase::FixedStep, [this] { physics_frame += now_ms() - mark; });

        terrain = &bench::RollingTerrain(*e, kSide, kSamples, kRelief);

        auto& holder = e->create_object("Game");
        holder.set_active(false);  // only its tables count here
        game = &holder.add_component<sc_game>();
        game->game_mod = EnumGameMod::Battle;
        game->team.resize(2);
        game->team_info.resize(2);
        game->layer_mask_static_default = static_cast<int>(engine::layer_bit(battle_layers::kTerrain));

        e->create_object("Orders").add_component<Orders>().battle = this;
        ClassGlobalUnit u;
        u.skills.skill[4].score = 50;
        for (int i = 0; i < count; ++i) {
            const int team = i % 2;
            const int k = i / 2;
            const float side = team == 0 ? -1.0f : 1.0f;
            const Vec3 offset{static_cast<float>(k % 50) * 1.5f - 37, 0, side * static_cast<float>(k / 50) * 1.5f};
            Vec3 at = Goal(team, offset, 0);
            sc_man& m = bench::FieldSoldier(*e, *game, at, u, grounded);
            engine::GameObject& o = m.object();
            o.set_active(true);
            m.SetTeam(team);
            men.push_back(&m);
            offsets.push_back(offset);
        }
        e->create_object("Clock").add_component<Clock>().battle = this;
    }

    Vec3 Goal(int team, Vec3 offset, float t) const {
        const float side = team == 0 ? -1.0f : 1.0f;
        Vec3 at = Vec3(12 * std::sin(0.2f * t + static_cast<float>(team)), 0,
                       side * std::max(25 - 2.5f * t, -10.0f)) + offset;
        at.y = terrain->sample_height(at.x + kSide / 2, at.z + kSide / 2);
        return at;
    }

    void Order() {
        const float t = static_cast<float>(e->time().time);
        for (std::size_t i = 0; i < men.size(); ++i) {
            sc_man& m = *men[i];
            const Vec3 to = Goal(m.team, offsets[i], t) - m.transform().position();
            const Vec3 flat{to.x, 0, to.z};
            const float d = engine::magnitude(flat);
            const Vec3 wish = d > 0.5f ? flat / d : Vec3(0);
            const float yaw = std::atan2(flat.x, flat.z) * 57.29578f;
            m.Run(wish, {0, 0, d > 0.5f ? 1.0f : 0.0f}, yaw, d > 0.5f);
        }
        mark_updates = now_ms();
    }

    void Step() {
        physics_frame = 0;
        e->step(kFrame);
        physics_ms.ms.push_back(physics_frame);
        updates_ms.ms.push_back(updates_frame);
    }

    std::unique_ptr<engine::Engine> e;
    engine::PhysicsWorld* physics = nullptr;
    engine::TerrainCollider* terrain = nullptr;
    sc_game* game = nullptr;
    std::vector<sc_man*> men;
    std::vector<Vec3> offsets;
    double mark = 0;
    double mark_updates = 0;
    double physics_frame = 0;
    double updates_frame = 0;
    Samples physics_ms, updates_ms;
};

void Orders::on_update() {
    battle->Order();
}

void Clock::on_update() {
    battle->updates_frame = now_ms() - battle->mark_updates;
}


void run(int count, int frames, bool grounded) {
    Battle b(count, grounded);
    for (int i = 0; i < kWarmUp; ++i) {
        b.Step();
    }
    b.physics_ms.ms.clear();
    b.updates_ms.ms.clear();
    for (int i = 0; i < frames; ++i) {
        b.Step();
    }
    int held = 0;
    int asleep = 0;
    double travel = 0;
    std::uint64_t hash = 1469598103934665603ull;  // of every soldier's position, to compare builds
    for (std::size_t i = 0; i < b.men.size(); ++i) {
        held += b.men[i]->grounded;
        asleep += b.men[i]->rigid_body->is_sleeping();
        const Vec3 p = b.men[i]->transform().position();
        travel += std::fabs(p.z);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&p);
        for (std::size_t k = 0; k < sizeof p; ++k) {
            hash = (hash ^ bytes[k]) * 1099511628211ull;
        }
    }
    std::printf("%-12s %6d  %6.2f %6.2f   %6.2f %6.2f   | on rays %d asleep %d mean |z| %.1f m"
                " positions %016llx\n",
                grounded ? "ground rays" : "free", count, b.updates_ms.at(0.5), b.updates_ms.at(0.95),
                b.physics_ms.at(0.5), b.physics_ms.at(0.95), held, asleep,
                travel / static_cast<double>(b.men.size()), static_cast<unsigned long long>(hash));
    std::fflush(stdout);
}

// The cost of making one soldier in the forest battle (template copy, links, dressing
// from its unit): a campaign battle makes one every second frame.
// An engine over the game's content with "Fight_forest" loaded and two frames in; its
// controller, or null (with a line naming `what`) when the forest does not load.
sc_game* OpenForest(engine::Engine& e, const char* what) {
    auto data = std::make_shared<Catalogue>();
    engine::FieldReport report;
    if (!LoadBattleSceneData(RAVEN_DEFAULT_CONTENT_DIR, *data, report)) {
        std::printf("%s: the battle content does not load\n", what);
        return nullptr;
    }
    RegisterBattleScenes(e, data);
    if (!e.load_scene("Fight_forest")) {
        std::printf("%s: no scene Fight_forest\n", what);
        return nullptr;
    }
    e.step_frames(2, kFrame);
    engine::GameObject* g = e.find("Game").get();
    return g ? g->get_component<sc_game>() : nullptr;
}

engine::EngineOptions ForestOptions(const char* tag) {
    engine::EngineOptions o;
    o.data_dir = std::filesystem::temp_directory_path() / tag;
    o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    return o;
}

void create_units(int count) {
    engine::Engine e(ForestOptions("ravenmarch-bench-create"));
    sc_game* game = OpenForest(e, "create units");
    engine::GameObject* ih = e.find("Info").get();
    const sc_info* info = ih ? ih->get_component<sc_info>() : nullptr;
    if (!game || !info || info->clan.size() < 2) {
        std::printf("create units: the forest has no controller or catalogue\n");
        return;
    }
    Samples each;
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const int clan = 1 + i % (static_cast<int>(info->clan.size()) - 1);
        const int types = static_cast<int>(info->clan[static_cast<std::size_t>(clan)].units.size());
        if (types == 0) {
            continue;
        }
        const Vec3 at{static_cast<float>(i % 40) * 2 - 40, 0, static_cast<float>(i / 40) * 2 - 20};
        const double t0 = now_ms();
        sc_man* m = game->CreateUnit(nullptr, clan, i % types, at, {0, 0, 0}, false, i % 2, nullptr, 0, true, true);
        each.ms.push_back(now_ms() - t0);
        made += m != nullptr;
        if (i % 2 == 1) {
            e.step_frames(1, kFrame);  // as a battle does: one soldier every second frame
        }
    }
    std::printf("CreateUnit   %6d  %6.3f %6.3f ms per soldier (median p95), %d made\n", count, each.at(0.5),
                each.at(0.95), made);
    std::fflush(stdout);
}

// Brackets the arrows' own updates: one made before any arrow, one after the last.
class Stopwatch : public engine::Component {
public:
    double* mark = nullptr;
    Samples* laps = nullptr;  // null: starts the lap
    void on_update() override {
        if (laps) {
            laps->ms.push_back(now_ms() - *mark);
        } else {
            *mark = now_ms();
        }
    }
};

// 1,000 arrows kept in flight over the forest: their own updates, and the frame with
// them against the frame without.
void arrows(int count, int frames) {
    engine::Engine e(ForestOptions("ravenmarch-bench-arrows"));
    sc_game* game = OpenForest(e, "arrows");
    engine::GameObject* container = game ? game->game_setting.projectiles.get() : nullptr;
    if (!container) {
        std::printf("arrows: the forest has no projectile container\n");
        return;
    }
    engine::Random& random = e.random();
    const auto flying = [&] {
        int n = 0;
        for (engine::GameObject* k : container->children()) {
            const sc_arrow* a = k->active_self() ? k->get_component<sc_arrow>() : nullptr;
            n += a && a->activate;
        }
        return n;
    };
    const auto frame = [&](bool with_arrows) {
        if (with_arrows) {
            for (int n = flying(); n < count; ++n) {
                const Vec3 from{random.range(-150.0f, 150.0f), 2, random.range(-150.0f, 150.0f)};
                game->AttackTowerArrow(EnumProjectile::arrow, from, {random.range(-40.0f, -20.0f), random.range(0.0f, 360.0f), 0},
                                       10, 100);
            }
        }
        const double t0 = now_ms();
        e.step_frames(1, kFrame);
        return now_ms() - t0;
    };
    Samples without;
    Samples with;
    Samples own;
    double mark = 0;
    e.create_object("lap start").add_component<Stopwatch>().mark = &mark;
    for (int i = 0; i < kWarmUp; ++i) {
        frame(false);
    }
    for (int i = 0; i < frames; ++i) {
        without.ms.push_back(frame(false));
    }
    for (int i = 0; i < kWarmUp; ++i) {
        frame(true);
    }
    Stopwatch& lap_end = e.create_object("lap end").add_component<Stopwatch>();
    lap_end.mark = &mark;
    e.step_frames(1, kFrame);
    lap_end.laps = &own;
    const int made_before = static_cast<int>(container->children().size());
    for (int i = 0; i < frames; ++i) {
        with.ms.push_back(frame(true));
    }
    const int made = static_cast<int>(container->children().size());
    std::printf("arrows       %6d  %6.3f %6.3f ms a frame of their own updates (median p95); the whole frame "
                "%.3f %.3f beyond the scene's %.3f; %d made in all, %d while measuring\n",
                count, own.at(0.5), own.at(0.95), with.at(0.5) - without.at(0.5), with.at(0.95) - without.at(0.5),
                without.at(0.5), made, made - made_before);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    int count = 2000;
    int create = 400;
    bool create_only = false;
    bool arrows_only = false;
    bool rays_only = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--create-only") == 0) {
            create_only = true;
        } else if (std::strcmp(argv[i], "--arrows-only") == 0) {
            arrows_only = true;
        } else if (std::strcmp(argv[i], "--rays-only") == 0) {
            rays_only = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (std::atoi(argv[i]) > 0) {
            count = std::atoi(argv[i]);
        }
    }
    bench::pin_to_one_core();
    if (create_only) {
        create_units(create);
        return 0;
    }
    if (arrows_only) {
        arrows(1000, frames);
        return 0;
    }
    std::printf("%d frames of %.1f ms (physics step 20 ms); processor time per frame in ms: median p95\n", frames,
                kFrame * 1000);
    std::printf("mode         soldiers  updates         physics\n");
    run(count, frames, true);
    if (rays_only) {
        return 0;
    }
    run(count, frames, false);
    create_units(create);
    arrows(1000, frames);
    return 0;
}
