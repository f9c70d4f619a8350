// Catapult stones on a small field with ground, water and a pool: one strike per
// flight, the area damage on the target side only, direct hits, the ground and water
// bursts, harmless copies, the timed return, and a launch that lands where it aimed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "bare_soldier.h"
#include "battle/battle_layers.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/sc_stone.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "data/sc_info.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr int kStone = static_cast<int>(EnumProjectile::stone);

// Ground (layer 0) east of x = 50, water (layer 4) beyond; a stone template with a
// dust and a splash burst; three sides.
struct StoneField {
    testing_support::World w;
    sc_game* game = nullptr;
    sc_info* info = nullptr;
    GameObject* projectiles = nullptr;

    explicit StoneField(std::uint64_t seed = 5) : w(seed) {
        engine::Engine& e = *w;
        info = &e.create_object("Info").add_component<sc_info>();
        auto burst = [&](const char* path, const char* clip) {
            e.register_template(path, [clip](GameObject& o) {
                o.set_active(false);
                o.add_component<engine::ParticleSystem>();
                auto& a = o.add_component<engine::AudioSource>();
                a.play_on_awake = false;
                a.clip = clip;
            });
        };
        burst("test/dust", "");
        burst("test/splash", "splash");
        e.register_template("test/stone", [](GameObject& o) {
            o.set_layer(battle_layers::kProjectile);
            o.add_component<engine::Rigidbody>().set_mass(60);
            o.add_component<engine::SphereCollider>().set_radius(0.35f);
            sc_stone& s = o.add_component<sc_stone>();
            s.effect = {"test/dust", "test/splash"};
        });
        Block({0, -0.5f, 0}, {100, 1, 400}, battle_layers::kTerrain);
        Block({200, -0.5f, 0}, {300, 1, 400}, sc_stone::kWaterLayer);
        GameObject& gh = e.create_object("Game");
        gh.set_active(false);  // the controller's own frame stays out of these tests
        game = &gh.add_component<sc_game>();
        game->team.resize(3);
        game->team_info.resize(3);
        game->team_controll.resize(3);
        game->projectile.resize(kProjectileKinds);
        game->res_projectile.path.resize(kProjectileKinds);
        game->res_projectile.path[kStone] = "test/stone";
        projectiles = &e.create_object("Projectiles");
        game->game_setting.projectiles = projectiles->handle();
        for (const char* clip : {"impact_a", "impact_b"}) {
            game->sound_stone_impact.push_back(
                e.service<engine::Assets>().add(clip, std::make_unique<engine::SoundAsset>()));
        }
    }

    void Block(Vec3 at, Vec3 size, int layer) {
        GameObject& o = w->create_object("Block");
        o.set_layer(layer);
        o.transform().set_position(at);
        o.add_component<engine::BoxCollider>().set_size(size);
    }

    sc_man& Man(int team, Vec3 at, int health = 100000) {
        sc_man& m = battle_testing::BareSoldier(*w, game, info, at, 0);
        m.object().set_active(true);
        m.SetTeam(team);
        m.health = m.health_max = health;
        return m;
    }

    /// A stone from the pool at `at`, launched by `killer` with `push` (no push: it drops).
    sc_stone& Launch(Vec3 at, sc_man* killer = nullptr, Vec3 push = Vec3(0), int damage = 500) {
        GameObject* o = game->CreateProjectile(kStone, at, Vec3(0), push, Vec3(0), damage, nullptr, killer);
        EXPECT_NE(o, nullptr);
        return *o->get_component<sc_stone>();
    }

    /// Steps until the stone has struck (at most `seconds`).
    bool Fly(const sc_stone& s, float seconds = 3) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !s.struck(); ++i) {
            w.step(1);
        }
        return s.struck();
    }

    std::size_t Pooled() const { return game->projectile[kStone]._transform.size(); }
    int Played(const std::string& clip) { return w->service<engine::Audio>().count(engine::SoundEvent::Kind::Play, clip); }
};

// sc_man::Damage rolls power..1.5 power and divides by (hit height + 1), at most the
// 1.8 m of the body: a stone at a soldier's feet takes off between power / 2.8 and 1.5 power.
float ExpectLoss(const sc_man& m, float power, const char* who) {
    const float lost = static_cast<float>(m.health_max - m.health);
    if (power == 0) {
        EXPECT_EQ(lost, 0) << who;
        return lost;
    }
    EXPECT_GE(lost, std::floor(power / 2.8f) - 1) << who;
    EXPECT_LE(lost, std::ceil(1.5f * power) + 1) << who;
    return lost;
}

