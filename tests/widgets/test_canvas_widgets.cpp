// Canvas lists and event buttons: message expiry, rows and slots made one per
// frame, the canvas touch button's toggle and the pointer flag's timed clear.
#include <gtest/gtest.h>

#include <vector>

#include "engine/canvas.h"
#include "engine/input.h"
#include "support/world.h"
#include "widgets/gui_canvas_event_buttons.h"
#include "widgets/ui_info.h"
#include "widgets/ui_inventory.h"

namespace {

// Half a second is exact in binary floating point, so ages summed from it reach 3 s without a
// rounding error.
constexpr float kDt = 0.5f;

// Smallest scene in which the message list can run. The world is declared first and owns the
// objects, so the raw pointers below stay borrowed and must not outlive it.
struct InfoWorld {
    testing_support::World world;
    ui_info* info = nullptr;
    engine::GameObject* clear = nullptr;

    InfoWorld() {
        // The path has to equal element_prefab.path below, or the list would find no row to make.
        // Each row's text handle points at the Text on its own object.
        world->register_template("rows/info", [](engine::GameObject& o) {
            auto& text = o.add_component<engine::Text>();
            o.add_component<ui_info_element>().text = engine::handle_of(&text);
        });
        auto& holder = world->create_object("Info");
        info = &holder.add_component<ui_info>();
        info->element_prefab.path = "rows/info";
        info->parent = world->create_object("Rows").handle();
        clear = &world->create_object("Clear");
        info->button_clear = clear->handle();
    }
};

// The expected values fit 3 / (lines / 5) in whole-number division, with the divisor held between
// 1 and 20: 14 lines give 3 / 2 = 1.5 s, and 250 lines give 3 / 20 = 0.15 s. The cases sit on both
// sides of the steps at 10, 15 and 20.
TEST(UiInfo, LifetimeShrinksWithTheNumberOfLines) {
    InfoWorld w;
    struct Case {
        int lines;
        float seconds;
    };
    const std::vector<Case> cases{{1, 3},  {9, 3},      {10, 1.5f},  {14, 1.5f},   {15, 1},
                                  {19, 1}, {20, 0.75f}, {24, 0.75f}, {100, 0.15f}, {250, 0.15f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(w.info->Lifetime(c.lines), c.seconds) << c.lines << " lines";
    }
}

TEST(UiInfo, MakesOneRowPerFrameAndExpiresWithoutAddingTheExpiryFrame) {
    InfoWorld w;
    w.info->AddElement("a");
    w.info->AddElement("b", engine::Color::black());
    w.info->AddElement("c");
    EXPECT_TRUE(w.clear->active_self());
    for (int frame = 1; frame <= 3; ++frame) {
        // Frames of zero length let the rows appear without ageing the messages, so the expiry
        // count further down starts from 0.
        w.world.step(1, 0);
        EXPECT_EQ(w.info->element.size(), static_cast<std::size_t>(frame));
    }
    w.world.step(1, 0);  // rows brought in line
    EXPECT_EQ(w.info->element[1]->text->text, "b");
    EXPECT_EQ(w.info->element[1]->text->color, engine::Color::black());

    // Three lines live 3 s each: six half-second frames age the oldest to 3 s,
    // the seventh removes it and the eighth starts the next line's age at 0.
    w.world.step(6, kDt);
    EXPECT_EQ(w.info->text.size(), 3u);
    w.world.step(1, kDt);
    EXPECT_EQ(w.info->text.size(), 2u);
    // The time of the removing frame is not credited to the next line, which would otherwise
    // expire half a second early.
    EXPECT_FLOAT_EQ(w.info->timer, 0);
    EXPECT_EQ(w.info->element[0]->text->text, "b");
    // The row left over is hidden, not destroyed: element still has its third entry, ready for a
    // later message.
    EXPECT_FALSE(w.info->element[2]->object().active_self());
    w.world.step(1, kDt);
    EXPECT_FLOAT_EQ(w.info->timer, kDt);
}

TEST(UiInfo, ClearHidesRowsAndKeepsTheTimer) {
    InfoWorld w;
    w.info->AddElement("a");
    // Three half-second frames are enough to make and fill the row, yet at most 1.5 s of age, so
    // the message is still alive when Clear runs.
    w.world.step(3, kDt);
    const float timer = w.info->timer;
    w.info->Clear();
    EXPECT_FALSE(w.clear->active_self());
    EXPECT_FALSE(w.info->element[0]->object().active_self());
    EXPECT_TRUE(w.info->element[0]->text->text.empty());
    // Clear empties the list but leaves the running age alone; code that relies on a fresh timer
    // must not expect one from it.
    EXPECT_FLOAT_EQ(w.info->timer, timer);
}

// Scene for the slot grid, built like InfoWorld: the world owns the grid, and the template path
// must match prefab_slot.path.
struct InventoryWorld {
    testing_support::World world;
    ui_inventory* grid = nullptr;

    InventoryWorld() {
        world->register_template("rows/slot", [](engine::GameObject& o) {
            auto& slot = o.add_component<ui_inventory_item>();
            slot.price = engine::handle_of(&o.add_component<engine::Text>());
            slot.select = engine::handle_of(&o.add_component<engine::Image>());
        });
        grid = &world->create_object("Grid").add_component<ui_inventory>();
        grid->prefab_slot.path = "rows/slot";
    }
    // Fills in just the two fields the tests compare; the rest keep their defaults.
    static ClassInventoryItem Item(int index, int price) {
        ClassInventoryItem i;
        i.index = index;
        i.price = price;
        return i;
    }
};

TEST(UiInventory, FollowsItsListOneSlotPerFrameAndRematchesByPosition) {
    InventoryWorld w;
    w.world.step(1, 0);
    EXPECT_EQ(w.grid->select_index, -1);

    // The list is assigned directly instead of through SetItems, so the grid has to notice the
    // change in its own update and catches up by one slot a frame.
    w.grid->item = {InventoryWorld::Item(1, 10), InventoryWorld::Item(2, 20), InventoryWorld::Item(3, 30)};
    for (int frame = 1; frame <= 3; ++frame) {
        w.world.step(1, 0);
        // An ASSERT, because the checks below index into slot and would read past its end if a
        // slot were absent.
        ASSERT_EQ(w.grid->slot.size(), static_cast<std::size_t>(frame));
    }
    w.world.step(1, 0);  // equal counts: every slot filled by position
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w.grid->slot[i]->index, i);
        EXPECT_EQ(w.grid->slot[i]->item.index, i + 1);
    }
    w.world.step(1, 0);
    EXPECT_EQ(w.grid->slot[2]->price->text, "30");

