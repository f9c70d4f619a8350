// The older lord dialogue (window 38 of "GlobalMap_2") in a real window under a virtual
// X server: the greeting, its buttons and the Back button are drawn from the text
// tables of the language played (English and German side by side), and the lord's
// figure stands on the preview stage.
#include <gtest/gtest.h>

#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "desktop/language_shot.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"

namespace {

constexpr xvfb::LanguageShot kShot{"LordDialogRender.TheGreetingIsDrawnInTheLanguagePlayed",
                                   {"RAVEN_XVFB_LORD_DIALOG_CHILD", "RAVEN_LORD_DIALOG_CAPTURES",
                                    "RAVEN_LORD_DIALOG_LANGUAGE", "xvfb-lord-dialog"},
                                   "dialog.png"};
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kLordDialogWindow = 38;

void DrawDialog(const std::filesystem::path& dir, int language) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("lord-dialog-render-data", 3, language, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    ASSERT_TRUE(map.start_campaign());
    ASSERT_TRUE(map.frames(3));
    map.desktop->swap();
    global_windows* w = map.windows();
    ASSERT_NE(w, nullptr);
    for (sc_global_unit* u : map.game->find_objects_of_type<sc_global_unit>()) {
        if (u->global_unit() && !u->global_unit()->player) {
            w->global_unit_1 = engine::handle_of(u);
            break;
        }
    }
    ASSERT_TRUE(w->global_unit_1);
    w->ActivateWindow(true, kLordDialogWindow, true);
    ASSERT_TRUE(map.frames(30));
    ASSERT_TRUE(map.desktop->capture_png(dir / "dialog.png"));
    map.desktop->swap();
}

// Light text across the window's column (template layout, y from the top).
int Ink(const engine::desktop::Pixels& p, double y, double half) {
    return xvfb::ink_width(p, 0.07, 0.53, y, half);
}

TEST(LordDialogRender, TheGreetingIsDrawnInTheLanguagePlayed) {
    const auto shots = xvfb::shoot_german_and_english(kShot, DrawDialog);
    if (!shots) {
        return;
    }
    const engine::desktop::Pixels* de = &shots->de;
    const engine::desktop::Pixels* en = &shots->en;
    // "Unterstütze meinen Wunsch, König zu werden" is wider than "Support my desire to
    // become a king"; "Zurück" wider than "Back".
    const int first_de = Ink(*de, 0.37, 0.025), first_en = Ink(*en, 0.37, 0.025);
    EXPECT_GT(first_en, 40) << "the first button has a caption";
    EXPECT_GT(first_de, first_en + 10);
    const int back_de = Ink(*de, 0.88, 0.025), back_en = Ink(*en, 0.88, 0.025);
    EXPECT_GT(back_en, 10);
    EXPECT_GT(back_de, back_en);
    // The greeting's text sits above the buttons in both.
    EXPECT_GT(Ink(*de, 0.24, 0.04), 40);
    EXPECT_GT(Ink(*en, 0.24, 0.04), 40);
    // Six page buttons and Back: text at each button's row.
    for (int i = 0; i < 6; ++i) {
        EXPECT_GT(Ink(*en, 0.37 + 0.085 * i, 0.02), 10) << "button " << i;
    }
    // The lord on his horse stands on the preview stage right of the window.
    const auto brown = [](xvfb::Rgb c) { return c.r > 80 && c.r > c.g + 25 && c.g > c.b; };
    EXPECT_GT(xvfb::share_of(*de, kWidth * 6 / 10, kWidth * 82 / 100, kHeight / 5, kHeight * 6 / 10, brown), 0.05);
}

}  // namespace
