// The battle controller's start-up: switches from the settings store, water, the
// set-up of the battle offline from the settings and online from the room
// properties, and the bots, flags and mode objects of CreateGame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/scene/sc_flag.h"
#include "battle_world.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/render.h"
#include "menu/sc_player_info.h"
#include "server/room_fixture.h"

namespace {

using battle_testing::BattleScene;
using testing_support::World;

// Gives the clans in team order. The length is the number of teams made, so one comparison checks
// both how many slots became teams and in which order.
std::vector<int> Clans(const sc_game& g) {
    std::vector<int> out;
    for (const ClassTeam& t : g.team) {
        out.push_back(t.clan);
    }
    return out;
}

std::vector<std::string> Names(const sc_game& g) {
    std::vector<std::string> out;
    for (const ClassTeam& t : g.team) {
        out.push_back(t.team_name);
    }
    return out;
}

// One row of the offline table. The keys function fills the settings store, and the fields after
// it are what the controller must hold once the start-up is done.
struct OfflineCase {
    const char* name;
    EnumGameMod scene_mode;
    std::function<void(engine::Settings&)> keys;
    EnumGameMod mode;
    std::vector<int> clans;
    int bots, horses, catapults;
    bool bows;
    const char* logged;  // a line the case must leave, or empty
};

TEST(StartGameOffline, ReadsTheSettingsByMode) {
    // With no team keys the campaign battle still gets two teams of clan 0, and a third joins when
    // "team_2" is set, giving 0, 0, 4. The other modes make a team only for a slot whose key is
    // set.
    const std::vector<OfflineCase> cases = {
        {"battle without team keys", EnumGameMod::Change, [](engine::Settings&) {}, EnumGameMod::Battle, {0, 0}, 0,
         0, 0, true, ""},
        {"battle with a third team", EnumGameMod::Change,
         [](engine::Settings& s) { s.set_int("team_2", 4); }, EnumGameMod::Battle, {0, 0, 4}, 0, 0, 0, true, ""},
        {"standard from the key", EnumGameMod::Change,
         [](engine::Settings& s) {
             // Slot 1 has no key here, so slots 0 and 2 close up into teams 0 and 1 with clans 2
             // and 5.
             s.set_int("game_mod", 1);
             s.set_int("team_0", 2);
             s.set_int("team_2", 5);
             s.set_int("max_bots", 6);
             s.set_int("max_horses", 3);
             s.set_int("max_catapults", 1);
             s.set_string("bows", "False");
         },
         EnumGameMod::Standard, {2, 5}, 6, 3, 1, false, ""},
        {"a scene mode ignores the key", EnumGameMod::CaptureFlag,
         [](engine::Settings& s) {
             // The key decides the mode only when the scene says Change. This scene names
             // CaptureFlag, so the 1 is ignored, while the team key still counts and makes a
             // single team.
             s.set_int("game_mod", 1);
             s.set_int("team_1", 3);
         },
         EnumGameMod::CaptureFlag, {3}, 0, 0, 0, true, ""},
        {"empty reads no keys", EnumGameMod::Empty,
         [](engine::Settings& s) {
             // The keys hold values unlike the defaults, so no teams, 0 bots and bows still on
             // show that they were not used.
             s.set_int("team_0", 2);
             s.set_int("max_bots", 9);
             s.set_string("bows", "False");
         },
         EnumGameMod::Empty, {}, 0, 0, 0, true, ""},
        {"a mode outside the game plays standard", EnumGameMod::Change,
         [](engine::Settings& s) { s.set_int("game_mod", 42); }, EnumGameMod::Standard, {}, 0, 0, 0, true,
         "game mode 42"},
        {"counts are clamped", EnumGameMod::Change,
         [](engine::Settings& s) {
             // The limits work at both ends: 500 bots become 100 and -4 horses become 0. The log
             // check covers the bots' line alone.
             s.set_int("game_mod", 2);
             s.set_int("max_bots", 500);
             s.set_int("max_horses", -4);
         },
         EnumGameMod::BattleOfNations, {}, 100, 0, 0, true, "\"max_bots\" 500"},
        {"bows other than True or False keep ranged units", EnumGameMod::Change,
         [](engine::Settings& s) {
             // The text is neither of the two accepted words, so bows keep their default of true
             // and the log quotes the odd value.
             s.set_int("game_mod", 1);
             s.set_string("bows", "maybe");
         },
         EnumGameMod::Standard, {}, 0, 0, 0, true, "\"maybe\""},
    };
    for (const OfflineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own world, so keys set by one row cannot reach the next.
        World w;
        c.keys(w->settings());
        BattleScene scene(*w, c.scene_mode);
        // Cleared between building the scene and starting it, so that a line left by an earlier
        // row cannot satisfy the checks below.
        engine::clear_log();
        scene.Start(w);
        const sc_game& g = *scene.game;
        EXPECT_TRUE(g.start_game_done());
        EXPECT_EQ(g.game_mod, c.mode);
        EXPECT_EQ(Clans(g), c.clans);
        EXPECT_EQ(g.bots, c.bots);
        EXPECT_EQ(g.horses, c.horses);
        EXPECT_EQ(g.catapults, c.catapults);
        EXPECT_EQ(g.bows, c.bows);
        EXPECT_TRUE(engine::log_contains("StartGame"));
        // The log gives the number of the mode that is played. For the row with key 42 that is the
        // number of Standard, not 42.
        EXPECT_TRUE(engine::log_contains("(" + std::to_string(static_cast<int>(c.mode)) + ")"));
        if (*c.logged) {
            EXPECT_TRUE(engine::log_contains(c.logged));
        }
    }
}

TEST(StartGameOffline, TeamsAreNamedByTheirSlot) {
    World w;
    w->settings().set_int("game_mod", 1);
    w->settings().set_int("team_0", 2);
    w->settings().set_int("team_2", 5);
    BattleScene scene(*w);
    scene.Start(w);
    // The second team was made from slot 2, and it is called Blue for that slot although it stands
    // at index 1.
    EXPECT_EQ(Names(*scene.game), (std::vector<std::string>{"Green Team", "Blue Team"}));
}

TEST(StartGameOffline, CustomModesShowScoresAndSeatThePlayer) {
    World w;
    w->settings().set_int("game_mod", 1);
    w->settings().set_int("team_0", 1);
    BattleScene scene(*w);
    scene.Start(w);
    EXPECT_TRUE(scene.input->input_scores->active_self());
    ASSERT_TRUE(scene.game->player_info);
    EXPECT_TRUE(scene.game->player_info->player);
    // The network object and the game must refer to the same seat, not to two seats with equal
    // contents.
    EXPECT_EQ(scene.network->player_info.get(), scene.game->player_info.get());
    EXPECT_EQ(scene.game->platform, EnumPlatform::pc);  // a desktop is no phone
}

TEST(StartGameOffline, BattleAndEmptyHideTheScoresAndTheRoomButtons) {
    for (EnumGameMod mode : {EnumGameMod::Change, EnumGameMod::Empty}) {
        World w;
        // Set for both modes, so the differing result for horses_active below comes from the mode
        // and not from the key.
        w->settings().set_int("horses", 1);
        BattleScene scene(*w, mode);
        // Switched on beforehand, so finding it off afterwards proves that the start-up hid it.
        scene.input->input_scores->set_active(true);
        scene.Start(w, 3);
        EXPECT_FALSE(scene.input->input_scores->active_self());
        EXPECT_FALSE(scene.input->ui_but_chat->object().active_self());
        EXPECT_FALSE(scene.input->ui_but_list->object().active_self());
        EXPECT_FALSE(scene.input->ui_but_voice->object().active_self());
        EXPECT_FALSE(scene.game->player_info);
        // Only the campaign battle reads "horses"; Empty reads no keys at all.
        EXPECT_EQ(scene.game->horses_active, mode != EnumGameMod::Empty);
        // Empty makes no match: nothing after StartGame.
        EXPECT_EQ(scene.game->create_game_done(), mode != EnumGameMod::Empty);
    }
}

TEST(StartGameOffline, ShortSceneTablesReadAsDefaults) {
    World w;
    w->settings().set_int("game_mod", 3);
    BattleScene scene(*w);
    // An emptied list stands for scene data that is too short. The start-up must bring it to 3
    // entries, and the two mode tables to 11 each.
    scene.game->team_controll.clear();
    engine::clear_log();
    scene.Start(w, 2);
    EXPECT_EQ(scene.game->game_mod_info.size(), 11u);
    EXPECT_EQ(scene.game->game_setting.mod.size(), 11u);
    EXPECT_EQ(scene.game->team_controll.size(), 3u);
    // The size alone would not show that a filled-in row is usable. It must also carry the mode it
    // is looked up by.
    EXPECT_EQ(scene.game->ModInfo(EnumGameMod::WeaponRace).game_mod, EnumGameMod::WeaponRace);
    EXPECT_TRUE(engine::log_contains("mode rules of 11"));
    EXPECT_TRUE(engine::log_contains("team top-up lists"));
}

TEST(StartOptions, SwitchesFollowTheKeys) {
    struct Case {
        const char* name;
        std::function<void(engine::Settings&)> keys;
        bool catapults, rams, towers, in_tower, team_points;
    };
    const std::vector<Case> cases = {
        {"missing keys switch the engines off", [](engine::Settings&) {}, false, false, false, false, false},
        {"the menu's defaults",
         [](engine::Settings& s) {
             s.set_int("catapults_active", 1);
             s.set_int("rams_active", 1);
             s.set_int("towers_active", 1);
             s.set_int("team_points", 1);
         },
         true, true, true, false, true},
        {"towers only, men in towers",
         [](engine::Settings& s) {
             s.set_int("towers_active", 1);
             // Men in towers are switched on by the value 2. The other switches are tested with 1,
             // and no row here tries 1 for this key.
             s.set_int("in_tower_active", 2);
         },
         false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        c.keys(w->settings());
        // Empty makes no match, yet these switches still follow their keys, so they can be tested
        // without teams or bots.
        BattleScene scene(*w, EnumGameMod::Empty);
        scene.Start(w);
        EXPECT_EQ(scene.game->catapults_active, c.catapults);
        EXPECT_EQ(scene.game->rams_active, c.rams);
        EXPECT_EQ(scene.game->towers_active, c.towers);
        EXPECT_EQ(scene.game->in_tower_active, c.in_tower);
        EXPECT_EQ(scene.game->team_points, c.team_points);
    }
}

TEST(StartOptions, BowsAreTestedForPresence) {
    World w;
    w->settings().set_int("game_mod", 1);
    BattleScene scene(*w);
    scene.Start(w);
    EXPECT_TRUE(scene.game->bows);

    World w2;
    w2->settings().set_int("game_mod", 1);
    w2->settings().set_string("bows", "True");
    BattleScene scene2(*w2);
    // Set to false first, so the true at the end must come from reading the key and not from the
    // field's default.
    scene2.game->bows = false;
    scene2.Start(w2);
    EXPECT_TRUE(scene2.game->bows);
}

TEST(StartOptions, OnlyTheWaterOfTheChosenQualityIsActive) {
    // 0 and 5 are the ends of the six entries, 6 and -1 lie just outside. An outside value must
    // leave every water object off instead of falling back to the nearest one.
    for (int q : {0, 5, 6, -1}) {
        SCOPED_TRACE(q);
        World w;
        w->settings().set_int("water_quality", q);
        BattleScene scene(*w, EnumGameMod::Empty);
        std::vector<engine::GameObject*> water;
        for (int i = 0; i < 6; ++i) {
            water.push_back(&w->create_object("Water" + std::to_string(i)));
            // The position in this list is the quality number, so the order of the pushes matters.
            scene.game->water.push_back(water.back()->handle());
        }
        scene.Start(w);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(water[static_cast<std::size_t>(i)]->active_self(), i == q) << i;
        }
    }
}

TEST(StartOptions, ShadowsNeedBothKeys) {
    for (auto [shadow, shadows, hard] : std::vector<std::tuple<int, int, bool>>{{1, 1, true}, {1, 0, false}, {0, 1, false}}) {
        World w;
        w->settings().set_int("shadow", shadow);
        w->settings().set_int("shadows", shadows);
        BattleScene scene(*w, EnumGameMod::Empty);
        engine::Light& sun = w->create_object("Sun").add_component<engine::Light>();
        // The light starts with hard shadows, so the two cases with a missing half show them being
        // taken away.
        sun.shadows = engine::LightShadows::Hard;
        scene.game->light = engine::handle_of(&sun);
        scene.Start(w);
        EXPECT_EQ(sun.shadows == engine::LightShadows::Hard, hard);
    }
}

TEST(CreateGame, BotsAlternateBetweenTheFirstTwoTeams) {
    World w;
    w->settings().set_int("game_mod", 1);
    for (int i = 0; i < 3; ++i) {
        // Clans 1, 2 and 3 fill all three slots. The third team is there to show that no bot goes
        // to it.
        w->settings().set_int("team_" + std::to_string(i), i + 1);
    }
    w->settings().set_int("max_bots", 5);
    BattleScene scene(*w);
    scene.Start(w, 2);
    ASSERT_EQ(scene.game->team.size(), 3u);
    ASSERT_TRUE(scene.game->create_game_done());
    std::vector<int> teams;
    for (const auto& seat : scene.game->all_player_info) {
        // The list of seats also holds the player's own, which is skipped because only the bots'
        // order is compared.
        if (seat && !seat->player) {
            teams.push_back(seat->team);
            // rfind with start position 0 can match only at the beginning, so a result of 0 means
            // the name starts with the prefix.
            EXPECT_EQ(seat->profile_name.rfind("Bot ", 0), 0u);
        }
    }
    // Bot k goes to team k % 2, so five bots give 0, 1, 0, 1, 0.
    EXPECT_EQ(teams, (std::vector<int>{0, 1, 0, 1, 0}));
}

TEST(CreateGame, FlagsAreMadeForEveryTeamAndTheFirstMatchSendsEachToItsAreasPoint) {
    World w;
    w->settings().set_int("team_0", 1);
    w->settings().set_int("team_1", 2);
    w->settings().set_int("team_2", 3);
    // The templates are registered under the names that res_object is given below. Both must be in
    // place before the start, when the flags and bases are made from them.
    w->register_template("flag", [](engine::GameObject& g) { g.add_component<sc_flag>(); });
    w->register_template("flag_base", [](engine::GameObject&) {});
    BattleScene scene(*w, EnumGameMod::CaptureFlag);
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& point = w->create_object("FlagPoint" + std::to_string(i));
        // The points stand at x 5 and 15. Neither is the origin, so a flag that was never moved
        // cannot pass the position check.
        point.transform().set_position({static_cast<float>(10 * i + 5), 0, 0});
        ClassSpawnArea area;
        area.flag_point = point.handle();
        scene.game->game_setting.spawn_area.push_back(area);
    }
    scene.game->res_object.flag = "flag";
    scene.game->res_object.flag_base = "flag_base";
    scene.Start(w, 2);
    ASSERT_EQ(scene.game->team.size(), 3u);
    for (std::size_t t = 0; t < 3; ++t) {
        sc_flag* flag = scene.game->team[t].script_flag.get();
        ASSERT_NE(flag, nullptr) << t;
        EXPECT_EQ(flag->team, static_cast<int>(t));
        // Two areas for three teams: the third shares the first area.
        EXPECT_EQ(flag->transform().position(), (engine::Vec3{t == 1 ? 15.0f : 5.0f, 0, 0})) << t;
        EXPECT_EQ(flag->condition, sc_flag::EnumCondition::Base);
    }
    // Each area's base is made at its own point.
    ASSERT_TRUE(scene.game->game_setting.spawn_area[1].flag_base);
    EXPECT_EQ(scene.game->game_setting.spawn_area[1].flag_base->transform().position(), (engine::Vec3{15, 0, 0}));
}

