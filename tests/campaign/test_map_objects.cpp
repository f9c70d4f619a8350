// Map objects: the sector grid, waypoints and target areas, icon animation, soldier
// counts and power, reinforcements, defeat and clan change, the truce and the label.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "campaign/sc_global_anim.h"
#include "campaign/sc_global_fight.h"
#include "campaign/sc_global_place.h"
#include "campaign/sc_global_point.h"
#include "campaign/sc_global_unit.h"
#include "engine/gui.h"
#include "campaign_world.h"

namespace {

// Builds a small campaign in which a map object is a record in info.global_unit and a
// sc_global_unit component, joined by one index. Tests change the record through R, call methods
// on the component or step the world, and read the outcome back from the record. The first frame
// already runs the 10 and 30 second jobs, so tests that need exact groups assign them after it and
// then call ColculateSolders where counts matter. The sector, waypoint and icon tests use the same
// world with little or no clan data.
class MapObjects : public CampaignWorld {
protected:
    static constexpr int kFoot = 0, kLord = 1, kRider = 2;

    MapObjects() {
        // Clan 1 and clan 2: each with a foot soldier (level 2), a named lord (level 5)
        // and a rider (level 3), recruiting foot soldiers from squad composition 0.
        info.clan[0].respect_clan = {0, 0, 0};
        for (int c = 1; c <= 2; ++c) {
            ClassClan clan;
            clan.index = c;
            clan.color = engine::Color(0.1f * static_cast<float>(c), 0, 0, 1);
            clan.units.resize(3);
            clan.units[kFoot].level = 2;
            clan.units[kLord].level = 5;
            clan.units[kLord].character = true;
            clan.units[kLord].skills.skill[0].score = 10;
            clan.units[kRider].level = 3;
            clan.units[kRider].armor[6].value = {7};
            // Eight slots with the same type, so recruits come out as foot soldiers whichever slot
            // is drawn.
            clan.soldier_type = std::vector<int>(8, kFoot);
            clan.respect_clan = {0, 0, 0};
            // Add stores army records in list 0, so that list must exist before the first army is
            // added.
            clan.global_unit.resize(2);
            info.clan.push_back(clan);
        }
        ClassSquadType composition;
        composition.squad.resize(1);  // squad slot 0 (recruit) -> soldier_type[0]
        composition.procent = {0};
        ClassClanSquadType set;
        set.squad = {composition};
        info.squad_type = {set};
        info.current_mod.clan_respect.resize(2);
        info.current_mod.clan_respect[1].state = EnumClanRespectType::War;
        // The lord's score of 10 times this factor gives 10 x 4 = 40, the health the healing test
        // expects.
        info.skill_info.skill[0].factor = 4;
    }

    // Writes both directions, since each clan holds its own view of the other. The 1 is the index
    // of the War entry in current_mod.clan_respect.
    void SetWar(int a, int b) {
        info.clan[static_cast<std::size_t>(a)].respect_clan[static_cast<std::size_t>(b)] = 1;
        info.clan[static_cast<std::size_t>(b)].respect_clan[static_cast<std::size_t>(a)] = 1;
    }

    // An alive count of -1 means the whole group is fit. Zero cannot serve as that default because
    // it is a real state, a group with nobody able to fight. G(1, kFoot, 10, 8) is ten soldiers,
    // two of them wounded.
    static ClassGlobalTypeUnit G(int clan, int type, int count, int alive = -1) {
        ClassGlobalTypeUnit g;
        g.clan = clan;
        g.type = type;
        g.count = count;
        g.count_alive = alive < 0 ? count : alive;
        return g;
    }

