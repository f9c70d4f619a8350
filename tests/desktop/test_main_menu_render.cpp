// The main menu "MenuNew" of the game's own content in a real window under a
// virtual X server: the main panel's frame, its captions from the text tables,
// and the language drop-down switching the captions to German.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "data/sc_language.h"
#include "desktop/xvfb.h"
#include "engine/canvas.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "menu/menu_scene.h"
#include "support/world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_drop_down.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_MENU_CHILD";
constexpr const char* kCaptureDir = "RAVEN_MENU_CAPTURES";
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr const char* kPanel = "MainMenu/Canvas/MainPanel/";

std::string Caption(engine::Engine& game, const std::string& button) {
    engine::GameObject* o = game.find_any(std::string(kPanel) + button).get();
    gui_button2* b = o ? o->get_component<gui_button2>() : nullptr;
    return b ? b->text : std::string("(no caption)");
}

/// Opens the menu in English, captures it, picks German in the drop-down, captures again.
void DrawMenu(const std::filesystem::path& dir) {
    sc_language::ForgetBuiltTables();
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("menu-render-data");
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    engine::Engine game(options);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    RegisterMenuScene(game);
    ASSERT_TRUE(game.load_scene("MenuNew"));
    const auto frames = [&](int n) { ASSERT_TRUE(xvfb::draw_frames(*desktop, game, n)); };
    frames(5);
    EXPECT_EQ(Caption(game, "NewGame"), "New game");
    ASSERT_TRUE(desktop->capture_png(dir / "english.png"));
    desktop->swap();

    auto* drop = game.find_any("MainMenu/LanguageDropDown")->get_component<gui_drop_down>();
    ASSERT_NE(drop, nullptr);
    ASSERT_EQ(drop->names.size(), 11u);
    drop->select_index = 8;  // as a tap on "Deutsch" leaves it
    drop->down_pressed = true;
    frames(3);
    EXPECT_EQ(game.settings().get_int("language"), 8);
    EXPECT_EQ(Caption(game, "NewGame"), "Neues Spiel");
    EXPECT_EQ(Caption(game, "Language"), "Sprache");
    ASSERT_TRUE(desktop->capture_png(dir / "german.png"));
    desktop->swap();

    // A tap on Options: the panel gives way to the options screen.
    auto* options_button = game.find_any(std::string(kPanel) + "Options")->get_component<gui_button2>();
    ASSERT_NE(options_button, nullptr);
    options_button->down_pressed = true;
    frames(3);
    ASSERT_TRUE(desktop->capture_png(dir / "options.png"));
    desktop->swap();
}

using xvfb::Rgb;
constexpr auto At = xvfb::pixel_at;

bool Gold(Rgb c) {
    return std::abs(c.r - 194) < 30 && std::abs(c.g - 153) < 30 && std::abs(c.b - 77) < 30;
}
bool Ink(Rgb c) {
    return c.r > 200 && c.g > 185 && c.b > 140;
}

/// Columns of the caption's light ink inside the button of row `row` (0 the first).
std::pair<int, int> InkSpan(const engine::desktop::Pixels& p, int row) {
    const int top = kHeight / 2 - 280 + 96 + row * 56;
    return xvfb::ink_columns(p, kWidth / 2 - 166, top + 4, kWidth / 2 + 166, top + 44, Ink);
}

TEST(MainMenuRender, ThePanelShowsItsFrameAndCaptionsThatFollowTheLanguage) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawMenu(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-menu");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "MainMenuRender.ThePanelShowsItsFrameAndCaptionsThatFollowTheLanguage", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()});
    ASSERT_EQ(child.status, 0) << child.output;
    const auto english = engine::desktop::read_picture(dir / "english.png");
    const auto german = engine::desktop::read_picture(dir / "german.png");
    ASSERT_TRUE(english && german) << child.output;
    ASSERT_EQ(german->width, kWidth);

    // The frame: a gold border 6 pixels wide round the 440 × 560 panel in the middle.
    const int left = kWidth / 2 - 220, top = kHeight / 2 - 280;
    for (const auto& [x, y] : {std::pair{left + 3, kHeight / 2}, std::pair{left + 437, kHeight / 2},
                               std::pair{kWidth / 2, top + 3}, std::pair{kWidth / 2, top + 557}}) {
        EXPECT_TRUE(Gold(At(*german, x, y))) << "frame at " << x << ", " << y;
    }
    EXPECT_FALSE(Gold(At(*german, left - 6, kHeight / 2))) << "nothing gold outside the frame";

    // "Neues Spiel" is wider than "New game", "Sprache" narrower than "Language".
    const auto [en_new_low, en_new_high] = InkSpan(*english, 0);
    const auto [de_new_low, de_new_high] = InkSpan(*german, 0);
    const auto [en_lang_low, en_lang_high] = InkSpan(*english, 4);
    const auto [de_lang_low, de_lang_high] = InkSpan(*german, 4);
    ASSERT_GT(en_new_high, en_new_low) << "a caption on the first button";
    ASSERT_GT(de_new_high, de_new_low);
    EXPECT_GT(de_new_high - de_new_low, en_new_high - en_new_low + 10);
    EXPECT_LT(de_lang_high - de_lang_low, en_lang_high - en_lang_low - 5);
    // Centred either way.
    EXPECT_NEAR((de_new_low + de_new_high) / 2, kWidth / 2, 6);

    // After Options: its own panel over most of the screen, the panel's buttons gone, Back below.
    const auto options = engine::desktop::read_picture(dir / "options.png");
    ASSERT_TRUE(options);
    const auto button = [](Rgb c) {
        return std::abs(c.r - 107) < 12 && std::abs(c.g - 74) < 12 && std::abs(c.b - 41) < 12;
    };
    EXPECT_TRUE(Gold(At(*options, kWidth * 8 / 100 + 2, kHeight / 2))) << "the options panel's border";
    EXPECT_TRUE(button(At(*german, kWidth / 2 - 160, top + 110)));
    EXPECT_FALSE(button(At(*options, kWidth / 2 - 160, top + 110))) << "the first panel button is hidden";
    EXPECT_TRUE(button(At(*options, kWidth * 38 / 100, kHeight * 88 / 100))) << "the Back button";
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
