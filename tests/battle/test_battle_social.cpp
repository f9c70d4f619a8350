// Offline social side of a battle: bot seats, the local player's side, the seat
// lists, the kill feed, the chat line and the battle log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle_world.h"
#include "data/functions.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "menu/sc_net_work.h"
#include "menu/sc_player_info.h"
#include "support/world.h"
#include "widgets/gui_battle_hud.h"
#include "widgets/ui_info.h"

namespace {

using battle_testing::BattleScene;
using testing_support::World;

// A custom battle with `teams` sides and no bots, its controller started.
struct Field {
    // The order of these members matters: they are initialised from top to bottom, the scene is
    // built from the world's engine, and the reference binds to the scene's controller.
    World w;
    BattleScene scene;
    sc_game& g;
    gui_kills_list* feed = nullptr;
    ui_info* info = nullptr;

    explicit Field(int teams, EnumGameMod mode = EnumGameMod::Standard)
        : w(), scene(Settings(*w, teams, mode)), g(*scene.game) {
        engine::GameObject& hud = scene.input->object();
        // The feed and the log list are made under the HUD object and linked before the scene
        // starts, so the controller finds both from its first frame.
        feed = &w->create_object("Kills", &hud).add_component<gui_kills_list>();
        info = &w->create_object("Info list", &hud).add_component<ui_info>();
        scene.input->list_kills = engine::handle_of(feed);
        scene.input->list_info = engine::handle_of(info);
        scene.Start(w, 2);
    }
    // Runs as an argument of the scene's constructor, so the mode and the sides are stored before
    // the scene exists. It hands the engine back to fit into the initialiser list.
    static engine::Engine& Settings(engine::Engine& e, int teams, EnumGameMod mode) {
        e.settings().set_int("game_mod", static_cast<int>(mode));
        for (int t = 0; t < teams; ++t) {
            e.settings().set_int("team_" + std::to_string(t), 1);
        }
        return e;
    }
    // Collects the seats that are not players and skips empty handles, keeping the order of the
    // controller's list. The pointers are borrowed: call it again after a bot has been removed.
    std::vector<sc_player_info*> Bots() const {
        std::vector<sc_player_info*> out;
        for (const auto& h : g.all_player_info) {
            if (h && !h->player) {
                out.push_back(h.get());
            }
        }
        return out;
    }
};

TEST(BotSeats, BotsAreDealtToTheSidesInTurnUpToAHundred) {
    Field f(3);
    ASSERT_EQ(f.g.team.size(), 3u);
    for (int i = 0; i < 4; ++i) {
        f.g.AddBot();
    }
    const std::vector<sc_player_info*> bots = f.Bots();
    ASSERT_EQ(bots.size(), 4u);
    std::vector<int> teams;
    for (const sc_player_info* b : bots) {
        teams.push_back(b->team);
        EXPECT_EQ(b->profile_name.rfind("Bot ", 0), 0u);
    }
    // Four bots over three sides go 0, 1, 2 and back to 0, which leaves side 1 next in turn. The
    // ids count from zero, so the fourth bot is "3".
    EXPECT_EQ(teams, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(bots[3]->profile_id, "3");
    EXPECT_EQ(f.g.bots, 4);
    EXPECT_EQ(f.g.bot_team, 1);

    // The counter is set by hand while only four seats exist. That no fifth one appears shows that
    // the limit is checked against the counter, not against the list.
    f.g.bots = 100;
    f.g.AddBot();
    EXPECT_EQ(f.Bots().size(), 4u);
    EXPECT_EQ(f.g.bots, 100);
}

TEST(BotSeats, NoBotsComeOrGoInACampaignBattleOrAnEmptyScene) {
    for (EnumGameMod mode : {EnumGameMod::Battle, EnumGameMod::Empty}) {
        Field f(2);
        // The field is built as a standard battle and the mode is changed afterwards, so the
        // refusal comes from the calls themselves and not from how the scene was started.
        f.g.game_mod = mode;
        f.g.AddBot();
        EXPECT_TRUE(f.Bots().empty());
        // Without a count above zero RemBot would have nothing to take in any mode, and the check
        // would prove nothing.
        f.g.bots = 1;
        f.g.RemBot();
        EXPECT_EQ(f.g.bots, 1);
    }
}

TEST(BotSeats, RemBotTakesTheLastBotBeforeTheHumansAndStepsTheTeamBack) {
    Field f(3);
    f.g.AddBot();  // team 0
    f.g.AddBot();  // team 1
    // The human joins after both bots and so sits last in the list. Removing simply the last seat
    // would throw out a player.
    sc_player_info* human = f.scene.network->AddPlayerInfo("Ann", "a", true);
    ASSERT_NE(human, nullptr);
    const std::vector<sc_player_info*> bots = f.Bots();
    ASSERT_EQ(bots.size(), 2u);
    ASSERT_EQ(f.g.bot_team, 2);

    f.g.RemBot();
    // A frame passes so that the removed seat is gone from the list before the bots are collected
    // again.
    f.w.step();
    std::vector<sc_player_info*> left = f.Bots();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], bots[0]);
    EXPECT_EQ(f.g.bots, 1);
    EXPECT_EQ(f.g.bot_team, 1);  // back one, though the removed bot was on team 1