    /// A map object of `clan`: kind 0 army, 1 town or castle, 2 village.
    sc_global_unit& Add(int clan, int kind, engine::Vec3 pos = {0, 0, 0}) {
        ClassGlobalMapUnit r;
        // Read before the push below, so the index equals the record's position in
        // info.global_unit; R depends on that.
        r.index = static_cast<int>(info.global_unit.size());
        r.clan = r.old_clan = r.index_clan = clan;
        r.type = kind;
        r.squad = 0;
        r.name = "Obj" + std::to_string(r.index);
        info.global_unit.push_back(r);
        engine::GameObject& o = world->create_object(r.name);
        o.transform().set_position(pos);
        auto& u = o.add_component<sc_global_unit>();
        u.index = r.index;
        // Multiplies the power of the object, so equal troops count three times as much in a
        // building.
        u.power_index = kind == 0 ? 1 : 3;
        // Fills gaps with empty handles, so that game.unit[index] is this object even if records
        // were added without a component.
        while (game.unit.size() < static_cast<std::size_t>(r.index)) {
            game.unit.emplace_back();
        }
        game.unit.push_back(engine::handle_of(&u));
        ClassClan& owner = info.clan[static_cast<std::size_t>(clan)];
        if (kind == 0) {
            owner.unit.push_back(r.index);
            // A separate copy of the record: later changes made through R do not reach it.
            owner.global_unit[0].global_unit.push_back(r);
        } else {
            game.buildings.push_back(engine::handle_of(&u));
            owner.building.push_back(r.index);
        }
        return u;
    }
    // Refers into a vector that Add makes longer, so fetch it again after adding another object; a
    // reference kept across Add may dangle.
    ClassGlobalMapUnit& R(const sc_global_unit& u) {
        return info.global_unit[static_cast<std::size_t>(u.index)];
    }
    // Replaces any maps with a single one and builds the grid from it, so call it before using
    // game.sector or AddToSector.
    void SetGrid(int count, int size, engine::Vec3 centre = {0, 0, 0}) {
        ClassMap m;
        m.sector_count = count;
        m.sector_size = size;
        m.sector_position = centre;
        info.global_map = {m};
        info.current_mod.global_map = 0;
        game.CreateSectors();
    }
};

// ---- sectors ----

TEST_F(MapObjects, SectorGridIsCentredRowByRow) {
    SetGrid(4, 250);
    ASSERT_EQ(game.sector.size(), 16u);
    EXPECT_FLOAT_EQ(game.sector_size, 250);
    // Four sectors of 250 span 1000, so the first centre is -500 + 125 = -375. The index i * 4 + j
    // moves along z first and then along x.
    const float c[] = {-375, -125, 125, 375};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const ClassGlobalSector& s = game.sector[static_cast<std::size_t>(i * 4 + j)];
            EXPECT_FLOAT_EQ(s._position.x, c[i]);
            EXPECT_FLOAT_EQ(s._position.z, c[j]);
            EXPECT_TRUE(s.draw && s.activate);
        }
    }
}

TEST_F(MapObjects, SectorMembershipIsAnOpenBox) {
    SetGrid(2, 100);                              // centres at +-50
    const ClassGlobalSector& s = game.sector[3];  // (50, 50)
    struct Case {
        engine::Vec3 pos;
        bool in;
    };
    // Both borders are outside, so x = 0 and x = 100 fail while 0.01 passes. Height is ignored, as
    // y = 99 shows.
    const Case cases[] = {
        {{50, 0, 50}, true}, {{0.01f, 99, 99.9f}, true}, {{0, 0, 50}, false},   {{100, 0, 50}, false},
        {{50, 0, 0}, false}, {{50, 0, 100}, false},      {{150, 0, 50}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.Contains(c.pos, game.sector_size), c.in) << c.pos.x << "," << c.pos.z;
    }
}

