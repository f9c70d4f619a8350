// The older squad leader and its menu on a small field: slot lists and the soldiers past
// their end, the loose order's spread, the forward jump, the whole side going back to
// the all-soldiers leader, the castle stop point, enemies of every other side, and the
// catapult orders reaching only the player's own catapults.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/scene/sc_fight.h"
#include "battle/scene/scene_scripts.h"
#include "battle/squad/sc_squad.h"
#include "battle/squad/sc_squard_menu.h"
#include "squad_field.h"
#include "widgets/gui_button_variants.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using squad_testing::Arms;
using squad_testing::SquadField;

// Drives the squad leader first by direct calls and then through the menu's buttons, and reads the
// outcome from the soldiers' bots: a slot in squad_target, a target, and the flags other_doing,
// command_stop and can_command. Leader builds a squad with one formation, which is number 0.
// MenuField adds three leaders and the button rows, and its Press runs the frame in which the menu
// acts. Direct orders mostly show at once, while the castle stop point and the menu need a step.
constexpr Arms kBow{EnumWeaponType::bow, 1, false};

// A leader at the origin facing +z with one slot list of `slots` slots (slot 0 at the leader).
sc_squad& Leader(SquadField& f, int solders, int slots, const char* name = "Leader") {
    GameObject& o = f.w->create_object(name);
    o.set_active(false);
    sc_squad& l = o.add_component<sc_squad>();
    l.script_game = engine::handle_of(f.game);
    l.solders = solders;
    ClassTransform list;
    for (int i = 0; i < slots; ++i) {
        GameObject& s = f.w->create_object("Slot" + std::to_string(i), &o);
        s.transform().set_local_position({static_cast<float>(i), 0, -2});
        list._transform.push_back(s.handle());
    }
    l.type = {list};
    return l;
}

TEST(OldSquad, KSlotsServeKMinusOneSoldiersAndTheRestTakeTheLooseOrder) {
    SquadField f;
    const std::vector<sc_man*> men = f.Men(5);
    sc_squad& l = Leader(f, 0, 4);
    // Set before Squad, because the soldiers without a slot are given the current command, here
    // the attack.
    l.command = 1;
    l.Squad(0);
    std::vector<const GameObject*> taken;
    // With 4 slots, soldiers 0, 1 and 2 take slots 1, 2 and 3, and soldiers 3 and 4 are left over.
    for (int i = 0; i < 3; ++i) {
        const sc_bot* b = men[static_cast<std::size_t>(i)]->script_bot.get();
        EXPECT_EQ(b->squad_target.get(), l.type[0]._transform[static_cast<std::size_t>(i) + 1].get())
            << "soldier " << i << " takes slot " << i + 1 << "; slot 0 is nobody's";
        EXPECT_TRUE(b->target && b->other_doing);
    }
    for (int i = 3; i < 5; ++i) {
        const sc_bot* b = men[static_cast<std::size_t>(i)]->script_bot.get();
        EXPECT_FALSE(b->squad_target) << "soldier " << i << " is past the last slot";
        // A target but neither flag set: these men go for the enemy freely, unlike the men in
        // slots, who have other_doing set.
        EXPECT_TRUE(b->target && !b->other_doing && !b->command_stop) << "the loose attack";
    }
}

TEST(OldSquad, TheLooseOrderSpreadsByTheSideDivFiveAndForwardJumpsTenAhead) {
    struct Case {
        int soldiers;
        // Whole-number division: 4 soldiers give 0, 12 give 2 and 30 give 6. For 12 the offsets
        // therefore run from -2 to 1.
        int spread;  // n div 5: offsets from -spread to spread - 1
    };
    for (const Case c : {Case{4, 0}, Case{12, 2}, Case{30, 6}}) {
        SquadField f(7, false);
        const std::vector<sc_man*> men = f.Men(c.soldiers);
        sc_squad& l = Leader(f, 0, 1);
        l.squad = sc_squad::kLoose;
        // Command 3 is the forward order. It moves the leader and places the soldiers within the
        // call, so no frame is stepped.
        l.SquadCommand(3);
        EXPECT_NEAR(l.transform().position().z, 10, 1e-4f) << "the leader jumps 10 ahead";
        // Both start outside the possible range, so the first offset replaces them.
        int low = 100, high = -100;
        for (const sc_man* m : men) {
            const sc_bot* b = m->script_bot.get();
            // The leader has already jumped to z 10 and the men are sent 10 beyond him, hence 20;
            // what remains is the drawn offset.
            const Vec3 d = b->target_position - Vec3(0, 0, 20);  // 10 ahead of the new place
            for (float v : {d.x, d.z}) {
                EXPECT_EQ(v, std::round(v));
                low = std::min(low, static_cast<int>(v));
                high = std::max(high, static_cast<int>(v));
            }
            EXPECT_TRUE(b->command_stop && b->other_doing && !b->squad_target);
        }
        EXPECT_GE(low, -c.spread) << c.soldiers << " soldiers";
        // The max covers the small squad: for 4 soldiers spread - 1 would be -1, but the offset is
        // exactly 0.
        EXPECT_LE(high, std::max(0, c.spread - 1)) << c.soldiers << " soldiers";
        // With a spread of 0 all offsets are equal, so a difference can be asked for only in the
        // larger squads.
        if (c.spread > 1) {
            EXPECT_LT(low, high) << "the offsets are drawn";
        }
    }
}

