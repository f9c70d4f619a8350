// Campaign rules: experience and levels, item requirements, army size limits,
// squad skills and the casualty rolls of an automatic fight.
#include <gtest/gtest.h>

#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "info_world.h"

namespace {

class Skills : public InfoWorld {
protected:
    Skills() {
        info.skill_info.max_level = 4;
        info.skill_info.experience_max = {100, 150, 200, 250};
        info.player_unit().skills.skill.resize(30);
        info.clan[0].units.resize(5);  // sized once: tests hold references to unit types
    }

    /// A unit type of clan 0 at `type`; characters lend their skills to armies.
    ClassGlobalUnit& Unit(int type, bool character, std::vector<std::pair<int, int>> scores = {}) {
        ClassGlobalUnit& u = info.clan[0].units.at(static_cast<std::size_t>(type));
        u.character = character;
        u.skills.skill.resize(30);
        for (auto [skill, score] : scores) {
            u.skills.skill[static_cast<std::size_t>(skill)].score = score;
        }
        return u;
    }

    static ClassGlobalTypeUnit Entry(int type, int count = 1) {
        ClassGlobalTypeUnit e;
        e.type = type;
        e.SetCount(count);
        return e;
    }
};

TEST_F(Skills, AddExperienceRaisesAtMostOneLevelPerCall) {
    ClassGlobalUnit& u = Unit(1, true);
    u.level = 1;
    info.AddExperience(u, 300);
    EXPECT_EQ(u.level, 2);
    EXPECT_EQ(u.skills.experience, 200);  // beyond the second threshold it waits
    EXPECT_EQ(u.skills.score, 3);
    EXPECT_FALSE(info.add_level);  // not the player's character
    info.AddExperience(u, 0);
    EXPECT_EQ(u.level, 3);
    EXPECT_EQ(u.skills.experience, 50);

    // Reaching the top level fills the bar; from then on nothing is added.
    info.AddExperience(u, 200);
    EXPECT_EQ(u.level, 4);
    EXPECT_EQ(u.skills.experience, 250);
    info.AddExperience(u, 500);
    EXPECT_EQ(u.skills.experience, 250);
    EXPECT_EQ(u.skills.score, 9);

    // A catalogue unit at level 0 fills the first bar like level 1.
    ClassGlobalUnit& fresh = Unit(2, false);
    fresh.level = 0;
    info.AddExperience(fresh, 120);
    EXPECT_EQ(fresh.level, 1);
    EXPECT_EQ(fresh.skills.experience, 20);

    info.player_unit().level = 1;
    info.AddExperience(100);
    EXPECT_EQ(info.player_unit().level, 2);
    EXPECT_TRUE(info.add_level);
}

TEST_F(Skills, ItemRequirementsAndArmyLimits) {
    lang.base_skills.language = {ClassString{{"Strength", "Agility"}}};
    Object(10, 5, {20, 0, 0, 12.7f});  // a bow needing 12.7 agility
    Object(11, 6, {0, 0, 0, 30});      // a horse needing riding 30
    Object(12, 5, {20});               // no requirement
    info.difficulties.resize(2);
    info.difficulties[1].item_permission = true;
    info.difficulty = 1;
    ClassGlobalUnit& u = Unit(1, true, {{6, 29}});
    u.skills.base_skill[1].score = 12;

    EXPECT_TRUE(info.CheckSkillPermissionSimple(u, 10));  // 12.7 truncates to 12
    ClassReturnSkillPermission bow = info.CheckSkillPermission(u, 10);
    EXPECT_TRUE(bow.permission);
    EXPECT_EQ(bow.text, "Required Agility - 12.7");
    ClassReturnSkillPermission horse = info.CheckSkillPermission(u, 11);
    EXPECT_FALSE(horse.permission);
    EXPECT_EQ(horse.text, "Required Horse riding - 30");
    EXPECT_EQ(horse.color.r, 1);
    ClassReturnSkillPermission free = info.CheckSkillPermission(u, 12);
    EXPECT_TRUE(free.permission);
    EXPECT_TRUE(free.text.empty());
    EXPECT_EQ(free.color.g, 1);
    info.difficulty = 0;  // requirements off
    EXPECT_TRUE(info.CheckSkillPermissionSimple(u, 11));
    EXPECT_EQ(info.CheckSkillPermission(u, 11).color.a, 0);

    struct Case {
        int leadership, discipline, soldiers;
        int lead, factor, prisoners;
    };
    const Case cases[] = {
        {15, 0, 45, 23, 10, 4}, {10, 25, 45, 10, 7, 6}, {0, 80, 45, 0, 2, 22}, {3, 200, 5, 1, 2, 2}};
    for (const auto& c : cases) {
        info.player_unit().skills.skill[18].score = c.leadership;
        info.player_unit().skills.skill[23].score = c.discipline;
        info.player_global_unit().unit_count = c.soldiers;
        EXPECT_EQ(info.GetLidership(), c.lead) << c.leadership;
        EXPECT_EQ(info.GetPrisonerFactor(), c.factor) << c.discipline;
        EXPECT_EQ(info.GetPrisonersCount(), c.prisoners) << c.discipline;
    }
}

TEST_F(Skills, SquadSkillsComeFromTheBestCharacter) {
    auto& rules = info.skill_info;
    rules.skill[13].type_man = 4;       // tactics gives the tactician's role
    rules.skill[15].second_skill = 16;  // surgery is judged with wound dressing
    rules.skill[20].type = 3;           // trading adds up over every character
    rules.skill_man_type.resize(5);
    rules.skill_man_type[4].skill = 13;
    Unit(1, true, {{13, 40}, {15, 10}, {16, 30}, {20, 5}});
    Unit(2, true, {{13, 40}, {15, 20}, {20, 7}});
    Unit(3, false, {{13, 90}, {15, 90}, {20, 90}});  // soldiers lend nothing
    Unit(4, true, {});
    ClassGlobalMapUnit army;
    army.unit = {Entry(3, 20), Entry(4), Entry(1), Entry(2)};
    army.unit[2].skill_type = 9;  // an old role is cleared first

    info.SetSquadSkills(army);
    EXPECT_EQ(army.tactics, 40);  // a tie keeps the earlier character
    EXPECT_EQ(army.tactic, 2);
    EXPECT_EQ(army.unit[2].skill_type, 4);
    EXPECT_EQ(army.unit[3].skill_type, 0);
    EXPECT_EQ(army.surgery, 10);  // his total 40 wins, his own score is the value
    EXPECT_EQ(army.surgeon, 2);
    EXPECT_EQ(army.trading, 12);
    EXPECT_EQ(army.scouting, 0);  // nobody has it
    ClassReturnSquadSkill none = info.SetSquadSkill(army, 14);
    EXPECT_FALSE(none.has);

    ClassGlobalMapUnit town;
    town.type = 1;
    town.tactics = 7;
    info.SetSquadSkills(town);
    EXPECT_EQ(town.surgery, 50);
    EXPECT_EQ(town.bandaging, 50);
    EXPECT_EQ(town.tactics, 7);
}

TEST_F(Skills, CasualtyRollsFollowTheSeededThresholds) {
    Unit(1, false);
    ClassGlobalUnit& hero = Unit(2, true);
    hero.hero = true;
    hero.health_restore = 80;
    struct Case {
        int surgery;
        int threshold;
    };
    const Case cases[] = {{0, 30}, {45, 52}, {100, 80}};
    for (const auto& c : cases) {
        world->random().seed(11);
        engine::Random twin(11);
        ClassGlobalMapUnit army;
        army.surgery = c.surgery;
        ClassGlobalTypeUnit soldiers = Entry(1, 200);
        ClassAutoFightUnit loss;
        int dead = 0;
        for (int i = 0; i < 100; ++i) {
            bool dies = twin.range(0, 100) > c.threshold;
            EXPECT_EQ(info.KillTypeUnit(army, soldiers, loss, 1), dies) << c.surgery;
            dead += dies ? 1 : 0;
        }
        EXPECT_EQ(soldiers.count, 200 - dead);
        EXPECT_EQ(soldiers.count_alive, 100);
        EXPECT_EQ(loss.unit_1.size(), static_cast<std::size_t>(dead));
        EXPECT_EQ(loss.wounded_unit_1.size(), static_cast<std::size_t>(100 - dead));
        EXPECT_TRUE(loss.unit_0.empty());
    }

    // A character is never killed; a hero heals by the army's surgery. Wounds
    // beyond the last fit man leave the entry at 0 fit.
    ClassGlobalMapUnit army;
    army.surgery = 50;
    ClassGlobalTypeUnit entry = Entry(2);
    ClassAutoFightUnit loss;
    EXPECT_FALSE(info.KillTypeUnit(army, entry, loss, 0));
    EXPECT_EQ(hero.health, 40);  // (50 x 0.006 + 0.2) x 80
    EXPECT_EQ(hero.health_restore, 40);
    EXPECT_FALSE(info.KillTypeUnit(army, entry, loss, 0));
    EXPECT_EQ(entry.count, 1);
    EXPECT_EQ(entry.count_alive, 0);
    EXPECT_EQ(loss.wounded_unit_0.size(), 2u);

    // A horse dies above veterinary / 2 + 30; otherwise it is left at health 10.
    ClassGlobalUnit& rider = Unit(3, true);
    rider.SetItem(Item(40), 6);
    army.veterinary = 100;
    world->random().seed(5);
    engine::Random twin(5);
    for (int i = 0; i < 20 && rider.GetItem(6).index != 0; ++i) {
        bool dies = twin.range(0, 100) > 80;
        EXPECT_EQ(info.KillHorse(rider, army), dies);
        if (!dies) {
            EXPECT_EQ(rider.GetItem(6).health, 10);
        }
    }
}

}  // namespace
