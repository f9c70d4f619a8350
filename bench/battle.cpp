// A whole campaign battle's cost on one core: "Fight_forest" headless with a "FightInfo"
// that hands it two armies, spawned by the campaign-battle manager through the
// battle's own soldier creation (bots, physics, navigation, sight lines, animation,
// the battle controller and its HUD), then stepped at 60 frames a second.
//
// Runs, one scenario function each:
//   field N     N v N on a field of 2N (`set_fight_scale`), everyone spawned before the
//               clock starts; 600 frames after 120 of start-up, median and 95th
//               percentile per frame of the whole frame and of each part: the path
//               queue, the collider sync of the frame's first query, the sight lines,
//               the update pass (soldiers, bots and battle scripts), the crowd
//               steering, the animators, the physics step, the after-frame and GUI
//               passes, the culling record and the rest; then the bots' own updates
//               timed apart over 120 frames, and the player's enemy search (side 0's
//               first soldier is the player's, as the campaign's army list has it) run
//               in the update pass every frame for 120 frames.
//   campaign N  N v N as the campaign fights it (field size 300, so waves come from the
//               reserves), played until the battle ends: frames, game seconds,
//               processor seconds and the losses.
//   siege N     the field battle of N v N with eight catapults a side from the armies'
//               siege kit, four castle ballistas a side and a line of walls between the
//               sides; side 0 also brings a covered ram and two siege towers, side 1 two
//               castle towers and the oil cauldron over the gate. The ram and the towers
//               start 25 m before the wall with side 0's nearest soldiers aboard; the
//               other crews board by themselves and the engines' commanders drive and
//               fire them. As field, with the engines' share (their frames, commanders,
//               searches, shots and the cauldron) timed in one block; then the siege
//               plays on untimed for up to 150 s: when each tower drops its bridge on
//               the wall (or is shot to pieces), the ram's first blow, the gate's fall.
//               The castle gate stands in a gap of the wall line for the catapults;
//               after the timed frames a thrower launches volleys of stones: after a
//               warm-up longer than a stone's longest flight, a thousand shots must
//               take every stone from the pool (the count of stones made stays).
//   castle N    the castle siege on FightCastleNew as the campaign map opens it: side 0
//               holds the castle (gate level 3, defence towers, the cauldron), side 1
//               storms it with a covered ram, two siege towers and catapults spawned
//               into the level's slots, N v N all on the field; the level's background
//               load time, then frames as field.
//   squads N    the field battle of N v N in which side 0 forms five squads through the
//               forest's squad map and all five change formation at once every 10 s:
//               the 95th percentile and worst frame of the 2 s after each change against
//               the other frames, and the changes' own calls timed apart; then each part
//               of the frame after a change beside the same part in the other frames, and
//               the sight lines cast a frame and left waiting, and what each side's
//               soldiers are doing (bodies awake, guards up, enemy searches, fights).
//   nosquads N  the squads run's battle and frames with side 0 left to its own bots.
//
//   level ROW N the campaign's field battle of N v N (field size 300) on landscape row
//               ROW (0 plain, 6 mountains ...), its terrain piece built at the start:
//               the scene's load and ready time, then frames as field.
//   loads       each level (forest, sea, port) loaded as the loading screen loads it:
//               wall time to read the scene and to be ready to spawn, mesh build time.
//   ctf N       a quick battle of capture the flag on "Fight_forest" as the menu starts
//               it: N bot seats (the cap is 100) on two sides, both flags at their bases,
//               respawns after the mode's delay; once every seat has fielded a soldier,
//               the sides close until the first fall and 120 frames more, then the
//               timed frames (--frames; a minute, 3600, shows the respawns and the
//               rounds): median and 95th percentile per frame, with the soldiers on
//               the field, the falls, the soldiers fielded anew, the flags taken and
//               the rounds ended while timed.
//   bomb N      the same for the bomb on "FightCastleNew": the attackers fetch the bomb
//               from before the wall and carry it through the open gateway into the
//               yard; the bomb taken, planted and its rounds decided while timed.
//
// Usage: bench_battle [--frames N] [field N | campaign N | siege N | castle N | squads N | nosquads N | level ROW N |
// loads | ctf N | bomb N]...; without runs: field 1000, field 300, campaign 300, siege 300. The
// process pins itself to the first processor it may run on (choose it with taskset -c N).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_layers.h"
#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_bomb.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_flag.h"
#include "battle/scene/sc_game.h"
#include "battle/scenery/sc_landscape.h"
#include "battle/siege/sc_balista.h"
#include "battle/siege/sc_catapult.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_katel.h"
#include "battle/siege/sc_ram.h"
#include "battle/siege/sc_siege_tower.h"
#include "battle/siege/sc_tower.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/sc_stone.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "battle/squad/sc_squad_new.h"
#include "battle/squad/sc_squad_soldiers.h"
#include "bench_support.h"
#include "campaign/sc_fight_info.h"
#include "data/catalogue.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/update_prefetch.h"
#include "menu/sc_player_info.h"

namespace {

// The battle runs' engine: a fresh data folder of its own, the source tree's content and
// one seed, so runs compare.
engine::EngineOptions BattleBenchOptions(const char* folder) {
    engine::EngineOptions o;
    o.data_dir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(o.data_dir);
    o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    o.seed = 58;
    return o;
}

using bench::now_ms;
using bench::Samples;

constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUp = 120;
constexpr int kBotFrames = 120;
constexpr int kCampaignFrameLimit = 60 * 60 * 30;  // half an hour of game time
constexpr int kSiegeCatapults = 8;
constexpr int kSiegeBallistas = 4;
constexpr int kBallistaSlot = 1;  // the forest's castle defence slot of the ballista
constexpr int kCoveredRam = 85;   // catalogue objects of the covered ram and the siege tower
constexpr int kSiegeTower = 86;
constexpr const char* kCastleTower = "templates/battle/engines/siege_defence_tower";

// Every engine's frame, its crew's commander and the cauldron in one timed block of the
// update pass: their own components are switched off once they have started.
class SiegeFrames : public engine::Component {
public:
    sc_game* game = nullptr;
    std::vector<engine::Handle<sc_katel>> cauldrons;
    double ms = 0;
    void on_update() override {
        const double t0 = now_ms();
        for (std::size_t i = 0; i < game->siege.size(); ++i) {
            sc_siege* s = game->siege[i].get();
            if (!s) {
                continue;
            }
            s->set_enabled(false);
            s->on_update();
            if (s->death) {
                continue;  // it left the list
            }
            Drive<sc_catapult>(*s);
            Drive<sc_balista>(*s);
            Drive<sc_tower>(*s);
            Drive<sc_ram>(*s);
            if (sc_siege_tower* t = s->get_component<sc_siege_tower>()) {
                t->set_enabled(false);
                t->on_update();
            }
        }
        for (const engine::Handle<sc_katel>& h : cauldrons) {
            if (sc_katel* k = h.get()) {
                k->set_enabled(false);
                k->on_update();
            }
        }
        ms = now_ms() - t0;
    }
    void on_late_update() override {
        const double t0 = now_ms();
        for (const engine::Handle<sc_siege>& h : game->siege) {
            if (sc_siege* s = h.get()) {
                s->on_late_update();
            }
        }
        ms += now_ms() - t0;
    }

private:
    template <class D>
    static void Drive(sc_siege& s) {
        if (D* d = s.get_component<D>()) {
            d->script_siege = engine::handle_of(&s);
            d->set_enabled(false);
            d->on_update();
        }
    }
};

// The player's enemy search timed in the update pass, after the frame's first query
// brought the colliders up to date, as in play: while on, it runs every frame (each
// call sets its own round of 0.5 s back, so the round never runs twice); `locked`
// counts the searches that end holding an enemy.
class SearchFrames : public engine::Component {
public:
    sc_game* game = nullptr;
    bool on = false;
    Samples ms;
    int locked = 0;
    void on_update() override {
        sc_player* p = on ? game->script_player.get() : nullptr;
        if (!p || !game->script_man) {
            return;
        }
        const double t0 = now_ms();
        p->FindEnemy();
        ms.ms.push_back(now_ms() - t0);
        locked += p->script_man_enemy ? 1 : 0;
    }
};

// The forest with both armies in "FightInfo" and stamps round every part of the frame.
class Forest {
public:
    /// `per_side` soldiers a side; `field` the fixed field size, 0 for the settings' `fight_scale`;
    /// `landscape` the row "FightInfo" names; `scene` the level; `before_load` fills the rest of
    /// "FightInfo" that the level reads as it loads (the castle's side, its gate, the siege kit).
    Forest(int per_side, int field, int fight_scale, int landscape = 0, const char* scene = "Fight_forest",
           const std::function<void(sc_fight_info&)>& before_load = {}) {
        engine::set_log_echo(false);
        e = std::make_unique<engine::Engine>(BattleBenchOptions("ravenmarch-bench-battle"));
        e->settings().set_int("open_button_opt", 1);  // no control editor over the first battle
        e->settings().set_int("fight_scale", fight_scale);
        e->settings().set_int("aim", 1);  // the player's target lock searches
        // The services' own hooks run in the order they were added: stamps between them.
        e->add_frame_hook(engine::FramePhase::Input, [this] { t_input = now_ms(); });
        e->add_frame_hook(engine::FramePhase::Animation, [this] { t_anim0 = now_ms(); });
        e->service<engine::Navigation>();
        e->add_frame_hook(engine::FramePhase::Input, [this] {
            t_nav = now_ms();
            // The frame's first query brings every moved collider up to date; without it
            // the first sight line would pay for that, so it is timed apart.
            e->service<engine::PhysicsWorld>().raycast({0, 1000, 0}, {0, 1, 0}, 0.001f);
            t_sync = now_ms();
        });
        e->add_frame_hook(engine::FramePhase::Animation, [this] { t_crowd = now_ms(); });
        e->service<engine::SightLines>();
        e->add_frame_hook(engine::FramePhase::Input, [this] { t_sight = now_ms(); });
        e->service<engine::AnimationSystem>();
        e->add_frame_hook(engine::FramePhase::Animation, [this] { t_anim = now_ms(); });
        e->add_frame_hook(engine::FramePhase::FixedStep, [this] { t_fixed = now_ms(); });
        e->service<engine::PhysicsWorld>();
        e->add_frame_hook(engine::FramePhase::FixedStep, [this] { physics_frame += now_ms() - t_fixed; });
        e->add_frame_hook(engine::FramePhase::GuiBegin, [this] { t_gui0 = now_ms(); });
        e->add_frame_hook(engine::FramePhase::GuiEnd, [this] { t_gui1 = now_ms(); });
        e->service<engine::RenderSystem>();
        e->add_frame_hook(engine::FramePhase::Render, [this] { t_render = now_ms(); });

        auto data = std::make_shared<Catalogue>();
        engine::FieldReport report;
        LoadBattleSceneData(e->content_dir(), *data, report);
        RegisterBattleScenes(*e, data);
        record = &e->create_object("FightInfo").add_component<sc_fight_info>();
        record->landscape = landscape;
        if (before_load) {
            before_load(*record);
        }
        const auto load0 = std::chrono::steady_clock::now();
        if (!e->load_scene(scene)) {
            std::fprintf(stderr, "%s did not load\n", scene);
            std::exit(1);
        }
        load_wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - load0).count();
        engine::GameObject* fo = e->find("Fight").get();
        engine::GameObject* gh = e->find_any("Game").get();
        engine::GameObject* ih = e->find_any("Info").get();
        fight = fo ? fo->get_component<sc_fight>() : nullptr;
        game = gh ? gh->get_component<sc_game>() : nullptr;
        info = ih ? ih->get_component<sc_info>() : nullptr;
        if (!fight || !game || !info) {
            std::fprintf(stderr, "the forest has no campaign-battle manager, controller or catalogue\n");
            std::exit(1);
        }
        if (field > 0) {
            fight->set_fight_scale = field;  // as a scene sets it; read when the armies are built
            fight->fight_scale = fight->fight_scale_max = field;
        }
        record->FU_0 = {Army(0, per_side)};
        record->FU_1 = {Army(1, per_side)};
        fight->ReadyToFight();  // no ready phase: both sides come on
    }

