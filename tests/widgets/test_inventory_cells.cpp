// The cell grids, the equipment slot button and the skill filler: the price orders
// with their sentinels, the extra button, the skill grid's bar and description,
// the slot button's toggle, overlay and anchoring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/platform_services.h"
#include "support/world.h"
#include "widgets/gui_inventory_button.h"
#include "widgets/gui_inventory_custom.h"
#include "widgets/gui_inventory_grids.h"
#include "widgets/sc_windows.h"

namespace {

// Returns the matching draws in drawing order, which the tests use to pair a draw with its cell.
// The pointers refer to the Gui's own list, so fetch them again after each step.
std::vector<const engine::DrawCommand*> draws_of(engine::Engine& e, const std::string& texture) {
    std::vector<const engine::DrawCommand*> out;
    for (const engine::DrawCommand& d : e.service<engine::Gui>().draws()) {
        if (d.kind == engine::DrawKind::Texture && d.texture.path == texture) {
            out.push_back(&d);
        }
    }
    return out;
}

// Compares the whole string, so looking for "0" is not satisfied by a drawn "10".
bool has_text(engine::Engine& e, const std::string& text) {
    for (const engine::DrawCommand& d : e.service<engine::Gui>().draws()) {
        if (d.kind == engine::DrawKind::Text && d.text == text) {
            return true;
        }
    }
    return false;
}

// Position and scale are fractions of the screen: a scale of 0.5 gives a view of 960 × 540 px on
// the default screen.
template <class T>
T& make_widget(engine::Engine& e, engine::Vec3 at, engine::Vec3 scale) {
    engine::GameObject& o = e.create_object("Widget");
    o.transform().set_local_position(at);
    o.transform().set_local_scale(scale);
    return o.add_component<T>();
}

/// A tap at a GUI point (y down): down in one frame, up in the next.
void tap(testing_support::World& world, engine::Vec2 gui) {
    auto& input = world->service<engine::Input>();
    // The height is read at each call, so the flip stays right after a test changes the screen
    // size.
    const engine::Vec2 at{gui.x, static_cast<float>(engine::screen_height()) - gui.y};
    input.feed_touch_down(0, at);
    world.step();
    input.feed_touch_up(0, at);
    world.step();
}

/// The former positions of records priced `prices`, in the order a grid's sort leaves them.
template <class Grid>
std::vector<int> tags_after(const std::vector<int>& prices, bool high_first) {
    testing_support::World world;
    // No frame is stepped, so the sort works on the records exactly as they were put in.
    auto& grid = world->create_object("Grid").add_component<Grid>();
    for (std::size_t i = 0; i < prices.size(); ++i) {
        auto& r = grid.objects.emplace_back();
        r.price = prices[i];
        // The index carries the record's old position through the sort; equal prices could not be
        // told apart without it.
        r.index = static_cast<int>(i);
    }
    high_first ? grid.Sort() : grid.Sort2();
    std::vector<int> tags;
    for (const auto& r : grid.objects) {
        tags.push_back(r.index);
    }
    return tags;
}

}  // namespace

// Sort puts high prices first and Sort2 low ones, both keeping equal prices in their old order.
// Prices of 0 or less in Sort, and of 10000000 or more in Sort2, go to the end without being
// ordered among themselves.
TEST(InventoryCellGrids, SortAndSort2KeepTiesAndLeaveTheirSentinelsBehind) {
    struct Case {
        std::vector<int> prices;
        bool high_first;
        std::vector<int> order;
    };
    // In the second case 5, 5 and 7 come first (old positions 2, 4, 3), then 20000000 stays ahead
    // of 10000000 because it stood first. In the last, -5 stays between the two zeros.
    const Case cases[] = {
        {{500, 0, 500, 10000000}, false, {1, 0, 2, 3}},
        {{20000000, 10000000, 5, 7, 5}, false, {2, 4, 3, 0, 1}},
        {{10000000, 20, 10}, false, {2, 1, 0}},
        {{10, 30, 30, 0, 20}, true, {1, 2, 4, 0, 3}},
        {{0, -5, 0}, true, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tags_after<gui_inventory_hard>(c.prices, c.high_first), c.order);
        EXPECT_EQ(tags_after<gui_inventory_simple>(c.prices, c.high_first), c.order);
        EXPECT_EQ(tags_after<gui_inventory_simple1>(c.prices, c.high_first), c.order);
    }
}