    // The counts stay equal here, so the new record can reach slot 1 only if the grid refills by
    // position on frames without any growth.
    w.grid->item[1] = InventoryWorld::Item(7, 70);  // a new record at position 1
    w.grid->Select(2);
    EXPECT_TRUE(w.grid->selected);
    EXPECT_EQ(w.grid->select_item.index, 3);
    w.world.step(1, 0);
    EXPECT_EQ(w.grid->slot[1]->item.index, 7);

    // Shrinking drops the first slot per frame; the selection is clamped.
    w.grid->item.resize(1);
    // Three slots against one record take two frames, one removal in each. The selected index 2 is
    // then past the end and comes down to 0.
    w.world.step(2, 0);
    EXPECT_EQ(w.grid->slot.size(), 1u);
    EXPECT_EQ(w.grid->select_index, 0);
}

// Unlike a direct assignment, SetItems makes both slots at once: no frame is stepped before the
// size is checked.
TEST(UiInventory, SetItemsWithNoSelectionLeavesSelectedAsItWas) {
    InventoryWorld w;
    w.grid->SetItems({InventoryWorld::Item(1, 5), InventoryWorld::Item(2, 6)}, -1);
    EXPECT_EQ(w.grid->slot.size(), 2u);
    EXPECT_FALSE(w.grid->selected);
    w.grid->Select(5);  // past the slots: nothing
    EXPECT_FALSE(w.grid->selected);
}

