// The soldiers' animation cost per frame on one core: 2,000 soldiers of the battle's
// soldier template in "Fight_forest", headless with pose writing on (no camera, so no
// animator is culled), walking to and fro and swinging their weapons, for 600 frames
// after 60 of start-up. Each soldier is held at an animation level: the mix of the
// battle (50 at level 0 with the animator, 450 at level 1 with the baked player, the
// rest at level 2 on the swing clock), then every soldier at level 0, 1 and 2 in turn.
//
// The animation cost of a frame is the animation phase (the animators, timed in the
// running battle) plus the soldiers' own work at levels 1 and 2 (the baked clip choice
// and events, the baked players and the swing clock), timed apart over as many frames
// once the battle has run. Prints medians and 95th percentiles in ms, and per soldier
// at each level in microseconds.
//
// Usage: bench_animation [--frames N] [--row K] [soldiers]; --row runs only row K (0 is
// the battle's mix). After each row a hash of the soldiers' placements lets two builds
// be checked to move them alike. The process pins itself to the
// first processor it may run on (choose it with taskset -c N).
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

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_animation_man.h"
#include "battle/soldier/sc_man.h"
#include "bench_support.h"
#include "data/catalogue.h"
#include "data/sc_info.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

using bench::now_ms;
using bench::Samples;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUp = 60;
constexpr int kColumns = 50;
constexpr float kSpacing = 1.5f;

class Crowd;

// Made before the soldiers: orders them at the start of the update pass and closes the
// animation phase at the start of the after-frame pass.
class First : public engine::Component {
public:
    Crowd* crowd = nullptr;
    void on_update() override;
    void on_late_update() override;
};

// Made after the soldiers: closes the update pass.
class Last : public engine::Component {
public:
    Crowd* crowd = nullptr;
    void on_update() override;
};

class Crowd {
public:
    // `level_of(i)`: the animation level soldier i is held at.
    Crowd(int count, int (*level_of)(int)) {
        engine::set_log_echo(false);
        engine::EngineOptions o;
        o.data_dir = std::filesystem::temp_directory_path() / "ravenmarch-bench-animation";
        o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
        o.seed = 7;
        e = std::make_unique<engine::Engine>(o);
        auto data = std::make_shared<Catalogue>();
        engine::FieldReport report;
        LoadBattleSceneData(o.content_dir, *data, report);
        RegisterBattleScenes(*e, data);
        if (!e->load_scene("Fight_forest")) {
            std::fprintf(stderr, "Fight_forest did not load\n");
            std::exit(1);
        }
        e->step_frames(2, kFrame);
        if (engine::GameObject* cam = e->find("Camera").get()) {
            cam->set_active(false);  // no camera: every animator counts as seen and writes its pose
        }
        engine::GameObject* gh = e->find("Game").get();
        engine::GameObject* ih = e->find("Info").get();
        game = gh ? gh->get_component<sc_game>() : nullptr;
        const sc_info* info = ih ? ih->get_component<sc_info>() : nullptr;
        if (!game || !info) {
            std::fprintf(stderr, "the forest has no controller or catalogue\n");
            std::exit(1);
        }
        // Swordsmen: the first unit type whose soldier arms a melee weapon with swings.
        e->create_object("First").add_component<First>().crowd = this;
        const ClassGlobalUnit* unit = nullptr;
        for (const ClassClan& clan : info->clan) {
            for (const ClassGlobalUnit& u : clan.units) {
                if (unit) {
                    break;
                }
                engine::GameObject* trial = e->instantiate(game->man_object, {0, 0, -200}, engine::kIdentity);
                sc_man& m = *trial->get_component<sc_man>();
                m.unit = u;
                m.CreateMan();
                if (m.current_weapon.kick_type.type == EnumWeaponType::sword &&
                    m.current_weapon.kick_type.direction.size() > 1) {
                    unit = &u;
                }
                e->destroy(trial);
            }
        }
        e->step_frames(1, kFrame);
        for (int i = 0; i < count; ++i) {
            const int team = i % 2;
            const int k = i / 2;
            const Vec3 at{static_cast<float>(k % kColumns) * kSpacing - 37, 0,
                          (team == 0 ? -1.0f : 1.0f) * (5 + static_cast<float>(k / kColumns) * kSpacing)};
            engine::GameObject* made = e->instantiate(game->man_object, at, engine::euler(0, team * 180.0f, 0));
            sc_man& m = *made->get_component<sc_man>();
            if (unit) {
                m.unit = *unit;
            }
            m.SetTeam(team);
            m.CreateMan();
            m.check_lod = false;  // held at its level
            m.lod = level_of(i);
            m.lod_visible = m.lod;
            men.push_back(&m);
            homes.push_back(at);
        }
        e->create_object("Last").add_component<Last>().crowd = this;
    }

    void Order() {
        mark_update = now_ms();
        const float t = static_cast<float>(e->time().time);
        for (std::size_t i = 0; i < men.size(); ++i) {
            sc_man& m = *men[i];
            // Walk to and fro along x, a swing every two seconds or so on each soldier's own phase.
            const Vec3 goal = homes[i] + Vec3(4 * std::sin(0.5f * t + static_cast<float>(i % 7)), 0, 0);
            const Vec3 to = goal - m.transform().position();
            const Vec3 flat{to.x, 0, to.z};
            const float d = engine::magnitude(flat);
            const Vec3 wish = d > 0.3f ? flat / d : Vec3(0);
            m.Run(wish, {wish.x, 0, wish.z}, m.transform().euler_angles().y, false);
            if ((frame + static_cast<int>(i)) % 130 == 0) {
                m.stamina = static_cast<float>(m.stamina_max);
                m.Kick(0);
            }
        }
        order_ms = now_ms() - mark_update;
    }

