// The picture grids of the map and mode choice under real taps: a tap selects the
// entry under it, an empty cell takes none, and a grid that may not select stays put.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "support/world.h"
#include "widgets/gui_maps.h"

namespace {

// Three columns of 96-pixel cells in the top-left quarter of a 1920 x 1080 screen.
struct MapGrid {
    testing_support::World world;
    gui_maps& grid = Make();

    gui_maps& Make() {
        engine::GameObject& o = world->create_object("Grid");
        o.transform().set_local_scale({0.5f, 0.5f, 1});
        auto& g = o.add_component<gui_maps>();
        g.scale = {3, 1};
        g.slot_size = g.fon_size = {0.05f, 0.05f};
        g.scroll_size = {0, 0};
        g.map.resize(2);
        g.map[1].index = 4;
        return g;
    }
    void Tap(engine::Vec2 gui) {
        auto& input = world->service<engine::Input>();
        const engine::Vec2 at{gui.x, 1080 - gui.y};
        input.feed_touch_down(0, at);
        world.step();
        input.feed_touch_up(0, at);
        world.step();
    }
};

TEST(ChoiceGridTaps, ATapSelectsTheEntryUnderItAndAnEmptyCellNone) {
    MapGrid g;
    g.world.step();
    g.Tap({2 * 96 + 48, 48});  // the third cell: past the two maps
    EXPECT_FALSE(g.grid.selected);
    EXPECT_EQ(g.grid.select_num, 0);
    g.Tap({96 + 48, 48});
    EXPECT_TRUE(g.grid.selected);
    EXPECT_EQ(g.grid.select_num, 1);

    g.grid.selected = false;
    g.grid.can_select = false;
    g.Tap({48, 48});
    g.grid.Select(0);
    EXPECT_FALSE(g.grid.selected);
    EXPECT_EQ(g.grid.select_num, 1);
}

TEST(ChoiceGridTaps, AnEmptyGridKeepsOneRowAndSelectsNothing) {
    MapGrid g;
    g.grid.Reset();
    g.world.step();
    EXPECT_EQ(g.grid.scale.y, 1);
    g.Tap({48, 48});
    EXPECT_FALSE(g.grid.selected);
}

}  // namespace
