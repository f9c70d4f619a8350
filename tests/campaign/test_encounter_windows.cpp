// The encounter windows: the fight window's battle test, squad pick and ad
// trigger, the battle set-up's stored values and hand-over to the loading screen,
// the automatic battle's losses and result, the booty paid once with its item and
// prisoner moves, the loss reports and the banners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encounter_windows_world.h"
#include "engine/log.h"
#include "engine/settings.h"

namespace {

/// Counts the "Show" messages an ad object gets.
class ad_probe : public engine::Component {
public:
    // Public so that a test can read the count straight after a press; it counts up from zero for
    // one component instance and is not shared between probes.
    int shown = 0;
    void Show() { ++shown; }
    // Registers the method under the text "Show", so a message sent by that name can reach it
    // without the sender knowing this type.
    static void methods(engine::Methods<ad_probe>& m) { m.add("Show", &ad_probe::Show); }
};

}  // namespace

// Stands at global scope, which is why the unnamed namespace is closed before it and opened again
// after it; the class stays reachable because names in an unnamed namespace are visible in the
// scope around it.
ENGINE_COMPONENT(ad_probe);

namespace {

class EncounterWindows : public EncounterWindowsWorld {
protected:
    using Units = std::vector<engine::Handle<sc_global_unit>>;
    // Turns raw pointers into the handles the windows hold. The order is kept, and the squad test
    // depends on that: row 2 of the list must be the third army given.
    static Units List(std::initializer_list<sc_global_unit*> units) {
        Units out;
        for (sc_global_unit* u : units) {
            out.push_back(engine::handle_of(u));
        }
        return out;
    }
    // Searches the whole log for a part of a line, so a match may come from any step so far, not
    // just the latest call. Pass a part specific enough not to match another message.
    bool Logged(const std::string& part) {
        for (const std::string& line : engine::log_lines()) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    /// Sides set as an encounter leaves them, without the encounter's own window.
    void Meet(sc_global_unit& other) {
        // Fills the current list and the "all" list of a side alike, because the windows keep
        // both. A test that wants several armies on a side has to overwrite both lists after this
        // call, as the squad test does.
        windows.unit_0 = windows.unit_all_0 = List({player});
        windows.unit_1 = windows.unit_all_1 = List({&other});
        windows.global_unit_0 = engine::handle_of(player);
        windows.global_unit_1 = engine::handle_of(&other);
    }
    /// The player's army with an army of clan 1, at war, `soldiers` strong, met.
    sc_global_unit& EnemyMet(int soldiers = 3) {
        // War is set between clan 0, the player's, and clan 1, so that no question of war or peace
        // stands between the fight window and the battle.
        SetRelation(0, 1, kWar);
        AddPlayer();
        sc_global_unit& e = Add(1, 0, {10, 0, 0}, {G(1, kFoot, soldiers)});
        world.step();
        Meet(e);
        return e;
    }
    /// An automatic battle against `soldiers` of clan 1, begun from the fight window of
    /// the encounter; the player's army adds `own` soldiers to himself.
    gwn_auto_fight& AutoFightAgainst(int soldiers, int own = 0) {
        // Both windows have to exist before the encounter, since HitUnit opens the first and the
        // button press below opens the second.
        gwn_fight& f = FightWindow();
        gwn_auto_fight& a = AutoFightWindow();
        SetRelation(0, 1, kWar);
        sc_global_unit& p = AddPlayer();
        if (own > 0) {
            // Clan 0 borrows clan 1's foot soldier as a further unit type, and the next line
            // refers to it as type 1. That holds as long as clan 0 has exactly one type before the
            // push.
            info.clan[0].units.push_back(info.clan[1].units[kFoot]);
            info.global_unit[0].unit.push_back(G(0, 1, own));
        }
        enemy = &Add(1, 0, {3, 0, 0}, {G(1, kFoot, soldiers)});
        world.step();
        game.HitUnit(p, *enemy, true);
        // EXPECT is used rather than ASSERT because a fatal googletest assertion returns without a
        // value and so does not compile in a function that returns a reference.
        EXPECT_EQ(windows.window_num, Gwn(EnumGWN::fight));
        Press(f.button_auto_fight);
        EXPECT_EQ(windows.window_num, Gwn(EnumGWN::auto_fight));
        return a;
    }
    // Null until AutoFightAgainst has run; a test may dereference it only after that call.
    sc_global_unit* enemy = nullptr;
};

// ---- fight window ---------------------------------------------------------------------

TEST_F(EncounterWindows, FightAndAutoFightStartOnlyWhereTheBattleMayStart) {
    gwn_fight& f = FightWindow();
    gwn_wp_aply& question = Window<gwn_wp_aply>(EnumGWN::war_peace_aply);
    SetRelation(0, 1, kWar);
    SetRelation(0, 2, kPeace);
    AddPlayer();
    // One meeting and the window it should lead to. A kind of 0 is an army, 1 a castle and 2 a
    // village; auto_fight picks which of the two battle buttons is pressed.
    struct Case {
        const char* what;
        int clan, kind;
        bool siege, auto_fight;
        EnumGWN opens;
    };
    // Peace alone does not bring up the question: the army and the village of clan 2 are at peace
    // too and go straight on. The castle of clan 2 is asked about with both buttons, while the
    // castle of clan 1, at war, is not.
    const Case cases[] = {
        {"an army of a clan at peace", 2, 0, false, false, EnumGWN::fight_set},
        {"a village that cannot be besieged", 2, 2, false, true, EnumGWN::auto_fight},
        {"a castle of a clan at war", 1, 1, true, false, EnumGWN::fight_set},
        {"a castle of a clan at peace", 2, 1, true, false, EnumGWN::war_peace_aply},
        {"a castle of a clan at peace, automatic", 2, 1, true, true, EnumGWN::war_peace_aply},
    };
    for (const Case& c : cases) {
        sc_global_unit& x = Add(c.clan, c.kind, {10, 0, 0}, {G(c.clan, kFoot, 3)});
        // The siege flag sits on the building script, so a unit without one has nothing to set.
        if (x.script_build) {
            x.script_build->build.siege = c.siege;
        }
        world.step();
        Meet(x);
        // The rounds share one world and one set of windows, so whatever the previous press may
        // have written is cleared here. The -5 is no clan's number, so the later check on clan_1
        // passes only if the press itself wrote it.
        record.booty.active = false;
        question.war = false;
        windows.clan_1 = -5;
        windows.history.clear();
        windows.OpenWindow(EnumGWN::fight, true);
        world.step();
        Press(c.auto_fight ? f.button_auto_fight : f.button_fight);
        EXPECT_EQ(windows.window_num, Gwn(c.opens)) << c.what;
        if (c.opens == EnumGWN::war_peace_aply) {
            EXPECT_TRUE(question.war) << c.what;
            EXPECT_EQ(windows.clan_0, 0) << c.what;
            EXPECT_EQ(windows.clan_1, c.clan) << c.what;
            EXPECT_FALSE(record.booty.active) << c.what << ": no booty rolled before the war";
        } else {
            // The opposite of the branch above: where the battle may start, the booty is already
            // active by the time the next window is open.
            EXPECT_TRUE(record.booty.active) << c.what;
        }
    }
}

// Walks one fight window through four states in turn: a valid row, a row past the end, no squad
// window to open, and an empty enemy side. Each part builds on the values left by the one before,
// so their order matters.
TEST_F(EncounterWindows, SquadShowsThePickedArmyByItsIndexAndEmptySidesDisableTheBattles) {
    gwn_fight& f = FightWindow();
    SetRelation(0, 1, kWar);
    AddPlayer();
    sc_global_unit& a = Add(1, 0, {10, 0, 0}, {G(1, kFoot, 3)});
    sc_global_unit& b = Add(1, 0, {11, 0, 0}, {G(1, kFoot, 4)});
    sc_global_unit& c = Add(1, 0, {12, 0, 0}, {G(1, kFoot, 5)});
    world.step();
    Meet(a);
    // Meet put just the first army on the other side; both lists are replaced so that there are
    // three rows to choose from.
    windows.unit_1 = windows.unit_all_1 = List({&a, &b, &c});
    windows.OpenWindow(EnumGWN::fight, true);
    EXPECT_EQ(f.list_info_1->global_unit.size(), 3u);
    EXPECT_EQ(windows.select_list_index, 0) << "row 0 of the player's side is picked at opening";
    // Picks row 2 of list 1, the other side. Counting from 0 that is the third army, so the window
    // must hand over c's own index and not the row number.
    windows.SelectList(2, 1);
    Press(f.button_units);
    EXPECT_EQ(windows.global_unit, c.index);
    EXPECT_EQ(windows.type_units, EnumGwnTypeUnits::squad_other);
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::units));
    EXPECT_EQ(windows.back_level, Gwn(EnumGWN::fight));

