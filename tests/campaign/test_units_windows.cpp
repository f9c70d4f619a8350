// The army windows: recruiting and promotion (2), the armies met (4), the garrison
// exchange (11) and the prisoners (57), built in code over a headless map.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "campaign/sc_global_build.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_player.h"
#include "campaign/windows/gwn_army_lists.h"
#include "campaign/windows/gwn_units.h"
#include "engine/log.h"
#include "test_encounter_world.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"
#include "widgets/gui_units.h"
#include "widgets/gui_units_info.h"

namespace {

// Index of the leadership entry in a unit's skills.skill list.
constexpr int kLeadershipSkill = 18;

}  // namespace

// Common ground for the army windows: the manager is linked to the campaign data and texts, and
// the player leads an army under a known soldier limit with 1000 money. Tests change army lists
// directly, so they must call ColculateSolders when a stored soldier count matters.
class UnitsWindows : public EncounterWorld {
protected:
    sc_global_unit* me = nullptr;

    UnitsWindows() {
        windows.script_info = engine::handle_of(&info);
        windows.language = engine::handle_of(&lang);
        game.set_enabled(false);  // no periodic map rules under the windows
        PutTexts(lang.menu_button, {{2, "Back"}});
        PutTexts(lang.global_menu, {{2, "Squad"}});
        PutTexts(lang.gwn_other, {{1, "Recruit"}, {6, "Go"}, {11, "To give"}, {12, "Take"}, {38, "Captives"}, {39, "Release"}});
        PutTexts(lang.gwn_town, {{1, "Tavern"}, {14, "Volunteers"}});
        PutTexts(lang.window_level, {{0, "level"}, {2, "health"}, {3, "power"}, {4, "accuracy"}, {5, "defence"}});
        PutTexts(lang.other, {{4, "price"}, {7, "Sell"}});
        PutTexts(lang.unit_type, {{0, "Recruit"}, {1, "Soldier"}, {2, "Veteran"}});
        me = &AddPlayer();
        ClassGlobalUnit& hero = info.clan[0].units[0];
        hero.character = true;
        hero.level = 10;
        SetLeadership(10);  // ten soldiers
        SetMoney(1000);
    }

    // Sets the squad limit indirectly through the skill score: 10 gives 100 / 10 = 10 soldiers, 20
    // gives 40, and 1 gives 0.1, rounded up to 1.
    void SetLeadership(int score) {
        // leadership² / 10, rounded up
        info.player_unit().skills.skill[kLeadershipSkill].score = score;
    }
    ClassGlobalMapUnit& Mine() { return R(*me); }

    template <class T>
    T& MakeWindow(EnumGWN n, const char* name) {
        return TableWindow<T>(world, windows, n, name);
    }
    template <class W, class S>
    engine::Handle<W> Widget(S& script) {
        return ChildWidget<W>(world, script, "widget");
    }
    // Marks the button as pressed and runs one frame, in which the window reacts. Whatever a test
    // sets up must be in place before this call.
    void Press(const engine::Handle<gui_button2>& b) {
        b->down_pressed = true;
        world.step();
    }
    // Returns the count of the first matching group and does not add up several rows of the same
    // type. A result of 0 can mean an empty group or none at all.
    int Count(const std::vector<ClassGlobalTypeUnit>& groups, int clan, int type) {
        for (const ClassGlobalTypeUnit& g : groups) {
            if (g.clan == clan && g.type == type) {
                return g.count;
            }
        }
        return 0;
    }
};

// ---- window 2 -----------------------------------------------------------------------------

class RecruitWindow : public UnitsWindows {
protected:
    gwn_units& win = MakeWindow<gwn_units>(EnumGWN::units, "Units");
    // The panels are children of the window object, so they must be declared after win: members
    // are initialised in declaration order.
    engine::GameObject& recruit_panel = world->create_object("RecruitPanel", &win.object());
    engine::GameObject& upgrade_panel = world->create_object("UpgradePanel", &win.object());

    RecruitWindow() {
        win.recruit = recruit_panel.handle();
        win.upgrade_window = upgrade_panel.handle();
        for (auto* b : {&win.button_back, &win.button_recruit, &win.button_recruit_type, &win.button_recruit_all,
                        &win.button_upgrade, &win.button_upgrade_type_random, &win.button_upgrade_all_random,
                        &win.button_window_upgrade, &win.button_window_upgrade_all, &win.button_dialog}) {
            *b = Widget<gui_button2>(win);
        }
        win.list = Widget<gui_units>(win);
        win.list_upgrade = Widget<gui_list>(win);
        win.label_count = Widget<gui_label>(win);
        win.bar_squad = Widget<gui_bar>(win);
    }