TEST(OldSquad, AttackFindsEnemiesOfEverySideItFights) {
    SquadField f(3, false);
    // Room for side 2 has to exist before a man of that side is made.
    f.game->team.resize(3);
    f.Men(2);
    sc_man& foe = f.Man(2, {0, 0, 30});
    sc_squad& l = Leader(f, 0, 1);
    l.SquadCommand(1);
    // A search that looked no further than side 1 would miss him.
    EXPECT_EQ(l.target.get(), &foe.object()) << "the third side is an enemy too";
}

TEST(OldSquad, AtTheCastleStopPointItStormsWhenTheAssaultIsAllowedElseStands) {
    for (bool assault : {true, false}) {
        SquadField f;
        const std::vector<sc_man*> men = f.Men(3);
        GameObject& fh = f.w->create_object("Fight");
        fh.set_active(false);
        sc_fight& fight = fh.add_component<sc_fight>();
        fight.can_attack = assault;
        f.game->scrip_fight = engine::handle_of(&fight);
        GameObject& stop = f.w->create_object("Stop");
        // The leader stands at the origin, 1 away and well inside the radius of 5, so the first
        // step already finds him at the point.
        stop.transform().set_position({0, 0, 1});
        sc_point_radius& r = stop.add_component<sc_point_radius>();
        r.radius = 5;
        f.game->game_setting.squad_stop_point = engine::handle_of(&r);
        sc_squad& l = Leader(f, 0, 4);
        l.castle = true;
        // The stop point is checked in the leader's frame update, so here he has to be active
        // before the step.
        l.object().set_active(true);
        // Puts the men in formation first, so that kLoose after the step shows a real change.
        l.Squad(0);
        l.activate = true;
        l.speed = 3;
        l.SquadCommand(1);  // toward the enemy 50 ahead, through the stop point
        f.Step();
        if (assault) {
            EXPECT_EQ(l.squad, sc_squad::kLoose);
            EXPECT_EQ(l.command, 1);
            for (const sc_man* m : men) {
                EXPECT_FALSE(m->script_bot->can_command) << "released to fight on their own";
            }
        } else {
            // Without leave to attack, the order given just before is dropped to 0 and the leader
            // becomes his own target.
            EXPECT_EQ(l.command, 0);
            EXPECT_EQ(l.target.get(), &l.object()) << "it stands";
            EXPECT_TRUE(men[0]->script_bot->can_command);
        }
    }
}

// The menu with three leaders (all, melee, ranged) and its buttons.
struct MenuField : SquadField {
    sc_squard_menu* menu = nullptr;
    std::vector<sc_squad*> leaders;
    std::vector<sc_man*> swords, bows;

    MenuField() {
        swords = Men(3);
        for (int i = 0; i < 3; ++i) {
            bows.push_back(&Man(0, {static_cast<float>(i), 0, -3}, kBow));
        }
        GameObject& o = w->create_object("Menu");
        o.set_active(false);
        menu = &o.add_component<sc_squard_menu>();
        menu->script_game = engine::handle_of(game);
        menu->squad_menu.resize(3);
        // A leader's position in squad_ob equals his group number. Eight slots serve seven
        // soldiers, which is enough for the six men of the side.
        for (int g = 0; g < 3; ++g) {
            leaders.push_back(&Leader(*this, g, 8, ("Leader" + std::to_string(g)).c_str()));
            menu->squad_ob.push_back(engine::handle_of(leaders.back()));
        }
        // The lengths fix the choices: 3 groups, 3 formations, 4 commands, 2 catapult orders and 4
        // catapult targets. They are filled before the menu is activated.
        const auto row = [&](std::vector<engine::Handle<gui_button_active>>& list, int n) {
            for (int i = 0; i < n; ++i) {
                GameObject& b = w->create_object("Button", &o);
                b.transform().set_local_scale({0, 0, 1});
                list.push_back(engine::handle_of(&b.add_component<gui_button_active>()));
            }
        };
        row(menu->but_solder, 3);
        row(menu->but_squad, 3);
        row(menu->but_command, 4);
        row(menu->but_cat_com, 2);
        row(menu->but_cat_tar, 4);
        o.set_active(true);
        Step();
    }
    // Marks the button as pressed and runs one frame for the menu to act on it, so the effect can
    // be checked on return.
    void Press(std::vector<engine::Handle<gui_button_active>>& list, int i) {
        list[static_cast<std::size_t>(i)]->down_pressed = true;
        Step();
    }
};

