// Archers of the real forest battle: dressed bowmen of the scene's rosters shoot at
// enemies 30 and 60 away through their bow swing, the arrows strike and stick, and
// every arrow comes back to its pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_world.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_arrow.h"
#include "battle/soldier/sc_bot.h"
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
    Forest::Still(*archer);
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

}  // namespace
