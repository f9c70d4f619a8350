// The player list's team blocks: sides, spectators and the order by kills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/windows/gui_player_list.h"
#include "battle/windows/gui_score.h"
#include "battle_world.h"
#include "data/sc_language.h"
#include "menu/sc_player_info.h"

namespace {

struct Seats {
    testing_support::World w;
    sc_game& game = w->create_object("Game").add_component<sc_game>();
    gui_player_list& list = w->create_object("List").add_component<gui_player_list>();

    sc_player_info& Seat(const std::string& name, int team, int kills) {
        sc_player_info& p = w->create_object(name).add_component<sc_player_info>();
        p.profile_name = name;
        p.team = team;
        p.kills = kills;
        game.all_player_info.push_back(engine::handle_of(&p));
        return p;
    }
    std::vector<std::string> Names(std::size_t block) const {
        std::vector<std::string> out;
        for (const auto& h : list.element.at(block).element) {
            out.push_back(h ? h->profile_name : "<gone>");
        }
        return out;
    }
};

TEST(PlayerList, KillsSortMostFirstKeepingTheOrderOfEqualsAndDropDestroyedSeats) {
    Seats s;
    s.game.team.resize(1);
    s.Seat("A", 0, 5);
    s.Seat("B", 0, 7);
    sc_player_info& c = s.Seat("C", 0, 7);
    s.list.BuildBlocks(s.game, nullptr);
    EXPECT_EQ(s.Names(0), (std::vector<std::string>{"B", "C", "A"}));
    s.w->destroy(&c.object());
    s.w.step(1);
    s.list.SortList();
    EXPECT_EQ(s.Names(0), (std::vector<std::string>{"B", "A"}));
}

TEST(PlayerList, OneBlockPerSideThenTheSpectatorsNamedFromTheTextTables) {
    Seats s;
    s.game.team.resize(2);
    s.game.team[0].team_name = "Green Team";
    s.game.team[1].team_name = "Red Team";
    s.game.team_info.resize(2);
    s.game.team_info[1].color = engine::Color{1, 0, 0, 1};
    sc_language& l = s.w->create_object("Texts").add_component<sc_language>();
    l.gwn_other.language.resize(1);
    l.gwn_other.language[0].text.assign(93, "");
    l.gwn_other.language[0].text[92] = "Zuschauer";
    l.language = 0;
    s.Seat("Red", 1, 0);
    s.Seat("Watcher", -1, 0);
    s.Seat("Lost", 7, 0);  // a room value outside the sides
    s.Seat("Green", 0, 0);
    s.list.select_list = 1;
    s.list.select_element = 0;
    s.list.selected = true;
    s.list.SelectedFalse();
    EXPECT_EQ(s.list.select_list, -1);
    EXPECT_FALSE(s.list.selected);
    s.list.BuildBlocks(s.game, &l);
    ASSERT_EQ(s.list.element.size(), 3u);
    EXPECT_EQ(s.list.element[1].team_name, "Red Team");
    EXPECT_EQ(s.list.element[1].color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(s.list.element[2].team, -1);
    EXPECT_EQ(s.list.element[2].team_name, "Zuschauer");
    EXPECT_EQ(s.Names(0), (std::vector<std::string>{"Green"}));
    EXPECT_EQ(s.Names(1), (std::vector<std::string>{"Red"}));
    EXPECT_EQ(s.Names(2), (std::vector<std::string>{"Watcher", "Lost"}));
}

}  // namespace

namespace {

TEST(TeamScoreStrip, TeamsAlternateAroundTheAnchorWithTheirControlPoints) {
    testing_support::World w;
    gui_score& strip = w->create_object("Score").add_component<gui_score>();
    strip.temp_position = {400, 20};
    strip.temp_size = 10;
    // Two teams, no points: left and right of the anchor, touching it.
    auto two = strip.Layout({0, 0});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].box, (engine::Rect{380, 20, 20, 10}));
    EXPECT_EQ(two[1].box, (engine::Rect{400, 20, 20, 10}));
    EXPECT_FALSE(strip.rigt_left) << "an even pass starts the next on the same side";
    // Three teams with points: the third goes left again, beyond the first's squares.
    auto three = strip.Layout({2, 1, 0});
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].points, (std::vector<engine::Rect>{{370, 20, 10, 10}, {360, 20, 10, 10}}));
    EXPECT_EQ(three[1].points, (std::vector<engine::Rect>{{420, 20, 10, 10}}));
    EXPECT_EQ(three[2].box, (engine::Rect{340, 20, 20, 10}));
    EXPECT_TRUE(strip.rigt_left) << "after an odd pass the next starts on the other side";
}

}  // namespace