    windows.list_index_1 = 7;  // a row past the list keeps the army shown before
    windows.select_list_index = 1;
    windows.OpenWindow(EnumGWN::fight, true);
    // Set again because opening the window picks the player's side anew, which would undo the
    // values written before it.
    windows.select_list_index = 1;
    windows.list_index_1 = 7;
    Press(f.button_units);
    EXPECT_EQ(windows.global_unit, c.index);

    // Gives back_level a known value, so that the last check of this part can tell that the press
    // left it alone.
    windows.back_level = -1;
    windows.window[static_cast<std::size_t>(Gwn(EnumGWN::units))] = ClassGWSit();  // no squad window yet
    windows.OpenWindow(EnumGWN::fight, true);
    Press(f.button_units);
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::fight)) << "the press leads nowhere and the window stays";
    EXPECT_EQ(windows.back_level, -1);

    // Just the current list of the enemy side is emptied; unit_all_1 still holds three armies, and
    // the buttons must go by the current one.
    windows.unit_1.clear();
    windows.OpenWindow(EnumGWN::fight, true);
    // The buttons' state is read after a step, once the open window has had a chance to update
    // them.
    world.step();
    EXPECT_FALSE(f.button_fight->enabled());
    EXPECT_FALSE(f.button_auto_fight->enabled());
    Press(f.button_fight);
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::fight));
}

