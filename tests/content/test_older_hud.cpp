// The older map HUD on the shipped map, opened with the developer key: the fight panel
// lists both sides, a building not yet besieged is built up for 10 s first, backing out
// clears the siege, and one press of fight leaves once, for the meeting's level.
#include <gtest/gtest.h>

#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/sc_gui.h"
#include "campaign/windows/sc_gui_lists.h"
#include "campaign/windows/sc_gui_panels.h"
#include "engine/developer.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "shipped_map_world.h"
#include "support/log_count.h"
#include "widgets/gui_button.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_text_lists.h"

namespace {

// Gives the tests raw, non-owning pointers into the engine that the base class sets up: the key
// object leads to the HUD, and the HUD to its fight and siege panels. They are valid only while
// that engine lives, and SetUp asserts each one, so the test bodies use them without null checks.
class OlderHud : public ShippedMapWorld {
protected:
    sc_gui_developer_key* key = nullptr;
    sc_gui* gui = nullptr;
    sc_gui_fight* fight = nullptr;
    sc_gui_buildsiege* siege = nullptr;

    void SetUp() override {
        ShippedMapWorld::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so the failure has to
        // be asked for here. Without this check the lookups below would run on a world that may
        // not have been built.
        if (HasFatalFailure()) {
            return;
        }
        engine::GameObject* k = e->find("GUIKey").get();
        ASSERT_NE(k, nullptr);
        key = k->get_component<sc_gui_developer_key>();
        // The HUD is reached through the key's own handle, so a scene where the two are not linked
        // stops here instead of crashing on the next lines.
        ASSERT_TRUE(key && key->script_gui);
        gui = key->script_gui.get();
        fight = gui->menu_fight.get();
        ASSERT_TRUE(fight && gui->menu_siege);
        // menu_siege refers to a game object, unlike menu_fight, so the panel's script has to be
        // looked up on it.
        siege = gui->menu_siege->get_component<sc_gui_buildsiege>();
        ASSERT_NE(siege, nullptr);
    }
    // Returns the first unit on the map that is not the player's and is of the wanted kind, or
    // null if there is none. Type 0 counts as an army and any other value as a building: a unit of
    // type 3 gives (3 != 0) == true, so Find(true) takes it and Find(false) passes over it.
    sc_global_unit* Find(bool building) {
        for (sc_global_unit* u : e->find_objects_of_type<sc_global_unit>()) {
            const ClassGlobalMapUnit* m = u->global_unit();
            if (m && !m->player && (m->type != 0) == building) {
                return u;
            }
        }
        return nullptr;
    }
    // Raises the button's press flag and runs one frame, so the effect can be checked as soon as
    // this returns. A null handle fails the test but ends only this helper; the caller carries on.
    template <class B>
    void Tap(const engine::Handle<B>& b) {
        ASSERT_TRUE(b);
        b->down_pressed = true;
        e->step_frames(1, 1.0f / 60);
    }
    // A null component counts as not shown, so an expectation of false also passes when the panel
    // does not exist. Tests that need the panel assert its handle first.
    bool Shown(const engine::Component* c) { return c && c->object().active_in_hierarchy(); }
};

TEST_F(OlderHud, TheKeyOpensItOnlyWithTheDeveloperSwitch) {
    engine::Input& in = e->service<engine::Input>();
    // The first press comes before the switch is turned on, and the HUD must stay inactive. The
    // release is given a frame of its own, so the next F9 is a new press and not a held key.
    in.feed_key_down(engine::Key::F9);
    e->step_frames(1, 1.0f / 60);
    in.feed_key_up(engine::Key::F9);
    e->step_frames(1, 1.0f / 60);
    EXPECT_FALSE(gui->object().active_self()) << "no window of the game opens it";

    e->service<engine::DeveloperSwitch>().set_on(true);
    in.feed_key_down(engine::Key::F9);
    e->step_frames(1, 1.0f / 60);
    in.feed_key_up(engine::Key::F9);
    EXPECT_TRUE(Shown(fight));
    EXPECT_TRUE(game->pause);
    ASSERT_TRUE(gui->script_unit2);
    // Both sides are listed, with the word for all from the text tables.
    const gui_label_scroll* mine = fight->label_0.get();
    const gui_label_scroll* theirs = fight->label_1.get();
    ASSERT_TRUE(mine && theirs);
    sc_language* l = w->language.get();
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // that the text starts with this heading.
    EXPECT_EQ(mine->text.rfind("      " + l->GetText(l->gwn_other, 13) + "(", 0), 0u) << mine->text;
    EXPECT_NE(theirs->text.find("====" + gui->script_unit2->object().name() + "("), std::string::npos);
    // The list grows by 40 for each group of the met unit: three groups give a height of 120.
    EXPECT_EQ(theirs->height, 40 * static_cast<int>(gui->script_unit2->global_unit()->unit.size()));

    // The same key closes the HUD again and must also release the pause that opening it set.
    in.feed_key_down(engine::Key::F9);
    e->step_frames(1, 1.0f / 60);
    EXPECT_FALSE(gui->object().active_self());
    EXPECT_FALSE(game->pause);
}

TEST_F(OlderHud, ABuildingIsBesiegedAfterTenSecondsAndBackingOutClearsIt) {
    sc_global_unit* town = Find(true);
    ASSERT_NE(town, nullptr);
    // The flag is cleared by hand so that the press on the fight button takes the siege path,
    // whatever state the map gave this building.
    town->siege = false;
    key->OpenFight(*town);
    e->step_frames(1, 1.0f / 60);
    Tap(fight->button[0]);
    EXPECT_FALSE(Shown(fight));
    EXPECT_TRUE(Shown(siege));
    // The campaign is not paused while the siege is being built, unlike under the fight panel.
    EXPECT_FALSE(game->pause);
    e->step_frames(300, 1.0f / 60);  // 5 s: still building
    EXPECT_FALSE(town->siege);
    EXPECT_TRUE(Shown(siege));
    // With the 300 frames before, this makes 620 frames, about 10.33 s. That is past the 10 s
    // limit by some 20 frames, so rounding in the summed frame times cannot decide the result.
    e->step_frames(320, 1.0f / 60);
    EXPECT_TRUE(town->siege);
    EXPECT_FALSE(Shown(siege));
    EXPECT_TRUE(Shown(fight));
    // The timer has to be back at 0 when the siege completes, or the next one would start with
    // time already counted.
    EXPECT_EQ(siege->timer, 0);

    // Built again and backed out of: the siege is lifted.
    town->siege = false;
    Tap(fight->button[0]);
    // One second is well inside the ten, so the back button is pressed while the siege is still
    // unfinished.
    e->step_frames(60, 1.0f / 60);
    ASSERT_TRUE(Shown(siege));
    Tap(siege->button_back);
    EXPECT_FALSE(town->siege);
    EXPECT_FALSE(Shown(siege));
    EXPECT_EQ(siege->timer, 0);
}

TEST_F(OlderHud, OnePressOfFightLeavesOnceForTheMeetingsLevel) {
    sc_global_unit* army = Find(false);
    ASSERT_NE(army, nullptr);
    // An army has no siege stage, so the fight button tries to leave for the level at once.
    key->OpenFight(*army);
    e->step_frames(1, 1.0f / 60);
    // A level the loading screen does not know: one line, and the map stays.
    w->level = 42;
    engine::set_log_echo(false);
    // Emptying the log makes the count below cover this press alone.
    engine::clear_log();
    // The flag is set directly because Tap runs a single frame. Over five frames, a press that was
    // acted on repeatedly would log the line more than once.
    fight->button[0]->down_pressed = true;
    e->step_frames(5, 1.0f / 60);
    engine::set_log_echo(true);
    EXPECT_EQ(testing_support::LogCount("no battle level 42"), 1);
    EXPECT_EQ(e->scene_name(), "GlobalMap_2");

    w->level = 2;
    // The setting is given a value no level uses here, and the same value is the default of the
    // read below. Only a write of 2 by the press can satisfy the check, as both a stale and a
    // missing setting read as -7.
    e->settings().set_int("LoadLevel", -7);
    Tap(fight->button[0]);
    EXPECT_EQ(e->settings().get_int("LoadLevel", -7), 2);
}

TEST_F(OlderHud, AGroupOfOneIsListedWithoutACount) {
    sc_global_unit* army = Find(false);
    ASSERT_TRUE(army && army->global_unit());
    ClassGlobalMapUnit& m = *army->global_unit();
    ASSERT_FALSE(m.unit.empty());
    // Leaves exactly two groups whatever the army had: extra groups are cut off, and a lone group
    // is copied. Both entries therefore exist for the counts set next.
    m.unit.resize(2, m.unit[0]);
    m.unit[0].count = 1;
    m.unit[1].count = 3;
    const std::string text = older_hud::SideList(*info, w->language.get(), {engine::handle_of(army)}, "  ");
    const std::string one = info->GetUnitName(info->GetClanUnit(m.unit[0]));
    const std::string three = info->GetUnitName(info->GetClanUnit(m.unit[1]));
    // Seventeen spaces directly after the name show that no count stands between them. The test
    // holds even if both groups are of one type, because the group of three has "(3)" in that
    // place.
    EXPECT_NE(text.find(one + std::string(17, ' ')), std::string::npos) << text;
    EXPECT_NE(text.find(three + "(3)" + std::string(17, ' ')), std::string::npos) << text;
    EXPECT_EQ(text.find(one + "(1)"), std::string::npos) << text;
}

TEST_F(OlderHud, TheMetSidesInformationGivesLevelsAndCloses) {
    sc_global_unit* army = Find(false);
    ASSERT_TRUE(army && army->global_unit());
    sc_gui_menuinfo* panel = gui->menu_info.get();
    ASSERT_NE(panel, nullptr);
    // The HUD is switched on directly, without the key, so this test does not need the developer
    // switch.
    gui->object().set_active(true);
    gui->SetUnit(game->script_unit.get(), army);
    // The player's side is left empty and the met side holds one army, so the panel's text can
    // come only from that army.
    gui->SetUnits({}, {engine::handle_of(army)});
    gui->ActivateMenu(true, 2);
    EXPECT_TRUE(Shown(panel));
    EXPECT_TRUE(game->pause);
    sc_language* l = w->language.get();
    const ClassGlobalMapUnit& m = *army->global_unit();
    const ClassGlobalUnit& first = info->GetClanUnit(m.unit[0]);
    const std::string& text = panel->label->text;
    EXPECT_NE(text.find("====" + m.name + "(" + std::to_string(m.unit_count) + ")===="), std::string::npos) << text;
    // The level stands in brackets after a space: with level 3 and the word "level" the text
    // sought is " (3 level) ".
    EXPECT_NE(text.find(" (" + std::to_string(first.level) + " " + l->GetText(l->window_level, 0) + ") "),
              std::string::npos)
        << text;
    // This panel allows 50 for each group, where the fight panel allows 40.
    EXPECT_EQ(panel->label->height, 50 * static_cast<int>(m.unit.size()));
    Tap(panel->button_back);
    EXPECT_FALSE(Shown(panel));
}

TEST_F(OlderHud, TheArmyListShowsTheFirstGroupOnTheStageAndPausesTheCampaign) {
    e->service<engine::DeveloperSwitch>().set_on(true);
    engine::Input& in = e->service<engine::Input>();
    in.feed_key_down(engine::Key::F10);
    e->step_frames(1, 1.0f / 60);
    in.feed_key_up(engine::Key::F10);
    e->step_frames(1, 1.0f / 60);
    ASSERT_TRUE(gui->menu_unit);
    sc_gui_units* list = gui->menu_unit->get_component<sc_gui_units>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(Shown(list));
    EXPECT_TRUE(game->pause);
    // The army's inventory grid beside it, on the player's army made at run time.
    ASSERT_TRUE(gui->menu_inventory);
    EXPECT_TRUE(gui->menu_inventory->active_in_hierarchy());
    engine::GameObject* g = gui->menu_inventory->find_child("Grid");
    // A missing Grid child becomes a null grid, which the assertion reports instead of a crash.
    sc_inventory* grid = g ? g->get_component<sc_inventory>() : nullptr;
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(Shown(grid));
    EXPECT_EQ(grid->Army(), game->script_unit.get());
    sc_body_screen* stage = w->body_screen.get();
    ASSERT_TRUE(stage && stage->unit) << "the first group's soldier type on the stage";
    const ClassGlobalUnit* first = gui->GroupType(0);
    ASSERT_NE(first, nullptr);
    // The list's copy of the shown unit and the HUD's type for group 0 must agree, or the figures
    // would describe another soldier.
    EXPECT_EQ(list->unit.level, first->level);
    // A group of one is captioned without a count.
    const struct {
        int count;
        const char* caption;
    } cases[] = {{1, "Archer"}, {2, "Archer(2)"}, {0, "Archer"}};
    // A count is written only above one: 2 gives "Archer(2)", while 1 and also 0 give the bare
    // name.
    for (const auto& c : cases) {
        EXPECT_EQ(sc_gui_units::Caption("Archer", c.count), c.caption);
    }
    in.feed_key_down(engine::Key::F10);
    e->step_frames(1, 1.0f / 60);
    EXPECT_FALSE(gui->object().active_self());
    EXPECT_FALSE(game->pause);
}

TEST_F(OlderHud, ThePanelListOpensThePanelPicked) {
    e->service<engine::DeveloperSwitch>().set_on(true);
    ASSERT_TRUE(key->panels);
    sc_gui_scroll* list = key->panels.get();
    engine::Input& in = e->service<engine::Input>();
    // A full press and release, with a frame after each half, so that repeated calls count as
    // separate presses.
    const auto press = [&](engine::Key k) {
        in.feed_key_down(k);
        e->step_frames(1, 1.0f / 60);
        in.feed_key_up(k);
        e->step_frames(1, 1.0f / 60);
    };
    press(engine::Key::F11);
    ASSERT_TRUE(Shown(list));
    sc_language* l = w->language.get();
    ASSERT_EQ(list->button.size(), 3u);
    EXPECT_EQ(list->button[1], l->GetText(l->gwn_other, 7));
    EXPECT_EQ(list->select, -1) << "nothing picked on opening";

    const struct {
        int row;
        const engine::Component* panel;
    } cases[] = {{sc_gui_developer_key::kPanelFight, fight},
                 {sc_gui_developer_key::kPanelInfo, gui->menu_info.get()},
                 {sc_gui_developer_key::kPanelArmy, gui->menu_unit->get_component<sc_gui_units>()}};
    // The first round finds the list already open. Each pick then hides it in favour of a panel,
    // so later rounds have to bring it back before the next row can be chosen.
    for (const auto& c : cases) {
        if (!Shown(list)) {
            press(engine::Key::F11);  // closes the panel open and lists them again
        }
        ASSERT_TRUE(Shown(list)) << c.row;
        // Writing the row and running one frame stands in for a click on the list.
        list->select = c.row;
        e->step_frames(1, 1.0f / 60);
        EXPECT_FALSE(Shown(list)) << c.row;
        EXPECT_TRUE(Shown(c.panel)) << c.row;
        EXPECT_TRUE(game->pause) << c.row;
    }
    press(engine::Key::F11);  // the open panel gives way to the list ...
    EXPECT_TRUE(Shown(list));
    // The pause goes with the panels and not with the list, so it is lifted as soon as the list
    // takes over.
    EXPECT_FALSE(game->pause);
    press(engine::Key::F11);  // ... which the same key closes with the HUD
    EXPECT_FALSE(gui->object().active_self());
    EXPECT_FALSE(game->pause);
}

}  // namespace
