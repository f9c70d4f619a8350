// The map scene's window manager as authored: its table, the message windows it
// creates from their templates and the task button's notice.
#include <gtest/gtest.h>

#include <memory>

#include "campaign/global_map_scene.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_help.h"
#include "campaign/windows/gwn_notices.h"
#include "campaign/windows/gwn_player_menu.h"
#include "campaign/windows/gwnui_skills.h"
#include "engine/engine.h"
#include "engine/canvas.h"
#include "support/shipped_map.h"
#include "support/world.h"
#include "widgets/ui_canvas_kit.h"
#include "widgets/gui_label.h"

namespace {

// The shipped map on a fresh slot, past its first frames.
std::unique_ptr<engine::Engine> OpenMap(const char* data_name) {
    auto e = testing_support::ShippedMapEngine(testing_support::fresh_temp_dir(data_name), 5);
    EXPECT_TRUE(e->load_scene("GlobalMap_2"));
    e->step_frames(2, 1.0f / 60);
    return e;
}

}  // namespace

TEST(GlobalMapWindows, TheTaskButtonShowsTheNoticeFromItsTemplate) {
    auto opened = OpenMap("map-windows");
    engine::Engine& e = *opened;
    global_windows* w = e.find("GlobalWindows")->get_component<global_windows>();
    ASSERT_NE(w, nullptr);
    EXPECT_GE(w->window.size(), static_cast<std::size_t>(kGwnCount));  // windows past the numbered ones may follow
    EXPECT_TRUE(w->window[Gwn(EnumGWN::help)].window_ui.Has());
    EXPECT_TRUE(w->window[Gwn(EnumGWN::help1)].window_ui.Has());

    ASSERT_NE(w->language.get(), nullptr) << "the scene hands the manager its language";
    w->Button(8);
    e.step_frames(2, 1.0f / 60);
    EXPECT_EQ(w->window_num, Gwn(EnumGWN::help1));
    engine::GameObject* notice = w->window[Gwn(EnumGWN::help1)].window.get();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->active_in_hierarchy());
    gwn_help* help = notice->get_component<gwn_help>();
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->label.get(), nullptr);
    EXPECT_EQ(help->label->text, "You have no tasks");
}

// The windows of a campaign's start and its notices come from their templates with
// their scripts, and open on the map even before anything has filled their fields.
TEST(GlobalMapWindows, TheStartAndNoticeWindowsOpenFromTheirTemplates) {
    auto opened = OpenMap("map-windows-start");
    engine::Engine& e = *opened;
    global_windows* w = e.find("GlobalWindows")->get_component<global_windows>();
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::player_menu)) << "a fresh slot opens the set-up";
    ASSERT_TRUE(testing_support::StartNewCampaign(e));
    struct Case {
        EnumGWN window;
        bool (*has_script)(engine::GameObject&);
    };
    const Case cases[] = {
        {EnumGWN::player_menu, [](engine::GameObject& g) { return g.get_component<gwn_player_menu>() != nullptr; }},
        {EnumGWN::menu_skills, [](engine::GameObject& g) { return g.get_component<gwnui_skills>() != nullptr; }},
        {EnumGWN::town_loss, [](engine::GameObject& g) { return g.get_component<gwn_town_loss>() != nullptr; }},
        {EnumGWN::attack_your_town, [](engine::GameObject& g) { return g.get_component<gwn_mail>() != nullptr; }},
        {EnumGWN::info, [](engine::GameObject& g) { return g.get_component<gwn_info>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Gwn(c.window));
        w->OpenWindow(c.window, true);
        e.step_frames(2, 1.0f / 60);
        ASSERT_EQ(w->window_num, Gwn(c.window));
        engine::GameObject* root = w->window[Gwn(c.window)].window.get();
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->active_in_hierarchy());
        EXPECT_TRUE(c.has_script(*root));
        w->Close();
    }
    // The skills window shows the player's character from the new campaign.
    w->OpenWindow(EnumGWN::menu_skills, true);
    e.step_frames(2, 1.0f / 60);
    auto* skills = w->window[Gwn(EnumGWN::menu_skills)].window->get_component<gwnui_skills>();
    ASSERT_EQ(skills->units.size(), 1u);
    ASSERT_TRUE(skills->text_level);
    EXPECT_NE(skills->text_level->text.find("level"), std::string::npos) << skills->text_level->text;
    ASSERT_EQ(skills->skill.size(), 30u);
    ASSERT_TRUE(skills->skill[0]->text_name);
    EXPECT_EQ(skills->skill[0]->text_name->text, "Health");
}
