// Canvas UI: rectangle arithmetic, pointer events, bound clicks and layout groups.
#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/platform_services.h"
#include "support/world.h"

namespace {

using engine::Canvas;
using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

/// Records the pointer events its object receives.
class PointerLog : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler,
                   public engine::PointerEnterHandler,
                   public engine::PointerExitHandler {
public:
    // Kept in order of arrival, because the tests compare the sequence and not just which events
    // came.
    std::vector<std::string> seen;
    void on_pointer_down(const engine::PointerEvent&) override { seen.push_back("down"); }
    void on_pointer_up(const engine::PointerEvent&) override { seen.push_back("up"); }
    void on_pointer_enter(const engine::PointerEvent&) override { seen.push_back("enter"); }
    void on_pointer_exit(const engine::PointerEvent&) override { seen.push_back("exit"); }
};

/// Target of bound clicks.
class ClickReceiver : public engine::Component {
public:
    int pressed = 0;
    std::vector<int> buttons;
    void Pressed() { ++pressed; }
    void PressButton(int i) { buttons.push_back(i); }
    // The scene's "method" entries are matched against these strings, so renaming one here breaks
    // the binding in the JSON below.
    static void methods(engine::Methods<ClickReceiver>& m) {
        m.add("Pressed", &ClickReceiver::Pressed).add("PressButton", &ClickReceiver::PressButton);
    }
};

}  // namespace

// Lets the scene JSON create this class from its "type" name.
ENGINE_COMPONENT(ClickReceiver);

namespace {

void expect_rect(Rect got, Rect want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

class CanvasTest : public ::testing::Test {
protected:
    testing_support::World world;
    // Members are initialised in the order they are declared, so world has to stay above this
    // reference into it.
    engine::Input& input = world->service<engine::Input>();

    CanvasTest() { world->service<engine::Platform>().set_screen_size(800, 600); }

    GameObject& canvas() {
        GameObject& o = world->create_object("Canvas");
        o.add_component<Canvas>();
        return o;
    }
    // Leaves the pivot at its default, the centre, which the expected rectangles count on. With
    // both anchors at one point size_delta is the size itself; with stretched anchors it is added
    // to the span between them.
    static RectTransform& rect(GameObject& parent, const char* name, Vec2 anchor_min, Vec2 anchor_max,
                               Vec2 size_delta) {
        GameObject& o = parent.engine().create_object(name, &parent);
        RectTransform& rt = o.add_component<RectTransform>();
        rt.anchor_min = anchor_min;
        rt.anchor_max = anchor_max;
        rt.size_delta = size_delta;
        return rt;
    }
    // Gives the press, the move and the release a step each, so they are handled in three separate
    // frames. The move comes before the release, so leaving or entering an object is noticed while
    // the finger is still down.
    void tap(Vec2 from, Vec2 to) {
        input.feed_touch_down(0, from);
        world.step();
        input.feed_touch_move(0, to);
        world.step();
        input.feed_touch_up(0, to);
        world.step();
    }
};

TEST_F(CanvasTest, EdgeOffsetsPlaceTheRectangleWithinItsAnchors) {
    GameObject& root = canvas();
    // The odd size, position and pivot are there to be overcome: the edge setters must give the
    // same rectangle wherever the window started.
    RectTransform& win = rect(root, "Window", {0, 0}, {1, 1}, {37, -12});
    win.anchored_position = {5, 9};
    win.pivot = {0.25f, 0.75f};
    // Each helper moves one edge and passes the other coordinate back as it was read, so a getter
    // that disagrees with its setter would shift an edge nobody touched. Right and top are negated
    // because offset_max is measured from the upper right corner: an inset of 20 is an offset of
    // -20.
    auto set_left = [](RectTransform& rt, float v) { rt.set_offset_min({v, rt.offset_min().y}); };
    auto set_right = [](RectTransform& rt, float v) { rt.set_offset_max({-v, rt.offset_max().y}); };
    auto set_top = [](RectTransform& rt, float v) { rt.set_offset_max({rt.offset_max().x, -v}); };
    auto set_bottom = [](RectTransform& rt, float v) { rt.set_offset_min({rt.offset_min().x, v}); };

    // How a window manager makes a window fill its parent.
    set_left(win, 0);
    set_right(win, 0);
    set_top(win, 0);
    set_bottom(win, 0);
    expect_rect(win.screen_rect(), {0, 0, 800, 600});

    set_left(win, 10);
    set_right(win, 20);
    set_top(win, 30);
    set_bottom(win, 40);
    // Width is 800 - 10 - 20 = 770 and height 600 - 30 - 40 = 530. The y is the bottom inset here
    // and the top inset in the GUI form.
    expect_rect(win.screen_rect(), {10, 40, 770, 530});  // origin bottom-left
    expect_rect(win.gui_rect(), {10, 30, 770, 530});     // origin top-left
    EXPECT_EQ(win.offset_min(), Vec2(10, 40));
    EXPECT_EQ(win.offset_max(), Vec2(-20, -30));

    // A point anchor: the pivot sits at (anchor x × W, anchor y × H).
    RectTransform& icon = rect(root, "Icon", {0.25f, 0.75f}, {0.25f, 0.75f}, {100, 50});
    // The anchor is 0.75 × 600 = 450 from the bottom, which is 150 from the top. The centred pivot
    // then takes off half the size.
    expect_rect(icon.gui_rect(), {200 - 50, 150 - 25, 100, 50});

    // A bar: horizontal scale about a left pivot keeps its left edge.
    RectTransform& bar = rect(icon.object(), "Bar", {0, 0}, {1, 1}, {0, 0});
    bar.pivot = {0, 0.5f};  // stretched anchors: the pivot lands on the left edge
    bar.transform().set_local_scale({0.4f, 1, 1});
    // The bar fills the icon's 100 × 50 before scaling. The scale of 0.4 leaves 40 of the width,
    // from x = 150 to 190.
    expect_rect(bar.gui_rect(), {150, 125, 40, 50});
    // Screen y 450 is GUI y 150, the middle of the bar. The second point, x = 195, lies inside the
    // unscaled width but past the scaled one, so hit testing has to use the scale.
    EXPECT_TRUE(bar.contains_screen_point({160, 450}));
    EXPECT_FALSE(bar.contains_screen_point({195, 450}));
}

TEST_F(CanvasTest, PointerEventsReachTheNearestHandlerUpThroughParents) {
    GameObject& root = canvas();
    RectTransform& panel = rect(root, "Panel", {0, 0}, {1, 1}, {0, 0});
    PointerLog& log = panel.object().add_component<PointerLog>();
    RectTransform& icon = rect(panel.object(), "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    icon.object().add_component<engine::Image>();  // the panel has no picture: only the icon is hit

    // The icon covers x 350 to 450 and y 250 to 350, so this touch stays on it. The exit follows
    // the release because a lifted finger no longer points at anything.
    tap({400, 300}, {410, 310});
    EXPECT_EQ(log.seen, (std::vector<std::string>{"enter", "down", "up", "exit"}));

    log.seen.clear();
    tap({400, 300}, {700, 100});  // dragged off the icon before the release
    // The release still goes to the object that took the press, although the pointer has left it
    // by then.
    EXPECT_EQ(log.seen, (std::vector<std::string>{"enter", "down", "exit", "up"}));

    log.seen.clear();
    tap({700, 100}, {400, 300});  // began off it: no press to release
    // Arriving with the finger already down gives an enter but no down, and so no up either.
    EXPECT_EQ(log.seen, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(CanvasTest, ButtonClickCallsBoundMethodsByNameAndListeners) {
    // The first binding names its component. The second leaves it out, so the method has to be
    // found on the target by name alone. "Receiver" is listed after the canvas, so a binding may
    // name an object that comes later in the scene.
    const engine::Json scene = engine::Json::parse(R"([
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Ok", "components": [
          {"type": "RectTransform", "fields": {"size_delta": [200, 100]}},
          {"type": "Image"},
          {"type": "Button", "fields": {"on_click": [
            {"target": "Receiver", "component": "ClickReceiver", "method": "Pressed"},
            {"target": "Receiver", "method": "PressButton", "argument": 3}]}}]}]},
      {"name": "Receiver", "components": [{"type": "ClickReceiver"}]}
    ])");
    engine::FieldReport report;
    world->build_objects(scene, report);
    ASSERT_TRUE(report.ok()) << report.issues().front();
    auto* receiver = world->find("Receiver")->get_component<ClickReceiver>();
    auto* button = world->find("Canvas/Ok")->get_component<engine::Button>();
    int heard = 0;
    button->on_click.add_listener([&] { ++heard; });

