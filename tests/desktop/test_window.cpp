// The desktop window under a virtual X server (xvfb-run) with Mesa's software
// renderer: a known widget scene drawn through the engine's GUI and canvas,
// captured to PNG and checked pixel by pixel; and the game executable's options.
//
// The scene test runs this same program again under xvfb-run (marked by
// RAVEN_XVFB_CHILD) so that the window never lands on a developer's own display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/xvfb.h"
#include "engine/canvas.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/fonts.h"
#include "engine/desktop/pictures.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "support/world.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using engine::desktop::Pixels;

constexpr const char* kChildMark = "RAVEN_XVFB_CHILD";
constexpr const char* kCaptureFile = "RAVEN_CAPTURE_FILE";

// ---- the scene -----------------------------------------------------------------------

constexpr int kWidth = 720;
constexpr int kHeight = 480;
constexpr int kLabelSize = 28;

const Rect kButton{40, 30, 220, 56};        // default skin
const Rect kPanelButton{300, 30, 200, 56};  // nine-sliced test picture
const Rect kMirror{560, 110, 120, 40};      // drawn with a negative width
const Rect kBar{560, 230, 100, 12};         // turned 90° about its centre
const Rect kFront{560, 320, 60, 60};        // depth 0, drawn first
const Rect kBack{590, 350, 60, 60};         // depth 5, drawn second, stays behind
const Rect kField{40, 410, 300, 40};
const Rect kScroll{380, 400, 120, 60};  // shows 105 × 45 of a 300 × 300 content beside its bars

struct Label {
    const char* text;
    Color color;  // style colour
};
const Label kLabels[] = {
    {"Ravenmarch", {1, 1, 1, 1}},
    {"Вороний поход", {0, 1, 0, 1}},
    {"<color=#ff0000>渡鸦</color>行军", {1, 1, 1, 1}},
    {"筋力と知力", {1, 1, 0, 1}},
    {"القوة والذكاء", {0, 1, 1, 1}},
};
Rect label_rect(int i) {
    return {40, 105 + 58.0f * static_cast<float>(i), 480, 46};
}

/// Pictures the scene reads from its content folder.
void write_pictures(const std::filesystem::path& content) {
    std::filesystem::create_directories(content / "test");
    // 16×16: a 2-pixel white frame around blue.
    Pixels panel(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool frame = x < 2 || y < 2 || x >= 14 || y >= 14;
            std::uint8_t* p = panel.at(x, y);
            p[0] = p[1] = frame ? 255 : 0;
            p[2] = 255;
            p[3] = 255;
        }
    }
    ASSERT_TRUE(engine::desktop::write_png(content / "test" / "panel.png", panel));
    // 16×4: red left half, green right half.
    Pixels halves(16, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* p = halves.at(x, y);
            p[0] = x < 8 ? 255 : 0;
            p[1] = x < 8 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    }
    ASSERT_TRUE(engine::desktop::write_png(content / "test" / "halves.png", halves));
}

class WidgetScene : public engine::Component {
public:
    std::string field;

    void on_gui() override {
        engine::Gui& gui = engine().service<engine::Gui>();
        gui.button(kButton, "Start");

        engine::GuiStyle panel = gui.skin().button;
        panel.normal.background = {"test/panel", 16, 16};
        panel.hover.background = panel.active.background = {};
        panel.border = {4, 4, 4, 4};
        gui.button(kPanelButton, "Go", &panel);

        engine::GuiStyle label = gui.skin().label;
        label.font_size = kLabelSize;
        label.word_wrap = false;
        for (int i = 0; i < static_cast<int>(std::size(kLabels)); ++i) {
            label.normal.text_color = kLabels[i].color;
            gui.label(label_rect(i), kLabels[i].text, &label);
        }

        gui.draw_texture({kMirror.x_max(), kMirror.y, -kMirror.width, kMirror.height},
                         {"test/halves", 16, 4});

        const engine::Mat3 saved = gui.matrix();
        gui.set_color({1, 0, 1, 1});
        gui.rotate_around_pivot(90, kBar.center());
        gui.draw_texture(kBar, {});
        gui.set_matrix(saved);

        gui.set_color({1, 0, 0, 1});
        gui.draw_texture(kFront, {});
        gui.set_depth(5);
        gui.set_color({0, 0, 1, 1});
        gui.draw_texture(kBack, {});
        gui.set_depth(0);
        gui.set_color({1, 1, 1, 1});

        field = gui.text_field(kField, field);

        gui.begin_scroll_view(kScroll, {0, 0}, {0, 0, 300, 300});
        gui.set_color({0, 1, 0, 1});
        gui.draw_texture({0, 0, 300, 300}, {});
        gui.set_color({1, 1, 1, 1});
        gui.end_scroll_view();
    }
};