TEST(OldSquad, GroupZerosCommandAfterGroupTwosFormationTakesTheWholeSideAgain) {
    MenuField f;
    f.Press(f.menu->but_solder, 2);
    f.Press(f.menu->but_squad, 0);  // the archers in formation 0 under leader 2
    // A formation for one group splits the side, so the leader of the whole no longer commands it.
    EXPECT_FALSE(f.menu->all_squad);
    for (const sc_man* m : f.bows) {
        EXPECT_TRUE(m->script_bot->squad_target) << "leader 2 gave the archers slots";
    }
    EXPECT_TRUE(f.leaders[2]->activate);
    f.Press(f.menu->but_solder, 0);
    // The order alone brings the side together again; no formation is chosen for group 0 here.
    f.Press(f.menu->but_command, 3);
    EXPECT_TRUE(f.menu->all_squad);
    EXPECT_FALSE(f.leaders[2]->activate) << "leader 2 is stopped";
    EXPECT_TRUE(f.leaders[0]->activate);
    // Group 0 keeps its own loose formation: every soldier, archers too, takes its order.
    for (const std::vector<sc_man*>* list : {&f.swords, &f.bows}) {
        for (const sc_man* m : *list) {
            // The archers must lose the slots leader 2 gave them, or they would go on following a
            // stopped leader.
            EXPECT_FALSE(m->script_bot->squad_target);
            EXPECT_TRUE(m->script_bot->command_stop && m->script_bot->other_doing) << "forward, loose";
        }
    }
    EXPECT_TRUE(f.menu->but_command[3]->pressed && !f.menu->but_command[1]->pressed);
}

TEST(OldSquad, CatapultOrdersReachOnlyThePlayersOwnCatapults) {
    MenuField f;
    sc_siege& own = f.Engine({0, 0, -10});
    sc_siege& foe = f.Engine({0, 0, 40}, false, 1);
    sc_siege& ram = f.Engine({5, 0, -10});
    // Changed after creation, so the ram differs from the player's catapult in type and place but
    // not in side.
    ram.type = sc_siege::EnumSiegeType::ram;
    f.Press(f.menu->but_cat_tar, 2);
    EXPECT_EQ(own.main_target_type, sc_siege::EnumTarget::siege);
    EXPECT_EQ(foe.main_target_type, sc_siege::EnumTarget::none) << "the enemy's catapult is not the player's";
    EXPECT_EQ(ram.main_target_type, sc_siege::EnumTarget::none) << "a ram is no catapult";
    EXPECT_TRUE(f.menu->but_cat_tar[2]->pressed && !f.menu->but_cat_tar[0]->pressed);
    f.Press(f.menu->but_cat_com, 0);
    // Catapult order 0 sets the flag and order 1 clears it again.
    EXPECT_TRUE(own.other_doing);
    EXPECT_FALSE(foe.other_doing);
    f.Press(f.menu->but_cat_com, 1);
    EXPECT_FALSE(own.other_doing);
}

TEST(OldSquad, ButtonsPastTheMenusListsAreClampedToThem) {
    MenuField f;
    // Both lists shrink to two entries while the row still has three buttons, so button 2 points
    // one past the end.
    f.menu->squad_ob.resize(2);
    f.menu->squad_menu.resize(2);
    f.Press(f.menu->but_solder, 2);
    f.Press(f.menu->but_squad, 0);
    EXPECT_EQ(f.menu->squad_menu[1].squad, 0) << "group 2's choice lands on the last entry";
    // Only the entry is clamped: leader 1 now leads group 2, the one that was pressed, though he
    // was built for group 1.
    EXPECT_EQ(f.leaders[1]->solders, 2);
    f.Press(f.menu->but_command, 1);
    EXPECT_EQ(f.menu->squad_menu[1].command, 1);
}

}  // namespace