    // Pressed and released on the button, though not at the same point: a small slide still counts
    // as one click, and both bound calls and the listener run once.
    tap({400, 300}, {420, 290});
    EXPECT_EQ(receiver->pressed, 1);
    EXPECT_EQ(receiver->buttons, std::vector<int>{3});
    EXPECT_EQ(heard, 1);

    tap({400, 300}, {10, 10});  // released elsewhere
    // Cleared only after the tap that ended elsewhere, so the unchanged counts below cover two
    // cases: a release off the button, and a full tap on a disabled one.
    button->interactable = false;
    tap({400, 300}, {400, 300});
    EXPECT_EQ(receiver->pressed, 1);
    EXPECT_EQ(heard, 1);

    const auto& draws = world->service<engine::CanvasSystem>().draws();
    // The button's image is the only picture in the scene. This is the list from the last step of
    // the tap, by which time the button was disabled.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].color, button->colors.disabled_color);
}

TEST_F(CanvasTest, VerticalLayoutStacksRowsAndTextsKeepTheirTags) {
    GameObject& root = canvas();
    RectTransform& list = rect(root, "List", {0, 0}, {1, 1}, {0, 0});
    auto& layout = list.object().add_component<engine::VerticalLayoutGroup>();
    layout.padding.top = 10;
    layout.spacing = 5;
    for (int i = 0; i < 3; ++i) {
        // The centred anchors would put the three rows on top of one another; the layout group has
        // to override them.
        RectTransform& row = rect(list.object(), "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 20});
        row.object().add_component<engine::Text>().text = "<color=#FF0000FF>row</color> " + std::to_string(i);
    }
    // Rows are placed and the draw list is filled during a step, so nothing can be checked before
    // it.
    world.step();
    const auto& draws = world->service<engine::CanvasSystem>().draws();
    ASSERT_EQ(draws.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* row = list.object().child(i)->get_component<RectTransform>();
        // Each row takes its height of 20 plus the spacing of 5, after a top padding of 10: y is
        // 10, 35 and 60.
        expect_rect(row->gui_rect(), {0, 10 + 25.0f * i, 100, 20});
        // The component keeps the text as it was set, tags and all. Only the drawn copy loses
        // them, with the colour moved into its first run.
        EXPECT_EQ(row->get_component<engine::Text>()->text,
                  "<color=#FF0000FF>row</color> " + std::to_string(i));
        EXPECT_EQ(draws[i].text, "row " + std::to_string(i));
        EXPECT_EQ(draws[i].runs[0].color, engine::Color::red());
        expect_rect(draws[i].rect, row->gui_rect());
    }
}

}  // namespace
