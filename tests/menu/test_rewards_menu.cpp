// The armour preview in the main menu: the menu's preview switch shows the piece,
// closing returns to the shop window.
#include <gtest/gtest.h>

#include "ads/sc_menu_armour_prewiew.h"
#include "menu/menu_world.h"
#include "widgets/gui_label.h"

TEST(MenuRewards, ThePreviewShowsThePieceAndClosesBackToTheShop) {
    using W = sc_main_menu::EnumMenuWindow;
    MenuWorld m;
    engine::GameObject* window = m.Find("MainMenu/Canvas/Preview");
    ASSERT_NE(window, nullptr);
    auto& preview = window->add_component<sc_menu_armour_prewiew>();
    // The component is added by hand, so both handles must be set before OpenArmorPreview(0) runs.
    preview.parent_windows = engine::handle_of(static_cast<sc_windows*>(m.menu));
    preview.label_object_info = engine::handle_of(&m.world->create_object("Info", window).add_component<gui_label>());
    ClassObject boots;
    boots.type = 2;
    boots.info = {4};
    preview.objects = {boots};
    // The shop has to be open first, because closing is expected to lead back to it: shop,
    // armor_preview, shop.
    m.menu->ActivateWindow(W::shop, 0, false);
    m.menu->OpenArmorPreview(0);
    EXPECT_EQ(m.menu->window_num, W::armor_preview);
    // Comparing the last two characters leaves the wording before the number free. The text needs
    // two characters at least, or substr throws.
    EXPECT_EQ(preview.label_object_info->text.substr(preview.label_object_info->text.size() - 2), "-4");
    preview.ClosePreview();
    EXPECT_EQ(m.menu->window_num, W::shop);
    EXPECT_TRUE(m.Shown("Shop"));
}
