// Map encounters: the sides of the player's meetings, the castle set-up and siege
// kit, the battle level and the window that fits, the reward estimate and the booty;
// the meetings of computer armies among themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_encounter_world.h"

namespace {

// Stages meetings on the campaign map and checks what the game makes of them. Most tests place
// units, set relations between clans, step the world and call HitUnit with the one who arrives and
// the one who is met. Meetings with the player fill two shared places: windows, with the sides,
// level and chosen window, and record, with the data for the battle. Meetings of computer armies
// show in the fight handles of the units instead. Other tests fill the record by hand to check
// reward, booty or siege kit alone. In each test the world is stepped before the first call into
// the game.
class Encounter : public EncounterWorld {};

// ---- sides ----

TEST_F(Encounter, SidesGatherArmiesNearerThan25) {
    SetRelation(0, 1, kWar);
    SetRelation(1, 2, kWar);
    sc_global_unit& p = AddPlayer({0, 0, 0});
    // Far from the player, so that a unit near one leader is never within 25 of the other and each
    // case tests a single distance.
    const engine::Vec3 e_pos{1000, 0, 0};
    sc_global_unit& enemy = Add(1, 0, e_pos);
    struct Case {
        const char* what;
        int clan;
        engine::Vec3 pos;
        bool hidden;
        int side;  // -1 none
    };
    // Distance counts from the leader of the opposing side: a clan at war with the enemy joins the
    // player when it stands near the enemy, and the enemy's clan joins him when it stands near the
    // player. The pairs at 24.9 and 25.1 sit just on either side of the limit of 25.
    const Case cases[] = {
        {"third clan at war with the enemy, 24.9 from him", 2, e_pos + engine::Vec3{24.9f, 0, 0}, false, 0},
        {"third clan at war with the enemy, 25.1 from him", 2, e_pos + engine::Vec3{0, 0, 25.1f}, false, -1},
        {"enemy's clan, 24.9 from the player", 1, {-24.9f, 0, 0}, false, 1},
        {"enemy's clan, 25.1 from the player", 1, {0, 0, -25.1f}, false, -1},
        {"enemy's clan inside a building near the player", 1, {0, 0, 10}, true, -1},
        {"clan at peace with both", 3, {10, 0, 0}, false, -1},
    };
    std::vector<sc_global_unit*> made;
    for (const Case& c : cases) {
        sc_global_unit& x = Add(c.clan, 0, c.pos);
        x.hide = c.hidden;
        made.push_back(&x);
    }
    world.step();
    game.HitUnit(p, enemy, false);
    // The leaders come first and helpers follow in creation order. From the table, the first case
    // joins side 0 and the third joins side 1, so each list ends up with two entries.
    std::vector<int> side_0 = {0}, side_1 = {enemy.index};
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (cases[i].side == 0) {
            side_0.push_back(made[i]->index);
        } else if (cases[i].side == 1) {
            side_1.push_back(made[i]->index);
        }
    }
    EXPECT_EQ(Indices(windows.unit_0), side_0);
    EXPECT_EQ(Indices(windows.unit_all_0), side_0);
    EXPECT_EQ(Indices(windows.unit_1), side_1);
    EXPECT_EQ(Indices(windows.unit_all_1), side_1);
    EXPECT_TRUE(windows.player_hit_unit);
    EXPECT_EQ(windows.global_unit_0.get(), &p);
    EXPECT_EQ(windows.global_unit_1.get(), &enemy);
    // Has to stop the test on a mismatch, since the next line reads the first entry.
    ASSERT_EQ(record.FU_1.size(), side_1.size());
    EXPECT_EQ(record.FU_1[0].index, enemy.index);
    EXPECT_EQ(record.global_map_player.index, 0);
}

