// The player list's team blocks: sides, spectators and the order by kills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/windows/gui_player_list.h"
#include "battle/windows/gui_score.h"
#include "battle_world.h"
#include "data/sc_language.h"
#include "engine/gui.h"
#include "menu/sc_player_info.h"

namespace {

// Checks the player list in its several forms, along with the team score strip and the chat
// window. Each fixture builds a world of its own, wires the components together by handle and
// writes straight into their public fields, then steps the world so that they react. Seats reach
// the lists through the game's all_player_info, and the lists sort them into one block per side
// plus a last block for spectators. A button is pressed by setting down_pressed and running one
// frame, so the effects of a click are read right after that step.
struct Seats {
    testing_support::World w;
    sc_game& game = w->create_object("Game").add_component<sc_game>();
    gui_player_list& list = w->create_object("List").add_component<gui_player_list>();

    // Puts the seat straight into all_player_info, without a network. The order of the calls is
    // the seat order, which the sort must keep among equal kills.
    sc_player_info& Seat(const std::string& name, int team, int kills) {
        sc_player_info& p = w->create_object(name).add_component<sc_player_info>();
        p.profile_name = name;
        p.team = team;
        p.kills = kills;
        game.all_player_info.push_back(engine::handle_of(&p));
        return p;
    }
    // Reads a block as it stands, without sorting. A handle whose seat was destroyed comes out as
    // "<gone>", so a list that keeps a dead entry fails the comparison instead of crashing; at()
    // throws if the block does not exist.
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
    // No text tables are passed. They supply the spectators' title, and this test reads block 0
    // alone.
    s.list.BuildBlocks(s.game, nullptr);
    // B and C tie at 7 kills, and B was seated first, so an unstable sort could fail here.
    EXPECT_EQ(s.Names(0), (std::vector<std::string>{"B", "C", "A"}));
    s.w->destroy(&c.object());
    s.w.step(1);
    // The blocks are not rebuilt after C is destroyed, so it is SortList itself that has to drop
    // the empty handle.
    s.list.SortList();
    EXPECT_EQ(s.Names(0), (std::vector<std::string>{"B", "A"}));
}

TEST(PlayerList, OneBlockPerSideThenTheSpectatorsNamedFromTheTextTables) {
    Seats s;
    s.game.team.resize(2);
    s.game.team[0].team_name = "Green Team";
    s.game.team[1].team_name = "Red Team";
    // A side's title comes from team and its colour from team_info, both under the same index. The
    // two vectors are therefore given the same size.
    s.game.team_info.resize(2);
    s.game.team_info[1].all_mod.color = engine::Color{1, 0, 0, 1};
    sc_language& l = s.w->create_object("Texts").add_component<sc_language>();
    l.gwn_other.language.resize(1);
    // The spectators' title is entry 92 of this table, so 93 entries are the fewest that make the
    // index valid.
    l.gwn_other.language[0].text.assign(93, "");
    l.gwn_other.language[0].text[92] = "Zuschauer";
    l.language = 0;
    s.Seat("Red", 1, 0);
    s.Seat("Watcher", -1, 0);
    s.Seat("Lost", 7, 0);  // a room value outside the sides
    s.Seat("Green", 0, 0);
    // A made-up selection, so that SelectedFalse has something to clear: the list index goes back
    // to -1 and the flag to false.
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
    // Team 7 does not exist among two sides, so its seat joins team -1. Both have 0 kills, which
    // leaves them in seat order.
    EXPECT_EQ(s.Names(2), (std::vector<std::string>{"Watcher", "Lost"}));
}

}  // namespace