    /// Opens window 2 on map unit `shown` as list kind `kind` at `price` a level.
    void Open(int shown, EnumGwnTypeUnits kind, int price) {
        // The window takes its list kind, map unit and price from the manager, so these are set
        // before it is activated. Index 0 is the player's own army.
        windows.type_units = kind;
        windows.global_unit = shown;
        windows.unit_price = price;
        windows.ActivateWindow(true, Gwn(EnumGWN::units), true);
        world.step();
    }
    /// A village holding volunteers of clan 1.
    sc_global_unit& Village(std::vector<ClassGlobalTypeUnit> groups) { return Add(1, 2, {40, 0, 0}, std::move(groups)); }
    /// A clan-0 type of `level` and price index 1 promoting to `next`.
    int Type(int level, std::vector<int> next = {}) {
        // Returns the index of the new type in clan 0. Types named in `next` must exist already,
        // because they are given by that index.
        const int t = AddType(level, 1);
        info.clan[0].units[static_cast<std::size_t>(t)].next_solder.list() = std::move(next);
        return t;
    }
    // Experience belongs to the group as a whole, not to a soldier: three soldiers with 250 and a
    // maximum of 100 hold two promotions.
    static ClassGlobalTypeUnit Own(int type, int count, int experience) {
        ClassGlobalTypeUnit g = G(0, type, count);
        g.experience = experience;
        return g;
    }
};

TEST_F(RecruitWindow, RecruitPriceFollowsTheListKindAndAddsAHundredthOfTheOwnTypesArmour) {
    // Makes ids 1 and 2 valid. Their prices add up to 2550, and a hundredth of that, cut to a
    // whole number, is the 25 expected below.
    info.objects.resize(4);
    info.objects[1].price = 2000;
    info.objects[2].price = 550;
    ClassGlobalUnit own;  // a type of the player's clan wearing objects 1 and 2
    own.level = 3;
    own.price_index = 2;
    own.item[0].index = 1;
    own.item[1].index = 2;
    ClassGlobalUnit foreign = own;
    foreign.clan = 2;
    // RecruitPrice is called directly in this test, but the window is opened first so that it has
    // been set up by the manager.
    Open(0, EnumGwnTypeUnits::squad, 5);
    struct Case {
        int unit_price;
        const ClassGlobalUnit* unit;
        int price;
    };
    // The base is level 3 × price index 2 = 6, multiplied by the list's price: 5 gives 30, 30
    // gives 180, 50 gives 300 and 120 gives 720. Only the own type pays the 25 for armour,
    // although the foreign one wears the same objects.
    const Case cases[] = {
        {gwn_units::kPriceSquad, &foreign, 30},       {gwn_units::kPricePrisoners, &foreign, 180},
        {gwn_units::kPriceTavern, &foreign, 300},     {120, &foreign, 720},  // a created type's price
        {gwn_units::kPriceSquad, &own, 30 + 25},      {gwn_units::kPriceTavern, &own, 300 + 25},
    };
    for (const Case& c : cases) {
        windows.unit_price = c.unit_price;
        EXPECT_EQ(win.RecruitPrice(*c.unit), c.price) << c.unit_price << (c.unit == &own ? " own" : " foreign");
    }
    foreign.level = 1 << 20;  // pinned, never wrapped into a payment to the player
    // Level times price index alone is 2 to the power of 40, far beyond a 32-bit int, so the
    // product must be limited before it is narrowed.
    foreign.price_index = 1 << 20;
    EXPECT_EQ(win.RecruitPrice(foreign), std::numeric_limits<int>::max());
}

TEST_F(RecruitWindow, TheLevelCapFollowsThePlayersLevelAndTheDifficulty) {
    struct Case {
        int difficulty, level;
        bool recruited;
    };
    // With a hero of level 10 the highest level accepted is 18 at difficulty 0 and 14 at
    // difficulty 2. Each pair of rows tests the last level allowed and the first one refused.
    const Case cases[] = {{0, 18, true}, {0, 19, false}, {2, 14, true}, {2, 15, false}};
    for (const Case& c : cases) {
        info.difficulty = c.difficulty;
        const int t = Type(c.level);
        sc_global_unit& village = Village({G(0, t, 1)});
        // A price of 1 a level keeps the cost at 19 at most, so money cannot be the reason for a
        // refusal.
        Open(village.index, EnumGwnTypeUnits::volunteers, 1);
        windows.help_simple_index = -1;
        EXPECT_EQ(win.Recruit(0), c.recruited) << c.difficulty << " " << c.level;
        // Index 6 is the text for a level that is too high; -1 means that no refusal was shown.
        EXPECT_EQ(windows.help_simple_index, c.recruited ? -1 : 6);
        // Cuts the army back to the hero, so that recruits of earlier rows do not use up the squad
        // limit. The stored count must be worked out again after a direct change.
        Mine().unit = {G(0, 0, 1)};
        me->ColculateSolders();
    }
}

