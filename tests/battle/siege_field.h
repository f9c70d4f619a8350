// A small hand-built battle field for siege engine tests: three sides, a HUD with
// both popup lists (icon i is "icon_i"), the unit mask, a stone template of mass 60,
// engines built to a spec, soldiers, walls and sounds.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bare_soldier.h"
#include "battle/battle_layers.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "data/sc_info.h"
#include "engine/animation.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/legacy_animation.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "support/world.h"
#include "widgets/gui_battle_hud.h"

namespace siege_testing {

using engine::GameObject;
using engine::Vec3;
using testing_support::World;

// Puts together the objects a siege engine works with in battle and gives tests direct references
// to them inside one stepped world. The Field constructor wires the HUD and the controller first,
// because Engine and Man pass that controller on to whatever they build. Both activate their
// object and step one frame before returning, so everything added earlier moves on by that frame
// too, while Wall and Sound step nothing. Results are read back from the returned objects, the log
// or the audio event count.
inline int LogCount(const std::string& what) {
    int n = 0;
    for (const std::string& l : engine::log_lines()) {
        n += l.find(what) != std::string::npos;
    }
    return n;
}

// Has one bit for each layer: engines, scenery and every soldier layer. Scenery is included, so a
// query with this mask also meets what Wall builds, not just units.
inline engine::LayerMask UnitMask() {
    engine::LayerMask m = engine::layer_bit(battle_layers::kEngine) | engine::layer_bit(battle_layers::kScenery);
    for (int l : battle_layers::kSoldier) {
        m |= engine::layer_bit(l);
    }
    return m;
}

struct EngineSpec {
    int places = 2;
    bool body = false;                   // drives itself
    // Read by position and at most three long, since Engine names the clips from a three-entry
    // array. {2, 1} gives a looping "idle" of length 2 and a "fire" of length 1 that runs once,
    // with no "load".
    std::vector<float> clips;            // idle, fire, load lengths; empty for no clip set
    sc_siege::EnumSiegeType type = sc_siege::EnumSiegeType::catapult;
    Vec3 at{0, 0, 0};
    float yaw = 0;
    int controll_place = 0;
};

// Three sides, a HUD with both popup lists (icon i is "icon_i"), the unit mask, and
// a stone template of mass 60.
struct Field {
    // Owns every object made here. The raw pointers below and the references the methods return
    // point into it, so they must not be used after the Field is gone.
    World w;
    sc_game* game = nullptr;
    sc_info* info = nullptr;
    gui_damage* hurt_player = nullptr;
    gui_damage* hurt_enemy = nullptr;

    explicit Field(EnumGameMod mode = EnumGameMod::Standard, std::uint64_t seed = 3) : w(seed) {
        engine::Engine& e = *w;
        info = &e.create_object("Info").add_component<sc_info>();
        e.register_template("test/stone", [](GameObject& o) {
            o.add_component<engine::Rigidbody>().set_mass(60);
            o.add_component<engine::SphereCollider>();
        });
        GameObject& hud = e.create_object("Hud");
        sc_input& input = hud.add_component<sc_input>();
        auto popups = [&](const char* name) {
            gui_damage& d = e.create_object(name, &hud).add_component<gui_damage>();
            // The name carries the index, so a test can tell which popup was chosen: entry 7 is
            // "icon_7".
            for (int i = 0; i < 22; ++i) {
                d.texture.push_back(engine::Texture{"icon_" + std::to_string(i), 1, 1});
            }
            return &d;
        };
        hurt_player = popups("HurtPlayer");
        hurt_enemy = popups("HurtEnemy");
        input.damage_player = engine::handle_of(hurt_player);
        input.damage_enemy = engine::handle_of(hurt_enemy);
        GameObject& gh = e.create_object("Game");
        gh.set_active(false);  // the controller's own frame stays out of these tests
        game = &gh.add_component<sc_game>();
        game->game_mod = mode;
        game->team.resize(3);
        game->team_info.resize(3);
        game->team_controll.resize(3);
        game->layer_mask_unit = static_cast<int>(UnitMask());
        game->script_input = engine::handle_of(&input);
        game->res_projectile.path.resize(kProjectileKinds);
        // Both stone kinds share one template. No other kind gets a path here, arrows included.
        game->res_projectile.path[static_cast<int>(EnumProjectile::stone)] = "test/stone";
        game->res_projectile.path[static_cast<int>(EnumProjectile::fire_stone)] = "test/stone";
    }

