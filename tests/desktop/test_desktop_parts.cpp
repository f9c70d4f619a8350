// Parts of the desktop backend that need no window: window sizes, links the
// opener accepts, the key table, the default skin's built-in looks and PNG files.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/desktop/desktop.h"
#include "engine/desktop/keys.h"
#include "engine/desktop/links.h"
#include "engine/desktop/pictures.h"
#include "engine/gui.h"
#include "support/world.h"

namespace {

using engine::Key;

// The tests here call pieces of the desktop backend directly in their own process, so no virtual X
// server or child run is involved. Three of them walk tables of inputs and expected results; the
// others check the built-in skin pictures, a PNG written and read back, and the refusal to open
// without a display. This first one covers the size parser, which returns an empty optional for
// text it refuses.
TEST(DesktopParts, ParsesWindowSizes) {
    struct Case {
        const char* text;
        bool ok;
        int width;
        int height;
    };
    // Both ends of the range are pinned: 1 and 16384 pass, 0 and 16385 do not. The whole text must
    // fit the pattern, so "640x480x2" is refused despite its valid start. Refused rows leave width
    // and height at zero, and these are not compared.
    const Case cases[] = {
        {"1280x720", true, 1280, 720},
        {"640X480", true, 640, 480},
        {"1x1", true, 1, 1},
        {"16384x16384", true, 16384, 16384},
        {"0x480", false},
        {"16385x10", false},
        {"640x", false},
        {"x480", false},
        {"640*480", false},
        {"-640x480", false},
        {"640x480x2", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const auto size = engine::desktop::parse_window_size(c.text);
        // An ASSERT, because the lines below dereference the optional, which must not happen when
        // it is empty.
        ASSERT_EQ(size.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(size->first, c.width);
            EXPECT_EQ(size->second, c.height);
        }
    }
}

TEST(DesktopParts, OpensOnlyPlainWebLinks) {
    struct Case {
        std::string url;
        bool ok;
    };
    // The scheme is matched in either case and a host is required. Blanks and line breaks are
    // refused even at the start, and so is an overlong link, here 8 + 5000 characters.
    const Case cases[] = {
        {"https://example.org/ravenmarch", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c#d", true},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {" https://example.org", false},
        {"ftp://example.org", false},
        {"https://" + std::string(5000, 'a'), false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::desktop::is_openable_url(c.url), c.ok) << c.url;
    }
    // A refused link never reaches the opener.
    EXPECT_FALSE(engine::desktop::open_external_url("file:///etc/passwd"));
}

TEST(DesktopParts, MapsPhysicalKeys) {
    struct Case {
        int scancode;
        Key key;
    };
    // Scancodes name a key's position, not the letter printed on it: SDL_SCANCODE_Z types "y" on a
    // German layout. SDL numbers the digit row 1 to 9 and then 0, so 0 is listed apart from the
    // run. Keys without a counterpart, such as F13, give Key::None.
    const Case cases[] = {
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_1, Key::Alpha1},
        {SDL_SCANCODE_9, Key::Alpha9},
        {SDL_SCANCODE_0, Key::Alpha0},
        {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_RETURN, Key::Return},
        {SDL_SCANCODE_KP_ENTER, Key::Return},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_LEFT, Key::LeftArrow},
        {SDL_SCANCODE_UP, Key::UpArrow},
        {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_LCTRL, Key::LeftControl},
        {SDL_SCANCODE_CAPSLOCK, Key::None},
        {SDL_SCANCODE_F13, Key::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::desktop::key_for_scancode(c.scancode), c.key) << c.scancode;
    }
}

TEST(DesktopParts, EveryDefaultSkinPictureHasABuiltInLook) {
    engine::GuiSkin skin = engine::GuiSkin::default_skin();
    // Several states may share one picture; the set checks each path once.
    std::set<std::string> paths;
    // The styles are listed by hand, so one added to the skin is covered only once it is added
    // here.
    for (const engine::GuiStyle* s :
         {&skin.box, &skin.button, &skin.label, &skin.text_field, &skin.horizontal_slider,
          &skin.horizontal_slider_thumb, &skin.horizontal_scrollbar, &skin.horizontal_scrollbar_thumb,
          &skin.vertical_scrollbar, &skin.vertical_scrollbar_thumb, &skin.scroll_view}) {
        for (const engine::GuiStyleState* state : {&s->normal, &s->hover, &s->active, &s->focused}) {
            if (!state->background.empty()) {
                paths.insert(state->background.path);
            }
        }
    }
    // Without this, a skin with no pictures would pass, as the loop below would check nothing.
    ASSERT_FALSE(paths.empty());
    for (const std::string& p : paths) {
        const auto look = engine::desktop::builtin_skin_picture(p);
        ASSERT_TRUE(look) << p;
        EXPECT_GT(look->width, 0);
        // Opaque in the middle, so a button is never invisible.
        EXPECT_GT(look->at(look->width / 2, look->height / 2)[3], 200) << p;
    }
    EXPECT_FALSE(engine::desktop::builtin_skin_picture("ui/button"));
}

TEST(DesktopParts, PngRoundTripAndPictureLookup) {
    const auto dir = testing_support::fresh_temp_dir("png");
    engine::desktop::Pixels p(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            std::uint8_t* px = p.at(x, y);
            // Red follows the column and green the row, so swapped axes or channels would show up
            // in the comparison: pixel (2, 1) is (200, 200, 7, 255). The largest product, 200,
            // still fits a byte.
            px[0] = static_cast<std::uint8_t>(x * 100);
            px[1] = static_cast<std::uint8_t>(y * 200);
            px[2] = 7;
            px[3] = 255;
        }
    }
    ASSERT_TRUE(engine::desktop::write_png(dir / "tiny.png", p));
    EXPECT_FALSE(std::filesystem::exists(dir / "tiny.png.partial"));
    // The lookup takes the name without its extension.
    const auto file = engine::desktop::find_picture(dir, "tiny");
    ASSERT_TRUE(file);
    const auto back = engine::desktop::read_picture(*file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, p.rgba);
    EXPECT_FALSE(engine::desktop::find_picture(dir, "absent"));
    // The parent folders do not exist, and the writer reports failure instead of creating them.
    EXPECT_FALSE(engine::desktop::write_png(dir / "no" / "such" / "dir.png", p));
}

TEST(DesktopParts, NoDisplayMeansNoWindow) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Copied before unsetenv, since the pointers from getenv may no longer be valid once the
    // environment changes.
    const std::string saved_display = display ? display : "";
    const std::string saved_wayland = wayland ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing_support::World world;
    std::string why;
    // EXPECT rather than ASSERT, so a failure still reaches the lines that restore the environment
    // for later tests in this process.
    EXPECT_EQ(engine::desktop::Desktop::open(*world, {}, &why), nullptr);
    EXPECT_NE(why.find("no display"), std::string::npos);
    // An empty value counts as unset: a variable that was present but empty stays removed.
    if (!saved_display.empty()) {
        setenv("DISPLAY", saved_display.c_str(), 1);
    }
    if (!saved_wayland.empty()) {
        setenv("WAYLAND_DISPLAY", saved_wayland.c_str(), 1);
    }
}

}  // namespace
