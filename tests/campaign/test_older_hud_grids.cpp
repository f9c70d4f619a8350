// The older map HUD's inventory grid and caption list on a small fixture: where the
// cells lie and what they show, a press picking an entry (and none on an empty cell),
// grid sizes from bad scene data, and the caption list's rows and choice.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "campaign/sc_global_unit.h"
#include "campaign/windows/sc_gui.h"
#include "campaign/windows/sc_gui_lists.h"
#include "data/sc_info.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "support/log_count.h"
#include "support/world.h"

namespace {

constexpr const char* kItemPicture = "catalogue/assets/helmet";  // a picture of the fixtures
constexpr const char* kSelect = "slot/select";
constexpr const char* kBack = "slot/back";
constexpr const char* kBoots = "slot/boots";

struct Hud {
    testing_support::World w;
    sc_info* info = nullptr;
    sc_global_unit* army = nullptr;
    sc_gui* hud = nullptr;
    sc_inventory* grid = nullptr;
    float W = static_cast<float>(engine::screen_width());
    float H = static_cast<float>(engine::screen_height());

    Hud() {
        engine::Engine& e = *w;
        engine::GameObject& io = e.create_object("Info");
        info = &io.add_component<sc_info>();
        info->objects.resize(4);
        info->objects[2].image_res.path = kItemPicture;
        info->objects[3].type = 2;  // boots, without a picture of their own
        army = &e.create_object("Army").add_component<sc_global_unit>();
        engine::GameObject& root = e.create_object("GUI");
        hud = &root.add_component<sc_gui>();
        hud->unit = engine::handle_of(&army->object());
        // Three columns of two rows, each cell a tenth of the screen width, from (0.1, 0.2).
        engine::GameObject& g = e.create_object("Grid", &root);
        g.transform().set_local_position({0.1f, 0.2f, 0});
        g.transform().set_local_scale({0.3f, 0.2f, 1});
        grid = &g.add_component<sc_inventory>();
        grid->scale = {3, 2};
        grid->slot_size = {0.1f, 0.1f};
        grid->texture.path = kBack;
        grid->texture_select.path = kSelect;
        grid->texture_kind = {{"slot/helmet"}, {"slot/body"}, {kBoots}};
        Carry({1, 1, 2, 3});
        w.step();
    }
    void Carry(std::vector<int> items) {
        army->inventory.clear();
        for (int index : items) {
            ClassInventoryItem item;
            item.index = index;
            army->inventory.push_back(item);
        }
    }
    float Slot() const { return 0.1f * W; }
    engine::Rect Cell(int column, int row) const {
        return {0.1f * W + Slot() * static_cast<float>(column), 0.2f * H + Slot() * static_cast<float>(row), Slot(),
                Slot()};
    }
    void Press(engine::Rect r) {
        auto& input = w->service<engine::Input>();
        const engine::Vec2 at{r.x + r.width / 2, H - (r.y + r.height / 2)};
        input.feed_touch_down(0, at);
        w.step();
        input.feed_touch_up(0, at);
        w.step();
    }
    std::vector<engine::Rect> Drawn(const std::string& path) {
        std::vector<engine::Rect> out;
        for (const engine::DrawCommand& d : w->service<engine::Gui>().draws()) {
            if (d.kind == engine::DrawKind::Texture && d.texture.path == path) {
                out.push_back(d.rect);
            }
        }
        return out;
    }
};

void ExpectRect(engine::Rect got, engine::Rect want) {
    EXPECT_NEAR(got.x, want.x, 0.5f);
    EXPECT_NEAR(got.y, want.y, 0.5f);
    EXPECT_NEAR(got.width, want.width, 0.5f);
    EXPECT_NEAR(got.height, want.height, 0.5f);
}

TEST(OlderHudGrids, TheInventoryGridShowsEntriesRowByRowAndAPressPicksOne) {
    Hud h;
    // Entry 2 (the pictured item) is the third cell of the first row.
    const std::vector<engine::Rect> pictures = h.Drawn(kItemPicture);
    ASSERT_EQ(pictures.size(), 1u);
    ExpectRect(pictures[0], h.Cell(2, 0));
    // Entry 3, boots without a picture, shows the picture of its kind.
    const std::vector<engine::Rect> boots = h.Drawn(kBoots);
    ASSERT_EQ(boots.size(), 1u);
    ExpectRect(boots[0], h.Cell(0, 1));
    // The background covers the view and its bars, grown by the border.
    const std::vector<engine::Rect> back = h.Drawn(kBack);
    ASSERT_EQ(back.size(), 1u);
    ExpectRect(back[0], {0.1f * h.W - 0.01f * h.W, 0.2f * h.H - 0.01f * h.H, 0.3f * h.W + 0.1f * h.W + 0.02f * h.W,
                         0.2f * h.H + 0.1f * h.H + 0.02f * h.H});
    EXPECT_TRUE(h.Drawn(kSelect).empty());

    // The first cell of the second row is entry 3.
    h.Press(h.Cell(0, 1));
    EXPECT_TRUE(h.hud->inventory_select);
    EXPECT_EQ(h.hud->inventory_select_num, 3);
    EXPECT_EQ(h.grid->select_num, 3);
    const std::vector<engine::Rect> frame = h.Drawn(kSelect);
    ASSERT_EQ(frame.size(), 1u);
    ExpectRect(frame[0], h.Cell(0, 1));

    // A cell past the army's entries picks nothing.
    h.Press(h.Cell(1, 1));
    EXPECT_EQ(h.hud->inventory_select_num, 3);
    EXPECT_EQ(h.grid->select_num, 3);

    // Without the HUD's pick the frame is not drawn.
    h.hud->inventory_select = false;
    h.w.step();
    EXPECT_TRUE(h.Drawn(kSelect).empty());
}

TEST(OlderHudGrids, GridSizesFromBadSceneDataStayInRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct Case {
        engine::Vec2 scale;
        int columns, rows;
        bool logged;
    } cases[] = {
        {{3, 2}, 3, 2, false},  {{2.5f, 1}, 3, 1, false}, {{-1, 2}, 0, 2, false},
        {{1000, 1}, sc_inventory::kMaxCells, 1, true}, {{nan, nan}, 0, 0, false},
    };
    engine::set_log_echo(false);
    for (const Case& c : cases) {
        Hud h;
        engine::clear_log();
        h.grid->scale = c.scale;
        h.w.step();
        EXPECT_EQ(h.grid->Columns(), c.columns) << c.scale.x;
        EXPECT_EQ(h.grid->Rows(), c.rows) << c.scale.y;
        EXPECT_EQ(testing_support::LogCount("is cut to"), c.logged ? 1 : 0) << c.scale.x;
    }
    engine::set_log_echo(true);
}

TEST(OlderHudGrids, TheCaptionListDrawsARowPerCaptionAndAPressChoosesIt) {
    testing_support::World w;
    engine::GameObject& o = w->create_object("Captions");
    o.transform().set_local_position({0.5f, 0.5f, 0});
    o.transform().set_local_scale({0.4f, 0.3f, 1});
    sc_gui_scroll& list = o.add_component<sc_gui_scroll>();
    list.button = {"Squad", "Fight", "Info"};
    list.center = true;
    list.select = 0;
    w.step();
    const float W = static_cast<float>(engine::screen_width()), H = static_cast<float>(engine::screen_height());
    EXPECT_FLOAT_EQ(list.scale, static_cast<float>(static_cast<int>(W + H) / 3));
    ExpectRect(list.rect, {0.5f * W - 0.2f * W, 0.5f * H - 0.15f * H, 0.4f * W, 0.3f * H});
    // Each caption twice, in black 3 pixels lower and then in white, a row of 30 apart.
    std::vector<const engine::DrawCommand*> info;
    for (const engine::DrawCommand& d : w->service<engine::Gui>().draws()) {
        if (d.kind == engine::DrawKind::Text && d.text == "Info") {
            info.push_back(&d);
        }
    }
    ASSERT_EQ(info.size(), 2u);
    EXPECT_NEAR(info[0]->rect.y, list.rect.y + 60 + 3, 0.5f);
    EXPECT_NEAR(info[1]->rect.y, list.rect.y + 60, 0.5f);
    EXPECT_NEAR(info[1]->rect.width, list.size.x - list.scroll_size, 0.5f);

    auto& input = w->service<engine::Input>();
    const engine::Vec2 at{list.rect.x + 20, H - (list.rect.y + 45)};  // inside the second row
    input.feed_touch_down(0, at);
    w.step();
    input.feed_touch_up(0, at);
    w.step();
    EXPECT_EQ(list.select, 1);

    // Rows of no height would all lie on the first: they are taken as 30 high.
    list.button_size = 0;
    engine::set_log_echo(false);
    engine::clear_log();
    w.step(2);
    engine::set_log_echo(true);
    EXPECT_EQ(testing_support::LogCount("button_size 0"), 1);
}

}  // namespace