// The rows are paid from the bottom: 30 and then 100 leave 20, the second dear soldier is refused,
// and the loop still goes on to the cheap row, which takes exactly the last 20.
TEST_F(RecruitWindow, RecruitAllWorksBottomUpAndStopsCleanlyWhenTheMoneyRunsOut) {
    const int cheap = Type(1), dear = Type(10), middle = Type(3);
    sc_global_unit& village = Village({G(0, cheap, 2), G(0, dear, 2), G(0, middle, 1)});
    SetMoney(150);  // 30 for the middle one, 100 for one dear one, 2 × 10 for the cheap ones
    Open(village.index, EnumGwnTypeUnits::volunteers, 10);
    EXPECT_TRUE(recruit_panel.active_self()) << "volunteers can be recruited";
    Press(win.button_recruit_all);

    EXPECT_EQ(info.money, 0);
    EXPECT_EQ(windows.help_simple_index, 0) << "the last refusal's text stays shown";
    EXPECT_EQ(Count(Mine().unit, 0, middle), 1);
    EXPECT_EQ(Count(Mine().unit, 0, dear), 1);
    EXPECT_EQ(Count(Mine().unit, 0, cheap), 2) << "a cheaper row above a refused one still succeeds";
    ASSERT_EQ(R(village).unit.size(), 1u) << "emptied rows leave the list";
    EXPECT_EQ(R(village).unit[0].type, dear);
    // The hero, one middle, one dear and two cheap soldiers.
    EXPECT_EQ(Mine().unit_count, 5);
    EXPECT_EQ(win.label_count->text, "Volunteers (1)");

    SetMoney(1000);
    Press(win.button_recruit);
    // The one dear soldier left costs 100, which the new money covers, so this press empties the
    // list.
    EXPECT_TRUE(R(village).unit.empty());
    EXPECT_FALSE(recruit_panel.active_self()) << "an empty list hides the recruit panel";
}

TEST_F(RecruitWindow, ATownsTavernListIsRecruitedFromInPlace) {
    const int foot = Type(1);
    // Garrison, mercenaries and the player's own soldiers get different counts, 9, 2 and 4, so the
    // number in the label shows which list is open.
    sc_global_unit& town = Add(1, 1, {40, 0, 0}, {G(0, foot, 9)});  // the town's own garrison stays
    sc_global_build& build = *town.script_build;
    R(town).script_build = town.script_build;  // as the map links them
    build.mercenary.unit = {G(0, foot, 2)};
    build.my_soldiers.unit = {G(0, foot, 4)};
    // Names the pool for the next opening: 1 is the mercenaries and 2 the player's own soldiers.
    windows.global_unit_build_list = 1;
    Open(town.index, EnumGwnTypeUnits::tavern, 10);
    EXPECT_EQ(win.label_count->text, "Tavern (2)");
    ASSERT_TRUE(win.list->shown);
    // Comparing addresses shows that the list draws the pool itself and not a copy, so a hire is
    // visible without copying anything back.
    EXPECT_EQ(win.list->shown(), &build.mercenary) << "the list draws the pool, not the garrison";
    Press(win.button_recruit);
    EXPECT_EQ(Count(Mine().unit, 0, foot), 1);
    EXPECT_EQ(build.mercenary.unit[0].count, 1);
    EXPECT_EQ(R(town).unit[0].count, 9);
    EXPECT_EQ(info.money, 990);

    // The pool named is for that opening only; the player's own soldiers wait in another.
    windows.global_unit_build_list = 2;
    Open(town.index, EnumGwnTypeUnits::tavern, 10);
    EXPECT_EQ(win.label_count->text, "Tavern (4)");
    // The opening consumes the choice and resets it to -1. That is why the next opening, which
    // names no pool, falls back to the mercenaries.
    EXPECT_EQ(windows.global_unit_build_list, -1);
    Open(town.index, EnumGwnTypeUnits::tavern, 10);
    EXPECT_EQ(win.label_count->text, "Tavern (1)") << "the mercenaries again";
    // The same map unit opened as another army's squad shows its garrison of 9 and neither of the
    // pools.
    Open(town.index, EnumGwnTypeUnits::squad_other, 10);
    EXPECT_NE(win.label_count->text.find("(9)"), std::string::npos) << win.label_count->text;
}