TEST(Stone, AreaDamageFallsWithDistanceAndHurtsOnlyTheTargetSide) {
    StoneField f;
    sc_man& killer = f.Man(0, {-40, 0, 0});
    ASSERT_EQ(killer.team_enemy, 1);
    sc_man& centre = f.Man(1, {0, 0, 0});
    sc_man& near = f.Man(1, {2, 0, 0});
    sc_man& rim = f.Man(1, {0, 0, 3});  // at the radius: outside
    sc_man& own = f.Man(0, {0.5f, 0, 0});
    sc_man& third = f.Man(2, {-0.5f, 0, 0});
    sc_stone& s = f.Launch({0, 0, 0}, &killer);
    EXPECT_EQ(s.team, 1);
    s.Hit(nullptr, battle_layers::kTerrain);
    const float at_centre = ExpectLoss(centre, 4500, "centre");
    const float at_2m = ExpectLoss(near, 1500, "2 m");
    EXPECT_GE(at_centre / at_2m, 3 / 1.5f);  // 4500 against 1500, each rolled up to half again
    EXPECT_LE(at_centre / at_2m, 3 * 1.5f);
    ExpectLoss(rim, 0, "rim");
    ExpectLoss(own, 0, "own side");
    ExpectLoss(third, 0, "third side");
}

TEST(Stone, OneStrikePerFlightAndAVisualCopyDamagesNothing) {
    StoneField f;
    sc_man& killer = f.Man(0, {-40, 0, 0});
    sc_man& victim = f.Man(1, {0, 0, 0});
    GameObject& target = f.w->create_object("Engine");
    sc_siege& engine = target.add_component<sc_siege>();
    engine.health = engine.health_max = 100000;
    sc_stone& s = f.Launch({0, 0, 0}, &killer);
    s.Hit(&target, battle_layers::kEngine);
    s.Hit(&target, battle_layers::kEngine);  // a second contact of the same flight
    const int lost = engine.health_max - engine.health;
    EXPECT_GE(lost, 500);
    EXPECT_LE(lost, 750);
    ExpectLoss(victim, 4500, "one strike");

    // A copy flown for another screen: the burst shows, nothing is hurt.
    victim.health = victim.health_max;
    engine.health = engine.health_max;
    f.w.step(130);  // back in the pool
    f.game->CreateProjectileFake(kStone, {0, 0, 0}, Vec3(0), Vec3(0), Vec3(0), nullptr);
    ASSERT_TRUE(s.fake);
    EXPECT_EQ(s.team, -1);
    s.Hit(&target, battle_layers::kEngine);
    EXPECT_EQ(engine.health, engine.health_max);
    EXPECT_EQ(victim.health, victim.health_max);
    EXPECT_TRUE(s.current_effect[0].transform->active_self());
    f.w.step(130);
    EXPECT_EQ(f.Pooled(), 1u);
}

TEST(Stone, APooledStoneLaunchedWithoutAKillerHasNoTargetSide) {
    StoneField f;
    sc_man& killer = f.Man(0, {-40, 0, 0});
    sc_man& victim = f.Man(1, {0, 0, 0});
    sc_stone& first = f.Launch({0, 0, 0}, &killer);
    first.DeActivate();
    sc_stone& again = f.Launch({0, 0, 0}, nullptr);
    ASSERT_EQ(&again, &first);  // the pooled one
    EXPECT_EQ(again.team, -1);
    again.Hit(nullptr, battle_layers::kTerrain);
    EXPECT_EQ(victim.health, victim.health_max);
}

// The direct hit goes to the root of what the stone touched, whatever its side: the
// thrower's own engine, the gate and a horse lose its damage; scenery takes nothing.
TEST(Stone, TheDirectHitStrikesTheEngineGateOrHorseItTouchesOfAnySide) {
    enum class Kind { OwnEngine, Gate, Horse, Scenery };
    for (const Kind kind : {Kind::OwnEngine, Kind::Gate, Kind::Horse, Kind::Scenery}) {
        SCOPED_TRACE(static_cast<int>(kind));
        StoneField f;
        sc_man& killer = f.Man(0, {-40, 0, 0});
        GameObject& root = f.w->create_object("Target");
        root.set_active(false);
        GameObject& part = f.w->create_object("Part", &root);  // the collider the stone touched
        std::function<int()> lost = [] { return 0; };
        if (kind == Kind::OwnEngine) {
            sc_siege& e = root.add_component<sc_siege>();
            e.team = killer.team;
            e.health = e.health_max = 100000;
            lost = [&e] { return e.health_max - e.health; };
        } else if (kind == Kind::Gate) {
            sc_gate& g = root.add_component<sc_gate>();
            g.team = 1;
            g.health = g.health_max = 100000;
            g.gate.resize(1);
            lost = [&g] { return g.health_max - g.health; };
        } else if (kind == Kind::Horse) {
            sc_horse& h = root.add_component<sc_horse>();
            h.team = killer.team;
            h.health = h.health_max = 100000;
            lost = [&h] { return h.health_max - h.health; };
        }
        sc_stone& s = f.Launch({0, 0, 0}, &killer);
        s.Hit(&part, kind == Kind::Scenery ? battle_layers::kTerrain : battle_layers::kEngine);
        if (kind == Kind::Scenery) {
            EXPECT_EQ(lost(), 0);
        } else {
            EXPECT_GE(lost(), 500);  // the stone's 500, rolled up to half again
            EXPECT_LE(lost(), 750);
        }
    }
}