// A canvas button at the screen's centre: size delta 100 × 0.002 × (3000 / 3) = 200 px.
gui_convas_button& make_canvas_button(engine::Engine& e) {
    auto& o = e.create_object("Zoom");
    auto& rect = o.add_component<engine::RectTransform>();
    // With both anchors in the middle the 200 px square runs from (860, 440) to (1060, 640), so
    // the two touches used below both land on it.
    rect.anchor_min = rect.anchor_max = {0.5f, 0.5f};
    rect.size_delta = {100, 100};
    o.add_component<engine::Image>();
    auto& b = o.add_component<gui_convas_button>();
    b.activate = true;
    b.color_normal = engine::Color::white();
    b.color_pressing = engine::Color::gray();
    return b;
}

// Separates three flags: down_pressed marks the first frame of a touch, pressed lasts while the
// finger is down, and pressing is the toggled state that the tint follows.
TEST(GuiConvasButton, TogglesOncePerTapAndTintsOnTheSameFrame) {
    testing_support::World world;
    gui_convas_button& b = make_canvas_button(*world);
    auto& input = world->service<engine::Input>();
    world.step();
    EXPECT_EQ(b.image->color, engine::Color::white());  // first frame applies the colour

    input.feed_touch_down(1, {960, 540});
    input.feed_touch_down(2, {1000, 560});  // a second finger on it is ignored
    world.step();
    EXPECT_TRUE(b.down_pressed);
    EXPECT_TRUE(b.pressing);
    EXPECT_EQ(b.in_side_touch_position, (engine::Vec2{960, 540}));
    EXPECT_EQ(b.image->color, engine::Color::gray());
    world.step();
    EXPECT_TRUE(b.pressed);
    EXPECT_FALSE(b.down_pressed);
    EXPECT_TRUE(b.pressing);

    input.feed_touch_up(1, {960, 540});
    input.feed_touch_up(2, {1000, 560});
    world.step(2);
    EXPECT_FALSE(b.pressed);
    // The owner may overwrite the toggle from outside; the next frame must show the new value even
    // though no touch took place.
    b.pressing = false;  // a holder shows the soldier's state
    world.step();
    EXPECT_EQ(b.image->color, engine::Color::white());
    EXPECT_EQ(b.rect, (engine::Rect{860, 440, 200, 200}));
}

TEST(GuiButtonUi, ANewPressWithdrawsThePendingClear) {
    testing_support::World world;
    auto& flag = world->create_object("MapPanel").add_component<gui_button_ui>();
    world.step();
    flag.on_pointer_down({});
    flag.on_pointer_up({});
    world.step(1, 0.005f);
    flag.on_pointer_down({});  // again within 0.01 s
    // 0.03 s is well past the time of the first clear, so one that survived would have run by now.
    world.step(3, 0.01f);
    EXPECT_TRUE(flag.pressed);
    // Leaving the button without a release also starts the timed clear, so a finger that slides
    // off cannot leave the flag set.
    flag.on_pointer_exit({});
    world.step(2, 0.01f);
    EXPECT_FALSE(flag.pressed);
}

// The width is the larger of minimal and offset + scale × characters. Five letters give 20 + 50 =
// 70, raised to 100; twelve give 20 + 120 = 140. text_scale keeps the 70 from before the minimum
// is applied.
TEST(GuiConvasWidthText, WidthFollowsTheTextAboveTheMinimum) {
    testing_support::World world;
    auto& o = world->create_object("Box");
    auto& rect = o.add_component<engine::RectTransform>();
    auto& text = o.add_component<engine::Text>();
    auto& box = o.add_component<gui_convas_width_text>();
    box.rect_transform = engine::handle_of(&rect);
    box.text = engine::handle_of(&text);
    box.offset = 20;
    box.scale = 10;
    box.minimal = 100;
    text.text = "abcde";
    world.step();
    EXPECT_FLOAT_EQ(rect.size().x, 100);
    EXPECT_FLOAT_EQ(box.text_scale, 70);
    text.text = "abcdefghijkl";
    world.step();
    EXPECT_FLOAT_EQ(rect.size().x, 140);
}

}  // namespace
