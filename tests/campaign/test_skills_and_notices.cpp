// The skills window (spending, undo with health, the character list, the level-up)
// and the capture report (recruitment policy, Back with and without booty).
#include <gtest/gtest.h>

#include <string>

#include "campaign/windows/gwn_notices.h"
#include "campaign/windows/gwnui_skills.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "test_encounter_world.h"
#include "data/functions.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_tumbler.h"
#include "widgets/ui_canvas_kit.h"
#include "window_table.h"

namespace {

// Health gained per point of skill 0 once the constructor stores it as that skill's factor, so
// five points are worth 5 * 3 = 15 health.
constexpr int kHealthFactor = 3;

// Default member initialisers run after the EncounterWorld constructor and before this class's
// constructor body, so world, windows and info are ready for AddSkillsWindow, and skills, undo,
// next and me are bound by the time the body wires them together.
class SkillsWindow : public EncounterWorld {
protected:
    gwnui_skills& skills = AddSkillsWindow();
    engine::GameObject& undo = world->create_object("Undo");
    engine::GameObject& next = world->create_object("Next");
    ClassGlobalUnit& me = info.clan[0].units[0];

    gwnui_skills& AddSkillsWindow() {
        engine::GameObject& o = world->create_object("Skills");
        // The object is switched off before the component is added, so the window stays hidden
        // while the constructor fills its handles and the skill table. Open() is what brings it
        // up.
        o.set_active(false);
        gwnui_skills& s = o.add_component<gwnui_skills>();
        windows.window[Gwn(EnumGWN::menu_skills)].window = o.handle();
        return s;
    }