const Rect kCanvasText{520, 440, 200, 40};  // GUI pixels of the canvas text's rectangle

/// A cyan square in the canvas's top-right corner and an orange text in its
/// bottom-right one.
void add_canvas(engine::Engine& e) {
    engine::GameObject& root = e.create_object("Canvas");
    root.add_component<engine::Canvas>();
    engine::GameObject& corner = e.create_object("Corner", &root);
    auto& rt = corner.add_component<engine::RectTransform>();
    rt.anchor_min = rt.anchor_max = rt.pivot = {1, 1};
    rt.size_delta = {40, 40};
    corner.add_component<engine::Image>().color = {0, 1, 1, 1};

    engine::GameObject& caption = e.create_object("Caption", &root);
    auto& ct = caption.add_component<engine::RectTransform>();
    ct.anchor_min = ct.anchor_max = ct.pivot = {1, 0};
    ct.size_delta = {kCanvasText.width, kCanvasText.height};
    auto& text = caption.add_component<engine::Text>();
    text.text = "Канва";
    text.font_size = 24;
    text.alignment = engine::TextAnchor::LowerRight;
    text.color = {1, 0.5f, 0, 1};
}

/// Window points of a GUI pixel (the window has no scaling under Xvfb).
void push_mouse(Uint32 type, Vec2 gui_point) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<int>(gui_point.x);
        e.motion.y = static_cast<int>(gui_point.y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(gui_point.x);
        e.button.y = static_cast<int>(gui_point.y);
    }
    SDL_PushEvent(&e);
}

void push_text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    SDL_PushEvent(&e);
}

/// In the child: draws the scene for a few frames, clicking into the text field
/// and typing through SDL events, then captures the last frame.
void draw_scene_and_capture(const std::filesystem::path& out) {
    const auto content = testing_support::fresh_temp_dir("scene");
    write_pictures(content);
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("scene-data");
    options.content_dir = content;
    engine::Engine game(options);
    engine::desktop::DesktopOptions window;
    window.width = kWidth;
    window.height = kHeight;
    window.resizable = false;
    std::string why;
    auto desktop = engine::desktop::Desktop::open(game, window, &why);
    ASSERT_TRUE(desktop) << why;
    ASSERT_EQ(desktop->width(), kWidth);
    ASSERT_EQ(desktop->height(), kHeight);
    auto& scene = game.create_object("Scene").add_component<WidgetScene>();
    add_canvas(game);

    auto frame = [&] {
        ASSERT_TRUE(desktop->poll_events());
        game.step(1.0f / 60);
        desktop->draw();
    };
    frame();
    frame();  // the window is mapped and any pointer-enter events are in
    push_mouse(SDL_MOUSEMOTION, kField.center());
    push_mouse(SDL_MOUSEBUTTONDOWN, kField.center());
    frame();
    push_mouse(SDL_MOUSEBUTTONUP, kField.center());
    frame();
    push_text("Hi");
    frame();
    frame();
    EXPECT_EQ(scene.field, "Hi");
    ASSERT_TRUE(desktop->capture_png(out));
    desktop->swap();
}

using xvfb::Outcome;
using xvfb::run;
using xvfb::under_xvfb;

// ---- pixel checks ------------------------------------------------------------------------

struct Rgb {
    int r, g, b;
};

Rgb pixel(const Pixels& p, float x, float y) {
    const std::uint8_t* c = p.at(static_cast<int>(x), static_cast<int>(y));
    return {c[0], c[1], c[2]};
}

Rgb rgb(Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

bool near(Rgb a, Rgb b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string text(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

/// Pixels of a colour in a rectangle, and the columns they span.
struct Ink {
    int count = 0;
    int left = 1 << 30;
    int right = -1;
};

Ink ink(const Pixels& p, Rect r, Rgb color, int tolerance) {
    Ink out;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y_max()); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x_max()); ++x) {
            if (near(pixel(p, static_cast<float>(x), static_cast<float>(y)), color, tolerance)) {
                ++out.count;
                out.left = std::min(out.left, x);
                out.right = std::max(out.right, x);
            }
        }
    }
    return out;
}

/// The longest vertical run of a colour in any column of a rectangle; `column` gets its x.
int longest_column_run(const Pixels& p, Rect r, Rgb color, int& column) {
    int best = 0;
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x_max()); ++x) {
        int run = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y_max()); ++y) {
            run = near(pixel(p, static_cast<float>(x), static_cast<float>(y)), color, 30) ? run + 1 : 0;
            if (run > best) {
                best = run;
                column = x;
            }
        }
    }
    return best;
}

