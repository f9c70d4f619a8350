// Clan AI: attack decisions, squad shares and targets, defence squads, the switch
// to attack_now, the time limit and saved squads re-issued after loading.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "campaign/sc_clan_ai.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_fight.h"
#include "campaign/sc_global_move.h"
#include "test_war_world.h"

namespace {

using Doing = sc_global_move::EnumDoing;

// Drives one clan's computer player against a small fixed map and checks the orders its lords end
// up with. Clan 1 is at war with clan 2 and owns one building; clan 2 has a village at 50, a
// castle at 240 and another at 400, so distance alone would pick the village. Tests create able
// lords, call the AI directly or push its timers past their limits, then compare the squad list
// with the movement state of each lord. AI, game, info and units find each other through handles
// set by hand, so these links must exist before the first order.
class ClanAi : public PoliticsWorld {
protected:
    sc_clan_ai& ai = world->create_object("ClanAI_1").add_component<sc_clan_ai>();
    sc_global_unit* home = nullptr;
    sc_global_unit* village = nullptr;  // nearest, but villages are never targets
    sc_global_unit* castle = nullptr;   // the nearest enemy castle
    sc_global_unit* far_castle = nullptr;

    ClanAi() {
        Clans(4, {0, 1, 2, 3});
        SetState(1, 2, EnumClanRespectType::War);
        ai.clan = 1;
        ai.script_game = engine::handle_of(&game);
        ai.script_info = engine::handle_of(&info);
        info.clan[1].clan_ai = engine::handle_of(&ai);
        home = &Building(1, {0, 0, 0});
        village = &Building(2, {50, 0, 0}, kVillage);
        // Created before the nearer castle, so a search that took the first castle in creation
        // order would pick this one and fail the target checks.
        far_castle = &Building(2, {400, 0, 0});
        castle = &Building(2, {240, 0, 0});
    }

