// The platform's cost of a battle, per simulated frame on one core: soldiers on a
// 500 x 500 m terrain with walls, each a capsule body in ground-ray mode with a
// crowd agent, in two armies walking to targets that move toward each other. Every
// frame each soldier casts its ground ray; every 0.5 s it asks for a sight line to
// an enemy through the sight-line budget; every 5 s it re-paths to its target.
// The camera follows the player's soldier in the middle of its army's front rank.
// Prints the median and 95th percentile of physics, crowd, queries and the whole
// frame over 600 frames (after 60 frames of start-up), for 500, 1,000, 2,000 and
// 4,000 soldiers (with the medians of the queries' two parts: the ground rays and
// the sight lines' casts, which include the frame's first-query sync), then the
// time to tear down scenes of 5,000 to 20,000 objects.
//
// Usage: bench_battle_scale [--frames N] [soldiers ...]. The process pins itself
// to the first processor it may run on (choose it with taskset -c N).
// BATTLE_FAR_DISTANCE and BATTLE_FAR_INTERVAL replace the navigation defaults.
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
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/camera.h"
#include "engine/navigation.h"
#include "engine/physics.h"

namespace {

using engine::Vec3;

constexpr float kSide = 500;
constexpr int kSamples = 257;
constexpr float kRelief = 20;
constexpr int kTerrainLayer = 0;
constexpr int kWallLayer = 8;
constexpr int kTeamLayer = 11;  // and 12
constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUp = 60;
constexpr int kSightEvery = 30;   // frames: 0.5 s
constexpr int kRepathEvery = 300; // frames: 5 s
constexpr std::uint32_t kGroundMask = engine::layer_bit(kTerrainLayer);
constexpr std::uint32_t kSightMask = engine::layer_bit(kTerrainLayer) | engine::layer_bit(kWallLayer);

// The thread's own processor time: on a shared machine other programs' turns on
// the same core are left out, so the figures are what the frame itself costs.
double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

float height01(int x, int z) {
    return 0.5f + 0.25f * std::sin(x * 0.11f) * std::cos(z * 0.07f);
}

// A seeded generator, so every run builds the same battle.
struct Lcg {
    std::uint32_t s = 2024;
    float next(float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

struct Wall {
    Vec3 center, size;
};

std::vector<Wall> walls() {
    std::vector<Wall> out;
    Lcg r;
    for (int i = 0; i < 12; ++i) {
        Vec3 c(r.next(-120, 120), 0, r.next(-60, 60));
        if (std::fabs(c.x) < 30) {
            c.x += c.x < 0 ? -30 : 30;  // leave the middle open
        }
        out.push_back({c, {r.next(8, 24), 4, 1}});
    }
    return out;
}

struct Soldier {
    engine::GameObject* object = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::NavAgent* agent = nullptr;
    engine::GameObject* enemy = nullptr;
    int team = 0;
    Vec3 offset{0};  // place in its army's block
    float ray_position = 0;
    float ray_position_lerp = 0;
    bool grounded = false;
};

struct Samples {
    std::vector<double> ms;
    double median() const { return at(0.5); }
    double p95() const { return at(0.95); }
    double at(double q) const {
        if (ms.empty()) {
            return 0;
        }
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
        return v[i];
    }
};

struct Frame {
    double physics = 0, crowd = 0, queries = 0;
    double rays = 0, sight = 0;  // of the queries: the ground rays, the sight lines cast
};

class Battle;

// Every soldier's per-frame platform calls, as the soldier's own update makes them.
class Army : public engine::Component {
public:
    Battle* battle = nullptr;
    void on_update() override;
};

class Battle {
public:
    explicit Battle(int count) {
        engine::set_log_echo(false);
        engine::EngineOptions options;
        options.data_dir = std::filesystem::temp_directory_path() / "ravenmarch-bench-battle";
        e = std::make_unique<engine::Engine>(options);
        // Marks around each platform hook: hooks of a phase run in the order added.
        e->add_frame_hook(engine::FramePhase::FixedStep, [this] { mark = now_ms(); });
        physics = &e->service<engine::PhysicsWorld>();
        e->add_frame_hook(engine::FramePhase::FixedStep, [this] { frame.physics += now_ms() - mark; });
        e->add_frame_hook(engine::FramePhase::Input, [this] { mark = now_ms(); });
        e->add_frame_hook(engine::FramePhase::Animation, [this] { mark = now_ms(); });
        nav = &e->service<engine::Navigation>();
        e->add_frame_hook(engine::FramePhase::Animation, [this] { frame.crowd += now_ms() - mark; });
        e->add_frame_hook(engine::FramePhase::Input, [this] {
            double t = now_ms();
            frame.crowd += t - mark;
            mark = t;
        });
        sight = &e->service<engine::SightLines>();
        e->add_frame_hook(engine::FramePhase::Input, [this] {
            const double served = now_ms() - mark;
            frame.queries += served;
            frame.sight += served;
        });
        sight->set_budget(80);

        build_world();
        build_armies(count);
        // The player's soldier in its army's front rank, the camera over its shoulder.
        engine::GameObject& player = *soldiers[2 * 25].object;
        nav->add_focus(player);
        auto& camera = e->create_object("Camera", &player);
        camera.transform().set_local_position({0, 4, -8});
        camera.add_component<engine::Camera>();
        e->create_object("Army").add_component<Army>().battle = this;
    }

    void build_world() {
        auto& land = e->create_object("Landscape");
        land.set_layer(kTerrainLayer);
        land.transform().set_position({-kSide / 2, 0, -kSide / 2});
        std::vector<float> unit(kSamples * kSamples);
        engine::NavHeightfield ground;
        ground.origin = {-kSide / 2, 0, -kSide / 2};
        ground.spacing = {kSide / (kSamples - 1), kSide / (kSamples - 1)};
        ground.columns = ground.rows = kSamples;
        ground.heights.resize(unit.size());
        for (int z = 0; z < kSamples; ++z) {
            for (int x = 0; x < kSamples; ++x) {
                unit[z * kSamples + x] = height01(x, z);
                ground.heights[z * kSamples + x] = height01(x, z) * kRelief;
            }
        }
        terrain = &land.add_component<engine::TerrainCollider>();
        terrain->set_heights(kSamples, kSamples, {kSide, kRelief, kSide}, unit);
        engine::NavGeometry geometry;
        geometry.add_heightfield(ground);
        for (const Wall& w : walls()) {
            float y = ground_at(w.center.x, w.center.z);
            auto& o = e->create_object("Wall");
            o.set_layer(kWallLayer);
            o.transform().set_position({w.center.x, y + w.size.y / 2 - 1, w.center.z});
            o.add_component<engine::BoxCollider>().set_size(w.size + Vec3(0, 2, 0));
            geometry.add_box({w.center.x, y + w.size.y / 2 - 1, w.center.z}, w.size + Vec3(0, 2, 0),
                             engine::kNotWalkable);
        }
        engine::NavBuildSettings settings;
        settings.agent_radius = 0.4f;
        settings.cell_size = 0.5f;
        settings.cell_height = 0.25f;
        settings.max_agents = 4096;
        settings.path_budget = 64;
        if (const char* v = std::getenv("BATTLE_FAR_DISTANCE")) {
            settings.far_distance = static_cast<float>(std::atof(v));
        }
        if (const char* v = std::getenv("BATTLE_FAR_INTERVAL")) {
            settings.far_interval = std::atoi(v);
        }
        double t = now_ms();
        nav->build(geometry, settings);
        build_ms = now_ms() - t;
    }

    float ground_at(float x, float z) const { return terrain->sample_height(x + kSide / 2, z + kSide / 2); }

    // Where a soldier walks: its army's moving target plus its place in the block, on the ground.
    Vec3 goal(const Soldier& s, float t) const {
        float side = s.team == 0 ? -1.0f : 1.0f;
        Vec3 at = Vec3(12 * std::sin(0.2f * t + s.team), 0, side * std::max(25 - 2.5f * t, -10.0f)) + s.offset;
        at.y = ground_at(at.x, at.z);
        return at;
    }

    void build_armies(int count) {
        Lcg r;
        for (int i = 0; i < count; ++i) {
            Soldier s;
            s.team = i % 2;
            int k = i / 2;
            float side = s.team == 0 ? -1.0f : 1.0f;
            s.offset = {(k % 50) * 1.5f - 37 + r.next(-0.2f, 0.2f), 0, side * (k / 50) * 1.5f};
            Vec3 at = goal(s, 0);
            auto& o = e->create_object("Soldier");
            o.set_layer(kTeamLayer + s.team);
            o.transform().set_position(at);
            auto& capsule = o.add_component<engine::CapsuleCollider>();
            capsule.set_radius(0.35f);
            capsule.set_height(1.5f);
            capsule.set_center({0, 1.05f, 0});  // 0.3 m above the feet: the ray holds the height
            auto& body = o.add_component<engine::Rigidbody>();
            body.set_mass(80);
            body.set_ground_ray(true);
            body.set_constraints(engine::kFreezeRotation);
            auto& agent = o.add_component<engine::NavAgent>();
            agent.radius = 0.4f;
            agent.speed = 3.5f;
            agent.update_position = false;
            agent.update_rotation = false;
            s.object = &o;
            s.body = &body;
            s.agent = &agent;
            s.ray_position = s.ray_position_lerp = at.y;
            soldiers.push_back(s);
        }
        for (std::size_t i = 0; i < soldiers.size(); ++i) {
            soldiers[i].enemy = soldiers[i ^ 1].object;
            soldiers[i].agent->set_destination(goal(soldiers[i], 0));
        }
    }

    void update() {
        const float dt = e->time().delta_time;
        const std::int64_t f = e->time().frame_count;
        const float t = static_cast<float>(e->time().time);
        double start = now_ms();
        for (Soldier& s : soldiers) {
            Vec3 p = s.object->transform().position();
            engine::QueryOptions options;
            options.mask = kGroundMask;
            auto hit = physics->ground_ray(p + Vec3(0, 1, 0), 1.1f, options);
            if (hit) {
                s.ray_position = hit->point.y;
                if (s.body->constraints() != 116) {
                    s.body->set_constraints(116);  // position y and every rotation held
                }
                if (!s.grounded) {
                    s.ray_position_lerp = s.ray_position;
                }
                s.grounded = true;
            } else {
                if (s.body->constraints() != engine::kFreezeRotation) {
                    s.body->set_constraints(engine::kFreezeRotation);
                }
                s.grounded = false;
            }
            if (s.grounded) {
                s.ray_position_lerp += (s.ray_position - s.ray_position_lerp) * std::min(1.0f, 30 * dt);
                s.object->transform().set_position({p.x, s.ray_position_lerp, p.z});
            }
        }
        double rays = now_ms();
        frame.queries += rays - start;
        frame.rays += rays - start;
        for (std::size_t i = 0; i < soldiers.size(); ++i) {
            Soldier& s = soldiers[i];
            Vec3 v = s.agent->velocity();
            if (s.agent->arrived() || glm::length(v) < 0.05f) {
                if (!s.body->is_sleeping() && s.body->speed() < 0.1f) {
                    s.body->sleep();
                }
            } else {
                s.body->set_velocity({v.x, 0, v.z});
            }
        }
        double moved = now_ms();
        for (std::size_t i = 0; i < soldiers.size(); ++i) {
            if ((f + static_cast<std::int64_t>(i) * 7) % kRepathEvery == 0) {
                soldiers[i].agent->set_destination(goal(soldiers[i], t + 5));
            }
        }
        double repaths = now_ms();
        frame.crowd += repaths - moved;
        for (std::size_t i = 0; i < soldiers.size(); ++i) {
            if ((f + static_cast<std::int64_t>(i)) % kSightEvery == 0) {
                sight->request(*soldiers[i].object, *soldiers[i].enemy, {0, 1.7f, 0}, {0, 1.3f, 0}, kSightMask);
            }
        }
        frame.queries += now_ms() - repaths;
        other_ms += moved - rays;
    }

    // One frame, timed by part.
    void step() {
        frame = {};
        double t = now_ms();
        e->step(kFrame);
        double total = now_ms() - t;
        physics_ms.ms.push_back(frame.physics);
        crowd_ms.ms.push_back(frame.crowd);
        queries_ms.ms.push_back(frame.queries);
        rays_ms.ms.push_back(frame.rays);
        sight_ms.ms.push_back(frame.sight);
        total_ms.ms.push_back(total);
        max_queue = std::max(max_queue, nav->path_queue_stats().queued);
        max_sight_wait = std::max(max_sight_wait, sight->oldest_wait());
        far_sum += nav->far_agents();
        sight_cast += sight->cast_last_frame();
    }

    void clear_samples() {
        physics_ms.ms.clear();
        crowd_ms.ms.clear();
        queries_ms.ms.clear();
        rays_ms.ms.clear();
        sight_ms.ms.clear();
        total_ms.ms.clear();
        max_queue = 0;
        max_sight_wait = 0;
        far_sum = 0;
        sight_cast = 0;
        other_ms = 0;
    }

    // Positions folded into one number: equal runs give equal sums.
    double checksum() const {
        double sum = 0;
        for (std::size_t i = 0; i < soldiers.size(); ++i) {
            Vec3 p = soldiers[i].object->transform().position();
            sum += (static_cast<double>(i % 97) + 1) * (p.x + 3.0 * p.y + 7.0 * p.z);
        }
        return sum;
    }

    std::unique_ptr<engine::Engine> e;
    engine::PhysicsWorld* physics = nullptr;
    engine::Navigation* nav = nullptr;
    engine::SightLines* sight = nullptr;
    engine::TerrainCollider* terrain = nullptr;
    std::vector<Soldier> soldiers;
    Frame frame;
    double mark = 0;
    double build_ms = 0;
    double other_ms = 0;
    Samples physics_ms, crowd_ms, queries_ms, total_ms;
    Samples rays_ms, sight_ms;
    int max_queue = 0;
    int max_sight_wait = 0;
    double far_sum = 0;
    double sight_cast = 0;
};

void Army::on_update() {
    battle->update();
}


void run(int count, int frames) {
    Battle b(count);
    for (int i = 0; i < kWarmUp; ++i) {
        b.step();
    }
    b.clear_samples();
    for (int i = 0; i < frames; ++i) {
        b.step();
    }
    int asleep = 0;
    int walking = 0;
    for (const Soldier& s : b.soldiers) {
        asleep += s.body->is_sleeping();
        walking += s.agent->on_navmesh();
    }
    engine::NavQueueStats q = b.nav->path_queue_stats();
    std::printf("%6d  %5.2f %5.2f   %5.2f %5.2f   %5.2f %5.2f   %5.2f %5.2f   | queries: ground rays %.2f sight %.2f  far %5.0f  sight %4.1f/frame wait<=%d  paths served %lld mean wait %.1f max %d queued<=%d  asleep %d on mesh %d  sum %.3f\n",
                count, b.physics_ms.median(), b.physics_ms.p95(), b.crowd_ms.median(), b.crowd_ms.p95(),
                b.queries_ms.median(), b.queries_ms.p95(), b.total_ms.median(), b.total_ms.p95(),
                b.rays_ms.median(), b.sight_ms.median(),
                b.far_sum / frames, b.sight_cast / frames, b.max_sight_wait, static_cast<long long>(q.served),
                q.mean_wait, q.max_wait, b.max_queue, asleep, walking, b.checksum());
    std::fflush(stdout);
}

void teardown(int count) {
    auto options = engine::EngineOptions{};
    options.data_dir = std::filesystem::temp_directory_path() / "ravenmarch-bench-battle";
    auto e = std::make_unique<engine::Engine>(options);
    e->service<engine::PhysicsWorld>();
    for (int i = 0; i < count; ++i) {
        auto& o = e->create_object("Crate");
        o.transform().set_position({static_cast<float>(i % 100) * 2, 0, static_cast<float>(i / 100) * 2});
        o.add_component<engine::BoxCollider>();
    }
    e->step(kFrame);
    double t = now_ms();
    e.reset();
    std::printf("teardown of %6d objects with colliders: %7.2f ms\n", count, now_ms() - t);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (std::atoi(argv[i]) > 0) {
            counts.push_back(std::atoi(argv[i]));
        }
    }
    if (counts.empty()) {
        counts = {500, 1000, 2000, 4000};
    }
    bench::pin_to_one_core();
    std::printf("%d frames of %.1f ms (physics step 20 ms); processor time per frame in ms: median p95\n",
                frames, kFrame * 1000);
    std::printf("soldiers  physics       crowd         queries       total\n");
    for (int count : counts) {
        run(count, frames);
    }
    for (int count : {5000, 10000, 20000}) {
        teardown(count);
    }
    return 0;
}
