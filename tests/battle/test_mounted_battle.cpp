// Campaign battles where horsemen of both sides ride among men on foot: riders and
// horse archers find their enemies past their own horses and through the enemy's,
// and the computer fights the battle to a result within a bounded time.
#include <gtest/gtest.h>

#include <string>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle_world.h"
#include "campaign/sc_fight_info.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "fight_to_end.h"

namespace {

using battle_testing::Group;

// Clan 1: 22 knight swordsman, 23 knight archer, 1 swordsman; clan 2 the same.
battle_testing::ForestField Mounted(const std::string& tag, std::uint64_t seed) {
    return battle_testing::ForestField(
        tag,
        [](engine::Engine& e) {
            e.settings().set_int("game_mod", 0);
            e.settings().set_int("horses", 1);
            engine::GameObject& record = e.create_object("FightInfo");
            sc_fight_info& info = record.add_component<sc_fight_info>();
            ClassGlobalMapUnit a, b;
            a.index = a.flag = 0;
            b.index = b.flag = 1;
            a.unit = {Group(1, 1, 1), Group(1, 22, 3), Group(1, 1, 3)};
            b.unit = {Group(2, 23, 3), Group(2, 22, 1), Group(2, 1, 2)};
            a.ColculateSolders();
            b.ColculateSolders();
            info.FU_0 = {a};
            info.FU_1 = {b};
            e.dont_destroy_on_load(&record);
        },
        "Fight_forest", seed);
}

TEST(MountedBattle, HorsemenAndMenOnFootFightToAResult) {
    for (std::uint64_t seed : {1u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        battle_testing::ForestField field = Mounted("mounted-" + std::to_string(seed), seed);
        ASSERT_NE(field.game, nullptr);
        for (int i = 0; i < 20 && field.game->horse.empty(); ++i) {
            field.e->step_frames(30, 1.0f / 60);
        }
        ASSERT_FALSE(field.game->horse.empty()) << "the knights ride";
        const battle_testing::Outcome o = battle_testing::FightToTheEnd(field, 60 * 60 * 6);
        EXPECT_TRUE(o.over) << "no result after " << o.frames / 60 << " s";
    }
}

TEST(MountedBattle, ARiderSeesPastHisOwnHorsesHeadAndIsSeenThroughHis) {
    battle_testing::ForestField field = Mounted("mounted-sight", 1);
    ASSERT_NE(field.game, nullptr);
    for (int i = 0; i < 20 && field.game->horse.empty(); ++i) {
        field.e->step_frames(30, 1.0f / 60);
    }
    sc_man* archer = nullptr;  // team 1, mounted, a bow in hand
    sc_man* knight = nullptr;  // team 0, mounted
    sc_man* walker = nullptr;  // team 0 on foot
    sc_man* footman = nullptr;  // team 1 on foot
    for (const auto& h : field.game->man) {
        sc_man* m = h.get();
        if (!m) {
            continue;
        }
        const bool bow = m->current_weapon.kick_type.type == EnumWeaponType::bow;
        const bool mounted = m->script_horse.get() != nullptr;
        sc_man*& slot = m->team == 1 ? (mounted ? archer : footman) : (mounted ? knight : walker);
        if (!slot && (m->team != 1 || !mounted || bow)) {
            slot = m;
        }
    }
    ASSERT_TRUE(archer && knight && walker && footman);
    // A bow's reach by skill, so that the archer's search range is his weapon's and not nil.
    archer->current_weapon.kick_type.distance = 2;
    // Everyone else well away; the four stand still but for the one who looks.
    float away = 200;
    for (const auto& h : field.game->man) {
        sc_man* m = h.get();
        if (!m) {
            continue;
        }
        if (sc_bot* b = m->script_bot.get()) {
            field.e->destroy(b);
            m->script_bot = {};
        }
        engine::Transform& t = m->script_horse ? m->script_horse->transform() : m->transform();
        t.set_position({away += 10, t.position().y, 100});
    }
    field.e->step_frames(2, 1.0f / 60);
    struct Case {
        const char* name;
        sc_man* looker;
        sc_man* seen;
    };
    for (const Case& c : {Case{"a horse archer looks over his horse's head at a man on foot", archer, walker},
                          Case{"a man on foot sees a horseman whose horse faces him", footman, knight}}) {
        SCOPED_TRACE(c.name);
        // The looker at the origin facing +z, the other 8 m ahead facing him.
        auto place = [&](sc_man* m, float z, float yaw) {
            engine::Transform& t = m->script_horse ? m->script_horse->transform() : m->transform();
            t.set_position({0, t.position().y, z});
            t.set_euler_angles({0, yaw, 0});
        };
        place(c.looker, 0, 0);
        place(c.seen, 8, 180);
        field.e->step_frames(2, 1.0f / 60);
        sc_bot& b = battle_testing::GiveBot(*c.looker, field.game);
        field.e->step_frames(1, 1.0f / 60);
        b.ResetFindEnemyTimer();
        for (int i = 0; i < 120 && !b.enemy; ++i) {
            field.e->step_frames(1, 1.0f / 60);
            place(c.looker, 0, 0);
        }
        EXPECT_EQ(b.enemy.get(), c.seen);
        field.e->destroy(&b);
        c.looker->script_bot = {};
        for (sc_man* m : {c.looker, c.seen}) {
            engine::Transform& t = m->script_horse ? m->script_horse->transform() : m->transform();
            t.set_position({away += 10, t.position().y, 100});
        }
    }
}

}  // namespace
