// Squads in the forest's campaign battle, from the game's own content: the hidden
// squad map's builder forms squads by filter, each formation is laid out, each command
// given, and the soldiers take their slots and follow the squad object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "battle/squad/sc_squad_new.h"
#include "battle/squad/sc_squad_soldiers.h"
#include "battle_world.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "siege_forest.h"

namespace {

using engine::Vec3;

// The share of the members standing within 1.5 m of their slots (flat). Soldiers walk
// straight to their slots and one may snag on an engine's body for a while, so the
// checks ask for most of them, not all.
float OnSlots(const sc_squad_soldiers& s) {
    int on = 0;
    int n = 0;
    for (std::size_t i = 0; i < s.man.size() && i < s.point.size(); ++i) {
        const sc_man* m = s.man[i].get();
        const sc_bot* b = m ? m->script_bot.get() : nullptr;
        // A crewman, or one bound for an engine seat, serves the engine first.
        if (!b || m->death || m->script_siege || b->script_siege || !s.point[i]) {
            continue;
        }
        Vec3 a = m->transform().position();
        Vec3 c = s.point[i]->transform().position();
        a.y = c.y = 0;
        on += engine::distance(a, c) < 1.5f ? 1 : 0;
        ++n;
    }
    return n > 0 ? static_cast<float>(on) / static_cast<float>(n) : 0;
}

// The share of the standing members whose bodies have come to rest: on their slots
// they stand, neither creeping about nor pushing their neighbours.
float Still(const sc_squad_soldiers& s) {
    int still = 0;
    int n = 0;
    for (const auto& h : s.man) {
        const sc_man* m = h.get();
        const engine::Rigidbody* rb = m && !m->death && !m->script_siege ? m->rigid_body.get() : nullptr;
        if (!rb) {
            continue;
        }
        still += rb->is_sleeping() || engine::magnitude(rb->velocity()) < 0.1f ? 1 : 0;
        ++n;
    }
    return n > 0 ? static_cast<float>(still) / static_cast<float>(n) : 0;
}

TEST(SquadForest, SquadsFormByFilterLayOutEveryFormationAndLeadTheirSoldiers) {
    battle_testing::ForestField field("squad-forest", [](engine::Engine& e) {
        e.settings().set_int("game_mod", 0);
        e.settings().set_int("catapults_active", 1);
        sc_fight_info& record = battle_testing::SiegeFightInfo(e, 2);
        // The player himself heads his army, as on the campaign map; his soldiers follow.
        ClassGlobalTypeUnit hero = record.FU_0[0].unit[0];
        hero.count = hero.count_alive = 1;
        record.FU_0[0].unit.insert(record.FU_0[0].unit.begin(), hero);
    });
    ASSERT_NE(field.game, nullptr);
    sc_game& game = *field.game;
    engine::Engine& e = *field.e;
    auto step = [&](float seconds) { e.step_frames(static_cast<int>(seconds * 60), 1.0f / 60); };
    const sc_fight* fight = game.scrip_fight.get();
    ASSERT_NE(fight, nullptr);
    const auto mine = [&] {
        return std::any_of(game.siege.begin(), game.siege.end(), [](const auto& h) { return h && h->player; });
    };
    // The player's side forms up with its catapult.
    for (int i = 0; i < 60 * 30 && !(fight->fight_sit[0].create && mine()); ++i) {
        e.step_frames(1, 1.0f / 60);
    }
    ASSERT_TRUE(fight->fight_sit[0].create) << "the player's side never formed up";

    engine::GameObject* map = e.find_any("SquadMap").get();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->active_self()) << "the squad map waits hidden for its screen";
    sc_squad_new* builder = map->get_component<sc_squad_new>();
    ASSERT_NE(builder, nullptr);

    // The foot soldiers, and the engines of the player's own army.
    sc_squad_soldiers* foot = builder->AddSquad(2);
    ASSERT_NE(foot, nullptr);
    ASSERT_GE(foot->man.size(), 5u);
    for (const auto& h : foot->man) {
        EXPECT_FALSE(h->script_horse);
        EXPECT_EQ(h->team, 0);
    }
    sc_squad_soldiers* engines = builder->AddSquad(12);
    ASSERT_NE(engines, nullptr) << "the player's catapult";
    EXPECT_TRUE(engines->man.empty());
    for (const auto& h : engines->siege) {
        EXPECT_TRUE(h->player);
    }

