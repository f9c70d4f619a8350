// Immediate-mode GUI through its headless backend: taps in, draw commands out.
#include <gtest/gtest.h>

#include <functional>

#include "engine/gui.h"
#include "engine/input.h"
#include "engine/platform_services.h"
#include "support/world.h"

namespace {

using engine::Color;
using engine::Gui;
using engine::GuiStyle;
using engine::Rect;
using engine::Vec2;

/// Runs a drawing function in every GUI pass.
class GuiProbe : public engine::Component {
public:
    // The lambda set last runs in each later pass and holds the test's locals by reference, so a
    // loop must replace it before stepping again once a case's own locals are gone.
    std::function<void(Gui&)> draw;
    void on_gui() override {
        if (draw) {
            draw(engine().service<Gui>());
        }
    }
};

class GuiTest : public ::testing::Test {
protected:
    // Must stay the first member: gui, input and probe are initialised from it, in the order they
    // are declared.
    testing_support::World world;
    Gui& gui = world->service<Gui>();
    engine::Input& input = world->service<engine::Input>();
    GuiProbe& probe = world->create_object("probe").add_component<GuiProbe>();

    // The height fixed here is the 600 that at() subtracts from; change both together. GUI point
    // (150, 120) is touched at (150, 480).
    GuiTest() { world->service<engine::Platform>().set_screen_size(800, 600); }

    /// A GUI point as the touch position that lands on it.
    static Vec2 at(Vec2 gui_point) { return {gui_point.x, 600 - gui_point.y}; }