TEST(InventoryCellGrids, SortsOrderLongListsToTheEnd) {
    // 300 cells take far more than 20000 inspections with pass-by-pass selection.
    std::vector<int> prices;
    // 101 is prime, so the prices run through 0 to 100 in mixed order before repeating. 300
    // records therefore hold two or three of each price, enough to test ties everywhere.
    for (int i = 0; i < 300; ++i) {
        prices.push_back((i * 37) % 101);
    }
    for (bool high_first : {true, false}) {
        for (const std::vector<int>& tags : {tags_after<gui_inventory_hard>(prices, high_first),
                                             tags_after<gui_inventory_simple>(prices, high_first),
                                             tags_after<gui_inventory_simple1>(prices, high_first)}) {
            // The size check guards the indexing below and catches records dropped by the sort.
            ASSERT_EQ(tags.size(), prices.size());
            for (std::size_t i = 1; i < tags.size(); ++i) {
                const int a = prices[static_cast<std::size_t>(tags[i - 1])];
                const int b = prices[static_cast<std::size_t>(tags[i])];
                ASSERT_TRUE(high_first ? a >= b : a <= b) << "at " << i << (high_first ? " Sort" : " Sort2");
                if (a == b) {
                    // Tags are old positions, so among equal prices they must strictly rise; a
                    // repeated tag would fail as well.
                    ASSERT_LT(tags[i - 1], tags[i]) << "tie at " << i;
                }
            }
        }
    }
}

// Follows the extra button from its drawing to its flag. With three columns its area starts at x =
// 3 × 96 = 288 and y = 2 × 54 = 108, with a side of 54 px, the cell height rather than the width.
TEST(InventoryCellGrids, HardGridExtraButtonSitsAfterTheLastColumnAndFiresForOneFrame) {
    testing_support::World world;
    auto& grid = make_widget<gui_inventory_hard>(*world, {0, 0, 0}, {0.5f, 0.5f, 1});
    grid.fon_size = {0.05f, 0.05f};  // F = (96, 54)
    grid.slot_size = {0.05f, 0.05f};
    grid.scale = {3, 3};
    grid.texture_button = engine::Texture{"extra"};
    grid.gui_style_text = engine::GuiStyle{};
    for (int i = 0; i < 6; ++i) {
        ClassISObjectHard r;
        // Record 0 gets price 0 to test the hidden price; the others cost 10 to 50, so none of
        // them draws a lone "0".
        r.price = i == 0 ? 0 : 10 * i;
        r.text_0 = "caption " + std::to_string(i);
        grid.objects.push_back(r);
    }
    world.step();
    const auto extra = draws_of(*world, "extra");
    // Must stop the test here, since the next lines read extra[0].
    ASSERT_EQ(extra.size(), 1u);
    // The picture of the button lies inside (3 F.x, 2 F.y, F.y, F.y), within the style's padding.
    const engine::Rect button{96 * 3, 54 * 2, 54, 54};
    EXPECT_GE(extra[0]->rect.x, button.x);
    EXPECT_GE(extra[0]->rect.y, button.y);
    EXPECT_LE(extra[0]->rect.x_max(), button.x_max());
    EXPECT_LE(extra[0]->rect.y_max(), button.y_max());
    // A record priced 0 shows its caption but no price.
    EXPECT_TRUE(has_text(*world, "caption 0"));
    EXPECT_FALSE(has_text(*world, "0"));
    EXPECT_TRUE(has_text(*world, "10"));

    // The middle of the button, (315, 135). It lies outside the three columns, so no cell may take
    // the tap as well, which the check on selected confirms.
    tap(world, {96 * 3 + 27, 54 * 2 + 27});
    EXPECT_TRUE(grid.button_pressed);
    EXPECT_FALSE(grid.selected);
    // The flag lives for one frame, so a window has to read it in every frame or lose the tap.
    world.step();
    EXPECT_FALSE(grid.button_pressed);
}