TEST_F(MapObjects, ArmyChangesSectorAndOnTheBorderJoinsNone) {
    SetGrid(2, 100);
    sc_global_unit& army = Add(1, 0, {-50, 0, -50});
    world.step();  // first frame runs the 10 s job: registration
    EXPECT_EQ(army.sector, 0);
    ASSERT_EQ(game.sector[0].unit.size(), 1u);
    army.object().transform().set_position({0, 0, -50});  // the border between sectors 0 and 2
    // The army has to leave its old sector even though no sector takes it in, otherwise sector 0
    // would keep listing it.
    army.AddToSector();
    EXPECT_TRUE(game.sector[0].unit.empty());
    EXPECT_TRUE(game.sector[2].unit.empty());
    // Index 1 along x and 0 along z give sector 1 * 2 + 0 = 2.
    army.object().transform().set_position({50, 0, -50});
    army.AddToSector();
    EXPECT_EQ(army.sector, 2);
    EXPECT_EQ(game.sector[2].unit.size(), 1u);
    army.object().transform().set_position({500, 0, 500});  // off the grid
    army.AddToSector();
    EXPECT_TRUE(std::all_of(game.sector.begin(), game.sector.end(), [](auto& s) { return s.unit.empty(); }));
}

// ---- waypoints, target areas, icon animation ----

TEST_F(MapObjects, WaypointsAndAreasRegisterInStartOrderAndLinkNeighbours) {
    engine::GameObject& a = world->create_object("A");
    engine::GameObject& b = world->create_object("B");
    engine::GameObject& c = world->create_object("C");
    a.transform().set_position({1, 0, 2});
    auto& pa = a.add_component<sc_global_point>();
    auto& pb = b.add_component<sc_global_point>();
    auto& pc = c.add_component<sc_global_point>();
    pb.tunnel = true;
    pb.radius = 3;
    // Neighbours are given as objects and must be set before the first frame, in which the points
    // begin to register.
    pa.near_point = {b.handle(), c.handle()};
    pc.near_point = {a.handle()};
    engine::GameObject& area = world->create_object("Area");
    area.transform().set_position({10, 0, 20});
    area.add_component<sc_global_place>().size = {5, 6};
    // A link is stored as an index into game.path, which B and C do not have while A is
    // registering; several frames give them time to appear.
    world.step(3);
    ASSERT_EQ(game.path.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game.path[static_cast<std::size_t>(i)].index, i);
    }
    EXPECT_EQ(game.path[0]._position, engine::Vec3(1, 0, 2));
    EXPECT_TRUE(game.path[1].tunnel);
    EXPECT_FLOAT_EQ(game.path[1].radius, 3);
    EXPECT_EQ(game.path[0].near_point, (std::vector<int>{1, 2}));
    EXPECT_EQ(game.path[2].near_point, (std::vector<int>{0}));
    ASSERT_EQ(game.target.size(), 1u);
    EXPECT_EQ(game.target[0]._position, engine::Vec3(10, 0, 20));
    EXPECT_EQ(game.target[0].size, engine::Vec2(5, 6));
}

TEST_F(MapObjects, IconFrameRateFollowsSpeedAndPausesWhileHidden) {
    auto& anim = world->create_object("Icon").add_component<sc_global_anim>();
    anim.run_mesh = {"f0", "f1", "f2"};
    anim.run = true;
    anim.speed = 2;  // a frame every 0.2 s
    world.step(7, 0.03f);
    EXPECT_EQ(anim.mesh_filter, "f0");
    // The timer restarts at a change: these 6 frames make 0.18 s and keep f0, and one more makes
    // 0.21 s and brings f1.
    world.step(6, 0.03f);
    EXPECT_EQ(anim.mesh_filter, "f0");
    world.step(1, 0.03f);
    EXPECT_EQ(anim.mesh_filter, "f1");
    // The argument is the visible state: false hides the icon and stops its timer, true lets it
    // run again. The 0.6 s that follow would otherwise be enough for several frames.
    anim.Hide(false);
    world.step(20, 0.03f);
    EXPECT_EQ(anim.mesh_filter, "f1");
    anim.Hide(true);
    world.step(7, 0.03f);
    EXPECT_EQ(anim.mesh_filter, "f2");
    // Both speeds fit 0.4 / speed seconds per frame. At 0.1 the first 130 steps make 3.9 s and
    // keep f2; five more pass 4 s and wrap round to f0.
    anim.speed = 0.1f;  // every 4 s
    world.step(130, 0.03f);
    EXPECT_EQ(anim.mesh_filter, "f2");
    world.step(5, 0.03f);
    EXPECT_EQ(anim.mesh_filter, "f0");
    anim.Idle();
    EXPECT_FALSE(anim.run);
}

