// Screen scales of the widget families and the text size a button draws with.
#include <gtest/gtest.h>

#include "engine/gui.h"
#include "engine/platform_services.h"
#include "support/world.h"
#include "widgets/gui_button2.h"
#include "widgets/widget_layout.h"

namespace {

TEST(WidgetLayout, FamilyScalesOnPortraitAndLandscapeScreens) {
    testing_support::World world;
    auto& platform = world->service<engine::Platform>();
    struct Case {
        int w, h;
        // A function rather than a number, so that the scale is read after the case has set its
        // screen size.
        float (*scale)();
        float expected;
        const char* what;
    };
    // The plain scale equals a third of width plus height: (1080 + 1920) / 3 = 1000. With 1081 the
    // sum is 3001 and integer division still gives 1000. A single button or box axis gives two
    // thirds of that side, 1080 to 720 and 1920 to 1280, whereas the label's x axis gives the full
    // width.
    const Case cases[] = {
        {1080, 1920, [] { return WidgetLayout::ButtonScale(false, false); }, 1000, "button"},
        {1080, 1920, [] { return WidgetLayout::ButtonScale(true, false); }, 720, "button size_x"},
        {1080, 1920, [] { return WidgetLayout::ButtonScale(false, true); }, 1280, "button size_y"},
        {1080, 1920, [] { return WidgetLayout::ButtonScale(true, true); }, 720, "size_x wins"},
        {1081, 1920, [] { return WidgetLayout::SimpleScale(); }, 1000, "integer third"},
        {1920, 1080, [] { return WidgetLayout::LabelScale(EnumGuiAxis::x); }, 1920, "label x"},
        {1920, 1080, [] { return WidgetLayout::LabelScale(EnumGuiAxis::xy); }, 1000, "label xy"},
        {1920, 1080, [] { return WidgetLayout::BoxScale(EnumGuiAxis::y); }, 720, "box y"},
        {1920, 1080, [] { return WidgetLayout::BoxScale(EnumGuiAxis::none); }, 1000, "box none"},
        {1920, 1080, [] { return WidgetLayout::ImageScale(); }, 30, "image"},
    };
    for (const Case& c : cases) {
        platform.set_screen_size(c.w, c.h);
        EXPECT_EQ(c.scale(), c.expected) << c.what;
    }
}

TEST(WidgetLayout, ButtonTextSizeOnA1080By1920Screen) {
    testing_support::World world;
    world->service<engine::Platform>().set_screen_size(1080, 1920);
    auto& b = world->create_object("Button").add_component<gui_button2>();
    b.text = "OK";
    b.gui_style_text = engine::GuiStyle{};
    // The same button is drawn twice, so a changed font_size must take effect on the next step. At
    // scale 1000 a factor of 1 gives 20 pixels, and a factor of 0 still draws text, at 10.
    for (auto [factor, pixels] : {std::pair{1.0f, 20}, std::pair{0.0f, 10}}) {
        b.font_size = factor;
        world.step();
        EXPECT_EQ(b.scale, 1000);
        // Looked up again after each step, since the pointer refers into the draw list of that
        // frame. If several texts match, the last one is kept.
        const engine::DrawCommand* text = nullptr;
        for (const auto& d : world->service<engine::Gui>().draws()) {
            if (d.kind == engine::DrawKind::Text && d.text == "OK") {
                text = &d;
            }
        }
        // ASSERT leaves the test here, so the null pointer is not dereferenced below.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->font_size, pixels) << factor;
    }
}

}  // namespace