// Here select stays set until someone resets it, unlike the one-frame button_pressed of the hard
// grid.
TEST(InventoryCellGrids, SimpleGridTapSetsSelectForTheWindowToClear) {
    testing_support::World world;
    auto& grid = make_widget<gui_inventory_simple>(*world, {0, 0, 0}, {0.5f, 0.5f, 1});
    grid.slot_size = {0.05f, 0.05f};  // F = (96, 96)
    grid.scale = {3, 1};
    grid.objects.resize(2);
    world.step();
    tap(world, {96 + 48, 48});
    EXPECT_TRUE(grid.select);
    EXPECT_EQ(grid.select_num, 1);
    grid.select = false;
    // x = 240 falls in the third column, but there are just two records. Neither the flag nor the
    // earlier choice may change.
    tap(world, {2 * 96 + 48, 48});  // an empty cell
    EXPECT_FALSE(grid.select);
    EXPECT_EQ(grid.select_num, 1);
}

TEST(InventoryCustomGrid, BarFillStaysInsideItsCell) {
    testing_support::World world;
    auto& grid = make_widget<gui_inventory_custom>(*world, {0, 0, 0}, {0.5f, 0.5f, 1});
    grid.slot_size = 0.05f;  // E = 96
    grid.border = 5;
    grid.scale = {4, 1};
    grid.draw_bar = true;
    grid.texture_bar = engine::Texture{"bar"};
    grid.texture_bar_back = engine::Texture{"bar_back"};
    struct Case {
        int value, max;
        float fraction;
    };
    // The fraction is value / max held between 0 and 1: 15 / 30 fills half, 45 / 30 stops at the
    // full width, and -3 gives none. A maximum of 0 also gives an empty bar and must not reach the
    // division.
    const std::vector<Case> cases = {{15, 30, 0.5f}, {45, 30, 1}, {-3, 30, 0}, {10, 0, 0}};
    std::vector<ClassICObject> cells;
    for (const Case& c : cases) {
        ClassICObject o;
        o.bar_value = c.value;
        o.bar_value_max = c.max;
        cells.push_back(o);
    }
    grid.SetObjects(cells);
    world.step();
    const auto fills = draws_of(*world, "bar");
    // Empty fills are drawn too, with width 0, so the draws pair up one to one with the cases.
    ASSERT_EQ(fills.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FLOAT_EQ(fills[i]->rect.width, grid.border_scale * cases[i].fraction) << "cell " << i;
    }
}

TEST(InventoryCustomGrid, TappedCellShowsItsDescriptionForThreeSeconds) {
    testing_support::World world;
    auto& grid = make_widget<gui_inventory_custom>(*world, {0, 0, 0}, {0.5f, 0.5f, 1});
    grid.slot_size = 0.05f;
    grid.scale = {3, 1};
    grid.draw_info = true;
    std::vector<ClassICObject> cells(2);
    // The indices 7 and 9 differ from the positions 0 and 1, which shows that select_object holds
    // the record's index and not its place in the grid.
    cells[0].index = 7;
    cells[0].info = "strength";
    cells[1].index = 9;
    cells[1].info = "agility";
    grid.SetObjects(cells);
    world.step();
    EXPECT_FALSE(has_text(*world, "strength"));

    tap(world, {48, 48});
    EXPECT_TRUE(grid.selected);
    EXPECT_EQ(grid.select_object, 7);
    EXPECT_TRUE(has_text(*world, "strength"));
    // 120 frames are two seconds at 60 a second, so the first description is still up when the
    // second tap comes.
    world.step(120);
    EXPECT_TRUE(has_text(*world, "strength"));

    tap(world, {96 + 48, 48});
    EXPECT_EQ(grid.select_object, 9);
    world.step();  // the pass after the tap places the description over the new cell
    EXPECT_EQ(grid.rect_info, engine::Rect(96, 0, 96, 96));
    // With the step above, 170 frames have passed since the second tap, about 2.83 s. The text can
    // still be up only if that tap restarted the time; counted from the first one it would be long
    // gone.
    world.step(169);
    EXPECT_TRUE(has_text(*world, "agility"));
    // Now 190 frames, about 3.17 s, which is past the limit.
    world.step(20);
    EXPECT_FALSE(has_text(*world, "agility"));
    EXPECT_EQ(grid.timer_info, 0);
}

