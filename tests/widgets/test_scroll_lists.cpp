// Scroll window and scrolling lists: the glide after a fling, the drag that
// presses nothing, selection clamps, content heights of the block lists, bar
// colours, the promotion badge, the specialist role and the clan towns choice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/scene/windows.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "support/world.h"
#include "widgets/gui_clan_towns.h"
#include "widgets/gui_list.h"
#include "widgets/gui_list2.h"
#include "widgets/gui_scroll_window.h"
#include "widgets/gui_units.h"
#include "widgets/gui_units_info.h"

namespace {

// The headless screen is 1920 × 1080.
constexpr float kW = 1920;
constexpr float kH = 1080;

// Touches arrive with y up.
engine::Vec2 touch(engine::Vec2 gui) {
    // Converts a point measured from the top, as the lists draw, into a touch point: y = 236
    // becomes 1080 - 236 = 844. A finger that moves up therefore adds to the touch y, which is why
    // the drags below add positive amounts.
    return {gui.x, kH - gui.y};
}

// Place and size are fractions of the screen and are set before the component is added, so it
// never runs with a default transform. {0.1, 0.1} puts the top left corner at (192, 108). The
// engine owns the object, so the reference is good only while the world lives.
template <class T>
T& make_list(engine::Engine& e, engine::Vec3 at, engine::Vec3 scale) {
    engine::GameObject& o = e.create_object("List");
    o.transform().set_local_position(at);
    o.transform().set_local_scale(scale);
    return o.add_component<T>();
}

// Returns pointers into the engine's own draw list, in drawing order. Use them before the next
// step, since a new frame may rebuild that list.
std::vector<const engine::DrawCommand*> draws_of(engine::Engine& e, const std::string& texture) {
    std::vector<const engine::DrawCommand*> out;
    for (const engine::DrawCommand& d : e.service<engine::Gui>().draws()) {
        if (d.kind == engine::DrawKind::Texture && d.texture.path == texture) {
            out.push_back(&d);
        }
    }
    return out;
}

// Copies the strings, so unlike the result of draws_of these stay valid after another step. The
// order is the drawing order, which the shadow test relies on.
std::vector<std::string> texts_of(engine::Engine& e) {
    std::vector<std::string> out;
    for (const engine::DrawCommand& d : e.service<engine::Gui>().draws()) {
        if (d.kind == engine::DrawKind::Text) {
            out.push_back(d.text);
        }
    }
    return out;
}

// Compares whole strings, so brackets, spaces and counts must match exactly; part of a drawn line
// is not enough.
bool has_text(engine::Engine& e, const std::string& text) {
    for (const std::string& t : texts_of(e)) {
        if (t == text) {
            return true;
        }
    }
    return false;
}

// Leaves alpha out. The tolerance of 1e-4 is tight enough to tell apart the two yellows used
// below, 0.92157 and 0.922 in green, so they can't be swapped between the tests.
void expect_color(const engine::Color& got, const engine::Color& want) {
    EXPECT_NEAR(got.r, want.r, 1e-4);
    EXPECT_NEAR(got.g, want.g, 1e-4);
    EXPECT_NEAR(got.b, want.b, 1e-4);
}

ClassGlobalTypeUnit Group(int type, int count, int alive, int experience = 0) {
    ClassGlobalTypeUnit g;
    g.type = type;
    g.count = count;
    g.count_alive = alive;
    g.experience = experience;
    return g;
}

// A campaign in a headless world: "Language", "Info" and "GlobalGame".
class CampaignLists : public ::testing::Test {
protected:
    // The world comes first because the references below are initialised from it in order of
    // declaration. Moving it down would make them use a world that isn't built yet.
    testing_support::World world;
    sc_language& lang = world->create_object("Language").add_component<sc_language>();
    sc_info& info = world->create_object("Info").add_component<sc_info>();
    sc_global_game& game = world->create_object("GlobalGame").add_component<sc_global_game>();

    CampaignLists() {
        ClassClan player;
        // Unit type 0 of clan 0 is taken by the player, so the first call of AddType returns 1.
        player.units.resize(1);
        player.units[0].player = true;
        info.clan = {player};
        info.global_unit.resize(1);
        info.global_unit[0].player = true;
        info.global_unit[0].unit.resize(1);
        // Two records, so that the character number 1 passed to AddType has an entry to point at.
        info.unit.resize(2);
        lang.language = 0;
    }

