// The forest's quick battle fought by computer soldiers alone: they find, chase and
// kill each other until one side's points run out, and a seed replays the match.
#include <gtest/gtest.h>

#include <string>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "battle_world.h"
#include "data/enums.h"
#include "engine/engine.h"

namespace {

struct Match {
    int winner = -1;
    int frames = 0;
};

Match PlayForest(std::uint64_t seed, int max_frames) {
    battle_testing::ForestField field("bot-forest-" + std::to_string(seed), [seed](engine::Engine& e) {
        e.settings().set_int("game_mod", static_cast<int>(EnumGameMod::BattleOfNations));
        e.settings().set_int("max_bots", 40);
        e.random().seed(seed);
    });
    Match out;
    sc_game* game = field.game;
    if (!game) {
        return out;
    }
    // Forty points a side: bots climb their ladders fast (a bot's experience doubles
    // before every gain) and the top rungs are hard to kill, so the scene's hundred
    // would take more than half an hour of game time.
    for (ClassTeam& t : game->team) {
        t.score = 40;
    }
    for (; out.frames < max_frames; ++out.frames) {
        field.e->step_frames(1, 1.0f / 30);
        if (game->game_condition == EnumGameCondition::restart_game) {
            out.winner = game->team_winner;
            break;
        }
    }
    return out;
}

}  // namespace

TEST(BotForest, FortyBotsFightAMatchToItsWinnerAndTheSeedReplaysIt) {
    // 40 points a side, each fall costs one: the match needs forty kills of one side.
    const int ten_minutes = 30 * 60 * 10;
    const Match a = PlayForest(7, ten_minutes);
    ASSERT_GE(a.winner, 0) << "no winner in ten minutes of game time";
    const Match b = PlayForest(7, ten_minutes);
    EXPECT_EQ(b.winner, a.winner);
    EXPECT_EQ(b.frames, a.frames);
}

TEST(BotForest, ABotArcherAimsAndShootsItsEnemyAtThirtyAndSixty) {
    battle_testing::ForestField field("bot-forest-archer", [](engine::Engine& e) {
        e.settings().set_int("game_mod", static_cast<int>(EnumGameMod::BattleOfNations));
        e.settings().set_int("max_bots", 20);
    });
    ASSERT_NE(field.game, nullptr);
    field.e->step_frames(90, 1.0f / 60);
    sc_man* archer = nullptr;
    for (const auto& h : field.game->team[0].man) {
        for (std::size_t i = 0; h && !archer && i < h->weapon.size(); ++i) {
            if (h->weapon[i].kick_type.type == EnumWeaponType::bow) {
                h->WeaponSelect(static_cast<int>(i), false, true);
                archer = h.get();
            }
        }
    }
    ASSERT_NE(archer, nullptr) << "no bowman on side 0";
    ASSERT_NE(archer->script_bot.get(), nullptr);
    archer->weapon_skill = 90;
    // Far off to one side of the armies, facing away: the bot turns, aims and shoots.
    const engine::Vec3 at{150, 0, 0};
    archer->transform().set_position(at);
    archer->transform().set_euler_angles({0, 180, 0});
    int struck = 0;
    for (float range : {30.0f, 60.0f}) {
        SCOPED_TRACE(range);
        sc_man* foe = nullptr;
        for (const auto& h : field.game->team[1].man) {
            if (h && !h->death && h->health_max < 100000) {
                foe = h.get();
                break;
            }
        }
        ASSERT_NE(foe, nullptr);
        if (sc_bot* b = foe->script_bot.get()) {
            field.e->destroy(b);  // a target that stands still
            foe->script_bot = {};
        }
        foe->health = foe->health_max = 100000;
        foe->transform().set_position(at + engine::Vec3(0, 0, range));
        archer->script_bot->SetEnemy(foe);
        const int before = foe->health;
        for (int i = 0; i < 60 * 8 && foe->health == before; ++i) {
            archer->stamina = 100;
            field.e->step_frames(1, 1.0f / 60);
        }
        struck += foe->health < before;
        EXPECT_LT(foe->health, before) << "no arrow struck within 8 s";
    }
    EXPECT_EQ(struck, 2);
}

