// The campaign battle: each side's share of the field, the opening queue and its
// grid, the ready phase, reinforcement waves, what a death does to the army and the
// saving of the result back into the campaign record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/siege_drivers.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_scuad_soldier.h"
#include "battle_world.h"
#include "campaign/sc_fight_info.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::World;

// Builds an army whose groups all have clan 0 and type 0, one per entry of `counts`, so a group's
// position is the position of its count. Army(1, {1, 4}) has group 0 with one soldier and group 1
// with four. Those positions are what ClassFU::group refers to in the tests below.
ClassGlobalMapUnit Army(int index, std::vector<int> counts) {
    ClassGlobalMapUnit a;
    a.index = index;
    for (int n : counts) {
        ClassGlobalTypeUnit e;
        e.clan = 0;
        e.type = 0;
        // Both counts start equal and then drift apart: a killed soldier is taken from both, a
        // wounded one only from count_alive.
        e.count = e.count_alive = n;
        a.unit.push_back(e);
    }
    return a;
}

// A campaign battle of one clan with one unit type: "FightInfo" holds the armies,
// "Fight" stands between two formation points 30 m apart on flat ground.
struct CampaignField {
    World w;
    sc_game* game = nullptr;
    sc_info* info = nullptr;
    sc_fight_info* record = nullptr;
    sc_fight* fight = nullptr;
    GameObject* fight_object = nullptr;

    explicit CampaignField(std::uint64_t seed = 3) : w(seed) {
        engine::Engine& e = *w;
        battle_testing::RegisterSoldier(e);
        GameObject& ground = e.create_object("Ground");
        // The box is 1 m high and centred half a metre down, which puts its top face at y = 0, the
        // height of the formation points.
        ground.transform().set_position({0, -0.5f, 0});
        ground.add_component<engine::BoxCollider>().set_size({200, 1, 200});
        info = &e.create_object("Info").add_component<sc_info>();
        info->objects.resize(8);
        info->clan.resize(1);
        info->clan[0].units.resize(1);
        record = &e.create_object("FightInfo").add_component<sc_fight_info>();
        GameObject& gh = e.create_object("Game");
        // The controller's object is never activated. The tests read and write its lists directly,
        // and its own per-frame work does not interfere with them.
        gh.set_active(false);
        game = &gh.add_component<sc_game>();
        game->game_mod = EnumGameMod::Battle;
        game->man_object = "Soldier";
        game->team.resize(2);
        game->game_mod_info.resize(11);
        game->script_info = engine::handle_of(info);
        game->script_fight_info = engine::handle_of(record);
    }

    /// Creates "Fight" (after the armies and settings are in place) with its two points.
    sc_fight& Fight(bool castle = false) {
        engine::Engine& e = *w;
        fight_object = &e.create_object("Fight");
        // The object stays inactive while it is filled in, so that the battle starts up with its
        // castle flag, points and combination already in place. Activating it before the points
        // are attached would start it without them.
        fight_object->set_active(false);
        fight = &fight_object->add_component<sc_fight>();
        fight->castle = castle;
        // The order matters: the point at z = -15 becomes entry 0 of spawn_unit and the one at z =
        // 15 entry 1, the two numbers the single combination below lists.
        for (float z : {-15.0f, 15.0f}) {
            GameObject& p = e.create_object("Point", fight_object);
            p.transform().set_position({0, 0, z});
            fight->spawn_unit.push_back(engine::handle_of(&p));
        }
        fight->spawn_combination.resize(1);
        fight->spawn_combination[0].value = {0, 1};
        fight->fight_near_commbin = 1;
        fight->fight_far_commbin = 1;
        // One entry per side in both lists; the tests index them with 0 and 1 straight away, so
        // they must have their size before anything is put in.
        fight->fight_sit.resize(2);
        fight->FU_all.resize(2);
        fight_object->set_active(true);
        game->scrip_fight = engine::handle_of(fight);
        return *fight;
    }

    /// Steps the world `frames` frames (the controller itself stays asleep).
    void Frames(int frames) { w.step(frames); }

