// The army rules of the campaign controller: food and forage, starvation, wear,
// desertion, spirit and stamina, recovery, training, tasks, advisor queries, heroes.
#include <gtest/gtest.h>

#include <string>

#include "campaign/sc_global_build.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "campaign_world.h"
#include "engine/log.h"

namespace {

// Fixture for the army rules. Its constructor sets the same small rule set again for each test:
// one difficulty with all four upkeep switches on, one object of each kind, and spirit and stamina
// at 500. A test then fills the bags, the groups and the flags it needs, calls one or two rules of
// the controller directly, and reads the result back from the shared info.
class Upkeep : public CampaignWorld {
protected:
    // Indexes into info.objects. Slot 0 keeps its default record, which is why six slots are made
    // for five objects.
    static constexpr int kBread = 1, kHay = 2, kSword = 3, kHorse = 4, kCart = 5;

    Upkeep() {
        ClassDifficulty d;
        d.squad_fight_spirit = d.squad_food = d.squad_stamina = d.animal_food = true;
        info.difficulties = {d};
        info.difficulty = 0;
        info.objects.resize(6);
        // condition_type is passed as a plain number because it also picks the record of
        // info.object_condition that gives the wear factor, so that list must reach the highest
        // number used here, 2 for the cart.
        auto object = [&](int i, int price, EnumObjectConditionGlobalType g, int condition_type) {
            info.objects[i].price = price;
            info.objects[i].global_type = g;
            info.objects[i].condition_type = static_cast<EnumObjectConditionType>(condition_type);
        };
        object(kBread, 100, EnumObjectConditionGlobalType::Еда, 1);  // 0.1 a point: 10 a loaf
        object(kHay, 100, EnumObjectConditionGlobalType::Фураж, 1);
        object(kSword, 50, EnumObjectConditionGlobalType::БроняОружие, 1);
        object(kHorse, 50, EnumObjectConditionGlobalType::Животные, 1);
        object(kCart, 50, EnumObjectConditionGlobalType::Другое, 2);
        info.object_condition.resize(3);
        // Only the cart uses this record. Its factor is larger than the cart's condition of 1 in
        // the wear test, so that test reaches the lower limit.
        info.object_condition[2].condition_factor = 2.5f;
        info.spirit = 500;
        info.squad_stamina = 500;
    }