    /// An army of `count` soldiers of a clan's plain soldier types, in equal groups; side
    /// 0's first group is the player's soldier alone, as the campaign's army list has it.
    ClassGlobalMapUnit Army(int index, int count) const {
        ClassGlobalMapUnit a;
        a.index = index;
        a.flag = index;
        std::vector<int> types;
        int clan = 0;
        for (std::size_t c = 0; c < info->clan.size() && types.empty(); ++c) {
            const std::vector<ClassGlobalUnit>& units = info->clan[c].units;
            for (std::size_t t = 0; t < units.size(); ++t) {
                if (!units[t].character && !units[t].hero && !units[t].player) {
                    types.push_back(static_cast<int>(t));
                    clan = static_cast<int>(c);
                }
            }
        }
        if (types.empty()) {
            std::fprintf(stderr, "the catalogue has no plain soldier type\n");
            std::exit(1);
        }
        types.resize(std::min<std::size_t>(types.size(), 4));
        if (index == 0 && count > 0) {
            ClassGlobalTypeUnit g;
            g.clan = clan;
            g.type = types[0];
            g.count = g.count_alive = 1;
            a.unit.push_back(g);
            --count;
        }
        for (std::size_t i = 0; i < types.size(); ++i) {
            ClassGlobalTypeUnit g;
            g.clan = clan;
            g.type = types[i];
            g.count = g.count_alive = count / static_cast<int>(types.size()) +
                                      (static_cast<int>(i) < count % static_cast<int>(types.size()) ? 1 : 0);
            a.unit.push_back(g);
        }
        a.ColculateSolders();
        return a;
    }

    /// The reserves are built once the controller has started; the opening queue then spawns at once.
    void SpawnAll() {
        for (int i = 0; i < 600 && !fight->load_units; ++i) {
            e->step(kFrame);
        }
        while (!fight->FU.empty()) {
            fight->CreateFight();
        }
    }

    void Step() {
        physics_frame = 0;
        const double t0 = now_ms();
        e->step(kFrame);
        const double t1 = now_ms();
        const double nav = t_nav - t_input, sync = t_sync - t_nav, sight = t_sight - t_sync;
        const double updates = t_anim0 - t_sight;
        const double crowd = t_crowd - t_anim0, anim = t_anim - t_crowd;
        const double late = t_gui0 - t_anim - physics_frame, gui = t_gui1 - t_gui0, render = t_render - t_gui1;
        frame_ms.ms.push_back(t1 - t0);
        nav_ms.ms.push_back(nav);
        sync_ms.ms.push_back(sync);
        sight_ms.ms.push_back(sight);
        update_ms.ms.push_back(updates);
        crowd_ms.ms.push_back(crowd);
        anim_ms.ms.push_back(anim);
        physics_ms.ms.push_back(physics_frame);
        late_ms.ms.push_back(late);
        gui_ms.ms.push_back(gui);
        render_ms.ms.push_back(render);
        rest_ms.ms.push_back((t1 - t0) - nav - sync - sight - updates - crowd - anim - physics_frame - late - gui - render);
    }

    /// The bots' own updates, timed apart: each frame every bot runs once more outside
    /// the pass, the battle going on as usual; each asks ahead for its memory as the
    /// pass has it ask.
    Samples BotsApart(int frames) {
        Samples out;
        for (int f = 0; f < frames; ++f) {
            std::vector<sc_bot*> bots;
            for (const engine::Handle<sc_man>& h : game->man) {
                if (sc_man* m = h.get(); m && !m->death) {
                    if (sc_bot* b = m->script_bot.get(); b && b->enabled()) {
                        bots.push_back(b);
                    }
                }
            }
            const double t0 = now_ms();
            for (std::size_t i = 0; i < bots.size(); ++i) {
                if (i + engine::kUpdatePrefetchOwn < bots.size()) {
                    bots[i + engine::kUpdatePrefetchOwn]->AskMemory(0);
                }
                if (i + engine::kUpdatePrefetchLinked < bots.size()) {
                    bots[i + engine::kUpdatePrefetchLinked]->AskMemory(1);
                }
                bots[i]->on_update();
            }
            out.ms.push_back(now_ms() - t0);
            e->step(kFrame);
        }
        return out;
    }

    void Clear() {
        for (Samples* s : {&frame_ms, &nav_ms, &sync_ms, &sight_ms, &update_ms, &crowd_ms, &anim_ms, &physics_ms, &late_ms, &gui_ms, &render_ms, &rest_ms}) {
            s->ms.clear();
        }
    }

    int OnField(int team) const { return fight->OnField(team); }

    /// Steps the warm-up, then times `frames` frames afresh; the sides on the field as the timing began.
    std::pair<int, int> WarmUpAndTime(int frames) {
        for (int i = 0; i < kWarmUp; ++i) {
            Step();
        }
        const std::pair<int, int> on{OnField(0), OnField(1)};
        Clear();
        for (int i = 0; i < frames; ++i) {
            Step();
        }
        return on;
    }