    /// A unit type of clan 0; returns its type index.
    int AddType(bool upgrade, int character = 0, int unspent = 0) {
        // Returns an index and not a reference because the next push_back may move the whole
        // vector. An upgrade is marked by a next_solder list that isn't empty.
        ClassGlobalUnit t;
        if (upgrade) {
            t.next_solder = {0};
        }
        t.unit = character;
        t.skills.score = unspent;
        info.clan[0].units.push_back(t);
        return static_cast<int>(info.clan[0].units.size()) - 1;
    }
    /// A map object for record `index` of info.global_unit.
    engine::Handle<sc_global_unit> MapObject(int index) {
        // The record must already exist in info.global_unit, so tests resize that list and fill in
        // the names before they call this. Index and info are set before the object's first step.
        auto& o = world->create_object("Unit" + std::to_string(index)).add_component<sc_global_unit>();
        o.index = index;
        o.script_info = engine::handle_of(&info);
        return engine::handle_of(&o);
    }
};

TEST(ScrollWindow, FlingGlidesOnAndStopsAfterTheDecayRuns) {
    testing_support::World world;
    auto& window = world->create_object("Scroll").add_component<gui_scroll_window>();
    // Content much taller than the window keeps the glide away from the end of the range, so the
    // clamp can't shorten it. In all the offset reaches only 20 + 110 = 130 pixels.
    window.content_size = {1, 10};
    auto& input = world->service<engine::Input>();
    const engine::Vec2 at{500, 500};
    input.feed_touch_down(0, touch(at));
    world.step();
    input.feed_touch_move(0, touch(at) + engine::Vec2{0, 20});  // finger up by 20 pixels
    world.step();
    EXPECT_NEAR(window.global_position.y, 20, 1e-3);
    // The finger lifts where it last was, so the release adds no movement and the glide starts
    // from the last frame's 20 pixels.
    input.feed_touch_up(0, touch(at) + engine::Vec2{0, 20});

    // At 60 frames per second the speed falls by 100 / 60 pixels per frame.
    std::vector<float> added;
    for (int frame = 0; frame < 13; ++frame) {
        const float before = window.global_position.y;
        world.step();
        added.push_back(window.global_position.y - before);
    }
    // Frame k adds 20 - k × 1.667 pixels: 18.33 in the first and 1.67 in the eleventh. The twelfth
    // comes to about 0, with a tolerance for rounding, and from the thirteenth the offset must
    // stand exactly still.
    for (int k = 1; k <= 11; ++k) {
        EXPECT_NEAR(added[static_cast<std::size_t>(k - 1)], 20 - k * 100.0f / 60, 1e-3) << "frame " << k;
    }
    EXPECT_NEAR(added[11], 0, 1e-3);
    EXPECT_EQ(added[12], 0);
    EXPECT_EQ(window.update_scroll.move_delta, 0);
}

TEST(ScrollWindow, EndElementGivesTheContentAndTheOffsetStaysInRange) {
    testing_support::World world;
    auto& window = world->create_object("Scroll").add_component<gui_scroll_window>();
    window.size = {1, 0.5f};
    engine::GameObject& end_ob = world->create_object("End");
    end_ob.transform().set_local_position({1, 2, 0});  // axis none: pixels × (W, H)
    // A scale of 0 makes the marker a point, so its end is its position: (1 × 1920, 2 × 1080) =
    // (1920, 2160).
    end_ob.transform().set_local_scale({0, 0, 1});
    auto& end = end_ob.add_component<gui_scroll_end_element>();
    window.end_element = engine::handle_of(&end);
    // Far beyond any possible content, so the offset found after the step is the limit itself.
    window.global_position = {0, 100000};
    world.step();
    EXPECT_EQ(end.end_pixel_position, (engine::Vec2{kW, 2 * kH}));
    // The content ends at the marker, less the room of the vertical bar.
    const engine::GuiStyle& bar = engine::GuiSkin::default_skin().vertical_scrollbar;
    EXPECT_EQ(window.content_size_temp, (engine::Vec2{kW - bar.fixed_width, 2 * kH - bar.fixed_height}));
    // An offset past the end is pulled back: content height less the visible height.
    EXPECT_FLOAT_EQ(window.global_position.y, window.content_size_temp.y - kH * 0.5f);
}

TEST(GuiList, DragOverThirtyPixelsPressesNoRowButATapSelectsAndReports) {
    struct Case {
        float drag;  // pixels the finger moves up before it lifts
        bool selects;
    };
    // The loop below moves 20 pixels per frame. A drag of 0 never enters it, and 40 takes two
    // steps and passes the threshold of 30.
    for (const Case c : {Case{0, true}, Case{40, false}}) {
        testing_support::World world;
        auto& list = make_list<gui_list>(*world, {0.1f, 0.1f, 0}, {0.3f, 0.5f, 1});
        list.scale = {1, 0};
        list.slot_size = {0.3f, 0.05f};  // rows of 54 pixels from y = 108
        for (int i = 0; i < 20; ++i) {
            list.names.push_back("Row " + std::to_string(i));
        }
        auto& battle = world->create_object("Windows").add_component<windows>();
        auto& campaign = world->create_object("GlobalWindows").add_component<global_windows>();
        // Both managers are connected, so the checks can tell which one receives the choice.
        list.script_windows = engine::handle_of(&battle);
        list.script_global_windows = engine::handle_of(&campaign);
        list.select_index = 1;
        world.step();

        auto& input = world->service<engine::Input>();
        // Row 2 covers y = 216 to 270, and the finger lands at 236, well inside it.
        const engine::Vec2 at = touch({300, 108 + 54 * 2 + 20});  // row 2
        input.feed_touch_down(0, at);
        world.step();
        for (float moved = 20; moved <= c.drag; moved += 20) {
            input.feed_touch_move(0, at + engine::Vec2{0, moved});
            world.step();
        }
        input.feed_touch_up(0, at + engine::Vec2{0, c.drag});
        world.step();

        EXPECT_EQ(list.selected, c.selects) << c.drag;
        if (c.selects) {
            EXPECT_EQ(list.select_num, 2);
            EXPECT_TRUE(battle.select_list);  // the battle manager hears it ...
            EXPECT_EQ(battle.list_index, 2);
            EXPECT_FALSE(campaign.select_list_1);  // ... and only it
        } else {
            // Nothing was chosen, so select_num keeps its starting value of 0 and the battle
            // manager isn't told.
            EXPECT_EQ(list.select_num, 0);
            EXPECT_FALSE(battle.select_list);
            EXPECT_GT(list.scrollPosition.y, 30);  // the drag scrolled the list
        }
    }
}

TEST(GuiList, SelectNumIsPulledIntoTheRowsThatRemain) {
    testing_support::World world;
    auto& list = make_list<gui_list>(*world, {0.1f, 0.1f, 0}, {0.3f, 0.5f, 1});
    // Two columns with three names make 3 / 2 = 1.5 rows. The result isn't rounded up, as the
    // check of scale.y shows.
    list.scale = {2, 0};
    list.names = {"a", "b", "c"};
    list.select_num = 7;
    world.step();
    // With three names the last valid index is 2, so 7 is pulled down to it.
    EXPECT_EQ(list.select_num, 2);
    EXPECT_FLOAT_EQ(list.scale.y, 1.5f);
    list.names.clear();  // an empty list draws no cell and keeps the choice
    world.step();
    EXPECT_EQ(list.select_num, 2);

    struct Case {
        int select;
        int rows;
        int want;
    };
    // A negative choice goes to 0 and one past the end to the last row. With no rows this list
    // falls back to 0, unlike gui_list above, which keeps its old choice.
    for (const Case c : {Case{-1, 3, 0}, Case{5, 3, 2}, Case{4, 0, 0}}) {
        auto& units = make_list<gui_units2>(*world, {0.1f, 0.1f, 0}, {0.3f, 0.5f, 1});
        units.unit.resize(static_cast<std::size_t>(c.rows));
        units.select_num = c.select;
        world.step();
        EXPECT_EQ(units.select_num, c.want) << c.select << " of " << c.rows;
    }
}

TEST(GuiListBar, BarColourAndFillFollowTheValue) {
    struct Case {
        int value;
        engine::Color color;
        float fill;  // share of the cell width
    };
    const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, yellow{1, 0.92156863f, 0.015686275f, 1};
    // The fill is (value + 100) / 200, held at 1 from 100 upwards: -34 gives 0.33 and 150 still
    // gives 1. The pairs -34 / -33 and 33 / 34 sit on the colour limits, so yellow runs from -33
    // to 33 with both ends included.
    const Case cases[] = {
        {-100, red, 0},       {-34, red, 0.33f},  {-33, yellow, 0.335f}, {0, yellow, 0.5f},
        {33, yellow, 0.665f}, {34, green, 0.67f}, {100, green, 1},       {150, green, 1},
    };
    testing_support::World world;
    auto& list = make_list<gui_list_bar>(*world, {0.1f, 0.1f, 0}, {0.3f, 0.8f, 1});
    list.scale = {1, 0};
    list.slot_size = {0.2f, 0.05f};
    list.texture_bar_0 = {"fill"};
    for (const Case& c : cases) {
        list.element.push_back({"clan", engine::Color::white(), 100, c.value});
    }
    world.step();
    const auto fills = draws_of(*world, "fill");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The bar lies in the lower half of its row: row 2 starts at 108 + 2 × 54 = 216 and its
        // bar at 243. Bars are found by this height and not by their order, because an empty one
        // may draw nothing and would shift the count.
        const float lower_half = 108 + 54 * i + 27;
        const engine::DrawCommand* fill = nullptr;
        for (const engine::DrawCommand* d : fills) {
            fill = std::abs(d->rect.y - lower_half) < 1 ? d : fill;
        }
        if (cases[i].fill == 0) {
            EXPECT_TRUE(!fill || fill->rect.width == 0);  // an empty bar
            continue;
        }
        ASSERT_NE(fill, nullptr) << cases[i].value;
        expect_color(fill->color, cases[i].color);
        // A full bar is 0.2 × 1920 = 384 pixels wide, so the value 0 must give 192.
        EXPECT_NEAR(fill->rect.width, cases[i].fill * 0.2f * kW, 1e-2) << cases[i].value;
    }
}