namespace {

// One strip is laid out twice on purpose: rigt_left survives from one Layout call to the next. It
// flips once per team, so two teams bring it back to false and three leave it true. The rectangles
// of the second pass hold only if the first pass ended on false.
TEST(TeamScoreStrip, TeamsAlternateAroundTheAnchorWithTheirControlPoints) {
    testing_support::World w;
    gui_score& strip = w->create_object("Score").add_component<gui_score>();
    strip.temp_position = {400, 20};
    strip.temp_size = 10;
    // Two teams, no points: left and right of the anchor, touching it.
    auto two = strip.Layout({0, 0});
    ASSERT_EQ(two.size(), 2u);
    // A box is twice temp_size wide and temp_size high, here 20 by 10. The first ends at the
    // anchor, 400 - 20 = 380, and the second begins there.
    EXPECT_EQ(two[0].box, (engine::Rect{380, 20, 20, 10}));
    EXPECT_EQ(two[1].box, (engine::Rect{400, 20, 20, 10}));
    EXPECT_FALSE(strip.rigt_left) << "an even pass starts the next on the same side";
    // Three teams with points: the third goes left again, beyond the first's squares.
    auto three = strip.Layout({2, 1, 0});
    ASSERT_EQ(three.size(), 3u);
    // Squares grow outward from their team's box: from the left edge 380 come 370 and 360, from
    // the right edge 420 comes 420.
    EXPECT_EQ(three[0].points, (std::vector<engine::Rect>{{370, 20, 10, 10}, {360, 20, 10, 10}}));
    EXPECT_EQ(three[1].points, (std::vector<engine::Rect>{{420, 20, 10, 10}}));
    // The first team's last square begins at 360, so the third box lands at 360 - 20 = 340.
    EXPECT_EQ(three[2].box, (engine::Rect{340, 20, 20, 10}));
    EXPECT_TRUE(strip.rigt_left) << "after an odd pass the next starts on the other side";
}

}  // namespace

// ---- the list window, the canvas list and the chat window ---------------------------------

#include "battle/windows/win_chat.h"
#include "battle/windows/win_list.h"
#include "battle/windows/wn_player_list.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_mobile_label.h"
#include "widgets/gui_text_lists.h"

namespace {

struct ListWindow {
    testing_support::World w;
    battle_testing::BattleScene scene{*w, EnumGameMod::BattleOfNations};
    windows* manager = nullptr;
    win_list* list = nullptr;
    engine::GameObject* vote = nullptr;
    engine::GameObject* admin = nullptr;