    std::unique_ptr<engine::Engine> e;
    double load_wall_ms = 0;  // the scene file read and its objects made
    sc_fight_info* record = nullptr;
    sc_fight* fight = nullptr;
    sc_game* game = nullptr;
    sc_info* info = nullptr;
    double t_input = 0, t_nav = 0, t_sync = 0, t_sight = 0, t_anim0 = 0, t_crowd = 0, t_anim = 0, t_fixed = 0, t_gui0 = 0, t_gui1 = 0, t_render = 0;
    double physics_frame = 0;
    Samples frame_ms, nav_ms, sync_ms, sight_ms, update_ms, crowd_ms, anim_ms, physics_ms, late_ms, gui_ms, render_ms, rest_ms;
};

void Row(const char* name, const Samples& s, const Samples& whole) {
    const double median = s.at(0.5);
    std::printf("  %-34s %8.3f %8.3f   %5.1f%%\n", name, median, s.at(0.95),
                whole.at(0.5) > 0 ? 100.0 * median / whole.at(0.5) : 0.0);
}

// The timed frames' table: the whole frame and each of its parts.
void FrameRows(const Forest& f) {
    std::printf("  processor time per frame in ms:    median      p95   share of the median frame\n");
    Row("whole frame", f.frame_ms, f.frame_ms);
    Row("path queue (navigation)", f.nav_ms, f.frame_ms);
    Row("collider sync (first query)", f.sync_ms, f.frame_ms);
    Row("sight lines", f.sight_ms, f.frame_ms);
    Row("update pass (soldiers, bots, scripts)", f.update_ms, f.frame_ms);
    Row("crowd steering", f.crowd_ms, f.frame_ms);
    Row("animators", f.anim_ms, f.frame_ms);
    Row("physics step", f.physics_ms, f.frame_ms);
    Row("after-frame pass", f.late_ms, f.frame_ms);
    Row("HUD and windows (GUI pass)", f.gui_ms, f.frame_ms);
    Row("culling and draw lists (headless)", f.render_ms, f.frame_ms);
    Row("rest (end of frame)", f.rest_ms, f.frame_ms);
}

// How many soldiers on the field run each animation level at the end of the timed frames:
// the animator near the camera, the baked player further off, a still body far away.
void AnimationLevels(const Forest& f) {
    int level[3] = {0, 0, 0};
    for (const engine::Handle<sc_man>& h : f.game->man) {
        if (const sc_man* m = h.get(); m && !m->death) {
            ++level[std::clamp(m->lod, 0, 2)];
        }
    }
    std::printf("  soldiers by animation level: %d animated, %d baked, %d still\n", level[0], level[1], level[2]);
}

// The timed frames' parts split in two: the frames `marked` against the others, medians
// and 95th percentiles side by side, so that what a burst of orders adds shows part by part.
void SplitRows(const Forest& f, const std::vector<bool>& marked, const char* a, const char* b) {
    const auto split = [&marked](const Samples& s, bool in) {
        Samples out;
        for (std::size_t i = 0; i < s.ms.size() && i < marked.size(); ++i) {
            if (marked[i] == in) {
                out.ms.push_back(s.ms[i]);
            }
        }
        return out;
    };
    std::printf("  processor time per frame in ms:   %-17s  %-17s\n", a, b);
    std::printf("  %-34s %8s %8s %8s %8s\n", "", "median", "p95", "median", "p95");
    const std::pair<const char*, const Samples*> parts[] = {
        {"whole frame", &f.frame_ms}, {"path queue (navigation)", &f.nav_ms},
        {"collider sync (first query)", &f.sync_ms}, {"sight lines", &f.sight_ms},
        {"update pass (soldiers, bots, scripts)", &f.update_ms}, {"crowd steering", &f.crowd_ms},
        {"animators", &f.anim_ms}, {"physics step", &f.physics_ms}, {"after-frame pass", &f.late_ms},
        {"HUD and windows (GUI pass)", &f.gui_ms}, {"culling and draw lists (headless)", &f.render_ms},
        {"rest (end of frame)", &f.rest_ms}};
    for (const auto& [name, s] : parts) {
        const Samples in = split(*s, true), out = split(*s, false);
        std::printf("  %-34s %8.3f %8.3f %8.3f %8.3f\n", name, in.at(0.5), in.at(0.95), out.at(0.5), out.at(0.95));
    }
}

// ---- the scenarios: one function per run ---------------------------------------------

// The sight-line queue as each frame leaves it: lines cast, requests left waiting, the
// oldest one's wait in frames; `Keep` stops the count and drops all but the last frames
// (the timed ones).
struct SightQueueFrames {
    Samples cast, waiting, wait;
    bool on = true;
    void Hook(engine::Engine& e) {
        e.add_frame_hook(engine::FramePhase::Render, [this, &e] {
            if (!on) {
                return;
            }
            const engine::SightLines& s = e.service<engine::SightLines>();
            cast.ms.push_back(s.cast_last_frame());
            waiting.ms.push_back(s.pending());
            wait.ms.push_back(s.oldest_wait());
        });
    }
    void Keep(std::size_t frames) {
        on = false;
        for (Samples* s : {&cast, &waiting, &wait}) {
            s->ms.erase(s->ms.begin(), s->ms.end() - static_cast<std::ptrdiff_t>(std::min(frames, s->ms.size())));
        }
    }
    void Print() const {
        std::printf("  sight lines a frame (median, p95): %.0f, %.0f cast; %.0f, %.0f waiting; the oldest waited "
                    "%.0f, %.0f frames\n",
                    cast.at(0.5), cast.at(0.95), waiting.at(0.5), waiting.at(0.95), wait.at(0.5), wait.at(0.95));
    }
};

void FieldBattle(int per_side, int frames) {
    const double build0 = now_ms();
    Forest f(per_side, 2 * per_side, 20);
    f.SpawnAll();
    const double spawned = now_ms() - build0;
    SightQueueFrames sight;
    sight.Hook(*f.e);
    const auto [on0, on1] = f.WarmUpAndTime(frames);
    sight.Keep(static_cast<std::size_t>(frames));
    const Samples bots = f.BotsApart(kBotFrames);
    const sc_man* player = f.game->script_man.get();
    const bool player_alive = player && !player->death;
    SearchFrames& searches = f.e->create_object("SearchFrames").add_component<SearchFrames>();
    searches.game = f.game;
    searches.on = true;
    for (int i = 0; i < kBotFrames; ++i) {
        f.e->step(kFrame);
    }
    searches.on = false;
    const Samples& search = searches.ms;
    const int locked = searches.locked;
    std::printf("field battle %d v %d (%d and %d on the field; scene and spawning %.0f ms), %d frames of %.1f ms;\n",
                per_side, per_side, on0, on1, spawned, frames, kFrame * 1000);
    FrameRows(f);
    Row("bots' own updates (timed apart)", bots, f.frame_ms);
    sight.Print();
    std::printf("  the player's enemy search over %d enemies (every frame for a while, %zu searches, %d holding "
                "one; the player %s):\n",
                f.OnField(1), search.ms.size(), locked, player ? (player_alive ? "alive" : "fallen") : "absent");
    Row("  one search", search, f.frame_ms);
    std::printf("  %-34s %8.4f %8.4f\n", "  a frame (one search in 30)", search.at(0.5) / 30, search.at(0.95) / 30);
    std::printf("  at the end: %d and %d on the field\n", f.OnField(0), f.OnField(1));
    std::fflush(stdout);
}

void CampaignBattle(int per_side) {
    Forest f(per_side, 0, 300);
    const double t0 = now_ms();
    int frames = 0;
    while (!f.fight->restart && frames < kCampaignFrameLimit) {
        f.e->step(kFrame);
        if (++frames % 6000 == 0) {  // every 100 s of game time
            std::printf("  %d frames: %d and %d on the field, reserves %zu and %zu\n", frames, f.OnField(0),
                        f.OnField(1), f.fight->FU_all[0].FU.size(), f.fight->FU_all[1].FU.size());
            std::fflush(stdout);
        }
    }
    const double cpu = now_ms() - t0;
    const ClassAutoFightUnit& loss = f.fight->unit_loss;
    std::printf("campaign battle %d v %d (shares %d and %d): %s after %d frames, %.1f s of game time, %.1f s of "
                "processor time (%.2f ms a frame)\n",
                per_side, per_side, f.fight->unit_0_scale, f.fight->unit_1_scale,
                f.fight->restart ? (f.fight->winner ? "won" : "lost") : "not over", frames,
                static_cast<double>(frames) * kFrame, cpu / 1000, cpu / std::max(1, frames));
    std::printf("  side 0 lost %zu killed and %zu wounded, side 1 %zu and %zu\n", loss.unit_0.size(),
                loss.wounded_unit_0.size(), loss.unit_1.size(), loss.wounded_unit_1.size());
    if (!f.fight->restart) {
        // Who is left standing, and why nobody ends it.
        for (const engine::Handle<sc_man>& h : f.game->man) {
            const sc_man* m = h.get();
            if (!m || m->death || f.OnField(m->team) > f.OnField(1 - m->team)) {
                continue;
            }
            float nearest = 1e9f;
            for (const engine::Handle<sc_man>& o : f.game->man) {
                if (const sc_man* e = o.get(); e && !e->death && e->team != m->team) {
                    nearest = std::min(nearest, engine::magnitude(e->transform().position() - m->transform().position()));
                }
            }
            const sc_bot* b = m->script_bot.get();
            std::printf("  left on side %d: %s, bot %s, enemy %s, nearest enemy %.0f m, at (%.0f, %.0f, %.0f)\n", m->team,
                        m->fight_unit.player ? "the player" : "a soldier", b ? (b->enabled() ? "on" : "off") : "none",
                        b && b->enemy ? "set" : "none", nearest, m->transform().position().x,
                        m->transform().position().y, m->transform().position().z);
        }
    }
    std::fflush(stdout);
}

