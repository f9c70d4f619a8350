// A siege's cost per frame on one core: 300 computer soldiers a side on a 500 x 500 m
// terrain with a line of walls between them, eight crewed catapults and four
// ballistas a side behind their lines. Each engine runs its own frame (cycle, crew
// recount and call) and a stand-in driver that searches enemies when its countdown
// runs out, aims at the one found and fires, as the engine drivers do. Physics, the
// soldiers' own frames and their bots run as usual (no skinned animation).
//
// Printed per frame, median and 95th percentile: the whole frame, the engines' share
// (their frames and drivers) and the soldiers' and bots' share; then how many engines
// have a target and how many stones and bolts left.
//
// Usage: bench_siege [--frames N]. The process pins itself to the first processor it
// may run on (choose it with taskset -c N).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "battle/battle_layers.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/sc_stone.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "bench_battle_field.h"
#include "bench_support.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"

namespace {

using bench::now_ms;
using bench::Stamp;
using bench::UnitMask;
using bench::Samples;
using engine::Vec3;

constexpr float kSide = 500;
constexpr int kSamples = 257;
constexpr float kRelief = 12;
// The fixed length given to every step, whatever the real time taken, so the 120 warm-up frames
// cover two seconds of game time on any machine.
constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUp = 120;
constexpr int kPerSide = 300;
constexpr int kCatapults = 8;
constexpr int kBallistas = 4;

// What a bot driver does each frame: count down, search, aim at the enemy, fire.
class Driver : public engine::Component {
public:
    sc_siege* siege = nullptr;
    void on_update() override {
        // The driver only lowers this countdown and never raises it; the pace of searches
        // therefore depends on the siege code setting it again.
        siege->find_enemy_timer -= engine().time().delta_time;
        if (siege->find_enemy_timer <= 0) {
            siege->FindEnemy();
        }
        // The enemy is held by handle and looked up each frame, so a target that has gone gives
        // null and the engine neither aims nor fires.
        if (const engine::GameObject* enemy = siege->enemy.get()) {
            // The target point is a child of the engine, so it is placed again in world space each
            // frame to follow a moving enemy. Fire is then called every frame with a target, which
            // leaves the pace of shots to the siege code.
            siege->target_point->transform().set_position(enemy->transform().position());
            siege->Fire();
        }
    }
};

class Siege {
public:
    Siege() {
        engine::set_log_echo(false);
        engine::EngineOptions options;
        options.data_dir = std::filesystem::temp_directory_path() / "ravenmarch-bench-siege";
        options.seed = 72;
        e = std::make_unique<engine::Engine>(options);
        // The name registered here must match the path entered for stones in the game's projectile
        // table further down.
        e->register_template("bench/stone", [](engine::GameObject& o) {
            o.set_layer(battle_layers::kProjectile);
            o.add_component<engine::Rigidbody>().set_mass(60);
            o.add_component<engine::SphereCollider>().set_radius(0.35f);
            o.add_component<sc_stone>();
        });
        // Must come before anything is placed, because Ground reads heights through this pointer.
        terrain = &bench::RollingTerrain(*e, kSide, kSamples, kRelief);
        auto& walls = e->create_object("Walls");
        // Thirteen walls from x = -120 to 120. Each is 12 m wide and they stand 20 m apart, which
        // leaves gaps of 8 m between them.
        for (int i = -6; i <= 6; ++i) {
            auto& w = e->create_object("Wall", &walls);
            w.set_layer(battle_layers::kScenery);
            Vec3 at{static_cast<float>(i) * 20, 0, 0};
            at.y = Ground(at) + 1;
            w.transform().set_position(at);
            w.add_component<engine::BoxCollider>().set_size({12, 4, 1.5f});
        }
        auto& holder = e->create_object("Game");
        holder.set_active(false);  // its tables and lists only
        game = &holder.add_component<sc_game>();
        game->game_mod = EnumGameMod::Battle;
        game->team.resize(2);
        game->team_info.resize(2);
        game->team_controll.resize(2);
        game->layer_mask_static_default = static_cast<int>(engine::layer_bit(battle_layers::kTerrain));
        game->layer_mask_unit = static_cast<int>(UnitMask());
        // Entry 1 must exist, since every soldier's weapon copies its kick type from there below.
        game->kick_type.resize(2);
        game->kick_type[1].direction.resize(3);
        game->res_projectile.path.resize(kProjectileKinds);
        game->res_projectile.path[static_cast<int>(EnumProjectile::stone)] = "bench/stone";
        e->create_object("Fight").add_component<sc_fight>();

        // The three stamps split the frame by creation order: this one comes before the soldiers,
        // the next after soldiers and bots, the last after the engines. An object created in
        // another place would be charged to the wrong share.
        e->create_object("MenBegin").add_component<Stamp>().at = &t_men;
        ClassGlobalUnit u;
        u.skills.skill[4].score = 50;
        std::vector<engine::GameObject*> objects;
        // Even indexes are team 0 at negative z, odd ones team 1 at positive z, in rows of 30. For
        // i = 65: team 1, k = 32, so column 2 of row 1, at x = -25 and z = 32. The last row stands
        // at z = 48.
        for (int i = 0; i < 2 * kPerSide; ++i) {
            const int team = i % 2;
            const int k = i / 2;
            const float side = team == 0 ? -1.0f : 1.0f;
            Vec3 at{static_cast<float>(k % 30) * 2.0f - 29, 0, side * (30 + static_cast<float>(k / 30) * 2.0f)};
            at.y = Ground(at);
            sc_man& m = bench::FieldSoldier(*e, *game, at, u, true);
            m.object().transform().set_euler_angles({0, team == 0 ? 0.0f : 180.0f, 0});
            men.push_back(&m);
            objects.push_back(&m.object());
        }
        // Soldier and bot each hold a handle to the other, so both directions are set here.
        for (std::size_t i = 0; i < men.size(); ++i) {
            sc_bot& b = objects[i]->add_component<sc_bot>();
            b.script_man = engine::handle_of(men[i]);
            b.script_game = engine::handle_of(game);
            men[i]->script_bot = engine::handle_of(&b);
        }
        e->create_object("EnginesBegin").add_component<Stamp>().at = &t_engines;
        for (int team = 0; team < 2; ++team) {
            const float side = team == 0 ? -1.0f : 1.0f;
            for (int i = 0; i < kCatapults + kBallistas; ++i) {
                const bool ballista = i >= kCatapults;
                // The twelve engines stand 10 m apart from x = -55 to 55, catapults first.
                // Catapults at z = 75 are 105 m from the enemy's front row and 123 m from its back
                // row, measured along z, so with a range of 120 the back row starts out of reach.
                Vec3 at{static_cast<float>(i) * 10 - 55, 0, side * (ballista ? 60.0f : 75.0f)};
                at.y = Ground(at);
                engines.push_back(&Engine(at, team == 0 ? 0.0f : 180.0f, ballista));
            }
        }
        e->create_object("EnginesEnd").add_component<Stamp>().at = &t_end;
        for (std::size_t i = 0; i < men.size(); ++i) {
            objects[i]->set_active(true);
            sc_man& m = *men[i];
            m.SetTeam(static_cast<int>(i % 2));
            m.current_weapon.kick_type = game->kick_type[1];
            m.current_weapon.info.info = {40, 1.5f, 0, 0};
            m.lod = 2;
        }
        // Stepped directly and not through Step, so this first frame leaves no sample.
        e->step(kFrame);
        // Each side's first soldiers crew its engines.
        std::size_t next[2] = {0, 1};
        for (sc_siege* s : engines) {
            const int team = s->team;
            for (std::size_t p = 0; p < s->place.size(); ++p) {
                men[next[team]]->UseSiege(s);
                next[team] += 2;
            }
        }
    }