    // The enemy is held where it stands, out of the 10 m a commanded soldier looks,
    // so that fights do not pull the members off their slots; the attack comes last.
    const auto hold_enemy = [&] {
        for (const auto& h : game.team[1].man) {
            if (sc_bot* b = h ? h->script_bot.get() : nullptr) {
                b->target = false;
                b->other_doing = true;
                b->enemy = {};
                b->find_enemy_timer = 1000;
            }
        }
        for (const auto& h : foot->man) {
            if (sc_bot* b = h ? h->script_bot.get() : nullptr) {
                b->enemy = {};
            }
        }
    };
    const auto step_held = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds); ++i) {
            hold_enemy();
            step(1);
        }
    };

    // Every formation: the members gather on their slots.
    foot->Command(1);
    for (EnumSquadType t : {EnumSquadType::box, EnumSquadType::line, EnumSquadType::box_big, EnumSquadType::line_big,
                            EnumSquadType::random}) {
        foot->CreateSquad(t);
        ASSERT_EQ(foot->point.size(), foot->man.size());
        step_held(8);
        EXPECT_GE(OnSlots(*foot), 0.7f) << "formation " << static_cast<int>(t);
        EXPECT_GE(Still(*foot), 0.7f) << "formation " << static_cast<int>(t) << ": members shuffle on their slots";
        for (const auto& h : foot->man) {
            if (const sc_bot* b = h ? h->script_bot.get() : nullptr) {
                EXPECT_EQ(b->squad.get(), foot);
            }
        }
    }

    // Advance in a box: the squad object walks 10 ahead and the soldiers come along.
    foot->CreateSquad(EnumSquadType::box);
    step_held(6);
    const Vec3 start = foot->transform().position();
    const Vec3 ahead = foot->transform().forward();
    foot->Command(2);
    step_held(8);
    const Vec3 moved = foot->transform().position() - start;
    EXPECT_GT(glm::dot(moved, ahead), 8.5f);
    step_held(4);
    EXPECT_GE(OnSlots(*foot), 0.7f) << "the soldiers followed the squad object";

    // Go to a point the map marks: 15 to the side.
    foot->Command(4);
    const Vec3 there = foot->transform().position() + foot->transform().right() * 15.0f;
    foot->SetPosition(there, foot->transform().euler_angles().y);
    step_held(10);
    Vec3 flat = foot->transform().position() - there;
    flat.y = 0;
    EXPECT_LT(engine::magnitude(flat), 1.5f);
    step_held(4);
    EXPECT_GE(OnSlots(*foot), 0.7f);

    // Follow the player: the marker goes 10 ahead of him.
    const sc_man* me = game.script_man.get();
    ASSERT_NE(me, nullptr);
    foot->Command(3);
    step(0.1f);
    const Vec3 want = me->transform().position() + me->transform().forward() * 10.0f;
    EXPECT_LT(engine::distance(foot->target_point->transform().position(), want), 0.5f);

    // Attack: the marker sits on an enemy once the enemy comes.
    game.scrip_fight->ReadyToFight();
    foot->Command(0);
    for (int i = 0; i < 60 * 30 && !foot->target_man; ++i) {
        e.step_frames(1, 1.0f / 60);
    }
    ASSERT_TRUE(foot->target_man) << "no enemy to attack in 30 s";
    step(0.1f);
    if (const engine::GameObject* foe = foot->target_man.get()) {
        EXPECT_LT(engine::distance(foot->target_point->transform().position(), foe->transform().position()), 0.5f);
    }

    // The engines: hold, then their own slots on advance.
    engines->Command(1);
    for (const auto& h : engines->siege) {
        EXPECT_TRUE(h->other_doing);
        EXPECT_FALSE(h->target);
    }
    engines->Command(2);
    for (std::size_t i = 0; i < engines->siege.size(); ++i) {
        EXPECT_EQ(engines->siege[i]->target.get(), engines->siege_point[i].get());
    }
    engines->CatapultCommand(1, 1);
    for (const auto& h : engines->siege) {
        EXPECT_EQ(h->main_target_type, sc_siege::EnumTarget::man);
    }
}

}  // namespace
