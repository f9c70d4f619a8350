// The politics windows of the map scene as authored: each opens from its template
// with its script and captions, the states button lists the clans, and a peace is
// made for its price through the king's menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "campaign/global_map_scene.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_army.h"
#include "campaign/windows/gwn_king.h"
#include "campaign/windows/gwn_tribute.h"
#include "campaign/windows/gwn_war.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "support/shipped_map.h"
#include "support/world.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"

namespace {

// Starts a new campaign on the real content for each test. The engine is owned here, and w and
// info point into it, so they last no longer than it does. Tests open a window with Open or
// through the interface, act with Press, and read the result from the window scripts and from
// info.
class PoliticsContent : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> e;
    global_windows* w = nullptr;
    sc_info* info = nullptr;

    void SetUp() override {
        engine::EngineOptions o;
        // A fresh folder keeps saves of earlier runs out of the test, and the set seed makes runs
        // repeatable.
        o.data_dir = testing_support::fresh_temp_dir("politics-windows");
        o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
        o.seed = 7;
        e = std::make_unique<engine::Engine>(o);
        // The scene is registered before load_scene asks for it by name.
        RegisterGlobalMapScene(*e, nullptr);
        ASSERT_TRUE(e->load_scene("GlobalMap_2"));
        e->step_frames(2, 1.0f / 60);
        ASSERT_TRUE(testing_support::StartNewCampaign(*e));  // a fresh slot starts from its set-up window
        e->step_frames(1, 1.0f / 60);
        w = e->find("GlobalWindows")->get_component<global_windows>();
        info = e->find("Info")->get_component<sc_info>();
        ASSERT_TRUE(w && info);
        // The tests use entry 0 without checking, so an empty list has to stop them here.
        ASSERT_FALSE(info->global_unit.empty());
    }

    // Opens a window, lets it run two frames and returns its script. The result is null if the
    // window was not made, is not active or carries no script of type T, so callers must check it.
    template <class T>
    T* Open(EnumGWN n) {
        w->OpenWindow(n, true);
        e->step_frames(2, 1.0f / 60);
        engine::GameObject* o = w->window[static_cast<std::size_t>(Gwn(n))].window.get();
        return o && o->active_self() ? o->get_component<T>() : nullptr;
    }
    // One frame after the flag is enough for the window to act, so a test can check the new window
    // or state right after the call. A null handle ends only this helper.
    void Press(const engine::Handle<gui_button2>& b) {
        ASSERT_TRUE(b);
        b->down_pressed = true;
        e->step_frames(1, 1.0f / 60);
    }
};

TEST_F(PoliticsContent, EveryWindowOpensFromItsTemplateWithItsCaptions) {
    // Entry 0 is the player's own unit, and it is made king before the king's windows are opened.
    info->global_unit[0].king = 1;
    // The lambda is generic because it is called with many script types. A missing window or
    // button gives "(none)", so it is reported as a wrong caption and the remaining windows are
    // still tried.
    auto back = [](auto* script) {
        return script && script->button_back ? script->button_back->text : "(none)";
    };
    EXPECT_EQ(back(Open<gwn_war>(EnumGWN::war)), "Back");
    EXPECT_EQ(back(Open<gwn_defence_town>(EnumGWN::attack_town)), "Back");
    EXPECT_EQ(back(Open<gwn_king>(EnumGWN::menu_king)), "Back");
    EXPECT_EQ(back(Open<gwn_army>(EnumGWN::army)), "Back");
    EXPECT_EQ(back(Open<gwn_war_peace>(EnumGWN::war_peace)), "Back");
    EXPECT_EQ(back(Open<gwn_wp_aply>(EnumGWN::war_peace_aply)), "Back");
    EXPECT_EQ(back(Open<gwn_unions>(EnumGWN::clans_war)), "Back");
    EXPECT_EQ(back(Open<gwn_diplomacy>(EnumGWN::menu_diplomacy)), "Back");
    EXPECT_EQ(back(Open<gwn_clans>(EnumGWN::clans)), "Back");
    EXPECT_EQ(back(Open<gwn_respect_clans>(EnumGWN::clans_respect)), "Back");
    EXPECT_EQ(back(Open<gwn_tribute>(EnumGWN::tribute)), "Back");
    // This window puts a question to the player, so its back button refuses the offer and is
    // captioned accordingly.
    EXPECT_EQ(back(Open<gwn_tribute_aply>(EnumGWN::war_tribute_aply)), "Refuse");
    EXPECT_EQ(back(Open<gwn_respect_clans_menu>(EnumGWN::respect_clan_menu)), "Back");
    EXPECT_EQ(back(Open<gwn_gocastle>(EnumGWN::go_to_castle)), "Back");

    gwn_unions* grid = Open<gwn_unions>(EnumGWN::clans_war);
    ASSERT_NE(grid, nullptr);
    // The grid has a label for each pair of clans: 5 clans make 25 labels.
    EXPECT_EQ(grid->label.size(), grid->clan.size() * grid->clan.size());
    EXPECT_EQ(grid->lab_clan_0[0]->text, "RUS");
    // Label 0 is the first clan against itself, a pair that has no relation to show.
    EXPECT_EQ(grid->label[0]->text, "") << "a clan with itself";
}