    // Builds the engine inactive and switches it on only when its fields, child points and driver
    // are in place, so no frame meets a half-filled one.
    sc_siege& Engine(Vec3 at, float yaw, bool ballista) {
        auto& o = e->create_object(ballista ? "Ballista" : "Catapult");
        o.set_active(false);
        o.set_layer(battle_layers::kEngine);
        o.transform().set_position(at);
        o.transform().set_euler_angles({0, yaw, 0});
        auto& box = o.add_component<engine::BoxCollider>();
        box.set_size({2.4f, 2.5f, 3.5f});
        // Half the box's height, so its underside lies at the object's origin, on the ground.
        box.set_center({0, 1.25f, 0});
        sc_siege& s = o.add_component<sc_siege>();
        s.script_game = engine::handle_of(game);
        s.type = ballista ? sc_siege::EnumSiegeType::balista : sc_siege::EnumSiegeType::catapult;
        s.projectile = ballista ? EnumProjectile::bolt_big : EnumProjectile::stone;
        s.takeover = false;
        // The yaw doubles as the side: exactly 0 means team 0, anything else team 1. The exact
        // comparison holds because the constructor passes only 0 or 180.
        s.team = yaw == 0 ? 0 : 1;
        s.range = 120;
        s.range_min = ballista ? 5 : 25;
        s.projectile_count = 20;
        s.target_type = {sc_siege::EnumTarget::man, sc_siege::EnumTarget::siege};
        auto child = [&](const char* name, Vec3 local) {
            auto& c = e->create_object(name, &o);
            c.transform().set_local_position(local);
            return c.handle();
        };
        for (int i = 0; i < (ballista ? 1 : 2); ++i) {
            sc_siege::ClassPlace p;
            p.point = child("place", {static_cast<float>(i) * 1.4f, 0, -2});
            s.place.push_back(p);
        }
        s.find_point = child("find_point", {0, 0, -2.5f});
        s.shot_point = child("shot_point", {0, 2.6f, 1});
        s.see_point = child("see_point", {0, 3, 0});
        s.target_point = child("target_point", {0, 1, 60});
        o.add_component<Driver>().siege = &s;
        o.set_active(true);
        return s;
    }

