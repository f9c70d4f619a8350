// The road through a town on the shipped map, through the windows made from their
// templates: meeting a friendly town, swearing fealty, buying a gate and a business
// whose line joins the weekly report, creating a production and collecting its
// products, and leaving for the town visit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "campaign/sc_global_build.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/gwn_business.h"
#include "campaign/windows/gwn_help.h"
#include "campaign/windows/gwn_town.h"
#include "campaign/windows/gwn_units.h"
#include "engine/log.h"
#include "shipped_map_world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_inventory_grids.h"
#include "widgets/gui_strips.h"

class TownRoad : public ShippedMapWorld {
protected:
    void Frames(int n = 2) { e->step_frames(n, 1.0f / 60); }
    template <class T>
    T& Shown(EnumGWN n) {
        EXPECT_EQ(w->window_num, Gwn(n));
        engine::GameObject* o = w->window[static_cast<std::size_t>(Gwn(n))].window.get();
        T* script = o ? o->get_component<T>() : nullptr;
        EXPECT_NE(script, nullptr) << "window " << Gwn(n);
        return *script;
    }
    void Press(const engine::Handle<gui_button2>& b) {
        ASSERT_TRUE(b) << "a button of the layout";
        b->down_pressed = true;
        Frames();
    }
};

TEST_F(TownRoad, AFriendlyTownLeadsToFealtyDefencesBusinessesProductionAndTheVisit) {
    sc_global_unit* town = nullptr;
    for (const auto& h : game->buildings) {
        const ClassGlobalMapUnit* r = h ? h->global_unit() : nullptr;
        if (r && r->type == 1 && r->clan != 0 && !town) {
            town = h.get();
        }
    }
    ASSERT_NE(town, nullptr);
    sc_global_build& build = *town->get_component<sc_global_build>();
    const int clan = town->global_unit()->clan;
    ClassGlobalMapUnit& army = info->global_unit[static_cast<std::size_t>(game->script_unit->index)];
    game->HitUnit(*game->script_unit, *town, false);
    Frames();

    // The volunteers are the town's own pool.
    ClassGlobalTypeUnit volunteers;
    volunteers.clan = clan;
    volunteers.count = volunteers.count_alive = 6;
    build.recruit.unit = {volunteers};
    Press(Shown<gwn_menu_town>(EnumGWN::menu_town).button_recruit);
    EXPECT_EQ(Shown<gwn_units>(EnumGWN::units).Shown(), &build.recruit);
    Press(Shown<gwn_units>(EnumGWN::units).button_back);

    // Fealty: the question, its OK, and the menu again.
    army.unit_count = 100;
    Press(Shown<gwn_menu_town>(EnumGWN::menu_town).button_oath);
    EXPECT_EQ(w->help_index, 1);
    Press(Shown<gwn_help>(EnumGWN::help).button_ok);
    Frames();
    EXPECT_EQ(army.clan, clan);
    EXPECT_EQ(w->window_num, Gwn(EnumGWN::menu_town));

    // A stronger gate.
    Press(Shown<gwn_menu_town>(EnumGWN::menu_town).button_control);
    gwn_town_control& control = Shown<gwn_town_control>(EnumGWN::menu_town_control);
    Press(control.button_gate[static_cast<std::size_t>(control.type)]);
    gui_inv_list& gates = *control.inv_list;
    const auto other = std::find_if(
        gates.element.begin(), gates.element.end(),
        [&](const ClassGiuInvList& g) { return g.text_0 != std::to_string(town->global_unit()->gate); });
    ASSERT_NE(other, gates.element.end());
    gates.select = true;
    gates.select_index = static_cast<int>(other - gates.element.begin());
    const int money = info->money;
    Press(control.button_buy);
    EXPECT_EQ(std::to_string(town->global_unit()->gate), other->text_0);
    EXPECT_LT(info->money, money);
    Press(control.button_back);

    // A coop, and its line in the weekly report.
    Press(Shown<gwn_menu_town>(EnumGWN::menu_town).button_town);
    Press(Shown<gwn_menu_town2>(EnumGWN::menu_town2).button_bis);
    gwn_bisnes& land = Shown<gwn_bisnes>(EnumGWN::menu_town_bisnes);
    land.inv_bisnes->select_num = 0;
    Press(land.button_buy);
    ASSERT_FALSE(build.old_buisness.empty());
    EXPECT_TRUE(build.old_buisness[0]);
    Press(land.button_back);
    game->Profit();
    EXPECT_TRUE(std::any_of(game->profit.begin(), game->profit.end(),
                            [](const ClassProfit& l) { return l.type == 5; }));
    Frames();
    Shown<gwn_profit>(EnumGWN::profit);
    w->ActivateWindow(true, Gwn(EnumGWN::menu_town2), true);
    Frames();

    // A production in the first slot; its products come out into the inventory.
    Press(Shown<gwn_menu_town2>(EnumGWN::menu_town2).button_create_buisnese);
    gwn_buisnes_empty& slots = Shown<gwn_buisnes_empty>(EnumGWN::menu_bisnes_empty);
    ASSERT_FALSE(slots.button.empty());
    Press(slots.button[0]);
    gwn_create_buisnese& production = Shown<gwn_create_buisnese>(EnumGWN::menu_create_bisnes);
    production.inv_create_buisness->select_num = 0;  // the coop needs no resources
    Press(production.button_next);
    EXPECT_EQ(build.create_buisness[0].type, 1);
    EXPECT_TRUE(production.win_buisness->active_self());
    const std::size_t provisions = info->GetInventory(1).size();
    build.create_buisness[0].product = {30, 26};  // eggs and a fried chicken
    production.LoadProducts();
    Press(production.but_take_product_all);
    EXPECT_TRUE(build.create_buisness[0].product.empty());
    EXPECT_EQ(info->GetInventory(1).size(), provisions + 2);

    // "Enter the room" saves and asks for the town scene.
    e->settings().set_int("LoadLevel", 99);
    Press(production.button_go_build);
    EXPECT_EQ(e->settings().get_int("LoadLevel"), 7);
    EXPECT_EQ(e->settings().get_int("game_mod", -1), 0);
    for (const std::string& line : engine::log_lines()) {
        for (const char* mine :
             {"gwn_menu", "gwn_town", "gwn_bisnes", "gwn_buisnes", "gwn_profit", "gwn_create"}) {
            EXPECT_EQ(line.find(mine), std::string::npos) << line;
        }
    }
}