// The castle gate of side 1 in the wall line's gap at `at`, its leaves across the line.
sc_gate* PlaceGate(Forest& f, engine::Vec3 at, engine::Vec3 across) {
    engine::GameObject* made = f.e->instantiate("templates/battle/gate", at, engine::look_rotation(across));
    sc_gate* gate = made ? made->get_component<sc_gate>() : nullptr;
    if (!gate) {
        std::printf("  no gate template: the siege runs without its gate\n");
        return nullptr;
    }
    gate->script_game = engine::handle_of(f.game);
    gate->team = 1;
    f.game->game_setting.gate = engine::handle_of(gate);
    return gate;
}

// Volleys of stones from `from` along `along`, far from both armies: the pool's size
// after a warm-up and after a thousand more shots. Volleys about half a second apart keep
// the count of stones in flight whole: a stone a frame would swing by one as the return
// timers and the launches fall on one frame or the next; 31 frames, not 30, so that a
// volley's launch never falls on the frame a stone of an earlier one comes back (10 s).
void StonePool(Forest& f, engine::Vec3 from, engine::Vec3 along) {
    constexpr int kVolley = 20;
    constexpr int kVolleyFrames = 31;
    constexpr int kWarmUpVolleys = 30;  // 15 s: a stone is back in the pool 10 s after launch at the latest
    constexpr int kShots = 1000;
    constexpr float kPush = 60000;      // a catapult's launch
    const auto stones = [&] { return f.e->find_objects_of_type<sc_stone>(true).size(); };
    const engine::Vec3 dir = engine::normalized(along + engine::Vec3(0, 1, 0));
    const engine::Vec3 rot = engine::to_euler(engine::look_rotation(dir));
    Samples frame_ms;
    const auto shoot = [&](int volleys) {
        for (int v = 0; v < volleys; ++v) {
            for (int i = 0; i < kVolley; ++i) {
                f.game->CreateProjectile(static_cast<int>(EnumProjectile::stone), from, rot, dir * kPush,
                                         engine::Vec3(0), 500, nullptr, nullptr);
            }
            for (int i = 0; i < kVolleyFrames; ++i) {
                const double t0 = now_ms();
                f.e->step(kFrame);
                frame_ms.ms.push_back(now_ms() - t0);
            }
        }
    };
    const std::size_t start = stones();
    shoot(kWarmUpVolleys);
    const std::size_t warm = stones();
    frame_ms.ms.clear();
    shoot(kShots / kVolley);
    const std::size_t after = stones();
    std::printf("  stone pool: %zu stones before, %zu after %d warm-up shots, %zu after %d more shots (%zu made by "
                "them); whole frame with volleys of %d: %.1f ms median\n",
                start, warm, kWarmUpVolleys * kVolley, after, kShots, after - warm, kVolley, frame_ms.at(0.5));
}