TEST(GuiListBar, OnlyTheUpperHalfOfARowTakesATap) {
    testing_support::World world;
    auto& list = make_list<gui_list_bar>(*world, {0.1f, 0.1f, 0}, {0.3f, 0.8f, 1});
    list.scale = {1, 0};
    list.slot_size = {0.2f, 0.1f};  // rows of 108 pixels from y = 108
    list.element.resize(3);
    world.step();
    auto& input = world->service<engine::Input>();
    // Row 1 runs from 216 to 324 and its middle is 270. The tap at 296 must be ignored and the one
    // at 236 must select. The lower half is tried first, while select is still unset; after a hit
    // the flag might hide a wrong result.
    for (float y : {108.0f + 108 + 80, 108.0f + 108 + 20}) {  // lower, then upper half of row 1
        input.feed_touch_down(0, touch({300, y}));
        world.step();
        input.feed_touch_up(0, touch({300, y}));
        world.step();
        EXPECT_EQ(list.select, y < 108 + 108 + 54) << y;
    }
    EXPECT_EQ(list.select_num, 1);
}

TEST(GuiUnits2, StrengthBarSwitchesColourAtOneThirdAndTwoThirds) {
    struct Case {
        int count, alive;
        engine::Color color;
    };
    const engine::Color full{0, 0, 1, 1};
    // The limits belong to the higher band: 1 of 3 is already yellow and 2 of 3 already has the
    // full colour. A group with nobody alive is red, and its fill has no width.
    const Case cases[] = {
        {10, 2, {1, 0, 0, 1}}, {10, 5, {1, 0.922f, 0.016f, 1}}, {10, 7, full}, {3, 1, {1, 0.922f, 0.016f, 1}},
        {3, 2, full},          {10, 0, {1, 0, 0, 1}},
    };
    testing_support::World world;
    auto& list = make_list<gui_units2>(*world, {0.1f, 0.1f, 0}, {0.3f, 0.8f, 1});
    list.texture_bar = {"bar"};
    list.bar_color = full;
    for (const Case& c : cases) {
        list.unit.push_back(Group(0, c.count, c.alive));
    }
    world.step();
    const auto bars = draws_of(*world, "bar");
    // Even a group with nobody alive draws both parts, so group i owns the draws 2i and 2i + 1.
    ASSERT_EQ(bars.size(), 2 * std::size(cases));  // the empty bar, then the fill
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const engine::DrawCommand& back = *bars[2 * i];
        const engine::DrawCommand& fill = *bars[2 * i + 1];
        expect_color(back.color, engine::Color::black());
        expect_color(fill.color, cases[i].color);
        // The fill is measured against the drawn background, so the test doesn't depend on how
        // wide the list makes its bars.
        const float share = static_cast<float>(cases[i].alive) / static_cast<float>(cases[i].count);
        EXPECT_NEAR(fill.rect.width, back.rect.width * share, 1e-2) << i;
    }
}

