// The road from the game's own menu into a campaign and back: New game, campaign
// setting, slot, Play, the loading screen, the map's new campaign; a save; the menu
// again, Continue on that slot, and the saved campaign.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "menu/menu_scene.h"
#include "support/shipped_map.h"
#include "support/world.h"
#include "widgets/gui_button2.h"

namespace {

struct Road {
    std::unique_ptr<engine::Engine> e;

    Road() : e(testing_support::ShippedMapEngine(testing_support::fresh_temp_dir("road"), 5)) {
        RegisterMenuScene(*e);
        RegisterLoadingScene(*e);
    }
    void Press(const std::string& button) {
        engine::GameObject* o = e->find("MainMenu/Canvas/" + button).get();
        ASSERT_NE(o, nullptr) << button << " is not shown";
        o->get_component<gui_button2>()->down_pressed = true;
        e->step_frames(1, 1.0f / 60);
    }
    /// Frames until `scene` is in place and its first frame ran (at most 60).
    void Reach(const std::string& scene) {
        for (int i = 0; i < 60 && e->scene_name() != scene; ++i) {
            e->step_frames(1, 1.0f / 60);
        }
        ASSERT_EQ(e->scene_name(), scene);
        e->step_frames(2, 1.0f / 60);
    }
};

TEST(MenuRoad, NewGameThroughTheLoadingBarThenContinueTheSavedCampaign) {
    Road r;
    ASSERT_TRUE(r.e->load_scene("MenuNew"));
    r.e->step_frames(2, 1.0f / 60);
    r.Press("MainPanel/NewGame");
    r.Press("Mods/Play");
    r.Press("SaveSlots/Play");
    EXPECT_EQ(r.e->scene_name(), "Loading");
    r.Reach("GlobalMap_2");
    engine::Settings& s = r.e->settings();
    EXPECT_EQ(s.get_int("save_index"), 0);
    EXPECT_EQ(s.get_int("0save"), 0);
    auto* info = r.e->find("Info")->get_component<sc_info>();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->clan.empty()) << "a new campaign was set up";
    ASSERT_TRUE(testing_support::StartNewCampaign(*r.e));  // the set-up window's background button
    ASSERT_TRUE(info->Save());
    EXPECT_EQ(s.get_int("0save"), 1);

    Functions::LoadLevel(*r.e, -1);
    r.Reach("MenuNew");
    EXPECT_EQ(s.get_string("0save_name"), s.get_string("0player_name"))
        << "the saved slot is named at the start";
    r.Press("MainPanel/ContinueGame");
    r.Press("SaveSlots/Play");
    r.Reach("GlobalMap_2");
    info = r.e->find("Info")->get_component<sc_info>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(s.get_int("0save"), 1) << "continuing keeps the saved campaign";
}

}  // namespace