TEST_F(RecruitWindow, AFullSquadRefusesBeforeTheLevelAndAGroupOfAMissingTypeIsSkipped) {
    const int foot = Type(1);
    ClassGlobalTypeUnit gone = G(0, 77, 3);  // a type the catalogue no longer has
    ClassGlobalTypeUnit negative = G(0, foot, -4);
    negative.experience = -50;
    // A maximum of 0 would put any experience at or above it, so the opening replaces it with 100.
    negative.experience_max = 0;
    sc_global_unit& village = Village({G(0, foot, 2), gone, negative});
    Open(village.index, EnumGwnTypeUnits::volunteers, 5);
    EXPECT_EQ(R(village).unit[2].count, 0) << "a negative count reads 0";
    EXPECT_EQ(R(village).unit[2].count_alive, 0);
    EXPECT_EQ(R(village).unit[2].experience, 0);
    EXPECT_EQ(R(village).unit[2].experience_max, 100) << "no free promotions";
    // Only lines written by the two presses below should count.
    engine::clear_log();
    Press(win.button_recruit_all);
    // Pressed again to show that the missing type is logged once and not at each attempt.
    Press(win.button_recruit_all);
    EXPECT_EQ(Count(Mine().unit, 0, foot), 2);
    EXPECT_EQ(Count(Mine().unit, 0, 77), 0);
    int lines = 0;
    for (const std::string& l : engine::log_lines()) {
        // The comparison yields a bool, which adds 1 for each line that matches.
        lines += l.find("has no unit type 77") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);

    SetLeadership(1);  // room for one soldier, and the army has three
    SetMoney(0);
    // Three refusals now apply together: no money, a full squad and a level above the cap. The
    // indices 0 and then 3 show the order, with the level asked after both.
    R(village).unit = {G(0, Type(30), 1)};
    Open(village.index, EnumGwnTypeUnits::volunteers, 5);
    Press(win.button_recruit);
    EXPECT_EQ(windows.help_simple_index, 0) << "money is asked first";
    SetMoney(1000);
    Press(win.button_recruit);
    EXPECT_EQ(windows.help_simple_index, 3);
}

// The same hero stands in two rows. The first hire costs 50 × level 4 × price index 2 = 400; the
// second finds the hero already in the army and must neither charge nor remove the row.
TEST_F(RecruitWindow, ATavernHeroJoinsOnceAndARefusedHireCostsNothing) {
    const int hero = AddType(4, 2, true);
    sc_global_unit& tavern = Village({G(0, hero, 1), G(0, hero, 1)});
    Open(tavern.index, EnumGwnTypeUnits::tavern, gwn_units::kPriceTavern);
    Press(win.button_recruit);
    EXPECT_EQ(info.money, 1000 - 4 * 2 * 50);
    EXPECT_EQ(Count(Mine().unit, 0, hero), 1);
    EXPECT_EQ(Mine().unit_count, 2);
    Press(win.button_recruit);  // the same hero twice
    EXPECT_EQ(info.money, 1000 - 400);
    EXPECT_EQ(Count(Mine().unit, 0, hero), 1);
    EXPECT_EQ(win.label_count->text, "Tavern (1)");
}

TEST_F(RecruitWindow, TheAuthoringButtonWritesTheCataloguesTypeOnlyWhileACatalogueIsHeld) {
    sc_info& catalogue = world->create_object("Catalogue").add_component<sc_info>();
    catalogue.set_enabled(false);  // a data holder only: it loads no slot
    catalogue.clan.resize(5);
    // The army below holds type 400 of clan 4, so both the catalogue and the running campaign need
    // 401 entries for that index to exist.
    catalogue.clan[4].units.resize(401);
    ClassClan authoring;  // the authoring clan of the running campaign
    authoring.index = 4;
    authoring.units.resize(401);
    authoring.global_unit.resize(1);
    authoring.respect_clan.assign(5, 0);
    info.clan.push_back(authoring);
    // Taken after the push_back above, which may move the clans and leave an older reference
    // dangling.
    ClassGlobalUnit& me_type = info.clan[0].units[0];
    me_type.armor[0].value = {12};
    me_type.body = {ClassInt{}};
    me_type.body[0].value = {3};
    win.button_set_unit = Widget<gui_button2>(win);
    sc_global_unit& army = Add(3, 0, {10, 0, 0}, {G(4, 400, 2)});
    Open(army.index, EnumGwnTypeUnits::squad_other, 5);
    // SET_script_info is not set yet, so this press must write nothing.
    Press(win.button_set_unit);
    EXPECT_TRUE(catalogue.clan[4].units[400].name.empty()) << "no catalogue held in play";

    windows.SET_script_info = engine::handle_of(&catalogue);
    Press(win.button_set_unit);
    const ClassGlobalUnit& written = catalogue.clan[4].units[400];
    // The entry is named after its index and the shown army, while the armour value 12 comes from
    // the player's own type.
    EXPECT_EQ(written.name, "400)" + R(army).name_text);
    EXPECT_EQ(written.armor[0].value, std::vector<int>{12});
    EXPECT_TRUE(engine::log_contains("SET UNIT GOOD!!!"));
}

