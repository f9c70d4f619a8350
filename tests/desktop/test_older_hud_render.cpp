// The older map HUD's fight panel on "GlobalMap_2" in a real window under a virtual X
// server, opened as the developer key opens it: both sides' lists and the fight and
// back captions come from the text tables of the language played (English and German
// side by side).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "campaign/sc_global_unit.h"
#include "campaign/windows/sc_gui_panels.h"
#include "desktop/language_shot.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"

namespace {

constexpr xvfb::LanguageShot kShot{"OlderHudRender.TheFightPanelListsBothSidesInTheLanguagePlayed",
                                   {"RAVEN_XVFB_OLDER_HUD_CHILD", "RAVEN_OLDER_HUD_CAPTURES",
                                    "RAVEN_OLDER_HUD_LANGUAGE", "xvfb-older-hud"},
                                   "fight.png"};
constexpr int kWidth = 800;
constexpr int kHeight = 480;
using xvfb::kEnglish;
using xvfb::kGerman;

void DrawPanel(const std::filesystem::path& dir, int language) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("older-hud-render-data", 3, language, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    ASSERT_TRUE(map.start_campaign());
    ASSERT_TRUE(map.frames(3));
    map.desktop->swap();
    engine::GameObject* k = map.game->find("GUIKey").get();
    sc_gui_developer_key* key = k ? k->get_component<sc_gui_developer_key>() : nullptr;
    ASSERT_NE(key, nullptr);
    sc_global_unit* met = nullptr;
    for (sc_global_unit* u : map.game->find_objects_of_type<sc_global_unit>()) {
        if (u->global_unit() && !u->global_unit()->player && u->global_unit()->type == 0) {
            met = u;
            break;
        }
    }
    ASSERT_NE(met, nullptr);
    key->OpenFight(*met);
    ASSERT_TRUE(map.frames(10));
    ASSERT_TRUE(map.desktop->capture_png(dir / "fight.png"));
    map.desktop->swap();
}

TEST(OlderHudRender, TheFightPanelListsBothSidesInTheLanguagePlayed) {
    if (xvfb::draw_if_child(kShot, DrawPanel)) {
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    std::string output;
    const auto de = xvfb::shoot(kShot, kGerman, output);
    ASSERT_TRUE(de) << output;
    const auto en = xvfb::shoot(kShot, kEnglish, output);
    ASSERT_TRUE(en) << output;
    // "Kämpfen" is wider than "Fight", "Zurück" than "Back".
    const int fight_de = xvfb::ink_width(*de, 0.31, 0.49, 0.82, 0.025), fight_en = xvfb::ink_width(*en, 0.31, 0.49, 0.82, 0.025);
    EXPECT_GT(fight_en, 10);
    EXPECT_GT(fight_de, fight_en);
    const int back_de = xvfb::ink_width(*de, 0.51, 0.69, 0.82, 0.025), back_en = xvfb::ink_width(*en, 0.51, 0.69, 0.82, 0.025);
    EXPECT_GT(back_en, 10);
    EXPECT_GT(back_de, back_en);
    // Both lists carry text.
    for (double x : {0.3, 0.7}) {
        EXPECT_GT(xvfb::ink_width(*de, x - 0.17, x + 0.17, 0.25, 0.06), 30) << "the list at " << x;
    }
    if (::testing::Test::HasFailure()) {
        std::cerr << output;
    }
}

}  // namespace
