// The shipped campaign map after a new campaign has started, seeded: the window
// manager, the campaign controller and the campaign data.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "campaign/sc_global_game.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "support/shipped_map.h"
#include "support/world.h"

class ShippedMapWorld : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> e =
        testing_support::ShippedMapEngine(testing_support::fresh_temp_dir("shipped-map"), 5);
    global_windows* w = nullptr;
    sc_global_game* game = nullptr;
    sc_info* info = nullptr;

    void SetUp() override {
        ASSERT_TRUE(e->load_scene("GlobalMap_2"));
        e->step_frames(1, 1.0f / 60);
        ASSERT_TRUE(testing_support::StartNewCampaign(*e));
        e->step_frames(2, 1.0f / 60);
        w = e->find("GlobalWindows")->get_component<global_windows>();
        game = e->find("GlobalGame")->get_component<sc_global_game>();
        info = e->find("Info")->get_component<sc_info>();
        ASSERT_TRUE(w && game && info && game->script_unit);
    }
};