// Adds a type that can be promoted to either of two others. The targets are created first because
// the type refers to them by index.
class Promotion : public RecruitWindow {
protected:
    int target = 0, other = 0, recruit_type = 0;

    Promotion() {
        target = Type(4);
        other = Type(6);
        recruit_type = Type(2, {target, other});
        // Differs from the targets' index of 1, so a charge based on the promoted soldier's own
        // price index would give another sum than Price().
        info.clan[0].units[static_cast<std::size_t>(recruit_type)].price_index = 3;
        SetMoney(10000);
    }
    // What one promotion to `type` costs: its level times the 5 the window is opened with, so 20
    // for target and 30 for other.
    int Price(int type) { return info.clan[0].units[static_cast<std::size_t>(type)].level * 5; }
};

TEST_F(Promotion, ExperienceEqualToTheMaximumEnablesNoButtonButTheAllLoopPromotesAtOrAbove) {
    // Row 1 has exactly one maximum and one soldier; row 2 two and a half maxima.
    Mine().unit = {G(0, 0, 1), Own(recruit_type, 1, 100), Own(recruit_type, 3, 250)};
    Open(0, EnumGwnTypeUnits::squad, 5);
    // The first argument is the row and the second the list, here row 1 of the army. The buttons
    // follow the selection on the next frame.
    windows.SelectList(1, 0);
    world.step();
    EXPECT_FALSE(win.button_upgrade->enabled()) << "equal is not enough for the button";
    EXPECT_TRUE(win.button_upgrade_all_random->enabled()) << "row 2 has more than a maximum";

    // Row 1 spends its 100 and disappears, so the next group slides to index 1 and must be looked
    // at there. It goes from 250 to 150 to 50, which promotes two and leaves one soldier.
    Press(win.button_upgrade_all_random);
    // Row 1 used up (the scan goes on at index 1, the former row 2), row 2 promoted twice.
    ASSERT_GE(Mine().unit.size(), 3u);
    EXPECT_EQ(Mine().unit[1].type, recruit_type);
    EXPECT_EQ(Mine().unit[1].count, 1);
    EXPECT_EQ(Mine().unit[1].experience, 50);
    // The target is picked at random, so only the sum of both counts is certain. The cost is
    // worked out below from the actual split.
    EXPECT_EQ(Count(Mine().unit, 0, target) + Count(Mine().unit, 0, other), 3);
    const int paid = 10000 - info.money;
    EXPECT_EQ(paid, Count(Mine().unit, 0, target) * Price(target) + Count(Mine().unit, 0, other) * Price(other));
    EXPECT_EQ(Mine().unit_count, 5);
    EXPECT_FALSE(win.button_upgrade_all_random->enabled()) << "nobody is left above a maximum";
}

TEST_F(Promotion, TheUpgradePanelPromotesToThePickedTypeAndTheFirstRowNever) {
    Mine().unit = {G(0, 0, 1), Own(recruit_type, 3, 320)};
    Open(0, EnumGwnTypeUnits::squad, 5);
    windows.SelectList(0, 0);
    world.step();
    EXPECT_FALSE(win.button_upgrade->enabled()) << "the player's own row";
    windows.SelectList(1, 0);
    world.step();
    ASSERT_TRUE(win.button_upgrade->enabled());
    // With two possible targets the button does not promote at once but opens the panel that lists
    // them.
    Press(win.button_upgrade);
    EXPECT_TRUE(upgrade_panel.active_self());
    EXPECT_EQ(win.list_upgrade->names.size(), 2u);
    // The same row number in list 1, which holds the promotion targets and keeps a selection of
    // its own.
    windows.SelectList(1, 1);  // the second target
    Press(win.button_window_upgrade_all);
    EXPECT_EQ(Count(Mine().unit, 0, other), 3) << "three maxima promote all three";
    EXPECT_EQ(Count(Mine().unit, 0, recruit_type), 0);
    EXPECT_EQ(10000 - info.money, 3 * Price(other));
    EXPECT_FALSE(upgrade_panel.active_self()) << "a used-up group closes the panel";

    // One short of the cheaper target, so the promotion fails whichever type is picked.
    SetMoney(Price(target) - 1);
    // Lands at index 2, behind the hero and the promoted group.
    Mine().unit.push_back(Own(recruit_type, 2, 500));
    windows.SelectList(2, 0);
    EXPECT_EQ(win.Upgrade(2, true), EnumReturnVoid::return_break);
    EXPECT_EQ(windows.help_simple_index, 0) << "No money.";
    EXPECT_EQ(Mine().unit[2].count, 2);
}