// ---- counts, power, group editing ----

TEST_F(MapObjects, PowerAndSpeedWeighRidersAFifth) {
    sc_global_unit& army = Add(1, 0);
    world.step();
    army.AddSolders(G(1, kFoot, 10, 8));
    army.AddSolders(G(1, kRider, 5));
    army.AddSolders(G(1, kFoot, 2));  // joins the first group
    const ClassGlobalMapUnit& r = R(army);
    ASSERT_EQ(r.unit.size(), 2u);
    // The wounded count here: 10 + 2 + 5 = 17, against 8 + 2 + 5 = 15 fit ones.
    EXPECT_EQ(r.unit_count, 17);
    EXPECT_EQ(r.unit_alive_count, 15);
    // Power takes fit soldiers times level: 8 + 2 foot soldiers at level 2 and 5 riders at level 3
    // give 35.
    EXPECT_EQ(army.power, 2 * 10 + 3 * 5);
    // Wounded foot soldiers are included, so this is 12 and not 10; five riders add just 1.
    EXPECT_FLOAT_EQ(r.squad_speed, 12 + 0.2f * 5);
    army.power_index = 3;
    // Power is a stored value, so a new power_index has no effect until this call: 3 x 35 = 105.
    army.CalculatePower();
    EXPECT_EQ(army.power, 3 * 35);
}

TEST_F(MapObjects, RemovingSoldiersDropsEmptyGroupsAndFallKeepsCharacters) {
    sc_global_unit& army = Add(1, 0);
    world.step();
    army.AddSoldersSingle(G(1, kLord, 1), true);
    army.AddSolders(G(1, kFoot, 1));
    army.AddSoldersSingle(G(1, kRider, 1), false);
    ClassGlobalMapUnit& r = R(army);
    ASSERT_EQ(r.unit.size(), 3u);
    EXPECT_EQ(r.unit[0].type, kLord);
    // The argument is a position in the group list. That group held one soldier, so it disappears
    // and the rider moves from 2 to 1.
    army.RemoveSolders(1);
    ASSERT_EQ(r.unit.size(), 2u);
    EXPECT_EQ(r.unit[1].type, kRider);
    army.RemoveSolders(7);  // no such group: nothing
    // Groups whose type is marked as a character in the clan survive: the lord stays and the rider
    // goes.
    army.RomoveAllUnits();
    ASSERT_EQ(r.unit.size(), 1u);
    EXPECT_EQ(r.unit[0].type, kLord);
    EXPECT_EQ(r.unit_count, 1);
}

// ---- reinforcement and healing ----

TEST_F(MapObjects, ReinforcementBatchSizes) {
    sc_global_unit& town = Add(1, 1);
    world.step();
    // The first frame has already brought in a batch, so the town is emptied and counted again.
    R(town).unit.clear();
    town.ColculateSolders();
    for (int i = 0; i < 30; ++i) {
        const int before = R(town).unit_count;
        // The upper end is not reached: 2, 5 below gives 2 to 4. Here a draw could be 0, yet one
        // soldier still arrives. Thirty rounds give the random draw a chance to leave the range.
        town.AddSoldersOldClan(0, 2);
        EXPECT_EQ(R(town).unit_count - before, 1);
    }
    for (int i = 0; i < 30; ++i) {
        const int before = R(town).unit_count;
        town.AddSoldersOldClan(2, 5);
        const int added = R(town).unit_count - before;
        EXPECT_GE(added, 2);
        EXPECT_LE(added, 4);
    }
    EXPECT_EQ(R(town).unit[0].clan, 1);
    EXPECT_EQ(R(town).unit[0].type, kFoot);
}