TEST_F(EncounterWindows, AutoFightAsksTheSceneAdObjectWhenThereIsOne) {
    gwn_fight& f = FightWindow();
    EnemyMet();
    windows.OpenWindow(EnumGWN::fight, true);
    Press(f.button_auto_fight);
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::auto_fight)) << "no ad object: the battle goes on without one";

    // The object is created only after the first battle has opened without it, so one test covers
    // both cases. The name "AdShow" is what ties the probe to the window's request.
    ad_probe& ad = world->create_object("AdShow").add_component<ad_probe>();
    windows.OpenWindow(EnumGWN::fight, true);
    Press(f.button_auto_fight);
    // Exactly one message for one press; the battle window must still open afterwards.
    EXPECT_EQ(ad.shown, 1);
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::auto_fight));
}

TEST_F(EncounterWindows, SiegeCampIsRefusedWithoutABuildingMet) {
    gwn_fight& f = FightWindow();
    // The enemy met here is an army in the field, kind 0, so there is no building to camp before.
    EnemyMet();
    windows.OpenWindow(EnumGWN::fight, true);
    Press(f.button_siege_camp);
    EXPECT_TRUE(windows.help);
    EXPECT_EQ(windows.help_simple_text, "Fortress siege");
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::fight)) << "nothing changes";
    world.step();
    EXPECT_EQ(f.button_siege_camp->text, "Fortress siege");
}

// ---- battle set-up --------------------------------------------------------------------

TEST_F(EncounterWindows, FirstBattleStartsFromTheDefaultsAndLeavesThroughLoading) {
    gwn_fight_set& s = FightSetWindow();
    EnemyMet();
    // The level must turn up again as "LoadLevel" in the stored values below.
    windows.level = 2;
    // Three leftover messages, so that the check for an empty list after the press proves they
    // were cleared.
    record.fight_messages.resize(3);
    bool loading = false;
    // The callback holds a reference to the local flag, so the scene may be loaded only while this
    // test is still running.
    world->register_scene("Loading", [&](engine::Engine&) { loading = true; });
    windows.OpenWindow(EnumGWN::fight_set, true);
    // No battle values have been stored by this test, so the controls show their defaults: scale
    // 30 and distance 2, which the label words as "Far".
    EXPECT_EQ(s.sla_fight_scale->value, 30);
    EXPECT_EQ(s.sla_fight_dis->value, 2);
    EXPECT_FALSE(s.tumb_fight_time->pressed);
    // These five switches work the other way round from the time switch: pressed means the feature
    // is off, whereas a pressed tumb_fight_time means on.
    for (const auto& t : {s.lab_catapults, s.lab_rams, s.lab_towers, s.lab_fire_stone, s.lab_in_tower}) {
        EXPECT_TRUE(t->pressed) << t->object().name() << " starts switched off";
    }
    world.step();
    EXPECT_EQ(s.label_0->text, "Battle size - 30");
    EXPECT_EQ(s.label_fight_dis->text, "Battle distance - Far");
    EXPECT_EQ(s.tumb_fight_time->text, "time for the placement of troops");

    s.lab_rams->pressed = false;  // rams switched on
    s.tumb_fight_time->pressed = true;
    s.sla_fight_scale->value = 55;
    Press(s.button_fight);
    world.step();
    const engine::Settings& k = world->settings();
    // What the controls above should store: rams was released and gives 1, the four switches still
    // pressed give 0, the time switch was pressed and gives 1, and the distance stays at its
    // default of 2.
    const std::pair<const char*, int> written[] = {
        {"fight_scale", 55},    {"fight_dis", 2},         {"fight_time", 1},
        {"catapults_active", 0}, {"rams_active", 1},      {"towers_active", 0},
        {"fire_stone_active", 0}, {"in_tower_active", 0}, {"game_mod", 0},
        {"LoadLevel", 2}};
    for (const auto& [key, value] : written) {
        EXPECT_TRUE(k.has_key(key)) << key;
        // The fallback of -99 matches no expected value, so a missing key cannot pass for a stored
        // 0.
        EXPECT_EQ(k.get_int(key, -99), value) << key;
    }
    EXPECT_TRUE(record.fight_messages.empty());
    EXPECT_TRUE(loading);
    EXPECT_EQ(world->scene_name(), "Loading");
}