TEST_F(CampaignLists, BadgeCountsTheSoldiersReadyForPromotion) {
    struct Case {
        bool upgrade;
        int count, experience;
        const char* number;  // nullptr: no badge
    };
    // The numbers fit one soldier for each full 100 of experience, never more than the group
    // holds: 450 gives 4 of 9, and 250 gives 2 but only 1 when the group has a single soldier.
    // Without a next unit type no badge appears, however much experience there is.
    const Case cases[] = {
        {true, 2, 250, "2"},      {true, 1, 250, "1"},
        {false, 2, 250, nullptr}, {true, 5, 100, nullptr},  // experience equal to the maximum is not enough
        {true, 9, 450, "4"},
    };
    for (const Case& c : cases) {
        auto& list = make_list<gui_units2>(*world, {0.1f, 0.1f, 0}, {0.3f, 0.8f, 1});
        list.script_info = engine::handle_of(&info);
        list.level_up = {"badge"};
        list.gui_style_text = engine::GuiStyle{};
        list.gui_style_text2 = engine::GuiStyle{};
        // AddType adds a new unit type for each case, so a case can't change the upgrade setting
        // of another.
        list.unit = {Group(AddType(c.upgrade), c.count, c.count, c.experience)};
        world.step();
        EXPECT_EQ(draws_of(*world, "badge").size(), c.number ? 1u : 0u) << c.count << "/" << c.experience;
        if (c.number) {
            EXPECT_TRUE(has_text(*world, c.number));
        }
        // The worlds are not renewed between cases, so the finished list is switched off.
        // Otherwise its badge would be counted in the next one.
        list.object().set_active(false);
    }
}