void check_scene(const Pixels& p) {
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    const Rgb clear = rgb(engine::desktop::kClearColor);
    EXPECT_TRUE(near(pixel(p, 700, 300), clear)) << text(pixel(p, 700, 300));

    // The default skin's button: a grey panel, its caption in light grey.
    const Rgb button = pixel(p, kButton.x + 12, kButton.y + 12);
    EXPECT_TRUE(std::abs(button.r - button.g) <= 3 && std::abs(button.g - button.b) <= 3 && button.r > 60 &&
                button.r < 140)
        << "button face " << text(button);
    EXPECT_GT(ink(p, kButton, rgb(engine::GuiSkin::default_skin().button.normal.text_color), 40).count, 30)
        << "button caption";

    // The nine-sliced picture keeps its 2-pixel frame however wide it is drawn.
    const Rgb white{255, 255, 255};
    const Rgb blue{0, 0, 255};
    EXPECT_TRUE(near(pixel(p, kPanelButton.x + 1, kPanelButton.y + 20), white));
    EXPECT_TRUE(near(pixel(p, kPanelButton.x + 6, kPanelButton.y + 20), blue))
        << text(pixel(p, kPanelButton.x + 6, kPanelButton.y + 20));
    EXPECT_TRUE(near(pixel(p, kPanelButton.x_max() - 2, kPanelButton.y + 20), white));
    EXPECT_TRUE(near(pixel(p, kPanelButton.x + 40, kPanelButton.y_max() - 1), white));

    // Labels: ink in the label's colours, as wide as the font lays the text out.
    auto fonts = std::make_shared<engine::desktop::FontLibrary>(engine::desktop::system_font_chain());
    engine::desktop::FontTextMetrics metrics(fonts);
    for (int i = 0; i < static_cast<int>(std::size(kLabels)); ++i) {
        const Rect r = label_rect(i);
        const std::string visible = engine::strip_rich_text(kLabels[i].text);
        const float width = metrics.line_width(visible, {}, kLabelSize, engine::FontStyle::Normal);
        const Ink seen = ink(p, r, rgb(kLabels[i].color), 40);
        EXPECT_GT(seen.count, 120) << visible;
        if (i != 2) {  // the Chinese label is in two colours
            EXPECT_NEAR(static_cast<float>(seen.right - seen.left + 1), width, 0.12f * width + 6) << visible;
        }
    }
    // Rich text: the first two Chinese characters red, the rest white.
    const Rect chinese = label_rect(2);
    const Ink red = ink(p, chinese, {255, 0, 0}, 40);
    const Ink rest = ink(p, chinese, white, 40);
    EXPECT_GT(red.count, 80);
    EXPECT_LT(red.right, rest.left + 4);

    // A negative width mirrors the picture: its green half lands on the left.
    EXPECT_TRUE(near(pixel(p, kMirror.x + 10, kMirror.center().y), {0, 255, 0}));
    EXPECT_TRUE(near(pixel(p, kMirror.x_max() - 10, kMirror.center().y), {255, 0, 0}));

    // The bar turned a quarter round stands upright about its centre.
    const Vec2 c = kBar.center();
    const Rgb magenta{255, 0, 255};
    EXPECT_TRUE(near(pixel(p, c.x, c.y - 40), magenta)) << text(pixel(p, c.x, c.y - 40));
    EXPECT_TRUE(near(pixel(p, c.x, c.y + 40), magenta));
    EXPECT_TRUE(near(pixel(p, c.x - 40, c.y), clear));

    // The smaller depth is drawn over the larger one, whatever the call order.
    EXPECT_TRUE(near(pixel(p, kBack.x + 10, kBack.y + 10), {255, 0, 0}));
    EXPECT_TRUE(near(pixel(p, kBack.x_max() - 5, kBack.y_max() - 5), blue));

    // The canvas draws under the GUI; its image sits in the top-right corner.
    EXPECT_TRUE(near(pixel(p, kWidth - 20, 20), {0, 255, 255})) << text(pixel(p, kWidth - 20, 20));
    const Ink caption = ink(p, kCanvasText, {255, 128, 0}, 40);
    EXPECT_GT(caption.count, 60);
    EXPECT_GT(caption.right, kWidth - 12);  // aligned to the right edge

    // A scroll view shows its content only inside the view, beside its bars.
    const Rgb green{0, 255, 0};
    EXPECT_TRUE(near(pixel(p, kScroll.x + 2, kScroll.y + 2), green));
    EXPECT_TRUE(near(pixel(p, kScroll.x + 103, kScroll.y + 43), green));
    EXPECT_FALSE(near(pixel(p, kScroll.x + 110, kScroll.y + 20), green, 60)) << "under the vertical bar";
    EXPECT_FALSE(near(pixel(p, kScroll.x + 20, kScroll.y + 50), green, 60)) << "under the horizontal bar";
    EXPECT_TRUE(near(pixel(p, kScroll.x_max() + 5, kScroll.y + 20), clear));
    EXPECT_TRUE(near(pixel(p, kScroll.x + 20, kScroll.y_max() + 5), clear));
    EXPECT_TRUE(near(pixel(p, kScroll.x + 20, kScroll.y - 5), clear));

    // The text field shows what was typed and, having the keyboard, a cursor after it
    // as tall as a line (taller than any letter).
    const Rgb field_text = rgb(engine::GuiSkin::default_skin().text_field.normal.text_color);
    const Ink typed = ink(p, kField, field_text, 40);
    EXPECT_GT(typed.count, 20);
    int caret_x = -1;
    const int run = longest_column_run(p, kField, field_text, caret_x);
    const float line = metrics.line_height({}, engine::kDefaultFontSize, engine::FontStyle::Normal);
    EXPECT_GE(static_cast<float>(run), line - 2) << "caret";
    EXPECT_GT(caret_x, kField.x + 10);
    EXPECT_LT(caret_x, kField.x + 60);
}