TEST_F(MapObjects, ReinforcementNeedsSquadsAndRespectsRecruitingMode) {
    sc_global_unit& mine = Add(0, 1);
    // The town belongs to clan 0, but its recruits would come from clan 1, which does have squads;
    // the recruiting mode alone has to stop them.
    R(mine).old_clan = 1;
    R(mine).recruit = 2;
    world.step();  // its first 30 s job finds recruiting stopped
    EXPECT_EQ(R(mine).unit_count, 0);
    // The stop must hold for a direct call as well as for the timed job.
    mine.AddSoldersOldClan(2, 5);
    EXPECT_EQ(R(mine).unit_count, 0);
    sc_global_unit& other = Add(1, 1);
    info.squad_type[0].squad[0].procent.clear();  // an empty share list draws nothing
    world.step();
    EXPECT_EQ(R(other).unit_count, 0);
}

TEST_F(MapObjects, JobsRunOnTheFirstFrameAndThenAboutEveryTenAndThirtySeconds) {
    sc_global_unit& town = Add(1, 1);
    sc_global_unit& army = Add(1, 0);  // outside any building: never reinforced
    world.step();
    const int first = R(town).unit_count;
    EXPECT_GE(first, 2);  // below min_units: 2..4 on the first frame
    EXPECT_EQ(R(army).unit_count, 0);
    // A new period is drawn within 2.5 s of its nominal length. That sets the waits below: 27 s is
    // shorter than the shortest 30 s period, and 33 s is longer than the longest but too short for
    // two.
    EXPECT_GE(town.timer_30, 27.5f);
    EXPECT_LE(town.timer_30, 32.5f);
    EXPECT_GE(army.timer_10_hide, 7.5f);
    EXPECT_LE(army.timer_10_hide, 12.5f);
    world.step(10 * 27, 0.1f);  // 27 s: no second batch yet
    EXPECT_EQ(R(town).unit_count, first);
    world.step(10 * 6, 0.1f);  // 33 s: exactly one more
    EXPECT_GT(R(town).unit_count, first);
    army.hide = true;  // sheltering: reinforced by the 10 s job
    // 13 s exceeds the longest period of the 10 s job, 12.5 s, so it must have run at least once.
    world.step(10 * 13, 0.1f);
    EXPECT_GE(R(army).unit_count, 2);
}

TEST_F(MapObjects, HealingRestoresCharactersAtOnceAndSoldiersByBandaging) {
    sc_global_unit& town = Add(1, 1);  // buildings bandage at 50: 6 at a time
    world.step();
    ClassGlobalMapUnit& r = R(town);
    r.unit = {G(1, kFoot, 20, 5), G(1, kLord, 1, 0)};
    town.ColculateSolders();
    // These are positions in the group list. There is no group 9, so that entry must be dropped
    // without being looked up.
    town.wounded_unit = {0, 1, 9};
    // The cap keeps the loop finite if the list never empties.
    for (int i = 0; i < 40 && !town.wounded_unit.empty(); ++i) {
        town.RestoreWoundedUnits();
    }
    EXPECT_EQ(r.unit[1].count_alive, 1);
    EXPECT_EQ(info.clan[1].units[kLord].health, 40);
    EXPECT_EQ(r.unit[0].count_alive, 20);  // 5 + 6 + 6 + 3, then dropped when found healed
    EXPECT_EQ(r.unit_alive_count, 21);
    r.unit[0].count_alive = 10;
    town.RestoreWoundedUnits();  // empty list: a group is drawn; if wounded the list is rebuilt
    town.RestoreWoundedUnits();
    town.RestoreWoundedUnits();
    // Both results are valid because the group is drawn at random: the healthy lord leaves the
    // list empty, the wounded foot soldiers put 0 into it.
    EXPECT_TRUE(town.wounded_unit.empty() || town.wounded_unit == std::vector<int>{0});
}

