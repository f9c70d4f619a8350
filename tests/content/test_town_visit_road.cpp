// The town visit played through from the shipped map: a town's tavern visit goes
// through the loading screen into "TownInteriorNew", inside the tavern of the
// building met on the map; the HUD's exit saves and returns to the map, which reads
// back what the visit changed.
#include <gtest/gtest.h>

#include <string>

#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/scene_scripts.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/gwn_business.h"
#include "campaign/windows/gwn_town.h"
#include "dialogue/town/sc_interior.h"
#include "dialogue/town/sc_town.h"
#include "dialogue/town/town_scene.h"
#include "menu/menu_scene.h"
#include "shipped_map_world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_inventory_grids.h"
#include "widgets/gui_canvas_event_buttons.h"

// Plays a town visit across scene changes, from the campaign map into the town interior and, in
// the tavern test, back again. MeetATown opens the meeting with a town on the map, Shown fetches a
// window's script, and buttons are pressed by setting down_pressed and letting frames run. Reach
// then steps the engine until the wanted scene is loaded. Objects of one scene are looked up
// afresh after a change, and what must outlive it is copied into plain numbers first.
class TownVisitRoad : public ShippedMapWorld {
protected:
    void SetUp() override {
        // The base set-up comes first: the scene registrations below already use its engine.
        ShippedMapWorld::SetUp();
        RegisterTownScene(*e);
        RegisterLoadingScene(*e);
        e->settings().set_int("open_button_opt", 1);
    }
    void Frames(int n = 2) { e->step_frames(n, 1.0f / 60); }
    // Steps until `scene` has loaded and run a few frames; false after 30 s.
    bool Reach(const std::string& scene) {
        // At most 1800 single frames, 30 s at 60 a second. The name is compared after every frame,
        // so a loading screen on the way is simply a name that does not match yet.
        for (int f = 0; f < 30 * 60; ++f) {
            Frames(1);
            if (e->scene_name() == scene) {
                // Three extra frames let the new scene's scripts start before a test reads them.
                Frames(3);
                return true;
            }
        }
        return false;
    }
    // Takes the first building whose record has type 1 and a clan other than 0, and reports a
    // meeting between it and the player's unit directly, with no walking. Empty handles and
    // buildings without a record are passed over; null comes back when nothing fits, so callers
    // assert on it.
    sc_global_unit* MeetATown() {
        for (const auto& h : game->buildings) {
            const ClassGlobalMapUnit* r = h ? h->global_unit() : nullptr;
            if (r && r->type == 1 && r->clan != 0) {
                game->HitUnit(*game->script_unit, *h, false);
                Frames();
                return h.get();
            }
        }
        return nullptr;
    }
    // Precondition: window n has already been made and carries a T, so open it and run frames
    // before calling this.
    template <class T>
    T& Shown(EnumGWN n) {
        engine::GameObject* o = w->window[static_cast<std::size_t>(Gwn(n))].window.get();
        return *o->get_component<T>();
    }
};