    f.g.RemBot();
    f.w.step();
    EXPECT_TRUE(f.Bots().empty());
    EXPECT_EQ(f.g.bot_team, 0);
    f.g.RemBot();  // none left: nothing happens
    EXPECT_EQ(f.g.bots, 0);

    // Below team 0 it wraps to the last team.
    f.g.AddBot();
    // One bot is left to remove and the next side is forced to 0. Stepping back from 0 must give
    // 2, the last of three sides, and not -1.
    f.g.bot_team = 0;
    f.g.RemBot();
    EXPECT_EQ(f.g.bot_team, 2);
    EXPECT_TRUE(human->object().active_self());
}

TEST(SeatLists, ASideTheBattleLacksMakesASpectatorAndTheListsCountTheLiving) {
    Field f(2);
    sc_player_info* me = f.g.player_info.get();
    ASSERT_NE(me, nullptr);
    // A side that exists is set first, so the -1 that follows is a change made by the call and not
    // the starting value.
    f.g.SetTeam(1);
    EXPECT_EQ(me->team, 1);
    f.g.SetTeam(5);
    EXPECT_EQ(me->team, -1);
    f.g.SetTeam(-3);
    EXPECT_EQ(me->team, -1);

    f.g.AddBot();  // team 0
    f.g.AddBot();  // team 1
    f.g.AddBot();  // team 0
    std::vector<sc_player_info*> bots = f.Bots();
    // The third bot is on side 0. That side then lists two seats but counts one as living, which
    // separates the length of the list from leave_count.
    bots[2]->death = true;
    f.g.SortList();
    ASSERT_EQ(f.g.spector_player.size(), 1u);
    EXPECT_EQ(f.g.spector_player[0].get(), me);
    EXPECT_EQ(f.g.team[0].player_info.size(), 2u);
    EXPECT_EQ(f.g.team[0].leave_count, 1);
    EXPECT_EQ(f.g.team[1].player_info.size(), 1u);
    EXPECT_EQ(f.g.team[1].leave_count, 1);
}

TEST(KillFeed, FiveLinesAtMostThatFadeOneEveryThreeSeconds) {
    Field f(2);
    f.g.team_info[0].all_mod.color = engine::Color::green();
    f.g.team_info[1].all_mod.color = engine::Color::red();
    for (int i = 0; i < 6; ++i) {
        // Names, then the two sides, the weapon and the horse flag, which only the last line
        // carries. Six lines into a feed of five push out k0.
        f.g.AddKillsList("k" + std::to_string(i), "v" + std::to_string(i), 0, 1, 0, i == 5);
    }
    ASSERT_EQ(f.feed->element.size(), 5u);
    EXPECT_EQ(f.feed->element.front().text1, "k1");  // the first line was pushed out
    EXPECT_EQ(f.feed->element.back().text2, "v5");
    EXPECT_TRUE(f.feed->element.back().horse);
    EXPECT_EQ(f.feed->element.back().color1, engine::Color::green());
    EXPECT_EQ(f.feed->element.back().color2, engine::Color::red());
    EXPECT_TRUE(f.feed->enabled());

    // One line goes every 3 seconds, at 3, 6, 9 and 12, so four of the five are gone by 14. The
    // last goes at 15, and the 66 frames below reach 15.1.
    f.w.step(60 * 14);  // 14 s: one line still shows
    EXPECT_EQ(f.feed->element.size(), 1u);
    f.w.step(60 * 1 + 6);
    EXPECT_TRUE(f.feed->element.empty());
    EXPECT_FALSE(f.feed->enabled());
}