TEST_F(EncounterWindows, StoredBattleValuesAreHeldToTheirControlsAndTheSiegeKitIsCounted) {
    gwn_fight_set& s = FightSetWindow();
    engine::Settings& k = world->settings();
    // Both numbers lie outside their sliders: 5000 must come back as 100 and -3 as 0. The first is
    // also expected in the log with its key and the value found.
    k.set_int("fight_scale", 5000);
    k.set_int("fight_dis", -3);
    k.set_int("fight_time", 1);
    k.set_int("rams_active", 1);
    k.set_int("in_tower_active", 1);
    k.set_int("towers_active", 7);  // only 1 switches a feature on
    // The kit is counted from two places: the catapults from siege_weapon_0, here 2, and the rest
    // from the first team_set entry. Rams add up both kinds, 1 + 2 = 3, and the labels show the
    // counts even where the feature is off.
    record.siege_weapon_0.resize(2);
    record.team_set.resize(2);
    record.team_set[0].siege_ram.resize(1);
    record.team_set[0].siege_ram2.resize(2);
    record.team_set[0].siege_tower.resize(1);
    record.team_set[0].fire_stone = 4;
    windows.OpenWindow(EnumGWN::fight_set, true);
    EXPECT_EQ(s.sla_fight_scale->value, 100);
    EXPECT_EQ(s.sla_fight_dis->value, 0);
    EXPECT_TRUE(s.tumb_fight_time->pressed);
    EXPECT_FALSE(s.lab_rams->pressed);
    EXPECT_FALSE(s.lab_in_tower->pressed);
    EXPECT_TRUE(s.lab_towers->pressed);
    EXPECT_TRUE(s.lab_catapults->pressed);
    EXPECT_EQ(s.lab_catapults->text, "2");
    EXPECT_EQ(s.lab_rams->text, "3");
    EXPECT_EQ(s.lab_towers->text, "1");
    EXPECT_EQ(s.lab_fire_stone->text, "4");
    EXPECT_TRUE(Logged("\"fight_scale\" 5000"));
    world.step();
    EXPECT_EQ(s.label_fight_dis->text, "Battle distance - Near");
}

// ---- automatic battle -----------------------------------------------------------------

TEST_F(EncounterWindows, SpiritAndStaminaFollowTheLossTotals) {
    // The k and w numbers are killed and wounded, side 0 being the player's and side 1 the
    // enemy's; player and friends are head counts.
    struct Case {
        int k0, w0, k1, w1, player, friends, spirit, stamina;
    };
    // The rows fit spirit = 2 x (enemy losses - trunc(1.5 x own losses)) and stamina = 5 x enemy
    // losses / q, where q = (player + friends) div player. In the fourth row, own losses are 8 and
    // enemy losses 14, so spirit is 2 x (14 - 12) = 4; q is 50 div 20 = 2, so stamina is 70 / 2 =
    // 35.
    const Case cases[] = {
        {3, 1, 2, 4, 40, 0, 0, 30},      // 2 x (6 - trunc(1.5 x 4))
        {0, 0, 6, 0, 40, 20, 12, 30},    // q = 60 div 40 = 1
        {0, 0, 6, 0, 40, 40, 12, 15},    // q = 2
        {6, 2, 10, 4, 20, 30, 4, 35},    // q = 2
        {8, 2, 10, 4, 20, 30, -2, 35},   // 2 x (14 - 15)
        {0, 0, 3, 0, 0, 5, 6, 15},       // no own count recorded: as alone
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gwn_auto_fight::Spirit(c.k0, c.w0, c.k1, c.w1), c.spirit) << c.k0 << "/" << c.w0;
        EXPECT_EQ(gwn_auto_fight::Stamina(c.k1, c.w1, c.player, c.friends), c.stamina) << c.player << "+" << c.friends;
    }
}