TEST_F(Promotion, AnotherArmysListShowsNoPromotionAndChangesNothing) {
    // This army belongs to the player's clan and its soldiers have ample experience, so the list
    // kind alone must prevent the promotion.
    sc_global_unit& stranger = Add(0, 0, {30, 0, 0}, {G(0, 0, 1), Own(recruit_type, 4, 900)});
    Open(stranger.index, EnumGwnTypeUnits::squad_other, 5);
    windows.SelectList(1, 0);
    world.step();
    EXPECT_FALSE(win.button_upgrade->enabled());
    EXPECT_FALSE(win.button_upgrade_type_random->enabled());
    EXPECT_FALSE(win.button_upgrade_all_random->enabled());
    EXPECT_FALSE(recruit_panel.active_self()) << "another army's soldiers are not for hire";
    // Called past the disabled buttons: the method has to refuse by itself as well.
    EXPECT_EQ(win.Upgrade(1, true), EnumReturnVoid::return_break);
    EXPECT_EQ(R(stranger).unit[1].count, 4);
    EXPECT_EQ(info.money, 10000);
}

TEST_F(Promotion, AHeroWithPointsOpensTheSkillsWindowAndSayOpensTheLordDialogueWithBack) {
    ClassGlobalUnit& hero = info.clan[0].units[0];
    hero.hero = true;
    // Unspent skill points enable the upgrade button for the first row, which stays disabled in
    // the panel test above.
    hero.skills.score = 2;
    Mine().unit = {G(0, 0, 1)};
    Open(0, EnumGwnTypeUnits::squad, 5);
    ASSERT_TRUE(win.button_upgrade->enabled()) << "the first row, for its unspent points";
    Press(win.button_upgrade);
    EXPECT_EQ(LastWindow(), Gwn(EnumGWN::menu_skills));
    EXPECT_EQ(windows.menu_skills_unit.type, 0);
    EXPECT_FALSE(upgrade_panel.active_self());

    // Opened again because the previous press left the skills window in front.
    Open(0, EnumGwnTypeUnits::squad, 5);
    Press(win.button_dialog);
    EXPECT_EQ(windows.dialog, EnumDialog::Лорд);
    EXPECT_TRUE(windows.back) << "the dialogue returns to this window";
}

// ---- window 57 ----------------------------------------------------------------------------

class Prisoners : public UnitsWindows {
protected:
    gwn_units2& win = MakeWindow<gwn_units2>(EnumGWN::units2, "Prisoners");

    Prisoners() {
        for (auto* b : {&win.button_back, &win.button_recruit, &win.button_sale, &win.button_out}) {
            *b = Widget<gui_button2>(win);
        }
        win.list = Widget<gui_units2>(win);
        win.label_count = Widget<gui_label>(win);
        // Level 3 and price index 2 make a factor of 6, so a prisoner sells for 30 × 6 = 180.
        info.clan[1].units[kFoot].level = 3;
        info.clan[1].units[kFoot].price_index = 2;
        info.difficulties.resize(1);
        info.respect = 50;
        info.spirit = 50;
        SetLeadership(20);
    }
    void Open(std::vector<ClassGlobalTypeUnit> prisoners) {
        // The order matters: the argument is moved into the army first, and the manager's copy is
        // then taken from the army, since the argument is no longer usable. The window has to keep
        // both lists in step.
        Mine().prisoner = std::move(prisoners);
        windows.units_0 = Mine().prisoner;
        windows.unit_price = gwn_units::kPricePrisoners;
        windows.ActivateWindow(true, Gwn(EnumGWN::units2), true);
        world.step();
    }
};

// Each recruit costs 5 respect and 10 spirit, and a release gives back 5 respect: 50 - 15 + 5 = 40
// and 50 - 30 = 20. Without the spirit rule the spirit stays at 50.
TEST_F(Prisoners, RecruitingThreeAndReleasingOneChangesRespectAndSpiritOnceOnBack) {
    for (bool spirit_rule : {true, false}) {
        info.difficulties[0].squad_fight_spirit = spirit_rule;
        info.respect = 50;
        info.spirit = 50;
        Mine().unit = {G(0, 0, 1)};
        Open({G(1, kFoot, 5)});
        for (int i = 0; i < 3; ++i) {
            Press(win.button_recruit);
        }
        Press(win.button_out);
        EXPECT_EQ(info.respect, 50) << "collected until Back";
        Press(win.button_back);
        EXPECT_EQ(info.respect, 40);
        EXPECT_EQ(info.spirit, spirit_rule ? 20 : 50);
        EXPECT_EQ(Count(Mine().unit, 1, kFoot), 3) << "recruits keep their clan";
        EXPECT_EQ(Count(Mine().prisoner, 1, kFoot), 1);
        EXPECT_EQ(Mine().unit_count, 4);
    }
}

