// The clan army orders, the go-to-castle window and the defence prompt.
#include <gtest/gtest.h>

#include "campaign/sc_clan_ai.h"
#include "campaign/sc_global_bot.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_move.h"
#include "campaign/windows/gwn_army.h"
#include "politics_windows_world.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button_variants.h"
#include "widgets/gui_clan_towns.h"
#include "widgets/gui_label.h"

namespace {

using Doing = sc_global_move::EnumDoing;

// Puts the player's army, a clan AI and two castles on a map, then works the three windows through
// their buttons and reads the outcome in ai.squad, in the movement of the units and in the window
// now shown. The fixture links widgets, AI and units by handles before a test starts. A typical
// test adds lords, opens the window through OpenArmy, changes a widget, presses a button and then
// checks squads or targets. Frames are stepped by hand, so a value written into a widget takes
// effect at the next world.step.
class ArmyWindows : public PoliticsWindowsWorld {
protected:
    gwn_army& army = Window<gwn_army>(EnumGWN::army);
    sc_clan_ai& ai = world->create_object("ClanAI_0").add_component<sc_clan_ai>();
    sc_global_unit* me = nullptr;
    sc_global_unit* castle = nullptr;

    ArmyWindows() {
        army.list = Widget<gui_clan_towns>(army);
        army.slider_count = Widget<gui_slider>(army);
        army.button_here = Widget<gui_button2>(army);
        army.button_attack = Widget<gui_button2>(army);
        army.button_attack_castle = Widget<gui_button2>(army);
        army.button_ac = Widget<gui_button_active>(army);
        army.button_dc = Widget<gui_button_active>(army);
        Clans(4, {0, 1, 2, 3});
        // The three foreign clans cover the cases of the attack list: clan 1 gets a castle but no
        // war, clan 2 gets both, and clan 3 gets a war without a castle. Just clan 2 may be
        // listed.
        SetState(0, 2, EnumClanRespectType::War);
        SetState(0, 3, EnumClanRespectType::War);  // clan 3 owns nothing
        ai.clan = 0;
        ai.script_game = engine::handle_of(&game);
        ai.script_info = engine::handle_of(&info);
        Clan(0).clan_ai = engine::handle_of(&ai);
        // The player's army, map unit 0.
        engine::GameObject& o = world->create_object("PlayerArmy");
        o.transform().set_position({5, 0, 5});
        me = &o.add_component<sc_global_unit>();
        me->index = 0;
        me->player = true;
        Mover(*me);
        // Slot 0 here and in global_unit_transform has to agree with me->index, because the lists
        // are looked up by map unit number. assign replaces whatever a list held, leaving the
        // player as its one entry.
        game.unit.assign(1, engine::handle_of(me));
        game.script_unit = engine::handle_of(me);
        info.global_unit_transform.assign(1, o.handle());
        Building(1, {60, 0, 0});
        castle = &Building(2, {240, 0, 0});
    }

