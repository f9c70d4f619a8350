// The equipping window of the campaign map "GlobalMap_2" in German in a real window
// under a virtual X server, opened as the map's inventory button does: through the
// menu of sections. The picture shows its frame, the slots and German captions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "campaign/global_map_scene.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_inventory.h"
#include "desktop/map_window.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "support/shipped_map.h"
#include "support/world.h"
#include "widgets/gui_button2.h"

namespace {

// Set only for the child process. Together with the next variable it tells the test to draw rather
// than to start another child.
constexpr const char* kChildMark = "RAVEN_XVFB_INVENTORY_CHILD";
constexpr const char* kCaptureDir = "RAVEN_INVENTORY_CAPTURES";
constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kGerman = 8;
using xvfb::Rgb;

// Runs in the child. It leaves inventory.png and captions.txt in dir, and the parent judges both
// after the child has ended.
void DrawInventory(const std::filesystem::path& dir) {
    std::string why;
    xvfb::MapWindow map = xvfb::OpenMapWindow("inventory-render-data", 5, kGerman, kWidth, kHeight, why);
    ASSERT_TRUE(map.desktop) << why;
    engine::Engine& game = *map.game;
    auto* desktop = map.desktop.get();
    const auto frames = [&](int n) { ASSERT_TRUE(map.frames(n)); };
    ASSERT_TRUE(map.start_campaign());
    frames(3);
    desktop->swap();
    auto* w = map.windows();
    ASSERT_NE(w, nullptr);
    std::ofstream out(dir / "captions.txt");

    w->shop_sale = false;
    w->OpenWindow(EnumGWN::menu_inventory, true);
    frames(3);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::menu_inventory));
    auto* menu = w->window[Gwn(EnumGWN::menu_inventory)].window->get_component<gwn_menu_inventory>();
    ASSERT_NE(menu, nullptr);
    // Must hold before element 0 is read below.
    ASSERT_EQ(menu->button_inv.size(), 6u);
    out << menu->button_inv[0]->text << "\n";
    // Stands in for a mouse press: the flag is set directly and the frames that follow act on it,
    // so the window number is checked only after them.
    menu->button_inv[0]->down_pressed = true;
    frames(4);
    ASSERT_EQ(w->window_num, Gwn(EnumGWN::inventory));
    auto* equip = w->window[Gwn(EnumGWN::inventory)].window->get_component<gwn_inventory>();
    ASSERT_NE(equip, nullptr);
    ASSERT_TRUE(desktop->capture_png(dir / "inventory.png"));
    desktop->swap();
    // The order matters, as the parent reads the lines back by position: section caption, Back,
    // Take, number of slots.
    out << equip->button_back->text << "\n" << equip->button_take->text << "\n" << equip->button_inventory.size()
        << "\n";
}

TEST(InventoryWindowRender, TheEquippingWindowShowsItsFrameSlotsAndGermanCaptions) {
    // The same test body serves both processes. The child must return here, or it would go on to
    // launch itself again.
    if (const char* dir = std::getenv(kCaptureDir); dir && std::getenv(kChildMark)) {
        DrawInventory(dir);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-inventory");
    // The name must match the suite and test names in TEST above, so renaming the test means
    // changing this string too.
    const xvfb::Outcome child = xvfb::rerun_under_xvfb(
        "InventoryWindowRender.TheEquippingWindowShowsItsFrameSlotsAndGermanCaptions", dir,
        {std::string(kChildMark) + "=1", std::string(kCaptureDir) + "=" + dir.string()}, 120);
    ASSERT_EQ(child.status, 0) << child.output;
    const auto picture = engine::desktop::read_picture(dir / "inventory.png");
    ASSERT_TRUE(picture) << child.output;
    ASSERT_EQ(picture->width, kWidth);

    std::ifstream in(dir / "captions.txt");
    std::string things, back, take, slots;
    // A missing file or line leaves its string empty, which the checks below report as failures.
    for (std::string* s : {&things, &back, &take, &slots}) {
        std::getline(in, *s);
    }
    EXPECT_FALSE(things.empty()) << "the things section is captioned";
    EXPECT_EQ(back, "Zurück");
    EXPECT_FALSE(take.empty());
    EXPECT_EQ(slots, "8");
    // Red must exceed blue by at least 12, so a neutral grey such as (100, 100, 100) does not
    // count as frame.
    const auto brown = [](Rgb c) { return c.r >= 25 && c.r <= 150 && c.r - c.b >= 12 && c.r + 8 >= c.g; };
    // At 800 by 480 this is a narrow upright strip, x from 48 to 56 and y from 120 to 360.
    EXPECT_GT(xvfb::share_of(*picture, kWidth * 6 / 100, kWidth * 7 / 100, kHeight / 4, kHeight * 3 / 4, brown), 0.6)
        << "the frame";
    const auto ink = [](Rgb c) { return c.r > 190 && c.g > 190 && c.b > 190; };
    // Here x runs from 104 to 216 and y from 403 to 432. Letters cover little of a button, hence
    // the low threshold of one percent.
    EXPECT_GT(xvfb::share_of(*picture, kWidth * 13 / 100, kWidth * 27 / 100, kHeight * 84 / 100, kHeight * 90 / 100, ink), 0.01)
        << "a caption on the Back button";
    if (::testing::Test::HasFailure()) {
        std::cerr << "captures kept in " << dir << "\n" << child.output;
    }
}

}  // namespace