// ---- tests -------------------------------------------------------------------------------

TEST(DesktopWindow, CapturesTheWidgetSceneUnderXvfb) {
    if (std::getenv(kChildMark)) {
        const char* out = std::getenv(kCaptureFile);
        ASSERT_TRUE(out);
        draw_scene_and_capture(out);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-scene");
    const auto png = dir / "scene.png";
    const Outcome child = xvfb::rerun_under_xvfb(
        "DesktopWindow.CapturesTheWidgetSceneUnderXvfb", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureFile) + "=" + png.string()});
    ASSERT_EQ(child.status, 0) << child.output;
    const auto picture = engine::desktop::read_picture(png);
    ASSERT_TRUE(picture) << child.output;
    check_scene(*picture);
}

TEST(DesktopWindow, GameOpensAWindowAndWritesTheScreenshot) {
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-game");
    const auto png = dir / "shot.png";
    // The town's street behind the player: ground below, the clear colour above the
    // skyline at the street's end, between the houses and the HUD.
    const Outcome game = run(
        under_xvfb({RAVEN_GAME_EXECUTABLE, "--size", "320x200", "--frames", "3", "--scene", "TownInteriorNew",
                    "--screenshot", png.string(), "--data-dir", (dir / "data").string()},
                   dir),
        dir / "game.log");
    ASSERT_EQ(game.status, 0) << game.output;
    EXPECT_NE(game.output.find("window 320x200"), std::string::npos) << game.output;
    EXPECT_NE(game.output.find("scene: TownInteriorNew"), std::string::npos) << game.output;
    const auto picture = engine::desktop::read_picture(png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 320);
    EXPECT_EQ(picture->height, 200);
    EXPECT_FALSE(near(pixel(*picture, 160, 100), rgb(engine::desktop::kClearColor)));
    // At this small size the town's exit button, drawn half see-through, lies over the
    // skyline and shades the clear colour a little.
    int sky = 0;
    for (int y = 0; y < 70; ++y) {
        for (int x = 100; x < 220; ++x) {
            sky += near(pixel(*picture, x, y), rgb(engine::desktop::kClearColor), 12);
        }
    }
    EXPECT_GT(sky, 20);
}

TEST(DesktopWindow, GameOptionsWithoutAWindow) {
    const auto dir = testing_support::fresh_temp_dir("headless-game");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"--headless", "--frames", "2", "--size", "800x600"}, 0, "ran 2 frames headless"},
        {{"--headless", "--frames", "1", "--screenshot", (dir / "x.png").string()}, 1, "needs a window"},
        {{"--size", "0x600"}, 2, "usage"},
        {{"--size"}, 2, "usage"},
        {{"--screenshot"}, 2, "usage"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {"env",
                                         "-u",
                                         "DISPLAY",
                                         "-u",
                                         "WAYLAND_DISPLAY",
                                         RAVEN_GAME_EXECUTABLE,
                                         "--data-dir",
                                         (dir / "data").string()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const Outcome o = run(argv, dir / "game.log");
        EXPECT_EQ(o.status, c.status) << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
}

}  // namespace