// Each cell joins three sources: the unit's score, the catalogue's icon and colour, and the name
// from the language tables. The five attributes come first, then the skills in the order of
// skill_list.
TEST(ScWindowsAddSkills, AttributesThenTheSkillListReplacingEarlierCells) {
    testing_support::World world;
    auto& lang = world->create_object("Language").add_component<sc_language>();
    lang.language = 0;
    ClassLanguage base;
    base.language.push_back(ClassString{{"str", "agi", "int", "cha", "luck"}});
    lang.base_skills = base;
    ClassLanguage skills;
    skills.language.push_back(ClassString{{"health", "sword", "bow"}});
    lang.skills = skills;
    auto& info = world->create_object("Info").add_component<sc_info>();
    // The list both picks and orders the skills: number 2 comes before number 0, and number 1
    // ("sword"), not being listed, gets no cell.
    info.skill_info.skill_list = {static_cast<EnumSkill>(2), static_cast<EnumSkill>(0)};
    info.skill_info.skill[2].image.path = "icons/bow";
    info.skill_info.base_skill[1].image.path = "icons/agi";
    info.skill_info.base_skill_color = engine::Color::red();
    info.skill_info.skill_color = engine::Color::blue();
    auto& manager = world->create_object("Windows").add_component<sc_windows>();
    manager.language = engine::handle_of(&lang);
    manager.script_info = engine::handle_of(&info);
    auto& grid = make_widget<gui_inventory_custom>(*world, {0, 0, 0}, {0.5f, 0.5f, 1});

    ClassGlobalUnit unit;
    for (int i = 0; i < 5; ++i) {
        unit.skills.base_skill[static_cast<std::size_t>(i)].score = 10 + i;
    }
    unit.skills.skill[2].score = 64;
    unit.skills.skill[0].score = 5;
    manager.AddSkills(grid, unit);
    // The second call must replace the cells of the first; if it appended, the count below would
    // be 14 instead of 5 + 2 = 7.
    manager.AddSkills(grid, unit);

    ASSERT_EQ(grid.objects.size(), 7u);
    // Attribute 1 in all tables: its score is 10 + 1 = 11, drawn against a full bar of 30, while
    // skills are measured against 100.
    const ClassICObject& agi = grid.objects[1];
    EXPECT_EQ(agi.res_image.path, "icons/agi");
    EXPECT_EQ(agi.text_0, "11");
    EXPECT_EQ(agi.info, "agi");
    EXPECT_EQ(agi.bar_value, 11);
    EXPECT_EQ(agi.bar_value_max, 30);
    EXPECT_EQ(agi.color_bar, engine::Color::red());
    // Position 5 is the first cell after the attributes and belongs to skill 2. Icon, name and
    // score are looked up by that skill number, not by the cell's position.
    const ClassICObject& bow = grid.objects[5];
    EXPECT_EQ(bow.res_image.path, "icons/bow");
    EXPECT_EQ(bow.text_0, "64");
    EXPECT_EQ(bow.info, "bow");
    EXPECT_EQ(bow.bar_value_max, 100);
    EXPECT_EQ(bow.color_text_0, engine::Color::blue());
    EXPECT_EQ(grid.objects[6].info, "health");
    EXPECT_EQ(grid.objects[6].bar_value, 5);
}

