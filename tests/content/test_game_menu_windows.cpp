// The map's statistics page and rate prompt as authored: the HUD's difficulty icon
// opens the statistics with the saved counters; the countdown opens the rate prompt,
// whose stars store the rating and whose close button hands the map back.
#include <gtest/gtest.h>

#include <memory>

#include "ads/uiwn_rate_app.h"
#include "campaign/global_map_scene.h"
#include "campaign/sc_global_game.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_menu.h"
#include "data/sc_info.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/settings.h"
#include "support/shipped_map.h"
#include "support/world.h"
#include "widgets/gui_label.h"

namespace {

// A shipped map with a new campaign already started. The engine owns the objects behind `w` and
// `info`, so the raw pointers are good only while `e` lives.
struct Map {
    std::unique_ptr<engine::Engine> e;
    global_windows* w = nullptr;
    sc_info* info = nullptr;

    // The directory name differs per test, which keeps the settings one test stores away from the
    // other. Failures are recorded with EXPECT because a constructor cannot use the fatal
    // assertions, so the tests check the pointers themselves.
    explicit Map(const char* data_name) {
        e = testing_support::ShippedMapEngine(testing_support::fresh_temp_dir(data_name), 5);
        EXPECT_TRUE(e->load_scene("GlobalMap_2"));
        e->step_frames(2, 1.0f / 60);
        EXPECT_TRUE(testing_support::StartNewCampaign(*e));
        e->step_frames(2, 1.0f / 60);
        w = e->find("GlobalWindows")->get_component<global_windows>();
        info = e->find("Info")->get_component<sc_info>();
    }
    // Invokes the button's click event directly, without a pointer position, then runs two frames
    // for the result to settle. The path is relative to `under` when that is given and is
    // otherwise looked up through the whole engine.
    void Tap(const char* path, engine::GameObject* under = nullptr) {
        engine::GameObject* o = under ? under->find_child(path) : e->find_any(path).get();
        ASSERT_NE(o, nullptr) << path;
        engine::Button* b = o->get_component<engine::Button>();
        ASSERT_NE(b, nullptr) << path;
        b->on_click.invoke();
        e->step_frames(2, 1.0f / 60);
    }
    // Stricter than having a window object: it must be the current window and active in the
    // hierarchy, so a closed prompt yields null even though its object still exists.
    engine::GameObject* Shown(EnumGWN n) {
        engine::GameObject* o = w->window[static_cast<std::size_t>(Gwn(n))].window.get();
        return w->window_num == Gwn(n) && o && o->active_in_hierarchy() ? o : nullptr;
    }
};

// The placeholder turns a missing label into a readable mismatch instead of a null access.
std::string Text(const engine::Handle<gui_label>& l) {
    return l ? l->text : "<no label>";
}

}  // namespace

TEST(GameMenuWindows, TheDifficultyIconOpensTheStatisticsWithTheSavedCounters) {
    Map m("map-statistics");
    ASSERT_TRUE(m.w && m.info);
    m.w->Close();
    ClassSaveInfo& s = m.info->save_info;
    // The values differ from one another, so a label wired to the wrong counter shows up. The
    // sword kills are left alone and must read 0 on a new campaign.
    s.kills = 12;
    s.deaths = 5;
    s.kills_bow = 3;
    s.kills_mace = 2;
    s.deaths_crossbow = 4;
    s.deaths_sword = 1;

    m.Tap("Input/TopBar/Difficulty");
    engine::GameObject* page = m.Shown(EnumGWN::menu_difficulty);
    ASSERT_NE(page, nullptr) << "a tap on the icon opens window 71";
    gwn_menu_difficulty* stats = page->get_component<gwn_menu_difficulty>();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(Text(stats->lab_kills), "Kills - 12");
    EXPECT_EQ(Text(stats->lab_deaths), "Wounds - 5");
    EXPECT_EQ(Text(stats->lab_kills_bow), "Bow - 3");
    EXPECT_EQ(Text(stats->lab_kills_mace), "Mace - 2");
    EXPECT_EQ(Text(stats->lab_kills_sword), "Sword - 0");
    EXPECT_EQ(Text(stats->lab_deaths_crossbow), "Crossbow - 4");
    EXPECT_EQ(Text(stats->lab_deaths_sword), "Sword - 1");
    // Only the prefix is compared, since the words after it depend on the chosen difficulty.
    EXPECT_EQ(Text(stats->box_difficulty).rfind("Difficulty - ", 0), 0u) << Text(stats->box_difficulty);
}

TEST(GameMenuWindows, TheRatePromptStoresTheStarsAndItsCloseHandsTheMapBack) {
    Map m("map-rate");
    ASSERT_TRUE(m.w && m.info);
    m.w->Close();
    // The stored rating is removed before it is loaded again, so the prompt starts from an unrated
    // state.
    m.e->settings().delete_key("rate1");
    m.w->LoadRate();
    // Ten frames at 1/60 s are about 0.17 s, well past the 0.05 s left on the countdown.
    m.info->game_info.rate_time = 0.05f;
    m.e->step_frames(10, 1.0f / 60);
    engine::GameObject* prompt = m.Shown(EnumGWN::rate_app);
    ASSERT_NE(prompt, nullptr) << "the countdown opens window 80";
    uiwn_rate_app* rate = prompt->get_component<uiwn_rate_app>();
    ASSERT_NE(rate, nullptr);
    ASSERT_EQ(rate->button_star.size(), 5u);
    // Exact equality after the remaining frames shows that the countdown was refilled on opening
    // and stood still while the prompt was up.
    EXPECT_EQ(m.info->game_info.rate_time, static_cast<float>(m.info->game_info.rate_time_max));

    m.Tap("Panel/Star3", prompt);
    // Star names count from zero, so Star3 is the fourth star and stores 4. This is checked before
    // closing because the tap alone must save it.
    EXPECT_EQ(m.e->settings().get_int("rate1"), 4) << "stored at the tap";
    m.Tap("Panel/Close", prompt);
    EXPECT_FALSE(prompt->active_self());
    EXPECT_EQ(m.w->rate, 4);
    EXPECT_EQ(m.Shown(EnumGWN::rate_app), nullptr);
    auto* game = m.e->find("GlobalGame")->get_component<sc_global_game>();
    EXPECT_FALSE(game->pause) << "the map runs on";

    // The same expired countdown as before, now with a rating of 4 in place, must open nothing.
    m.info->game_info.rate_time = 0.05f;
    m.e->step_frames(10, 1.0f / 60);
    EXPECT_EQ(m.Shown(EnumGWN::rate_app), nullptr) << "rated at the threshold: not asked again";
}