    // Looks the record up on each call. Do not keep the reference across a call that adds a map
    // unit: growing the vector may move its elements.
    ClassGlobalMapUnit& army() { return info.global_unit[0]; }
    // The tests keep food and hay together in bag 1 and the animals that eat the hay in bag 5; the
    // wear rule treats bags 0 and 3 differently.
    std::vector<ClassInventoryItem>& bag(int b) { return info.inventory[b].item; }
    // Condition comes before health and both are floats, so swapped arguments would compile: (20,
    // 100) is a spoiled item that is still full, (100, 0) a good one that is empty.
    static ClassInventoryItem Item(int index, float condition, float health) {
        ClassInventoryItem i;
        i.index = index;
        i.condition = condition;
        i.health = health;
        return i;
    }
    // A controller bound to a map object of the player's army with `power`.
    void BindArmy(int power) {
        auto& u = world->create_object("Player").add_component<sc_global_unit>();
        // Index 0 ties the map object to the record that army() returns.
        u.index = 0;
        u.power = power;
        game.script_unit = engine::handle_of(&u);
    }
};

// Soldiers use up bag 1 from the front until the need is met. Difficulty lowers the divisor of the
// army's power from 50 at 0 to 10 at 4, so the same army eats five times as much.
TEST_F(Upkeep, SoldiersEatProvisionsInOrder) {
    struct Case {
        int difficulty, power;
        std::vector<ClassInventoryItem> stock;
        std::vector<float> left;  // health of what stays, in order
        bool hunger;
    };
    // A loaf gives 0.1 food per point of health. With power 750 the need is 15: the first loaf
    // gives 10, and the second gives the other 5 for 50 points.
    const Case cases[] = {
        // need ceil(500 / 50) = 10: the first loaf holds exactly that; emptied, the walk stops there
        {0, 500, {Item(kBread, 100, 100), Item(kBread, 100, 100)}, {0, 100}, false},
        // need 15: the first loaf is eaten up and removed, the second keeps half
        {0, 750, {Item(kBread, 100, 100), Item(kBread, 100, 100)}, {50}, false},
        // need 5: the first loaf keeps the remainder, the walk stops there
        {0, 250, {Item(kBread, 100, 100), Item(kBread, 100, 100)}, {50, 100}, false},
        // difficulty 4: need ceil(250 / 10) = 25 > 20 in store
        {4, 250, {Item(kBread, 100, 100), Item(kBread, 100, 100)}, {}, true},
        // spoiled but not empty: neither eaten nor removed; the empty one is removed
        {0, 100, {Item(kBread, 20, 100), Item(kBread, 100, 0)}, {100}, true},
    };
    BindArmy(0);
    for (const Case& c : cases) {
        info.difficulty = c.difficulty;
        // Makes index 4 valid and gives it the same switches as record 0. Only the first pass
        // grows the list.
        info.difficulties.resize(5, info.difficulties[0]);
        game.script_unit->power = c.power;
        bag(1) = c.stock;
        // The flag starts at the opposite of the expected value, so a check that leaves it alone
        // cannot pass.
        info.global_unit_info.hunger = !c.hunger;
        game.CheckFood();
        // Must stop the test on a mismatch, because the loop below indexes the bag by the expected
        // size.
        ASSERT_EQ(bag(1).size(), c.left.size()) << c.power;
        for (std::size_t i = 0; i < c.left.size(); ++i) {
            EXPECT_NEAR(bag(1)[i].health, c.left[i], 0.01f);
        }
        EXPECT_EQ(info.global_unit_info.hunger, c.hunger);
    }
}

// The need and an item's food are float products: an item that holds exactly the need
// feeds the army, soldiers and animals alike, for prices whose product rounds short of it.
TEST_F(Upkeep, AnItemHoldingExactlyTheNeedFeeds) {
    struct Case {
        int price;
        float health;
        int need;  // (price / 10) x 0.01 x health, exactly
    };
    // Each need follows from the row itself: price 200 and health 25 give 20 x 0.01 x 25 = 5. The
    // products are whole numbers on paper, while in floats some land just beside them.
    const Case cases[] = {{10, 100, 1},   {30, 100, 3}, {50, 100, 5},   {100, 100, 10}, {100, 50, 5},
                          {150, 100, 15}, {200, 25, 5}, {230, 100, 23}, {300, 100, 30}};
    BindArmy(0);
    for (const Case& c : cases) {
        SCOPED_TRACE("price " + std::to_string(c.price) + ", health " + std::to_string(c.health));
        info.objects[kBread].price = c.price;
        info.objects[kHay].price = c.price;
        game.script_unit->power = 50 * c.need;               // ceil(power / 50) at difficulty 0
        // Each horse counts 5 and the sum is divided by 25, so a need of 3 takes 15 horses: 75 /
        // 25 = 3. Animals and soldiers then need the same amount in each row.
        bag(5).assign(static_cast<std::size_t>(5 * c.need),  // ceil(5n / 25)
                      Item(kHorse, 100, 100));
        // Items 0 and 2 hold exactly the need. The full spares behind them reveal a rounding
        // shortfall, since a missing fraction would be taken out of them.
        bag(1) = {Item(kBread, 100, c.health), Item(kBread, 100, 100), Item(kHay, 100, c.health),
                  Item(kHay, 100, 100)};
        info.global_unit_info.hunger = info.global_unit_info.hunger_animal = true;
        game.CheckFood();
        game.CheckFoodAnimals();
        EXPECT_FALSE(info.global_unit_info.hunger);
        EXPECT_FALSE(info.global_unit_info.hunger_animal);
        // An item emptied by this very meal stays in the bag at about zero health, so all four are
        // still there.
        ASSERT_EQ(bag(1).size(), 4u);
        for (std::size_t i : {0u, 2u}) {
            EXPECT_NEAR(bag(1)[i].health, 0, 0.01f) << "item " << i << " is emptied";
        }
        for (std::size_t i : {1u, 3u}) {
            EXPECT_FLOAT_EQ(bag(1)[i].health, 100) << "item " << i << " is not touched";
        }
    }
}

// The list has eight records, so index 5 is valid to read and only the divisor is at stake. Power
// 50 over the divisor 10 of difficulty 4 needs 5 food, half a loaf.
TEST_F(Upkeep, ADamagedDifficultyNeverDividesByZero) {
    BindArmy(50);
    info.difficulties.resize(8, info.difficulties[0]);
    info.difficulty = 5;  // 5 - difficulty would be 0
    bag(1) = {Item(kBread, 100, 100)};
    game.CheckFood();
    ASSERT_EQ(bag(1).size(), 1u);
    EXPECT_NEAR(bag(1)[0].health, 50, 0.01f);  // need 5, read as difficulty 4
}

// Separates the checks that only set a hunger flag from the one that also feeds. The hay ends at
// 90, so the flag check before the meal took nothing from it.
TEST_F(Upkeep, AnimalsForageAndHungerFlagsFollowTheStock) {
    bag(5) = {Item(kHorse, 100, 100), Item(kHorse, 100, 100)};
    bag(1) = {Item(kHay, 100, 100)};
    game.CheckHungerAnimals();
    EXPECT_FALSE(info.global_unit_info.hunger_animal);
    // Two horses count 5 each, and one unit of food costs 10 points of hay at 0.1 a point.
    game.CheckFoodAnimals();  // need ceil(10 / 25) = 1
    EXPECT_NEAR(bag(1)[0].health, 90, 0.01f);
    // Bag 1 still holds hay, which does not count as food for soldiers.
    game.CheckHunger();  // no food at all
    EXPECT_TRUE(info.global_unit_info.hunger);
    info.difficulties[0].squad_food = false;
    // Cleared by hand while there is still no food: if the rule ran, it would set the flag again.
    info.global_unit_info.hunger = false;
    game.CheckHunger();  // the rule is off: the flag keeps its value
    EXPECT_FALSE(info.global_unit_info.hunger);
}

// Hunger kills only from the group with no fit man left. The fit group and the hero companion keep
// their counts through all checks, although the companion is wounded too.
TEST_F(Upkeep, OnlyWoundedCommonSoldiersStarve) {
    const int common = AddType(1, 1), hero = AddType(1, 1, true);
    for (int difficulty : {0, 4}) {
        info.difficulty = difficulty;
        info.difficulties.resize(5, info.difficulties[0]);
        // The wounded group is large enough to outlast the test: at most 5 deaths in each of 20
        // checks is 100 of 200, so it stays at index 0.
        ClassGlobalTypeUnit wounded = Group(common, 200), fit = Group(common, 3), companion = Group(hero, 1);
        wounded.count_alive = 0;
        fit.clan = 1;  // another kind, with a fit soldier
        companion.count_alive = 0;
        info.clan.resize(2);
        // The fit group uses the same type number under clan 1, so that clan needs the type table
        // as well.
        info.clan[1].units = info.clan[0].units;
        army().unit = {wounded, fit, companion};
        info.global_unit_info.hunger = true;
        int max_dead = 0;
        for (int check = 0; check < 20; ++check) {
            const int before = army().unit[0].count;
            game.HungerUnits();
            // Keeps the worst single check, because the limit applies to one check and not to the
            // sum: 1 death at difficulty 0, 5 at difficulty 4.
            max_dead = std::max(max_dead, before - army().unit[0].count);
            EXPECT_EQ(army().unit[1].count, 3);
            EXPECT_EQ(army().unit[2].count, 1);
        }
        EXPECT_LE(max_dead, difficulty + 1);
    }
}

// Hunger costs the player's character health but never his place: through 40 days his group stays
// first, with one man and that man fit, while the common soldiers beside him lose fit men.
TEST_F(Upkeep, ThePlayerGrowsWeakFromHungerButNeverStarvesOutOfHisArmy) {
    const int me = AddType(1, 1), common = AddType(1, 1);
    info.clan[0].units[me].character = true;  // the player's own type: a character, not a hired hero
    info.clan[0].units[me].health = info.clan[0].units[me].health_restore = 100;
    info.difficulties.resize(5, info.difficulties[0]);
    info.difficulty = 4;
    army().unit = {Group(me, 1), Group(common, 10)};
    info.global_unit_info.hunger = true;
    for (int day = 0; day < 40; ++day) {
        // Both rules run each day, because hunger acts through recovery as well as through
        // starvation, and he has to survive the two together.
        game.RestoreWoundedUnits();
        game.HungerUnits();
        ASSERT_FALSE(army().unit.empty());
        ASSERT_EQ(army().unit[0].type, me) << "day " << day;
        EXPECT_EQ(army().unit[0].count, 1);
        EXPECT_EQ(army().unit[0].count_alive, 1) << "he still leads his army into battle";
    }
    // He must have lost some health, yet it does not sink below 10 of his 100.
    EXPECT_LT(info.clan[0].units[me].health, 100);
    EXPECT_GE(info.clan[0].units[me].health, 10);
    // The common group may have died out and left the list, so a missing group counts as zero fit
    // men.
    EXPECT_LT(army().unit.size() < 2 ? 0 : army().unit[1].count_alive, 10) << "the common soldiers do starve";
}

TEST_F(Upkeep, DeadHorsesAreTakenAwayAndCostFiveSpiritEach) {
    bag(5) = {Item(kHorse, 100, 0), Item(kHorse, 100, 50)};
    info.difficulties.resize(5, info.difficulties[0]);
    info.difficulty = 4;
    info.global_unit_info.hunger_animal = true;
    // A check removes the dead horse only by chance, so it is repeated up to 30 times and stops as
    // soon as the horse is gone.
    for (int check = 0; check < 30 && bag(5).size() == 2; ++check) {
        game.HungerHorses();
    }
    ASSERT_EQ(bag(5).size(), 1u);
    // The horse that is left must be the living one, unharmed by the check.
    EXPECT_NEAR(bag(5)[0].health, 50, 0.01f);
    // One dead horse takes 5 from the starting 500.
    EXPECT_EQ(info.spirit, 495);
}

// A round that finds dead animals starts a new list: a list of an earlier round never
// stands for one in which no animal was taken away.
TEST_F(Upkeep, ARoundWithCandidatesStartsANewDeadHorseList) {
    // The controller writes the dead horses into this window object, so it has to be bound before
    // the first round.
    auto& windows = world->create_object("Windows").add_component<global_windows>();
    game.script_windows = engine::handle_of(&windows);
    info.global_unit_info.hunger_animal = true;
    info.difficulty = 0;  // a pass runs with chance one half
    // Set by the first round in which the chance fails and the horse stays in the bag. The test
    // needs one such round to see the list emptied without a new entry.
    bool quiet_round = false;
    for (int round = 0; round < 64 && !quiet_round; ++round) {
        bag(5) = {Item(kHorse, 100, 0)};
        // Two old entries, so that neither expected size, 0 or 1, can be a leftover of the earlier
        // list.
        windows.death_horses = {Item(kHorse, 100, 0), Item(kHorse, 100, 0)};  // an old round's
        game.HungerHorses();
        quiet_round = bag(5).size() == 1;
        EXPECT_EQ(windows.death_horses.size(), quiet_round ? 0u : 1u);
    }
    EXPECT_TRUE(quiet_round);
}

// Wear depends on the bag, the kind of object and the army's care skills. A horse in bag 0 loses 1
// / 2 + 0.1 = 0.6, a sword in bag 3 loses 0.35 + 0.3 = 0.65, and condition stops at zero.
TEST_F(Upkeep, ItemsWearByKindAndSkill) {
    army().weaponcare = 50;
    army().animalcare = 20;
    bag(0) = {Item(kSword, 100, 100), Item(kHorse, 100, 100), Item(kCart, 1, 100)};
    bag(3) = {Item(kSword, 100, 100), Item(kSword, 0, 100)};
    game.ObjectsCondition();
    EXPECT_FLOAT_EQ(bag(0)[0].condition, 100);       // armour among the things does not wear
    EXPECT_NEAR(bag(0)[1].condition, 99.4f, 1e-4);   // 1 / clamp(2) + 0.1
    EXPECT_FLOAT_EQ(bag(0)[2].condition, 0);         // factor 2.5, clamped
    EXPECT_NEAR(bag(3)[0].condition, 99.35f, 1e-4);  // 50 × 0.007 + 0.3
    EXPECT_FLOAT_EQ(bag(3)[1].condition, 0);
}

TEST_F(Upkeep, DesertersLeaveOnlyFromGroupsAfterTheCharacters) {
    const int t = AddType(1, 1);
    info.spirit = 0;
    info.player_unit().skills.skill[23].score = 0;
    // Protects the first group: groups before this count are characters and do not desert.
    army().character_counts = 1;
    army().unit = {Group(0, 1), Group(t, 50)};
    for (int check = 0; check < 40; ++check) {
        game.Deserters();
    }
    EXPECT_EQ(army().unit[0].count, 1);
    EXPECT_LT(army().unit[1].count, 50);
    // A man leaves when the draw is above the spirit. At 0 nearly any draw is enough, at 1000 none
    // is, so the count must stand still from here on.
    info.spirit = 1000;  // a draw below 700 is never above it
    const int left = army().unit[1].count;
    for (int check = 0; check < 40; ++check) {
        game.Deserters();
    }
    EXPECT_EQ(army().unit[1].count, left);
}

// Both values are held within 0 to 1000 at the end tested, a change of zero leaves no message, and
// a switched-off rule ignores the change.
TEST_F(Upkeep, SpiritAndStaminaStayInRangeAndSkipZero) {
    struct Case {
        int start, change, spirit, count;
    };
    // 990 + 50 is cut to 1000 and 5 - 20 is raised to 0. The gain of 50 also adds 10 to
    // spirit_count, while the gain of 10 and the loss leave it at 30.
    const Case cases[] = {{500, 0, 500, 30}, {990, 50, 1000, 40}, {5, -20, 0, 30}, {500, 10, 510, 30}};
    for (const Case& c : cases) {
        info.spirit = c.start;
        info.spirit_count = 30;
        // Emptied for each case, so the size counts the messages of this one call.
        game.list_info.clear();
        game.AddSpirit(c.change);
        EXPECT_EQ(info.spirit, c.spirit);
        EXPECT_EQ(info.spirit_count, c.count);
        EXPECT_EQ(game.list_info.size(), c.change == 0 ? 0u : 1u);
    }
    info.difficulties[0].squad_stamina = false;
    game.AddSquadStamina(100);
    EXPECT_EQ(info.squad_stamina, 500);
    info.difficulties[0].squad_stamina = true;
    game.AddSquadStamina(-900);
    EXPECT_EQ(info.squad_stamina, 0);
}

// A battle leaves its changes in the fight info. The daily checks apply them and set them back to
// zero, so that the next check does not apply them again.
TEST_F(Upkeep, BattleChangesAreAppliedOnceAndSpiritDecays) {
    // The fight object does not exist before this step, so script_fight may only be used after it.
    world.step();                         // makes "FightInfo"
    game.script_fight->info.stamina = 1;  // a loss drawn from 0 to 0
    game.CheckSquadStamina();
    EXPECT_EQ(info.squad_stamina, 500);
    EXPECT_EQ(game.script_fight->info.stamina, 0);
    game.script_fight->info.spirit = 30;
    info.spirit_count = 5;
    game.CheckSpirit();
    EXPECT_EQ(info.spirit, 530);
    EXPECT_EQ(info.spirit_count, 5 + 10 + 6);
    EXPECT_EQ(game.script_fight->info.spirit, 0);
    // The battle's change is already used up, so the fall seen below comes from the countdown
    // alone, which then starts again at 10.
    info.spirit_count = 1;
    game.CheckSpirit();  // countdown reaches 0: spirit falls by 7..14 at difficulty 0
    EXPECT_GE(info.spirit, 530 - 14);
    EXPECT_LE(info.spirit, 530 - 7);
    EXPECT_EQ(info.spirit_count, 10);
}

// A camp turns into stamina first. With stamina already full, the same call takes 5 to 10 spirit
// instead.
TEST_F(Upkeep, CampingRestsAndFullRestCostsSpirit) {
    auto& move = world->create_object("Move").add_component<sc_global_move>();
    move.camp = true;
    game.script_unit_move = engine::handle_of(&move);
    info.squad_stamina_temp = 40;
    game.SquadStaminaCamp();
    // The gain is random, so the test checks its range: 500 + 50 to 500 + 99.
    EXPECT_GE(info.squad_stamina, 550);  // a = 100: gain 50..99
    EXPECT_LT(info.squad_stamina, 600);
    EXPECT_EQ(info.squad_stamina_temp, 0);
    info.squad_stamina = 1000;
    info.spirit = 500;
    game.SquadStaminaCamp();
    EXPECT_GE(info.spirit, 490);
    EXPECT_LE(info.spirit, 495);
}

TEST_F(Upkeep, WoundedRecoverOrWorsenWithHunger) {
    const int t = AddType(1, 1);
    ClassGlobalTypeUnit g = Group(t, 10);
    // count is the whole group and count_alive its fit men, so 8 of these 10 are wounded.
    g.count_alive = 2;
    army().unit = {g};
    army().bandaging = 25;  // three passes
    game.RestoreWoundedUnits();
    // Each of the three passes heals one man: 2 + 3 = 5. The army's own total of fit men must be
    // brought up to date as well.
    EXPECT_EQ(army().unit[0].count_alive, 5);
    EXPECT_EQ(army().unit_alive_count, 5);
    info.global_unit_info.hunger = true;
    info.difficulties.resize(5, info.difficulties[0]);
    info.difficulty = 4;
    for (int check = 0; check < 10; ++check) {
        game.RestoreWoundedUnits();
    }
    EXPECT_LT(army().unit[0].count_alive, 5);
    // Hunger in this rule only turns fit men into wounded ones; the size of the group does not
    // change.
    EXPECT_EQ(army().unit[0].count, 10);
}

TEST_F(Upkeep, HorsesHealByVeterinaryAndSufferFromHunger) {
    bag(5) = {Item(kHorse, 100, 50)};
    army().veterinary = 10;  // h = 13, two passes on the one horse
    game.RestoreWoundedHorses();
    // Both passes land on the only horse: 50 + 2 x 13 = 76.
    EXPECT_NEAR(bag(5)[0].health, 76, 0.01f);
    info.global_unit_info.hunger_animal = true;
    info.difficulties.resize(5, info.difficulties[0]);
    info.difficulty = 4;
    for (int check = 0; check < 10; ++check) {
        game.RestoreWoundedHorses();
    }
    EXPECT_LT(bag(5)[0].health, 76);
    // Hunger lowers the health but must not take it below zero.
    EXPECT_GE(bag(5)[0].health, 0);
}

TEST_F(Upkeep, TrainingRaisesWeakerGroupsAndChecksAStaleTrainer) {
    const int recruit = AddType(1, 1), veteran = AddType(5, 1), dead_end = AddType(1, 1);
    // Only the recruit gets a promotion target, which is what separates the two otherwise equal
    // groups below.
    info.clan[0].units[recruit].next_solder = {veteran};
    army().unit = {Group(veteran, 1), Group(recruit, 5), Group(dead_end, 5)};
    // An index into army().unit, here the veteran's group. It can point past the end once groups
    // have left, as the second half of the test checks.
    army().trainer = 0;
    army().training = 10;  // budget 20..39
    game.TrainingSquad();
    EXPECT_GT(army().unit[1].experience, 0);
    // The budget is at most 39, and the bound leaves a margin of 10 above it.
    EXPECT_LT(army().unit[1].experience, 40 + 10);
    EXPECT_EQ(army().unit[2].experience, 0);  // no promotion target: budget spent, nothing given
    army().trainer = 7;                       // the trainer's group has gone
    // Emptied first, so the message found below must come from the next call.
    engine::clear_log();
    game.TrainingSquad();
    EXPECT_TRUE(engine::log_contains("no trainer group 7"));
}

// Experience past the limit raises the score by one and starts again from zero. At 100 the skill
// is closed: more experience is not kept, and 98 + 5 stops at 100.
TEST_F(Upkeep, SkillExperienceLevelsUpToOneHundred) {
    ClassSkill& s = info.player_unit().skills.skill[5];
    s.score = 99;
    s.experience = 1000;
    game.AddSkillExperience(static_cast<EnumSkill>(5), 100, true);  // 1100 > 1090
    EXPECT_EQ(s.score, 100);
    EXPECT_EQ(s.experience, 0);
    game.AddSkillExperience(static_cast<EnumSkill>(5), 100, false);
    EXPECT_EQ(s.experience, 0);
    s.score = 98;
    game.AddSkillScore(static_cast<EnumSkill>(5), 5);
    EXPECT_EQ(s.score, 100);
}

// ---- tasks, advisor and heroes: clans 0 (player), 1, 2, 3 on a map of buildings ----

class Politics : public Upkeep {
protected:
    // Four clans at peace, except 1 and 3. Relations are stored on both sides, so a test that
    // changes one has to set both entries.
    Politics() {
        info.clan.resize(4);
        for (int c = 0; c < 4; ++c) {
            info.clan[c].index = c;
            info.clan[c].respect_clan.assign(4, 0);
        }
        // relation records: 0 peace, 1 war
        info.current_mod.clan_respect.resize(2);
        info.current_mod.clan_respect[1].state = EnumClanRespectType::War;
        // The clans in play. The advisor queries look only at this list, so a clan left out of it
        // is neither friend nor enemy.
        info.current_mod.clans = {0, 1, 2, 3};
        info.clan[1].respect_clan[3] = info.clan[3].respect_clan[1] = 1;
    }
    // Adds a building and enters it in each place the rules look it up: the record, the map
    // object, the two controller lists and the owner's list, all by one index. The army holds
    // index 0, so the first building is 1 and is named B1.
    sc_global_unit& Building(int clan, int kind, engine::Vec3 pos) {
        ClassGlobalMapUnit r;
        r.index = static_cast<int>(info.global_unit.size());
        r.clan = clan;
        r.type = kind;
        r.name_text = "B" + std::to_string(r.index);
        info.global_unit.push_back(r);
        engine::GameObject& o = world->create_object(r.name_text);
        o.transform().set_position(pos);
        auto& u = o.add_component<sc_global_unit>();
        u.index = r.index;
        // Indexes count the army too, so the list must be as long as the records before the handle
        // is stored.
        game.unit.resize(info.global_unit.size());
        game.unit[r.index] = engine::handle_of(&u);
        game.buildings.push_back(engine::handle_of(&u));
        info.clan[clan].building.push_back(r.index);
        return u;
    }
};

// Seen from clan 1, clans 0 and 2 are friends and 3 is the enemy. Clan 0 counts as a friend but is
// passed over when a clan with buildings is wanted.
TEST_F(Politics, AdvisorQueriesCountAndPickClans) {
    Building(1, 1, {0, 0, 0});
    Building(2, 1, {100, 0, 0});
    Building(2, 1, {110, 0, 0});
    Building(3, 1, {50, 0, 0});
    Building(3, 1, {60, 0, 0});
    EXPECT_EQ(game.ClanFriendCount(info.clan[1]), 2);  // 0 and 2
    EXPECT_EQ(game.ClanEnemyCount(info.clan[1]), 1);
    EXPECT_EQ(game.LowClanFriend(info.clan[1]), &info.clan[2]);  // clan 0 owns nothing
    EXPECT_EQ(game.HighClanEnemy(info.clan[1]), &info.clan[3]);
    // Clan 3 stands nearer, at 50 against 100, but is at war with clan 1. Asking for kind 2 finds
    // nothing, as all buildings here are of kind 1.
    EXPECT_EQ(game.NearClanFriend(info.clan[1], 1), &info.clan[2]);
    EXPECT_EQ(game.NearClanFriend(info.clan[1], 2), nullptr);
    info.current_mod.clans = {1};
    EXPECT_EQ(game.ClanFriendCount(info.clan[1]), 0);
    EXPECT_EQ(game.LowClanFriend(info.clan[1]), nullptr);
}

// Follows one task from its creation to its reward: the draw, the time limit from the distance,
// the countdown by 5 a check, and success when the garrison reaches the wanted number.
TEST_F(Politics, GarrisonTaskSucceedsWhenTheBuildingIsFull) {
    BindArmy(0);
    army().clan = 1;
    sc_global_unit& king = Building(1, 0, {0, 0, 0});
    info.clan[1].king = king.index;
    // Takes the king's seat out of the clan's list, so the town is the only building left to
    // choose.
    info.clan[1].building.clear();
    sc_global_unit& town = Building(1, 1, {150, 0, 0});
    // A call may give no task, so it is repeated until one appears or 200 tries are used.
    for (int i = 0; i < 200 && info.save_info.task_type == 0; ++i) {
        game.AddTask();
    }
    ASSERT_EQ(info.save_info.task_type, 2);
    EXPECT_EQ(info.save_info.task_castle, town.index);
    EXPECT_EQ(info.save_info.task_num, 20);
    EXPECT_EQ(info.save_info.task_time, 160);  // 150 + 150 / 15
    EXPECT_TRUE(town.player_controll);
    game.CheckTask();
    EXPECT_EQ(info.save_info.task_time, 155);
    // Exactly the number the task asks for, so reaching it is enough.
    info.global_unit[town.index].unit_count = 20;
    const int respect = info.respect, throne = info.throne;
    game.CheckTask();
    EXPECT_EQ(info.save_info.task_type, 0);
    EXPECT_EQ(info.respect, respect + 10);
    EXPECT_EQ(info.throne, throne + 20);
    EXPECT_FALSE(town.player_controll);
}

// Starts from saved task fields instead of a draw, so LoadTask must run before the first check to
// restore the task from them.
TEST_F(Politics, DefenceFailsAtOnceWhenTheCastleChangesHands) {
    BindArmy(0);
    army().clan = 1;
    sc_global_unit& castle = Building(1, 1, {5, 0, 0});
    info.save_info.task_type = 4;
    info.save_info.task_castle = castle.index;
    info.save_info.task_time = 100;
    game.LoadTask();
    game.CheckTask();
    EXPECT_EQ(game.task_timer, 1);
    // Most of the time limit is still left, so the failure comes from the change of owner and not
    // from the clock.
    info.global_unit[castle.index].clan = 3;
    // High enough that the full penalty of 20 can be taken without reaching zero.
    info.respect = 100;
    const int respect = info.respect;
    game.CheckTask();
    EXPECT_EQ(info.save_info.task_type, 0);
    EXPECT_EQ(info.respect, respect - 20);
}

TEST_F(Politics, HeroesChangeTavernButNotWhileInTheSquad) {
    info.unit_info.resize(4);
    // A single tavern to choose from, so the random choice can only give 7.
    info.clan[2].native_unit[1].value = {7};
    for (int i = 1; i < 4; ++i) {
        info.unit_info[i].building_clan = 2;
        info.unit_info[i].building = 1;
    }
    // Travels with the squad, so his tavern must stay as it is.
    info.unit_info[2].status = EnumUnitStatus::Отряд;
    info.unit_info[3].building_clan = 3;  // home clan without towns
    game.HeroRandomTavern();
    EXPECT_EQ(info.unit_info[0].building, 0);
    EXPECT_EQ(info.unit_info[1].building, 7);
    EXPECT_EQ(info.unit_info[2].building, 1);
    EXPECT_EQ(info.unit_info[3].building, 1);
}

// The wait runs only for a hero who has left with a timer set: 3 becomes 0 on the third update,
// and he is back in a tavern. The one without a timer stays away, and a timer on a hero who has
// not left does not run.
TEST_F(Politics, AHeroWhoLeftComesBackAfterItsWait) {
    info.unit_info.resize(3);
    info.unit_info[1].status = EnumUnitStatus::Ушел;
    info.unit_info[1].timer = 3;
    info.unit_info[2].status = EnumUnitStatus::Ушел;
    info.unit_info[0].timer = 2;
    for (int check = 0; check < 3; ++check) {
        EXPECT_EQ(info.unit_info[1].status, EnumUnitStatus::Ушел);
        game.UpdateHeroesInfo();
    }
    EXPECT_EQ(info.unit_info[1].status, EnumUnitStatus::Таверна);
    EXPECT_EQ(info.unit_info[2].status, EnumUnitStatus::Ушел);
    EXPECT_EQ(info.unit_info[0].timer, 2);
}

}  // namespace