TEST_F(Prisoners, SellingPaysTheLevelPriceKeepsTheFitWithinTheCountAndTheLastOneAppliesAtOnce) {
    info.difficulties[0].squad_fight_spirit = true;
    ClassGlobalTypeUnit two = G(1, kFoot, 2);
    two.count_alive = 2;
    Open({two});
    Press(win.button_recruit);  // respect -5 and spirit -10 collected
    Press(win.button_sale);
    EXPECT_EQ(info.money, 1000 + 180) << "30 × level 3 × price index 2";
    EXPECT_TRUE(Mine().prisoner.empty());
    // Only the recruit's -5 and -10 show up here, so a sale changes neither value. An empty list
    // applies them without waiting for Back.
    EXPECT_EQ(info.respect, 45) << "the last prisoner applies the collected changes";
    EXPECT_EQ(info.spirit, 40);
    Press(win.button_back);
    EXPECT_EQ(info.respect, 45) << "nothing twice";
    EXPECT_EQ(info.spirit, 40);

    ClassGlobalTypeUnit three = G(1, kFoot, 3);
    Open({three});
    Press(win.button_sale);
    Press(win.button_out);
    ASSERT_EQ(Mine().prisoner.size(), 1u);
    // Three prisoners less one sold and one released.
    EXPECT_EQ(Mine().prisoner[0].count, 1);
    EXPECT_EQ(Mine().prisoner[0].count_alive, 1) << "never more fit prisoners than prisoners";
    EXPECT_EQ(windows.units_0[0].count, 1) << "the manager's copy follows";
    EXPECT_EQ(win.label_count->text, "Captives (1)");
}

TEST_F(Prisoners, AFullSquadRefusesARecruitAndChargesNothing) {
    // A limit of one soldier, which the player already fills.
    SetLeadership(1);
    Open({G(1, kFoot, 2)});
    Press(win.button_recruit);
    EXPECT_EQ(windows.help_simple_index, 3);
    EXPECT_EQ(Count(Mine().prisoner, 1, kFoot), 2);
    // A refused recruit must not have collected a change either, so Back has nothing to apply.
    Press(win.button_back);
    EXPECT_EQ(info.respect, 50);
}

// ---- window 11 ----------------------------------------------------------------------------

class Garrison : public UnitsWindows {
protected:
    gwn_units_town& win = MakeWindow<gwn_units_town>(EnumGWN::units_town, "Garrison");
    sc_global_unit* town = nullptr;

    Garrison() {
        for (auto* b : {&win.button_back, &win.button_give, &win.button_give_type, &win.button_give_all,
                        &win.button_take, &win.button_take_type, &win.button_take_all}) {
            *b = Widget<gui_button2>(win);
        }
        win.list_0 = Widget<gui_units>(win);
        win.list_1 = Widget<gui_units>(win);
        town = &Add(0, 1, {50, 0, 0});
        // Allows soldiers to be taken from this garrison; with 0 the take buttons are disabled.
        R(*town).recruit = 1;
        info.clan[0].units[0].character = true;
    }
    void Open(std::vector<ClassGlobalTypeUnit> army, std::vector<ClassGlobalTypeUnit> garrison) {
        Mine().unit = std::move(army);
        R(*town).unit = std::move(garrison);
        // Both lists were replaced directly, so the stored counts are refreshed before the window
        // opens; the leadership limit and the garrison's last soldier are judged by numbers.
        me->ColculateSolders();
        town->ColculateSolders();
        // Unit 0 is the army and unit 1 the garrison, in the same order as the window's two lists.
        windows.global_unit_0 = engine::handle_of(me);
        windows.global_unit_1 = engine::handle_of(town);
        windows.ActivateWindow(true, Gwn(EnumGWN::units_town), true);
        world.step();
    }
};

TEST_F(Garrison, TakingStopsAtTheLeadershipLimitAndLeavesTheGarrisonOneSoldier) {
    // Nine soldiers under a limit of ten: the first take fits and the second does not.
    Open({G(0, 0, 1), G(1, kFoot, 8)}, {G(1, kFoot, 3)});
    windows.SelectList(0, 1);
    Press(win.button_take);
    EXPECT_EQ(Mine().unit_count, 10);
    Press(win.button_take);
    EXPECT_EQ(windows.help_simple_index, 3) << "the squad is full";
    EXPECT_EQ(R(*town).unit_count, 2);

    // The limit rises to 40, so what stops the next take is the garrison's last soldier: two are
    // left, one goes, and help text 1 appears.
    SetLeadership(20);
    Press(win.button_take_type);
    EXPECT_EQ(R(*town).unit_count, 1) << "the garrison keeps one";
    EXPECT_EQ(windows.help_simple_index, 1);
    EXPECT_EQ(Mine().unit_count, 11);
}