    void Step(int frames = 1) { w.step(frames); }
    /// Steps whole frames for `seconds` of game time at 60 a second.
    void Seconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }

    sc_siege& Engine(const EngineSpec& spec = {}) {
        engine::Engine& e = *w;
        GameObject& o = e.create_object("Engine");
        // Stays inactive until the handles, places and clips are all in, so the engine's first
        // frame finds a complete setup.
        o.set_active(false);
        o.set_layer(battle_layers::kEngine);
        o.transform().set_position(spec.at);
        o.transform().set_euler_angles({0, spec.yaw, 0});
        // Spans y 0 to 2 and z -1.5 to 1.5 in local space, which leaves the places at z -2 half a
        // unit behind the box.
        engine::BoxCollider& box = o.add_component<engine::BoxCollider>();
        box.set_size({2, 2, 3});
        box.set_center({0, 1, 0});
        if (spec.body) {
            engine::Rigidbody& rb = o.add_component<engine::Rigidbody>();
            // The field lays no ground of its own, so a body under gravity would sink away from
            // `at`.
            rb.set_use_gravity(false);
        }
        o.add_component<engine::AudioSource>().play_on_awake = false;
        sc_siege& s = o.add_component<sc_siege>();
        s.script_game = engine::handle_of(game);
        s.type = spec.type;
        s.controll_place = spec.controll_place;
        s.projectile = spec.type == sc_siege::EnumSiegeType::catapult ? EnumProjectile::stone : EnumProjectile::arrow;
        for (int i = 0; i < spec.places; ++i) {
            GameObject& point = e.create_object("place", &o);
            // The row starts at the engine's middle and runs one unit apart along x, so place 2 is
            // at (2, 0, -2). As children, the points turn with the yaw.
            point.transform().set_local_position({static_cast<float>(i), 0, -2});
            sc_siege::ClassPlace p;
            p.point = point.handle();
            s.place.push_back(p);
        }
        auto child = [&](const char* name, Vec3 local) {
            GameObject& c = e.create_object(name, &o);
            c.transform().set_local_position(local);
            return c.handle();
        };
        // The same spot as place 0.
        s.find_point = child("find_point", {0, 0, -2});
        s.shot_point = child("shot_point", {0, 2.5f, 0});
        s.target_point = child("target_point", {0, 0, 60});
        s.visual_projectile = child("loaded_stone", {0, 2, -1});
        if (!spec.clips.empty()) {
            engine::LegacyAnimation& a = o.add_component<engine::LegacyAnimation>();
            const char* names[] = {"idle", "fire", "load"};
            for (std::size_t i = 0; i < spec.clips.size(); ++i) {
                auto c = std::make_shared<engine::AnimationClip>();
                c->name = names[i];
                c->length = spec.clips[i];
                c->wrap = i == 0 ? engine::WrapMode::Loop : engine::WrapMode::Once;
                a.add_clip(c, names[i]);
            }
            a.clip = "idle";
        }
        o.set_active(true);
        Step(1);
        return s;
    }

    sc_man& Man(int team, Vec3 at, bool bot = true) {
        sc_man& m = battle_testing::BareSoldier(*w, game, info, at, 0);
        GameObject& o = m.object();
        if (bot) {
            battle_testing::GiveBot(m, game);
        }
        o.set_active(true);
        m.SetTeam(team);
        Step(1);
        m.potencial_speed = 5;  // after his first frame, which sets his own
        // A man made with `bot` false has no script_bot, so the timers are skipped. Like the
        // speed, they are set after the first frame, so that frame does not run them down.
        if (sc_bot* b = m.script_bot.get()) {
            b->find_enemy_timer = b->find_target_timer = b->find_horse_timer = 1000;
        }
        return m;
    }

    GameObject& Wall(Vec3 at, Vec3 size) {
        GameObject& o = w->create_object("Wall");
        o.set_layer(battle_layers::kScenery);
        o.transform().set_position(at);
        o.add_component<engine::BoxCollider>().set_size(size);
        return o;
    }

    engine::Handle<engine::SoundAsset> Sound(const std::string& path) {
        return w->service<engine::Assets>().add(path, std::make_unique<engine::SoundAsset>());
    }
    // Counts only events of kind Play for this clip; other kinds of sound event do not add to it.
    int Played(const std::string& clip) {
        return w->service<engine::Audio>().count(engine::SoundEvent::Kind::Play, clip);
    }
};


}  // namespace siege_testing