void SiegeBattle(int per_side, int frames) {
    const double build0 = now_ms();
    Forest f(per_side, 2 * per_side, 20);
    f.e->settings().set_int("catapults_active", 1);
    for (int i = 0; i < kSiegeCatapults; ++i) {
        f.record->siege_weapon_0.push_back(Functions::AddInvetoryItem(91, -1, -1));
        f.record->siege_weapon_1.push_back(Functions::AddInvetoryItem(91, -1, -1));
    }
    f.game->catapults_active = true;
    f.SpawnAll();
    // The sides' middles; the wall line runs across halfway, the ballistas stand behind each side.
    engine::Vec3 mid[2] = {engine::Vec3(0), engine::Vec3(0)};
    int count[2] = {0, 0};
    for (const engine::Handle<sc_man>& h : f.game->man) {
        if (const sc_man* m = h.get(); m && m->team >= 0 && m->team < 2) {
            mid[m->team] += m->transform().position();
            ++count[m->team];
        }
    }
    for (int t = 0; t < 2; ++t) {
        mid[t] /= static_cast<float>(std::max(1, count[t]));
    }
    // The sides face each other across the field; should their middles meet (nobody
    // counted on a side yet), the forest's own axis serves.
    const engine::Vec3 across =
        engine::magnitude(mid[1] - mid[0]) > 1 ? engine::normalized(mid[1] - mid[0]) : engine::Vec3(0, 0, 1);
    const engine::Vec3 along = engine::normalized(engine::Vec3(across.z, 0, -across.x));
    const engine::Vec3 centre = (mid[0] + mid[1]) * 0.5f;
    engine::PhysicsWorld& world = f.e->service<engine::PhysicsWorld>();
    auto ground = [&](engine::Vec3 at) {
        engine::QueryOptions q;
        q.mask = static_cast<engine::LayerMask>(f.game->layer_mask_static_default);
        const auto hit = world.raycast(at + engine::Vec3(0, 50, 0), {0, -1, 0}, 100, q);
        return hit ? hit->point : at;
    };
    for (int i = -5; i <= 5; ++i) {
        engine::GameObject& w = f.e->create_object("SiegeWall");
        w.set_layer(battle_layers::kScenery);
        w.transform().set_position(ground(centre + along * (static_cast<float>(i) * 16)) + engine::Vec3(0, 1.5f, 0));
        w.transform().set_rotation(engine::look_rotation(across));
        w.add_component<engine::BoxCollider>().set_size({10, 4, 1.5f});
    }
    for (int t = 0; t < 2; ++t) {
        const engine::Vec3 back = t == 0 ? -across : across;
        for (int i = 0; i < kSiegeBallistas; ++i) {
            const engine::Vec3 at =
                ground(mid[t] + back * 25.0f + along * (static_cast<float>(i) * 12 - 18));
            if (sc_siege* b = f.game->CreateSiegeRes(kBallistaSlot, at, engine::to_euler(engine::look_rotation(-back)))) {
                b->team = t;
            }
        }
    }
    // The gate stands in the gap beside the middle wall; it is gone 5 s after it falls.
    sc_gate* placed = PlaceGate(f, ground(centre + along * 8.0f), across);
    const engine::Handle<sc_gate> gate = placed ? engine::handle_of(placed) : engine::Handle<sc_gate>();
    const int gate_full = placed ? placed->health : 0;
    SiegeFrames& engines = f.e->create_object("SiegeFrames").add_component<SiegeFrames>();
    engines.game = f.game;
    const engine::Vec3 gate_at = ground(centre + along * 8.0f);
    const engine::Quat facing = engine::look_rotation(across);
    auto point = [&](engine::Vec3 at) {
        engine::GameObject& p = f.e->create_object("SiegePoint");
        p.transform().set_position(ground(at));
        p.transform().set_rotation(facing);
        return p.handle();
    };
    // Side 0 storms: a covered ram down a path to the gate, two siege towers to the wall,
    // all starting just before side 0's front, where its soldiers come to crew them.
    const float front = 25.0f;  // metres before the wall
    engine::Handle<sc_ram> ram;
    if (sc_siege* s = f.game->CreateSiege(kCoveredRam, gate_at - across * front, engine::to_euler(facing))) {
        s->team = 0;
        if (sc_ram* r = s->get_component<sc_ram>()) {
            r->point = {point(gate_at - across * front), point(gate_at - across * 4.0f)};
            ram = engine::handle_of(r);
        }
    }
    std::vector<engine::Handle<sc_siege_tower>> towers;
    for (const float x : {-24.0f, 40.0f}) {
        const engine::Vec3 wall = centre + along * x;
        if (sc_siege* s = f.game->CreateSiege(kSiegeTower, ground(wall - across * front), engine::to_euler(facing))) {
            s->team = 0;
            if (sc_siege_tower* t = s->get_component<sc_siege_tower>()) {
                t->target_point = {point(wall - across * front), point(wall - across * (front * 0.5f)),
                                   point(wall - across * 3.0f)};
                t->platform_angle_open = 40;
                t->Restart();
                towers.push_back(engine::handle_of(t));
            }
        }
    }
    // Side 1 holds the wall: two castle towers behind it and the cauldron over the gate.
    for (const float x : {-12.0f, 28.0f}) {
        if (sc_siege* s = f.game->CreateSiege(std::string(kCastleTower), ground(centre + along * x + across * 6.0f),
                                              engine::to_euler(engine::look_rotation(-across)))) {
            s->team = 1;
        }
    }
    engine::GameObject* pot = f.e->instantiate("templates/battle/cauldron", gate_at + engine::Vec3(0, 6, 0),
                                               engine::look_rotation(-across));
    sc_katel* cauldron = pot ? pot->get_component<sc_katel>() : nullptr;
    if (cauldron) {
        engines.cauldrons.push_back(engine::handle_of(cauldron));
    }
    const double spawned = now_ms() - build0;
    // Their crews start aboard once the soldiers have their computer control: side 0's
    // soldiers nearest to each engine take its places (in the crowd at the wall the
    // crews' own calls seldom see a free soldier).
    const auto board = [&] {
    std::vector<sc_siege*> stormers;
    if (ram) {
        stormers.push_back(ram->script_siege.get());
    }
    for (const engine::Handle<sc_siege_tower>& h : towers) {
        stormers.push_back(h ? h->script_siege.get() : nullptr);
    }
    for (sc_siege* s : stormers) {
        for (std::size_t k = 0; s && k < s->place.size(); ++k) {
            sc_man* best = nullptr;
            float nearest = 1e9f;
            for (const engine::Handle<sc_man>& h : f.game->man) {
                sc_man* m = h.get();
                if (!m || m->death || m->team != 0 || !m->script_bot || m->script_horse || m->script_siege ||
                    m->position_point || m->fight_unit.player) {
                    continue;
                }
                const float d = engine::distance(m->transform().position(), s->transform().position());
                if (d < nearest) {
                    nearest = d;
                    best = m;
                }
            }
            if (best) {
                best->transform().set_position(s->transform().position() - s->transform().forward() * 2.0f);
                best->UseSiege(s);
                best->script_bot->other_doing = true;  // as a bot that boarded by himself
            }
        }
    }
    };
    Samples engines_ms;
    for (int i = 0; i < kWarmUp; ++i) {
        f.Step();
        if (i == 0 && cauldron) {
            cauldron->SetTeam(1);  // the wall's side, whatever the record's castle side
        }
        if (i == 1) {
            board();
        }
    }
    const int on0 = f.OnField(0), on1 = f.OnField(1);
    f.Clear();
    int pours = 0;
    for (int i = 0; i < frames; ++i) {
        f.Step();
        engines_ms.ms.push_back(engines.ms);
        pours += cauldron && cauldron->fire ? 1 : 0;
    }
    int crewed = 0, aiming = 0, shots = 0;
    for (const engine::Handle<sc_siege>& h : f.game->siege) {
        if (const sc_siege* s = h.get()) {
            crewed += static_cast<bool>(s->controll_man);
            aiming += static_cast<bool>(s->enemy);
            shots += s->type == sc_siege::EnumSiegeType::catapult ? 20 - s->projectile_count : 0;
        }
    }
    std::printf("siege %d v %d (%d and %d on the field; %zu engines; scene and spawning %.0f ms), %d frames of %.1f ms;\n",
                per_side, per_side, on0, on1, f.game->siege.size(), spawned, frames, kFrame * 1000);
    FrameRows(f);
    Row("  of the update pass: engines, drivers", engines_ms, f.frame_ms);
    AnimationLevels(f);
    std::printf("  at the end: %d and %d on the field, %d engines crewed, %d aiming, %d stones thrown\n",
                f.OnField(0), f.OnField(1), crewed, aiming, shots);
    int open = 0;
    float rolled = 0;
    for (const engine::Handle<sc_siege_tower>& h : towers) {
        if (const sc_siege_tower* t = h.get()) {
            open += t->open_platform;
            rolled = std::max(rolled, engine::distance(t->transform().position(), t->start_position));
        }
    }
    std::printf("  %zu siege towers (%d at the wall, the furthest rolled %.0f m), the ram %s, the cauldron poured %d frames\n",
                towers.size(), open, rolled,
                ram ? (ram->script_siege && ram->script_siege->controll_man ? "crewed" : "uncrewed") : "gone",
                pours);
    if (const sc_gate* g = gate.get()) {
        std::printf("  the gate: %d of %d health left%s\n", g->health, gate_full, g->death ? ", fallen" : "");
    } else if (placed) {
        std::printf("  the gate fell and is gone\n");
    }
    // The siege played on untimed: when each tower drops its bridge on the wall, the
    // ram's first blow and the gate's fall, in game seconds from the first timed frame.
    constexpr int kPlayOut = 60 * 150;
    std::vector<float> at_wall(towers.size(), -1), lost(towers.size(), -1);
    float first_blow = -1, fell = -1, ram_lost = -1;
    int tips = 0;
    bool was_pouring = cauldron && cauldron->fire;
    const int gate_before = gate ? gate->health : 0;
    for (int i = 0; i < kPlayOut; ++i) {
        f.e->step(kFrame);
        const float t = static_cast<float>(frames + i + 1) * kFrame;
        for (std::size_t k = 0; k < towers.size(); ++k) {
            const sc_siege_tower* tw = towers[k].get();
            if (at_wall[k] < 0 && tw && tw->open_platform) {
                at_wall[k] = t;
            }
            if (lost[k] < 0 && at_wall[k] < 0 && (!tw || !tw->script_siege || tw->script_siege->death)) {
                lost[k] = t;  // shot to pieces on its way
            }
        }
        const sc_gate* g = gate.get();
        if (first_blow < 0 && ram && (!g || g->health < gate_before) && ram->script_siege &&
            ram->script_siege->condition != sc_siege::EnumCondition::idle) {
            first_blow = t;
        }
        if (ram_lost < 0 && first_blow < 0 && (!ram || !ram->script_siege || ram->script_siege->death)) {
            ram_lost = t;
        }
        if (fell < 0 && (!g || g->death)) {
            fell = t;
        }
        const bool pouring = cauldron && cauldron->fire;
        tips += pouring && !was_pouring;
        was_pouring = pouring;
        bool towers_done = true;
        for (std::size_t k = 0; k < towers.size(); ++k) {
            towers_done = towers_done && (at_wall[k] >= 0 || lost[k] >= 0);
        }
        if ((fell >= 0 || ram_lost >= 0) && towers_done) {
            break;
        }
    }
    const auto when = [](float t) { return t < 0 ? std::string("never") : std::to_string(static_cast<int>(t)) + " s"; };
    std::printf("  played on for up to %d s more:", kPlayOut / 60);
    for (std::size_t k = 0; k < at_wall.size(); ++k) {
        if (lost[k] >= 0) {
            std::printf(" tower %zu destroyed %s,", k, when(lost[k]).c_str());
        } else {
            std::printf(" tower %zu at the wall %s,", k, when(at_wall[k]).c_str());
        }
    }
    if (ram_lost >= 0) {
        std::printf(" the ram destroyed %s before its first blow,", when(ram_lost).c_str());
    } else {
        std::printf(" the ram's first blow %s,", when(first_blow).c_str());
    }
    std::printf(" the gate fell %s; the cauldron tipped %d times\n", when(fell).c_str(), tips);
    StonePool(f, ground(centre + along * 120.0f) + engine::Vec3(0, 3, 0), along);
    std::fflush(stdout);
}

