// The real forest battle: dressed bowmen of the scene's rosters shoot at enemies 30
// and 60 away through their bow swing, the arrows strike and stick, and every arrow
// comes back to its pool; a soldier gets on one of the roster's horses, rides it
// and gets off again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_world.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/shield_exploder.h"
#include "battle/soldier/sc_arrow.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "engine/engine.h"
#include "engine/physics.h"

namespace {

using engine::Vec3;

struct Forest {
    battle_testing::ForestField field;
    engine::Engine& e() { return *field.e; }

    explicit Forest(const std::string& tag)
        : field(tag, [](engine::Engine& engine) {
              engine.settings().set_int("game_mod", 2);
              engine.settings().set_int("max_bots", 20);
          }) {}

    std::vector<sc_man*> Men(int team) {
        std::vector<sc_man*> out;
        for (const auto& h : field.game->team[static_cast<std::size_t>(team)].man) {
            if (h && !h->death) {
                out.push_back(h.get());
            }
        }
        return out;
    }
    // Holds a soldier where he is put: no computer control.
    static void Still(sc_man& m) {
        if (sc_bot* b = m.script_bot.get()) {
            m.engine().destroy(b);
            m.script_bot = {};
        }
    }
    // A soldier of `team` carrying a bow, with the bow in hand.
    sc_man* Archer(int team) {
        for (sc_man* m : Men(team)) {
            for (std::size_t i = 0; i < m->weapon.size(); ++i) {
                if (m->weapon[i].kick_type.type == EnumWeaponType::bow) {
                    m->WeaponSelect(static_cast<int>(i), false, true);
                    return m;
                }
            }
        }
        return nullptr;
    }
    int Pooled() {
        int n = 0;
        for (const auto& h : field.game->projectile[0]._transform) {
            n += h.get() != nullptr;
        }
        return n;
    }
};

TEST(RangedForest, BowmenOfTheRostersHitTargetsAtThirtyAndSixtyAndTheirArrowsComeBack) {
    Forest f("ranged-forest");
    ASSERT_NE(f.field.game, nullptr);
    f.e().step_frames(90, 1.0f / 60);
    sc_man* archer = f.Archer(0);
    ASSERT_NE(archer, nullptr) << "no bowman on side 0";
    std::vector<sc_man*> foes = f.Men(1);
    ASSERT_GE(foes.size(), 2u);
    // Every soldier held where he stands, so the only arrows flying are the archer's.
    for (int team : {0, 1}) {
        for (sc_man* m : f.Men(team)) {
            Forest::Still(*m);
        }
    }
    archer->player = true;  // arrows the player shoots stay in their targets
    archer->weapon_skill = 90;  // a spread of 0.2 degrees either way
    const Vec3 at = archer->transform().position();
    int hits = 0;
    for (float range : {30.0f, 60.0f}) {
        SCOPED_TRACE(range);
        sc_man* foe = foes[range < 40 ? 0 : 1];
        Forest::Still(*foe);
        foe->health = foe->health_max = 100000;
        foe->transform().set_position(at + Vec3(0, 0, range));
        archer->transform().set_euler_angles({0, 0, 0});
        f.e().step_frames(5, 1.0f / 60);
        const int before = foe->health;
        bool struck = false;
        for (int shot = 0; shot < 4 && !struck; ++shot) {
            archer->target_position = f.field.game->CalcArrow(archer->transform().position(), &foe->object(), false);
            archer->stamina = 100;
            archer->Kick(0);
            for (int i = 0; i < 240 && foe->health == before; ++i) {
                f.e().step_frames(1, 1.0f / 60);
            }
            struck = foe->health < before;
        }
        EXPECT_TRUE(struck);
        hits += struck;
        // The arrow is in him, on one of his bones.
        bool stuck = false;
        for (const auto& b : foe->bone) {
            if (!b) {
                continue;
            }
            for (engine::GameObject* c : b->children()) {
                if (sc_arrow* a = c->get_component<sc_arrow>(); a && !a->activate) {
                    stuck = true;
                }
            }
        }
        EXPECT_TRUE(stuck);
    }
    ASSERT_EQ(hits, 2);
    // Ten seconds on every arrow is back in the pool, reused by the next shot.
    f.e().step_frames(620, 1.0f / 60);
    int flying = 0;
    for (engine::GameObject* k : f.field.game->game_setting.projectiles->children()) {
        flying += k->active_self() && k->get_component<sc_arrow>() != nullptr;
    }
    for (const auto& b : foes[0]->bone) {
        for (engine::GameObject* c : b ? b->children() : std::vector<engine::GameObject*>{}) {
            flying += c->active_self() && c->get_component<sc_arrow>() != nullptr;
        }
    }
    EXPECT_EQ(flying, 0);
    EXPECT_GE(f.Pooled(), 2);
}

TEST(RangedForest, ASoldierGetsOnAHorseRidesItAndGetsOff) {
    Forest f("mount-forest");
    ASSERT_NE(f.field.game, nullptr);
    f.e().step_frames(90, 1.0f / 60);
    std::vector<sc_man*> men = f.Men(0);
    ASSERT_FALSE(men.empty());
    sc_man& m = *men[0];
    Forest::Still(m);
    const Vec3 at = m.transform().position();
    sc_horse* h = f.field.game->CreateHorse(60, at + Vec3(1.5f, 0, 1), {0, 0, 0});
    ASSERT_NE(h, nullptr);
    // The catalogue's horse items rate speed 9 and agility 0.4, a crawl; ride the template's horse.
    h->speed = 50;
    h->quckly = 10;
    f.e().step_frames(5, 1.0f / 60);
    m.Mounting(h);
    for (int i = 0; i < 600 && !(m.use == sc_man::EnumUse::horse && m.doing == sc_man::EnumDoing::none); ++i) {
        f.e().step_frames(1, 1.0f / 60);
    }
    ASSERT_EQ(m.use, sc_man::EnumUse::horse);
    ASSERT_EQ(m.doing, sc_man::EnumDoing::none);
    EXPECT_FALSE(m.mount_horse_right);  // he stood on its left
    EXPECT_EQ(h->script_man.get(), &m);
    EXPECT_EQ(h->team, m.team);
    // Riding forward carries him along in the saddle.
    const Vec3 start = h->transform().position();
    for (int i = 0; i < 180; ++i) {
        m.direction_temp_simple = {0, 0, 1};
        f.e().step_frames(1, 1.0f / 60);
    }
    const Vec3 moved = h->transform().position() - start;
    EXPECT_GT(engine::magnitude(Vec3(moved.x, 0, moved.z)), 0.5f);
    // In the saddle, at most the horse's last step behind.
    EXPECT_LT(engine::distance(m.transform().position(), h->bone->transform().position()), 0.15f);
    m.Dismounting();
    for (int i = 0; i < 600 && m.use == sc_man::EnumUse::horse; ++i) {
        f.e().step_frames(1, 1.0f / 60);
    }
    EXPECT_EQ(m.use, sc_man::EnumUse::none);
    EXPECT_EQ(m.doing, sc_man::EnumDoing::none);
    EXPECT_FALSE(h->script_man);
    EXPECT_NEAR(m.transform().up().y, 1, 1e-3);
    EXPECT_LT(engine::distance(m.transform().position(), h->transform().position()), 2.0f);
}

TEST(RangedForest, ASpentShieldBreaksIntoPiecesOnTheScenesExploder) {
    Forest f("shield-forest");
    ASSERT_NE(f.field.game, nullptr);
    f.e().step_frames(90, 1.0f / 60);
    engine::GameObject* holder = f.e().find("Exploder").get();
    ASSERT_NE(holder, nullptr);
    const shield_exploder& effect = *holder->get_component<shield_exploder>();
    sc_man* bearer = nullptr;
    for (int t = 0; t < 2 && !bearer; ++t) {
        for (sc_man* m : f.Men(t)) {
            if (m->have_shield && m->shield) {
                bearer = m;
                break;
            }
        }
    }
    ASSERT_NE(bearer, nullptr) << "no soldier with a shield";
    bearer->shield_health = 1;
    bearer->ShieldDamageNet(50, 5);
    EXPECT_FALSE(bearer->shield);
    EXPECT_EQ(effect.flying(), 6u);
    f.e().step_frames(150, 1.0f / 60);
    EXPECT_EQ(effect.flying(), 0u);
}

}  // namespace