    // Builds the window with every part these tests touch. The manager and the network must both
    // know the same game, since seats are added through the network and read through the manager.
    // The constructor does not set the manager's script_network; a test that needs it sets it
    // itself.
    ListWindow() {
        manager = w->find("Windows")->get_component<windows>();
        manager->script_game = engine::handle_of(scene.game);
        scene.network->script_game = engine::handle_of(scene.game);
        engine::GameObject& o = w->create_object("ListWindow");
        list = &o.add_component<win_list>();
        list->script_windows = engine::handle_of(manager);
        list->player_list = engine::handle_of(&w->create_object("Rows", &o).add_component<gui_player_list>());
        // The loop runs over the addresses of the window's handles, so each assignment fills the
        // window's own field and not a copy.
        for (auto* b : {&list->but_vote_kick, &list->but_vote_ban, &list->but_spectator}) {
            *b = engine::handle_of(&w->create_object("Button", &o).add_component<gui_button2>());
        }
        vote = &w->create_object("Vote", &o);
        admin = &w->create_object("Admin", &o);
        list->vote_buttons = vote->handle();
        list->admin_window = admin->handle();
    }
    // Adds a seat that is not the local player's: the third argument is false. Tests pass true to
    // AddPlayerInfo themselves when they need the own seat. Team and player are written
    // afterwards, over whatever the network gave them.
    sc_player_info& Seat(const std::string& name, int team, bool player) {
        sc_player_info* s = scene.network->AddPlayerInfo(name, name, false);
        s->team = team;
        s->player = player;
        return *s;
    }
    // The one step both consumes the click and refreshes the window, so panels and captions can be
    // checked at once.
    void Press(engine::Handle<gui_button2>& b) {
        b->down_pressed = true;
        w.step(1);
    }
};

TEST(PlayerListWindow, WithoutTeamsEverySeatIsASpectatorAndTheAdminPanelShowsOffline) {
    ListWindow f;
    f.Seat("Bot 1", 0, false);
    f.Seat("Eve", -1, true);
    // Hidden first, so that finding it active later proves that the window showed it.
    f.admin->set_active(false);
    f.list->Activate();
    // The game has no sides here, so even the bot on team 0 lands in the single block of team -1,
    // beside Eve.
    ASSERT_EQ(f.list->player_list->element.size(), 1u);
    EXPECT_EQ(f.list->player_list->element[0].team, -1);
    EXPECT_EQ(f.list->player_list->element[0].element.size(), 2u);
    EXPECT_TRUE(f.admin->active_self()) << "offline the admin panel is shown";
    EXPECT_FALSE(f.vote->active_self());
}

TEST(PlayerListWindow, VotesOnlyOnAChosenHumanSeat) {
    ListWindow f;
    f.scene.game->team.resize(1);
    sc_player_info& bot = f.Seat("Bot 1", 0, false);
    sc_player_info& eve = f.Seat("Eve", 0, true);
    f.list->Activate();
    gui_player_list& rows = *f.list->player_list;
    // A row counts as chosen when this flag is set and the manager names a seat. Both are set for
    // the bot too, so its refusal comes from its not being a player.
    rows.selected = true;
    f.manager->current_player_info = engine::handle_of(&bot);
    f.Press(f.list->but_vote_kick);
    EXPECT_EQ(f.manager->current_vote, EnumVoteType::none) << "no vote on a bot";
    EXPECT_FALSE(f.vote->active_self());
    f.manager->current_player_info = engine::handle_of(&eve);
    // The vote panel follows the choice when the window updates, so it needs a frame after the
    // change.
    f.w.step(1);
    EXPECT_TRUE(f.vote->active_self()) << "the vote panel for a chosen human";
    f.Press(f.list->but_vote_kick);
    EXPECT_EQ(f.manager->current_vote, EnumVoteType::kick);
    EXPECT_EQ(f.manager->current_window, EnumWindow::vote);
    // Cleared so that the next check sees the result of the ban button and not what the kick left
    // behind.
    f.manager->current_vote = EnumVoteType::none;
    f.Press(f.list->but_vote_ban);
    EXPECT_EQ(f.manager->current_vote, EnumVoteType::ban);
}

TEST(PlayerListWindow, ASpectatorIsOfferedToPlayAndJoinsTheFirstSide) {
    ListWindow f;
    f.scene.game->team.resize(2);
    sc_language& l = *f.w->find("Language")->get_component<sc_language>();
    l.menu_button.language.assign(1, ClassString{});
    // The button's caption comes from two tables: entry 3 here while the player watches, entry 92
    // of gwn_other once he has a side.
    l.menu_button.language[0].text = {"", "", "Back", "Play"};
    l.gwn_other.language.assign(1, ClassString{});
    l.gwn_other.language[0].text.assign(93, "");
    l.gwn_other.language[0].text[92] = "Spectator";
    f.manager->language = engine::handle_of(&l);
    sc_player_info* own = f.scene.network->AddPlayerInfo("Ann", "a", true);
    own->team = -1;
    f.w.step(1);
    EXPECT_EQ(f.list->but_spectator->text, "Play");
    // A single click moves him from -1 to side 0, changes the caption and rebuilds the blocks,
    // with no call to Activate.
    f.Press(f.list->but_spectator);
    EXPECT_EQ(own->team, 0);
    EXPECT_EQ(f.list->but_spectator->text, "Spectator");
    EXPECT_EQ(f.list->player_list->element[0].element.size(), 1u) << "the list is rebuilt";
}

// The canvas list with its block and row templates.
struct CanvasList {
    testing_support::World w;
    battle_testing::BattleScene scene{*w, EnumGameMod::BattleOfNations};
    wn_player_list* list = nullptr;