    // World x and z are centred on the field while the terrain is sampled from its corner, so x =
    // -250 reads at 0 and x = 0 at 250.
    float Ground(Vec3 at) const { return terrain->sample_height(at.x + kSide / 2, at.z + kSide / 2); }

    // The stamps are written during the step, so the shares can be taken only after it returns.
    // Work outside the two spans, such as physics, counts in the whole frame alone, so the shares
    // need not add up to it.
    void Step() {
        const double t0 = now_ms();
        e->step(kFrame);
        frame_ms.ms.push_back(now_ms() - t0);
        engines_ms.ms.push_back(t_end - t_engines);
        men_ms.ms.push_back(t_engines - t_men);
    }

    // Declared first and so destroyed last; the raw pointers below refer to objects it owns.
    std::unique_ptr<engine::Engine> e;
    engine::TerrainCollider* terrain = nullptr;
    sc_game* game = nullptr;
    std::vector<sc_man*> men;
    std::vector<sc_siege*> engines;
    // The stamp components hold the addresses of these three, so a Siege must stay where it was
    // built.
    double t_men = 0, t_engines = 0, t_end = 0;
    Samples frame_ms, engines_ms, men_ms;
};

void run(int frames) {
    Siege s;
    for (int i = 0; i < kWarmUp; ++i) {
        s.Step();
    }
    // Drops the warm-up samples but keeps the battle as it stands: shots already fired stay off
    // the closing count, which starts from 24 engines with 20 each, 480 in all.
    s.frame_ms.ms.clear();
    s.engines_ms.ms.clear();
    s.men_ms.ms.clear();
    const double t0 = now_ms();
    for (int i = 0; i < frames; ++i) {
        s.Step();
    }
    const double all = now_ms() - t0;
    int aiming = 0, stones = 0, crewed = 0;
    for (const sc_siege* g : s.engines) {
        aiming += static_cast<bool>(g->enemy);
        stones += g->projectile_count;
        crewed += static_cast<bool>(g->controll_man);
    }
    const auto row = [](const char* name, const Samples& v) {
        std::printf("  %-28s %7.3f %7.3f\n", name, v.at(0.5), v.at(0.95));
    };
    std::printf("%d v %d, %d catapults and %d ballistas a side, %d frames of %.1f ms (%.0f ms in all)\n", kPerSide,
                kPerSide, kCatapults, kBallistas, frames, kFrame * 1000, all);
    std::printf("processor time per frame in ms:  median     p95\n");
    row("whole frame", s.frame_ms);
    row("engines and their drivers", s.engines_ms);
    row("soldiers and bots", s.men_ms);
    std::printf("  at the end: %d of %zu engines crewed, %d with a target, %d stones and bolts left\n", crewed,
                s.engines.size(), aiming, stones);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    for (int i = 1; i < argc; ++i) {
        // A trailing --frames without a value is ignored and leaves 600. A value that is not a
        // number reads as 0 and is raised to 1, so the samples are never empty.
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        }
    }
    // Comes before the engine is built, so set-up, warm-up and measured frames all run on the same
    // core.
    bench::pin_to_one_core();
    run(frames);
    return 0;
}