    SkillsWindow() {
        windows.script_info = engine::handle_of(&info);
        windows.language = engine::handle_of(&lang);
        skills.button_undo = undo.handle();
        skills.button_unit_next = next.handle();
        info.skill_info.skill[0].base_skill = 0;  // health is paid from strength
        info.skill_info.skill[0].factor = kHealthFactor;
        // Skill 4 draws on attribute 1, a different pool from skill 0. Points bought for attribute
        // 0 therefore cannot pay for it.
        info.skill_info.skill[4].base_skill = 1;
        me.character = true;
        me.level = 3;
        me.skills.score = 2;
        me.skills.skill[0].score = 10;
        // Health is worked out only after the factor and the ten starting points are in place, so
        // those points are already part of the health the tests take as their base.
        info.SetHealthUnit(me);
        info.global_unit[0].unit = {G(0, 0, 1)};
    }
    void Open() { windows.OpenWindow(EnumGWN::menu_skills, true); }
};

TEST_F(SkillsWindow, RaisingHealthAndUndoingItRestoresTheHealthToo) {
    Open();
    // Kept by value, because the presses below change me.health and the undo must land exactly on
    // this number.
    const int health = me.health;
    skills.PressButtonBaseSkillPlus(0);  // one base point: 15 points in strength's pool
    EXPECT_EQ(me.skills.score, 1);
    EXPECT_EQ(me.skills.base_skill[0].score_skills, info.skill_info.score_plus);
    // Five presses stay well inside the pool that one base point fills, so none is refused. The
    // score goes from 10 to 15 and health rises by 15.
    for (int i = 0; i < 5; ++i) {
        skills.PressButtonSkillPlus(0);
    }
    EXPECT_EQ(me.skills.skill[0].score, 15);
    EXPECT_EQ(me.health, health + 5 * kHealthFactor);
    EXPECT_TRUE(undo.active_self());
    skills.PressButtonUndo();
    // Undo has to put back four things together: the health, the skill score, the base point (1
    // back to 2) and the pool (back to 0). Restoring the scores alone would leave 15 health that
    // nobody paid for.
    EXPECT_EQ(me.health, health) << "raise and undo must not grow health";
    EXPECT_EQ(me.skills.skill[0].score, 10);
    EXPECT_EQ(me.skills.score, 2);
    EXPECT_EQ(me.skills.base_skill[0].score_skills, 0);
    EXPECT_FALSE(undo.active_self());
    // Ten rounds of raise and undo leave health where it was.
    for (int round = 0; round < 10; ++round) {
        // Each round buys one point of skill 0, worth 3 health. If undo forgot the health, ten
        // rounds would add 30.
        skills.PressButtonBaseSkillPlus(0);
        skills.PressButtonSkillPlus(0);
        skills.PressButtonUndo();
    }
    EXPECT_EQ(me.health, health);
}

TEST_F(SkillsWindow, RefusedPressesChangeNoScoreButMarkTheWindow) {
    me.skills.score = 0;
    Open();
    skills.PressButtonBaseSkillPlus(2);  // no base points
    EXPECT_EQ(me.skills.base_skill[2].score, 0);
    skills.PressButtonSkillPlus(4);  // agility's pool is empty
    EXPECT_EQ(me.skills.skill[4].score, 0);
    // The flag is set by a press even when the press is refused, so it cannot be read as proof
    // that a score moved.
    EXPECT_TRUE(skills.changed);
    // Three base points are on hand now, so only the cap on the attribute can refuse the press.
    // The score must still be 3 afterwards, which shows that a refused press is free.
    me.skills.score = 3;
    me.skills.base_skill[1].score = info.skill_info.max_base_score;
    skills.PressButtonBaseSkillPlus(1);
    EXPECT_EQ(me.skills.base_skill[1].score, info.skill_info.max_base_score) << "a full attribute stays";
    EXPECT_EQ(me.skills.score, 3);
}

TEST_F(SkillsWindow, TheListShowsTheAskedHeroAndSwitchingKeepsWhatWasSpent) {
    // Soldiers first, the hero later: opening for the hero shows him.
    const int hero = AddType(4, 0, true);
    info.clan[0].units[static_cast<std::size_t>(hero)].character = true;
    info.clan[0].units[static_cast<std::size_t>(hero)].skills.score = 4;
    const int foot = AddType(1, 0);
    info.global_unit[0].unit = {G(0, 0, 1), G(0, foot, 12), G(0, hero, 1)};
    windows.menu_skills_unit = G(0, hero, 1);
    Open();
    // The list holds positions in the party, not type numbers: 0 is the player, 1 is the foot
    // soldiers, who are left out as no character, and 2 is the hero. current_unit in turn indexes
    // this list, so 1 means the hero at party position 2.
    ASSERT_EQ(skills.units, (std::vector<int>{0, 2}));
    EXPECT_EQ(skills.current_unit, 1);
    EXPECT_EQ(skills.Unit(), &info.clan[0].units[static_cast<std::size_t>(hero)]);
    EXPECT_TRUE(next.active_self()) << "two characters: the arrows show";
    skills.PressButtonBaseSkillPlus(3);
    skills.PressButtonNextUnit();  // wraps to the player
    EXPECT_EQ(skills.current_unit, 0);
    // Stepping back from position 0 wraps to the last one, so the hero is shown again and the undo
    // below acts on him.
    skills.PressButtonPreviousiUnit();
    skills.PressButtonUndo();  // a new snapshot: the earlier point stays spent
    EXPECT_EQ(info.clan[0].units[static_cast<std::size_t>(hero)].skills.base_skill[3].score, 1);
    // One character: the arrows hide.
    info.global_unit[0].unit = {G(0, 0, 1), G(0, foot, 12)};
    // A type of -1 means that no unit was asked for, and the window then starts with the player.
    windows.menu_skills_unit.type = -1;
    Open();
    EXPECT_FALSE(next.active_self());
    EXPECT_EQ(skills.Unit(), &info.clan[0].units[0]);
}

TEST_F(SkillsWindow, ALevelGainIsTakenAndBackReturnsToTheMap) {
    info.add_level = true;
    // Window 5 is opened first so that the history holds something for Back to return to.
    windows.OpenWindow(5);
    Open();
    EXPECT_FALSE(info.add_level) << "the window takes the level gain";
    skills.Back();
    EXPECT_EQ(windows.window_num, 5) << "Back returns to the window before";
    EXPECT_EQ(windows.menu_skills_unit.type, -1);
    // With the history emptied, the skills window is the only entry once it opens, and Back takes
    // its other path.
    windows.history.clear();
    Open();
    skills.Back();
    EXPECT_FALSE(game.pause) << "with no history Back closes the window layer";
}

// The constructor leaves the report open on a captured town with window 5 behind it, so a test can
// press straight away. Tests act by setting down_pressed on a widget and running world.step(),
// which is when the report reacts.
class CaptureReport : public EncounterWorld {
protected:
    gwn_town_loss* report = nullptr;
    engine::GameObject* root = nullptr;
    std::vector<gui_tumbler*> toggles;
    gui_button2* back = nullptr;
    sc_global_unit* town = nullptr;