TEST(CreateGame, NoFlagBasesWhenTheLandscapePlacesThem) {
    World w;
    w->register_template("flag_base", [](engine::GameObject&) {});
    BattleScene scene(*w, EnumGameMod::CaptureFlag);
    engine::GameObject& point = w->create_object("FlagPoint");
    ClassSpawnArea area;
    area.flag_point = point.handle();
    scene.game->game_setting.spawn_area.push_back(area);
    // The template, its name and the point are all supplied, so the base stays unmade because of
    // this switch alone.
    scene.game->game_setting.update_game_settings = true;
    scene.game->res_object.flag_base = "flag_base";
    scene.Start(w);
    EXPECT_FALSE(scene.game->game_setting.spawn_area[0].flag_base);
}

TEST(GameWindows, OpenersSkipTheCampaignBattleAndPlaySetsTheRound) {
    World w;
    w->settings().set_int("game_mod", 1);
    BattleScene scene(*w);
    scene.Start(w);
    windows* win = scene.game->script_windows.get();
    ASSERT_NE(win, nullptr);
    scene.game->OpenUnitsWindow();
    EXPECT_EQ(win->current_window, EnumWindow::units);
    scene.game->OpenShopWindow();
    EXPECT_EQ(win->current_window, EnumWindow::shop);
    // The table is indexed by mode number, and row 1 belongs to the mode set above. Its 90 must
    // turn up as the game timer when the round starts.
    scene.game->game_mod_info[1].game_timer = 90;
    scene.game->PlayGameOffline();
    EXPECT_EQ(scene.game->round_condition, EnumRoundCondition::play);
    EXPECT_EQ(scene.game->game_timer, 90);

    // The mode is changed after the start, so the windows exist and could open. The window and the
    // round are put back to none first, so that any change would show.
    scene.game->game_mod = EnumGameMod::Battle;
    win->current_window = EnumWindow::none;
    scene.game->OpenUnitsWindow();
    scene.game->OpenShopWindow();
    EXPECT_EQ(win->current_window, EnumWindow::none);
    scene.game->round_condition = EnumRoundCondition::none;
    scene.game->PlayGame();
    EXPECT_EQ(scene.game->round_condition, EnumRoundCondition::none);

    // Filled with values unlike the cleared state, including a real seat, so that the resets
    // checked below are visible.
    scene.game->vote_player = {true, 4, 3, scene.game->player_info, EnumVoteType::kick};
    scene.game->VoteFalse();
    EXPECT_FALSE(scene.game->vote_player.vote);
    EXPECT_EQ(scene.game->vote_player.vote_count, 0);
    EXPECT_EQ(scene.game->vote_player.type, EnumVoteType::none);
    EXPECT_FALSE(scene.game->vote_player.player_info);
}