TEST_F(TownVisitRoad, TheTavernVisitOpensTheTownAndTheExitReturnsToTheMapWithTheVisitSaved) {
    sc_global_unit* town = MeetATown();
    ASSERT_NE(town, nullptr);
    // Copied now because the map scene, and the town object with it, is replaced before these
    // numbers are compared.
    const int building = town->index;
    const int clan = town->global_unit()->index_clan;
    const int unit = town->global_unit()->index_unit;
    w->ActivateWindow(true, Gwn(EnumGWN::menu_town2), true);
    Frames();
    gwn_menu_town2& menu = Shown<gwn_menu_town2>(EnumGWN::menu_town2);
    ASSERT_TRUE(menu.button_tavern);
    // Only a flag is set here; the press takes effect in the frames that Reach steps.
    menu.button_tavern->down_pressed = true;
    ASSERT_TRUE(Reach("TownInteriorNew"));

    sc_town* visit = e->find("Town")->get_component<sc_town>();
    ASSERT_NE(visit, nullptr);
    EXPECT_EQ(visit->build_unit_index, unit);
    EXPECT_EQ(visit->build_unit_clan, clan);
    EXPECT_TRUE(visit->interior_activate);
    // The tavern is interior point 5, while the production in slot 0 of the next test opens point
    // 0.
    EXPECT_EQ(visit->current_interior_point, 5);
    ASSERT_NE(visit->interior[5].interior.get(), nullptr);
    sc_info* town_info = e->find("Info")->get_component<sc_info>();
    ASSERT_NE(town_info, nullptr);
    // What the visit changes reaches the slot when the player leaves.
    const int money = town_info->money;
    // A loss of 123 is easy to recognise: the map must later show exactly money - 123, which
    // proves that the visit's change was saved and read back, not just kept in the town's own
    // sc_info.
    town_info->AddMoney(-123);
    sc_game* controller = e->find("Game")->get_component<sc_game>();
    gui_convas_button* exit = controller->script_input->ui_but_exit.get();
    ASSERT_NE(exit, nullptr);
    // The press below works through a flag, so it would not reveal a hidden button; visibility
    // needs its own check, including the button's parents.
    EXPECT_TRUE(exit->object().active_in_hierarchy()) << "the player must see the way out";
    exit->down_pressed = true;
    ASSERT_TRUE(Reach("GlobalMap_2"));
    EXPECT_EQ(e->settings().get_int("LoadLevel"), 0);
    // Info is found again because this is the map's object, not the one the visit used.
    sc_info* map_info = e->find("Info")->get_component<sc_info>();
    ASSERT_NE(map_info, nullptr);
    EXPECT_EQ(map_info->money, money - 123);
    // building is an index into global_unit, so the list read back must be longer than it for the
    // town to have kept its place.
    EXPECT_GT(map_info->global_unit.size(), static_cast<std::size_t>(building));
}

TEST_F(TownVisitRoad, GoingToAProductionOpensItsFurnishedRoomAndOnlyItsStreetDoor) {
    sc_global_unit* town = MeetATown();
    ASSERT_NE(town, nullptr);
    sc_global_build& build = *town->get_component<sc_global_build>();
    w->ActivateWindow(true, Gwn(EnumGWN::menu_town2), true);
    Frames();
    Shown<gwn_menu_town2>(EnumGWN::menu_town2).button_create_buisnese->down_pressed = true;
    Frames();
    gwn_buisnes_empty& slots = Shown<gwn_buisnes_empty>(EnumGWN::menu_bisnes_empty);
    ASSERT_FALSE(slots.button.empty());
    slots.button[0]->down_pressed = true;
    Frames();
    gwn_create_buisnese& production = Shown<gwn_create_buisnese>(EnumGWN::menu_create_bisnes);
    // The row must be chosen before the press, since the press creates the production from the
    // selected row; row 0 gives type 1.
    production.inv_create_buisness->select_num = 0;  // the coop
    production.button_next->down_pressed = true;
    Frames();
    ASSERT_EQ(build.create_buisness[0].type, 1);
    // Set before leaving, so that the count travels with the save. Two animals mean that entries 0
    // and 1 are shown in the room and entry 2 is not.
    build.create_buisness[0].animals_count = 2;
    production.button_go_build->down_pressed = true;
    ASSERT_TRUE(Reach("TownInteriorNew"));

    sc_town* visit = e->find("Town")->get_component<sc_town>();
    ASSERT_NE(visit, nullptr);
    EXPECT_EQ(visit->current_interior_point, 0);
    EXPECT_TRUE(visit->interior_activate);
    // Of the business doors, only that of slot 0, where the production was created, may be active.
    for (int p = 0; p < sc_town::kBusinessSlots; ++p) {
        EXPECT_EQ(visit->interior[static_cast<std::size_t>(p)].door->object().active_self(), p == 0) << p;
    }
    sc_interior* room = visit->interior[0].interior.get();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->buisnese_type, sc_interior::EnumBuisneseType::coop);
    const ClassInteriorType& coop = room->buisnese[0];
    EXPECT_TRUE(coop.current->active_self()) << "the coop's own furnishing";
    EXPECT_TRUE(coop.animals[0]->active_self() && coop.animals[1]->active_self());
    EXPECT_FALSE(coop.animals[2]->active_self());
    EXPECT_FALSE(room->buisnese[1].current->active_self()) << "not the pigsty's";
}
