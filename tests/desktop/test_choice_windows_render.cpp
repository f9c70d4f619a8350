// The unit window and the battle shop of a quick battle on "Fight_forest" in a real
// window under a virtual X server, in English and in German: the team strip, the
// soldier on the preview stage with his bars, and the shop's grid of goods.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/windows.h"
#include "battle/soldier/sc_body_screen.h"
#include "battle/windows/win_shop.h"
#include "battle/windows/win_units.h"
#include "data/catalogue.h"
#include "data/sc_language.h"
#include "desktop/language_capture.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "engine/settings.h"
#include "menu/sc_player_info.h"
#include "support/world.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_inventory.h"
#include "widgets/gui_label.h"
#include "widgets/gui_strips.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;
using xvfb::kEnglish;
using xvfb::kGerman;
using xvfb::Rgb;

bool Grass(Rgb c) {
    return c.g > 90 && c.g > c.r + 15 && c.g > c.b + 25;
}
bool Amber(Rgb c) {  // the bars' fill
    return c.r > 150 && c.g > 90 && c.g < 200 && c.b < 90;
}

void Draw(const std::filesystem::path& dir, int language) {
    sc_language::ForgetBuiltTables();
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("choice-windows-data");
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    options.seed = 7;
    engine::Engine game(options);
    game.settings().set_int("language", language);
    game.settings().set_int("game_mod", static_cast<int>(EnumGameMod::BattleOfNations));
    game.settings().set_int("max_bots", 0);
    game.settings().set_int("open_button_opt", 1);
    std::string why;
    auto desktop = xvfb::open_picture_window(game, kWidth, kHeight, why);
    ASSERT_TRUE(desktop) << why;
    auto data = std::make_shared<Catalogue>();
    engine::FieldReport report;
    ASSERT_TRUE(LoadBattleSceneData(options.content_dir, *data, report));
    RegisterBattleScenes(game, data);
    ASSERT_TRUE(game.load_scene("Fight_forest"));
    engine::GameObject* wo = game.find("Windows").get();
    windows* w = wo ? wo->get_component<windows>() : nullptr;
    ASSERT_NE(w, nullptr);
    // The battle opens the unit window by itself once the match has begun.
    for (int i = 0; i < 300 && w->current_window != EnumWindow::units; ++i) {
        ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 1));
        desktop->swap();
    }
    ASSERT_EQ(w->current_window, EnumWindow::units);
    auto* units = w->window[static_cast<std::size_t>(EnumWindow::units)].window->get_component<win_units>();
    auto* shop = w->window[static_cast<std::size_t>(EnumWindow::shop)].window->get_component<win_shop>();
    ASSERT_TRUE(units && shop);
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 40));  // the stage camera settles
    ASSERT_TRUE(desktop->capture_png(dir / "units.png"));
    desktop->swap();
    std::ofstream out(dir / "texts.txt");
    const auto& cells = units->list_teams->element;
    out << cells.front().text << "|" << cells.back().text << "\n"
        << units->label[0]->text << "|" << units->label[3]->text << "\n"
        << units->bar_defence->text << "|" << units->bar_experience->text << "\n"
        << units->button_play->text << "\n";

    // Battle money: play leads on to the shop.
    sc_game* controller = w->script_game.get();
    ASSERT_TRUE(controller && controller->player_info);
    controller->player_info->money = 5000;
    units->button_play->down_pressed = true;
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 40));
    desktop->swap();
    ASSERT_EQ(w->current_window, EnumWindow::shop);
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 2));
    ASSERT_TRUE(desktop->capture_png(dir / "shop.png"));
    desktop->swap();
    out << shop->button_buy->text << "|" << shop->label_price->text << "|" << shop->button_play->text << "\n"
        << shop->inventory->objects.size() << "\n"
        << shop->money->text << "\n";

    // Into the battle: the HUD's score strip round the top centre.
    shop->button_play->down_pressed = true;
    ASSERT_TRUE(xvfb::draw_frames(*desktop, game, 20));
    ASSERT_TRUE(desktop->capture_png(dir / "hud.png"));
    desktop->swap();
    out << static_cast<int>(w->current_window) << "\n";
}

const xvfb::LanguageChild kChild{"RAVEN_XVFB_CHOICE_WINDOWS_CHILD", "RAVEN_CHOICE_WINDOWS_CAPTURES",
                                 "RAVEN_CHOICE_WINDOWS_LANGUAGE", "xvfb-choice-windows"};