    // Links unit and movement in both directions. The tests reach the movement through
    // script_move, while the movement needs script_unit and script_game to act on its own army.
    sc_global_move& Mover(sc_global_unit& u) {
        auto& move = u.object().add_component<sc_global_move>();
        move.script_unit = engine::handle_of(&u);
        move.script_game = engine::handle_of(&game);
        u.script_move = engine::handle_of(&move);
        return move;
    }
    // Adds a castle together with its build component, cross-linked like the movement in Mover, so
    // orders can find the unit from the building and the building from the unit.
    sc_global_unit& Building(int clan, engine::Vec3 pos) {
        sc_global_unit& u = Add(clan, kCastle, pos);
        auto& build = u.object().add_component<sc_global_build>();
        build.script_unit = engine::handle_of(&u);
        u.script_build = engine::handle_of(&build);
        return u;
    }
    // `n` able lords of the player's state.
    std::vector<sc_global_unit*> Lords(int n, int clan = 0) {
        std::vector<sc_global_unit*> lords;
        for (int i = 0; i < n; ++i) {
            // The lords stand in a row at z = -20, one unit apart, so Lords(4) fills x = 0 to 3,
            // well away from the player's army at (5, 0, 5).
            sc_global_unit& u = Add(clan, kArmy, {static_cast<float>(i), 0, -20}, 20);
            R(u).unit_count = 20;
            Mover(u);
            lords.push_back(&u);
        }
        return lords;
    }
    // The frame after opening lets the window fill its list and labels before a test reads or
    // presses anything.
    void OpenArmy() {
        windows.OpenWindow(Gwn(EnumGWN::army));
        world.step();
    }
};

TEST_F(ArmyWindows, WithoutLeadershipTheSliderStaysAtZeroAndOneLordStillGoes) {
    Lords(6);
    OpenArmy();
    // 80 is written straight into the widget, as a drag would do. The frame that follows has to
    // bring it back to 0, since nothing here gives the player leadership.
    army.slider_count->value = 80;
    world.step();
    EXPECT_EQ(army.slider_count->value, 0);
    Press(army.button_here);
    EXPECT_FALSE(Open());
    // Six lords are available and the slider is at 0, yet the order still forms one squad with one
    // lord in it: a zero slider does not mean an empty squad.
    ASSERT_EQ(ai.squad.size(), 1u);
    EXPECT_EQ(ai.squad[0].unit.size(), 1u);
    EXPECT_EQ(ai.squad[0].doing, Doing::attack);
    EXPECT_EQ(ai.squad[0].target_position, (engine::Vec3{5, 0, 5})) << "they gather at the player's army";
}

TEST_F(ArmyWindows, AttackModeListsOnlyEnemiesWithBuildingsAndSendsLordsToTheChosenCastle) {
    Lords(4);
    OpenArmy();
    // Clan 1 drops out for lack of a war and clan 3 for lack of a building, which leaves one
    // entry.
    ASSERT_EQ(army.list->clan.size(), 1u);
    EXPECT_EQ(army.list->clan[0].index, 2);
    EXPECT_EQ(army.list->text, "Enemy castles");
    EXPECT_TRUE(army.button_ac->pressed);
    EXPECT_FALSE(army.button_dc->pressed);
    Press(army.button_attack_castle);
    ASSERT_EQ(ai.squad.size(), 1u);
    EXPECT_EQ(ai.squad[0].target.get(), castle);
    EXPECT_EQ(ai.squad[0].doing, Doing::attack);

    // The defence toggle lists the player's own state.
    OpenArmy();
    // The toggle reads its own flag during the frame, so the flag is set and a frame stepped
    // instead of using Press.
    army.button_dc->down_pressed = true;
    world.step();
    EXPECT_FALSE(army.attack);
    ASSERT_EQ(army.list->clan.size(), 1u);
    EXPECT_EQ(army.list->clan[0].index, 0);
    EXPECT_EQ(army.list->text, "Your castles");
    EXPECT_TRUE(army.button_dc->pressed);

    // A castle lost since the list was filled is not attacked.
    army.attack = true;
    OpenArmy();
    // The order matters: the window is opened while clan 2 still has its castle, so the list keeps
    // the entry, and the castle disappears before the press. The button must look at the current
    // buildings, not at the filled list.
    Clan(2).building.clear();
    // Drops the squad sent earlier in this test, so an empty list afterwards proves that no new
    // one was formed.
    ai.squad.clear();
    Press(army.button_attack_castle);
    EXPECT_TRUE(ai.squad.empty());
}

TEST_F(ArmyWindows, AStateWithOneLordIgnoresGatherAndCastleOrdersButNotTheAttack) {
    std::vector<sc_global_unit*> lords = Lords(1);
    // Starting from siege makes the final check meaningful: idle can then come from the attack
    // order alone and not from a default value.
    lords[0]->script_move->doing = Doing::siege;
    // Pointers to members let one loop cover both buttons. The window is opened again for each
    // press, since an order can close it.
    for (auto button : {&gwn_army::button_here, &gwn_army::button_attack_castle}) {
        OpenArmy();
        Press(army.*button);
        EXPECT_TRUE(ai.squad.empty());
    }
    OpenArmy();
    Press(army.button_attack);
    EXPECT_EQ(lords[0]->script_move->doing, Doing::idle) << "a lord standing still stops";
}

TEST_F(ArmyWindows, TheMetLordGoesToTheChosenCastleWhenTheComputerRunsHim) {
    gwn_gocastle& go = Window<gwn_gocastle>(EnumGWN::go_to_castle);
    go.list = Widget<gui_clan_towns>(go);
    go.button_go = Widget<gui_button2>(go);
    sc_global_unit* lord = Lords(1)[0];
    auto& bot = lord->object().add_component<sc_global_bot>();
    // Go reaches the lord through windows.global_unit_1 and moves him through
    // script_move->script_bot. The second half of the test cuts this last link.
    lord->script_move->script_bot = engine::handle_of(&bot);
    bot.script_move = lord->script_move;
    bot.script_info = engine::handle_of(&info);
    windows.global_unit_1 = engine::handle_of(lord);
    go.attack = true;
    // The army window is opened first so that there is a window to return to once Go has been
    // pressed.
    windows.OpenWindow(EnumGWN::army, true);
    windows.OpenWindow(Gwn(EnumGWN::go_to_castle));
    Press(go.button_go);
    EXPECT_EQ(lord->script_move->target.get(), &castle->object());
    EXPECT_EQ(Shown(), Gwn(EnumGWN::army)) << "Go goes back";

    // Without the army's computer player nobody moves, and the window still goes back.
    lord->script_move->script_bot = {};
    // Clears the target left by the first press; otherwise the check below would see the old
    // order.
    lord->script_move->target = {};
    windows.OpenWindow(Gwn(EnumGWN::go_to_castle));
    Press(go.button_go);
    EXPECT_FALSE(lord->script_move->target);
    EXPECT_EQ(Shown(), Gwn(EnumGWN::army));
}

TEST_F(ArmyWindows, TheDefencePromptLeadsTheArmyOutToFightTheAttacker) {
    gwn_defence_town& prompt = Window<gwn_defence_town>(EnumGWN::attack_town);
    prompt.button_defend = Widget<gui_button2>(prompt);
    prompt.button_back = Widget<gui_button2>(prompt);
    prompt.label = Widget<gui_label>(prompt);
    Put(lang.gwn_other, {{23, "Castle where you are in the siege."}});
    // The player's own castle stands exactly where his army is, and Hide then puts the army inside
    // it.
    sc_global_unit& home = Building(0, {5, 0, 5});
    me->script_move->script_target = engine::handle_of(&home);
    me->script_move->Hide(true, &home);
    sc_global_unit& enemy = Add(2, kArmy, {8, 0, 5}, 30);
    R(enemy).unit_count = 30;
    Mover(enemy);
    // The fight is aimed at the building, not at the army. Because the player is inside, the
    // prompt appears first and the attacker is kept in global_unit_1 for the button.
    game.CreateGlobalFight(enemy, home);
    ASSERT_EQ(Shown(), Gwn(EnumGWN::attack_town));
    EXPECT_EQ(windows.global_unit_1.get(), &enemy);
    world.step();
    EXPECT_EQ(prompt.label->text, "Castle where you are in the siege.");
    Press(prompt.button_defend);
    EXPECT_FALSE(me->hide) << "out of the building";
    // Leaving has to undo both sides of Hide: the army's own hide flag and its entry in the
    // building's friend_ list.
    EXPECT_TRUE(home.friend_.empty());
    EXPECT_EQ(Shown(), Gwn(EnumGWN::fight));

    // Back only leaves the building.
    me->script_move->Hide(true, &home);
    windows.OpenWindow(Gwn(EnumGWN::attack_town));
    // Same starting point as for the defend button, but here no window may remain open afterwards,
    // so no fight was started.
    Press(prompt.button_back);
    EXPECT_FALSE(me->hide);
    EXPECT_FALSE(Open());
}

}  // namespace