// ---- online ----

class StartGameOnline : public room_testing::RoomsTest {
protected:
    // Hosts a room with `properties` and starts a battle scene in the host's world.
    sc_game& Host(engine::NetProperties properties) {
        host("Host", "battle", {}, std::move(properties));
        // The fixture keeps the scene because the test goes on using the game after this helper
        // has returned.
        scene = std::make_unique<BattleScene>(**worlds.back());
        scene->holder->set_active(true);
        // The room's start-up takes a number of network steps, so the worlds are pumped until it
        // reports done. ASSERT cannot be used in a function that returns a value, so after a
        // timeout the test still goes on with a game that is not set up.
        EXPECT_TRUE(pump_until([&] { return scene->game->start_game_done(); }));
        return *scene->game;
    }
    std::unique_ptr<BattleScene> scene;
};

TEST_F(StartGameOnline, TakesTheSetUpFromTheRoom) {
    engine::NetProperties p;
    // The fields are split at the bars: the first is the horses (3), the second the catapults (2),
    // the third the bows (False).
    p.set("i", std::string("3|2|False|0|0|0"));
    p.set("a", 1);
    p.set("gm", 5);
    p.set("b", 4);
    p.set("c0", 2);
    p.set("c1", 0);
    p.set("c2", 3);
    sc_game& g = Host(p);
    EXPECT_EQ(g.horses, 3);
    EXPECT_EQ(g.catapults, 2);
    EXPECT_FALSE(g.bows);
    EXPECT_TRUE(g.admin_master_client);
    EXPECT_EQ(g.game_mod, EnumGameMod::CaptureFlag);
    EXPECT_EQ(g.bots, 4);
    // Slot 1 has no clan: the third slot becomes team 1 and keeps its own name.
    EXPECT_EQ(Clans(g), (std::vector<int>{2, 3}));
    EXPECT_EQ(Names(g), (std::vector<std::string>{"Green Team", "Blue Team"}));

    g.AdminFalse();
    // The cleared flag also has to reach the room's properties, hence a few steps before reading
    // them.
    pump(3);
    EXPECT_FALSE(g.admin_master_client);
    // The fallback is -1, so a property that is missing cannot pass for a stored 0.
    EXPECT_EQ(net(0).room_property_as<int>("a", -1), 0);
}

TEST_F(StartGameOnline, MalformedPropertiesGiveDefaults) {
    engine::NetProperties p;
    // A number where text is expected, and text where numbers are expected for "gm" and "c0". Each
    // bad property falls back by itself and the good ones still count.
    p.set("i", 7);
    p.set("gm", std::string("five"));
    // The type is right but the value is too large, so it is cut to 100, the same limit as
    // offline.
    p.set("b", 900);
    p.set("c0", std::string("x"));
    p.set("c1", 4);
    engine::clear_log();
    sc_game& g = Host(p);
    EXPECT_EQ(g.horses, 0);
    EXPECT_EQ(g.catapults, 0);
    EXPECT_TRUE(g.bows);
    EXPECT_FALSE(g.admin_master_client);
    EXPECT_EQ(g.game_mod, EnumGameMod::Standard);
    EXPECT_EQ(g.bots, 100);
    // The unreadable clan of slot 0 makes no team, so slot 1 with clan 4 becomes the only one.
    EXPECT_EQ(Clans(g), (std::vector<int>{4}));
    EXPECT_TRUE(engine::log_contains("room property \"gm\" is not a number"));
    EXPECT_TRUE(engine::log_contains("room property \"i\""));
}

}  // namespace
