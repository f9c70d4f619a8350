// The map scene's HUD hints, its market menu pages and its units-at-one-spot window
// as authored.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "campaign/windows/global_windows.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/gwn_many_units.h"
#include "campaign/windows/gwn_shop.h"
#include "campaign/windows/sc_button_help.h"
#include "widgets/gui_list.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "support/shipped_map.h"
#include "support/world.h"
#include "widgets/gui_button2.h"

namespace {

// Returns the shipped map with a new campaign already started. Two frames run after the scene load
// and two more after the start, so tests read objects that have been through frames. The checks
// are EXPECT because ASSERT cannot be used in a function that returns a value: a failed load is
// reported and the test still goes on. The caller owns the engine and must keep it alive while
// using pointers into it.
std::unique_ptr<engine::Engine> OpenMap() {
    auto e = testing_support::ShippedMapEngine(testing_support::fresh_temp_dir("map-hints"), 5);
    EXPECT_TRUE(e->load_scene("GlobalMap_2"));
    e->step_frames(2, 1.0f / 60);
    EXPECT_TRUE(testing_support::StartNewCampaign(*e));
    e->step_frames(2, 1.0f / 60);
    return e;
}

}  // namespace

// Ten buttons start with a hint each. One click on button 1 has to take exactly one hint away, 10
// to 9, and store the setting whose name ends in the same 1.
TEST(MapHintsAndMenus, EveryHudButtonBlinksUntilItsFirstClick) {
    auto opened = OpenMap();
    engine::Engine& e = *opened;
    sc_button_help* help = e.find("ButtonHelp")->get_component<sc_button_help>();
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->button_ui.size(), 10u);
    EXPECT_EQ(help->help_button_ui.size(), 10u);
    engine::Button* map = help->button_ui[1].get();
    ASSERT_NE(map, nullptr);
    // The event is invoked directly with no frame afterwards, so the click handler must write the
    // setting and shrink the list at once.
    map->on_click.invoke();
    EXPECT_EQ(e.settings().get_int("1.8help_button_ui_1"), 1);
    EXPECT_EQ(help->help_button_ui.size(), 9u);
}

TEST(MapHintsAndMenus, TheShopButtonOpensTheMarketMenuWhoseButtonsOpenTheirDepartments) {
    auto opened = OpenMap();
    engine::Engine& e = *opened;
    global_windows* w = e.find("GlobalWindows")->get_component<global_windows>();
    w->Button(9);
    e.step_frames(2, 1.0f / 60);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::menu_shop));
    gwn_simple_windows* menu = w->window[Gwn(EnumGWN::menu_shop)].window->get_component<gwn_simple_windows>();
    ASSERT_NE(menu, nullptr);
    // Stops the test on a wrong count, because entries 0, 2 and 7 are read below.
    ASSERT_EQ(menu->button.size(), 8u);
    EXPECT_EQ(menu->button[0]->text, "Armor");
    EXPECT_EQ(menu->button[7]->text, "Provisions");
    EXPECT_EQ(menu->button_back->text, "Back");

    // "Sell" opens the sale window; its Back returns to the menu.
    menu->button[2]->down_pressed = true;
    e.step_frames(2, 1.0f / 60);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::sell));
    gwn_sale* sale = w->window[Gwn(EnumGWN::sell)].window->get_component<gwn_sale>();
    ASSERT_NE(sale, nullptr);
    sale->button_back->down_pressed = true;
    e.step_frames(2, 1.0f / 60);
    EXPECT_EQ(w->window_num, Gwn(EnumGWN::menu_shop));

    // This is the menu pointer taken before the sale window opened, so the menu object must
    // survive being left and returned to.
    menu->button[0]->down_pressed = true;
    e.step_frames(2, 1.0f / 60);
    EXPECT_EQ(w->window_num, Gwn(EnumGWN::market_armor));
    gwn_shop_objects* armor =
        w->window[Gwn(EnumGWN::market_armor)].window->get_component<gwn_shop_objects>();
    ASSERT_NE(armor, nullptr);
    EXPECT_EQ(armor->button[0]->text, "helmets");
    armor->button_back->down_pressed = true;
    e.step_frames(2, 1.0f / 60);
    EXPECT_EQ(w->window_num, Gwn(EnumGWN::menu_shop)) << "Back returns to the menu it came from";
}

TEST(MapHintsAndMenus, SeveralObjectsUnderATapAreListedAndGoSendsTheArmy) {
    auto opened = OpenMap();
    engine::Engine& e = *opened;
    global_windows* w = e.find("GlobalWindows")->get_component<global_windows>();
    sc_global_game* game = w->script_game.get();
    ASSERT_NE(game, nullptr);
    std::vector<sc_global_unit*> others;
    // Takes the first two units other than the player's own; empty handles are passed over.
    for (const auto& h : game->unit) {
        if (sc_global_unit* u = h.get(); u && u != game->script_unit.get() && others.size() < 2) {
            others.push_back(u);
        }
    }
    ASSERT_EQ(others.size(), 2u);
    // The window lists what unit_0 holds, so it is filled before the window opens.
    w->unit_0 = {engine::handle_of(others[0]), engine::handle_of(others[1])};
    w->OpenWindow(EnumGWN::many_units, true);
    e.step_frames(1, 1.0f / 60);
    gwn_many_units* win = w->window[Gwn(EnumGWN::many_units)].window->get_component<gwn_many_units>();
    ASSERT_NE(win, nullptr);
    ASSERT_EQ(win->list->names.size(), 2u);
    EXPECT_NE(win->list->names[1].find('('), std::string::npos);
    EXPECT_EQ(win->button_go->text, "Go");
    // Row 1 is chosen instead of row 0 so that the last check can tell a followed selection from a
    // window that just takes the first unit.
    w->SelectList(1, 0);
    win->button_go->down_pressed = true;
    e.step_frames(1, 1.0f / 60);
    ASSERT_NE(game->script_unit_move.get(), nullptr);
    EXPECT_EQ(game->script_unit_move->target.get(), &others[1]->object());
}