TEST_F(CampaignLists, NamedCharacterBadgeIsGreenWithoutANumber) {
    auto& list = make_list<gui_units>(*world, {0.1f, 0.1f, 0}, {0.3f, 0.8f, 1});
    list.script_info = engine::handle_of(&info);
    list.level_up = {"badge"};
    list.gui_style_text2 = engine::GuiStyle{};
    list.global_unit = 0;
    // Both groups can be upgraded and have 500 experience, and they differ only in the unspent
    // points, 3 and 0. The single badge must therefore come from the points.
    info.global_unit[0].unit = {Group(AddType(true, 1, 3), 1, 1, 500), Group(AddType(true, 1, 0), 1, 1, 500)};
    world.step();
    const auto badges = draws_of(*world, "badge");
    ASSERT_EQ(badges.size(), 1u);  // unspent points count, readiness does not
    expect_color(badges[0]->color, {0, 1, 0, 1});
    EXPECT_TRUE(texts_of(*world).empty());
}

TEST_F(CampaignLists, SpecialistRoleShowsOnlyInThePlayersArmy) {
    ClassString english;
    english.text = {"", "Engineer", "Surgeon", "Scout"};
    lang.skill_man_type.language = {english};
    info.global_unit.resize(2);
    const int type = AddType(false);
    for (ClassGlobalMapUnit& army : info.global_unit) {
        ClassGlobalTypeUnit g = Group(type, 4, 4);
        // Role 3 is "Scout" in the table above. Both armies get the same group, so the owner of
        // the army is the only thing that can change the text.
        g.skill_type = 3;
        army.unit = {g};
    }
    for (int army : {0, 1}) {
        auto& list = make_list<gui_units>(*world, {0.1f, 0.1f, 0}, {0.3f, 0.8f, 1});
        list.script_info = engine::handle_of(&info);
        list.language = engine::handle_of(&lang);
        list.gui_style_text = engine::GuiStyle{};
        list.global_unit = army;
        world.step();
        const auto texts = texts_of(*world);
        // One group draws one line, which holds as long as the list of the previous pass has been
        // switched off.
        ASSERT_EQ(texts.size(), 1u);
        const std::string role = " (Scout)";
        // The longer-than check asks for some text before the role, so a line with the role alone
        // doesn't pass.
        const bool shown = texts[0].size() > role.size() && texts[0].ends_with(role);
        EXPECT_EQ(shown, army == 0) << texts[0];
        list.object().set_active(false);
    }
}