    // Collects the soldiers of one team in the order they joined the controller's list. Handles
    // whose soldier is gone are skipped, but a soldier marked dead still counts as long as his
    // object exists.
    std::vector<sc_man*> Men(int team) const {
        std::vector<sc_man*> out;
        for (const auto& h : game->man) {
            if (sc_man* m = h.get(); m && m->team == team) {
                out.push_back(m);
            }
        }
        return out;
    }
};

TEST(CampaignBattle, FieldSharesFollowTheReservesTheFieldSizeAndTactics) {
    struct Case {
        const char* name;
        int r0, r1, field, tactics;
        int share0, share1;
    };
    // In the first row 160 soldiers compete for 100 places, so 40 of 160 gives 25 and 75. Tactics
    // 20 moves five places to the smaller side, while 10 moves none. In the fourth row 5 of 205
    // would earn about one place of 50; the minimum of a fifth lifts that to 10, the reserve cuts
    // it to 5, and the other side takes the remaining 45. The last row guards the ratio against a
    // total of zero.
    const Case cases[] = {
        {"by the reserves' ratio", 40, 120, 100, 0, 25, 75},
        {"tactics 20 widens the smaller side", 40, 120, 100, 20, 30, 70},
        {"tactics 10 gives nothing", 40, 120, 100, 10, 25, 75},
        {"a fifth at least, then capped by the reserve", 5, 200, 50, 0, 5, 45},
        {"everyone fits: the shares are the reserves", 7, 9, 50, 0, 7, 9},
        {"no soldiers at all", 0, 0, 50, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const FightShares s = sc_fight::Shares(c.r0, c.r1, c.field, c.tactics);
        EXPECT_EQ(s.unit_0_scale, c.share0) << c.name;
        EXPECT_EQ(s.unit_1_scale, c.share1) << c.name;
    }
    // Without a setting the size is 20. A setting is held between 1 and the second argument, so
    // 500 becomes 300 and -4 becomes 1. A third argument of 0 sets no further limit, whereas 40
    // lowers the result to 40.
    EXPECT_EQ(sc_fight::FieldSize(std::nullopt, 300, 0), 20);
    EXPECT_EQ(sc_fight::FieldSize(500, 300, 0), 300);
    EXPECT_EQ(sc_fight::FieldSize(-4, 300, 0), 1);
    EXPECT_EQ(sc_fight::FieldSize(500, 300, 40), 40);
}

TEST(CampaignBattle, SettingsAndFightInfoOutOfRangeFallBack) {
    CampaignField f;
    // Settings and record have to be written before Fight(), because the expectations read the
    // battle right after it without stepping a frame. The 45 is the control value: it is accepted
    // unchanged, while the 7 falls back to 0.
    f.w->settings().set_int("fight_dis", 7);
    f.w->settings().set_int("fight_scale", 45);
    f.record->team = 4;
    f.record->global_map_player.bandaging = 250;
    sc_fight& fight = f.Fight();
    EXPECT_EQ(fight.fight_dis, 0);
    EXPECT_EQ(fight.fight_scale, 45);
    EXPECT_EQ(fight.tactic_team, 0);
    EXPECT_EQ(fight.respawn_count, 10);  // bandaging clamped to 100
}

TEST(CampaignBattle, TwentyFiveSoldiersFormFiveByFiveCentredOnTheirPoint) {
    const ClassFS fs = sc_fight::Formation(25, 1);
    EXPECT_EQ(fs.scr_count, 5);
    EXPECT_EQ(fs.squad_width, 5);
    EXPECT_EQ(fs.squad_height, 5);

    CampaignField f;
    f.w->settings().set_int("fight_scale", 300);
    f.record->FU_0 = {Army(1, {25})};
    sc_fight& fight = f.Fight();
    // A spacing of 2 m puts five columns at -4, -2, 0, 2 and 4 around the point. With up to a
    // metre of individual offset no soldier may be further than 5 m out on either axis, and the
    // extra 0.01 absorbs rounding.
    fight.step = 2;
    // The queue is emptied over several frames, not at once: this allows two frames for each of
    // the 25 soldiers and two to spare.
    f.Frames(2 * 26);
    const std::vector<sc_man*> men = f.Men(0);
    ASSERT_EQ(men.size(), 25u);
    const Vec3 origin = fight.friend_point->transform().position();
    float sx = 0, sz = 0, max_x = 0, max_z = 0;
    for (sc_man* m : men) {
        const Vec3 d = m->transform().position() - origin;
        sx += d.x;
        sz += d.z;
        max_x = std::max(max_x, std::abs(d.x));
        max_z = std::max(max_z, std::abs(d.z));
    }
    // Columns and rows at -4..4 m, each soldier within a metre of his grid point.
    EXPECT_LE(max_x, 5.01f);
    EXPECT_LE(max_z, 5.01f);
    // The grid points themselves cancel out around the centre, so the mean holds only the
    // soldiers' individual offsets. A formation shifted by a whole column would move it by 2 m and
    // fail.
    EXPECT_NEAR(sx / 25, 0, 0.6f);
    EXPECT_NEAR(sz / 25, 0, 0.6f);
}

TEST(CampaignBattle, ThePlayerLeadsAndTheEnemyWaitsForTheReadyButton) {
    struct Case {
        const char* name;
        bool alone, castle;
    };
    for (const Case& c : {Case{"field battle", false, false}, Case{"alone", true, false},
                          Case{"castle never waits", false, true}}) {
        CampaignField f;
        f.w->settings().set_int("fight_scale", 300);
        f.w->settings().set_int("fight_time", 1);
        f.record->FU_0 = {Army(1, {1, 4})};
        f.record->FU_1 = {Army(2, {5})};
        sc_fight& fight = f.Fight(c.castle);
        // Set after Fight() but before the first frame, which is early enough because the opening
        // queue is built while frames are stepped.
        fight.alone = c.alone;
        f.Frames(40);
        const std::vector<sc_man*> side0 = f.Men(0);
        ASSERT_FALSE(side0.empty()) << c.name;
        // The first soldier to join the controller's list has to be the player, whatever the case.
        EXPECT_TRUE(f.game->man.front()->fight_unit.player) << c.name;
        EXPECT_EQ(side0.size(), c.alone ? 1u : 5u) << c.name;
        // When he fights alone the other four stay behind in the reserve. A player flag left among
        // them would bring him onto the field a second time.
        for (const ClassFU& left : fight.FU_all[0].FU) {
            EXPECT_FALSE(left.player) << c.name << ": the player stays in the reserve";
        }
        // In a castle the enemy is on the field after the same 40 frames without any call to
        // ReadyToFight(), so the rest of the loop body does not apply.
        if (c.castle) {
            EXPECT_EQ(f.Men(1).size(), 5u) << c.name;
            continue;
        }
        EXPECT_TRUE(f.Men(1).empty()) << c.name;
        fight.ReadyToFight();
        f.Frames(12);
        EXPECT_EQ(f.Men(1).size(), 5u) << c.name;
        EXPECT_TRUE(fight.fight_ready) << c.name;
    }
}

TEST(CampaignBattle, WavesRefillHalfEmptySidesAndBothSidesWipedOut) {
    CampaignField f;
    f.record->FU_0 = {Army(1, {40})};
    f.record->FU_1 = {Army(2, {40})};
    sc_fight& fight = f.Fight();
    // The shares are set by hand after Fight(), together with the reserves below, so the numbers
    // in this test do not depend on the field size or the armies' ratio.
    fight.unit_0_scale = 25;
    fight.unit_1_scale = 25;
    ClassFU fu;
    fu.army = 0;
    fu.group = 0;
    // Each of the 30 entries names the same group 0 of army 0; the same `fu` is then turned over
    // to side 1 for the other reserve.
    fight.FU_all[0].FU.assign(30, fu);
    fu.side = fu.team = 1;
    fight.FU_all[1].FU.assign(30, fu);
    fight.load_units = true;  // the test's reserves stand in for the opening
    fight.update_coldiers_timer = 5;
    auto field = [&](int team, int n) {
        for (int i = 0; i < n; ++i) {
            sc_man& m = f.w->create_object("m").add_component<sc_man>();
            m.team = team;
            f.game->man.push_back(engine::handle_of(&m));
        }
    };
    // Half of 25 rounds down to 12. Side 0 with 13 men stays just above the threshold and gets
    // nothing, while side 1 with 12 is on it and draws 13, leaving 30 - 13 = 17 in reserve.
    field(0, 13);
    field(1, 12);
    fight.UpdateSolders();
    ASSERT_EQ(fight.FU.size(), 13u) << "share 25: a wave at 12 or fewer brings 13";
    for (const ClassFU& q : fight.FU) {
        EXPECT_EQ(q.team, 1);
        EXPECT_TRUE(q.support);
    }
    EXPECT_EQ(fight.FU_all[1].FU.size(), 17u);
    EXPECT_EQ(fight.FU_all[0].FU.size(), 30u);

    // Both sides fall at once: the next waves come instead of a standstill.
    fight.FU.clear();
    // The fallen stay in the controller's list and are only marked dead, so the battle has to look
    // at the flag and not at the length of the list.
    for (auto& h : f.game->man) {
        h->death = true;
    }
    fight.UpdateSolders();
    // 26 is one wave of 13 for each side. The wave keeps its size even though the field is empty;
    // it does not fill the whole share of 25.
    EXPECT_EQ(fight.FU.size(), 26u);
    EXPECT_FALSE(fight.restart);
}

TEST(CampaignBattle, AnAttackerWaveKeepsTheStandPointsOfEnginesStillStanding) {
    CampaignField f;
    f.record->FU_0 = {Army(1, {5})};
    f.record->FU_1 = {Army(2, {5})};
    f.record->team_set.resize(2);  // the attacker's kit holds no further tower
    sc_fight& fight = f.Fight();
    fight.tactic_team = 0;  // the player defends: side 1 attacks
    fight.load_units = true;  // no opening: the test's reserve stands in
    GameObject& standing = f.w->create_object("Tower");
    ClassGSSiegeTower slot;
    slot.tower = engine::handle_of(&standing.add_component<sc_siege_tower>());
    slot.point = {engine::handle_of(&f.w->create_object("Waypoint"))};
    f.game->game_setting.siege_towers = {slot};
    GameObject& archer_stand = f.w->create_object("Stand", &standing);
    GameObject& sworder_stand = f.w->create_object("Stand", &standing);
    GameObject& burnt = f.w->create_object("Stand");  // of a tower that burnt down
    // Side 1 gets one archer point on the standing tower and one on an object about to be
    // destroyed, so the wave has to tell the two apart within one list.
    fight.archer_point[1]._transform = {engine::handle_of(&archer_stand), engine::handle_of(&burnt)};
    fight.sworder_point[1]._transform = {engine::handle_of(&sworder_stand)};
    f.w->destroy(&burnt);
    // A frame is stepped so that the destruction takes effect and the handle to the burnt stand no
    // longer resolves. The side's share and reserve are filled in only afterwards, which leaves
    // the wave to the direct AddSupport() call.
    f.Frames(1);

    // The attacker's wave: its field is empty and its reserve is not.
    fight.unit_1_scale = 10;
    ClassFU fu;
    fu.side = fu.team = 1;
    fu.army = fu.group = 0;
    fight.FU_all[1].FU.assign(5, fu);
    fight.AddSupport();
    // The share of 10 would allow more, but the wave cannot exceed the five soldiers in reserve.
    ASSERT_EQ(fight.FU.size(), 5u);
    ASSERT_EQ(fight.archer_point[1]._transform.size(), 1u);
    EXPECT_EQ(fight.archer_point[1]._transform[0].get(), &archer_stand);
    ASSERT_EQ(fight.sworder_point[1]._transform.size(), 1u);
    EXPECT_EQ(fight.sworder_point[1]._transform[0].get(), &sworder_stand);
    EXPECT_EQ(f.game->game_setting.siege_towers[0].tower.get(), slot.tower.get()) << "a standing tower is left alone";
}

TEST(CampaignBattle, SurgeryDecidesKilledOrWounded) {
    struct Case {
        int surgery;
        double killed;  // expected share
    };
    // Full surgery lowers the expected share of killed from 69 to 19 percent; the rest of the
    // fallen are wounded.
    for (const Case& c : {Case{0, 0.69}, Case{100, 0.19}}) {
        // The outcome of each fall is random, so the world gets a fixed seed. Over 2000 falls the
        // standard deviation of the share is about 0.01, which makes the tolerance of 0.04 roughly
        // four of them.
        CampaignField f(11);
        f.record->FU_0 = {Army(1, {2000})};
        f.record->FU_0[0].surgery = c.surgery;
        sc_fight& fight = f.Fight();
        ClassFU fu;
        fu.army = 0;
        fu.group = 0;
        for (int i = 0; i < 2000; ++i) {
            // The same entry can fall again and again because it only names army and group; the
            // losses are counted on the group in the record.
            fight.DeathUnit(fu);
        }
        const ClassGlobalTypeUnit& g = f.record->FU_0[0].unit[0];
        const int killed = 2000 - g.count;
        EXPECT_NEAR(killed / 2000.0, c.killed, 0.04) << "surgery " << c.surgery;
        EXPECT_EQ(g.count_alive, 0);
        // Every fall must end up in exactly one of the two lists, killed or wounded, so their
        // sizes add up to the number of falls.
        EXPECT_EQ(fight.unit_loss.unit_0.size() + fight.unit_loss.wounded_unit_0.size(), 2000u);
    }
}

TEST(CampaignBattle, BandagingThirtyBringsThePlayerBackThreeTimes) {
    CampaignField f;
    f.record->FU_0 = {Army(1, {1, 10})};
    f.record->global_map_player.bandaging = 30;
    f.record->FU_0[0].bandaging = 30;
    sc_fight& fight = f.Fight();
    // One return for every ten points of bandaging: 30 gives 3, just as the clamped 100 gives 10
    // in the settings test.
    ASSERT_EQ(fight.respawn_count, 3);
    ClassFU fu;
    fu.army = 0;
    fu.group = 0;
    fu.player = true;
    fu.unit.character = true;
    fu.unit.health = fu.unit.health_restore = 100;
    ClassFU reserve_soldier = fu;
    reserve_soldier.player = false;
    reserve_soldier.group = 1;
    // The reserve must not be empty, since front() is read after each fall. It also shows that the
    // returning player is put ahead of the waiting soldiers; after the fourth fall an ordinary
    // soldier is in front and nothing is recorded.
    fight.FU_all[0].FU.assign(5, reserve_soldier);
    std::vector<int> health;
    for (int i = 0; i < 4; ++i) {
        fight.DeathUnit(fu);
        if (fight.FU_all[0].FU.front().player) {
            // The copy is taken before the entry is erased, and it carries the reduced health into
            // the next fall. Erasing it stands in for the player being sent onto the field again.
            fu = fight.FU_all[0].FU.front();
            health.push_back(fu.unit.health);
            fight.FU_all[0].FU.erase(fight.FU_all[0].FU.begin());
        }
    }
    // Each return leaves about 38 percent of the previous health with the fraction dropped: 100
    // gives 38, 38 gives 14.44 and so 14, 14 gives 5.32 and so 5.
    EXPECT_EQ(health, (std::vector<int>{38, 14, 5}));
    EXPECT_EQ(fight.respawn_count, 0);
    EXPECT_EQ(f.record->FU_0[0].unit[0].count_alive, 0) << "the fourth fall wounds him";
    EXPECT_EQ(f.record->FU_0[0].unit[0].count, 1);
}

TEST(CampaignBattle, SavingGivesBootyOnlyForTheWholeEnemyAndDefeatsToWipedArmies) {
    for (bool all_fell : {true, false}) {
        CampaignField f;
        f.record->FU_0 = {Army(7, {3}), Army(8, {2})};
        f.record->FU_1 = {Army(9, {4})};
        sc_fight& fight = f.Fight();
        // Has to run before any losses, because it notes the strength each side started with.
        fight.CalculateUnits();
        ASSERT_EQ(fight.unit_start_count_1, 4);
        ClassFU enemy;
        enemy.side = enemy.team = 1;
        enemy.army = 0;
        enemy.group = 0;
        ClassGlobalTypeUnit& e = f.record->FU_1[0].unit[0];
        const int fallen = all_fell ? 4 : 3;
        // The falls are written by hand instead of through DeathUnit(), whose random choice
        // between killed and wounded would make the counts vary. Here everyone is wounded, so
        // `count` stays at 4 and only count_alive drops.
        for (int i = 0; i < fallen; ++i) {
            e.AddCountAlive(-1);
            fight.unit_loss.wounded_unit_1.push_back(e);
        }
        ClassGlobalTypeUnit& second = f.record->FU_0[1].unit[0];
        second.AddCount(-2);  // the second friendly army was wiped out
        fight.SaveUnits();
        EXPECT_EQ(f.record->booty.active, all_fell);
        // start_loss holds the index of the army that inflicted the defeat, and -1 means none.
        // Army 9 is the only enemy, so it must be the one named here.
        EXPECT_EQ(f.record->FU_0[1].start_loss, 9);
        EXPECT_EQ(f.record->FU_0[0].start_loss, -1);
        const int loss = f.record->FU_1[0].start_loss;
        if (all_fell) {
            // Two friendly armies took part and either may be credited with the victory, so both
            // indices are accepted.
            EXPECT_TRUE(loss == 7 || loss == 8) << loss;
        } else {
            EXPECT_EQ(loss, -1);
        }
    }
}

TEST(CampaignBattle, TheEndComesWhenASideHasNoReserveAndNoSoldier) {
    CampaignField f;
    f.record->FU_0 = {Army(1, {2})};
    f.record->FU_1 = {Army(2, {2})};
    sc_fight& fight = f.Fight();
    // With the opening marked as done, both reserves stay empty, as Fight() only gave the two
    // sides their entries. Side 0 has one living soldier and side 1 has nobody, so no wave can
    // come and the battle is decided.
    fight.load_units = true;
    fight.update_coldiers_timer = 5;
    sc_man& m = f.w->create_object("m").add_component<sc_man>();
    m.team = 0;
    f.game->man.push_back(engine::handle_of(&m));
    fight.UpdateSolders();
    EXPECT_TRUE(fight.restart);
    // `winner` is true when side 0, the player's, has won.
    EXPECT_TRUE(fight.winner);
    EXPECT_EQ(fight.update_coldiers_timer, 0);
}

// The soldiers window's next fight clears the field through the controller's restart,
// also in the campaign battle's own mode, and empties both reserves and formations.
TEST(CampaignBattle, RestartClearsTheFieldAndBothReserves) {
    CampaignField f;
    sc_fight& fight = f.Fight();
    // Default entries are enough, because the restart only has to empty the lists. The two sides
    // get different sizes, and each formation has a different field changed, so that both sides
    // are seen to be reset.
    fight.FU_all[0].FU.resize(3);
    fight.FU_all[1].FU.resize(2);
    fight.fight_sit[0].count = 4;
    fight.fight_sit[1].create = true;
    fight.archer_num = 2;
    fight.restart = true;
    fight.Restart();
    // The request is passed on to the controller, whose flag is now raised, while the battle's own
    // flag is lowered again at the end of the same call.
    EXPECT_TRUE(f.game->restart);
    EXPECT_TRUE(fight.FU_all[0].FU.empty() && fight.FU_all[1].FU.empty());
    EXPECT_EQ(fight.fight_sit[0].count, 0);
    EXPECT_FALSE(fight.fight_sit[1].create);
    EXPECT_EQ(fight.archer_num, 0);
    EXPECT_FALSE(fight.restart);
}

}  // namespace