    void Step() {
        e->step(kFrame);
        ++frame;
        updates.ms.push_back(update_ms - order_ms);
        animation.ms.push_back(animation_ms);
    }

    std::unique_ptr<engine::Engine> e;
    sc_game* game = nullptr;
    std::vector<sc_man*> men;
    std::vector<Vec3> homes;
    int frame = 0;
    double mark_update = 0, order_ms = 0, update_ms = 0, mark_animation = 0, animation_ms = 0;
    Samples updates, animation;
};

void First::on_update() {
    crowd->Order();
}

void First::on_late_update() {
    crowd->animation_ms = now_ms() - crowd->mark_animation;
}

void Last::on_update() {
    crowd->update_ms = now_ms() - crowd->mark_update;
    crowd->mark_animation = now_ms();  // timed calls, routines, then the animation phase
}

struct Run {
    Samples updates, animation, direct;
    std::uint64_t fingerprint = 0;
};

// The soldiers' own animation work at levels 1 and 2, timed apart from the rest of their
// updates: the baked clip choice and its events, the baked player, the swing clock, and
// the level switch of every sixth frame. The walk goes on at the velocity reached.
Samples Direct(Crowd& c, int frames) {
    Samples out;
    for (int f = 0; f < frames; ++f) {
        const double t0 = now_ms();
        for (std::size_t i = 0; i < c.men.size(); ++i) {
            sc_man& m = *c.men[i];
            if (m.lod == 1) {
                m.AnimationManUpdate();
                if (sc_animation_man* p = m.animation_man.get(); p && p->enabled()) {
                    p->on_update();
                }
            } else if (m.lod == 2) {
                m.LodKickClock(kFrame);
            }
            if ((static_cast<int>(i) + f) % 6 == 0) {
                m.UpdateAnimatorActiavate();
            }
        }
        out.ms.push_back(now_ms() - t0);
        for (std::size_t i = 0; i < c.men.size(); ++i) {
            if ((f + static_cast<int>(i)) % 130 == 0) {
                sc_man& m = *c.men[i];
                m.stamina = static_cast<float>(m.stamina_max);
                m.Kick(0);
            }
        }
    }
    return out;
}

// A hash of where every part of every soldier stands, so two builds can be checked
// to move the crowd alike.
std::uint64_t Fingerprint(const Crowd& c) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h = (h ^ b[i]) * 1099511628211ull;
        }
    };
    std::vector<const engine::GameObject*> walk;
    for (const sc_man* m : c.men) {
        walk.assign(1, &m->object());
        while (!walk.empty()) {
            const engine::GameObject* g = walk.back();
            walk.pop_back();
            const Vec3 p = g->transform().position();
            const engine::Quat q = g->transform().rotation();
            mix(&p, sizeof p);
            mix(&q, sizeof q);
            walk.insert(walk.end(), g->children().begin(), g->children().end());
        }
        mix(&m->stamina, sizeof m->stamina);
    }
    return h;
}

Run run(int count, int frames, int (*level_of)(int)) {
    Crowd c(count, level_of);
    for (int i = 0; i < kWarmUp; ++i) {
        c.Step();
    }
    c.updates.ms.clear();
    c.animation.ms.clear();
    for (int i = 0; i < frames; ++i) {
        c.Step();
    }
    Run r{c.updates, c.animation, Direct(c, frames)};
    r.fingerprint = Fingerprint(c);
    return r;
}

int Mixed(int i) {
    return i < 50 ? 0 : i < 500 ? 1 : 2;
}
int Level0(int) {
    return 0;
}
int Level1(int) {
    return 1;
}
int Level2(int) {
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    int count = 2000;
    int only = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--row") == 0 && i + 1 < argc) {
            only = std::atoi(argv[++i]);
        } else if (std::atoi(argv[i]) > 0) {
            count = std::atoi(argv[i]);
        }
    }
    bench::pin_to_one_core();
    std::printf("%d soldiers, %d frames of %.1f ms; processor time per frame in ms: median p95\n", count, frames,
                kFrame * 1000);
    std::printf("animators: the animation phase; baked and clock: the soldiers' level-1 and level-2 work\n");
    std::printf("%-14s %16s %16s %16s   %s\n", "levels", "animators", "baked+clock", "animation", "per soldier (us)");
    struct Row {
        const char* name;
        int (*level_of)(int);
    } rows[] = {{"50/450/1500", Mixed}, {"all level 0", Level0}, {"all level 1", Level1}, {"all level 2", Level2}};
    for (int k = 0; k < static_cast<int>(std::size(rows)); ++k) {
        if (only >= 0 && k != only) {
            continue;
        }
        const Row& row = rows[k];
        const Run r = run(count, frames, row.level_of);
        Samples total;
        for (std::size_t i = 0; i < r.animation.ms.size() && i < r.direct.ms.size(); ++i) {
            total.ms.push_back(r.animation.ms[i] + r.direct.ms[i]);
        }
        std::printf(
            "%-14s %7.3f %8.3f %7.3f %8.3f %7.3f %8.3f   %8.3f   (soldiers' whole updates %.2f %.2f ms)\n",
            row.name, r.animation.at(0.5), r.animation.at(0.95), r.direct.at(0.5), r.direct.at(0.95),
            total.at(0.5), total.at(0.95), total.at(0.5) * 1000 / count, r.updates.at(0.5),
            r.updates.at(0.95));
        std::printf("%-14s positions %016llx\n", "", static_cast<unsigned long long>(r.fingerprint));
        std::fflush(stdout);
    }
    return 0;
}