// The castle level as the campaign map opens it for a siege: FightCastleNew with side 0
// holding the castle (gate level 3, both defence towers, the cauldron over the gate) and
// side 1 storming it with a covered ram, two siege towers and catapults, which the
// battle controller spawns into the level's slots. Both armies of `per_side` on the
// field at once. The level's background load (scene read, then the frames until the
// battle is ready to spawn) in wall time, then frames as field.
void CastleBattle(int per_side, int frames) {
    constexpr int kCatapults = 4;
    const auto wall0 = std::chrono::steady_clock::now();
    Forest f(per_side, 2 * per_side, 20, 0, "FightCastleNew", [](sc_fight_info& info) {
        info.team = 0;
        info.gate = 3;
        info.gate_weapon = 1;
        info.tower = {3, 3};
        info.team_set.resize(2);
        info.team_set[1].siege_ram2 = {Functions::AddInvetoryItem(kCoveredRam, -1, -1)};
        info.team_set[1].siege_tower = {Functions::AddInvetoryItem(kSiegeTower, -1, -1),
                                        Functions::AddInvetoryItem(kSiegeTower, -1, -1)};
        for (int i = 0; i < kCatapults; ++i) {
            info.siege_weapon_1.push_back(Functions::AddInvetoryItem(91, -1, -1));
        }
    });
    f.e->settings().set_int("catapults_active", 1);
    f.game->catapults_active = true;
    int frames_to_ready = 0;
    for (; frames_to_ready < 600 && !f.fight->load_units; ++frames_to_ready) {
        f.e->step(kFrame);
    }
    f.e->service<engine::Navigation>().sample_position({0, 0, 0}, 1);
    const double ready = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
    f.SpawnAll();
    const sc_gate* gate = f.game->game_setting.gate.get();
    const int gate_full = gate ? gate->health : 0;
    const auto [on0, on1] = f.WarmUpAndTime(frames);
    int kinds[4] = {0, 0, 0, 0};  // rams, siege towers, catapults, the rest
    int open = 0;
    for (const engine::Handle<sc_siege>& h : f.game->siege) {
        if (const sc_siege* s = h.get()) {
            if (const sc_siege_tower* t = s->get_component<sc_siege_tower>()) {
                open += t->open_platform;
            }
            using Type = sc_siege::EnumSiegeType;
            ++kinds[s->type == Type::ram ? 0 : s->type == Type::siege_tower ? 1 : s->type == Type::catapult ? 2 : 3];
        }
    }
    std::printf("castle siege on FightCastleNew %d v %d (%d and %d on the field; %zu engines: %d rams, %d siege "
                "towers, %d catapults, %d others); scene load %.0f ms, ready to spawn %.0f ms wall time after %d "
                "frames (mesh build %.0f ms); %d frames:\n",
                per_side, per_side, on0, on1, f.game->siege.size(), kinds[0], kinds[1], kinds[2], kinds[3],
                f.load_wall_ms, ready, frames_to_ready, f.e->service<engine::Navigation>().last_build_seconds() * 1000,
                frames);
    FrameRows(f);
    AnimationLevels(f);
    gate = f.game->game_setting.gate.get();
    const bool cauldron = !f.e->find_objects_of_type<sc_katel>(false).empty();
    std::printf("  at the end: %d and %d on the field, %d siege towers at the wall, the gate %d of %d health, the "
                "cauldron %s\n",
                f.OnField(0), f.OnField(1), open, gate ? gate->health : 0, gate_full,
                cauldron ? "over the gate" : "missing");
    std::printf("  median target 8 ms: %s\n", f.frame_ms.at(0.5) < 8 ? "met" : "missed");
    std::fflush(stdout);
}

// How side 0's squad members stand: the share within their arrival distance of
// their slots, their mean distance from them, and how many hold their guard up.
struct SquadRanks {
    double on_slot = 0;
    double off = 0;
    double guards = 0;
};
SquadRanks ReadRanks(const sc_game& game) {
    SquadRanks r;
    int members = 0;
    for (const auto& h : game.team[0].man) {
        const sc_man* m = h.get();
        const sc_bot* b = m && !m->death ? m->script_bot.get() : nullptr;
        const engine::GameObject* post = b ? b->squad_target.get() : nullptr;
        if (!post) {
            continue;
        }
        engine::Vec3 a = m->transform().position();
        engine::Vec3 c = post->transform().position();
        a.y = c.y = 0;
        const float d = engine::distance(a, c);
        ++members;
        r.on_slot += d <= b->stop_distance ? 1 : 0;
        r.off += d;
        r.guards += m->shielding ? 1 : 0;
    }
    if (members > 0) {
        r.on_slot /= members;
        r.off /= members;
    }
    return r;
}

// What each side's soldiers are doing this frame: how many stand, their bodies awake
// in the physics world, guards up, bots walking their enemy search (one candidate a
// frame, a sight line for each in reach) and bots holding an enemy.
struct SideStates {
    Samples standing[2], awake[2], guards[2], parries[2], searching[2], fighting[2];
    void Read(const sc_game& game) {
        for (int side = 0; side < 2 && static_cast<std::size_t>(side) < game.team.size(); ++side) {
            int n = 0, a = 0, g = 0, p = 0, s = 0, e = 0;
            for (const auto& h : game.team[static_cast<std::size_t>(side)].man) {
                const sc_man* m = h.get();
                if (!m || m->death) {
                    continue;
                }
                ++n;
                const engine::Rigidbody* rb = m->rigid_body.get();
                a += rb && !rb->is_sleeping() ? 1 : 0;
                g += m->shielding ? 1 : 0;
                p += m->shielding && !m->have_shield ? 1 : 0;  // the weapon's collider is up instead
                if (const sc_bot* b = m->script_bot.get()) {
                    s += b->find_enemy_update ? 1 : 0;
                    const sc_man* foe = b->enemy.get();
                    e += foe && !foe->death ? 1 : 0;
                }
            }
            standing[side].ms.push_back(n);
            awake[side].ms.push_back(a);
            guards[side].ms.push_back(g);
            parries[side].ms.push_back(p);
            searching[side].ms.push_back(s);
            fighting[side].ms.push_back(e);
        }
    }
};