double Share(const engine::desktop::Pixels& p, double x0, double x1, double y0, double y1, bool (*test)(Rgb)) {
    return xvfb::share_of(p, static_cast<int>(kWidth * x0), static_cast<int>(kWidth * x1),
                          static_cast<int>(kHeight * y0), static_cast<int>(kHeight * y1), test);
}

TEST(ChoiceWindowsRender, TheUnitWindowShowsTheSoldierOnTheStageWithBarsAndTheShopItsGoods) {
    if (kChild.Child(Draw, kEnglish)) {
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const struct {
        int language;
        std::vector<std::string> texts;
    } cases[] = {{kEnglish, {"Green Team|Spectator", "health|defence", "defence|experience", "Play",
                             "Buy|price|Play"}},
                 {kGerman, {"Grünes Team|Zuschauer", "Gesundheit|Verteidigung", "Verteidigung|Erfahrung",
                            "Spielen", "Kaufen|Preis|Spielen"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const auto cap = kChild.Run("ChoiceWindowsRender.TheUnitWindowShowsTheSoldierOnTheStageWithBarsAndTheShopItsGoods",
                                     c.language);
        ASSERT_EQ(cap.child.status, 0) << cap.child.output;
        const auto lines = xvfb::Lines(cap.dir / "texts.txt");
        ASSERT_EQ(lines.size(), 8u) << cap.child.output;
        EXPECT_EQ(lines[7], "0") << "every window closed in play";
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(lines[i], c.texts[i]) << i;
        }
        EXPECT_NE(lines[5], "0") << "goods on sale";
        EXPECT_EQ(lines[6], "5000");
        const auto units = engine::desktop::read_picture(cap.dir / "units.png");
        const auto shop = engine::desktop::read_picture(cap.dir / "shop.png");
        ASSERT_TRUE(units && shop);
        // The stage at the right: grass behind the soldier, the soldier in the middle.
        EXPECT_GT(Share(*units, 0.55, 0.9, 0.6, 0.75, Grass), 0.3) << "the stage's ground";
        EXPECT_LT(Share(*units, 0.68, 0.76, 0.35, 0.6, Grass), 0.5) << "a soldier stands on it";
        // Team captions in the strip, the type names in the list.
        EXPECT_GT(Share(*units, 0.06, 0.48, 0.08, 0.13, [](Rgb p) { return xvfb::light_ink(p) || Grass(p); }), 0.01);
        EXPECT_GT(Share(*units, 0.06, 0.3, 0.16, 0.3, xvfb::light_ink), 0.005) << "soldier types listed";
        // The health bar (left at 0.23 of the width, 0.55 of the height) is partly filled.
        EXPECT_GT(Share(*units, 0.23, 0.47, 0.54, 0.56, Amber), 0.05) << "the health bar";
        // The shop's grid of goods on the left, the same stage on the right.
        EXPECT_GT(Share(*shop, 0.07, 0.49, 0.2, 0.6, [](Rgb p) { return p.r + p.g + p.b > 240; }), 0.05)
            << "the grid's cells";
        EXPECT_GT(Share(*shop, 0.55, 0.9, 0.6, 0.75, Grass), 0.3);
        // The score strip: a gold-edged box either side of the top centre, touching it.
        const auto hud = engine::desktop::read_picture(cap.dir / "hud.png");
        ASSERT_TRUE(hud);
        const auto gold = [](Rgb p) { return p.r > 200 && p.g > 160 && p.b > 40 && p.b < 120; };
        // At 800 x 480 a box is 40 x 20 pixels from 0.09 of the height.
        // The player's side, the first, sits left with its overlay and score in green.
        EXPECT_GT(Share(*hud, 0.45, 0.5, 0.08, 0.13, Grass), 0.03) << "the player's side left of the centre";
        EXPECT_GT(Share(*hud, 0.5, 0.55, 0.08, 0.13, gold), 0.03) << "the other's gold-edged box right of it";
        EXPECT_LT(Share(*hud, 0.4, 0.44, 0.095, 0.13, [](Rgb p) { return Grass(p) || p.r > 200; }), 0.01)
            << "two teams without points: nothing further out";
        if (::testing::Test::HasFailure()) {
            std::cerr << "capture kept at " << cap.dir << "\n" << cap.child.output;
        }
    }
}

}  // namespace