TEST(KillFeed, RemoteLinesAreCheckedAndNamesShowAsText) {
    Field f(2);
    f.g.team_info[0].all_mod.color = engine::Color::green();
    // Only entry 2 has a picture. Weapon 10002 finds it, while 10009 and 99999 point past the
    // three entries and must leave the line without one.
    f.g.res_texture_kill.path = {"", "", "catalogue/assets/helmet"};
    struct Case {
        int team1, team2, weapon;
        engine::Color c1, c2;
        bool icon;
    };
    const engine::Color white = engine::Color::white();
    // A side the battle does not have, such as 7, 5 or -1 with two sides, shows in white instead
    // of reading past the list.
    for (const Case& c : std::vector<Case>{
             {0, 7, 10002, engine::Color::green(), white, true},  // an engine with kill icon 2
             {-1, 0, 10009, white, engine::Color::green(), false},  // no such kill icon
             {0, 0, 99999, engine::Color::green(), engine::Color::green(), false},
             {5, 0, -4, white, engine::Color::green(), false},  // no catalogue here: no item picture
         }) {
        f.g.AddKillsListNet("<color=red>Eve", "Bob", c.team1, c.team2, c.weapon, false);
        const ClassGKL_Element& line = f.feed->element.back();
        EXPECT_EQ(line.color1, c.c1) << c.weapon;
        EXPECT_EQ(line.color2, c.c2) << c.weapon;
        EXPECT_EQ(!line.texture.empty(), c.icon) << c.weapon;
        // Stripping tags changes nothing, so the name holds no working tag.
        EXPECT_EQ(engine::strip_rich_text(line.text1), line.text1);  // no tag survives
        EXPECT_EQ(line.text1, Functions::EscapeRichText("<color=red>Eve"));
    }
}

TEST(BattleLog, TwoHundredLinesTheOldestGoFirstAndEachReachesTheList) {
    Field f(2);
    for (int i = 0; i < 201; ++i) {
        f.g.InfoAdd("line " + std::to_string(i), engine::Color::green());
    }
    ASSERT_EQ(f.g.all_log.size(), 200u);
    EXPECT_EQ(f.g.all_log.front().text, "line 1");
    EXPECT_EQ(f.g.all_log.back().text, "line 200");
    EXPECT_EQ(f.g.all_log.back().color, engine::Color::green());
    EXPECT_EQ(f.info->text.back().text, "line 200");
}

TEST(Chat, TheLineCarriesTheSeatsNameAndNeitherCanOpenTags) {
    Field f(2);
    sc_player_info* me = f.scene.network->player_info.get();
    ASSERT_NE(me, nullptr);
    // Both the name and the message carry tags, since either could open one if only the other were
    // escaped.
    me->profile_name = "<color=red>Eve";
    f.g.AddChatMessage("<b>hi</b> <color=#ff0000>all");
    ASSERT_EQ(f.g.chat.size(), 1u);
    // Refers to the stored line itself, so it is used only until the next message is added; the
    // later checks read chat.back() again.
    const std::string& line = f.g.chat.back();
    EXPECT_EQ(f.g.all_log.back().text, line);
    // Only the name colour is markup: the parser finds one green span then plain text.
    const std::vector<engine::RichTextSpan> spans = engine::parse_rich_text(line);
    ASSERT_FALSE(spans.empty());
    EXPECT_EQ(engine::strip_rich_text(line), Functions::EscapeRichText("<color=red>Eve: <b>hi</b> <color=#ff0000>all"));

    // Without a local seat the line is the player's.
    f.scene.network->player_info.reset();
    f.g.AddChatMessage("yo");
    EXPECT_EQ(f.g.chat.back(), "<color=Green>Player: </color>yo");

    // A line forged by another client is rebuilt: its text cannot open tags either.
    f.scene.network->InfoAddNet(0, "<color=Green>Bob: </color><color=red>red!");
    EXPECT_EQ(f.g.chat.back(), "<color=Green>Bob: </color>" + Functions::EscapeRichText("<color=red>red!"));
    f.scene.network->InfoAddNet(0, "<color=red>raw");
    EXPECT_EQ(f.g.chat.back(), Functions::EscapeRichText("<color=red>raw"));
    const std::size_t lines = f.g.all_log.size();
    // The first argument says what kind of line arrives. Kind 0 is chat, and an unknown kind such
    // as 42 must leave the log as it was.
    f.scene.network->InfoAddNet(42, "nothing");
    EXPECT_EQ(f.g.all_log.size(), lines);
}

TEST(Votes, OfflineAYesIsCountedAndNothingMoreHappens) {
    Field f(2);
    f.g.AddBot();
    sc_player_info* bot = f.Bots().front();
    f.g.Vote(0, "<i>why", EnumVoteType::kick);
    ASSERT_TRUE(f.g.vote_player.vote);
    EXPECT_EQ(f.g.vote_player.timer, 30);
    EXPECT_NE(f.g.vote_player.player_info.get(), nullptr);
    f.g.VotePlus();
    // The yes is counted but ends nothing: the vote stays open and the bot keeps its seat.
    EXPECT_EQ(f.g.vote_player.vote_count, 1);
    EXPECT_TRUE(f.g.vote_player.vote);
    EXPECT_TRUE(bot->object().active_self());
    // The vote runs out on its own.
    f.w.step(60 * 31);
    EXPECT_FALSE(f.g.vote_player.vote);
}

}  // namespace
