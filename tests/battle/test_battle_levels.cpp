// Campaign battles on the game's own levels, fought headless by the computer alone to
// a winner (the player's soldier falls at the start): the field on three landscape rows, the sea (the landing
// ships come in and their soldiers go ashore) and the port (the attackers land on the quay); one seed replays
// a battle exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_ship.h"
#include "battle/siege/sc_siege_old.h"
#include "battle/soldier/sc_man.h"
#include "level_battle.h"

namespace {

using battle_testing::LevelBattle;

constexpr float kStep = 1.0f / 60;
constexpr int kFrameLimit = 60 * 60 * 4;  // four minutes of game time
// One side outnumbers the other about three to one: evenly matched bots wear each other
// out behind their shields, and such a battle may run on for many minutes.

struct Outcome {
    bool over = false;
    bool winner = false;
    int frames = 0;
    std::size_t killed_0 = 0, killed_1 = 0, wounded_0 = 0, wounded_1 = 0;
    bool landed = false;  // every landing ship opened its ramp
    int ashore = 0;       // most attackers standing on land at once, off the ships
    int most_on_board = 0;

    auto key() const { return std::tie(over, winner, frames, killed_0, killed_1, wounded_0, wounded_1); }
};

// Attackers standing on the land (z past `shore`) and on a ship's stand point.
void CountAttackers(const sc_game& game, int side, float shore, int& ashore, int& aboard) {
    ashore = aboard = 0;
    if (side < 0 || static_cast<std::size_t>(side) >= game.team.size()) {
        return;
    }
    for (const engine::Handle<sc_man>& h : game.team[static_cast<std::size_t>(side)].man) {
        const sc_man* m = h.get();
        if (!m || m->death) {
            continue;
        }
        aboard += m->position_point ? 1 : 0;
        ashore += !m->position_point && m->transform().position().z > shore ? 1 : 0;
    }
}

Outcome Fight(const std::string& scene, int landscape, int team, int count_0, int count_1, std::uint64_t seed,
              float shore = 1e9f) {
    LevelBattle b(scene, landscape, team, count_0, count_1, seed);
    Outcome out;
    if (!b.fight || !b.field.game) {
        ADD_FAILURE() << scene << " did not open";
        return out;
    }
    sc_fight& fight = *b.fight;
    sc_game& game = *b.field.game;
    bool player_gone = false;
    const int attackers = 1 - team;
    for (; out.frames < kFrameLimit && !fight.restart; ++out.frames) {
        b.e().step(kStep);
        // The player's soldier falls at the start: the computer alone fights the battle.
        if (!player_gone) {
            if (sc_man* player = game.script_man.get(); player && !player->death) {
                player->Damage(1e6f, player->transform().position(), 0, nullptr,
                               sc_man::EnumDamageType::none);
                player_gone = player->death;
            }
        }
        if (out.frames % 30 == 0) {
            int ashore = 0, aboard = 0;
            CountAttackers(game, attackers, shore, ashore, aboard);
            out.ashore = std::max(out.ashore, ashore);
            out.most_on_board = std::max(out.most_on_board, aboard);
        }
    }
    out.over = fight.restart;
    out.winner = fight.winner;
    out.killed_0 = fight.unit_loss.unit_0.size();
    out.killed_1 = fight.unit_loss.unit_1.size();
    out.wounded_0 = fight.unit_loss.wounded_unit_0.size();
    out.wounded_1 = fight.unit_loss.wounded_unit_1.size();
    out.landed = !fight.siege_ship.empty();
    for (const engine::Handle<sc_siege_old>& h : fight.siege_ship) {
        const sc_ship* ship = h ? h->get_component<sc_ship>() : nullptr;
        out.landed = out.landed && ship && ship->open_platform;
    }
    return out;
}

TEST(BattleLevels, AFieldBattleOnThePlainTheHillsAndTheMountainsIsFoughtToAWinnerAndReplaysByItsSeed) {
    for (const int row : {0, 3, 6}) {
        SCOPED_TRACE(row);
        const Outcome o = Fight("Fight_forest", row, 0, 4, 14, 11);
        EXPECT_TRUE(o.over) << "no winner after " << o.frames << " frames";
        EXPECT_GT(o.killed_0 + o.wounded_0 + o.killed_1 + o.wounded_1, 0u);
        if (row == 0) {
            const Outcome again = Fight("Fight_forest", row, 0, 4, 14, 11);
            EXPECT_EQ(o.key(), again.key()) << "the same seed plays the same battle";
        }
    }
}

TEST(BattleLevels, AtSeaTheShipsLandAndTheAttackersGoAshoreToAWinner) {
    // The player holds the beach (z > 0); the computer's army comes by sea.
    const Outcome o = Fight("Fight_sea", 0, 0, 5, 16, 7, 1.0f);
    EXPECT_GT(o.most_on_board, 6) << "the attackers sail on the ships";
    EXPECT_TRUE(o.landed) << "every ship opened its ramp";
    EXPECT_GE(o.ashore, 3) << "the attackers reached the beach";
    EXPECT_TRUE(o.over) << "no winner after " << o.frames << " frames";
}

TEST(BattleLevels, AtThePortThePlayersShipsLandOnTheQuayAndTheBattleIsFoughtToAWinner) {
    // The enemy holds the quay (z > 3): the player's army lands from the ships.
    const Outcome o = Fight("Fight_port", 1, 1, 16, 5, 5, 3.0f);
    EXPECT_GT(o.most_on_board, 6);
    EXPECT_TRUE(o.landed);
    EXPECT_GE(o.ashore, 3) << "the attackers climbed onto the quay";
    EXPECT_TRUE(o.over) << "no winner after " << o.frames << " frames";
}

}  // namespace