TEST_F(EncounterWindows, SeriesAddUpAndAVictoryLeadsToTheBooty) {
    // The 30 added soldiers and the player himself make the 31 that the record must show.
    gwn_auto_fight& a = AutoFightAgainst(12, 30);
    EXPECT_EQ(record.info.player_count, 31);
    // Reads a loss list as killed first and wounded second, the order in which Spirit and the
    // label texts take them.
    auto totals = [&](gui_list_loss& l) {
        return std::pair{l.units[0].GetCount(), l.units[1].GetCount()};
    };
    // The first button runs a series of ten exchanges. Neither side can run out in it, with 31
    // against 12, so the losses of both sides must come to exactly 10.
    Press(a.button_fight[0]);
    const auto first_0 = totals(*a.list_loss_0), first_1 = totals(*a.list_loss_1);
    EXPECT_EQ(first_0.first + first_0.second + first_1.first + first_1.second, 10) << "one hit an exchange";
    EXPECT_TRUE(a.declare_war);
    // Stops as soon as the battle leaves its window, and after six presses at the latest, so a
    // battle that never ends fails the ASSERT below instead of hanging the test.
    for (int i = 0; i < 6 && windows.window_num == Gwn(EnumGWN::auto_fight); ++i) {
        Press(a.button_fight[1]);
        const auto now_0 = totals(*a.list_loss_0), now_1 = totals(*a.list_loss_1);
        EXPECT_GE(now_0.first + now_0.second + now_1.first + now_1.second, 10) << "the series add up";
        const auto [k0, w0] = now_0;
        const auto [k1, w1] = now_1;
        EXPECT_EQ(record.info.spirit, gwn_auto_fight::Spirit(k0, w0, k1, w1));
        // No allies fight here, so the divisor in Stamina is 31 div 31 = 1 and five points per
        // enemy loss remain.
        EXPECT_EQ(record.info.stamina, (k1 + w1) * 5);
        EXPECT_EQ(a.lab_loss_0->text_shadow,
                  "your loss (" + std::to_string(k0) + "/" + std::to_string(w0) + ")");
        EXPECT_EQ(a.lab_loss_1->text_shadow,
                  "enemy loss (" + std::to_string(k1) + "/" + std::to_string(w1) + ")");
    }
    ASSERT_EQ(windows.window_num, Gwn(EnumGWN::help1));
    EXPECT_TRUE(windows.unit_1.empty());
    // A victory is told by message 4 in the help window, and closing that leads on to the booty
    // through back_level. The history holds nothing but the message, so going back cannot return
    // to the finished battle.
    EXPECT_EQ(windows.help_index, 4);
    EXPECT_EQ(windows.back_level, Gwn(EnumGWN::booty));
    EXPECT_EQ(windows.history, std::vector<int>{Gwn(EnumGWN::help1)});
}

TEST_F(EncounterWindows, ADefeatEndsInTheLossMessage) {
    // The player stands alone against 60, since no soldiers of his own are asked for.
    gwn_auto_fight& a = AutoFightAgainst(60);
    for (int i = 0; i < 6 && windows.window_num == Gwn(EnumGWN::auto_fight); ++i) {
        Press(a.button_fight[2]);
    }
    ASSERT_EQ(windows.window_num, Gwn(EnumGWN::help1));
    EXPECT_EQ(windows.help_index, 5);
    // Unlike a victory, a defeat names no window to follow: back_level is -1 and no booty opens.
    EXPECT_EQ(windows.back_level, -1);
}

TEST_F(EncounterWindows, BackBeforeAnySeriesReturnsToTheFightWindow) {
    gwn_auto_fight& a = AutoFightAgainst(6);
    Press(a.button_back);
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::fight));
    // Read from the enemy's record and not from the window, so it shows that leaving changed
    // nothing in the campaign itself.
    EXPECT_EQ(R(*enemy).unit_count, 6) << "no loss without a series";
}