TEST(InventoryButton, EachTapTogglesPressedAndFiresForOneLateUpdate) {
    testing_support::World world;
    auto& b = make_widget<gui_inventory_button>(*world, {0.5f, 0.5f, 0}, {0.1f, 0.1f, 1});
    auto& input = world->service<engine::Input>();
    // The middle of the screen has the same y whether counted up or down, so no flip is needed.
    const engine::Vec2 at{960, 540};
    // pressed is a toggle that outlives the touch: the first tap turns it on, the second off.
    // down_pressed marks only the frame in which a tap begins.
    for (bool want : {true, false}) {
        input.feed_touch_down(0, at);
        world.step();
        EXPECT_EQ(b.pressed, want);
        EXPECT_TRUE(b.down_pressed);
        world.step();  // held: nothing new
        EXPECT_EQ(b.pressed, want);
        EXPECT_FALSE(b.down_pressed);
        input.feed_touch_up(0, at);
        world.step();
    }

    // A touch sliding in from outside does nothing and hides one that begins inside.
    input.feed_touch_down(0, {10, 10});
    world.step();
    input.feed_touch_move(0, at);
    input.feed_touch_down(1, at);
    world.step();
    // The second tap left pressed off, so either flag turning true here would mean that one of the
    // two touches was taken.
    EXPECT_FALSE(b.pressed);
    EXPECT_FALSE(b.down_pressed);
}

// Two rules in one scene: the blocked picture takes the place of the selection frame, and the
// orientation decides which corner of the button sits on its position.
TEST(InventoryButton, BlockedOverlayReplacesTheFrameAndAnchorsFollowTheTable) {
    testing_support::World world;
    world->service<engine::Platform>().set_screen_size(1280, 720);
    auto& b = make_widget<gui_inventory_button>(*world, {0.5f, 0.5f, 0}, {0.1f, 0.1f, 1});
    b.orintation = EnumOrintation::down_right;
    b.orintation_size = EnumOrintationSize::hor_ver;
    b.texture_select = engine::Texture{"frame"};
    b.res_texture_blocked.path = "catalogue/assets/helmet";
    b.pressed = true;
    b.blocked = true;
    world.step();
    EXPECT_NEAR(b.rect.width, 66.6f, 1e-3);
    // With down_right the lower right corner is the anchor: half of 1280 × 720 is (640, 360), and
    // the button extends up and left from there.
    EXPECT_NEAR(b.rect.x_max(), 640, 1e-3);
    EXPECT_NEAR(b.rect.y_max(), 360, 1e-3);
    EXPECT_TRUE(draws_of(*world, "frame").empty());
    EXPECT_EQ(draws_of(*world, "catalogue/assets/helmet").size(), 1u);

    // pressed was never reset, so the frame must come back as soon as the block is lifted.
    b.blocked = false;
    world.step();
    EXPECT_EQ(draws_of(*world, "frame").size(), 1u);
}

TEST(InventoryButton, WearAndHealthBarsFillByTheItem) {
    testing_support::World world;
    auto& info = world->create_object("Info").add_component<sc_info>();
    info.objects.assign(2, ClassObject{});
    // The catalogue record, not the item, decides which bars exist; both types are set on record
    // 1, which the item refers to by its index.
    info.objects[1].condition_type = EnumObjectConditionType::Костюм;
    info.objects[1].health_type = EnumObjectHealthType::Здоровье;
    auto& b = make_widget<gui_inventory_button>(*world, {0.5f, 0.5f, 0}, {0.1f, 0.1f, 1});
    b.script_info = engine::handle_of(&info);
    b.texture_bar = engine::Texture{"bar"};
    b.texture_bar_back = engine::Texture{"bar_back"};
    b.item.index = 1;
    b.item.condition = 25;
    b.item.health = 50;
    world.step();
    const auto fills = draws_of(*world, "bar");
    ASSERT_EQ(fills.size(), 2u);
    // Wear is drawn first and health second, both as a share of 100: condition 25 fills a quarter
    // of the cell and health 50 fills half.
    EXPECT_FLOAT_EQ(fills[0]->rect.width, b.rect2.width / 4);
    EXPECT_FLOAT_EQ(fills[1]->rect.width, b.rect2.width / 2);
    // GUI y runs downward, so subtracting one bar height stacks the health bar directly above the
    // wear bar.
    EXPECT_FLOAT_EQ(fills[1]->rect.y, fills[0]->rect.y - b.rect2.height * b.bar_scale);
}