    CaptureReport() {
        windows.script_info = engine::handle_of(&info);
        windows.language = engine::handle_of(&lang);
        AddPlayer();
        town = &Add(1, 1);
        // Policy 0 is set before the report opens, which is why the first toggle starts out
        // pressed.
        town->global_unit()->recruit = 0;
        root = &world->create_object("TownLoss");
        root->set_active(false);
        report = &root->add_component<gwn_town_loss>();
        for (int i = 0; i < 3; ++i) {
            gui_tumbler& t = world->create_object("Policy" + std::to_string(i), root).add_component<gui_tumbler>();
            // The position in this list is the policy number: pressing toggle 1 writes 1 to the
            // building's recruit field.
            report->tumb_recruit.push_back(engine::handle_of(&t));
            toggles.push_back(&t);
        }
        back = &world->create_object("Back", root).add_component<gui_button2>();
        report->button_back = engine::handle_of(back);
        windows.window[Gwn(EnumGWN::town_loss)].window = root->handle();
        windows.global_town_loss = engine::handle_of(town);
        windows.town_loss_clan = 2;
        windows.OpenWindow(5);
        windows.OpenWindow(EnumGWN::town_loss, true);
        world.step();
    }
};

TEST_F(CaptureReport, PolicyTogglesFollowTheBuilding) {
    EXPECT_TRUE(toggles[0]->pressed);
    EXPECT_FALSE(toggles[1]->pressed);
    toggles[1]->down_pressed = true;  // "Paid recruit"
    world.step();
    EXPECT_EQ(town->global_unit()->recruit, 1);
    // The toggles exclude one another, so choosing policy 1 has to release toggle 0 in the same
    // step.
    EXPECT_FALSE(toggles[0]->pressed);
    EXPECT_TRUE(toggles[1]->pressed);
    EXPECT_EQ(toggles[1]->text, lang.GetText(lang.gwn_town_loss_button, 1));
    windows.OpenWindow(EnumGWN::town_loss, true);  // reopened: the building's policy shows
    world.step();
    EXPECT_TRUE(toggles[1]->pressed);
}

TEST_F(CaptureReport, BackOpensTheBootyWhilePendingElseSavesAndReturns) {
    record.booty.active = true;
    back->down_pressed = true;
    world.step();
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::booty));
    record.booty.active = false;
    // The booty window is current at this point, so it becomes the entry behind the reopened
    // report. Back then leads to booty again, this time through the history and not because booty
    // is pending. The scheduled QuickSave is what tells the second route from the first.
    windows.OpenWindow(EnumGWN::town_loss, true);
    back->down_pressed = true;
    world.step();
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::booty)) << "Back returns to the window before";
    EXPECT_TRUE(windows.is_invoking("QuickSave")) << "the campaign is saved a moment later";
}