// Side 0 forms five squads (the first five filters that find soldiers, foot before
// riders) and every 10 s each takes the next formation; the frames after a change
// are where the members' new orders land. Without `form` the same battle and frames
// run with side 0 left to its own bots: what the squads add is the difference.
void SquadBattle(int per_side, int frames, bool form) {
    constexpr int kChangeEvery = 600;  // 10 s
    constexpr int kAfter = 120;        // the 2 s after a change
    const double build0 = now_ms();
    Forest f(per_side, 2 * per_side, 20);
    f.SpawnAll();
    const double spawned = now_ms() - build0;
    for (int i = 0; i < kWarmUp; ++i) {
        f.Step();
    }
    engine::GameObject* map = f.e->find_any("SquadMap").get();
    sc_squad_new* builder = map ? map->get_component<sc_squad_new>() : nullptr;
    if (!builder) {
        std::fprintf(stderr, "the forest has no squad map\n");
        std::exit(1);
    }
    std::vector<engine::Handle<sc_squad_soldiers>> squads;
    std::string made;
    for (int filter : {3, 6, 7, 4, 5, 8, 11, 2, 1, 0}) {
        if (squads.size() >= 5 || !form) {
            break;
        }
        if (sc_squad_soldiers* s = builder->AddSquad(filter)) {
            squads.push_back(engine::handle_of(s));
            made += (made.empty() ? "" : ", ") + std::string("filter ") + std::to_string(filter) + ": " +
                    std::to_string(s->man.size());
        }
    }
    const EnumSquadType order[] = {EnumSquadType::box, EnumSquadType::line, EnumSquadType::box_big,
                                   EnumSquadType::line_big, EnumSquadType::random};
    int next = 0;
    const auto change = [&] {
        for (std::size_t i = 0; i < squads.size(); ++i) {
            if (sc_squad_soldiers* s = squads[i].get()) {
                s->CreateSquad(order[(next + static_cast<int>(i)) % 5]);
            }
        }
        ++next;
    };
    change();
    f.Clear();
    Samples around, rest, calls, nav_around, cast_around, cast_rest, waiting_around, waiting_rest, with_call;
    Samples on_slot_after, on_slot_before, off_after, off_before, guards_after, guards_before;
    SideStates states_after, states_rest;
    std::vector<bool> marked;
    for (int i = 0; i < frames; ++i) {
        double call_ms = -1;
        if (i > 0 && i % kChangeEvery == 0) {
            const SquadRanks r = ReadRanks(*f.game);
            on_slot_before.ms.push_back(r.on_slot * 100);
            off_before.ms.push_back(r.off);
            guards_before.ms.push_back(r.guards);
            const double t0 = now_ms();
            change();
            call_ms = now_ms() - t0;
            calls.ms.push_back(call_ms);
        }
        f.Step();
        if (call_ms >= 0) {
            with_call.ms.push_back(call_ms + f.frame_ms.ms.back());  // a click on the map lands in a frame
        }
        if (i >= kChangeEvery && i % kChangeEvery == kAfter - 1) {
            const SquadRanks r = ReadRanks(*f.game);
            on_slot_after.ms.push_back(r.on_slot * 100);
            off_after.ms.push_back(r.off);
            guards_after.ms.push_back(r.guards);
        }
        const bool after = i >= kChangeEvery && i % kChangeEvery < kAfter;
        (after ? around : rest).ms.push_back(f.frame_ms.ms.back());
        marked.push_back(after);
        (after ? states_after : states_rest).Read(*f.game);
        const engine::SightLines& sight = f.e->service<engine::SightLines>();
        (after ? cast_around : cast_rest).ms.push_back(sight.cast_last_frame());
        (after ? waiting_around : waiting_rest).ms.push_back(sight.pending());
        if (after) {
            nav_around.ms.push_back(f.nav_ms.ms.back());
        }
    }
    const auto worst = [](const Samples& s) { return s.ms.empty() ? 0.0 : *std::max_element(s.ms.begin(), s.ms.end()); };
    std::printf("%s %d v %d (%d and %d on the field; scene and spawning %.0f ms), %d frames of %.1f ms;\n",
                form ? "squads" : "without squads", per_side, per_side, f.OnField(0), f.OnField(1), spawned, frames,
                kFrame * 1000);
    if (form) {
        std::printf("  five squads of side 0 (%s), a formation change every %d frames, %zu changes\n", made.c_str(),
                    kChangeEvery, calls.ms.size());
    } else {
        std::printf("  side 0 left to its own bots; the frames split as the squads run's changes would\n");
    }
    std::printf("  processor time per frame in ms:    median      p95    worst\n");
    std::printf("  %-34s %8.3f %8.3f %8.3f\n", "2 s after each change", around.at(0.5), around.at(0.95), worst(around));
    std::printf("  %-34s %8.3f %8.3f %8.3f\n", "every other frame", rest.at(0.5), rest.at(0.95), worst(rest));
    std::printf("  %-34s %8.3f %8.3f %8.3f\n", "path queue, 2 s after a change", nav_around.at(0.5), nav_around.at(0.95),
                worst(nav_around));
    std::printf("  %-34s %8.3f %8.3f %8.3f\n", "the five formation calls", calls.at(0.5), calls.at(0.95), worst(calls));
    std::printf("  %-34s %8.3f %8.3f %8.3f\n", "the calls and the frame after them", with_call.at(0.5), with_call.at(0.95),
                worst(with_call));
    std::printf("  side 0's members (median over the changes): %.0f%% within arrival distance of their slots, %.1f m off "
                "on average, %.0f guards up just before a change; %.0f%%, %.1f m, %.0f guards 2 s after it\n",
                on_slot_before.at(0.5), off_before.at(0.5), guards_before.at(0.5), on_slot_after.at(0.5),
                off_after.at(0.5), guards_after.at(0.5));
    SplitRows(f, marked, "2 s after a change", "every other frame");
    std::printf("  sight lines cast a frame (median, p95): %.0f, %.0f after a change, %.0f, %.0f otherwise; waiting "
                "after the frame %.0f, %.0f and %.0f, %.0f\n",
                cast_around.at(0.5), cast_around.at(0.95), cast_rest.at(0.5), cast_rest.at(0.95), waiting_around.at(0.5),
                waiting_around.at(0.95), waiting_rest.at(0.5), waiting_rest.at(0.95));
    std::printf("  soldiers standing (median, side 0 | side 1):  2 s after a change       every other frame\n");
    using SideCount = Samples(SideStates::*)[2];
    const std::pair<const char*, SideCount> side_rows[] = {
        {"standing", &SideStates::standing}, {"bodies awake", &SideStates::awake},
        {"guards up", &SideStates::guards}, {"of them parrying without a shield", &SideStates::parries},
        {"bots searching for an enemy", &SideStates::searching}, {"bots holding an enemy", &SideStates::fighting}};
    for (const auto& [name, count] : side_rows) {
        const Samples(&a)[2] = states_after.*count;
        const Samples(&b)[2] = states_rest.*count;
        std::printf("  %-44s %6.0f | %-6.0f        %6.0f | %-6.0f\n", name, a[0].at(0.5), a[1].at(0.5), b[0].at(0.5),
                    b[1].at(0.5));
    }
    // Where in each change's 2 s its worst frame fell, and what of it was the collider
    // sync (a rebuild of the collision tree shows there) and the physics step.
    std::printf("  the worst frame of each change's 2 s (frames after it: whole, collider sync, physics ms):");
    for (int c = kChangeEvery; c < frames; c += kChangeEvery) {
        int at = c;
        for (int k = c; k < std::min(frames, c + kAfter); ++k) {
            at = f.frame_ms.ms[static_cast<std::size_t>(k)] > f.frame_ms.ms[static_cast<std::size_t>(at)] ? k : at;
        }
        const auto i = static_cast<std::size_t>(at);
        std::printf(" +%d: %.1f, %.1f, %.1f;", at - c, f.frame_ms.ms[i], f.sync_ms.ms[i], f.physics_ms.ms[i]);
    }
    std::printf("\n");
    std::fflush(stdout);
}

// The campaign's field battle as the map hands it over on one landscape row: field
// size 300, both armies of `per_side`, the row's terrain piece (its ground collider and
// walkable height field) built when the battle starts.
void LevelBattle(int row, int per_side, int frames) {
    const auto wall0 = std::chrono::steady_clock::now();
    Forest f(per_side, 0, 300, row);
    // The battle starts, the row is built and the mesh rebuilt with it before anyone spawns.
    for (int i = 0; i < 600 && !f.fight->load_units; ++i) {
        f.e->step(kFrame);
    }
    f.e->service<engine::Navigation>().sample_position({0, 0, 0}, 1);
    const double ready = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
    const sc_landscape* ls = nullptr;
    if (engine::GameObject* o = f.e->find("Landscape").get()) {
        ls = o->get_component<sc_landscape>();
    }
    f.SpawnAll();
    const auto [on0, on1] = f.WarmUpAndTime(frames);
    std::printf("level battle on row %d (%s) %d v %d, field size 300 (%d and %d on the field); scene load %.0f ms, "
                "ready to spawn %.0f ms wall time (mesh build %.0f ms); %d frames:\n",
                row, ls && ls->landscape_index == row ? ls->landscape[static_cast<std::size_t>(row)].name.c_str() : "not built",
                per_side, per_side, on0, on1, f.load_wall_ms, ready,
                f.e->service<engine::Navigation>().last_build_seconds() * 1000, frames);
    FrameRows(f);
    std::printf("  median target 8 ms: %s\n", f.frame_ms.at(0.5) < 8 ? "met" : "missed");
    std::fflush(stdout);
}

// How long each level takes to come up as the loading screen loads it in the background:
// the scene read and made, then the frames until the battle has started, built its
// ground and its navigation mesh and built the armies' reserves (wall time).
void LevelLoads() {
    for (const char* scene : {"Fight_forest", "Fight_sea", "Fight_port"}) {
        const auto wall0 = std::chrono::steady_clock::now();
        Forest f(50, 0, 300, 6, scene);
        int frames = 0;
        for (; frames < 600 && !f.fight->load_units; ++frames) {
            f.e->step(kFrame);
        }
        f.e->service<engine::Navigation>().sample_position({0, 0, 0}, 1);
        const double ready = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
        std::printf("load %-13s scene %6.0f ms, ready to spawn %6.0f ms wall time after %d frames (last mesh build "
                    "%.0f ms, %d tiles)\n",
                    scene, f.load_wall_ms, ready, frames,
                    f.e->service<engine::Navigation>().last_build_seconds() * 1000,
                    f.e->service<engine::Navigation>().tile_count());
        std::fflush(stdout);
    }
}

// ---- quick-battle modes: capture the flag and the bomb ---------------------------------

constexpr int kModeSettle = 600;    // frames the bots may take to field every seat
constexpr int kModeClosing = 3600;  // frames the sides may take to meet
constexpr double kModeTarget = 8;  // ms, the median a mode's frame should stay under

// What the mode's own objects did during the timed frames.
struct ModeEvents {
    int taken = 0;    // a flag or the bomb picked up
    int decided = 0;  // a capture scored or the bomb's round decided (blast or defused)
    int planted = 0;
};

void WatchMode(const sc_game& g, ModeEvents& ev, std::vector<int>& was) {
    std::vector<int> now;
    for (const ClassTeam& t : g.team) {
        const sc_flag* flag = t.script_flag.get();
        now.push_back(flag ? static_cast<int>(flag->condition) : -1);
    }
    if (const sc_bomb* bomb = g.game_setting.bomb.get()) {
        now.push_back(static_cast<int>(bomb->condition));
    }
    for (std::size_t i = 0; i < now.size() && i < was.size(); ++i) {
        if (now[i] == was[i]) {
            continue;
        }
        const bool is_bomb = i >= g.team.size();
        if (is_bomb) {
            ev.taken += now[i] == static_cast<int>(sc_bomb::EnumCondition::Taken);
            ev.planted += now[i] == static_cast<int>(sc_bomb::EnumCondition::Planted);
        } else {
            ev.taken += now[i] == static_cast<int>(sc_flag::EnumCondition::Taken);
        }
    }
    was = now;
}