    CanvasList() {
        // Templates are found by name along a chain: the list's element_team_prefab names "Block",
        // and the block's element_prefab names "Row". A mismatch in either name would leave the
        // list without blocks or rows.
        w->register_template("Block", [](engine::GameObject& o) {
            ui_team_element& b = o.add_component<ui_team_element>();
            b.element_prefab = "Row";
            b.t_name = engine::handle_of(&o.engine().create_object("Header", &o).add_component<engine::Text>());
        });
        w->register_template("Row", [](engine::GameObject& o) {
            ui_player_element& r = o.add_component<ui_player_element>();
            r.admin_menu = o.engine().create_object("Admin", &o).handle();
            r.t_name = engine::handle_of(&o.engine().create_object("Name", &o).add_component<engine::Text>());
            r.i_button = engine::handle_of(&o.add_component<engine::Image>());
        });
        windows* manager = w->find("Windows")->get_component<windows>();
        manager->script_game = engine::handle_of(scene.game);
        scene.network->script_game = engine::handle_of(scene.game);
        list = &w->create_object("CanvasList").add_component<wn_player_list>();
        list->script_windows = engine::handle_of(manager);
        list->element_team_prefab = "Block";
        list->parent = w->create_object("Blocks").handle();
        list->color_select = engine::Color::yellow();
        scene.game->team.resize(1);
        scene.game->team[0].team_name = "Red";
    }
};

TEST(CanvasPlayerList, TwelveSeatsGrowOneRowAFrameThenTheHeaderCountsTheLiving) {
    CanvasList f;
    sc_player_info* own = f.scene.network->AddPlayerInfo("Ann", "a", true);
    own->team = 0;
    // With Ann this makes 12 seats. The first four bots are dead, which leaves 8 living for the
    // header.
    for (int i = 0; i < 11; ++i) {
        sc_player_info* s = f.scene.network->AddPlayerInfo("Bot " + std::to_string(i), std::to_string(i), false);
        s->team = 0;
        s->death = i < 4;
    }
    f.list->UpdatePlayerList();
    ASSERT_EQ(f.list->element_team.size(), 2u) << "one side and the spectators";
    ui_team_element& red = *f.list->element_team[0];
    // Rows are added one per frame, and the header stays empty even in the frame that adds the
    // twelfth; it is written in the thirteenth.
    for (int frame = 1; frame <= 12; ++frame) {
        f.w.step(1);
        EXPECT_EQ(red.element.size(), static_cast<std::size_t>(frame));
        EXPECT_EQ(red.t_name->text, "") << "the header waits for the last row";
    }
    f.w.step(1);
    EXPECT_EQ(red.t_name->text, "Red - 8/12");
    // The own row is tinted; a bot row never shows the admin buttons, a human row does.
    f.w.step(1);
    const ui_player_element& first = *red.element[0];
    EXPECT_EQ(first.player_info.get(), own);
    EXPECT_EQ(first.i_button->color, engine::Color::yellow());
    EXPECT_TRUE(first.admin_menu->active_self());
    EXPECT_FALSE(red.element[1]->admin_menu->active_self());
    EXPECT_EQ(red.element[1]->i_button->color, engine::Color::white());
    // Fewer seats hide the extra rows; none is destroyed.
    f.scene.game->all_player_info.resize(3);
    f.list->UpdatePlayerList();
    f.w.step(1);
    // Ann, Bot 0 and Bot 1 remain, and both bots are among the dead. Row 5 has no seat now, so it
    // is switched off but keeps its place in the vector.
    EXPECT_EQ(red.element.size(), 12u);
    EXPECT_FALSE(red.element[5]->object().active_self());
    EXPECT_EQ(red.t_name->text, "Red - 1/3") << "two of the three are dead";
}

TEST(ChatWindow, RefillsEverySecondAndRightAfterASend) {
    ListWindow f;
    engine::GameObject& o = f.w->create_object("ChatWindow");
    win_chat& chat = o.add_component<win_chat>();
    chat.script_windows = engine::handle_of(f.manager);
    chat.list_chat = engine::handle_of(&f.w->create_object("Lines", &o).add_component<gui_info_scroll>());
    chat.but_send = engine::handle_of(&f.w->create_object("Send", &o).add_component<gui_button2>());
    chat.label_input = engine::handle_of(&f.w->create_object("Input", &o).add_component<gui_mobile_label>());
    chat.Activate();
    f.scene.game->chat.push_back("one");
    // 30 frames make half a second. The next 31 bring the total to 61, one more than a full
    // second, so rounding in the summed frame time cannot delay the refill past the check.
    f.w.step(30, 1.0f / 60);
    EXPECT_TRUE(chat.list_chat->element.empty()) << "half a second: not yet";
    f.w.step(31, 1.0f / 60);
    ASSERT_EQ(chat.list_chat->element.size(), 1u);
    // An empty input sends nothing; a line is sent and shown at once.
    chat.but_send->down_pressed = true;
    f.w.step(1);
    EXPECT_EQ(f.scene.game->chat.size(), 1u);
    chat.label_input->text = "hello";
    chat.but_send->down_pressed = true;
    f.w.step(1);
    // The second line appears in the frame of the send, long before another second has gone by.
    EXPECT_EQ(chat.list_chat->element.size(), 2u);
    EXPECT_TRUE(chat.label_input->text.empty());
}

}  // namespace