TEST_F(CaptureReport, TheOwnerLineIsEmptyWithoutALord) {
    // The label is attached after the constructor has already opened the report, so the report
    // must be opened again to fill it.
    gui_label& owner = world->create_object("Owner", root).add_component<gui_label>();
    report->lab_name_owner = engine::handle_of(&owner);
    // Old text is put in first, so an empty line afterwards proves that the report cleared it. No
    // step runs before the check: opening the window does the work.
    owner.text = "stale";
    town->global_unit()->owner = -1;
    windows.OpenWindow(EnumGWN::town_loss, true);
    EXPECT_TRUE(owner.text.empty());
    // With a lord: his name and soldiers after "Owner".
    sc_global_unit& lord = Add(1, 0);
    lord.global_unit()->name_text = "Lord Brand";
    lord.global_unit()->unit_count = 40;
    // The lord's name and soldier count are set before his record goes into the clan's list. The
    // report finds him there through old_clan 1 and owner 0, his position in that list.
    info.clan[1].global_unit[0].global_unit = {*lord.global_unit()};
    town->global_unit()->owner = 0;
    town->global_unit()->old_clan = 1;
    windows.OpenWindow(EnumGWN::town_loss, true);
    EXPECT_EQ(owner.text, lang.GetText(lang.gwn_other, 97) + " - Lord Brand(40)");
}

class Notices : public EncounterWorld {
protected:
    Notices() {
        windows.script_info = engine::handle_of(&info);
        windows.language = engine::handle_of(&lang);
        AddPlayer();
    }
};

TEST_F(Notices, TheLetterNamesTheClanTheVerbAndTheBuildingInTheirColours) {
    sc_global_unit& town = Add(0, 1);
    world.step();  // the building starts up before its name and garrison are set
    town.global_unit()->name_text = "Harrowgate";
    town.global_unit()->unit_count = 12;
    info.clan[2].name_text = "Wolves";
    info.clan[2].color = engine::Color{1, 0, 0, 1};
    info.clan[0].color = engine::Color{0, 0, 1, 1};
    engine::GameObject& o = world->create_object("Mail");
    gwn_mail& mail = o.add_component<gwn_mail>();
    gui_label& label = world->create_object("Label", &o).add_component<gui_label>();
    mail.label = engine::handle_of(&label);
    windows.mail.clan = 2;
    windows.mail.unit = engine::handle_of(&town);
    for (int verb : {0, 2, 3}) {
        windows.mail_index = verb;
        world.step();
        const std::string said = lang.GetText(lang.gwn_mail, verb);
        // The clan's name takes the colour of clan 2 and the building's name that of clan 0, its
        // holder. The shadow text has the same words without the colouring.
        EXPECT_EQ(label.text, Functions::GetColorText("Wolves", info.clan[2].color) + " " + said + " " +
                                  Functions::GetColorText("Harrowgate (12)", info.clan[0].color));
        EXPECT_EQ(label.text_shadow, "Wolves " + said + " Harrowgate (12)");
    }
    windows.mail.clan = 99;  // a clan that does not exist: an empty letter, no crash
    world.step();
    EXPECT_TRUE(label.text.empty());
}

TEST_F(Notices, StandingBarsShowTheValueOutOfAThousand) {
    engine::GameObject& o = world->create_object("Standing");
    gwn_info& window = o.add_component<gwn_info>();
    std::vector<gui_bar*> bars;
    for (int i = 0; i < gwn_info::kBars; ++i) {
        gui_bar& b = world->create_object("Bar" + std::to_string(i), &o).add_component<gui_bar>();
        // The order of the handles decides which value a bar shows: fame goes to the first, the
        // lords' support to the fifth.
        window.bar.push_back(engine::handle_of(&b));
        bars.push_back(&b);
    }
    info.fame = 1000;
    info.lord_support = 37;
    world.step();
    EXPECT_EQ(bars[0]->text, "1000/1000");
    // count_1 is the filled part and count_0 the whole, so they are equal at 1000 out of 1000.
    EXPECT_FLOAT_EQ(bars[0]->count_1, bars[0]->count_0) << "a full bar";
    EXPECT_EQ(bars[4]->text, "37/1000");
    EXPECT_FLOAT_EQ(bars[4]->count_1, 37);
}

}  // namespace
