// Every battle scene of the game's own content opens headless: the builder wakes
// the controller with the catalogue, which starts the battle from the settings,
// logs its mode and holds its teams.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_flag.h"
#include "battle/scene/sc_game.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "support/world.h"

namespace {

// Loads the battle catalogue once, then gives each opened scene a new engine and compares the
// running sc_game with what the catalogue and the settings should produce. Open registers the
// scenes but loads none, which leaves a gap for a test to write settings before load_scene starts
// the battle. The log is cleared in that same gap, so the mode lines found later come from this
// battle.
const std::filesystem::path kContent = RAVEN_DEFAULT_CONTENT_DIR;

class BattleScenes : public ::testing::Test {
protected:
    // Runs once before the suite's tests. The catalogue is filled through a mutable pointer and
    // then kept as const, so the tests share it without being able to change it through data_.
    static void SetUpTestSuite() {
        auto data = std::make_shared<Catalogue>();
        engine::FieldReport report;
        EXPECT_TRUE(LoadBattleSceneData(kContent, *data, report));
        data_ = data;
    }
    static void TearDownTestSuite() {
        data_.reset();
        // Language tables are kept outside the fixture, so dropping data_ alone would leave them
        // behind for later suites in the same process.
        sc_language::ForgetBuiltTables();
    }

    std::unique_ptr<engine::Engine> Open(int seed = 3) {
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir("battle-scene");
        o.content_dir = kContent;
        o.seed = static_cast<std::uint64_t>(seed);
        auto e = std::make_unique<engine::Engine>(o);
        // Has to precede load_scene, which finds the battle scenes by name.
        RegisterBattleScenes(*e, data_);
        return e;
    }

    static std::shared_ptr<const Catalogue> data_;
};

std::shared_ptr<const Catalogue> BattleScenes::data_;

TEST_F(BattleScenes, EachSceneStartsItsBattleAndHoldsItsTeams) {
    for (const char* name : kBattleScenes) {
        SCOPED_TRACE(name);
        auto e = Open();
        // Without this the "StartGame" line of the previous scene would satisfy the check for the
        // next one.
        engine::clear_log();
        ASSERT_TRUE(e->load_scene(name));
        e->step_frames(120, 1.0f / 60);
        engine::GameObject* holder = e->find("Game").get();
        ASSERT_NE(holder, nullptr);
        const sc_game* game = holder->get_component<sc_game>();
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(game->start_game_done());
        EXPECT_TRUE(engine::log_contains("StartGame"));
        EXPECT_TRUE(engine::log_contains("(0)Battle"));
        // ASSERT, because team[0] is read straight after.
        ASSERT_EQ(game->team.size(), 2u);
        EXPECT_EQ(game->team[0].team_name, "Green Team");
        EXPECT_EQ(game->team_info.size(), 3u);
        EXPECT_EQ(game->game_mod_info.size(), 11u);
        EXPECT_EQ(game->game_setting.mod.size(), 11u);
        EXPECT_EQ(game->game_setting.spawn_area.size(), 2u);
        EXPECT_TRUE(game->script_info);
        EXPECT_TRUE(game->script_info_simple);
        EXPECT_TRUE(game->language);
        ASSERT_TRUE(e->find("Info"));
        EXPECT_FALSE(e->find("Info")->get_component<sc_info>()->clan.empty());
        // Checks both ways: "NewArena" must have no "Fight" object, and each other scene must have
        // one.
        EXPECT_EQ(static_cast<bool>(e->find("Fight")), std::string(name) != "NewArena");
    }
}

TEST_F(BattleScenes, AQuickBattleTakesItsModeAndTeamsFromTheSettings) {
    auto e = Open();
    // Settings are written before the scene loads because the battle reads them as it starts. Mode
    // 5 must come back as CaptureFlag, both in game_mod and in the log.
    e->settings().set_int("game_mod", 5);
    e->settings().set_int("team_0", 1);
    e->settings().set_int("team_1", 2);
    e->settings().set_int("max_bots", 4);
    engine::clear_log();
    ASSERT_TRUE(e->load_scene("Fight_forest"));
    e->step_frames(10, 1.0f / 60);
    const sc_game* game = e->find("Game")->get_component<sc_game>();
    EXPECT_EQ(game->game_mod, EnumGameMod::CaptureFlag);
    EXPECT_TRUE(engine::log_contains("(5)CaptureFlag"));
    ASSERT_EQ(game->team.size(), 2u);
    // Each flag stands at the flag point of its team's area in the first match.
    for (std::size_t t = 0; t < 2; ++t) {
        // Stops before a missing flag is dereferenced. Team 0 is matched with area 0 and team 1
        // with area 1.
        ASSERT_TRUE(game->team[t].script_flag);
        EXPECT_EQ(game->team[t].script_flag->transform().position(),
                  game->game_setting.spawn_area[t].flag_point->transform().position());
    }
    EXPECT_EQ(game->all_player_info.size(), 5u);  // the player and four bots
}

}  // namespace
