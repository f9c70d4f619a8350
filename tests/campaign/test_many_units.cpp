// The units-at-one-spot window: one row per object under the tap, in its colour, and
// Go sends the player's army to the chosen object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/sc_global_move.h"
#include "campaign/sc_global_player.h"
#include "campaign/windows/gwn_many_units.h"
#include "engine/log.h"
#include "test_encounter_world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_list.h"

namespace {

// Drives the window the way the game does, through ActivateWindow, SelectList and a button's
// down_pressed, with a world step after the input so the window can react. The fixture fills the
// text tables through Put, queues three armies in windows.unit_0 and links the list and both
// buttons before a test opens the window. A picked row is an index that has to lead back to the
// army at the same place in unit_0, and found keeps that order for the checks.
void Put(ClassLanguage& table, int i, const std::string& s) {
    table.language.resize(1);
    auto& t = table.language[0].text;
    // Grows the table but never shrinks it, so a later Put with a lower index leaves texts already
    // stored in place. On an empty table, index 2 makes three entries, of which 0 and 1 stay empty
    // strings.
    if (t.size() <= static_cast<std::size_t>(i)) {
        t.resize(static_cast<std::size_t>(i) + 1);
    }
    t[static_cast<std::size_t>(i)] = s;
}

}  // namespace

class ManyUnits : public EncounterWorld {
protected:
    gwn_many_units* win = nullptr;
    gui_list* list = nullptr;
    gui_button2* go = nullptr;
    gui_button2* back = nullptr;
    sc_global_move* move = nullptr;
    // Same order as windows.unit_0 and the rows, counted from 0: found[1] is the army of row 1.
    std::vector<sc_global_unit*> found;

    ManyUnits() {
        windows.language = engine::handle_of(&lang);
        Put(lang.menu_button, 2, "Back");
        Put(lang.gwn_other, 6, "Go");
        Put(lang.unit_name, 1, "Raider");
        Put(lang.unit_name, 2, "Merchant");
        Put(lang.unit_name, 3, "Guard");
        sc_global_unit& me = AddPlayer();
        move = &me.object().add_component<sc_global_move>();
        auto& control = world->create_object("PlayerControl").add_component<sc_global_player>();
        control.player = me.object().handle();
        windows.script_player = engine::handle_of(&control);

        engine::GameObject& o = world->create_object("ManyUnits");
        // Switched off before the window component is added, so the window first becomes active
        // when a test calls ActivateWindow, after the handles below are set.
        o.set_active(false);
        windows.window[static_cast<std::size_t>(Gwn(EnumGWN::many_units))].window = o.handle();
        win = &o.add_component<gwn_many_units>();
        list = &world->create_object("List", &o).add_component<gui_list>();
        go = &world->create_object("Go", &o).add_component<gui_button2>();
        back = &world->create_object("Back", &o).add_component<gui_button2>();
        win->list = engine::handle_of(list);
        win->button_go = engine::handle_of(go);
        win->button_back = engine::handle_of(back);

        const engine::Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        for (int i = 0; i < 3; ++i) {
            // For i = 1 this gives an army of clan 2 with 20 foot soldiers and name 2, hence the
            // row "Merchant(20)".
            sc_global_unit& u = Add(1 + i, 0, {10.0f * (i + 1), 0, 5}, {G(1 + i, kFoot, 10 * (i + 1))});
            R(u).name_index = i + 1;
            info.clan[static_cast<std::size_t>(1 + i)].color = colours[i];
            u.color = colours[i];
            found.push_back(&u);
            windows.unit_0.push_back(engine::handle_of(&u));
        }
    }
    engine::GameObject& Win(int n) { return *windows.window[static_cast<std::size_t>(n)].window.get(); }
};

TEST_F(ManyUnits, ThreeArmiesGiveThreeRowsInTheirColoursAndGoSendsTheArmyToTheChosenOne) {
    world.step();  // the armies count their soldiers
    windows.ActivateWindow(true, Gwn(EnumGWN::many_units), true);
    world.step();
    EXPECT_EQ(list->names, (std::vector<std::string>{"Raider(10)", "Merchant(20)", "Guard(30)"}));
    ASSERT_EQ(list->colors.size(), 3u);
    EXPECT_FLOAT_EQ(list->colors[1].g, 1);
    EXPECT_EQ(windows.list_index_0, 0) << "the first row starts picked";
    EXPECT_EQ(go->text, "Go");
    EXPECT_EQ(back->text, "Back");

    // Picks a row other than the one selected at opening, so the target shows that Go reads the
    // current choice.
    windows.SelectList(1, 0);
    go->down_pressed = true;
    world.step();
    EXPECT_EQ(move->target.get(), &found[1]->object());
    EXPECT_FALSE(Win(Gwn(EnumGWN::many_units)).active_self()) << "the window closes";
}

TEST_F(ManyUnits, ReopeningListsAfreshAndBackSendsNobody) {
    windows.ActivateWindow(true, Gwn(EnumGWN::many_units), true);
    world.step();
    // Shortens the source while the window is still open; opening it again must replace the three
    // old rows, not add to them.
    windows.unit_0.resize(1);
    windows.ActivateWindow(true, Gwn(EnumGWN::many_units), true);
    world.step();
    EXPECT_EQ(list->names, (std::vector<std::string>{"Raider(10)"}));
    back->down_pressed = true;
    world.step();
    EXPECT_EQ(move->target.get(), nullptr);
    EXPECT_FALSE(Win(Gwn(EnumGWN::many_units)).active_self());
}

TEST_F(ManyUnits, AnObjectGoneSinceTheTapIsNeitherListedNorGoneTo) {
    windows.ActivateWindow(true, Gwn(EnumGWN::many_units), true);
    world.step();
    windows.SelectList(2, 0);
    // Destroyed after its row was picked: the selection still says 2, but the army's handle leads
    // to nothing, and Go must then leave the target empty.
    world->destroy(&found[2]->object());
    world.step();
    go->down_pressed = true;
    world.step();
    EXPECT_EQ(move->target.get(), nullptr);
}