// ---- booty ----------------------------------------------------------------------------

TEST_F(EncounterWindows, BootyMoneyIsPaidOnceAndUnknownObjectsAreDropped) {
    gwn_booty& b = BootyWindow();
    AddPlayer();
    Catalogue(3);
    SetMoney(100);
    record.booty.money = 250;
    // The catalogue is built with 3 entries, so 99 matches none of them; it must be dropped and
    // logged while its two neighbours stay.
    record.booty.objects = {Item(2), Item(99), Item(3)};
    windows.OpenWindow(EnumGWN::booty, true);
    EXPECT_EQ(info.money, 350);
    EXPECT_EQ(b.lab_money->text, "+250");
    EXPECT_EQ(record.booty.objects.size(), 2u);
    EXPECT_TRUE(Logged("name no catalogue object"));
    EXPECT_EQ(windows.inventory_type, EnumGwnInventoryType::booty);
    // Opening another window puts the booty into the history, so that Back opens it a second time.
    // The money must stay at 100 + 250 = 350, while the label still shows the amount won.
    windows.OpenWindow(EnumGWN::help1, true);
    windows.Back();  // reopened from the history
    ASSERT_EQ(windows.window_num, Gwn(EnumGWN::booty));
    EXPECT_EQ(info.money, 350) << "a reopening pays nothing more";
    EXPECT_EQ(b.lab_money->text, "+250");
}

TEST_F(EncounterWindows, ItemsMoveWithinTheInventoryRoom) {
    gwn_booty& b = BootyWindow();
    AddPlayer();
    Catalogue(9);
    // Section 0 has room for five and already holds item 9, which leaves four places for the six
    // items of booty.
    info.inventory_max[0] = 5;
    info.inventory[0].item = {Item(9)};
    record.booty.objects = {Item(1), Item(2), Item(3), Item(4), Item(5), Item(6)};
    windows.OpenWindow(EnumGWN::booty, true);
    Press(b.but_take_all);
    EXPECT_EQ(info.inventory[0].item.size(), 5u) << "four free places";
    EXPECT_EQ(record.booty.objects.size(), 2u);
    // The items are taken from the front: 1 to 4 move and 5 and 6 stay, so 5 is now first.
    EXPECT_EQ(record.booty.objects[0].index, 5);
    EXPECT_TRUE(windows.help);
    EXPECT_EQ(windows.help_simple_index, 2);
    // The help shown for the leftover items is closed first; otherwise the next check would pass
    // on the old message and say nothing about the refused press.
    windows.HelpClose();
    Press(b.but_take);
    EXPECT_TRUE(windows.help) << "a full section refuses";
    EXPECT_EQ(info.inventory[0].item.size(), 5u);
    // Picks item 9, which was there before the booty and so is still at the front of the section.
    windows.SelectObject(0, info.inventory[0].item, 0);
    Press(b.but_give);
    EXPECT_EQ(info.inventory[0].item.size(), 4u);
    ASSERT_EQ(record.booty.objects.size(), 3u);
    // A returned item goes to the end, so the booty now reads 5, 6, 9.
    EXPECT_EQ(record.booty.objects[2].index, 9);
    EXPECT_EQ(b.inventory_1->objects.size(), 3u) << "the grid shows the booty again";
    // Picks row 1 of the booty, which is item 6. There is one free place again, so this time the
    // take succeeds and leaves 5 and 9.
    windows.SelectObject(1, record.booty.objects, 1);
    Press(b.but_take);
    EXPECT_EQ(info.inventory[0].item.back().index, 6);
    EXPECT_EQ(record.booty.objects.size(), 2u);
    Press(b.but_give_all);
    EXPECT_TRUE(info.inventory[0].item.empty());
    // The five items given back join those two, which accounts for all seven: the six of the booty
    // and the old item 9.
    EXPECT_EQ(record.booty.objects.size(), 7u);
}