void ModeMatch(const char* label, EnumGameMod mode, const char* scene, int bots, int frames) {
    engine::set_log_echo(false);
    engine::Engine e(BattleBenchOptions("ravenmarch-bench-modes"));
    engine::Settings& s = e.settings();
    s.set_int("open_button_opt", 1);
    s.set_int("game_mod", static_cast<int>(mode));
    s.set_int("max_bots", bots);
    s.set_int("team_0", 1);
    s.set_int("team_1", 2);
    s.set_int("landscape", 1);
    auto data = std::make_shared<Catalogue>();
    engine::FieldReport report;
    LoadBattleSceneData(e.content_dir(), *data, report);
    RegisterBattleScenes(e, data);
    const double load0 = now_ms();
    if (!e.load_scene(scene)) {
        std::fprintf(stderr, "%s did not load\n", scene);
        std::exit(1);
    }
    engine::GameObject* gh = e.find_any("Game").get();
    sc_game* g = gh ? gh->get_component<sc_game>() : nullptr;
    if (!g) {
        std::fprintf(stderr, "%s has no battle controller\n", scene);
        std::exit(1);
    }
    // The player watches: the seats on the field are the bots'.
    bool watching = false;
    int settle = 0;
    for (; settle < kModeSettle; ++settle) {
        e.step(kFrame);
        if (!watching && g->player_info) {
            g->Spectator();
            watching = true;
        }
        int fielded = 0;
        for (const engine::Handle<sc_player_info>& h : g->all_player_info) {
            fielded += h && h->script_man ? 1 : 0;
        }
        if (fielded >= g->bots) {
            break;
        }
    }
    const double settled = now_ms() - load0;
    auto deaths = [g] {
        int n = 0;
        for (const engine::Handle<sc_player_info>& h : g->all_player_info) {
            n += h ? h->deaths : 0;
        }
        return n;
    };
    // The sides cross the field first: the timing starts with the fighting.
    int closing = 0;
    for (; closing < kModeClosing && deaths() == 0; ++closing) {
        e.step(kFrame);
    }
    for (int i = 0; i < kWarmUp; ++i) {
        e.step(kFrame);
    }
    auto on_field = [g] {
        int n = 0;
        for (const engine::Handle<sc_man>& h : g->man) {
            n += h && !h->death ? 1 : 0;
        }
        return n;
    };
    const int on0 = on_field(), deaths0 = deaths();
    std::vector<std::uint64_t> soldier(g->all_player_info.size(), 0);
    for (std::size_t i = 0; i < soldier.size(); ++i) {
        const sc_man* m = g->all_player_info[i] ? g->all_player_info[i]->script_man.get() : nullptr;
        soldier[i] = m ? m->object().id() : 0;
    }
    int respawns = 0, rounds = 0, least = on0, most = on0;
    ModeEvents ev;
    std::vector<int> was;
    WatchMode(*g, ev, was);
    EnumRoundCondition phase = g->round_condition;
    Samples frame;
    for (int i = 0; i < frames; ++i) {
        const double t0 = now_ms();
        e.step(kFrame);
        frame.ms.push_back(now_ms() - t0);
        WatchMode(*g, ev, was);
        rounds += g->round_condition == EnumRoundCondition::cheer && phase != EnumRoundCondition::cheer;
        phase = g->round_condition;
        for (std::size_t k = 0; k < soldier.size() && k < g->all_player_info.size(); ++k) {
            const sc_man* m = g->all_player_info[k] ? g->all_player_info[k]->script_man.get() : nullptr;
            if (m && m->object().id() != soldier[k]) {
                respawns += soldier[k] != 0;  // the seat had one before
                soldier[k] = m->object().id();
            }
        }
        const int n = on_field();
        least = std::min(least, n);
        most = std::max(most, n);
    }
    ev.decided = rounds;
    std::printf("%s: %s, %d bot seats (all fielded after %d frames, %.0f ms; the first fall after %d more; %d on the "
                "field as the timing starts), %d frames of %.1f ms;\n",
                label, scene, g->bots, settle, settled, closing, on0, frames, kFrame * 1000);
    std::printf("  processor time per frame in ms:    median      p95      max\n");
    std::printf("  %-34s %8.3f %8.3f %8.3f   target median < %.0f ms: %s\n", "whole frame", frame.at(0.5),
                frame.at(0.95), frame.at(1.0), kModeTarget, frame.at(0.5) < kModeTarget ? "met" : "not met");
    std::printf("  while timed: %d to %d soldiers on the field, %d falls, %d fielded anew, %s taken %d times",
                least, most, deaths() - deaths0, respawns, mode == EnumGameMod::Bomb ? "the bomb" : "a flag", ev.taken);
    if (mode == EnumGameMod::Bomb) {
        std::printf(", planted %d times", ev.planted);
    }
    std::printf(", %d rounds ended; points", ev.decided);
    for (const ClassTeam& t : g->team) {
        std::printf(" %d", t.score);
    }
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    enum class Kind { field, campaign, siege, castle, squads, nosquads, level, loads, ctf, bomb };
    struct Run {
        Kind kind;
        int per_side;
        int row = 0;
    };
    std::vector<Run> runs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "level") == 0 && i + 2 < argc) {
            runs.push_back({Kind::level, std::max(1, std::atoi(argv[i + 2])), std::clamp(std::atoi(argv[i + 1]), 0, 10)});
            i += 2;
        } else if (std::strcmp(argv[i], "loads") == 0) {
            runs.push_back({Kind::loads, 0});
        } else if ((std::strcmp(argv[i], "ctf") == 0 || std::strcmp(argv[i], "bomb") == 0) && i + 1 < argc) {
            runs.push_back({argv[i][0] == 'c' ? Kind::ctf : Kind::bomb, std::clamp(std::atoi(argv[i + 1]), 1, 100)});
            ++i;
        } else if ((std::strcmp(argv[i], "squads") == 0 || std::strcmp(argv[i], "nosquads") == 0) && i + 1 < argc) {
            runs.push_back({argv[i][0] == 's' ? Kind::squads : Kind::nosquads, std::max(1, std::atoi(argv[i + 1]))});
            ++i;
        } else if (std::strcmp(argv[i], "castle") == 0 && i + 1 < argc) {
            runs.push_back({Kind::castle, std::max(1, std::atoi(argv[i + 1]))});
            ++i;
        } else if ((std::strcmp(argv[i], "field") == 0 || std::strcmp(argv[i], "campaign") == 0 ||
                    std::strcmp(argv[i], "siege") == 0) &&
                   i + 1 < argc) {
            const Kind kind = argv[i][0] == 'c' ? Kind::campaign : argv[i][0] == 's' ? Kind::siege : Kind::field;
            runs.push_back({kind, std::max(1, std::atoi(argv[i + 1]))});
            ++i;
        } else {
            std::fprintf(stderr, "usage: bench_battle [--frames N] [field N | campaign N | siege N | castle N | "
                                 "squads N | nosquads N | level ROW N | loads | ctf N | bomb N]...\n");
            return 2;
        }
    }
    if (runs.empty()) {
        runs = {{Kind::field, 1000}, {Kind::field, 300}, {Kind::campaign, 300}, {Kind::siege, 300}};
    }
    bench::pin_to_one_core();
    for (const Run& r : runs) {
        if (r.kind == Kind::level) {
            LevelBattle(r.row, r.per_side, frames);
        } else if (r.kind == Kind::loads) {
            LevelLoads();
        } else if (r.kind == Kind::ctf) {
            ModeMatch("capture the flag", EnumGameMod::CaptureFlag, "Fight_forest", r.per_side, frames);
        } else if (r.kind == Kind::bomb) {
            ModeMatch("bomb", EnumGameMod::Bomb, "FightCastleNew", r.per_side, frames);
        } else if (r.kind == Kind::campaign) {
            CampaignBattle(r.per_side);
        } else if (r.kind == Kind::siege) {
            SiegeBattle(r.per_side, frames);
        } else if (r.kind == Kind::squads || r.kind == Kind::nosquads) {
            SquadBattle(r.per_side, frames, r.kind == Kind::squads);
        } else if (r.kind == Kind::castle) {
            CastleBattle(r.per_side, frames);
        } else {
            FieldBattle(r.per_side, frames);
        }
    }
    return 0;
}
