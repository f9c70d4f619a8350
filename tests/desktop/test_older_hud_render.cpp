// The older map HUD's fight panel on "GlobalMap_2" in a real window under a virtual X
// server, opened as the developer key opens it: both sides' lists and the fight and
// back captions come from the text tables of the language played (English and German
// side by side).
#include <gtest/gtest.h>

#include <string>

#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/sc_gui_panels.h"
#include "data/sc_info.h"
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

// A new campaign on the map in `language` in a window, with the HUD's developer key;
// null (and a failure) when the window or the key is missing.
sc_gui_developer_key* StartMap(xvfb::MapWindow& map, const char* data, int language) {
    std::string why;
    map = xvfb::OpenMapWindow(data, 3, language, kWidth, kHeight, why);
    if (!map.desktop || !map.start_campaign() || !map.frames(3)) {
        ADD_FAILURE() << "the map did not start: " << why;
        return nullptr;
    }
    map.desktop->swap();
    engine::GameObject* k = map.game->find("GUIKey").get();
    return k ? k->get_component<sc_gui_developer_key>() : nullptr;
}

void DrawPanel(const std::filesystem::path& dir, int language) {
    xvfb::MapWindow map;
    sc_gui_developer_key* key = StartMap(map, "older-hud-render-data", language);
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
    const auto shots = xvfb::shoot_german_and_english(kShot, DrawPanel);
    if (!shots) {
        return;
    }
    const engine::desktop::Pixels* de = &shots->de;
    const engine::desktop::Pixels* en = &shots->en;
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
}

constexpr xvfb::LanguageShot kArmyShot{"OlderHudRender.TheArmyListAndInventoryAreDrawnInTheLanguagePlayed",
                                       {"RAVEN_XVFB_OLDER_ARMY_CHILD", "RAVEN_OLDER_ARMY_CAPTURES",
                                        "RAVEN_OLDER_ARMY_LANGUAGE", "xvfb-older-army"},
                                       "army.png"};

// The player's army carries a few pieces of equipment; the army list and its inventory open
// as the developer key opens them.
void DrawArmy(const std::filesystem::path& dir, int language) {
    xvfb::MapWindow map;
    sc_gui_developer_key* key = StartMap(map, "older-army-render-data", language);
    ASSERT_NE(key, nullptr);
    sc_global_game* game = map.game->find("GlobalGame")->get_component<sc_global_game>();
    sc_global_unit* army = game ? game->script_unit.get() : nullptr;
    sc_info* info = map.game->find("Info")->get_component<sc_info>();
    ASSERT_TRUE(army && info);
    // One piece of each kind of equipment, pictured by its kind.
    army->inventory.clear();
    for (int kind = 0; kind <= 6; ++kind) {
        for (std::size_t i = 1; i < info->objects.size(); ++i) {
            if (info->objects[i].type == kind) {
                ClassInventoryItem item;
                item.index = static_cast<int>(i);
                army->inventory.push_back(item);
                break;
            }
        }
    }
    ASSERT_EQ(army->inventory.size(), 7u);
    key->OpenArmy();
    ASSERT_TRUE(map.frames(10));
    ASSERT_TRUE(map.desktop->capture_png(dir / "army.png"));
    map.desktop->swap();
}

TEST(OlderHudRender, TheArmyListAndInventoryAreDrawnInTheLanguagePlayed) {
    const auto shots = xvfb::shoot_german_and_english(kArmyShot, DrawArmy);
    if (!shots) {
        return;
    }
    const engine::desktop::Pixels& de = shots->de;
    const engine::desktop::Pixels& en = shots->en;
    // The army list at the right: rows W / 3.5 wide from 1.2 rows down, H / 8 each; the
    // first group, the one selected, captioned in yellow.
    const auto yellow = [](xvfb::Rgb c) { return c.r > 200 && c.g > 170 && c.b < 90; };
    const int list_x0 = kWidth - kWidth * 11 / 35, list_x1 = list_x0 + kWidth * 86 / 350;
    const int row_y = kHeight * 12 / 80 + kHeight / 32;
    for (const engine::desktop::Pixels* p : {&de, &en}) {
        EXPECT_GT(xvfb::share_of(*p, list_x0, list_x1, row_y, row_y + kHeight / 16, yellow), 0.02);
    }
    // The level line at (W / 10, H / 3): "level - " and "Stufe - ".
    EXPECT_GT(xvfb::ink_width(en, 0.1, 0.35, 1.0 / 3 + 0.03, 0.03), 20);
    EXPECT_GT(xvfb::ink_width(de, 0.1, 0.35, 1.0 / 3 + 0.03, 0.03), 20);
    // The inventory grid at the left shows the seven pieces by their kinds' light
    // pictures in its first row and a half; the third row is empty.
    const auto light = [](xvfb::Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    const int cell = kWidth * 6 / 100, top = kHeight * 45 / 100, left = kWidth * 3 / 100;
    for (const engine::desktop::Pixels* p : {&de, &en}) {
        const double first = xvfb::share_of(*p, left, left + 5 * cell, top, top + cell, light);
        const double third = xvfb::share_of(*p, left, left + 5 * cell, top + 2 * cell, top + 3 * cell, light);
        EXPECT_GT(first, 0.05);
        EXPECT_LT(third, 0.01);
    }
}

}  // namespace
