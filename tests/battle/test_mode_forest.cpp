// The capture-the-flag and bomb modes in "Fight_forest" from the game's own content,
// started from the settings a quick battle writes, with its computer soldiers: the
// scene's flags, carried models, bomb points and fuse, played through one round each.
#include <gtest/gtest.h>

#include <string>

#include "battle/scene/sc_bomb.h"
#include "battle/scene/sc_flag.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "battle_world.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/settings.h"

namespace {

using engine::Vec3;

// Loops below count frames of this length, so 30 * 60 steps are thirty simulated seconds.
constexpr float kFrame = 1.0f / 60;

// The lambda keeps its own copy of the mode, so it does not depend on this function's parameter
// still existing when it runs.
battle_testing::ForestField QuickBattle(const char* tag, EnumGameMod mode) {
    return battle_testing::ForestField(tag, [mode](engine::Engine& e) {
        e.settings().set_int("game_mod", static_cast<int>(mode));
        e.settings().set_int("max_bots", 20);
        e.settings().set_int("team_0", 1);
        e.settings().set_int("team_1", 2);
    });
}

// Returns the first living soldier of the team in the order of g.man, or null when there is none.
// A handle can be empty, so it is resolved before the soldier's fields are read.
sc_man* Living(sc_game& g, int team) {
    for (const engine::Handle<sc_man>& h : g.man) {
        if (sc_man* m = h.get(); m && !m->death && m->team == team) {
            return m;
        }
    }
    return nullptr;
}

// Holds a soldier at a place for a while, the way a player walks him there.
void HoldAt(battle_testing::ForestField& f, sc_man& m, Vec3 at, float seconds) {
    // The place is written again before every frame, because a computer soldier would otherwise
    // walk on by himself. The loop ends early if he dies, so callers check the outcome and do not
    // assume the full time passed.
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && !m.death; ++i) {
        m.transform().set_position(at);
        f.e->step_frames(1, kFrame);
    }
}

TEST(ModeForest, ASoldierCarriesTheEnemyFlagToHisOwnStandingFlagAndScoresTheRound) {
    battle_testing::ForestField f = QuickBattle("flag", EnumGameMod::CaptureFlag);
    ASSERT_NE(f.game, nullptr);
    sc_game& g = *f.game;
    ASSERT_EQ(g.team.size(), 2u);
    f.e->step_frames(120, kFrame);
    sc_flag* green = g.team[0].script_flag.get();
    sc_flag* red = g.team[1].script_flag.get();
    ASSERT_TRUE(green && red);
    ASSERT_EQ(green->condition, sc_flag::EnumCondition::Base);
    ASSERT_TRUE(green->base_point && red->base_point);
    EXPECT_NE(green->base_point.get(), red->base_point.get()) << "each at its own team's base";
    for (const sc_flag* flag : {green, red}) {
        engine::Renderer* cloth = flag->mesh->get_component_in_children<engine::Renderer>(true);
        ASSERT_TRUE(cloth && cloth->material());
        EXPECT_EQ(cloth->material()->main_texture.path, "textures/battle/flag_" + std::to_string(flag->team));
    }
    sc_man* thief = Living(g, 1);
    ASSERT_NE(thief, nullptr);
    // The nearness test comes about once a second, so 1.2 seconds is long enough to include one.
    HoldAt(f, *thief, green->transform().position(), 1.2f);
    ASSERT_EQ(green->condition, sc_flag::EnumCondition::Taken);
    // The carrier is read from the flag, since another soldier of team 1 may have been the one who
    // took it.
    sc_man* carrier = green->owner.get();
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->team, 1);
    EXPECT_EQ(carrier->current_take_object, 1);
    ASSERT_TRUE(carrier->take_object_transform) << "the green flag on its pole in his hand";
    EXPECT_EQ(carrier->take_object_transform->name(), "carried_flag_0");
    // The red flag has to stand at its base here, or bringing the green one there would not score.
    ASSERT_EQ(red->condition, sc_flag::EnumCondition::Base);
    HoldAt(f, *carrier, red->base_point->transform().position(), 1.2f);
    EXPECT_EQ(g.round_condition, EnumRoundCondition::cheer);
    EXPECT_EQ(g.team_winner, 1);
    // A round is scored by taking a point from the loser, so it is team 0's number that is
    // checked.
    EXPECT_EQ(g.team[0].score, 2);
    EXPECT_EQ(green->condition, sc_flag::EnumCondition::Base) << "home again";
    EXPECT_EQ(carrier->current_take_object, 0);
}

TEST(ModeForest, TheAttackersPlantTheBombAndItsBlastOrItsDestructionDecidesTheRound) {
    battle_testing::ForestField f = QuickBattle("bomb", EnumGameMod::Bomb);
    ASSERT_NE(f.game, nullptr);
    sc_game& g = *f.game;
    sc_bomb* bomb = g.game_setting.bomb.get();
    ASSERT_NE(bomb, nullptr);
    ASSERT_EQ(g.game_setting.bomb_target_point.size(), 2u);
    // The attackers' computer soldiers fetch it from its base.
    for (int i = 0; i < 30 * 60 && bomb->condition != sc_bomb::EnumCondition::Taken; ++i) {
        f.e->step_frames(1, kFrame);
    }
    // The wait is capped at 1800 frames, so a bomb that nobody fetches fails here and does not
    // hang the test.
    ASSERT_EQ(bomb->condition, sc_bomb::EnumCondition::Taken);
    sc_man* carrier = bomb->owner.get();
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->team, bomb->team);
    EXPECT_EQ(carrier->current_take_object, 4);
    ASSERT_TRUE(carrier->take_object_transform);
    EXPECT_EQ(carrier->take_object_transform->name(), "bomb_carried");
    const engine::GameObject* target = g.game_setting.bomb_target_point[0].get();
    ASSERT_NE(target, nullptr);
    HoldAt(f, *carrier, target->transform().position(), 1.2f);
    ASSERT_EQ(bomb->condition, sc_bomb::EnumCondition::Planted);
    const sc_rope_fire* fuse = bomb->script_rope.get();
    ASSERT_NE(fuse, nullptr);
    EXPECT_FLOAT_EQ(fuse->alpha_offset, 0) << "the fuse burns";
    // The attackers and both scores are copied before the round is decided, because the result
    // changes the scores and the checks below compare with the state before it.
    const int attackers = bomb->team;
    const int before[2] = {g.team[0].score, g.team[1].score};
    // A planted bomb burns for 20 seconds and its result follows 2 seconds later, so 23 seconds
    // leaves about one to spare.
    for (int i = 0; i < 23 * 60 && g.round_condition == EnumRoundCondition::play; ++i) {
        f.e->step_frames(1, kFrame);
    }
    ASSERT_EQ(g.round_condition, EnumRoundCondition::cheer);
    const int loser = g.team_winner == 0 ? 1 : 0;
    EXPECT_EQ(g.team[static_cast<std::size_t>(loser)].score, before[loser] - 1);
    EXPECT_EQ(g.team[static_cast<std::size_t>(g.team_winner)].score, before[g.team_winner]);
    // Blown up: the attackers' round; destroyed in time: the defenders'.
    EXPECT_EQ(g.team_winner == attackers, bomb->condition != sc_bomb::EnumCondition::Destroy);
}

}  // namespace