TEST_F(EncounterWindows, PrisonersAreTakenUpToTheDisciplineLimit) {
    gwn_booty& b = BootyWindow();
    AddPlayer();
    info.player_unit().skills.skill.resize(30);
    info.player_unit().skills.skill[23].score = 50;  // discipline: factor 5
    // With a factor of 5, an army of 45 may hold 45 / 5 = 9 prisoners.
    info.player_global_unit().unit_count = 45;
    // Clan 9 does not exist in this campaign, so its 3 are left out and the label counts 2 + 12 =
    // 14.
    record.prisoner = {G(2, kFoot, 2), G(9, 0, 3), G(1, kFoot, 12)};
    windows.OpenWindow(EnumGWN::booty, true);
    Press(b.but_back);  // to the prisoners
    ASSERT_EQ(b.window_index, 1);
    EXPECT_EQ(record.prisoner.size(), 2u) << "a clan the campaign lacks is skipped";
    EXPECT_TRUE(Logged("unknown clan or unit type"));
    EXPECT_EQ(b.lab_units_1->text, "Captives (14)");
    // Takes the group of 2 whole, which is within the limit. Nothing is picked before the next
    // press, so that one goes to the group now left in the list.
    Press(b.but_take_prisoner_type);
    EXPECT_EQ(record.prisoner.size(), 1u) << "the emptied group leaves the list";
    EXPECT_EQ(b.units_list_1->unit.size(), 1u);
    Press(b.but_take_prisoner_type);
    // A reference to the campaign's own list, so it also shows the state after the prisoners are
    // given back further down.
    const std::vector<ClassGlobalTypeUnit>& held = info.global_unit[0].prisoner;
    ASSERT_EQ(held.size(), 2u);
    // The second press may add just 9 - 2 = 7 of the 12, so 5 stay behind and the message gives
    // the reason.
    EXPECT_EQ(held[0].count + held[1].count, 9);
    EXPECT_EQ(record.prisoner[0].count, 5);
    EXPECT_EQ(windows.help_simple_text,
              "You can not take prisoners. Prisoners should not be more than 1/5 of your army.");
    EXPECT_EQ(b.lab_units_0->text, "Your Captives (9)");
    Press(b.but_give_prisoner_all);
    EXPECT_TRUE(held.empty());
    // The 7 rejoin the 5 of their own type instead of forming a third group, and the 2 become a
    // group again.
    EXPECT_EQ(record.prisoner.size(), 2u);

    // Set by hand, because no battle has set it in this test; without it the check after leaving
    // would prove nothing.
    record.booty.active = true;
    Press(b.but_back);  // leaves: the booty is done and the campaign saved
    EXPECT_FALSE(record.booty.active);
    EXPECT_EQ(windows.window_num, 0);
}

// ---- reports and banners ----------------------------------------------------------------

TEST_F(EncounterWindows, ReportsListTheLostSoldiersAndAnimals) {
    // The widgets are attached by hand before any window opens, because opening fills them.
    auto& soldiers = Window<gwn_death_soldiers>(EnumGWN::death_soldiers);
    soldiers.list = Widget<gui_list>(soldiers, "List");
    soldiers.lab_name = Widget<gui_label>(soldiers, "Title");
    auto& horses = Window<gwn_death_horses>(EnumGWN::death_horses);
    horses.inventory = Widget<gui_inventory>(horses, "Grid");
    horses.lab_name = Widget<gui_label>(horses, "Title");
    horses.button_close = Widget<gui_button2>(horses, "Close");
    auto& deserters = Window<gwn_deserters>(EnumGWN::deserters);
    deserters.list = Widget<gui_list>(deserters, "List");
    deserters.lab_deserters = Widget<gui_label>(deserters, "Title");
    deserters.lab_info = Widget<gui_label>(deserters, "Info");
    deserters.button_back = Widget<gui_button2>(deserters, "Back");
    AddPlayer();
    Catalogue(4);
    // The middle group belongs to a clan that is not there. It must be skipped both as a row and
    // in the total, so the titles say 3 + 1 = 4 and not 9.
    const std::vector<ClassGlobalTypeUnit> lost = {G(1, kFoot, 3), G(7, 0, 5), G(2, kFoot, 1)};
    windows.death_soldiers = lost;
    windows.deserter = lost;
    windows.death_horses = {Item(3), Item(4)};

    windows.OpenWindow(EnumGWN::death_soldiers, true);
    EXPECT_EQ(soldiers.list->names.size(), 2u);
    EXPECT_EQ(soldiers.lab_name->text, "Dead soldiers (4)");
    EXPECT_TRUE(Logged("no unit type 0 of clan 7"));

    windows.OpenWindow(EnumGWN::deserters, true);
    // The same groups must give the same rows in both reports.
    EXPECT_EQ(deserters.list->names, soldiers.list->names);
    EXPECT_EQ(deserters.lab_deserters->text, "Deserters.(4)");
    EXPECT_EQ(deserters.lab_info->text, "These soldiers are leaving your squad.");
    EXPECT_EQ(deserters.button_back->text, "Back");

    windows.OpenWindow(EnumGWN::death_horses, true);
    EXPECT_EQ(horses.lab_name->text, "Dead animals (2)");
    EXPECT_EQ(horses.inventory->objects.size(), 2u);
    Press(horses.button_close);
    // A window number of 0 means no window is open; closing the report also leaves nothing to go
    // back to.
    EXPECT_EQ(windows.window_num, 0);
    EXPECT_TRUE(windows.history.empty());
}