// The player is at war with nobody here, so neither the army inside the town nor the hostile one 5
// away from it is drawn in. Only a meeting between enemies gathers helpers.
TEST_F(Encounter, NeutralMeetingHoldsOnlyTheLeaders) {
    SetRelation(1, 2, kWar);
    sc_global_unit& p = AddPlayer();
    sc_global_unit& town = Add(1, 1, {100, 0, 0});
    sc_global_unit& inside = Add(1, 0, {100, 0, 0});
    Shelter(inside, town);
    Add(2, 0, {105, 0, 0});  // at war with the town, near it
    world.step();
    game.HitUnit(town, p, false);  // the town "reaches" the player: the player still leads side 0
    EXPECT_FALSE(windows.player_hit_unit);
    EXPECT_EQ(Indices(windows.unit_0), std::vector<int>{0});
    EXPECT_EQ(Indices(windows.unit_1), std::vector<int>{town.index});
    EXPECT_EQ(windows.shop_build.get(), town.script_build.get());
}

// The counterpart of the neutral meeting: war alone makes the sheltered army appear, listed after
// the building that holds it.
TEST_F(Encounter, EnemyBuildingBringsItsGarrisonArmies) {
    SetRelation(0, 1, kWar);
    sc_global_unit& p = AddPlayer();
    sc_global_unit& castle = Add(1, 1, {300, 0, 0});
    sc_global_unit& guard = Add(1, 0, {300, 0, 0});
    Shelter(guard, castle);
    world.step();
    game.HitUnit(p, castle, false);
    EXPECT_EQ(Indices(windows.unit_1), (std::vector<int>{castle.index, guard.index}));
}

