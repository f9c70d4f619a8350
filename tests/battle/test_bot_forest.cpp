// The forest's quick battle fought by computer soldiers alone: they find, chase and
// kill each other until one side's points run out, and a seed replays the match.
#include <gtest/gtest.h>

#include <string>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "battle_world.h"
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
    // 100 points a side, each fall costs one: the match needs a hundred kills.
    const int ten_minutes = 30 * 60 * 10;
    const Match a = PlayForest(7, ten_minutes);
    ASSERT_GE(a.winner, 0) << "no winner in ten minutes of game time";
    const Match b = PlayForest(7, ten_minutes);
    EXPECT_EQ(b.winner, a.winner);
    EXPECT_EQ(b.frames, a.frames);
}