TEST_F(EncounterWindows, BannersAreBoughtAndCarried) {
    auto& flags = Window<gwn_flags>(EnumGWN::flags);
    flags.button_back = Widget<gui_button2>(flags, "Back");
    flags.button_buy = Widget<gui_button2>(flags, "Buy");
    flags.button_use = Widget<gui_button2>(flags, "Use");
    flags.lab_money = Widget<gui_label>(flags, "Money");
    flags.lab_fight_spirit = Widget<gui_label>(flags, "Spirit");
    flags.inv_flags = Widget<gui_inventory_simple>(flags, "Grid");
    flags.inv_flags->scale.x = 3;
    AddPlayer();
    info.flag.resize(3);
    // The prices differ from the numbering on purpose: sorted by price the cells hold banners 0, 2
    // and 1, so a cell's position cannot be mistaken for its banner number.
    info.flag[1].price = 500;
    info.flag[1].fight_spirit = 15;
    info.flag[2].price = 100;
    info.flag[2].buyed = true;
    info.global_unit[0].flag = 2;
    SetMoney(300);
    windows.OpenWindow(EnumGWN::flags, true);
    gui_inventory_simple& grid = *flags.inv_flags;
    ASSERT_EQ(grid.objects.size(), 3u);
    EXPECT_EQ(grid.scale.y, 2);
    // Finds a cell by banner number, since the position depends on the price. It looks again on
    // each call and returns a reference, so it reads the grid as it is after the last press. A
    // missing banner falls back to the first cell, so a check on it fails on its text rather than
    // reading past the end.
    auto cell = [&](int banner) -> ClassISObject& {
        for (ClassISObject& c : grid.objects) {
            if (c.index == banner) {
                return c;
            }
        }
        return grid.objects[0];
    };
    EXPECT_EQ(grid.objects[2].index, 1) << "cheapest first";
    EXPECT_EQ(cell(0).text_0, "No flag");
    EXPECT_EQ(cell(2).text_0, "Used");
    EXPECT_EQ(cell(1).text_0, "");

    grid.select_num = 2;  // banner 1
    // Stands in for a click on the cell: select_num names the cell and the flag marks a new
    // choice, which the window picks up in the next step.
    grid.select = true;
    world.step();
    EXPECT_TRUE(flags.lab_fight_spirit->enabled());
    EXPECT_EQ(flags.lab_fight_spirit->text, "+15 to fighting spirit");
    EXPECT_TRUE(flags.button_buy->enabled());
    EXPECT_FALSE(flags.button_use->enabled());
    Press(flags.button_buy);
    EXPECT_EQ(windows.help_simple_index, 0);
    EXPECT_TRUE(windows.help) << "No money.";
    EXPECT_FALSE(info.flag[1].buyed);
    // The price of 500 is more than the 300 held, so neither the money nor the banner may change.
    EXPECT_EQ(info.money, 300);

    SetMoney(800);
    Press(flags.button_buy);
    EXPECT_TRUE(info.flag[1].buyed);
    EXPECT_EQ(cell(1).text_0, "Bought");
    // 800 - 500 = 300, the same sum as before the refused purchase.
    EXPECT_EQ(info.money, 300);
    EXPECT_TRUE(flags.button_use->enabled()) << "in the same step";
    EXPECT_FALSE(flags.button_buy->enabled());

    grid.select_num = 0;  // banner 0
    grid.select = true;
    world.step();
    EXPECT_FALSE(flags.lab_fight_spirit->enabled()) << "no bonus";
    Press(flags.button_use);
    EXPECT_EQ(info.global_unit[0].flag, 0);
    // Banner 0 stands for carrying none, so its cell keeps this text even when it is the one in
    // use.
    EXPECT_EQ(cell(0).text_0, "No flag");
    EXPECT_EQ(cell(2).text_0, "Bought") << "the banner carried before";
}

}  // namespace