// ---- defeat and clan change ----

TEST_F(MapObjects, FallenBuildingChangesClanWithNewGarrisonAndItsLord) {
    sc_global_unit& lord = Add(1, 0);
    sc_global_unit& castle = Add(1, 1);
    sc_global_unit& winner = Add(2, 0);
    world.step();
    ClassGlobalMapUnit& c = R(castle);
    c.min_units = 30;
    c.owner = 0;  // the first army of clan 1
    // The clan's army list holds its own copy of the record, so the link to the lord's component
    // is set on that copy.
    info.clan[1].global_unit[0].global_unit[0].script_unit = engine::handle_of(&lord);
    c.unit = {G(1, kFoot, 40), G(1, kLord, 1)};
    castle.ColculateSolders();
    castle.Loss(R(winner));
    EXPECT_EQ(c.clan, 2);
    EXPECT_EQ(R(lord).clan, 2);
    EXPECT_EQ(info.clan[1].building, std::vector<int>{});
    EXPECT_EQ(info.clan[2].building, std::vector<int>{castle.index});
    // Counted, not just searched for, so a lord entered twice in his new clan would fail.
    EXPECT_EQ(std::count(info.clan[2].unit.begin(), info.clan[2].unit.end(), lord.index), 1);
    ASSERT_EQ(c.unit.size(), 2u);
    // The 40 old foot soldiers are gone and the lord has moved from second place to first, with
    // the new garrison behind him.
    EXPECT_EQ(c.unit[0].type, kLord);
    EXPECT_GE(c.unit[1].count, 9);  // three batches of 3..9
    EXPECT_LE(c.unit[1].count, 27);
    EXPECT_EQ(castle.color, info.clan[2].color);
}

TEST_F(MapObjects, LordInAFightChangesClanWhenHisFightEnds) {
    sc_global_unit& lord = Add(1, 0);
    sc_global_unit& village = Add(1, 2);
    sc_global_unit& winner = Add(2, 0);
    world.step();
    R(village).min_units = 5;  // below 9: one soldier per batch
    R(village).owner = 0;
    // A bare fight component is enough: what holds the lord back is that his fight handle is set.
    lord.fight = engine::handle_of(&world->create_object("Fight").add_component<sc_global_fight>());
    village.Loss(R(winner));
    EXPECT_EQ(R(village).unit_count, 3);
    // The village changes hands at once, but its lord keeps his clan and just notes the next one
    // in new_clan. FightFalse carries out the change and resets it to -1, meaning none waiting.
    EXPECT_EQ(R(lord).clan, 1);
    EXPECT_EQ(lord.new_clan, 2);
    lord.FightFalse();
    EXPECT_EQ(R(lord).clan, 2);
    EXPECT_EQ(lord.new_clan, -1);
}

TEST_F(MapObjects, BeatenArmyRetreats) {
    sc_global_unit& player_home = Add(0, 1, {5, 0, 5});  // a building of clan 0
    sc_global_unit& own = Add(1, 1, {30, 0, 0});
    // Closer to the army than its own town, about 108 against 122, so the first retreat shows that
    // the clan decides and not the distance.
    sc_global_unit& enemy_home = Add(2, 1, {60, 0, 0});
    sc_global_unit& army = Add(1, 0, {100, 0, 100});
    sc_global_unit& winner = Add(2, 0);
    world.step();
    (void)player_home;
    SetWar(1, 2);
    // No home: a building of its own clan, never map object 0.
    army.Loss(R(winner));
    EXPECT_EQ(army.object().transform().position(), own.object().transform().position());
    // A home held by an enemy clan: placed there.
    R(army).home = enemy_home.index;
    // The army already stands at its own town after the first defeat, so it has to be moved again
    // for this check to hold.
    army.Loss(R(winner));
    EXPECT_EQ(army.object().transform().position(), enemy_home.object().transform().position());
}

