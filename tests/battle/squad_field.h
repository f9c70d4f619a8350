// The small field the squad tests stand on: side 0 (the player's) and side 1 on open
// ground, the controller, and side 0's squad builder with the fixtures' squad template.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "bare_soldier.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/squad/sc_squad_new.h"
#include "battle/squad/sc_squad_soldiers.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "support/world.h"

namespace squad_testing {

using engine::GameObject;
using engine::Vec3;
using testing_support::World;

// What a soldier carries: the kick type's weapon kind and the catalogue item's kind.
struct Arms {
    EnumWeaponType weapon = EnumWeaponType::sword;
    int kind = 1;
    bool mounted = false;
};

// Side 0 (the player's) and side 1 on open ground, the builder of side 0 with the
// fixtures' squad template, and the enemy's first soldier 50 m ahead so every squad
// faces +z.
struct SquadField {
    World w;
    sc_game* game = nullptr;
    sc_info* info = nullptr;
    sc_squad_new* builder = nullptr;
    GameObject* horses = nullptr;

    explicit SquadField(std::uint64_t seed = 3, bool enemy = true) : w(seed) {
        engine::Engine& e = *w;
        GameObject& ih = e.create_object("Info");
        ih.set_active(false);
        info = &ih.add_component<sc_info>();
        GameObject& gh = e.create_object("Game");
        gh.set_active(false);  // the controller's own frame stays out of these tests
        game = &gh.add_component<sc_game>();
        game->game_mod = EnumGameMod::Battle;
        game->team.resize(2);
        game->team_info.resize(2);
        GameObject& map = e.create_object("SquadMap");
        builder = &map.add_component<sc_squad_new>();
        builder->squad_ob = "templates/squad";
        builder->script_game = engine::handle_of(game);
        horses = &e.create_object("Horses");
        horses->set_active(false);
        if (enemy) {
            Man(1, {0, 0, 50});
        }
    }

    void Step(int frames = 1) { w.step(frames); }
    void Seconds(float s) { w.step(static_cast<int>(std::lround(s * 60))); }

    sc_man& Man(int team, Vec3 at, Arms arms = {}, bool bot = true) {
        sc_man& m = battle_testing::BareSoldier(*w, game, info, at, 0);
        if (bot) {
            battle_testing::GiveBot(m, game);
        }
        m.object().set_active(true);
        m.SetTeam(team);
        m.current_weapon.kick_type.type = arms.weapon;
        m.current_weapon.info.type2 = arms.kind;
        if (arms.mounted) {
            GameObject& h = w->create_object("Horse", horses);
            m.script_horse = engine::handle_of(&h.add_component<sc_horse>());
        }
        if (sc_bot* b = m.script_bot.get()) {
            b->find_enemy_timer = b->find_target_timer = b->find_horse_timer = 1000;
        }
        return m;
    }
    /// `n` soldiers of side 0 in a row at z 0.
    std::vector<sc_man*> Men(int n, Arms arms = {}) {
        std::vector<sc_man*> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(&Man(0, {static_cast<float>(i), 0, 0}, arms));
        }
        return out;
    }
    sc_siege& Engine(Vec3 at, bool player = true, int team = 0) {
        GameObject& o = w->create_object("Engine");
        o.set_active(false);  // its own frame stays out: only the squad's orders are read
        o.transform().set_position(at);
        sc_siege& s = o.add_component<sc_siege>();
        s.player = player;
        s.team = team;
        game->siege.push_back(engine::handle_of(&s));
        return s;
    }
    sc_squad_soldiers& Squad(int filter = 1) {
        sc_squad_soldiers* s = builder->AddSquad(filter);
        EXPECT_NE(s, nullptr);
        return *s;
    }
};

}  // namespace squad_testing