TEST_F(Garrison, TakeAllStepsOverANamedCharacterInTheFirstRow) {
    SetLeadership(20);
    // The lord in row 0 cannot be taken, so the loop must move on to the rows behind him. He also
    // counts as the one soldier who has to stay, which is why all five others may leave.
    Open({G(0, 0, 1)}, {G(1, kLord, 1), G(1, kFoot, 3), G(2, kFoot, 2)});
    Press(win.button_take_all);
    EXPECT_EQ(Count(Mine().unit, 1, kFoot), 3);
    EXPECT_EQ(Count(Mine().unit, 2, kFoot), 2);
    ASSERT_EQ(R(*town).unit.size(), 1u);
    EXPECT_EQ(R(*town).unit[0].type, kLord) << "the lord stays";
}

TEST_F(Garrison, AGarrisonThatGivesNothingStillTakesAndGiveAllKeepsTheCharacters) {
    // Set before Open, so that the window already finds the garrison closed to taking.
    R(*town).recruit = 0;
    Open({G(0, 0, 1), G(1, kFoot, 4), G(1, kLord, 1)}, {G(2, kFoot, 5)});
    EXPECT_FALSE(win.button_take->enabled());
    EXPECT_FALSE(win.button_take_all->enabled());
    EXPECT_FALSE(win.TakeSoldiers(0));
    EXPECT_EQ(windows.help_simple_index, 1);

    // The player's row and the lord stay behind; the four foot soldiers join the five already in
    // the garrison.
    Press(win.button_give_all);
    ASSERT_EQ(Mine().unit.size(), 2u);
    EXPECT_EQ(Mine().unit[0].type, 0);
    EXPECT_EQ(Mine().unit[1].type, kLord);
    EXPECT_EQ(Count(R(*town).unit, 1, kFoot), 4);
    EXPECT_EQ(R(*town).unit_count, 9) << "giving has no limit";
}

// ---- window 4 -----------------------------------------------------------------------------

class UnitInfo : public RecruitWindow {
protected:
    gwn_unit_info& info_win = MakeWindow<gwn_unit_info>(EnumGWN::unit_info, "UnitInfo");
    sc_global_unit* raider = nullptr;

    UnitInfo() {
        info_win.button_back = Widget<gui_button2>(info_win);
        info_win.button_units = Widget<gui_button2>(info_win);
        info_win.button_go = Widget<gui_button2>(info_win);
        info_win.list_info = Widget<gui_units_info>(info_win);
        // One lord and six foot soldiers make the 7 shown in the squad label.
        raider = &Add(1, 0, {20, 0, 0}, {G(1, kLord, 1), G(1, kFoot, 6)});
    }
};

TEST_F(UnitInfo, BackReturnsToTheWindowBeforeItAndSquadListsTheOtherArmy) {
    // Gives the information window something to return to; the meeting then opens on top of it.
    windows.ActivateWindow(true, Gwn(EnumGWN::player_menu), true);
    game.GoTo(*me, *raider);
    world.step();
    ASSERT_EQ(LastWindow(), Gwn(EnumGWN::unit_info));
    EXPECT_EQ(info_win.button_units->text, "Squad");
    Press(info_win.button_back);
    EXPECT_EQ(LastWindow(), Gwn(EnumGWN::player_menu)) << "not closed all";

    // Back has closed the information, so the armies meet again before the squad button is tried.
    game.GoTo(*me, *raider);
    world.step();
    Press(info_win.button_units);
    EXPECT_EQ(LastWindow(), Gwn(EnumGWN::units));
    // The recruiting window's Back relies on this value: it returns to the information about the
    // met army and not to the player menu.
    EXPECT_EQ(windows.back_level, Gwn(EnumGWN::unit_info));
    EXPECT_EQ(windows.type_units, EnumGwnTypeUnits::squad_other);
    EXPECT_EQ(windows.unit_price, 5);
    EXPECT_EQ(win.list->global_unit, raider->index);
    EXPECT_EQ(win.label_count->text, R(*raider).name_text + " (7)");
    Press(win.button_back);
    EXPECT_EQ(LastWindow(), Gwn(EnumGWN::unit_info)) << "the recruiting window goes back to the information";
}

TEST_F(UnitInfo, GoSendsTheArmyToTheTargetMet) {
    // Go has to reach the army through the player control, so the army needs a move component to
    // receive the target, and the control must point at the army.
    sc_global_move& move = me->object().add_component<sc_global_move>();
    auto& control = world->create_object("PlayerControl").add_component<sc_global_player>();
    control.player = me->object().handle();
    windows.script_player = engine::handle_of(&control);
    game.GoTo(*me, *raider);
    world.step();
    Press(info_win.button_go);
    // The target is the very object of the army met, not just its position.
    EXPECT_EQ(move.target.get(), &raider->object());
    EXPECT_FALSE(windows.window[static_cast<std::size_t>(Gwn(EnumGWN::unit_info))].window->active_self());
}