TEST_F(PoliticsContent, TheStatesButtonListsEveryClan) {
    w->Button(3);
    e->step_frames(2, 1.0f / 60);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::clans));
    gwn_clans* clans = w->window[Gwn(EnumGWN::clans)].window->get_component<gwn_clans>();
    ASSERT_NE(clans, nullptr);
    ASSERT_EQ(clans->list_0->element.size(), info->current_mod.all_clans.size());
    EXPECT_EQ(clans->list_0->element[1].name, "RUS");
    // Nothing has been picked yet, so the caption must name the clan of the first row.
    EXPECT_EQ(clans->label_0->text, clans->list_0->element[0].name + " is at war with");
}

TEST_F(PoliticsContent, AKingMakesPeaceForItsPriceThroughDiplomacy) {
    info->global_unit[0].king = 1;
    const int player = info->global_unit[0].clan;
    // The biggest state at war with the player.
    int enemy = -1;
    // The first clan that is not the player's is taken as it comes, and a later one replaces it
    // only with strictly more buildings. With counts 4, 7, 7 the second is kept, because a tie
    // does not replace it.
    for (int k : info->current_mod.clans) {
        if (k != player && (enemy < 0 || info->clan[k].building.size() > info->clan[enemy].building.size())) {
            enemy = k;
        }
    }
    ASSERT_GE(enemy, 0);
    ASSERT_GE(info->clan[enemy].building.size(), 6u);
    // respect_clan holds an index into the campaign's list of relations, not the relation itself.
    // The test keeps the index to set the war now and to read the peace from the same entry at the
    // end.
    const int entry = info->clan[player].respect_clan[enemy];
    info->current_mod.clan_respect[entry].state = EnumClanRespectType::War;
    info->clan[enemy].war_time = 0;
    info->money = 90000;
    // The money is kept both as a number and in encoded form, so the two are set to the same
    // amount together.
    info->money_current = sc_info::Encode("90000");

    gwn_diplomacy* menu = Open<gwn_diplomacy>(EnumGWN::menu_diplomacy);
    ASSERT_NE(menu, nullptr);
    Press(menu->button_peace);
    gwn_war_peace* list = w->window[Gwn(EnumGWN::war_peace)].window->get_component<gwn_war_peace>();
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::war_peace));
    // The list's rows are not clan numbers, so the enemy's position has to be found: if clan 7
    // stands third, row 2 is selected. If it is not listed at all, the test stops here.
    const auto row = std::find(list->clan.begin(), list->clan.end(), enemy);
    ASSERT_NE(row, list->clan.end());
    // The row is selected before the button is pressed, because the press acts on the current
    // selection.
    w->SelectList(static_cast<int>(row - list->clan.begin()), 0);
    Press(list->button_go);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::war_peace_aply));
    gwn_wp_aply* question = w->window[Gwn(EnumGWN::war_peace_aply)].window->get_component<gwn_wp_aply>();
    EXPECT_EQ(question->money, 30000);
    Press(question->button_ok);
    EXPECT_EQ(info->current_mod.clan_respect[entry].state, EnumClanRespectType::Peace);
    // The price is taken once: 90000 less 30000 leaves 60000.
    EXPECT_EQ(info->money, 60000);
    EXPECT_EQ(w->window_num, Gwn(EnumGWN::war)) << "the report of the peace";
}

}  // namespace
