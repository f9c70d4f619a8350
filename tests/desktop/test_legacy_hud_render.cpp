// The older map HUD's equipment grid on the campaign map "GlobalMap_2" in a real
// window under a virtual X server: opened as scene data would open it, the column of
// the player's seven equipment cells shows beside the preview stage, a helmet picked
// in the army's inventory lights the helmet cell, and a mouse click on that cell
// puts it on the player, whose figure the stage rebuilds.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "battle/soldier/sc_man_inventory.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/sc_gui.h"
#include "data/sc_info.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/world.h"

namespace {

constexpr const char* kChildMark = "RAVEN_XVFB_LEGACY_HUD_CHILD";
constexpr const char* kCaptureDir = "RAVEN_LEGACY_HUD_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;
// The column as the scene lays it out: top-right corner at (0.5 W, 0.1 H), cells of 0.11 H.
constexpr int kSide = kHeight * 11 / 100;
constexpr int kLeft = kWidth / 2 - kSide;
constexpr int kTop = kHeight / 10;
using xvfb::Rgb;

void Click(int x, int y) {
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
}

void DrawGrid(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("legacy-hud-render-data", 3, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    engine::Engine& game = *map.game;
    const auto frames = [&](int n) { ASSERT_TRUE(map.frames(n)); };
    ASSERT_TRUE(map.start_campaign());
    frames(3);
    map.desktop->swap();
    std::ofstream out(dir / "state.txt");
    engine::GameObject* root = game.find_any("GUI").get();
    ASSERT_NE(root, nullptr);
    out << root->active_self() << "\n";  // hidden as the map loads
    auto* hud = root->get_component<sc_gui>();
    auto* grid = game.find_any("GUI/InventoryMan")->get_component<sc_man_inventory>();
    auto* w = map.windows();
    ASSERT_TRUE(hud && grid && w);
    sc_info* info = w->script_info.get();
    sc_global_unit* mine = w->script_game->script_unit.get();
    ClassGlobalUnit* player = grid->Unit();
    ASSERT_TRUE(info && mine && player && !player->armor.empty());
    if (player->armor[0].value.empty()) {
        player->armor[0].value = {0};
    }
    const int worn = player->armor[0].value[0];
    int helmet = 0;
    for (std::size_t i = 1; i < info->objects.size() && helmet == 0; ++i) {
        const ClassObject& o = info->objects[i];
        if (o.type == 0 && static_cast<int>(i) != worn && !o.res_objects.path.empty()) {
            helmet = static_cast<int>(i);
        }
    }
    ASSERT_NE(helmet, 0);

    // As the HUD's inventory panel opens it: the grid over the player's army, the
    // stage showing the player, a helmet of the army's inventory picked.
    root->set_active(true);
    grid->object().set_active(true);
    grid->script_unit = engine::handle_of(mine);
    sc_body_screen* stage = w->body_screen.get();
    ASSERT_NE(stage, nullptr);
    stage->Activate(true, 1, 0, 0, 0);
    hud->UpdateInventory(0, *player);
    ClassInventoryItem item;
    item.index = helmet;
    mine->inventory.push_back(item);
    hud->inventory_select = true;
    hud->inventory_select_num = static_cast<int>(mine->inventory.size()) - 1;
    frames(60);
    ASSERT_TRUE(map.desktop->capture_png(dir / "picked.png"));
    map.desktop->swap();

    Click(kLeft + kSide / 2, kTop + kSide / 2);
    frames(30);
    ASSERT_TRUE(map.desktop->capture_png(dir / "worn.png"));
    const bool carried = !mine->inventory.empty() && mine->inventory.back().index == (worn ? worn : helmet);
    out << (player->armor[0].value[0] == helmet) << "\n" << hud->inventory_select << "\n"
        << (worn == 0 ? !carried : carried) << "\n" << static_cast<bool>(stage->unit) << "\n";
}

TEST(LegacyHudRender, TheEquipmentGridLightsTheHelmetCellAndAClickPutsThePickedHelmetOn) {
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawGrid(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-legacy-hud");
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "LegacyHudRender.TheEquipmentGridLightsTheHelmetCellAndAClickPutsThePickedHelmetOn", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto picked = engine::desktop::read_picture(dir / "picked.png");
    const auto worn = engine::desktop::read_picture(dir / "worn.png");
    ASSERT_TRUE(picked && worn) << child.output;
    ASSERT_EQ(picked->width, kWidth);

    std::ifstream in(dir / "state.txt");
    std::string hidden, on, still_picked, inventory, figure;
    for (std::string* s : {&hidden, &on, &still_picked, &inventory, &figure}) {
        std::getline(in, *s);
    }
    EXPECT_EQ(hidden, "0") << "the HUD waits hidden";
    EXPECT_EQ(on, "1") << "the click put the picked helmet on";
    EXPECT_EQ(still_picked, "0") << "and ended the pick";
    EXPECT_EQ(inventory, "1") << "the old helmet went into the inventory, or the new one left it";
    EXPECT_EQ(figure, "1");

    // The highlight's solid gold rim shows round the helmet cell's picture while the
    // helmet is picked, and only there; the click ends it.
    const auto gold = [](Rgb c) { return c.r > 230 && c.g > 170 && c.g < 220 && c.b < 40; };
    const auto rim = [&](const engine::desktop::Pixels& p, int i) {
        return xvfb::share_of(p, kLeft, kLeft + 3, kTop + i * kSide + 3, kTop + (i + 1) * kSide - 3, gold);
    };
    const auto cell = [&](const engine::desktop::Pixels& p, int i, auto test) {
        return xvfb::share_of(p, kLeft + 6, kLeft + kSide - 6, kTop + i * kSide + 6, kTop + (i + 1) * kSide - 6, test);
    };
    EXPECT_GT(rim(*picked, 0), 0.8) << "the helmet cell is lit";
    EXPECT_LT(rim(*picked, 1), 0.05) << "the body armour cell is not";
    EXPECT_LT(rim(*worn, 0), 0.05) << "no highlight after the click";
    // Every one of the seven cells shows its slot's light silhouette.
    const auto ink = [](Rgb c) { return c.r > 180 && c.g > 170 && c.b > 150; };
    for (int i = 1; i < 7; ++i) {
        EXPECT_GT(cell(*worn, i, ink), 0.05) << "cell " << i;
    }
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