TEST_F(MapObjects, BeatenArmyWithNowhereToGoDisbands) {
    // The sole building belongs to the enemy and the army has no home set, so no retreat is
    // possible.
    Add(2, 1);
    sc_global_unit& army = Add(1, 0, {100, 0, 100});
    sc_global_unit& winner = Add(2, 0);
    world.step();
    SetWar(1, 2);
    R(army).unit = {G(1, kLord, 1), G(1, kFoot, 5)};
    army.Loss(R(winner));
    EXPECT_FALSE(army.object().active_self());
    // The lord is gone too, although RomoveAllUnits would have kept him.
    EXPECT_TRUE(R(army).unit.empty());
    EXPECT_FALSE(R(army).attack);
}

TEST_F(MapObjects, PendingDefeatFromABattleIsAppliedAfterStart) {
    sc_global_unit& own = Add(1, 1, {30, 0, 0});
    sc_global_unit& army = Add(1, 0, {100, 0, 100});
    // Zero is a real map object here; -1 is the value for no defeat waiting.
    R(army).start_loss = 0;
    R(army).unit = {G(1, kFoot, 5, 0)};
    // 0.15 s after the start the defeat is still waiting; by 0.25 s it has been applied and
    // start_loss cleared, so it cannot happen twice.
    world.step(3, 0.05f);
    EXPECT_EQ(R(army).start_loss, 0);
    world.step(2, 0.05f);
    EXPECT_EQ(R(army).start_loss, -1);
    EXPECT_TRUE(R(army).unit.empty());
    EXPECT_EQ(army.object().transform().position(), own.object().transform().position());
}

// ---- truce and label ----

TEST_F(MapObjects, TruceExpiresAfterTwoMinutes) {
    sc_global_unit& army = Add(1, 0);
    // Filled with ones to show which entries the end of the truce clears: 2 and 3 go to zero, 0
    // and 1 stay.
    R(army).dialog = {1, 1, 1, 1};
    world.step();
    army.SetIgnoreUnit(0);
    // 119 s, just short of the limit; the next 2 s pass it.
    world.step(10 * 119, 0.1f);
    EXPECT_EQ(R(army).ignore_unit, 0);
    world.step(10 * 2, 0.1f);
    EXPECT_EQ(R(army).ignore_unit, -1);
    EXPECT_EQ(R(army).dialog, (std::vector<int>{1, 1, 0, 0}));
}

TEST_F(MapObjects, SavedTruceExpiresAfterLoading) {
    sc_global_unit& army = Add(1, 0);
    // Written straight into the record, as after loading, without SetIgnoreUnit; the countdown has
    // to run all the same.
    R(army).ignore_unit = 4;
    world.step(10 * 121, 0.1f);
    EXPECT_EQ(R(army).ignore_unit, -1);
}

TEST_F(MapObjects, LabelShowsFitOverAllWhenWounded) {
    sc_global_unit& army = Add(1, 0);
    world.step();
    R(army).unit = {G(1, kFoot, 40)};
    army.ColculateSolders();
    EXPECT_EQ(army.LabelText(), "Obj" + std::to_string(army.index) + "-40");
    R(army).unit[0].count_alive = 35;
    // LabelText shows the counted totals, so the groups are counted again after the change. With
    // everyone fit, one number is shown instead of 40/40.
    army.ColculateSolders();
    EXPECT_EQ(army.LabelText(), "Obj" + std::to_string(army.index) + "-35/40");
    R(army).name_text = "<color=red>Me</color>";
    EXPECT_EQ(engine::parse_rich_text(army.LabelText()).size(), 1u) << "a typed name's tags stay text";
}

}  // namespace