TEST_F(CampaignLists, ArmyBlocksAreHeaderGroupsAndAnEmptyLine) {
    ClassString english;
    // The list is sized before texts are placed in it, because index 115 needs 116 entries.
    english.text.resize(116);
    english.text[13] = "All";
    english.text[115] = "Combat-ready";
    lang.gwn_other.language = {english};
    info.global_unit.resize(3);
    const int type = AddType(false);
    // Map objects write their label text from the record's name when they start.
    info.global_unit[1].name = info.global_unit[1].name_text = "North";
    // The groups add up to the totals set below: 5 + 5 + 10 = 20 in count and 5 + 5 + 6 = 16
    // alive.
    info.global_unit[1].unit = {Group(type, 5, 5), Group(type, 5, 5), Group(type, 10, 6)};
    info.global_unit[1].unit_count = 20;
    info.global_unit[1].unit_alive_count = 16;
    info.global_unit[2].name = info.global_unit[2].name_text = "South";
    info.global_unit[2].unit = {Group(type, 20, 20)};
    info.global_unit[2].unit_count = 20;
    info.global_unit[2].unit_alive_count = 20;

    // The list starts only 108 pixels high, so that there is something to scroll. The limit is 9 ×
    // 54 - 108 = 378.
    auto& list = make_list<gui_units_info>(*world, {0.1f, 0.1f, 0}, {0.5f, 0.1f, 1});
    list.script_info = engine::handle_of(&info);
    list.language = engine::handle_of(&lang);
    list.gui_style_text = engine::GuiStyle{};
    list.slot_size = {0.4f, 0.05f};  // lines of 54 pixels
    list.scroll_size = {0.02f, 0.02f};
    list.global_unit = {MapObject(1), MapObject(2)};
    list.scrollPosition = {0, 100000};
    world.step();
    // (1 + 5 + 3) lines, less the visible height.
    EXPECT_NEAR(list.scrollPosition.y, 9 * 54 - list.rect.height, 1e-2);
    list.transform().set_local_scale({0.5f, 0.8f, 1});  // everything in view
    world.step();
    // An army with losses shows alive and total, a complete one just a single number. The summary
    // line adds up both armies: 16 + 20 = 36 and 20 + 20 = 40.
    EXPECT_TRUE(has_text(*world, "North(16/20)"));
    EXPECT_TRUE(has_text(*world, "South(20)"));
    EXPECT_TRUE(has_text(*world, "Combat-ready - 36     All - 40"));
}

TEST_F(CampaignLists, ClanTownsContentAndTheChoiceStaysInsideTheBuildings) {
    info.global_unit.resize(4);
    for (int i = 1; i <= 3; ++i) {
        auto& town = info.global_unit[static_cast<std::size_t>(i)];
        town.name = town.name_text = "Town" + std::to_string(i);
        info.global_unit[static_cast<std::size_t>(i)].unit_count = 10 * i;
    }
    // Map object i stands at place i, so a building number in a clan is also its index in this
    // list, and building 2 is shown as "Town2" with its 10 × 2 = 20 soldiers.
    game.unit = {MapObject(0), MapObject(1), MapObject(2), MapObject(3)};
    // Only the records matter here: keep the map objects from running their own jobs.
    for (auto& unit : game.unit) {
        unit->set_enabled(false);
    }
    ClassClan first, second, empty;
    first.building = {1, 2, 3};
    second.building = {3, 1};
    auto& list = make_list<gui_clan_towns>(*world, {0.1f, 0.1f, 0}, {0.5f, 0.1f, 1});
    list.script_game = engine::handle_of(&game);
    list.gui_style_text = engine::GuiStyle{};
    list.slot_size = {0.4f, 0.05f};
    list.scroll_size = {0.02f, 0.02f};
    list.clan = {first};
    list.scrollPosition = {0, 100000};
    world.step();
    EXPECT_NEAR(list.scrollPosition.y, 6 * 54 - list.rect.height, 1e-2);  // title + header + 3 + empty
    EXPECT_TRUE(has_text(*world, "Town2 (20)"));

    // A tap on the second building of the second clan chooses (1, 1).
    list.transform().set_local_scale({0.5f, 0.8f, 1});
    // The offset left by the first part would move the lines under the finger, so it is set back
    // to 0 before the tap.
    list.scrollPosition = {0, 0};
    list.clan = {first, second};
    world.step();
    auto& input = world->service<engine::Input>();
    const engine::Vec2 at = touch({192 + 300, 108 + 54 * 8 + 20});  // line 8: clan 1, building 1
    input.feed_touch_down(0, at);
    world.step();
    input.feed_touch_up(0, at);
    world.step();
    EXPECT_EQ(list.select_num, 1);
    EXPECT_EQ(list.select_num2, 1);
    // Building number 1 comes from second.building = {3, 1} at index 1; it is the stored number,
    // not the position, even though both are 1 here.
    EXPECT_EQ(list.SelectedBuilding(), 1);

    // The chosen clan loses buildings while the list is open: the choice follows,
    // and a clan with none leaves no choice at all.
    list.clan[1].building = {3};
    // No step runs between the change and this call, so SelectedBuilding itself must pull the
    // index from 1 back to 0, which now holds building 3.
    EXPECT_EQ(list.SelectedBuilding(), 3);
    EXPECT_EQ(list.select_num2, 0);
    list.clan[1].building.clear();
    world.step();
    EXPECT_EQ(list.select_num2, -1);
    EXPECT_EQ(list.SelectedBuilding(), -1);
    EXPECT_TRUE(has_text(*world, " (0)"));  // its header: an empty name and no buildings

    // Reset comes before the clans are replaced, since the old choice pointed at clan 1 and the
    // new list has just one clan, without buildings.
    list.Reset();
    list.clan = {empty};
    EXPECT_EQ(list.SelectedBuilding(), -1);
}

}  // namespace

