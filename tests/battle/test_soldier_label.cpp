// The soldier's name label: its text and its side's colour, and none for a team the
// battle does not hold.
#include <gtest/gtest.h>

#include <string>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "support/world.h"

namespace {

using testing_support::World;

int LogCount(const std::string& what) {
    int n = 0;
    for (const std::string& l : engine::log_lines()) {
        n += l.find(what) != std::string::npos;
    }
    return n;
}

TEST(SoldierLabel, ATeamOutsideTheBattleHasNoSideNoColourAndOneLine) {
    World w;
    engine::GameObject& gh = w->create_object("Game");
    gh.set_active(false);
    sc_game& game = gh.add_component<sc_game>();
    game.team.resize(2);
    game.team_info.resize(3);
    game.team_info[1].all_mod.color = engine::Color{1, 0, 0, 1};
    engine::GameObject& o = w->create_object("Man");
    sc_man& m = o.add_component<sc_man>();
    m.script_game = engine::handle_of(&game);
    engine::GameObject& label = w->create_object("Label", &o);
    label.set_active(false);
    engine::TextMesh& text = label.add_component<engine::TextMesh>();
    m.text_name = engine::handle_of(&text);
    m.SetTeam(1);
    m.player_name = "Ansgar";
    m.SetName();
    EXPECT_EQ(text.text, "Ansgar");
    EXPECT_EQ(text.color, (engine::Color{1, 0, 0, 1}));
    EXPECT_TRUE(label.active_self());

    engine::clear_log();
    text.color = engine::Color::white();
    m.SetTeam(2);  // team_info has a slot 2, the battle has no team 2
    m.SetName();
    EXPECT_EQ(LogCount("sc_man.SetTeam"), 1);
    EXPECT_EQ(text.color, engine::Color::white()) << "no team colour";
    EXPECT_TRUE(game.team[0].man.empty());
    EXPECT_TRUE(game.team[1].man.empty());

    m.player = true;  // the local player's label is never switched on
    label.set_active(false);
    m.SetName("Ansgar", 1);
    EXPECT_FALSE(label.active_self());
    EXPECT_EQ(text.color, (engine::Color{1, 0, 0, 1}));
}

}  // namespace