// The player meets the attacker and not the castle, yet the castle, 10 away from that attacker,
// joins his side with its garrison and supplies the set-up of the battlefield.
TEST_F(Encounter, PlayerDefendsAGarrisonFightingTheEnemy) {
    SetRelation(0, 1, kWar);
    SetRelation(1, 2, kWar);
    sc_global_unit& p = AddPlayer({0, 0, 0});
    sc_global_unit& castle = Add(2, 1, {200, 0, 0});
    R(castle).type_level = 2;
    // Differs from the present owner, clan 2, so that the check on record.clan shows which of the
    // two is used.
    R(castle).old_clan = 3;
    R(castle).type_castle = {1, 2, 3, 0};
    R(castle).gate = 4;
    sc_global_unit& friendly = Add(2, 0, {200, 0, 0});
    Shelter(friendly, castle);
    sc_global_unit& attacker = Add(1, 0, {210, 0, 0});
    world.step();
    // The fight has to run before the player arrives; the assertion after it makes sure that the
    // meeting really happens at a castle under attack.
    game.CreateGlobalFight(attacker, castle);
    ASSERT_TRUE(attacker.fight);
    game.HitUnit(p, attacker, false);
    EXPECT_EQ(record.team, 0);
    EXPECT_EQ(record.type_castle, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(record.gate, 4);
    EXPECT_EQ(record.clan, 3);
    EXPECT_EQ(Indices(windows.unit_0), (std::vector<int>{0, castle.index, friendly.index}));
    EXPECT_EQ(Indices(windows.unit_1), std::vector<int>{attacker.index});
    EXPECT_EQ(windows.level, 2);  // the castle among the sides
    EXPECT_TRUE(DialogOpened());  // an ordinary arrival at an enemy lord
}

// ---- level and window ----

TEST_F(Encounter, LevelAndWindowByWhatIsMet) {
    struct Case {
        const char* what;
        int kind;
        int type_level;
        int level;
        int window;
    };
    const Case cases[] = {
        {"castle", 1, 2, 2, 8},
        {"town", 1, 4, 4, 8},
        {"village", 2, 3, 3, 41},
        {"port", 3, 8, 8, 43},
    };
    sc_global_unit& p = AddPlayer();
    for (const Case& c : cases) {
        sc_global_unit& b = Add(1, c.kind, {50, 0, 0});
        R(b).type_level = c.type_level;
        // Runs again for every building, since each one is added inside the loop just before it is
        // met.
        world.step();
        game.HitUnit(p, b, false);
        EXPECT_EQ(windows.level, c.level) << c.what;
        EXPECT_EQ(LastWindow(), c.window) << c.what;
    }
    sc_global_unit& lord = Add(2, 0, {50, 0, 0});
    game.HitUnit(p, lord, false);
    // The last building left level 8 behind, so a result of 1 also shows that a meeting in the
    // field sets the level anew.
    EXPECT_EQ(windows.level, 1) << "field";
}

TEST_F(Encounter, WindowForEnemiesAndOwnBuildings) {
    SetRelation(0, 1, kWar);
    sc_global_unit& p = AddPlayer();
    sc_global_unit& lord = Add(1, 0, {50, 0, 0});
    sc_global_unit& castle = Add(1, 1, {60, 0, 0});
    sc_global_unit& open_town = Add(1, 1, {70, 0, 0});
    sc_global_unit& own = Add(0, 1, {80, 0, 0});
    // Only this building can be besieged. The town at 70 keeps the default, and that difference
    // alone leads to window 12 for one and window 5 for the other.
    castle.script_build->build.siege = true;
    world.step();

    game.HitUnit(p, lord, true);
    EXPECT_EQ(LastWindow(), 5) << "town defence against an enemy lord";
    // Clears the traces of the first meeting, so that what is found afterwards belongs to the
    // second. The two calls differ only in the last argument.
    engine::clear_log();
    game.HitUnit(p, lord, false);
    EXPECT_TRUE(DialogOpened()) << "ordinary arrival at an enemy lord";

    game.HitUnit(p, castle, false);
    EXPECT_EQ(LastWindow(), 12);
    EXPECT_EQ(windows.help_index, 32) << "no siege guns";

    // Clan 0 and unit 0 name the player as the besieger. The same castle that gave window 12 now
    // gives window 9, with other help and another action on the apply button.
    castle.script_build->status = EnumBuildStatus::Siege;
    castle.script_build->siege.clan = 0;
    castle.script_build->siege.unit = 0;
    game.HitUnit(p, castle, false);
    EXPECT_EQ(LastWindow(), 9);
    EXPECT_EQ(windows.help_index, 29) << "break up his own siege camp";
    EXPECT_EQ(windows.apply_index, 8);

    game.HitUnit(p, open_town, false);
    EXPECT_EQ(LastWindow(), 5) << "a town that cannot be besieged";

    // Set last, after the meetings with enemies, because only the player's own town is meant to be
    // met as king.
    info.global_unit[0].king = 1;
    game.HitUnit(p, own, false);
    EXPECT_EQ(LastWindow(), 10) << "the king's own town";
}

// ---- siege kit ----

TEST_F(Encounter, SiegeKitBySortOfItem) {
    // An item's index picks its entry in this list, so entries 1 to 5 serve the items below and
    // entry 0 stays unused.
    info.objects.resize(6);
    info.objects[1].type = static_cast<int>(EnumObjectType::Стенобитные);
    // Both rams share one type; type2 alone decides whether an item lands in siege_ram or
    // siege_ram2.
    info.objects[1].type2 = 0;
    info.objects[2].type = static_cast<int>(EnumObjectType::Стенобитные);
    info.objects[2].type2 = 1;
    info.objects[3].type = static_cast<int>(EnumObjectType::Осадные_башни);
    info.objects[4].type = static_cast<int>(EnumObjectType::Огненныйе_камни);
    info.objects[5].type = static_cast<int>(EnumObjectType::Катапульты);
    auto item = [](int index, float health) {
        ClassInventoryItem i;
        i.index = index;
        i.health = health;
        return i;
    };
    sc_global_unit& p = AddPlayer();
    sc_global_unit& ally = Add(2, 0);
    world.step();
    // The kit is added by direct calls here, without a meeting to prepare the record, so the
    // entries for both teams must exist first.
    record.team_set.resize(2);
    p.inventory = {item(1, 100), item(2, 100), item(3, 100), item(4, 59), item(4, 19), item(5, 100)};
    ally.inventory = {item(5, 100)};
    game.HUAddSiegeWeapon(p, 0);
    game.HUAddSiegeWeapon(ally, 1);
    EXPECT_EQ(record.team_set[0].siege_ram.size(), 1u);
    EXPECT_EQ(record.team_set[0].siege_ram2.size(), 1u);
    EXPECT_EQ(record.team_set[0].siege_tower.size(), 1u);
    EXPECT_EQ(record.team_set[0].fire_stone, 2);  // 59 health gives 2, 19 none
    // The player's one catapult is listed twice, once as his own and once for side 0. The ally is
    // put on team 1, so his goes to that side's list alone.
    EXPECT_EQ(record.siege_weapon_player.size(), 1u);
    EXPECT_EQ(record.siege_weapon_0.size(), 1u);
    EXPECT_EQ(record.siege_weapon_1.size(), 1u);
}

TEST_F(Encounter, PlayersSiegeBagGoesIntoTheBattle) {
    info.objects.resize(2);
    info.objects[1].type = static_cast<int>(EnumObjectType::Катапульты);
    ClassInventoryItem catapult;
    catapult.index = 1;
    // The catapult lies in the bag and not in the unit's inventory. The meeting has to bring it
    // into the unit's inventory before the siege kit is counted, or both weapon lists would stay
    // empty.
    info.inventory[2].item = {catapult};
    SetRelation(0, 1, kWar);
    sc_global_unit& p = AddPlayer();
    sc_global_unit& lord = Add(1, 0, {50, 0, 0});
    world.step();
    game.HitUnit(p, lord, true);
    ASSERT_EQ(record.team_set.size(), 2u);
    EXPECT_EQ(p.inventory.size(), 1u);
    EXPECT_EQ(record.siege_weapon_player.size(), 1u);
    EXPECT_EQ(record.siege_weapon_0.size(), 1u);
}

// ---- the fault: values of an earlier meeting ----

TEST_F(Encounter, BannerGroundAndBackdropStartFreshForEachMeeting) {
    sc_global_unit& p = AddPlayer();
    sc_global_unit& lord = Add(1, 0, {500, 0, 0});
    // A banner value that neither meeting may show: the town takes its own from entry 1, and the
    // lord in the field leaves the banner at 0.
    info.clan[1].global_unit[0].global_unit[0].flag = 5;
    sc_global_unit& town = Add(1, 1, {50, 0, 0});
    // The owner number picks the entry within the clan, so 1 leads to the banner with flag 6 set
    // below.
    R(town).owner = 1;
    info.clan[1].global_unit[0].global_unit.resize(2);
    info.clan[1].global_unit[0].global_unit[1].flag = 6;
    world.step();
    game.HitUnit(p, town, false);
    EXPECT_EQ(record.flag, 6);
    // Stand for what an earlier battle left in the record. The next meeting is in the open field
    // and has nothing to put there, so it must set them back to 0.
    record.landscape = 3;
    record.fon_castle = 2;
    game.HitUnit(p, lord, false);
    EXPECT_EQ(record.flag, 0);
    EXPECT_EQ(record.landscape, 0);
    EXPECT_EQ(record.fon_castle, 0);
}

// ---- reward estimate and booty ----

TEST_F(Encounter, RewardEstimate) {
    struct Case {
        int own, enemy, fame, respect;
    };
    // Respect is twice the part of fame above 10 in each row: 110 gives 100 and so 200, 43 gives
    // 33 and so 66. From 120 against 100 upwards the player is strong enough that just the base of
    // 10 remains, and a power of 0 is accepted too.
    const Case cases[] = {{0, 100, 110, 200}, {120, 100, 10, 0}, {200, 100, 10, 0}, {60, 100, 43, 66}};
    sc_global_unit& p = AddPlayer();
    sc_global_unit& e = Add(1, 0);
    world.step();
    // FightInfo reads the full side lists, so filling them by hand replaces a meeting and lets the
    // loop change nothing but the two powers.
    windows.unit_all_0 = {engine::handle_of(&p)};
    windows.unit_all_1 = {engine::handle_of(&e)};
    for (const Case& c : cases) {
        p.power = c.own;
        e.power = c.enemy;
        game.FightInfo();
        EXPECT_EQ(record.info.fame, c.fame) << c.own << " against " << c.enemy;
        EXPECT_EQ(record.info.respect, c.respect) << c.own << " against " << c.enemy;
    }
}

TEST_F(Encounter, BootyAndPrisonersThenClearing) {
    info.global_unit[0].booting = 5000;  // every draw below the chance
    // Copied after the chance was raised, so that the entry on side 0 carries the raised value as
    // well.
    ClassGlobalMapUnit mine = info.global_unit[0];
    mine.unit = {G(0, 0, 4)};
    ClassGlobalMapUnit enemy;
    enemy.index = 1;
    enemy.unit = {G(1, kFoot, 30), G(1, kLord, 1)};
    enemy.unit[1].lord = true;
    enemy.unit_count = 31;
    record.FU_0 = {mine};
    record.FU_1 = {enemy};
    world.step();
    game.Booty();
    EXPECT_TRUE(record.booty.active);
    // Ten for each of the 31 in unit_count, the lord included.
    EXPECT_EQ(record.booty.money, 310);
    EXPECT_EQ(record.info.player_count, 4);
    EXPECT_EQ(record.info.friend_count, 0);
    // One item for each of the 30 foot soldiers, since every draw succeeds.
    EXPECT_EQ(record.booty.objects.size(), 30u);  // the lord's type drops nothing
    for (const ClassInventoryItem& i : record.booty.objects) {
        EXPECT_TRUE(i.index == 7 || i.index == 8);
        EXPECT_LT(i.condition, 50);
        EXPECT_LT(i.health, 50);
    }
    // Whether a prisoner is taken is left to chance even here, so none and one are both accepted,
    // and the details are checked only if there is one.
    ASSERT_LE(record.prisoner.size(), 1u);
    if (!record.prisoner.empty()) {
        EXPECT_EQ(record.prisoner[0].type, kFoot);  // never the lord
        EXPECT_EQ(record.prisoner[0].count_alive, 0);
    }
    game.BootyClear();
    EXPECT_FALSE(record.booty.active);
    EXPECT_EQ(record.booty.money, 0);
    EXPECT_TRUE(record.booty.objects.empty());
    EXPECT_TRUE(record.prisoner.empty());
}

// Side 0 is left empty. Money depends on the enemy's count alone, 20 times 10, while items and
// prisoners need soldiers of side 0 to take them.
TEST_F(Encounter, NoBootyWithoutTheSoldiersOfSideZero) {
    ClassGlobalMapUnit enemy;
    enemy.unit = {G(1, kFoot, 20)};
    enemy.unit_count = 20;
    record.FU_1 = {enemy};
    world.step();
    game.Booty();
    EXPECT_EQ(record.booty.money, 200);
    EXPECT_TRUE(record.booty.objects.empty());
    EXPECT_TRUE(record.prisoner.empty());
}

// ---- notices and the recruits' price ----

TEST_F(Encounter, KingPaysForRecruitsOnlyWhenHeCan) {
    SetMoney(100);
    world.step();
    // Four soldiers at 20 each. The first call leaves 100 - 80 = 20, which is less than 80, so the
    // second is refused and must not touch the money.
    const ClassGlobalTypeUnit recruits = G(1, kFoot, 4);  // level 2: 80
    EXPECT_TRUE(game.AddSoldersOldClan(recruits));
    EXPECT_EQ(info.money, 20);
    EXPECT_FALSE(game.AddSoldersOldClan(recruits));
    EXPECT_EQ(info.money, 20);
}

TEST_F(Encounter, TownNotices) {
    sc_global_unit& town = Add(0, 1);
    world.step();
    // Leftover entries that the notice has to throw away; if it merely added its own, the history
    // would read 3, 4, 21.
    windows.history = {3, 4};
    game.TownLoss(town, 2);
    EXPECT_EQ(windows.history, std::vector<int>{21}) << "the notice starts a new history";
    EXPECT_EQ(windows.global_town_loss.get(), &town);
    EXPECT_EQ(windows.town_loss_clan, 2);
    EXPECT_EQ(LastWindow(), 21);
    game.PlayerTownAttack(3, town);
    EXPECT_EQ(windows.mail.clan, 3);
    EXPECT_EQ(windows.mail.unit.get(), &town);
    EXPECT_EQ(windows.mail_index, 3);
    EXPECT_EQ(LastWindow(), 25);
}

TEST_F(Encounter, BootyWindowWaitsWhileThePauseLasts) {
    world.step();
    game.pause = true;
    // Asked for during the pause, the window must neither open nor be forgotten: the steps after
    // the pause open it without a second call.
    game.StartBooty();
    world.step(2, 0.1f);
    EXPECT_NE(LastWindow(), 14);
    game.pause = false;
    world.step(2, 0.1f);
    EXPECT_EQ(LastWindow(), 14);
}

// No war is set, and still the sheltered army is listed. This differs from a neutral HitUnit,
// which shows the leaders only.
TEST_F(Encounter, GoToListsTheObjectAndWhoShelters) {
    sc_global_unit& p = AddPlayer();
    sc_global_unit& town = Add(1, 1, {30, 0, 0});
    sc_global_unit& inside = Add(1, 0, {30, 0, 0});
    Shelter(inside, town);
    world.step();
    game.GoTo(p, town);
    EXPECT_EQ(Indices(windows.unit_0), std::vector<int>{0});
    EXPECT_EQ(Indices(windows.unit_1), (std::vector<int>{town.index, inside.index}));
    EXPECT_EQ(LastWindow(), 4);
}

// ---- computer armies among themselves ----

TEST_F(Encounter, ComputerArmyAtAFriendlyBuildingInAFight) {
    SetRelation(1, 2, kWar);
    SetRelation(1, 3, kUnion);
    sc_global_unit& town = Add(1, 1, {0, 0, 0}, {G(1, kFoot, 5)});
    sc_global_unit& besieger = Add(2, 0, {5, 0, 0}, {G(2, kFoot, 5)});
    sc_global_unit& same_clan = Add(1, 0, {8, 0, 0}, {G(1, kFoot, 3)});
    sc_global_unit& ally = Add(3, 0, {8, 0, 0}, {G(3, kFoot, 3)});
    world.step();
    // The town is the second argument and so stands on side 2 of the fight, which is why the
    // helper is looked for in units2.
    game.CreateGlobalFight(besieger, town);
    sc_global_fight* fight = town.fight.get();
    ASSERT_NE(fight, nullptr);
    // Sent first, while the fight is already running, so that staying out is due to its clan and
    // not to the lack of a fight.
    game.HitUnit(ally, town, false);
    EXPECT_FALSE(ally.fight) << "an ally of another clan only enters";
    game.HitUnit(same_clan, town, false);
    EXPECT_EQ(same_clan.fight.get(), fight);
    EXPECT_EQ(Indices(fight->units2), (std::vector<int>{town.index, same_clan.index}));
    // Five soldiers of the town and three of the newcomer; joining must raise the side's total
    // along with its list.
    EXPECT_EQ(fight->units_count_2, 8);
}

TEST_F(Encounter, ComputerArmyAtABesiegeableEnemyBuildingWaitsForTheSiege) {
    SetRelation(1, 2, kWar);
    sc_global_unit& castle = Add(1, 1, {0, 0, 0}, {G(1, kFoot, 5)});
    castle.script_build->build.siege = true;
    sc_global_unit& army = Add(2, 0, {5, 0, 0}, {G(2, kFoot, 5)});
    world.step();
    game.HitUnit(army, castle, false);
    EXPECT_FALSE(army.fight);
    // The status is the only thing changed between the two equal calls. Until the assault opens,
    // an arriving army must not start a fight at a building that can be besieged.
    castle.script_build->status = EnumBuildStatus::Attack;
    game.HitUnit(army, castle, false);
    EXPECT_TRUE(army.fight);
    EXPECT_EQ(army.fight.get(), castle.fight.get());
}

// The newcomer meets b, who is already fighting a. Instead of a second fight, it must enter the
// running one on the side against b, which raises that side from 5 to 7 soldiers.
TEST_F(Encounter, ComputerArmyJoinsARunningFightAgainstTheOneItMeets) {
    SetRelation(1, 2, kWar);
    sc_global_unit& a = Add(1, 0, {0, 0, 0}, {G(1, kFoot, 5)});
    sc_global_unit& b = Add(2, 0, {5, 0, 0}, {G(2, kFoot, 5)});
    sc_global_unit& c = Add(1, 0, {9, 0, 0}, {G(1, kFoot, 2)});
    world.step();
    game.HitUnit(a, b, false);
    sc_global_fight* fight = a.fight.get();
    ASSERT_NE(fight, nullptr);
    game.HitUnit(c, b, false);
    EXPECT_EQ(Indices(fight->units_all_1), (std::vector<int>{a.index, c.index}));
    EXPECT_EQ(fight->units_count_1, 7);
}

}  // namespace