namespace {

TEST_F(CampaignLists, ForcesListNamesKindsAndShowsACharacterByName) {
    ClassString english;
    english.text.resize(14);
    english.text[0] = "Recruit";
    english.text[13] = "All";
    lang.unit_type.language = {english};
    // One text list serves both tables: unit_type reads "Recruit" at 0 and gwn_other reads "All"
    // at 13.
    lang.gwn_other.language = {english};
    info.clan[0].nation = "Rus";
    const int recruit = AddType(false);
    // Character 1 turns this type into a named person, and the missing soldier kind leaves his
    // name as the thing to show.
    const int hero = AddType(false, 1);
    info.clan[0].units[static_cast<std::size_t>(hero)].soldier_type = EnumSoldierTypes::нет;

    auto& list = make_list<gui_units_info2>(*world, {0.1f, 0.1f, 0}, {0.5f, 0.8f, 1});
    list.script_info = engine::handle_of(&info);
    list.language = engine::handle_of(&lang);
    list.gui_style_text = engine::GuiStyle{};
    ClassGlobalMapUnit a, b;
    a.name = "North";
    a.unit = {Group(recruit, 12, 12)};
    a.unit_count = 12;
    b.name = "South";
    b.unit = {Group(hero, 1, 1)};
    // The total of 30 is deliberately unlike the single hero in the group. "All (42)" is 12 + 30,
    // so the sum comes from unit_count and not from the groups, which would give 13.
    b.unit_count = 30;
    list.global_unit = {a, b};
    world.step();
    EXPECT_TRUE(has_text(*world, "Recruit-Rus(12)"));
    EXPECT_TRUE(has_text(*world, "North(12)"));
    EXPECT_TRUE(has_text(*world, "All (42)"));
    // The character's line carries his name and count rather than a soldier kind.
    const std::string own = info.GetUnitName(info.clan[0].units[static_cast<std::size_t>(hero)]) + "(1)";
    EXPECT_TRUE(has_text(*world, own)) << own;
}

TEST(GuiListSimple, ShadowShowsItsOwnTextOrTheTextWhenEmpty) {
    testing_support::World world;
    auto& list = make_list<gui_list_simple>(*world, {0.1f, 0.1f, 0}, {0.3f, 0.8f, 1});
    list.gui_style_text = engine::GuiStyle{};
    list.shadow = true;
    list.element = {{"Alpha", "", engine::Color::white()}, {"Beta", "Shade", engine::Color::white()}};
    world.step();
    // The shadow is drawn before its text, so it lies underneath. "Alpha" has no shadow text and
    // appears twice, while "Shade" comes before "Beta".
    EXPECT_EQ(texts_of(*world), (std::vector<std::string>{"Alpha", "Alpha", "Shade", "Beta"}));
}

}  // namespace
