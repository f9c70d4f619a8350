// The older town dialogue in a real window under a virtual X server: battle window 8
// of the town scene carries it in place of the dialogue engine, and its greeting, its
// buttons and Back are drawn from the text tables of the language played (English and
// German side by side).
#include <gtest/gtest.h>

#include <string>

#include "battle/scene/windows.h"
#include "battle/soldier/sc_bot_town.h"
#include "data/sc_language.h"
#include "desktop/language_shot.h"
#include "desktop/xvfb.h"
#include "dialogue/older/win_dialog.h"
#include "dialogue/town/town_scene.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"
#include "widgets/gui_button2.h"

namespace {

constexpr xvfb::LanguageShot kShot{"TownDialogRender.TheGreetingIsDrawnInTheLanguagePlayed",
                                   {"RAVEN_XVFB_TOWN_DIALOG_CHILD", "RAVEN_TOWN_DIALOG_CAPTURES",
                                    "RAVEN_TOWN_DIALOG_LANGUAGE", "xvfb-town-dialog"},
                                   "dialog.png"};
constexpr int kWidth = 800;
constexpr int kHeight = 480;

void DrawDialog(const std::filesystem::path& dir, int language) {
    sc_language::ForgetBuiltTables();
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("town-dialog-render-data");
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    options.seed = 4;
    engine::Engine game(options);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    game.settings().set_int("language", language);
    game.settings().set_int("open_button_opt", 1);
    RegisterTownScene(game);
    ASSERT_TRUE(game.load_scene("TownInteriorNew"));
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 3));
    windows* w = game.find("Windows")->get_component<windows>();
    ASSERT_NE(w, nullptr);
    // Window 8 of this scene: the older window instead of the dialogue engine.
    engine::GameObject* older = game.instantiate("templates/win_dialog");
    ASSERT_NE(older, nullptr);
    ASSERT_NE(older->get_component<win_dialog>(), nullptr);
    older->set_active(false);
    w->window[static_cast<std::size_t>(EnumWindow::dialog)].window = engine::handle_of(older);
    engine::GameObject& person = game.create_object("Townsman");
    sc_bot_town& man = person.add_component<sc_bot_town>();
    man.dialog_want_talk = 1;
    w->script_man_talk = engine::handle_of(&man);
    w->ActivateWindow(EnumWindow::dialog);
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 10));
    ASSERT_EQ(older->get_component<win_dialog>()->button.size(), 2u);
    ASSERT_TRUE(desktop->capture_png(dir / "dialog.png"));
    desktop->swap();
}

// Light text across the window's column (template layout, y from the top).
int Ink(const engine::desktop::Pixels& p, double y, double half) {
    return xvfb::ink_width(p, 0.27, 0.73, y, half);
}

TEST(TownDialogRender, TheGreetingIsDrawnInTheLanguagePlayed) {
    const auto shots = xvfb::shoot_german_and_english(kShot, DrawDialog);
    if (!shots) {
        return;
    }
    const engine::desktop::Pixels* de = &shots->de;
    const engine::desktop::Pixels* en = &shots->en;
    // "Erzähl mir von dir" / "Tell me about yourself"; "Zurück" / "Back".
    for (double y : {0.45, 0.535}) {
        EXPECT_GT(Ink(*en, y, 0.02), 40) << "the button at " << y << " has a caption";
        EXPECT_NE(Ink(*de, y, 0.02), Ink(*en, y, 0.02)) << y;
    }
    EXPECT_GT(Ink(*de, 0.82, 0.025), Ink(*en, 0.82, 0.025));
    EXPECT_GT(Ink(*en, 0.82, 0.025), 10);
    EXPECT_GT(Ink(*de, 0.24, 0.04), 40) << "the greeting";
}

}  // namespace