    // Links unit and building component in both directions. The tests compare enemy_siege with
    // script_build and change the building's status through it.
    sc_global_unit& Building(int clan, engine::Vec3 pos, int kind = kCastle) {
        sc_global_unit& u = Add(clan, kind, pos);
        auto& build = u.object().add_component<sc_global_build>();
        build.script_unit = engine::handle_of(&u);
        u.script_build = engine::handle_of(&build);
        return u;
    }
    // `n` able lords of clan 1 (20 soldiers, more than min_units 10).
    std::vector<sc_global_unit*> Lords(int n, int clan = 1) {
        // Returns the lords in creation order. The squad checks compare whole lists, so they also
        // fix the order in which lords are chosen.
        std::vector<sc_global_unit*> lords;
        for (int i = 0; i < n; ++i) {
            sc_global_unit& u = Add(clan, kArmy, {static_cast<float>(i), 0, -20}, 20);
            // The count in the unit's record is what makes a lord able; a test that lowers it to
            // 10 takes the lord out of the choice.
            R(u).unit_count = 20;
            auto& move = u.object().add_component<sc_global_move>();
            move.script_unit = engine::handle_of(&u);
            move.script_game = engine::handle_of(&game);
            u.script_move = engine::handle_of(&move);
            lords.push_back(&u);
        }
        return lords;
    }
    static sc_global_move& M(sc_global_unit* u) { return *u->script_move; }
    // Turns the squad's handles into plain pointers in the same order, so that a squad can be
    // compared with a slice of the list from Lords().
    std::vector<sc_global_unit*> Members(const ClassClanSquad& s) {
        std::vector<sc_global_unit*> m;
        for (const auto& h : s.unit) {
            m.push_back(h.get());
        }
        return m;
    }
    // One attack decision: the timer has run out.
    void Decide() {
        // One past the limit makes the next update decide at once. The limit itself is drawn again
        // by the decision, which is why the first test checks it after every call.
        ai.timer = ai.timer_max + 1;
        ai.on_update();
    }
};

TEST_F(ClanAi, WithoutASquadOutAttacksOneTimeInThree) {
    Lords(3);
    int attacks = 0;
    for (int i = 0; i < 300; ++i) {
        Decide();
        EXPECT_GE(ai.timer_max, 15);
        EXPECT_LE(ai.timer_max, 29);
        if (!ai.squad.empty()) {
            ++attacks;
            EXPECT_EQ(ai.squad[0].target.get(), castle);
            // Disbands the new squad so that the next round again decides with no squad out;
            // otherwise the count would stop at the first attack.
            ai.AttackFalse(0);
        }
    }
    // At one chance in three, 300 decisions give 100 attacks on average with a standard deviation
    // of about 8. The limits lie 30 away on each side, so a chance failure is rare but possible.
    EXPECT_GT(attacks, 70);
    EXPECT_LT(attacks, 130);

    // With a squad in the field it never starts another.
    ai.Attack(false, {0, 0, 0}, Doing::attack, 30, nullptr, false, 0);
    ASSERT_EQ(ai.squad.size(), 1u);
    for (int i = 0; i < 100; ++i) {
        // Setting the squad's own timer back keeps it under its time limit, so it is still out at
        // each of the 100 decisions.
        ai.squad[0].timer = 0;
        Decide();
    }
    EXPECT_EQ(ai.squad.size(), 1u);
}

TEST_F(ClanAi, AttackSendsItsShareOfIdleLordsToTheNearestEnemyCastle) {
    std::vector<sc_global_unit*> lords = Lords(10);
    R(*lords[0]).unit_count = 10;  // not above min_units: not able
    ai.Attack(false, {0, 0, 0}, Doing::attack, 70, nullptr, false, 0);
    ASSERT_EQ(ai.squad.size(), 1u);
    const ClassClanSquad& s = ai.squad[0];
    EXPECT_EQ(s.target.get(), castle);
    EXPECT_EQ(s.target_index, castle->index);
    EXPECT_EQ(s.target_position, castle->object().transform().position());
    // Middle of the clan's buildings (0, 0, 0) to the target: 240 / 12 = 20, plus 70..89 s.
    EXPECT_GE(s.timer_max, 90);
    EXPECT_LE(s.timer_max, 109);
    // The end of the range is exclusive: begin + 1 to begin + 8 means lords[1] to lords[7], seven
    // lords for a share of 70. The weak lords[0] is passed over and lords[8] stays at home.
    EXPECT_EQ(Members(s), (std::vector<sc_global_unit*>(lords.begin() + 1, lords.begin() + 8)));
    for (sc_global_unit* lord : Members(s)) {
        EXPECT_EQ(M(lord).doing, Doing::attack);
        EXPECT_EQ(M(lord).enemy_siege.get(), castle->script_build.get());
        // Lords get points scattered around the target instead of the exact centre, so x is only
        // checked to within 10 of 240.
        EXPECT_LE(std::abs(M(lord).target_position.x - 240), 10);
    }
    EXPECT_EQ(M(lords[8]).doing, Doing::idle);
}

// With ten lords a share of 15 gives 1.5, and one lord goes. He walks to the clan's own building,
// so that is his target and no enemy siege is set.
TEST_F(ClanAi, DefenceSendsFifteenPerCentToTheBesiegedBuilding) {
    std::vector<sc_global_unit*> lords = Lords(10);
    ai.Defence(*home);
    ASSERT_EQ(ai.squad.size(), 1u);
    EXPECT_EQ(Members(ai.squad[0]), std::vector<sc_global_unit*>{lords[0]});
    EXPECT_EQ(M(lords[0]).doing, Doing::defence);
    EXPECT_EQ(M(lords[0]).script_target.get(), home);
    EXPECT_FALSE(M(lords[0]).enemy_siege);
}

TEST_F(ClanAi, NoSquadWithoutTwoLordsATargetOrIdleLords) {
    Lords(1);
    ai.Attack(false, {0, 0, 0}, Doing::attack, 70, nullptr, false, 0);
    EXPECT_TRUE(ai.squad.empty());
    EXPECT_TRUE(ai.load);  // a try counts: saved squads are no longer re-issued

    // Clan 3 owns no building, so it finds no target of its own.
    sc_clan_ai& other = world->create_object("ClanAI_3").add_component<sc_clan_ai>();
    // This second AI is wired by hand like the fixture's own, but for a clan with lords and an
    // enemy and no building.
    other.clan = 3;
    other.script_game = engine::handle_of(&game);
    other.script_info = engine::handle_of(&info);
    SetState(3, 2, EnumClanRespectType::War);
    Lords(3, 3);
    other.Attack(false, {0, 0, 0}, Doing::attack, 70, nullptr, false, 0);
    EXPECT_TRUE(other.squad.empty());
    // An order with a point needs no target.
    other.Attack(false, {30, 0, 30}, Doing::attack, 70, nullptr, true, 0);
    ASSERT_EQ(other.squad.size(), 1u);
    // The order goes to a point, so there is no unit to remember and the index stays at -1, the
    // same mark that a squad restored to a bare position carries.
    EXPECT_EQ(other.squad[0].target_index, -1);
    EXPECT_GE(other.squad[0].timer_max, 30);  // without buildings: 30..39 s
    EXPECT_LE(other.squad[0].timer_max, 39);
}

// Runs the same squad through two separate triggers: the castle's status turning to Attack, and a
// fight handle on the castle with the status still Normal.
TEST_F(ClanAi, SquadSwitchesToAttackNowWhenTheAssaultOpensOrTheTargetFights) {
    std::vector<sc_global_unit*> lords = Lords(4);
    auto& fight = world->create_object("Fight").add_component<sc_global_fight>();
    for (const bool by_fight : {false, true}) {
        // Both triggers are put back first, or the second round would still see the assault of the
        // first and pass without testing the fight.
        castle->script_build->status = EnumBuildStatus::Normal;
        castle->fight = {};
        ai.Attack(false, {0, 0, 0}, Doing::attack, 50, nullptr, false, 0);
        ASSERT_EQ(ai.squad.size(), 1u) << by_fight;
        // The squad holds lords[0] and lords[1], half of four. The stopped one has to stay idle,
        // because the switch is meant for lords still on their way.
        M(lords[1]).Stop();  // one member already stands still
        if (by_fight) {
            castle->fight = engine::handle_of(&fight);
        } else {
            castle->script_build->status = EnumBuildStatus::Attack;
        }
        // Empties the log so that the entry found below can only come from this update and not
        // from the earlier round.
        engine::clear_log();
        ai.on_update();
        EXPECT_EQ(ai.squad[0].doing, Doing::attack_now) << by_fight;
        EXPECT_EQ(M(lords[0]).doing, Doing::attack_now) << by_fight;
        EXPECT_EQ(M(lords[1]).doing, Doing::idle) << by_fight;
        EXPECT_TRUE(engine::log_contains("TargetAttacked")) << by_fight;
        ai.AttackFalse(0);
    }
}

TEST_F(ClanAi, OrdersOfTheArmyWindow) {
    std::vector<sc_global_unit*> lords = Lords(4);
    M(lords[0]).doing = Doing::defence;
    M(lords[2]).doing = Doing::attack;
    // Without importance only idle lords go; the king's orders take busy ones too.
    ai.Attack(false, {30, 0, 30}, Doing::attack, 100, nullptr, false, 0);
    ASSERT_EQ(ai.squad.size(), 1u);
    // lords[0] and lords[2] are busy, so even a share of 100 leaves just the two idle ones.
    EXPECT_EQ(Members(ai.squad[0]), (std::vector<sc_global_unit*>{lords[1], lords[3]}));
    ai.AttackFalse(0);
    M(lords[0]).doing = Doing::defence;
    // The only change from the order above is the importance flag, and now all four lords go, in
    // list order.
    ai.Attack(false, {30, 0, 30}, Doing::attack, 100, nullptr, true, 0);
    ASSERT_EQ(ai.squad.size(), 1u);
    EXPECT_EQ(Members(ai.squad[0]), lords);
    ai.AttackFalse(0);

    // A share below zero (a bad setting) still sends the first lord, and only him.
    ai.Attack(false, {30, 0, 30}, Doing::attack, -50, nullptr, false, 0);
    ASSERT_EQ(ai.squad.size(), 1u);
    EXPECT_EQ(Members(ai.squad[0]), std::vector<sc_global_unit*>{lords[0]});
    ai.AttackFalse(0);

    // "Everyone attack now": walking lords charge, standing ones stand down; no squad is kept.
    for (sc_global_unit* lord : lords) {
        M(lord).Go({50, 0, 50}, nullptr);
        M(lord).doing = Doing::attack;
    }
    M(lords[3]).Stop();
    // The squad list is already empty here, so the order has to reach lords who belong to no
    // squad.
    ai.TargetAttacked(nullptr);
    EXPECT_TRUE(ai.squad.empty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(M(lords[static_cast<std::size_t>(i)]).doing, Doing::attack_now) << i;
    }
    EXPECT_EQ(M(lords[3]).doing, Doing::idle);
}

TEST_F(ClanAi, SquadIsDisbandedAtItsTimeLimit) {
    std::vector<sc_global_unit*> lords = Lords(4);
    ai.Attack(false, {0, 0, 0}, Doing::attack, 50, nullptr, false, 0);
    ASSERT_EQ(ai.squad.size(), 1u);
    ai.on_update();
    ASSERT_EQ(ai.squad.size(), 1u);
    // The update before this one shows that a squad within its limit is kept; one past the limit
    // must disband it, free its lords and clear their siege handles.
    ai.squad[0].timer = ai.squad[0].timer_max + 1;
    ai.on_update();
    EXPECT_TRUE(ai.squad.empty());
    for (sc_global_unit* lord : lords) {
        EXPECT_EQ(M(lord).doing, Doing::idle);
        EXPECT_FALSE(M(lord).enemy_siege);
    }
}

TEST_F(ClanAi, SavedSquadsAreReissuedShortlyAfterLoading) {
    std::vector<sc_global_unit*> lords = Lords(4);
    ClassClanSquad to_point;  // no target, a stored position
    to_point.doing = Doing::attack;
    to_point.lords_count = 50;
    to_point.target_position = {80, 0, 60};
    // Placed between the two good squads on purpose: dropping it moves the castle squad from index
    // 2 to index 1, so removal must not skip or misplace the squad behind it.
    ClassClanSquad lost;  // neither target nor position
    lost.doing = Doing::attack;
    lost.lords_count = 50;
    ClassClanSquad to_castle;
    to_castle.doing = Doing::attack;
    to_castle.lords_count = 50;
    to_castle.target_index = castle->index;
    world.step(1, 0.02f);  // starts everything; the AI waits 0.5..1 s
    ASSERT_FALSE(ai.load);
    ai.squad = {to_point, lost, to_castle};
    // Shorter than the 0.02 s step that follows, so the wait runs out within that step.
    ai.save_timer = 0.01f;
    world.step(1, 0.02f);
    ASSERT_TRUE(ai.load);
    ASSERT_EQ(ai.squad.size(), 2u);
    EXPECT_EQ(ai.squad_remove.size(), 1u);
    EXPECT_EQ(ai.squad[0].target_index, -1);
    ASSERT_EQ(ai.squad[0].unit.size(), 2u);
    EXPECT_LE(std::abs(M(lords[0]).target_position.x - 80), 10);
    EXPECT_EQ(ai.squad[1].target.get(), castle);
    // The saved squad held just the index of the castle, so its position must be taken afresh from
    // the unit that was found.
    EXPECT_EQ(ai.squad[1].target_position, castle->object().transform().position());
    // The share is taken of all able lords and not of those still idle: half of four is two again,
    // although the first squad already holds two. Half of the two left would have been one.
    EXPECT_EQ(Members(ai.squad[1]), (std::vector<sc_global_unit*>{lords[2], lords[3]}));
}

}  // namespace