namespace {

// Adds one kind of business to the clans and buildings above, with costs and yields small enough
// to check by hand.
class Business : public Politics {
protected:
    Business() {
        ClassBuisneseCreate k;
        k.name_index = 0;
        k.profit_index = 30;
        k.build_price = 200;
        k.one_worker_animals = 3;
        k.animal_productivity = 2;
        k.product_procent = 99;  // every tended roll produces
        k.food = {kCart};        // price 50
        k.products = {kSword};   // price 50: value 10 each
        // The kind sits at index 1 behind a blank record, matching the type that Slot gives.
        info.buisnese_create = {ClassBuisneseCreate{}, k};
    }
    // Opens a business in a building's slot. The build component is added only on the first call
    // for that building, so references to its earlier slots stay valid.
    ClassBuildBuisnes& Slot(sc_global_unit& b, int slot) {
        sc_global_build* build = b.get_component<sc_global_build>();
        if (!build) {
            build = &b.object().add_component<sc_global_build>();
        }
        ClassBuildBuisnes& s = build->create_buisness[slot];
        s.type = 1;
        return s;
    }
};

// Ten animals at 2 each make 20 rolls. Two workers tend 3 animals each, so 6 x 2 = 12 rolls are
// tended and give a product.
TEST_F(Business, ProductionBuysFoodMakesTendedRollsAndEats) {
    SetMoney(120);
    sc_global_unit& town = Building(0, 1, {0, 0, 0});
    ClassBuildBuisnes& b = Slot(town, 0);
    b.start = b.provider = true;
    b.animals_count = 10;
    b.workers_count = 2;  // 12 of 20 rolls tended
    game.AddProductBuisness();
    EXPECT_EQ(b.product.size(), 12u);
    EXPECT_EQ(info.money, 20);    // two purchases of 50, the other eight fail
    EXPECT_TRUE(b.food.empty());  // value 120: both items eaten (120 - 50 - 50 > 0)
    // 100 products fill the warehouse, which stops both production and feeding.
    b.product.assign(100, kSword);
    b.food = {kCart};
    game.AddProductBuisness();  // full warehouses: nothing produced or eaten
    EXPECT_EQ(b.product.size(), 100u);
    EXPECT_EQ(b.food.size(), 1u);
}

// The week's list holds the costs first, then one line for each slot that sells, then the total:
// -600 - 1350 - 200 + 50 + 50 = -2050, and 10000 becomes 7950.
TEST_F(Business, WeekBooksCostsThenSalesBySlotAndSkipsWarTowns) {
    SetMoney(10000);
    sc_global_unit& a = Building(0, 1, {0, 0, 0});
    sc_global_unit& b = Building(0, 1, {10, 0, 0});
    sc_global_unit& enemy = Building(3, 1, {20, 0, 0});
    info.clan[0].respect_clan[3] = info.clan[3].respect_clan[0] = 1;  // at war
    ClassBuildBuisnes& a0 = Slot(a, 0);
    ClassBuildBuisnes& b0 = Slot(b, 0);
    ClassBuildBuisnes& a1 = Slot(a, 1);
    ClassBuildBuisnes& e0 = Slot(enemy, 0);
    // The enemy town gets the same setup as the others, so only the war can keep its goods from
    // being sold.
    for (ClassBuildBuisnes* s : {&a0, &b0, &a1, &e0}) {
        s->start = s->trader = true;
        s->product = {kSword};
    }
    // Shows that costs and sales have separate conditions: this slot keeps its product and adds no
    // sales line.
    a1.start = false;  // pays, sells nothing
    a0.workers_count = 2;
    game.ProfitBuisness();
    ASSERT_EQ(game.profit.size(), 6u);
    EXPECT_EQ(game.profit[0].type, 21);
    EXPECT_EQ(game.profit[0].money, -600);
    EXPECT_EQ(game.profit[1].money, -1350);
    EXPECT_EQ(game.profit[2].money, -200);
    EXPECT_EQ(game.profit[3].text, "B1");
    EXPECT_EQ(game.profit[3].money, 50);
    EXPECT_EQ(game.profit[4].text, "B2");
    EXPECT_EQ(game.profit[5].type, 13);
    EXPECT_EQ(game.profit[5].money, -2050);
    EXPECT_EQ(info.money, 7950);
    EXPECT_EQ(e0.product.size(), 1u);
    EXPECT_EQ(a1.product.size(), 1u);
}

}  // namespace