    // Returns the first match in draw order, or null when the widget drew nothing. The pointer
    // leads into the GUI's own list, which a later step replaces, so read it before stepping
    // again.
    const engine::DrawCommand* find_draw(std::string_view widget) const {
        for (const auto& d : gui.draws()) {
            if (d.widget == widget) {
                return &d;
            }
        }
        return nullptr;
    }
};

TEST_F(GuiTest, ButtonFiresOnceInThePassWhereATapCompletesInside) {
    const Rect rect{100, 100, 200, 50};
    std::vector<std::int64_t> fired;
    probe.draw = [&](Gui& g) {
        if (g.button(rect, "OK")) {
            fired.push_back(world->time().frame_count);
        }
    };
    struct Case {
        const char* name;
        bool mouse;
    };
    for (const Case& c : {Case{"touch", false}, Case{"mouse", true}}) {
        SCOPED_TRACE(c.name);
        fired.clear();
        if (c.mouse) {
            input.feed_mouse_move(at({150, 120}));
            input.feed_mouse_button(engine::kMouseLeft, true);
        } else {
            input.feed_touch_down(3, at({150, 120}));
        }
        world.step(3);
        EXPECT_TRUE(fired.empty());
        if (c.mouse) {
            // The release is at another point, still inside the rectangle from (100, 100) to (300,
            // 150): a tap has to end on the button, not where it began.
            input.feed_mouse_move(at({160, 125}));
            input.feed_mouse_button(engine::kMouseLeft, false);
        } else {
            input.feed_touch_up(3, at({160, 125}));
        }
        world.step();
        const std::int64_t release_frame = world->time().frame_count;
        world.step(3);
        EXPECT_EQ(fired, std::vector<std::int64_t>{release_frame});
    }
    // A transparent button still clicks.
    probe.draw = [&](Gui& g) {
        g.set_color({1, 1, 1, 0});
        if (g.button(rect, "")) {
            fired.push_back(world->time().frame_count);
        }
    };
    fired.clear();
    input.feed_touch_down(1, at({110, 110}));
    world.step();
    input.feed_touch_up(1, at({110, 110}));
    world.step();
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(GuiTest, ButtonDropsTapsThatBeganOutsideEndedOutsideOrMetADisabledGui) {
    const Rect rect{100, 100, 200, 50};
    const Vec2 inside{150, 120};
    const Vec2 outside{50, 50};
    struct Case {
        const char* name;
        Vec2 press, release;
        bool enabled_at_press, enabled_between, enabled_at_release;
    };
    const Case cases[] = {
        {"began outside", outside, inside, true, true, true},
        {"ended outside", inside, outside, true, true, true},
        {"disabled while held (a dragged list)", inside, inside, true, false, true},
        {"disabled at the press", inside, inside, false, true, true},
        {"disabled at the release", inside, inside, true, true, false},
        {"a clean tap", inside, inside, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        bool enabled = true;
        // The flag is captured by reference, so setting it before a step decides that step's pass.
        // Turning the GUI back on afterwards keeps a disabled state from reaching whatever is
        // drawn next.
        probe.draw = [&](Gui& g) {
            g.set_enabled(enabled);
            fired += g.button(rect, "row") ? 1 : 0;
            g.set_enabled(true);
        };
        enabled = c.enabled_at_press;
        input.feed_touch_down(0, at(c.press));
        world.step();
        enabled = c.enabled_between;
        // The finger travels in a frame of its own, so in "began outside" it is already over the
        // button before it lifts, and only the place of the press can reject the tap.
        input.feed_touch_move(0, at(c.release));
        world.step();
        enabled = c.enabled_at_release;
        input.feed_touch_up(0, at(c.release));
        world.step(2);
        EXPECT_EQ(fired, c.press == inside && c.release == inside && c.enabled_at_press &&
                                 c.enabled_between && c.enabled_at_release
                             ? 1
                             : 0);
    }
}

TEST_F(GuiTest, SmallerDepthPaintsLaterAndTakesThePressFromWhatLiesUnder) {
    const Rect rect{0, 0, 100, 100};
    int under = 0;
    int over = 0;
    // The covered button is called first, so a press handed out in call order would go to it;
    // depth has to decide instead.
    probe.draw = [&](Gui& g) {
        g.set_depth(5);
        under += g.button(rect, "under") ? 1 : 0;  // called first, but covered
        g.label({0, 0, 50, 20}, "caption");
        g.set_depth(-100);
        over += g.button(rect, "over") ? 1 : 0;
    };
    world.step();
    std::vector<std::string> order;
    for (const engine::DrawCommand* d : gui.paint_order()) {
        // A button issues two commands, background then text. The background has no text, so it
        // reads "button:5" while the other reads "button:5:under".
        order.push_back(d->widget + ":" + std::to_string(d->depth) + (d->text.empty() ? "" : ":" + d->text));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"button:5", "button:5:under", "label:5:caption", "button:-100",
                                               "button:-100:over"}));

    input.feed_touch_down(0, at({50, 50}));
    world.step();
    input.feed_touch_up(0, at({50, 50}));
    world.step();
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
}

TEST_F(GuiTest, ColourAlphaSurvivesDoublingAndHalvingAndDisabledDrawsAtHalf) {
    Color between;
    float drawn_disabled = 0;
    float drawn_enabled = 0;
    engine::Texture pic{"ui/row"};
    probe.draw = [&](Gui& g) {
        g.set_color({1, 1, 1, 0.8f});
        // What the list rows do around a button while the finger drags.
        g.set_enabled(false);
        // color() gives back the colour as set, not as dimmed by the disabled state: 0.8 * 2 =
        // 1.6. Clamping that to 1 would draw the row at 0.5 and leave 0.5 after the halving.
        g.set_color({1, 1, 1, g.color().a * 2});
        between = g.color();
        g.draw_texture({0, 0, 10, 10}, pic);
        drawn_disabled = g.draws().back().color.a;
        g.set_enabled(true);
        g.set_color({1, 1, 1, g.color().a * 0.5f});
        g.draw_texture({0, 0, 10, 10}, pic);
        drawn_enabled = g.draws().back().color.a;
    };
    world.step();
    EXPECT_FLOAT_EQ(between.a, 1.6f);  // kept above 1
    EXPECT_FLOAT_EQ(gui.color().a, 0.8f);
    EXPECT_FLOAT_EQ(drawn_disabled, 0.8f);  // the row looks unchanged
    EXPECT_FLOAT_EQ(drawn_enabled, 0.8f);
}

TEST_F(GuiTest, RotationTurnsOnlyThePictureAndANegativeSizeMirrors) {
    probe.draw = [&](Gui& g) {
        const engine::Mat3 saved = g.matrix();
        g.rotate_around_pivot(90, {50, 25});
        g.draw_texture({0, 0, 100, 50}, engine::Texture{"ui/arrow"});
        g.set_matrix(saved);
        g.label({0, 0, 100, 50}, "caption");
        g.draw_texture({30, 10, -20, 5}, engine::Texture{"ui/arrow"});
    };
    world.step();
    ASSERT_EQ(gui.draws().size(), 3u);
    // From x 30 a width of -20 covers 10 to 30, so the stored rectangle starts at 10 with a
    // positive width. The mirroring moves into uv, which starts at 1 and runs back by 1.
    EXPECT_EQ(gui.draws()[2].rect, Rect(10, 10, 20, 5));
    EXPECT_EQ(gui.draws()[2].uv, Rect(1, 0, -1, 1));
    // Corner 0 lies (-50, -25) from the pivot. With y downwards a clockwise quarter turn maps (x,
    // y) to (-y, x), giving (25, -50), which is the point (75, -25). Corner 2, opposite, goes from
    // (50, 25) to (-25, 50), the point (25, 75).
    const auto& picture = gui.draws()[0].corners;
    EXPECT_NEAR(picture[0].x, 75, 1e-3f);  // the top-left corner turned clockwise about the centre
    EXPECT_NEAR(picture[0].y, -25, 1e-3f);
    EXPECT_NEAR(picture[2].x, 25, 1e-3f);
    EXPECT_NEAR(picture[2].y, 75, 1e-3f);
    EXPECT_EQ(gui.draws()[1].corners[0], Vec2(2, 3));  // the text is not turned (label padding 2, 3)
}

TEST_F(GuiTest, RichTextUnderstandsColourTagsAndLeavesOtherBracketsAsText) {
    using engine::RichTextSpan;
    const Color red{1, 0, 0, 128 / 255.0f};
    const Color yellow{1, 1, 0, 1};
    const Color green{0, 1, 0, 1};
    struct Case {
        const char* text;
        std::vector<RichTextSpan> spans;
    };
    // A span with {} carries no colour of its own. Closing an inner tag returns to the outer
    // colour, so "c" is yellow again. A tag that cannot be read stays in the text together with
    // its closing tag.
    const Case cases[] = {
        {"plain", {{"plain", {}}}},
        {"<color=#FF000080>red</color> rest", {{"red", red}, {" rest", {}}}},
        {"<color=yellow>a<color=#00ff00>b</color>c</color>", {{"a", yellow}, {"b", green}, {"c", yellow}}},
        {"<YES>", {{"<YES>", {}}}},
        {"<b>bold</b>", {{"<b>bold</b>", {}}}},
        {"<color=#GG0000FF>x</color>", {{"<color=#GG0000FF>x</color>", {}}}},
        {"<color=red>never closed", {{"<color=red>never closed", {}}}},
        {"a</color>b", {{"a</color>b", {}}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::parse_rich_text(c.text), c.spans);
    }

    GuiStyle style;
    // Runs without a colour tag take this colour; the GUI colour then multiplies both runs, so
    // alpha 1 becomes 0.5.
    style.normal.text_color = Color::blue();
    probe.draw = [&](Gui& g) {
        g.set_color({1, 1, 1, 0.5f});
        g.label({0, 0, 100, 20}, "<color=#FF0000FF>A</color><YES>", &style);
    };
    world.step();
    const engine::DrawCommand* d = find_draw("label");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->text, "A<YES>");
    ASSERT_EQ(d->runs.size(), 2u);
    EXPECT_EQ(d->runs[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(d->runs[1].color, Color(0, 0, 1, 0.5f));
}

TEST_F(GuiTest, ScrollViewClampsToFractionalContentLessItsBars) {
    const GuiStyle hidden;  // an empty style hides its bar
    GuiStyle bar;
    bar.fixed_width = 15;
    struct Case {
        const char* name;
        Vec2 scroll;
        Vec2 content;
        bool always_vertical;
        const GuiStyle* vertical;
        Vec2 expected;
    };
    // The view is 100 by 50 and the offset may reach content less view: 75 - 50 = 25. The forced
    // bar takes 15 of the width, leaving 85, so content 100 wide can move by 15.
    const Case cases[] = {
        {"2.5 rows of 30 in 50", {0, 100}, {100, 75}, false, &hidden, {0, 25}},
        {"negative", {-3, -3}, {100, 75}, false, &hidden, {0, 0}},
        {"content shorter than the view", {0, 10}, {100, 40}, false, &hidden, {0, 0}},
        {"a forced bar narrows the view", {40, 0}, {100, 40}, true, &bar, {15, 0}},
        {"a bar without room stays hidden", {40, 0}, {100, 40}, true, &hidden, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 result{-1, -1};
        probe.draw = [&](Gui& g) {
            result = g.begin_scroll_view({10, 10, 100, 50}, c.scroll, {0, 0, c.content.x, c.content.y}, false,
                                         c.always_vertical, &hidden, c.vertical);
            g.end_scroll_view();
        };
        world.step();
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(find_draw("scrollbar_thumb") != nullptr, c.vertical == &bar);
    }
}

TEST_F(GuiTest, SliderFollowsThePointerWithinItsRange) {
    float value = 30;
    probe.draw = [&](Gui& g) {
        GuiStyle thumb;
        // The thumb takes 10 of the 110 wide track, so its centre travels 100 units, from x 5 to
        // 105. A pointer at 55 is (55 - 5) / 100 of the way, which gives 50.
        thumb.fixed_width = 10;
        value = g.horizontal_slider({0, 0, 110, 20}, value, 0, 100, nullptr, &thumb);
    };
    world.step();
    EXPECT_FLOAT_EQ(value, 30);
    input.feed_touch_down(0, at({55, 10}));  // the middle of the track
    world.step();
    EXPECT_FLOAT_EQ(value, 50);
    input.feed_touch_move(0, at({500, 10}));
    world.step();
    EXPECT_FLOAT_EQ(value, 100);
    input.feed_touch_up(0, at({5, 10}));
    world.step();
    EXPECT_FLOAT_EQ(value, 0);
    value = 250;
    world.step();
    EXPECT_FLOAT_EQ(value, 100);
}

TEST_F(GuiTest, TextFieldEditsAfterATapAndKeepsItsMaximumLength) {
    std::string text = "Ravenmarch";  // longer than the limit
    probe.draw = [&](Gui& g) { text = g.text_field({0, 0, 200, 30}, text, 6); };
    world.step();
    EXPECT_EQ(text, "Ravenm");
    input.feed_text("xy");  // not focused yet
    world.step();
    EXPECT_EQ(text, "Ravenm");

    input.feed_touch_down(0, at({10, 10}));
    world.step();
    input.feed_touch_up(0, at({10, 10}));
    // Two backspaces cut "Ravenm" to "Rave", the two Cyrillic letters fill it to 6 and "xyz" is
    // dropped. Those letters take two bytes each in UTF-8, so counting must go by letters, not
    // bytes.
    input.feed_text("\b\bДвxyz");  // a Cyrillic letter counts as one; the rest is over the limit
    world.step();
    EXPECT_EQ(text, "RaveДв");
    EXPECT_TRUE(gui.keyboard_open());
    // The backspace removes the whole two-byte letter, z takes its place, and the newline ends
    // editing, so the text after it is ignored.
    input.feed_text("\bz\nlost");
    world.step();
    EXPECT_EQ(text, "RaveДz");
    EXPECT_FALSE(gui.keyboard_open());
}

TEST_F(GuiTest, LayoutAreaStacksElementsAndDrawsGroupBackgroundsBehind) {
    GuiStyle line;
    line.font_size = 20;
    line.margin = {2, 2, 3, 3};
    GuiStyle row;
    row.normal.background.path = "ui/row";
    Rect first;
    Rect second;
    probe.draw = [&](Gui& g) {
        g.begin_area({10, 20, 300, 200});
        g.begin_vertical();
        first = g.layout_rect({50, 20}, line);
        g.begin_horizontal(&row);
        g.layout_label("Hi", &line);
        g.end_horizontal();
        second = g.layout_rect({50, 20}, line);
        g.end_vertical();
        g.end_area();
    };
    world.step();
    EXPECT_EQ(first, Rect(2, 3, 296, 20));  // stretched across the area, inside the margins
    // The row is the label's height plus its margins: 20 (one line of size 20) + 6.
    EXPECT_EQ(second, Rect(2, 3 + 20 + 3 + 26 + 3, 296, 20));
    // The row's height depends on the label inside it, yet its background has to come before the
    // label or it would cover it. layout_rect adds no command, so two remain.
    std::vector<std::string> order;
    for (const auto& d : gui.draws()) {
        order.push_back(d.widget);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"group", "label"}));
    const engine::DrawCommand& background = gui.draws()[0];
    EXPECT_EQ(background.rect, Rect(10, 20 + 26, 300, 26));             // screen coordinates
    EXPECT_EQ(gui.draws()[1].rect, Rect(10 + 2, 20 + 26 + 3, 20, 20));  // "Hi": 2 × 0.5 × 20 wide
}

TEST_F(GuiTest, LayoutScrollViewClampsWithTheContentItMeasured) {
    Vec2 scroll{0, 1000};
    GuiStyle line;
    line.font_size = 10;
    probe.draw = [&](Gui& g) {
        g.begin_area({0, 0, 100, 50});
        scroll = g.begin_layout_scroll_view(scroll, false, false, &line, &line);
        for (int i = 0; i < 9; ++i) {
            g.layout_label("row", &line);  // 10 high each
        }
        g.end_layout_scroll_view();
        g.end_area();
    };
    // Nine labels of 10 make 90 and the area shows 50, so the limit is 40. The view needs its
    // content's height before it can clamp, so the first frame passes 1000 through and the second
    // cuts it.
    world.step();
    EXPECT_EQ(scroll, Vec2(0, 1000));  // nothing measured yet
    world.step();
    EXPECT_EQ(scroll, Vec2(0, 40));
}

}  // namespace