namespace {

TEST(PlayerListLayout, ThePrivilegedClientsRowsAreTwiceAsTall) {
    ListWindow f;
    // The row height depends on the network's admin flag, so the manager has to be given the
    // network first.
    f.manager->script_network = engine::handle_of(f.scene.network);
    gui_player_list& rows = *f.list->player_list;
    rows.slot_size = {0.5f, 0.1f};
    f.w.step(1);
    // A copy, so the later checks compare with the size before the flag changed.
    const engine::Vec2 one = rows.current_slot_size;
    EXPECT_EQ(rows.current_admin_size, one);
    f.scene.network->admin = true;
    f.w.step(1);
    EXPECT_EQ(rows.current_admin_size, one * 2.0f);
    EXPECT_EQ(rows.current_slot_size, one) << "the tap area stays one slot high";
}

// The drawn block header counts the living of the previous pass; the log view keeps
// the content height of the last pass that had lines.
TEST(PlayerListLayout, TheHeaderCountLagsOnePassAndAnEmptyLogKeepsTheHeight) {
    ListWindow f;
    gui_player_list& rows = *f.list->player_list;
    rows.script_windows = engine::handle_of(f.manager);
    rows.gui_style_team = engine::GuiStyle{};
    rows.gui_style_button = engine::GuiStyle{};
    f.scene.game->team.resize(1);
    f.scene.game->team[0].team_name = "Red";
    f.Seat("Ann", 0, true);
    sc_player_info& bob = f.Seat("Bob", 0, true);
    rows.BuildBlocks(*f.scene.game, nullptr);
    const auto header = [&] {
        for (const engine::DrawCommand& d : f.w->service<engine::Gui>().draws()) {
            if (d.kind == engine::DrawKind::Text && d.text.rfind("Red ", 0) == 0) {
                return d.text;
            }
        }
        return std::string("<none>");
    };
    // Two passes are needed: the first counts the living while it draws the rows, the second
    // prints that count.
    f.w.step(2);
    EXPECT_EQ(header(), "Red 2 / 2");
    bob.death = true;
    f.w.step(1);
    EXPECT_EQ(header(), "Red 2 / 2") << "counted while the last pass drew its rows";
    f.w.step(1);
    EXPECT_EQ(header(), "Red 1 / 2");

    rows.draw_log = true;
    f.scene.game->all_log.resize(3);
    // The log has three lines, so the content is three slots high, and that is the height the
    // empty log must leave alone.
    f.w.step(1);
    const float three = rows.all_size;
    EXPECT_FLOAT_EQ(three, rows.current_slot_size.y * 3);
    f.scene.game->all_log.clear();
    f.w.step(1);
    EXPECT_FLOAT_EQ(rows.all_size, three) << "an empty log leaves the height as it was";
}

}  // namespace
