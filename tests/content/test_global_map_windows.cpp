// The map scene's window manager as authored: its table, the message windows it
// creates from their templates and the task button's notice.
#include <gtest/gtest.h>

#include <memory>

#include "campaign/global_map_scene.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_help.h"
#include "engine/engine.h"
#include "support/world.h"
#include "widgets/gui_label.h"

TEST(GlobalMapWindows, TheTaskButtonShowsTheNoticeFromItsTemplate) {
    engine::EngineOptions o;
    o.data_dir = testing_support::fresh_temp_dir("map-windows");
    o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    o.seed = 5;
    engine::Engine e(o);
    RegisterGlobalMapScene(e, nullptr);
    ASSERT_TRUE(e.load_scene("GlobalMap_2"));
    e.step_frames(2, 1.0f / 60);
    global_windows* w = e.find("GlobalWindows")->get_component<global_windows>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->window.size(), static_cast<std::size_t>(kGwnCount));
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