TEST(Stone, GroundAndWaterShowTheirOwnBurstWithTheirOwnSound) {
    struct Case {
        Vec3 drop;
        int effect_index;
        const char* sound;  // nullptr: one of the controller's impact sounds
    } cases[] = {{{10, 3, 0}, 0, nullptr}, {{150, 3, 0}, 1, "splash"}};
    for (const Case& c : cases) {
        StoneField f;
        sc_stone& s = f.Launch(c.drop);
        ASSERT_TRUE(f.Fly(s)) << c.effect_index;
        EXPECT_EQ(s.effect_index, c.effect_index);
        EXPECT_FALSE(s.object().active_self());
        GameObject* shown = s.current_effect[static_cast<std::size_t>(c.effect_index)].transform.get();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->active_self());
        EXPECT_EQ(shown->parent(), f.projectiles);
        EXPECT_NEAR(shown->transform().position().x, c.drop.x, 0.5f);
        EXPECT_FALSE(s.current_effect[static_cast<std::size_t>(1 - c.effect_index)].transform);
        if (c.sound) {
            EXPECT_EQ(f.Played(c.sound), 1);
        } else {
            EXPECT_EQ(f.Played("impact_a") + f.Played("impact_b"), 1);
        }
        // Two seconds later the stone and its burst are back, ready for the next flight.
        f.w.step(115);
        EXPECT_EQ(f.Pooled(), 0u);
        f.w.step(10);
        EXPECT_EQ(f.Pooled(), 1u);
        EXPECT_FALSE(shown->active_self());
        // The next flight reuses the burst instead of making another.
        sc_stone& next = f.Launch(c.drop);
        ASSERT_EQ(&next, &s);
        ASSERT_TRUE(f.Fly(next));
        EXPECT_EQ(next.current_effect[static_cast<std::size_t>(c.effect_index)].transform.get(), shown);
    }
}

TEST(Stone, AStoneThatHitsNothingReturnsAfterItsTimerAndMissingBurstsAreSkipped) {
    StoneField f;
    sc_stone& s = f.Launch({0, 50, 0});
    s.get_component<engine::Rigidbody>()->set_use_gravity(false);
    f.w.step(9 * 60 + 50);
    EXPECT_EQ(f.Pooled(), 0u);
    f.w.step(20);
    EXPECT_EQ(f.Pooled(), 1u);
    EXPECT_FALSE(s.object().active_self());
    // No burst templates: the impact still hurts and the stone still goes back.
    sc_stone& again = f.Launch({0, 3, 0});
    again.effect.clear();
    sc_man& victim = f.Man(1, {30, 0, 0});
    again.team = 1;
    again.transform().set_position({30, 0, 0});
    again.Hit(nullptr, battle_layers::kTerrain);
    EXPECT_LT(victim.health, victim.health_max);
    f.w.step(125);
    EXPECT_EQ(f.Pooled(), 1u);
}

TEST(Stone, ACatapultsStoneLandsWhereItAimed) {
    for (float range : {60.0f, 100.0f, 160.0f}) {
        StoneField f;
        engine::Engine& e = *f.w;
        GameObject& o = e.create_object("Catapult");
        o.set_active(false);
        o.transform().set_position({-80, 0, 0});
        o.transform().set_euler_angles({0, 90, 0});  // facing +x
        sc_siege& s = o.add_component<sc_siege>();
        GameObject& arm = e.create_object("arm", &o);
        arm.transform().set_local_position({0, 2.5f, 0});
        GameObject& shot = e.create_object("shot_point", &arm);
        GameObject& aim = e.create_object("target_point");
        aim.transform().set_position({-80 + range, 0, 0});
        s.shot_point_parent = arm.handle();
        s.shot_point = shot.handle();
        s.target_point = aim.handle();
        s.script_game = engine::handle_of(f.game);
        s.accuracy = 0;
        s.projectile_mass = 60;
        s.CreateProjectile();
        ASSERT_EQ(f.projectiles->children().size(), 1u);
        sc_stone& stone = *f.projectiles->children()[0]->get_component<sc_stone>();
        ASSERT_TRUE(f.Fly(stone, 10)) << range;
        const Vec3 at = stone.transform().position();
        EXPECT_NEAR(at.x - -80, range, 0.06f * range) << range;
        EXPECT_NEAR(at.z, 0, 1) << range;
    }
}

}  // namespace
